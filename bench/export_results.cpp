// Exporting the results of a match of N shooters (1,000 and 10,000) in classes
// of 250 (personal, team, fixed-lane and championship lists of every class)
// as an HTML site and as the workbook Uitslagen.xlsx. Each floor is the least
// the export must do: the same rows read plainly (every block's ranking
// SELECT with its values on SQLite itself, every column of every row read; the
// site shows every block on three pages but reads it once), and then the
// same bytes written: for the site every file it wrote, each saved safely as
// the site saves them (one sync each); for the workbook every part of the
// file deflated again and written into one file, saved safely (one sync).
// The plain read alone and the ranking read with its texts are printed
// beside.
//
// Wall clock, three rounds each, per shooter; the medians, their ratios and
// the growth per shooter from 1,000 to 10,000 are printed at the end.

#include "bench/BenchMain.h"
#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "bench/RankingQueries.h"
#include "exchange/unit_SaveTotalResults.h"

#include "platform/rtl/SafeSave.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

#include <zlib.h>

#include <benchmark/benchmark.h>

namespace {

// Classes of 250 shooters, so that the blocks and pages grow with the match
// as its rows do.
constexpr int kPerClass = 250;
constexpr int kRounds = 3;

// Every column of the rows, so every row writes all its cells.
void EnableColumns(TSaveResultsOptions& options)
{
    for (int e = 0; e < seFieldCount; ++e)
        options.Item(e).SetEnabled(true);
    options.Item(seFieldNames).SetEnabled(true);
    options.SaveToIni();
}

// The files of a folder by their path within it, with their bytes.
QList<std::pair<QString, QByteArray>> FilesOf(const QString& folder)
{
    QList<std::pair<QString, QByteArray>> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            files.append({QDir(folder).relativeFilePath(f.fileName()), f.readAll()});
    }
    return files;
}

// Writes the files into the folder as the site does: each saved safely.
void WriteFiles(const QString& folder, const QList<std::pair<QString, QByteArray>>& files)
{
    QSet<QString> made;
    for (const auto& [name, bytes] : files) {
        const QString path = QDir(folder).filePath(name);
        const QString within = QFileInfo(path).absolutePath();
        if (!made.contains(within)) {
            QDir().mkpath(within);
            made.insert(within);
        }
        SaveFileSafely(path, bytes);
    }
}

quint16 Le16(const QByteArray& b, qsizetype at) { return quint16(uchar(b[at]) | uchar(b[at + 1]) << 8); }
quint32 Le32(const QByteArray& b, qsizetype at) { return quint32(Le16(b, at)) | quint32(Le16(b, at + 2)) << 16; }

// The parts of a zip file, inflated: name and bytes.
QList<std::pair<QByteArray, QByteArray>> ZipParts(const QByteArray& zip)
{
    QList<std::pair<QByteArray, QByteArray>> parts;
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06"));
    if (end < 0)
        return parts;
    qsizetype at = Le32(zip, end + 16);
    for (int n = Le16(zip, end + 10); n > 0; --n) {
        const int method = Le16(zip, at + 10);
        const quint32 packed = Le32(zip, at + 20), size = Le32(zip, at + 24);
        const int nameLength = Le16(zip, at + 28);
        const QByteArray name = zip.mid(at + 46, nameLength);
        const qsizetype local = Le32(zip, at + 42);
        const qsizetype data = local + 30 + Le16(zip, local + 26) + Le16(zip, local + 28);
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        if (method == 0) {
            bytes = zip.mid(data, packed);
        } else {
            z_stream z{};
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(bytes.data());
            z.avail_out = size;
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        }
        parts.append({name, bytes});
        at += 46 + nameLength + Le16(zip, at + 30) + Le16(zip, at + 32);
    }
    return parts;
}

