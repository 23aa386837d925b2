/*
 * Exports the rows of an on-screen list, either as Paradox tables of shooters or as a CSV file.
 * TScreenTableExport takes just the licence and discipline from the list, loads the shooter behind
 * them from the match's tables and stores it through a record class in tables that TdmZQExport
 * opens in a temporary folder; WriteAsParadox then converts those tables, and the results are
 * saved into the chosen folder. TScreenCsvExport has no such stages: it takes its values from the
 * list itself and builds the text before saving. Both refuse the open match's data folder before
 * they write anything.
 */
#include "exchange/unit_ScreenExport.h"

#include "core/model/unit_QXalgemeen.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Naw_v1.h"
#include "core/store/unitdm_basis.h"
#include "exchange/unit_CsvCell.h"
#include "exchange/unit_ParadoxFile.h"
#include "platform/db/DbDataSet.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/SafeSave.h"
#include "platform/rtl/TextWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The fields the older and today's shooter layouts share with the shooter
// record, copied through the setters.
template <class R>
void CopySharedShooterFields(const TNaw& from, R& to) {
    // R needs a setter for each field named here. The InvDatum values are left to the caller,
    // because today's layout takes two of them and the older one takes one.
    to.SetLicentie(from.Licentie());
    to.SetDiscipline(from.Discipline());
    to.SetNaam(from.Naam());
    to.SetAchterNaam(from.AchterNaam());
    to.SetAdres(from.Adres());
    to.SetPostCode(from.PostCode());
    to.SetPlaats(from.Plaats());
    to.SetTelNr(from.TelNr());
    to.SetGebDatum(from.GebDatum());
    to.SetBankRekNr(from.BankRekNr());
    to.SetVerCode(from.VerCode());
    to.SetVerNaam(from.VerNaam());
    to.SetRegio(from.Regio());
    to.SetDistrict(from.District());
    to.SetEMail(from.EMail());
    to.SetINetSite(from.INetSite());
    to.SetOpm(from.Opm());
    to.SetKlPers(from.KlPers());
    to.SetKlKorps(from.KlKorps());
    to.SetKlVB(from.KlVB());
    to.SetKlKvX(from.KlKvX());
    to.SetVBPers(from.VBPers());
    to.SetKorpsNr(from.KorpsNr());
    to.SetVBExtra(from.VBExtra());
    to.SetSchotPers(from.SchotPers());
    to.SetSchotKorps(from.SchotKorps());
    to.SetSchotVB(from.SchotVB());
    to.SetBaanNr(from.BaanNr());
    to.SetSerieNr(from.SerieNr());
    to.SetRugNr(from.RugNr());
    to.SetStartKaart(from.StartKaart());
    to.SetEindKaart(from.EindKaart());
    to.SetPersoonlijk(from.Persoonlijk());
    to.SetPrestPrijs(from.PrestPrijs());
    to.SetRecMed(from.RecMed());
    to.SetKvX(from.KvX());
    to.SetPersIng(from.PersIng());
    to.SetKorpsIng(from.KorpsIng());
    to.SetVBIng(from.VBIng());
    to.SetKvXIng(from.KvXIng());
}

QString WithoutLeadingBlanks(QString s) { return StripBlanks(s, true); }

