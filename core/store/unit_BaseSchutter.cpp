/*
 * Supplies the shared base for records keyed by licence and discipline, along with the routine
 * that rebuilds a table by copying its rows into a fresh one. Licences and disciplines are brought
 * to one key form before they are held or compared, and StoreByRule turns a current key and an old
 * key into an edit, an append or a delete. RebuildTable packs the object's own create, load and
 * save steps into a job for RebuildThroughTemporary. That routine asks first, renames the old
 * table, fills the new one inside a transaction, and shows any error or interruption box once the
 * transaction has ended.
 */
#include "core/store/unit_BaseSchutter.h"

#include "platform/rtl/TextWriter.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/EventLoop.h"
#include "platform/rtl/Paths.h"
#include "platform/interact/WaitCursor.h"
#include "core/store/unit_StoreSupport.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "platform/rtl/TextCut.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {


// Gives the path of the table's file for use in error messages; without a database the folder part
// starts from an empty string.
QString DataFileText(const TTable& table) {
    QString folder = table.Database() ? table.Database()->Directory() : QString();
    return rtl::IncludeTrailingPathDelimiter(rtl::NativePath(folder)) + table.TableName() + QStringLiteral(".db");
}

} // namespace

// ================================================================ TBaseSchutter

TBaseSchutter::TBaseSchutter(TTable* table) : fTable(table) {}

TBaseSchutter::~TBaseSchutter() = default;

// Cut after upper-casing, as the key form does: a letter that grows ("ß" to
// "SS") would otherwise leave the held licence longer than its stored form.
void TBaseSchutter::SetLicentie(const QString& value) { fLicentie = rtl::LeftChars(value.toUpper(), 8); }

void TBaseSchutter::SetDiscipline(const QString& value) { fDiscipline = DisciplineKey(value); }

// Copies just the two key values, through the setters so that their normalising applies; the table
// this object works on stays its own.
void TBaseSchutter::Assign(const TBaseSchutter& source) {
    SetDiscipline(source.Discipline());
    SetLicentie(source.Licentie());
}

// The table is closed before its type and level are set. No fields or indexes are defined at this
// level.
void TBaseSchutter::CreateTable() {
    if (!fTable) return;
    fTable->Close();
    fTable->SetTableType(QStringLiteral("PARADOX"));
    fTable->SetTableLevel(7);
}

// LoadRebuildRow and SaveRebuildRow work through this method and SaveToTable, so with these empty
// bodies a rebuild would carry no row data over.
void TBaseSchutter::LoadFromTable() {}

void TBaseSchutter::SaveToTable(const QString&, const QString&) {}

// An empty table answers false before the index is switched. On success the table stands on the
// found row.
bool TBaseSchutter::FindByKey(const QVariantList& KeyValues, const QString& IndexName) {
    if (!fTable) return false;
    store::TTableOpener open(*fTable);
    if (fTable->IsEmpty()) return false;
    store::TIndexSwitch index(*fTable, IndexName);
    return fTable->FindKey(KeyValues);
}

bool TBaseSchutter::DeleteCurrent() {
    if (!fTable || !fTable->Active() || fTable->IsEmpty()) return false;
    fTable->Delete();
    return true;
}

// True means that this call did the opening, so a caller can tell whether closing is its job; a
// table that was already open gives false.
bool TBaseSchutter::OpenTable() {
    if (!fTable || fTable->Active()) return false;
    fTable->Open();
    return true;
}

bool TBaseSchutter::CloseTable() {
    if (!fTable || !fTable->Active()) return false;
    fTable->Close();
    return true;
}

