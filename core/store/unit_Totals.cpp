#include "core/store/unit_Totals.h"

#include "platform/rtl/NumberText.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unitdm_basis.h"

using store::TTableOpener;

namespace {

const QString kZoekIndex = QStringLiteral("ZoekIndex");

TField& F(TTable* t, const QString& name) { return t->FieldByName(name); }
TField& F(TTable* t, const char* name) { return t->FieldByName(QString::fromLatin1(name)); }

QString LoadedLicentie(TTable* t, const QString& field = QStringLiteral("LicNr")) {
    return TBaseSchutter::FromKeyForm(t->FieldByName(field).AsString());
}

QString SerieName(int s) { return QStringLiteral("Serie%1").arg(s); }

QVariantList LicenceKey(const QString& licentie, const QString& discipline) {
    return {TBaseSchutter::KeyForm(licentie), TBaseSchutter::DisciplineKey(discipline)};
}

QVariantList OldLicenceKey(const QString& OldLicentie, const QString& OldDiscipline) {
    return TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline) ? LicenceKey(OldLicentie, OldDiscipline)
                                                                   : QVariantList{};
}

TTable* Bound(TTable* given, TTable* TdmBasis::*component) {
    if (given) return given;
    return dmBasis ? dmBasis->*component : nullptr;
}

} // namespace

// ================================================================ TTotPers

TTotPers::TTotPers(TTable* table) : TBaseSchutter(Bound(table, &TdmBasis::TTotPers)) { Clear(); }

double TTotPers::Serie(int i) const {
    store::CheckIndex("Serie", i, 1, 6);
    return fSerie[size_t(i - 1)];
}

void TTotPers::SetSerie(int i, double value) {
    store::CheckIndex("Serie", i, 1, 6);
    fSerie[size_t(i - 1)] = value;
}

void TTotPers::Clear() {
    fGemiddeld = -1;
    fTotaal = -1;
    fSerie.fill(-1);
    fKlasse = QStringLiteral("NB");
    fNaam.clear();
    fVerNaam.clear();
    fVerCode.clear();
    fopTiende = false;
}

bool TTotPers::IsEmptyRecord() const { return fTotaal < 0 || IsEmptyKlasse(fKlasse); }

void TTotPers::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TTotPers*>(&source);
    if (!src) return;
    fKlasse = src->fKlasse;
    fGemiddeld = src->fGemiddeld;
    fAantal = src->fAantal;
    fTotaal = src->fTotaal;
    fNaam = src->fNaam;
    fVerNaam = src->fVerNaam;
    fVerCode = src->fVerCode;
    fopTiende = src->fopTiende;
    fSerie = src->fSerie;
}

