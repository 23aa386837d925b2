#pragma once
// "Interval prijs instellingen": description, start place, interval,
// grouping and marking of the first place.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TIntervalPrijsOptions;

class TfrmIntervalPrijsOptions : public QDialog {
    Q_OBJECT
public:
    TfrmIntervalPrijsOptions(TIntervalPrijsOptions& copy, QWidget* parent = nullptr);
    static bool Execute(TIntervalPrijsOptions& options, QWidget* parent = nullptr);

    void accept() override;

private:
    TIntervalPrijsOptions& fCopy;
    QLineEdit* eDescription = nullptr;
    QLineEdit* eStartNumber = nullptr;
    QLineEdit* eIntervalNumber = nullptr;
    QRadioButton* rbDiscipline = nullptr;
    QRadioButton* rbKlasse = nullptr;
    QCheckBox* cbMarkAlwaysNrOne = nullptr;
};