// Stores or removes one record under its key. An empty record removes the row under the old key as
// well as the one under the current key, so a renamed and emptied record leaves nothing behind.
// Otherwise EditRowForKey puts the table in edit or append state, and writeFields must fill the
// key columns too, because Post stores whatever it set.
void TBaseSchutter::StoreByRule(const QString& searchIndex, const QVariantList& currentKey,
                                const QVariantList& oldKey, bool isEmpty,
                                const std::function<void()>& writeFields) {
    if (!fTable) throw EDatabaseError(QStringLiteral("Er is geen tabel om in op te slaan."));
    TTable& t = *fTable;
    store::TIndexSwitch index(t, searchIndex);
    if (isEmpty) {
        if (!oldKey.isEmpty() && t.FindKey(oldKey)) t.Delete();
        if (t.FindKey(currentKey)) t.Delete();
        return;
    }
    EditRowForKey(t, currentKey, oldKey);
    writeFields();
    t.Post();
}

void TBaseSchutter::EditRowForKey(TTable& t, const QVariantList& currentKey, const QVariantList& oldKey) {
    if (!oldKey.isEmpty() && oldKey != currentKey) {
        // A changed key takes over its new place: going from "12" to "15", an existing row "15" is
        // deleted first, then row "12" is edited to become "15". Without the delete both rows
        // would claim the same key. Editing instead of deleting and appending keeps the columns
        // that writeFields does not touch.
        if (t.FindKey(currentKey)) t.Delete();
        if (t.FindKey(oldKey))
            t.Edit();
        else
            t.Append();
    } else if (t.FindKey(currentKey)) {
        t.Edit();
    } else {
        t.Append();
    }
}

// Points fTable at the old table for the length of one load, so LoadFromTable reads from there.
// The own table must come back on the error path too, or later saves would go into the old table.
void TBaseSchutter::LoadRebuildRow(TTable& oldTable) {
    TTable* own = fTable;
    fTable = &oldTable;
    try {
        LoadFromTable();
    } catch (...) {
        fTable = own;
        throw;
    }
    fTable = own;
}

// Empty old keys mean that no earlier key is given (see OldKeyGiven), so the row is stored purely
// under its current key.
void TBaseSchutter::SaveRebuildRow() { SaveToTable(QString(), QString()); }

bool TBaseSchutter::RebuildTable(bool Forwards) {
    TRebuildJob job;
    job.Table = fTable;
    job.Subject = RebuildSubject();
    job.CreateTable = [this] { CreateTable(); };
    job.CopyRow = [this](TTable& old) {
        LoadRebuildRow(old);
        SaveRebuildRow();
    };
    return RebuildThroughTemporary(job, Forwards);
}

// ------------------------------------------------------------ key forms

QString TBaseSchutter::KeyForm(const QString& value) {
    // Blanks around the value are never part of the key (the table strips
    // trailing ones when it stores), the case never tells two keys apart (the
    // record classes hold licences in upper case), and neither do leading
    // zeros ("0012" is the shooter "12"): every store and every search takes
    // this one form, so a value is found as it was given.
    QString rest = value.trimmed().toUpper();
    qsizetype i = 0;
    while (i < rest.size() && rest[i] == QLatin1Char('0')) ++i;
    // A value of zeros alone keeps one: "000" becomes "0", while "0012" becomes "12".
    if (i > 0) rest = i == rest.size() ? QStringLiteral("0") : rest.mid(i);
    // The cut follows the removal of zeros, so "0000000012" keeps its "12" instead of losing it to
    // the limit of 8.
    rest = rtl::LeftChars(rest, 8);
    while (rest.endsWith(QLatin1Char(' '))) rest.chop(1);   // a cut can end on an inner blank
    // Right alignment makes text order follow number order: "       9" sorts before "      12". An
    // empty value becomes eight blanks.
    return rest.rightJustified(8, QLatin1Char(' '));
}

void TBaseSchutter::RequireLicentie(const QString& licentie) {
    if (licentie.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Er is geen licentienummer opgegeven. Een schutter wordt alleen "
                                            "met zijn licentienummer opgeslagen of opgezocht."));
}

