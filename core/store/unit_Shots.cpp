#include "core/store/unit_Shots.h"

#include "platform/rtl/DateTime.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"

using store::ReadShot;
using store::TIndexSwitch;
using store::TTableOpener;
using store::WriteShot;

namespace {

const QString kZoekIndex = QStringLiteral("ZoekIndex");
const QString kOX = QStringLiteral("OX");
const QString kOY = QStringLiteral("OY");

TField& F(TTable* t, const char* name) { return t->FieldByName(QString::fromLatin1(name)); }

QString LoadedLicentie(TTable* t) { return TBaseSchutter::FromKeyForm(F(t, "LicNr").AsString()); }

} // namespace

// ================================================================ TPSC

TPSC::TPSC(TTable* table) : TBaseSchutter(table ? table : (dmBasis ? dmBasis->TPSC2 : nullptr)) { Clear(); }

TShotItem& TPSC::Shot(int n) {
    store::CheckIndex("Shot", n, 1, ShotCount);
    return fShots[size_t(n - 1)];
}

const TShotItem& TPSC::Shot(int n) const {
    store::CheckIndex("Shot", n, 1, ShotCount);
    return fShots[size_t(n - 1)];
}

bool TPSC::NoData() const { return fShots[0].Shot() < 0; }

void TPSC::Clear() {
    fKlasse = QStringLiteral("NB");
    fNaam.clear();
    fVerNaam.clear();
    fVerCode.clear();
    fSchoten = 0;
    fopTiende = false;
    for (TShotItem& s : fShots) s = TShotItem();
}

void TPSC::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TPSC*>(&source);
    if (!src) return;
    fKlasse = src->fKlasse;
    fNaam = src->fNaam;
    fVerNaam = src->fVerNaam;
    fVerCode = src->fVerCode;
    fSchoten = src->fSchoten;
    fopTiende = src->fopTiende;
    fInvDatum = src->fInvDatum;
    for (size_t i = 0; i < fShots.size(); ++i) fShots[i].Assign(src->fShots[i]);
}

void TPSC::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    t->SetTableName(QStringLiteral("PSC2"));
    TFieldDefs& f = t->FieldDefs();
    f.Clear();
    f.Add(QStringLiteral("LicNr"), TFieldType::ftString, 8, true);
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    store::AddShotFieldDefs(f, ShotCount, kOX, kOY);
    f.Add(QStringLiteral("Klasse"), TFieldType::ftString, 4);
    f.Add(QStringLiteral("Naam"), TFieldType::ftString, 30);
    f.Add(QStringLiteral("VerNaam"), TFieldType::ftString, 50);
    f.Add(QStringLiteral("VerCode"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("Schoten"), TFieldType::ftInteger);
    f.Add(QStringLiteral("opTiende"), TFieldType::ftBoolean);
    f.Add(QStringLiteral("InvDatum"), TFieldType::ftDateTime);
    TIndexDefs& ix = t->IndexDefs();
    ix.Clear();
    ix.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("LicNr;Discipline"), ixPrimary | ixUnique);
    t->CreateTable();
}

void TPSC::LoadFromTable() {
    TTable* t = Table();
    if (t->IsEmpty()) return;
    SetLicentie(LoadedLicentie(t));
    SetDiscipline(F(t, "Discipline").AsString());
    for (int n = 1; n <= ShotCount; ++n) ReadShot(*t, n, fShots[size_t(n - 1)], kOX, kOY);
    fKlasse = F(t, "Klasse").AsString();
    fNaam = F(t, "Naam").AsString();
    fVerNaam = F(t, "VerNaam").AsString();
    fVerCode = F(t, "VerCode").AsString();
    fSchoten = F(t, "Schoten").AsInteger();
    fopTiende = F(t, "opTiende").AsBoolean();
    fInvDatum = F(t, "InvDatum").AsDateTime();
}

void TPSC::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    const QVariantList key{KeyForm(Licentie()), Discipline()};
    const QVariantList old = OldKeyGiven(OldLicentie, OldDiscipline)
                                 ? QVariantList{KeyForm(OldLicentie), DisciplineKey(OldDiscipline)}
                                 : QVariantList{};
    StoreByRule(QString(), key, old, NoData(), [this] {
        TTable* t = Table();
        fInvDatum = rtl::Now();
        F(t, "LicNr").SetAsString(KeyForm(Licentie()));
        F(t, "Discipline").SetAsString(Discipline());
        for (int n = 1; n <= ShotCount; ++n) WriteShot(*t, n, fShots[size_t(n - 1)], kOX, kOY);
        F(t, "Klasse").SetAsString(fKlasse);
        F(t, "Naam").SetAsString(fNaam);
        F(t, "VerNaam").SetAsString(fVerNaam);
        F(t, "VerCode").SetAsString(fVerCode);
        F(t, "Schoten").SetAsInteger(fSchoten);
        F(t, "opTiende").SetAsBoolean(fopTiende);
        F(t, "InvDatum").SetAsDateTime(fInvDatum);
    });
}

