#include "platform/ui/Application.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// An object whose next event throws what the test asks for.
class Thrower : public QObject {
public:
    std::function<void()> action;
    int handled = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++handled;
        if (action)
            action();
        return true;
    }
};

class ApplicationErrors : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(qobject_cast<TApplication*>(QCoreApplication::instance()), nullptr);
        fTitle = ApplicationTitle();
        SetApplicationTitle("Zequor");
    }
    void TearDown() override { SetApplicationTitle(fTitle); }

    QString fTitle;
};

} // namespace

TEST_F(ApplicationErrors, ExceptionInAnEventIsShownAndTheLoopGoesOn) {
    struct Case {
        std::function<void()> raise;
        QString text;
    } cases[] = {
        {[] { throw EFOpenError("Kan bestand Data/Schutters niet openen"); },
         "Kan bestand Data/Schutters niet openen."},
        {[] { throw EConvertError("'abc' is geen geldig getal"); }, "'abc' is geen geldig getal."},
        {[] { throw Exception("Het proces is onderbroken !"); }, "Het proces is onderbroken !"},
        {[] { throw std::runtime_error("disk full"); }, "disk full."},
        {[] { throw 42; }, "Onbekende fout."},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the error boxes (OK only) are read back
        Thrower thrower;
        thrower.action = c.raise;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        // Both events were delivered: the first error did not stop the loop.
        EXPECT_EQ(thrower.handled, 2);
        ASSERT_EQ(dialogs.MessageCount(), 2) << c.text.toStdString();
        const MessageRequest& box = dialogs.Messages()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, "Zequor");
        EXPECT_EQ(box.icon, MsgIcon::Error);
        EXPECT_EQ(box.buttons, mbOK);
    }
}

TEST_F(ApplicationErrors, ExceptionInATimerSlotIsShown) {
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the error boxes (OK only) are read back
    bool ranAfter = false;
    QTimer::singleShot(0, [] { throw EReadError("Stream read error"); });
    QTimer::singleShot(0, [&] { ranAfter = true; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(dialogs.Texts(), QStringList({"Stream read error."}));
}

TEST_F(ApplicationErrors, HandleExceptionAndRunGuardedShowTheMessage) {
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the error boxes (OK only) are read back
    HandleException(Exception("Ongeldige licentie"));
    EXPECT_FALSE(RunGuarded([] { throw std::logic_error("kapot"); }));
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_EQ(dialogs.Texts(), QStringList({"Ongeldige licentie.", "kapot."}));
}
