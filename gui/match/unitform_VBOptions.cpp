/*
 * Edits the five values of a TVBOptions in a dialog with a single page. The constructor builds the
 * controls and fills them from fCopy; accept reads them back in the same order and then closes the
 * dialog. Until accept runs, fCopy is unchanged, so cancelling needs no undo. A new setting needs
 * a line in both places.
 */
#include "gui/match/unitform_VBOptions.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "gui/match/unit_SettingsRules.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_QXalgemeen.h"
#include "platform/ui/KeyFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmVBOptions::TfrmVBOptions(TVBOptions& copy, QWidget* parent) : QDialog(parent), fCopy(copy) {
    setObjectName(QStringLiteral("frmVBOptions"));
    setWindowTitle(QStringLiteral("Vaste baan instellingen"));
    SetHelpKeyword(this, QStringLiteral("vaste baan instellingen"));

    cbVBSchoten = MakeComboBox(this, "cbVBSchoten", {QStringLiteral("10"), QStringLiteral("15")});
    cbVB1Klasse = MakeCheckBox(this, "cbVB1Klasse", QStringLiteral("Vaste baan is 1 klasse "));
    cbVB1Klasse->setToolTip(QStringLiteral("Aangevinkt: er is maar 1 klasse voor de vaste baan, "
                                           "anders gelden de aanwezige klassen"));
    eVBMaximumAantal = MakeEdit(this, "eVBMaximumAantal");
    eVBMaximumAantal->setMaximumWidth(60);
    // Digits only; Backspace stays usable to correct a typing error.
    InstallKeyFilter(eVBMaximumAantal, FilterDigitKey);
    // The limit of 25 characters holds for text set by code too, so a longer stored wording is cut
    // when it is shown.
    eOmschrijvingEnkelvoud = MakeEdit(this, "eOmschrijvingEnkelvoud", 25);
    eOmschrijvingMeervoud = MakeEdit(this, "eOmschrijvingMeervoud", 25);

    auto* grid = new QGridLayout;
    AddRow(grid, 0, QStringLiteral("Aantal schoten voor vaste baan"), cbVBSchoten);
    grid->addWidget(cbVB1Klasse, 1, 0, 1, 2);
    AddRow(grid, 2, QStringLiteral("Maximum aantal vaste banen"), eVBMaximumAantal);
    AddRow(grid, 3, QStringLiteral("Omschrijving enkelvoud"), eOmschrijvingEnkelvoud);
    AddRow(grid, 4, QStringLiteral("Omschrijving meervoud"), eOmschrijvingMeervoud);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(MakeOkCancelRow(this));
    StoreSharedPlacement(this);

    // A stored number outside the list, such as 12, is added as an extra item. Otherwise the box
    // would stay on another number and accept would save that one.
    SelectOrKeep(cbVBSchoten, QString::number(fCopy.VBSchoten()));
    cbVB1Klasse->setChecked(fCopy.VB1Klasse());
    eVBMaximumAantal->setText(QString::number(fCopy.VBMaximumAantal()));
    eOmschrijvingEnkelvoud->setText(fCopy.OmschrijvingEnkelvoud());
    eOmschrijvingMeervoud->setText(fCopy.OmschrijvingMeervoud());
}

void TfrmVBOptions::accept() {
    // If the text of the box is not a number, the present value is kept.
    fCopy.SetVBSchoten(ComboNumber(cbVBSchoten, fCopy.VBSchoten()));
    fCopy.SetVB1Klasse(cbVB1Klasse->isChecked());
    // The fallback here is a fixed 10 and not the present value, unlike the number of shots above.
    fCopy.SetVBMaximumAantal(NumberOrDefault(eVBMaximumAantal->text(), 10));
    fCopy.SetOmschrijvingEnkelvoud(eOmschrijvingEnkelvoud->text());
    fCopy.SetOmschrijvingMeervoud(eOmschrijvingMeervoud->text());
    QDialog::accept();
}

bool TfrmVBOptions::Execute(TVBOptions& options, QWidget* parent) {
    return ExecuteOnCopy<TfrmVBOptions>(options, parent);
}
