#include "platform/db/DbQuery.h"

#include "platform/rtl/TextOrder.h"

#include "platform/db/DbDatabase.h"
#include "platform/rtl/Exceptions.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QSet>

#include <sqlite3.h>

namespace {

// The SQLite statement under a query, or none (another driver).
sqlite3_stmt* StatementOf(const QSqlQuery& q) {
    const QVariant v = q.result() ? q.result()->handle() : QVariant();
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3_stmt*") == 0)
        return *static_cast<sqlite3_stmt* const*>(v.constData());
    return nullptr;
}

} // namespace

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
    if (text == fParsedText && !(text.isEmpty() && !fParams.isEmpty())) return;
    const DbSql::TParsedSql parsed = DbSql::ParseParams(text);
    QList<TParam> params;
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
    fValues = {};
    fColumns = n;
    // The first row comes from the driver, which has read it already; the
    // statement still stands on it, and the rest are read from SQLite
    // directly (floats as doubles, as the driver reads them by default).
    sqlite3_stmt* statement = StatementOf(*q);
    const QSql::NumericalPrecisionPolicy precision = q->numericalPrecisionPolicy();
    if (precision != QSql::LowPrecisionDouble && precision != QSql::HighPrecision) statement = nullptr;
    if (q->next()) {
        for (int c = 0; c < n; ++c) fValues.append(q->value(c));
        if (statement && sqlite3_column_count(statement) == n) {
            int step = SQLITE_ROW;
            while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
                const qsizetype previous = fValues.size() - n;
                for (int c = 0; c < n; ++c) {
                    // a text as in the row before shares its string
                    const QVariant before = fValues[previous + c];
                    if (before.typeId() == QMetaType::QString && !before.isNull() &&
                        sqlite3_column_type(statement, c) == SQLITE_TEXT) {
                        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                        if (QAnyStringView::equal(QUtf8StringView(text, sqlite3_column_bytes(statement, c)),
                                                  *static_cast<const QString*>(before.constData()))) {
                            fValues.append(before);
                            continue;
                        }
                    }
                    fValues.append(DbSql::ColumnValue(statement, c));
                }
            }
            if (step != SQLITE_DONE) {
                const QString reason = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
                fValues = {};
                q->finish();
                throw EDatabaseError(QStringLiteral("%1: de rijen konden niet worden gelezen.\n%2").arg(DataSetName(), reason));
            }
        } else {
            while (q->next())
                for (int c = 0; c < n; ++c) fValues.append(q->value(c));
        }
    }
    q->finish();
    if (n == 0) {
        fValues = {};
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
                for (int r = 0; r < RowCount(); ++r) {
                    const QVariant& v = Value(r, c);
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
        def.Required = false;
        QString name = original;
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
    fCurrent = RowCount() == 0 ? -1 : 0;
    fBof = true;
    fEof = RowCount() == 0;
}

void TQuery::DoClose() {
    fValues = {};
    fCurrent = -1;
}

QVariant TQuery::FieldValue(int index) const {
    if (fCurrent < 0 || fCurrent >= RowCount()) return QVariant();
    return index >= 0 && index < fColumns ? Value(fCurrent, index) : QVariant();
}

QVariant TQuery::RowValue(int row, int field) const {
    if (row < 0 || row >= RowCount()) return QVariant();
    return field >= 0 && field < fColumns ? Value(row, field) : QVariant();
}

void TQuery::First() {
    CheckActive();
    fCurrent = RowCount() == 0 ? -1 : 0;
    fBof = true;
    fEof = RowCount() == 0;
    NotifyRow();
}

void TQuery::Last() {
    CheckActive();
    fCurrent = RowCount() - 1;
    fEof = true;
    fBof = RowCount() == 0;
    NotifyRow();
}

void TQuery::Next() {
    CheckActive();
    if (fEof) return;
    if (fCurrent + 1 < RowCount()) {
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
    return RowCount();
}

bool TQuery::IsEmpty() {
    return !Active() || RowCount() == 0;
}

int TQuery::RecNo() const {
    return Active() && fCurrent >= 0 ? fCurrent + 1 : 0;
}

void TQuery::SetRecNo(int recNo) {
    CheckActive();
    if (recNo < 1 || recNo > RowCount()) return;
    fCurrent = recNo - 1;
    fEof = fBof = false;
    NotifyRow();
}

bool TQuery::Locate(const QString& fields, const QVariantList& values, TLocateOptions options) {
    CheckActive();
    const QStringList names = TIndexDef(QString(), fields).FieldList();
    if (names.isEmpty() || names.size() != values.size())
        throw EDatabaseError(QStringLiteral("%1: zoekvelden en waarden passen niet bij elkaar.").arg(DataSetName()));
    QVector<TField*> fs;
    for (const QString& n : names) fs << &FieldByName(n);
    const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < RowCount(); ++r) {
        bool match = true;
        for (int i = 0; i < fs.size() && match; ++i) {
            const TField& f = *fs[i];
            const QVariant& v = Value(r, f.Index());
            const QVariant& want = values[i];
            const bool textual = f.Def().IsText() || want.typeId() == QMetaType::QString;
            if (!want.isValid() || want.isNull()) {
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
