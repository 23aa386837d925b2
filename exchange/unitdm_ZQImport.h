#pragma once
// The tables of a folder another version of the program left: read-only and
// whole, one table at a time. A table is found, by name and without regard
// to case, in the folder's database file (a data folder of this system), else
// in a file "<name>.db" of its own: a SQLite file holding that table (an
// exported table), or a Paradox table of the previous version, read through
// pxlib once its header and block chain passed CheckParadoxTable
// (unit_ParadoxFile.h): a damaged or encrypted table, a record that cannot be
// read or holds only zeros, and a date or number no value can be are refused
// with a message naming the table. Nothing in the folder is ever written.

#include <QString>
#include <QStringList>
#include <QVariant>

// One table read whole: its field names and rows. Text is Unicode, a Paradox
// date a QDate and a time stamp a QDateTime, a SQLite date its stored text.
class TSourceTable {
public:
    QString Name;
    QStringList FieldNames;
    QList<QVariantList> Rows;

    int RecordCount() const { return int(Rows.size()); }
    // Index of a field (case does not matter); -1 when the table has none.
    int FieldIndex(const QString& field) const;
    bool HasField(const QString& field) const { return FieldIndex(field) >= 0; }
    // The value of a field in a row; invalid when the table lacks the field.
    QVariant Value(int row, const QString& field) const;
};

class TdmZQImport {
public:
    explicit TdmZQImport(const QString& folder);
    QString Folder() const { return fFolder; }

    bool TableExists(const QString& table) const;
    // Raises EDatabaseError with a Dutch message when the table is missing
    // or cannot be read.
    TSourceTable ReadTable(const QString& table) const;

    // The file "<table>.db" of the folder, found without regard to case; empty when none.
    QString TableFile(const QString& table) const;
    // A file holding a SQLite database (by its first bytes).
    static bool IsSqliteFile(const QString& file);

private:
    bool InDatabaseFile(const QString& file, const QString& table) const;
    TSourceTable ReadSqlite(const QString& file, const QString& table) const;
    TSourceTable ReadParadox(const QString& file, const QString& table) const;

    QString fFolder;
};

// A value of a source row as a date and time of the run-time (0 when empty
// or unreadable): a QDate, a QDateTime, a number of days, or the text
// "YYYY-MM-DD" with an optional " HH:MM:SS".
double SourceDateTime(const QVariant& value);
