// The file-format interface of the imports and exports: a run reports its
// steps, stops when the user cancels, and a failure reaches the caller as its
// own message with the reason. An export of a few lines stands in for a format.
#include "exchange/unit_FileFormat.h"

#include "platform/rtl/TextWriter.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Writes `lines` numbered lines, one step each, in one safe save at the end.
class TLinesExport : public TFileFormat {
public:
    explicit TLinesExport(int lines) : fLines(lines) {}
    QString Name() const override { return QStringLiteral("Regels"); }
    TFormatDirection Direction() const override { return TFormatDirection::Export; }
    QString NameFilter() const override { return QStringLiteral("Tekst bestand (*.txt)"); }
    void Run(const QString& fileName, TFormatProgress& progress) override {
        progress.Start(fLines);
        TTextWriter writer;
        for (int i = 1; i <= fLines; ++i) {
            CheckCancelled(progress);
            writer.WriteLine(QString::number(i));
            progress.Step(i);
        }
        writer.SaveTo(fileName);
    }

private:
    int fLines;
};

struct TRecordedProgress : TFormatProgress {
    void Start(int steps) override { events << QStringLiteral("start %1").arg(steps); }
    void Step(int done) override { events << QStringLiteral("step %1").arg(done); }
    void Stop() override { events << QStringLiteral("stop"); }
    bool Cancelled() override { return cancelAfter >= 0 && ++asked > cancelAfter; }
    QStringList events;
    int cancelAfter = -1;   // the user cancels after this many steps
    int asked = 0;
};

} // namespace

TEST(FileFormat, ARunReportsEveryStepAndWritesTheFile) {
    TempDir dir;
    TLinesExport format(3);
    TRecordedProgress progress;
    const TFormatResult result = RunFileFormat(format, dir.File("regels.txt"), progress, "Fout bij opslaan");
    EXPECT_TRUE(result.Done());
    EXPECT_TRUE(result.Message.isEmpty());
    EXPECT_EQ(progress.events, (QStringList{"start 3", "step 1", "step 2", "step 3", "stop"}));
    QFile file(dir.File("regels.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("1\r\n2\r\n3\r\n"));
}

TEST(FileFormat, ACancelledRunStopsBetweenStepsAndWritesNothing) {
    TempDir dir;
    TLinesExport format(5);
    TRecordedProgress progress;
    progress.cancelAfter = 2;
    const TFormatResult result = RunFileFormat(format, dir.File("regels.txt"), progress, "Fout bij opslaan");
    EXPECT_EQ(result.State, TFormatResult::TState::Cancelled);
    EXPECT_TRUE(result.Message.isEmpty());
    EXPECT_EQ(progress.events, (QStringList{"start 5", "step 1", "step 2", "stop"}));
    EXPECT_FALSE(QFileInfo::exists(dir.File("regels.txt")));
}

TEST(FileFormat, AFailureIsTheCallersMessageWithTheReason) {
    TempDir dir;
    TLinesExport format(2);
    TRecordedProgress progress;
    // a folder that does not exist: the safe save says why
    const TFormatResult result =
        RunFileFormat(format, dir.File("geen/map/regels.txt"), progress, "De regels konden niet worden opgeslagen.");
    EXPECT_EQ(result.State, TFormatResult::TState::Failed);
    const QStringList lines = result.Message.split('\n');
    ASSERT_GE(lines.size(), 2) << result.Message.toStdString();
    EXPECT_EQ(lines[0], "De regels konden niet worden opgeslagen.");
    EXPECT_FALSE(lines[1].trimmed().isEmpty());
    EXPECT_EQ(progress.events.last(), "stop");
    EXPECT_EQ(format.NameFilter(), "Tekst bestand (*.txt)");
}
