#include "gui/widgets/unit_QXDBGridQuerySupport.h"

#include "platform/db/DbQuery.h"
#include "platform/rtl/Exceptions.h"

#include <QRegularExpression>

namespace {

// The statement as one text: every line ended by a line break.
QString StatementText(const TQuery* query) {
    QString text;
    for (const QString& line : query->SQL()) text += line + QLatin1Char('\n');
    return text;
}

QStringList StatementLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// A name that may stand in a statement as it is: letters, digits and '_'.
bool IsPlainName(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-fZ][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

TQXDBGridQueryOrder ParseQueryOrder(const QString& sqlText) {
    TQXDBGridQueryOrder order;
    const QString upper = sqlText.toUpper();
    const int at = upper.indexOf(QLatin1String("ORDER BY"));
    if (at < 0) return order;
    QString rest = upper.mid(at + 8).trimmed();
    const int comma = rest.indexOf(QLatin1Char(','));
    if (comma >= 0) rest = rest.left(comma).trimmed();
    const int blank = rest.indexOf(QLatin1Char(' '));
    order.orderBy = blank >= 0 ? rest.left(blank) : rest;
    // a quoted identifier ("LICNR") names the same column
    if (order.orderBy.size() > 2 && order.orderBy.startsWith(QLatin1Char('"')) && order.orderBy.endsWith(QLatin1Char('"')))
        order.orderBy = order.orderBy.mid(1, order.orderBy.size() - 2);
    order.ascending = !rest.contains(QLatin1String(" DESC"));
    return order;
}

QString BuildQueryOrderSQL(const QString& sqlText, const QString& newOrder, bool ascending, const QString& previousOrder) {
    const QString order = newOrder.trimmed();
    const int at = sqlText.toUpper().indexOf(QLatin1String("ORDER BY"));
    QString text = at < 0 ? sqlText + QStringLiteral(" ORDER BY ") + order
                          : sqlText.left(at + 8) + QLatin1Char(' ') + order;
    if (!ascending) text += QStringLiteral(" DESC");
    if (!previousOrder.isEmpty() && previousOrder != newOrder) {
        text += QStringLiteral(" , ") + previousOrder;
        if (!ascending) text += QStringLiteral(" DESC");
    }
    return text;
}

TQXDBGridBDEQuerySupportItem::TQXDBGridBDEQuerySupportItem() : TQXDBGridSupportItem(&TQuery::staticMetaObject) {}

void TQXDBGridBDEQuerySupportItem::GetOrder(TQXDBGrid* grid, TDataSet* dataSet, bool& ascending, QString& orderBy) {
    auto* query = qobject_cast<TQuery*>(dataSet);
    if (!query) return;
    const TQXDBGridQueryOrder order = ParseQueryOrder(StatementText(query));
    if (order.orderBy.isEmpty()) return;
    orderBy = order.orderBy;
    ascending = order.ascending;
    // ORDER BY 3: the shown field with that field number (counted from 1).
    bool isNumber = false;
    const int number = orderBy.toInt(&isNumber);
    if (!isNumber || number < 0 || !grid) return;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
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
    // The name goes into the statement: only a column of the query, and only
    // a plain name, never any other text.
    const QString name = orderBy.trimmed();
    if (!IsPlainName(name) || !query->FindField(name))
        throw EDatabaseError(QStringLiteral("%1: kolom '%2' niet gevonden").arg(query->objectName(), name));

    const QString previous = grid ? grid->OrderBy() : QString();
    const QStringList oldLines = query->SQL();
    const QString newText = BuildQueryOrderSQL(StatementText(query), name, ascending, previous);

    query->DisableControls();
    struct Enable {
        TQuery* q;
        ~Enable() { q->EnableControls(); }
    } enable{query};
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
    static TQXDBGridBDEQuerySupportItem item;
    (void)item;
}