void TTotPers::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    t->SetTableName(QStringLiteral("TotPers"));
    TFieldDefs& f = t->FieldDefs();
    f.Clear();
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    f.Add(QStringLiteral("Klasse"), TFieldType::ftString, 4, true);
    f.Add(QStringLiteral("Gem."), TFieldType::ftFloat);
    for (int s = 6; s >= 1; --s) f.Add(SerieName(s), TFieldType::ftFloat);
    f.Add(QStringLiteral("Aantal"), TFieldType::ftString, 33);
    f.Add(QStringLiteral("LicNr"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("Totaal"), TFieldType::ftFloat);
    f.Add(QStringLiteral("Naam"), TFieldType::ftString, 30);
    f.Add(QStringLiteral("VerNaam"), TFieldType::ftString, 50);
    f.Add(QStringLiteral("VerCode"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("opTiende"), TFieldType::ftBoolean);
    TIndexDefs& ix = t->IndexDefs();
    ix.Clear();
    ix.Add(QStringLiteral("PrimaryIndex"),
           QStringLiteral("Discipline;Klasse;Gem.;Serie6;Serie5;Serie4;Serie3;Serie2;Serie1;Aantal;LicNr"),
           ixPrimary | ixUnique);
    ix.Add(kZoekIndex, QStringLiteral("LicNr;Discipline"), ixUnique);
    t->CreateTable();
}

void TTotPers::LoadFromTable() {
    TTable* t = Table();
    if (t->IsEmpty()) return;
    SetDiscipline(F(t, "Discipline").AsString());
    SetLicentie(LoadedLicentie(t));
    fKlasse = F(t, "Klasse").AsString();
    fGemiddeld = F(t, "Gem.").AsFloat();
    for (int s = 1; s <= 6; ++s) fSerie[size_t(s - 1)] = F(t, SerieName(s)).AsFloat();
    fAantal = F(t, "Aantal").AsString();
    fTotaal = F(t, "Totaal").AsFloat();
    fNaam = F(t, "Naam").AsString();
    fVerNaam = F(t, "VerNaam").AsString();
    fVerCode = F(t, "VerCode").AsString();
    fopTiende = F(t, "opTiende").AsBoolean();
}

void TTotPers::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    StoreByRule(kZoekIndex, LicenceKey(Licentie(), Discipline()), OldLicenceKey(OldLicentie, OldDiscipline),
                IsEmptyRecord(), [this] {
                    TTable* t = Table();
                    F(t, "Discipline").SetAsString(Discipline());
                    F(t, "Klasse").SetAsString(fKlasse);
                    F(t, "Gem.").SetAsFloat(fGemiddeld);
                    for (int s = 1; s <= 6; ++s) F(t, SerieName(s)).SetAsFloat(fSerie[size_t(s - 1)]);
                    F(t, "Aantal").SetAsString(fAantal);
                    F(t, "LicNr").SetAsString(KeyForm(Licentie()));
                    F(t, "Totaal").SetAsFloat(fTotaal);
                    F(t, "Naam").SetAsString(fNaam);
                    F(t, "VerNaam").SetAsString(fVerNaam);
                    F(t, "VerCode").SetAsString(fVerCode);
                    F(t, "opTiende").SetAsBoolean(fopTiende);
                });
}

bool TTotPers::Find(const QString& Licentie, const QString& Discipline) {
    return FindByKey(LicenceKey(Licentie, Discipline), kZoekIndex);
}

bool TTotPers::Delete(const QString& Licentie, const QString& Discipline) {
    TTableOpener open(*Table());
    return Find(Licentie, Discipline) && DeleteCurrent();
}

QString TTotPers::RebuildSubject() const { return QStringLiteral("persoonlijke totalen"); }

// ================================================================ TTotKorps

namespace {
QString TotName(int s) { return QStringLiteral("Tot%1").arg(s); }
QString MemberSerieName(int m, int s) { return QStringLiteral("Tot%1Serie%2").arg(m).arg(s); }
} // namespace

TTotKorps::TTotKorps(TTable* table) : TBaseSchutter(Bound(table, &TdmBasis::TTotKorps)) { Clear(); }

double TTotKorps::Tot(int s) const {
    store::CheckIndex("Tot", s, 1, 6);
    return fTot[size_t(s - 1)];
}

void TTotKorps::SetTot(int s, double value) {
    store::CheckIndex("Tot", s, 1, 6);
    fTot[size_t(s - 1)] = value;
}

double TTotKorps::TotSerie(int m, int s) const {
    store::CheckIndex("TotSerie", m, 1, MemberCount);
    store::CheckIndex("TotSerie", s, 1, 6);
    return fMembers[size_t(m - 1)].Serie[size_t(s - 1)];
}

void TTotKorps::SetTotSerie(int m, int s, double value) {
    store::CheckIndex("TotSerie", m, 1, MemberCount);
    store::CheckIndex("TotSerie", s, 1, 6);
    fMembers[size_t(m - 1)].Serie[size_t(s - 1)] = value;
}

double TTotKorps::TotaalS(int m) const {
    store::CheckIndex("TotaalS", m, 1, MemberCount);
    return fMembers[size_t(m - 1)].TotaalS;
}

void TTotKorps::SetTotaalS(int m, double value) {
    store::CheckIndex("TotaalS", m, 1, MemberCount);
    fMembers[size_t(m - 1)].TotaalS = value;
}

