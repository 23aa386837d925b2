// The rebuild of the data files: every table rebuilt keeps every row (both
// directions), and the dialog runs the chosen tables in their fixed order,
// stops at an error with "Fout" and stays open for another attempt.
#include "admin/unitform_Rebuild.h"

#include "core/store/unitdm_basis.h"
#include "tests/support/core/TemporaryMatch.h"
#include "tests/gui/match/SampleRows.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace {

// The size of this list sets how many Yes answers and selection flags the row test hands out, so
// it must match the number of entries in RebuildTables(). VER2 has to stay first, since its row
// count is the one checked on its own.
const QStringList kTables{"VER2", "SNaw", "SDisciplines", "JRES2", "PSC2", "KSC2",
                          "NVB2", "TotPers", "TotKorps", "TotKvX", "TotVB"};

} // namespace

class RebuildTest : public TemporaryMatchTest {};

TEST_F(RebuildTest, RebuildingEveryTableKeepsEveryRow) {
    TDatabase& db = *dmBasis->Database1;
    for (const QString& table : kTables) AddSampleRows(db, table, 25);
    auto counts = [&] {
        QList<int> n;
        for (const QString& table : kTables) n << Value(QString("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
        return n;
    };
    const QList<int> before = counts();
    EXPECT_EQ(before.first(), 26);   // with the default club
    for (bool forwards : {true, false}) {
        SCOPED_TRACE(forwards ? "forwards" : "backwards");
        // One Yes per table, 11 for each direction. That nothing is left pending afterwards shows
        // that the run asked a question for each of them.
        for (int i = 0; i < kTables.size(); ++i) dialogs.QueueAnswer(ModalResult::Yes);
        RunRebuilds(RebuildTables(), QList<bool>(kTables.size(), true), forwards);
        EXPECT_EQ(dialogs.PendingAnswers(), 0);
        EXPECT_EQ(counts(), before);
    }
    EXPECT_EQ(Value("SELECT \"Naam\" FROM \"SNaw\" WHERE \"LicNr\" = '  100007'").toString(), "T7");
}

TEST_F(RebuildTest, DialogRunsTheChosenTablesInOrderAndStopsAtAnError) {
    QStringList calls;
    // The fake tables are built before the form that runs them, so they capture this pointer by
    // reference. It must be set before OK is clicked.
    TRebuildForm* running = nullptr;
    QList<TRebuildTable> tables;
    // The fakes keep the real captions and their order but only log the call, so the dialog is
    // tested without touching data.
    for (const TRebuildTable& real : RebuildTables()) {
        const QString caption = real.Caption;
        tables << TRebuildTable{caption, [&calls, &running, caption](bool forwards) {
                                    calls << caption + (forwards ? " >" : " <");
                                    running->OkClick();   // a second OK meanwhile is ignored
                                    if (caption == "Korps schot informatie") throw Exception("Tabel KSC2 is beschadigd");
                                }};
    }
    TRebuildForm form(nullptr, tables);
    running = &form;
    form.show();
    const QList<QCheckBox*> boxes = form.findChildren<QCheckBox*>();
    QStringList captions;
    for (QCheckBox* box : boxes) captions << box->text();
    // Eleven table boxes and the direction box.
    ASSERT_EQ(captions.size(), 12);
    EXPECT_EQ(captions.first(), "Verenigings gegevens");
    EXPECT_EQ(captions[10], "Totalen vaste banen");
    EXPECT_EQ(captions[11], "Data vooruit opnieuw opzetten");
    EXPECT_TRUE(boxes[11]->isChecked());

    // Ticked in a different order from the tables, so the log shows that the table order counts
    // and not the order of ticking.
    for (const char* name : {"cbTotVB", "cbNaw", "cbKsc", "cbTotPers"}) form.findChild<QCheckBox*>(name)->setChecked(true);
    form.findChild<QCheckBox*>("cbForwards")->setChecked(false);
    dialogs.QueueAnswer(ModalResult::OK);
    QTest::mouseClick(form.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    // TotPers and TotVB were ticked too, but come after KSC2 and are not reached once it throws.
    EXPECT_EQ(calls, (QStringList{"Persoonlijke adres gegevens <", "Korps schot informatie <"}));
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Fout");
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(dialogs.Messages()[0].text, "Tabel KSC2 is beschadigd");
    EXPECT_TRUE(form.isVisible());

    calls.clear();
    // The other ticks survived the error, so the second attempt starts again at the addresses and
    // now gets past KSC2 to the totals.
    form.findChild<QCheckBox*>("cbKsc")->setChecked(false);
    QTest::mouseClick(form.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    EXPECT_EQ(calls, (QStringList{"Persoonlijke adres gegevens <", "Totalen persoonlijk <", "Totalen vaste banen <"}));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}
