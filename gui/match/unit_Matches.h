#pragma once
// The matches on disk and what the match list does with them, without a
// window: the list of matches found below a base folder, the folder layout of
// a match, opening a match as the program's current match, making a new one,
// copying one (with a choice of its data), deleting one and forgetting the
// default match. The match list window calls these; tests call them directly.
//
// A match is the folder <base>/<short name>/ holding Backup, Config (the match
// file default.zqc and the results files *.zqr), Data (the database) and
// Export with its six sub-folders.

#include "platform/rtl/DateTime.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TWedstrijd;
class TUitslagen;
class TDatabase;
class TdmBasis;

// One match found on disk.
class TMatchItem {
public:
    // Full path of the match file (.../Config/<name>.zqc).
    QString FileName() const { return fFileName; }
    void SetFileName(const QString& value);
    // The file's last-write time.
    rtl::TDateTime FileDate() const { return fFileDate; }
    void SetFileDate(rtl::TDateTime value);
    QString Titel() const { return fTitel; }
    void SetTitel(const QString& value);

    void Assign(const TMatchItem& source);
    // Same file name, date and title, exactly (case counts).
    bool SameAs(const TMatchItem& other) const;

private:
    QString fFileName;
    rtl::TDateTime fFileDate = 0;
    QString fTitel;
};

// The order of the match list: by title (the default), by date (newest
// first) or by file name. Texts compare case-insensitively, as the user's
// language sorts them.
enum class TMatchSortKey { Titel, Date, FileName };

// <0, 0 or >0 as a comes before, together with or after b.
int CompareMatchItems(const TMatchItem& a, const TMatchItem& b, TMatchSortKey key);

// An ordered list owning its items.
class TMatchList {
public:
    TMatchList() = default;
    TMatchList(const TMatchList&) = delete;
    TMatchList& operator=(const TMatchList&) = delete;

    // A new empty item at the end.
    TMatchItem* Add();
    void Clear();
    int Count() const { return int(fItems.size()); }
    TMatchItem* Items(int index) const { return fItems.at(size_t(index)).get(); }
    // Stable: items that compare equal keep their order.
    void Sort(TMatchSortKey key);
    // Clears, then copies every item of the source.
    void Assign(const TMatchList& source);
    // Same count, and item by item the same (TMatchItem::SameAs).
    bool Equals(const TMatchList& other) const;

private:
    std::vector<std::unique_ptr<TMatchItem>> fItems;
};

// ------------------------------------------------------------ scan

// The folders a scan looks in: the base folder itself (with a trailing '/'),
// then every direct sub-folder of it. Empty when the base does not exist.
QStringList MatchScanFolders(const QString& base);
// Fills the list with every readable match file <folder>/Config/*.zqc of the
// scan folders: file, last-write time and title. Files that are no match file
// are left out in silence.
void ScanMatches(const QString& base, TMatchList& list);

// ------------------------------------------------------------ folders

// The text the match list shows for a match file: the part that
// differs between matches, the match folder's name ("Clubavond"), followed by
// the file's path below that folder when it is not Config/default.zqc.
QString MatchFileCaption(const QString& matchFile);
// The folder of a new match: <base>/<short name>.
QString MatchFolderFor(const QString& base, const QString& shortName);
// MatchSubFolders and CreateMatchFolders: core/model/unit_Wedstrijd.h.
// The base folder of a first start: "Wedstrijden" in the user's documents
// folder (the home folder when there is none). It is made with the first match.
QString DefaultBaseDirectory();
// Why a folder cannot be made, in Dutch (no base folder chosen, a file in
// its place, no right to write in the folder that would hold it); a general
// reason when none of these is seen.
QString WhyFolderCannotBeMade(const QString& folder);
// Makes the match folder below its base folder; EFCreateError names the
// folder that could not be made (the base folder or the match folder) and why.
void MakeMatchFolders(const QString& base, const QString& matchFolder);
// Deletes the plain files directly in the folder, then removes it when it is
// empty. Sub-folders are not entered; failures are silent.
void EmptyAndRemoveFolder(const QString& folder);
// What a cancelled New leaves: default.zqc deleted, then the sub-folders,
// Export and the match folder emptied and removed.
void RemoveNewMatchFolders(const QString& matchFolder);
// Removes the folders of the match of this match file: only when the match's
// data folder exists and Backup, Config, Data and Export are all in its match
// folder. False when it did not try.
bool RemoveMatchFolders(const QString& matchFile);

