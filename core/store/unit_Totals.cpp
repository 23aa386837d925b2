/*
 * Keeps the totals of a match in five tables, with one record object standing for one row. Each
 * class describes its table once, in a static column list, and creating, clearing, copying,
 * loading and saving all run over that list, so a new column is added there and, if it ranks or
 * identifies, to the index strings as well. Saving and searching build a key list whose values
 * stand in the order of the index fields and hand it to the base class. Objects bound to the same
 * table share its current row, so finding a row and acting on it must happen with the table kept
 * open in between.
 */
#include "core/store/unit_Totals.h"

#include "platform/rtl/NumberText.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unitdm_basis.h"

using store::TTableOpener;

namespace {

// Table creation and searches share this one name. If they differed, a search would ask for an
// index that the table does not have.
const QString kZoekIndex = QStringLiteral("ZoekIndex");

using store::Element;
using store::Field;
using store::TColumns;

// Gives the column name for a 1-based series number, so 3 becomes "Serie3". TotVB also builds its
// primary index from it, which keeps index and columns in step.
QString SerieName(int s) { return QStringLiteral("Serie%1").arg(s); }

// Clear values for the column lists. A column given one of these is reset by Clear, while a column
// given no clear value keeps what it holds, so leaving the argument out is not the same as passing
// kEmpty.
const QVariant kNB = QStringLiteral("NB");
const QVariant kEmpty = QString();

// Builds the search key for a shooter's row. The order must stay licence, then discipline, as in
// the indexes "LicNr;Discipline", and both parts are first brought into the form used for keys.
QVariantList LicenceKey(const QString& licentie, const QString& discipline) {
    return {TBaseSchutter::KeyForm(licentie), TBaseSchutter::DisciplineKey(discipline)};
}

// Returns an empty list when the caller gave no usable old key. StoreByRule then has only the
// current key to work with, and no row is moved from an old key to a new one.
QVariantList OldLicenceKey(const QString& OldLicentie, const QString& OldDiscipline) {
    return TBaseSchutter::OldKeyGiven(OldLicentie, OldDiscipline) ? LicenceKey(OldLicentie, OldDiscipline)
                                                                   : QVariantList{};
}

// Picks the table a record works on: the given one first, otherwise the component of the data
// module that the member pointer selects. Without a data module the result is null. Such a record
// can still hold values, but its table methods dereference Table() and need a real one.
TTable* Bound(TTable* given, TTable* TdmBasis::*component) {
    if (given) return given;
    return dmBasis ? dmBasis->*component : nullptr;
}

} // namespace

// ================================================================ TTotPers

TTotPers::TTotPers(TTable* table) : TBaseSchutter(Bound(table, &TdmBasis::TTotPers)) { Clear(); }

double TTotPers::Serie(int i) const {
    // The check must come before the subtraction and the cast: an index of 0 would otherwise
    // become a huge size_t and read far outside the array.
    store::CheckIndex("Serie", i, 1, 6);
    return fSerie[size_t(i - 1)];
}

void TTotPers::SetSerie(int i, double value) {
    store::CheckIndex("Serie", i, 1, 6);
    fSerie[size_t(i - 1)] = value;
}

