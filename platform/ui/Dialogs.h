#pragma once
// The dialogs service: every modal message box and every file, folder, colour
// and font dialog of the programs goes through it, so tests can answer them
// (see tests/support/ScriptedDialogs.h) and read back what was shown.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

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
    virtual QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) = 0;
    virtual QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                    const QString& filter) = 0;
    virtual QString GetExistingDirectory(QWidget* parent, const QString& caption,
                                         const QString& dir) = 0;
    // False when the user cancelled; the value is changed only on True.
    virtual bool GetColor(QWidget* parent, QColor& color) = 0;
    virtual bool GetFont(QWidget* parent, QFont& font) = 0;
    // False when the user cancelled; the request is changed only on True.
    // The real dialog is the printing layer's (see SetPrintDialogHandler);
    // without it the dialog counts as cancelled.
    virtual bool PrintDialog(QWidget* parent, PrintRequest& request);
};

// The printing layer puts in the real printer dialog (the dialogs service
// does not link the printing libraries).
using PrintDialogHandler = bool (*)(QWidget* parent, PrintRequest& request);
void SetPrintDialogHandler(PrintDialogHandler handler);

// The service in use: the real Qt dialogs unless a test installed another one.
DialogService& Dialogs();
// Installs a service (not owned); nullptr goes back to the real dialogs.
// Returns the one installed before (nullptr: the real dialogs).
DialogService* SetDialogs(DialogService* service);

// The buttons in the order a box shows them; the first of them is the default
// when a request names none.
MsgButton FirstButton(MsgButtons buttons);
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
