/*
 * Merges the tables of a source folder into the open match, row by row. Run checks the folder,
 * reads the selected tables into memory, opens the match's tables and starts one transaction, then
 * handles shooters, year results and clubs in that order. For each row a reader object takes the
 * source values, the stored record is looked up, ConvertOverwrites decides how to merge, and the
 * shared record object of TZQImport is filled and saved. That record object is reused for the next
 * row, so it has to be cleared before each one. Refused rows and cut values are gathered on the
 * way for EndText.
 */
#include "exchange/unit_ZQv2Import.h"

#include "core/store/unit_Shots.h"
#include "core/store/unit_StoreSupport.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// One field of the shooter record: its name, which is both the source column and the key in the
// reader's hash, with the getter and setter of the target. Reading and writing loop over the same
// table, so a row added there takes part in both.
template <class T>
struct TNawField {
    const char* Name;
    T (TNaw::*Get)() const;
    void (TNaw::*Set)(const T&);
};

const TNawField<int> kNumbers[] = {
    {"KorpsNr", &TNaw::KorpsNr, &TNaw::SetKorpsNr},          {"VBPers", &TNaw::VBPers, &TNaw::SetVBPers},
    {"VBExtra", &TNaw::VBExtra, &TNaw::SetVBExtra},          {"SchotPers", &TNaw::SchotPers, &TNaw::SetSchotPers},
    {"SchotKorps", &TNaw::SchotKorps, &TNaw::SetSchotKorps}, {"SchotVB", &TNaw::SchotVB, &TNaw::SetSchotVB},
    {"BaanNr", &TNaw::BaanNr, &TNaw::SetBaanNr},             {"SerieNr", &TNaw::SerieNr, &TNaw::SetSerieNr},
    {"RugNr", &TNaw::RugNr, &TNaw::SetRugNr},                {"StartKaart", &TNaw::StartKaart, &TNaw::SetStartKaart},
    {"EindKaart", &TNaw::EindKaart, &TNaw::SetEindKaart},
};

const TNawField<bool> kFlags[] = {
    {"Persoonlijk", &TNaw::Persoonlijk, &TNaw::SetPersoonlijk}, {"PrestPrijs", &TNaw::PrestPrijs, &TNaw::SetPrestPrijs},
    {"RecMed", &TNaw::RecMed, &TNaw::SetRecMed},                {"KvX", &TNaw::KvX, &TNaw::SetKvX},
    {"IntervalPrijs", &TNaw::IntervalPrijs, &TNaw::SetIntervalPrijs},
    {"PersIng", &TNaw::PersIng, &TNaw::SetPersIng},             {"KorpsIng", &TNaw::KorpsIng, &TNaw::SetKorpsIng},
    {"VBIng", &TNaw::VBIng, &TNaw::SetVBIng},                   {"KvXIng", &TNaw::KvXIng, &TNaw::SetKvXIng},
};

struct TVerField {
    const char* Name;
    QString (TVer::*Get)() const;
    void (TVer::*Set)(const QString&);
};

// The names are those of the stored fields and differ from the property names in places, such as
// "VerPostC" for VerPostCode and "Opm" for Opmerking. The club code and the change date are not
// listed, since TZQ2Ver handles them apart.
const TVerField kVerTexts[] = {
    {"VerNaam", &TVer::VerNaam, &TVer::SetVerNaam},       {"VerAdres", &TVer::VerAdres, &TVer::SetVerAdres},
    {"VerPostC", &TVer::VerPostCode, &TVer::SetVerPostCode}, {"VerPlaats", &TVer::VerPlaats, &TVer::SetVerPlaats},
    {"VerTelNr", &TVer::VerTelNr, &TVer::SetVerTelNr},    {"District", &TVer::District, &TVer::SetDistrict},
    {"Regio", &TVer::Regio, &TVer::SetRegio},             {"SecNaam", &TVer::SecNaam, &TVer::SetSecNaam},
    {"SecAdres", &TVer::SecAdres, &TVer::SetSecAdres},    {"SecPostC", &TVer::SecPostCode, &TVer::SetSecPostCode},
    {"SecPlaats", &TVer::SecPlaats, &TVer::SetSecPlaats}, {"SecTelNr", &TVer::SecTelNr, &TVer::SetSecTelNr},
    {"INetSite", &TVer::INetSite, &TVer::SetINetSite},    {"EMail", &TVer::EMail, &TVer::SetEMail},
    {"BankRekNr", &TVer::BankRekNr, &TVer::SetBankRekNr}, {"Opm", &TVer::Opmerking, &TVer::SetOpmerking},
};

