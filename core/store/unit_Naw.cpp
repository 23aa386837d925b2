/*
 * Loads, saves, moves and deletes a shooter as two kinds of row: personal data in SNaw, keyed by
 * licence, and one row per discipline in SDisciplines, keyed by licence and discipline. Searches
 * turn a licence into its key form, and the row readers turn it back. A save first plans a row,
 * comparing old and new key and checking the stored date, and writes only after that, inside a
 * transaction. The setters raise change flags, so loading lowers them after the fields are filled.
 * Each kind of row has its own date in the object.
 */
#include "core/store/unit_Naw.h"

#include "platform/db/DbQuery.h"
#include "core/store/unit_Naw_v1.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unitdm_basis.h"

namespace {

const QString kSNaw = QStringLiteral("SNaw");
const QString kSDisciplines = QStringLiteral("SDisciplines");
const QString kPrimaryIndex = QStringLiteral("PrimaryIndex");
const QString kInvDatum = QStringLiteral("InvDatum");
const QString kLicNr = QStringLiteral("LicNr");
const QString kDiscipline = QStringLiteral("Discipline");


// These short forms expect the column to exist; columns that an older table may lack are fetched
// with FindField, which can give null.
void SetText(TTable& t, const QString& field, const QString& value) { t.FieldByName(field).SetAsString(value); }
void SetInt(TTable& t, const QString& field, int value) { t.FieldByName(field).SetAsInteger(value); }
void SetBool(TTable& t, const QString& field, bool value) { t.FieldByName(field).SetAsBoolean(value); }
QString Text(TTable& t, const QString& field) { return t.FieldByName(field).AsString(); }
int Int(TTable& t, const QString& field) { return int(t.FieldByName(field).AsInteger()); }
bool Bool(TTable& t, const QString& field) { return t.FieldByName(field).AsBoolean(); }

} // namespace

// One row's part of a store: its key, the old key when the row moves, and
// whether the stored row under the old key is newer than the object.
struct TNaw::TStep {
    // Values in the order of the primary index: the licence alone for a person, licence and
    // discipline for a discipline row.
    QVariantList Key;
    QVariantList OldKey;
    bool KeyChange = false;
    // Set only when the key changes; a save under the same key does not compare dates.
    bool NewerStored = false;
    // The row of Key was looked up just before, with nothing moved since:
    // Stored tells whether it exists (and the table stands on it).
    bool KeyLookedUp = false;
    bool Stored = false;
};

// ================================================================ TNaw

TNaw::TNaw(TTable* NawTable, TTable* DisciplinesTable)
    : TBaseSchutter(nullptr), fNawTable(NawTable), fDisciplinesTable(DisciplinesTable) {
    // Tables that were passed in take precedence over those of the data module. Both pointers may
    // still be null afterwards; that shows only when Naw() or Disc() is called.
    if (!fNawTable && dmBasis) fNawTable = dmBasis->tblSNaw;
    if (!fDisciplinesTable && dmBasis) fDisciplinesTable = dmBasis->tblSDisciplines;
    // A table that already has a name keeps it, so an object can work on a differently named one.
    if (fNawTable && fNawTable->TableName().isEmpty()) fNawTable->SetTableName(kSNaw);
    if (fDisciplinesTable && fDisciplinesTable->TableName().isEmpty()) fDisciplinesTable->SetTableName(kSDisciplines);
    Clear();
    // Clear works through setters that raise the flags, so they are lowered after it and a new
    // object counts as unchanged.
    fModifiedNaw = false;
    fModifiedDiscipline = false;
}

TNaw::~TNaw() = default;

TTable& TNaw::Naw() const {
    if (!fNawTable) throw EDatabaseError(QStringLiteral("Er is geen tabel voor de schuttergegevens (SNaw)."));
    return *fNawTable;
}

TTable& TNaw::Disc() const {
    if (!fDisciplinesTable)
        throw EDatabaseError(QStringLiteral("Er is geen tabel voor de disciplines van de schutters (SDisciplines)."));
    return *fDisciplinesTable;
}

// ------------------------------------------------------------ gender

QString TNaw::GeslachtText(TGeslacht value) {
    switch (value) {
    case gsMan: return QStringLiteral("M");
    case gsVrouw: return QStringLiteral("V");
    default: return QString();
    }
}

