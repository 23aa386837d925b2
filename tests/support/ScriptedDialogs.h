#pragma once
// The dialogs service of tests: installed while it lives (restoring the one
// before it), answers every box and dialog from queues the test fills, and
// records what was shown.
//
// A box without a queued answer is answered with its default button and
// recorded as such; in strict mode it also fails the test. A file, folder,
// colour or font dialog without a queued answer is cancelled (and fails the
// test in strict mode). A queued answer that is not one of the box's buttons
// always fails the test.

#include "platform/interact/Dialogs.h"

#include <QList>
#include <QQueue>
#include <functional>
#include <optional>

class ScriptedDialogs : public DialogService {
public:
    enum class Mode { Lenient, Strict };

    // No default: a test that takes the lenient service says why next to it.
    explicit ScriptedDialogs(Mode mode);
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void SetStrict(bool strict) { fMode = strict ? Mode::Strict : Mode::Lenient; }

    // The next answers, in order.
    void QueueAnswer(ModalResult answer);
    // For the open, save and folder dialogs; an empty name is a cancel.
    void QueueFileName(const QString& fileName);
    void QueueColor(const QColor& color);
    void QueueFont(const QFont& font);
    // The next colour or font dialog is cancelled.
    void QueueColorCancel();
    void QueueFontCancel();
    // The next printer dialog is answered by changing its request as the
    // user would (an empty function: OK as it stands), or cancelled.
    void QueuePrint(std::function<void(PrintRequest&)> change = {});
    void QueuePrintCancel();

    // Every box shown, in order, with the answer it got and whether that
    // answer was queued or the box's default.
    struct ShownMessage {
        MessageRequest request;
        ModalResult answer = ModalResult::None;
        bool defaulted = false;
    };
    const QList<ShownMessage>& Shown() const { return fShown; }
    // The requests of Shown(), kept with them, so a reference into the list
    // stays valid while the test reads it.
    const QList<MessageRequest>& Messages() const { return fMessages; }
    // The texts of the boxes shown, in order.
    QStringList Texts() const;
    int MessageCount() const { return int(fShown.size()); }
    // The boxes that had no queued answer.
    int DefaultedCount() const;
    // Forgets what was shown so far.
    void ClearShown() {
        fShown.clear();
        fMessages.clear();
        fFiles.clear();
    }

    struct FileRequest {
        enum class Kind { Open, Save, Directory } kind = Kind::Open;
        QString caption;
        QString dir;
        QString filter;
        QString answer;
    };
    const QList<FileRequest>& FileRequests() const { return fFiles; }
    int ColorRequests() const { return fColorRequests; }
    int FontRequests() const { return fFontRequests; }
    // The printer dialogs shown, as they were asked.
    const QList<PrintRequest>& PrintRequests() const { return fPrintRequests; }

    // Called while a box is "up", to look at the program's state at that moment.
    void SetOnMessage(std::function<void(const MessageRequest&)> callback) { fOnMessage = std::move(callback); }

    // Queued answers not used yet.
    int PendingAnswers() const { return int(fAnswers.size()); }
    int PendingFileNames() const { return int(fFileNames.size()); }

    ModalResult MessageBox(const MessageRequest& request) override;
    QString GetOpenFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString GetSaveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString GetExistingDirectory(const QString& caption, const QString& dir) override;
    bool GetColor(QColor& color) override;
    bool GetFont(QFont& font) override;
    bool PrintDialog(PrintRequest& request) override;

private:
    QString NextFileName(FileRequest request);

    Mode fMode;
    DialogService* fPrevious;
    QQueue<ModalResult> fAnswers;
    QQueue<QString> fFileNames;
    QQueue<std::optional<QColor>> fColors;
    QQueue<std::optional<QFont>> fFonts;
    QQueue<std::optional<std::function<void(PrintRequest&)>>> fPrints;
    QList<PrintRequest> fPrintRequests;
    QList<ShownMessage> fShown;
    QList<MessageRequest> fMessages;
    QList<FileRequest> fFiles;
    int fColorRequests = 0;
    int fFontRequests = 0;
    std::function<void(const MessageRequest&)> fOnMessage;
};

// For failure messages: "Yes", "Cancel", ...
const char* ModalResultName(ModalResult result);
