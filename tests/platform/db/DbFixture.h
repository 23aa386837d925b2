#pragma once
// A database in a temporary data folder, and a small shooter-like table.
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.SetDirectory(dir.Path());
        db.Open();
    }

    // Scores: LicNr VARCHAR(8) required, Discipline VARCHAR(6), Nummer INTEGER,
    // "Gem." FLOAT, Naam VARCHAR(10), Extra BOOLEAN, InvDatum DATETIME.
    // PrimaryIndex LicNr;Discipline;Nummer, ZoekIndex Discipline;Nummer,
    // NaamIndex Naam (case-insensitive).
    void MakeScores(TTable& t, const QString& name = QStringLiteral("Scores")) {
        t.SetDatabase(&db);
        t.SetTableName(name);
        t.FieldDefs().Clear();
        t.FieldDefs().Add("LicNr", TFieldType::ftString, 8, true);
        t.FieldDefs().Add("Discipline", TFieldType::ftString, 6);
        t.FieldDefs().Add("Nummer", TFieldType::ftInteger);
        t.FieldDefs().Add("Gem.", TFieldType::ftFloat);
        t.FieldDefs().Add("Naam", TFieldType::ftString, 10);
        t.FieldDefs().Add("Extra", TFieldType::ftBoolean);
        t.FieldDefs().Add("InvDatum", TFieldType::ftDateTime);
        t.IndexDefs().Clear();
        t.IndexDefs().Add("PrimaryIndex", "LicNr;Discipline;Nummer", ixPrimary | ixUnique);
        t.IndexDefs().Add("ZoekIndex", "Discipline;Nummer");
        t.IndexDefs().Add("NaamIndex", "Naam", ixCaseInsensitive);
        t.CreateTable();
    }

    static void Add(TTable& t, const QString& lic, const QString& disc, int nummer, const QString& naam = QString(),
                    bool extra = false) {
        t.Append();
        t.FieldByName("LicNr").SetAsString(lic);
        t.FieldByName("Discipline").SetAsString(disc);
        t.FieldByName("Nummer").SetAsInteger(nummer);
        t.FieldByName("Naam").SetAsString(naam);
        t.FieldByName("Extra").SetAsBoolean(extra);
        t.Post();
    }

    // The values of one field along a walk from First to Eof.
    static QStringList WalkForward(TTable& t, const QString& field) {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next()) out << t.FieldByName(field).AsString();
        return out;
    }
    static QStringList WalkBackward(TTable& t, const QString& field) {
        QStringList out;
        for (t.Last(); !t.Bof(); t.Prior()) out << t.FieldByName(field).AsString();
        return out;
    }

    // One value by plain SQL (what another program would see).
    QVariant Scalar(const QString& sql) {
        TQuery q;
        q.SetDatabase(&db);
        q.SQL() << sql;
        q.Open();
        return q.IsEmpty() ? QVariant() : q.Fields(0).Value();
    }

    TempDir dir;
    TDatabase db;
};
