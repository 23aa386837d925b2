/*
 * Gives start numbers to the shooters of a statement by walking a query of its own and storing
 * each shooter through TNaw. The row order and the source of the numbers are separate options, so
 * rows in lane order can still be numbered by counting. The tables are refreshed once, after the
 * walk.
 */
#include "admin/unit_Rugnummers.h"

#include "core/store/unit_Naw.h"
#include "platform/db/DbQuery.h"

QStringList OrderBySerieAndLane(const QStringList& sql) {
    const QString text = sql.join(QLatin1Char('\n'));
    const int at = text.toUpper().indexOf(QLatin1String("ORDER BY"));
    const QString head = at < 0 ? text : text.left(at);
    return (head + QStringLiteral(" ORDER BY d.SERIENR, d.BAANNR")).split(QLatin1Char('\n'));
}

int NumberShooters(TDatabase& database, const QStringList& sql, const QVariantMap& params,
                   const TRugnummerOptions& options, const std::function<void(int, int)>& progress) {
    TQuery query;
    query.SetDatabase(&database);
    query.SetSQL(options.OrderBySerieAndLane ? OrderBySerieAndLane(sql) : sql);
    // A parameter that is missing from the map keeps the value it has; names are compared with
    // their case.
    for (TParam& p : query.Params())
        if (params.contains(p.Name())) p.SetValue(params.value(p.Name()));
    query.Open();
    const int count = query.RecordCount();
    int number = options.StartNumber;
    int numbered = 0;
    int row = 0;
    TNaw naw;
    for (query.First(); !query.Eof(); query.Next()) {
        ++row;
        const QString lic = TBaseSchutter::FromKeyForm(query.FieldByName(QStringLiteral("LicNr")).AsString());
        const QString disc = query.FieldByName(QStringLiteral("Discipline")).AsString();
        if (naw.Load(lic, disc)) {
            // Series 2 and lane 5 give 205. When counting, start 10 and increment 5 give 10, 15,
            // 20.
            naw.SetRugNr(options.NumbersBySerieAndLane ? naw.SerieNr() * 100 + naw.BaanNr() : number);
            if (!options.NumbersBySerieAndLane) number += options.Increment;
            naw.SaveToTable(naw.Licentie(), naw.Discipline(), false);
            ++numbered;
        }
        if (progress) progress(row, count);
    }
    query.Close();
    naw.RefreshTables();
    return numbered;
}
