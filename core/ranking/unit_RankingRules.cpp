#include "core/ranking/unit_RankingRules.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "platform/rtl/NumberText.h"

#include <algorithm>

double ResultNumber(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? value : 0;
}

bool IsShownResult(const QString& text) { return !text.isEmpty() && ResultNumber(text) > 0; }

void SetPositionSums(TZQTotalen& row, int shots)
{
    const int n = shots / 10;
    double sums[3] = {0, 0, 0};
    for (int position = 0; position < 3; ++position)
        for (int s = position * n + 1; s <= (position + 1) * n && s <= TZQTotalen::MaxSerie; ++s)
            sums[position] += ResultNumber(row.Serie(s));
    for (int position = 0; position < 3; ++position)
        row.SetSerie(position + 1, rtl::FloatToStr(sums[position]));
    for (int s = 4; s <= TZQTotalen::MaxSerie; ++s)
        row.SetSerie(s, QString());
}

bool IsIntervalWinner(int place, int start, int interval, bool markFirst)
{
    if (markFirst && place == 1)
        return true;
    // an interval of 0 would divide by zero; a negative one is no interval
    if (interval < 1)
        return false;
    return (place - start) % interval == 0;
}

int PrizeHoldersOfLimit(int limit) { return limit == 0 ? kEveryRowHoldsAPrize : limit; }

int PrizeHolders(int kind, const TKlassenItem* klasse)
{
    if (!klasse)
        return 0;
    switch (kind) {
    case dvPersoonlijk: return PrizeHoldersOfLimit(klasse->PrijsPers());
    case dvKorps: return PrizeHoldersOfLimit(klasse->PrijsKorps());
    case dvVasteBanen: return PrizeHoldersOfLimit(klasse->PrijsVB());
    case dvKampioenschap: return PrizeHoldersOfLimit(klasse->PrijsKvX());
    default: return 0;
    }
}

bool IsCommonChampionshipClass(const QString& klasse, bool eenKlasse)
{
    return eenKlasse && klasse.compare(TKvXOptions::EenKlasseCode(), Qt::CaseInsensitive) == 0;
}

int ChampionshipPrizeHolders(const TKlassenList& discipline, const QString& klasse, bool eenKlasse)
{
    if (!IsCommonChampionshipClass(klasse, eenKlasse))
        return PrizeHolders(dvKampioenschap, discipline.KlasseByCode(klasse));
    int most = 0;
    // class 0 is the unknown class, no class of a championship
    for (int i = 1; i < discipline.Count(); ++i)
        most = std::max(most, PrizeHolders(dvKampioenschap, discipline.GetKlasse(i)));
    return most;
}

// ---------------------------------------------------------------- places

void TPlaceWalk::Start(int prizeHolders, bool issfRanking, const TIntervalPrijsOptions* interval)
{
    fPlace = 0;
    fPrizeHolders = interval ? 0 : prizeHolders;
    fIssf = issfRanking;
    fInterval = interval;
    fPreviousTotal.reset();
}

TPlaceWalk::TPlace TPlaceWalk::Next(const QString& total)
{
    TPlace p;
    p.place = ++fPlace;
    const QString number = QString::number(fPlace);
    const QString marked = QStringLiteral("* ") + number;
    if (fInterval) {
        p.winner = IsIntervalWinner(fPlace, fInterval->StartNumber(), fInterval->IntervalNumber(),
                                    fInterval->MarkAlwaysNrOne());
        p.text = p.winner ? marked : number;
        return p;
    }
    if (fPlace <= fPrizeHolders) {
        p.winner = true;
        p.text = marked;
        return p;
    }
    // Under the federation's ranking equal results from place 9 on share the
    // number of the first of them; the prize holders above never count.
    const bool blank =
        fIssf && fPlace > TZQTotalen::IssfFixedPlaces && fPreviousTotal && total == *fPreviousTotal;
    fPreviousTotal = total;
    p.text = blank ? QString() : number;
    return p;
}

// ---------------------------------------------------------------- the walk

bool TRankedWalk::Open(int kind, const QString& discipline, const QString& klasse)
{
    fKind = kind;
    fStarted = false;
    fNext.RunQuery(kind, discipline, klasse);
    fNext.Last();
    const int count = fNext.RecordCount();
    fNext.First();
    fDone = count == 0 || fNext.Eof();
    return !fDone;
}

void TRankedWalk::ReadNext()
{
    fNext.ReadRow(fKind);
    if (fPositionShots > 0)
        SetPositionSums(fNext, fPositionShots);
}

bool TRankedWalk::Next()
{
    if (fDone)
        return false;
    // The query's cursor stands one row ahead of `next`: the row after the
    // last one read is known only when the cursor moves on.
    if (!fStarted) {
        ReadNext();
        fRow.Clear();
        fStarted = true;
    }
    fNext.Next();
    fRow.Assign(fNext);
    if (!fNext.Eof()) {
        ReadNext();
    } else {
        fNext.Clear();
        fDone = true;
    }
    if (fSecondSum)
        fRow.SetSerie(1, fRow.Totaal2());
    return true;
}

// ---------------------------------------------------------------- page rules

TBlockBreak DecideBlockBreak(bool byKind, bool byDiscipline, bool byClass, bool kindChanged,
                             bool disciplineChanged, bool classChanged)
{
    if (byKind && kindChanged)
        return TBlockBreak::NewPage;
    // With pages by discipline a change of class alone never begins a page.
    if (byDiscipline ? disciplineChanged : byClass && classChanged)
        return TBlockBreak::NewPage;
    // A new kind without a new page still gets its heading and column
    // titles, so its rows never print under the previous kind's titles.
    return kindChanged ? TBlockBreak::KindHeader : TBlockBreak::None;
}

void TTieBreakWalk::Start(bool forwards, bool always, bool full)
{
    fForwards = forwards;
    fAlways = always;
    fFull = full;
    fBound = First();
    fWalkBound = LastSeries();
    fTieShown = false;
}

std::vector<int> TTieBreakWalk::Row(bool tied, const TSeries& row, const TSeries& next,
                                    const std::array<bool, 6>& printable)
{
    auto shows = [&](int s) {
        const QString& text = row[size_t(s - 1)];
        return printable[size_t(s - 1)] && IsShownResult(text);
    };
    std::vector<int> printed;
    if (tied || fAlways) {
        fBound = fWalkBound;
        for (int s = First();; s += Step()) {
            if (shows(s)) {
                printed.push_back(s);
                if (!fFull && row[size_t(s - 1)] != next[size_t(s - 1)]) {
                    fBound = s;
                    break;
                }
            }
            if (s == LastSeries())
                break;
        }
        fTieShown = true;
    } else if (fTieShown) {
        // the row that ends a tie group shows what the row before it showed
        const int bound = std::clamp(fBound, 1, 6);
        for (int s = First();; s += Step()) {
            if (shows(s))
                printed.push_back(s);
            if (s == bound)
                break;
        }
        fTieShown = false;
        fBound = First();
    }
    return printed;
}
