// Waiting for the write lock: four programs storing cards into one match at
// once (each a process of its own, storing 1,000 complete cards with every
// total recomputed, one after another, as fast as it can). For every store
// the time its BEGIN IMMEDIATE waited for the lock is taken from SQLite's own
// statement profile, and the worst wait and the 99th percentile are printed.
// Target: worst under 1 s, 99th percentile under 0.3 s.
//
// The floor: the same stores made by one program alone (no wait at all); the
// ratio of the median store with four programs to the median store alone
// shows what sharing the match costs beside the waits. The same four
// programs are run a second time with SQLite's own busy handler (sleeps
// growing to 100 ms) in place of the project's, to show what the fair wait
// changes.
//
// Then an outside writer among them: two programs storing cards as above and
// the bridge tool writing 300 SerieData rows, one every 10 ms, through its
// own connection. For every row the time the bridge took to write it is
// printed as its wait (worst and 99th percentile; the row's own work is the
// floor: the same rows written by the bridge alone). Target: the bridge's
// worst under 1 s, as the programs'.
//
// ZQ_BENCH_CARDS sets the cards per program (1,000 when not set).

#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "bench/RowWrites.h"
#include "platform/rtl/Exceptions.h"
#include "tools/unit_BridgeRows.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kPrograms = 4;
constexpr int kShooters = 1000;

const char* const kChildFolder = "ZQ_BENCH_LOCK_FOLDER";
const char* const kChildIndex = "ZQ_BENCH_LOCK_INDEX";
const char* const kChildSqliteWait = "ZQ_BENCH_LOCK_SQLITE_WAIT";
const char* const kChildBridge = "ZQ_BENCH_LOCK_BRIDGE";
constexpr int kBridgeRows = 300;

int CardsPerProgram() {
    const int n = qEnvironmentVariableIntValue("ZQ_BENCH_CARDS");
    return n > 0 ? n : 1000;
}

// Nanoseconds spent in BEGIN statements on a connection, from SQLite's profile.
qint64 gBeginNs = 0;
int OnProfile(unsigned, void*, void* statement, void* nanoseconds) {
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
    if (sql && qstrnicmp(sql, "BEGIN", 5) == 0) gBeginNs += *static_cast<sqlite3_int64*>(nanoseconds);
    return 0;
}

// One program: the match in the folder, its shooters index, index + 4, ...;
// prints "wait_us store_us" per store.
int RunChild(const QString& folder, int index, bool sqliteWait) {
    QTemporaryDir program;
    TempRegistry registry;
    rtl::SetBesideProgramFolderForTests(program.path());
    TdmBasis::CreateGlobalDmBasis();
    dmBasis->SetDataDirectory(folder);
    TDatabase& db = *dmBasis->Database1;
    db.Open();
    // what lands matters, not the retry question a user gets after 10 s
    db.SetBusyTimeout(120000);
    sqlite3* handle = bench::SqliteHandle(QSqlDatabase::database(db.ConnectionName(), false));
    if (sqliteWait) sqlite3_busy_timeout(handle, 120000);
    sqlite3_trace_v2(handle, SQLITE_TRACE_PROFILE, &OnProfile, nullptr);
    TWedstrijd& match = TWedstrijd::OpenCurrent(QString());
    TKlassenList* d = match.Klassen().Add();
    d->SetCode(QStringLiteral("LG"));
    d->SetNaam(QStringLiteral("Luchtgeweer"));
    d->AddKlasse(QStringLiteral("A"), QStringLiteral("A"), 60, 0, 0)->SetMaxShootersKorps(4);
    CreateGlobalSchutter();
    const int cards = CardsPerProgram();
    for (int c = 0; c < cards; ++c) {
        const int i = (index + kPrograms * c) % kShooters;
        Schutter->Naw().Load(bench::Lic(i), QStringLiteral("LG"));
        const qint64 before = gBeginNs;
        const bench::Stopwatch clock;
        Schutter->StorePscShots(bench::CardOf(i + c + 1), true);
        std::printf("%lld %lld\n", (gBeginNs - before) / 1000, qint64(clock.Seconds() * 1e6));
    }
    std::fflush(stdout);
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    FreeGlobalSchutter();
    TWedstrijd::FreeCurrent();
    TdmBasis::FreeGlobal(false);
    rtl::SetBesideProgramFolderForTests(QString());
    return 0;
}

// The bridge: kBridgeRows rows into SerieData, one every 10 ms; prints
// "0 write_us" per row.
int RunBridge(const QString& folder) {
    for (int r = 0; r < kBridgeRows; ++r) {
        BridgeRows::TSerieRow row;
        row.Licence = bench::Lic(r % kShooters);
        row.Discipline = QStringLiteral("LG");
        for (int k = 0; k < 10; ++k) row.S[size_t(k)] = 90 + (r + k) % 19;
        const bench::Stopwatch clock;
        try {
            BridgeRows::WriteSerieRow(folder, row);
        } catch (const Exception& e) {
            std::fprintf(stderr, "bridge: %s\n", qPrintable(e.Message()));
            return 1;
        }
        std::printf("0 %lld\n", qint64(clock.Seconds() * 1e6));
        QThread::msleep(10);
    }
    std::fflush(stdout);
    return 0;
}

struct Stores {
    std::vector<double> waits;   // seconds
    std::vector<double> stores;  // seconds, wait included
    bool ok = true;
};

