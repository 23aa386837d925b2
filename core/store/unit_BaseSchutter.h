#pragma once
// The common base of the record classes: an object that holds one row of a
// shooter's table (licence number and discipline as key) in typed
// properties, creates its table, loads the current row, stores itself under
// its key and rebuilds its table through a temporary copy.
//
// Conventions every record class shares:
//   - a licence number or club code is stored in one key form (KeyForm:
//     upper case, no leading zeros, right-aligned in 8) and loaded without
//     its leading blanks (FromKeyForm);
//   - fields are read and written by name, never by position;
//   - SaveToTable follows the store rule (StoreByRule);
//   - FindByKey / OpenTable / CloseTable leave the table as they found it.

#include "platform/db/DbTable.h"
#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QVariantList>

#include <functional>

class TBaseSchutter {
public:
    // Keeps the table and nothing else (nullptr for classes with tables of their own).
    explicit TBaseSchutter(TTable* table = nullptr);
    virtual ~TBaseSchutter();
    TBaseSchutter(const TBaseSchutter&) = delete;
    TBaseSchutter& operator=(const TBaseSchutter&) = delete;

    TTable* Table() const { return fTable; }

    // At most 8 characters, upper case.
    QString Licentie() const { return fLicentie; }
    void SetLicentie(const QString& value);
    // At most 6 characters, upper case.
    QString Discipline() const { return fDiscipline; }
    void SetDiscipline(const QString& value);

    // From another record: Discipline, then Licentie. Any other source raises
    // EConvertError.
    virtual void Assign(const TBaseSchutter& source);

    // The base closes the table and marks it as a level-7 table; a descendant
    // calls it first, then sets the name, fields and indexes and creates it.
    virtual void CreateTable();
    // Reads the current row into the object; nothing in the base.
    virtual void LoadFromTable();
    // Stores the object under its key (the store rule); nothing in the base.
    virtual void SaveToTable(const QString& OldLicentie, const QString& OldDiscipline);

    // Searches the key values (in the order of the index fields; fewer values
    // make a partial key) on the index (empty: the primary index). A found row
    // becomes current; the table's own index is switched back afterwards and
    // a table that was closed is closed again (the position is then lost).
    // False on an empty table, without a search.
    virtual bool FindByKey(const QVariantList& KeyValues, const QString& IndexName = QString());
    // Deletes the current row; false, doing nothing, when the table is closed or empty.
    virtual bool DeleteCurrent();

    // True only when the call changed the state, so the caller can restore it:
    // if (OpenTable()) ... CloseTable() at the end.
    bool OpenTable();
    bool CloseTable();

    // Rebuilds the table through a temporary copy, see RebuildThroughTemporary.
    // Uses RebuildSubject, CreateTable, LoadRebuildRow and SaveRebuildRow.
    virtual bool RebuildTable(bool Forwards);

