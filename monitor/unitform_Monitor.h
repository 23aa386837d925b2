#pragma once
// The display window of the league monitor: one league team match on a
// scoreboard, page by page, the pairs of both teams with their series,
// totals, projected totals, shoot-offs and match points, and both team
// names with their points in the header. All data is read again after every
// pass over the pairs, so scores stored meanwhile show on the next pass.

#include "monitor/unit_MonitorRules.h"

#include <QDialog>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class TLigaControl;
class TScorebord;
struct TScorebordItem;
using TScorebordItems = std::vector<TScorebordItem>;
class QPainter;
class TFormStorage;

class TfrmMonitor : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMonitor(QWidget* parent = nullptr);
    ~TfrmMonitor() override;

    // Shows the open match's league on monitor `monitor` (from 1), full
    // screen or in its window, until Esc. The match file is not used: the
    // monitor shows the match the data module has open.
    int Execute(const QString& matchFile, int monitor, bool fullScreen);
    // From the first pair again, with every value read anew.
    void Restart();

    void EnterFullScreen();
    void LeaveFullScreen();
    void ToggleFullScreen();
    void ToggleBorder();

    // What every monitor window made afterwards reports for each score page
    // it lays out (the program's scripted runs write it to standard output).
    static void SetShownLog(std::function<void(const QString& line)> log);

    TScorebord* Scorebord() const { return fBoard; }
    const TMonitorMatch& Match() const { return fMatch; }
    bool IsFullScreen() const { return fFullScreen; }
    bool HasBorder() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadLeagueMatch();
    void SetupBoard();
    void DrawHeader(TScorebordItem& item, QPainter& canvas);
    const TMonitorResultItem* CurrentItem() const;
    void SetBorder(bool border);
    void CoverScreen();
    void SaveBounds();
    void RestoreBounds();
    void ApplyColumnHeights();

    TScorebord* fBoard = nullptr;
    TFormStorage* fStorage = nullptr;
    std::unique_ptr<TLigaControl> fControl;
    TMonitorMatch fMatch;
    // The header of the page on screen: the rows' read, also when the pass
    // that laid them out read the match again at its end.
    TMonitorHeader fShownHeader;
    size_t fNextItem = 0;
    bool fLoading = false;
    QString fShownError;
    bool fFullScreen = false;
    QRect fPrevBounds{0, 0, 800, 600};
    bool fPrevStored = false;
};

// One line for a laid-out score page: both teams with their final and live
// points, then every row shown, a position without a shooter too (number,
// name, total, projected total, shoot-off when shown, match points; "-" for
// an empty cell):
// "page De Roos 2/4 - Willem Tell 0/0: 1 Bakker, Anna 360 ~360 2; 2 ...".
QString MonitorPageLine(const TMonitorHeader& header, const TScorebordItems& cells);

// Runs the display window on monitor `monitor` (from 1).
void ShowMonitor(const QString& matchFile, int monitor, bool fullScreen);