std::unique_ptr<QProcess> StartChild(const QString& folder, int index, bool sqliteWait, bool bridge) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolder), folder);
    env.insert(QString::fromLatin1(kChildIndex), QString::number(index));
    env.insert(QString::fromLatin1(kChildSqliteWait), sqliteWait ? QStringLiteral("1") : QStringLiteral("0"));
    env.insert(QString::fromLatin1(kChildBridge), bridge ? QStringLiteral("1") : QStringLiteral("0"));
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {});
    return p;
}

void Collect(QProcess& p, Stores& out) {
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        out.ok = false;
        std::fprintf(stderr, "%s", p.readAllStandardError().constData());
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        long long wait = 0, store = 0;
        if (std::sscanf(line.constData(), "%lld %lld", &wait, &store) == 2) {
            out.waits.push_back(wait / 1e6);
            out.stores.push_back(store / 1e6);
        }
    }
}

Stores RunPrograms(const QString& folder, int programs, bool sqliteWait) {
    std::vector<std::unique_ptr<QProcess>> children;
    for (int k = 0; k < programs; ++k) children.push_back(StartChild(folder, k, sqliteWait, false));
    Stores out;
    for (auto& p : children) Collect(*p, out);
    out.ok = out.ok && int(out.waits.size()) == programs * CardsPerProgram();
    return out;
}

// The programs' stores, and the bridge's rows (their times as `stores`).
std::pair<Stores, Stores> RunWithBridge(const QString& folder, int programs) {
    std::vector<std::unique_ptr<QProcess>> children;
    for (int k = 0; k < programs; ++k) children.push_back(StartChild(folder, k, false, false));
    auto bridge = StartChild(folder, 0, false, true);
    Stores cards, rows;
    for (auto& p : children) Collect(*p, cards);
    Collect(*bridge, rows);
    cards.ok = cards.ok && int(cards.waits.size()) == programs * CardsPerProgram();
    rows.ok = rows.ok && int(rows.stores.size()) == kBridgeRows;
    return {cards, rows};
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void Print(const char* what, const Stores& s, double alone) {
    const double median = bench::Median(s.stores);
    std::printf("%s: %zu stores; wait for the write lock: worst %.3f s, 99th percentile %.3f s, median %.4f s; "
                "store with its wait: median %.1f ms, worst %.0f ms; floor (one program alone) %.1f ms a store, "
                "ratio %.2f\n",
                what, s.waits.size(), Percentile(s.waits, 1.0), Percentile(s.waits, 0.99), Percentile(s.waits, 0.5),
                median * 1e3, Percentile(s.stores, 1.0) * 1e3, alone * 1e3, alone > 0 ? median / alone : 0);
}

} // namespace

int main(int argc, char** argv) {
    const QString childFolder = qEnvironmentVariable(kChildFolder);
    if (!childFolder.isEmpty() && qEnvironmentVariableIntValue(kChildBridge) == 1) {
        QCoreApplication app(argc, argv);
        return RunBridge(childFolder);
    }
    if (!childFolder.isEmpty()) {
        QGuiApplication app(argc, argv);
        return RunChild(childFolder, qEnvironmentVariableIntValue(kChildIndex),
                        qEnvironmentVariableIntValue(kChildSqliteWait) == 1);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString folder;
    auto match = std::make_unique<bench::Match>(kShooters);
    folder = dmBasis->Database1->Directory();
    dmBasis->CloseDatabase();

    const Stores alone = RunPrograms(folder, 1, false);
    const Stores fair = RunPrograms(folder, kPrograms, false);
    const Stores sqlite = RunPrograms(folder, kPrograms, true);
    Stores bridgeAlone;
    {
        auto bridge = StartChild(folder, 0, false, true);
        Collect(*bridge, bridgeAlone);
    }
    const auto [twoPrograms, bridgeRows] = RunWithBridge(folder, 2);
    if (!alone.ok || !fair.ok || !sqlite.ok || !bridgeAlone.ok || !twoPrograms.ok || !bridgeRows.ok) {
        std::fprintf(stderr, "a program failed\n");
        return 1;
    }
    const double floor = bench::Median(alone.stores);
    std::printf("\n%d programs storing %d cards each into a match of %d shooters at once:\n", kPrograms,
                CardsPerProgram(), kShooters);
    Print("fair wait (the project's busy handler)", fair, floor);
    Print("SQLite's own busy handler", sqlite, floor);
    std::printf("target: worst wait under 1 s, 99th percentile under 0.3 s\n");
    std::printf("\n2 programs storing %d cards each and the bridge tool writing %d SerieData rows at once:\n",
                CardsPerProgram(), kBridgeRows);
    Print("the programs", twoPrograms, floor);
    const double rowAlone = bench::Median(bridgeAlone.stores);
    std::printf("the bridge: %zu rows; a row with its wait for the write lock: worst %.3f s, 99th percentile %.3f s, "
                "median %.4f s; floor (the bridge alone) %.4f s a row, ratio of the medians %.2f\n",
                bridgeRows.stores.size(), Percentile(bridgeRows.stores, 1.0), Percentile(bridgeRows.stores, 0.99),
                Percentile(bridgeRows.stores, 0.5), rowAlone,
                rowAlone > 0 ? Percentile(bridgeRows.stores, 0.5) / rowAlone : 0);
    std::printf("target: the bridge's worst under 1 s, 99th percentile under 0.3 s (the programs' bounds)\n");
    return 0;
}
