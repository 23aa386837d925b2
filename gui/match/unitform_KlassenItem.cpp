/*
 * Edits one class of a discipline: its codes, names, shot counts, prizes and age limits. Execute
 * copies the class into a local TKlassenItem, the constructor shows that copy, accept() fills it
 * again from the controls, and Execute assigns it back once the dialog was accepted. The code is
 * checked before the first value is stored, so a refused code changes nothing.
 */
#include "gui/match/unitform_KlassenItem.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsRules.h"
#include "core/model/unit_Klassen.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmKlassenItem::TfrmKlassenItem(TKlassenItem& copy, QWidget* parent) : QDialog(parent), fCopy(copy) {
    setObjectName(QStringLiteral("frmKlassenItem"));
    setWindowTitle(QStringLiteral("Bewerk klasse gegevens"));

    auto* header = new QLabel(QStringLiteral("Definieer Klasse"), this);
    QFont font = header->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    header->setFont(font);
    eCode = MakeEdit(this, QStringLiteral("eCode"), 4);
    eCode->setToolTip(QStringLiteral("verkorte naam voor een klasse\nbijvoorbeeld \"H\" van hoofdklasse.\nKies UNIQUE letters."));
    // Turns the code into capitals while it is typed. textEdited comes only from the user's own
    // edits and not from setText(), so the setText() below does not call this handler again.
    connect(eCode, &QLineEdit::textEdited, eCode, [this](const QString& text) {
        if (text != text.toUpper()) {
            // setText() moves the cursor to the end, so its place is kept and put back. Typing "a"
            // between "H" and "B" gives "HaB" with the cursor at 2; it becomes "HAB" with the
            // cursor still at 2, not 3.
            const int cursor = eCode->cursorPosition();
            eCode->setText(text.toUpper());
            eCode->setCursorPosition(cursor);
        }
    });
    eNaam = MakeEdit(this, QStringLiteral("eNaam"), 30);
    eNaam->setMinimumWidth(220);
    auto* names = new QGridLayout;
    AddRow(names, 0, QStringLiteral("Verkorte klasse naam : "), eCode);
    AddRow(names, 1, QStringLiteral("Klasse naam voluit : "), eNaam);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(names);
    fControls.Make(this, layout, {"1", "2", "5", "10", "15"});
    layout->addLayout(MakeOkCancelRow(this));
    StoreSharedPlacement(this);
    // An emptied number becomes 0 when the field is left.
    for (QLineEdit* edit : fControls.NumberEdits())
        connect(edit, &QLineEdit::editingFinished, edit, [edit] {
            // editingFinished comes on Enter or when the focus leaves, not at each key, so a
            // number can be wiped and retyped without a 0 getting in between.
            if (edit->text().isEmpty())
                edit->setText(QStringLiteral("0"));
        });

    const TKlassenControls& c = fControls;
    eCode->setText(fCopy.Code());
    eNaam->setText(fCopy.Naam());
    // A stored count the lists do not offer is shown as it is and kept.
    SelectOrKeep(c.cbSchotenPers, QString::number(fCopy.SchotenPers()));
    SelectOrKeep(c.cbSchotenKorps, QString::number(fCopy.SchotenKorps()));
    c.eSchotenPrest->setText(QString::number(fCopy.SchotenPrest()));
    SelectOrKeep(c.cbSchotenKaart, QString::number(fCopy.SchotenKaart()));
    c.ePrijsPers->setText(QString::number(fCopy.PrijsPers()));
    c.ePrijsKorps->setText(QString::number(fCopy.PrijsKorps()));
    c.ePrijsVB->setText(QString::number(fCopy.PrijsVB()));
    c.ePrijsKvX->setText(QString::number(fCopy.PrijsKvX()));
    c.cbTiendePers->setChecked(fCopy.OpTiendePers());
    c.cbTiendeKorps->setChecked(fCopy.OpTiendeKorps());
    c.cbTiendeVB->setChecked(fCopy.OpTiendeVB());
    c.cbTiendeKvX->setChecked(fCopy.OpTiendeKvX());
    c.eMinLeeftijd->setText(QString::number(fCopy.MinLeeftijd()));
    c.eMaxLeeftijd->setText(QString::number(fCopy.MaxLeeftijd()));
    (fCopy.PerSeizoen() ? c.rbSeizoen : c.rbJanuari)->setChecked(true);
    c.eMaxShootersKorps->setText(QString::number(fCopy.MaxShootersKorps()));
}

void TfrmKlassenItem::accept() {
    const TKlassenControls& c = fControls;
    // An empty result means the code is accepted. Otherwise the return below skips
    // QDialog::accept(), so the dialog stays open with the code selected for retyping.
    if (const QString refused = CodeCharactersError(eCode->text()); !refused.isEmpty()) {
        MessageDlg(QStringLiteral("Waarschuwing"), refused, MsgIcon::Warning, mbOK);
        eCode->setFocus();
        eCode->selectAll();
        return;
    }
    fCopy.SetCode(eCode->text());
    fCopy.SetNaam(eNaam->text());
    // The drop-downs pass the stored count along as the value to fall back on, while the edits
    // fall back to 0: an emptied prize field is stored as 0.
    fCopy.SetSchotenPers(ComboNumber(c.cbSchotenPers, fCopy.SchotenPers()));
    fCopy.SetSchotenKorps(ComboNumber(c.cbSchotenKorps, fCopy.SchotenKorps()));
    fCopy.SetSchotenPrest(NumberOrDefault(c.eSchotenPrest->text(), 0));
    fCopy.SetSchotenKaart(ComboNumber(c.cbSchotenKaart, fCopy.SchotenKaart()));
    fCopy.SetPrijsPers(NumberOrDefault(c.ePrijsPers->text(), 0));
    fCopy.SetPrijsKorps(NumberOrDefault(c.ePrijsKorps->text(), 0));
    fCopy.SetPrijsVB(NumberOrDefault(c.ePrijsVB->text(), 0));
    fCopy.SetPrijsKvX(NumberOrDefault(c.ePrijsKvX->text(), 0));
    fCopy.SetOpTiendePers(c.cbTiendePers->isChecked());
    fCopy.SetOpTiendeKorps(c.cbTiendeKorps->isChecked());
    fCopy.SetOpTiendeVB(c.cbTiendeVB->isChecked());
    fCopy.SetOpTiendeKvX(c.cbTiendeKvX->isChecked());
    fCopy.SetMinLeeftijd(NumberOrDefault(c.eMinLeeftijd->text(), 0));
    fCopy.SetMaxLeeftijd(NumberOrDefault(c.eMaxLeeftijd->text(), 0));
    // One flag covers both radio buttons: false means the January button.
    fCopy.SetPerSeizoen(c.rbSeizoen->isChecked());
    fCopy.SetMaxShootersKorps(NumberOrDefault(c.eMaxShootersKorps->text(), 0));
    QDialog::accept();
}

// The lookup is inside the try because a class that does not exist is reported by an exception,
// which ends here as a message and false.
bool TfrmKlassenItem::Execute(TKlassenList& discipline, int index, QWidget* parent) {
    try {
        TKlassenItem* item = discipline.GetKlasse(index);
        // Declared before the form, which keeps a reference to it, so that it is destroyed after
        // the form.
        TKlassenItem copy;
        copy.Assign(*item);
        TfrmKlassenItem form(copy, parent);
        if (form.exec() != QDialog::Accepted)
            return false;
        // The pointer was fetched before exec(), so the list has to keep this item for as long as
        // the dialog is open.
        item->Assign(copy);
        return true;
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout"), e.Message(), MsgIcon::Error);
        return false;
    }
}