TGeslacht TNaw::GeslachtFromText(const QString& text) {
    // Blanks and case do not matter: " v " becomes "V" and gives gsVrouw. Another text, such as
    // "X" or an empty one, gives gsOnbekend rather than an error.
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("M")) return gsMan;
    if (t == QLatin1String("V")) return gsVrouw;
    return gsOnbekend;
}

void TNaw::SetGeslachtText(const QString& Text) { SetGeslacht(GeslachtFromText(Text)); }

QString TNaw::GetGeslachtText() const { return GeslachtText(Geslacht()); }

// ------------------------------------------------------------ clear / assign

void TNaw::Clear() {
    ClearSharedShooterFields(*this);
    SetGebDatum(0);
    SetGeslacht(gsOnbekend);
    SetIntervalPrijs(false);
}

namespace {

// The properties both shooter layouts have, through the setters so that the
// change flags follow.
template <class Source>
void AssignSharedFields(TNaw& t, const Source& s) {
    // Source needs only the getters named here, which is why one template serves TNaw and TNaw_v1.
    // A property added to both layouts must be added here too, or this copy leaves it out.
    t.SetNaam(s.Naam());
    t.SetAchterNaam(s.AchterNaam());
    t.SetAdres(s.Adres());
    t.SetPostCode(s.PostCode());
    t.SetPlaats(s.Plaats());
    t.SetTelNr(s.TelNr());
    t.SetGebDatum(s.GebDatum());
    t.SetBankRekNr(s.BankRekNr());
    t.SetVerCode(s.VerCode());
    t.SetVerNaam(s.VerNaam());
    t.SetRegio(s.Regio());
    t.SetDistrict(s.District());
    t.SetOpm(s.Opm());
    t.SetINetSite(s.INetSite());
    t.SetEMail(s.EMail());
    t.SetKlPers(s.KlPers());
    t.SetKlKorps(s.KlKorps());
    t.SetKlVB(s.KlVB());
    t.SetKlKvX(s.KlKvX());
    t.SetKorpsNr(s.KorpsNr());
    t.SetVBPers(s.VBPers());
    t.SetVBExtra(s.VBExtra());
    t.SetSchotPers(s.SchotPers());
    t.SetSchotKorps(s.SchotKorps());
    t.SetSchotVB(s.SchotVB());
    t.SetBaanNr(s.BaanNr());
    t.SetSerieNr(s.SerieNr());
    t.SetRugNr(s.RugNr());
    t.SetStartKaart(s.StartKaart());
    t.SetEindKaart(s.EindKaart());
    t.SetPersoonlijk(s.Persoonlijk());
    t.SetPrestPrijs(s.PrestPrijs());
    t.SetRecMed(s.RecMed());
    t.SetKvX(s.KvX());
    t.SetPersIng(s.PersIng());
    t.SetKorpsIng(s.KorpsIng());
    t.SetVBIng(s.VBIng());
    t.SetKvXIng(s.KvXIng());
}

} // namespace

void TNaw::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    if (const auto* s = dynamic_cast<const TNaw*>(&source)) {
        AssignSharedFields(*this, *s);
        SetTussenvoegsel(s->Tussenvoegsel());
        SetGeslacht(s->Geslacht());
        SetIntervalPrijs(s->IntervalPrijs());
        // The dates come along because a later save uses them, both as the value to write and for
        // the comparison with a stored row.
        fInvDatumNaw = s->InvDatumNaw();
        fInvDatum = s->InvDatum();
    } else if (const auto* s = dynamic_cast<const TNaw_v1*>(&source)) {
        // the older layout has no gender, name prefix or interval prize, and
        // one date for both rows
        AssignSharedFields(*this, *s);
        fInvDatumNaw = s->InvDatum();
        fInvDatum = s->InvDatum();
    }
}

// ------------------------------------------------------------ tables

