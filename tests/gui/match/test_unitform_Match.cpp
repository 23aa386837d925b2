// The match settings window on a match saved in a temporary folder: the
// title and the option buttons edit a work copy, OK gives the match exactly
// what was edited (also after a save and reload of its file), Cancel
// nothing; the file menu loads, saves and sets the default match.
#include "gui/match/unitform_Match.h"
#include "gui/match/unitform_VBOptions.h"
#include "core/model/unit_Options.h"
#include "platform/settings/Registry.h"
#include "tests/gui/match/SettingsDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempRegistry.h"

#include <QAction>
#include <QDir>
#include <QLabel>

using namespace settings_test;

namespace {

// Fixture with a match that already has a file, a title and one option with a known value. Each
// test arms its driver with WhenModal and then calls TfrmMatch::Execute, which blocks until the
// driver closes the window; checks within the driver look at the form and its work copy, those
// after Execute at the match itself.
class MatchFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder has to exist before SaveToFile can create the file in it.
        QDir().mkpath(dir.File("Config"));
        fileName = dir.File("Config/default.zqc");
        match.SetTitel("Clubkampioenschap 2026");
        match.VB().SetVBMaximumAantal(6);
        match.SaveToFile(fileName);
    }
    // Runs a menu action without opening the menu. If the action is not found, nothing is
    // triggered.
    static void Trigger(QObject& form, const char* name) {
        if (auto* action = Find<QAction>(form, name))
            action->trigger();
    }
    QString DefaultValue(const char* name) {
        return TRegIniFile(QString::fromLatin1(WedstrijdRegistryKey)).ReadString("Default", name, "<none>");
    }

    TempRegistry registry;
    TempDir dir;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    QString fileName;
    TWedstrijd match;
};

TEST_F(MatchFormTest, OkGivesTheMatchExactlyWhatWasEditedAndItSurvivesAReload) {
    WhenModal<TfrmMatch>([&](TfrmMatch& form) {
        EXPECT_EQ(form.windowTitle(), "Wedstrijd instellingen");
        EXPECT_EQ(Text(form, "eMatchTitle"), "Clubkampioenschap 2026");
        EXPECT_EQ(Find<QLabel>(form, "lblBestand")->text(), "Bestand : " + fileName);
        Type(form, "eMatchTitle", "Najaarswedstrijd");
        // Armed inside the outer driver, before the click on btnVasteBanen that opens the options
        // dialog.
        WhenModal<TfrmVBOptions>([](TfrmVBOptions& vb) {
            EXPECT_EQ(Text(vb, "eVBMaximumAantal"), "6");
            Type(vb, "eVBMaximumAantal", "8");
            Click(vb, "btnOK");
        });
        Click(form, "btnVasteBanen");
        Click(form, "btnOK");
    });
    // Built from the match before Execute changes it, with just the two edits applied by hand.
    // Comparing the bytes of both then reveals any other setting that the window altered along the
    // way.
    TWedstrijd expected;
    expected.Assign(match);
    expected.SetTitel("Najaarswedstrijd");
    expected.VB().SetVBMaximumAantal(8);

    ASSERT_TRUE(TfrmMatch::Execute(match));
    EXPECT_EQ(match.Titel(), "Najaarswedstrijd");
    EXPECT_EQ(match.VB().VBMaximumAantal(), 8);
    EXPECT_EQ(MatchBytes(match, dir), MatchBytes(expected, dir));

    // Saved without a name, the match goes to the file it already has, and that file is read back
    // below.
    match.SaveToFile(QString());
    TWedstrijd reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(fileName));
    EXPECT_EQ(reloaded.Titel(), "Najaarswedstrijd");
    EXPECT_EQ(reloaded.VB().VBMaximumAantal(), 8);
}

// A title typed and confirmed by Enter, without leaving the edit, is kept.
TEST_F(MatchFormTest, EnterInTheTitleConfirmsWithTheTitle) {
    WhenModal<TfrmMatch>([&](TfrmMatch& form) {
        Type(form, "eMatchTitle", "Met Enter");
        // No click on btnOK follows: Enter alone has to take over the title and close the window
        // as confirmed.
        QTest::keyClick(Find<QLineEdit>(form, "eMatchTitle"), Qt::Key_Return);
    });
    ASSERT_TRUE(TfrmMatch::Execute(match));
    EXPECT_EQ(match.Titel(), "Met Enter");
}

