#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::StandardButton ToQtButton(MsgButton button) {
    switch (button) {
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbNoToAll: return QMessageBox::NoToAll;
    case mbYesToAll: return QMessageBox::YesToAll;
    default: break;
    }
    return QMessageBox::NoButton;
}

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
                        DialogParent());
        const MsgButtons buttons = request.buttons == mbNone ? MsgButtons(mbOK) : request.buttons;
        const MsgButton defaultButton = DefaultButtonOf(request);
        QList<QPair<QAbstractButton*, ModalResult>> shown;
        for (MsgButton b : ButtonsInOrder(buttons)) {
            // Qt has no plain "All": a button of its own in the accepting role.
            QAbstractButton* qb = b == mbAll ? box.addButton(QMessageBox::tr("Alle"), QMessageBox::AcceptRole)
                                             : box.addButton(ToQtButton(b));
            shown.append({qb, ResultOf(b)});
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

    QString GetOpenFileName(const QString& caption, const QString& dir, const QString& filter) override {
        return QFileDialog::getOpenFileName(DialogParent(), caption, dir, filter);
    }

    QString GetSaveFileName(const QString& caption, const QString& dir, const QString& filter) override {
        return QFileDialog::getSaveFileName(DialogParent(), caption, dir, filter);
    }

    QString GetExistingDirectory(const QString& caption, const QString& dir) override {
        return QFileDialog::getExistingDirectory(DialogParent(), caption, dir);
    }

    bool GetColor(QColor& color) override {
        const QColor chosen = QColorDialog::getColor(color, DialogParent());
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    }

    bool GetFont(QFont& font) override {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, DialogParent());
        if (ok)
            font = chosen;
        return ok;
    }
};

} // namespace

QWidget* DialogParent() {
    QWidget* active = QApplication::activeWindow();
    if (active && active->windowType() == Qt::SplashScreen) return nullptr;
    return active;
}

void InstallWidgetDialogs() {
    static QtDialogService service;
    SetProgramDialogs(&service);
}
