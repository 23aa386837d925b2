#pragma once
// "Vaste baan instellingen": shots per fixed-lane card, one class, the
// maximum number of lanes and the wording.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TVBOptions;

class TfrmVBOptions : public QDialog {
    Q_OBJECT
public:
    TfrmVBOptions(TVBOptions& copy, QWidget* parent = nullptr);
    static bool Execute(TVBOptions& options, QWidget* parent = nullptr);

    void accept() override;

private:
    TVBOptions& fCopy;
    QComboBox* cbVBSchoten = nullptr;
    QCheckBox* cbVB1Klasse = nullptr;
    QLineEdit* eVBMaximumAantal = nullptr;
    QLineEdit* eOmschrijvingEnkelvoud = nullptr;
    QLineEdit* eOmschrijvingMeervoud = nullptr;
};