// The floor of the workbook: every part deflated as the workbook's library
// does (zlib's default level) with its checksum, in one file saved safely.
qsizetype WriteDeflated(const QString& file, const QList<std::pair<QByteArray, QByteArray>>& parts)
{
    QByteArray out;
    for (const auto& [name, bytes] : parts) {
        z_stream z{};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        QByteArray packed(qsizetype(deflateBound(&z, uLong(bytes.size()))), Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        z.avail_in = uInt(bytes.size());
        z.next_out = reinterpret_cast<Bytef*>(packed.data());
        z.avail_out = uInt(packed.size());
        deflate(&z, Z_FINISH);
        packed.truncate(qsizetype(z.total_out));
        deflateEnd(&z);
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
        out += name;
        out += QByteArray::number(quint64(crc));
        out += packed;
    }
    SaveFileSafely(file, out);
    return out.size();
}

void BM_ExportResults(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int classes = n / kPerClass;
    const bench::Match match(n, classes);
    const TVolgordeList order = bench::ResultsOrder(classes);
    const std::vector<bench::PlainBlock> blocks = bench::PlainBlocks(order);
    TSaveTotalResults engine;
    engine.Uitslagen().Volgorde().Assign(order);
    EnableColumns(engine.SaveResultsOptions());
    const QString html = match.File(QStringLiteral("html"));
    const QString excel = match.File(QStringLiteral("excel"));
    const QString floorSite = match.File(QStringLiteral("floor-html"));
    const QString floorBook = match.File(QStringLiteral("floor.xlsx"));
    TFormatProgress progress;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const bench::Stopwatch plainRead;
            if (bench::ReadPlainBlocks(blocks) < n) {
                state.SkipWithError("the plain read found too few rows");
                return;
            }
            bench::AddRound("plain read", n, plainRead, n);
            const bench::Stopwatch queries;
            bench::RunRankingQueries(order);
            bench::AddRound("ranking with texts", n, queries, n);

            QDir(html).removeRecursively();
            engine.SetFileType(TResultsFileType::Html);
            engine.SetOutPutDir(html);
            const bench::Stopwatch site;
            engine.ExportResults(progress);
            bench::AddRound("HTML site", n, site, n);

            engine.SetFileType(TResultsFileType::Excel);
            engine.SetOutPutDir(excel);
            const bench::Stopwatch workbook;
            engine.ExportResults(progress);
            bench::AddRound("workbook", n, workbook, n);
            if (!QFile::exists(QDir(html).filePath("Items.js")) ||
                !QFile::exists(QDir(excel).filePath("Uitslagen.xlsx"))) {
                state.SkipWithError("an export wrote nothing");
                return;
            }

            // the floors: the rows read plainly, then the same bytes written
            const auto siteFiles = FilesOf(html);
            QFile book(QDir(excel).filePath("Uitslagen.xlsx"));
            book.open(QIODevice::ReadOnly);
            const auto parts = ZipParts(book.readAll());
            if (parts.isEmpty()) {
                state.SkipWithError("the workbook could not be read back");
                return;
            }
            QDir(floorSite).removeRecursively();
            const bench::Stopwatch siteFloor;
            bench::ReadPlainBlocks(blocks);
            WriteFiles(floorSite, siteFiles);
            bench::AddRound("site floor", n, siteFloor, n);
            const bench::Stopwatch workbookFloor;
            bench::ReadPlainBlocks(blocks);
            WriteDeflated(floorBook, parts);
            bench::AddRound("workbook floor", n, workbookFloor, n);
        }
    }
    state.counters["shooters"] = n;
    const double siteFloor = bench::MedianOf("site floor", n);
    const double bookFloor = bench::MedianOf("workbook floor", n);
    state.counters["ratio site"] = siteFloor > 0 ? bench::MedianOf("HTML site", n) / siteFloor : 0;
    state.counters["ratio workbook"] = bookFloor > 0 ? bench::MedianOf("workbook", n) / bookFloor : 0;
}

} // namespace

BENCHMARK(BM_ExportResults)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("HTML site", "site floor", "shooter");
    bench::PrintRatios("workbook", "workbook floor", "shooter");
    bench::PrintRatios("ranking with texts", "plain read", "shooter");
    return 0;
}