QString Name(const char* name) { return QString::fromLatin1(name); }

// Text of a source field: trailing blanks removed, as a stored text is.
QString Text(const TSourceTable& t, int row, const char* field) {
    // Cleaning comes before the trimming, because it turns a tab or line break into a blank: "Jan"
    // followed by a tab ends up as "Jan".
    QString s = ImportText(t.Value(row, Name(field)).toString());
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

QString WithoutLeadingBlanks(QString s) {
    while (s.startsWith(QLatin1Char(' '))) s.remove(0, 1);
    return s;
}

// A number of the discipline row; a shot count at most what a card holds.
int Number(const TSourceTable& t, int row, const char* field) {
    // A null or a text that is no number gives 0, which the merge treats as not set.
    const int value = t.Value(row, Name(field)).toInt();
    const QLatin1String name(field);
    // Both counts are held between 0 and the card's shot count: -3 becomes 0, and a count above
    // the limit becomes the limit.
    if (name == QLatin1String("SchotPers") || name == QLatin1String("SchotKorps"))
        return std::clamp(value, 0, int(TPSC::ShotCount));
    if (name == QLatin1String("SchotVB")) return std::clamp(value, 0, int(TNVB::ShotCount));
    return value;
}

bool Flag(const TSourceTable& t, int row, const char* field) {
    const QVariant v = t.Value(row, Name(field));
    // A text needs its own test, because QVariant's toBool takes nearly every non-empty text as
    // true, "F" included. Here " t " and "True" give true; "F", "N" and an empty text give false.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("1");
    }
    return v.toBool();
}

const QString kSNaw = QStringLiteral("SNaw");
const QString kSDisciplines = QStringLiteral("SDisciplines");
const QString kJRes2 = QStringLiteral("JRES2");
const QString kVer2 = QStringLiteral("VER2");   // the previous version's file VER2.DB

// Opens a table of the match for the run and closes it again when it was closed.
class TOpenForRun {
public:
    // The open state is noted before Open is called, so the destructor closes only what this
    // object opened. A null table is accepted and left alone.
    explicit TOpenForRun(TTable* table) : fTable(table), fWasOpen(table && table->Active()) {
        if (fTable && !fWasOpen) fTable->Open();
    }
    // Runs on an exception too, so a failed import leaves each table open or closed as it was
    // found.
    ~TOpenForRun() {
        if (fTable && !fWasOpen) fTable->Close();
    }

private:
    TTable* fTable;
    bool fWasOpen;
};

} // namespace

// ================================================================ readers

void TZQ2Naw::ReadNaw(const TSourceTable& t, int row) {
    Licentie = WithoutLeadingBlanks(Text(t, row, "LicNr"));
    Texts.clear();
    for (const auto& f : NawPersonTexts()) Texts.insert(Name(f.Name), Text(t, row, f.Name));
    // Replaces the club code the loop has just stored, so this line must stay after it: "  1234"
    // becomes "1234".
    Texts[QStringLiteral("VerCode")] = WithoutLeadingBlanks(Texts.value(QStringLiteral("VerCode")));
    GebDatum = SourceDateTime(t.Value(row, QStringLiteral("GebDatum")));
    InvDatumNaw = SourceDateTime(t.Value(row, QStringLiteral("InvDatum")));
}

void TZQ2Naw::ClearDiscipline() {
    Discipline.clear();
    KlasseTexts.clear();
    Numbers.clear();
    Flags.clear();
    InvDatum = 0;
}

