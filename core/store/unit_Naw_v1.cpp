/*
 * Reads and writes shooters in the older single-table layout NAW2, where each row holds a person
 * together with one discipline, and converts such rows to the two tables of TNaw. TNaw_v1 keeps a
 * row's values in its fields: LoadFromTable fills them from the current row, SaveToTable writes
 * them back under the licence and discipline key. TZQConvertNaw_v1 walks the old table, loads each
 * row into one TNaw_v1, assigns it to one TNaw and lets that object store it. Both objects are
 * reused for the whole run, so each pass has to replace what the previous row left behind.
 */
#include "core/store/unit_Naw_v1.h"

#include "core/store/unit_Naw.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unitdm_basis.h"

namespace {

// Given to a table that has no name yet, and set unconditionally by CreateTable.
const QString kNAW2 = QStringLiteral("NAW2");
const QString kInvDatum = QStringLiteral("InvDatum");
const QString kLicNr = QStringLiteral("LicNr");
const QString kDiscipline = QStringLiteral("Discipline");

// These helpers address columns by name, so the column order in the table doesn't matter to
// loading and saving.
QString Text(TTable& t, const QString& field) { return t.FieldByName(field).AsString(); }
int Int(TTable& t, const QString& field) { return int(t.FieldByName(field).AsInteger()); }
bool Bool(TTable& t, const QString& field) { return t.FieldByName(field).AsBoolean(); }
void SetText(TTable& t, const QString& field, const QString& value) { t.FieldByName(field).SetAsString(value); }
void SetInt(TTable& t, const QString& field, int value) { t.FieldByName(field).SetAsInteger(value); }
void SetBool(TTable& t, const QString& field, bool value) { t.FieldByName(field).SetAsBoolean(value); }

// Used only by CreateTable, where the order here becomes the column order. LoadFromTable and
// SaveToTable name each column themselves, so a name added here alone gives a column that is
// neither read nor written.
const char* const kIntegerFields[] = {"KorpsNr", "VBPers", "VBExtra",    "SchotPers", "SchotKorps", "SchotVB",
                                      "BaanNr",  "SerieNr", "RugNr",     "StartKaart", "EindKaart"};
const char* const kBooleanFields[] = {"Persoonlijk", "PrestPrijs", "RecMed", "KvX",
                                      "PersIng",     "KorpsIng",   "VBIng",  "KvXIng"};

} // namespace

// ================================================================ TNaw_v1

TNaw_v1::TNaw_v1(TTable* Table) : TBaseSchutter(Table) {
    // A table passed in wins over the one of the data module. With neither, fTable stays null:
    // LoadFromTable then does nothing, while CreateTable and SaveToTable throw.
    if (!fTable && dmBasis) SetTable(dmBasis->tblNAW_v1);
    // Only an empty name is filled in, so a caller can work on a table with another name.
    if (fTable && fTable->TableName().isEmpty()) fTable->SetTableName(kNAW2);
    Clear();
}

TNaw_v1::~TNaw_v1() = default;

void TNaw_v1::Clear() { ClearSharedShooterFields(*this); }

// The base part is copied from any shooter; the rest only when the source is a TNaw_v1 too,
// otherwise those fields keep their values. Fields are copied one by one, so a new field must be
// added here as well as in CreateTable, LoadFromTable and SaveToTable.
void TNaw_v1::Assign(const TBaseSchutter& source) {
    TBaseSchutter::Assign(source);
    const auto* s = dynamic_cast<const TNaw_v1*>(&source);
    if (!s) return;
    fNaam = s->fNaam;
    fAchterNaam = s->fAchterNaam;
    fAdres = s->fAdres;
    fPostCode = s->fPostCode;
    fPlaats = s->fPlaats;
    fTelNr = s->fTelNr;
    fGebDatum = s->fGebDatum;
    fBankRekNr = s->fBankRekNr;
    fVerCode = s->fVerCode;
    fVerNaam = s->fVerNaam;
    fRegio = s->fRegio;
    fDistrict = s->fDistrict;
    fKlPers = s->fKlPers;
    fKlKorps = s->fKlKorps;
    fKlVB = s->fKlVB;
    fKlKvX = s->fKlKvX;
    fKorpsNr = s->fKorpsNr;
    fVBPers = s->fVBPers;
    fVBExtra = s->fVBExtra;
    fSchotPers = s->fSchotPers;
    fSchotKorps = s->fSchotKorps;
    fSchotVB = s->fSchotVB;
    fBaanNr = s->fBaanNr;
    fSerieNr = s->fSerieNr;
    fRugNr = s->fRugNr;
    fStartKaart = s->fStartKaart;
    fEindKaart = s->fEindKaart;
    fPersoonlijk = s->fPersoonlijk;
    fPrestPrijs = s->fPrestPrijs;
    fRecMed = s->fRecMed;
    fKvX = s->fKvX;
    fPersIng = s->fPersIng;
    fKorpsIng = s->fKorpsIng;
    fVBIng = s->fVBIng;
    fKvXIng = s->fKvXIng;
    fOpm = s->fOpm;
    fINetSite = s->fINetSite;
    fEMail = s->fEMail;
    fInvDatum = s->fInvDatum;
}

