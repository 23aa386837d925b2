/*
 * Moves three kinds of match results between objects and table rows. Each class describes its
 * table once, in a static column list, and that one list drives clearing, copying, creating,
 * loading and saving. A store builds the new key and, when given, the old one, then hands both to
 * the base class with a flag for an empty record and a callback that writes the columns. Lookups
 * and stores of a class use the same index, so the key values must follow the field order of that
 * index in CreateTable. Bulk deletes and the search for a free card number run as SQL instead.
 */
#include "core/store/unit_Shots.h"

#include "platform/rtl/DateTime.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"

#include <algorithm>

using store::Element;
using store::Field;
using store::TColumns;
using store::TIndexSwitch;
using store::TTableOpener;

namespace {

const QString kZoekIndex = QStringLiteral("ZoekIndex");
const QString kOX = QStringLiteral("OX");
const QString kOY = QStringLiteral("OY");

const QVariant kEmpty = QString();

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

// A shot of 0 counts as data; only negative values mean no shot. SaveToTable passes the result on
// as the reason to delete instead of store.
bool TPSC::NoData() const {
    return std::none_of(fShots.begin(), fShots.end(), [](const TShotItem& s) { return s.Shot() >= 0; });
}

const store::TColumns<TPSC>& TPSC::Columns() {
    static const TColumns<TPSC> columns = [] {
        using R = TPSC;
        TColumns<R> c{store::LicNrColumn<R>(true), store::DisciplineColumn<R>()};
        store::AddShotColumns(c, &R::fShots, kOX, kOY);
        c.push_back(Field(QStringLiteral("Klasse"), TFieldType::ftString, 4, &R::fKlasse, QVariant(QStringLiteral("NB"))));
        c.push_back(Field(QStringLiteral("Naam"), TFieldType::ftString, 30, &R::fNaam, kEmpty));
        c.push_back(Field(QStringLiteral("VerNaam"), TFieldType::ftString, 50, &R::fVerNaam, kEmpty));
        c.push_back(Field(QStringLiteral("VerCode"), TFieldType::ftString, 8, &R::fVerCode, kEmpty));
        c.push_back(Field(QStringLiteral("Schoten"), TFieldType::ftInteger, 0, &R::fSchoten, 0));
        c.push_back(Field(QStringLiteral("opTiende"), TFieldType::ftBoolean, 0, &R::fopTiende, false));
        // Clear leaves the date of the last store as it is.
        c.push_back(Field(QStringLiteral("InvDatum"), TFieldType::ftDateTime, 0, &R::fInvDatum));
        return c;
    }();
    return columns;
}

// The column pass does not reset the shots, so they are filled separately; without that a reused
// object would carry over the shots of the previous card.
void TPSC::Clear() {
    store::ClearColumns(Columns(), *this);
    fShots.fill(TShotItem());
}

void TPSC::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TPSC*>(&source);
    if (!src) return;
    store::CopyColumns(Columns(), *this, *src);
    fShots = src->fShots;
}

void TPSC::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    TIndexDefs& ix = store::DefineTable(*t, QStringLiteral("PSC2"), Columns());
    ix.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("LicNr;Discipline"), ixPrimary | ixUnique);
    t->CreateTable();
}

void TPSC::LoadFromTable() { store::LoadRow(Columns(), *Table(), *this); }

void TPSC::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    const QVariantList key{KeyForm(Licentie()), Discipline()};
    // An empty list tells the store that there is no former key. Otherwise the old values go
    // through the same key forms as in Find, so that they match the stored row.
    const QVariantList old = OldKeyGiven(OldLicentie, OldDiscipline)
                                 ? QVariantList{KeyForm(OldLicentie), DisciplineKey(OldDiscipline)}
                                 : QVariantList{};
    // The empty name stands for the primary index. InvDatum is set inside the callback and before
    // SaveColumns, so the row gets the time of this write, and the object keeps its former date
    // when the callback is not run.
    StoreByRule(QString(), key, old, NoData(), [this] {
        fInvDatum = rtl::Now();
        store::SaveColumns(Columns(), *Table(), *this);
    });
}

bool TPSC::Find(const QString& Licentie, const QString& Discipline) {
    return FindByKey({KeyForm(Licentie), DisciplineKey(Discipline)});
}