void TNaw::CreateTables(bool ForceNaw, bool ForceDisciplines) {
    // The two halves work independently: a force flag recreates its own table, and a missing table
    // is created even without the flag.
    TTable& naw = Naw();
    if (ForceNaw || !naw.Exists()) {
        naw.Close();
        naw.SetTableType(QStringLiteral("PARADOX"));
        naw.SetTableLevel(7);
        naw.SetTableName(kSNaw);
        TFieldDefs& f = naw.FieldDefs();
        f.Clear();
        // The licence is the key, so it is required. Its 8 characters match the key form, which
        // right-aligns a licence: "1234" becomes four blanks followed by "1234".
        f.Add(kLicNr, TFieldType::ftString, 8, true);
        f.Add(QStringLiteral("Naam"), TFieldType::ftString, 30);
        f.Add(QStringLiteral("AchterNaam"), TFieldType::ftString, 30);
        f.Add(QStringLiteral("Adres"), TFieldType::ftString, 30);
        f.Add(QStringLiteral("PostCode"), TFieldType::ftString, 10);
        f.Add(QStringLiteral("Plaats"), TFieldType::ftString, 30);
        f.Add(QStringLiteral("TelNr"), TFieldType::ftString, 15);
        f.Add(QStringLiteral("GebDatum"), TFieldType::ftDate);
        f.Add(QStringLiteral("BankRekNr"), TFieldType::ftString, 15);
        f.Add(QStringLiteral("VerCode"), TFieldType::ftString, 9);
        f.Add(QStringLiteral("VerNaam"), TFieldType::ftString, 50);
        f.Add(QStringLiteral("Regio"), TFieldType::ftString, 2);
        f.Add(QStringLiteral("District"), TFieldType::ftString, 2);
        f.Add(QStringLiteral("Opm"), TFieldType::ftString, 40);
        f.Add(QStringLiteral("INetSite"), TFieldType::ftString, 100);
        f.Add(QStringLiteral("EMail"), TFieldType::ftString, 50);
        f.Add(kInvDatum, TFieldType::ftDateTime);
        f.Add(QStringLiteral("Geslacht"), TFieldType::ftString, 1);
        f.Add(QStringLiteral("Tussenvoegsel"), TFieldType::ftString, 10);
        naw.IndexDefs().Clear();
        naw.IndexDefs().Add(kPrimaryIndex, kLicNr, ixPrimary | ixUnique);
        naw.CreateTable();
    }
    TTable& disc = Disc();
    if (ForceDisciplines || !disc.Exists()) {
        disc.Close();
        disc.SetTableType(QStringLiteral("PARADOX"));
        disc.SetTableLevel(7);
        disc.SetTableName(kSDisciplines);
        TFieldDefs& f = disc.FieldDefs();
        f.Clear();
        f.Add(kLicNr, TFieldType::ftString, 8, true);
        f.Add(kDiscipline, TFieldType::ftString, 6, true);
        f.Add(QStringLiteral("KlPers"), TFieldType::ftString, 4);
        f.Add(QStringLiteral("KlKorps"), TFieldType::ftString, 4);
        f.Add(QStringLiteral("KlVB"), TFieldType::ftString, 4);
        f.Add(QStringLiteral("KlKvX"), TFieldType::ftString, 4);
        // The names must match the texts used in ReadDisciplineRow and WriteDiscipline, since
        // columns are found by name.
        for (const char* name : {"KorpsNr", "VBPers", "VBExtra", "SchotPers", "SchotKorps", "SchotVB", "BaanNr",
                                 "SerieNr", "RugNr", "StartKaart", "EindKaart"})
            f.Add(QString::fromLatin1(name), TFieldType::ftInteger);
        for (const char* name : {"Persoonlijk", "PrestPrijs", "RecMed", "KvX", "IntervalPrijs", "PersIng", "KorpsIng",
                                 "VBIng", "KvXIng"})
            f.Add(QString::fromLatin1(name), TFieldType::ftBoolean);
        f.Add(kInvDatum, TFieldType::ftDateTime);
        disc.IndexDefs().Clear();
        // LicNr comes first in the index so that a search on the licence alone finds one of the
        // shooter's disciplines; Delete depends on that order.
        disc.IndexDefs().Add(kPrimaryIndex, QStringLiteral("LicNr;Discipline"), ixPrimary | ixUnique);
        disc.CreateTable();
    }
}

void TNaw::RefreshTables() {
    // Naw() and Disc() are both evaluated before the loop starts, so a missing table raises its
    // error before either one is closed. Afterwards both tables are open, also when they were
    // closed before.
    for (TTable* t : {&Naw(), &Disc()}) {
        t->Close();
        t->Open();
    }
}

// ------------------------------------------------------------ searching

