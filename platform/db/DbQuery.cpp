/*
 * Runs SQL with named parameters and keeps the whole result in memory. Opening a TQuery goes from
 * the SQL lines through SyncParams, which rebuilds the parameter list, and Bind to the database;
 * each row is then packed into TResultRows, the statement is finished and the fields are derived
 * from the result. From there on the cursor methods only move fCurrent, the row index, and keep
 * fBof and fEof beside it, while values are unpacked on demand. ExecSQL takes the same way without
 * reading rows.
 */
#include "platform/db/DbQuery.h"

#include "platform/rtl/TextOrder.h"

#include "platform/db/DbDatabase.h"
#include "platform/rtl/Exceptions.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QSet>

#include <algorithm>
#include <cstring>

#include <sqlite3.h>

namespace {

// The SQLite statement under a query, or none (another driver).
sqlite3_stmt* StatementOf(const QSqlQuery& q) {
    const QVariant v = q.result() ? q.result()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt* const*>(v.constData());
    return nullptr;
}

// Adds the row the statement stands on.
void AddStatementRow(TResultRows& rows, sqlite3_stmt* statement, int columns) {
    for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(statement, c)) {
        case SQLITE_INTEGER: rows.AddInteger(sqlite3_column_int64(statement, c)); break;
        case SQLITE_FLOAT: rows.AddFloat(sqlite3_column_double(statement, c)); break;
        case SQLITE_NULL: rows.AddNull(); break;
        case SQLITE_BLOB: {
            const char* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
            rows.AddBlob(bytes, sqlite3_column_bytes(statement, c));
            break;
        }
        default: {
            // Text is fetched before its length: sqlite3_column_bytes then counts the UTF-8 bytes.
            // The pointer lasts only until the next step, so the bytes have to be copied.
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            rows.AddText(text, sqlite3_column_bytes(statement, c));
        }
        }
    }
    rows.EndRow();
}

// The byte stored in front of each value, from which Value knows how to read the rest.
enum : char { kNull, kInteger, kFloat, kText, kBlob };

} // namespace

// ================================================================ TResultRows

void TResultRows::Clear(int columnCount) {
    fColumns = columnCount;
    fStarts.clear();
    fValues.clear();
    fBlocks.clear();
    fBlockSize = fBlockUsed = 0;
    // Assigning an empty vector gives its memory back, which clear() would keep. The pointers in
    // it went stale when the blocks were freed above.
    fRows = std::vector<const char*>();
}

// Collects one value of the row being built: its start, its kind byte, then its bytes. No length
// is stored, as the next value's start gives it.
void TResultRows::Add(char kind, const void* bytes, size_t size) {
    fStarts.push_back(quint32(fValues.size()));
    fValues.push_back(kind);
    const char* begin = static_cast<const char*>(bytes);
    fValues.insert(fValues.end(), begin, begin + size);
}

void TResultRows::EndRow() {
    // blocks of 64 KB are taken from the heap as they are (a block that grew
    // would be copied, and a very large one mapped anew each time)
    constexpr size_t kBlock = 64 * 1024;
    // A finished row is a header of starts, one more than there are columns, followed by the
    // values. For the integer 5 and the text ab, fStarts is 0 and 9 and fValues has 12 bytes; the
    // header is 12 bytes, so the stored starts are 12 and 21, with 24 as the end.
    const size_t header = (fStarts.size() + 1) * sizeof(quint32);
    const size_t size = header + fValues.size();
    // A row never crosses blocks and a block never moves, so the pointers in fRows hold until
    // Clear. A row over 64 KB gets a block of its exact size. Rounding up below can put fBlockUsed
    // a few bytes past fBlockSize, which simply makes the next row start a new block.
    if (fBlocks.empty() || fBlockUsed + size > fBlockSize) {
        fBlockSize = std::max(kBlock, size);
        fBlocks.emplace_back(new char[fBlockSize]);
        fBlockUsed = 0;
    }
    char* row = fBlocks.back().get() + fBlockUsed;
    // the starts count from the row's beginning, the header included
    for (size_t i = 0; i <= fStarts.size(); ++i) {
        const quint32 start = quint32(header + (i < fStarts.size() ? fStarts[i] : fValues.size()));
        std::memcpy(row + i * sizeof start, &start, sizeof start);
    }
    if (!fValues.empty()) std::memcpy(row + header, fValues.data(), fValues.size());
    // the next row starts aligned, for the header's numbers
    fBlockUsed += (size + alignof(quint32) - 1) / alignof(quint32) * alignof(quint32);
    fRows.push_back(row);
    fStarts.clear();
    fValues.clear();
}