// Returns the reason a licence cannot be used, or an empty text when it is acceptable. It refuses
// what KeyForm would silently shorten, since two long licences could otherwise end up under one
// key.
QString TBaseSchutter::LicenceRefusal(const QString& value) {
    // measured as KeyForm cuts: in upper case, where a letter can grow
    QString rest = value.trimmed().toUpper();
    // Stopping one short of the end leaves the last zero, so "000" is measured as "0" and
    // accepted. For an empty text the bound is -1 and the loop does not run.
    qsizetype zeros = 0;
    while (zeros < rest.size() - 1 && rest[zeros] == QLatin1Char('0')) ++zeros;
    rest.remove(0, zeros);
    if (rest.isEmpty()) return QStringLiteral("De licentie is leeg.");
    if (rtl::CharCount(rest) > 8)
        return QStringLiteral("De licentie '%1' is langer dan 8 tekens.").arg(value.trimmed());
    return QString();
}

// Removes the alignment blanks only; zeros dropped by KeyForm do not return, so "0012" comes back
// as "12".
QString TBaseSchutter::FromKeyForm(const QString& stored) {
    qsizetype i = 0;
    while (i < stored.size() && stored[i] == QLatin1Char(' ')) ++i;
    return stored.mid(i);
}

QString TBaseSchutter::DisciplineKey(const QString& value) { return DisciplineCodeForm(value); }

// "NB" counts as no class, in capitals only.
bool TBaseSchutter::IsEmptyKlasse(const QString& klasse) {
    const QString k = klasse.trimmed();
    return k.isEmpty() || k == QLatin1String("NB");
}

// Both parts are needed; half an old key counts as none.
bool TBaseSchutter::OldKeyGiven(const QString& OldLicentie, const QString& OldDiscipline) {
    return !OldLicentie.isEmpty() && !OldDiscipline.isEmpty();
}

// ================================================================ rebuild

QString RebuildQuestion(const QString& subject) {
    return QStringLiteral(" Let op !!!!!!") + kCrLf + kCrLf + QStringLiteral(" Weet U zeker dat de ") + subject +
           QStringLiteral(" opnieuw") + kCrLf + QStringLiteral(" opgezet moeten worden ?");
}

// With a match loaded the folder is Backup inside the match folder. Otherwise it is a sibling of
// the data folder: "C:/Match/Data" gives "C:/Match/Backup".
QString MatchBackupFolder(const QString& dataFolder) {
    if (TWedstrijd* match = TWedstrijd::Current(); match && !match->FileName().isEmpty())
        return QDir::cleanPath(rtl::NativePath(match->GetMatchDir()) + QStringLiteral("/Backup"));
    // no match loaded: the data folder sits in the match folder
    return QDir::cleanPath(QFileInfo(rtl::NativePath(dataFolder)).absoluteFilePath() + QStringLiteral("/../Backup"));
}

namespace {

// Puts the old table back under its own name: the partial new table goes.
void RestoreOldTable(TDatabase& db, const QString& name, const QString& tmpName) {
    // The drop comes first because the rename needs the name to be free.
    db.DropTable(name);
    db.RenameTable(tmpName, name);
}

} // namespace