// canonicalFilePath resolves links and "..", but gives an empty string for a path that does not
// exist. Such a path falls back to its cleaned absolute form, so a folder yet to be made can still
// be compared.
QString Canonical(const QString& path) {
    const QFileInfo info(QDir::fromNativeSeparators(path));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Makes the table on the first call and hands out the same one afterwards, so a caller may create,
// open and fill a table through repeated accessor calls. The name is set once, the database on
// each call.
TTable& NewTable(std::unique_ptr<TTable>& table, TDatabase& db, const QString& name) {
    if (!table) {
        table = std::make_unique<TTable>();
        table->SetTableName(name);
    }
    table->SetDatabase(&db);
    return *table;
}

// The Paradox field of a stored field, as the older programs defined it.
TParadoxField ParadoxFieldOf(const TFieldDef& def) {
    const QByteArray name = def.Name.toLatin1();
    switch (def.DataType) {
    // A text keeps its defined size, so Licentie with size 8 becomes an alpha field of 8; the
    // other types have a size fixed by the Paradox type.
    case TFieldType::ftString: return {name, pxfAlpha, def.Size};
    case TFieldType::ftSmallint: return {name, pxfShort, 2};
    case TFieldType::ftInteger:
    // A Word shares the long with Integer because its values reach 65535, while a Paradox short is
    // signed and ends at 32767.
    case TFieldType::ftWord: return {name, pxfLong, 4};
    case TFieldType::ftBoolean: return {name, pxfLogical, 1};
    case TFieldType::ftFloat: return {name, pxfNumber, 8};
    case TFieldType::ftDate: return {name, pxfDate, 4};
    case TFieldType::ftDateTime: return {name, pxfTimestamp, 8};
    default: break;
    }
    // Thrown while the field list is built, before a file of the target folder has been replaced.
    throw EDatabaseError(QStringLiteral("Het veld %1 kan niet in een Paradox tabel worden geschreven.").arg(def.Name));
}

// The value of a field as the Paradox writer takes it.
QVariant ParadoxValueOf(const TField& field) {
    // An invalid QVariant stands for null, which keeps an unfilled field apart from an empty text,
    // a zero or False.
    if (field.IsNull()) return {};
    switch (field.Def().DataType) {
    case TFieldType::ftString: return field.AsString();
    case TFieldType::ftDate:
    case TFieldType::ftDateTime: return field.AsDateTime();
    case TFieldType::ftBoolean: return field.AsBoolean();
    case TFieldType::ftFloat: return field.AsFloat();
    // Smallint, Integer and Word end up here; ParadoxFieldOf has already refused the types that
    // neither function names.
    default: return field.AsInteger();
    }
}

// Writes the table, as it was made in the working folder, as the Paradox
// table "<name>.db" (with its primary index "<name>.PX") into dir, with the
// same fields; gives the files written.
QStringList WriteAsParadox(TTable& table, const QString& dir) {
    table.Close();
    table.Open();
    QList<TParadoxField> fields;
    for (const TFieldDef& def : table.FieldDefs()) fields << ParadoxFieldOf(def);
    // a Paradox key is the table's first fields
    const TIndexDef* primary = table.IndexDefs().Primary();
    // Without a primary index the key stays empty: the check below has nothing to do, the writer
    // gets a key count of 0 and no .PX file is reported.
    const QStringList key = primary ? primary->FieldList() : QStringList();
    // The writer is told how many fields form the key, not which ones, so the key must match the
    // first fields in order. For EtiketNaw the key Licentie;Discipline matches fields 0 and 1 and
    // the count passed is 2.
    for (qsizetype i = 0; i < key.size(); ++i)
        if (i >= fields.size() || key[i].compare(QString::fromLatin1(fields[i].Name), Qt::CaseInsensitive) != 0)
            throw EDatabaseError(QStringLiteral("De sleutel van %1 staat niet vooraan.").arg(table.TableName()));
    QList<QVariantList> rows;
    for (table.First(); !table.Eof(); table.Next()) {
        // The values stand in the order of FieldDefs, the order in which the field descriptions
        // were collected, since the writer pairs the two by position.
        QVariantList row;
        for (int i = 0; i < table.FieldCount(); ++i) row << ParadoxValueOf(table.Fields(i));
        rows << row;
    }
    table.Close();
    const QString name = table.TableName();
    WriteParadoxTable(QDir(dir).filePath(name + QStringLiteral(".db")), fields, int(key.size()), rows);
    // The caller opens each name in this list and fails on one it cannot read, so the list has to
    // agree with what the writer made.
    QStringList files{name + QStringLiteral(".db")};
    if (!key.isEmpty()) files << name + QStringLiteral(".PX");
    return files;
}

} // namespace

// ---------------------------------------------------------------- TEtiketNAW

void TEtiketNAW::Clear() {
    // Licentie and Discipline keep their old values here; a caller that reuses the object has to
    // assign both for the next row, as the export does.
    Naam = AchterNaam = Adres = PostCode = Plaats = TelNr = QString();
    GebDatum = 0;
    BankRekNr = VerCode = VerNaam = INetSite = EMail = QString();
}

// Licentie and Discipline must remain the first two fields, in the order of the primary index;
// otherwise WriteAsParadox refuses the table.
void TEtiketNAW::CreateTable(TTable& table) {
    table.Close();
    table.SetTableType(QStringLiteral("PARADOX"));
    table.SetTableLevel(7);
    table.SetTableName(QStringLiteral("EtiketNaw"));
    TFieldDefs& f = table.FieldDefs();
    // The definitions are emptied first because Add appends; fields left from an earlier use of
    // the table object would otherwise end up in the new table.
    f.Clear();
    f.Add(QStringLiteral("Licentie"), TFieldType::ftString, 8, true);
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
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
    f.Add(QStringLiteral("INetSite"), TFieldType::ftString, 100);
    f.Add(QStringLiteral("EMail"), TFieldType::ftString, 50);
    TIndexDefs& i = table.IndexDefs();
    i.Clear();
    // The key is the pair, so a shooter can have one row per discipline, but the same licence and
    // discipline cannot be stored twice.
    i.Add(QStringLiteral("PrimaryIndex"), QStringLiteral("Licentie;Discipline"), ixPrimary | ixUnique);
    table.CreateTable();
}