QString TTotKorps::LicNr(int m) const {
    store::CheckIndex("LicNr", m, 1, MemberCount);
    return fMembers[size_t(m - 1)].LicNr;
}

void TTotKorps::SetLicNr(int m, const QString& value) {
    store::CheckIndex("LicNr", m, 1, MemberCount);
    fMembers[size_t(m - 1)].LicNr = value;
}

QString TTotKorps::Naam(int m) const {
    store::CheckIndex("Naam", m, 1, MemberCount);
    return fMembers[size_t(m - 1)].Naam;
}

void TTotKorps::SetNaam(int m, const QString& value) {
    store::CheckIndex("Naam", m, 1, MemberCount);
    fMembers[size_t(m - 1)].Naam = value;
}

void TTotKorps::Clear() {
    SetDiscipline(QStringLiteral("NB"));
    fKlasse = QStringLiteral("NB");
    fGemiddeld = -10;
    fTotaal = -10;
    fTot.fill(-10);
    for (Member& m : fMembers) {
        m.Naam.clear();
        m.LicNr.clear();
        m.TotaalS = -10;
        m.Serie.fill(-10);
    }
    fKorpsNr = 0;
    fAantal.clear();
    fVerCode.clear();
    fVerNaam.clear();
}

void TTotKorps::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TTotKorps*>(&source);
    if (!src) return;
    fKlasse = src->fKlasse;
    fGemiddeld = src->fGemiddeld;
    fAantal = src->fAantal;
    fVerCode = src->fVerCode;
    fKorpsNr = src->fKorpsNr;
    fTotaal = src->fTotaal;
    fVerNaam = src->fVerNaam;
    fTot = src->fTot;
    fMembers = src->fMembers;
}

void TTotKorps::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    t->SetTableName(QStringLiteral("TotKorps"));
    TFieldDefs& f = t->FieldDefs();
    f.Clear();
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    f.Add(QStringLiteral("Klasse"), TFieldType::ftString, 4);
    f.Add(QStringLiteral("Gem."), TFieldType::ftFloat);
    for (int s = 6; s >= 1; --s) f.Add(TotName(s), TFieldType::ftFloat);
    f.Add(QStringLiteral("Aantal"), TFieldType::ftString, 33);
    f.Add(QStringLiteral("VerCode"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("KorpsNr"), TFieldType::ftInteger);
    f.Add(QStringLiteral("Totaal"), TFieldType::ftFloat);
    for (int m = 1; m <= MemberCount; ++m) {
        f.Add(QStringLiteral("Naam%1").arg(m), TFieldType::ftString, 30);
        f.Add(QStringLiteral("LicNr%1").arg(m), TFieldType::ftString, 8);
        f.Add(QStringLiteral("TotaalS%1").arg(m), TFieldType::ftFloat);
        for (int s = 1; s <= 6; ++s) f.Add(MemberSerieName(m, s), TFieldType::ftFloat);
    }
    f.Add(QStringLiteral("VerNaam"), TFieldType::ftString, 50);
    TIndexDefs& ix = t->IndexDefs();
    ix.Clear();
    ix.Add(QStringLiteral("PrimaryIndex"),
           QStringLiteral("Discipline;Klasse;Gem.;Tot6;Tot5;Tot4;Tot3;Tot2;Tot1;Aantal;VerCode;KorpsNr"),
           ixPrimary | ixUnique);
    ix.Add(kZoekIndex, QStringLiteral("VerCode;Discipline;Klasse;KorpsNr"), ixUnique);
    t->CreateTable();
}

