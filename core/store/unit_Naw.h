#pragma once
// A shooter of a match: the person in SNaw (one row per licence number) and
// one of the person's disciplines in SDisciplines (one row per licence number
// and discipline). TNaw holds one person together with one discipline,
// remembers separately whether the person data and the discipline data were
// changed, writes the person row only when needed, moves rows to a new key
// when the licence or discipline changes, and keeps the newer row when two
// copies of a shooter meet.
//
// Licence numbers are stored without leading zeros, right-aligned in 8
// ("00123" -> "     123"); every search builds that same form, so a lookup
// of "0123" finds the shooter stored as "123".

#include "platform/rtl/DateTime.h"
#include "core/store/unit_BaseSchutter.h"

#include <QString>

class TNaw_v1;

enum TGeslacht { gsOnbekend, gsMan, gsVrouw };

// A property whose setter assigns only a changed value and then marks the
// person data (fModifiedNaw) or the discipline data (fModifiedDiscipline).
#define ZQ_NAW_PROPERTY(Type, Name, Flag)                                                                            \
public:                                                                                                              \
    Type Name() const { return f##Name; }                                                                            \
    void Set##Name(const Type& value) {                                                                              \
        if (f##Name == value) return;                                                                                \
        f##Name = value;                                                                                             \
        Flag = true;                                                                                                 \
    }                                                                                                                \
                                                                                                                     \
private:                                                                                                             \
    Type f##Name{};

class TNaw : public TBaseSchutter {
public:
    // nullptr selects tblSNaw / tblSDisciplines of the data module.
    explicit TNaw(TTable* NawTable = nullptr, TTable* DisciplinesTable = nullptr);
    ~TNaw() override;

    TTable* NawTable() const { return fNawTable; }
    TTable* DisciplinesTable() const { return fDisciplinesTable; }

    // ------------------------------------------------------------ person data
    ZQ_NAW_PROPERTY(QString, AchterNaam, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, Naam, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, Adres, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, PostCode, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, Plaats, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, TelNr, fModifiedNaw)
    ZQ_NAW_PROPERTY(rtl::TDateTime, GebDatum, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, BankRekNr, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, VerCode, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, VerNaam, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, Regio, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, District, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, Opm, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, INetSite, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, EMail, fModifiedNaw)
    ZQ_NAW_PROPERTY(QString, Tussenvoegsel, fModifiedNaw)
    ZQ_NAW_PROPERTY(TGeslacht, Geslacht, fModifiedNaw)

    // ------------------------------------------------------------ discipline data
    ZQ_NAW_PROPERTY(QString, KlPers, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(QString, KlKorps, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(QString, KlVB, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(QString, KlKvX, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, KorpsNr, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, VBPers, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, VBExtra, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, SchotPers, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, SchotKorps, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, SchotVB, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, BaanNr, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, SerieNr, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, RugNr, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, StartKaart, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(int, EindKaart, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(bool, Persoonlijk, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(bool, PrestPrijs, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(bool, RecMed, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(bool, KvX, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(bool, IntervalPrijs, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(bool, PersIng, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(bool, KorpsIng, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(bool, VBIng, fModifiedDiscipline)
    ZQ_NAW_PROPERTY(bool, KvXIng, fModifiedDiscipline)

public:
    // InvDatum of the person row and of the discipline row (no side effects).
    rtl::TDateTime InvDatumNaw() const { return fInvDatumNaw; }
    void SetInvDatumNaw(rtl::TDateTime value) { fInvDatumNaw = value; }
    rtl::TDateTime InvDatum() const { return fInvDatum; }
    void SetInvDatum(rtl::TDateTime value) { fInvDatum = value; }

    // The person data were changed (by a setter since the last load).
    bool ModifiedNaw() const { return fModifiedNaw; }
    void SetModifiedNaw(bool value) { fModifiedNaw = value; }
    // The same of the discipline data.
    bool ModifiedDiscipline() const { return fModifiedDiscipline; }

    // Licentie right-aligned in 8 characters with blanks.
    QString LicentieFilled() const { return KeyForm(Licentie()); }

    // "M", "V" or empty; any other text gives gsOnbekend.
    void SetGeslachtText(const QString& Text);
    QString GetGeslachtText() const;
    static QString GeslachtText(TGeslacht value);
    static TGeslacht GeslachtFromText(const QString& text);

    // The defaults (through the setters); INetSite and Tussenvoegsel keep
    // their values.
    void Clear();

    // From a TNaw every property and both dates; from a TNaw_v1 the fields
    // both layouts have, its InvDatum becoming both dates; else the base.
    void Assign(const TBaseSchutter& source) override;

    // Creates SNaw and/or SDisciplines when forced or missing.
    void CreateTables(bool ForceNaw, bool ForceDisciplines);

    // True when both the person row and the discipline row exist; found rows
    // become current. Closed tables are opened for the search and closed again.
    bool Find(const QString& Licentie, const QString& Discipline);
    // Find, and when it succeeds LoadFromTable.
    bool Load(const QString& Licentie, const QString& Discipline);
    // Reads the current person row and the current discipline row.
    void LoadFromTable() override;
    // Only the person part (person row of the licence) or only the discipline
    // part (row of licence and discipline); false, with nothing read, when the
    // row does not exist. The other part stays as it is.
    bool LoadNaw(const QString& Licentie);
    bool LoadDiscipline(const QString& Licentie, const QString& Discipline);

    // Stores the shooter. Old key: the key the shooter was loaded with (both
    // parts or neither); when it differs from the current key the rows move
    // to the new key, replacing rows that had it, unless a stored row under
    // the old key is newer than the object: then nothing is written at all.
    // SetInvDatumNow stamps both rows with the current time, else they get
    // InvDatumNaw / InvDatum.
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline, bool SetInvDatumNow);
    // The common store without old key stamp: SaveToTable(..., false).
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;
    // Only the person row (always written) / only the discipline row.
    void SaveNawToTable(const QString& OldLicentie, bool SetInvDatumNow);
    void SaveDisciplineToTable(const QString& OldLicentie, const QString& OldDiscipline, bool SetInvDatumNow);

    // Deletes the discipline row, and the person row when no discipline of
    // the licence remains.
    void Delete(const QString& Licentie, const QString& Discipline);
    bool NawExists(const QString& Licentie);
    bool DisciplineExists(const QString& Licentie, const QString& Discipline);
    // True when another shooter, or another discipline of this one, already
    // has this lane in this series.
    bool IsBaanNrTaken(const QString& Licentie, const QString& Discipline, int SerieNr, int BaanNr);
    // Closes and reopens both tables.
    void RefreshTables();

    bool RebuildNawTable(bool Forwards);
    bool RebuildDisciplinesTable(bool Forwards);
    // Both tables have their own rebuild.
    bool RebuildTable(bool Forwards) override { return RebuildNawTable(Forwards); }

private:
    struct TStep;
    TTable& Naw() const;
    TTable& Disc() const;
    void TrimNames();
    TStep PlanPerson(const QString& OldLicentie);
    TStep PlanDiscipline(const QString& OldLicentie, const QString& OldDiscipline);
    void WritePerson(const TStep& step, rtl::TDateTime invDatum);
    void WriteDiscipline(const TStep& step, rtl::TDateTime invDatum);
    void ReadPersonRow(TTable& table);
    void ReadDisciplineRow(TTable& table);

    TTable* fNawTable = nullptr;
    TTable* fDisciplinesTable = nullptr;
    rtl::TDateTime fInvDatumNaw = 0;
    rtl::TDateTime fInvDatum = 0;
    bool fModifiedNaw = false;
    bool fModifiedDiscipline = false;
};

#undef ZQ_NAW_PROPERTY
