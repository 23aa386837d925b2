/*
 * Builds a modal dialog with two text fields and closes it with OK only when
 * CheckMatchDescriptions returns no message. Execute runs the dialog and hands out both texts
 * after acceptance. The constructor also leaves an empty layout between the fields and the
 * buttons, which a derived dialog can fill from its own constructor.
 */
#include "gui/match/unitform_AskForMatchBuildInfo.h"

#include "gui/match/unit_Matches.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyFilter.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAskForMatchBuildInfo::TfrmAskForMatchBuildInfo(const QString& baseFolder, QWidget* parent)
    : QDialog(parent), fBaseFolder(baseFolder) {
    setObjectName(QStringLiteral("frmAskForMatchBuildInfo"));
    setWindowTitle(QStringLiteral("Wedstrijd informatie t.b.v. maken bestanden"));

    fHeader = new QLabel(QStringLiteral("Wedstrijd creëer informatie"), this);
    fHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = fHeader->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    fHeader->setFont(bold);

    fLong = new QLineEdit(this);
    fLong->setObjectName(QStringLiteral("edLongDescription"));
    fLong->setMinimumWidth(360);
    fShort = new QLineEdit(this);
    fShort->setObjectName(QStringLiteral("edShortDescription"));
    fShort->setMaxLength(kMaxShortNameLength);
    // the characters a folder name cannot hold are swallowed as they are typed
    InstallKeyFilter(fShort, [](QChar c) { return c.unicode() < 32 || IsShortNameChar(c) ? c : QChar(0); });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Omschrijving wedstrijd :"), fLong);
    fields->addRow(QStringLiteral("Verkorte omschrijving :"), fShort);

    // Stays empty in this dialog. It joins the main layout below, so widgets a derived constructor
    // adds later appear in the right place.
    fExtra = new QVBoxLayout;

    auto* buttons = new QDialogButtonBox(this);
    fOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    fOk->setObjectName(QStringLiteral("btnOK"));
    fOk->setDefault(true);
    fCancel = buttons->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
    fCancel->setObjectName(QStringLiteral("btnCancel"));
    // OK goes to OkClick instead of straight to accept, otherwise the dialog would close without
    // the check.
    connect(fOk, &QPushButton::clicked, this, &TfrmAskForMatchBuildInfo::OkClick);
    connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fHeader);
    layout->addLayout(fields);
    layout->addLayout(fExtra);
    layout->addStretch();
    layout->addWidget(buttons);
}

QString TfrmAskForMatchBuildInfo::LongText() const { return fLong->text(); }
QString TfrmAskForMatchBuildInfo::ShortText() const { return fShort->text(); }

void TfrmAskForMatchBuildInfo::OkClick() {
    const QString problem = CheckMatchDescriptions(fBaseFolder, LongText(), ShortText());
    if (!problem.isEmpty()) {
        MessageDlg(QStringLiteral("Waarschuwing"), problem, MsgIcon::Warning);
        // Returning without accept keeps exec() running, so the user can correct the texts already
        // typed.
        return;
    }
    accept();
}

// On cancel both output strings keep the values the caller gave them.
bool TfrmAskForMatchBuildInfo::Execute(const QString& baseFolder, QString& longText, QString& shortText,
                                       QWidget* parent) {
    // The form lives only for this call and its child widgets go with it, so the texts are fetched
    // before returning.
    TfrmAskForMatchBuildInfo form(baseFolder, parent);
    if (form.exec() != QDialog::Accepted) return false;
    longText = form.LongText();
    shortText = form.ShortText();
    return true;
}
