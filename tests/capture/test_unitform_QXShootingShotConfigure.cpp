// The target configuration dialog: its rules on a placing (selection,
// taking the values, a new target past the last, the selection after a
// smaller file) and the dialog itself offscreen, with its file menu answered
// through scripted dialogs.
#include "capture/unitform_QXShootingShotConfigure.h"

#include "capture/unit_QXShootingShotPlacing.h"
#include "capture/unit_QXShootingTargetLayout.h"
#include "capture/unitform_QXShootingTargetLayout.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using gui_test::FindControl;

// Each test gets its own folder, registry and scripted dialogs. TearDown runs before the members
// are destroyed, so the program folder no longer points into the temporary folder when that goes
// away.
class ConfigureTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests type numbers such as "0,2" and "4,5", which convert only while the comma is
        // the decimal separator.
        rtl::Formats().DecimalSeparator = ',';
        rtl::SetBesideProgramFolderForTests(dir.Path());
    }
    void TearDown() override { rtl::SetBesideProgramFolderForTests(QString()); }

    rtl::FormatSettingsGuard formats;
    TempDir dir;
    TempRegistry registry;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
};

TEST_F(ConfigureTargetTest, StepPastTheLastTargetAddsANewOneWithDefaults) {
    TShotPlacing placing;
    const int count = placing.TargetCount();
    TTargetEditModel model(placing);
    // Indexes count from 0, so the index equal to the count lies one past the last target. The
    // current values go along because a selection first takes the fields into the target shown,
    // then moves.
    model.SelectTarget(model.Values(), count);
    EXPECT_EQ(placing.TargetCount(), count + 1);
    EXPECT_EQ(model.TargetIndex(), count);
    const TTargetFields f = model.Values();
    EXPECT_EQ(f.Name, "?");
    // The new target has index count, so a maximum of count + 1 again points one past the last.
    EXPECT_EQ(f.TargetMax, count + 1);   // the selector reaches one further again
    model.SelectRing(f, 10);
    EXPECT_EQ(model.Values().RingWidth, "45");   // 10 rings of 4,5 mm out
    EXPECT_EQ(model.Values().RingNumber, "-100");
}

// The fields belong to the target and ring that were selected before the call, not to the ring
// asked for. The name is stored in capitals, and the bullet colour goes to the placing as a whole
// instead of to one target.
TEST_F(ConfigureTargetTest, ValuesGoIntoTheTargetAndRingShown) {
    TShotPlacing placing;
    TTargetEditModel model(placing);
    TTargetFields f = model.Values();
    f.Name = "eigen";
    f.RingSize = "0,2";
    f.BlackSize = "31";
    f.RingWidth = "1,5";
    f.RingNumber = "11";
    f.RingVisible = true;
    f.Bullet = clRed;
    model.SelectRing(f, 3);   // taken into ring 0, then ring 3 is shown
    const TTarget& t = *placing.Targets(0);
    EXPECT_EQ(t.TargetName(), "EIGEN");
    EXPECT_DOUBLE_EQ(t.RingSize(), 0.2);
    EXPECT_DOUBLE_EQ(t.BlackSize(), 31);
    EXPECT_DOUBLE_EQ(t.RingDiameter(0), 1.5);
    EXPECT_EQ(t.RingValue(0), 11);
    EXPECT_TRUE(t.RingNumbered(0));
    EXPECT_EQ(placing.BulletColor(), clRed);
    EXPECT_EQ(model.RingIndex(), 3);
}

// The fields are taken one after another without going back on an error: the name comes before the
// bullet size and stays changed, while the black size comes after it and keeps its old value. The
// selection moves only once all fields are taken, so it stays at target 0.
TEST_F(ConfigureTargetTest, ANonNumberStopsTakingAndKeepsTheSelection) {
    TShotPlacing placing;
    TTargetEditModel model(placing);
    const double black = placing.Targets(0)->BlackSize();
    TTargetFields f = model.Values();
    f.Name = "nieuw";
    f.BulletSize = "vier";
    f.BlackSize = "12";
    EXPECT_THROW(model.SelectTarget(f, 1), EConvertError);
    EXPECT_EQ(model.TargetIndex(), 0);
    EXPECT_EQ(placing.Targets(0)->TargetName(), "NIEUW");   // before the bad field
    EXPECT_DOUBLE_EQ(placing.Targets(0)->BlackSize(), black);   // after it: not taken
}

