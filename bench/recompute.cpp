// The cost of one score: storing a complete 60-shot card and recomputing the
// shooter's totals (personal, championship, team member and team, fixed
// lanes, year result), as the series card does when its last shot is typed,
// each card in its own transaction. The match is first filled with N
// shooters, each with a card, in teams of four; then 200 cards are stored
// again and timed (wall clock: the syncs of every commit count).
//
// The floor (CardFloor.h) does the same work with plain prepared statements
// on SQLite itself on a connection of its own: per card one transaction that
// reads the shooter (SNaw, SDisciplines), his team's members and his
// fixed-lane cards (one ordered, limited query each) and writes every column
// of every row the measured store wrote for that card, on a copy of the match
// made before the timing.
//
// Measured and floor run in turns, several rounds; the medians and their
// ratio are printed at the end. The time per card must stay flat from 1,000
// to 10,000 shooters: a recompute touches only the rows of one shooter and of
// his team.
//
// The second benchmark times the recompute of every total against its own
// floor (see EveryTotalFloor), the same writes in one transaction.

#include "bench/BenchMain.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unitdm_basis.h"

#include <QApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "bench/CardFloor.h"
#include "bench/RowWrites.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using bench::CardOf;
using bench::Lic;

constexpr int kTimedCards = 200;
constexpr int kRounds = 5;
constexpr int kAllRounds = 3;

int ShooterOfCard(int c, int n) { return (c * 37) % n; }

// ---------------------------------------------------------------- the benchmark

void StoreCards(int n, int round) {
    const bench::Stopwatch clock;
    for (int c = 0; c < kTimedCards; ++c) {
        const int i = ShooterOfCard(c, n);
        Schutter->Naw().Load(Lic(i), QStringLiteral("LG"));
        Schutter->StorePscShots(CardOf(i + round + 1), true);
    }
    bench::AddRound("card", n, clock, kTimedCards);
}

// The reads and the rows each timed card writes, with their values after its store.
std::vector<bench::FloorCard> RecordWrites(int n) {
    const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
    std::vector<bench::FloorCard> cards(kTimedCards);
    bench::WriteRecorder recorder(db);
    for (int c = 0; c < kTimedCards; ++c) {
        bench::FloorCard& card = cards[size_t(c)];
        const int i = ShooterOfCard(c, n);
        Schutter->Naw().Load(Lic(i), QStringLiteral("LG"));
        Schutter->StorePscShots(CardOf(i), true);
        card.writes = recorder.Take();
        card.reads = bench::CardReads(Lic(i).rightJustified(8, QLatin1Char(' ')), bench::TeamKeyOf(db, card.writes));
    }
    return cards;
}

void BM_StoreCardAndRecompute(benchmark::State& state) {
    const int n = int(state.range(0));
    const bench::Match match(n);
    const std::vector<bench::FloorCard> cards = RecordWrites(n);
    std::size_t rowsPerCard = 0;
    for (const bench::FloorCard& c : cards) rowsPerCard += c.writes.size();

    // The floor works on a copy of the match as it is now: the same rows at
    // the same rowids, whatever the measured store moves meanwhile.
    const QString floorFile = match.File(QStringLiteral("floor.sqlite"));
    QFile::copy(dmBasis->Database1->FileName(), floorFile);

    for (auto _ : state) {
        bench::CardFloor plain(floorFile, cards);
        for (int round = 0; round < kRounds; ++round) {
            StoreCards(n, round);
            const bench::Stopwatch clock;
            if (plain.Run() <= 0) {
                state.SkipWithError("the floor failed");
                break;
            }
            bench::AddRound("floor", n, clock, int(cards.size()));
        }
    }
    const double measured = bench::MedianOf("card", n), floor = bench::MedianOf("floor", n);
    state.counters["shooters"] = n;
    state.counters["per_card_ms"] = measured * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio"] = floor > 0 ? measured / floor : 0;
    state.counters["rows_per_card"] = double(rowsPerCard) / kTimedCards;

}

// ---------------------------------------------------------------- every total

