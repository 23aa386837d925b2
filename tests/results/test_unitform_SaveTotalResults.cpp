// The results export dialog driven as a user does on a scored match: the
// type's folder beside the match, CSV files written by Opslaan, the message
// of an empty folder, the federation file's information asked first (its
// Annuleren writing nothing, its OK writing knsa.csv), a folder that cannot
// be made told as the type's failure, and the split boxes' rules per type.
#include "results/unitform_SaveTotalResults.h"

#include "core/model/unit_Uitslagen.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/ResultsMatch.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using gui_test::Click;
using gui_test::FindControl;

// Fixture that puts a saved match and its results file on disk and opens the export dialog on
// them. The dialog itself is not modal, so the tests work on its controls directly; message boxes
// are answered through the scripted dialogs, and those answers must be queued before the click
// that raises the box.
class SaveTotalResultsFormTest : public results_match::ResultsMatchTest {
protected:
    void SetUp() override
    {
        ResultsMatchTest::SetUp();
        // Saving does not have to create folders this way. The match also needs a place on disk,
        // because the export folders are expected beside its Config folder.
        QDir().mkpath(dir.File("match/Config"));
        ASSERT_TRUE(match->SaveToFile(dir.File("match/Config/default.zqc")));
        TUitslagen results;
        results.SetStoredWedstrijdFileName("default.zqc");
        FillOrder(results.Volgorde());
        ASSERT_TRUE(results.SaveToFile(dir.File("match/Config/default.zqr")));
        // Made after both files are written, since the dialog shows the path of the results file
        // from the start.
        form = std::make_unique<TSaveTotalResultsForm>();
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // Reverse order of the set-up: the dialog goes first, then the global results object, and
        // the base fixture's own data last, so that nothing is still in use when it is removed.
        form.reset();
        FreeGlobalUitslagen();
        ResultsMatchTest::TearDown();
    }

    template <class T> T& Control(const char* name) { return FindControl<T>(*form, name); }
    // The field shows the path with the platform's separators; converting them to forward slashes
    // lets it be compared with paths built by dir.File.
    QString Folder() { return QDir::fromNativeSeparators(Control<QLineEdit>("deExportDir").text()); }
    // Plain file names in name order, without subfolders. A folder that does not exist gives an
    // empty list.
    QStringList FilesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    std::unique_ptr<TSaveTotalResultsForm> form;
};

TEST_F(SaveTotalResultsFormTest, EachTypeHasItsFolderBesideTheMatchAndItsSplitBoxes)
{
    EXPECT_EQ(Control<QLineEdit>("feResultsFile").text(), dir.File("match/Config/default.zqr"));
    EXPECT_EQ(Control<QLabel>("StatusPanel").text(), " geen actie");
    // pages is the expected state of the two new-page boxes, html that of the two boxes for
    // separate files. rbKnsa has neither and shares the Csv folder with rbCsv.
    struct Case {
        const char* button;
        const char* folder;
        bool pages;
        bool html;
    };
    for (const Case& c : {Case{"rbCsv", "Csv", true, false}, Case{"rbHtml", "Html", false, true},
                          Case{"rbExcel", "Excel", true, false}, Case{"rbKnsa", "Csv", false, false},
                          Case{"rbText", "Text", true, false}}) {
        Click(Control<QRadioButton>(c.button));
        EXPECT_EQ(Folder(), dir.File(QStringLiteral("match/Export/") + c.folder)) << c.button;
        EXPECT_EQ(Control<QCheckBox>("CBNewPageByDisciplineVorm").isEnabled(), c.pages) << c.button;
        EXPECT_EQ(Control<QCheckBox>("CBNewPageByDiscipline").isEnabled(), c.pages) << c.button;
        EXPECT_EQ(Control<QCheckBox>("CBBuildVormenFiles").isEnabled(), c.html) << c.button;
        EXPECT_EQ(Control<QCheckBox>("CBBuildDisciplineFiles").isEnabled(), c.html) << c.button;
    }
    // "Klasse" only while the kind or the discipline splits; cleared otherwise
    auto& byKind = Control<QCheckBox>("CBNewPageByDisciplineVorm");
    auto& byClass = Control<QCheckBox>("CBNewPageByKlasse");
    // The loop ended on rbText, which allows page splits. The click on byKind further down has to
    // untick it, so it must be ticked here.
    ASSERT_TRUE(byKind.isChecked());
    EXPECT_TRUE(byClass.isEnabled());
    Click(byClass);
    EXPECT_TRUE(byClass.isChecked());
    // The discipline box is not ticked either, so without the kind no split is left: the class box
    // must be disabled and also lose its tick.
    Click(byKind);
    EXPECT_FALSE(byClass.isEnabled());
    EXPECT_FALSE(byClass.isChecked());
}

