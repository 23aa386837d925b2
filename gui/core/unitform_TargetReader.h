#pragma once
// The card-reader settings dialog ("Kaartlezer instellingen"): model, port,
// the machine's own printout and the card type. It edits a copy of the
// settings; OK hands the copy to the settings, Cancel leaves them alone.

#include "platform/settings/Registry.h"
#include "platform/ui/FormStorage.h"
#include "core/reader/unit_TargetReaderSettings.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;

class TTargetReaderOptionsForm : public QDialog {
    Q_OBJECT
public:
    // `copy` is the settings the dialog edits (not owned).
    explicit TTargetReaderOptionsForm(TTargetReaderSettings& copy, QWidget* parent = nullptr);
    ~TTargetReaderOptionsForm() override;

    TTargetReaderSettings& Settings() const { return fCopy; }

    // Shows the dialog modally on a copy of `settings`; on OK the settings
    // are assigned from the copy. True on OK.
    static bool Execute(TTargetReaderSettings& settings, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillLists();
    void ShowCopy();
    void ShowPrinterOption();
    void ModelChosen();
    void TakeChoices();
    void OkClicked();

    TTargetReaderSettings& fCopy;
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
