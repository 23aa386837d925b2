#include "show/unit_Show.h"

#include "show/unit_ShowPage.h"
#include "show/unitform_Screen.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/ranking/unit_RankingRules.h"
#include "core/store/unitdm_basis.h"
#include "gui/match/unit_Matches.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/EventLoop.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/TickCount.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

// The longest single wait: keys and the end of a page are seen this soon.
constexpr int kWaitStep = 15;
// A pass that showed nothing (an empty results order, or only empty lists)
// waits this long before it reads score.ini and the lists again.
constexpr int kEmptyPassWait = 250;

std::function<void(const TShow::TShown&)>& ShownLog()
{
    static std::function<void(const TShow::TShown&)> log;
    return log;
}

} // namespace

void TShow::SetShownLog(std::function<void(const TShown&)> log) { ShownLog() = std::move(log); }

TShow::TShow() : fScreen(std::make_unique<TScreenForm>()), fObserver(ShownLog())
{
    fWait = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
}

TShow::~TShow() = default;

void TShow::Wait(int ms) { fWait(std::max(1, ms)); }

QString TShow::ResultsFolder() const { return QFileInfo(fResultsFile).absolutePath(); }

// ------------------------------------------------------------ files

bool TShow::LoadShowFiles()
{
    if (!dmBasis) {
        TdmBasis::CreateGlobalDmBasis();
        fOwnDataModule = true;
    }
    fOwnMatch = TWedstrijd::Current() == nullptr;
    TWedstrijd& match = TWedstrijd::OpenCurrent(QString());
    // a results file that is no results file has said so in its own box
    if (!fUitslagen.LoadFromFile(fResultsFile)) {
        CloseShowFiles();
        return false;
    }
    // A match file that does not exist keeps the main program's default match.
    match.LoadFromFile(fUitslagen.WedstrijdFileName());
    if (!match.FileLoaded()) {
        MessageDlg(QStringLiteral("Fout"),
                   QStringLiteral("Onjuist configuratie-bestand toegekend in het uitslagen bestand"), MsgIcon::Error);
        CloseShowFiles();
        return false;
    }
    HandMatchToDataModule(match);
    if (!dmBasis->OpenDatabase()) {
        CloseShowFiles();
        return false;
    }
    // The sort orders of ZQ's lists are written back when the show ends:
    // read first, they go back as ZQ left them.
    dmBasis->LoadSortOrders();
    return true;
}

void TShow::CloseShowFiles()
{
    if (fOwnMatch)
        TWedstrijd::FreeCurrent();
    if (fOwnDataModule)
        TdmBasis::FreeGlobal(true);
    fOwnMatch = false;
    fOwnDataModule = false;
}

void TShow::ReadShowIni()
{
    ::ReadShowIni(FindScoreIni(fIniFile, rtl::BesideProgramFolder()), fSettings, fItems);
}

void TShow::CalcShowLayout()
{
    fLayout = ::CalcShowLayout(fScreen->height(), fUitslagen.Layout().MaxShooters(), fSettings);
    if (const TWedstrijd* match = TWedstrijd::Current())
        for (int shot = 1; shot <= TKvXOptions::ShotCount && !fSecondSum; ++shot)
            fSecondSum = match->KvX().Optelling2(shot);
}

// ------------------------------------------------------------ the sequence

void TShow::RunShowStyled(bool fullScreen)
{
    fFullScreen = fullScreen;
    RunShow();
}

void TShow::RunShow()
{
    if (!QFileInfo(fResultsFile).isFile())
        return;
    // Whatever ends the show (also an error reaching the program's error
    // box), the pointer comes back, the screen closes and the match's
    // files are released.
    bool cursorHidden = false;
    const auto end = qScopeGuard([&] {
        if (cursorHidden)
            QGuiApplication::restoreOverrideCursor();
        fScreen->close();
        CloseShowFiles();
    });
    if (!LoadShowFiles())
        return;
    fCommercialIndex = 1;
    fDelayTime = 0;
    fShowTime = rtl::GetTickCount64();
    if (fFullScreen) {
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        cursorHidden = true;
        fScreen->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        // the whole screen of the start window, also where no window
        // manager makes a full-screen window as large as its screen
        const QWidget* owner = QApplication::activeWindow();
        QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
        if (screen)
            fScreen->setGeometry(screen->geometry());
        fScreen->showFullScreen();
    } else {
        fScreen->show();
    }
    fScreen->raise();
    fScreen->activateWindow();
    ShowCommercial();
    ShowPage();
    ProcessMessages();

    while (!fScreen->FStopShow) {
        ReadShowIni();
        CalcShowLayout();
        fShownInPass = false;
        const TVolgordeList& order = fUitslagen.Volgorde();
        for (int v = 0; v < order.VormCount() && !fScreen->FStopShow; ++v) {
            const int kind = StringToDisciplineVorm(order.GetVorm(v));
            if (kind == dvIntervalPrijs) {
                ProcessMessages();
                continue;
            }
            for (int d = 0; d < order.DisciplineCount() && !fScreen->FStopShow; ++d)
                for (int k = 0; k < order.KlassenCount(d) && !fScreen->FStopShow; ++k) {
                    ShowList(kind, order.GetDiscipline(d), order.GetKlasse(d, k));
                    ReadShowIni();
                    CalcShowLayout();
                    ProcessMessages();
                }
        }
        // Nothing to show (an empty order, empty lists): wait a little in the
        // event loop, so Esc still ends the show and no processor is kept busy.
        if (!fShownInPass && !fScreen->FStopShow) {
            ProcessMessages();
            Wait(kEmptyPassWait);
        }
    }

}