// Built on the first call and shared by all objects of the class, so the columns hold no record
// data. They reach the values through the record passed to them.
const store::TColumns<TTotPers>& TTotPers::Columns() {
    static const TColumns<TTotPers> columns = [] {
        using R = TTotPers;
        TColumns<R> c{store::DisciplineColumn<R>(),
                      Field(QStringLiteral("Klasse"), TFieldType::ftString, 4, &R::fKlasse, kNB, true),
                      Field(QStringLiteral("Gem."), TFieldType::ftFloat, 0, &R::fGemiddeld, -1.0)};
        // Runs downwards so that the columns stand in the same order as in the primary index. The
        // name is 1-based and the array 0-based: s = 6 gives "Serie6" on fSerie[5].
        for (int s = 6; s >= 1; --s) c.push_back(Element(SerieName(s), TFieldType::ftFloat, &R::fSerie, size_t(s - 1), -1.0));
        // Has no clear value, so a record that is reused after Clear still carries the previous
        // Aantal until a new one is set.
        c.push_back(Field(QStringLiteral("Aantal"), TFieldType::ftString, 33, &R::fAantal));
        c.push_back(store::LicNrColumn<R>());
        c.push_back(Field(QStringLiteral("Totaal"), TFieldType::ftFloat, 0, &R::fTotaal, -1.0));
        c.push_back(Field(QStringLiteral("Naam"), TFieldType::ftString, 30, &R::fNaam, kEmpty));
        c.push_back(Field(QStringLiteral("VerNaam"), TFieldType::ftString, 50, &R::fVerNaam, kEmpty));
        c.push_back(Field(QStringLiteral("VerCode"), TFieldType::ftString, 8, &R::fVerCode, kEmpty));
        c.push_back(Field(QStringLiteral("opTiende"), TFieldType::ftBoolean, 0, &R::fopTiende, false));
        return c;
    }();
    return columns;
}

void TTotPers::Clear() { store::ClearColumns(Columns(), *this); }

// Only a negative total counts as missing. A total of 0 with a class is a real result and is not
// treated as empty.
bool TTotPers::IsEmptyRecord() const { return fTotaal < 0 || IsEmptyKlasse(fKlasse); }

// A source of another record class still passes on its base part. The totals are copied only when
// the source is a TTotPers, because the column getters read TTotPers members.
void TTotPers::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    if (const auto* src = dynamic_cast<const TTotPers*>(&source)) store::CopyColumns(Columns(), *this, *src);
}

void TTotPers::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    // DefineTable sets up the table from the column list and returns its index definitions. Fields
    // and indexes must both be in place before the table's own CreateTable call below.
    TIndexDefs& ix = store::DefineTable(*t, QStringLiteral("TotPers"), Columns());
    // The field order is the order of comparison: rows with equal Klasse and Gem. are separated by
    // Serie6, then Serie5, and so on down. Totaal is stored but plays no part in it.
    ix.Add(QStringLiteral("PrimaryIndex"),
           QStringLiteral("Discipline;Klasse;Gem.;Serie6;Serie5;Serie4;Serie3;Serie2;Serie1;Aantal;LicNr"),
           ixPrimary | ixUnique);
    // Klasse is not in this unique key, so a shooter has one row per discipline. A change of class
    // changes that row and does not add a second one.
    ix.Add(kZoekIndex, QStringLiteral("LicNr;Discipline"), ixUnique);
    t->CreateTable();
}

void TTotPers::LoadFromTable() { store::LoadRow(Columns(), *Table(), *this); }

void TTotPers::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    // The base class gets the new key, the old key, the empty flag and the write itself as a
    // callback. Choosing the row is left to StoreByRule, and the callback only fills in the
    // columns.
    StoreByRule(kZoekIndex, LicenceKey(Licentie(), Discipline()), OldLicenceKey(OldLicentie, OldDiscipline),
                IsEmptyRecord(), [this] { store::SaveColumns(Columns(), *Table(), *this); });
}

bool TTotPers::Find(const QString& Licentie, const QString& Discipline) {
    return FindByKey(LicenceKey(Licentie, Discipline), kZoekIndex);
}

bool TTotPers::Delete(const QString& Licentie, const QString& Discipline) {
    // Find closes a table that it had to open itself. Holding the table open here keeps the found
    // row current until DeleteCurrent has run.
    TTableOpener open(*Table());
    // The order matters: DeleteCurrent acts on whatever row is current, so it may run only after a
    // successful search.
    return Find(Licentie, Discipline) && DeleteCurrent();
}

QString TTotPers::RebuildSubject() const { return QStringLiteral("persoonlijke totalen"); }

// ================================================================ TTotKorps

