/*
 * Keeps one current row of an SQLite table in memory and finds its neighbours with short queries,
 * so no result set stays open between moves. The position is a key: the values of the order
 * columns plus the rowid. Probe turns such a key into SELECTs, ExtraConditions adds the filter and
 * the range to them, and Load puts the chosen row in the buffer. Edits change that buffer until
 * Post writes it or Cancel restores the saved copy. The order depends on the field and index
 * definitions, so DoOpen fetches the layout, builds the order and then reads the first row.
 */
#include "platform/db/DbTable.h"

#include "platform/db/DbDatabase.h"
#include "platform/rtl/Exceptions.h"

#include <QSqlQuery>

#include <algorithm>

using DbValues::QuoteIdent;

TTable::TTable(QObject* parent) : TDataSet(parent) {}

TTable::~TTable() {
    // Close here: the virtual DoClose is gone once the base destructor runs.
    try {
        // An exception that leaves a destructor ends the program, so whatever Close throws is
        // swallowed.
        Close();
    } catch (...) {
    }
}

QString TTable::DataSetName() const {
    return QStringLiteral("Tabel '%1'").arg(fTableName);
}

// Setting the same name again leaves an open table open and on its row; a different name closes it
// first.
void TTable::SetTableName(const QString& name) {
    if (name == fTableName) return;
    Close();
    fTableName = name;
}

namespace {
// Connects on demand, so a table can be used before its database has been opened. Without a
// database it throws, naming the table in what.
TDatabase& OpenDb(TDatabase* db, const QString& what) {
    if (!db) throw EDatabaseError(QStringLiteral("%1: er is geen database opgegeven.").arg(what));
    if (!db->Connected()) db->Open();
    return *db;
}
} // namespace

void TTable::CreateTable() {
    Close();
    OpenDb(fDatabase, DataSetName()).CreateTable(fTableName, fFieldDefs, fIndexDefs);
}

bool TTable::Exists() {
    return OpenDb(fDatabase, DataSetName()).TableExists(fTableName);
}

void TTable::DeleteTable() {
    Close();
    if (!OpenDb(fDatabase, DataSetName()).DropTable(fTableName))
        throw EDatabaseError(QStringLiteral("Tabel '%1' bestaat niet.").arg(fTableName));
}

// The new name is taken over after the database has renamed the table, so an exception there
// leaves this object on the old name.
void TTable::RenameTable(const QString& newName) {
    Close();
    OpenDb(fDatabase, DataSetName()).RenameTable(fTableName, newName);
    fTableName = newName;
}

void TTable::EmptyTable() {
    // An edit in progress is settled before the rows go; otherwise a later Post could put a row
    // back into the emptied table.
    if (Active()) CheckBrowseMode();
    OpenDb(fDatabase, DataSetName()).EmptyTable(fTableName);
}

// ---------------------------------------------------------------- open/close

void TTable::DoOpen() {
    TDatabase& db = OpenDb(fDatabase, DataSetName());
    if (fTableName.isEmpty()) throw EDatabaseError(QStringLiteral("Er is geen tabelnaam opgegeven."));
    const TDatabase::TTableLayout* layout = db.Layout(fTableName);
    if (!layout)
        throw EDatabaseError(QStringLiteral("Tabel '%1' bestaat niet.").arg(fTableName));
    // A list of index fields takes precedence over a named index, so a missing index name matters
    // here just when no such list is set.
    if (fIndexFieldNames.isEmpty() && !fIndexName.isEmpty() && !layout->Indexes.Find(fIndexName))
        throw EDatabaseError(QStringLiteral("Index '%1' bestaat niet in tabel '%2'.").arg(fIndexName, fTableName));
    fFieldDefs = layout->Fields;
    fIndexDefs = layout->Indexes;
    fLayoutGeneration = db.LayoutGeneration();
    SetupFields(fFieldDefs);
    // Uses the definitions and the generation number stored just above, so it cannot run earlier.
    BuildOrder();
    // a table opened again on the same layout (once per card or shooter) keeps its column list
    if (fSelectListGeneration != fLayoutGeneration || fSelectListTable != fTableName || fSelectListDb != &db) {
        // The rowid comes first in the column list: a selected row holds it at position 0 and
        // field f at position f + 1. Load, CurrentKey's counterpart in ReadRows and Select's
        // column count rely on this.
        QStringList cols{QStringLiteral("rowid")};
        fHasAutoInc = false;
        for (const TFieldDef& f : fFieldDefs) {
            cols << QuoteIdent(f.Name);
            fHasAutoInc = fHasAutoInc || f.DataType == TFieldType::ftAutoInc;
        }
        fSelectList = cols.join(QStringLiteral(", "));
        fSelectListGeneration = fLayoutGeneration;
        fSelectListTable = fTableName;
        fSelectListDb = &db;
    }
    fBuffer = QVector<QVariant>(fFieldDefs.Count());
    fChanged = QVector<bool>(fFieldDefs.Count(), false);
    // First starts by checking that the table is active, so the state has to change before the
    // first row is read. If that read fails, the state goes back to inactive and the caller gets
    // the exception.
    fState = TDataSetState::dsBrowse;
    try {
        First();
    } catch (...) {
        fState = TDataSetState::dsInactive;
        throw;
    }
}