void TZQ2Naw::ReadDiscipline(const TSourceTable& t, int row) {
    ClearDiscipline();
    Discipline = Text(t, row, "Discipline");
    for (const auto& f : NawKlasseTexts()) KlasseTexts.insert(Name(f.Name), Text(t, row, f.Name));
    for (const auto& f : kNumbers) Numbers.insert(Name(f.Name), Number(t, row, f.Name));
    for (const auto& f : kFlags) Flags.insert(Name(f.Name), Flag(t, row, f.Name));
    InvDatum = SourceDateTime(t.Value(row, QStringLiteral("InvDatum")));
}

void TZQ2Naw::WriteNaw(TNaw& target, bool overwrite) const {
    for (const auto& f : NawPersonTexts())
        if (overwrite || (target.*f.Get)().isEmpty()) (target.*f.Set)(Texts.value(Name(f.Name)));
    // A birth date of 0 counts as empty, so filling completes it but keeps a date that is stored.
    if (overwrite || target.GebDatum() == 0) target.SetGebDatum(GebDatum);
    // Filling keeps the stored change date, since the record as a whole has not become the
    // source's version. A later import by date thus still compares with the date of the stored
    // data.
    if (overwrite) target.SetInvDatumNaw(InvDatumNaw);
}

void TZQ2Naw::WriteDiscipline(TNaw& target, bool overwrite) const {
    for (const auto& f : NawKlasseTexts())
        if (overwrite || (target.*f.Get)().isEmpty()) (target.*f.Set)(KlasseTexts.value(Name(f.Name)));
    // When only filling, a stored KorpsNr of 0 or -1 is replaced, while a stored BaanNr is
    // replaced only when it is 0.
    for (const auto& f : kNumbers) {
        const int stored = (target.*f.Get)();
        const QString name = Name(f.Name);
        // a team number or fixed-lane count below 1 is not set; other numbers when 0
        const bool empty = (name == QLatin1String("KorpsNr") || name == QLatin1String("VBPers") ||
                            name == QLatin1String("VBExtra"))
                               ? stored < 1
                               : stored == 0;
        if (overwrite || empty) (target.*f.Set)(Numbers.value(name));
    }
    // False is the empty state of a flag: filling can switch one on but never off.
    for (const auto& f : kFlags)
        if (overwrite || !(target.*f.Get)()) (target.*f.Set)(Flags.value(Name(f.Name)));
}

// Every member is set anew, so one reader can serve all rows. The rest is read even when the
// licence is refused, so the caller must look at Refusal before using the values.
void TZQ2JRes::Read(const TSourceTable& t, int row) {
    const QString licence = Text(t, row, "LicNr");
    // The test is made on the licence as read, before the next line brings it into key form.
    Refusal = TBaseSchutter::LicenceRefusal(licence);
    Licentie = TBaseSchutter::KeyForm(licence);
    Discipline = Text(t, row, "Discipline");
    Naam = Text(t, row, "Naam");
    InvDatum = SourceDateTime(t.Value(row, QStringLiteral("InvDatum")));
    for (int year = kFirstYear; year <= kLastYear; ++year) {
        const QVariant score = t.Value(row, TJRes::ResField(year));
        const QVariant shots = t.Value(row, TJRes::SchotenField(year));
        // A missing score becomes -10 and not 0, which keeps "no result" apart from a score of
        // zero in the stored record.
        Jaar(year).Score = score.isNull() ? -10 : score.toDouble();
        Jaar(year).Schoten = shots.isNull() ? 0 : shots.toInt();
    }
}

void TZQ2Ver::Read(const TSourceTable& t, int row) {
    VerCode = TVer::StoredCode(Text(t, row, "VerCode"));
    Texts.clear();
    for (const auto& f : kVerTexts) Texts.insert(Name(f.Name), Text(t, row, f.Name));
    InvDatum = SourceDateTime(t.Value(row, QStringLiteral("InvDatum")));
}

