#pragma once
// Helpers for driving windows as a user would, shared by every GUI test:
// a modal window run with a deadline, controls found by their objectName,
// a choice in a list made with the keyboard, and actions of a main window
// triggered by their objectName.

#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;

namespace gui_test {

// Thrown by FindControl and TriggerAction: a test cannot go on without the
// control, and its message names the one that is missing.
class MissingControl : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a failure message calls a widget: its class and objectName.
std::string Describe(const QObject* object);

// The child of `parent` of class T with this objectName.
QObject* FindChildObject(const QObject& parent, const QString& name, const QMetaObject& type);
template <class T>
T& FindControl(const QObject& parent, const QString& name) {
    return *static_cast<T*>(FindChildObject(parent, name, T::staticMetaObject));
}

// Picks the item with this text in a list with the keyboard: focus, Home,
// then Down until it is there. Fails the test when the list lacks the text.
void Choose(QComboBox& combo, const QString& text);

// Triggers the action with this objectName of a window (menu item, toolbar
// button, shortcut all reach the same action). Fails the test when the
// action is disabled: a user could not have chosen it.
void TriggerAction(QWidget& window, const QString& name);

// Runs `act` on the modal window of class T as soon as it is up, while the
// code under test waits in its exec(). The deadline protects the run: when
// the window is still open after `deadlineMs` (the act did not close it, or
// it threw), the window is closed and the test fails, so a forgotten click
// costs one failure instead of hanging the whole test program. When the
// window never shows before this object goes, the test fails too.
//
//     ModalScript<TJaarResEditForm> dialog([](TJaarResEditForm& form) { ... });
//     EXPECT_TRUE(jres.Edit("4711", "LG", "Jan"));
class ModalScriptBase {
public:
    static constexpr int kDefaultDeadlineMs = 15000;
    ModalScriptBase(const ModalScriptBase&) = delete;
    ModalScriptBase& operator=(const ModalScriptBase&) = delete;
    virtual ~ModalScriptBase();
    bool Shown() const { return fShown; }
    // The script lives on by itself until its window was handled (or the
    // deadline passed, which fails the test when it never showed).
    void Detach() { fDetached = true; }

protected:
    ModalScriptBase(const QMetaObject& type, int deadlineMs);
    virtual void Act(QWidget& window) = 0;

private:
    void Poll();
    void Deadline();
    void DeleteLater();

    const QMetaObject& fType;
    int fDeadlineMs;
    bool fShown = false;
    bool fActing = false;
    bool fDetached = false;
    std::unique_ptr<QTimer> fPoll;
    std::unique_ptr<QTimer> fDeadline;
};

// The same without a scope, for a window that opens from within another
// script (a button of the window opens the next one):
//     WhenModal<TfrmVBOptions>([](TfrmVBOptions& vb) { ... });
template <class T>
void WhenModal(std::function<void(T&)> act, int deadlineMs = ModalScriptBase::kDefaultDeadlineMs);

// A click as a user gives it: a check box or radio button on its indicator,
// any other button in its middle.
void Click(QAbstractButton& button);
// Replaces the text of an edit as a user does: select all, then type.
void TypeText(QLineEdit& edit, const QString& text);

// Closes every modal window still up, failing the test with `why` for each
// (nothing more when `why` is empty).
void CloseModalWindows(const std::string& why);

template <class T>
class ModalScript : public ModalScriptBase {
public:
    explicit ModalScript(std::function<void(T&)> act, int deadlineMs = kDefaultDeadlineMs)
        : ModalScriptBase(T::staticMetaObject, deadlineMs), fAct(std::move(act)) {}

protected:
    void Act(QWidget& window) override { fAct(static_cast<T&>(window)); }

private:
    std::function<void(T&)> fAct;
};

// Shows a window that is not run modally as the active window, so that its
// fields get the focus as they do on the screen.
void ShowActive(QWidget& window);
// Makes a shown window the active one and keeps it so: an activation of the
// window below may still be queued and take the focus back, and after a
// dialog closed the offscreen platform gives the focus back to none. Keys
// and shortcuts reach only the active window. Fails the test when it never
// stays active.
void Activate(QWidget& window);

template <class T>
void WhenModal(std::function<void(T&)> act, int deadlineMs) {
    (new ModalScript<T>(std::move(act), deadlineMs))->Detach();
}

// A main window for one test: built, shown and made the active window, and
// closed afterwards.
template <class W>
class MainWindowTest : public ::testing::Test {
protected:
    // Builds the window with these arguments and shows it.
    template <class... Args>
    W& Open(Args&&... args) {
        fWindow = std::make_unique<W>(std::forward<Args>(args)...);
        gui_test::ShowActive(*fWindow);
        return *fWindow;
    }
    W& Window() { return *fWindow; }
    void Trigger(const QString& action) { TriggerAction(*fWindow, action); }
    void TearDown() override {
        if (fWindow) fWindow->close();
        fWindow.reset();
    }

private:
    std::unique_ptr<W> fWindow;
};

} // namespace gui_test
