#pragma once
// Small helpers shared by the record classes: guards that
// put a table back as they found it, the shot fields of a card and a bound
// delete of a shooter's rows.

#include "platform/rtl/DateTime.h"
#include "platform/db/DbTable.h"
#include "core/model/unit_QXShootingShots.h"

#include <QString>
#include <QVariantMap>
#include <initializer_list>
#include <memory>
#include <vector>

namespace store {

// Opens a closed table and closes it again on every path.
class TTableOpener {
public:
    explicit TTableOpener(TTable& table);
    ~TTableOpener();
    TTableOpener(const TTableOpener&) = delete;
    TTableOpener& operator=(const TTableOpener&) = delete;
    bool Opened() const { return fOpened; }

private:
    TTable& fTable;
    bool fOpened;
};

// Keeps tables open while it lives (those it opened are closed again), so
// that the steps of one run, each opening what it needs, find them open.
class TTablesKeptOpen {
public:
    explicit TTablesKeptOpen(std::initializer_list<TTable*> tables);
    TTablesKeptOpen(const TTablesKeptOpen&) = delete;
    TTablesKeptOpen& operator=(const TTablesKeptOpen&) = delete;

private:
    std::vector<std::unique_ptr<TTableOpener>> fOpeners;
};

// Switches a table to an index ("" = primary) and back on every path; the
// current row stays current. A pending edit is cancelled before switching
// back, so half a row is never posted.
class TIndexSwitch {
public:
    TIndexSwitch(TTable& table, const QString& index);
    ~TIndexSwitch();
    TIndexSwitch(const TIndexSwitch&) = delete;
    TIndexSwitch& operator=(const TIndexSwitch&) = delete;

private:
    TTable& fTable;
    QString fSaved;
};

// The same onto the primary index: the index of a record's key searches.
class TPrimaryIndexSwitch : public TIndexSwitch {
public:
    explicit TPrimaryIndexSwitch(TTable& table) : TIndexSwitch(table, QString()) {}
};

// The current row's InvDatum is later than `mine`. Stored times are kept to
// the second, so both are compared at that resolution: an object stamped a
// fraction of a second before its stored copy does not count as older.
bool StoredIsNewer(TTable& table, rtl::TDateTime mine);

// The table's database, connected; a table without one raises EDatabaseError.
TDatabase& DatabaseOf(TTable& table);

// The fields of shot n of a card: "S" + n, and the position as xPrefix + n
// and yPrefix + n ("OX1"/"OY1" on the score tables, "X1"/"Y1" on Finale).
void AddShotFieldDefs(TFieldDefs& defs, int count, const QString& xPrefix, const QString& yPrefix);
void ReadShot(TTable& table, int n, TShotItem& shot, const QString& xPrefix, const QString& yPrefix);
// A row being edited gets only the values that differ from it, so an
// unchanged shot costs its row no write.
void WriteShot(TTable& table, int n, const TShotItem& shot, const QString& xPrefix, const QString& yPrefix);

// Runs "DELETE FROM table WHERE where" with bound values on the table's
// database and lets the table find its place again. Returns the rows deleted.
int DeleteWhere(TTable& table, const QString& where, const QVariantMap& params);

// Checks an index of an indexed property; raises ERangeError outside first..last.
void CheckIndex(const char* property, int index, int first, int last);

} // namespace store
