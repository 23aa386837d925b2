// Help: the keyword of the focused control or its window, F1 in every window
// (a modal dialog included) through the one program-wide key, and the viewer
// that is handed the keyword.
#include "platform/ui/Help.h"

#include "platform/rtl/ProgramFolder.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Gives each test a temporary folder in place of the program's own and a viewer that only notes
// what it is asked to show, so no outside program is started.
class HelpTest : public ::testing::Test {
public:
    void SetUp() override {
        rtl::SetBesideProgramFolderForTests(dir.Path());
        InstallProgramHelp("hulp.chm");
        // The viewer holds a pointer to this fixture, so TearDown has to take it away before the
        // fixture is destroyed.
        SetHelpViewerForTests([this](const QString& file, const QString& keyword) {
            // Only the file name is noted, as the temporary folder differs from run to run:
            // "hulp.chm:wedstrijden".
            asked << QFileInfo(file).fileName() + ":" + keyword;
            return viewerShows;
        });
    }
    void TearDown() override {
        SetHelpViewerForTests({});
        InstallProgramHelp(QString());
        rtl::SetBesideProgramFolderForTests(QString());
    }
    // Not part of SetUp, because one test needs the file to be missing. An empty file will do,
    // since the viewer here never reads it.
    void MakeHelpFile() {
        QFile f(dir.File("hulp.chm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    TempDir dir;
    // Strict, so a message that a test did not queue an answer for fails that test.
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    QStringList asked;
    bool viewerShows = true;
};

} // namespace

TEST(Help, TheFocusedControlsKeywordElseTheWindows) {
    // A keyword of blanks counts as none and gives way to the window's. Without a focused control
    // the result is empty, even if the window has a keyword.
    EXPECT_EQ(ChooseHelpKeyword(true, "schutters", "hoofdscherm"), "schutters");
    EXPECT_EQ(ChooseHelpKeyword(true, "   ", "hoofdscherm"), "hoofdscherm");
    EXPECT_EQ(ChooseHelpKeyword(false, "schutters", "hoofdscherm"), "");
}

TEST_F(HelpTest, F1InAModalDialogAsksForTheDialogsKeyword) {
    MakeHelpFile();
    QMainWindow main;
    SetHelpKeyword(&main, "hoofdscherm");
    gui_test::ShowActive(main);

    QDialog dialog(&main);
    SetHelpKeyword(&dialog, "wedstrijden");
    auto* layout = new QVBoxLayout(&dialog);
    auto* plain = new QLineEdit(&dialog);
    auto* licence = new QLineEdit(&dialog);
    SetHelpKeyword(licence, "licentie");
    layout->addWidget(plain);
    layout->addWidget(licence);
    // Has to exist before exec(), which blocks until the script rejects the dialog.
    gui_test::ModalScript<QDialog> script([&](QDialog& shown) {
        QTest::keyClick(plain, Qt::Key_F1);   // a field without a keyword: the dialog's
        QTest::keyClick(licence, Qt::Key_F1);
        QTest::keyClick(licence, Qt::Key_F1, Qt::ShiftModifier);   // not the help key
        QTest::keyClick(&shown, Qt::Key_F1);   // no control has the key: no keyword
        shown.reject();
    });
    dialog.exec();
    EXPECT_TRUE(script.Shown());
    // Three entries for four key presses: Shift+F1 asks for nothing.
    EXPECT_EQ(asked, (QStringList{"hulp.chm:wedstrijden", "hulp.chm:licentie", "hulp.chm:"}));
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(HelpTest, WithoutTheFileOrAViewerTheUserIsTold) {
    QMainWindow main;
    SetHelpKeyword(&main, "hoofdscherm");
    auto* edit = new QLineEdit(&main);
    main.setCentralWidget(edit);
    gui_test::ShowActive(main);
    edit->setFocus();

    dialogs.QueueAnswer(ModalResult::OK);
    QTest::keyClick(edit, Qt::Key_F1);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains("hulp.chm\" is niet gevonden"));
    // The missing file is noticed before the viewer is called.
    EXPECT_TRUE(asked.isEmpty());

    MakeHelpFile();
    // Now the file is there but the viewer reports that it could not show it, which leads to the
    // other message.
    viewerShows = false;
    dialogs.QueueAnswer(ModalResult::OK);
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(asked, QStringList{"hulp.chm:hoofdscherm"});
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_TRUE(dialogs.Messages()[1].text.contains("geen programma"));
}

TEST(Help, TheChmViewerIsHandedTheKeywordsTopic) {
    // The keyword becomes a page inside the file, appended as ":/wedstrijden.htm". A blank keyword
    // opens the file alone, and without a viewer there is no command at all.
    EXPECT_EQ(ChmViewerCommand("/usr/bin/xchm", "/p/hulp.chm", "wedstrijden"),
              (QStringList{"/usr/bin/xchm", "/p/hulp.chm:/wedstrijden.htm"}));
    EXPECT_EQ(ChmViewerCommand("/usr/bin/xchm", "/p/hulp.chm", "  "), (QStringList{"/usr/bin/xchm", "/p/hulp.chm"}));
    EXPECT_TRUE(ChmViewerCommand(QString(), "/p/hulp.chm", "wedstrijden").isEmpty());
}
