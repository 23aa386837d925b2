/*
 * Lets the user change one set of interval prize settings in a dialog. The constructor builds the
 * controls and fills them from fCopy, accept() reads them back into fCopy, and Execute runs the
 * form through ExecuteOnCopy. fCopy is a reference, so the object behind it has to outlive the
 * form.
 */
#include "gui/match/unitform_IntervalPrijsOptions.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "gui/match/unit_SettingsRules.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_QXalgemeen.h"
#include "platform/ui/KeyFilter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmIntervalPrijsOptions::TfrmIntervalPrijsOptions(TIntervalPrijsOptions& copy, QWidget* parent)
    : QDialog(parent), fCopy(copy) {
    setObjectName(QStringLiteral("frmIntervalPrijsOptions"));
    setWindowTitle(QStringLiteral("Interval prijs instellingen"));
    SetHelpKeyword(this, QStringLiteral("interval prijs instellingen"));

    eDescription = MakeEdit(this, "eDescription", 80);
    eDescription->setMinimumWidth(300);
    eStartNumber = MakeEdit(this, "eStartNumber", 2);
    eIntervalNumber = MakeEdit(this, "eIntervalNumber", 2);
    eStartNumber->setMaximumWidth(50);
    eIntervalNumber->setMaximumWidth(50);
    InstallKeyFilter(eStartNumber, FilterDigitKey);
    InstallKeyFilter(eIntervalNumber, FilterDigitKey);
    auto* group = MakeGroupBox(this, "rgIntervalType", QStringLiteral(" Totaal lijst per "));
    rbDiscipline = MakeRadioButton(group, "rbDiscipline", QStringLiteral("Discipline"));
    rbKlasse = MakeRadioButton(group, "rbKlasse", QStringLiteral("Klasse"));
    // Both buttons sit in the same group box, so Qt keeps them exclusive: checking one clears the
    // other, and accept() needs to ask only rbDiscipline.
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addWidget(rbDiscipline);
    groupLayout->addWidget(rbKlasse);
    cbMarkAlwaysNrOne = MakeCheckBox(this, "cbMarkAlwaysNrOne", QStringLiteral("Markeer altijd eerste positie"));

    auto* grid = new QGridLayout;
    AddRow(grid, 0, QStringLiteral("Omschrijving"), eDescription);
    AddRow(grid, 1, QStringLiteral("Start vanaf nummer"), eStartNumber);
    AddRow(grid, 2, QStringLiteral("Prijs interval"), eIntervalNumber);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(group);
    layout->addWidget(cbMarkAlwaysNrOne);
    layout->addStretch();
    layout->addLayout(MakeOkCancelRow(this));
    StoreSharedPlacement(this);

    eDescription->setText(fCopy.Description());
    eStartNumber->setText(QString::number(fCopy.StartNumber()));
    eIntervalNumber->setText(QString::number(fCopy.IntervalNumber()));
    (fCopy.IntervalType() == 1 ? rbDiscipline : rbKlasse)->setChecked(true);
    cbMarkAlwaysNrOne->setChecked(fCopy.MarkAlwaysNrOne());
}

// Nothing reaches fCopy before this point, so Cancel leaves it as it was. The base accept() comes
// last because it closes the dialog with the Accepted result.
void TfrmIntervalPrijsOptions::accept() {
    fCopy.SetDescription(eDescription->text());
    // A field left empty gives start number 1.
    fCopy.SetStartNumber(NumberOrDefault(eStartNumber->text(), 1));
    // 0 is no interval: taken as an empty field is
    fCopy.SetIntervalNumber(TIntervalPrijsOptions::ValidInterval(
        NumberOrDefault(eIntervalNumber->text(), TIntervalPrijsOptions::DefaultInterval)));
    // 1 stands for Discipline and 0 for Klasse. The constructor shows a value other than 1 as
    // Klasse, so a stored 2 is handed back as 0 on OK.
    fCopy.SetIntervalType(rbDiscipline->isChecked() ? 1 : 0);
    fCopy.SetMarkAlwaysNrOne(cbMarkAlwaysNrOne->isChecked());
    QDialog::accept();
}

bool TfrmIntervalPrijsOptions::Execute(TIntervalPrijsOptions& options, QWidget* parent) {
    return ExecuteOnCopy<TfrmIntervalPrijsOptions>(options, parent);
}