void TZQ2Ver::Write(TVer& target, bool overwrite) const {
    target.SetVerCode(VerCode);
    for (const auto& f : kVerTexts)
        if (overwrite || (target.*f.Get)().isEmpty()) (target.*f.Set)(Texts.value(Name(f.Name)));
    // The date also moves forward when only empty fields are filled, but never back: stored day 10
    // with source day 12 becomes 12, and with source day 8 it stays 10.
    if (overwrite || InvDatum > target.InvDatum()) target.SetInvDatum(InvDatum);
}

// The dates matter for OverwriteNewer alone. The comparison is strict, so equal dates fill only:
// importing the same folder twice does not overwrite the second time in that mode.
bool ConvertOverwrites(TConvertMode mode, bool stored, rtl::TDateTime sourceDate, rtl::TDateTime storedDate) {
    if (!stored) return true;
    switch (mode) {
    case TConvertMode::OverwriteAlways: return true;
    case TConvertMode::OverwriteNewer: return sourceDate > storedDate;
    case TConvertMode::FillEmpty: return false;
    }
    return false;
}

// ================================================================ the import

TZQv2Import::TZQv2Import(TZQImport& import) : fImport(import) {}

// ConvertKlasseInfo adds no table, because the class fields are in SDisciplines, which the
// shooters need anyway.
QStringList TZQv2Import::NeededTables() const {
    QStringList tables;
    if (fImport.ConvertNaw) tables << kSNaw << kSDisciplines;
    if (fImport.ConvertJRes) tables << kJRes2;
    if (fImport.ConvertVer) tables << kVer2;
    return tables;
}

// Called once for every source row counted in Run's total, skipped rows included; a path that
// leaves it out would stop the progress short of its end. The cancel check comes while the
// transaction is still open.
void TZQv2Import::Step(TFormatProgress& progress) {
    progress.Step(++fDone);
    CheckCancelled(progress);
}

void TZQv2Import::Run(const QString& fileName, TFormatProgress& progress) {
    // Counts and notes start afresh, so the same object can run again without adding to the
    // previous result.
    fDone = fShooters = fYearResults = fClubs = 0;
    fRefused = TNamedCount();
    fCuts = TCutValues();
    if (fileName.trimmed().isEmpty() || !QFileInfo(fileName).isDir())
        throw Exception(QStringLiteral("De map '%1' bestaat niet.").arg(QDir::toNativeSeparators(fileName)));
    const TdmZQImport source(fileName);
    QStringList missing;
    // All missing tables are collected before the exception, so the user sees the full list at
    // once.
    for (const QString& table : NeededTables())
        if (!source.TableExists(table)) missing << table;
    if (!missing.isEmpty())
        throw Exception(QStringLiteral("In de map '%1' ontbreekt: %2.")
                            .arg(QDir::toNativeSeparators(fileName), missing.join(QStringLiteral(", "))));

    // every selected source is read before anything is written
    TSourceTable naw, disciplines, jres, ver;
    if (fImport.ConvertNaw) {
        naw = source.ReadTable(kSNaw);
        disciplines = source.ReadTable(kSDisciplines);
    }
    if (fImport.ConvertJRes) jres = source.ReadTable(kJRes2);
    if (fImport.ConvertVer) ver = source.ReadTable(kVer2);
    // an empty source is dropped
    const int total = naw.RecordCount() + jres.RecordCount() + ver.RecordCount();
    progress.Start(total);
    if (total == 0) return;

    TNaw& target = fImport.Naw();
    // All four tables are required whatever was selected, since each of them is opened below.
    if (!target.NawTable() || !target.DisciplinesTable() || !fImport.JRes().Table() || !fImport.Ver().Table())
        throw Exception(QStringLiteral("Er is geen wedstrijd geopend."));
    // The four openers are declared before the transaction. Locals are destroyed in reverse order,
    // so the transaction ends first and the tables are closed after it.
    TOpenForRun openNaw(target.NawTable());
    TOpenForRun openDisc(target.DisciplinesTable());
    TOpenForRun openJRes(fImport.JRes().Table());
    TOpenForRun openVer(fImport.Ver().Table());
    TTransaction tx(store::DatabaseOf(*target.NawTable()));
    if (naw.RecordCount() > 0) ImportShooters(naw, disciplines, progress);
    if (jres.RecordCount() > 0) ImportYearResults(jres, progress);
    if (ver.RecordCount() > 0) ImportClubs(ver, progress);
    // Reached only when every selected part has finished; an exception in any row skips it.
    tx.Commit();
}

