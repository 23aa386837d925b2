// The match list window and its two description dialogs, driven as a user
// would: the commands per mode, the dialogs' checks, and New and Edit through
// the window with the match settings window answered by the test.
#include "MatchFolders.h"

#include "gui/match/unitform_AskForMatchBuildInfo.h"
#include "gui/match/unitform_CopyMatchInfo.h"
#include "gui/match/unitform_Match.h"
#include "gui/match/unitform_Matches.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QHeaderView>
#include <QTreeView>

#include "platform/ui/Timer.h"

#include <functional>

namespace {

// Both fields must exist. A failed assertion leaves only this helper, so the calling test runs on
// after it.
void Fill(QDialog& form, const QString& longText, const QString& shortText) {
    auto* longEdit = form.findChild<QLineEdit*>("edLongDescription");
    auto* shortEdit = form.findChild<QLineEdit*>("edShortDescription");
    ASSERT_TRUE(longEdit && shortEdit);
    longEdit->setText(longText);
    // Insert adds at the cursor, so the field is emptied first; otherwise a second fill would
    // append to the earlier text.
    shortEdit->clear();
    shortEdit->insert(shortText);   // as pasted: the key filter does not see it
}

// The button name goes into the failure text, since a bare null check would not tell which dialog
// button was absent. The mouse click is delivered before the call returns, so callers can look at
// the result at once.
void Click(QDialog& form, const char* button) {
    auto* b = form.findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// A click on the box itself (a check box answers only on its box and text).
void ClickBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// Relies on row i of the view showing item i of ShownList. A title that is not listed leaves the
// current row as it was, and of two equal titles the last one wins, because the loop runs on after
// a hit.
void SelectTitle(TfrmMatches& form, const QString& title) {
    auto* view = form.findChild<QTreeView*>("lvMatchesReport");
    for (int i = 0; i < form.ShownList().Count(); ++i)
        if (form.ShownList().Items(i)->Titel() == title) view->setCurrentIndex(view->model()->index(i, 0));
}

} // namespace

// Adds nothing to its parent; it only gives these tests a suite name of their own.
class MatchWindowTest : public MatchFoldersTest {};

// Mode 0 is the counterpart that proves the four editing commands are visible at all. In mode 3
// they are hidden but stay in the popup menu, so a test on the menu's contents alone would not
// notice the difference.
TEST_F(MatchWindowTest, ModeThreeOffersOpenAndCopyOnly) {
    SetMatchSettingsDialog([](TWedstrijd&) { return true; });
    for (int mode : {0, 3}) {
        TfrmMatches form;
        form.SetMode(mode);
        form.show();
        auto* popup = form.findChild<QMenu*>("PopupMenu");
        ASSERT_NE(popup, nullptr);
        for (const char* name : {"miNew", "miEdit", "miDelete", "miResetDefault"}) {
            auto* action = form.findChild<QAction*>(name);
            ASSERT_NE(action, nullptr) << name;
            EXPECT_EQ(action->isVisible(), mode != 3) << name;
            EXPECT_TRUE(popup->actions().contains(action)) << name;
        }
        for (const char* name : {"miOpen", "miCopy"}) EXPECT_TRUE(form.findChild<QAction*>(name)->isVisible()) << name;
    }
}

// Settings handler and message box serve as the two markers here: mode 1 must reach the first
// without any message, mode 2 must reach the second without the settings.
TEST_F(MatchWindowTest, DoubleClickEditsInModeOneAndDeletesInModeTwo) {
    MakeMatch("Beker", "Bekerwedstrijd", true);
    int settingsShown = 0;
    SetMatchSettingsDialog([&](TWedstrijd&) {
        ++settingsShown;
        // False stands for a cancelled settings window, so the edit ends without a question about
        // saving.
        return false;
    });
    for (int mode : {1, 2}) {
        TfrmMatches form;
        form.SetMode(mode);
        form.show();
        // The folder is set on a window already shown, so that the first row exists and is laid
        // out when its rectangle is asked for.
        form.SetBaseDirectory(base);
        auto* view = form.findChild<QTreeView*>("lvMatchesReport");
        const QRect rect = view->visualRect(view->model()->index(0, 0));
        // The confirmation comes up during the double click itself, so its answer has to be
        // waiting beforehand.
        if (mode == 2) dialogs.QueueAnswer(ModalResult::No);
        // Item views receive the mouse on their viewport, and visualRect gives viewport
        // coordinates, so the events go there and not to the view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_TRUE(form.isVisible());
        // The counter lives outside the loop: mode 1 raises it to 1, and still finding 1 after
        // mode 2 shows that a delete does not open the settings.
        EXPECT_EQ(settingsShown, 1);
        EXPECT_EQ(dialogs.MessageCount(), mode == 2 ? 1 : 0);
    }
    EXPECT_EQ(dialogs.Messages()[0].caption, "Bevestiging !");
}

TEST_F(MatchWindowTest, EditShowsTheMatchSettingsWindowOnTheSelectedMatch) {
    const QString file = MakeMatch("Beker", "Bekerwedstrijd");
    TfrmMatches form;
    form.show();
    form.SetBaseDirectory(base);
    SelectTitle(form, "Bekerwedstrijd");
    // Stays empty if the settings window never opens, so the comparison below proves both that it
    // came and which match it held.
    QString shownTitle;
    // Set up before the command is triggered, because the trigger returns only after the modal
    // window has closed. The reject call is what closes it.
    gui_test::ModalScript<TfrmMatch> window([&](TfrmMatch& settings) {
        shownTitle = settings.WorkCopy().Titel();
        settings.reject();
    });
    gui_test::TriggerAction(form, "miEdit");
    EXPECT_EQ(shownTitle, "Bekerwedstrijd");
    EXPECT_EQ(dialogs.MessageCount(), 0);
    EXPECT_FALSE(CurrentMatch().FileLoaded());   // cancelled: nothing opened
}

TEST_F(MatchWindowTest, DescriptionDialogChecksOnOk) {
    // The "Bestaat" case needs a real folder on disk under the base.
    QDir().mkpath(base + "/Bestaat");
    struct Case {
        QString longText;
        QString shortText;
        QString message;   // empty: accepted
    };
    const QString both = "Beide omschrijvingen zijn verplicht !";
    const QString exists = "Er bestaat reeds een map met deze verkorte omschrijving !";
    // The full text is taken from the check itself, called with a name it must refuse. The prefix
    // test below matters: an empty result here would turn all the bad-name cases into accepted
    // ones.
    const QString badName = CheckMatchDescriptions(base, "x", "..");
    ASSERT_TRUE(badName.startsWith("De verkorte omschrijving mag geen van de tekens"));
    // The path-like names would leave the match folder's place: base/a/../../x ends up beside the
    // base, ".." is its parent and "." is the base itself. "Nieuw" is the one accepted case.
    const QList<Case> cases{{"", "Kort", both},          {"Lang", "", both},        {"Lang", "Bestaat", exists},
                            {"Lang", "a/../../x", badName}, {"Lang", "..", badName},  {"Lang", ".", badName},
                            {"Lang", "a\\b", badName},      {"Lang", "Nieuw", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortText.toStdString());
        // Clears the messages of the previous case, so that each refusal can be counted as exactly
        // one.
        dialogs.ClearShown();
        TfrmAskForMatchBuildInfo form(base);
        form.show();
        Fill(form, c.longText, c.shortText);
        if (!c.message.isEmpty()) dialogs.QueueAnswer(ModalResult::OK);
        Click(form, "btnOK");
        if (c.message.isEmpty()) {
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(dialogs.MessageCount(), 0);
        } else {
            ASSERT_EQ(dialogs.MessageCount(), 1);
            EXPECT_EQ(dialogs.Messages()[0].caption, "Waarschuwing");
            EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Warning);
            EXPECT_EQ(dialogs.Messages()[0].text, c.message);
            // A refusal keeps the dialog open, so the user can correct the text instead of
            // starting again.
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.ShortText(), c.shortText);   // kept as typed
        }
    }
    // typed, the characters a folder name cannot hold are swallowed
    TfrmAskForMatchBuildInfo form(base);
    form.show();
    auto* shortEdit = form.findChild<QLineEdit*>("edShortDescription");
    // Nineteen keys are typed; the nine special characters between the letters are dropped one by
    // one and the ten letters remain. The paste in Fill goes round this filter, which is why the
    // check on OK is needed as well.
    QTest::keyClicks(shortEdit, "a/b:c*d?e\"f<g>h|i\\j");
    EXPECT_EQ(shortEdit->text(), "abcdefghij");
    EXPECT_EQ(shortEdit->maxLength(), 60);
}