bool TNaw::Find(const QString& Licentie, const QString& Discipline) {
    // Looks for the person first and gives up without one, even if a discipline row exists. On
    // success both tables stand on the found rows, but a table that was closed is closed again on
    // return. A caller that wants to read the rows has to hold the tables open, as Load does.
    const QString key = KeyForm(Licentie);
    TTable& naw = Naw();
    store::TTableOpener openNaw(naw);
    bool found;
    {
        store::TPrimaryIndexSwitch index(naw);
        found = naw.FindKey({key});
    }
    if (!found) return false;
    TTable& disc = Disc();
    store::TTableOpener openDisc(disc);
    store::TPrimaryIndexSwitch index(disc);
    return disc.FindKey({key, DisciplineKey(Discipline)});
}

bool TNaw::Load(const QString& Licentie, const QString& Discipline) {
    // the rows found must still be current when they are read
    store::TTableOpener openNaw(Naw());
    store::TTableOpener openDisc(Disc());
    // A miss returns before anything is read, so the object keeps its earlier contents.
    if (!Find(Licentie, Discipline)) return false;
    LoadFromTable();
    return true;
}

bool TNaw::NawExists(const QString& Licentie) {
    TTable& naw = Naw();
    store::TTableOpener open(naw);
    store::TPrimaryIndexSwitch index(naw);
    return naw.FindKey({KeyForm(Licentie)});
}

bool TNaw::DisciplineExists(const QString& Licentie, const QString& Discipline) {
    TTable& disc = Disc();
    store::TTableOpener open(disc);
    store::TPrimaryIndexSwitch index(disc);
    // Asks SDisciplines alone, so unlike Find it is also true for a discipline whose person row is
    // missing.
    return disc.FindKey({KeyForm(Licentie), DisciplineKey(Discipline)});
}

// A lane counts as taken when another row has the same series and lane. Only the row that matches
// both licence and discipline is excluded: a shooter who has series 2, lane 5 in one discipline
// gets true when asking for the same place in a second one. The join leaves out discipline rows
// without a person.
bool TNaw::IsBaanNrTaken(const QString& Licentie, const QString& Discipline, int SerieNr, int BaanNr) {
    TQuery query;
    // The SQL names both tables, so the database of SDisciplines has to hold SNaw as well.
    query.SetDatabase(&store::DatabaseOf(Disc()));
    query.SetSQL(QStringList{
        QStringLiteral("SELECT  sd.BaanNr As BaanNr FROM  SDisciplines sd "),
        QStringLiteral(" JOIN SNaw sn ON (sn.LicNr = sd.LicNr) WHERE  sd.SerieNr = :SerieNr and "),
        QStringLiteral(" sd.BaanNr = :BaanNr and "),
        QStringLiteral(" not (sd.LicNr = :LicNr and  sd.Discipline = :Discipline)"),
    });
    query.ParamByName(QStringLiteral("SerieNr")).SetAsInteger(SerieNr);
    query.ParamByName(QStringLiteral("BaanNr")).SetAsInteger(BaanNr);
    // The parameters take the stored forms, or the shooter's own row would not be recognised and
    // would report the lane as taken.
    query.ParamByName(QStringLiteral("LicNr")).SetAsString(KeyForm(Licentie));
    query.ParamByName(QStringLiteral("Discipline")).SetAsString(DisciplineKey(Discipline));
    query.Open();
    const bool taken = !query.IsEmpty();
    query.Close();
    return taken;
}

// ------------------------------------------------------------ loading

void TNaw::ReadPersonRow(TTable& t) {
    // The setters raise the change flags here; lowering them is left to the callers, which know
    // how much they loaded.
    SetLicentie(FromKeyForm(Text(t, kLicNr)));
    SetNaam(Text(t, QStringLiteral("Naam")));
    SetAchterNaam(Text(t, QStringLiteral("AchterNaam")));
    SetAdres(Text(t, QStringLiteral("Adres")));
    SetPostCode(Text(t, QStringLiteral("PostCode")));
    SetPlaats(Text(t, QStringLiteral("Plaats")));
    SetTelNr(Text(t, QStringLiteral("TelNr")));
    SetGebDatum(t.FieldByName(QStringLiteral("GebDatum")).AsDateTime());
    SetBankRekNr(Text(t, QStringLiteral("BankRekNr")));
    // VerCode is stored in key form like the licence, so it is turned back here and converted
    // again in WritePerson.
    SetVerCode(FromKeyForm(Text(t, QStringLiteral("VerCode"))));
    SetVerNaam(Text(t, QStringLiteral("VerNaam")));
    SetRegio(Text(t, QStringLiteral("Regio")));
    SetDistrict(Text(t, QStringLiteral("District")));
    SetOpm(Text(t, QStringLiteral("Opm")));
    SetINetSite(Text(t, QStringLiteral("INetSite")));
    SetEMail(Text(t, QStringLiteral("EMail")));
    // Kept as the age of this object's copy; PlanPerson compares it with the stored date before a
    // move.
    fInvDatumNaw = t.FieldByName(kInvDatum).AsDateTime();
    // a table made before these existed reads as "unknown" and "none" (not
    // as whatever the object held before, which a rebuild would write on)
    TField* geslacht = t.FindField(QStringLiteral("Geslacht"));
    SetGeslacht(geslacht ? GeslachtFromText(geslacht->AsString()) : gsOnbekend);
    TField* tussenvoegsel = t.FindField(QStringLiteral("Tussenvoegsel"));
    SetTussenvoegsel(tussenvoegsel ? tussenvoegsel->AsString() : QString());
}