namespace {
// The number after "Tot" means a series here but a member in MemberSerieName: "Tot2" is the team's
// second series, "Tot2Serie5" the fifth series of member 2.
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
    // Both indexes are checked before the member is touched, the member against MemberCount and
    // the series against 6. The error names the property, not which of the two was wrong.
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

const store::TColumns<TTotKorps>& TTotKorps::Columns() {
    static const TColumns<TTotKorps> columns = [] {
        using R = TTotKorps;
        TColumns<R> c{store::DisciplineColumn<R>(),
                      Field(QStringLiteral("Klasse"), TFieldType::ftString, 4, &R::fKlasse, kNB),
                      Field(QStringLiteral("Gem."), TFieldType::ftFloat, 0, &R::fGemiddeld, -10.0)};
        for (int s = 6; s >= 1; --s) c.push_back(Element(TotName(s), TFieldType::ftFloat, &R::fTot, size_t(s - 1), -10.0));
        c.push_back(Field(QStringLiteral("Aantal"), TFieldType::ftString, 33, &R::fAantal, kEmpty));
        c.push_back(Field(QStringLiteral("VerCode"), TFieldType::ftString, 8, &R::fVerCode, kEmpty));
        c.push_back(Field(QStringLiteral("KorpsNr"), TFieldType::ftInteger, 0, &R::fKorpsNr, 0));
        c.push_back(Field(QStringLiteral("Totaal"), TFieldType::ftFloat, 0, &R::fTotaal, -10.0));
        // Each member adds nine columns: name, licence, total and six series. A pointer to a class
        // member cannot reach into an array element, so these columns use lambdas. They capture m
        // by value because the static list outlives the loop.
        for (size_t m = 0; m < MemberCount; ++m) {
            const QString nr = QString::number(m + 1);
            c.push_back({QStringLiteral("Naam") + nr, TFieldType::ftString, 30, false,
                         [m](const R& r) { return QVariant(r.fMembers[m].Naam); },
                         [m](R& r, const QVariant& v) { r.fMembers[m].Naam = v.toString(); }, kEmpty});
            // The member's licence is stored in key form.
            c.push_back({QStringLiteral("LicNr") + nr, TFieldType::ftString, 8, false,
                         [m](const R& r) { return QVariant(KeyForm(r.fMembers[m].LicNr)); },
                         [m](R& r, const QVariant& v) { r.fMembers[m].LicNr = FromKeyForm(v.toString()); },
                         std::nullopt, false});
            c.push_back({QStringLiteral("TotaalS") + nr, TFieldType::ftFloat, 0, false,
                         [m](const R& r) { return QVariant(r.fMembers[m].TotaalS); },
                         [m](R& r, const QVariant& v) { r.fMembers[m].TotaalS = v.toDouble(); }, -10.0});
            // Both counters are 0-based and the names 1-based: m = 1 and s = 4 give "Tot2Serie5",
            // read from fMembers[1].Serie[4].
            for (size_t s = 0; s < 6; ++s)
                c.push_back({MemberSerieName(int(m + 1), int(s + 1)), TFieldType::ftFloat, 0, false,
                             [m, s](const R& r) { return QVariant(r.fMembers[m].Serie[s]); },
                             [m, s](R& r, const QVariant& v) { r.fMembers[m].Serie[s] = v.toDouble(); }, -10.0});
        }
        c.push_back(Field(QStringLiteral("VerNaam"), TFieldType::ftString, 50, &R::fVerNaam, kEmpty));
        return c;
    }();
    return columns;
}

void TTotKorps::Clear() {
    // The discipline and the members' licences are reset by hand. The licence columns have no
    // clear value, so ClearColumns alone would leave the previous team's licences in a reused
    // record.
    SetDiscipline(QStringLiteral("NB"));
    for (Member& m : fMembers) m.LicNr.clear();
    store::ClearColumns(Columns(), *this);
}

void TTotKorps::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TTotKorps*>(&source);
    if (!src) return;
    store::CopyColumns(Columns(), *this, *src);
    // Copies the members as a whole, so the licences arrive exactly as the source holds them and
    // not by way of their stored key form.
    fMembers = src->fMembers;
}

