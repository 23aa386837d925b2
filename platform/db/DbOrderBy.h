#pragma once
// The one place where a sort order enters a statement. A column name that a
// user chose (a title click, a stored layout, a sort menu) is first looked up
// among the columns the statement has (KnownColumn), and only that column's
// own name is ever written into the ORDER BY (OrderByClause). The
// data module's lists and the sortable grid write and read the same form, so
// the grid shows the sort the data module made and the other way round.

#include <QList>
#include <QString>
#include <QStringList>

struct TOrderKey {
    QString column;
    bool ascending = true;
};

// The column of `columns` that `name` names (case-insensitive, a quoted name
// as well), in its own spelling; empty when it is none of them.
QString KnownColumn(const QStringList& columns, const QString& name);

// The collation of the program's text order (rtl::CompareSortText: case and
// accents aside). Every connection of TDatabase knows it; it is only ever
// named in a statement's ORDER BY, never in a table or index, so the
// database stays readable by any SQLite tool.
inline constexpr const char* kTextOrderCollation = "NLTEXT";

// "ORDER BY A COLLATE NLTEXT DESC, "Woon plaats" COLLATE NLTEXT": each key,
// quoted when it is no plain name, in the program's text order (numbers
// keep their own order), DESC where it descends. Keys after the first that
// name an earlier column are left out. No keys: empty.
QString OrderByClause(const QList<TOrderKey>& keys);

// The statement with its ORDER BY part (from its last ORDER BY to the end)
// replaced by `clause`, or `clause` added on a line of its own.
QString WithOrderBy(const QString& sql, const QString& clause);

// The first key of the statement's ORDER BY: the column as written (quotes
// taken off) and its direction. No ORDER BY: an empty column, ascending.
TOrderKey FirstOrderKey(const QString& sql);
