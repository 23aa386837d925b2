#include "DbTable.h"

#include "DbDatabase.h"
#include "Exceptions.h"

#include <QSqlQuery>

using DbValues::QuoteIdent;

TTable::TTable(QObject* parent) : TDataSet(parent) {}

TTable::~TTable() {
    // Close here: the virtual DoClose is gone once the base destructor runs.
    try {
        Close();
    } catch (...) {
    }
}

QString TTable::DataSetName() const {
    return QStringLiteral("Tabel '%1'").arg(tableName_);
}

void TTable::SetTableName(const QString& name) {
    if (name == tableName_) return;
    Close();
    tableName_ = name;
}

namespace {
TDatabase& OpenDb(TDatabase* db, const QString& what) {
    if (!db) throw EDatabaseError(QStringLiteral("%1: er is geen database opgegeven.").arg(what));
    if (!db->Connected()) db->Open();
    return *db;
}
} // namespace

void TTable::CreateTable() {
    Close();
    OpenDb(database_, DataSetName()).CreateTable(tableName_, fieldDefs_, indexDefs_);
}

bool TTable::Exists() {
    return OpenDb(database_, DataSetName()).TableExists(tableName_);
}

void TTable::DeleteTable() {
    Close();
    if (!OpenDb(database_, DataSetName()).DropTable(tableName_))
        throw EDatabaseError(QStringLiteral("Tabel '%1' bestaat niet.").arg(tableName_));
}

void TTable::RenameTable(const QString& newName) {
    Close();
    OpenDb(database_, DataSetName()).RenameTable(tableName_, newName);
    tableName_ = newName;
}

void TTable::EmptyTable() {
    if (Active()) CheckBrowseMode();
    OpenDb(database_, DataSetName()).EmptyTable(tableName_);
}

// ---------------------------------------------------------------- open/close

void TTable::DoOpen() {
    TDatabase& db = OpenDb(database_, DataSetName());
    if (tableName_.isEmpty()) throw EDatabaseError(QStringLiteral("Er is geen tabelnaam opgegeven."));
    if (!db.TableExists(tableName_))
        throw EDatabaseError(QStringLiteral("Tabel '%1' bestaat niet.").arg(tableName_));
    TFieldDefs fields = db.ReadFieldDefs(tableName_);
    TIndexDefs indexes = db.ReadIndexDefs(tableName_);
    if (indexFieldNames_.isEmpty() && !indexName_.isEmpty() && !indexes.Find(indexName_))
        throw EDatabaseError(QStringLiteral("Index '%1' bestaat niet in tabel '%2'.").arg(indexName_, tableName_));
    fieldDefs_ = fields;
    indexDefs_ = indexes;
    SetupFields(fieldDefs_);
    BuildOrder();
    QStringList cols{QStringLiteral("rowid")};
    hasAutoInc_ = false;
    for (const TFieldDef& f : fieldDefs_) {
        cols << QuoteIdent(f.Name);
        hasAutoInc_ = hasAutoInc_ || f.DataType == TFieldType::ftAutoInc;
    }
    selectList_ = cols.join(QStringLiteral(", "));
    buffer_ = QVector<QVariant>(fieldDefs_.Count());
    changed_ = QVector<bool>(fieldDefs_.Count(), false);
    state_ = TDataSetState::dsBrowse;
    try {
        First();
    } catch (...) {
        state_ = TDataSetState::dsInactive;
        throw;
    }
}

void TTable::DoClose() {
    buffer_.clear();
    saved_.clear();
    changed_.clear();
    order_.clear();
    hasRow_ = false;
    modified_ = false;
    rowId_ = 0;
}

void TTable::CloseIfOnTable(const QString& table) {
    if (Active() && tableName_.compare(table, Qt::CaseInsensitive) == 0) Close();
}

void TTable::RefreshIfOnTable(const QString& table) {
    if (Active() && tableName_.compare(table, Qt::CaseInsensitive) == 0) {
        if (state_ != TDataSetState::dsBrowse) Cancel();
        Refresh();
    }
}

