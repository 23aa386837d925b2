/*
 * Shows the result name type, the ISSF sorting and the use of finals as widgets on a TDBOptions
 * object. The constructor builds the widgets and then loads them from fCopy; accept is the one
 * place that writes them back, so cancelling changes nothing there. Execute leaves running the
 * dialog to ExecuteOnCopy.
 */
#include "gui/match/unitform_DatabaseOptions.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "core/model/unit_Options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmDatabaseOptions::TfrmDatabaseOptions(TDBOptions& copy, QWidget* parent) : QDialog(parent), fCopy(copy) {
    setObjectName(QStringLiteral("frmDatabaseOptions"));
    setWindowTitle(QStringLiteral("Algemene instellingen"));
    SetHelpKeyword(this, QStringLiteral("algemene instellingen"));

    auto* group = MakeGroupBox(this, "rgNameType", QStringLiteral(" Uitslagen Naam type : "));
    group->setToolTip(QStringLiteral("LET OP !! Alleen wijzigen voor aanvang van een wedstrijd"));
    auto* groupLayout = new QVBoxLayout(group);
    // Names and captions run in parallel, and their index is the name type that gets stored.
    // Changing the order would give existing settings another meaning.
    const char* names[5] = {"rbNameType0", "rbNameType1", "rbNameType2", "rbNameType3", "rbNameType4"};
    const QString captions[5] = {QStringLiteral("Voornaam Achternaam"), QStringLiteral("Achternaam Voornaam"),
                                 QStringLiteral("Achternaam komma Voornaam"), QStringLiteral("Achternaam"),
                                 QStringLiteral("Voornaam")};
    auto* buttons = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        rbNameType[i] = MakeRadioButton(group, names[i], captions[i]);
        // The button id equals the name type, and the group keeps at most one button checked.
        buttons->addButton(rbNameType[i], i);
        groupLayout->addWidget(rbNameType[i]);
    }
    cbISSFSort = MakeCheckBox(this, "cbISSFSort", QStringLiteral("ISSF sorteer methode"));
    cbISSFSort->setToolTip(QStringLiteral("Sortering volgens ISSF regelementen, bijv. bij gelijke resulaten "
                                          "sorteren op naam en niet doornummeren "));
    cbIncludingFinal = MakeCheckBox(this, "cbIncludingFinal", QStringLiteral("Uitslagen inclusief finale"));
    cbIncludingFinal->setToolTip(QStringLiteral("Finale meenemen in de uitslagen"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(cbISSFSort);
    layout->addWidget(cbIncludingFinal);
    layout->addStretch();
    layout->addLayout(MakeOkCancelRow(this));
    StoreSharedPlacement(this);

    const int type = fCopy.OutputNameType();
    // The range test guards the array index as well: a type outside 0..4 leaves all buttons
    // unchecked, and accept then finds none to store.
    if (type >= 0 && type < 5)
        rbNameType[type]->setChecked(true);
    cbISSFSort->setChecked(fCopy.ISSFSort());
    cbIncludingFinal->setChecked(fCopy.IncludingFinal());
}

// Runs when the dialog is confirmed. The base accept comes last, so the options are filled in
// before exec() returns to the caller.
void TfrmDatabaseOptions::accept() {
    // A stored name type no button offers stays as it is.
    for (int i = 0; i < 5; ++i)
        if (rbNameType[i]->isChecked())
            fCopy.SetOutputNameType(i);
    fCopy.SetISSFSort(cbISSFSort->isChecked());
    fCopy.SetIncludingFinal(cbIncludingFinal->isChecked());
    QDialog::accept();
}

bool TfrmDatabaseOptions::Execute(TDBOptions& options, QWidget* parent) {
    return ExecuteOnCopy<TfrmDatabaseOptions>(options, parent);
}
