/*
 * Runs a statement in a query of its own and returns what its first column holds; Prepare leaves
 * the query open for the caller to read and close.
 */
#include "tests/support/SqlValues.h"

#include "platform/db/DbQuery.h"

namespace {

void Prepare(TQuery& q, TDatabase& db, const QString& sql, const QVariantMap& params) {
    q.SetDatabase(&db);
    q.SetSQL(QStringList{sql});
    // Parameters are found by name in the statement, so this follows SetSQL and precedes Open.
    for (auto it = params.begin(); it != params.end(); ++it) q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
}

} // namespace

QVariant SqlValue(TDatabase& db, const QString& sql, const QVariantMap& params) {
    TQuery q;
    Prepare(q, db, sql, params);
    // Being at the end right after opening means no row was found.
    const QVariant v = q.Eof() ? QVariant() : q.Fields(0).Value();
    q.Close();
    return v;
}

QStringList SqlColumn(TDatabase& db, const QString& sql, const QVariantMap& params) {
    TQuery q;
    Prepare(q, db, sql, params);
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) out << q.Fields(0).Value().toString();
    q.Close();
    return out;
}