void TTable::AfterRollback() {
    if (!Active()) return;
    try {
        if (state_ != TDataSetState::dsBrowse) Cancel();
        Refresh();
    } catch (...) {
    }
}

// ---------------------------------------------------------------- order

const TIndexDef* TTable::CurrentIndex() const {
    if (!indexFieldNames_.isEmpty()) return nullptr;
    return indexDefs_.Find(indexName_);
}

QStringList TTable::IndexFields() const {
    if (!indexFieldNames_.isEmpty())
        return TIndexDef(QString(), indexFieldNames_).FieldList();
    const TIndexDef* ix = CurrentIndex();
    return ix ? ix->FieldList() : QStringList();
}

void TTable::BuildOrder() {
    QVector<OrderCol> order;
    const TIndexDef* ix = CurrentIndex();
    const bool desc = ix && ix->Descending();
    const bool nocase = ix && ix->CaseInsensitive();
    for (const QString& name : IndexFields()) {
        const int f = fieldDefs_.IndexOf(name);
        if (f < 0)
            throw EDatabaseError(QStringLiteral("Indexveld '%1' bestaat niet in tabel '%2'.").arg(name, tableName_));
        QString sql = QuoteIdent(fieldDefs_[f].Name);
        if (nocase) sql += QStringLiteral(" COLLATE NOCASE");
        order.append({sql, f, desc, fieldDefs_[f].IsText()});
    }
    order.append({QStringLiteral("rowid"), -1, false, false});
    order_ = order;
}

void TTable::SetIndexName(const QString& name) {
    if (!Active()) {
        indexName_ = name;
        indexFieldNames_.clear();
        return;
    }
    if (!indexDefs_.Find(name))
        throw EDatabaseError(QStringLiteral("Index '%1' bestaat niet in tabel '%2'.").arg(name, tableName_));
    if (name == indexName_ && indexFieldNames_.isEmpty()) return;
    CheckBrowseMode();
    indexName_ = name;
    indexFieldNames_.clear();
    rangeStart_.clear();
    rangeEnd_.clear();
    BuildOrder();
    NotifyChanged();
}

void TTable::SetIndexFieldNames(const QString& fields) {
    if (!Active()) {
        indexFieldNames_ = fields;
        if (!fields.isEmpty()) indexName_.clear();
        return;
    }
    for (const QString& f : TIndexDef(QString(), fields).FieldList())
        if (fieldDefs_.IndexOf(f) < 0)
            throw EDatabaseError(QStringLiteral("Indexveld '%1' bestaat niet in tabel '%2'.").arg(f, tableName_));
    CheckBrowseMode();
    indexFieldNames_ = fields;
    if (!fields.isEmpty()) indexName_.clear();
    rangeStart_.clear();
    rangeEnd_.clear();
    BuildOrder();
    NotifyChanged();
}

// ---------------------------------------------------------------- statements

