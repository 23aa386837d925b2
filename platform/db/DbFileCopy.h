#pragma once
// Copying a whole database file instead of its rows: a page-for-page copy of
// a consistent snapshot of the source is several times faster than creating
// the tables and inserting every row again.

#include <QString>
#include <QStringList>

// Replaces targetFile (a database no connection of this program holds open)
// by a copy of sourceFile, when both have the same layout (the same tables
// and indexes, made by the same statements). The copy then holds the
// source's rows in keptTables, the source's rows plus the target's rows
// whose keys the source lacks in mergedTables, and the target's own rows in
// every other table.
//
// The source's file is copied as it is under one read transaction (waiting
// for a writer at most busyTimeoutMs), so the copy is as its last commit left
// it, and never written. The copy is made beside the target, committed to
// disk, then renamed over it: a copy that fails leaves the target as it was.
// Returns false, and changes nothing, when the layouts differ or the source
// keeps a write-ahead log (its last commit is not in its file alone); raises
// EDatabaseError when a file cannot be read or written.
bool CopyDatabaseFileKeepingLayout(const QString& sourceFile, const QString& targetFile, const QStringList& keptTables,
                                   const QStringList& mergedTables, int busyTimeoutMs);

// Brings what was written to a database file (no connection holding it in a
// transaction) to disk; raises EDatabaseError when that fails.
void SyncDatabaseFile(const QString& file);
