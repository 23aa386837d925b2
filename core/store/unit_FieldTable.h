#pragma once
// The field table of a record class: each stored column once, with its name,
// type, size, where its value lives in the record and the value Clear gives
// it. The table definition, loading, storing, clearing and copying all walk
// this one list, so a column is added or changed in one place and the
// column order of the table is the order of the list.
//
// A record class builds its list in a static member function (the members
// are private) and keeps it in a function-local static.

#include "platform/db/DbTable.h"
#include "core/model/unit_QXShootingShots.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace store {

template <class R>
struct TColumn {
    QString Name;
    TFieldType Type = TFieldType::ftUnknown;
    int Size = 0;
    bool Required = false;
    std::function<QVariant(const R&)> Get;
    std::function<void(R&, const QVariant&)> Set;
    // The value Clear gives; none: Clear leaves the value as it is.
    std::optional<QVariant> Cleared;
    // A plain value of the record, copied by Assign; the key columns (licence
    // in key form, discipline) are copied by the base class instead.
    bool Copied = true;
};

template <class R>
using TColumns = std::vector<TColumn<R>>;

// A member of the record: type, size and the value Clear gives.
template <class R, class T>
TColumn<R> Field(const QString& name, TFieldType type, int size, T R::*member,
                  std::optional<QVariant> cleared = std::nullopt, bool required = false) {
    return {name, type, size, required, [member](const R& r) { return QVariant::fromValue(r.*member); },
            [member](R& r, const QVariant& v) { r.*member = v.value<T>(); }, std::move(cleared)};
}

// Element i (from 0) of an array member.
template <class R, class T, size_t N>
TColumn<R> Element(const QString& name, TFieldType type, std::array<T, N> R::*member, size_t i,
                   std::optional<QVariant> cleared = std::nullopt) {
    return {name, type, 0, false, [member, i](const R& r) { return QVariant::fromValue((r.*member)[i]); },
            [member, i](R& r, const QVariant& v) { (r.*member)[i] = v.value<T>(); }, std::move(cleared)};
}

// A column reached through functions of its own (the key columns, the shots):
// not copied by CopyColumns, not cleared.
template <class R>
TColumn<R> Accessor(const QString& name, TFieldType type, int size, bool required,
                    std::function<QVariant(const R&)> get, std::function<void(R&, const QVariant&)> set) {
    return {name, type, size, required, std::move(get), std::move(set), std::nullopt, false};
}

// The fields of shot n (1..) of a card: "S" + n, xPrefix + n, yPrefix + n.
// Clearing and copying the shots is left to the card.
template <class R, size_t N>
void AddShotColumns(TColumns<R>& columns, std::array<TShotItem, N> R::*shots, const QString& xPrefix,
                    const QString& yPrefix) {
    for (size_t i = 0; i < N; ++i) {
        const QString n = QString::number(i + 1);
        columns.push_back(Accessor<R>(
            QStringLiteral("S") + n, TFieldType::ftInteger, 0, false,
            [shots, i](const R& r) { return QVariant((r.*shots)[i].Shot()); },
            [shots, i](R& r, const QVariant& v) { (r.*shots)[i].SetShot(v.toInt()); }));
        columns.push_back(Accessor<R>(
            xPrefix + n, TFieldType::ftInteger, 0, false,
            [shots, i](const R& r) { return QVariant((r.*shots)[i].XOffset()); },
            [shots, i](R& r, const QVariant& v) { (r.*shots)[i].SetXOffset(v.toInt()); }));
        columns.push_back(Accessor<R>(
            yPrefix + n, TFieldType::ftInteger, 0, false,
            [shots, i](const R& r) { return QVariant((r.*shots)[i].YOffset()); },
            [shots, i](R& r, const QVariant& v) { (r.*shots)[i].SetYOffset(v.toInt()); }));
    }
}

// The field's value read as its column type says.
QVariant ReadColumnValue(const TField& field, TFieldType type);
void WriteColumnValue(TField& field, TFieldType type, const QVariant& value);

template <class R>
void DefineColumns(const TColumns<R>& columns, TFieldDefs& defs) {
    defs.Clear();
    for (const TColumn<R>& c : columns) defs.Add(c.Name, c.Type, c.Size, c.Required);
}

// The table name and the columns; the indexes are cleared for the caller to add.
template <class R>
TIndexDefs& DefineTable(TTable& table, const QString& name, const TColumns<R>& columns) {
    table.SetTableName(name);
    DefineColumns(columns, table.FieldDefs());
    TIndexDefs& ix = table.IndexDefs();
    ix.Clear();
    return ix;
}

template <class R>
void LoadColumns(const TColumns<R>& columns, TTable& table, R& record) {
    for (const TColumn<R>& c : columns) c.Set(record, ReadColumnValue(table.FieldByName(c.Name), c.Type));
}

// The current row into the record; nothing on an empty table.
template <class R>
void LoadRow(const TColumns<R>& columns, TTable& table, R& record) {
    if (!table.IsEmpty()) LoadColumns(columns, table, record);
}

template <class R>
void SaveColumns(const TColumns<R>& columns, TTable& table, const R& record) {
    for (const TColumn<R>& c : columns) WriteColumnValue(table.FieldByName(c.Name), c.Type, c.Get(record));
}

template <class R>
void ClearColumns(const TColumns<R>& columns, R& record) {
    for (const TColumn<R>& c : columns)
        if (c.Cleared) c.Set(record, *c.Cleared);
}

template <class R>
void CopyColumns(const TColumns<R>& columns, R& target, const R& source) {
    for (const TColumn<R>& c : columns)
        if (c.Copied) c.Set(target, c.Get(source));
}

} // namespace store

namespace store {

// The key columns of a shooter's row: the discipline as the record holds it,
// and the licence in key form (read back to the record's form).
template <class R>
TColumn<R> DisciplineColumn(bool required = true) {
    return Accessor<R>(
        QStringLiteral("Discipline"), TFieldType::ftString, 6, required,
        [](const R& r) { return QVariant(r.Discipline()); },
        [](R& r, const QVariant& v) { r.SetDiscipline(v.toString()); });
}

template <class R>
TColumn<R> LicNrColumn(bool required = false) {
    return Accessor<R>(
        QStringLiteral("LicNr"), TFieldType::ftString, 8, required,
        [](const R& r) { return QVariant(R::KeyForm(r.Licentie())); },
        [](R& r, const QVariant& v) { r.SetLicentie(R::FromKeyForm(v.toString())); });
}

} // namespace store