bool TPSC::Find(const QString& Licentie, const QString& Discipline) {
    return FindByKey({KeyForm(Licentie), DisciplineKey(Discipline)});
}

bool TPSC::Delete(const QString& Licentie, const QString& Discipline) {
    TTableOpener open(*Table());
    return Find(Licentie, Discipline) && DeleteCurrent();
}

QString TPSC::RebuildSubject() const { return QStringLiteral("Persoonlijke schot gegevens"); }

// ================================================================ TKSC

TKSC::TKSC(TTable* table) : TBaseSchutter(table ? table : (dmBasis ? dmBasis->TKSC2 : nullptr)) { Clear(); }

double TKSC::Serie(int i) const {
    store::CheckIndex("Serie", i, 1, 6);
    return fSerie[size_t(i - 1)];
}

void TKSC::SetSerie(int i, double value) {
    store::CheckIndex("Serie", i, 1, 6);
    fSerie[size_t(i - 1)] = value;
}

int TKSC::Aantal(int value) const {
    store::CheckIndex("Aantal", value, 0, 10);
    return fAantal[size_t(value)];
}

void TKSC::SetAantal(int value, int count) {
    store::CheckIndex("Aantal", value, 0, 10);
    fAantal[size_t(value)] = count;
}

void TKSC::Clear() {
    fKlasse = QStringLiteral("NB");
    fNaam.clear();
    fVerCode.clear();
    fSchoten = 0;
    fopTiende = false;
    fGemiddeld = -1;
    fTotaal = -1;
    fSerie.fill(-1);
    fAantal.fill(0);
}

bool TKSC::IsEmptyRecord() const { return fTotaal < 0 || IsEmptyKlasse(fKlasse) || fKorpsNr <= 0; }

void TKSC::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TKSC*>(&source);
    if (!src) return;
    fVerCode = src->fVerCode;
    fKlasse = src->fKlasse;
    fNaam = src->fNaam;
    fKorpsNr = src->fKorpsNr;
    fSchoten = src->fSchoten;
    fGemiddeld = src->fGemiddeld;
    fTotaal = src->fTotaal;
    fopTiende = src->fopTiende;
    fSerie = src->fSerie;
    fAantal = src->fAantal;
}

void TKSC::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    t->SetTableName(QStringLiteral("KSC2"));
    TFieldDefs& f = t->FieldDefs();
    f.Clear();
    f.Add(QStringLiteral("VerCode"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    f.Add(QStringLiteral("Klasse"), TFieldType::ftString, 4);
    f.Add(QStringLiteral("KorpsNr"), TFieldType::ftInteger);
    f.Add(QStringLiteral("Gem."), TFieldType::ftFloat);
    f.Add(QStringLiteral("LicNr"), TFieldType::ftString, 8, true);
    f.Add(QStringLiteral("Totaal"), TFieldType::ftFloat);
    f.Add(QStringLiteral("Naam"), TFieldType::ftString, 30);
    for (int s = 6; s >= 1; --s) f.Add(QStringLiteral("Serie%1").arg(s), TFieldType::ftFloat);
    for (int a = 10; a >= 0; --a) f.Add(QStringLiteral("a%1").arg(a), TFieldType::ftInteger);
    f.Add(QStringLiteral("Schoten"), TFieldType::ftInteger);
    f.Add(QStringLiteral("opTiende"), TFieldType::ftBoolean);
    TIndexDefs& ix = t->IndexDefs();
    ix.Clear();
    ix.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("VerCode;Discipline;Klasse;KorpsNr;Gem.;LicNr"),
           ixPrimary | ixUnique);
    ix.Add(kZoekIndex, QStringLiteral("LicNr;Discipline"), ixUnique);
    t->CreateTable();
}

void TKSC::LoadFromTable() {
    TTable* t = Table();
    if (t->IsEmpty()) return;
    SetLicentie(LoadedLicentie(t));
    SetDiscipline(F(t, "Discipline").AsString());
    fVerCode = F(t, "VerCode").AsString();
    fKlasse = F(t, "Klasse").AsString();
    fKorpsNr = F(t, "KorpsNr").AsInteger();
    fGemiddeld = F(t, "Gem.").AsFloat();
    fTotaal = F(t, "Totaal").AsFloat();
    fNaam = F(t, "Naam").AsString();
    for (int s = 1; s <= 6; ++s) fSerie[size_t(s - 1)] = t->FieldByName(QStringLiteral("Serie%1").arg(s)).AsFloat();
    for (int a = 0; a <= 10; ++a) fAantal[size_t(a)] = t->FieldByName(QStringLiteral("a%1").arg(a)).AsInteger();
    fSchoten = F(t, "Schoten").AsInteger();
    fopTiende = F(t, "opTiende").AsBoolean();
}

