#pragma once
// "Pakket keuze": the four entry packages, one page each.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QTabWidget;
class TPakketOptions;

class TfrmPakketOptions : public QDialog {
    Q_OBJECT
public:
    TfrmPakketOptions(TPakketOptions& copy, QWidget* parent = nullptr);
    static bool Execute(TPakketOptions& options, QWidget* parent = nullptr);

    void accept() override;

private:
    // The controls of one package page; their names end in the package number.
    struct TPage {
        QCheckBox* cbPersoonlijk = nullptr;
        QCheckBox* cbRecMed = nullptr;
        QCheckBox* cbPrestPrijs = nullptr;
        QCheckBox* cbKvX = nullptr;
        QCheckBox* cbIntervalPrijs = nullptr;
        QComboBox* cbVBPers = nullptr;
        QComboBox* cbVBExtra = nullptr;
    };

    TPakketOptions& fCopy;
    QTabWidget* pcPakketten = nullptr;
    TPage fPages[4];
};
