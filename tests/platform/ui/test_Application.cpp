/*
 * Checks that an exception thrown while Qt delivers an event or runs a timer slot ends up as an
 * error box, and that a program started in Dutch shows Dutch buttons, dates and times. The fixture
 * requires a TApplication as the running application object and sets a known title, because that
 * title is the caption expected on the boxes. Thrower raises from inside event(), and the
 * ScriptedDialogs object alive in the test collects the boxes for comparison. The ProgramStart
 * tests have no fixture, so they put back title, locale, translator and dialog service themselves.
 */
#include "platform/ui/Application.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/ScriptedDialogs.h"

#include "platform/rtl/DateTime.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// An object whose next event throws what the test asks for.
class Thrower : public QObject {
public:
    // May stay empty; a User event is then only counted.
    std::function<void()> action;
    int handled = 0;

protected:
    bool event(QEvent* e) override {
        // Other event types go to QObject, so they neither raise nor disturb the count.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Counted before the action runs, since a throw leaves the function here; the number is of
        // deliveries, not of normal returns.
        ++handled;
        if (action)
            action();
        return true;
    }
};

class ApplicationErrors : public ::testing::Test {
protected:
    void SetUp() override {
        // The cast gives null both without an application and with one of another class; the fatal
        // failure then skips the test body.
        ASSERT_NE(qobject_cast<TApplication*>(QCoreApplication::instance()), nullptr);
        fTitle = ApplicationTitle();
        SetApplicationTitle("Zequor");
    }
    void TearDown() override { SetApplicationTitle(fTitle); }

    QString fTitle;
};

} // namespace

TEST_F(ApplicationErrors, ExceptionInAnEventIsShownAndTheLoopGoesOn) {
    // The expected texts show the full stop rule: "disk full" becomes "disk full.", while a
    // message already ending in "!" stays as it is. An int carries no message, so it gets the
    // general text.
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
        // Created anew in each round, so the count of 2 below covers one case only.
        ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the error boxes (OK only) are read back
        Thrower thrower;
        thrower.action = c.raise;
        // The queue takes ownership of a posted event, which is why it is made with new.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        // Both events were delivered: the first error did not stop the loop.
        EXPECT_EQ(thrower.handled, 2);
        // Fatal, so that Messages()[0] is not read from an empty list; the text names the failing
        // case.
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
    // Queued behind the throwing slot, so it shows that later timers still get their turn.
    QTimer::singleShot(0, [&] { ranAfter = true; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(dialogs.Texts(), QStringList({"Stream read error."}));
}

TEST_F(ApplicationErrors, HandleExceptionAndRunGuardedShowTheMessage) {
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient}; // the error boxes (OK only) are read back
    HandleException(Exception("Ongeldige licentie"));
    // False means the callable threw and its message was shown; true means it returned normally,
    // without a box. Hence three calls but two texts.
    EXPECT_FALSE(RunGuarded([] { throw std::logic_error("kapot"); }));
    EXPECT_TRUE(RunGuarded([] {}));
    EXPECT_EQ(dialogs.Texts(), QStringList({"Ongeldige licentie.", "kapot."}));
}

// The start of every program: Qt's own texts in Dutch, the program's Dutch
// date and time forms. Undone at the end, so the other tests see the defaults.
TEST(ProgramStart, QuestionButtonsAreDutchAndTimesUseA24HourClock) {
    rtl::FormatSettingsGuard formats;
    // Holds the default locale from before InstallDutch, to be put back below.
    const QLocale locale;
    QTranslator* translator = InstallDutch();
    ASSERT_NE(translator, nullptr) << "Qt's Dutch translation (qt6-translations-l10n) is not installed";
    // SetDialogs returns the service it replaces. With null in place, MessageDlg opens a real
    // QMessageBox, which the timer below can find.
    DialogService* scripted = SetDialogs(nullptr);
    QStringList buttons;
    // Must be queued before MessageDlg, which blocks until answered: the timer fires while the box
    // is open, and its click on No lets the call return.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            // The fixed order makes the list independent of how the platform arranges the buttons;
            // the hot key mark is stripped from each text.
            for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                buttons << box->button(b)->text().remove('&');
            box->button(QMessageBox::No)->click();
        }
    });
    const ModalResult answer = MessageDlg("Opslaan", "Wijzigingen opslaan?", MsgIcon::Question, mbYesNoCancel);
    SetDialogs(scripted);
    const QString time = rtl::DateTimeToStr(rtl::EncodeDate(2026, 12, 13) + rtl::EncodeTime(17, 12, 28, 0));
    const QString morning = rtl::FormatDateTime("t", rtl::EncodeTime(5, 7, 0, 0));
    const QString longDate = rtl::FormatDateTime("dddddd", rtl::EncodeDate(2026, 3, 2));
    // Reads the default locale, so it has to come before setDefault puts the old one back.
    const QString calendarMonth = QLocale().monthName(3);
    QCoreApplication::removeTranslator(translator);
    delete translator;
    QLocale::setDefault(locale);

    EXPECT_EQ(answer, ModalResult::No);
    EXPECT_EQ(buttons, (QStringList{"Ja", "Nee", "Annuleren"}));
    EXPECT_EQ(time, "13-12-2026 17:12:28");
    EXPECT_EQ(morning, "05:07");
    EXPECT_EQ(longDate, "maandag 2 maart 2026");
    EXPECT_EQ(calendarMonth, "maart");
}

// Qt adds its application display name to every window's caption; the
// program's title (the caption of its boxes) must not become it.
TEST(ProgramStart, TheProgramTitleStaysOutOfWindowCaptions) {
    const QString before = ApplicationTitle();
    SetApplicationTitle("Clubkampioenschap 2026");
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient};   // the box itself is read back
    ShowMessage("Klaar");
    // Read while the title is still set and after a box has used it, then compared once the old
    // title is back.
    const QString displayName = QGuiApplication::applicationDisplayName();
    SetApplicationTitle(before);
    EXPECT_NE(displayName, "Clubkampioenschap 2026");
    // Qt falls back to the application name when no display name was set, so equality shows that
    // the title did not leak into it.
    EXPECT_EQ(displayName, QCoreApplication::applicationName());   // never set
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].caption, "Clubkampioenschap 2026");
}