void TTotKorps::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    TIndexDefs& ix = store::DefineTable(*t, QStringLiteral("TotKorps"), Columns());
    // Ties on the ranking fields are broken by VerCode and KorpsNr, so two teams of one club with
    // equal results can both be stored.
    ix.Add(QStringLiteral("PrimaryIndex"),
           QStringLiteral("Discipline;Klasse;Gem.;Tot6;Tot5;Tot4;Tot3;Tot2;Tot1;Aantal;VerCode;KorpsNr"),
           ixPrimary | ixUnique);
    // Unlike the shooters' tables, Klasse belongs to the search key here, so the same club and
    // team number can have a row in more than one class.
    ix.Add(kZoekIndex, QStringLiteral("VerCode;Discipline;Klasse;KorpsNr"), ixUnique);
    t->CreateTable();
}

void TTotKorps::LoadFromTable() { store::LoadRow(Columns(), *Table(), *this); }

void TTotKorps::SaveToTable(const QString& OldVerCode, const QString& OldDiscipline, const QString& OldKlasse,
                            int OldKorpsNr) {
    // The four values must stand in the order of the ZoekIndex fields, as must those of the old
    // key below and of Find.
    const QVariantList key{fVerCode, Discipline(), fKlasse, fKorpsNr};
    // The old key counts only as a whole. With three old texts and OldKorpsNr 2 a four-part key is
    // built; with OldKorpsNr 0, or one empty text, the list stays empty and no old row is looked
    // for.
    const bool oldGiven =
        !OldVerCode.isEmpty() && !OldDiscipline.isEmpty() && !OldKlasse.isEmpty() && OldKorpsNr != 0;
    const QVariantList old =
        oldGiven ? QVariantList{OldVerCode, DisciplineKey(OldDiscipline), OldKlasse, OldKorpsNr} : QVariantList{};
    // The fixed false says that the record is not empty, so a team whose totals are still -10 is
    // written too.
    StoreByRule(kZoekIndex, key, old, false, [this] { store::SaveColumns(Columns(), *Table(), *this); });
}

// Both arguments are ignored. The empty texts and the 0 make the four-argument version see no old
// key, so a changed team key must be saved through that version to move the old row.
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

// The value is made a double again before dividing, so the tenths are not lost. The marker for a
// missing card survives: -10 becomes -100 and then -10 again.
double TTotVB::RoundSerie(double value) { return double(rtl::Round(value * 10)) / 10; }

const store::TColumns<TTotVB>& TTotVB::Columns() {
    static const TColumns<TTotVB> columns = [] {
        using R = TTotVB;
        TColumns<R> c{store::DisciplineColumn<R>(),
                      Field(QStringLiteral("Klasse"), TFieldType::ftString, 4, &R::fKlasse, kNB)};
        // Every series is stored rounded to tenths.
        for (size_t s = 0; s < SerieCount; ++s)
            c.push_back({SerieName(int(s + 1)), TFieldType::ftFloat, 0, false,
                         [s](const R& r) { return QVariant(RoundSerie(r.fSerie[s])); },
                         [s](R& r, const QVariant& v) { r.fSerie[s] = v.toDouble(); }, -10.0, false});
        c.push_back(store::LicNrColumn<R>());
        c.push_back(Field(QStringLiteral("Naam"), TFieldType::ftString, 30, &R::fNaam, kEmpty));
        c.push_back(Field(QStringLiteral("VerNaam"), TFieldType::ftString, 50, &R::fVerNaam, kEmpty));
        c.push_back(Field(QStringLiteral("VerCode"), TFieldType::ftString, 8, &R::fVerCode, kEmpty));
        c.push_back(Field(QStringLiteral("opTiende"), TFieldType::ftBoolean, 0, &R::fopTiende, false));
        return c;
    }();
    return columns;
}

// Resets the key too, unlike TTotPers, where Clear leaves licence and discipline alone. Set both
// again before saving a reused record.
void TTotVB::Clear() {
    SetLicentie(QString());
    SetDiscipline(QStringLiteral("NB"));
    store::ClearColumns(Columns(), *this);
}

