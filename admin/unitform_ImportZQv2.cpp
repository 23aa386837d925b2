/*
 * Collects a source folder, four part flags and one of three merge modes for a data import, but
 * does not run the import. The constructor builds the widgets and hands their values to the form
 * storage; showing the window fills in the program folder when the folder field is blank.
 * DatabaseDir() and ApplyTo() read the widgets at the moment they are called, so a caller shows
 * the window first and then copies the choices into its own TZQImport.
 */
#include "admin/unitform_ImportZQv2.h"

#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/ProgramFolder.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TImportZQv2Form::TImportZQv2Form(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ImportZQv2Form"));
    setWindowTitle(QStringLiteral("Importeren Zequor gegevens"));
    // The bit is masked out so that the other flags a QDialog starts with stay as they are.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* label = new QLabel(QStringLiteral("Selekteer de map waarin de \"ZQ v2.x\" database bestanden zich bevinden :"),
                             this);
    label->setObjectName(QStringLiteral("lblDatabaseDir"));
    layout->addWidget(label);
    auto* dirRow = new QHBoxLayout;
    deDatabaseDir = MakeEdit(this, QStringLiteral("deDatabaseDir"));
    deDatabaseDir->setMinimumWidth(420);
    label->setBuddy(deDatabaseDir);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("btnDatabaseDir"));
    // A button inside a QDialog is auto-default unless told otherwise; without this, Enter could
    // open the folder browser instead of confirming the window.
    browse->setAutoDefault(false);
    browse->setFixedWidth(32);
    dirRow->addWidget(deDatabaseDir, 1);
    dirRow->addWidget(browse);
    layout->addLayout(dirRow);

    auto* parts = MakeGroupBox(this, QStringLiteral("gbParts"), QStringLiteral("Importeren"));
    auto* partsLayout = new QVBoxLayout(parts);
    CBConvertNaw = MakeCheckBox(parts, QStringLiteral("CBConvertNaw"),
                                QStringLiteral("Importeer Naam,Tel., Adres gegevens enz.. "));
    CBConvertJRes = MakeCheckBox(parts, QStringLiteral("CBConvertJRes"), QStringLiteral("Importeer jaar resultaten"));
    CBConvertVer = MakeCheckBox(parts, QStringLiteral("CBConvertVer"), QStringLiteral("Importeer verenigingen"));
    CBConvertKlasseInfo =
        MakeCheckBox(parts, QStringLiteral("CBConvertKlasseInfo"), QStringLiteral("Importeer Klasse informatie"));
    CBConvertKlasseInfo->setToolTip(QStringLiteral("klasse, korps, persoonlijk, aantal schoten, baan, serie"));
    for (QCheckBox* box : {CBConvertNaw, CBConvertJRes, CBConvertVer, CBConvertKlasseInfo}) partsLayout->addWidget(box);
    layout->addWidget(parts);

    auto* modes = MakeGroupBox(this, QStringLiteral("gbModes"), QStringLiteral("Bestaande gegevens"));
    auto* modesLayout = new QVBoxLayout(modes);
    RBConvertOverwriteAlways = MakeRadioButton(modes, QStringLiteral("RBConvertOverwriteAlways"),
                                               QStringLiteral("Bestaande data altijd overschrijven, anders toevoegen"));
    RBConvertOverwrite = MakeRadioButton(
        modes, QStringLiteral("RBConvertOverwrite"),
        QStringLiteral("Overschrijf data alleen als invoer datum nieuwer is, anders toevoegen"));
    RBConvertCompare = MakeRadioButton(modes, QStringLiteral("RBConvertCompare"),
                                       QStringLiteral("In bestaande data lege velden vullen, anders data toevoegen"));
    // The starting choice as long as no stored value replaces it. The three buttons share one
    // parent, so Qt unchecks the other two whenever one is checked.
    RBConvertCompare->setChecked(true);
    for (QRadioButton* rb : {RBConvertOverwriteAlways, RBConvertOverwrite, RBConvertCompare}) modesLayout->addWidget(rb);
    layout->addWidget(modes);

    QPushButton* ok = nullptr;
    layout->addLayout(MakeOkCancelRow(this, &ok));
    connect(browse, &QPushButton::clicked, this, &TImportZQv2Form::BrowseClick);

    // Entries pair an object name with a property, so they must match the names set above;
    // renaming a widget cuts it off from its stored value.
    AttachNewFormStorage(this, {QStringLiteral("deDatabaseDir.text"), QStringLiteral("CBConvertNaw.checked"),
                                QStringLiteral("CBConvertJRes.checked"), QStringLiteral("CBConvertVer.checked"),
                                QStringLiteral("CBConvertKlasseInfo.checked"),
                                QStringLiteral("RBConvertOverwriteAlways.checked"),
                                QStringLiteral("RBConvertOverwrite.checked"), QStringLiteral("RBConvertCompare.checked")});
}

void TImportZQv2Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a blank field gets the proposal, so a stored or typed folder survives. Spaces alone
    // count as blank.
    if (deDatabaseDir->text().trimmed().isEmpty())
        deDatabaseDir->setText(QDir::toNativeSeparators(rtl::ProgramFolder()));
}

void TImportZQv2Form::BrowseClick() {
    const QString dir = Dialogs().GetExistingDirectory(QStringLiteral("Map van de ZQ v2.x database bestanden"),
                                                       deDatabaseDir->text());
    // An empty result means nothing was chosen, and the folder already in the field stays.
    if (!dir.isEmpty()) deDatabaseDir->setText(QDir::toNativeSeparators(dir));
}

// The field shows the platform's separators while Qt code works with forward slashes: on Windows
// "C:\Data\ZQ " is returned as "C:/Data/ZQ".
QString TImportZQv2Form::DatabaseDir() const { return QDir::fromNativeSeparators(deDatabaseDir->text().trimmed()); }

// Sets the four part flags and the mode and leaves the other members of the import alone.
// FillEmpty is the last branch of the mode choice, so it also applies if neither overwrite button
// is checked.
void TImportZQv2Form::ApplyTo(TZQImport& import) const {
    import.ConvertNaw = CBConvertNaw->isChecked();
    import.ConvertJRes = CBConvertJRes->isChecked();
    import.ConvertVer = CBConvertVer->isChecked();
    import.ConvertKlasseInfo = CBConvertKlasseInfo->isChecked();
    import.Mode = RBConvertOverwriteAlways->isChecked() ? TConvertMode::OverwriteAlways
                  : RBConvertOverwrite->isChecked()     ? TConvertMode::OverwriteNewer
                                                        : TConvertMode::FillEmpty;
}
