#pragma once
// Sorting of a grid over a query: the order is the first key of the ORDER BY
// of the statement, and a new order rewrites that ORDER BY and opens the
// query again on the same record (platform/db/DbOrderBy.h: only a column of
// the query is ever put into the statement); when the rewritten statement
// fails the old one comes back. The new column is the first key, the one
// sorted on before the second, both in the new direction.

#include "gui/widgets/unit_QXDBGrids.h"

class TQuery;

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