void TKSC::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    const QVariantList key{KeyForm(Licentie()), Discipline()};
    const QVariantList old = OldKeyGiven(OldLicentie, OldDiscipline)
                                 ? QVariantList{KeyForm(OldLicentie), DisciplineKey(OldDiscipline)}
                                 : QVariantList{};
    StoreByRule(kZoekIndex, key, old, IsEmptyRecord(), [this] {
        TTable* t = Table();
        F(t, "VerCode").SetAsString(fVerCode);
        F(t, "Discipline").SetAsString(Discipline());
        F(t, "Klasse").SetAsString(fKlasse);
        F(t, "KorpsNr").SetAsInteger(fKorpsNr);
        F(t, "Gem.").SetAsFloat(fGemiddeld);
        F(t, "LicNr").SetAsString(KeyForm(Licentie()));
        F(t, "Totaal").SetAsFloat(fTotaal);
        F(t, "Naam").SetAsString(fNaam);
        for (int s = 1; s <= 6; ++s) t->FieldByName(QStringLiteral("Serie%1").arg(s)).SetAsFloat(fSerie[size_t(s - 1)]);
        for (int a = 0; a <= 10; ++a) t->FieldByName(QStringLiteral("a%1").arg(a)).SetAsInteger(fAantal[size_t(a)]);
        F(t, "Schoten").SetAsInteger(fSchoten);
        F(t, "opTiende").SetAsBoolean(fopTiende);
    });
}

bool TKSC::Find(const QString& Licentie, const QString& Discipline) {
    return FindByKey({KeyForm(Licentie), DisciplineKey(Discipline)}, kZoekIndex);
}

bool TKSC::Delete(const QString& Licentie, const QString& Discipline) {
    TTableOpener open(*Table());
    return Find(Licentie, Discipline) && DeleteCurrent();
}

QString TKSC::RebuildSubject() const { return QStringLiteral("korps gegevens"); }

// ================================================================ TNVB

TNVB::TNVB(TTable* table) : TBaseSchutter(table ? table : (dmBasis ? dmBasis->TNVB2 : nullptr)) { Clear(); }

TShotItem& TNVB::Shot(int n) {
    store::CheckIndex("Shot", n, 1, ShotCount);
    return fShots[size_t(n - 1)];
}

const TShotItem& TNVB::Shot(int n) const {
    store::CheckIndex("Shot", n, 1, ShotCount);
    return fShots[size_t(n - 1)];
}

void TNVB::Clear() {
    fGemiddeld = -1;
    fNummer = 0;
    fTotaal = -1;
    fSchoten = 0;
    fExtra = false;
    fopTiende = false;
}

void TNVB::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TNVB*>(&source);
    if (!src) return;
    fGemiddeld = src->fGemiddeld;
    fNummer = src->fNummer;
    fTotaal = src->fTotaal;
    fSchoten = src->fSchoten;
    fExtra = src->fExtra;
    fopTiende = src->fopTiende;
    for (size_t i = 0; i < fShots.size(); ++i) fShots[i].Assign(src->fShots[i]);
}

void TNVB::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    t->SetTableName(QStringLiteral("NVB2"));
    TFieldDefs& f = t->FieldDefs();
    f.Clear();
    f.Add(QStringLiteral("LicNr"), TFieldType::ftString, 8, true);
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    f.Add(QStringLiteral("Gem."), TFieldType::ftFloat);
    f.Add(QStringLiteral("Nummer"), TFieldType::ftInteger);
    store::AddShotFieldDefs(f, ShotCount, kOX, kOY);
    f.Add(QStringLiteral("Totaal"), TFieldType::ftFloat);
    f.Add(QStringLiteral("Schoten"), TFieldType::ftInteger);
    f.Add(QStringLiteral("Extra"), TFieldType::ftBoolean);
    f.Add(QStringLiteral("opTiende"), TFieldType::ftBoolean);
    TIndexDefs& ix = t->IndexDefs();
    ix.Clear();
    const QString primary = QStringLiteral("LicNr;Discipline;Gem.;Nummer");
    ix.Add(QStringLiteral("PrimaryIndex"), primary, ixPrimary | ixUnique);
    ix.Add(QStringLiteral("SortTotaalIndex"), primary, ixUnique | ixCaseInsensitive);
    ix.Add(kZoekIndex, QStringLiteral("LicNr;Discipline;Nummer"), ixUnique);
    ix.Add(QStringLiteral("ZoekExtraIndex"), QStringLiteral("LicNr;Discipline;Extra;Nummer"), ixUnique);
    t->CreateTable();
}