void TTotKorps::LoadFromTable() {
    TTable* t = Table();
    if (t->IsEmpty()) return;
    SetDiscipline(F(t, "Discipline").AsString());
    fKlasse = F(t, "Klasse").AsString();
    fGemiddeld = F(t, "Gem.").AsFloat();
    for (int s = 1; s <= 6; ++s) fTot[size_t(s - 1)] = F(t, TotName(s)).AsFloat();
    fAantal = F(t, "Aantal").AsString();
    fVerCode = F(t, "VerCode").AsString();
    fKorpsNr = F(t, "KorpsNr").AsInteger();
    fTotaal = F(t, "Totaal").AsFloat();
    for (int m = 1; m <= MemberCount; ++m) {
        Member& mem = fMembers[size_t(m - 1)];
        mem.Naam = F(t, QStringLiteral("Naam%1").arg(m)).AsString();
        mem.LicNr = LoadedLicentie(t, QStringLiteral("LicNr%1").arg(m));
        mem.TotaalS = F(t, QStringLiteral("TotaalS%1").arg(m)).AsFloat();
        for (int s = 1; s <= 6; ++s) mem.Serie[size_t(s - 1)] = F(t, MemberSerieName(m, s)).AsFloat();
    }
    fVerNaam = F(t, "VerNaam").AsString();
}

void TTotKorps::SaveToTable(const QString& OldVerCode, const QString& OldDiscipline, const QString& OldKlasse,
                            int OldKorpsNr) {
    const QVariantList key{fVerCode, Discipline(), fKlasse, fKorpsNr};
    const bool oldGiven =
        !OldVerCode.isEmpty() && !OldDiscipline.isEmpty() && !OldKlasse.isEmpty() && OldKorpsNr != 0;
    const QVariantList old =
        oldGiven ? QVariantList{OldVerCode, DisciplineKey(OldDiscipline), OldKlasse, OldKorpsNr} : QVariantList{};
    StoreByRule(kZoekIndex, key, old, false, [this] {
        TTable* t = Table();
        F(t, "Discipline").SetAsString(Discipline());
        F(t, "Klasse").SetAsString(fKlasse);
        F(t, "Gem.").SetAsFloat(fGemiddeld);
        for (int s = 1; s <= 6; ++s) F(t, TotName(s)).SetAsFloat(fTot[size_t(s - 1)]);
        F(t, "Aantal").SetAsString(fAantal);
        F(t, "VerCode").SetAsString(fVerCode);
        F(t, "KorpsNr").SetAsInteger(fKorpsNr);
        F(t, "Totaal").SetAsFloat(fTotaal);
        for (int m = 1; m <= MemberCount; ++m) {
            const Member& mem = fMembers[size_t(m - 1)];
            F(t, QStringLiteral("Naam%1").arg(m)).SetAsString(mem.Naam);
            F(t, QStringLiteral("LicNr%1").arg(m)).SetAsString(KeyForm(mem.LicNr));
            F(t, QStringLiteral("TotaalS%1").arg(m)).SetAsFloat(mem.TotaalS);
            for (int s = 1; s <= 6; ++s) F(t, MemberSerieName(m, s)).SetAsFloat(mem.Serie[size_t(s - 1)]);
        }
        F(t, "VerNaam").SetAsString(fVerNaam);
    });
}

void TTotKorps::SaveToTable(const QString&, const QString&) { SaveToTable(QString(), QString(), QString(), 0); }

bool TTotKorps::Find(const QString& VerCode, const QString& Discipline, const QString& Klasse, int KorpsNr) {
    return FindByKey({VerCode, DisciplineKey(Discipline), Klasse, KorpsNr}, kZoekIndex);
}

bool TTotKorps::Delete(const QString& VerCode, const QString& Discipline, const QString& Klasse, int KorpsNr) {
    TTableOpener open(*Table());
    return Find(VerCode, Discipline, Klasse, KorpsNr) && DeleteCurrent();
}

QString TTotKorps::RebuildSubject() const { return QStringLiteral("korps totalen"); }

// ================================================================ TTotVB

TTotVB::TTotVB(TTable* table) : TBaseSchutter(Bound(table, &TdmBasis::TTotVB)) { Clear(); }

double TTotVB::Serie(int i) const {
    store::CheckIndex("Serie", i, 1, SerieCount);
    return fSerie[size_t(i - 1)];
}

void TTotVB::SetSerie(int i, double value) {
    store::CheckIndex("Serie", i, 1, SerieCount);
    fSerie[size_t(i - 1)] = value;
}