TEST_F(MatchWindowTest, CopyDialogShootersBoxTakesTheOthersAlong) {
    TfrmCopyMatchInfo form(base);
    form.show();
    auto* shooters = form.findChild<QCheckBox*>("cbShooters");
    auto* clubs = form.findChild<QCheckBox*>("cbClubs");
    auto* years = form.findChild<QCheckBox*>("cbYearResults");
    auto* classes = form.findChild<QCheckBox*>("cbClassData");
    ASSERT_TRUE(shooters && clubs && years && classes);
    for (QCheckBox* box : {shooters, clubs, years, classes}) EXPECT_FALSE(box->isChecked());
    // Ticking shooters ticks the other three and locks the clubs box, so clubs cannot be left out
    // while shooters are copied.
    ClickBox(shooters);
    EXPECT_TRUE(clubs->isChecked() && years->isChecked() && classes->isChecked());
    EXPECT_FALSE(clubs->isEnabled());
    // Years still answers while shooters is ticked, so this click takes its tick away. Unticking
    // shooters next only unlocks clubs: the ticks stay as they are, leaving clubs and classes on
    // and years off.
    ClickBox(years);
    ClickBox(shooters);
    EXPECT_TRUE(clubs->isEnabled());
    EXPECT_TRUE(clubs->isChecked());
    EXPECT_FALSE(years->isChecked());
    EXPECT_TRUE(classes->isChecked());
    // The choice must mirror the boxes as they stand now, not the state at the moment shooters was
    // ticked.
    const TCopyChoice choice = form.Choice();
    EXPECT_FALSE(choice.Shooters);
    EXPECT_TRUE(choice.Clubs && choice.ClassData && !choice.YearResults);
}