void TNaw::ReadDisciplineRow(TTable& t) {
    // The licence is set here too, because LoadDiscipline and the rebuild read this row without a
    // person row.
    SetLicentie(FromKeyForm(Text(t, kLicNr)));
    SetDiscipline(Text(t, kDiscipline));
    SetKlPers(Text(t, QStringLiteral("KlPers")));
    SetKlKorps(Text(t, QStringLiteral("KlKorps")));
    SetKlVB(Text(t, QStringLiteral("KlVB")));
    SetKlKvX(Text(t, QStringLiteral("KlKvX")));
    SetKorpsNr(Int(t, QStringLiteral("KorpsNr")));
    SetVBPers(Int(t, QStringLiteral("VBPers")));
    SetVBExtra(Int(t, QStringLiteral("VBExtra")));
    SetSchotPers(Int(t, QStringLiteral("SchotPers")));
    SetSchotKorps(Int(t, QStringLiteral("SchotKorps")));
    SetSchotVB(Int(t, QStringLiteral("SchotVB")));
    SetBaanNr(Int(t, QStringLiteral("BaanNr")));
    SetSerieNr(Int(t, QStringLiteral("SerieNr")));
    SetRugNr(Int(t, QStringLiteral("RugNr")));
    SetStartKaart(Int(t, QStringLiteral("StartKaart")));
    SetEindKaart(Int(t, QStringLiteral("EindKaart")));
    SetPersoonlijk(Bool(t, QStringLiteral("Persoonlijk")));
    SetPrestPrijs(Bool(t, QStringLiteral("PrestPrijs")));
    SetRecMed(Bool(t, QStringLiteral("RecMed")));
    SetKvX(Bool(t, QStringLiteral("KvX")));
    // a table made before IntervalPrijs existed reads as "no interval prize"
    TField* intervalPrijs = t.FindField(QStringLiteral("IntervalPrijs"));
    SetIntervalPrijs(intervalPrijs && intervalPrijs->AsBoolean());
    SetPersIng(Bool(t, QStringLiteral("PersIng")));
    SetKorpsIng(Bool(t, QStringLiteral("KorpsIng")));
    SetVBIng(Bool(t, QStringLiteral("VBIng")));
    SetKvXIng(Bool(t, QStringLiteral("KvXIng")));
    fInvDatum = t.FieldByName(kInvDatum).AsDateTime();
}

void TNaw::LoadFromTable() {
    // Reads the rows on which the tables stand and does not search. The caller has to place both
    // tables on the same shooter first; Load does that through Find.
    TTable& naw = Naw();
    if (!naw.IsEmpty()) ReadPersonRow(naw);
    TTable& disc = Disc();
    if (disc.IsEmpty()) return;
    ReadDisciplineRow(disc);
    fModifiedNaw = false;
    fModifiedDiscipline = false;
}

bool TNaw::LoadNaw(const QString& Licentie) {
    TTable& naw = Naw();
    store::TTableOpener open(naw);
    store::TPrimaryIndexSwitch index(naw);
    if (!naw.FindKey({KeyForm(Licentie)})) return false;
    ReadPersonRow(naw);
    // Only the person's flag goes down, so changes in the discipline fields stay marked.
    fModifiedNaw = false;
    return true;
}

