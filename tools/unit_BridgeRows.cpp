/*
 * Writes series and final shots straight into a match database with plain SQL. The Parse functions
 * turn a command line into a row struct; the Write functions trim and check its key, put the
 * licence in key form and hand the values to ReplaceRow, which finds the database, creates the
 * table if needed and replaces the row. Column lists and value lists are built apart, so both must
 * keep the same order: key columns first, then all S, all X and all Y. Failures surface as
 * Exception with a Dutch text.
 */
#include "tools/unit_BridgeRows.h"

#include "core/store/unit_BaseSchutter.h"
#include "platform/db/DbDatabase.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <functional>

namespace BridgeRows {

namespace {

const char* const kDatabaseName = "zequor.sqlite";

// Runs through all S columns, then X, then Y: for 60 shots \"S1\"..\"S60\", \"X1\"..\"X60\",
// \"Y1\"..\"Y60\", 180 names. AppendShots fills the values in this same order, so change both
// together.
QStringList ShotColumns(int count) {
    QStringList columns;
    for (const char* prefix : {"S", "X", "Y"})
        for (int n = 1; n <= count; ++n) columns << QStringLiteral("\"%1%2\"").arg(QLatin1String(prefix)).arg(n);
    return columns;
}

// A connection of its own, closed on every path. It waits for a lock as the
// programs do (looking again every 2 ms or more often, up to their 10 s):
// SQLite's own busy timeout sleeps up to 100 ms between looks and would
// lose the lock to programs storing one card after another.
class TConnection {
public:
    // The random connection name keeps this connection apart from those the program or another
    // TConnection has registered with Qt. The wait is installed after open() because it needs the
    // open SQLite handle.
    explicit TConnection(const QString& file) : fName(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
        db.setDatabaseName(file);
        if (!db.open()) Fail(QStringLiteral("De database %1 kan niet worden geopend").arg(file), db.lastError());
        fWait.Install(db);
    }
    // The braces end the use of the QSqlDatabase handle before removeDatabase, which Qt wants
    // called with no handle left. The false argument keeps the lookup from reopening the
    // connection.
    ~TConnection() {
        { QSqlDatabase::database(fName, false).close(); }
        QSqlDatabase::removeDatabase(fName);
    }
    // Values bind by position to the question marks in the statement. The table name serves the
    // error text alone. No transaction is opened, so each call commits by itself.
    void Exec(const QString& table, const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(QSqlDatabase::database(fName, false));
        if (!q.prepare(sql)) Fail(QStringLiteral("Fout in opdracht"), q.lastError());
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) Fail(QStringLiteral("Schrijven in %1 mislukt").arg(table), q.lastError());
    }

private:
    [[noreturn]] static void Fail(const QString& what, const QSqlError& error) {
        throw Exception(what + QStringLiteral(": ") + error.text());
    }
    QString fName;
    // As a member it is destroyed after the destructor body, so it still exists while the
    // connection closes.
    TBusyWait fWait{TDatabase::kDefaultBusyTimeout};
};

// Accepts surrounding blanks and a sign, but nothing empty or fractional: ' 98 ' gives 98, while
// '9,8' throws and is quoted as typed.
int ParseNumber(const QString& text, const QString& what) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) throw Exception(QStringLiteral("'%1' is geen geldig getal voor %2").arg(text, what));
    return value;
}

// Expects licence and discipline already trimmed, so blanks don't count towards the six
// characters; the untrimmed discipline is there to show in the message.
void CheckKey(const QString& licence, const QString& discipline, const QString& givenDiscipline) {
    const QString refusal = TBaseSchutter::LicenceRefusal(licence);
    if (!refusal.isEmpty()) throw Exception(refusal);
    if (discipline.isEmpty() || discipline.size() > 6)
        throw Exception(QStringLiteral("Een discipline heeft 1 tot 6 tekens: '%1'").arg(givenDiscipline));
}

