#include "platform/ui/Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The order in which a box lists its buttons.
constexpr MsgButton kButtonOrder[] = {mbYes,   mbNo,    mbOK,  mbCancel,  mbAbort,   mbRetry,
                                      mbIgnore, mbAll, mbNoToAll, mbYesToAll};

struct ButtonMap {
    MsgButton button;
    ModalResult result;
    QMessageBox::StandardButton standard;
};

constexpr ButtonMap kButtons[] = {
    {mbOK, ModalResult::OK, QMessageBox::Ok},
    {mbCancel, ModalResult::Cancel, QMessageBox::Cancel},
    {mbYes, ModalResult::Yes, QMessageBox::Yes},
    {mbNo, ModalResult::No, QMessageBox::No},
    {mbAbort, ModalResult::Abort, QMessageBox::Abort},
    {mbRetry, ModalResult::Retry, QMessageBox::Retry},
    {mbIgnore, ModalResult::Ignore, QMessageBox::Ignore},
    {mbAll, ModalResult::All, QMessageBox::NoButton},
    {mbNoToAll, ModalResult::NoToAll, QMessageBox::NoToAll},
    {mbYesToAll, ModalResult::YesToAll, QMessageBox::YesToAll},
};

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The dialogs of Qt itself.
class QtDialogService : public DialogService {
public:
    ModalResult MessageBox(const MessageRequest& request) override {
        QMessageBox box(ToQtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        const MsgButtons buttons = request.buttons == mbNone ? MsgButtons(mbOK) : request.buttons;
        const MsgButton defaultButton = DefaultButtonOf(request);
        QList<QPair<QAbstractButton*, ModalResult>> shown;
        for (MsgButton b : kButtonOrder) {
            if (!(buttons & b))
                continue;
            ModalResult result = ResultOf(b);
            QAbstractButton* qb = nullptr;
            if (b == mbAll) {
                // Qt has no plain "All": a button of its own in the accepting role.
                qb = box.addButton(QMessageBox::tr("Alle"), QMessageBox::AcceptRole);
            } else {
                for (const ButtonMap& m : kButtons)
                    if (m.button == b)
                        qb = box.addButton(m.standard);
            }
            shown.append({qb, result});
            if (b == defaultButton)
                box.setDefaultButton(qobject_cast<QPushButton*>(qb));
        }
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        for (const auto& [qb, result] : shown)
            if (qb == clicked)
                return result;
        // Closed without a button (window closed, Escape without a Cancel button).
        return ModalResult::Cancel;
    }

    QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }

    QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                            const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }

    QString GetExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) override {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }

    bool GetColor(QWidget* parent, QColor& color) override {
        const QColor chosen = QColorDialog::getColor(color, parent);
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    }

    bool GetFont(QWidget* parent, QFont& font) override {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, parent);
        if (ok)
            font = chosen;
        return ok;
    }
};

QtDialogService& RealDialogs() {
    static QtDialogService service;
    return service;
}

DialogService* installed = nullptr;
PrintDialogHandler printDialog = nullptr;

} // namespace

bool DialogService::PrintDialog(QWidget* parent, PrintRequest& request) {
    return printDialog && printDialog(parent, request);
}

void SetPrintDialogHandler(PrintDialogHandler handler) { printDialog = handler; }

DialogService& Dialogs() { return installed ? *installed : RealDialogs(); }

DialogService* SetDialogs(DialogService* service) {
    DialogService* previous = installed;
    installed = service;
    return previous;
}

MsgButton FirstButton(MsgButtons buttons) {
    for (MsgButton b : kButtonOrder)
        if (buttons & b)
            return b;
    return mbOK;
}

MsgButton DefaultButtonOf(const MessageRequest& request) {
    const MsgButtons buttons = request.buttons == mbNone ? MsgButtons(mbOK) : request.buttons;
    if (request.defaultButton != mbNone && (buttons & request.defaultButton))
        return request.defaultButton;
    return FirstButton(buttons);
}

ModalResult ResultOf(MsgButton button) {
    for (const ButtonMap& m : kButtons)
        if (m.button == button)
            return m.result;
    return ModalResult::None;
}

MsgButton ButtonOf(ModalResult result) {
    for (const ButtonMap& m : kButtons)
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

void ShowMessage(const QString& text) {
    MessageDlg(QApplication::applicationDisplayName(), text, MsgIcon::Information, mbOK);
}
