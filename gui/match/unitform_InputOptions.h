#pragma once
// "Instellingen schutter-gegevens invoer formulier": the fields the shooter
// form shows, the colours of its selected field, the participation rules,
// the package limit and automatic capitals.

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;
class TClickLabel;
class TInvoerOpties;

class TfrmInputOptions : public QDialog {
    Q_OBJECT
public:
    TfrmInputOptions(TInvoerOpties& copy, QWidget* parent = nullptr);
    static bool Execute(TInvoerOpties& options, QWidget* parent = nullptr);

    void accept() override;

private:
    // A field check box and the property it sets.
    struct TFieldBox {
        QCheckBox* box;
        bool (TInvoerOpties::*get)() const;
        void (TInvoerOpties::*set)(const bool&);
    };
    // The three buttons of one participation group and their properties.
    struct TRuleGroup {
        QRadioButton* buttons[3];
        bool (TInvoerOpties::*get[3])() const;
        void (TInvoerOpties::*set[3])(const bool&);
    };

    QWidget* MakeFieldsPage();
    QWidget* MakeRulesPage();
    void ShowControls();
    void TakeControls();
    void ChooseColor(bool text);
    void VBUitToggled();

    TInvoerOpties& fCopy;
    std::vector<TFieldBox> fFields;
    std::vector<TRuleGroup> fRules;
    TClickLabel* lblKleur = nullptr;
    TClickLabel* lblTekst = nullptr;
    TClickLabel* lblAchtergrond = nullptr;
    QCheckBox* cbVBUit = nullptr;
    QCheckBox* cbKlasseVB = nullptr;
    QSpinBox* eMaxPakket = nullptr;
};
