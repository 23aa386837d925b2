/*
 * Edits a copy of the card-reader settings, moving values between that copy and the controls in
 * both directions. Each show fills the lists if needed and then sets the controls from the copy.
 * Choosing another model first saves the other choices in the copy, then changes its model and
 * shows the copy again, since the model decides whether the printout can be switched. OK writes
 * the controls into the copy, and Execute assigns it to the caller's settings only after that.
 */
#include "gui/core/unitform_TargetReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TTargetReaderOptionsForm::TTargetReaderOptionsForm(TTargetReaderSettings& copy, QWidget* parent)
    : QDialog(parent), fCopy(copy), fPlacementStorage(QStringLiteral("Software\\Quenvix\\TargetReader")) {
    setObjectName(QStringLiteral("FormTargetReaderOptions"));
    setWindowTitle(QStringLiteral("Kaartlezer instellingen"));

    auto* heading = new QLabel(QStringLiteral("Kaartlezer"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    CBTargetReader = new QComboBox(this);
    CBTargetReader->setObjectName(QStringLiteral("CBTargetReader"));
    CBComPort = new QComboBox(this);
    CBComPort->setObjectName(QStringLiteral("CBComPort"));
    CBPrinterOn = new QCheckBox(QStringLiteral("Afdrukken resultaten op schijf"), this);
    CBPrinterOn->setObjectName(QStringLiteral("CBPrinterOn"));
    CBTargetReaderCard = new QComboBox(this);
    CBTargetReaderCard->setObjectName(QStringLiteral("CBTargetReaderCard"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Annuleren"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* grid = new QGridLayout;
    auto addRow = [&](const QString& caption, QWidget* control, int row) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
    };
    addRow(QStringLiteral("Type kaartlezer"), CBTargetReader, 0);
    addRow(QStringLiteral("Compoort"), CBComPort, 1);
    grid->addWidget(CBPrinterOn, 2, 1);
    addRow(QStringLiteral("Type schijf"), CBTargetReaderCard, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Filling and setting the list in code also raises this signal; adding items to an empty list,
    // for instance, selects the first one. Without the flag ModelChosen would run then, store
    // half-filled controls in the copy and call ShowCopy from within ShowCopy.
    connect(CBTargetReader, &QComboBox::currentIndexChanged, this, [this] {
        if (!fFilling)
            ModelChosen();
    });
    connect(btnOK, &QPushButton::clicked, this, &TTargetReaderOptionsForm::OkClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    fPlacement = new TFormStorage(this);
    fPlacement->SetAppStorage(&fPlacementStorage);
    fPlacement->SetAppStoragePath(QStringLiteral("Forms\\FormTargetReaderOptions\\"));
}

TTargetReaderOptionsForm::~TTargetReaderOptionsForm() = default;

// The lists must be filled before ShowCopy, which looks up the copy's values among their items.
// Showing the dialog again keeps the lists but resets the controls to the copy.
void TTargetReaderOptionsForm::showEvent(QShowEvent* event) {
    FillLists();
    ShowCopy();
    QDialog::showEvent(event);
}

void TTargetReaderOptionsForm::FillLists() {
    if (fListsFilled)
        return;
    fFilling = true;
    CBTargetReader->clear();
    CBTargetReader->addItems(TargetReaderDeviceNames());
    CBComPort->clear();
    CBComPort->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                         QStringLiteral("COM4")});
    CBTargetReaderCard->clear();
    CBTargetReaderCard->addItems(TargetReaderCardNames());
    fFilling = false;
    fListsFilled = true;
}

// The controls take the copy's values: the model and the card type by name,
// the port as item Comport - 1 (nothing selected when it is not offered).
void TTargetReaderOptionsForm::ShowCopy() {
    fFilling = true;
    CBTargetReader->setCurrentIndex(CBTargetReader->findText(TargetReaderDeviceToName(fCopy.TargetReader())));
    // Port 3 becomes index 2, "COM3"; port 7 becomes 6, which is not below 4, so nothing is
    // selected. TakeChoices and OkClicked add the 1 again and leave the port alone at -1.
    const int port = fCopy.Comport() - 1;
    CBComPort->setCurrentIndex(port >= 0 && port < CBComPort->count() ? port : -1);
    CBTargetReaderCard->setCurrentIndex(CBTargetReaderCard->findText(TargetReaderCardToName(fCopy.Card())));
    fFilling = false;
    ShowPrinterOption();
}

// The user may switch the machine's printout only where the model allows
// it; otherwise the box shows the model's fixed value.
void TTargetReaderOptionsForm::ShowPrinterOption() {
    const TTargetReaderComParams& params = fCopy.ComParams();
    // The enabled state set here is also read by TakeChoices: a disabled box shows the model's
    // value, not a choice of the user, and is not copied when the model changes. OkClicked stores
    // the shown value in both cases.
    if (params.PrinterOnOffOption()) {
        CBPrinterOn->setEnabled(true);
        CBPrinterOn->setChecked(fCopy.PrinterOn());
    } else {
        CBPrinterOn->setChecked(params.PrinterEnabled());
        CBPrinterOn->setEnabled(false);
    }
}

// The port, card type and printout the user chose so far go into the copy,
// so that choosing another model does not undo them.
void TTargetReaderOptionsForm::TakeChoices() {
    if (CBComPort->currentIndex() >= 0)
        fCopy.SetComport(CBComPort->currentIndex() + 1);
    if (CBTargetReaderCard->currentIndex() >= 0)
        fCopy.SetCard(NameToTargetReaderCard(CBTargetReaderCard->currentText()));
    if (CBPrinterOn->isEnabled())
        fCopy.SetPrinterOn(CBPrinterOn->isChecked());
}

// TakeChoices must run before the model changes, while the printout box still belongs to the old
// model, and before ShowCopy, which overwrites the controls. With nothing selected there is no
// model to set, and the copy stays unchanged.
void TTargetReaderOptionsForm::ModelChosen() {
    if (CBTargetReader->currentIndex() < 0)
        return;
    TakeChoices();
    fCopy.SetTargetReader(NameToTargetReaderDevice(CBTargetReader->currentText()));
    ShowCopy();
}

void TTargetReaderOptionsForm::OkClicked() {
    // A model the list does not offer (a value from elsewhere) stays as it is.
    const QString model = CBTargetReader->currentIndex() >= 0
                              ? CBTargetReader->currentText()
                              : TargetReaderDeviceToName(fCopy.TargetReader());
    // The model goes in first and the other values after it, so what the controls show has the
    // last word over anything the model change does to them.
    fCopy.SetTargetReader(NameToTargetReaderDevice(model));
    if (CBComPort->currentIndex() >= 0)
        fCopy.SetComport(CBComPort->currentIndex() + 1);
    fCopy.SetCard(NameToTargetReaderCard(CBTargetReaderCard->currentText()));
    fCopy.SetPrinterOn(CBPrinterOn->isChecked());
    accept();
}

// The copy is declared before the form that refers to it, so it outlives the form. Cancel simply
// drops it.
bool TTargetReaderOptionsForm::Execute(TTargetReaderSettings& settings, QWidget* parent) {
    TTargetReaderSettings copy(settings);
    TTargetReaderOptionsForm form(copy, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    settings.Assign(copy);
    return true;
}