TEST_F(MatchFormTest, CancelAfterAConfirmedOptionDialogLeavesTheMatchUntouched) {
    // Taken once for both ways of closing, so the second pass also shows that the first left
    // nothing behind.
    const QByteArray before = MatchBytes(match, dir);
    for (const char* closer : {"btnCancel", "miAfsluiten"}) {
        WhenModal<TfrmMatch>([&](TfrmMatch& form) {
            Type(form, "eMatchTitle", "weg ermee");
            WhenModal<TfrmVBOptions>([](TfrmVBOptions& vb) {
                SetChecked(vb, "cbVB1Klasse", true);
                Click(vb, "btnOK");
            });
            Click(form, "btnVasteBanen");
            // The confirmed option did reach the work copy; without this check the test would also
            // pass if the edit had never been made.
            EXPECT_TRUE(form.WorkCopy().VB().VB1Klasse());
            // Names starting with "mi" are menu actions and have to be triggered; the others are
            // buttons to click.
            if (QString(closer).startsWith("mi"))
                Trigger(form, closer);
            else
                Click(form, closer);
        });
        EXPECT_FALSE(TfrmMatch::Execute(match)) << closer;
        EXPECT_EQ(MatchBytes(match, dir), before) << closer;
    }
}

TEST_F(MatchFormTest, SaveWithoutAFileNameAsksForOneAndAddsTheExtension) {
    TWedstrijd fresh;
    const QString chosen = dir.File("Config/nieuw");
    dialogs.QueueFileName(chosen);
    WhenModal<TfrmMatch>([&](TfrmMatch& form) {
        Type(form, "eMatchTitle", "Nieuwe wedstrijd");
        Trigger(form, "miOpslaan");
        EXPECT_EQ(Find<QLabel>(form, "lblBestand")->text(), "Bestand : " + chosen + ".zqc");
        Click(form, "btnOK");
    });
    ASSERT_TRUE(TfrmMatch::Execute(fresh));
    // One request only: OK does not ask again for a name that the save already settled.
    ASSERT_EQ(dialogs.FileRequests().size(), 1);
    EXPECT_EQ(dialogs.FileRequests()[0].kind, ScriptedDialogs::FileRequest::Kind::Save);
    EXPECT_EQ(dialogs.FileRequests()[0].filter, MatchFileFilter());
    EXPECT_EQ(fresh.FileName(), chosen + ".zqc");
    QString title;
    // The title is read from the file on disk and not from `fresh`, which shows that the edited
    // title was written.
    ASSERT_TRUE(TWedstrijd::ReadTitel(chosen + ".zqc", title));
    EXPECT_EQ(title, "Nieuwe wedstrijd");
}

TEST_F(MatchFormTest, LoadAndDefaultLoadFillTheWorkCopyAndTheRegistry) {
    TWedstrijd other;
    other.SetTitel("Andere wedstrijd");
    other.VB().SetVBSchoten(15);
    const QString otherFile = dir.File("Config/andere.zqc");
    other.SaveToFile(otherFile);

    // The same file is queued twice, because miLaden and miStandaardLaden each ask for a name.
    dialogs.QueueFileName(otherFile);
    dialogs.QueueFileName(otherFile);
    WhenModal<TfrmMatch>([&](TfrmMatch& form) {
        Trigger(form, "miLaden");
        EXPECT_EQ(Text(form, "eMatchTitle"), "Andere wedstrijd");
        EXPECT_EQ(Find<QLabel>(form, "lblBestand")->text(), "Bestand : " + otherFile);
        // A plain load leaves the default match alone; only the second action writes it, and it
        // does so at once, before OK.
        EXPECT_EQ(DefaultValue("MatchFile"), "<none>");
        Trigger(form, "miStandaardLaden");
        EXPECT_EQ(DefaultValue("MatchFile"), otherFile);
        EXPECT_EQ(DefaultValue("MatchTitle"), "Andere wedstrijd");
        Click(form, "btnOK");
    });
    ASSERT_TRUE(TfrmMatch::Execute(match));
    EXPECT_EQ(dialogs.FileRequests()[0].dir, fileName); // starts at the match's own file
    EXPECT_EQ(match.FileName(), otherFile);
    EXPECT_EQ(match.VB().VBSchoten(), 15);

    WhenModal<TfrmMatch>([&](TfrmMatch& form) {
        Trigger(form, "miStandaardOngedaan");
        Click(form, "btnCancel");
    });
    EXPECT_FALSE(TfrmMatch::Execute(match));
    EXPECT_EQ(DefaultValue("MatchFile"), "");
    EXPECT_EQ(DefaultValue("MatchTitle"), "");
}

} // namespace
