/*
 * Lets a grid read and change its sort order when its data set is a TQuery. The statement text
 * itself holds the order: GetOrder takes the first ORDER BY key from it, SetOrder writes a new
 * clause and reopens the query. The grid finds the item by exact class, once
 * RegisterQXDBGridQuerySupport has run.
 */
#include "gui/widgets/unit_QXDBGridQuerySupport.h"

#include "platform/db/DbOrderBy.h"
#include "platform/db/DbQuery.h"
#include "platform/rtl/Exceptions.h"

namespace {

// The statement as one text: every line ended by a line break.
QString StatementText(const TQuery* query) {
    QString text;
    for (const QString& line : query->SQL()) text += line + QLatin1Char('\n');
    return text;
}

// Turns "a\nb\n" back into "a" and "b": the empty piece after the last break is dropped, blank
// lines inside stay.
QStringList StatementLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

TQXDBGridBDEQuerySupportItem::TQXDBGridBDEQuerySupportItem() : TQXDBGridSupportItem(&TQuery::staticMetaObject) {}

void TQXDBGridBDEQuerySupportItem::GetOrder(TQXDBGrid* grid, TDataSet* dataSet, bool& ascending, QString& orderBy) {
    auto* query = qobject_cast<TQuery*>(dataSet);
    if (!query) return;
    const TOrderKey order = FirstOrderKey(StatementText(query));
    if (order.column.isEmpty()) return;
    orderBy = order.column;
    ascending = order.ascending;
    // ORDER BY 3: the shown field with that field number (counted from 1).
    bool isNumber = false;
    const int number = orderBy.toInt(&isNumber);
    if (!isNumber || number < 0 || !grid) return;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // With no match, or a closed query, orderBy keeps the digits.
        const TField* f = query->Active() ? query->FindField(grid->ColumnFieldName(c)) : nullptr;
        if (f && f->Index() + 1 == number) {
            orderBy = f->FieldName();
            return;
        }
    }
}

void TQXDBGridBDEQuerySupportItem::SetOrder(TQXDBGrid* grid, TDataSet* dataSet, bool ascending, const QString& orderBy) {
    auto* query = qobject_cast<TQuery*>(dataSet);
    if (!query) return;
    // The name goes into the statement: only a column of the query, never
    // any other text.
    QStringList columns;
    for (int i = 0; i < query->FieldCount(); ++i) columns << query->Fields(i).FieldName();
    const QString name = KnownColumn(columns, orderBy);
    if (name.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: kolom '%2' niet gevonden").arg(query->objectName(), orderBy.trimmed()));

    // Read before the statement changes, as OrderBy parses the current one: sorted on A and asked
    // for B, the keys are B, then A.
    const QString previous = grid ? KnownColumn(columns, grid->OrderBy()) : QString();
    const QStringList oldLines = query->SQL();
    const QString newText = WithOrderBy(StatementText(query), OrderByClause({{name, ascending}, {previous, ascending}}));

    query->DisableControls();
    // Runs on the throwing path too, after RestoreRecord, so controls come back with the record in
    // place.
    struct Enable {
        TQuery* q;
        ~Enable() { q->EnableControls(); }
    } enable{query};
    // Must precede Close: it reads the current record's field values.
    if (grid) grid->RememberRecord();
    query->Close();
    try {
        query->SetSQL(StatementLines(newText));
        query->Open();
    } catch (...) {
        // The list stays as it was: the old statement, on the same record.
        query->Close();
        query->SetSQL(oldLines);
        query->Open();
        if (grid) grid->RestoreRecord();
        throw;
    }
    if (grid) grid->RestoreRecord();
}

void RegisterQXDBGridQuerySupport() {
    // Built on the first call only; its constructor adds it to the support list, which is
    // therefore destroyed after it.
    static TQXDBGridBDEQuerySupportItem item;
    (void)item;
}
