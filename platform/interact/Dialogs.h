#pragma once
// The dialogs service: every modal message box and every file, folder, colour
// and font dialog of the programs goes through it, so tests can answer them
// (see tests/support/ScriptedDialogs.h) and read back what was shown.
//
// This is the side the data core calls: no widgets. The dialogs a user sees
// are the widget implementation in platform/ui/Dialogs.h, which the
// application object installs; each dialog opens over the active window.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

enum class MsgIcon { None, Information, Warning, Error, Question };

// Buttons of a message box; combine with |.
enum MsgButton : int {
    mbNone = 0,
    mbOK = 1 << 0,
    mbCancel = 1 << 1,
    mbYes = 1 << 2,
    mbNo = 1 << 3,
    mbAbort = 1 << 4,
    mbRetry = 1 << 5,
    mbIgnore = 1 << 6,
    mbAll = 1 << 7,
    mbNoToAll = 1 << 8,
    mbYesToAll = 1 << 9,
};
using MsgButtons = int;
constexpr MsgButtons mbYesNo = mbYes | mbNo;
constexpr MsgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr MsgButtons mbOKCancel = mbOK | mbCancel;

// The printer dialogs: the printer setup (printer, orientation, copies), or
// the print dialog, which also asks for the pages.
struct PrintRequest {
    bool setupOnly = true;
    QStringList printers; // the installed printers
    QString printer;      // the chosen one, in and out
    bool landscape = false;
    int copies = 1;
    int minPage = 1; // the pages there are
    int maxPage = 1;
    int fromPage = 0; // out: the pages chosen, 0 and 0 for all
    int toPage = 0;
};

// The answer of a modal dialog.
enum class ModalResult { None, OK, Cancel, Yes, No, Abort, Retry, Ignore, All, NoToAll, YesToAll };

struct MessageRequest {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = mbOK;
    MsgButton defaultButton = mbNone; // mbNone: the first button
};

class DialogService {
public:
    virtual ~DialogService() = default;

    virtual ModalResult MessageBox(const MessageRequest& request) = 0;
    // An empty text means the user cancelled.
    virtual QString GetOpenFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString GetSaveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString GetExistingDirectory(const QString& caption, const QString& dir) = 0;
    // False when the user cancelled; the value is changed only on True.
    virtual bool GetColor(QColor& color) = 0;
    virtual bool GetFont(QFont& font) = 0;
    // False when the user cancelled; the request is changed only on True.
    // The real dialog is the printing layer's (see SetPrintDialogHandler);
    // without it the dialog counts as cancelled.
    virtual bool PrintDialog(PrintRequest& request);
};

// The printing layer puts in the real printer dialog (the dialogs service
// does not link the printing libraries).
using PrintDialogHandler = bool (*)(PrintRequest& request);
void SetPrintDialogHandler(PrintDialogHandler handler);

// The service in use: the one a test installed, else the program's own
// dialogs. Without either (a tool without a screen) boxes get their default
// button and file, colour and font dialogs are cancelled.
DialogService& Dialogs();
// Installs a service (not owned); nullptr goes back to the program's dialogs.
// Returns the one installed before (nullptr: the program's dialogs).
DialogService* SetDialogs(DialogService* service);
// The program's own dialogs (not owned), set once by the application object.
void SetProgramDialogs(DialogService* service);

// Answers every box with its default button without showing it, and cancels
// every other dialog; installed while it lives (for work that runs on its own,
// such as a periodic scan, where a damaged file must not bring up a box each
// time).
class TSilentDialogs : public DialogService {
public:
    TSilentDialogs();
    ~TSilentDialogs() override;
    TSilentDialogs(const TSilentDialogs&) = delete;
    TSilentDialogs& operator=(const TSilentDialogs&) = delete;

    ModalResult MessageBox(const MessageRequest& request) override;
    QString GetOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString GetExistingDirectory(const QString&, const QString&) override { return {}; }
    bool GetColor(QColor&) override { return false; }
    bool GetFont(QFont&) override { return false; }

private:
    explicit TSilentDialogs(bool install);
    friend DialogService& Dialogs();

    bool fInstalled;
    DialogService* fPrevious = nullptr;
};

// The buttons in the order a box shows them; the first of them is the default
// when a request names none.
MsgButton FirstButton(MsgButtons buttons);
QList<MsgButton> ButtonsInOrder(MsgButtons buttons);
// The button that is the default of a request: its own when it is one of the
// box's buttons, otherwise the first.
MsgButton DefaultButtonOf(const MessageRequest& request);
// The answer that a button gives, and the other way round (mbNone for None).
ModalResult ResultOf(MsgButton button);
MsgButton ButtonOf(ModalResult result);

// Short forms of the message box.
ModalResult MessageDlg(const QString& caption, const QString& text, MsgIcon icon,
                       MsgButtons buttons = mbOK, MsgButton defaultButton = mbNone);
void ShowMessage(const QString& text); // caption: the program's title, information icon, OK

// The program's title ("Zequor", the match's title once one is shown): the
// caption of its information and error boxes. Kept apart from Qt's
// application display name, which Qt would add to every window's caption.
QString ProgramTitle();
void SetProgramTitle(const QString& title);