QString TTable::EqualSql(const OrderCol& col, const QVariant& value, QVariantList& binds, bool emptyMatchesNull) const {
    if (!value.isValid() || value.isNull()) return col.Sql + QStringLiteral(" IS NULL");
    binds << value;
    if (emptyMatchesNull && col.IsText && value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QStringLiteral("(%1 = ? OR %1 IS NULL)").arg(col.Sql);
    return col.Sql + QStringLiteral(" = ?");
}

TTable::Condition TTable::ExtraConditions() const {
    Condition c;
    QStringList parts;
    for (const TFilterTerm& t : filter_) {
        const int f = fieldDefs_.IndexOf(t.Field);
        if (f < 0) throw EDatabaseError(QStringLiteral("%1: veld '%2' niet gevonden.").arg(DataSetName(), t.Field));
        const OrderCol col{QuoteIdent(fieldDefs_[f].Name), f, false, fieldDefs_[f].IsText()};
        parts << EqualSql(col, DbValues::ToStored(fieldDefs_[f], t.Value), c.Values, true);
    }
    if (!rangeStart_.isEmpty()) {
        const int n = int(rangeStart_.size());
        bool same = rangeEnd_.size() == rangeStart_.size();
        QVariantList lo, hi;
        for (int i = 0; i < n; ++i) {
            lo << StoredKeyValue(i, rangeStart_[i]);
            hi << StoredKeyValue(i, i < rangeEnd_.size() ? rangeEnd_[i] : QVariant());
            same = same && lo[i] == hi[i];
        }
        if (same) {
            for (int i = 0; i < n; ++i) parts << EqualSql(order_[i], lo[i], c.Values, false);
        } else {
            QStringList cols, marks;
            for (int i = 0; i < n; ++i) {
                cols << order_[i].Sql;
                marks << QStringLiteral("?");
            }
            const QString vec = QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
            const QString qs = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
            const bool desc = order_[0].Desc;
            parts << vec + (desc ? QStringLiteral(" <= ") : QStringLiteral(" >= ")) + qs;
            parts << vec + (desc ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) + qs;
            c.Values << lo << hi;
        }
    }
    c.Sql = parts.join(QStringLiteral(" AND "));
    return c;
}

QVariant TTable::StoredKeyValue(int orderIndex, const QVariant& value) const {
    const int f = order_[orderIndex].Field;
    if (f < 0) return QVariant(value.toLongLong());
    return DbValues::ToStored(fieldDefs_[f], value);
}

QVector<QVector<QVariant>> TTable::Select(const QString& where, const QVariantList& binds, const QString& orderBy,
                                         int limit) {
    QString sql = QStringLiteral("SELECT ") + selectList_ + QStringLiteral(" FROM ") + QuoteIdent(tableName_);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    sql += QStringLiteral(" LIMIT ?");
    auto q = database_->Prepared(sql);
    int i = 0;
    for (const QVariant& v : binds) q->bindValue(i++, v);
    q->bindValue(i, limit);
    TDatabase::Exec(*q, tableName_);
    QVector<QVector<QVariant>> rows;
    const int n = fieldDefs_.Count() + 1;
    while (q->next()) {
        QVector<QVariant> row(n);
        for (int c = 0; c < n; ++c) row[c] = q->value(c);
        rows.append(row);
    }
    q->finish();
    return rows;
}

QVector<QVector<QVariant>> TTable::Probe(const QVector<QVariant>& key, int n, bool forward, bool inclusive, int limit,
                                        bool equalOnly) {
    const Condition extra = ExtraConditions();
    QStringList orderParts;
    for (const OrderCol& col : order_) {
        const bool walkAsc = forward != col.Desc;
        orderParts << col.Sql + (walkAsc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    const QString orderBy = orderParts.join(QStringLiteral(", "));
    QVector<QVector<QVariant>> out;
    // one level: the extra conditions, equal leading fields and one more condition
    auto run = [&](int equalCount, const QString& last, const QVariantList& lastBinds, bool emptyMatchesNull) {
        QStringList parts;
        QVariantList binds = extra.Values;
        if (!extra.Sql.isEmpty()) parts << extra.Sql;
        for (int i = 0; i < equalCount; ++i) parts << EqualSql(order_[i], key[i], binds, emptyMatchesNull);
        if (!last.isEmpty()) {
            parts << last;
            binds << lastBinds;
        }
        out += Select(parts.join(QStringLiteral(" AND ")), binds, orderBy, limit - int(out.size()));
        return out.size() >= limit;
    };
    if (inclusive || equalOnly) {
        if (run(n, QString(), {}, equalOnly)) return out;
        if (equalOnly) return out;
    }
    // then the rows after the key: deepest level first, each level in order
    for (int level = n - 1; level >= 0; --level) {
        const OrderCol& col = order_[level];
        const QVariant& v = key[level];
        const bool walkAsc = forward != col.Desc;
        const bool isNull = !v.isValid() || v.isNull();
        // NULL sorts before every value
        if (walkAsc) {
            if (isNull) {
                if (run(level, col.Sql + QStringLiteral(" IS NOT NULL"), {}, false)) return out;
            } else {
                if (run(level, col.Sql + QStringLiteral(" > ?"), {v}, false)) return out;
            }
        } else if (!isNull) {
            if (run(level, col.Sql + QStringLiteral(" < ?"), {v}, false)) return out;
            if (run(level, col.Sql + QStringLiteral(" IS NULL"), {}, false)) return out;
        }
    }
    return out;
}

bool TTable::ReadRowId(qint64 rowId, bool withConditions) {
    QString where = QStringLiteral("rowid = ?");
    QVariantList binds{rowId};
    if (withConditions) {
        const Condition extra = ExtraConditions();
        if (!extra.Sql.isEmpty()) {
            where += QStringLiteral(" AND ") + extra.Sql;
            binds << extra.Values;
        }
    }
    const auto rows = Select(where, binds, QString(), 1);
    if (rows.isEmpty()) return false;
    Load(rows.first());
    return true;
}

void TTable::Load(const QVector<QVariant>& row) {
    rowId_ = row[0].toLongLong();
    buffer_ = row.mid(1);
    hasRow_ = true;
}

void TTable::SetNoRow() {
    hasRow_ = false;
    rowId_ = 0;
    buffer_ = QVector<QVariant>(fieldDefs_.Count());
    eof_ = bof_ = true;
}

QVector<QVariant> TTable::CurrentKey() const {
    QVector<QVariant> key;
    key.reserve(order_.size());
    for (const OrderCol& col : order_) key << (col.Field < 0 ? QVariant(rowId_) : buffer_[col.Field]);
    return key;
}

// ---------------------------------------------------------------- moving

void TTable::CheckBrowseMode() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        if (modified_) Post();
        else Cancel();
    }
}

void TTable::First() {
    CheckBrowseMode();
    const auto rows = Probe({}, 0, true, true, 1);
    if (rows.isEmpty()) {
        SetNoRow();
    } else {
        Load(rows.first());
        bof_ = true;
        eof_ = false;
    }
    NotifyRow();
}

void TTable::Last() {
    CheckBrowseMode();
    const auto rows = Probe({}, 0, false, true, 1);
    if (rows.isEmpty()) {
        SetNoRow();
    } else {
        Load(rows.first());
        eof_ = true;
        bof_ = false;
    }
    NotifyRow();
}

void TTable::Next() {
    CheckBrowseMode();
    if (!hasRow_) {
        eof_ = true;
        return;
    }
    if (eof_) return;
    const auto rows = Probe(CurrentKey(), int(order_.size()), true, false, 1);
    if (rows.isEmpty()) {
        eof_ = true;
    } else {
        Load(rows.first());
        eof_ = bof_ = false;
        NotifyRow();
    }
}

void TTable::Prior() {
    CheckBrowseMode();
    if (!hasRow_) {
        bof_ = true;
        return;
    }
    if (bof_) return;
    const auto rows = Probe(CurrentKey(), int(order_.size()), false, false, 1);
    if (rows.isEmpty()) {
        bof_ = true;
    } else {
        Load(rows.first());
        eof_ = bof_ = false;
        NotifyRow();
    }
}

int TTable::RecordCount() {
    CheckActive();
    const Condition extra = ExtraConditions();
    QString sql = QStringLiteral("SELECT count(*) FROM ") + QuoteIdent(tableName_);
    if (!extra.Sql.isEmpty()) sql += QStringLiteral(" WHERE ") + extra.Sql;
    auto q = database_->Prepared(sql);
    for (int i = 0; i < extra.Values.size(); ++i) q->bindValue(i, extra.Values[i]);
    TDatabase::Exec(*q, tableName_);
    const int n = q->next() ? q->value(0).toInt() : 0;
    q->finish();
    return n;
}

bool TTable::IsEmpty() {
    CheckActive();
    const Condition extra = ExtraConditions();
    QString sql = QStringLiteral("SELECT 1 FROM ") + QuoteIdent(tableName_);
    if (!extra.Sql.isEmpty()) sql += QStringLiteral(" WHERE ") + extra.Sql;
    sql += QStringLiteral(" LIMIT 1");
    auto q = database_->Prepared(sql);
    for (int i = 0; i < extra.Values.size(); ++i) q->bindValue(i, extra.Values[i]);
    TDatabase::Exec(*q, tableName_);
    const bool any = q->next();
    q->finish();
    return !any;
}

bool TTable::FindKey(const QVariantList& values) {
    CheckBrowseMode();
    const int indexFields = int(order_.size()) - 1;
    if (indexFields == 0)
        throw EDatabaseError(QStringLiteral("%1 heeft geen index om op te zoeken.").arg(DataSetName()));
    if (values.isEmpty() || values.size() > indexFields)
        throw EDatabaseError(QStringLiteral("%1: %2 zoekwaarden voor een index van %3 velden.")
                                 .arg(DataSetName())
                                 .arg(values.size())
                                 .arg(indexFields));
    QVector<QVariant> key;
    for (int i = 0; i < values.size(); ++i) key << StoredKeyValue(i, values[i]);
    const auto rows = Probe(key, int(key.size()), true, true, 1, true);
    if (rows.isEmpty()) return false;
    Load(rows.first());
    eof_ = bof_ = false;
    NotifyRow();
    return true;
}

bool TTable::FindNearest(const QVariantList& values) {
    CheckBrowseMode();
    const int indexFields = int(order_.size()) - 1;
    if (indexFields == 0 || values.size() > indexFields)
        throw EDatabaseError(QStringLiteral("%1: ongeldige zoeksleutel.").arg(DataSetName()));
    QVector<QVariant> key;
    for (int i = 0; i < values.size(); ++i) key << StoredKeyValue(i, values[i]);
    const auto rows = Probe(key, int(key.size()), true, true, 1);
    if (rows.isEmpty()) {
        Last();
        return false;
    }
    Load(rows.first());
    eof_ = bof_ = false;
    NotifyRow();
    return true;
}

bool TTable::Locate(const QString& fields, const QVariantList& values, TLocateOptions options) {
    CheckBrowseMode();
    const QStringList names = TIndexDef(QString(), fields).FieldList();
    if (names.isEmpty() || names.size() != values.size())
        throw EDatabaseError(QStringLiteral("%1: zoekvelden en waarden passen niet bij elkaar.").arg(DataSetName()));
    Condition extra = ExtraConditions();
    QStringList parts;
    if (!extra.Sql.isEmpty()) parts << extra.Sql;
    QVariantList binds = extra.Values;
    const QString collate = (options & loCaseInsensitive) ? QStringLiteral(" COLLATE NOCASE") : QString();
    for (int i = 0; i < names.size(); ++i) {
        const int f = fieldDefs_.IndexOf(names[i]);
        if (f < 0) throw EDatabaseError(QStringLiteral("%1: veld '%2' niet gevonden.").arg(DataSetName(), names[i]));
        const TFieldDef& def = fieldDefs_[f];
        const QString col = QuoteIdent(def.Name);
        if (def.IsText()) {
            const QString text = (options & loPartialKey) ? values[i].toString()
                                                          : DbValues::ToStored(def, values[i]).toString();
            if (options & loPartialKey) {
                if (text.isEmpty()) continue;
                parts << QStringLiteral("substr(%1, 1, ?) = ?%2").arg(col, collate);
                binds << qint64(text.size()) << text;
            } else if (text.isEmpty()) {
                parts << QStringLiteral("(%1 = '' OR %1 IS NULL)").arg(col);
            } else {
                parts << col + QStringLiteral(" = ?") + collate;
                binds << text;
            }
        } else {
            const QVariant v = DbValues::ToStored(def, values[i]);
            if (v.isNull()) {
                parts << col + QStringLiteral(" IS NULL");
            } else {
                parts << col + QStringLiteral(" = ?");
                binds << v;
            }
        }
    }
    QStringList orderParts;
    for (const OrderCol& col : order_) orderParts << col.Sql + (col.Desc ? QStringLiteral(" DESC") : QString());
    const auto rows = Select(parts.join(QStringLiteral(" AND ")), binds, orderParts.join(QStringLiteral(", ")), 1);
    if (rows.isEmpty()) return false;
    Load(rows.first());
    eof_ = bof_ = false;
    NotifyRow();
    return true;
}

void TTable::SetRange(const QVariantList& start, const QVariantList& end) {
    CheckBrowseMode();
    const int indexFields = int(order_.size()) - 1;
    if (start.isEmpty() || start.size() > indexFields || end.size() != start.size())
        throw EDatabaseError(QStringLiteral("%1: ongeldig bereik.").arg(DataSetName()));
    rangeStart_ = start;
    rangeEnd_ = end;
    NotifyChanged();
    First();
}

void TTable::CancelRange() {
    if (rangeStart_.isEmpty()) return;
    rangeStart_.clear();
    rangeEnd_.clear();
    if (Active()) {
        CheckBrowseMode();
        NotifyChanged();
        Refresh();
    }
}

void TTable::SetFilter(const QList<TFilterTerm>& terms) {
    if (Active()) CheckBrowseMode();
    for (const TFilterTerm& t : terms)
        if (Active() && fieldDefs_.IndexOf(t.Field) < 0)
            throw EDatabaseError(QStringLiteral("%1: veld '%2' niet gevonden.").arg(DataSetName(), t.Field));
    filter_ = terms;
    if (Active()) {
        NotifyChanged();
        First();
    }
}

void TTable::CancelFilter() {
    if (filter_.isEmpty()) return;
    filter_.clear();
    if (Active()) {
        CheckBrowseMode();
        NotifyChanged();
        Refresh();
    }
}

TBookmark TTable::GetBookmark() const {
    return TBookmark{rowId_, Active() && hasRow_};
}

bool TTable::GotoBookmark(const TBookmark& bookmark) {
    CheckBrowseMode();
    if (!bookmark.Valid) return false;
    if (!ReadRowId(bookmark.RowId, true)) return false;
    eof_ = bof_ = false;
    NotifyRow();
    return true;
}

void TTable::Refresh() {
    CheckBrowseMode();
    if (!hasRow_) {
        First();
        NotifyChanged();
        return;
    }
    const QVector<QVariant> key = CurrentKey();
    if (!ReadRowId(rowId_, true)) {
        auto rows = Probe(key, int(key.size()), true, false, 1);
        if (!rows.isEmpty()) {
            Load(rows.first());
            eof_ = bof_ = false;
        } else {
            rows = Probe(key, int(key.size()), false, false, 1);
            if (!rows.isEmpty()) {
                Load(rows.first());
                eof_ = true;
                bof_ = false;
            } else {
                SetNoRow();
            }
        }
    }
    NotifyChanged();
}

QVector<QVector<QVariant>> TTable::ReadRows(const QVector<QVariant>* afterRow, int count) {
    CheckActive();
    if (count <= 0) return {};
    if (!afterRow) return Probe({}, 0, true, true, count);
    QVector<QVariant> key;
    for (const OrderCol& col : order_) key << (col.Field < 0 ? (*afterRow)[0] : (*afterRow)[col.Field + 1]);
    return Probe(key, int(key.size()), true, false, count);
}

// ---------------------------------------------------------------- changing

QVariant TTable::FieldValue(int index) const {
    if (index < 0 || index >= buffer_.size()) return QVariant();
    return buffer_[index];
}

void TTable::CheckEditing() const {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("%1 is niet in bewerk- of invoegmodus.").arg(DataSetName()));
}