void TNaw_v1::CreateTable() {
    if (!fTable) throw EDatabaseError(QStringLiteral("Er is geen tabel voor de schuttergegevens (NAW2)."));
    TBaseSchutter::CreateTable();
    TTable& t = *fTable;
    t.SetTableName(kNAW2);
    TFieldDefs& f = t.FieldDefs();
    // Start from an empty list, since definitions already present would otherwise be added a
    // second time.
    f.Clear();
    // Eight characters, the width of the right-aligned key form: licence "00123" is stored as "
    // 123".
    f.Add(kLicNr, TFieldType::ftString, 8, true);
    f.Add(kDiscipline, TFieldType::ftString, 6, true);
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
    f.Add(QStringLiteral("KlPers"), TFieldType::ftString, 4);
    f.Add(QStringLiteral("KlKorps"), TFieldType::ftString, 4);
    f.Add(QStringLiteral("KlVB"), TFieldType::ftString, 4);
    f.Add(QStringLiteral("KlKvX"), TFieldType::ftString, 4);
    for (const char* name : kIntegerFields) f.Add(QString::fromLatin1(name), TFieldType::ftInteger);
    for (const char* name : kBooleanFields) f.Add(QString::fromLatin1(name), TFieldType::ftBoolean);
    f.Add(QStringLiteral("Opm"), TFieldType::ftString, 40);
    f.Add(QStringLiteral("INetSite"), TFieldType::ftString, 100);
    f.Add(QStringLiteral("EMail"), TFieldType::ftString, 50);
    f.Add(kInvDatum, TFieldType::ftDateTime);
    t.IndexDefs().Clear();
    // Unique on the pair: licence 123 with two disciplines takes two rows, each repeating the name
    // and address.
    t.IndexDefs().Add(QStringLiteral("PrimaryIndex"), QStringLiteral("LicNr;Discipline"), ixPrimary | ixUnique);
    t.CreateTable();
}

// Reads the row the cursor is on; opening the table and finding the row are up to the caller.
// Without a table or without rows it returns early and the object keeps its previous values.
void TNaw_v1::LoadFromTable() {
    if (!fTable) return;
    TTable& t = *fTable;
    if (t.IsEmpty()) return;
    SetLicentie(FromKeyForm(Text(t, kLicNr)));
    SetDiscipline(Text(t, kDiscipline));
    fNaam = Text(t, QStringLiteral("Naam"));
    fAchterNaam = Text(t, QStringLiteral("AchterNaam"));
    fAdres = Text(t, QStringLiteral("Adres"));
    fPostCode = Text(t, QStringLiteral("PostCode"));
    fPlaats = Text(t, QStringLiteral("Plaats"));
    fTelNr = Text(t, QStringLiteral("TelNr"));
    fGebDatum = t.FieldByName(QStringLiteral("GebDatum")).AsDateTime();
    fBankRekNr = Text(t, QStringLiteral("BankRekNr"));
    fVerCode = FromKeyForm(Text(t, QStringLiteral("VerCode")));
    fVerNaam = Text(t, QStringLiteral("VerNaam"));
    fRegio = Text(t, QStringLiteral("Regio"));
    fDistrict = Text(t, QStringLiteral("District"));
    fKlPers = Text(t, QStringLiteral("KlPers"));
    fKlKorps = Text(t, QStringLiteral("KlKorps"));
    fKlVB = Text(t, QStringLiteral("KlVB"));
    fKlKvX = Text(t, QStringLiteral("KlKvX"));
    fKorpsNr = Int(t, QStringLiteral("KorpsNr"));
    fVBPers = Int(t, QStringLiteral("VBPers"));
    fVBExtra = Int(t, QStringLiteral("VBExtra"));
    fSchotPers = Int(t, QStringLiteral("SchotPers"));
    fSchotKorps = Int(t, QStringLiteral("SchotKorps"));
    fSchotVB = Int(t, QStringLiteral("SchotVB"));
    fBaanNr = Int(t, QStringLiteral("BaanNr"));
    fSerieNr = Int(t, QStringLiteral("SerieNr"));
    fRugNr = Int(t, QStringLiteral("RugNr"));
    fStartKaart = Int(t, QStringLiteral("StartKaart"));
    fEindKaart = Int(t, QStringLiteral("EindKaart"));
    fPersoonlijk = Bool(t, QStringLiteral("Persoonlijk"));
    fPrestPrijs = Bool(t, QStringLiteral("PrestPrijs"));
    fRecMed = Bool(t, QStringLiteral("RecMed"));
    fKvX = Bool(t, QStringLiteral("KvX"));
    fPersIng = Bool(t, QStringLiteral("PersIng"));
    fKorpsIng = Bool(t, QStringLiteral("KorpsIng"));
    fVBIng = Bool(t, QStringLiteral("VBIng"));
    fKvXIng = Bool(t, QStringLiteral("KvXIng"));
    fOpm = Text(t, QStringLiteral("Opm"));
    fINetSite = Text(t, QStringLiteral("INetSite"));
    fEMail = Text(t, QStringLiteral("EMail"));
    // SaveToTable later compares this date with the stored row when the key has changed.
    fInvDatum = t.FieldByName(kInvDatum).AsDateTime();
}