    // ------------------------------------------------------------ key forms
    // The stored form of a licence number or club code, the one form every
    // table, lookup and query parameter uses: blanks around the value
    // removed, upper case, leading "0" characters removed (an all-zero value
    // becomes "0"), cut to 8 whole characters and right-aligned in 8 with
    // blanks in front. An empty value gives 8 blanks, which no stored row
    // carries (a record without a licence is refused, RequireLicentie). A
    // value in this form stays as it is.
    static QString KeyForm(const QString& value);
    // Raises EDatabaseError with a Dutch message when the licence is empty (or
    // only blanks): no row is stored or looked up without a licence.
    static void RequireLicentie(const QString& licentie);
    // Why a licence from outside the program (a file, a table an outside
    // program fills, the command line) is refused, in Dutch; empty when it is
    // taken. It is taken when KeyForm keeps it whole: 1 to 8 characters once
    // the blanks around it and its leading zeros are gone. A longer one would
    // be cut onto another shooter's key.
    static QString LicenceRefusal(const QString& value);
    // A loaded key without its leading blanks (one blank becomes empty).
    static QString FromKeyForm(const QString& stored);
    // A discipline as stored: at most 6 characters, upper case, no trailing
    // blanks (the rule the match applies to its discipline codes).
    static QString DisciplineKey(const QString& value);
    // A class that makes a totals row empty: none, or "NB" (not classified).
    static bool IsEmptyKlasse(const QString& klasse);
    // The old key counts as given only when both parts are.
    static bool OldKeyGiven(const QString& OldLicentie, const QString& OldDiscipline);

protected:
    // The store rule on Table, which must be open:
    //   - searchIndex is the index the keys are searched on ("" = primary);
    //     the table's own index is switched back on every path;
    //   - isEmpty: delete the row under oldKey (if given) and then the one
    //     under currentKey; nothing is written;
    //   - otherwise, when oldKey is given and differs from currentKey: delete
    //     the row that carries currentKey, then edit the row under oldKey
    //     (append when there is none), so it takes the new key;
    //   - otherwise edit the row under currentKey or append one;
    //   - writeFields then writes every field (Table in edit or insert state)
    //     and the row is posted. On an error the edit is cancelled first.
    // oldKey empty means "no old key"; the caller builds the key forms.
    void StoreByRule(const QString& searchIndex, const QVariantList& currentKey, const QVariantList& oldKey,
                     bool isEmpty, const std::function<void()>& writeFields);
    // Puts the table, on its current index, in edit or insert state on the
    // row that is to carry currentKey: with an oldKey that differs, the row
    // carrying currentKey is deleted and the row under oldKey edited (or a new
    // one appended), so it takes the new key; otherwise the row under
    // currentKey is edited, or one appended. oldKey empty: no old key.
    static void EditRowForKey(TTable& t, const QVariantList& currentKey, const QVariantList& oldKey);

    // The subject of the rebuild question ("Persoonlijke schot gegevens").
    virtual QString RebuildSubject() const { return QString(); }
    // Reads one row of the old table into the object. The base reads it with
    // LoadFromTable while Table points at the old table.
    virtual void LoadRebuildRow(TTable& oldTable);
    // Stores the object read from the old table: SaveToTable without old key.
    virtual void SaveRebuildRow();

    void SetTable(TTable* table) { fTable = table; }

    TTable* fTable = nullptr;
    QString fLicentie;
    QString fDiscipline;
};

// One rebuild of a table through a temporary copy.
struct TRebuildJob {
    // The data module's table; its database and name are used.
    TTable* Table = nullptr;
    // The whole question text; empty: the standard question with Subject.
    QString Question;
    QString Subject;
    // Runs after the answer Yes, before the table is renamed (closing views).
    std::function<void()> BeforeRename;
    // Creates the new, empty table in the current layout.
    std::function<void()> CreateTable;
    // Copies the current row of the old table into the new one.
    std::function<void(TTable& oldTable)> CopyRow;
    // After a complete walk the old copy goes to the match's Backup folder
    // (a SQLite file "tmp<Name>.db") instead of being dropped.
    bool MoveToBackup = false;
    // Where the Backup copy goes; empty: the current match's Backup folder.
    QString BackupFolder;
};

// The common rebuild:
//   1. asks the question (caption " LET OP ", Yes/No, No the default); any
//      answer but Yes returns true with nothing changed;
//   2. renames the table to "tmp" + name (errors: " Fout tijdens openen
//      bestand : [...] " / " Fout tijdens hernoemen bestand : [...] ",
//      caption "Fout !", then the error passes on);
//   3. creates the new table and walks the old rows forwards or backwards,
//      letting events run and testing Escape before each row;
//   4. drops the old copy (or moves it to Backup).
// The whole change runs in one transaction. When Escape stops the walk, or a
// row fails, the partial new table is dropped and the old one gets its name
// back, so nothing is lost and the next rebuild works; Escape then shows
// "Het proces is onderbroken !" (caption "Waarschuwing !"), a failure passes on.
// Returns true unless an error passes on.
bool RebuildThroughTemporary(const TRebuildJob& job, bool Forwards);

// The question of the common rebuild for a subject.
QString RebuildQuestion(const QString& subject);
// The Backup folder of the current match (of the data folder's match when no
// match is loaded), with no trailing delimiter.
QString MatchBackupFolder(const QString& dataFolder);
