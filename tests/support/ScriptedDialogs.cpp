/*
 * Stands in for the user by answering the program's dialogs from one queue per kind of answer. The
 * constructor installs the object through SetDialogs and keeps the service it replaces, which the
 * destructor puts back, so nested instances must end in reverse order. Requests are recorded or
 * counted whether or not an answer was queued, and fMode decides whether an empty queue also fails
 * the test.
 */
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

// Having no default label lets the compiler warn about an enumerator missing here; a value outside
// the list falls through to "?".
const char* ModalResultName(ModalResult result) {
    switch (result) {
    case ModalResult::None: return "None";
    case ModalResult::OK: return "OK";
    case ModalResult::Cancel: return "Cancel";
    case ModalResult::Yes: return "Yes";
    case ModalResult::No: return "No";
    case ModalResult::Abort: return "Abort";
    case ModalResult::Retry: return "Retry";
    case ModalResult::Ignore: return "Ignore";
    case ModalResult::All: return "All";
    case ModalResult::NoToAll: return "NoToAll";
    case ModalResult::YesToAll: return "YesToAll";
    }
    return "?";
}

ScriptedDialogs::ScriptedDialogs(Mode mode) : fMode(mode), fPrevious(SetDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    // A left-over answer means that a dialog the test counted on never came up. EXPECT, unlike
    // ASSERT, doesn't leave the function, so the previous service is still restored.
    if (fMode == Mode::Strict) {
        EXPECT_TRUE(fAnswers.isEmpty()) << fAnswers.size() << " queued answer(s) were never asked for";
        EXPECT_TRUE(fFileNames.isEmpty()) << fFileNames.size() << " queued file name(s) were never asked for";
    }
    SetDialogs(fPrevious);
}

void ScriptedDialogs::QueueAnswer(ModalResult answer) { fAnswers.enqueue(answer); }
void ScriptedDialogs::QueueFileName(const QString& fileName) { fFileNames.enqueue(fileName); }
void ScriptedDialogs::QueueColor(const QColor& color) { fColors.enqueue(color); }
void ScriptedDialogs::QueueFont(const QFont& font) { fFonts.enqueue(font); }
void ScriptedDialogs::QueueColorCancel() { fColors.enqueue(std::nullopt); }
void ScriptedDialogs::QueueFontCancel() { fFonts.enqueue(std::nullopt); }

void ScriptedDialogs::QueuePrint(std::function<void(PrintRequest&)> change) { fPrints.enqueue(std::move(change)); }

// An absent value means cancel, whereas a present but empty function means OK without changes;
// GetColor and GetFont tell a cancel by an absent value too.
void ScriptedDialogs::QueuePrintCancel() { fPrints.enqueue(std::nullopt); }

QStringList ScriptedDialogs::Texts() const {
    QStringList result;
    for (const ShownMessage& m : fShown)
        result.append(m.request.text);
    return result;
}

int ScriptedDialogs::DefaultedCount() const {
    int n = 0;
    for (const ShownMessage& m : fShown)
        n += m.defaulted ? 1 : 0;
    return n;
}

ModalResult ScriptedDialogs::MessageBox(const MessageRequest& request) {
    ShownMessage shown;
    shown.request = request;
    if (fAnswers.isEmpty()) {
        shown.defaulted = true;
        // The program goes on with the default button even in strict mode, since ADD_FAILURE
        // records the failure without stopping the test.
        shown.answer = ResultOf(DefaultButtonOf(request));
        if (fMode == Mode::Strict)
            ADD_FAILURE() << "unexpected message box \"" << request.caption.toStdString() << "\": "
                          << request.text.toStdString();
    } else {
        shown.answer = fAnswers.dequeue();
        // A request naming no buttons is checked as a box with mbOK alone. An answer that doesn't
        // fit fails the test but is still returned.
        const MsgButtons buttons = request.buttons == mbNone ? MsgButtons(mbOK) : request.buttons;
        if (!(buttons & ButtonOf(shown.answer)))
            ADD_FAILURE() << "queued answer " << ModalResultName(shown.answer)
                          << " is not a button of the box: " << request.text.toStdString();
    }
    // Recorded before the callback runs, so the callback already finds this box in Shown(). The
    // answer returned comes from the local copy, so a ClearShown() in the callback can't affect
    // it.
    fShown.append(shown);
    fMessages.append(shown.request);
    if (fOnMessage)
        fOnMessage(request);
    return shown.answer;
}

// Shared by the three file dialogs. The request is taken by value so that the answer can be filled
// in and stored with it; with nothing queued the answer stays empty, which callers see as a
// cancel.
QString ScriptedDialogs::NextFileName(FileRequest request) {
    if (fFileNames.isEmpty()) {
        if (fMode == Mode::Strict)
            ADD_FAILURE() << "unexpected file dialog \"" << request.caption.toStdString() << "\"";
    } else {
        request.answer = fFileNames.dequeue();
    }
    fFiles.append(request);
    return request.answer;
}

QString ScriptedDialogs::GetOpenFileName(const QString& caption, const QString& dir,
                                         const QString& filter) {
    return NextFileName({FileRequest::Kind::Open, caption, dir, filter, {}});
}

QString ScriptedDialogs::GetSaveFileName(const QString& caption, const QString& dir,
                                         const QString& filter) {
    return NextFileName({FileRequest::Kind::Save, caption, dir, filter, {}});
}

QString ScriptedDialogs::GetExistingDirectory(const QString& caption, const QString& dir) {
    return NextFileName({FileRequest::Kind::Directory, caption, dir, {}, {}});
}

bool ScriptedDialogs::GetColor(QColor& color) {
    // Counted before the queue is looked at, so cancelled and unexpected dialogs count as well. On
    // a false return the caller's colour is left untouched.
    ++fColorRequests;
    if (fColors.isEmpty()) {
        if (fMode == Mode::Strict)
            ADD_FAILURE() << "unexpected colour dialog";
        return false;
    }
    const std::optional<QColor> answer = fColors.dequeue();
    if (!answer)
        return false;
    color = *answer;
    return true;
}

bool ScriptedDialogs::GetFont(QFont& font) {
    ++fFontRequests;
    if (fFonts.isEmpty()) {
        if (fMode == Mode::Strict)
            ADD_FAILURE() << "unexpected font dialog";
        return false;
    }
    const std::optional<QFont> answer = fFonts.dequeue();
    if (!answer)
        return false;
    font = *answer;
    return true;
}

bool ScriptedDialogs::PrintDialog(PrintRequest& request) {
    // Copied before the queued function edits the request, so PrintRequests() shows what the
    // program asked for and not what the test made of it.
    fPrintRequests.append(request);
    if (fPrints.isEmpty()) {
        if (fMode == Mode::Strict)
            ADD_FAILURE() << "unexpected printer dialog";
        return false;
    }
    const auto answer = fPrints.dequeue();
    if (!answer)
        return false;
    // This tests the function inside the optional; calling an empty std::function would throw.
    if (*answer)
        (*answer)(request);
    return true;
}
