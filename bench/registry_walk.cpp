// Walking the registry tree: every key listed with KeyNames and each of its
// keys walked in turn, as the registry editor and the erase of a program key
// do. Two shapes: one chain of N keys, each below the other ("deep"), and one
// key with N keys below it ("wide"). The floor walks the same keys in the same
// way over a plain std::map from the lower-case path to the names below it:
// the path of each key built from its parent's and looked up once. Wall clock,
// five rounds each; the medians and their ratio are printed at the end. The
// time per key must not grow with the depth beyond what the longer paths cost
// the floor too.
//
// Two more: parsing a file whose one key lies N names deep (one header of
// N names, one value), against the floor of splitting the same text into
// its lines and the header into its names; and reading one value of a
// registry file of 200 keys a thousand times while the file stays as it is,
// against the floor of asking the file system a thousand times whether the
// file changed (one stat each), as any read must.

#include "platform/settings/Registry.h"

#include "bench/BenchMedians.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

namespace {

// The full paths of the keys of one shape, parents first.
QStringList Paths(bool deep, int n) {
    QStringList paths;
    QString path = QStringLiteral("Software\\Quenvix");
    for (int i = 0; i < n; ++i)
        paths << (deep ? (path += QStringLiteral("\\Niveau%1").arg(i)) : path + QStringLiteral("\\Sleutel%1").arg(i));
    return paths;
}

TRegistryData Tree(const QStringList& paths) {
    TRegistryData data;
    for (const QString& p : paths) data.CreateKey(p);
    return data;
}

int WalkRegistry(const TRegistryData& data, const QString& path) {
    int keys = 1;
    for (const QString& name : data.KeyNames(path))
        keys += WalkRegistry(data, path.isEmpty() ? name : path + QLatin1Char('\\') + name);
    return keys;
}

using PlainTree = std::map<QString, std::vector<QString>>;

PlainTree Plain(const QStringList& paths) {
    PlainTree tree;
    tree[QString()];
    for (const QString& p : paths) {
        QString above;
        for (const QString& name : p.split(QLatin1Char('\\'))) {
            const QString here = above.isEmpty() ? name.toLower() : above + QLatin1Char('\\') + name.toLower();
            if (tree.find(here) == tree.end()) {
                tree[here];
                tree[above].push_back(name);
            }
            above = here;
        }
    }
    return tree;
}

int WalkPlain(const PlainTree& tree, const QString& path) {
    int keys = 1;
    const auto it = tree.find(path.toLower());
    if (it == tree.end()) return keys;
    for (const QString& name : it->second)
        keys += WalkPlain(tree, path.isEmpty() ? name : path + QLatin1Char('\\') + name);
    return keys;
}

const char* ShapeName(bool deep) { return deep ? "deep" : "wide"; }

void Report(benchmark::State& state, const std::string& name, int n, const bench::Stopwatch& clock, int keys) {
    const double perKey = bench::AddRound(name, n, clock, keys);
    state.SetIterationTime(perKey * keys);
    state.counters["keys"] = keys;
    state.counters["per_key_us"] = perKey * 1e6;
}

void BM_RegistryWalk(benchmark::State& state, bool deep) {
    const int n = int(state.range(0));
    const TRegistryData data = Tree(Paths(deep, n));
    for (auto _ : state) {
        const bench::Stopwatch clock;
        const int keys = WalkRegistry(data, QString());
        if (keys != n + 3) state.SkipWithError("the walk missed keys");
        Report(state, std::string("registry ") + ShapeName(deep), n, clock, keys);
    }
}

void BM_PlainWalk(benchmark::State& state, bool deep) {
    const int n = int(state.range(0));
    const PlainTree tree = Plain(Paths(deep, n));
    for (auto _ : state) {
        const bench::Stopwatch clock;
        const int keys = WalkPlain(tree, QString());
        if (keys != n + 3) state.SkipWithError("the walk missed keys");
        Report(state, std::string("plain ") + ShapeName(deep), n, clock, keys);
    }
}

// The file text of one key N names deep holding one value.
QByteArray DeepFile(int n) {
    QByteArray text = "[Software\\Quenvix";
    for (int i = 0; i < n; ++i) text += "\\N" + QByteArray::number(i % 10);
    return text + "]\nWaarde=str:x\n";
}

void BM_RegistryParse(benchmark::State& state) {
    const int n = int(state.range(0));
    const QByteArray text = DeepFile(n);
    for (auto _ : state) {
        const bench::Stopwatch clock;
        const TRegistryData data = TRegistryData::Parse(text);
        if (data.KeyNames(QStringLiteral("Software\\Quenvix")) != QStringList{QStringLiteral("N0")})
            state.SkipWithError("the key is missing");
        Report(state, "registry parse deep", n, clock, n);
    }
}

void BM_PlainParse(benchmark::State& state) {
    const int n = int(state.range(0));
    const QByteArray text = DeepFile(n);
    for (auto _ : state) {
        const bench::Stopwatch clock;
        qsizetype names = 0;
        for (const QByteArray& line : text.split('\n'))
            names += QString::fromUtf8(line).toLower().split(QLatin1Char('\\')).size();
        if (names < n) state.SkipWithError("the names are missing");
        Report(state, "plain parse deep", n, clock, n);
    }
}

constexpr int kReads = 1000;

// A registry file of 200 keys with a value each, in a folder of its own.
struct TRegistryFile {
    TRegistryFile() {
        qputenv("ZEQUOR_REGISTRY", QFile::encodeName(name));
        TRegistryData data;
        for (int i = 0; i < 200; ++i) {
            TRegValue v;
            v.name = QStringLiteral("Waarde");
            v.type = TRegDataType::rdString;
            v.text = QStringLiteral("tekst %1").arg(i);
            data.SetValue(QStringLiteral("Software\\Quenvix\\Zequor\\Sleutel%1").arg(i), v);
        }
        QFile f(name);
        if (f.open(QIODevice::WriteOnly)) f.write(data.Serialize());
    }
    QTemporaryDir dir;
    QString name = dir.filePath(QStringLiteral("registry.ini"));
};

void BM_RegistryRead(benchmark::State& state) {
    const TRegistryFile file;
    const TRegIniFile ini(QStringLiteral("Software\\Quenvix\\Zequor"));
    for (auto _ : state) {
        const bench::Stopwatch clock;
        int found = 0;
        for (int i = 0; i < kReads; ++i)
            found += ini.ReadString(QStringLiteral("Sleutel%1").arg(i % 200), QStringLiteral("Waarde"), QString()).isEmpty() ? 0 : 1;
        if (found != kReads) state.SkipWithError("a value is missing");
        Report(state, "registry read", 200, clock, kReads);
    }
}

void BM_StatRead(benchmark::State& state) {
    const TRegistryFile file;
    const QByteArray name = QFile::encodeName(file.name);
    for (auto _ : state) {
        const bench::Stopwatch clock;
        int found = 0;
        for (int i = 0; i < kReads; ++i) {
            struct stat st;
            found += ::stat(name.constData(), &st) == 0 ? 1 : 0;
        }
        if (found != kReads) state.SkipWithError("the file is missing");
        Report(state, "plain stat", 200, clock, kReads);
    }
}

} // namespace

BENCHMARK(BM_RegistryParse)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainParse)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK(BM_RegistryRead)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK(BM_StatRead)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_RegistryWalk, deep, true)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_PlainWalk, deep, true)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_RegistryWalk, wide, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_PlainWalk, wide, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->Repetitions(5)->UseManualTime()->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintRatios("registry deep", "plain deep", "key");
    bench::PrintRatios("registry wide", "plain wide", "key");
    bench::PrintRatios("registry parse deep", "plain parse deep", "name");
    bench::PrintRatios("registry read", "plain stat", "read");
    return 0;
}
