#pragma once
// The results show: the ranked result lists of a match, page by page, with
// a commercial after every list, until the operator presses Esc. It reads
// the results configuration it is given, the match that configuration names
// and the totals tables of that match, while ZQ goes on writing them: every
// list runs its ranking query anew, so new scores show at the next list.
//
// Waits run in the event loop with a short timer on a 64-bit monotonic
// clock; a page is composed off screen while the previous one still shows,
// and then shown whole.

#include "show/unit_ShowItems.h"
#include "show/unit_ShowLayout.h"
#include "show/unit_ShowRows.h"

#include "core/model/unit_Uitslagen.h"
#include "core/scoring/unit_ZQTotalen.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

class TScreenForm;
class TWedstrijd;

class TShow {
public:
    TShow();
    ~TShow();
    TShow(const TShow&) = delete;
    TShow& operator=(const TShow&) = delete;

    QString ResultsFile() const { return fResultsFile; }
    void SetResultsFile(const QString& value) { fResultsFile = value; }
    // The settings file; empty (the default): score.ini beside the program.
    QString IniFile() const { return fIniFile; }
    void SetIniFile(const QString& value) { fIniFile = value; }

    TUitslagen& Uitslagen() { return fUitslagen; }
    TScreenForm* Screen() const { return fScreen.get(); }

    // The whole show; returns when it ends.
    void RunShow();
    // Full screen: borderless, on top and maximised, the mouse pointer
    // hidden while it runs. Otherwise the screen keeps its resizable window.
    void RunShowStyled(bool fullScreen);

    // ------------------------------------------------------------ steps
    // Loads the results configuration and its match and opens the match's
    // tables; false (after the message for a match that cannot be loaded)
    // when the show cannot run.
    bool LoadShowFiles();
    void CloseShowFiles();
    void ReadShowIni();
    void CalcShowLayout();
    // One list: its pages and the commercial after it.
    void ShowList(int kind, const QString& discipline, const QString& klasse);
    void NextCommercial();
    void ShowPage();
    void ShowCommercial();
    void WaitShowTime();

    const TShowLayout& Layout() const { return fLayout; }
    const TShowScreenSettings& ScreenSettings() const { return fSettings; }
    const TShowItems& Items() const { return fItems; }
    int CommercialIndex() const { return fCommercialIndex; }
    // The page composed last (shown or about to be).
    const QImage& ComposedPage() const { return fPage; }

    // Tests: what a wait of up to `ms` milliseconds does (the fake clock
    // moves on, keys are pressed); and what the show reports about each page
    // it shows (rows on the page, its delay) and each commercial.
    void SetWaitForTests(std::function<void(int ms)> wait) { fWait = std::move(wait); }
    struct TShown {
        QString what; // "page" or "commercial <n>"
        int kind = 0;
        QString discipline, klasse;
        int rows = 0;
        int delay = 0;
        std::vector<TShowRow> rowTexts;
    };
    void SetShownObserverForTests(std::function<void(const TShown&)> observer) { fObserver = std::move(observer); }
    // What every show made afterwards reports, unless a test sets its own
    // (the program's scripted runs write it to standard output).
    static void SetShownLog(std::function<void(const TShown&)> log);

private:
    void Wait(int ms);
    void DrawShowHeader();
    QString HeaderLine1() const;
    QString HeaderLine2() const;
    int CountPrizeHolders() const;
    QString ResultsFolder() const;

    QString fResultsFile;
    QString fIniFile;
    TUitslagen fUitslagen;
    std::unique_ptr<TScreenForm> fScreen;
    TZQTotalen fTotalen;
    TZQTotalen fNextRow;
    TShowRowRules fRules;
    TShowScreenSettings fSettings;
    TShowItems fItems;
    TShowLayout fLayout;
    QImage fPage;
    // the page composed before the last: its memory takes the next page
    QImage fSparePage;
    std::vector<TShowRow> fPageRows;

    qint64 fShowTime = 0;
    int fDelayTime = 0;
    int fCommercialIndex = 1;
    int fDisciplineVorm = 0;
    QString fDiscipline;
    QString fKlasse;
    bool fSecondSum = false;
    bool fFullScreen = false;
    bool fShownInPass = false;
    bool fOwnDataModule = false;
    bool fOwnMatch = false;
    std::function<void(int)> fWait;
    std::function<void(const TShown&)> fObserver;
};
