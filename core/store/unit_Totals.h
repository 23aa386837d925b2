#pragma once
// The totals tables of a match and their record classes, one row per
// participant and competition kind:
//   TotPers / TTotPers                    personal competition
//   TotKorps / TTotKorps                  club teams (three members)
//   TotVB / TTotVB                        fixed lanes (up to ten cards)
//   TotKvX / TTotKvX                      championship ("Kampioenschap van ...")
//   TotIntervalPrijs / TTotIntervalPrijs  interval prize
// The primary index of each ranked table lists the ranking fields and ends
// with the participant's key (LicNr, or VerCode and KorpsNr), so rows tied on
// every ranking field stay apart; ZoekIndex finds a participant's row.
// A value below 0 means "not computed". Aantal is the 33-character tie-break
// key (TAantal::GetAantalString).
//
// Each class binds itself to its table of the data module unless it is given
// a table, and starts cleared.

#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_FieldTable.h"
#include "core/store/unit_RecordFields.h"

#include <QString>
#include <array>

// ---------------------------------------------------------------- TotPers
class TTotPers : public TBaseSchutter {
public:
    explicit TTotPers(TTable* table = nullptr);

    ZQ_RECORD_FIELD(QString, Klasse, QStringLiteral("NB"))
    ZQ_RECORD_FIELD(double, Gemiddeld, -1.0)
    ZQ_RECORD_FIELD(QString, Aantal, QString())
    ZQ_RECORD_FIELD(double, Totaal, -1.0)
    ZQ_RECORD_FIELD(QString, Naam, QString())
    ZQ_RECORD_FIELD(QString, VerNaam, QString())
    ZQ_RECORD_FIELD(QString, VerCode, QString())
    ZQ_RECORD_FIELD(bool, opTiende, false)

public:
    // Series 1..6.
    double Serie(int i) const;
    void SetSerie(int i, double value);

    // Gemiddeld, Totaal and every Serie -1, Klasse "NB", names and club
    // empty, opTiende false (key and Aantal stay).
    void Clear();
    // Totaal below 0, or no class ("NB").
    bool IsEmptyRecord() const;

    void Assign(const TBaseSchutter& source) override;
    void CreateTable() override;
    void LoadFromTable() override;
    // The store rule on ZoekIndex (LicNr, Discipline).
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;

    // On ZoekIndex; the table is opened when closed and closed again.
    bool Find(const QString& Licentie, const QString& Discipline);
    bool Delete(const QString& Licentie, const QString& Discipline);

protected:
    QString RebuildSubject() const override;

private:
    std::array<double, 6> fSerie{};
    // The stored columns in table order.
    static const store::TColumns<TTotPers>& Columns();
};

// ---------------------------------------------------------------- TotKorps
class TTotKorps : public TBaseSchutter {
public:
    static constexpr int MemberCount = 3;

    explicit TTotKorps(TTable* table = nullptr);

    ZQ_RECORD_FIELD(QString, Klasse, QStringLiteral("NB"))
    ZQ_RECORD_FIELD(double, Gemiddeld, -10.0)
    ZQ_RECORD_FIELD(QString, Aantal, QString())
    ZQ_RECORD_FIELD(QString, VerCode, QString())
    ZQ_RECORD_FIELD(int, KorpsNr, 0)
    ZQ_RECORD_FIELD(double, Totaal, -10.0)
    ZQ_RECORD_FIELD(QString, VerNaam, QString())

public:
    // The team's series 1..6.
    double Tot(int s) const;
    void SetTot(int s, double value);
    // Member m (1..3): series s (1..6), total, licence number and name.
    double TotSerie(int m, int s) const;
    void SetTotSerie(int m, int s, double value);
    double TotaalS(int m) const;
    void SetTotaalS(int m, double value);
    QString LicNr(int m) const;
    void SetLicNr(int m, const QString& value);
    QString Naam(int m) const;
    void SetNaam(int m, const QString& value);

    // Discipline and Klasse "NB"; Gemiddeld, Totaal, every Tot, TotaalS and
    // TotSerie -10; KorpsNr 0; Aantal, VerCode, VerNaam and the members'
    // names and licences empty.
    void Clear();

    void Assign(const TBaseSchutter& source) override;
    void CreateTable() override;
    void LoadFromTable() override;
    // The team key is (VerCode, Discipline, Klasse, KorpsNr) on ZoekIndex.
    // When all four old values are given (OldKorpsNr not 0) and any differs,
    // the row under the old key takes the new key (a row that had the new key
    // is replaced); otherwise the row under the current key is written. The
    // row is always written. The members' licences are stored in key form.
    void SaveToTable(const QString& OldVerCode, const QString& OldDiscipline, const QString& OldKlasse,
                     int OldKorpsNr);
    // The team has no licence key: stores without an old key.
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;

