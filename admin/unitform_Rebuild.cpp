/*
 * Shows a modal dialog with one check box per table and runs the rebuilds the user ticked. The
 * constructor makes the boxes in the order of the table list and OkClick reads them back in that
 * order, so position alone ties a tick to its table. The rebuilds run inside the OK click: when
 * they return the dialog closes as accepted, when they throw it shows the error and stays open.
 * Execute turns that outcome into its result.
 */
#include "admin/unitform_Rebuild.h"

#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Object names for the check boxes, matched to the tables by position and not by caption.
// Reordering the tables without reordering this list would give boxes each other's names.
const char* const kBoxNames[] = {"cbVer",   "cbNaw",     "cbDisciplines", "cbJRes",    "cbPsc",  "cbKsc",
                                 "cbNvb",   "cbTotPers", "cbTotKorps",    "cbTotKvX",  "cbTotVB"};
} // namespace

TRebuildForm::TRebuildForm(QWidget* parent, QList<TRebuildTable> tables) : QDialog(parent), fTables(std::move(tables)) {
    setObjectName(QStringLiteral("RebuildForm"));
    setWindowTitle(QStringLiteral("Opnieuw opzetten databestanden"));

    auto* notice = new QPlainTextEdit(this);
    notice->setObjectName(QStringLiteral("mmNotice"));
    notice->setReadOnly(true);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    notice->setFont(font);
    notice->setPlainText(QStringList{QStringLiteral(" Let op !!!"), QStringLiteral(" "),
                                     QStringLiteral(" Deze functies zijn alleen bedoeld voor de systeembeheerder."),
                                     QStringLiteral(" Ze zijn bedoeld indien er iets goed mis is met de data-bestanden."),
                                     QStringLiteral(" Met deze functies kunnen de data-bestanden opnieuw worden opgezet."),
                                     QString(), QStringLiteral(" Echter ..."), QString(),
                                     QStringLiteral(" VERGEET NIET DAT TIJDENS HET HERSTELLEN GEEN ENKELE "),
                                     QStringLiteral(" ANDERE PC/GEBRUIKER GEBRUIK MAG MAKEN VAN DE DATA."),
                                     QStringLiteral(" MET DE ESCAPE TOETS KAN HET PROCES WORDEN ONDERBROKEN.")}
                             .join(QLatin1Char('\n')));
    // Room for the 11 lines of the notice in its bold font, plus a margin of 16. A line added to
    // the text needs a higher count here, or part of the notice has to be scrolled to.
    notice->setMinimumSize(520, QFontMetrics(font).lineSpacing() * 11 + 16);

    auto* group = new QGroupBox(QStringLiteral("DEZE DATA OPNIEUW OPZETTEN :"), this);
    group->setObjectName(QStringLiteral("gbTables"));
    auto* boxes = new QVBoxLayout(group);
    // Box i belongs to fTables[i], which OkClick relies on. There are 11 names, so a twelfth table
    // (i = 11) would get the general name cbTable.
    for (int i = 0; i < fTables.size(); ++i) {
        auto* box = new QCheckBox(fTables[i].Caption, group);
        box->setObjectName(QLatin1String(i < int(std::size(kBoxNames)) ? kBoxNames[i] : "cbTable"));
        boxes->addWidget(box);
        fBoxes << box;
    }
    fForwards = new QCheckBox(QStringLiteral("Data vooruit opnieuw opzetten"), this);
    fForwards->setObjectName(QStringLiteral("cbForwards"));
    fForwards->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &TRebuildForm::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(notice);
    layout->addWidget(group);
    layout->addWidget(fForwards);
    layout->addWidget(buttons);
}

void TRebuildForm::OkClick() {
    // the rebuilds let events run: a second OK meanwhile does nothing
    if (fRunning) return;
    fRunning = true;
    // One entry per table, with false for the unticked ones, so that chosen[i] speaks for
    // fTables[i].
    QList<bool> chosen;
    for (QCheckBox* box : fBoxes) chosen << box->isChecked();
    try {
        RunRebuilds(fTables, chosen, fForwards->isChecked());
    } catch (const std::exception& e) {
        // Cleared before the message, so that OK works again afterwards; the ticks stay as they
        // were for another try.
        fRunning = false;
        MessageDlg(QStringLiteral("Fout"), QString::fromUtf8(e.what()), MsgIcon::Error);
        return;
    }
    fRunning = false;
    accept();
}

bool TRebuildForm::Execute(QWidget* parent) {
    TRebuildForm form(parent);
    return form.exec() == QDialog::Accepted;
}