TEST_F(MatchWindowTest, NewThroughTheWindowListsAndOpensTheMatch) {
    // The handler adds to the title, so the list can only show the expected text if the match is
    // listed with what the settings step made of it, not with the description as typed.
    SetMatchSettingsDialog([](TWedstrijd& match) {
        match.SetTitel(match.Titel() + " (ingesteld)");
        return true;
    });
    TfrmMatches form;
    form.show();
    form.SetBaseDirectory(base);
    // Must exist before miNew is triggered, as the description dialog runs modally inside that
    // command.
    gui_test::ModalScript<TfrmAskForMatchBuildInfo> ask([](TfrmAskForMatchBuildInfo& ask) {
        Fill(ask, "Voorjaarscompetitie", "Voorjaar");
        Click(ask, "btnOK");
    });
    gui_test::TriggerAction(form, "miNew");
    ASSERT_EQ(form.ShownList().Count(), 1);
    EXPECT_EQ(form.ShownList().Items(0)->Titel(), "Voorjaarscompetitie (ingesteld)");
    // The short description becomes the folder name and the long one the title: "Voorjaar" gives
    // base/Voorjaar/Config/default.zqc.
    EXPECT_EQ(CurrentMatch().FileName(), base + "/Voorjaar/Config/default.zqc");
    EXPECT_TRUE(dmBasis->IsOpen());
}

TEST_F(MatchWindowTest, EditSavesOnYesAndDropsOnNo) {
    const QString file = MakeMatch("Beker", "Bekerwedstrijd", true);
    SetMatchSettingsDialog([](TWedstrijd& match) {
        // The same new title is set in both rounds. The second round can only ask again if the
        // first change was really dropped and not kept in memory.
        match.SetTitel("Beker gewijzigd");
        return true;
    });
    TfrmMatches form;
    form.SetMode(1);
    form.show();
    form.SetBaseDirectory(base);

    SelectTitle(form, "Bekerwedstrijd");
    dialogs.QueueAnswer(ModalResult::No);
    form.EditClick();
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, "De wedstrijd instellingen zijn gewijzigd !\n\nWijzigingen opslaan ?");
    QString title;
    // The title is read back from the file, since the list or the current match could not prove
    // that the disk was left alone.
    ASSERT_TRUE(TWedstrijd::ReadTitel(file, title));
    EXPECT_EQ(title, "Bekerwedstrijd");
    EXPECT_FALSE(CurrentMatch().FileLoaded());

    // The row is not selected again: the selection has to survive the refused edit.
    dialogs.QueueAnswer(ModalResult::Yes);
    form.EditClick();
    ASSERT_TRUE(TWedstrijd::ReadTitel(file, title));
    // After Yes the file, the opened match and the list row must all carry the new title.
    EXPECT_EQ(title, "Beker gewijzigd");
    EXPECT_EQ(CurrentMatch().Titel(), "Beker gewijzigd");
    EXPECT_EQ(form.ShownList().Items(0)->Titel(), "Beker gewijzigd");
}

