/*
 * Turns fuzz bytes into rows of a real match database. FillTable gets the database from Match,
 * empties the table, reads its column names and inserts what Rows splits from the input, with
 * LineValue typing each line. The match stays in a static between inputs, so only the table being
 * filled starts clean.
 */
#include "tests/fuzz/FuzzMatch.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/rtl/Exceptions.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/SqlValues.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QStringList>

namespace fuzz {

TDatabase& Match() {
    static TWedstrijd* match = nullptr;
    if (!match) {
        match = OpenTemporaryMatch(Folder() + QStringLiteral("/program"), Folder() + QStringLiteral("/match"));
        if (!match)
            qFatal("fuzz: the match cannot be made");
        TKlassenList* d = match->Klassen().Add();
        d->SetCode(QStringLiteral("LG"));
        d->SetNaam(QStringLiteral("Luchtgeweer"));
        AddTestClasses(d);
        for (int lic = 1; lic <= 8; ++lic) {
            TShooterFields x;
            x.lic = QString::number(lic);
            x.discipline = QStringLiteral("LG");
            StoreShooter(x);
        }
    }
    // nothing here outlives the run: no waiting for the disk
    dmBasis->Database1->ExecSQL(QStringLiteral("PRAGMA synchronous = OFF"));
    return *dmBasis->Database1;
}

namespace {

QVariant LineValue(const QByteArray& line) {
    const QByteArray rest = line.mid(1);
    // An empty line has no character for at(0), so it takes the default branch and becomes an
    // empty text.
    switch (line.isEmpty() ? '\0' : line.at(0)) {
    case 'i':
        return QVariant(rest.trimmed().toLongLong());
    case 'r':
        return QVariant(rest.trimmed().toDouble());
    case 'n':
        return QVariant();
    case 'x':
        return QVariant(QByteArray::fromHex(rest));
    case 't':
        return QVariant(QString::fromUtf8(rest));
    default:
        return QVariant(QString::fromUtf8(line));
    }
}

} // namespace

std::vector<QVariantList> Rows(const QByteArray& input) {
    std::vector<QVariantList> rows(1);
    for (const QByteArray& line : input.split('\n')) {
        if (line == "--")
            rows.emplace_back();
        else
            rows.back() << LineValue(line);
    }
    // Only a last row without values is dropped: "i1", "--" gives one row, but a newline after
    // that "--" adds an empty line and so a second row.
    if (rows.back().isEmpty())
        rows.pop_back();
    return rows;
}

void FillTable(const QString& table, const QString& schema, const QByteArray& input) {
    TDatabase& db = Match();
    if (!schema.isEmpty())
        db.ExecSQL(schema);
    db.ExecSQL(QStringLiteral("DELETE FROM \"%1\"").arg(table));
    const QStringList columns = SqlColumn(db, QStringLiteral("SELECT name FROM pragma_table_info(:t)"), {{QStringLiteral("t"), table}});
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral(":c%1").arg(i);
    const QString insert = QStringLiteral("INSERT OR REPLACE INTO \"%1\" VALUES (%2)").arg(table, marks.join(QLatin1Char(',')));
    for (const QVariantList& row : Rows(input)) {
        QVariantMap params;
        // Runs over the columns, not the values, so each mark in the statement is bound and values
        // past the last column are ignored.
        for (int i = 0; i < columns.size(); ++i)
            params.insert(QStringLiteral("c%1").arg(i), i < row.size() ? row.at(i) : QVariant());
        try {
            db.ExecSQL(insert, params);
        } catch (const Exception&) {
        }
    }
}

} // namespace fuzz
