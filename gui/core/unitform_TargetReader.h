#pragma once
// The card-reader settings dialog ("Kaartlezer instellingen"): model, port,
// the machine's own printout and the card type. It edits a copy of the
// reader; OK hands the copy's settings to the reader, Cancel leaves it alone.

#include "platform/settings/Registry.h"
#include "platform/ui/FormStorage.h"
#include "core/reader/unit_TargetReader.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;

class TTargetReaderOptionsForm : public QDialog {
    Q_OBJECT
public:
    // `copy` is the reader the dialog edits (not owned).
    explicit TTargetReaderOptionsForm(TTargetReader& copy, QWidget* parent = nullptr);
    ~TTargetReaderOptionsForm() override;

    TTargetReader& Reader() const { return fCopy; }

    // Shows the dialog modally on a copy of `reader`; on OK the reader is
    // assigned from the copy. True on OK.
    static bool Execute(TTargetReader& reader, QWidget* parent = nullptr);
    // Makes TTargetReader::EditSettings show this dialog. Called once at
    // start-up by every program that offers the card-reader settings.
    static void Install();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillLists();
    void ShowCopy();
    void ShowPrinterOption();
    void ModelChosen();
    void TakeChoices();
    void OkClicked();

    TTargetReader& fCopy;
    QComboBox* CBTargetReader = nullptr;
    QComboBox* CBComPort = nullptr;
    QCheckBox* CBPrinterOn = nullptr;
    QComboBox* CBTargetReaderCard = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    bool fFilling = false;
    bool fListsFilled = false;

    TAppRegistryStorage fPlacementStorage;
    TFormStorage* fPlacement = nullptr;
};
