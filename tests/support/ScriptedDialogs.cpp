#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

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

ScriptedDialogs::ScriptedDialogs(Mode mode) : mode_(mode), previous_(SetDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
    if (mode_ == Mode::Strict) {
        EXPECT_TRUE(answers_.isEmpty()) << answers_.size() << " queued answer(s) were never asked for";
        EXPECT_TRUE(fileNames_.isEmpty()) << fileNames_.size() << " queued file name(s) were never asked for";
    }
    SetDialogs(previous_);
}

void ScriptedDialogs::QueueAnswer(ModalResult answer) { answers_.enqueue(answer); }
void ScriptedDialogs::QueueFileName(const QString& fileName) { fileNames_.enqueue(fileName); }
void ScriptedDialogs::QueueColor(const QColor& color) { colors_.enqueue(color); }
void ScriptedDialogs::QueueFont(const QFont& font) { fonts_.enqueue(font); }
void ScriptedDialogs::QueueColorCancel() { colors_.enqueue(std::nullopt); }
void ScriptedDialogs::QueueFontCancel() { fonts_.enqueue(std::nullopt); }

QStringList ScriptedDialogs::Texts() const {
    QStringList result;
    for (const ShownMessage& m : shown_)
        result.append(m.request.text);
    return result;
}

int ScriptedDialogs::DefaultedCount() const {
    int n = 0;
    for (const ShownMessage& m : shown_)
        n += m.defaulted ? 1 : 0;
    return n;
}

ModalResult ScriptedDialogs::MessageBox(const MessageRequest& request) {
    ShownMessage shown;
    shown.request = request;
    if (answers_.isEmpty()) {
        shown.defaulted = true;
        shown.answer = ResultOf(DefaultButtonOf(request));
        if (mode_ == Mode::Strict)
            ADD_FAILURE() << "unexpected message box \"" << request.caption.toStdString() << "\": "
                          << request.text.toStdString();
    } else {
        shown.answer = answers_.dequeue();
        const MsgButtons buttons = request.buttons == mbNone ? MsgButtons(mbOK) : request.buttons;
        if (!(buttons & ButtonOf(shown.answer)))
            ADD_FAILURE() << "queued answer " << ModalResultName(shown.answer)
                          << " is not a button of the box: " << request.text.toStdString();
    }
    shown_.append(shown);
    messages_.append(shown.request);
    if (onMessage_)
        onMessage_(request);
    return shown.answer;
}

QString ScriptedDialogs::NextFileName(FileRequest request) {
    if (fileNames_.isEmpty()) {
        if (mode_ == Mode::Strict)
            ADD_FAILURE() << "unexpected file dialog \"" << request.caption.toStdString() << "\"";
    } else {
        request.answer = fileNames_.dequeue();
    }
    files_.append(request);
    return request.answer;
}

QString ScriptedDialogs::GetOpenFileName(QWidget*, const QString& caption, const QString& dir,
                                         const QString& filter) {
    return NextFileName({FileRequest::Kind::Open, caption, dir, filter, {}});
}

QString ScriptedDialogs::GetSaveFileName(QWidget*, const QString& caption, const QString& dir,
                                         const QString& filter) {
    return NextFileName({FileRequest::Kind::Save, caption, dir, filter, {}});
}

QString ScriptedDialogs::GetExistingDirectory(QWidget*, const QString& caption, const QString& dir) {
    return NextFileName({FileRequest::Kind::Directory, caption, dir, {}, {}});
}

bool ScriptedDialogs::GetColor(QWidget*, QColor& color) {
    ++colorRequests_;
    if (colors_.isEmpty()) {
        if (mode_ == Mode::Strict)
            ADD_FAILURE() << "unexpected colour dialog";
        return false;
    }
    const std::optional<QColor> answer = colors_.dequeue();
    if (!answer)
        return false;
    color = *answer;
    return true;
}

bool ScriptedDialogs::GetFont(QWidget*, QFont& font) {
    ++fontRequests_;
    if (fonts_.isEmpty()) {
        if (mode_ == Mode::Strict)
            ADD_FAILURE() << "unexpected font dialog";
        return false;
    }
    const std::optional<QFont> answer = fonts_.dequeue();
    if (!answer)
        return false;
    font = *answer;
    return true;
}
