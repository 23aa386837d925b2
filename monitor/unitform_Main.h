#pragma once
// The launcher of the league monitor: which screen, full screen or not,
// start by itself, the open match; "Start" shows the league of the open
// match on the chosen screen until Esc.

#include <QMainWindow>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// What "Start" runs (tests replace it; empty: ShowMonitor).
using TMonitorRunner = std::function<void(const QString& matchFile, int monitor, bool fullScreen)>;
void SetMonitorRunnerForTests(TMonitorRunner runner);

// "Monitor 1" .. the number of screens; with one screen the list is disabled.
QStringList MonitorNames(int screenCount);

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Caption, title panel and the start controls follow the open match.
    void UpdateMatchState();
    bool MatchOpen() const { return fMatchOpen; }

    QComboBox* cbMonitors;
    QCheckBox* cbFullScreen;
    QCheckBox* cbAutoExecute;
    QPushButton* btnExecute;
    QLabel* pnlMatchTitle;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool OpenMatchDatabase();
    void OpenMatchClick();
    void ExecuteClick();
    void FillMonitors();

    bool fMatchOpen = false;
    bool fShownOnce = false;
};
