#pragma once
// The shooter filter: a list of criteria grouped by the table they look at,
// the SQL lines built from them for the shooter list, and the filter files
// (.zqf in the filer format, .sql as plain text).
//
// The values of the criteria never enter the statement text: every value is
// a ":fvN" parameter that the shooter list binds. Field names and aliases
// come only from the selectable fields below. Dates are compared as ISO
// dates, logicals as 1/0; LIKE is case-sensitive in our database.

#include "core/filer/unit_QXFiler.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <vector>

// How a value is written into the statement.
enum TFilterDataType : int {
    fdtText = 1,
    fdtInteger = 3,
    fdtBoolean = 5,
    fdtNumber = 6,
    fdtDate = 9,
    fdtDateTime = 11,
};

class TQXFilterItem {
public:
    int MatchSign = 0;   // 0 "=", 1 "<>", 2 "<", 3 ">", 4 "<=", 5 ">=", 6 LIKE, 7 IS NULL, 8 IS NOT NULL
    int FilterType = 0;  // 0 "en" (and), 1 "of" (or)
    TQXVariant Value;
    QString FieldName;
    int DataType = fdtText;
    QString DisplayName;
};

class TQXFilterTable {
public:
    QString TableName;
    QString AliasName;
    // AliasName, or TableName when the alias is empty.
    QString EffectiveAlias() const { return AliasName.isEmpty() ? TableName : AliasName; }

    int Count() const { return int(fItems.size()); }
    TQXFilterItem* Items(int index) const { return fItems[size_t(index)].get(); }
    TQXFilterItem* Add();
    // Removes (and frees) the item; false when it is not in this table.
    bool Remove(const TQXFilterItem* item);

private:
    std::vector<std::unique_ptr<TQXFilterItem>> fItems;
};

class TQXFilterList {
public:
    int Count() const { return int(fTables.size()); }
    TQXFilterTable* Tables(int index) const { return fTables[size_t(index)].get(); }
    // The table of that name (case-insensitive); appended when missing.
    TQXFilterTable* FindTable(const QString& tableName);
    void Clear() { fTables.clear(); }
    // Every criterion, table by table in list order.
    QList<TQXFilterItem*> AllItems() const;
    // The table that holds the item (nullptr when none does).
    TQXFilterTable* TableOf(const TQXFilterItem* item) const;
    bool Remove(const TQXFilterItem* item);

private:
    std::vector<std::unique_ptr<TQXFilterTable>> fTables;
};

// How the criterion editor takes a value.
enum class TFilterInput { Digits, Text, Date };

// One field the user can filter on.
struct TFilterField {
    QString DisplayName;
    QString TableName;
    QString AliasName;
    QString FieldName;
    int DataType;
    TFilterInput Input;
    int MaxLength;        // of the text input
    bool KeyFormValue;    // the value is stored right-aligned in 8 ("%8.8s")
};

// The thirteen selectable fields, in the order the editor lists them.
const QList<TFilterField>& FilterFields();
// The field of that display name (nullptr when unknown).
const TFilterField* FilterFieldByName(const QString& displayName);

// The operator texts of the statement ("= ", ... "IS NOT NULL "); an unknown
// code gives "= ".
QString MatchSignSQL(int matchSign);
// The words of the criteria list ("gelijk aan ", ...); unknown gives the first.
QString MatchSignWords(int matchSign);
// The editor lists the operators in another order than their codes: position
// 3 ("kleiner dan en gelijk aan") is code 4 and position 4 ("groter dan") is 3.
int OperatorPositionToCode(int position);
int OperatorCodeToPosition(int code);
// The operator list of the editor, in list order.
QStringList OperatorNames();
// "en", "of".
QStringList LinkNames();

// Appends a criterion on a selectable field to the table of that field
// (the table's alias becomes the field's alias).
TQXFilterItem* AddCriterion(TQXFilterList& list, const TFilterField& field, int filterType, int matchSign,
                            const TQXVariant& value);

// Whether a value fits the field: the kind of value its input gives, a date
// within the calendar, a number or a text no longer than the input takes.
bool FilterValueFits(const TFilterField& field, const TQXVariant& value);

// The value of a criterion as the criteria list shows it.
QString FilterValueText(const TQXFilterItem& item);
// The lines of the criteria list, one per criterion.
QStringList CriteriaDisplayLines(const TQXFilterList& list);

// The statement lines of a filter and the values to bind to them.
struct TFilterSQL {
    QStringList Lines;
    QVariantMap Params;
};
// The joins to the totals tables and the WHERE clause of the criteria.
TFilterSQL BuildFilterSQL(const TQXFilterList& list);

// A filter file that names a table, alias or field other than those of the
// selectable fields, or holds a value its field cannot take (a date out of
// the calendar, a number too long for its field, a value of another kind).
class EFilterFileError : public Exception { using Exception::Exception; };

// The filter file (.zqf). Reading clears the list first; a file of another
// kind or of a newer version leaves it empty. A damaged file raises the
// filer's read error, the list keeping what was read. A file that names
// anything but the selectable fields, or holds a value out of its field's
// range, raises EFilterFileError naming the file and the criterion's line
// in the criteria list, and leaves the list as it was. A file that cannot be
// opened or created raises EFOpenError / EFCreateError.
void LoadFilterFile(TQXFilterList& list, const QString& fileName);
void SaveFilterFile(const TQXFilterList& list, const QString& fileName);

// The .sql text file: two lines of the shooter list's statement, then the
// filter lines. Loading gives the lines after the first two, with the dates
// of the previous version's files ('mm/dd/yyyy') written as the dates our
// tables hold ('yyyy-mm-dd'), so they compare as dates.
void SaveSqlFile(const QString& fileName, const QStringList& filterLines);
QStringList LoadSqlFile(const QString& fileName);

// Filter lines typed by the user run only as part of a query. Lines that
// would change data (a second statement, or a word that writes) are refused:
// false with the message to show.
bool CheckUserFilterLines(const QStringList& lines, QString& message);