    // On ZoekIndex with the code as given.
    bool Find(const QString& VerCode, const QString& Discipline, const QString& Klasse, int KorpsNr);
    bool Delete(const QString& VerCode, const QString& Discipline, const QString& Klasse, int KorpsNr);

protected:
    QString RebuildSubject() const override;

private:
    struct Member {
        QString Naam;
        QString LicNr;
        double TotaalS = -10;
        std::array<double, 6> Serie{};
    };
    std::array<double, 6> fTot{};
    std::array<Member, MemberCount> fMembers{};
    // The stored columns in table order.
    static const store::TColumns<TTotKorps>& Columns();
};

// ---------------------------------------------------------------- TotVB
class TTotVB : public TBaseSchutter {
public:
    static constexpr int SerieCount = 10;

    explicit TTotVB(TTable* table = nullptr);

    ZQ_RECORD_FIELD(QString, Klasse, QStringLiteral("NB"))
    ZQ_RECORD_FIELD(QString, Naam, QString())
    ZQ_RECORD_FIELD(QString, VerCode, QString())
    ZQ_RECORD_FIELD(QString, VerNaam, QString())
    ZQ_RECORD_FIELD(bool, opTiende, false)

public:
    // Card totals 1..10.
    double Serie(int i) const;
    void SetSerie(int i, double value);

    // Licentie empty, Discipline and Klasse "NB", every Serie -10, names and
    // club empty, opTiende false.
    void Clear();
    // Serie1 below 0, or no class ("NB").
    bool IsEmptyRecord() const;

    void Assign(const TBaseSchutter& source) override;
    void CreateTable() override;
    void LoadFromTable() override;
    // The store rule on ZoekIndex; every series is written rounded to tenths
    // (halves to even: 95.25 is stored as 95.2, 95.75 as 95.8).
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;

    bool Find(const QString& Licentie, const QString& Discipline);
    bool Delete(const QString& Licentie, const QString& Discipline);

    // A series as stored: Round(value * 10) / 10 with halves to even.
    static double RoundSerie(double value);

protected:
    QString RebuildSubject() const override;

private:
    std::array<double, SerieCount> fSerie{};
    // The stored columns in table order.
    static const store::TColumns<TTotVB>& Columns();
};

// ---------------------------------------------------------------- TotKvX
class TTotKvX : public TBaseSchutter {
public:
    // The Aantal of a cleared record.
    static const QString ClearedAantal;

    explicit TTotKvX(TTable* table = nullptr);

    ZQ_RECORD_FIELD(QString, Klasse, QStringLiteral("NB"))
    ZQ_RECORD_FIELD(double, Totaal, -1.0)
    ZQ_RECORD_FIELD(double, Totaal2, -1.0)
    ZQ_RECORD_FIELD(QString, Aantal, QString())
    ZQ_RECORD_FIELD(QString, Naam, QString())
    ZQ_RECORD_FIELD(QString, VerCode, QString())
    ZQ_RECORD_FIELD(QString, VerNaam, QString())
    ZQ_RECORD_FIELD(bool, opTiende, false)

public:
    // Licentie empty, Discipline and Klasse "NB", Totaal and Totaal2 -1,
    // Aantal 22 zeros (every store sets the full key first), names and club empty.
    void Clear();
    // Totaal below 0, or no class ("NB").
    bool IsEmptyRecord() const;

    void Assign(const TBaseSchutter& source) override;
    void CreateTable() override;
    void LoadFromTable() override;
    // The store rule on ZoekIndex.
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;

    bool Find(const QString& Licentie, const QString& Discipline);
    bool Delete(const QString& Licentie, const QString& Discipline);

protected:
    QString RebuildSubject() const override;

private:
    // The stored columns in table order.
    static const store::TColumns<TTotKvX>& Columns();
};

// ---------------------------------------------------------------- TotIntervalPrijs
class TTotIntervalPrijs : public TBaseSchutter {
public:
    explicit TTotIntervalPrijs(TTable* table = nullptr);

    ZQ_RECORD_FIELD(QString, Klasse, QStringLiteral("NB"))
    ZQ_RECORD_FIELD(QString, Aantal, QString())
    ZQ_RECORD_FIELD(double, Totaal, -1.0)

public:
    // Series 1..6.
    double Serie(int i) const;
    void SetSerie(int i, double value);

    // Totaal and every Serie -1, Klasse "NB".
    void Clear();
    // Totaal below 0, or no class ("NB").
    bool IsEmptyRecord() const;

    // Copies only from another TTotIntervalPrijs; other sources are ignored.
    void Assign(const TBaseSchutter& source) override;
    void CreateTable() override;
    void LoadFromTable() override;
    // The store rule on the primary index (LicNr, Discipline).
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;

    bool Find(const QString& Licentie, const QString& Discipline);
    bool Delete(const QString& Licentie, const QString& Discipline);

private:
    std::array<double, 6> fSerie{};
    // The stored columns in table order.
    static const store::TColumns<TTotIntervalPrijs>& Columns();
};