void TEtiketNAW::AppendTo(TTable& table) const {
    table.Append();
    const auto set = [&](const char* field, const QString& value) {
        table.FieldByName(QString::fromLatin1(field)).SetAsString(value);
    };
    set("Licentie", Licentie);
    set("Discipline", Discipline);
    set("Naam", Naam);
    set("AchterNaam", AchterNaam);
    set("Adres", Adres);
    set("PostCode", PostCode);
    set("Plaats", Plaats);
    set("TelNr", TelNr);
    // Set as a date-time value and not through the helper above, which passes text and would need
    // the date in a readable notation.
    table.FieldByName(QStringLiteral("GebDatum")).SetAsDateTime(GebDatum);
    set("BankRekNr", BankRekNr);
    set("VerCode", VerCode);
    set("VerNaam", VerNaam);
    set("INetSite", INetSite);
    set("EMail", EMail);
    table.Post();
}

// ---------------------------------------------------------------- TdmZQExport

TdmZQExport::TdmZQExport(const QString& folder) : fFolder(QDir::fromNativeSeparators(folder)) {}

// Tables that were not asked for are still null, hence the test. The tables are closed here while
// fData still exists; it is declared before them and so is destroyed after them.
TdmZQExport::~TdmZQExport() {
    for (auto* t : {fNaw.get(), fSNaw.get(), fSDisciplines.get(), fEtiketNaw.get()})
        if (t) t->Close();
}

// The database object is made on first use. Each table accessor passes through here, so Open is
// also called on a database that is already open.
TDatabase& TdmZQExport::DataFolder() {
    if (!fData) {
        fData = std::make_unique<TDatabase>();
        fData->SetDirectory(fFolder);
    }
    fData->Open();
    return *fData;
}

TTable& TdmZQExport::tblNAW() { return NewTable(fNaw, DataFolder(), QStringLiteral("NAW2")); }
TTable& TdmZQExport::tblSNaw() { return NewTable(fSNaw, DataFolder(), QStringLiteral("SNaw")); }
TTable& TdmZQExport::tblSDisciplines() {
    return NewTable(fSDisciplines, DataFolder(), QStringLiteral("SDisciplines"));
}
TTable& TdmZQExport::TEtiketNaw() { return NewTable(fEtiketNaw, DataFolder(), QStringLiteral("EtiketNaw")); }

// ---------------------------------------------------------------- checks

void RefuseMatchDataFolder(const QString& folder) {
    // With no data module or no data directory there is no match folder to protect, and any folder
    // is accepted.
    if (!dmBasis || dmBasis->DataDirectory().isEmpty()) return;
    // Both sides are brought to one form first, so a relative path, a link or a detour such as
    // "D:/x/../match" for "D:/match" is still recognised when the folder exists.
    if (Canonical(folder) == Canonical(dmBasis->DataDirectory()))
        throw Exception(QStringLiteral("De map '%1' is de data-map van de geopende wedstrijd; kies een andere map.")
                            .arg(QDir::toNativeSeparators(folder)));
}

// ---------------------------------------------------------------- tables

TScreenTableExport::TScreenTableExport(TDataSet& shooters, TScreenTableFormat format)
    : fShooters(shooters), fFormat(format) {}

QString TScreenTableExport::Name() const {
    switch (fFormat) {
    case TScreenTableFormat::EtiketNaw: return QStringLiteral("Etiketnaw.db formaat");
    case TScreenTableFormat::ZQv1x: return QStringLiteral("Zequor v1.x formaat");
    case TScreenTableFormat::ZQv2x: break;
    }
    return QStringLiteral("Zequor v2.x formaat");
}