bool TNaw::LoadDiscipline(const QString& Licentie, const QString& Discipline) {
    TTable& disc = Disc();
    store::TTableOpener open(disc);
    store::TPrimaryIndexSwitch index(disc);
    if (!disc.FindKey({KeyForm(Licentie), DisciplineKey(Discipline)})) return false;
    ReadDisciplineRow(disc);
    fModifiedDiscipline = false;
    return true;
}

// ------------------------------------------------------------ storing

void TNaw::TrimNames() {
    // Goes through the setters, so SaveToTable calls it before looking at fModifiedNaw.
    SetNaam(Naam().trimmed());
    SetAchterNaam(AchterNaam().trimmed());
}

TNaw::TStep TNaw::PlanPerson(const QString& OldLicentie) {
    // An empty OldLicentie means that the key does not move. Otherwise both licences are compared
    // in key form: old "1234" against current "1235" is a move, old "1234" against current "1234"
    // is none. The search needs the table open on its primary index, which the callers arrange
    // first.
    TStep step;
    const QString key = KeyForm(Licentie());
    step.Key = {key};
    if (!OldLicentie.isEmpty()) {
        const QString oldKey = KeyForm(OldLicentie);
        if (oldKey != key) {
            step.KeyChange = true;
            step.OldKey = {oldKey};
            TTable& naw = Naw();
            // A missing old row does not count as newer, so it does not hold up the save.
            step.NewerStored = naw.FindKey(step.OldKey) && store::StoredIsNewer(naw, fInvDatumNaw);
        }
    }
    return step;
}

TNaw::TStep TNaw::PlanDiscipline(const QString& OldLicentie, const QString& OldDiscipline) {
    TStep step;
    const QString key = KeyForm(Licentie());
    step.Key = {key, Discipline()};
    if (!OldLicentie.isEmpty() || !OldDiscipline.isEmpty()) {
        // a part of the old key that is not given is the current one
        const QVariantList oldKey{OldLicentie.isEmpty() ? key : KeyForm(OldLicentie),
                                  OldDiscipline.isEmpty() ? Discipline() : DisciplineKey(OldDiscipline)};
        // The whole key is compared, so a change of either part is a move. When licence 1234
        // changes discipline and OldLicentie is empty, the old key is 1234 with the old discipline
        // and the new key is 1234 with the current one.
        if (oldKey != step.Key) {
            step.KeyChange = true;
            step.OldKey = oldKey;
            TTable& disc = Disc();
            step.NewerStored = disc.FindKey(step.OldKey) && store::StoredIsNewer(disc, fInvDatum);
        }
    }
    return step;
}

void TNaw::WritePerson(const TStep& step, rtl::TDateTime invDatum) {
    TTable& t = Naw();
    // the row under the old key takes the new key and replaces the row that had it
    if (step.KeyLookedUp && !step.KeyChange)
        step.Stored ? t.Edit() : t.Append();
    else
        EditRowForKey(t, step.Key, step.KeyChange ? step.OldKey : QVariantList());
    // Written for an edited row as well: after a move it still holds the old licence.
    SetText(t, kLicNr, step.Key.first().toString());
    SetText(t, QStringLiteral("Naam"), Naam());
    SetText(t, QStringLiteral("AchterNaam"), AchterNaam());
    SetText(t, QStringLiteral("Adres"), Adres());
    SetText(t, QStringLiteral("PostCode"), PostCode());
    SetText(t, QStringLiteral("Plaats"), Plaats());
    SetText(t, QStringLiteral("TelNr"), TelNr());
    t.FieldByName(QStringLiteral("GebDatum")).SetAsDateTime(GebDatum());
    SetText(t, QStringLiteral("BankRekNr"), BankRekNr());
    SetText(t, QStringLiteral("VerCode"), KeyForm(VerCode()));
    SetText(t, QStringLiteral("VerNaam"), VerNaam());
    SetText(t, QStringLiteral("Regio"), Regio());
    SetText(t, QStringLiteral("District"), District());
    SetText(t, QStringLiteral("Opm"), Opm());
    SetText(t, QStringLiteral("INetSite"), INetSite());
    SetText(t, QStringLiteral("EMail"), EMail());
    t.FieldByName(kInvDatum).SetAsDateTime(invDatum);
    // A table without these two columns is still written, just without them; ReadPersonRow fills
    // in defaults when it reads such a table.
    if (TField* f = t.FindField(QStringLiteral("Geslacht"))) f->SetAsString(GetGeslachtText());
    if (TField* f = t.FindField(QStringLiteral("Tussenvoegsel"))) f->SetAsString(Tussenvoegsel());
    t.Post();
}