TEST_F(ConfigureTargetTest, AfterLoadingFewerTargetsTheLastIsSelected) {
    const QString file = dir.File("two.tf");
    {
        TShotPlacing two;
        // A new placing already has targets of its own, which must go before the file can hold
        // just these two.
        two.ClearTargets();
        two.AddTarget("EEN");
        two.AddTarget("TWEE");
        ASSERT_TRUE(two.SaveToFile(file));
    }
    TShotPlacing placing;
    // Index 4 is the fifth target, so with fewer than five the selection below would be a new
    // target or out of reach.
    ASSERT_GT(placing.TargetCount(), 4);
    TfrmConfigureTarget dialog(placing);
    dialog.ShowValues();
    auto& targets = FindControl<QSpinBox>(dialog, "udTargets");
    targets.setValue(4);
    ASSERT_EQ(dialog.Model().TargetIndex(), 4);
    // The name has to be queued before the action, since the load command asks for it while it
    // runs.
    dialogs.QueueFileName(file);
    gui_test::TriggerAction(dialog, "mnuLoad");
    EXPECT_EQ(placing.TargetCount(), 2);
    // Index 4 does not exist among two targets, so the selection falls back to index 1, the last
    // one. The selector's maximum of 2 again leaves room for one new target.
    EXPECT_EQ(dialog.Model().TargetIndex(), 1);
    EXPECT_EQ(FindControl<QLineEdit>(dialog, "eTargetName").text(), "TWEE");
    EXPECT_EQ(targets.maximum(), 2);
    ASSERT_EQ(dialogs.FileRequests().size(), 1);
    EXPECT_EQ(dialogs.FileRequests()[0].dir, rtl::BesideProgramFolder());
    EXPECT_EQ(dialogs.FileRequests()[0].filter, "Target File (*.tf)");
}

TEST_F(ConfigureTargetTest, DialogEditsAndSavesAsAFileThatLoadsAgain) {
    TShotPlacing placing;
    TfrmConfigureTarget dialog(placing);
    dialog.ShowValues();
    gui_test::ShowActive(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Bewerk schotbeeld / kaart parameters");
    auto& name = FindControl<QLineEdit>(dialog, "eTargetName");
    EXPECT_EQ(name.text(), placing.Targets(0)->TargetName());
    gui_test::TypeText(name, "Mijn kaart");
    gui_test::TypeText(FindControl<QLineEdit>(dialog, "eRingNumber"), "7");
    // a name without extension is saved as a target file
    dialogs.QueueFileName(dir.File("mijn"));
    // No other target or ring was selected after typing, so saving itself must take the fields
    // into the placing first.
    gui_test::TriggerAction(dialog, "mnuSaveAs");
    ASSERT_TRUE(QFileInfo::exists(dir.File("mijn.tf")));
    ASSERT_EQ(dialogs.FileRequests().size(), 1);
    EXPECT_EQ(dialogs.FileRequests()[0].kind, ScriptedDialogs::FileRequest::Kind::Save);
    EXPECT_EQ(dialogs.FileRequests()[0].dir, rtl::BesideProgramFile("default.tf"));

    // A second placing reads the file, so the values checked below come from disk and not from the
    // dialog's own memory.
    TShotPlacing again;
    ASSERT_TRUE(again.LoadFromFile(dir.File("mijn.tf")));
    EXPECT_EQ(again.Targets(0)->TargetName(), "MIJN KAART");
    EXPECT_EQ(again.Targets(0)->RingValue(0), 7);

    // the preview shows the edited target and its two sample hits
    TTargetLayout& preview = dialog.Preview();
    EXPECT_TRUE(preview.Form()->isVisible());
    EXPECT_EQ(preview.Placing().CurrentTarget()->TargetName(), "MIJN KAART");
    EXPECT_EQ(preview.LastShot(), 2);
    // Pictures are written only when the environment names a folder for them; an ordinary run
    // skips this.
    if (!qEnvironmentVariableIsEmpty("ZQ_SCREENSHOT_DIR")) {
        const QString out = qEnvironmentVariable("ZQ_SCREENSHOT_DIR");
        dialog.grab().save(out + "/configure-target.png");
        preview.Form()->grab().save(out + "/configure-preview.png");
    }
    // "&Opslaan" saves to the file it came from
    gui_test::TypeText(name, "Anders");
    // No file name is queued this time, because the save command must reuse the file chosen above
    // without asking.
    gui_test::TriggerAction(dialog, "mnuSave");
    ASSERT_TRUE(again.LoadFromFile(dir.File("mijn.tf")));
    EXPECT_EQ(again.Targets(0)->TargetName(), "ANDERS");
    dialog.close();
}

TEST_F(ConfigureTargetTest, ThePreviewLeavesTheStoredShowingAlone) {
    {
        TShotPlacing placing;
        TfrmConfigureTarget dialog(placing);
        dialog.ShowValues();
        // The dialog goes out of scope right after this, so the registry check below also covers
        // anything written while it closes.
        EXPECT_TRUE(dialog.Preview().Showing());
    }
    EXPECT_FALSE(TRegIniFile("Software\\Quenvix\\QXShooting").ValueExists(QString(), "Showing"));
}

TEST_F(ConfigureTargetTest, ConfigureTargetRunsTheDialogModally) {
    TShotPlacing placing;
    bool shown = false;
    // The script must exist before the dialog opens, because ConfigureTarget returns only when the
    // dialog is closed. That makes the close call inside the script necessary, and the flag stays
    // false if the script never ran.
    gui_test::ModalScript<TfrmConfigureTarget> script([&](TfrmConfigureTarget& d) {
        shown = FindControl<QCheckBox>(d, "CBRingVisible").text() == "Nummer is zichtbaar";
        d.close();
    });
    ConfigureTarget(placing);
    EXPECT_TRUE(shown);
}

} // namespace
