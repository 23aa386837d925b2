/*
 * Carries one club between the typed fields of a TVer and its row in the club table, and owns the
 * layout of that table. A code is first brought to its stored form, then searched on the primary
 * index, and the row found is read into the fields or written from them. LoadFromTable reads
 * whatever row the table stands on, so a search has to come first, as in Lookup. RebuildTable
 * combines these parts: it hands table creation and row copying as callbacks to
 * RebuildThroughTemporary, with this object's fields as the carrier for each row.
 */
#include "core/store/unit_Ver.h"

#include "platform/rtl/TextWriter.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/Exceptions.h"
#include "platform/interact/WaitCursor.h"
#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unitdm_basis.h"

namespace {


// A code of blanks only counts as no code at all, the same as an empty one.
bool IsBlank(const QString& code) { return code.trimmed().isEmpty(); }

QString Str(TTable& t, const char* field) { return t.FieldByName(QString::fromLatin1(field)).AsString(); }

// Reads the current row of a VER2 table into a club; the code as stored.
void ReadRow(TTable& t, TVer& ver) {
    // The padding stays on here because RebuildTable needs the exact stored code as its key; both
    // callers strip it afterwards with FromKeyForm.
    ver.SetVerCode(Str(t, "VerCode"));
    ver.SetVerNaam(Str(t, "VerNaam"));
    ver.SetVerAdres(Str(t, "VerAdres"));
    ver.SetVerPostCode(Str(t, "VerPostC"));
    ver.SetVerPlaats(Str(t, "VerPlaats"));
    ver.SetVerTelNr(Str(t, "VerTelNr"));
    ver.SetDistrict(Str(t, "District"));
    ver.SetRegio(Str(t, "Regio"));
    ver.SetSecNaam(Str(t, "SecNaam"));
    ver.SetSecAdres(Str(t, "SecAdres"));
    ver.SetSecPostCode(Str(t, "SecPostC"));
    ver.SetSecPlaats(Str(t, "SecPlaats"));
    ver.SetSecTelNr(Str(t, "SecTelNr"));
    ver.SetINetSite(Str(t, "INetSite"));
    ver.SetEMail(Str(t, "EMail"));
    ver.SetBankRekNr(Str(t, "BankRekNr"));
    ver.SetOpmerking(Str(t, "Opm"));
    ver.SetInvDatum(t.FieldByName(QStringLiteral("InvDatum")).AsDateTime());
}

} // namespace

// The table is only pointed at and is not deleted by the destructor. Clear gives fInvDatum the
// present moment instead of its initial 0.
TVer::TVer(TTable* table) : fTable(table) { Clear(); }

TVer::~TVer() = default;

TTable* TVer::Table() const {
    if (fTable) return fTable;
    // dmBasis is read at each call and not remembered, so a record made before the data module,
    // such as the one of GlobalVer, finds the table once the module exists.
    return dmBasis ? dmBasis->TVER2 : nullptr;
}

namespace {
// Turns a missing table into an exception with a readable message, so the methods below can use
// the reference without testing it again.
TTable& CheckedTable(const TVer& ver) {
    TTable* t = ver.Table();
    if (!t) throw EDatabaseError(QStringLiteral("Er is geen verenigingstabel geopend."));
    return *t;
}
} // namespace

// Name "De Roos" with town "Breda" gives "De Roos - BREDA". An empty town still leaves the " - "
// at the end.
QString TVer::VerNaamPlaats() const { return fVerNaam + QStringLiteral(" - ") + fVerPlaats.toUpper(); }

void TVer::Clear() {
    // A new text field has to be added here and also in Assign, ReadRow, DefineLayout and
    // SaveToTable; otherwise it keeps the value of the previous club or is lost on storing.
    for (QString* s : {&fVerCode, &fVerNaam, &fVerAdres, &fVerPostCode, &fVerPlaats, &fVerTelNr, &fDistrict,
                       &fRegio, &fSecNaam, &fSecAdres, &fSecPostCode, &fSecPlaats, &fSecTelNr, &fINetSite, &fEMail,
                       &fBankRekNr, &fOpmerking})
        s->clear();
    fInvDatum = rtl::Now();
}

// fTable is left out: the target goes on working on its own table, whichever one the source uses.
void TVer::Assign(const TVer& source) {
    SetVerCode(source.fVerCode);
    fVerNaam = source.fVerNaam;
    fVerAdres = source.fVerAdres;
    fVerPostCode = source.fVerPostCode;
    fVerPlaats = source.fVerPlaats;
    fVerTelNr = source.fVerTelNr;
    fDistrict = source.fDistrict;
    fRegio = source.fRegio;
    fSecNaam = source.fSecNaam;
    fSecAdres = source.fSecAdres;
    fSecPostCode = source.fSecPostCode;
    fSecPlaats = source.fSecPlaats;
    fSecTelNr = source.fSecTelNr;
    fINetSite = source.fINetSite;
    fEMail = source.fEMail;
    fBankRekNr = source.fBankRekNr;
    fOpmerking = source.fOpmerking;
    fInvDatum = source.fInvDatum;
}