TEST_F(MatchWindowTest, RefreshWaitsWhileACommandRuns) {
    MakeMatch("Beker", "Bekerwedstrijd", true);
    TfrmMatches form;
    form.show();
    form.SetBaseDirectory(base);
    SelectTitle(form, "Bekerwedstrijd");
    auto* timer = form.findChild<TTimer*>("RefreshTimer");
    ASSERT_NE(timer, nullptr);
    // In milliseconds, so the list is refreshed every fifteen seconds.
    EXPECT_EQ(timer->Interval(), 15000);
    EXPECT_TRUE(timer->Enabled());
    // Starts as true, so the test also fails when the question never appears and the handler is
    // not called.
    bool enabledWhileAsking = true;
    // Reads the timer while the delete command is still waiting for its answer, the moment at
    // which a refresh could change the list under it.
    dialogs.SetOnMessage([&](const MessageRequest&) { enabledWhileAsking = timer->Enabled(); });
    dialogs.QueueAnswer(ModalResult::No);
    gui_test::TriggerAction(form, "miDelete");
    EXPECT_EQ(dialogs.MessageCount(), 1);
    EXPECT_FALSE(enabledWhileAsking);
    // A refused delete must switch the refresh on again too.
    EXPECT_TRUE(timer->Enabled());
}

TEST_F(MatchWindowTest, DeleteKeyActsOnTheListNotOnTheFolderEdit) {
    MakeMatch("Beker", "Bekerwedstrijd", true);
    TfrmMatches form;
    // The window has to be active, not just visible, because keyboard focus depends on it.
    gui_test::ShowActive(form);
    form.SetBaseDirectory(base);
    SelectTitle(form, "Bekerwedstrijd");
    auto* edit = form.findChild<QLineEdit*>("deBaseDirectory");
    edit->setFocus();
    // Neither call marks text, so any selection is gone and the cursor stands before the first
    // character. Delete then takes exactly that one, which base.mid(1) expects.
    edit->end(false);
    edit->home(false);
    QTest::keyClick(edit, Qt::Key_Delete);   // takes a character of the folder text
    EXPECT_EQ(dialogs.MessageCount(), 0);
    EXPECT_EQ(edit->text(), base.mid(1));
    edit->setText(base);   // leaving the edit scans this folder again: the same list, the row stays selected

    auto* view = form.findChild<QTreeView*>("lvMatchesReport");
    view->setFocus();
    // Queued only now, since the first half of the test must not bring up any question.
    dialogs.QueueAnswer(ModalResult::No);
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Bevestiging !");
}

namespace {

// Gives the shown texts in the row order of the model, as plain strings.
QStringList Column(TfrmMatches& form, int column) {
    auto* view = form.findChild<QTreeView*>("lvMatchesReport");
    QStringList texts;
    for (int r = 0; r < view->model()->rowCount(); ++r) texts << view->model()->index(r, column).data().toString();
    return texts;
}

} // namespace