void TNaw_v1::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    SaveToTable(OldLicentie, OldDiscipline, false);
}

// Stores the object under its current key. The old key is the one it was loaded with, or empty
// when there is none. The licence is checked before anything else, so a refused one leaves object
// and table untouched.
void TNaw_v1::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline, bool SetInvDatumNow) {
    RequireLicentie(Licentie());
    if (!fTable) throw EDatabaseError(QStringLiteral("Er is geen tabel voor de schuttergegevens (NAW2)."));
    TTable& t = *fTable;
    // Trims the object's own fields, not just the stored text, and does so even when a newer row
    // makes the save stop below.
    fNaam = fNaam.trimmed();
    fAchterNaam = fAchterNaam.trimmed();
    const QVariantList key{KeyForm(Licentie()), Discipline()};

    // The order matters: FindKey below needs an open table and the primary index. The locals are
    // destroyed in reverse, so the index switch ends first, then the transaction, and the table
    // opener last.
    store::TTableOpener open(t);
    TTransaction tx(store::DatabaseOf(t));
    store::TPrimaryIndexSwitch index(t);
    // Stays empty when no old key is given, which skips the date check below.
    QVariantList oldKey;
    if (OldKeyGiven(OldLicentie, OldDiscipline)) oldKey = {KeyForm(OldLicentie), DisciplineKey(OldDiscipline)};
    // decide first: a newer stored row under the old key wins, and then
    // nothing is deleted either
    if (!oldKey.isEmpty() && oldKey != key && t.FindKey(oldKey) && store::StoredIsNewer(t, fInvDatum)) {
        // For example, an object loaded as 123/A and changed to 123/B, while row 123/A has
        // meanwhile been stored with a later InvDatum: the save ends here and no row 123/B is
        // written. With an unchanged key the dates are not compared and the row is overwritten.
        tx.Commit();
        return;
    }
    // Must come before the field writes, which go into the row it prepares; Post then stores them.
    EditRowForKey(t, key, oldKey);
    // The key columns are written too, so that a new or moved row carries the current key.
    SetText(t, kLicNr, key[0].toString());
    SetText(t, kDiscipline, key[1].toString());
    SetText(t, QStringLiteral("Naam"), fNaam);
    SetText(t, QStringLiteral("AchterNaam"), fAchterNaam);
    SetText(t, QStringLiteral("Adres"), fAdres);
    SetText(t, QStringLiteral("PostCode"), fPostCode);
    SetText(t, QStringLiteral("Plaats"), fPlaats);
    SetText(t, QStringLiteral("TelNr"), fTelNr);
    t.FieldByName(QStringLiteral("GebDatum")).SetAsDateTime(fGebDatum);
    SetText(t, QStringLiteral("BankRekNr"), fBankRekNr);
    // Stored in the same padded form as the licence; LoadFromTable converts it back with
    // FromKeyForm.
    SetText(t, QStringLiteral("VerCode"), KeyForm(fVerCode));
    SetText(t, QStringLiteral("VerNaam"), fVerNaam);
    SetText(t, QStringLiteral("Regio"), fRegio);
    SetText(t, QStringLiteral("District"), fDistrict);
    SetText(t, QStringLiteral("KlPers"), fKlPers);
    SetText(t, QStringLiteral("KlKorps"), fKlKorps);
    SetText(t, QStringLiteral("KlVB"), fKlVB);
    SetText(t, QStringLiteral("KlKvX"), fKlKvX);
    SetInt(t, QStringLiteral("KorpsNr"), fKorpsNr);
    SetInt(t, QStringLiteral("VBPers"), fVBPers);
    SetInt(t, QStringLiteral("VBExtra"), fVBExtra);
    SetInt(t, QStringLiteral("SchotPers"), fSchotPers);
    SetInt(t, QStringLiteral("SchotKorps"), fSchotKorps);
    SetInt(t, QStringLiteral("SchotVB"), fSchotVB);
    SetInt(t, QStringLiteral("BaanNr"), fBaanNr);
    SetInt(t, QStringLiteral("SerieNr"), fSerieNr);
    SetInt(t, QStringLiteral("RugNr"), fRugNr);
    SetInt(t, QStringLiteral("StartKaart"), fStartKaart);
    SetInt(t, QStringLiteral("EindKaart"), fEindKaart);
    SetBool(t, QStringLiteral("Persoonlijk"), fPersoonlijk);
    SetBool(t, QStringLiteral("PrestPrijs"), fPrestPrijs);
    SetBool(t, QStringLiteral("RecMed"), fRecMed);
    SetBool(t, QStringLiteral("KvX"), fKvX);
    SetBool(t, QStringLiteral("PersIng"), fPersIng);
    SetBool(t, QStringLiteral("KorpsIng"), fKorpsIng);
    SetBool(t, QStringLiteral("VBIng"), fVBIng);
    SetBool(t, QStringLiteral("KvXIng"), fKvXIng);
    SetText(t, QStringLiteral("Opm"), fOpm);
    SetText(t, QStringLiteral("INetSite"), fINetSite);
    SetText(t, QStringLiteral("EMail"), fEMail);
    // The current time goes into the row only; fInvDatum keeps its value until the next load.
    t.FieldByName(kInvDatum).SetAsDateTime(SetInvDatumNow ? rtl::Now() : fInvDatum);
    t.Post();
    tx.Commit();
}

