#pragma once
// Sorting of a grid over a query: the order is the first key of the ORDER BY
// of the statement, and a new order rewrites that ORDER BY and opens the
// query again on the same record. Only a column of the query is ever put into
// the statement; when the rewritten statement fails the old one comes back.

#include "gui/widgets/unit_QXDBGrids.h"

class TQuery;

// The first key of the ORDER BY of a statement: its name up to the first
// blank, and whether it is ascending. No ORDER BY: empty name, ascending.
struct TQXDBGridQueryOrder {
    QString orderBy;
    bool ascending = true;
};
TQXDBGridQueryOrder ParseQueryOrder(const QString& sqlText);

// The statement sorted on newOrder (a checked column name): the ORDER BY
// replaced (or appended), with the previous sort column as second key in the
// same direction when it differs.
QString BuildQueryOrderSQL(const QString& sqlText, const QString& newOrder, bool ascending, const QString& previousOrder);

class TQXDBGridBDEQuerySupportItem : public TQXDBGridSupportItem {
public:
    TQXDBGridBDEQuerySupportItem();
    void GetOrder(TQXDBGrid* grid, TDataSet* dataSet, bool& ascending, QString& orderBy) override;
    // Raises EDatabaseError for a name that is no plain column of the query
    // (nothing changes then), and passes on the error of a statement that
    // fails after the query was opened again on its old statement.
    void SetOrder(TQXDBGrid* grid, TDataSet* dataSet, bool ascending, const QString& orderBy) override;
};

// Makes sure the query support is registered (a static library leaves out a
// unit nobody refers to, so the grid calls this). Idempotent.
void RegisterQXDBGridQuerySupport();