// Writes the row (key columns, then the shot columns) under its key,
// replacing the row the key held.
void ReplaceRow(const QString& databaseOrFolder, const QString& table, const QString& schema,
                QStringList columns, QVariantList values, int shotCount) {
    TConnection db(DatabaseFile(databaseOrFolder));
    // The table must exist before the INSERT is prepared, since SQLite refuses to prepare a
    // statement on a missing table.
    db.Exec(table, schema);
    columns << ShotColumns(shotCount);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    // REPLACE relies on the primary key in the schema to find the old row. There is one mark per
    // column, so values must match in number: a series has 5 + 3 * 60 = 185, a final 3 + 3 * 30 =
    // 93.
    db.Exec(table,
            QStringLiteral("INSERT OR REPLACE INTO \"%1\" (").arg(table) + columns.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
            values);
}

template <class Row>
void AppendShots(QVariantList& values, const Row& row) {
    for (const auto* shots : {&row.S, &row.X, &row.Y})
        for (int v : *shots) values << v;
}

// The command line of a row: options (--serie N and the flags the caller
// knows), then licence, discipline and the shots.
template <class Row>
Row ParseRowArguments(const QStringList& arguments, const std::function<bool(const QString&, Row&)>& flag) {
    Row row;
    QStringList rest;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // The caller's flags come first, otherwise they would end up as unknown options below.
        if (flag(a, row)) continue;
        if (a == QLatin1String("--serie")) {
            if (i + 1 >= arguments.size()) throw Exception(QStringLiteral("--serie vraagt een nummer"));
            // Takes the next argument along, whatever it looks like, so it isn't seen again as an
            // option or a shot.
            row.SerieNr = ParseNumber(arguments[++i], QStringLiteral("het serienummer"));
        } else if (a.startsWith(QLatin1String("--"))) {
            throw Exception(QStringLiteral("Onbekende optie %1").arg(a));
        } else {
            // A single '-' lands here too, because options need two dashes; it becomes an empty
            // shot.
            rest << a;
        }
    }
    // Options may stand anywhere, as they have been taken out by now. A row without shots is
    // accepted and keeps its defaults.
    if (rest.size() < 2) throw Exception(QStringLiteral("Licentie en discipline ontbreken"));
    row.Licence = rest.takeFirst();
    row.Discipline = rest.takeFirst();
    // The array size sets the limit, so the same code allows 60 shots for a series and 30 for a
    // final.
    const int most = int(row.S.size());
    if (rest.size() > most) throw Exception(QStringLiteral("Ten hoogste %1 schoten, niet %2").arg(most).arg(rest.size()));
    for (int i = 0; i < rest.size(); ++i) {
        const QString what = QStringLiteral("schot %1").arg(i + 1);
        const QStringList parts = rest[i].split(QLatin1Char('/'));
        // '98/120/-45' gives S 98, X 120 and Y -45; a bare '98' leaves X and Y at kNoPosition.
        // '98/120' is refused, and '98//5' has three parts but fails on the empty number.
        if (parts.size() != 1 && parts.size() != 3)
            throw Exception(QStringLiteral("%1 is 'S' of 'S/X/Y', niet '%2'").arg(what, rest[i]));
        row.S[size_t(i)] = parts[0] == QLatin1String("-") ? kNoShot : ParseNumber(parts[0], what);
        if (parts.size() == 3) {
            row.X[size_t(i)] = ParseNumber(parts[1], what);
            row.Y[size_t(i)] = ParseNumber(parts[2], what);
        }
    }
    return row;
}

} // namespace

// Looks for an existing file before anything is opened, because SQLite would otherwise create an
// empty database at a mistyped path. A file is taken under any name; in a folder, the database
// directly inside wins over the one in Data/.
QString DatabaseFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isFile()) return info.absoluteFilePath();
    for (const QString& candidate : {QDir(path).filePath(QLatin1String(kDatabaseName)),
                                     QDir(path).filePath(QStringLiteral("Data/") + QLatin1String(kDatabaseName))})
        if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).absoluteFilePath();
    throw Exception(QStringLiteral("Geen wedstrijd-database gevonden in %1").arg(path));
}