// Only the first card is looked at. A record whose Serie1 is still -10 counts as empty even when
// later cards have a total.
bool TTotVB::IsEmptyRecord() const { return fSerie[0] < 0 || IsEmptyKlasse(fKlasse); }

void TTotVB::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* src = dynamic_cast<const TTotVB*>(&source);
    if (!src) return;
    store::CopyColumns(Columns(), *this, *src);
    // The column getter returns rounded values. Copying the array directly gives the target the
    // exact values of the source, and rounding happens only on the way to the table.
    fSerie = src->fSerie;
}

void TTotVB::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    TIndexDefs& ix = store::DefineTable(*t, QStringLiteral("TotVB"), Columns());
    QStringList primary{QStringLiteral("Discipline"), QStringLiteral("Klasse")};
    // Ranking starts at the first card and goes up to the tenth, the reverse of TotPers. It
    // compares the stored tenths: 95.21 and 95.23 are both stored as 95.2, so the next card
    // decides between them.
    for (int s = 1; s <= SerieCount; ++s) primary << SerieName(s);
    primary << QStringLiteral("LicNr");
    ix.Add(QStringLiteral("PrimaryIndex"), primary.join(QLatin1Char(';')), ixPrimary | ixUnique);
    ix.Add(kZoekIndex, QStringLiteral("LicNr;Discipline"), ixUnique);
    t->CreateTable();
}

void TTotVB::LoadFromTable() { store::LoadRow(Columns(), *Table(), *this); }

void TTotVB::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    StoreByRule(kZoekIndex, LicenceKey(Licentie(), Discipline()), OldLicenceKey(OldLicentie, OldDiscipline),
                IsEmptyRecord(), [this] { store::SaveColumns(Columns(), *Table(), *this); });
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

const store::TColumns<TTotKvX>& TTotKvX::Columns() {
    // Aantal gets a real clear value here, unlike in TTotPers and TTotIntervalPrijs, so a cleared
    // record does not keep the tie-break key of the previous shooter.
    static const TColumns<TTotKvX> columns = [] {
        using R = TTotKvX;
        return TColumns<R>{
            store::DisciplineColumn<R>(),
            Field(QStringLiteral("Klasse"), TFieldType::ftString, 4, &R::fKlasse, kNB),
            Field(QStringLiteral("Totaal"), TFieldType::ftFloat, 0, &R::fTotaal, -1.0),
            Field(QStringLiteral("Aantal"), TFieldType::ftString, 33, &R::fAantal, QVariant(ClearedAantal)),
            store::LicNrColumn<R>(),
            Field(QStringLiteral("Naam"), TFieldType::ftString, 30, &R::fNaam, kEmpty),
            Field(QStringLiteral("VerNaam"), TFieldType::ftString, 50, &R::fVerNaam, kEmpty),
            Field(QStringLiteral("VerCode"), TFieldType::ftString, 8, &R::fVerCode, kEmpty),
            // Clear leaves opTiende as it is.
            Field(QStringLiteral("opTiende"), TFieldType::ftBoolean, 0, &R::fopTiende),
            Field(QStringLiteral("Totaal2"), TFieldType::ftFloat, 0, &R::fTotaal2, -1.0),
        };
    }();
    return columns;
}

void TTotKvX::Clear() {
    // Licence and discipline are set here by hand, so a cleared record no longer points at the
    // previous shooter's row.
    SetLicentie(QString());
    SetDiscipline(QStringLiteral("NB"));
    store::ClearColumns(Columns(), *this);
}

bool TTotKvX::IsEmptyRecord() const { return fTotaal < 0 || IsEmptyKlasse(fKlasse); }

void TTotKvX::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    if (const auto* src = dynamic_cast<const TTotKvX*>(&source)) store::CopyColumns(Columns(), *this, *src);
}

