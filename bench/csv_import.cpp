// Importing a CSV file of 1,000 and of 10,000 shooters into an empty
// discipline: reading and splitting the file, mapping its columns, looking up
// each licence and storing the shooter, all in one transaction. The floor is the least that
// must happen: the file read and split, each licence looked up once with a
// prepared SELECT, and the person row and the discipline row of every
// shooter written with prepared INSERTs of every column (the values of the
// file, the rest empty and bound once), in one transaction on SQLite itself
// through the match's connection. Beside it, the engine's own shooter record
// storing the same shooters (cleared, its fields set, stored with the change
// date now).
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
#include <QSqlDriver>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRounds = 3;

struct TRow {
    QString lic, achter, naam, plaats, geslacht, geboren;
};

QList<TRow> Rows(int n) {
    QList<TRow> rows;
    for (int i = 1; i <= n; ++i)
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

// A prepared INSERT of every column of the table on SQLite itself: every
// text the row does not set is empty and every other column NULL, bound once
// (a statement keeps its values from one row to the next); a row binds only
// the columns it sets.
class TPlainInsert {
public:
    TPlainInsert(sqlite3* handle, const QString& table, const QStringList& set) {
        QStringList names, marks;
        const TFieldDefs fields = dmBasis->Database1->ReadFieldDefs(table);
        for (const TFieldDef& f : fields) {
            names << DbValues::QuoteIdent(f.Name);
            marks << QStringLiteral("?");
        }
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(DbValues::QuoteIdent(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))
                                   .toUtf8();
        sqlite3_prepare_v2(handle, sql.constData(), -1, &fStatement, nullptr);
        fColumns.resize(set.size());
        int column = 0;
        for (const TFieldDef& f : fields) {
            ++column;
            if (const qsizetype at = set.indexOf(f.Name); at >= 0) fColumns[at] = column;
            else if (f.IsText()) sqlite3_bind_text(fStatement, column, "", 0, SQLITE_STATIC);
        }
    }
    ~TPlainInsert() { sqlite3_finalize(fStatement); }
    TPlainInsert(const TPlainInsert&) = delete;
    TPlainInsert& operator=(const TPlainInsert&) = delete;

    // The row's values, in the order of the columns it was made with.
    bool Run(std::initializer_list<QStringView> values) {
        int i = 0;
        for (const QStringView v : values)
            sqlite3_bind_text16(fStatement, fColumns[i++], v.utf16(), int(v.size() * 2), SQLITE_STATIC);
        const bool ok = sqlite3_step(fStatement) == SQLITE_DONE;
        sqlite3_reset(fStatement);
        return ok;
    }

private:
    sqlite3_stmt* fStatement = nullptr;
    QList<int> fColumns;
};

// The floor: the file read and split, a look-up and two INSERTs a shooter.
int PlainImport(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QStringList lines = Cp1252ToString(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    sqlite3_stmt* lookUp = nullptr;
    sqlite3_prepare_v2(handle, "SELECT * FROM \"SNaw\" WHERE \"LicNr\" = ?", -1, &lookUp, nullptr);
    TPlainInsert person(handle, QStringLiteral("SNaw"),
                        {QStringLiteral("LicNr"), QStringLiteral("AchterNaam"), QStringLiteral("Naam"), QStringLiteral("Plaats"),
                         QStringLiteral("Geslacht"), QStringLiteral("GebDatum"), QStringLiteral("InvDatum")});
    TPlainInsert discipline(handle, QStringLiteral("SDisciplines"),
                            {QStringLiteral("LicNr"), QStringLiteral("Discipline"), QStringLiteral("InvDatum")});
    const QString now = DbValues::DateTimeText(rtl::Now());
    const QString lg = QStringLiteral("LG");
    int stored = 0;
    {
        TTransaction tx(*dmBasis->Database1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QStringList v = lines[i].split(QLatin1Char(';'));
            const QString licence = TBaseSchutter::KeyForm(v[0]);
            sqlite3_bind_text16(lookUp, 1, licence.utf16(), int(licence.size() * 2), SQLITE_STATIC);
            const bool known = sqlite3_step(lookUp) == SQLITE_ROW;
            sqlite3_reset(lookUp);
            if (!known && !person.Run({licence, v[1], v[2], v[3], v[4], DbValues::DateText(CSVDateTime(v[5])), now}))
                break;
            if (!discipline.Run({licence, lg, now})) break;
            ++stored;
        }
        if (stored == lines.size() - 1) tx.Commit();
    }
    sqlite3_finalize(lookUp);
    return stored;
}

void BM_CsvImport(benchmark::State& state) {
    const int n = int(state.range(0));
    const bench::Match match(0);
    const QList<TRow> rows = Rows(n);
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
            bench::AddRound("records", n, records, n);
            if (Count() != n) {
                state.SkipWithError("the records stored too few shooters");
                return;
            }

            Empty();
            const bench::Stopwatch plain;
            const int plainRows = PlainImport(file);
            bench::AddRound("plain", n, plain, n);
            if (plainRows != n || Count() != n) {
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
            bench::AddRound("CSV import", n, import, n);
            if (Count() != n) {
                state.SkipWithError("the import stored too few shooters");
                return;
            }
        }
    }
    const double floor = bench::MedianOf("plain", n);
    state.counters["ratio"] = floor > 0 ? bench::MedianOf("CSV import", n) / floor : 0;
}

} // namespace

BENCHMARK(BM_CsvImport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("CSV import", "plain", "shooter");
    bench::PrintRatios("records", "plain", "shooter");
    return 0;
}