double TTotVB::RoundSerie(double value) { return double(rtl::Round(value * 10)) / 10; }

void TTotVB::Clear() {
    SetLicentie(QString());
    SetDiscipline(QStringLiteral("NB"));
    fKlasse = QStringLiteral("NB");
    fSerie.fill(-10);
    fNaam.clear();
    fVerCode.clear();
    fVerNaam.clear();
    fopTiende = false;
}

bool TTotVB::IsEmptyRecord() const { return fSerie[0] < 0 || IsEmptyKlasse(fKlasse); }

void TTotVB::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TTotVB*>(&source);
    if (!src) return;
    fKlasse = src->fKlasse;
    fNaam = src->fNaam;
    fVerCode = src->fVerCode;
    fVerNaam = src->fVerNaam;
    fopTiende = src->fopTiende;
    fSerie = src->fSerie;
}

void TTotVB::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    t->SetTableName(QStringLiteral("TotVB"));
    TFieldDefs& f = t->FieldDefs();
    f.Clear();
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    f.Add(QStringLiteral("Klasse"), TFieldType::ftString, 4);
    for (int s = 1; s <= SerieCount; ++s) f.Add(SerieName(s), TFieldType::ftFloat);
    f.Add(QStringLiteral("LicNr"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("Naam"), TFieldType::ftString, 30);
    f.Add(QStringLiteral("VerNaam"), TFieldType::ftString, 50);
    f.Add(QStringLiteral("VerCode"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("opTiende"), TFieldType::ftBoolean);
    QStringList primary{QStringLiteral("Discipline"), QStringLiteral("Klasse")};
    for (int s = 1; s <= SerieCount; ++s) primary << SerieName(s);
    primary << QStringLiteral("LicNr");
    TIndexDefs& ix = t->IndexDefs();
    ix.Clear();
    ix.Add(QStringLiteral("PrimaryIndex"), primary.join(QLatin1Char(';')), ixPrimary | ixUnique);
    ix.Add(kZoekIndex, QStringLiteral("LicNr;Discipline"), ixUnique);
    t->CreateTable();
}

void TTotVB::LoadFromTable() {
    TTable* t = Table();
    if (t->IsEmpty()) return;
    SetDiscipline(F(t, "Discipline").AsString());
    SetLicentie(LoadedLicentie(t));
    fKlasse = F(t, "Klasse").AsString();
    for (int s = 1; s <= SerieCount; ++s) fSerie[size_t(s - 1)] = F(t, SerieName(s)).AsFloat();
    fNaam = F(t, "Naam").AsString();
    fVerNaam = F(t, "VerNaam").AsString();
    fVerCode = F(t, "VerCode").AsString();
    fopTiende = F(t, "opTiende").AsBoolean();
}

void TTotVB::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    StoreByRule(kZoekIndex, LicenceKey(Licentie(), Discipline()), OldLicenceKey(OldLicentie, OldDiscipline),
                IsEmptyRecord(), [this] {
                    TTable* t = Table();
                    F(t, "Discipline").SetAsString(Discipline());
                    F(t, "Klasse").SetAsString(fKlasse);
                    for (int s = 1; s <= SerieCount; ++s)
                        F(t, SerieName(s)).SetAsFloat(RoundSerie(fSerie[size_t(s - 1)]));
                    F(t, "LicNr").SetAsString(KeyForm(Licentie()));
                    F(t, "Naam").SetAsString(fNaam);
                    F(t, "VerNaam").SetAsString(fVerNaam);
                    F(t, "VerCode").SetAsString(fVerCode);
                    F(t, "opTiende").SetAsBoolean(fopTiende);
                });
}

bool TTotVB::Find(const QString& Licentie, const QString& Discipline) {
    return FindByKey(LicenceKey(Licentie, Discipline), kZoekIndex);
}

bool TTotVB::Delete(const QString& Licentie, const QString& Discipline) {
    TTableOpener open(*Table());
    return Find(Licentie, Discipline) && DeleteCurrent();
}

QString TTotVB::RebuildSubject() const { return QStringLiteral("vaste banen totalen"); }