void TNVB::LoadFromTable() {
    TTable* t = Table();
    if (t->IsEmpty()) return;
    SetLicentie(LoadedLicentie(t));
    SetDiscipline(F(t, "Discipline").AsString());
    fGemiddeld = F(t, "Gem.").AsFloat();
    fNummer = quint16(F(t, "Nummer").AsInteger());
    for (int n = 1; n <= ShotCount; ++n) ReadShot(*t, n, fShots[size_t(n - 1)], kOX, kOY);
    fTotaal = F(t, "Totaal").AsFloat();
    fSchoten = F(t, "Schoten").AsInteger();
    fExtra = F(t, "Extra").AsBoolean();
    fopTiende = F(t, "opTiende").AsBoolean();
}

void TNVB::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    const QVariantList key{KeyForm(Licentie()), Discipline(), int(fNummer)};
    const QVariantList old = OldKeyGiven(OldLicentie, OldDiscipline)
                                 ? QVariantList{KeyForm(OldLicentie), DisciplineKey(OldDiscipline), int(fNummer)}
                                 : QVariantList{};
    StoreByRule(kZoekIndex, key, old, fTotaal < 0, [this] {
        TTable* t = Table();
        F(t, "LicNr").SetAsString(KeyForm(Licentie()));
        F(t, "Discipline").SetAsString(Discipline());
        F(t, "Gem.").SetAsFloat(fGemiddeld);
        F(t, "Nummer").SetAsInteger(fNummer);
        for (int n = 1; n <= ShotCount; ++n) WriteShot(*t, n, fShots[size_t(n - 1)], kOX, kOY);
        F(t, "Totaal").SetAsFloat(fTotaal);
        F(t, "Schoten").SetAsInteger(fSchoten);
        F(t, "Extra").SetAsBoolean(fExtra);
        F(t, "opTiende").SetAsBoolean(fopTiende);
    });
}

bool TNVB::Find(const QString& Licentie, const QString& Discipline, int Nummer) {
    return FindByKey({KeyForm(Licentie), DisciplineKey(Discipline), Nummer}, kZoekIndex);
}

bool TNVB::Delete(const QString& Licentie, const QString& Discipline, int Nummer) {
    TTableOpener open(*Table());
    return Find(Licentie, Discipline, Nummer) && DeleteCurrent();
}

int TNVB::DeleteNonExtra(const QString& Licentie, const QString& Discipline) {
    // a card whose Extra was never written reads as a regular card, and goes too
    return store::DeleteWhere(*Table(),
                              QStringLiteral("\"LicNr\" = :lic AND \"Discipline\" = :disc AND "
                                             "(\"Extra\" IS NULL OR \"Extra\" = :extra)"),
                              {{QStringLiteral("lic"), DbValues::StoredText(KeyForm(Licentie), 8)},
                               {QStringLiteral("disc"), DisciplineKey(Discipline)},
                               {QStringLiteral("extra"), false}});
}

int TNVB::DeleteAll(const QString& Licentie, const QString& Discipline) {
    return store::DeleteWhere(*Table(), QStringLiteral("\"LicNr\" = :lic AND \"Discipline\" = :disc"),
                              {{QStringLiteral("lic"), DbValues::StoredText(KeyForm(Licentie), 8)},
                               {QStringLiteral("disc"), DisciplineKey(Discipline)}});
}

int TNVB::NextNummer(const QString& Licentie, const QString& Discipline) {
    TTable& t = *Table();
    const QString lic = DbValues::StoredText(KeyForm(Licentie), 8);
    const QString disc = DisciplineKey(Discipline);
    // the shooter's numbers from the lowest (ZoekIndex's order), read in one
    // go; the run of consecutive numbers from there gives the next one
    auto q = store::DatabaseOf(t).Prepared(QStringLiteral("SELECT \"Nummer\" FROM ") +
                                           DbValues::QuoteIdent(t.TableName()) +
                                           QStringLiteral(" WHERE \"LicNr\" = ? AND \"Discipline\" = ? ORDER BY \"Nummer\""));
    q->bindValue(0, lic);
    q->bindValue(1, disc);
    TDatabase::Exec(*q, t.TableName());
    if (!q->next()) {
        q->finish();
        return 1;
    }
    int last = q->value(0).toInt();
    while (q->next() && q->value(0).toInt() == last + 1) ++last;
    q->finish();
    return last + 1;
}

QString TNVB::RebuildSubject() const { return QStringLiteral("vaste baan resultaten"); }