// Works in four stages: collect the keys, store the shooters in a working folder, convert the
// tables to Paradox files there, and copy those files to the target. The order keeps the target's
// existing files untouched until the conversion has succeeded.
void TScreenTableExport::Run(const QString& folder, TFormatProgress& progress) {
    fWritten = 0;
    if (folder.trimmed().isEmpty()) throw Exception(QStringLiteral("Er is geen map opgegeven."));
    RefuseMatchDataFolder(folder);
    if (!QDir().mkpath(QDir::fromNativeSeparators(folder)))
        throw Exception(QStringLiteral("De map '%1' kan niet worden aangemaakt.").arg(folder));

    // the rows first: loading a shooter must not move the list
    QList<QPair<QString, QString>> rows;
    // This walk moves the list's own cursor and leaves it at the end. Rows lacking a licence or a
    // discipline are dropped here, so they do not count in the progress total either.
    for (fShooters.First(); !fShooters.Eof(); fShooters.Next()) {
        const QString lic = fShooters.FieldByName(QStringLiteral("LicNr")).AsString().trimmed();
        const QString disc = fShooters.FieldByName(QStringLiteral("Discipline")).AsString().trimmed();
        if (!lic.isEmpty() && !disc.isEmpty()) rows.append({lic, disc});
    }
    progress.Start(int(rows.size()));

    // the tables are made in a working folder of their own, through the
    // record classes (which give every value its stored form), and written
    // from there as Paradox tables; the folder gets them only when all are
    // written
    QTemporaryDir work;
    if (!work.isValid()) throw Exception(QStringLiteral("Er kan geen tijdelijke map worden aangemaakt."));
    TdmZQExport target(work.path());
    // The order of declaration matters: on leaving, the transaction goes first, then target closes
    // its tables, and the working folder is removed last.
    TTransaction tx(target.DataFolder());
    TNaw source;   // the match's shooter tables
    std::unique_ptr<TNaw> v2;
    std::unique_ptr<TNaw_v1> v1;
    TEtiketNAW label;
    switch (fFormat) {
    // The accessor returns the same table object on each call, so Open acts on the table that
    // CreateTable has just defined.
    case TScreenTableFormat::EtiketNaw:
        TEtiketNAW::CreateTable(target.TEtiketNaw());
        target.TEtiketNaw().Open();
        break;
    case TScreenTableFormat::ZQv1x:
        v1 = std::make_unique<TNaw_v1>(&target.tblNAW());
        v1->CreateTable();
        target.tblNAW().Open();
        break;
    case TScreenTableFormat::ZQv2x:
        v2 = std::make_unique<TNaw>(&target.tblSNaw(), &target.tblSDisciplines());
        v2->CreateTables(true, true);
        target.tblSNaw().Open();
        target.tblSDisciplines().Open();
        break;
    }
    int done = 0;
    for (const auto& row : rows) {
        CheckCancelled(progress);
        // Reports the shooters finished before this one: with three rows the loop gives 0, 1 and
        // 2, and the call after it gives 3.
        progress.Step(done++);
        // A listed shooter that cannot be loaded is passed over: it advances the progress but is
        // not counted in fWritten.
        if (!source.Load(row.first, row.second)) continue;
        switch (fFormat) {
        case TScreenTableFormat::EtiketNaw: {
            label.Clear();
            // Works on a copy, because StripZeros changes its argument. Only the label table gets
            // the licence in this stripped form; the two Zequor layouts take it over as the record
            // gives it.
            QString lic = source.Licentie();
            StripZeros(lic, true);
            label.Licentie = WithoutLeadingBlanks(lic);
            label.Discipline = source.Discipline();
            label.Naam = source.Naam();
            label.AchterNaam = source.AchterNaam();
            label.Adres = source.Adres();
            label.PostCode = source.PostCode();
            label.Plaats = source.Plaats();
            label.TelNr = source.TelNr();
            label.GebDatum = source.GebDatum();
            label.BankRekNr = source.BankRekNr();
            label.VerCode = WithoutLeadingBlanks(source.VerCode());
            label.VerNaam = source.VerNaam();
            label.INetSite = source.INetSite();
            label.EMail = source.EMail();
            label.AppendTo(target.TEtiketNaw());
            break;
        }
        case TScreenTableFormat::ZQv1x:
            // One record object serves all rows, so it is emptied first to keep values of the
            // previous shooter out of this one.
            v1->Clear();
            CopySharedShooterFields(source, *v1);
            v1->SetInvDatum(source.InvDatum());
            v1->SaveToTable(QString(), QString(), false);
            break;
        case TScreenTableFormat::ZQv2x:
            v2->Clear();
            CopySharedShooterFields(source, *v2);
            // Today's layout has two dates here, where the older one takes InvDatum alone.
            v2->SetInvDatumNaw(source.InvDatumNaw());
            v2->SetInvDatum(source.InvDatum());
            v2->SaveToTable(QString(), QString(), false);
            break;
        }
        ++fWritten;
    }
    progress.Step(done);
    // The rows are committed before WriteAsParadox closes the tables and reads them back. There is
    // no cancel check from here on, so a cancel cannot interrupt the replacing of files.
    tx.Commit();

    QList<TTable*> tables;
    switch (fFormat) {
    case TScreenTableFormat::EtiketNaw: tables = {&target.TEtiketNaw()}; break;
    case TScreenTableFormat::ZQv1x: tables = {&target.tblNAW()}; break;
    case TScreenTableFormat::ZQv2x: tables = {&target.tblSNaw(), &target.tblSDisciplines()}; break;
    }
    // A subfolder keeps the Paradox files apart from the working database, and it disappears
    // together with the working folder.
    const QString paradox = QDir(work.path()).filePath(QStringLiteral("px"));
    if (!QDir().mkpath(paradox)) throw Exception(QStringLiteral("Er kan geen tijdelijke map worden aangemaakt."));
    QStringList files;
    // All tables are converted before the first file is saved, so a failure in SDisciplines cannot
    // leave a new SNaw beside an old SDisciplines.
    for (TTable* table : tables) files << WriteAsParadox(*table, paradox);
    const QDir into(QDir::fromNativeSeparators(folder));
    for (const QString& name : files) {
        QFile written(QDir(paradox).filePath(name));
        if (!written.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Het bestand '%1' kan niet worden gelezen.").arg(written.fileName()));
        // The new file is in place before a differently spelled one is removed, so a failed save
        // does not cost the user the old table.
        SaveFileSafely(into.filePath(name), written.readAll());
        // the same table under another spelling ("SNAW.DB") is the table replaced
        for (const QString& other : into.entryList(QDir::Files))
            if (other != name && other.compare(name, Qt::CaseInsensitive) == 0) QFile::remove(into.filePath(other));
    }
}

// ---------------------------------------------------------------- CSV

TScreenCsvExport::TScreenCsvExport(TDataSet& list, const TExportFieldChoice& choice) : fList(list), fChoice(choice) {}

void TScreenCsvExport::Run(const QString& fileName, TFormatProgress& progress) {
    fWritten = 0;
    if (fChoice.fields.isEmpty())
        throw Exception(QStringLiteral("Er zijn geen velden gekozen; er is niets geschreven."));
    // Without a separator the values of a row would run together and could not be told apart
    // again.
    if (fChoice.separator.isEmpty()) throw Exception(QStringLiteral("Scheidingsteken is verplicht!"));
    // absolutePath also turns a bare file name into the current folder, so the check has a real
    // folder to compare.
    RefuseMatchDataFolder(QFileInfo(QDir::fromNativeSeparators(fileName)).absolutePath());
    const QString sep = fChoice.separator;
    // The writer gets no file name until SaveTo, so a cancel or an error during the walk leaves an
    // existing file as it was.
    TTextWriter out;
    if (fChoice.includeHeaders) {
        QStringList titles;
        for (const QString& f : fChoice.fields) titles.append(ExportFieldLabel(f, fList.DisplayLabel(f)));
        out.WriteLine(titles.join(sep));
    }
    progress.Start(fList.RecordCount());
    int done = 0;
    for (fList.First(); !fList.Eof(); fList.Next()) {
        CheckCancelled(progress);
        QStringList values;
        for (const QString& f : fChoice.fields) {
            // A chosen field that the list lacks gives an empty cell, which keeps later values
            // under their titles: with ";" and the second of three fields missing, a row reads
            // "1;;3".
            const TField* field = fList.FindField(f);
            // Trimming comes before quoting, so blanks at the ends are gone even from a value that
            // gets quotes.
            values.append(field ? CsvCell(field->AsString().trimmed(), sep) : QString());
        }
        out.WriteLine(values.join(sep));
        progress.Step(++done);
    }
    const QString folder = QFileInfo(QDir::fromNativeSeparators(fileName)).absolutePath();
    // The folder is made after the walk, so a cancelled export does not leave an empty one behind.
    if (!QDir().mkpath(folder)) throw Exception(QStringLiteral("De map '%1' kan niet worden aangemaakt.").arg(folder));
    out.SaveTo(QDir::fromNativeSeparators(fileName));
    // Set after the save, so Written() stays 0 when the run fails or is cancelled.
    fWritten = done;
}
