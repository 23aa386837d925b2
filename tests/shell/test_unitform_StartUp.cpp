// The start of ZQ with its splash, as the program starts: the splash, then
// the main window and its first show. A window that asks for input (a box,
// the match list) never sits under the splash nor inside it, and a settings
// file that cannot be read gives one warning, after which the program runs
// on its defaults.
#include "shell/unit_Main.h"
#include "shell/unitform_StartUp.h"

#include "gui/match/unitform_Matches.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Timer.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The program's own (Qt) dialogs, counted: the boxes really show, as they do
// for the user, so the test sees what they are parented to.
class CountedProgramDialogs : public DialogService {
public:
    CountedProgramDialogs() : fBefore(SetDialogs(nullptr)), fProgram(Dialogs()) { SetDialogs(this); }
    ~CountedProgramDialogs() override { SetDialogs(fBefore); }

    ModalResult MessageBox(const MessageRequest& request) override {
        Requests.push_back(request);
        return fProgram.MessageBox(request);
    }
    QString GetOpenFileName(const QString& c, const QString& d, const QString& f) override {
        return fProgram.GetOpenFileName(c, d, f);
    }
    QString GetSaveFileName(const QString& c, const QString& d, const QString& f) override {
        return fProgram.GetSaveFileName(c, d, f);
    }
    QString GetExistingDirectory(const QString& c, const QString& d) override {
        return fProgram.GetExistingDirectory(c, d);
    }
    bool GetColor(QColor& color) override { return fProgram.GetColor(color); }
    bool GetFont(QFont& font) override { return fProgram.GetFont(font); }

    std::vector<MessageRequest> Requests;

private:
    DialogService* fBefore;
    DialogService& fProgram;
};

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir().mkpath(dir.File("program"));
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
        QFile ini(IniFile());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[System]\r\nShowSplash=1\r\nVersion=1.1\r\nRefreshTime=20000\r\n");
    }
    void TearDown() override {
        form.reset();
        TMainForm::SetMatchListForTests({});
        rtl::SetBesideProgramFolderForTests(QString());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString IniFile() const { return dir.File("program/" + rtl::ProgramName() + ".ini"); }

    // The program's start: the splash, then the main window shown.
    void Start() {
        splash = InitStartUpForm(IniFile());
        ASSERT_NE(splash, nullptr);
        ASSERT_TRUE(splash->isVisible());
        form = std::make_unique<TMainForm>();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QTest::qWait(50);
    }
    // What a window that asks for input checks: the splash is gone, and it
    // is nobody's parent.
    void ExpectNoSplashOver(QWidget& window) {
        EXPECT_TRUE(splash.isNull() || !splash->isVisible()) << "the splash covers " << gui_test::Describe(&window);
        for (QWidget* w = window.parentWidget(); w; w = w->parentWidget())
            EXPECT_NE(w->windowType(), Qt::SplashScreen) << gui_test::Describe(&window) << " lives in the splash";
    }

    TempDir dir;
    CurrentFolder cwd{dir.Path()};   // the folder the program is started from
    TempRegistry registry;
    QPointer<TStartUpForm> splash;
    std::unique_ptr<TMainForm> form;
};

TEST_F(StartUpTest, AnUnreadableRegistryGivesOneDutchWarningAndTheProgramRunsOnItsDefaults) {
    ASSERT_TRUE(QDir().mkpath(registry.FileName()));   // a folder where the settings file should be
    int lists = 0;
    TMainForm::SetMatchListForTests([&](int, std::function<void()>, std::function<void()>) { ++lists; });
    CountedProgramDialogs boxes;
    bool outlived = false;
    gui_test::ModalScript<QMessageBox> warning([&](QMessageBox& box) {
        ExpectNoSplashOver(box);
        // the splash's time runs out while the box waits: the box stays
        const QPointer<QMessageBox> alive(&box);
        if (splash && box.parentWidget() != splash.data()) {
            splash->Timer1Timer();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        outlived = !alive.isNull();
        if (alive) alive->button(QMessageBox::Ok)->click();
    });
    Start();
    EXPECT_TRUE(warning.Shown());
    EXPECT_TRUE(outlived);
    ASSERT_EQ(boxes.Requests.size(), 1u);
    EXPECT_EQ(boxes.Requests[0].caption, "Instellingen");
    EXPECT_TRUE(boxes.Requests[0].text.contains("kan niet worden gelezen")) << boxes.Requests[0].text.toStdString();
    EXPECT_TRUE(boxes.Requests[0].text.contains("standaardinstellingen"));
    // running on its defaults: no last match, so the first show opened the list
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(lists, 1);
    EXPECT_FALSE(form->Grid()->isVisible());
    EXPECT_EQ(form->RefreshTime(), 20000);
    EXPECT_TRUE(QFileInfo(registry.FileName()).isDir()) << "what cannot be read is not overwritten";
    form->close();
    EXPECT_EQ(boxes.Requests.size(), 1u) << "told once";
    // without a match nothing is made in the folder the program was started from
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"program"});
}

TEST_F(StartUpTest, TheMatchListOfAFirstStartIsNotCoveredByTheSplash) {
    bool listShown = false;
    gui_test::ModalScript<TfrmMatches> list([&](TfrmMatches& matches) {
        listShown = true;
        ExpectNoSplashOver(matches);
        matches.close();
    });
    Start();
    EXPECT_TRUE(listShown);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull()) << "the splash is freed once it closed";
}

TEST_F(StartUpTest, ANonModalWindowLeavesTheSplashItsTime) {
    // the main window itself asks nothing: the splash stays over it until its tick
    const QPointer<TStartUpForm> shown = InitStartUpForm(IniFile());
    ASSERT_NE(shown, nullptr);
    QWidget plain;
    plain.show();
    QTest::qWait(20);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown->isVisible());
    shown->Timer1Timer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

} // namespace