// ------------------------------------------------------------ descriptions

// The short description becomes a folder name: at most 60 characters, none of
// " * / : < > ? \ | (nor a control character).
constexpr int kMaxShortNameLength = 60;
bool IsShortNameChar(QChar c);
// The checks of the description dialogs on OK, in order; the message to show
// (caption "Waarschuwing"), or empty when the descriptions can be used.
QString CheckMatchDescriptions(const QString& base, const QString& longText, const QString& shortText);

// ------------------------------------------------------------ the current match

// What the caller of the match list does around a change of match: release
// everything using the current match (and close the database), and show the
// new one (and open its database). Either may be empty: the list then closes,
// respectively sets up and opens, the data module itself.
using TMatchEvent = std::function<void()>;
struct TMatchEvents {
    TMatchEvent BeforeOpen;
    TMatchEvent AfterOpen;
};

// The program's current match object (made when there is none yet).
TWedstrijd& CurrentMatch();
// The match settings window on a match: true when the user confirmed. The
// match list uses the one installed here (tests answer it this way); none
// installed means the list window shows its own, TfrmMatch.
using TMatchSettingsDialog = std::function<bool(TWedstrijd&)>;
void SetMatchSettingsDialog(TMatchSettingsDialog dialog);
const TMatchSettingsDialog& MatchSettingsDialog();

// Hands the data module the match's data, net-file and private folders and
// its user name.
void HandMatchToDataModule(const TWedstrijd& match);
// Opens a match file as the current match: BeforeOpen (or close the
// database), load the file and its default.zqr, AfterOpen (or hand the data
// module the match and open it). Nothing happens for a file that does not exist.
bool OpenMatch(const QString& matchFile, const TMatchEvents& events);

// How New or Copy ended.
enum class TMatchCreation {
    Cancelled,     // nothing is left behind
    Opened,        // the new match is the current match
    TablesFailed,  // the tables could not be made: the match is not shown, the user was told
};

// Makes a new match in <base>/<short>, shows the settings window on it and,
// when confirmed, opens it as the current match with all its tables.
// Descriptions that CheckMatchDescriptions refuses (an existing folder, a
// short name that is no plain folder name) raise its message, before anything
// is made; New and Copy alike.
TMatchCreation NewMatch(const QString& base, const QString& longText, const QString& shortText,
                        const TMatchSettingsDialog& settings, const TMatchEvents& events);

// The data a copy takes from its source. Year results and class data only
// count together with the shooters.
struct TCopyChoice {
    bool Shooters = false;
    bool Clubs = false;
    bool YearResults = false;
    bool ClassData = false;
};
// Copies the match of sourceFile into <base>/<short>: its settings and results
// files, then the chosen data, and opens the copy as the current match.
TMatchCreation CopyMatch(const QString& sourceFile, const QString& base, const QString& longText,
                         const QString& shortText, const TCopyChoice& choice, const TMatchEvents& events);
// The data copy as a copy of the source's database file, when the choice
// takes the shooters with their class data and the new match's tables have
// the source's layout: the new match's database (closed here) is then
// replaced by the copy. False, the new match as it was, otherwise.
bool CopyMatchFile(TdmBasis& dm, const QString& sourceDataFolder, const TCopyChoice& choice);
// Whether CopyMatchFile may copy the file: the choice takes the shooters with
// their class data and the source has a database file.
bool CopyMatchFileApplies(const QString& sourceDataFolder, const TCopyChoice& choice);
// The data copy itself: the chosen rows of the source data folder's tables
// into the (open) target database, in one transaction.
void CopyMatchData(TDatabase& target, const QString& sourceDataFolder, const TCopyChoice& choice);

// Why a match may not be deleted: empty when it may.
QString DeleteRefusal(const TMatchItem& item);
// True while a program other than this one holds the database file of the
// data folder open, or any program holds a lock on it.
bool DatabaseInUse(const QString& dataFolder);

// "Standaard niets laden": no default match at the next start.
void ResetDefaultMatch();

// The text of the status bar's second panel: title, "  [", file name, "]".
QString ActiveMatchText();