// An existing table is left as it is, whatever its columns. The primary key at the end is what
// allows one row per shooter and discipline.
QString SerieDataSchema() {
    QStringList columns{QStringLiteral("\"License\" VARCHAR(8) NOT NULL"),
                        QStringLiteral("\"Discipline\" VARCHAR(6) NOT NULL"),
                        QStringLiteral("\"Complete\" BOOLEAN NOT NULL DEFAULT 0"),
                        QStringLiteral("\"Printed\" BOOLEAN NOT NULL DEFAULT 0"),
                        QStringLiteral("\"SerieNr\" INTEGER NOT NULL DEFAULT 0")};
    for (const QString& c : ShotColumns(kSerieShots)) columns << c + QStringLiteral(" INTEGER");
    columns << QStringLiteral("PRIMARY KEY (\"License\", \"Discipline\")");
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"SerieData\" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(")");
}

// The key is checked before the database is touched, so a refused row leaves no new table behind.
// The licence is stored in key form, so differently padded input meets the same row.
void WriteSerieRow(const QString& databaseOrFolder, const TSerieRow& row) {
    const QString licence = row.Licence.trimmed();
    const QString discipline = row.Discipline.trimmed();
    CheckKey(licence, discipline, row.Discipline);
    QVariantList values{TBaseSchutter::KeyForm(licence), discipline, row.Complete ? 1 : 0,
                        row.Printed ? 1 : 0, row.SerieNr};
    AppendShots(values, row);
    ReplaceRow(databaseOrFolder, QStringLiteral("SerieData"), SerieDataSchema(),
               {QStringLiteral("\"License\""), QStringLiteral("\"Discipline\""), QStringLiteral("\"Complete\""),
                QStringLiteral("\"Printed\""), QStringLiteral("\"SerieNr\"")},
               values, kSerieShots);
}

// Rows start out complete and unprinted; the two flags turn that round.
TSerieRow ParseSerieArguments(const QStringList& arguments) {
    return ParseRowArguments<TSerieRow>(arguments, [](const QString& a, TSerieRow& row) {
        if (a == QLatin1String("--incompleet")) {
            row.Complete = false;
            return true;
        }
        if (a == QLatin1String("--afgedrukt")) {
            row.Printed = true;
            return true;
        }
        return false;
    });
}

QString FinalDataSchema() {
    QStringList columns{QStringLiteral("\"License\" TEXT NOT NULL"), QStringLiteral("\"Discipline\" TEXT NOT NULL"),
                        QStringLiteral("\"SerieNr\" INTEGER")};
    for (const QString& c : ShotColumns(kFinalShots)) columns << c + QStringLiteral(" INTEGER");
    columns << QStringLiteral("PRIMARY KEY (\"License\", \"Discipline\")");
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"FinalData\" (") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(")");
}

// Leaves the table empty, for a final in which no shot has come in yet.
void CreateFinalData(const QString& databaseOrFolder) {
    TConnection db(DatabaseFile(databaseOrFolder));
    db.Exec(QStringLiteral("FinalData"), FinalDataSchema());
}

// Follows the same steps as a series row, but a final has no Complete or Printed column, so three
// values come before the shots.
void WriteFinalRow(const QString& databaseOrFolder, const TFinalRow& row) {
    const QString licence = row.Licence.trimmed();
    const QString discipline = row.Discipline.trimmed();
    CheckKey(licence, discipline, row.Discipline);
    QVariantList values{TBaseSchutter::KeyForm(licence), discipline, row.SerieNr};
    AppendShots(values, row);
    ReplaceRow(databaseOrFolder, QStringLiteral("FinalData"), FinalDataSchema(),
               {QStringLiteral("\"License\""), QStringLiteral("\"Discipline\""), QStringLiteral("\"SerieNr\"")}, values,
               kFinalShots);
}

// Recognises no flags of its own, so --incompleet or --afgedrukt is refused here as an unknown
// option, while --serie still works.
TFinalRow ParseFinalArguments(const QStringList& arguments) {
    return ParseRowArguments<TFinalRow>(arguments, [](const QString&, TFinalRow&) { return false; });
}

} // namespace BridgeRows