TEST_F(SaveTotalResultsFormTest, OpslaanWritesTheCsvFilesOfEachKindIntoTheFolder)
{
    Click(Control<QRadioButton>("rbCsv"));
    Control<QPlainTextEdit>("MemoTopText").setPlainText("Clubkampioenschap");
    const QString folder = Folder();
    dialogs.QueueAnswer(ModalResult::OK);
    // what the dialog behind the closing message shows
    QString statusBehind;
    int barBehind = -1;
    // The status and the bar are read while the closing message is up, because the status has gone
    // back to idle by the time the click returns.
    dialogs.SetOnMessage([&](const MessageRequest&) {
        statusBehind = Control<QLabel>("StatusPanel").text();
        // The position as a whole percentage of the maximum, so the check does not depend on how
        // many steps the export counts.
        barBehind = Control<QProgressBar>("ProgressBar").value() * 100 / Control<QProgressBar>("ProgressBar").maximum();
    });
    Click(Control<QPushButton>("but_Save"));
    // The callback refers to local variables of this test and must not outlive them.
    dialogs.SetOnMessage({});
    EXPECT_EQ(statusBehind, " Opslaan gereed");
    EXPECT_EQ(barBehind, 100);
    EXPECT_EQ(FilesIn(folder), (QStringList{"IP.csv", "KORPS.csv", "KVX.csv", "PERS.csv", "VB.csv"}));
    // the word when it is done: how many files, and where
    ASSERT_EQ(dialogs.MessageCount(), 1) << dialogs.Texts().join(" / ").toStdString();
    EXPECT_EQ(dialogs.Messages()[0].caption, "Exporteren");
    EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(dialogs.Messages()[0].text,
              QStringLiteral("Er zijn 5 bestanden opgeslagen in de map\n") + QDir::toNativeSeparators(folder));
    QFile pers(folder + "/PERS.csv");
    // Opened without text mode, so the line endings stay as written and the \r\n after the top
    // text can be checked.
    ASSERT_TRUE(pers.open(QIODevice::ReadOnly));
    const QByteArray text = pers.readAll();
    EXPECT_TRUE(text.startsWith("Clubkampioenschap\r\n")) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(";Luchtgeweer    Senioren A")) << text.toStdString();
    // the window is usable again, the status idle
    EXPECT_TRUE(Control<QPushButton>("but_Save").isEnabled());
    EXPECT_TRUE(Control<QRadioButton>("rbHtml").isEnabled());
    EXPECT_TRUE(Control<QCheckBox>("CBNewPageByDisciplineVorm").isEnabled());
    EXPECT_EQ(Control<QLabel>("StatusPanel").text(), " geen actie");
    EXPECT_EQ(Folder(), folder);
}

// Every type tells, when it is done, the number of files it wrote into the
// folder: the site its pages, index, style sheet and shipped files.
TEST_F(SaveTotalResultsFormTest, EveryTypeSaysHowManyFilesItWroteAndWhere)
{
    // The CSV and federation types are left out here; they have tests of their own.
    for (const char* button : {"rbHtml", "rbExcel", "rbText"}) {
        SCOPED_TRACE(button);
        // Drops the message of the previous type, so that the count of one below holds for each
        // pass.
        dialogs.ClearShown();
        Click(Control<QRadioButton>(button));
        const QString folder = Folder();
        dialogs.QueueAnswer(ModalResult::OK);
        Click(Control<QPushButton>("but_Save"));
        ASSERT_EQ(dialogs.MessageCount(), 1) << dialogs.Texts().join(" / ").toStdString();
        // The expected number comes from the folder itself. These three types have separate
        // folders, so files of an earlier pass are not counted.
        const qsizetype files = FilesIn(folder).size();
        EXPECT_GT(files, 0);
        // One file takes the singular sentence, any other number the plural one.
        EXPECT_EQ(dialogs.Messages()[0].text,
                  (files == 1 ? QStringLiteral("Er is 1 bestand opgeslagen in de map\n")
                              : QStringLiteral("Er zijn %1 bestanden opgeslagen in de map\n").arg(files)) +
                      QDir::toNativeSeparators(folder));
    }
}