// The recompute of every total over the match, against a floor that makes
// the same writes with plain statements in one transaction and reads each
// shooter's card, team members and fixed-lane cards with one query each.
// The recompute commits in batches of about 400 ms with a pause of 100 ms
// after each, so that other programs on the match can store meanwhile: its
// time is printed whole and without those pauses (the work), the work beside
// the floor on the wall clock and on the processor (the pauses cost none).
bench::FloorCard EveryTotalFloor(const QString& file, std::vector<bench::RowWrite> writes) {
    bench::FloorCard all;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shooters"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery shooters(QStringLiteral("SELECT LicNr, VerCode, Discipline, Klasse, KorpsNr FROM KSC2"), db);
        while (shooters.next()) {
            const QVariant lic = shooters.value(0);
            all.reads.push_back({QStringLiteral("SELECT rowid, * FROM PSC2 WHERE LicNr = ? AND Discipline = 'LG'"), {lic}});
            for (bench::FloorRead& r : bench::TotalsReads(lic.toString(), {shooters.value(1), shooters.value(2),
                                                                            shooters.value(3), shooters.value(4)}))
                all.reads.push_back(std::move(r));
        }
        shooters.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("shooters"));
    all.writes = std::move(writes);
    return all;
}

// Counts the commits of a connection while it lives.
class CommitCounter {
public:
    explicit CommitCounter(const QSqlDatabase& db) : fHandle(bench::SqliteHandle(db)) {
        sqlite3_commit_hook(fHandle, &CommitCounter::OnCommit, this);
    }
    ~CommitCounter() { sqlite3_commit_hook(fHandle, nullptr, nullptr); }
    CommitCounter(const CommitCounter&) = delete;
    CommitCounter& operator=(const CommitCounter&) = delete;
    int Commits() const { return fCommits; }

private:
    static int OnCommit(void* self) {
        ++static_cast<CommitCounter*>(self)->fCommits;
        return 0;
    }
    sqlite3* fHandle;
    int fCommits = 0;
};

// The pause the recompute makes after each batch but the last.
constexpr double kBatchPauseSeconds = 0.1;

void BM_RecomputeEveryTotal(benchmark::State& state) {
    const int n = int(state.range(0));
    const bench::Match match(n);
    const QString floorFile = match.File(QStringLiteral("every-total-floor.sqlite"));
    QFile::copy(dmBasis->Database1->FileName(), floorFile);
    const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
    std::vector<bench::RowWrite> writes;
    {
        bench::WriteRecorder recorder(db);
        Schutter->RecalculateAllTotals();
        writes = recorder.Take();
    }
    const std::vector<bench::FloorCard> floorWork{EveryTotalFloor(floorFile, writes)};
    int batches = 0;
    for (auto _ : state) {
        bench::CardFloor plain(floorFile, floorWork);
        for (int round = 0; round < kAllRounds; ++round) {
            const CommitCounter commits(db);
            const bench::Stopwatch clock;
            Schutter->RecalculateAllTotals();
            const double wall = clock.Seconds();
            batches = commits.Commits();
            const double pauses = kBatchPauseSeconds * std::max(0, batches - 1);
            bench::AddRound("every total", n, wall / n);
            bench::AddRound("every total pauses", n, pauses / n);
            bench::AddRound("every total work", n, (wall - pauses) / n);
            bench::AddRound("every total work cpu", n, clock.CpuSeconds() / n);
            const bench::Stopwatch floorClock;
            if (plain.Run() <= 0) {
                state.SkipWithError("the floor failed");
                break;
            }
            bench::AddRound("every total floor", n, floorClock, n);
        }
    }
    state.counters["batches"] = batches;
    const double measured = bench::MedianOf("every total work", n), floor = bench::MedianOf("every total floor", n);
    state.counters["shooters"] = n;
    state.counters["whole_ms"] = bench::MedianOf("every total", n) * 1e3 * n;
    state.counters["pauses_ms"] = bench::MedianOf("every total pauses", n) * 1e3 * n;
    state.counters["work_per_shooter_ms"] = measured * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio"] = floor > 0 ? measured / floor : 0;
    state.counters["writes_per_shooter"] = double(writes.size()) / n;
}

} // namespace

BENCHMARK(BM_StoreCardAndRecompute)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RecomputeEveryTotal)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("card", "floor", "card");
    std::printf("\nthe recompute of every total, whole (with its pauses after each batch):\n");
    for (int n : {1000, 10000})
        if (bench::MedianOf("every total", n) > 0)
            std::printf("N=%d: %.0f ms whole, of which %.0f ms the pauses after its batches\n", n,
                        bench::MedianOf("every total", n) * 1e3 * n, bench::MedianOf("every total pauses", n) * 1e3 * n);
    bench::PrintRatios("every total work", "every total floor", "shooter");
    return 0;
}