// ================================================================ conversion

TZQConvertNaw_v1::TZQConvertNaw_v1(TTable* Naw_v1Table, TTable* NawTable, TTable* DisciplinesTable)
    : fNaw_v1Table(Naw_v1Table), fNawTable(NawTable), fDisciplinesTable(DisciplinesTable) {}

// Converts all rows of the old table. An old table with 123/A and 123/B yields one person row for
// 123 and two discipline rows.
void TZQConvertNaw_v1::Execute() {
    // A null table pointer is allowed here, because the constructors fall back on the tables of
    // the data module. That is why the check for a missing table follows the construction.
    TNaw_v1 older(fNaw_v1Table);
    TNaw naw(fNawTable, fDisciplinesTable);
    if (!older.Table()) throw EDatabaseError(QStringLiteral("Er is geen tabel NAW2 om om te zetten."));
    TTable& source = *older.Table();
    // LoadFromTable doesn't open the table itself, so it has to be open for the whole loop.
    store::TTableOpener open(source);
    TTransaction tx(store::DatabaseOf(source));
    for (source.First(); !source.Eof(); source.Next()) {   // an empty table: Eof at once
        older.LoadFromTable();
        // Assign fills only the fields both layouts share. Clearing first keeps a value such as
        // Geslacht, which NAW2 has no column for, from carrying over from one shooter to the next.
        naw.Clear();
        naw.Assign(older);
        // No old key, as nothing is moved, and no new time stamp: both new rows get the InvDatum
        // of the old row, so later comparisons still see the true age of the data.
        naw.SaveToTable(QString(), QString(), false);
    }
    // Reached only when every row has been handled; an exception in one of them skips this commit.
    tx.Commit();
}

void ConvertNaw_v1() {
    TZQConvertNaw_v1 converter;
    converter.Execute();
}
