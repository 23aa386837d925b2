/*
 * Routes each message box to the dialogs service in use and translates between buttons and
 * answers. MessageDlg packs its arguments into a request and hands it to Dialogs(), which prefers
 * the installed service, then the program's own, then a silent fallback. The pointers are plain
 * shared state without ownership or locking, so a service must be taken out before it is
 * destroyed.
 */
#include "platform/interact/Dialogs.h"

#include <QGuiApplication>

namespace {

// The order in which a box lists its buttons.
constexpr MsgButton kButtonOrder[] = {mbYes,   mbNo,    mbOK,  mbCancel,  mbAbort,   mbRetry,
                                      mbIgnore, mbAll, mbNoToAll, mbYesToAll};

struct ButtonResult {
    MsgButton button;
    ModalResult result;
};

// Each button and each answer stands here once, so ResultOf and ButtonOf undo each other; a new
// button needs a row here and a place in kButtonOrder.
constexpr ButtonResult kResults[] = {
    {mbOK, ModalResult::OK},          {mbCancel, ModalResult::Cancel}, {mbYes, ModalResult::Yes},
    {mbNo, ModalResult::No},          {mbAbort, ModalResult::Abort},   {mbRetry, ModalResult::Retry},
    {mbIgnore, ModalResult::Ignore},  {mbAll, ModalResult::All},       {mbNoToAll, ModalResult::NoToAll},
    {mbYesToAll, ModalResult::YesToAll},
};

DialogService* installed = nullptr;
DialogService* program = nullptr;
PrintDialogHandler printDialog = nullptr;

} // namespace

bool DialogService::PrintDialog(PrintRequest& request) { return printDialog && printDialog(request); }

void SetPrintDialogHandler(PrintDialogHandler handler) { printDialog = handler; }

DialogService& Dialogs() {
    // Built with install false: the public constructor would call SetDialogs and put this fallback
    // ahead of the program's own dialogs.
    static TSilentDialogs headless(false);
    return installed ? *installed : program ? *program : headless;
}

DialogService* SetDialogs(DialogService* service) {
    DialogService* previous = installed;
    installed = service;
    return previous;
}

void SetProgramDialogs(DialogService* service) { program = service; }

TSilentDialogs::TSilentDialogs() : TSilentDialogs(true) {}

TSilentDialogs::TSilentDialogs(bool install) : fInstalled(install) {
    if (fInstalled)
        fPrevious = SetDialogs(this);
}

// Puts back what was installed at construction, whatever is installed by now, so nested guards
// must end in reverse order.
TSilentDialogs::~TSilentDialogs() {
    if (fInstalled)
        SetDialogs(fPrevious);
}

// A mbYesNo box that names no default is answered Yes here, so a caller for whom Yes is the risky
// answer must name mbNo.
ModalResult TSilentDialogs::MessageBox(const MessageRequest& request) { return ResultOf(DefaultButtonOf(request)); }

MsgButton FirstButton(MsgButtons buttons) {
    for (MsgButton b : kButtonOrder)
        if (buttons & b)
            return b;
    return mbOK;
}

QList<MsgButton> ButtonsInOrder(MsgButtons buttons) {
    QList<MsgButton> out;
    for (MsgButton b : kButtonOrder)
        if (buttons & b)
            out.append(b);
    return out;
}

// mbYesNo with mbCancel as its default gives mbYes, because a default outside the box's buttons is
// passed over; an empty set counts as mbOK.
MsgButton DefaultButtonOf(const MessageRequest& request) {
    const MsgButtons buttons = request.buttons == mbNone ? MsgButtons(mbOK) : request.buttons;
    if (request.defaultButton != mbNone && (buttons & request.defaultButton))
        return request.defaultButton;
    return FirstButton(buttons);
}

ModalResult ResultOf(MsgButton button) {
    for (const ButtonResult& m : kResults)
        if (m.button == button)
            return m.result;
    return ModalResult::None;
}

MsgButton ButtonOf(ModalResult result) {
    for (const ButtonResult& m : kResults)
        if (m.result == result)
            return m.button;
    return mbNone;
}

ModalResult MessageDlg(const QString& caption, const QString& text, MsgIcon icon, MsgButtons buttons,
                       MsgButton defaultButton) {
    MessageRequest request;
    request.caption = caption;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return Dialogs().MessageBox(request);
}

namespace {
QString& StoredProgramTitle() {
    static QString title;
    return title;
}
} // namespace

QString ProgramTitle() {
    const QString& title = StoredProgramTitle();
    return title.isEmpty() ? QGuiApplication::applicationName() : title;
}

void SetProgramTitle(const QString& title) { StoredProgramTitle() = title; }

void ShowMessage(const QString& text) { MessageDlg(ProgramTitle(), text, MsgIcon::Information, mbOK); }