void TShow::ShowList(int kind, const QString& discipline, const QString& klasse)
{
    fDisciplineVorm = kind;
    fDiscipline = discipline;
    fKlasse = klasse;
    TRankedWalk walk(fTotalen, fNextRow);
    if (walk.Open(kind, discipline, klasse) && !fScreen->FSkipPage) {
        const TWedstrijd* match = TWedstrijd::Current();
        TShowRowOptions options;
        options.issfSort = match && match->DB().ISSFSort();
        options.includingFinal = match && match->DB().IncludingFinal();
        fRules.StartList(kind, CountPrizeHolders(), options, fSettings);
        walk.SetSecondSum(kind == dvKampioenschap && fSecondSum);
        while (walk.More()) {
            DrawShowHeader();
            int rowIndex = 1;
            {
                TShowCanvas canvas(fPage, fUitslagen.Layout(), fLayout);
                while (rowIndex <= fLayout.MaxShooters && walk.Next()) {
                    fPageRows.push_back(fRules.Row(fTotalen, fNextRow, fItems));
                    canvas.DrawRow(rowIndex, fPageRows.back(), fItems);
                    ++rowIndex;
                }
            }
            // the page on screen stays its full time while this one was composed
            WaitShowTime();
            const int rows = rowIndex - 1;
            fDelayTime = PageDelay(fUitslagen.Reclame()[0].Delay(), fUitslagen.Layout().DelayShooters(), rows,
                                   fLayout.MaxShooters, !walk.More());
            ShowPage();
            if (fObserver)
                fObserver({QStringLiteral("page"), kind, discipline, klasse, rows, fDelayTime, fPageRows});
            WaitShowTime();
        }
        NextCommercial();
    }
    if (fScreen->FSkipPage)
        WaitShowTime();
}

void TShow::NextCommercial()
{
    const std::optional<int> index = NextCommercialIndex(fUitslagen.Reclame(), fCommercialIndex);
    if (!index) {
        fCommercialIndex = 1;
        return;
    }
    fDelayTime = fUitslagen.Reclame()[*index].Delay();
    fScreen->SetCommercialImage(PaintPictureItem(fScreen->size(), fUitslagen.Reclame()[*index], ResultsFolder()));
    const bool skipped = fScreen->FSkipPage;
    ShowCommercial();
    if (fObserver && !skipped)
        fObserver({QStringLiteral("commercial %1").arg(*index), fDisciplineVorm, fDiscipline, fKlasse, 0, fDelayTime,
                   {}});
    fCommercialIndex = FollowingCommercialIndex(*index);
}

void TShow::ShowPage()
{
    fScreen->SetPageImage(fPage);
    fScreen->ShowPageImage();
    fShownInPass = true;
    ProcessMessages();
    fShowTime = rtl::GetTickCount64() + fDelayTime;
}

void TShow::ShowCommercial()
{
    if (fScreen->FSkipPage) {
        fShowTime = rtl::GetTickCount64();
        return;
    }
    fScreen->ShowCommercialImage();
    ProcessMessages();
    fShowTime = rtl::GetTickCount64() + fDelayTime;
}

void TShow::WaitShowTime()
{
    for (;;) {
        ProcessMessages();
        const qint64 now = rtl::GetTickCount64();
        if (now > fShowTime || fScreen->FStopShow || fScreen->FSkipPage)
            break;
        Wait(int(std::min<qint64>(fShowTime - now + 1, kWaitStep)));
    }
    fShowTime = rtl::GetTickCount64();
    fScreen->FSkipPage = false;
}

// ------------------------------------------------------------ drawing

void TShow::DrawShowHeader()
{
    // composed apart from the page on screen, which stays until this one is shown
    fPageRows.clear();
    // Two buffers take turns: the page on screen holds one, the next page is
    // composed in the other.
    std::swap(fPage, fSparePage);
    PaintPictureItemInto(fPage, fScreen->size(), fUitslagen.Reclame()[0], ResultsFolder());
    TShowCanvas canvas(fPage, fUitslagen.Layout(), fLayout);
    canvas.DrawHeaderText(HeaderLine1(), 1);
    canvas.DrawHeaderText(HeaderLine2(), 2);
}

QString TShow::HeaderLine1() const
{
    const TWedstrijd* match = TWedstrijd::Current();
    switch (fDisciplineVorm) {
    case dvVasteBanen:
        return match ? match->VB().OmschrijvingMeervoud() : QString();
    case dvKampioenschap:
        return QStringLiteral("Kampioenschap van ") + (match ? match->KvX().KvXText() : QString());
    default:
        return DisciplineVormToString(fDisciplineVorm);
    }
}

QString TShow::HeaderLine2() const
{
    const TWedstrijd* match = TWedstrijd::Current();
    QString discipline = fDiscipline;
    QString klasse = fKlasse;
    if (match) {
        // a code the match no longer knows shows as it stands
        try {
            const TKlassenList* list = match->Klassen().DisciplineByCode(fDiscipline);
            discipline = list->Naam();
            klasse = list->KlasseByCode(fKlasse)->Naam();
        } catch (const Exception&) {
        }
    }
    return discipline + QStringLiteral("    ") + klasse;
}

int TShow::CountPrizeHolders() const
{
    const TWedstrijd* match = TWedstrijd::Current();
    if (!match)
        return 0;
    try {
        const TKlassenList* list = match->Klassen().DisciplineByCode(fDiscipline);
        if (fDisciplineVorm == dvKampioenschap)
            return ChampionshipPrizeHolders(*list, fKlasse, match->KvX().EenKlasse());
        return PrizeHolders(fDisciplineVorm, list->KlasseByCode(fKlasse));
    } catch (const Exception&) {
        // a class the match no longer has: no prize holders
        return 0;
    }
}
