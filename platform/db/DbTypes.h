#pragma once
// Field and index definitions of the table engine, the declared SQL types
// they map to, and the value rules every table and query follows when a
// value is stored or read.
//
// Stored forms (the contract with every program that reads our database):
//   text          TEXT, cut to the field's size, trailing blanks removed,
//                 an empty text is '' (NULL written by others reads as empty)
//   integer/logic INTEGER (a logical is 0 or 1)
//   number        REAL (a numeric field is rounded to its scale)
//   date          TEXT 'YYYY-MM-DD', no date is NULL
//   time          TEXT 'HH:MM:SS'
//   date and time TEXT 'YYYY-MM-DD HH:MM:SS', no date is NULL
//   memo          TEXT, blob BLOB
// A day number (a date-time as a double) counts days since 30-12-1899, the
// fraction being the time of day.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

enum class TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftMemo,
    ftBlob,
    ftAutoInc,
};

// One field of a table layout. Size is the text length of an ftString field
// (0: no limit) or the precision of an ftBCD field; Scale its decimals.
struct TFieldDef {
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    int Size = 0;
    int Scale = 0;
    bool Required = false;

    TFieldDef() = default;
    TFieldDef(const QString& name, TFieldType type, int size = 0, bool required = false)
        : Name(name), DataType(type), Size(size), Required(required) {}

    // The declared SQL type written into the schema ("VARCHAR(8)", "NUMERIC(8,2)").
    QString DeclaredType() const;
    // Reads a declared type back ("VARCHAR(8)", "CHAR(1)", "Numeric(8,2)", "Boolean").
    static TFieldDef FromDeclaredType(const QString& name, const QString& declared);

    bool IsText() const;
    bool operator==(const TFieldDef&) const = default;
};

class TFieldDefs {
public:
    void Clear() { fItems.clear(); }
    // Adds a field; a second field of the same name (case-insensitive) is refused.
    TFieldDef& Add(const QString& name, TFieldType type, int size = 0, bool required = false);
    TFieldDef& Add(const TFieldDef& def);
    int Count() const { return int(fItems.size()); }
    const TFieldDef& operator[](int i) const { return fItems[i]; }
    TFieldDef& operator[](int i) { return fItems[i]; }
    // -1 when absent; names compare case-insensitively.
    int IndexOf(const QString& name) const;
    const TFieldDef* Find(const QString& name) const;
    QStringList Names() const;
    auto begin() const { return fItems.begin(); }
    auto end() const { return fItems.end(); }
    bool operator==(const TFieldDefs&) const = default;

private:
    QList<TFieldDef> fItems;
};

enum TIndexOption : int {
    ixPrimary = 1 << 0,
    ixUnique = 1 << 1,
    ixCaseInsensitive = 1 << 2,
    ixDescending = 1 << 3,
};
using TIndexOptions = int;

// One index: Fields is "A;B;C". A primary index may have an empty name.
struct TIndexDef {
    QString Name;
    QString Fields;
    TIndexOptions Options = 0;

    TIndexDef() = default;
    TIndexDef(const QString& name, const QString& fields, TIndexOptions options = 0)
        : Name(name), Fields(fields), Options(options) {}

    QStringList FieldList() const;
    bool IsPrimary() const { return Options & ixPrimary; }
    bool IsUnique() const { return Options & (ixPrimary | ixUnique); }
    bool CaseInsensitive() const { return Options & ixCaseInsensitive; }
    bool Descending() const { return Options & ixDescending; }
    bool operator==(const TIndexDef&) const = default;
};

class TIndexDefs {
public:
    void Clear() { fItems.clear(); }
    TIndexDef& Add(const QString& name, const QString& fields, TIndexOptions options = 0);
    int Count() const { return int(fItems.size()); }
    const TIndexDef& operator[](int i) const { return fItems[i]; }
    // By name, case-insensitive; an empty name finds the primary index.
    const TIndexDef* Find(const QString& name) const;
    const TIndexDef* Primary() const;
    auto begin() const { return fItems.begin(); }
    auto end() const { return fItems.end(); }

private:
    QList<TIndexDef> fItems;
};

namespace DbValues {

// "Name" with inner quotes doubled: every identifier goes into SQL this way.
QString QuoteIdent(const QString& name);

// The stored form of a value for a field of this definition (see the top
// of this file). Accepts QString, numbers, bool, QDate, QDateTime, QTime,
// QByteArray; a double for a date field is a day number. Throws
// EConvertError when a text is no number or date for such a field.
QVariant ToStored(const TFieldDef& def, const QVariant& value);

// Text cut to size characters (0: no limit; a character outside the basic
// plane counts once and is never split) with trailing blanks removed.
QString StoredText(const QString& text, int size);

// Day numbers (days since 30-12-1899, fraction = time of day).
double DayNumber(const QDate& date);
double DayNumber(const QDateTime& dateTime);
QDateTime FromDayNumber(double dayNumber);
// The same date and time in UTC: a day number is the time on the wall clock,
// which no time zone moves (a local time in the hour skipped for summer time
// would move an hour on), and reading it needs no time-zone data.
QDateTime WallClock(double dayNumber);
QString DateText(double dayNumber);        // 'YYYY-MM-DD'
QString DateTimeText(double dayNumber);    // 'YYYY-MM-DD HH:MM:SS', rounded to the second
QString TimeText(double dayNumber);        // 'HH:MM:SS' of the fraction
// Reads 'YYYY-MM-DD', 'YYYY-MM-DD HH:MM:SS' (also with 'T'), 'HH:MM:SS' and
// 'DD-MM-YYYY'; false when the text is none of these.
bool ParseDayNumber(const QString& text, double& dayNumber);

// The readers used by fields: NULL gives "", 0, false or day 0.
QString AsString(TFieldType type, const QVariant& stored);
qint64 AsInteger(TFieldType type, const QVariant& stored);
double AsFloat(TFieldType type, const QVariant& stored);
bool AsBoolean(TFieldType type, const QVariant& stored);
double AsDateTime(TFieldType type, const QVariant& stored);

} // namespace DbValues
