// The start window of the results show, driven as a user would.
#include "show/unitform_MainShow.h"

#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_ZQStore.h"
#include "platform/settings/Registry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class MainShowTest : public ::testing::Test {
protected:
    void SetUp() override { SetStoreProgram(TStoreProgram::Score); }
    void TearDown() override { SetStoreProgram(TStoreProgram::ZQ); }

    TempDir dir;
    TempRegistry registry;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
};

} // namespace

TEST_F(MainShowTest, CaptionsAndControls)
{
    TShowMainForm form;
    EXPECT_EQ(form.windowTitle(), "Resultaten kijker voor Zequor v1.0f");
    form.show();
    EXPECT_EQ(form.windowTitle(), "Resultaten kijker v2.3b voor Zequor");
    EXPECT_TRUE(form.RBNone->isChecked());
    EXPECT_TRUE(form.but_FullScreen->isDefault());
    EXPECT_EQ(form.but_Sizeable->text(), "Instelbaar scherm");
    EXPECT_GE(form.width(), 425);
    EXPECT_GE(form.height(), 149);
    // Esc, which ends a show, leaves the start window open
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainShowTest, TheFileAndTheAutoStartChoiceAreKeptUnderTheShowsRoot)
{
    const QString results = dir.File("match/Config/default.zqr");
    {
        TShowMainForm form;
        form.show();
        // the file is chosen in the file dialog; the extension is added
        dialogs.QueueFileName(dir.File("match/Config/default"));
        QTest::mouseClick(form.FEResultsFile->findChild<QToolButton*>("btnBrowse"), Qt::LeftButton);
        EXPECT_EQ(form.FEResultsFile->FileName(), results);
        QTest::mouseClick(form.RBResizableScreen, Qt::LeftButton);
        form.close();
    }
    const TRegIniFile reg(QStringLiteral("Software\\Quenvix\\Zequor\\Score"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Forms\\ShowMainForm"), QStringLiteral("FEResultsFile.FileName"), QString()),
              results);

    TShowMainForm again;
    EXPECT_EQ(again.FEResultsFile->FileName(), results);
    EXPECT_TRUE(again.RBResizableScreen->isChecked());
    EXPECT_FALSE(again.RBNone->isChecked());
}

TEST_F(MainShowTest, AutoStartRunsTheChosenShowOnceShown)
{
    // a results file whose match cannot be loaded: a show that starts says so
    TUitslagen results;
    results.SetStoredWedstrijdFileName(QStringLiteral("weg.zqc"));
    ASSERT_TRUE(results.SaveToFile(dir.File("default.zqr")));
    {
        TShowMainForm form;
        form.show();
        form.FEResultsFile->SetFileName(dir.File("default.zqr"));
        form.close();
    }
    {
        // without an automatic start nothing runs
        TShowMainForm form;
        form.show();
        QTest::qWait(20);
        EXPECT_EQ(dialogs.MessageCount(), 0);
        QTest::mouseClick(form.RBFullScreen, Qt::LeftButton);
        form.close();
    }
    TShowMainForm form;
    EXPECT_TRUE(form.RBFullScreen->isChecked());
    dialogs.QueueAnswer(ModalResult::OK);
    form.show();
    QTest::qWait(50);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Shown()[0].request.text, "Onjuist configuratie-bestand toegekend in het uitslagen bestand");
    // the show has ended; the start window is usable again
    EXPECT_TRUE(form.isEnabled());
    // a start button runs it again
    dialogs.QueueAnswer(ModalResult::OK);
    QTest::mouseClick(form.but_Sizeable, Qt::LeftButton);
    EXPECT_EQ(dialogs.MessageCount(), 2);
}
