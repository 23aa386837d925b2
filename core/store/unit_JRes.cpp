/*
 * Keeps a shooter's score and shot count per year in memory and moves them to and from one table
 * row with a column pair per year. The year range is fixed when the object is made, while the
 * table's range may differ, so loading and saving look up each pair by name and skip a missing
 * one. Storing goes through the base's store rule, with licences in key form. Methods that need a
 * found row to stay current hold the table open around the search.
 */
#include "core/store/unit_JRes.h"

#include "platform/rtl/TextWriter.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/Exceptions.h"
#include "core/store/unitdm_basis.h"

#include <algorithm>

namespace {

// Opens a closed table and closes it again on every path.
class TOpenedTable {
public:
    // Remembers whether this guard did the opening, so a nested guard on an already open table
    // leaves the closing to the outer one.
    explicit TOpenedTable(TTable& table) : fTable(table), fOpened(!table.Active()) {
        if (fOpened) fTable.Open();
    }
    ~TOpenedTable() {
        if (!fOpened) return;
        // The destructor may run while another exception unwinds; an error leaving it would then
        // end the program.
        try {
            fTable.Close();
        } catch (...) {
        }
    }
    TOpenedTable(const TOpenedTable&) = delete;
    TOpenedTable& operator=(const TOpenedTable&) = delete;

private:
    TTable& fTable;
    bool fOpened;
};

TTable& CheckedTable(TTable* table) {
    if (!table) throw EDatabaseError(QStringLiteral("Er is geen tabel met jaar resultaten geopend."));
    return *table;
}

} // namespace

// Without a data module the table stays null and the object still works in memory; CheckedTable
// raises at the first table operation. The years are sized before Clear, which walks them: up to
// 2025 gives 2025 - 1994 + 1 = 32 items.
TJRes::TJRes(TTable* table) : TBaseSchutter(table ? table : (dmBasis ? dmBasis->TJRES2 : nullptr)) {
    fJaren.resize(std::size_t(CurrentLastYear() - FirstYear + 1));
    Clear();
}

TJRes::~TJRes() = default;

TJaarItem& TJRes::Jaar(int year) {
    // Out-of-range years share one item, so a reference obtained for such a year is wiped by the
    // next out-of-range call.
    if (!HasJaar(year)) {
        fDetached.Clear();
        return fDetached;
    }
    // 1994 is item 0 and 2025 item 31. The reference points into the vector, so it lasts only as
    // long as this object.
    return fJaren[std::size_t(year - fFirstYear)];
}

const TJaarItem& TJRes::Jaar(int year) const {
    if (!HasJaar(year)) {
        fDetached.Clear();
        return fDetached;
    }
    return fJaren[std::size_t(year - fFirstYear)];
}

void TJRes::Clear() {
    fLicentie.clear();
    fDiscipline.clear();
    for (TJaarItem& item : fJaren) item.Clear();
}

void TJRes::Assign(const TBaseSchutter& source) {
    // Tested before anything is copied, so a wrong source leaves this object unchanged.
    const auto* other = dynamic_cast<const TJRes*>(&source);
    if (!other) throw EConvertError(QStringLiteral("Jaar resultaten kunnen niet worden overgenomen van dit record."));
    TBaseSchutter::Assign(source);
    fNaam = other->fNaam;
    fInvDatum = other->fInvDatum;
    // Walks this object's own years. One the source does not hold comes back as its cleared
    // detached item, so it ends here as no result.
    for (int y = FirstYear; y <= LastYear(); ++y) Jaar(y).Assign(other->Jaar(y));
}

// ------------------------------------------------------------ layout

QString TJRes::ResField(int year) { return QStringLiteral("Res%1").arg(year); }

QString TJRes::SchotenField(int year) { return QStringLiteral("S%1").arg(year); }

int TJRes::CurrentLastYear() {
    int year, month, day;
    rtl::DecodeDate(rtl::Now(), year, month, day);
    return std::max(year, int(FixedLastYear));
}

TFieldDefs TJRes::YearFieldDefs(int lastYear) {
    TFieldDefs defs;
    for (int y = FirstYear; y <= lastYear; ++y) {
        defs.Add(ResField(y), TFieldType::ftFloat);
        defs.Add(SchotenField(y), TFieldType::ftInteger);
    }
    return defs;
}

void TJRes::DefineLayout(TFieldDefs& fields, TIndexDefs& indexes, int lastYear) {
    fields.Clear();
    fields.Add(QStringLiteral("LicNr"), TFieldType::ftString, 8, true);
    fields.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    fields.Add(QStringLiteral("Naam"), TFieldType::ftString, 30);
    for (const TFieldDef& def : YearFieldDefs(lastYear)) fields.Add(def);
    fields.Add(QStringLiteral("InvDatum"), TFieldType::ftDateTime);
    indexes.Clear();
    indexes.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("LicNr;Discipline"), ixPrimary | ixUnique);
}

QString TJRes::RebuildQuestionText() {
    return QStringLiteral(" Let op !!!!!!") + kCrLf + kCrLf + QStringLiteral(" Weet U zeker dat Jaar Resultaten opnieuw") +
           kCrLf + QStringLiteral(" opgezet moeten worden ?");
}

// ------------------------------------------------------------ table

void TJRes::CreateTable() {
    TTable& t = CheckedTable(fTable);
    TBaseSchutter::CreateTable();
    t.SetTableName(QString::fromLatin1(TableName));
    // The clock may have passed into a new year since this object was made, or been set back.
    // Taking the later year gives the new table columns for today and for every year held here.
    DefineLayout(t.FieldDefs(), t.IndexDefs(), std::max(CurrentLastYear(), LastYear()));
    t.CreateTable();
}