void TNaw::WriteDiscipline(const TStep& step, rtl::TDateTime invDatum) {
    TTable& t = Disc();
    EditRowForKey(t, step.Key, step.KeyChange ? step.OldKey : QVariantList());
    // Both parts come from the plan rather than from the object, so the stored key is the one that
    // was searched.
    SetText(t, kLicNr, step.Key[0].toString());
    SetText(t, kDiscipline, step.Key[1].toString());
    SetText(t, QStringLiteral("KlPers"), KlPers());
    SetText(t, QStringLiteral("KlKorps"), KlKorps());
    SetText(t, QStringLiteral("KlVB"), KlVB());
    SetText(t, QStringLiteral("KlKvX"), KlKvX());
    SetInt(t, QStringLiteral("KorpsNr"), KorpsNr());
    SetInt(t, QStringLiteral("VBPers"), VBPers());
    SetInt(t, QStringLiteral("VBExtra"), VBExtra());
    SetInt(t, QStringLiteral("SchotPers"), SchotPers());
    SetInt(t, QStringLiteral("SchotKorps"), SchotKorps());
    SetInt(t, QStringLiteral("SchotVB"), SchotVB());
    SetInt(t, QStringLiteral("BaanNr"), BaanNr());
    SetInt(t, QStringLiteral("SerieNr"), SerieNr());
    SetInt(t, QStringLiteral("RugNr"), RugNr());
    SetInt(t, QStringLiteral("StartKaart"), StartKaart());
    SetInt(t, QStringLiteral("EindKaart"), EindKaart());
    SetBool(t, QStringLiteral("Persoonlijk"), Persoonlijk());
    SetBool(t, QStringLiteral("PrestPrijs"), PrestPrijs());
    SetBool(t, QStringLiteral("RecMed"), RecMed());
    SetBool(t, QStringLiteral("KvX"), KvX());
    if (TField* f = t.FindField(QStringLiteral("IntervalPrijs"))) f->SetAsBoolean(IntervalPrijs());
    SetBool(t, QStringLiteral("PersIng"), PersIng());
    SetBool(t, QStringLiteral("KorpsIng"), KorpsIng());
    SetBool(t, QStringLiteral("VBIng"), VBIng());
    SetBool(t, QStringLiteral("KvXIng"), KvXIng());
    t.FieldByName(kInvDatum).SetAsDateTime(invDatum);
    t.Post();
}

void TNaw::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    // Passes false, so the rows are written with the dates the object holds.
    SaveToTable(OldLicentie, OldDiscipline, false);
}

void TNaw::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline, bool SetInvDatumNow) {
    RequireLicentie(Licentie());
    TrimNames();
    TTable& naw = Naw();
    TTable& disc = Disc();
    store::TTableOpener openNaw(naw);
    store::TTableOpener openDisc(disc);
    // One transaction is to cover both rows. It is taken from the database of SNaw, so
    // SDisciplines has to live there too. The objects end in reverse order: the indexes first,
    // then the transaction, then the openers.
    TTransaction tx(store::DatabaseOf(naw));
    store::TPrimaryIndexSwitch nawIndex(naw);
    store::TPrimaryIndexSwitch discIndex(disc);

    // Decide first, write after: when a stored row under the old key is
    // newer than the object, nothing is written and nothing is deleted.
    TStep person = PlanPerson(OldLicentie);
    // The person row is written when its data changed and also when the
    // licence moves or the person has no row yet: a discipline row without
    // its person would not show in any list.
    if (!person.KeyChange) {
        // The result is kept in the plan so that WritePerson can edit the row directly. A move
        // skips this, because EditRowForKey then has to deal with two keys.
        person.Stored = naw.FindKey(person.Key);
        person.KeyLookedUp = true;
    }
    // With fModifiedNaw false, the same licence and a stored person, all three terms are false and
    // the person row keeps its contents and date.
    const bool writePerson = fModifiedNaw || person.KeyChange || !person.Stored;
    // PlanDiscipline searches only SDisciplines, so SNaw still stands on the row looked up above.
    // A search in SNaw between that look-up and WritePerson would make it edit the wrong row.
    const TStep discipline = PlanDiscipline(OldLicentie, OldDiscipline);
    // One newer row stops both writes; otherwise the licence could move in one table and stay
    // behind in the other.
    if ((writePerson && person.NewerStored) || discipline.NewerStored) {
        tx.Commit();
        return;
    }
    // both rows carry the same moment
    const rtl::TDateTime now = SetInvDatumNow ? rtl::Now() : 0;
    if (writePerson) WritePerson(person, SetInvDatumNow ? now : fInvDatumNaw);
    WriteDiscipline(discipline, SetInvDatumNow ? now : fInvDatum);
    tx.Commit();
}

