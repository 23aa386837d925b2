#pragma once
// What the score-entry benchmarks share: the keys of a card typed in whole
// rings and the card they make, the match of each size without automatic
// score forms and the plain floor of its cards, the timed rounds of cards
// reported per card, and a card typed key by key into its grid with the
// question at the last shot answered Yes.

#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "bench/CardFloor.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace bench {

// The keys of `count` shots in whole rings for shooter i: "-" is a 10, a digit its value.
inline QString CardKeys(int i, int count) {
    QString keys;
    for (int k = 0; k < count; ++k) {
        const int v = 6 + (i * 7 + k * 13) % 5;
        keys += v == 10 ? QLatin1Char('-') : QChar('0' + v);
    }
    return keys;
}

// The card the keys first .. first + count - 1 make, in tenths.
inline TPscShots CardOfKeys(const QString& keys, int first, int count) {
    TPscShots shots;
    for (int k = 0; k < count; ++k) {
        const QChar key = keys[first + k];
        shots[size_t(k)].SetShot(key == QLatin1Char('-') ? 100 : (key.unicode() - '0') * 10);
    }
    return shots;
}

// No score form is printed after a card, in either path.
inline void NoAutoScoreForms() {
    TScoreFormulierOptions& o = TWedstrijd::Current()->Print().ScoreFormulier();
    o.SetAutoPrintShooter(false);
    o.SetAutoPrintTeam(false);
    o.SetAutoPrintTelburo(false);
}

// The match of the benchmarks at one size, with the plain floor of its
// cards; the benchmarks run size after size, so a new size makes a new match.
class SizedMatch {
public:
    // The match of n plain shooters: `fill` adds to a new one, then the cards
    // `store` stores (one round of them) are recorded for the floor, with the
    // reads `reads` gives for card c.
    void At(int n, const std::function<void()>& fill, const std::function<void(int c)>& store, int cards,
            const std::function<std::vector<FloorRead>(int c, const std::vector<RowWrite>& writes)>& reads) {
        if (fMatch && fShooters == n) return;
        fFloor.reset();
        fMatch.reset();
        fMatch = std::make_unique<Match>(n);
        fShooters = n;
        NoAutoScoreForms();
        if (fill) fill();
        const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
        fCards.assign(size_t(cards), {});
        {
            WriteRecorder recorder(db);
            for (int c = 0; c < cards; ++c) {
                store(c);
                fCards[size_t(c)].writes = recorder.Take();
                fCards[size_t(c)].reads = reads(c, fCards[size_t(c)].writes);
            }
        }
        // the floor works on a copy made now: the recorded rows at their rowids
        const QString file = fMatch->File(QStringLiteral("floor.sqlite"));
        QFile::remove(file);
        QFile::copy(dmBasis->Database1->FileName(), file);
        fFloor = std::make_unique<CardFloor>(file, fCards);
    }
    CardFloor& Floor() { return *fFloor; }
    int CardCount() const { return int(fCards.size()); }

private:
    std::unique_ptr<Match> fMatch;
    int fShooters = 0;
    std::vector<FloorCard> fCards;
    std::unique_ptr<CardFloor> fFloor;
};

// Rounds of the plain floor of the match's recorded cards, timed per card as `name`.
inline void FloorRounds(benchmark::State& state, const char* name, int shooters, SizedMatch& match) {
    for (auto _ : state) {
        Stopwatch clock;
        if (match.Floor().Run() <= 0) state.SkipWithError("the floor failed");
        const double perCard = AddRound(name, shooters, clock, match.CardCount());
        state.SetIterationTime(perCard * match.CardCount());
        state.counters["per_card_ms"] = perCard * 1e3;
    }
}

// Each iteration one round of `cards` cards (`card(c, round)` does card c),
// timed as a round of `name` among `shooters`; the rounds count on over
// every benchmark of the program, so no two rounds pick the same shooters.
inline void CardRounds(benchmark::State& state, const char* name, int shooters, int cards,
                       const std::function<void(int c, int round)>& card,
                       const std::function<void()>& afterRound = {}) {
    static int nextRound = 0;
    for (auto _ : state) {
        const int round = nextRound++;
        Stopwatch clock;
        for (int c = 0; c < cards; ++c) card(c, round);
        if (afterRound) afterRound();
        const double perCard = AddRound(name, shooters, clock, cards);
        state.SetIterationTime(perCard * cards);
        state.counters["per_card_ms"] = perCard * 1e3;
    }
}

// Rounds of cards typed through the window: `type(c, round)` makes, loads and
// types card c; the question at its last shot is answered Yes, and the card
// must have been stored (its window accepted) when `type` returns true.
inline void TypedCardRounds(benchmark::State& state, const char* name, int shooters, int cards,
                            const std::function<bool(int c, int round)>& type) {
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::Lenient);   // answers the question at the last shot
    CardRounds(
        state, name, shooters, cards,
        [&](int c, int round) {
            dialogs.QueueAnswer(ModalResult::Yes);
            if (!type(c, round)) state.SkipWithError("the card was not stored");
        },
        [&] { dialogs.ClearShown(); });
}

// A key typed into a card's grid.
inline void TypeKey(QWidget* grid, QChar key) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QApplication::sendEvent(grid, &press);
}

} // namespace bench

// Five rounds, each timed by hand, reported as their aggregates.
#define BENCH_CARD_ROUNDS(fn)                                                                                        \
    BENCHMARK(fn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly( \
        true)