void TJRes::LoadFromTable() {
    TTable& t = CheckedTable(fTable);
    if (t.IsEmpty()) return;
    SetLicentie(FromKeyForm(t.FieldByName(QStringLiteral("LicNr")).AsString()));
    SetDiscipline(t.FieldByName(QStringLiteral("Discipline")).AsString());
    fNaam = t.FieldByName(QStringLiteral("Naam")).AsString();
    for (int y = FirstYear; y <= LastYear(); ++y) {
        TJaarItem& item = Jaar(y);
        // Cleared before the columns are examined, because the object may still hold another row's
        // values, as during a rebuild, and the skip below would keep them.
        item.Clear();
        TField* res = t.FindField(ResField(y));
        TField* shots = t.FindField(SchotenField(y));
        // columns that an upgrade added to old rows are empty: no result
        if (!res || !shots || res->IsNull()) continue;
        item.SetScore(res->AsFloat());
        item.SetSchoten(int(shots->AsInteger()));
    }
    fInvDatum = t.FieldByName(QStringLiteral("InvDatum")).AsDateTime();
}

void TJRes::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline) {
    SaveToTable(OldLicentie, OldDiscipline, false);
}

void TJRes::SaveToTable(const QString& OldLicentie, const QString& OldDiscipline, bool SetInvDatumNow) {
    // Checked before the table is opened or InvDatum changes, so a refusal has no side effects.
    RequireLicentie(Licentie());
    TTable& t = CheckedTable(fTable);
    TOpenedTable open(t);
    const QVariantList key{KeyForm(Licentie()), Discipline()};
    const QVariantList old = OldKeyGiven(OldLicentie, OldDiscipline)
                                 ? QVariantList{KeyForm(OldLicentie), DisciplineKey(OldDiscipline)}
                                 : QVariantList{};
    // Set on the object before the write, so the row and the object carry the same moment.
    if (SetInvDatumNow) fInvDatum = rtl::Now();
    StoreByRule(QString(), key, old, false, [&] {
        t.FieldByName(QStringLiteral("LicNr")).SetAsString(KeyForm(Licentie()));
        t.FieldByName(QStringLiteral("Discipline")).SetAsString(Discipline());
        t.FieldByName(QStringLiteral("Naam")).SetAsString(fNaam);
        for (int y = FirstYear; y <= LastYear(); ++y) {
            TField* res = t.FindField(ResField(y));
            TField* shots = t.FindField(SchotenField(y));
            if (!res || !shots) continue;   // no columns for this year: never someone else's
            // A year without a result is written as -10 with 0 shots, not as null; it loads back
            // as -10, which HasResult rejects.
            res->SetAsFloat(Jaar(y).Score());
            shots->SetAsInteger(Jaar(y).Schoten());
        }
        t.FieldByName(QStringLiteral("InvDatum")).SetAsDateTime(fInvDatum);
    });
}

bool TJRes::Find(const QString& Licentie, const QString& Discipline) {
    // Both parts are brought to their stored form first: "00123" is searched as "123"
    // right-aligned in 8.
    return FindByKey({KeyForm(Licentie), DisciplineKey(Discipline)});
}

void TJRes::Delete(const QString& Licentie, const QString& Discipline) {
    // Held open across both calls: FindByKey would otherwise close the table again, losing the
    // position, and DeleteCurrent would do nothing.
    TOpenedTable open(CheckedTable(fTable));
    if (FindByKey({KeyForm(Licentie), DisciplineKey(Discipline)})) DeleteCurrent();
}

bool TJRes::RebuildTable(bool Forwards) {
    TRebuildJob job;
    job.Table = &CheckedTable(fTable);
    job.Question = RebuildQuestionText();
    job.CreateTable = [this] { CreateTable(); };
    // Old rows whose licences share a key form, such as "0123" and "123", land on one new row. The
    // one copied last wins, so the direction of the walk decides which.
    job.CopyRow = [this](TTable& old) {
        LoadRebuildRow(old);
        SaveRebuildRow();   // without old key, keeping the stored InvDatum
    };
    return RebuildThroughTemporary(job, Forwards);
}

// ------------------------------------------------------------ the dialog

TWindowHook<bool(TJRes& work)>& TJRes::EditWindow() {
    static TWindowHook<bool(TJRes& work)> window(QStringLiteral("Jaar resultaten"));
    return window;
}

bool TJRes::Edit(const QString& Licentie, const QString& Discipline, const QString& Naam) {
    const auto& dialog = EditWindow();
    dialog.CheckInstalled(); // before anything is opened
    TTable& t = CheckedTable(fTable);
    // JRES2 is closed again on every path; no transaction is open while the
    // dialog waits for the user
    TOpenedTable open(t);
    const bool found = FindByKey({KeyForm(Licentie), DisciplineKey(Discipline)});
    // The dialog gets a separate record on the same table, which the guard above keeps on the
    // found row for loading.
    auto work = std::make_unique<TJRes>(&t);
    if (found) {
        work->LoadFromTable();
    } else {
        Clear();
        work->SetLicentie(Licentie);
        work->SetDiscipline(Discipline);
    }
    // An empty Naam keeps the name loaded from the row.
    if (!Naam.isEmpty()) work->SetNaam(Naam);
    if (!dialog(*work)) return false;
    Assign(*work);
    // The key is searched again here, so the save does not rely on the row still being current
    // after the dialog.
    SaveToTable(QString(), QString(), true);
    return true;
}
