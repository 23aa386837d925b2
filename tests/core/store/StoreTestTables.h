#pragma once
// Reading back what a record class stored, and storing as its callers do.
#include "platform/db/DbTable.h"
#include "core/store/unit_BaseSchutter.h"

#include <QStringList>

// The fields of every row, joined with "|", in the order of the index
// ("" = primary).
inline QStringList IndexRows(TDatabase& db, const QString& table, const QStringList& fields,
                             const QString& index = QString()) {
    TTable t;
    t.SetDatabase(&db);
    t.SetTableName(table);
    t.Open();
    t.SetIndexName(index);
    QStringList out;
    for (t.First(); !t.Eof(); t.Next()) {
        QStringList values;
        for (const QString& f : fields) values << t.FieldByName(f).AsString();
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

// Stores with the table opened around the call, as the callers do.
inline void Save(TBaseSchutter& rec, const QString& oldLic = {}, const QString& oldDisc = {}) {
    const bool opened = rec.OpenTable();
    rec.SaveToTable(oldLic, oldDisc);
    if (opened) rec.CloseTable();
}
