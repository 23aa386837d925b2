#pragma once
// "Controle kamer Finale", the main window of the finals program: the eight
// lanes of the final with their shots and totals. The final itself (lanes,
// storing, ranking, display rows) is TFinaleRun of the core; this window
// shows it and takes the operator's keys, the card reader's and the
// electronic targets' shots.

#include "core/finals/unit_FinaleRun.h"
#include "finals/unit_ShotComponentList.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QWidget;
class TFormStorage;
class TfrmVisualControlRoom;

// The printer stored as "PrinterToUse": none stored gives the default printer
// (when there are printers), else the stored one when it is installed; empty
// keeps the program's choice.
QString ChooseFinalePrinter(const QStringList& printers, const QString& defaultPrinter, const QString& stored);

class TfrmFinaleMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmFinaleMain(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TfrmFinaleMain() override;

    // The steps of the first show (read the settings, open the match, apply
    // the final); showing the window runs them once.
    void FirstShow();

    TFinaleRun* Run() const { return fRun.get(); }
    TfrmVisualControlRoom* ControlRoom() const { return fControlRoom; }
    const TShotComponentList& Components() const { return fComponents; }
    QLineEdit* FocusedField() const { return fFocused; }
    bool DatabaseOpen() const { return fDatabaseOpen; }
    bool ImportOn() const { return fImportOn; }
    QTimer* ImportTimer() const { return SiusAscorTimer; }

    // A shot of the card reader (value in rings, position in 1/100 mm).
    void ReaderShot(double rings, int x, int y);
    // What the reader's wait after ten shots does (tests make it instant).
    void SetReaderPauseForTests(std::function<void(int ms)> pause);

    // Commands.
    void ApplyConfiguration();
    void OpenMatchExecute();
    void SettingsExecute();
    void ShootersExecute();
    void InfoExecute();
    void PrintExecute();
    void PrinterExecute();
    void ReaderSettingsExecute();
    void ReaderOnExecute();
    void ReaderOffExecute();
    void ReaderInitExecute();
    void ImportStart();
    void ImportStop();
    void ImportTick();
    void ClearAllShotsExecute();
    void ClearAllLanesExecute();
    void AutoFillExecute();
    void ChooseShooter(int lane);
    void ClearLaneExecute(int lane);
    void ResendShotExecute(int shot);
    void ToggleEqualColumn(int number);
    void StoreFinalExecute();
    void Simulate(bool on);
    void RefreshAll();
    // Before the window closes, another match opens or "Instellingen" chooses
    // another final: the final is stored with AutoSave, otherwise after
    // "Finale data opslaan" is answered Yes; nothing while no final is
    // configured.
    void ApplyClosingRule();

    QWidget* pnlTop;
    QWidget* pnlLanes;
    QLabel* lblImport;
    QPushButton* btnImportStart;
    QPushButton* btnImportStop;
    QPushButton* btnReaderOn;
    QPushButton* btnReaderOff;
    QPushButton* btnReaderInit;
    QPushButton* btnPrint;
    QPushButton* btnControlRoom;
    QLabel* lblCaption[9];
    QPushButton* btnEqual[3];
    QAction* actSimulate;
    QAction* actSimulateSeparator;
    QAction* actShooters;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildTop();
    void BuildLanes();
    void ConnectControlRoom();
    void SetTabOrder();
    void RefreshLane(int lane);
    void ShowReaderButtons();
    void MoveNext(QWidget* from);
    void LeaveField(QLineEdit* edit);
    bool ShotFieldKey(QLineEdit* edit, QKeyEvent* key);
    void OpenRecordedMatch();
    void AfterMatchOpened();
    void Guarded(const std::function<void()>& action);
    QString MatchKey() const;

    TFinaleConfig& fConfig;
    std::unique_ptr<TFinaleRun> fRun;
    TfrmVisualControlRoom* fControlRoom = nullptr;
    TShotComponentList fComponents;
    QLineEdit* fFocused = nullptr;
    bool fDatabaseOpen = false;
    bool fImportOn = false;
    bool fImportReported = false;
    int fReaderShots = 0;
    bool fSimulating = false;
    bool fShown = false;
    bool fSimulateSwitch = false;
    QTimer* SiusAscorTimer;
    TFormStorage* fFormStorage = nullptr;
    std::function<void(int)> fPause;
};