// The text is passed as a function so that it need not be built when a statement for this shape
// already exists. Two calls with the same shape must therefore mean the same SQL text; anything
// that varies outside the shape has to be bound as a value.
TSqliteStatement& TTable::Statement(const QString& shape, const std::function<QString()>& sql) {
    return fDatabase->TableStatement(fTableName, fLayoutGeneration, shape, sql);
}

// Drops the row and the order in use. The index choice, filter, range, built orders and column
// list stay, so they apply again at the next open.
void TTable::DoClose() {
    fBuffer.clear();
    fSaved.clear();
    fChanged.clear();
    fOrder.clear();
    fHasRow = false;
    fModified = false;
    fRowId = 0;
}

// SQLite compares table names without regard to case, and so does this test.
void TTable::CloseIfOnTable(const QString& table) {
    if (Active() && fTableName.compare(table, Qt::CaseInsensitive) == 0) Close();
}

void TTable::RefreshIfOnTable(const QString& table) {
    if (Active() && fTableName.compare(table, Qt::CaseInsensitive) == 0) {
        // Cancel comes first because Refresh would otherwise post a modified row, writing it to a
        // table that has just been changed elsewhere.
        if (fState != TDataSetState::dsBrowse) Cancel();
        Refresh();
    }
}

// The row in memory may show values the rollback has undone, so a pending edit is dropped and the
// row is read again. Exceptions stop here and do not reach the code that rolled back.
void TTable::AfterRollback() {
    if (!Active()) return;
    try {
        if (fState != TDataSetState::dsBrowse) Cancel();
        Refresh();
    } catch (...) {
    }
}

// ---------------------------------------------------------------- order

const TIndexDef* TTable::CurrentIndex() const {
    // No named index is in force while a field list sets the order, so descending and
    // case-insensitive settings do not apply to such a list.
    if (!fIndexFieldNames.isEmpty()) return nullptr;
    return fIndexDefs.Find(fIndexName);
}

// A field list is split by a nameless TIndexDef, just as an index definition is. With neither a
// list nor an index the result is empty and the order is by rowid alone.
QStringList TTable::IndexFields() const {
    if (!fIndexFieldNames.isEmpty())
        return TIndexDef(QString(), fIndexFieldNames).FieldList();
    const TIndexDef* ix = CurrentIndex();
    return ix ? ix->FieldList() : QStringList();
}

