/*
 * Shows message boxes, file, folder, colour and font pickers with Qt's widgets, behind the
 * DialogService interface. InstallWidgetDialogs hands the one service object to SetProgramDialogs.
 * A message request is turned into Qt buttons and the clicked one back into a ModalResult. The
 * three file pickers share RunFileDialog, which chooses the start folder, puts Dutch dates in the
 * list and remembers the folder of the last accepted choice for all three.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>

namespace {

// mbAll has no counterpart here and falls through to NoButton, so MessageBox handles it before
// calling this.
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

// The file list of a file dialog with its dates in Dutch, in full ("14-12-2026 09:30").
class DutchDatesModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // QFileSystemModel has the columns name, size, type and date modified, counted from 0.
    static constexpr int kDateColumn = 3;

    QVariant data(const QModelIndex& index, int role) const override {
        // With a source of another class the cast gives nullptr and the source's own text is
        // shown.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && index.column() == kDateColumn && files)
            return QLocale(QLocale::Dutch, QLocale::Netherlands)
                .toString(files->lastModified(mapToSource(index)), QStringLiteral("dd-MM-yyyy HH:mm"));
        return QIdentityProxyModel::data(index, role);
    }
};

// Where a file dialog opens: the folder (or file) the caller names when its
// folder exists, else the folder last chosen in one, else the documents
// folder; never the folder the program was started from.
QString StartFolder(const QString& asked, const QString& last) {
    const QFileInfo info(asked);
    // The file itself need not exist: a new name in an existing folder is returned whole.
    if (!asked.isEmpty() && info.isAbsolute() && (info.isDir() || info.dir().exists())) return asked;
    const QString folder = !last.isEmpty() && QFileInfo(last).isDir()
                               ? last
                               : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // a bare file name is offered in that folder
    if (!asked.isEmpty() && info.isRelative() && info.fileName() == asked) return QDir(folder).filePath(asked);
    // An absolute path whose folder is gone ends here too and loses its file name, as does a
    // relative path with a folder in it, such as "lijst/uitslag.txt".
    return folder;
}

// The dialogs of Qt itself.
class QtDialogService : public DialogService {
public:
    ModalResult MessageBox(const MessageRequest& request) override {
        QMessageBox box(ToQtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton,
                        DialogParent());
        // With no button added Qt would put in an OK of its own, which is not in shown, and a
        // click on it would come back as Cancel.
        const MsgButtons buttons = request.buttons == mbNone ? MsgButtons(mbOK) : request.buttons;
        const MsgButton defaultButton = DefaultButtonOf(request);
        QList<QPair<QAbstractButton*, ModalResult>> shown;
        // This is the order of adding; Qt arranges the buttons on screen by their role and the
        // platform's style.
        for (MsgButton b : ButtonsInOrder(buttons)) {
            // Qt has no plain "All": a button of its own in the accepting role.
            QAbstractButton* qb = b == mbAll ? box.addButton(QMessageBox::tr("Alle"), QMessageBox::AcceptRole)
                                             : box.addButton(ToQtButton(b));
            shown.append({qb, ResultOf(b)});
            if (b == defaultButton)
                box.setDefaultButton(qobject_cast<QPushButton*>(qb));
        }
        box.exec();
        // The button is compared by pointer because exec() returns no standard code for the added
        // "Alle". Escape counts as a click on the box's escape button when Qt finds one, such as
        // Cancel or a sole OK, and then gives that button's result.
        QAbstractButton* clicked = box.clickedButton();
        for (const auto& [qb, result] : shown)
            if (qb == clicked)
                return result;
        // Closed without a button (window closed, Escape without a Cancel button).
        return ModalResult::Cancel;
    }

    QString GetOpenFileName(const QString& caption, const QString& dir, const QString& filter) override {
        return RunFileDialog(caption, dir, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
    }

    QString GetSaveFileName(const QString& caption, const QString& dir, const QString& filter) override {
        // AnyFile accepts a name that does not exist yet; for an existing one Qt asks before
        // overwriting, as its default options stand.
        return RunFileDialog(caption, dir, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
    }

    QString GetExistingDirectory(const QString& caption, const QString& dir) override {
        return RunFileDialog(caption, dir, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
    }

    bool GetColor(QColor& color) override {
        const QColor chosen = QColorDialog::getColor(color, DialogParent());
        // Cancel gives an invalid colour; the caller's colour then stays as it was.
        if (!chosen.isValid())
            return false;
        color = chosen;
        return true;
    }

    bool GetFont(QFont& font) override {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, DialogParent());
        // After Cancel getFont still returns a usable font, so only ok tells whether the user
        // chose one.
        if (ok)
            font = chosen;
        return ok;
    }

private:
    QString RunFileDialog(const QString& caption, const QString& dir, const QString& filter, QFileDialog::FileMode mode,
                          QFileDialog::AcceptMode accept) {
        QFileDialog dialog(DialogParent(), caption, StartFolder(dir, fLastFolder), filter);
        // The proxy model and the "treeView" lookup below work only on Qt's own widget dialog, not
        // on the platform's native one. Qt wants this option set before the other properties.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(mode);
        dialog.setAcceptMode(accept);
        if (mode == QFileDialog::Directory) dialog.setOption(QFileDialog::ShowDirsOnly);
        // The dialog owns the model and sets its own file system model as the source, which the
        // cast in DutchDatesModel::data relies on.
        dialog.setProxyModel(new DutchDatesModel(&dialog));
        // "treeView" is a name inside Qt; should it not be found, the date column merely keeps its
        // default width.
        if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
            const QFontMetrics metrics(list->font());
            list->header()->resizeSection(DutchDatesModel::kDateColumn,
                                          metrics.horizontalAdvance(QStringLiteral("88-88-8888 88:88")) + 24);
        }
        // Cancelling returns an empty string and leaves fLastFolder unchanged.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        const QString chosen = dialog.selectedFiles().constFirst();
        // After choosing "/home/anna/a.txt" the next dialog can start in "/home/anna"; a chosen
        // folder is remembered itself.
        fLastFolder = mode == QFileDialog::Directory ? chosen : QFileInfo(chosen).absolutePath();
        return chosen;
    }

    QString fLastFolder;
};

} // namespace

QWidget* DialogParent() {
    // This may be a dialog that is already open, so a second one gets the first as its parent;
    // with no active window it is nullptr.
    QWidget* active = QApplication::activeWindow();
    if (active && active->windowType() == Qt::SplashScreen) return nullptr;
    return active;
}

void InstallWidgetDialogs() {
    // Made at the first call and kept until the program ends, so the pointer handed over stays
    // valid and a repeated call keeps the remembered folder.
    static QtDialogService service;
    SetProgramDialogs(&service);
}