void TNaw::SaveNawToTable(const QString& OldLicentie, bool SetInvDatumNow) {
    // Writes the person without looking at fModifiedNaw and leaves SDisciplines alone, so after a
    // change of licence the discipline rows need their own save.
    TrimNames();
    TTable& naw = Naw();
    store::TTableOpener open(naw);
    TTransaction tx(store::DatabaseOf(naw));
    store::TPrimaryIndexSwitch index(naw);
    const TStep person = PlanPerson(OldLicentie);
    if (!person.NewerStored) WritePerson(person, SetInvDatumNow ? rtl::Now() : fInvDatumNaw);
    tx.Commit();
}

void TNaw::SaveDisciplineToTable(const QString& OldLicentie, const QString& OldDiscipline, bool SetInvDatumNow) {
    TTable& disc = Disc();
    store::TTableOpener open(disc);
    TTransaction tx(store::DatabaseOf(disc));
    store::TPrimaryIndexSwitch index(disc);
    // With both old parts empty there is no move and thus no date check; the rebuild relies on
    // this to write each row as it was read.
    const TStep discipline = PlanDiscipline(OldLicentie, OldDiscipline);
    if (!discipline.NewerStored) WriteDiscipline(discipline, SetInvDatumNow ? rtl::Now() : fInvDatum);
    tx.Commit();
}

void TNaw::Delete(const QString& Licentie, const QString& Discipline) {
    // With two disciplines stored, deleting the first leaves the person, since the licence alone
    // still finds the second; deleting the second removes the person as well.
    const QString key = KeyForm(Licentie);
    TTable& naw = Naw();
    TTable& disc = Disc();
    store::TTableOpener openNaw(naw);
    store::TTableOpener openDisc(disc);
    TTransaction tx(store::DatabaseOf(disc));
    store::TPrimaryIndexSwitch nawIndex(naw);
    store::TPrimaryIndexSwitch discIndex(disc);
    // A discipline that is not there is no error; the check on the person still follows.
    if (disc.FindKey({key, DisciplineKey(Discipline)})) disc.Delete();
    // the person goes with the last of its disciplines (a partial key on LicNr)
    if (!disc.FindKey({key}) && naw.FindKey({key})) naw.Delete();
    tx.Commit();
}

// ------------------------------------------------------------ rebuilds

bool TNaw::RebuildNawTable(bool Forwards) {
    // The rows pass through this object: each CopyRow overwrites its person fields, so after
    // copying it holds the last row and not what it held before.
    TRebuildJob job;
    job.Table = &Naw();
    job.Subject = QStringLiteral("Schutter-NAW-gegevens");
    // Forces only SNaw; SDisciplines is left as it is unless it is missing.
    job.CreateTable = [this] { CreateTables(true, false); };
    job.CopyRow = [this](TTable& old) {
        ReadPersonRow(old);
        // No old licence is given, so there is no move; false keeps the date that was read, as a
        // rebuild is no change to the data.
        SaveNawToTable(QString(), false);
    };
    job.MoveToBackup = true;
    return RebuildThroughTemporary(job, Forwards);
}

bool TNaw::RebuildDisciplinesTable(bool Forwards) {
    TRebuildJob job;
    job.Table = &Disc();
    job.Subject = QStringLiteral("Schutter-Discipline-gegevens");
    // The flags are the other way round here: SDisciplines is made anew, while SNaw is created
    // only when missing.
    job.CreateTable = [this] { CreateTables(false, true); };
    job.CopyRow = [this](TTable& old) {
        // If the old table has no IntervalPrijs, the reader sets false, and that value goes into
        // the new column.
        ReadDisciplineRow(old);
        SaveDisciplineToTable(QString(), QString(), false);
    };
    job.MoveToBackup = true;
    return RebuildThroughTemporary(job, Forwards);
}
