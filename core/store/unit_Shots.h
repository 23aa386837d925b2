#pragma once
// The shot tables of a match and their record classes:
//   PSC2 / TPSC  the series card of a shooter in a discipline (60 shots),
//   KSC2 / TKSC  a shooter's contribution to a club team,
//   NVB2 / TNVB  the numbered fixed-lane cards of a shooter (15 shots each).
// A shot value is in tenths of a ring (-10: no shot), a position in
// hundredths of a millimetre (32700: none). Licence numbers are stored in
// key form (TBaseSchutter::KeyForm); VerCode is stored as the object holds it.
//
// Each class binds itself to its table of the data module (dmBasis->TPSC2,
// TKSC2, TNVB2) unless it is given a table.

#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_FieldTable.h"
#include "core/model/unit_QXShootingShots.h"
#include "core/store/unit_RecordFields.h"

#include <QString>
#include <array>

// ---------------------------------------------------------------- PSC2
class TPSC : public TBaseSchutter {
public:
    static constexpr int ShotCount = 60;

    // nullptr: the data module's PSC2 table. The object starts cleared.
    explicit TPSC(TTable* table = nullptr);

    ZQ_RECORD_FIELD(QString, Klasse, QStringLiteral("NB"))
    ZQ_RECORD_FIELD(QString, Naam, QString())
    ZQ_RECORD_FIELD(QString, VerNaam, QString())
    ZQ_RECORD_FIELD(QString, VerCode, QString())
    ZQ_RECORD_FIELD(int, Schoten, 0)
    ZQ_RECORD_FIELD(bool, opTiende, false)
    // Day number of the last store (0: never).
    ZQ_RECORD_FIELD(double, InvDatum, 0.0)
    // A flag for the caller; neither stored nor copied.
    ZQ_RECORD_FIELD(bool, DataExists, false)

public:
    // Shots 1..60; ERangeError outside.
    TShotItem& Shot(int n);
    const TShotItem& Shot(int n) const;
    // True when no shot of the card has a value (every one below 0). A card
    // that only misses its first shot still holds data: deleting it would
    // lose every other shot.
    bool NoData() const;

    // Klasse "NB", names and club empty, Schoten 0, opTiende false, every
    // shot cleared; key and InvDatum stay.
    void Clear();

    void Assign(const TBaseSchutter& source) override;
    void CreateTable() override;
    void LoadFromTable() override;
    // The store rule on the primary index; a card without any shot deletes
    // its rows under the old and the current key. InvDatum becomes now.
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;

    // On the primary index (LicNr, Discipline). The table is opened when
    // closed and closed again (a found row is current only while the caller
    // keeps the table open).
    bool Find(const QString& Licentie, const QString& Discipline);
    // True when a row was deleted.
    bool Delete(const QString& Licentie, const QString& Discipline);

protected:
    QString RebuildSubject() const override;

private:
    std::array<TShotItem, ShotCount> fShots{};
    // The stored columns in table order.
    static const store::TColumns<TPSC>& Columns();
};

// ---------------------------------------------------------------- KSC2
class TKSC : public TBaseSchutter {
public:
    explicit TKSC(TTable* table = nullptr);

    ZQ_RECORD_FIELD(QString, VerCode, QString())
    ZQ_RECORD_FIELD(QString, Klasse, QStringLiteral("NB"))
    ZQ_RECORD_FIELD(QString, Naam, QString())
    ZQ_RECORD_FIELD(int, KorpsNr, 0)
    ZQ_RECORD_FIELD(int, Schoten, 0)
    ZQ_RECORD_FIELD(double, Gemiddeld, -1.0)
    ZQ_RECORD_FIELD(double, Totaal, -1.0)
    ZQ_RECORD_FIELD(bool, opTiende, false)

public:
    // Series totals 1..6.
    double Serie(int i) const;
    void SetSerie(int i, double value);
    // Number of shots of each whole-ring value 0..10 (fields a0..a10).
    int Aantal(int value) const;
    void SetAantal(int value, int count);

    // Klasse "NB", Naam and VerCode empty, Schoten 0, opTiende false,
    // Gemiddeld, Totaal and every Serie -1, every Aantal 0.
    void Clear();
    // True when the row would not be stored: Totaal below 0, no class (or
    // "NB"), or no team (KorpsNr not above 0).
    bool IsEmptyRecord() const;

    void Assign(const TBaseSchutter& source) override;
    void CreateTable() override;
    void LoadFromTable() override;
    // The store rule on ZoekIndex (LicNr, Discipline).
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;

    // On ZoekIndex.
    bool Find(const QString& Licentie, const QString& Discipline);
    bool Delete(const QString& Licentie, const QString& Discipline);

protected:
    QString RebuildSubject() const override;

private:
    std::array<double, 6> fSerie{};
    std::array<int, 11> fAantal{};
    // The stored columns in table order.
    static const store::TColumns<TKSC>& Columns();
};

// ---------------------------------------------------------------- NVB2
class TNVB : public TBaseSchutter {
public:
    static constexpr int ShotCount = 15;

    explicit TNVB(TTable* table = nullptr);

    ZQ_RECORD_FIELD(double, Gemiddeld, -1.0)
    ZQ_RECORD_FIELD(quint16, Nummer, 0)
    ZQ_RECORD_FIELD(double, Totaal, -1.0)
    ZQ_RECORD_FIELD(int, Schoten, 0)
    ZQ_RECORD_FIELD(bool, Extra, false)
    ZQ_RECORD_FIELD(bool, opTiende, false)

public:
    // Shots 1..15; ERangeError outside.
    TShotItem& Shot(int n);
    const TShotItem& Shot(int n) const;

    // Gemiddeld -1, Nummer 0, Totaal -1, Schoten 0, Extra and opTiende false;
    // the shots stay as they are.
    void Clear();

    void Assign(const TBaseSchutter& source) override;
    void CreateTable() override;
    void LoadFromTable() override;
    // The store rule on ZoekIndex (LicNr, Discipline, Nummer); empty when
    // Totaal is below 0. The old key takes the object's Nummer, so a changed
    // licence or discipline moves the card with the same number.
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;

    // On ZoekIndex.
    bool Find(const QString& Licentie, const QString& Discipline, int Nummer);
    bool Delete(const QString& Licentie, const QString& Discipline, int Nummer);
    // Deletes the shooter's cards that are not extra cards; the number deleted.
    int DeleteNonExtra(const QString& Licentie, const QString& Discipline);
    // Deletes every card of the shooter in the discipline; the number deleted.
    int DeleteAll(const QString& Licentie, const QString& Discipline);
    // The number after the run of consecutive numbers that starts at the
    // shooter's lowest card: none 1; 1,2,3,5 give 4; 2,3 give 4; 1 gives 2.
    int NextNummer(const QString& Licentie, const QString& Discipline);

protected:
    QString RebuildSubject() const override;

private:
    std::array<TShotItem, ShotCount> fShots{};
    // The stored columns in table order.
    static const store::TColumns<TNVB>& Columns();
};