void TTotKvX::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    TIndexDefs& ix = store::DefineTable(*t, QStringLiteral("TotKvX"), Columns());
    // Totaal ranks first within a class, then Aantal, and LicNr separates what is left. Totaal2 is
    // stored but has no influence on this order.
    ix.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("Discipline;Klasse;Totaal;Aantal;LicNr"),
           ixPrimary | ixUnique);
    ix.Add(kZoekIndex, QStringLiteral("LicNr;Discipline"), ixUnique);
    t->CreateTable();
}

void TTotKvX::LoadFromTable() { store::LoadRow(Columns(), *Table(), *this); }

void TTotKvX::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    // The new key comes from the record and the old one from the arguments. After changing the
    // licence or discipline of a stored record, pass the former values, otherwise the old row is
    // not known to the store.
    StoreByRule(kZoekIndex, LicenceKey(Licentie(), Discipline()), OldLicenceKey(OldLicentie, OldDiscipline),
                IsEmptyRecord(), [this] { store::SaveColumns(Columns(), *Table(), *this); });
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

const store::TColumns<TTotIntervalPrijs>& TTotIntervalPrijs::Columns() {
    static const TColumns<TTotIntervalPrijs> columns = [] {
        using R = TTotIntervalPrijs;
        TColumns<R> c{store::LicNrColumn<R>(), store::DisciplineColumn<R>(),
                      Field(QStringLiteral("Klasse"), TFieldType::ftString, 4, &R::fKlasse, kNB, true)};
        // The same downward order as in TotPers, though here no index uses the series: the rows
        // are not kept in ranking order.
        for (int s = 6; s >= 1; --s) c.push_back(Element(SerieName(s), TFieldType::ftFloat, &R::fSerie, size_t(s - 1), -1.0));
        c.push_back(Field(QStringLiteral("Aantal"), TFieldType::ftString, 33, &R::fAantal));
        c.push_back(Field(QStringLiteral("Totaal"), TFieldType::ftFloat, 0, &R::fTotaal, -1.0));
        return c;
    }();
    return columns;
}

void TTotIntervalPrijs::Clear() { store::ClearColumns(Columns(), *this); }

bool TTotIntervalPrijs::IsEmptyRecord() const { return fTotaal < 0 || IsEmptyKlasse(fKlasse); }

void TTotIntervalPrijs::Assign(const TBaseSchutter& source) {
    // The type is checked before the base part is copied, so a source of another class changes
    // nothing, not even the licence. The other totals classes do take over the base part in that
    // case.
    const auto* src = dynamic_cast<const TTotIntervalPrijs*>(&source);
    if (!src) return;
    TBaseSchutter::Assign(source);
    store::CopyColumns(Columns(), *this, *src);
}

void TTotIntervalPrijs::CreateTable() {
    TBaseSchutter::CreateTable();
    TTable* t = Table();
    TIndexDefs& ix = store::DefineTable(*t, QStringLiteral("TotIntervalPrijs"), Columns());
    // The shooter's key is itself the primary key, so this table needs no ZoekIndex, and saving
    // and searching name no index.
    ix.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("LicNr;Discipline"), ixPrimary | ixUnique);
    t->CreateTable();
}

void TTotIntervalPrijs::LoadFromTable() { store::LoadRow(Columns(), *Table(), *this); }

void TTotIntervalPrijs::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    RequireLicentie(Licentie());
    StoreByRule(QString(), LicenceKey(Licentie(), Discipline()), OldLicenceKey(OldLicentie, OldDiscipline),
                IsEmptyRecord(), [this] { store::SaveColumns(Columns(), *Table(), *this); });
}

bool TTotIntervalPrijs::Find(const QString& Licentie, const QString& Discipline) {
    // Works without an index name because LicenceKey yields exactly the two fields of the primary
    // index, in their order.
    return FindByKey(LicenceKey(Licentie, Discipline));
}

bool TTotIntervalPrijs::Delete(const QString& Licentie, const QString& Discipline) {
    // As in the other classes, the table stays open from the search to the deletion. A shooter
    // without a row gives false and nothing is deleted.
    TTableOpener open(*Table());
    return Find(Licentie, Discipline) && DeleteCurrent();
}
