// Importing a CSV file of 10,000 shooters into an empty discipline: reading
// and splitting the file, mapping its columns, looking up each licence and
// storing the shooter, all in one transaction. The floor is the least that
// must happen: the file read and split, each licence looked up once with a
// prepared SELECT, and the person row and the discipline row of every
// shooter written with prepared INSERTs of every column (the values of the
// file, the rest empty), in one transaction through QtSql on the match's
// connection. Beside it, the engine's own shooter record storing the same
// shooters (cleared, its fields set, stored with the change date now).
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
#include <QSqlDatabase>
#include <QSqlQuery>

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

// A prepared INSERT of every column of the table: the given values by
// column name, every other text empty, every other column NULL.
struct TPlainInsert {
    QSqlQuery query;
    QList<TFieldDef> fields;
    explicit TPlainInsert(const QString& table) : query(QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false)) {
        QStringList names, marks;
        for (const TFieldDef& f : dmBasis->Database1->ReadFieldDefs(table)) {
            fields << f;
            names << DbValues::QuoteIdent(f.Name);
            marks << QStringLiteral("?");
        }
        query.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(DbValues::QuoteIdent(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    }
    bool Run(const QHash<QString, QVariant>& values) {
        for (int i = 0; i < fields.size(); ++i) {
            const auto it = values.constFind(fields[i].Name);
            query.bindValue(i, it != values.constEnd() ? *it : fields[i].IsText() ? QVariant(QStringLiteral("")) : QVariant());
        }
        const bool ok = query.exec();
        query.finish();
        return ok;
    }
};

// The floor: the file read and split, a look-up and two INSERTs a shooter.
int PlainImport(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QStringList lines = Cp1252ToString(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
    QSqlQuery lookUp(db);
    lookUp.prepare(QStringLiteral("SELECT * FROM \"SNaw\" WHERE \"LicNr\" = ?"));
    TPlainInsert person(QStringLiteral("SNaw"));
    TPlainInsert discipline(QStringLiteral("SDisciplines"));
    const QString now = DbValues::DateTimeText(rtl::Now());
    TTransaction tx(*dmBasis->Database1);
    int stored = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QStringList v = lines[i].split(QLatin1Char(';'));
        v[0] = TBaseSchutter::KeyForm(v[0]);
        lookUp.bindValue(0, v[0]);
        lookUp.exec();
        const bool known = lookUp.next();
        lookUp.finish();
        if (!known &&
            !person.Run({{QStringLiteral("LicNr"), v[0]}, {QStringLiteral("AchterNaam"), v[1]}, {QStringLiteral("Naam"), v[2]},
                         {QStringLiteral("Plaats"), v[3]}, {QStringLiteral("Geslacht"), v[4]},
                         {QStringLiteral("GebDatum"), DbValues::DateText(CSVDateTime(v[5]))}, {QStringLiteral("InvDatum"), now}}))
            return -1;
        if (!discipline.Run({{QStringLiteral("LicNr"), v[0]}, {QStringLiteral("Discipline"), QStringLiteral("LG")},
                             {QStringLiteral("InvDatum"), now}}))
            return -1;
        ++stored;
    }
    tx.Commit();
    return stored;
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
            const bench::Stopwatch plain;
            const int plainRows = PlainImport(file);
            bench::AddRound("plain", kShooters, plain, kShooters);
            if (plainRows != kShooters || Count() != kShooters) {
                state.SkipWithError("the plain floor stored too few shooters");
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
    const double floor = bench::MedianOf("plain", kShooters);
    state.counters["ratio"] = floor > 0 ? bench::MedianOf("CSV import", kShooters) / floor : 0;
}

} // namespace

BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("CSV import", "plain", "shooter");
    bench::PrintRatios("records", "plain", "shooter");
    return 0;
}
