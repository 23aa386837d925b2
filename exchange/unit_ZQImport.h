#pragma once
// What the shooter imports share: the record objects one import run writes
// through (a shooter, a year result, a club) and the options of the import
// of an older version's data folder. One object per run.

#include "core/store/unit_JRes.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"

#include <QString>

// How the import of another data folder merges a record that is stored already.
enum class TConvertMode {
    OverwriteAlways,   // every imported field is written
    OverwriteNewer,    // written when the source's change date is later, else only empty fields filled
    FillEmpty,         // only empty fields filled; a new record is written whole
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

private:
    TNaw fNaw;
    TJRes fJRes;
    TVer fVer;
};