TEST_F(SaveTotalResultsFormTest, AnEmptyFolderIsToldAndNothingIsWritten)
{
    Click(Control<QRadioButton>("rbCsv"));
    // Read before the field is emptied, as the path is needed afterwards to check that not even
    // the folder was made.
    const QString folder = Folder();
    gui_test::TypeText(Control<QLineEdit>("deExportDir"), "");
    dialogs.QueueAnswer(ModalResult::OK);
    Click(Control<QPushButton>("but_Save"));
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, "Basis map van export is vereist !");
    EXPECT_EQ(dialogs.Messages()[0].caption, "Waarschuwing !");
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(SaveTotalResultsFormTest, TheFederationFileAsksItsInformationFirst)
{
    Click(Control<QRadioButton>("rbKnsa"));
    const QString file = Folder() + "/knsa.csv";
    {
        // The inner block ends this script before the second one for the same window class is set
        // up.
        gui_test::ModalScript<TfrmAskForInfoToKnsa> ask([](TfrmAskForInfoToKnsa& window) {
            EXPECT_EQ(window.windowTitle(), "Opgenomen informatie in het export-bestand");
            Click(FindControl<QPushButton>(window, "CancelBtn"));
        });
        Click(Control<QPushButton>("but_Save"));
        EXPECT_TRUE(ask.Shown());
    }
    EXPECT_FALSE(QFile::exists(file));

    gui_test::ModalScript<TfrmAskForInfoToKnsa> ask([](TfrmAskForInfoToKnsa& window) {
        auto& code = FindControl<QLineEdit>(window, "eVerCode");
        EXPECT_EQ(FindControl<QDateEdit>(window, "deDatum").date(), QDate::currentDate());
        EXPECT_TRUE(FindControl<QLineEdit>(window, "eVerName").isReadOnly());
        // The letter is dropped, leaving 1234567890, and the limit of eight keeps 12345678.
        gui_test::TypeText(code, "12a34567890");   // digits only, at most eight
        EXPECT_EQ(code.text(), "12345678");
        Click(FindControl<QPushButton>(window, "OKBtn"));
    });
    dialogs.QueueAnswer(ModalResult::OK);
    Click(Control<QPushButton>("but_Save"));
    EXPECT_TRUE(ask.Shown());
    // The messages were not cleared after the cancelled attempt, so a count of one also shows that
    // cancelling raised no message.
    ASSERT_EQ(dialogs.MessageCount(), 1) << dialogs.Texts().join(" / ").toStdString();
    EXPECT_EQ(dialogs.Messages()[0].text,
              QStringLiteral("Er is 1 bestand opgeslagen in de map\n") + QDir::toNativeSeparators(Folder()));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("12345678"));
}

TEST_F(SaveTotalResultsFormTest, AFolderThatCannotBeMadeIsToldAsTheTypesFailure)
{
    // A plain file stands where a folder would be needed, so the path blocker/out cannot be
    // created.
    QFile blocker(dir.File("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    struct Case {
        const char* button;
        // The start of the expected message, which differs per type; the rest must mention the
        // path.
        const char* first;
    };
    for (const Case& c : {Case{"rbCsv", "Exporteren uitslagen mislukt !"},
                          Case{"rbExcel", "Exporteren Excel bestand mislukt !"}}) {
        dialogs.ClearShown();
        Click(Control<QRadioButton>(c.button));
        // Typed after the type is chosen, because choosing a type puts its own folder in this
        // field.
        gui_test::TypeText(Control<QLineEdit>("deExportDir"), dir.File("blocker/out"));
        dialogs.QueueAnswer(ModalResult::OK);
        QString statusBehind;
        // As with a successful export, the status has to be caught while the message is up;
        // afterwards it is idle again.
        dialogs.SetOnMessage([&](const MessageRequest&) { statusBehind = Control<QLabel>("StatusPanel").text(); });
        Click(Control<QPushButton>("but_Save"));
        dialogs.SetOnMessage({});
        EXPECT_EQ(statusBehind, " Opslaan mislukt");
        // A failed export leaves the bar at zero.
        EXPECT_EQ(Control<QProgressBar>("ProgressBar").value(), 0);
        ASSERT_EQ(dialogs.MessageCount(), 1) << c.button;
        EXPECT_EQ(dialogs.Messages()[0].caption, "Fout !");
        const QString text = dialogs.Messages()[0].text;
        EXPECT_TRUE(text.startsWith(c.first)) << text.toStdString();
        EXPECT_TRUE(text.contains("blocker")) << text.toStdString();
        // usable again, with the folder the user typed
        EXPECT_TRUE(Control<QPushButton>("but_Save").isEnabled());
        EXPECT_EQ(Control<QLineEdit>("deExportDir").text(), dir.File("blocker/out"));
        EXPECT_EQ(Control<QLabel>("StatusPanel").text(), " geen actie");
    }
}

} // namespace
