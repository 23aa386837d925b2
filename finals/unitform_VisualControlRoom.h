#pragma once
// "Video controle kamer": the operator's controls of the outside display.
// The window only shows the settings and tells the finals window what was
// clicked; the rows themselves are written by the final's display channel.

#include "core/finals/unit_FinalDisplay.h"

#include <QDialog>

class QPushButton;
class QRadioButton;
class QSpinBox;
class QCheckBox;
class QLabel;
class TFormStorage;

class TfrmVisualControlRoom : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVisualControlRoom(QWidget* parent = nullptr);
    ~TfrmVisualControlRoom() override;

    // The settings as the controls show them.
    TDisplaySettings Settings() const;

    QPushButton* btnPrepare;
    QPushButton* btnStart;
    QPushButton* btnStop;
    QPushButton* btnSave;
    QPushButton* btnClose;
    QRadioButton* rbModes[5];   // "Geen", "Proef", "Resultaten lijst", "Visuelen", "Reclame"
    QRadioButton* rbPerShooter;
    QRadioButton* rbAll;
    QSpinBox* seZoom;
    QCheckBox* cbShowCounter;
    QSpinBox* seLane;
    QLabel* pnlColors[3];       // "10", "9", "<8"

    // The display mode value of each radio button, in the order above.
    static constexpr int kModeValues[5] = {0, 4, 1, 2, 3};

signals:
    void PrepareClicked();
    void StartClicked();
    void StopClicked();
    void SaveClicked();
    void DisplayModeChosen(int mode);
    void ZoomChanged();
    void ShowCounterChanged(bool on);
    void LaneChanged(int lane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetColor(int index, quint32 value);
    void StoreSettings();

    quint32 fColors[3];
    TFormStorage* fStorage;
};