// Returns true after a rebuild, but also when the user declines or interrupts it; failures before
// or during the copying leave as exceptions. A caller cannot read from the result that the table
// was actually rebuilt.
bool RebuildThroughTemporary(const TRebuildJob& job, bool Forwards) {
    if (!job.Table) throw EDatabaseError(QStringLiteral("Er is geen tabel om opnieuw op te zetten."));
    const QString question = job.Question.isEmpty() ? RebuildQuestion(job.Subject) : job.Question;
    if (MessageDlg(QStringLiteral(" LET OP "), question, MsgIcon::Warning, mbYesNo, mbNo) != ModalResult::Yes)
        return true;

    TTable& table = *job.Table;
    TDatabase* db = table.Database();
    if (!db) throw EDatabaseError(QStringLiteral("Tabel '%1' heeft geen database.").arg(table.TableName()));
    const QString name = table.TableName();
    const QString tmpName = QStringLiteral("tmp") + name;

    // Runs only after the user has agreed, and before the table is closed and renamed.
    if (job.BeforeRename) job.BeforeRename();
    table.Close();

    bool stopped = false;
    // A failed rename is kept here rather than thrown at once, so that its message box can wait
    // until the transaction is over.
    std::exception_ptr fileError;
    QString fileErrorText;
    {
        TTransaction tx(*db);
        // the old table gets the temporary name
        if (!db->TableExists(name)) {
            fileErrorText = QStringLiteral(" Fout tijdens openen bestand : [") + DataFileText(table) + QStringLiteral("] ");
            fileError = std::make_exception_ptr(EDatabaseError(QStringLiteral("Tabel '%1' bestaat niet.").arg(name)));
        } else {
            try {
                db->RenameTable(name, tmpName);
            } catch (const Exception&) {
                fileErrorText =
                    QStringLiteral(" Fout tijdens hernoemen bestand : [") + DataFileText(table) + QStringLiteral("] ");
                fileError = std::current_exception();
            }
        }
        if (!fileError) {
            // a new table, filled from the old rows
            TTable old;
            old.SetDatabase(db);
            old.SetTableName(tmpName);
            try {
                job.CreateTable();
                TSQLWaitCursor cursor;
                old.Open();
                table.Open();
                // The direction matters when two old rows lead to the same key, such as "0012" and
                // "12": with a save through StoreByRule, the row copied last overwrites the
                // earlier one.
                if (Forwards)
                    old.First();
                else
                    old.Last();
                while (!old.IsEmpty() && !(Forwards ? old.Eof() : old.Bof())) {
                    // Lets pending input arrive so that Escape can be noticed. The test comes
                    // before CopyRow, so an interruption falls between two rows.
                    ProcessMessages();
                    if (EscapeHeld()) {
                        stopped = true;
                        break;
                    }
                    job.CopyRow(old);
                    if (Forwards)
                        old.Next();
                    else
                        old.Prior();
                }
                old.Close();
                table.Close();
                // After an interruption the old table is put back by hand, because the Commit
                // below keeps whatever state is reached here. When a backup is wanted, the
                // temporary table stays for the export further down.
                if (stopped)
                    RestoreOldTable(*db, name, tmpName);
                else if (!job.MoveToBackup)
                    db->DropTable(tmpName);
                tx.Commit();
            } catch (...) {
                try {
                    // Errors from closing are swallowed so that the original exception is the one
                    // passed on.
                    old.Close();
                    table.Close();
                } catch (...) {
                }
                if (!tx.Owns()) {
                    // inside a caller's transaction: put the old table back ourselves
                    try {
                        RestoreOldTable(*db, name, tmpName);
                    } catch (...) {
                    }
                }
                throw; // our own transaction rolls back on the way out
            }
        }
    }
    // the boxes come after the transaction ended: no lock is held while one waits
    if (fileError) {
        MessageDlg(QStringLiteral("Fout !"), fileErrorText, MsgIcon::Error);
        std::rethrow_exception(fileError);
    }
    if (stopped) {
        MessageDlg(QStringLiteral("Waarschuwing !"), QStringLiteral("Het proces is onderbroken !"), MsgIcon::Warning);
        return true;
    }

    // The rebuild is already committed here, so a failing backup gives a message but does not undo
    // the new table or change the result.
    if (job.MoveToBackup) {
        try {
            const QString folder =
                job.BackupFolder.isEmpty() ? MatchBackupFolder(db->Directory()) : rtl::NativePath(job.BackupFolder);
            if (!QDir().mkpath(folder))
                throw EDatabaseError(QStringLiteral("De map '%1' kan niet worden gemaakt.").arg(folder));
            db->ExportTable(tmpName, folder + QStringLiteral("/") + tmpName + QStringLiteral(".db"));
            db->DropTable(tmpName);
        } catch (const Exception&) {
            MessageDlg(QStringLiteral("Fout"), QStringLiteral("Fout tijdens verplaatsen orgineel"), MsgIcon::Error);
            // Every row already lives in the rebuilt table; a copy left behind
            // under the temporary name would make the next rebuild fail.
            try {
                db->DropTable(tmpName);
            } catch (const Exception&) {
            }
        }
    }
    return true;
}