bool TPSC::Delete(const QString& Licentie, const QString& Discipline) {
    // Keeps the table open across both calls. Find alone would close a table it had opened itself,
    // and DeleteCurrent would have no found row to work on. The && stops a failed search from
    // deleting whichever row is current.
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

const store::TColumns<TKSC>& TKSC::Columns() {
    static const TColumns<TKSC> columns = [] {
        using R = TKSC;
        // The first six columns stand in the order of the primary index: club, discipline, class,
        // team, average, licence.
        TColumns<R> c{Field(QStringLiteral("VerCode"), TFieldType::ftString, 8, &R::fVerCode, kEmpty),
                      store::DisciplineColumn<R>(),
                      Field(QStringLiteral("Klasse"), TFieldType::ftString, 4, &R::fKlasse, QVariant(QStringLiteral("NB"))),
                      // Clear leaves the team number as it is.
                      Field(QStringLiteral("KorpsNr"), TFieldType::ftInteger, 0, &R::fKorpsNr),
                      Field(QStringLiteral("Gem."), TFieldType::ftFloat, 0, &R::fGemiddeld, -1.0),
                      store::LicNrColumn<R>(true),
                      Field(QStringLiteral("Totaal"), TFieldType::ftFloat, 0, &R::fTotaal, -1.0),
                      Field(QStringLiteral("Naam"), TFieldType::ftString, 30, &R::fNaam, kEmpty)};
        // Runs downwards, so the table has Serie6 first and Serie1 last. Name and element stay
        // paired: s = 6 gives Serie6 with fSerie[5], s = 1 gives Serie1 with fSerie[0].
        for (int s = 6; s >= 1; --s)
            c.push_back(Element(QStringLiteral("Serie%1").arg(s), TFieldType::ftFloat, &R::fSerie, size_t(s - 1), -1.0));
        for (int a = 10; a >= 0; --a)
            c.push_back(Element(QStringLiteral("a%1").arg(a), TFieldType::ftInteger, &R::fAantal, size_t(a), 0));
        c.push_back(Field(QStringLiteral("Schoten"), TFieldType::ftInteger, 0, &R::fSchoten, 0));
        c.push_back(Field(QStringLiteral("opTiende"), TFieldType::ftBoolean, 0, &R::fopTiende, false));
        return c;
    }();
    return columns;
}

void TKSC::Clear() { store::ClearColumns(Columns(), *this); }

// A Totaal of exactly 0 is a result: with a class and team 1 the record is kept, while with team 0
// the same record counts as empty.
bool TKSC::IsEmptyRecord() const { return fTotaal < 0 || IsEmptyKlasse(fKlasse) || fKorpsNr <= 0; }

void TKSC::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    if (const auto* src = dynamic_cast<const TKSC*>(&source)) store::CopyColumns(Columns(), *this, *src);
}

void TKSC::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    TIndexDefs& ix = store::DefineTable(*t, QStringLiteral("KSC2"), Columns());
    // Class, team and average are part of this key, so by itself it would admit two rows for one
    // shooter and discipline. The unique ZoekIndex below rules that out.
    ix.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("VerCode;Discipline;Klasse;KorpsNr;Gem.;LicNr"),
           ixPrimary | ixUnique);
    ix.Add(kZoekIndex, QStringLiteral("LicNr;Discipline"), ixUnique);
    t->CreateTable();
}

void TKSC::LoadFromTable() { store::LoadRow(Columns(), *Table(), *this); }

void TKSC::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    // Only licence and discipline identify the row. Class, team and average may change between two
    // saves, and a search on the primary key would then miss the row stored earlier.
    const QVariantList key{KeyForm(Licentie()), Discipline()};
    const QVariantList old = OldKeyGiven(OldLicentie, OldDiscipline)
                                 ? QVariantList{KeyForm(OldLicentie), DisciplineKey(OldDiscipline)}
                                 : QVariantList{};
    StoreByRule(kZoekIndex, key, old, IsEmptyRecord(), [this] { store::SaveColumns(Columns(), *Table(), *this); });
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