// Joins the two source tables in memory: first the discipline row numbers are grouped by licence,
// then each person takes the group of his own. Both sides use the key form, so two spellings that
// share one key form still meet.
void TZQv2Import::ImportShooters(const TSourceTable& naw, const TSourceTable& disciplines, TFormatProgress& progress) {
    // the discipline rows of each licence, in their order
    // (a licence too long for the key would be cut onto another shooter's)
    QHash<QString, QList<int>> byLicence;
    for (int r = 0; r < disciplines.RecordCount(); ++r) {
        const QString licence = Text(disciplines, r, "LicNr");
        const QString refusal = TBaseSchutter::LicenceRefusal(licence);
        // A refused discipline row is noted here by itself, so a licence that is refused in both
        // tables adds to the count for each of its rows.
        if (refusal.isEmpty())
            byLicence[TBaseSchutter::KeyForm(licence)] << r;
        else
            Refuse(disciplines, r, refusal);
    }
    TZQ2Naw source;
    for (int r = 0; r < naw.RecordCount(); ++r) {
        source.ReadNaw(naw, r);
        const QString refusal = TBaseSchutter::LicenceRefusal(source.Licentie);
        if (!refusal.isEmpty()) Refuse(naw, r, refusal);
        // a person without a discipline row of his own is not written: no
        // list would show him, and no other shooter's discipline is his
        else
            for (int d : byLicence.value(TBaseSchutter::KeyForm(source.Licentie))) {
                source.ReadDiscipline(disciplines, d);
                // A row without a discipline has no complete key to be stored under; it is passed
                // over without being counted as refused.
                if (source.Discipline.isEmpty()) continue;
                ImportShooter(source);
            }
        Step(progress);
    }
}

// Merges one person and discipline pair into the match. The two parts can go different ways: when
// a shooter is stored for discipline A and the source brings B in FillEmpty mode, the person part
// is only filled while the new discipline part is written whole.
void TZQv2Import::ImportShooter(const TZQ2Naw& source) {
    TNaw& target = fImport.Naw();
    fImport.ClearShooter();
    // each part is loaded when stored and decided on its own
    const bool personStored = target.LoadNaw(source.Licentie);
    const bool disciplineStored = target.LoadDiscipline(source.Licentie, source.Discipline);
    const TConvertMode mode = fImport.Mode;
    // Both decisions are made before anything is written to the target, because the writes below
    // replace the change dates they compare.
    const bool personO = ConvertOverwrites(mode, personStored, source.InvDatumNaw, target.InvDatumNaw());
    const bool disciplineO = ConvertOverwrites(mode, disciplineStored, source.InvDatum, target.InvDatum());
    target.SetLicentie(source.Licentie);
    target.SetDiscipline(TBaseSchutter::DisciplineKey(source.Discipline));
    source.WriteNaw(target, personO);
    if (disciplineO) {
        // Without ConvertKlasseInfo the class texts, numbers and flags keep their loaded or
        // default values, and just the key and the change date of the discipline are set.
        if (fImport.ConvertKlasseInfo) source.WriteDiscipline(target, true);
        target.SetInvDatum(source.InvDatum);
    } else if (fImport.ConvertKlasseInfo) {
        source.WriteDiscipline(target, false);
    }
    // The check needs the merged values and the licence, so it comes after the writes and before
    // the save.
    fImport.CheckShooterCuts(fCuts);
    // the same key as old key: the rows stay where they are
    target.SaveToTable(target.Licentie(), target.Discipline(), false);
    // Counts pairs, not persons: a shooter imported for two disciplines adds 2.
    ++fShooters;
}

