#pragma once
// A final being run, without a window: the eight finalists with the final's
// rows in Finale, the display channel, placing finalists from the
// candidates, the shots by hand, from the card reader or from electronic
// targets, and the rows of the result list. The finals window shows it.

#include "core/finals/unit_FinalDisplay.h"
#include "core/finals/unit_FinaleModel.h"
#include "core/store/unit_LigaControl.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDataSet;

// The rows of the result list: eight, in ranking order, empty lanes empty.
struct TFinalResultRow {
    QString Nr, Name, ClubName, License, Lane;
    QStringList Shots;  // 10
    QString Equal1, Equal2, FinalTotal, PreTotal, Total;
    bool Empty = true;
};
struct TFinalResultList {
    std::vector<TFinalResultRow> Rows;
    bool ShowBarrage = false;
};

enum class TImportResult { Unchanged, Changed, NoTable };

class TFinaleRun {
public:
    // nullptr: the data module's tables Finale and FinalControl.
    explicit TFinaleRun(TFinaleConfig& config, TDataSet* finale = nullptr, TDataSet* control = nullptr);

    TFinaleConfig& Config() { return fConfig; }
    TShooterList& Shooters() { return fShooters; }
    TShooterItem& Lane(int lane) { return *fShooters.FindByLane(lane); }
    TFinalDisplay& Display() { return fDisplay; }
    TFinalWriteGuard& Guard() { return fGuard; }
    TDisplaySettings& DisplaySettings() { return fSettings; }

    // The final is configured and the match's database open.
    bool Ready(bool databaseOpen) const { return databaseOpen && fConfig.Configured(); }

    // Stores the eight lanes under the final's discipline and class; nothing
    // while no final is configured (false).
    bool StoreFinal();
    // Loads the final's rows into the lanes. When the match or the final's
    // discipline and class differ from the last load, lanes without a row are
    // emptied first, so no finalist of another final is stored under this one.
    void LoadFinal(const QString& matchKey);
    // Places the finalist of (licence, discipline) on a lane from the
    // personal totals; false (lane unchanged) when there is no totals row.
    bool PlaceFinalist(int lane, const QString& license, const QString& discipline);
    // The eight best candidates of the final on lanes 1..8.
    int AutoFill();
    void ClearLane(int lane);        // finalist and shots
    void ClearAllShots();
    void ClearAllLanes();

    // Leaving a field with its text: true when the shot changed (then it is
    // recalculated and sent). equal: a tie-break field.
    bool TakeFieldText(int lane, int shot, bool equal, const QString& text);
    // Leaving a field: TakeFieldText and, with storeFinal, StoreFinal, both
    // in one transaction, so the shot costs one write to disk.
    bool LeaveField(int lane, int shot, bool equal, const QString& text, bool storeFinal);
    // A shot of the card reader into a field.
    void TakeReaderShot(int lane, int shot, bool equal, double rings, int x, int y);
    // One pass over FinalData. A row whose licence is empty or too long for
    // the key is left alone and told once through OnRefusedRow; so is each
    // value above 10.9 in a row, which is not taken while the row's other
    // shots are ("[ 100091 - LG ] Schot 7 heeft de onmogelijke waarde 15,0").
    TImportResult ImportElectronic();
    // The Dutch message of a FinalData row that is refused.
    std::function<void(const QString& message)> OnRefusedRow;
    // Sends final shot j of lanes 1 to 8.
    void ResendShot(int j);

    // Sorts, reads the rows and sorts back by lane.
    TFinalResultList ResultList();

    // Every lane's caption " Baan n - name [lic]  club [code]".
    QString Caption(int lane) const;

private:
    TFinaleConfig& fConfig;
    TShooterList fShooters;
    TZQFinale fFinale;
    TFinalControl fControl;
    TFinalWriteGuard fGuard;
    TFinalDisplay fDisplay;
    TDisplaySettings fSettings;
    QString fLoadedKey;
    QSet<QString> fRefusedRows;   // the rows told through OnRefusedRow
};

// The shot merge of one FinalData row into the lanes of the final:
// empty shots only; send(lane, shotNr, equal) for every shot taken. A value
// above 10.9 is not taken: the shot stays empty and refused gets its text.
class TFinalData;
bool MergeFinalData(TShooterList& shooters, const TFinalData& row, const QString& finalDiscipline,
                    const std::function<void(int lane, int shotNr, bool equal)>& send,
                    QStringList* refused = nullptr);
