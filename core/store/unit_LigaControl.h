#pragma once
// The small tables every match holds beside the shooters' data:
//   LigaControl / TLigaControl    section/key/value settings that the league
//                                 settings window passes to the league monitor;
//   FinalControl / TFinalControl  display commands of the finals program for
//                                 an outside display program (same layout);
//   Finale / TZQFinale            one row per lane of a final.
// The classes act through the dataset they are given, and only when that
// dataset is a table; with no dataset they use the data module's table
// (dmBasis->tblLigaControl, tblFinalControl, tblFinale) when there is one.

#include "platform/db/DbDataSet.h"
#include "platform/db/DbTable.h"
#include "core/model/unit_QXShootingShots.h"

#include <QPointer>
#include <QString>
#include <array>

// Defines the key/value layout (Section 30, Key 30, Value 100, primary on
// Section;Key) on the table and creates it, unless it exists and !Force.
void CreateKeyValueTable(TTable& table, const QString& name, bool Force);

class TLigaControl {
public:
    explicit TLigaControl(TDataSet* DataSource = nullptr);
    ~TLigaControl();
    TLigaControl(const TLigaControl&) = delete;
    TLigaControl& operator=(const TLigaControl&) = delete;

    TDataSet* DataSource() const { return fDataSource; }

    // Table name "LigaControl"; without Force an existing table (and its
    // rows) stays as it is.
    void CreateTable(bool Force);
    void OpenTable();
    void CloseTable();

    // Searches the trimmed section and key. Found: Section, Key and Value
    // take the row's values; not found: Clear. False when the dataset is not
    // a table. A table that was closed is closed again.
    bool Locate(const QString& Section, const QString& Key);
    // Empties Value, Section and Key.
    void Clear();

    QString Section() const { return fSection; }
    QString Key() const { return fKey; }
    QString Value() const { return fValue; }
    void SetAsString(const QString& Value) { fValue = Value; }
    // As its decimal text.
    void SetAsInteger(int Value);
    // The decimal value of Value; raises EConvertError when it is no number.
    int GetAsInteger() const;

    QString ReadString(const QString& Section, const QString& Key, const QString& Default);
    int ReadInteger(const QString& Section, const QString& Key, int Default);
    // Writes the current Value under the trimmed section and key (edits the
    // row, or inserts one). Nothing happens when the dataset is not a table.
    void Store(const QString& Section, const QString& Key);
    void WriteString(const QString& Section, const QString& Key, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Key, int Value);

private:
    TTable* Table() const;

    QPointer<TDataSet> fDataSource;
    QString fSection;
    QString fKey;
    QString fValue;
};

class TFinalControl {
public:
    explicit TFinalControl(TDataSet* DataSource = nullptr);
    ~TFinalControl();
    TFinalControl(const TFinalControl&) = delete;
    TFinalControl& operator=(const TFinalControl&) = delete;

    TDataSet* DataSource() const { return fDataSource; }
    // Table name "FinalControl", the key/value layout.
    void CreateTable(bool Force);

private:
    QPointer<TDataSet> fDataSource;
};

class TZQFinale {
public:
    static constexpr int ShotCount = 15;

    explicit TZQFinale(TDataSet* DataSource = nullptr);
    ~TZQFinale();
    TZQFinale(const TZQFinale&) = delete;
    TZQFinale& operator=(const TZQFinale&) = delete;

    TDataSet* DataSource() const { return fDataSource; }
    // Table name "Finale": Discipline 6, Klasse 8, Baan, License 8, PreTotal,
    // then S, X, Y for shots 1..15; primary on Discipline;Klasse;Baan.
    // Created when missing or when Force is set.
    void CreateTable(bool Force);

    // The final's shots 1..15; ERangeError outside.
    TShotItem& Shot(int n);
    const TShotItem& Shot(int n) const;

private:
    QPointer<TDataSet> fDataSource;
    std::array<TShotItem, ShotCount> fShots{};
};