const store::TColumns<TNVB>& TNVB::Columns() {
    static const TColumns<TNVB> columns = [] {
        using R = TNVB;
        TColumns<R> c{store::LicNrColumn<R>(true), store::DisciplineColumn<R>(),
                      Field(QStringLiteral("Gem."), TFieldType::ftFloat, 0, &R::fGemiddeld, -1.0),
                      Field(QStringLiteral("Nummer"), TFieldType::ftInteger, 0, &R::fNummer, 0)};
        // Clear leaves the shots as they are.
        store::AddShotColumns(c, &R::fShots, kOX, kOY);
        c.push_back(Field(QStringLiteral("Totaal"), TFieldType::ftFloat, 0, &R::fTotaal, -1.0));
        c.push_back(Field(QStringLiteral("Schoten"), TFieldType::ftInteger, 0, &R::fSchoten, 0));
        c.push_back(Field(QStringLiteral("Extra"), TFieldType::ftBoolean, 0, &R::fExtra, false));
        c.push_back(Field(QStringLiteral("opTiende"), TFieldType::ftBoolean, 0, &R::fopTiende, false));
        return c;
    }();
    return columns;
}

// The list holds the shot columns without a reset, so an object used again keeps the previous
// card's shots until they are set, assigned or loaded.
void TNVB::Clear() { store::ClearColumns(Columns(), *this); }

void TNVB::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TNVB*>(&source);
    if (!src) return;
    store::CopyColumns(Columns(), *this, *src);
    fShots = src->fShots;
}

void TNVB::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    TIndexDefs& ix = store::DefineTable(*t, QStringLiteral("NVB2"), Columns());
    // Gem. and Nummer complete the key because a shooter can have several cards in a discipline,
    // even with equal averages. The sort index covers the same fields but ignores case.
    const QString primary = QStringLiteral("LicNr;Discipline;Gem.;Nummer");
    ix.Add(QStringLiteral("PrimaryIndex"), primary, ixPrimary | ixUnique);
    ix.Add(QStringLiteral("SortTotaalIndex"), primary, ixUnique | ixCaseInsensitive);
    // Makes a card number unique per licence and discipline whatever its average, which Find,
    // Delete and SaveToTable depend on.
    ix.Add(kZoekIndex, QStringLiteral("LicNr;Discipline;Nummer"), ixUnique);
    ix.Add(QStringLiteral("ZoekExtraIndex"), QStringLiteral("LicNr;Discipline;Extra;Nummer"), ixUnique);
    t->CreateTable();
}

void TNVB::LoadFromTable() { store::LoadRow(Columns(), *Table(), *this); }

void TNVB::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    // Nummer is part of the identity: saving with another number addresses another card. The old
    // key below can differ only in licence and discipline, for example card 3 going from {L, A, 3}
    // to {L, B, 3}.
    const QVariantList key{KeyForm(Licentie()), Discipline(), int(fNummer)};
    const QVariantList old = OldKeyGiven(OldLicentie, OldDiscipline)
                                 ? QVariantList{KeyForm(OldLicentie), DisciplineKey(OldDiscipline), int(fNummer)}
                                 : QVariantList{};
    StoreByRule(kZoekIndex, key, old, fTotaal < 0, [this] { store::SaveColumns(Columns(), *Table(), *this); });
}

bool TNVB::Find(const QString& Licentie, const QString& Discipline, int Nummer) {
    return FindByKey({KeyForm(Licentie), DisciplineKey(Discipline), Nummer}, kZoekIndex);
}

bool TNVB::Delete(const QString& Licentie, const QString& Discipline, int Nummer) {
    TTableOpener open(*Table());
    return Find(Licentie, Discipline, Nummer) && DeleteCurrent();
}

// In SQL a comparison of NULL with false is not true, hence the separate IS NULL test. Extra cards
// keep their numbers: if only card 3 is left, NextNummer then gives 4.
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
    // Without a card, numbering starts at 1. The query is finished on this way out as well, so
    // that no result set stays open.
    if (!q->next()) {
        q->finish();
        return 1;
    }
    // With numbers 4, 5, 9, last starts at 4, becomes 5, and the loop stops at 9 because it is not
    // 6; the result is 6. That number is free, as the sorted list would have shown it next. Gaps
    // below the lowest card are not filled.
    int last = q->value(0).toInt();
    while (q->next() && q->value(0).toInt() == last + 1) ++last;
    q->finish();
    return last + 1;
}

QString TNVB::RebuildSubject() const { return QStringLiteral("vaste baan resultaten"); }
