/*
 * Finds, builds and replaces the ORDER BY part of a statement by text search, without parsing the
 * SQL. A chosen name passes through KnownColumn, OrderByClause and WithOrderBy in turn;
 * FirstOrderKey reads the result back. No state is kept between calls.
 */
#include "platform/db/DbOrderBy.h"

#include "platform/db/DbTypes.h"

#include <QRegularExpression>

namespace {

QString Unquoted(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return name;
}

// Where the statement's ORDER BY starts, or -1.
qsizetype OrderByAt(const QString& sql) {
    // The last match wins, so an ORDER BY in an earlier subquery is passed over when the statement
    // has its own.
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    qsizetype at = -1;
    for (auto it = orderBy.globalMatch(sql); it.hasNext();) at = it.next().capturedStart();
    return at;
}

// A plain name stays unquoted, so that a name the statement lacks is an
// error, never a constant: SQLite reads an unknown quoted name as a text.
QString SqlName(const QString& column) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(column).hasMatch() ? column : DbValues::QuoteIdent(column);
}

} // namespace

QString KnownColumn(const QStringList& columns, const QString& name) {
    const QString wanted = Unquoted(name);
    if (wanted.isEmpty()) return QString();
    for (const QString& c : columns)
        if (c.compare(wanted, Qt::CaseInsensitive) == 0) return c;
    return QString();
}

QString OrderByClause(const QList<TOrderKey>& keys) {
    QStringList parts;
    QStringList seen;
    for (const TOrderKey& k : keys) {
        if (k.column.isEmpty() || seen.contains(k.column, Qt::CaseInsensitive)) continue;
        seen << k.column;
        parts << SqlName(k.column) + QStringLiteral(" COLLATE ") + QLatin1String(kTextOrderCollation) +
                     (k.ascending ? QString() : QStringLiteral(" DESC"));
    }
    return parts.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + parts.join(QStringLiteral(", "));
}

QString WithOrderBy(const QString& sql, const QString& clause) {
    const qsizetype at = OrderByAt(sql);
    // Everything from ORDER BY on goes, a LIMIT behind it included. Blanks and line ends before it
    // are chopped as well, so that replacing the clause again and again does not pile up empty
    // lines.
    QString head = at < 0 ? sql : sql.left(at);
    while (head.endsWith(QLatin1Char('\n')) || head.endsWith(QLatin1Char(' '))) head.chop(1);
    return clause.isEmpty() ? head : head + QLatin1Char('\n') + clause;
}

TOrderKey FirstOrderKey(const QString& sql) {
    TOrderKey key;
    const qsizetype at = OrderByAt(sql);
    if (at < 0) return key;
    // Group 1 is the column, quoted or bare, and group 2 the word after an optional COLLATE. ORDER
    // BY "Woon plaats" COLLATE NLTEXT DESC gives Woon plaats, descending; in ORDER BY A, B the
    // second group is empty, so A ascends.
    static const QRegularExpression first(
        QStringLiteral("^ORDER\\s+BY\\s+(\"(?:[^\"]|\"\")*\"|[^\\s,]+)(?:\\s+COLLATE\\s+\\w+)?\\s*(\\w*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = first.match(sql.mid(at));
    if (!m.hasMatch()) return key;
    key.column = Unquoted(m.captured(1));
    key.ascending = m.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) != 0;
    return key;
}
