#pragma once
// "Kampioenschap instellingen": which shots count in the two sums of the
// championship (60 labels per sum, double-click toggles, at most 30), the
// class handling and the championship text.

#include "gui/match/unit_SettingsRules.h"

#include <QDialog>

class QLineEdit;
class QRadioButton;
class QTabWidget;
class TClickLabel;
class TKvXOptions;

class TfrmKvXOptions : public QDialog {
    Q_OBJECT
public:
    TfrmKvXOptions(TKvXOptions& copy, QWidget* parent = nullptr);
    static bool Execute(TKvXOptions& options, QWidget* parent = nullptr);

    void accept() override;

    // The label of shot 1..60 on page 1 or 2.
    TClickLabel* ShotLabel(int page, int shot) const { return fLabels[page - 1][shot - 1]; }

private:
    QWidget* MakePage(int page);
    void ToggleShot(int page, int shot);
    void ShowShot(int page, int shot);
    void TakeText();
    void ClassChoiceClicked();

    TKvXOptions& fCopy;
    TShotSelection fSelection[2];
    TClickLabel* fLabels[2][TShotSelection::ShotCount] = {};
    QTabWidget* pcOptelling = nullptr;
    QRadioButton* rbEenKlasse = nullptr;
    QRadioButton* rbKlassePersoonlijk = nullptr;
    QLineEdit* eKvXText = nullptr;
};
