#pragma once
// What the shooter imports share: the record objects one import run writes
// through (a shooter, a year result, a club), the options of the import of
// an older version's data folder, the cleaning of a text read from outside,
// and the note of the values the stored layout cut. One object per run.

#include "core/store/unit_JRes.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"

#include <QString>
#include <QStringList>

#include <vector>

// How the import of another data folder merges a record that is stored already.
enum class TConvertMode {
    OverwriteAlways,   // every imported field is written
    OverwriteNewer,    // written when the source's change date is later, else only empty fields filled
    FillEmpty,         // only empty fields filled; a new record is written whole
};

// A text as an import stores it: a tab or line break becomes a blank, every
// other control character (a NUL byte, an escape, ...) is dropped, since no
// list, printout or export can show it.
QString ImportText(const QString& text);

// A text property of the shooter record with its stored field's name.
struct TNawTextField {
    const char* Name;
    QString (TNaw::*Get)() const;
    void (TNaw::*Set)(const QString&);
};
// The person's text fields the imports write (the licence is the key), in SNaw.
const std::vector<TNawTextField>& NawPersonTexts();
// The class fields of a discipline, in SDisciplines.
const std::vector<TNawTextField>& NawKlasseTexts();

// A count with the first few of what it counted named.
class TNamedCount {
public:
    explicit TNamedCount(int named = 5) : fMost(named) {}
    void Add(const QString& name);
    int Count() const { return fCount; }
    // The names joined by the separator, and separator + "..." when more were counted.
    QString Names(const QString& separator) const;

private:
    int fMost;
    int fCount = 0;
    QStringList fNames;
};

// The values an import wrote that are longer than their stored field: the
// stored layout cuts them, and the end of the import counts them and names
// the first few (key and field), so they can be corrected at the source.
class TCutValues {
public:
    // Notes the value when it is longer than the field of that table (trailing
    // blanks aside); a field without a size, or a table without the field, cuts
    // nothing. The note names the field by `caption`, by its name when that is empty.
    void Check(const QString& key, TTable& table, const QString& field, const QString& value,
               const QString& caption = QString());
    int Count() const { return fCuts.Count(); }
    // "n waarde(n) ingekort tot de lengte van hun veld: 21234 BankRekNr, ..."; empty when none.
    QString Text() const;

private:
    TNamedCount fCuts;
};

class TZQImport {
public:
    // The record objects work on the data module's tables unless given others.
    explicit TZQImport(TTable* nawTable = nullptr, TTable* disciplinesTable = nullptr, TTable* jresTable = nullptr,
                       TTable* verTable = nullptr);
    TZQImport(const TZQImport&) = delete;
    TZQImport& operator=(const TZQImport&) = delete;

    TNaw& Naw() { return fNaw; }
    TJRes& JRes() { return fJRes; }
    TVer& Ver() { return fVer; }

    // The options of the older-version import, all off when made.
    bool ConvertNaw = false;
    bool ConvertJRes = false;
    bool ConvertVer = false;
    bool ConvertKlasseInfo = false;
    TConvertMode Mode = TConvertMode::FillEmpty;

    // The shooter record cleared for the next imported row: the defaults of
    // a new shooter, and no value carried over from the row before (the
    // record's own Clear keeps the internet site and the name prefix).
    void ClearShooter();
    // Notes every text of the shooter record longer than its field in the
    // open shooter tables (a stored value fits, so these are the imported ones).
    // `caption` names a field as the user knows it; none: by the field's name.
    void CheckShooterCuts(TCutValues& cuts, QString (*caption)(const QString& field) = nullptr);

private:
    TNaw fNaw;
    TJRes fJRes;
    TVer fVer;
};
