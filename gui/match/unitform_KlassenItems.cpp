/*
 * Edits a range of classes in one go by way of TKlassenMerge, in which each setting is either a
 * value or nothing. The constructor asks TKlassenMerge::Of for the values of the range and shows a
 * missing one as blank or grey. accept() builds a new merge from the controls and applies it
 * straight to fDiscipline. There is no work copy, so the classes must stay untouched until
 * accept().
 */
#include "gui/match/unitform_KlassenItems.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsRules.h"
#include "core/model/unit_Klassen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// No value becomes an empty text, which Number() turns back into no value, so a blank field that
// is not touched stays blank on the way back.
QString Text(const std::optional<int>& value) { return value ? QString::number(*value) : QString(); }

// The combo must be editable already: only then does setCurrentText() show a count that is not
// among the items. Index -1 first drops the selected item, so a blank value leaves nothing chosen.
void ShowCombo(QComboBox* combo, const std::optional<int>& value) {
    combo->setCurrentIndex(-1);
    combo->setCurrentText(Text(value));
}

// Grey stands for no value. Tristate also lets the user click back to grey and so leave the
// setting alone.
void ShowBox(QCheckBox* box, const std::optional<bool>& value) {
    box->setTristate(true);
    box->setCheckState(!value ? Qt::PartiallyChecked : *value ? Qt::Checked : Qt::Unchecked);
}

// Blank and zero differ: "" gives no value, while "0" gives 0, which is a value to write. Spaces
// around the number are ignored, so " 12 " gives 12.
std::optional<int> Number(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// A text that is not one of the drop-down's items counts as blank.
std::optional<int> ComboValue(const QComboBox* combo) {
    return combo->findText(combo->currentText()) >= 0 ? Number(combo->currentText()) : std::nullopt;
}

// Grey has to be tested first, since isChecked() is true for a partially checked box as well.
std::optional<bool> BoxValue(const QCheckBox* box) {
    return box->checkState() == Qt::PartiallyChecked ? std::nullopt : std::optional<bool>(box->isChecked());
}

} // namespace

TfrmKlassenItems::TfrmKlassenItems(TKlassenList& discipline, int first, int last, QWidget* parent)
    : QDialog(parent), fDiscipline(discipline), fFirst(first), fLast(last) {
    setObjectName(QStringLiteral("frmKlassenItems"));
    setWindowTitle(QStringLiteral("Bewerk multi-klasse gegevens"));
    auto* header = new QLabel(QStringLiteral("Definieer meerdere klassen"), this);
    QFont font = header->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    header->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    fControls.Make(this, layout, {"1", "2", "5"});
    layout->addLayout(MakeOkCancelRow(this));
    StoreSharedPlacement(this);

    const TKlassenControls& c = fControls;
    // Has to come before the ShowCombo calls, which rely on an editable combo.
    for (QComboBox* combo : {c.cbSchotenPers, c.cbSchotenKorps, c.cbSchotenKaart})
        combo->setEditable(true);
    const TKlassenMerge merge = TKlassenMerge::Of(fDiscipline, fFirst, fLast);
    ShowCombo(c.cbSchotenPers, merge.SchotenPers);
    ShowCombo(c.cbSchotenKorps, merge.SchotenKorps);
    ShowCombo(c.cbSchotenKaart, merge.SchotenKaart);
    c.eSchotenPrest->setText(Text(merge.SchotenPrest));
    c.ePrijsPers->setText(Text(merge.PrijsPers));
    c.ePrijsKorps->setText(Text(merge.PrijsKorps));
    c.ePrijsVB->setText(Text(merge.PrijsVB));
    c.ePrijsKvX->setText(Text(merge.PrijsKvX));
    ShowBox(c.cbTiendePers, merge.OpTiendePers);
    ShowBox(c.cbTiendeKorps, merge.OpTiendeKorps);
    ShowBox(c.cbTiendeVB, merge.OpTiendeVB);
    ShowBox(c.cbTiendeKvX, merge.OpTiendeKvX);
    c.eMinLeeftijd->setText(Text(merge.MinLeeftijd));
    c.eMaxLeeftijd->setText(Text(merge.MaxLeeftijd));
    c.eMaxShootersKorps->setText(Text(merge.MaxShootersKorps));
    if (merge.PerSeizoen)
        (*merge.PerSeizoen ? c.rbSeizoen : c.rbJanuari)->setChecked(true);
}

void TfrmKlassenItems::accept() {
    const TKlassenControls& c = fControls;
    // A drop-down text that is not one of its items is blanked first.
    for (QComboBox* combo : {c.cbSchotenPers, c.cbSchotenKorps, c.cbSchotenKaart})
        if (combo->findText(combo->currentText()) < 0)
            combo->setCurrentText(QString());
    TKlassenMerge merge;
    merge.SchotenPers = ComboValue(c.cbSchotenPers);
    merge.SchotenKorps = ComboValue(c.cbSchotenKorps);
    merge.SchotenKaart = ComboValue(c.cbSchotenKaart);
    merge.SchotenPrest = Number(c.eSchotenPrest->text());
    merge.PrijsPers = Number(c.ePrijsPers->text());
    merge.PrijsKorps = Number(c.ePrijsKorps->text());
    merge.PrijsVB = Number(c.ePrijsVB->text());
    merge.PrijsKvX = Number(c.ePrijsKvX->text());
    merge.OpTiendePers = BoxValue(c.cbTiendePers);
    merge.OpTiendeKorps = BoxValue(c.cbTiendeKorps);
    merge.OpTiendeVB = BoxValue(c.cbTiendeVB);
    merge.OpTiendeKvX = BoxValue(c.cbTiendeKvX);
    merge.MinLeeftijd = Number(c.eMinLeeftijd->text());
    merge.MaxLeeftijd = Number(c.eMaxLeeftijd->text());
    merge.MaxShootersKorps = Number(c.eMaxShootersKorps->text());
    // With neither button checked PerSeizoen stays without a value. Reading rbSeizoen alone would
    // take that for a choice of January.
    if (c.rbJanuari->isChecked() || c.rbSeizoen->isChecked())
        merge.PerSeizoen = c.rbSeizoen->isChecked();
    merge.Apply(fDiscipline, fFirst, fLast);
    QDialog::accept();
}

bool TfrmKlassenItems::Execute(TKlassenList* discipline, int disciplineIndex, int first, int last, QWidget* parent) {
    if (!discipline || disciplineIndex <= 0 || last <= first || first < 0 || last >= discipline->Count())
        return false;
    TfrmKlassenItems form(*discipline, first, last, parent);
    return form.exec() == QDialog::Accepted;
}
