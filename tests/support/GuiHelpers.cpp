/*
 * Drives widgets with simulated keys and clicks and reports what goes wrong as test failures.
 * Modal windows need more: their exec() blocks the test, so a script relies on two timers that
 * keep firing in the event loop of that exec(). One polls for the expected window and runs the
 * script's act on it, the other closes what is still open at the deadline. A missing control is
 * thrown as an exception, which the polling side catches and reports.
 */
#include "tests/support/GuiHelpers.h"

#include <QDeadlineTimer>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace gui_test {

std::string Describe(const QObject* object) {
    if (!object) return "<none>";
    std::string text = object->metaObject()->className();
    if (!object->objectName().isEmpty()) text += " '" + object->objectName().toStdString() + "'";
    return text;
}

QObject* FindChildObject(const QObject& parent, const QString& name, const QMetaObject& type) {
    for (QObject* child : parent.findChildren<QObject*>(name))
        if (child->metaObject()->inherits(&type)) return child;
    // An exception rather than an ASSERT, which cannot be used in a function that returns a value.
    throw MissingControl("no " + std::string(type.className()) + " named '" + name.toStdString() + "' in " +
                         Describe(&parent));
}

void Choose(QComboBox& combo, const QString& text) {
    const int index = combo.findText(text);
    ASSERT_GE(index, 0) << Describe(&combo) << " does not offer \"" << text.toStdString() << '"';
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Home);
    // Home puts the choice on item 0, so the item at index 3 takes three Downs. The check below
    // catches a list where the keys ended elsewhere, for example by skipping a disabled item.
    for (int i = 0; i < index; ++i) QTest::keyClick(&combo, Qt::Key_Down);
    ASSERT_EQ(combo.currentText(), text) << Describe(&combo);
}

void TriggerAction(QWidget& window, const QString& name) {
    auto& action = FindControl<QAction>(window, name);
    ASSERT_TRUE(action.isEnabled()) << Describe(&action) << " is disabled";
    action.trigger();
}

void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << Describe(&window) << " never became the active window";
}

void Activate(QWidget& window) {
    QDeadlineTimer deadline(5000);
    do {
        window.activateWindow();
        if (QTest::qWaitForWindowActive(&window)) {
            // Handles activations still queued; if one of them took the focus away, the check
            // below fails and the loop tries again.
            QCoreApplication::processEvents();
            if (window.isActiveWindow()) return;
        }
    } while (!deadline.hasExpired());
    ADD_FAILURE() << Describe(&window) << " never stayed the active window";
}

ModalScriptBase::ModalScriptBase(const QMetaObject& type, int deadlineMs)
    : fType(type), fDeadlineMs(deadlineMs), fPoll(std::make_unique<QTimer>()),
      fDeadline(std::make_unique<QTimer>()) {
    fPoll->setInterval(5);
    QObject::connect(fPoll.get(), &QTimer::timeout, [this] { Poll(); });
    fPoll->start();
    fDeadline->setSingleShot(true);
    fDeadline->setInterval(deadlineMs);
    QObject::connect(fDeadline.get(), &QTimer::timeout, [this] { Deadline(); });
    // The time runs from construction, so waiting for the window to appear counts too.
    fDeadline->start();
}

ModalScriptBase::~ModalScriptBase() {
    // A detached script reports this in Deadline() instead.
    if (!fShown && !fDetached) ADD_FAILURE() << "the modal " << fType.className() << " never showed";
}

void ModalScriptBase::DeleteLater() {
    fPoll->stop();
    fDeadline->stop();
    // Deletion waits for the next turn of the event loop, because the caller is still inside a
    // timeout of a timer this object owns.
    QTimer::singleShot(0, [this] { delete this; });
}

void ModalScriptBase::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (fActing || !modal || !modal->metaObject()->inherits(&fType)) return;
    // Stopped before the wait below, which handles events: another tick would start the act a
    // second time.
    fPoll->stop();
    fShown = true;
    // the focus checks need the window to be the active one, which on a busy
    // machine can come a little after it became modal
    modal->activateWindow();
    if (!QTest::qWaitForWindowActive(modal))
        ADD_FAILURE() << Describe(modal) << " never became the active window";
    fActing = true;
    QPointer<QWidget> window(modal);
    bool failed = false;
    // An exception must not travel through Qt's event loop, so it becomes a test failure here.
    try {
        Act(*modal);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "while " << Describe(modal) << " was up: " << e.what();
        failed = true;
    }
    fActing = false;
    // after a failed step the rest of the script never comes: no need to wait
    // for the deadline
    if ((failed || ::testing::Test::HasFatalFailure()) && window && window == QApplication::activeModalWidget())
        CloseModalWindows({}); // the failure is reported already
    if (fDetached) DeleteLater();
}

void ModalScriptBase::Deadline() {
    if (!fShown && fDetached) {
        ADD_FAILURE() << "the modal " << fType.className() << " never showed";
        DeleteLater();
        return;
    }
    // The act may have opened further modal windows, so all of them are closed, whatever their
    // type.
    if (QApplication::activeModalWidget())
        CloseModalWindows("was still open after " + std::to_string(fDeadlineMs) + " ms");
}

void Click(QAbstractButton& button) {
    const bool box = button.inherits("QCheckBox") || button.inherits("QRadioButton");
    // A null point makes QTest click the middle. A box 20 pixels high is clicked at (6, 10)
    // instead, as the middle of a wide one may lie beyond its text and do nothing.
    QTest::mouseClick(&button, Qt::LeftButton, {}, box ? QPoint(6, button.height() / 2) : QPoint());
}

void TypeText(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    edit.selectAll();
    // Needed for an empty text: keyClicks then types nothing and the old text would stay.
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
}

void CloseModalWindows(const std::string& why) {
    // the innermost first; a window that refuses to close is hidden, which
    // ends its exec() as well
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!why.empty()) ADD_FAILURE() << Describe(modal) << ' ' << why << "; the test closed it";
        // The window may be deleted while it closes or while events are handled; the guard then
        // turns null.
        QPointer<QWidget> guard(modal);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        QApplication::processEvents();
        if (guard && guard->isVisible()) guard->hide();
        // A window that is still the active modal one after all this would keep the loop going for
        // ever.
        if (guard && guard == QApplication::activeModalWidget()) break;
    }
}

} // namespace gui_test
