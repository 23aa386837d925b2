/*
 * Gives the record classes scope guards for opening a table and switching its index, plus helpers
 * for shot fields, SQL deletes and index checks. The opener closes only a table it opened itself,
 * and both guards swallow errors on the way out, because a destructor that throws would end the
 * program. Where both are used on a closed table, the opener has to be created first: destruction
 * runs in reverse, and the index is only restored while the table is open.
 */
#include "core/store/unit_StoreSupport.h"

#include "platform/db/DbDatabase.h"
#include "platform/rtl/Exceptions.h"

#include <QHash>
#include <QList>
#include <QtGlobal>

#include <utility>

namespace store {

TTableOpener::TTableOpener(TTable& table) : fTable(table), fOpened(!table.Active()) {
    if (fOpened) fTable.Open();
}

TTableOpener::~TTableOpener() {
    if (!fOpened) return;
    try {
        fTable.Close();
    } catch (...) {
        // the error that brought us here is the one the caller must see
    }
}

// For a table listed twice, the second opener finds it open and leaves the closing to the first.
TTablesKeptOpen::TTablesKeptOpen(std::initializer_list<TTable*> tables) {
    for (TTable* t : tables)
        if (t) fOpeners.push_back(std::make_unique<TTableOpener>(*t));
}

TIndexSwitch::TIndexSwitch(TTable& table, const QString& index) : fTable(table), fSaved(table.IndexName()) {
    if (fTable.IndexName().compare(index, Qt::CaseInsensitive) != 0) fTable.SetIndexName(index);
}

TIndexSwitch::~TIndexSwitch() {
    try {
        if (!fTable.Active()) return;
        // A row still in edit or insert when the scope ends loses its changes, so callers have to
        // Post before that.
        if (fTable.State() == TDataSetState::dsEdit || fTable.State() == TDataSetState::dsInsert) fTable.Cancel();
        if (fTable.IndexName().compare(fSaved, Qt::CaseInsensitive) != 0) fTable.SetIndexName(fSaved);
    } catch (...) {
    }
}

bool StoredIsNewer(TTable& table, rtl::TDateTime mine) {
    // Days become whole seconds, so a tiny rounding difference does not make a row newer: 0.500001
    // and 0.5 both give 43200, and the result is false.
    auto seconds = [](rtl::TDateTime value) { return qRound64(value * 86400.0); };
    return seconds(table.FieldByName(QStringLiteral("InvDatum")).AsDateTime()) > seconds(mine);
}

TDatabase& DatabaseOf(TTable& table) {
    TDatabase* db = table.Database();
    if (!db) throw EDatabaseError(QStringLiteral("Tabel '%1' heeft geen database.").arg(table.TableName()));
    if (!db->Connected()) db->Open();
    return *db;
}

void AddShotFieldDefs(TFieldDefs& defs, int count, const QString& xPrefix, const QString& yPrefix) {
    for (int n = 1; n <= count; ++n) {
        defs.Add(QStringLiteral("S%1").arg(n), TFieldType::ftInteger);
        defs.Add(xPrefix + QString::number(n), TFieldType::ftInteger);
        defs.Add(yPrefix + QString::number(n), TFieldType::ftInteger);
    }
}

namespace {

// "S12", "OX12": the names of a card's fields, made once (a card has
// hundreds, each asked for at every read and store).
const QString& NumberedName(const QString& prefix, int n) {
    // Position equals number, so a first request for 12 adds 0 to 12. The cache is per thread and
    // needs no lock. The returned reference is only good until a later call adds names.
    thread_local QHash<QString, QList<QString>> names;
    QList<QString>& list = names[prefix];
    while (list.size() <= n) list.append(prefix + QString::number(list.size()));
    return list[n];
}

const QString kShotPrefix = QStringLiteral("S");

} // namespace

void ReadShot(TTable& table, int n, TShotItem& shot, const QString& xPrefix, const QString& yPrefix) {
    shot.SetShot(table.FieldByName(NumberedName(kShotPrefix, n)).AsInteger());
    shot.SetXOffset(table.FieldByName(NumberedName(xPrefix, n)).AsInteger());
    shot.SetYOffset(table.FieldByName(NumberedName(yPrefix, n)).AsInteger());
}

void WriteShot(TTable& table, int n, const TShotItem& shot, const QString& xPrefix, const QString& yPrefix) {
    const bool editing = table.State() == TDataSetState::dsEdit;
    for (const auto& [name, value] : {std::pair{NumberedName(kShotPrefix, n), shot.Shot()},
                                      std::pair{NumberedName(xPrefix, n), shot.XOffset()},
                                      std::pair{NumberedName(yPrefix, n), shot.YOffset()}}) {
        TField& field = table.FieldByName(name);
        // The NULL test stands apart so that a 0 is written over an unset field instead of passing
        // for equal. Outside edit, as on an insert, all three fields are set.
        if (!editing || field.Value().isNull() || field.AsInteger() != value) field.SetAsInteger(value);
    }
}

int DeleteWhere(TTable& table, const QString& where, const QVariantMap& params) {
    TDatabase* db = table.Database();
    if (!db) throw EDatabaseError(QStringLiteral("Tabel '%1' heeft geen database.").arg(table.TableName()));
    // A pending row is posted first, so that the DELETE sees it too; the Refresh afterwards brings
    // the open table in line with the rows that are left.
    if (table.Active() && (table.State() == TDataSetState::dsEdit || table.State() == TDataSetState::dsInsert))
        table.Post();
    const int n = db->ExecSQL(QStringLiteral("DELETE FROM ") + DbValues::QuoteIdent(table.TableName()) +
                                  QStringLiteral(" WHERE ") + where,
                              params);
    if (table.Active()) table.Refresh();
    return n;
}

void CheckIndex(const char* property, int index, int first, int last) {
    if (index < first || index > last)
        throw ERangeError(QStringLiteral("%1[%2] bestaat niet (%3..%4)")
                              .arg(QString::fromLatin1(property))
                              .arg(index)
                              .arg(first)
                              .arg(last));
}

} // namespace store