void TResultRows::AddNull() { Add(kNull, nullptr, 0); }
void TResultRows::AddInteger(qint64 value) { Add(kInteger, &value, sizeof value); }
void TResultRows::AddFloat(double value) { Add(kFloat, &value, sizeof value); }
void TResultRows::AddText(const char* utf8, qsizetype bytes) { Add(kText, utf8, size_t(bytes)); }
void TResultRows::AddBlob(const char* bytes, qsizetype size) { Add(kBlob, bytes, size_t(size)); }

// For rows read through the driver. Types without a kind of their own, a bool or a date among
// them, are stored as their text.
void TResultRows::Add(const QVariant& value) {
    if (value.isNull()) return AddNull();
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return AddInteger(value.toLongLong());
    case QMetaType::Double: return AddFloat(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return AddBlob(bytes.constData(), bytes.size());
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return AddText(text.constData(), text.size());
    }
    }
}

QVariant TResultRows::Value(int row, int column) const {
    // No such row or column gives an invalid QVariant, while a stored NULL gives a valid one that
    // is null and of type QString; isNull is true for both.
    if (row < 0 || column < 0 || column >= fColumns) return QVariant();
    if (size_t(row) >= fRows.size()) return QVariant();
    const char* values = fRows[size_t(row)];
    quint32 start, end;
    std::memcpy(&start, values + size_t(column) * sizeof start, sizeof start);
    std::memcpy(&end, values + size_t(column + 1) * sizeof end, sizeof end);
    const char kind = values[start];
    const char* bytes = values + start + 1;
    // The kind byte is not part of the value: with starts 21 and 24, the text is 2 bytes long.
    const qsizetype size = qsizetype(end - start - 1);
    // the values as Qt's SQLite driver gives them (DbSql::ColumnValue)
    switch (kind) {
    case kInteger: {
        qint64 value;
        std::memcpy(&value, bytes, sizeof value);
        return QVariant(value);
    }
    case kFloat: {
        double value;
        std::memcpy(&value, bytes, sizeof value);
        return QVariant(value);
    }
    case kText: return QVariant(QString::fromUtf8(bytes, size));
    case kBlob: return QVariant(QByteArray(bytes, size));
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

// ================================================================ TParam

void TParam::SetValue(const QVariant& value) {
    fValue = DbSql::BindValue(value);
    fBound = true;
}

void TParam::SetAsDateTime(double dayNumber) {
    fValue = dayNumber == 0 ? QVariant() : QVariant(DbValues::DateTimeText(dayNumber));
    fBound = true;
}

void TParam::SetAsDate(double dayNumber) {
    fValue = dayNumber == 0 ? QVariant() : QVariant(DbValues::DateText(dayNumber));
    fBound = true;
}

// The parameter now counts as bound, to NULL; one never given a value makes Bind raise an error.
void TParam::Clear() {
    fValue = QVariant();
    fBound = true;
}

// ================================================================ TQuery

TQuery::TQuery(QObject* parent) : TDataSet(parent) {}

TQuery::~TQuery() {
    try {
        Close();
    } catch (...) {
    }
}

QString TQuery::DataSetName() const {
    return objectName().isEmpty() ? QStringLiteral("Query") : QStringLiteral("Query '%1'").arg(objectName());
}

void TQuery::SetSQL(const QStringList& lines) {
    Close();
    fSql = lines;
}

void TQuery::SyncParams() {
    const QString text = fSql.join(QLatin1Char('\n'));
    // Unchanged text needs no new parse. An empty text with parameters still in the list is parsed
    // again, so that they do not linger.
    if (text == fParsedText && !(text.isEmpty() && !fParams.isEmpty())) return;
    const DbSql::TParsedSql parsed = DbSql::ParseParams(text);
    QList<TParam> params;
    // parsed.Names has an entry for each place in the statement, while fParams has one per name: A
    // = :x OR B = :X gives two names and a single parameter.
    for (const QString& name : parsed.Names) {
        bool seen = false;
        for (const TParam& p : params)
            if (p.Name().compare(name, Qt::CaseInsensitive) == 0) seen = true;
        if (seen) continue;
        TParam param(name);
        // a parameter of the same name keeps its value
        for (const TParam& old : fParams)
            if (old.Name().compare(name, Qt::CaseInsensitive) == 0) param = old;
        params << param;
    }
    // References handed out by Params or ParamByName go stale here, so fetch them after changing
    // the SQL, not before.
    fParams = params;
    fParsedText = text;
}

QList<TParam>& TQuery::Params() {
    SyncParams();
    return fParams;
}

TParam& TQuery::ParamByName(const QString& name) {
    SyncParams();
    QString n = name;
    if (n.startsWith(QLatin1Char(':'))) n.remove(0, 1);
    for (TParam& p : fParams)
        if (p.Name().compare(n, Qt::CaseInsensitive) == 0) return p;
    throw EDatabaseError(QStringLiteral("%1: parameter '%2' niet gevonden.").arg(DataSetName(), name));
}

void TQuery::Bind(QSqlQuery& q, const QStringList& names) {
    // Values go in by position, so a name used twice is bound twice from the same parameter. An
    // unbound parameter is an error instead of a silent NULL.
    for (int i = 0; i < names.size(); ++i) {
        const TParam& p = ParamByName(names[i]);
        if (!p.Bound())
            throw EDatabaseError(QStringLiteral("%1: geen waarde voor parameter '%2'.").arg(DataSetName(), p.Name()));
        q.bindValue(i, p.Value());
    }
}

void TQuery::Prepare() {
    if (!fDatabase) throw EDatabaseError(QStringLiteral("%1: er is geen database opgegeven.").arg(DataSetName()));
    if (!fDatabase->Connected()) fDatabase->Open();
    SyncParams();
    fDatabase->PrepareOnce(DbSql::ParseParams(fParsedText).Sql);
}

int TQuery::ExecSQL() {
    Close();
    if (!fDatabase) throw EDatabaseError(QStringLiteral("%1: er is geen database opgegeven.").arg(DataSetName()));
    if (!fDatabase->Connected()) fDatabase->Open();
    SyncParams();
    const DbSql::TParsedSql parsed = DbSql::ParseParams(fParsedText);
    auto q = fDatabase->PrepareOnce(parsed.Sql);
    Bind(*q, parsed.Names);
    TDatabase::Exec(*q);
    fRowsAffected = q->numRowsAffected();
    q->finish();
    return fRowsAffected;
}

void TQuery::DoOpen() {
    SyncParams();
    if (fParsedText.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("%1: er is geen SQL-opdracht opgegeven.").arg(DataSetName()));
    const DbSql::TParsedSql parsed = DbSql::ParseParams(fParsedText);
    auto q = fDatabase->PrepareOnce(parsed.Sql);
    Bind(*q, parsed.Names);
    TDatabase::Exec(*q);
    const QSqlRecord record = q->record();
    const int n = record.count();
    fRows.Clear(n);
    // The rows are read from SQLite directly (floats as doubles, as the
    // driver reads them by default); the statement stands on the first row,
    // which the driver has read already.
    sqlite3_stmt* statement = StatementOf(*q);
    // The integer policies make the driver turn floats into whole numbers, which a direct read
    // would not; the rows then come through value() instead.
    const QSql::NumericalPrecisionPolicy precision = q->numericalPrecisionPolicy();
    if (precision != QSql::LowPrecisionDouble && precision != QSql::HighPrecision) statement = nullptr;
    if (q->next()) {
        if (statement && sqlite3_column_count(statement) == n) {
            int step = SQLITE_ROW;
            do
                AddStatementRow(fRows, statement, n);
            while ((step = sqlite3_step(statement)) == SQLITE_ROW);
            if (step != SQLITE_DONE) {
                sqlite3* handle = sqlite3_db_handle(statement);
                // Message and code are taken before finish resets the statement, and the rows read
                // so far are dropped, so a failed open leaves no partial result.
                const QString engine = QString::fromUtf8(sqlite3_errmsg(handle));
                const int code = sqlite3_errcode(handle);
                fRows.Clear(n);
                q->finish();
                throw EDatabaseError(DbSql::ErrorText(
                    QStringLiteral("%1: de rijen konden niet worden gelezen.").arg(DataSetName()), code, engine));
            }
        } else {
            do
            {
                for (int c = 0; c < n; ++c) fRows.Add(q->value(c));
                fRows.EndRow();
            } while (q->next());
        }
    }
    // A query left unfinished would keep its read lock on the database for as long as the dataset
    // is open.
    q->finish();
    // No columns means the statement was no query; it has been executed by this point all the
    // same.
    if (n == 0) {
        fRows.Clear();
        throw EDatabaseError(QStringLiteral("%1: de opdracht geeft geen rijen terug.").arg(DataSetName()));
    }

    // fields: the declared type of a table column where the result names one
    QHash<QString, TFieldDefs> tables;
    TFieldDefs defs;
    QSet<QString> used;
    for (int c = 0; c < n; ++c) {
        const QSqlField f = record.field(c);
        const QString original = f.name();
        TFieldDef def;
        const QString table = f.tableName();
        if (!table.isEmpty()) {
            if (!tables.contains(table.toLower())) {
                try {
                    tables.insert(table.toLower(), fDatabase->ReadFieldDefs(table));
                } catch (const EDatabaseError&) {
                    tables.insert(table.toLower(), TFieldDefs());
                }
            }
            // The lookup goes by the result's column name, so an alias usually finds nothing and
            // the driver's type decides below.
            if (const TFieldDef* d = tables[table.toLower()].Find(original)) def = *d;
        }
        if (def.DataType == TFieldType::ftUnknown) {
            switch (f.metaType().id()) {
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
                def.DataType = TFieldType::ftInteger;
                break;
            case QMetaType::Double: def.DataType = TFieldType::ftFloat; break;
            case QMetaType::Bool: def.DataType = TFieldType::ftBoolean; break;
            case QMetaType::QByteArray: def.DataType = TFieldType::ftBlob; break;
            default: {
                // no declared type: judge by the values
                TFieldType t = TFieldType::ftString;
                // The first value that is not NULL decides: NULL, NULL, 3.5 makes a float field. A
                // column of nothing but NULL stays a string.
                for (int r = 0; r < fRows.Count(); ++r) {
                    const QVariant v = fRows.Value(r, c);
                    if (v.isNull()) continue;
                    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) t = TFieldType::ftInteger;
                    else if (v.typeId() == QMetaType::Double) t = TFieldType::ftFloat;
                    else if (v.typeId() == QMetaType::QByteArray) t = TFieldType::ftBlob;
                    break;
                }
                def.DataType = t;
            }
            }
            def.Size = 0;
        }
        // An outer join can give NULL even where the table forbids it.
        def.Required = false;
        QString name = original;
        // Field names must differ for a lookup by name: three columns Id become Id, Id_1 and Id_2.
        // A suffix already in use is passed over.
        if (used.contains(name.toLower())) {
            int k = 1;
            while (used.contains(QStringLiteral("%1_%2").arg(original).arg(k).toLower())) ++k;
            name = QStringLiteral("%1_%2").arg(original).arg(k);
        }
        used.insert(name.toLower());
        def.Name = name;
        defs.Add(def);
    }
    SetupFields(defs);
    fState = TDataSetState::dsBrowse;
    fCurrent = fRows.IsEmpty() ? -1 : 0;
    fBof = true;
    fEof = fRows.IsEmpty();
}

void TQuery::DoClose() {
    fRows.Clear();
    fCurrent = -1;
}

QVariant TQuery::FieldValue(int index) const {
    return fCurrent < 0 ? QVariant() : fRows.Value(fCurrent, index);
}

QVariant TQuery::RowValue(int row, int field) const {
    return fRows.Value(row, field);
}

void TQuery::First() {
    CheckActive();
    fCurrent = fRows.IsEmpty() ? -1 : 0;
    fBof = true;
    fEof = fRows.IsEmpty();
    NotifyRow();
}

void TQuery::Last() {
    CheckActive();
    fCurrent = int(fRows.Count()) - 1;
    fEof = true;
    fBof = fRows.IsEmpty();
    NotifyRow();
}

// fEof is set here only by a step beyond the last row, and the cursor stays there without a
// notification. With 3 rows, the third Next after First sets it, so a loop until fEof sees all of
// them. Prior mirrors this with fBof.
void TQuery::Next() {
    CheckActive();
    if (fEof) return;
    if (fCurrent + 1 < fRows.Count()) {
        ++fCurrent;
        fBof = false;
        NotifyRow();
    } else {
        fEof = true;
    }
}

void TQuery::Prior() {
    CheckActive();
    if (fBof) return;
    if (fCurrent > 0) {
        --fCurrent;
        fEof = false;
        NotifyRow();
    } else {
        fBof = true;
    }
}

int TQuery::RecordCount() {
    CheckActive();
    return int(fRows.Count());
}

bool TQuery::IsEmpty() {
    return !Active() || fRows.IsEmpty();
}

int TQuery::RecNo() const {
    return Active() && fCurrent >= 0 ? fCurrent + 1 : 0;
}

// Counts from 1; a number out of range leaves the cursor alone. Both flags are cleared even on the
// first or last row, so Next on the last row still has to run once to set fEof.
void TQuery::SetRecNo(int recNo) {
    CheckActive();
    if (recNo < 1 || recNo > fRows.Count()) return;
    fCurrent = recNo - 1;
    fEof = fBof = false;
    NotifyRow();
}

// Tries the rows in order from the first, wherever the cursor is, and stops at the first in which
// each field matches. Without a match the cursor does not move and NotifyRow is not called.
bool TQuery::Locate(const QString& fields, const QVariantList& values, TLocateOptions options) {
    CheckActive();
    const QStringList names = TIndexDef(QString(), fields).FieldList();
    if (names.isEmpty() || names.size() != values.size())
        throw EDatabaseError(QStringLiteral("%1: zoekvelden en waarden passen niet bij elkaar.").arg(DataSetName()));
    QVector<TField*> fs;
    for (const QString& n : names) fs << &FieldByName(n);
    const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < fRows.Count(); ++r) {
        bool match = true;
        for (int i = 0; i < fs.size() && match; ++i) {
            const TField& f = *fs[i];
            const QVariant v = fRows.Value(r, f.Index());
            const QVariant& want = values[i];
            // A text on either side makes it a comparison of texts: a numeric field sought with a
            // string is turned into text first.
            const bool textual = f.Def().IsText() || want.typeId() == QMetaType::QString;
            if (!want.isValid() || want.isNull()) {
                // Looking for NULL also finds empty text in a text field.
                match = v.isNull() || (f.Def().IsText() && v.toString().isEmpty());
            } else if (textual) {
                QString have = DbValues::AsString(f.DataType(), v);
                if (options & loIgnoreLeadingBlanks) {
                    qsizetype blanks = 0;
                    while (blanks < have.size() && have[blanks] == QLatin1Char(' ')) ++blanks;
                    have.remove(0, blanks);
                }
                const QString text = want.toString();
                if (cs == Qt::CaseInsensitive)
                    // as the lists sort: case and accents aside
                    match = (options & loPartialKey) ? rtl::StartsWithSortText(have, text)
                                                     : rtl::SortFolded(have) == rtl::SortFolded(text);
                else
                    match = (options & loPartialKey) ? have.startsWith(text) : have == text;
            } else {
                // Numbers compare as doubles. A stored NULL never matches here, and a value whose
                // conversion raises an Exception is a mismatch, not an error.
                try {
                    match = !v.isNull() && DbValues::AsFloat(f.DataType(), v) == want.toDouble();
                } catch (const Exception&) {
                    match = false;
                }
            }
        }
        if (match) {
            fCurrent = r;
            fEof = fBof = false;
            NotifyRow();
            return true;
        }
    }
    return false;
}
