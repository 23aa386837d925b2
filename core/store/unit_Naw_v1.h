#pragma once
// The older shooter layout: one table NAW2 with one row per licence number and
// discipline that repeats the person data in every row. TNaw_v1 reads and
// writes it (the export to older match folders writes it); TZQConvertNaw_v1
// copies a match's NAW2 into SNaw and SDisciplines when the data module opens
// a match that has only the older table.

#include "platform/rtl/DateTime.h"
#include "core/store/unit_BaseSchutter.h"

#include <QString>

// A plain property: no side effects.
#define ZQ_NAW_V1_PROPERTY(Type, Name)                                                                               \
public:                                                                                                              \
    Type Name() const { return f##Name; }                                                                            \
    void Set##Name(const Type& value) { f##Name = value; }                                                           \
                                                                                                                     \
private:                                                                                                             \
    Type f##Name{};

class TNaw_v1 : public TBaseSchutter {
public:
    // nullptr selects tblNAW_v1 (NAW2 of the open match) of the data module;
    // the export passes a table of its own in another folder.
    explicit TNaw_v1(TTable* Table = nullptr);
    ~TNaw_v1() override;

    ZQ_NAW_V1_PROPERTY(QString, Naam)
    ZQ_NAW_V1_PROPERTY(QString, AchterNaam)
    ZQ_NAW_V1_PROPERTY(QString, Adres)
    ZQ_NAW_V1_PROPERTY(QString, PostCode)
    ZQ_NAW_V1_PROPERTY(QString, Plaats)
    ZQ_NAW_V1_PROPERTY(QString, TelNr)
    ZQ_NAW_V1_PROPERTY(rtl::TDateTime, GebDatum)
    ZQ_NAW_V1_PROPERTY(QString, BankRekNr)
    ZQ_NAW_V1_PROPERTY(QString, VerCode)
    ZQ_NAW_V1_PROPERTY(QString, VerNaam)
    ZQ_NAW_V1_PROPERTY(QString, Regio)
    ZQ_NAW_V1_PROPERTY(QString, District)
    ZQ_NAW_V1_PROPERTY(QString, KlPers)
    ZQ_NAW_V1_PROPERTY(QString, KlKorps)
    ZQ_NAW_V1_PROPERTY(QString, KlVB)
    ZQ_NAW_V1_PROPERTY(QString, KlKvX)
    ZQ_NAW_V1_PROPERTY(int, KorpsNr)
    ZQ_NAW_V1_PROPERTY(int, VBPers)
    ZQ_NAW_V1_PROPERTY(int, VBExtra)
    ZQ_NAW_V1_PROPERTY(int, SchotPers)
    ZQ_NAW_V1_PROPERTY(int, SchotKorps)
    ZQ_NAW_V1_PROPERTY(int, SchotVB)
    ZQ_NAW_V1_PROPERTY(int, BaanNr)
    ZQ_NAW_V1_PROPERTY(int, SerieNr)
    ZQ_NAW_V1_PROPERTY(int, RugNr)
    ZQ_NAW_V1_PROPERTY(int, StartKaart)
    ZQ_NAW_V1_PROPERTY(int, EindKaart)
    ZQ_NAW_V1_PROPERTY(bool, Persoonlijk)
    ZQ_NAW_V1_PROPERTY(bool, PrestPrijs)
    ZQ_NAW_V1_PROPERTY(bool, RecMed)
    ZQ_NAW_V1_PROPERTY(bool, KvX)
    ZQ_NAW_V1_PROPERTY(bool, PersIng)
    ZQ_NAW_V1_PROPERTY(bool, KorpsIng)
    ZQ_NAW_V1_PROPERTY(bool, VBIng)
    ZQ_NAW_V1_PROPERTY(bool, KvXIng)
    ZQ_NAW_V1_PROPERTY(QString, Opm)
    ZQ_NAW_V1_PROPERTY(QString, INetSite)
    ZQ_NAW_V1_PROPERTY(QString, EMail)
    ZQ_NAW_V1_PROPERTY(rtl::TDateTime, InvDatum)

public:
    // Licentie right-aligned in 8 characters with blanks.
    QString LicentieFilled() const { return KeyForm(Licentie()); }

    // The defaults; GebDatum, INetSite and InvDatum keep their values.
    void Clear();
    // Every value from another TNaw_v1; other sources go to the base.
    void Assign(const TBaseSchutter& source) override;
    void CreateTable() override;
    // Reads the current row (nothing on an empty table).
    void LoadFromTable() override;
    // Stores the row (see TNaw::SaveToTable for the old key and the newer
    // row); SetInvDatumNow stamps it with the current time, else InvDatum.
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline, bool SetInvDatumNow);
    void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) override;
};

#undef ZQ_NAW_V1_PROPERTY

// The defaults both shooter layouts clear to, through the setters (so that
// the change flags of TNaw follow): no key, names and addresses empty, club
// code "00000000", every class "NB", no team, lane, relay or back number,
// 20 shots personal and team, 10 fixed-lane, cards 1 to 20, personal
// competition only, nothing entered.
template <class R>
void ClearSharedShooterFields(R& r) {
    r.SetLicentie(QString());
    r.SetDiscipline(QString());
    for (void (R::*set)(const QString&) :
         {&R::SetNaam, &R::SetAchterNaam, &R::SetAdres, &R::SetPostCode, &R::SetPlaats, &R::SetTelNr,
          &R::SetBankRekNr, &R::SetVerNaam, &R::SetRegio, &R::SetDistrict, &R::SetOpm, &R::SetEMail})
        (r.*set)(QString());
    r.SetVerCode(QStringLiteral("00000000"));
    for (void (R::*set)(const QString&) : {&R::SetKlPers, &R::SetKlKorps, &R::SetKlVB, &R::SetKlKvX})
        (r.*set)(QStringLiteral("NB"));
    for (void (R::*set)(const int&) :
         {&R::SetKorpsNr, &R::SetVBPers, &R::SetVBExtra, &R::SetBaanNr, &R::SetSerieNr, &R::SetRugNr})
        (r.*set)(0);
    r.SetSchotPers(20);
    r.SetSchotKorps(20);
    r.SetSchotVB(10);
    r.SetStartKaart(1);
    r.SetEindKaart(20);
    r.SetPersoonlijk(true);
    for (void (R::*set)(const bool&) : {&R::SetPrestPrijs, &R::SetRecMed, &R::SetKvX, &R::SetPersIng,
                                        &R::SetKorpsIng, &R::SetVBIng, &R::SetKvXIng})
        (r.*set)(false);
}

// Copies NAW2 into SNaw and SDisciplines: each row through a TNaw, keeping
// the row's InvDatum. The whole copy is one transaction.
class TZQConvertNaw_v1 {
public:
    // nullptr: the data module's tblNAW_v1, tblSNaw and tblSDisciplines.
    explicit TZQConvertNaw_v1(TTable* Naw_v1Table = nullptr, TTable* NawTable = nullptr,
                              TTable* DisciplinesTable = nullptr);
    void Execute();

private:
    TTable* fNaw_v1Table;
    TTable* fNawTable;
    TTable* fDisciplinesTable;
};

// Creates a converter on the data module's tables, runs it and frees it
// (called by TdmBasis::OpenDatabase).
void ConvertNaw_v1();