// ------------------------------------------------------------ layout

void TVer::DefineLayout(TFieldDefs& fields, TIndexDefs& indexes) {
    fields.Clear();
    // VerCode has to stay the first field: TSQLFilter::BuildSQL and TdmBasis::StoredSort take the
    // first column of the table as tie-break and as default sort order.
    fields.Add(QStringLiteral("VerCode"), TFieldType::ftString, 8);
    fields.Add(QStringLiteral("VerNaam"), TFieldType::ftString, 30);
    fields.Add(QStringLiteral("VerAdres"), TFieldType::ftString, 30);
    fields.Add(QStringLiteral("VerPostC"), TFieldType::ftString, 10);
    fields.Add(QStringLiteral("VerPlaats"), TFieldType::ftString, 30);
    fields.Add(QStringLiteral("VerTelNr"), TFieldType::ftString, 15);
    fields.Add(QStringLiteral("District"), TFieldType::ftString, 2);
    fields.Add(QStringLiteral("Regio"), TFieldType::ftString, 2);
    fields.Add(QStringLiteral("SecNaam"), TFieldType::ftString, 30);
    fields.Add(QStringLiteral("SecAdres"), TFieldType::ftString, 30);
    fields.Add(QStringLiteral("SecPostC"), TFieldType::ftString, 10);
    fields.Add(QStringLiteral("SecPlaats"), TFieldType::ftString, 30);
    fields.Add(QStringLiteral("SecTelNr"), TFieldType::ftString, 15);
    fields.Add(QStringLiteral("INetSite"), TFieldType::ftString, 100);
    fields.Add(QStringLiteral("EMail"), TFieldType::ftString, 50);
    fields.Add(QStringLiteral("BankRekNr"), TFieldType::ftString, 15);
    fields.Add(QStringLiteral("Opm"), TFieldType::ftString, 30);
    fields.Add(QStringLiteral("InvDatum"), TFieldType::ftDateTime);
    indexes.Clear();
    indexes.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("VerCode"), ixPrimary | ixUnique);
}

QString TVer::StoredCode(const QString& code) { return TBaseSchutter::KeyForm(code); }

QString TVer::RebuildQuestionText() {
    return QStringLiteral(" Let op !!!!!!") + kCrLf + kCrLf +
           QStringLiteral(" Weet U zeker dat vereniging resultaten opnieuw") + kCrLf +
           QStringLiteral(" opgezet moeten worden ?");
}

// ------------------------------------------------------------ table

void TVer::CreateTable() {
    TTable& t = CheckedTable(*this);
    // Closed before its type, name and field definitions are changed.
    t.Close();
    t.SetTableType(QStringLiteral("PARADOX"));
    t.SetTableLevel(7);
    t.SetTableName(QString::fromLatin1(TableName));
    DefineLayout(t.FieldDefs(), t.IndexDefs());
    if (!t.Database()) throw EDatabaseError(QStringLiteral("De verenigingstabel heeft geen database."));
    // the table and its default club come together or not at all
    TTransaction tx(*t.Database());
    t.CreateTable();
    // This object is used to write the default club, so whatever club it held before is gone after
    // CreateTable.
    Clear();
    fVerCode = QStringLiteral("0");
    fVerNaam = QStringLiteral("onbekende vereniging");
    fDistrict = QStringLiteral("00");
    fRegio = QStringLiteral("00");
    t.Open();
    try {
        // The new table is empty, so key "0" finds nothing and SaveToTable appends the row.
        SaveToTable(QStringLiteral("0"), true);
    } catch (...) {
        t.Close();
        throw;
    }
    t.Close();
    tx.Commit();
}

void TVer::LoadFromTable() {
    TTable& t = CheckedTable(*this);
    if (t.IsEmpty()) return;
    ReadRow(t, *this);
    // Example: the stored "      12" becomes "12" in the object.
    SetVerCode(TBaseSchutter::FromKeyForm(fVerCode));
}