// ================================================================ TTotKvX

const QString TTotKvX::ClearedAantal = QStringLiteral("0000000000000000000000");

TTotKvX::TTotKvX(TTable* table) : TBaseSchutter(Bound(table, &TdmBasis::TTotKvX)) { Clear(); }

void TTotKvX::Clear() {
    SetLicentie(QString());
    SetDiscipline(QStringLiteral("NB"));
    fKlasse = QStringLiteral("NB");
    fTotaal = -1;
    fTotaal2 = -1;
    fAantal = ClearedAantal;
    fNaam.clear();
    fVerCode.clear();
    fVerNaam.clear();
}

bool TTotKvX::IsEmptyRecord() const { return fTotaal < 0 || IsEmptyKlasse(fKlasse); }

void TTotKvX::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TTotKvX*>(&source);
    if (!src) return;
    fKlasse = src->fKlasse;
    fTotaal = src->fTotaal;
    fTotaal2 = src->fTotaal2;
    fAantal = src->fAantal;
    fNaam = src->fNaam;
    fVerCode = src->fVerCode;
    fVerNaam = src->fVerNaam;
    fopTiende = src->fopTiende;
}

void TTotKvX::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    t->SetTableName(QStringLiteral("TotKvX"));
    TFieldDefs& f = t->FieldDefs();
    f.Clear();
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    f.Add(QStringLiteral("Klasse"), TFieldType::ftString, 4);
    f.Add(QStringLiteral("Totaal"), TFieldType::ftFloat);
    f.Add(QStringLiteral("Aantal"), TFieldType::ftString, 33);
    f.Add(QStringLiteral("LicNr"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("Naam"), TFieldType::ftString, 30);
    f.Add(QStringLiteral("VerNaam"), TFieldType::ftString, 50);
    f.Add(QStringLiteral("VerCode"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("opTiende"), TFieldType::ftBoolean);
    f.Add(QStringLiteral("Totaal2"), TFieldType::ftFloat);
    TIndexDefs& ix = t->IndexDefs();
    ix.Clear();
    ix.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("Discipline;Klasse;Totaal;Aantal;LicNr"),
           ixPrimary | ixUnique);
    ix.Add(kZoekIndex, QStringLiteral("LicNr;Discipline"), ixUnique);
    t->CreateTable();
}

void TTotKvX::LoadFromTable() {
    TTable* t = Table();
    if (t->IsEmpty()) return;
    SetDiscipline(F(t, "Discipline").AsString());
    SetLicentie(LoadedLicentie(t));
    fKlasse = F(t, "Klasse").AsString();
    fTotaal = F(t, "Totaal").AsFloat();
    fAantal = F(t, "Aantal").AsString();
    fNaam = F(t, "Naam").AsString();
    fVerNaam = F(t, "VerNaam").AsString();
    fVerCode = F(t, "VerCode").AsString();
    fopTiende = F(t, "opTiende").AsBoolean();
    fTotaal2 = F(t, "Totaal2").AsFloat();
}

void TTotKvX::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    StoreByRule(kZoekIndex, LicenceKey(Licentie(), Discipline()), OldLicenceKey(OldLicentie, OldDiscipline),
                IsEmptyRecord(), [this] {
                    TTable* t = Table();
                    F(t, "Discipline").SetAsString(Discipline());
                    F(t, "Klasse").SetAsString(fKlasse);
                    F(t, "Totaal").SetAsFloat(fTotaal);
                    F(t, "Aantal").SetAsString(fAantal);
                    F(t, "LicNr").SetAsString(KeyForm(Licentie()));
                    F(t, "Naam").SetAsString(fNaam);
                    F(t, "VerNaam").SetAsString(fVerNaam);
                    F(t, "VerCode").SetAsString(fVerCode);
                    F(t, "opTiende").SetAsBoolean(fopTiende);
                    F(t, "Totaal2").SetAsFloat(fTotaal2);
                });
}

bool TTotKvX::Find(const QString& Licentie, const QString& Discipline) {
    return FindByKey(LicenceKey(Licentie, Discipline), kZoekIndex);
}