void TTable::SetFieldValue(int index, const QVariant& stored) {
    CheckEditing();
    buffer_[index] = stored;
    changed_[index] = true;
    modified_ = true;
}

void TTable::Append() {
    CheckBrowseMode();
    saved_ = buffer_;
    savedHasRow_ = hasRow_;
    savedRowId_ = rowId_;
    for (int i = 0; i < fieldDefs_.Count(); ++i)
        buffer_[i] = fieldDefs_[i].IsText() ? QVariant(QStringLiteral("")) : QVariant();
    changed_.fill(false);
    modified_ = false;
    state_ = TDataSetState::dsInsert;
    NotifyRow();
}

void TTable::Insert() {
    Append();
}

void TTable::Edit() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    if (!hasRow_) {
        Append();
        return;
    }
    saved_ = buffer_;
    changed_.fill(false);
    modified_ = false;
    state_ = TDataSetState::dsEdit;
}

void TTable::Post() {
    CheckActive();
    if (state_ == TDataSetState::dsInsert) {
        QStringList cols, values;
        QVariantList binds;
        for (int i = 0; i < fieldDefs_.Count(); ++i) {
            const TFieldDef& def = fieldDefs_[i];
            cols << QuoteIdent(def.Name);
            if (def.DataType == TFieldType::ftAutoInc && buffer_[i].isNull()) {
                values << QStringLiteral("(SELECT IFNULL(MAX(%1), 0) + 1 FROM %2)").arg(QuoteIdent(def.Name), QuoteIdent(tableName_));
            } else {
                values << QStringLiteral("?");
                binds << buffer_[i];
            }
        }
        auto q = database_->Prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(QuoteIdent(tableName_), cols.join(QStringLiteral(", ")),
                                              values.join(QStringLiteral(", "))));
        for (int i = 0; i < binds.size(); ++i) q->bindValue(i, binds[i]);
        TDatabase::Exec(*q, tableName_);
        rowId_ = q->lastInsertId().toLongLong();
        q->finish();
        hasRow_ = true;
        if (hasAutoInc_) ReadRowId(rowId_, false);
    } else if (state_ == TDataSetState::dsEdit) {
        if (modified_) {
            QStringList sets;
            QVariantList binds;
            for (int i = 0; i < fieldDefs_.Count(); ++i) {
                if (!changed_[i]) continue;
                sets << QuoteIdent(fieldDefs_[i].Name) + QStringLiteral(" = ?");
                binds << buffer_[i];
            }
            auto q = database_->Prepared(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                             .arg(QuoteIdent(tableName_), sets.join(QStringLiteral(", "))));
            for (int i = 0; i < binds.size(); ++i) q->bindValue(i, binds[i]);
            q->bindValue(int(binds.size()), rowId_);
            TDatabase::Exec(*q, tableName_);
            const int affected = q->numRowsAffected();
            q->finish();
            if (affected == 0)
                throw EDatabaseError(
                    QStringLiteral("Het record in tabel '%1' is intussen door een ander programma verwijderd.")
                        .arg(tableName_));
        }
    } else {
        return;
    }
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    changed_.fill(false);
    saved_.clear();
    eof_ = bof_ = false;
    NotifyChanged();
    NotifyRow();
}

