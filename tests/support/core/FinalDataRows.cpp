#include "tests/support/core/FinalDataRows.h"

#include "core/store/unit_BaseSchutter.h"
#include "platform/db/DbTable.h"

void CreateFinalDataTable(TDatabase& db) {
    TTable t;
    t.SetDatabase(&db);
    t.SetTableName(QStringLiteral("FinalData"));
    if (t.Exists()) return;
    TFieldDefs& f = t.FieldDefs();
    f.Add(QStringLiteral("License"), TFieldType::ftString, 8, true);
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    f.Add(QStringLiteral("SerieNr"), TFieldType::ftInteger);
    for (const char* p : {"S", "X", "Y"})
        for (int i = 1; i <= 30; ++i) f.Add(QStringLiteral("%1%2").arg(QLatin1String(p)).arg(i), TFieldType::ftInteger);
    t.IndexDefs().Add(QString(), QStringLiteral("License;Discipline"), ixPrimary | ixUnique);
    t.CreateTable();
}

void WriteFinalDataRow(TDatabase& db, const QString& license, const QString& discipline, int serieNr,
                       const std::map<int, std::tuple<int, int, int>>& shots) {
    TTable t;
    t.SetDatabase(&db);
    t.SetTableName(QStringLiteral("FinalData"));
    t.Open();
    const QString lic = TBaseSchutter::KeyForm(license);
    if (!t.IsEmpty() && t.FindKey({lic, discipline})) {
        t.Edit();
    } else {
        t.Insert();
        t.FieldByName(QStringLiteral("License")).SetAsString(lic);
        t.FieldByName(QStringLiteral("Discipline")).SetAsString(discipline);
    }
    t.FieldByName(QStringLiteral("SerieNr")).SetAsInteger(serieNr);
    for (int i = 1; i <= 30; ++i) {
        auto it = shots.find(i);
        const auto [s, x, y] = it == shots.end() ? std::tuple<int, int, int>{-1, 32700, 32700} : it->second;
        t.FieldByName(QStringLiteral("S%1").arg(i)).SetAsInteger(s);
        t.FieldByName(QStringLiteral("X%1").arg(i)).SetAsInteger(x);
        t.FieldByName(QStringLiteral("Y%1").arg(i)).SetAsInteger(y);
    }
    t.Post();
    t.Close();
}
