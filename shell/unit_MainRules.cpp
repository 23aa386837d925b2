/*
 * Holds the decisions of start-up and the main window as functions that keep no state between
 * calls. CommandLineSwitches feeds HandleSwitches, and the settings functions fall back on
 * defaults when the file fails. For maintenance, ShooterKeys first copies the rows, after which
 * one of three walks takes that list through ForEachRow, which processes events and reports
 * progress. The walks change the objects passed to them, so nothing else should use those while a
 * walk runs.
 */
#include "shell/unit_MainRules.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"
#include "platform/db/DbDataSet.h"
#include "platform/rtl/Exceptions.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/Registry.h"
#include "platform/interact/EventLoop.h"

namespace MainRules {

namespace {

const QString kSystem = QStringLiteral("System");
const QString kProgramKey = QStringLiteral("\\SOFTWARE\\Quenvix\\Zequor");
constexpr int kDefaultRefreshTime = 20000;

// A version number as the settings file holds it, with "." or "," (a file
// written under another decimal separator is read the same).
double ReadVersion(const TIniFile& ini) {
    QString text = ini.ReadString(kSystem, QStringLiteral("Version"), QString()).trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Missing or unreadable text counts as 1.0, which is below 1.1 and so makes
    // LoadRefreshSettings reset the file.
    return ok ? value : 1.0;
}

} // namespace

QStringList CommandLineSwitches(const QStringList& arguments) {
    QStringList switches;
    // "-" alone is too short and is skipped. Only one leading character is removed, so "--reset"
    // gives "-RESET", which HandleSwitches does not know.
    for (const QString& a : arguments)
        if (a.size() >= 2 && (a.at(0) == QLatin1Char('-') || a.at(0) == QLatin1Char('/')))
            switches << a.mid(1).toUpper();
    return switches;
}

void HandleSwitches(const QStringList& switches) {
    for (const QString& s : switches) {
        // The try sits inside the loop, so a switch that fails does not stop the next one from
        // being handled.
        try {
            TRegistry reg;
            if (s == QLatin1String("RESET"))
                reg.DeleteKey(kProgramKey);
            else if (s == QLatin1String("CLEANFORMS"))
                reg.DeleteKey(kProgramKey + QStringLiteral("\\Forms"));
        } catch (...) {
            // a switch never stops the program from starting
        }
    }
}

bool ReadShowSplash(const QString& iniFile) {
    try {
        return TIniFile(iniFile).ReadBool(kSystem, QStringLiteral("ShowSplash"), true);
    } catch (...) {
        return true;
    }
}

int LoadRefreshSettings(const QString& iniFile, QString* error) {
    int refreshTime = kDefaultRefreshTime;
    try {
        TIniFile ini(iniFile);
        refreshTime = ini.ReadInteger(kSystem, QStringLiteral("RefreshTime"), kDefaultRefreshTime);
        // A stored "1.1" converts to the same double as the literal, so a file already brought up
        // to date is not written again.
        if (ReadVersion(ini) < 1.1) {
            // Set before the writes, so the default is returned even if one of them throws.
            refreshTime = kDefaultRefreshTime;
            // The version is written last: if this write throws, the old version remains and the
            // next start tries again.
            ini.WriteInteger(kSystem, QStringLiteral("RefreshTime"), kDefaultRefreshTime);
            ini.WriteString(kSystem, QStringLiteral("Version"), QStringLiteral("1.1"));
        }
    } catch (const std::exception& e) {
        if (error) *error = ErrorText(e);
    }
    return refreshTime;
}

// Exactly 1000 is still off, 1001 is on; zero and negative values also keep the timer off.
bool RefreshTimerRuns(int refreshTime) { return refreshTime > 1000; }

QString ChoosePrinter(const QStringList& printers, const QString& defaultPrinter, const QString& stored,
                      const QString& current) {
    // The default printer is returned without being looked up in the list; the list only has to be
    // non-empty.
    if (stored.isEmpty()) return printers.isEmpty() ? current : defaultPrinter;
    for (const QString& p : printers)
        if (p == stored) return p;
    return current;
}

// Without a match object matchLoaded is not looked at, and the recorded default is left alone.
TCloseRecord CloseDecision(bool hasMatchObject, bool matchLoaded) {
    if (!hasMatchObject) return TCloseRecord::Nothing;
    return matchLoaded ? TCloseRecord::SaveAsDefault : TCloseRecord::ClearDefault;
}

bool IsTypeAheadKey(QChar key) {
    // 8 is the backspace character. The ranges are plain ASCII, so an accented letter such as "é"
    // is refused.
    const ushort c = key.unicode();
    return c == 8 || c == ' ' || c == '-' || c == '.' || c == '_' || (c >= '0' && c <= '9') ||
           (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool ApplyTypeAheadKey(QString& text, QChar key) {
    if (!IsTypeAheadKey(key)) return false;
    // "AB" becomes "A" and "A" becomes empty. Backspace on an empty text changes nothing but still
    // counts as taken.
    if (key.unicode() == 8)
        text = text.size() < 2 ? QString() : text.left(text.size() - 1);
    else
        text += key;
    return true;
}

QList<TShooterKey> ShooterKeys(TDataSet& dataSet) {
    QList<TShooterKey> rows;
    // A closed data set gives an empty list, and the walks then do nothing.
    if (!dataSet.Active()) return rows;
    // Leaves the cursor at the end; a caller that shows this data set has to restore its position.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        rows.append({dataSet.FieldByName(QStringLiteral("LicNr")).AsString(),
                     dataSet.FieldByName(QStringLiteral("Discipline")).AsString()});
    return rows;
}

namespace {

// Runs `one` on each row, letting the program's events through before it and
// telling `step` the rows done after it; the last step is let through too, so
// a progress window shows the whole walk done before it closes.
void ForEachRow(const QList<TShooterKey>& rows, const TRowsDone& step,
                const std::function<void(const TShooterKey&)>& one) {
    int done = 0;
    for (const TShooterKey& row : rows) {
        // Event handlers can run here, between two rows, so each row must be finished when `one`
        // returns.
        ProcessMessages();
        one(row);
        // A return inside `one` ends only that row, so skipped rows are counted too and the
        // progress still reaches the total.
        if (step) step(++done);
    }
    ProcessMessages();
}

} // namespace

void UpdateClubNames(const QList<TShooterKey>& rows, TNaw& naw, TVer& ver, const TRowsDone& step) {
    ForEachRow(rows, step, [&](const TShooterKey& row) {
        const QString lic = TNaw::FromKeyForm(row.LicNr);
        // A shooter that can no longer be loaded is skipped, and nothing is saved for it.
        if (!naw.Load(lic, row.Discipline)) return;
        QString name, district, regio;
        // Lookup builds the club's stored form itself (leading zeros dropped)
        if (!ver.Lookup(naw.VerCode(), name, district, regio)) {
            // Emptied explicitly, so that the outcome does not depend on what a failed Lookup left
            // in them.
            name.clear();
            district.clear();
            regio.clear();
        }
        naw.SetVerNaam(name.left(50));
        naw.SetDistrict(district.left(2));
        naw.SetRegio(regio.left(2));
        naw.SaveToTable(QString(), QString(), false);
    });
}

void RecomputeTotals(const QList<TShooterKey>& rows, TSchutter& schutter, const TWedstrijd& match,
                     const TRowsDone& step) {
    ForEachRow(rows, step, [&](const TShooterKey& row) {
        const QString lic = TNaw::FromKeyForm(row.LicNr);
        // A negative index means that the match does not have this discipline; the row is then
        // skipped before anything is loaded.
        const int index = match.Klassen().IndexOfCode(row.Discipline);
        if (index < 0 || !schutter.Naw().Load(lic, row.Discipline)) return;
        // These disciplines get their totals from the combined calculation alone, so the LoadPsc
        // step below is passed over.
        if (match.Klassen().GetDiscipline(index)->DrieHoudingen()) {
            schutter.CalculateCombinedTotals();
            return;
        }
        // CalculateAllTotals takes no arguments and works on what schutter holds, so both loads
        // must come before it.
        schutter.LoadPsc(lic, row.Discipline);
        schutter.CalculateAllTotals();
    });
}

void DeleteShooters(const QList<TShooterKey>& rows, TSchutter& schutter, const TRowsDone& step) {
    ForEachRow(rows, step, [&](const TShooterKey& row) {
        schutter.DeleteResults(TNaw::FromKeyForm(row.LicNr), row.Discipline, true);
    });
}

} // namespace MainRules