// A first start: the base folder is "Wedstrijden" in the documents folder,
// shown in the field and made with the first match, which lands in it.
TEST_F(MatchWindowTest, AFirstStartMakesItsMatchesInWedstrijdenInTheDocumentsFolder) {
    // Set up before the window, which looks for the documents folder when it starts. Declared
    // first, it is also destroyed last, after the window is gone.
    TemporaryHome home(dir.File("home"));
    const QString expected = dir.File("home/Documents/Wedstrijden");
    SetMatchSettingsDialog([](TWedstrijd&) { return true; });
    TfrmMatches form;
    gui_test::ShowActive(form);
    EXPECT_EQ(form.findChild<QLineEdit*>("deBaseDirectory")->text(), QDir::toNativeSeparators(expected));
    EXPECT_FALSE(QFileInfo::exists(expected)) << "nothing is made before the first match";
    EXPECT_EQ(dialogs.MessageCount(), 0);
    gui_test::ModalScript<TfrmAskForMatchBuildInfo> ask([](TfrmAskForMatchBuildInfo& ask) {
        Fill(ask, "Clubavond december", "Clubavond");
        Click(ask, "btnOK");
    });
    gui_test::TriggerAction(form, "miNew");
    EXPECT_EQ(CurrentMatch().FileName(), expected + "/Clubavond/Config/default.zqc");
    ASSERT_EQ(form.ShownList().Count(), 1);
    EXPECT_EQ(Column(form, 1), QStringList{"Clubavond"});
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

// A base folder that cannot be made is named, with the reason; nothing is made.
TEST_F(MatchWindowTest, ABaseFolderThatCannotBeMadeSaysWhichAndWhy) {
    // A plain file stands where a folder would be needed, so "bestand/Wedstrijden" cannot be made
    // by anyone, whatever their rights.
    QFile file(dir.File("bestand"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString badBase = dir.File("bestand/Wedstrijden");
    TfrmMatches form;
    gui_test::ShowActive(form);
    form.SetBaseDirectory(badBase);
    gui_test::ModalScript<TfrmAskForMatchBuildInfo> ask([](TfrmAskForMatchBuildInfo& ask) {
        Fill(ask, "Clubavond december", "Clubavond");
        Click(ask, "btnOK");
    });
    dialogs.QueueAnswer(ModalResult::OK);
    gui_test::TriggerAction(form, "miNew");
    ASSERT_EQ(dialogs.MessageCount(), 1);
    // The first brackets hold the whole base folder that was asked for, the second only the part
    // of the path that stands in the way.
    EXPECT_EQ(dialogs.Messages()[0].text, "De basis map [" + QDir::toNativeSeparators(badBase) +
                                              "] kan niet worden gemaakt :\r\n[" +
                                              QDir::toNativeSeparators(dir.File("bestand")) +
                                              "] is een bestand, geen map !");
    EXPECT_EQ(form.ShownList().Count(), 0);
    EXPECT_TRUE(QFileInfo(dir.File("bestand")).isFile());
}

TEST(MatchFolderRules, WhyAFolderCannotBeMade) {
    TempDir temp;
    EXPECT_EQ(WhyFolderCannotBeMade(""), "er is geen basis map gekozen");
    QDir().mkpath(temp.File("alleen-lezen"));
    // Read and execute without write: the folder can still be entered, so the missing write right
    // is the one reason left.
    QFile::setPermissions(temp.File("alleen-lezen"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(temp.File("alleen-lezen")).isWritable()) {   // root may write anywhere
        // The folder named is the nearest one that exists; neither a nor b is there yet.
        EXPECT_EQ(WhyFolderCannotBeMade(temp.File("alleen-lezen/a/b")),
                  "er mag niet worden geschreven in [" + temp.File("alleen-lezen") + "]");
        // Holds the rule against the file system: the folder said to be impossible is indeed not
        // made.
        EXPECT_FALSE(QDir().mkpath(temp.File("alleen-lezen/a/b")));
    }
    QFile::setPermissions(temp.File("alleen-lezen"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner);
}

// The file name column shows what differs between the rows, the match
// folder's name (the whole path in its tip), and is as wide as that needs.
TEST_F(MatchWindowTest, TheFileNameColumnShowsTheMatchFolderInFull) {
    MakeMatch("Beker", "Bekerwedstrijd");
    MakeMatch("Clubkampioenschap-Senioren-2026", "Kampioenschap");
    // A second match file in the Beker folder. The folder name alone would not tell it from
    // default.zqc, so its row shows the path below the base.
    TWedstrijd extra;
    extra.SetTitel("Finale");
    ASSERT_TRUE(extra.SaveToFile(base + "/Beker/Config/finale.zqc"));
    {
        // a column narrowed by the user is stored so
        TfrmMatches narrow;
        gui_test::ShowActive(narrow);
        // Far narrower than the long folder name, so the width check further down shows that the
        // stored width does not win over the texts.
        narrow.findChild<QTreeView*>("lvMatchesReport")->header()->resizeSection(1, 20);
    }
    TfrmMatches form;
    gui_test::ShowActive(form);
    form.SetBaseDirectory(base);
    QStringList files = Column(form, 1);
    // Sorted to make the comparison independent of the order in which the list shows its rows.
    files.sort();
    EXPECT_EQ(files, (QStringList{"Beker", "Beker" + QString(QDir::separator()) + "Config" + QDir::separator() +
                                               "finale.zqc",
                                  "Clubkampioenschap-Senioren-2026"}));
    auto* view = form.findChild<QTreeView*>("lvMatchesReport");
    const QFontMetrics metrics(view->font());
    EXPECT_GE(view->header()->sectionSize(1), metrics.horizontalAdvance("Clubkampioenschap-Senioren-2026"));
    // Only the leading part is compared, so it does not matter which match is in row 0. Converting
    // separators keeps the length, hence base.size() fits the converted path as well.
    EXPECT_EQ(view->model()->index(0, 1).data(Qt::ToolTipRole).toString().left(base.size()),
              QDir::toNativeSeparators(base));
    // the date column shows its time of day whole
    EXPECT_GE(view->header()->sectionSize(2), metrics.horizontalAdvance(view->model()->index(0, 2).data().toString()));
}
