// Importing a CSV file of 10,000 shooters into an empty discipline: reading
// and splitting the file, mapping its columns, looking up each licence and
// storing the shooter, all in one transaction. The floor is storing the same
// 10,000 shooters through the shooter record alone (cleared, its fields set,
// stored with the change date now) in one transaction, its tables kept open.
//
// Wall clock, three rounds each; the medians and their ratio are printed at
// the end (the aim: the import adds no more than two times its floor).

#include "bench/BenchMain.h"
#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unitdm_basis.h"
#include "exchange/unit_ZQCSVImport.h"
#include "platform/db/DbDatabase.h"
#include "platform/rtl/Cp1252.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 10000;
constexpr int kRounds = 3;

struct TRow {
    QString lic, achter, naam, plaats, geslacht, geboren;
};

QList<TRow> Rows() {
    QList<TRow> rows;
    for (int i = 1; i <= kShooters; ++i)
        rows << TRow{QString::number(100000 + i), QStringLiteral("Müller-%1").arg(i), QStringLiteral("Jürgen"),
                     i % 3 ? QStringLiteral("Ede") : QStringLiteral("'s-Hertogenbosch"),
                     i % 2 ? QStringLiteral("M") : QStringLiteral("V"), QStringLiteral("5-3-1970")};
    return rows;
}

void WriteCsv(const QString& file, const QList<TRow>& rows) {
    QString text = QStringLiteral("Lic;Achternaam;Naam;Plaats;Geslacht;Geboren\r\n");
    for (const TRow& r : rows)
        text += QStringList{r.lic, r.achter, r.naam, r.plaats, r.geslacht, r.geboren}.join(QLatin1Char(';')) +
                QStringLiteral("\r\n");
    QFile f(file);
    if (f.open(QIODevice::WriteOnly)) f.write(StringToCp1252(text));
}

void Empty() {
    dmBasis->Database1->ExecSQL(QStringLiteral("DELETE FROM \"SNaw\""));
    dmBasis->Database1->ExecSQL(QStringLiteral("DELETE FROM \"SDisciplines\""));
}

int Count() {
    TQuery q;
    q.SetDatabase(dmBasis->Database1);
    q.SetSQL(QStringList{QStringLiteral("SELECT COUNT(*) AS n FROM \"SDisciplines\"")});
    q.Open();
    return int(q.FieldByName(QStringLiteral("n")).AsInteger());
}

void BM_CsvImport(benchmark::State& state) {
    const bench::Match match(0);
    const QList<TRow> rows = Rows();
    const QString file = match.File(QStringLiteral("schutters.csv"));
    WriteCsv(file, rows);
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            Empty();
            const bench::Stopwatch records;
            {
                TNaw naw;
                // the tables stay open for the whole run, as the import keeps them
                store::TTableOpener openNaw(*naw.NawTable());
                store::TTableOpener openDisc(*naw.DisciplinesTable());
                TTransaction tx(*dmBasis->Database1);
                for (const TRow& r : rows) {
                    naw.Clear();
                    naw.SetLicentie(r.lic);
                    naw.SetDiscipline(QStringLiteral("LG"));
                    naw.SetAchterNaam(r.achter);
                    naw.SetNaam(r.naam);
                    naw.SetPlaats(r.plaats);
                    naw.SetGeslachtText(r.geslacht);
                    naw.SetGebDatum(CSVDateTime(r.geboren));
                    naw.SaveToTable(QString(), QString(), true);
                }
                tx.Commit();
            }
            bench::AddRound("records", kShooters, records, kShooters);
            if (Count() != kShooters) {
                state.SkipWithError("the records stored too few shooters");
                return;
            }

            Empty();
            const bench::Stopwatch import;
            TZQImport object;
            TZQCSVImport reader;
            reader.FileName = file;
            reader.StartRow = 1;
            reader.Open();
            const int types[] = {cftLicentie, cftAchterNaam, cftNaam, cftPlaats, cftGeslacht, cftGeboorteDatum};
            for (size_t i = 0; i < reader.FieldMaps.size() && i < std::size(types); ++i)
                reader.FieldMaps[i]->FieldType = types[i];
            TZQCSVShooterImport run(reader, QStringLiteral("LG"), object);
            TFormatProgress progress;
            run.Run(file, progress);
            bench::AddRound("CSV import", kShooters, import, kShooters);
            if (Count() != kShooters) {
                state.SkipWithError("the import stored too few shooters");
                return;
            }
        }
    }
    const double floor = bench::MedianOf("records", kShooters);
    state.counters["ratio"] = floor > 0 ? bench::MedianOf("CSV import", kShooters) / floor : 0;
}

} // namespace

BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("CSV import", "records", "shooter");
    return 0;
}