void TVer::SaveToTable(const QString& Key, bool SetInvDatumNow) {
    TTable& t = CheckedTable(*this);
    TSQLWaitCursor cursor;
    store::TTableOpener open(t);
    store::TPrimaryIndexSwitch index(t);

    // a club without a code is written as the code "0", the unknown club
    const QString newCode = StoredCode(IsBlank(fVerCode) ? QStringLiteral("0") : fVerCode);
    // Key is the old code and newCode the one to be written. Changing club 12 to 15 means Key "12"
    // and fVerCode "15": the row "      12" is looked up here, and "      15" may then not belong
    // to a different row.
    const bool keyFound = !IsBlank(Key) && !t.IsEmpty() && t.FindKey({StoredCode(Key)});
    // The row is remembered because the next FindKey moves the table away from it.
    const TBookmark keyRow = keyFound ? t.GetBookmark() : TBookmark{};
    // a code that another club already has would be a key violation: say so
    // clearly and leave both clubs as they are
    if (t.FindKey({newCode}) && (!keyFound || t.GetBookmark().RowId != keyRow.RowId))
        throw EDatabaseError(QStringLiteral("Er bestaat al een vereniging met code %1.").arg(newCode.trimmed()));
    if (keyFound) {
        // Back to the row of Key, since the duplicate check may have left the table elsewhere.
        if (!t.GotoBookmark(keyRow))
            throw EDatabaseError(QStringLiteral("De vereniging is intussen verwijderd door een ander programma."));
        t.Edit();
    } else {
        t.Append();
    }
    // Set only after the checks, so a refused save leaves the date in the object unchanged.
    if (SetInvDatumNow) fInvDatum = rtl::Now();
    auto set = [&](const char* field, const QString& value) {
        t.FieldByName(QString::fromLatin1(field)).SetAsString(value);
    };
    set("VerCode", newCode);
    set("VerNaam", fVerNaam);
    set("VerAdres", fVerAdres);
    set("VerPostC", fVerPostCode);
    set("VerPlaats", fVerPlaats);
    set("VerTelNr", fVerTelNr);
    set("District", fDistrict);
    set("Regio", fRegio);
    set("SecNaam", fSecNaam);
    set("SecAdres", fSecAdres);
    set("SecPostC", fSecPostCode);
    set("SecPlaats", fSecPlaats);
    set("SecTelNr", fSecTelNr);
    set("INetSite", fINetSite);
    set("EMail", fEMail);
    set("BankRekNr", fBankRekNr);
    set("Opm", fOpmerking);
    t.FieldByName(QStringLiteral("InvDatum")).SetAsDateTime(fInvDatum);
    t.Post();
}

// Only searches; the fields of this object keep their values, unlike with Lookup.
bool TVer::Exists(const QString& VerCode) {
    if (IsBlank(VerCode)) return false;
    TTable& t = CheckedTable(*this);
    store::TTableOpener open(t);
    store::TPrimaryIndexSwitch index(t);
    return !t.IsEmpty() && t.FindKey({StoredCode(VerCode)});
}

bool TVer::Lookup(const QString& VerCode, QString& NaamPlaats, QString& District, QString& Regio) {
    if (IsBlank(VerCode)) return false;
    TTable& t = CheckedTable(*this);
    store::TTableOpener open(t);
    store::TPrimaryIndexSwitch index(t);
    if (t.IsEmpty() || !t.FindKey({StoredCode(VerCode)})) return false;
    // Reads the row that FindKey has just made current, and so replaces the club this object held.
    LoadFromTable();
    NaamPlaats = VerNaamPlaats();
    District = fDistrict;
    Regio = fRegio;
    return true;
}

void TVer::Delete(const QString& VerCode) {
    const QString code = StoredCode(VerCode);
    // the default club stays, however its code is written
    if (IsBlank(code) || code == StoredCode(QStringLiteral("0"))) return;
    TTable& t = CheckedTable(*this);
    store::TTableOpener open(t);
    store::TPrimaryIndexSwitch index(t);
    if (!t.IsEmpty() && t.FindKey({code})) t.Delete();
}

bool TVer::RebuildTable(bool Forwards) {
    TRebuildJob job;
    job.Table = &CheckedTable(*this);
    job.Question = RebuildQuestionText();
    job.BeforeRename = [] {
        if (!dmBasis) return;
        // These three datasets all stand on VER2 and are closed before the table is renamed.
        // Without a data module the record works on a table given to it, and there is nothing to
        // close.
        dmBasis->QVER2->Close();
        dmBasis->TVER2->Close();
        dmBasis->tmpVER2->Close();
    };
    job.CreateTable = [this] { CreateTable(); };
    job.CopyRow = [this](TTable& old) {
        // the row keeps its code as stored and its InvDatum
        ReadRow(old, *this);
        // Used as the key for storing. The old row "       0" finds the default club that
        // CreateTable made and edits it; a code not yet in the new table is appended.
        const QString stored = fVerCode;
        SetVerCode(TBaseSchutter::FromKeyForm(stored));
        SaveToTable(stored, false);
    };
    return RebuildThroughTemporary(job, Forwards);
}

TVer& GlobalVer() {
    // Made without a table of its own, so it follows dmBasis->TVER2.
    static TVer ver;
    return ver;
}