bool TTotKvX::Delete(const QString& Licentie, const QString& Discipline) {
    TTableOpener open(*Table());
    return Find(Licentie, Discipline) && DeleteCurrent();
}

QString TTotKvX::RebuildSubject() const { return QStringLiteral("kampioenschap van .. totalen"); }

// ================================================================ TTotIntervalPrijs

TTotIntervalPrijs::TTotIntervalPrijs(TTable* table)
    : TBaseSchutter(Bound(table, &TdmBasis::tblTotIntervalPrijs)) {
    Clear();
}

double TTotIntervalPrijs::Serie(int i) const {
    store::CheckIndex("Serie", i, 1, 6);
    return fSerie[size_t(i - 1)];
}

void TTotIntervalPrijs::SetSerie(int i, double value) {
    store::CheckIndex("Serie", i, 1, 6);
    fSerie[size_t(i - 1)] = value;
}

void TTotIntervalPrijs::Clear() {
    fTotaal = -1;
    fSerie.fill(-1);
    fKlasse = QStringLiteral("NB");
}

bool TTotIntervalPrijs::IsEmptyRecord() const { return fTotaal < 0 || IsEmptyKlasse(fKlasse); }

void TTotIntervalPrijs::Assign(const TBaseSchutter& source) {
    const auto* src = dynamic_cast<const TTotIntervalPrijs*>(&source);
    if (!src) return;
    TBaseSchutter::Assign(source);
    fKlasse = src->fKlasse;
    fAantal = src->fAantal;
    fTotaal = src->fTotaal;
    fSerie = src->fSerie;
}

void TTotIntervalPrijs::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    t->SetTableName(QStringLiteral("TotIntervalPrijs"));
    TFieldDefs& f = t->FieldDefs();
    f.Clear();
    f.Add(QStringLiteral("LicNr"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    f.Add(QStringLiteral("Klasse"), TFieldType::ftString, 4, true);
    for (int s = 6; s >= 1; --s) f.Add(SerieName(s), TFieldType::ftFloat);
    f.Add(QStringLiteral("Aantal"), TFieldType::ftString, 33);
    f.Add(QStringLiteral("Totaal"), TFieldType::ftFloat);
    TIndexDefs& ix = t->IndexDefs();
    ix.Clear();
    ix.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("LicNr;Discipline"), ixPrimary | ixUnique);
    t->CreateTable();
}

void TTotIntervalPrijs::LoadFromTable() {
    TTable* t = Table();
    if (t->IsEmpty()) return;
    SetLicentie(LoadedLicentie(t));
    SetDiscipline(F(t, "Discipline").AsString());
    fKlasse = F(t, "Klasse").AsString();
    for (int s = 1; s <= 6; ++s) fSerie[size_t(s - 1)] = F(t, SerieName(s)).AsFloat();
    fAantal = F(t, "Aantal").AsString();
    fTotaal = F(t, "Totaal").AsFloat();
}

void TTotIntervalPrijs::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    StoreByRule(QString(), LicenceKey(Licentie(), Discipline()), OldLicenceKey(OldLicentie, OldDiscipline),
                IsEmptyRecord(), [this] {
                    TTable* t = Table();
                    F(t, "LicNr").SetAsString(KeyForm(Licentie()));
                    F(t, "Discipline").SetAsString(Discipline());
                    F(t, "Klasse").SetAsString(fKlasse);
                    for (int s = 1; s <= 6; ++s) F(t, SerieName(s)).SetAsFloat(fSerie[size_t(s - 1)]);
                    F(t, "Aantal").SetAsString(fAantal);
                    F(t, "Totaal").SetAsFloat(fTotaal);
                });
}

bool TTotIntervalPrijs::Find(const QString& Licentie, const QString& Discipline) {
    return FindByKey(LicenceKey(Licentie, Discipline));
}

bool TTotIntervalPrijs::Delete(const QString& Licentie, const QString& Discipline) {
    TTableOpener open(*Table());
    return Find(Licentie, Discipline) && DeleteCurrent();
}