void TTable::BuildOrder() {
    // the indexes are switched back and forth several times per card: each
    // order is built once per layout
    if (fOrdersGeneration != fLayoutGeneration || fOrdersTable != fTableName) {
        fOrders.clear();
        fOrdersGeneration = fLayoutGeneration;
        fOrdersTable = fTableName;
    }
    // The line break keeps the two parts apart: without it, index "ab" with no fields and index
    // "a" with field "b" would share one key.
    const QString key = fIndexName + QLatin1Char('\n') + fIndexFieldNames;
    if (const auto it = fOrders.constFind(key); it != fOrders.constEnd()) {
        fOrder = it->Order;
        fOrderForward = it->Forward;
        fOrderBackward = it->Backward;
        return;
    }
    QVector<OrderCol> order;
    const TIndexDef* ix = CurrentIndex();
    const bool desc = ix && ix->Descending();
    const bool nocase = ix && ix->CaseInsensitive();
    for (const QString& name : IndexFields()) {
        const int f = fFieldDefs.IndexOf(name);
        if (f < 0)
            throw EDatabaseError(QStringLiteral("Indexveld '%1' bestaat niet in tabel '%2'.").arg(name, fTableName));
        // The collation is part of the column's SQL, so comparisons and ORDER BY treat case alike.
        // If they differed, a move could skip or repeat rows.
        QString sql = QuoteIdent(fFieldDefs[f].Name);
        if (nocase) sql += QStringLiteral(" COLLATE NOCASE");
        order.append({sql, f, desc, fFieldDefs[f].IsText()});
    }
    // The rowid closes the order and makes each position unique, even among rows with equal index
    // values. Field -1 marks it, and it stays ascending under a descending index.
    order.append({QStringLiteral("rowid"), -1, false, false});
    fOrder = order;
    // the ORDER BY of a walk forwards and of one backwards, made once per order
    for (const bool forward : {true, false}) {
        // With a descending index on LicNr, forwards gives LicNr DESC, rowid ASC and backwards
        // gives LicNr ASC, rowid DESC. The two are exact opposites, which Prior needs to undo
        // Next.
        QStringList parts;
        for (const OrderCol& col : fOrder)
            parts << col.Sql + (forward != col.Desc ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
        (forward ? fOrderForward : fOrderBackward) = parts.join(QStringLiteral(", "));
    }
    fOrders.insert(key, {fOrder, fOrderForward, fOrderBackward});
}

// On a closed table the name is just stored and DoOpen checks it. On an open one it is checked at
// once, and the current row stays current while the order around it changes.
void TTable::SetIndexName(const QString& name) {
    if (!Active()) {
        fIndexName = name;
        fIndexFieldNames.clear();
        return;
    }
    if (!fIndexDefs.Find(name))
        throw EDatabaseError(QStringLiteral("Index '%1' bestaat niet in tabel '%2'.").arg(name, fTableName));
    if (name == fIndexName && fIndexFieldNames.isEmpty()) return;
    CheckBrowseMode();
    fIndexName = name;
    fIndexFieldNames.clear();
    // Range values belong to the fields of the old index by position, so they mean nothing under a
    // new one.
    fRangeStart.clear();
    fRangeEnd.clear();
    BuildOrder();
    NotifyChanged();
}

void TTable::SetIndexFieldNames(const QString& fields) {
    if (!Active()) {
        fIndexFieldNames = fields;
        if (!fields.isEmpty()) fIndexName.clear();
        return;
    }
    // All names are checked before anything changes, so an unknown field leaves the old order and
    // range in force.
    for (const QString& f : TIndexDef(QString(), fields).FieldList())
        if (fFieldDefs.IndexOf(f) < 0)
            throw EDatabaseError(QStringLiteral("Indexveld '%1' bestaat niet in tabel '%2'.").arg(f, fTableName));
    CheckBrowseMode();
    fIndexFieldNames = fields;
    // A non-empty list replaces the index name, as SetIndexName clears the list; an empty list
    // leaves the order to fIndexName.
    if (!fields.isEmpty()) fIndexName.clear();
    fRangeStart.clear();
    fRangeEnd.clear();
    BuildOrder();
    NotifyChanged();
}

// ---------------------------------------------------------------- statements

QString TTable::EqualSql(const OrderCol& col, const QVariant& value, QVariantList& binds, bool emptyMatchesNull) const {
    // In SQL "= NULL" is never true, so a null value becomes IS NULL and adds no bind. Otherwise
    // one value is added for the one mark, and callers must join the conditions in the order they
    // ask for them.
    if (!value.isValid() || value.isNull()) return col.Sql + QStringLiteral(" IS NULL");
    binds << value;
    // With emptyMatchesNull a search for empty text also finds rows that hold NULL. The walk
    // between rows passes false, because there '' and NULL are two different places in the order.
    if (emptyMatchesNull && col.IsText && value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QStringLiteral("(%1 = ? OR %1 IS NULL)").arg(col.Sql);
    return col.Sql + QStringLiteral(" = ?");
}

// Builds the filter terms and then the range, joined with AND; Values holds the binds in the same
// order as the marks in Sql. Without filter and range both are empty.
TTable::Condition TTable::ExtraConditions() const {
    Condition c;
    QStringList parts;
    for (const TFilterTerm& t : fFilter) {
        const int f = fFieldDefs.IndexOf(t.Field);
        if (f < 0) throw EDatabaseError(QStringLiteral("%1: veld '%2' niet gevonden.").arg(DataSetName(), t.Field));
        const OrderCol col{QuoteIdent(fFieldDefs[f].Name), f, false, fFieldDefs[f].IsText()};
        parts << EqualSql(col, DbValues::ToStored(fFieldDefs[f], t.Value), c.Values, true);
    }
    if (!fRangeStart.isEmpty()) {
        const int n = int(fRangeStart.size());
        // When start and end are equal after conversion, the range becomes plain equalities, which
        // also work for NULL.
        bool same = fRangeEnd.size() == fRangeStart.size();
        QVariantList lo, hi;
        for (int i = 0; i < n; ++i) {
            lo << StoredKeyValue(i, fRangeStart[i]);
            hi << StoredKeyValue(i, i < fRangeEnd.size() ? fRangeEnd[i] : QVariant());
            same = same && lo[i] == hi[i];
        }
        if (same) {
            for (int i = 0; i < n; ++i) parts << EqualSql(fOrder[i], lo[i], c.Values, false);
        } else {
            QStringList cols, marks;
            for (int i = 0; i < n; ++i) {
                cols << fOrder[i].Sql;
                marks << QStringLiteral("?");
            }
            // Row values compare field by field from the left. A range from (5, 10) to (6, 2) thus
            // holds (5, 99) and (6, 1), but not (5, 9) or (6, 3).
            const QString vec = QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
            const QString qs = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
            // The index columns share one direction, so the first speaks for all. Start is the
            // bound met first: on a descending index a range from 9 to 3 becomes <= 9 and >= 3.
            const bool desc = fOrder[0].Desc;
            parts << vec + (desc ? QStringLiteral(" <= ") : QStringLiteral(" >= ")) + qs;
            parts << vec + (desc ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) + qs;
            c.Values << lo << hi;
        }
    }
    c.Sql = parts.join(QStringLiteral(" AND "));
    return c;
}

// The number of leading order fields held to one value, all of them or none: (12, 3) to (12, 3)
// gives 2, while (12, 3) to (12, 5) gives 0 although the first field is fixed.
int TTable::RangeFixedFields() const {
    if (fRangeStart.isEmpty() || fRangeEnd.size() != fRangeStart.size()) return 0;
    for (int i = 0; i < fRangeStart.size(); ++i)
        if (StoredKeyValue(i, fRangeStart[i]) != StoredKeyValue(i, fRangeEnd[i])) return 0;
    return int(fRangeStart.size());
}

// Converts a key value to the form the column stores, so that it compares with the rows as they
// are; a key part for the rowid becomes an integer.
QVariant TTable::StoredKeyValue(int orderIndex, const QVariant& value) const {
    const int f = fOrder[orderIndex].Field;
    if (f < 0) return QVariant(value.toLongLong());
    return DbValues::ToStored(fFieldDefs[f], value);
}

QVector<QVector<QVariant>> TTable::Select(const QString& where, const QVariantList& binds, const QString& orderBy,
                                         int limit) {
    QString shape = QStringLiteral("S");
    shape += where;
    shape += QLatin1Char('\n');
    shape += orderBy;
    TSqliteStatement& q = Statement(shape, [&] {
        QString sql = QStringLiteral("SELECT ") + fSelectList + QStringLiteral(" FROM ") + QuoteIdent(fTableName);
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
        return sql + QStringLiteral(" LIMIT ?");
    });
    int i = 0;
    for (const QVariant& v : binds) q.Bind(i++, v);
    q.Bind(i, limit);
    QVector<QVector<QVariant>> rows;
    const int n = fFieldDefs.Count() + 1;
    try {
        while (q.Step(fTableName)) {
            QVector<QVariant> row(n);
            for (int c = 0; c < n; ++c) row[c] = q.Column(c);
            rows.append(std::move(row));
        }
    } catch (...) {
        // The statement is shared and will be used again, so it is reset on failure as well as
        // after the last row.
        q.Reset();
        throw;
    }
    q.Reset();
    return rows;
}

// Returns up to limit rows from the first n parts of key onwards in the given direction. With
// order A, B, rowid and key (5, 2, 17), forwards asks for A = 5, B = 2, rowid > 17, then A = 5, B
// > 2, then A > 5. Each answer is sorted and lies wholly after the one before, so joining them
// keeps the order.
QVector<QVector<QVariant>> TTable::Probe(const QVector<QVariant>& key, int n, bool forward, bool inclusive, int limit,
                                        bool equalOnly) {
    const Condition extra = ExtraConditions();
    const QString& orderBy = forward ? fOrderForward : fOrderBackward;
    QVector<QVector<QVariant>> out;
    // one level: the extra conditions, equal leading fields and one more condition
    auto run = [&](int equalCount, const QString& last, const QVariantList& lastBinds, bool emptyMatchesNull) {
        QStringList parts;
        // The extra conditions come first in the text, so their values must come first in the
        // binds.
        QVariantList binds = extra.Values;
        if (!extra.Sql.isEmpty()) parts << extra.Sql;
        for (int i = 0; i < equalCount; ++i) parts << EqualSql(fOrder[i], key[i], binds, emptyMatchesNull);
        if (!last.isEmpty()) {
            parts << last;
            binds << lastBinds;
        }
        // Each level asks just for the rows still wanted; a true result tells the caller that the
        // limit is reached.
        out += Select(parts.join(QStringLiteral(" AND ")), binds, orderBy, limit - int(out.size()));
        return out.size() >= limit;
    };
    if (inclusive || equalOnly) {
        // Takes the rows equal to the key itself. With n = 0 there is no key condition and no
        // level below, so this one query reads the table from one end; First and Last use that.
        if (run(n, QString(), {}, equalOnly)) return out;
        if (equalOnly) return out;
    }
    // then the rows after the key: deepest level first, each level in order.
    // The leading fields a range holds to one value cannot change inside it,
    // so their levels would find nothing and are not asked.
    const int fixed = std::min(n, RangeFixedFields());
    for (int level = n - 1; level >= fixed; --level) {
        const OrderCol& col = fOrder[level];
        const QVariant& v = key[level];
        // Walking forwards along a descending column meets falling values, so direction and column
        // order together decide between > and <.
        const bool walkAsc = forward != col.Desc;
        const bool isNull = !v.isValid() || v.isNull();
        // NULL sorts before every value; the rowid and a required field are never NULL
        const bool mayBeNull = col.Field >= 0 && !fFieldDefs[col.Field].Required;
        if (walkAsc) {
            if (isNull) {
                if (run(level, col.Sql + QStringLiteral(" IS NOT NULL"), {}, false)) return out;
            } else {
                if (run(level, col.Sql + QStringLiteral(" > ?"), {v}, false)) return out;
            }
        } else if (!isNull) {
            if (run(level, col.Sql + QStringLiteral(" < ?"), {v}, false)) return out;
            // SQLite puts NULL lowest, so on a falling walk the NULLs follow after the last value.
            // From a NULL nothing comes next on this level, and no query is made.
            if (mayBeNull && run(level, col.Sql + QStringLiteral(" IS NULL"), {}, false)) return out;
        }
    }
    return out;
}

// With withConditions a row outside the filter or range counts as not found. When nothing is
// found, the current row and its buffer stay as they were.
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

// Makes a selected row current. The transaction number, 0 outside a transaction, lets IsEmpty
// judge later whether the row still proves anything. The end flags are left to the caller, who
// knows how the row was reached.
void TTable::Load(const QVector<QVariant>& row) {
    fRowTransaction = fDatabase->InTransaction() ? fDatabase->TransactionSerial() : 0;
    fRowId = row[0].toLongLong();
    fBuffer = row.mid(1);
    fHasRow = true;
}

// Both ends are set, so loops in either direction stop. The buffer keeps one empty value per
// field, so reading a field still works.
void TTable::SetNoRow() {
    fHasRow = false;
    fRowId = 0;
    fBuffer = QVector<QVariant>(fFieldDefs.Count());
    fEof = fBof = true;
}

// Takes the values from the buffer, so it gives the stored position just when no edit is pending.
// After a Post that changed an index field, the next move starts from the row's new place.
QVector<QVariant> TTable::CurrentKey() const {
    QVector<QVariant> key;
    key.reserve(fOrder.size());
    for (const OrderCol& col : fOrder) key << (col.Field < 0 ? QVariant(fRowId) : fBuffer[col.Field]);
    return key;
}

// ---------------------------------------------------------------- moving

void TTable::CheckBrowseMode() {
    // Moves, searches and order changes go through here first. A modified row is posted, which can
    // throw and stop the move; an untouched one is cancelled, so an Append without input leaves no
    // empty row behind.
    CheckActive();
    if (fState == TDataSetState::dsEdit || fState == TDataSetState::dsInsert) {
        if (fModified) Post();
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
        fBof = true;
        fEof = false;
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
        fEof = true;
        fBof = false;
    }
    NotifyRow();
}

// Moving past the last row keeps that row current and just sets fEof. Arriving on the last row
// does not set it yet: that takes one more Next.
void TTable::Next() {
    CheckBrowseMode();
    if (!fHasRow) {
        fEof = true;
        return;
    }
    if (fEof) return;
    const auto rows = Probe(CurrentKey(), int(fOrder.size()), true, false, 1);
    if (rows.isEmpty()) {
        fEof = true;
    } else {
        Load(rows.first());
        fEof = fBof = false;
        NotifyRow();
    }
}

void TTable::Prior() {
    CheckBrowseMode();
    if (!fHasRow) {
        fBof = true;
        return;
    }
    if (fBof) return;
    const auto rows = Probe(CurrentKey(), int(fOrder.size()), false, false, 1);
    if (rows.isEmpty()) {
        fBof = true;
    } else {
        Load(rows.first());
        fEof = fBof = false;
        NotifyRow();
    }
}

// Reads the last rows in one query and visits them backwards: count 3 on keys 1 to 10 visits 10, 9
// and 8 and leaves the cursor on 8. The rows are held in a local list, so a visit that moves the
// cursor does not disturb the sequence.
void TTable::VisitLastRows(int count, const std::function<void()>& visit) {
    CheckBrowseMode();
    const auto rows = count > 0 ? Probe({}, 0, false, true, count) : QVector<QVector<QVariant>>();
    if (rows.isEmpty()) {
        SetNoRow();
        NotifyRow();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Load(rows[i]);
        fEof = i == 0;
        fBof = false;
        NotifyRow();
        visit();
    }
}

// Counts the rows within filter and range in the database on each call. A pending edit is not
// posted first, so a new row counts only after Post.
int TTable::RecordCount() {
    CheckActive();
    const Condition extra = ExtraConditions();
    QString sql = QStringLiteral("SELECT count(*) FROM ") + QuoteIdent(fTableName);
    if (!extra.Sql.isEmpty()) sql += QStringLiteral(" WHERE ") + extra.Sql;
    auto q = fDatabase->Prepared(sql);
    for (int i = 0; i < extra.Values.size(); ++i) q->bindValue(i, extra.Values[i]);
    TDatabase::Exec(*q, fTableName);
    const int n = q->next() ? q->value(0).toInt() : 0;
    q->finish();
    return n;
}

bool TTable::IsEmpty() {
    CheckActive();
    // Inside a transaction of this program nothing else changes the table, so
    // a current row read in that same transaction proves the table, with its
    // range and filter, is not empty.
    if (fHasRow && fState == TDataSetState::dsBrowse && fDatabase->InTransaction() &&
        fRowTransaction == fDatabase->TransactionSerial())
        return false;
    const Condition extra = ExtraConditions();
    QString sql = QStringLiteral("SELECT 1 FROM ") + QuoteIdent(fTableName);
    if (!extra.Sql.isEmpty()) sql += QStringLiteral(" WHERE ") + extra.Sql;
    // One matching row is enough to answer, so the query stops there instead of counting.
    sql += QStringLiteral(" LIMIT 1");
    auto q = fDatabase->Prepared(sql);
    for (int i = 0; i < extra.Values.size(); ++i) q->bindValue(i, extra.Values[i]);
    TDatabase::Exec(*q, fTableName);
    const bool any = q->next();
    q->finish();
    return !any;
}

bool TTable::FindKey(const QVariantList& values) {
    CheckBrowseMode();
    // The last order column is the rowid, which is no part of the index, hence the minus one.
    const int indexFields = int(fOrder.size()) - 1;
    if (indexFields == 0)
        throw EDatabaseError(QStringLiteral("%1 heeft geen index om op te zoeken.").arg(DataSetName()));
    if (values.isEmpty() || values.size() > indexFields)
        throw EDatabaseError(QStringLiteral("%1: %2 zoekwaarden voor een index van %3 velden.")
                                 .arg(DataSetName())
                                 .arg(values.size())
                                 .arg(indexFields));
    QVector<QVariant> key;
    for (int i = 0; i < values.size(); ++i) key << StoredKeyValue(i, values[i]);
    // Fewer values than index fields are allowed: two values on an index of three find the first
    // row in order with those two. On a miss the cursor stays where it was.
    const auto rows = Probe(key, int(key.size()), true, true, 1, true);
    if (rows.isEmpty()) return false;
    Load(rows.first());
    fEof = fBof = false;
    NotifyRow();
    return true;
}

// Goes to the first row at or after the key in index order. With keys 3, 7 and 9, a search for 5
// lands on 7 and returns true; a search for 10 lands on 9 and returns false. True therefore does
// not mean an exact match.
bool TTable::FindNearest(const QVariantList& values) {
    CheckBrowseMode();
    const int indexFields = int(fOrder.size()) - 1;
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
    fEof = fBof = false;
    NotifyRow();
    return true;
}

// Searches on any fields, whether indexed or not, within the filter and range. The current order
// decides which of several matches is taken, and a miss leaves the cursor alone.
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
        const int f = fFieldDefs.IndexOf(names[i]);
        if (f < 0) throw EDatabaseError(QStringLiteral("%1: veld '%2' niet gevonden.").arg(DataSetName(), names[i]));
        const TFieldDef& def = fFieldDefs[f];
        const QString col = QuoteIdent(def.Name);
        if (def.IsText()) {
            const QString col = (options & loIgnoreLeadingBlanks) ? QStringLiteral("ltrim(%1, ' ')").arg(QuoteIdent(def.Name))
                                                                  : QuoteIdent(def.Name);
            const QString text = (options & loPartialKey) ? values[i].toString()
                                                          : DbValues::ToStored(def, values[i]).toString();
            if (options & loPartialKey) {
                // An empty beginning fits any text, so the field adds no condition.
                if (text.isEmpty()) continue;
                parts << QStringLiteral("substr(%1, 1, ?) = ?%2").arg(col, collate);
                // "Jan" becomes substr(field, 1, 3) = 'Jan'. The length is bound before the text
                // because its mark comes first.
                binds << qint64(text.size()) << text;
            } else if (text.isEmpty()) {
                // Empty text and NULL count as the same here; with leading blanks ignored, a field
                // of just spaces matches too.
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
    const auto rows = Select(parts.join(QStringLiteral(" AND ")), binds, fOrderForward, 1);
    if (rows.isEmpty()) return false;
    Load(rows.first());
    fEof = fBof = false;
    NotifyRow();
    return true;
}

// Both ends need the same number of values, for the leading index fields. They are kept as given
// and converted at each query; the cursor then goes to the first row of the range.
void TTable::SetRange(const QVariantList& start, const QVariantList& end) {
    CheckBrowseMode();
    const int indexFields = int(fOrder.size()) - 1;
    if (start.isEmpty() || start.size() > indexFields || end.size() != start.size())
        throw EDatabaseError(QStringLiteral("%1: ongeldig bereik.").arg(DataSetName()));
    fRangeStart = start;
    fRangeEnd = end;
    NotifyChanged();
    First();
}

// Narrows the table to one key for a short look without moving the cursor or notifying anyone, so
// the current row may lie outside it. Pair it with EndKeyRangeForLook, which clears the range and
// does not bring back an earlier one.
void TTable::SetKeyRangeForLook(const QVariantList& key) {
    CheckBrowseMode();
    const int indexFields = int(fOrder.size()) - 1;
    if (key.isEmpty() || key.size() > indexFields)
        throw EDatabaseError(QStringLiteral("%1: ongeldig bereik.").arg(DataSetName()));
    fRangeStart = key;
    fRangeEnd = key;
}

void TTable::EndKeyRangeForLook() {
    fRangeStart.clear();
    fRangeEnd.clear();
}

void TTable::CancelRange() {
    if (fRangeStart.isEmpty()) return;
    fRangeStart.clear();
    fRangeEnd.clear();
    if (Active()) {
        CheckBrowseMode();
        NotifyChanged();
        // The current row also lies in the wider table, so Refresh keeps it; if the range was
        // empty, Refresh goes to the first row.
        Refresh();
    }
}

// On an open table the names are checked before the filter is replaced, so an unknown field keeps
// the old one. On a closed table they are checked when the first query is built.
void TTable::SetFilter(const QList<TFilterTerm>& terms) {
    if (Active()) CheckBrowseMode();
    for (const TFilterTerm& t : terms)
        if (Active() && fFieldDefs.IndexOf(t.Field) < 0)
            throw EDatabaseError(QStringLiteral("%1: veld '%2' niet gevonden.").arg(DataSetName(), t.Field));
    fFilter = terms;
    if (Active()) {
        NotifyChanged();
        First();
    }
}

void TTable::CancelFilter() {
    if (fFilter.isEmpty()) return;
    fFilter.clear();
    if (Active()) {
        CheckBrowseMode();
        NotifyChanged();
        Refresh();
    }
}

TBookmark TTable::GetBookmark() const {
    return TBookmark{fRowId, Active() && fHasRow};
}

bool TTable::GotoBookmark(const TBookmark& bookmark) {
    CheckBrowseMode();
    if (!bookmark.Valid) return false;
    // A bookmarked row that is deleted or lies outside the filter or range is not found, and the
    // cursor stays on its row.
    if (!ReadRowId(bookmark.RowId, true)) return false;
    fEof = fBof = false;
    NotifyRow();
    return true;
}

// Reads the current row again. If it is gone or no longer fits the filter or range, the next row
// takes its place, else the previous one with fEof set. On keys 1, 4 and 9, losing 4 leads to 9
// and losing 9 leads to 4.
void TTable::Refresh() {
    CheckBrowseMode();
    if (!fHasRow) {
        First();
        NotifyChanged();
        return;
    }
    const QVector<QVariant> key = CurrentKey();
    if (!ReadRowId(fRowId, true)) {
        auto rows = Probe(key, int(key.size()), true, false, 1);
        if (!rows.isEmpty()) {
            Load(rows.first());
            fEof = fBof = false;
        } else {
            rows = Probe(key, int(key.size()), false, false, 1);
            if (!rows.isEmpty()) {
                Load(rows.first());
                fEof = true;
                fBof = false;
            } else {
                SetNoRow();
            }
        }
    }
    NotifyChanged();
}

// Reads a block of rows without moving the cursor. Passing the last row of one block as afterRow
// gives the next block; a null pointer starts at the first row.
QVector<QVector<QVariant>> TTable::ReadRows(const QVector<QVariant>* afterRow, int count) {
    CheckActive();
    if (count <= 0) return {};
    if (!afterRow) return Probe({}, 0, true, true, count);
    QVector<QVariant> key;
    for (const OrderCol& col : fOrder) key << (col.Field < 0 ? (*afterRow)[0] : (*afterRow)[col.Field + 1]);
    return Probe(key, int(key.size()), true, false, count);
}

// ---------------------------------------------------------------- changing

QVariant TTable::FieldValue(int index) const {
    // A closed table has an empty buffer, so it gives an invalid value here as well.
    if (index < 0 || index >= fBuffer.size()) return QVariant();
    return fBuffer[index];
}

void TTable::CheckEditing() const {
    if (fState != TDataSetState::dsEdit && fState != TDataSetState::dsInsert)
        throw EDatabaseError(QStringLiteral("%1 is niet in bewerk- of invoegmodus.").arg(DataSetName()));
}

// The index must be a valid field number and the value already in stored form, as Post binds the
// buffer unchanged. The changed flag puts the field in the UPDATE.
void TTable::SetFieldValue(int index, const QVariant& stored) {
    CheckEditing();
    fBuffer[index] = stored;
    fChanged[index] = true;
    fModified = true;
}

// Keeps the old row for Cancel and starts a new one in the buffer; nothing reaches the database
// before Post. Text fields start as empty text, others as NULL.
void TTable::Append() {
    CheckBrowseMode();
    fSaved = fBuffer;
    fSavedHasRow = fHasRow;
    fSavedRowId = fRowId;
    for (int i = 0; i < fFieldDefs.Count(); ++i)
        fBuffer[i] = fFieldDefs[i].IsText() ? QVariant(QStringLiteral("")) : QVariant();
    fChanged.fill(false);
    fModified = false;
    fState = TDataSetState::dsInsert;
    NotifyRow();
}

// The place of a row follows from the index and not from where it was inserted, so this is the
// same as Append.
void TTable::Insert() {
    Append();
}

void TTable::Edit() {
    CheckActive();
    if (fState == TDataSetState::dsEdit || fState == TDataSetState::dsInsert) return;
    // Without a row there is nothing to edit, so a new one is started and the state becomes
    // dsInsert.
    if (!fHasRow) {
        Append();
        return;
    }
    fSaved = fBuffer;
    fChanged.fill(false);
    fModified = false;
    fState = TDataSetState::dsEdit;
}

void TTable::Post() {
    CheckActive();
    if (fState == TDataSetState::dsInsert) {
        // the shape: which autoincrement fields take the next number
        QString shape = QStringLiteral("I");
        QVariantList binds;
        for (int i = 0; i < fFieldDefs.Count(); ++i) {
            if (fFieldDefs[i].DataType == TFieldType::ftAutoInc && fBuffer[i].isNull()) {
                // A field 0 that takes a number gives "I0,"; a given number leaves just "I". The
                // comma keeps fields 1 and 2 apart from field 12. This test and the one that
                // builds the text must agree, or marks and binds no longer match.
                shape += QString::number(i) + QLatin1Char(',');
            } else {
                binds << fBuffer[i];
            }
        }
        TSqliteStatement& q = Statement(shape, [&] {
            QStringList cols, values;
            for (int i = 0; i < fFieldDefs.Count(); ++i) {
                const TFieldDef& def = fFieldDefs[i];
                cols << QuoteIdent(def.Name);
                // The number is found inside the INSERT itself: the highest one plus 1, and 1 in
                // an empty table.
                if (def.DataType == TFieldType::ftAutoInc && fBuffer[i].isNull())
                    values << QStringLiteral("(SELECT IFNULL(MAX(%1), 0) + 1 FROM %2)").arg(QuoteIdent(def.Name), QuoteIdent(fTableName));
                else
                    values << QStringLiteral("?");
            }
            return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QuoteIdent(fTableName), cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
        });
        for (int i = 0; i < binds.size(); ++i) q.Bind(i, binds[i]);
        q.Step(fTableName);
        fRowId = q.LastInsertRowId();
        q.Reset();
        fHasRow = true;
        // The new numbers exist just in the database, so the row is read back. Filter and range
        // are left out, because the new row may lie outside them.
        if (fHasAutoInc) ReadRowId(fRowId, false);
    } else if (fState == TDataSetState::dsEdit) {
        if (fModified) {
            // the shape: which fields changed
            QString shape(fFieldDefs.Count() + 1, QLatin1Char('U'));
            QVariantList binds;
            for (int i = 0; i < fFieldDefs.Count(); ++i) {
                if (!fChanged[i]) continue;
                // With four fields and the second changed the shape is "UU1UU", so each set of
                // changed fields has its own statement.
                shape[i + 1] = QLatin1Char('1');
                binds << fBuffer[i];
            }
            TSqliteStatement& q = Statement(shape, [&] {
                QStringList sets;
                for (int i = 0; i < fFieldDefs.Count(); ++i)
                    if (fChanged[i]) sets << QuoteIdent(fFieldDefs[i].Name) + QStringLiteral(" = ?");
                return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                    .arg(QuoteIdent(fTableName), sets.join(QStringLiteral(", ")));
            });
            for (int i = 0; i < binds.size(); ++i) q.Bind(i, binds[i]);
            // The rowid mark stands in the WHERE after the SET list, so it is bound last.
            q.Bind(int(binds.size()), fRowId);
            q.Step(fTableName);
            const int affected = q.Changes();
            q.Reset();
            // No row was changed, so the row no longer exists. The exception comes before the
            // state changes: the table stays in edit mode with the entered values.
            if (affected == 0)
                throw EDatabaseError(
                    QStringLiteral("Het record in tabel '%1' is intussen door een ander programma verwijderd.")
                        .arg(fTableName));
        }
    } else {
        return;
    }
    fState = TDataSetState::dsBrowse;
    fModified = false;
    fChanged.fill(false);
    fSaved.clear();
    // The row may now stand anywhere in the order, so neither end is claimed and the next move
    // finds out.
    fEof = fBof = false;
    NotifyChanged();
    NotifyRow();
}

void TTable::Cancel() {
    CheckActive();
    if (fState == TDataSetState::dsInsert) {
        fBuffer = fSaved;
        fHasRow = fSavedHasRow;
        fRowId = fSavedRowId;
    } else if (fState == TDataSetState::dsEdit) {
        fBuffer = fSaved;
    } else {
        return;
    }
    // If the saved copy does not have one value per field, an empty row of the right size replaces
    // it, so field numbers stay valid.
    if (fBuffer.size() != fFieldDefs.Count()) fBuffer = QVector<QVariant>(fFieldDefs.Count());
    fState = TDataSetState::dsBrowse;
    fModified = false;
    fChanged.fill(false);
    fSaved.clear();
    NotifyRow();
}

void TTable::Delete() {
    CheckActive();
    // A new row is not in the database yet, so deleting it just means cancelling; the row shown
    // before Append stays.
    if (fState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    // The buffer must hold the stored values again, because the key used to find the neighbour is
    // taken from it.
    if (fState == TDataSetState::dsEdit) Cancel();
    if (!fHasRow)
        throw EDatabaseError(QStringLiteral("Tabel '%1' is leeg: er is geen record om te verwijderen.").arg(fTableName));
    auto q = fDatabase->Prepared(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(QuoteIdent(fTableName)));
    q->bindValue(0, fRowId);
    TDatabase::Exec(*q, fTableName);
    q->finish();
    const QVector<QVariant> key = CurrentKey();
    // The deleted row's key still marks its place, so the next row can be found from it.
    auto rows = Probe(key, int(key.size()), true, false, 1);
    if (!rows.isEmpty()) {
        Load(rows.first());
        fEof = fBof = false;
    } else {
        // After the last row the previous one becomes current with fEof set, so a loop that
        // deletes until the end stops.
        rows = Probe(key, int(key.size()), false, false, 1);
        if (!rows.isEmpty()) {
            Load(rows.first());
            fEof = true;
            fBof = false;
        } else {
            SetNoRow();
        }
    }
    NotifyChanged();
    NotifyRow();
}
