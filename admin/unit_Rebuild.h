#pragma once
// The rebuild of the open match's data files: eleven tables in a fixed order,
// each rebuilt through a temporary copy by its record class (which asks its
// own question and stops on Escape).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One table of the rebuild: the caption of its check box and the rebuild
// itself (Forwards: the old rows first to last). An error passes on.
struct TRebuildTable {
    QString Caption;
    std::function<void(bool Forwards)> Rebuild;
};

// The eleven tables in the order they are rebuilt, on the process-wide club
// object and shooter (made when there is none yet).
QList<TRebuildTable> RebuildTables();

// Rebuilds the chosen tables (chosen[i] for tables[i]) in order; the first
// error passes on and the tables after it are left alone.
void RunRebuilds(const QList<TRebuildTable>& tables, const QList<bool>& chosen, bool Forwards);
