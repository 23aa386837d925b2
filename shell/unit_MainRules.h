#pragma once
// The rules of ZQ's start-up and main window that need no screen: the
// command-line switches, the settings file, the printer choice, the refresh
// and type-ahead rules of the shooter grid, and the maintenance walks over the visible shooters. The main window
// (unit_Main) calls them and stays thin; the tests call them directly.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDataSet;
class TNaw;
class TSchutter;
class TVer;
class TWedstrijd;

namespace MainRules {

// ------------------------------------------------------------ start-up

// The switches among the program's arguments (the program itself left out):
// a parameter of at least 2 characters that starts with "-" or "/"; the rest
// of it in upper case ("/reset" -> "RESET").
QStringList CommandLineSwitches(const QStringList& arguments);
// RESET erases the program key "SOFTWARE\Quenvix\Zequor" with everything
// below it, CLEANFORMS only its "Forms" key. Errors are ignored.
void HandleSwitches(const QStringList& switches);

// Section "System" of the program's settings file.
struct TSystemSettings {
    bool ShowSplash = true;
    int RefreshTime = 20000;
};
// "ShowSplash", default true. A file that cannot be read gives the default.
bool ReadShowSplash(const QString& iniFile);
// "RefreshTime" (default 20000) and "Version" (default 1.0, read with "." or
// ","); below 1.1 the refresh time becomes 20000 and "RefreshTime" 20000 and
// "Version" 1.1 are written. A file that cannot be read or written gives the
// defaults, and `error` (when given) its message; it never throws.
int LoadRefreshSettings(const QString& iniFile, QString* error = nullptr);

// The refresh timer runs only with an interval above 1000 ms.
bool RefreshTimerRuns(int refreshTime);

// The printer to select: with nothing stored the default printer (when there
// is one), else the printer of exactly the stored name; when there is no
// such printer the current one stays.
QString ChoosePrinter(const QStringList& printers, const QString& defaultPrinter, const QString& stored,
                      const QString& current);

// What the program records at its close.
enum class TCloseRecord { Nothing, SaveAsDefault, ClearDefault };
TCloseRecord CloseDecision(bool hasMatchObject, bool matchLoaded);

// ------------------------------------------------------------ grid

// The keys the type-ahead takes: backspace, blank, "-", ".", "_", digits, A-Z, a-z.
bool IsTypeAheadKey(QChar key);
// Applies a key to the search text: backspace removes the last character (a
// text of fewer than 2 characters becomes empty), a taken key is appended.
// False (text unchanged) for a key that is not taken.
bool ApplyTypeAheadKey(QString& text, QChar key);

// ------------------------------------------------------------ maintenance

// One row of the shooter list: licence (as stored) and discipline.
struct TShooterKey {
    QString LicNr;
    QString Discipline;
};
// Every row of a data set from the first to the last, read before anything
// is changed, so the walks below never step a cursor over tables they change.
QList<TShooterKey> ShooterKeys(TDataSet& dataSet);

// Told after each row of a walk below, with the number of rows done.
using TRowsDone = std::function<void(int done)>;

// Club name, district and region of each shooter again from its club; a club
// that is not found leaves them empty. Texts are cut to their field length;
// InvDatum is kept (a rebuild, not an edit).
void UpdateClubNames(const QList<TShooterKey>& rows, TNaw& naw, TVer& ver, const TRowsDone& step = {});
// Every total of each row whose discipline the match has.
void RecomputeTotals(const QList<TShooterKey>& rows, TSchutter& schutter, const TWedstrijd& match,
                     const TRowsDone& step = {});
// Deletes each row's shooter with its shots and totals.
void DeleteShooters(const QList<TShooterKey>& rows, TSchutter& schutter, const TRowsDone& step = {});

} // namespace MainRules
