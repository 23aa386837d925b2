#include "DbQuery.h"

#include "DbDatabase.h"
#include "Exceptions.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

// ================================================================ TParam

void TParam::SetValue(const QVariant& value) {
    value_ = DbSql::BindValue(value);
    bound_ = true;
}

void TParam::SetAsDateTime(double dayNumber) {
    value_ = dayNumber == 0 ? QVariant() : QVariant(DbValues::DateTimeText(dayNumber));
    bound_ = true;
}

void TParam::SetAsDate(double dayNumber) {
    value_ = dayNumber == 0 ? QVariant() : QVariant(DbValues::DateText(dayNumber));
    bound_ = true;
}

void TParam::Clear() {
    value_ = QVariant();
    bound_ = true;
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
    sql_ = lines;
}

void TQuery::SyncParams() {
    const QString text = sql_.join(QLatin1Char('\n'));
    if (text == parsedText_ && !(text.isEmpty() && !params_.isEmpty())) return;
    const DbSql::TParsedSql parsed = DbSql::ParseParams(text);
    QList<TParam> params;
    for (const QString& name : parsed.Names) {
        bool seen = false;
        for (const TParam& p : params)
            if (p.Name().compare(name, Qt::CaseInsensitive) == 0) seen = true;
        if (seen) continue;
        TParam param(name);
        // a parameter of the same name keeps its value
        for (const TParam& old : params_)
            if (old.Name().compare(name, Qt::CaseInsensitive) == 0) param = old;
        params << param;
    }
    params_ = params;
    parsedText_ = text;
}

QList<TParam>& TQuery::Params() {
    SyncParams();
    return params_;
}

TParam& TQuery::ParamByName(const QString& name) {
    SyncParams();
    QString n = name;
    if (n.startsWith(QLatin1Char(':'))) n.remove(0, 1);
    for (TParam& p : params_)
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
    if (!database_) throw EDatabaseError(QStringLiteral("%1: er is geen database opgegeven.").arg(DataSetName()));
    if (!database_->Connected()) database_->Open();
    SyncParams();
    database_->PrepareOnce(DbSql::ParseParams(parsedText_).Sql);
}

int TQuery::ExecSQL() {
    Close();
    if (!database_) throw EDatabaseError(QStringLiteral("%1: er is geen database opgegeven.").arg(DataSetName()));
    if (!database_->Connected()) database_->Open();
    SyncParams();
    const DbSql::TParsedSql parsed = DbSql::ParseParams(parsedText_);
    auto q = database_->PrepareOnce(parsed.Sql);
    Bind(*q, parsed.Names);
    TDatabase::Exec(*q);
    rowsAffected_ = q->numRowsAffected();
    q->finish();
    return rowsAffected_;
}

void TQuery::DoOpen() {
    SyncParams();
    if (parsedText_.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("%1: er is geen SQL-opdracht opgegeven.").arg(DataSetName()));
    const DbSql::TParsedSql parsed = DbSql::ParseParams(parsedText_);
    auto q = database_->PrepareOnce(parsed.Sql);
    Bind(*q, parsed.Names);
    TDatabase::Exec(*q);
    const QSqlRecord record = q->record();
    const int n = record.count();
    rows_.clear();
    while (q->next()) {
        QVector<QVariant> row(n);
        for (int c = 0; c < n; ++c) row[c] = q->value(c);
        rows_.append(row);
    }
    q->finish();
    if (n == 0) {
        rows_.clear();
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
                    tables.insert(table.toLower(), database_->ReadFieldDefs(table));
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
                for (const auto& row : rows_) {
                    const QVariant& v = row[c];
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
    state_ = TDataSetState::dsBrowse;
    current_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
}

void TQuery::DoClose() {
    rows_.clear();
    current_ = -1;
}

QVariant TQuery::FieldValue(int index) const {
    if (current_ < 0 || current_ >= rows_.size()) return QVariant();
    const auto& row = rows_[current_];
    return index >= 0 && index < row.size() ? row[index] : QVariant();
}

QVariant TQuery::RowValue(int row, int field) const {
    if (row < 0 || row >= rows_.size()) return QVariant();
    return field >= 0 && field < rows_[row].size() ? rows_[row][field] : QVariant();
}

void TQuery::First() {
    CheckActive();
    current_ = rows_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.isEmpty();
    NotifyRow();
}

void TQuery::Last() {
    CheckActive();
    current_ = int(rows_.size()) - 1;
    eof_ = true;
    bof_ = rows_.isEmpty();
    NotifyRow();
}

void TQuery::Next() {
    CheckActive();
    if (eof_) return;
    if (current_ + 1 < rows_.size()) {
        ++current_;
        bof_ = false;
        NotifyRow();
    } else {
        eof_ = true;
    }
}

void TQuery::Prior() {
    CheckActive();
    if (bof_) return;
    if (current_ > 0) {
        --current_;
        eof_ = false;
        NotifyRow();
    } else {
        bof_ = true;
    }
}

int TQuery::RecordCount() {
    CheckActive();
    return int(rows_.size());
}

bool TQuery::IsEmpty() {
    return !Active() || rows_.isEmpty();
}

int TQuery::RecNo() const {
    return Active() && current_ >= 0 ? current_ + 1 : 0;
}

void TQuery::SetRecNo(int recNo) {
    CheckActive();
    if (recNo < 1 || recNo > rows_.size()) return;
    current_ = recNo - 1;
    eof_ = bof_ = false;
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
    for (int r = 0; r < rows_.size(); ++r) {
        bool match = true;
        for (int i = 0; i < fs.size() && match; ++i) {
            const TField& f = *fs[i];
            const QVariant& v = rows_[r][f.Index()];
            const QVariant& want = values[i];
            const bool textual = f.Def().IsText() || want.typeId() == QMetaType::QString;
            if (!want.isValid() || want.isNull()) {
                match = v.isNull() || (f.Def().IsText() && v.toString().isEmpty());
            } else if (textual) {
                const QString have = DbValues::AsString(f.DataType(), v);
                const QString text = want.toString();
                match = (options & loPartialKey) ? have.startsWith(text, cs) : have.compare(text, cs) == 0;
            } else {
                try {
                    match = !v.isNull() && DbValues::AsFloat(f.DataType(), v) == want.toDouble();
                } catch (const Exception&) {
                    match = false;
                }
            }
        }
        if (match) {
            current_ = r;
            eof_ = bof_ = false;
            NotifyRow();
            return true;
        }
    }
    return false;
}