void TTable::Cancel() {
    CheckActive();
    if (state_ == TDataSetState::dsInsert) {
        buffer_ = saved_;
        hasRow_ = savedHasRow_;
        rowId_ = savedRowId_;
    } else if (state_ == TDataSetState::dsEdit) {
        buffer_ = saved_;
    } else {
        return;
    }
    if (buffer_.size() != fieldDefs_.Count()) buffer_ = QVector<QVariant>(fieldDefs_.Count());
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    changed_.fill(false);
    saved_.clear();
    NotifyRow();
}

void TTable::Delete() {
    CheckActive();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (state_ == TDataSetState::dsEdit) Cancel();
    if (!hasRow_)
        throw EDatabaseError(QStringLiteral("Tabel '%1' is leeg: er is geen record om te verwijderen.").arg(tableName_));
    auto q = database_->Prepared(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QuoteIdent(tableName_)));
    q->bindValue(0, rowId_);
    TDatabase::Exec(*q, tableName_);
    q->finish();
    const QVector<QVariant> key = CurrentKey();
    auto rows = Probe(key, int(key.size()), true, false, 1);
    if (!rows.isEmpty()) {
        Load(rows.first());
        eof_ = bof_ = false;
    } else {
        rows = Probe(key, int(key.size()), false, false, 1);
        if (!rows.isEmpty()) {
            Load(rows.first());
            eof_ = true;
            bof_ = false;
        } else {
            SetNoRow();
        }
    }
    NotifyChanged();
    NotifyRow();
}
