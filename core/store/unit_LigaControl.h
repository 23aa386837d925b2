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

#include <QHash>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>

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

    // Reads every row with one statement while it lives: Locate, ReadString
    // and ReadInteger answer from what it read (as the table would), for a
    // run of many keys such as the league's settings. A write ends it.
    class TRowsRead {
    public:
        explicit TRowsRead(TLigaControl& control);
        ~TRowsRead() { fControl.fRows.reset(); }
        TRowsRead(const TRowsRead&) = delete;
        TRowsRead& operator=(const TRowsRead&) = delete;

    private:
        TLigaControl& fControl;
    };

private:
    TTable* Table() const;
    static QString RowKey(const QString& Section, const QString& Key);

    QPointer<TDataSet> fDataSource;
    QString fSection;
    QString fKey;
    QString fValue;
    // section and key as stored -> the row's section, key and value
    std::unique_ptr<QHash<QString, std::array<QString, 3>>> fRows;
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

    // A batch of writes keeps the table open from Open to Close; a single
    // write opens and closes it itself.
    void Open();
    void Close();
    // The pending value: a text as it is, a Boolean "1"/"0", a number as
    // its decimal text.
    void SetValue(const QString& Value) { fValue = Value; }
    void SetValue(const char* Value) { fValue = QString::fromUtf8(Value); }
    void SetValue(bool Value) { fValue = Value ? QStringLiteral("1") : QStringLiteral("0"); }
    void SetValue(int Value) { fValue = QString::number(Value); }
    QString Value() const { return fValue; }
    // Writes the pending value under the trimmed section and key: edits the
    // row or inserts it. Nothing happens when the dataset is not a table.
    void Write(const QString& Section, const QString& Key);
    void WriteBool(const QString& Section, const QString& Key, bool Value);
    void WriteInt(const QString& Section, const QString& Key, int Value);
    void WriteString(const QString& Section, const QString& Key, const QString& Value);

private:
    QPointer<TDataSet> fDataSource;
    QString fValue;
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

    QString Discipline() const { return fDiscipline; }
    void SetDiscipline(const QString& v) { if (v != fDiscipline) fDiscipline = v; }
    QString Klasse() const { return fKlasse; }
    void SetKlasse(const QString& v) { if (v != fKlasse) fKlasse = v; }
    int Baan() const { return fBaan; }
    void SetBaan(int v) { fBaan = v; }
    QString License() const { return fLicense; }
    void SetLicense(const QString& v) { if (v != fLicense) fLicense = v; }
    double PreTotal() const { return fPreTotal; }
    void SetPreTotal(double v) { fPreTotal = v; }

    // Texts empty, Baan 0, PreTotal -10, every shot empty.
    void Clear();
    // The row of (Discipline, Klasse, Baan) into the object; not found:
    // Clear and false. A table that was closed is closed again.
    bool Load(const QString& Discipline, const QString& Klasse, int Baan);
    // The object into the row of (Discipline, Klasse, Baan), edited or
    // inserted; the licence right-aligned in 8 (an empty lane stays empty).
    void Store(const QString& Discipline, const QString& Klasse, int Baan);

private:
    TTable* Table() const;

    QPointer<TDataSet> fDataSource;
    std::array<TShotItem, ShotCount> fShots{};
    QString fDiscipline;
    QString fKlasse;
    int fBaan = 0;
    QString fLicense;
    double fPreTotal = -10.0;
};