void TZQv2Import::ImportYearResults(const TSourceTable& table, TFormatProgress& progress) {
    TJRes& target = fImport.JRes();
    TZQ2JRes source;
    for (int r = 0; r < table.RecordCount(); ++r) {
        source.Read(table, r);
        if (!source.Refusal.isEmpty()) Refuse(table, r, source.Refusal);
        // Both kinds of row are skipped, but only the refused licence was noted above. The step is
        // still made, to keep the progress in line with the total.
        if (!source.Refusal.isEmpty() || source.Discipline.isEmpty()) {
            Step(progress);
            continue;
        }
        // Clears the previous row's values, which a record not yet stored would otherwise inherit.
        target.Clear();
        const bool stored = target.Find(source.Licentie, source.Discipline);
        if (stored) target.LoadFromTable();
        const bool overwrite = ConvertOverwrites(fImport.Mode, stored, source.InvDatum, target.InvDatum());
        // The reader holds the licence in key form for the lookup; the record is given it
        // converted back.
        target.SetLicentie(TBaseSchutter::FromKeyForm(source.Licentie));
        target.SetDiscipline(source.Discipline);
        if (overwrite || target.Naam().isEmpty()) target.SetNaam(source.Naam);
        for (int year = TZQ2JRes::kFirstYear; year <= TZQ2JRes::kLastYear; ++year) {
            TJaarItem& item = target.Jaar(year);
            // Score and shots are judged and replaced together, so a year never mixes two sources.
            // A score of -10 with 0 shots is empty and gets filled; a score of 0 with 60 shots is
            // a result and stays.
            const bool empty = !(item.Score() > 0) && !(item.Schoten() > 0);
            if (overwrite || empty) {
                item.SetScore(source.Jaar(year).Score);
                item.SetSchoten(source.Jaar(year).Schoten);
            }
        }
        // As for clubs, a later source date is taken over even when only empty fields were filled.
        if (overwrite || source.InvDatum > target.InvDatum()) target.SetInvDatum(source.InvDatum);
        fCuts.Check(target.Licentie(), *target.Table(), QStringLiteral("Naam"), target.Naam());
        target.SaveToTable(target.Licentie(), target.Discipline(), false);
        ++fYearResults;
        Step(progress);
    }
}

void TZQv2Import::ImportClubs(const TSourceTable& table, TFormatProgress& progress) {
    TVer& target = fImport.Ver();
    TZQ2Ver source;
    for (int r = 0; r < table.RecordCount(); ++r) {
        source.Read(table, r);
        // A club without a code has no key; it is passed over with a step and without a note.
        if (source.VerCode.trimmed().isEmpty()) {
            Step(progress);
            continue;
        }
        target.Clear();
        QString naamPlaats, district, regio;
        const bool stored = target.Lookup(source.VerCode, naamPlaats, district, regio);
        source.Write(target, ConvertOverwrites(fImport.Mode, stored, source.InvDatum, target.InvDatum()));
        for (const auto& f : kVerTexts)
            fCuts.Check(source.VerCode, *target.Table(), QString::fromLatin1(f.Name), (target.*f.Get)());
        // The first argument is the old key: the club's own code updates the stored record, an
        // empty one marks a new record.
        target.SaveToTable(stored ? source.VerCode : QString(), false);
        ++fClubs;
        Step(progress);
    }
}

// Rows are numbered from 0 in the table but from 1 in the message, so row 3 is reported as "rij
// 4".
void TZQv2Import::Refuse(const TSourceTable& table, int row, const QString& refusal) {
    fRefused.Add(QStringLiteral("%1 rij %2: %3").arg(table.Name).arg(row + 1).arg(refusal));
}

// Refused rows come first, one to a line, then the cut values.
QString TZQv2Import::EndText() const {
    QStringList parts;
    if (fRefused.Count() > 0)
        parts << QStringLiteral("%1 rij(en) overgeslagen:\n%2")
                     .arg(fRefused.Count())
                     .arg(fRefused.Names(QStringLiteral("\n")));
    if (fCuts.Count() > 0) parts << fCuts.Text();
    return parts.join(QLatin1Char('\n'));
}
