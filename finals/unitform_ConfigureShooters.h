#pragma once
// "Foto's schutters": the picture of each finalist for the outside display,
// stored in FinalShooterData by licence and discipline.

#include "core/finals/unit_FinaleData.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
class TShooterList;

class TfrmConfigureShooters : public QDialog {
    Q_OBJECT
public:
    TfrmConfigureShooters(TShooterList& shooters, QWidget* parent = nullptr);
    static void Execute(TShooterList& shooters, QWidget* parent = nullptr);

    // Shows the file's picture and marks it changed; a kind that cannot be
    // stored is refused with a message.
    bool LoadPicture(const QString& fileName);
    void ClearPicture();
    // Stores the shown picture for the lane's finalist (nothing for an empty lane).
    void StorePicture();
    bool Changed() const { return fChanged; }
    int Lane() const { return fLane; }

    QSpinBox* seLane;
    QLabel* imgPicture;
    QLabel* lblShooter;
    QPushButton* btnLoad;
    QPushButton* btnClear;
    QPushButton* btnSave;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLane(int lane);
    void ShowPicture();

    TShooterList& fShooters;
    TFinalShooterData fData;
    int fLane = 1;
    bool fChanged = false;
};
