#pragma once
// The final being run, without a window: its configuration, the eight
// finalists with their shots and totals, the ranking, the shot texts of the
// lane fields and the rules of the hand entry (keys, tab order, the field
// whose exit stores the final).

#include "core/model/unit_QXShootingShots.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// The configuration of the final; one per program. Every setter assigns only
// when the value differs.
class TFinaleConfig {
public:
    QString Discipline() const { return fDiscipline; }
    void SetDiscipline(const QString& v) { if (v != fDiscipline) fDiscipline = v; }
    QString Klasse() const { return fKlasse; }
    void SetKlasse(const QString& v) { if (v != fKlasse) fKlasse = v; }
    QString Title() const { return fTitle; }
    void SetTitle(const QString& v) { if (v != fTitle) fTitle = v; }
    bool FullSearch() const { return fFullSearch; }
    void SetFullSearch(bool v) { fFullSearch = v; }
    bool AutoSave() const { return fAutoSave; }
    void SetAutoSave(bool v) { fAutoSave = v; }
    // 0 "links naar rechts", 1 "rechts naar links", 2 "boven naar beneden",
    // 3 "beneden naar boven"; never stored, every start begins with 2.
    int InvoerRichting() const { return fInvoerRichting; }
    void SetInvoerRichting(int v) { fInvoerRichting = v; }

    // Discipline and class chosen, neither "NB".
    bool Configured() const;

    // Section "Config" of the settings file; a missing file or key gives the
    // defaults (no final, FullSearch off, AutoSave on).
    void ReadFromIni(const QString& fileName);
    // Writes Title, Discipline, Klasse, FullSearch and AutoSave; errors pass on.
    void WriteToIni(const QString& fileName) const;

    static TFinaleConfig& Global();

private:
    QString fDiscipline;
    QString fKlasse;
    QString fTitle;
    bool fFullSearch = false;
    bool fAutoSave = true;
    int fInvoerRichting = 2;
};

enum TInvoerRichting { irLinksRechts = 0, irRechtsLinks = 1, irBovenBeneden = 2, irBenedenBoven = 3 };

// One finalist on a lane.
class TShooterItem {
public:
    static constexpr int ShotCount = 10;
    static constexpr int EqualCount = 2;
    // The best shot there is, 10.9, in tenths: a larger value read from a
    // table or an outside row is counted as this, so no sum can overflow.
    static constexpr int MaxShotTenths = 109;

    int Baan = 0;
    QString License;     // right-aligned in 8
    QString Discipline;
    QString Klasse;
    QString Naam;        // "last name, first name"
    QString ClubCode;
    QString ClubText;    // "club name - place"
    double PreTotal = 0;
    double Serie = 0;
    double Total = 0;

    // Final shots 1..10, tie-break shots 1..2; ERangeError outside.
    TShotItem& Shot(int n);
    const TShotItem& Shot(int n) const;
    TShotItem& Equal(int n);
    const TShotItem& Equal(int n) const;

    // Serie: the final shots of 0 or more, in rings; Total = PreTotal + Serie.
    // Tie-break shots never count.
    void Recalc();
    bool IsEmpty() const { return Naam.isEmpty() && License.trimmed().isEmpty(); }
    // The 10 final shots and 2 tie-break shots emptied, PreTotal 0, totals recomputed.
    void ClearShots();
    // Licence, discipline, class, name and club emptied; PreTotal, Serie, Total 0.
    void ClearShooter();

private:
    std::array<TShotItem, ShotCount> fShots{};
    std::array<TShotItem, EqualCount> fEqual{};
};

// Exactly eight finalists, lanes 1 to 8.
class TShooterList {
public:
    static constexpr int LaneCount = 8;
    TShooterList();
    int Count() const { return LaneCount; }
    TShooterItem& Items(int index);
    const TShooterItem& Items(int index) const;
    // nullptr when no finalist has that lane.
    TShooterItem* FindByLane(int baan);
    void SortByLane();
    // Higher total first (differences below 0.005 count as equal), then the
    // higher tie-break shot 1, then tie-break shot 2. Empty lanes last.
    void SortByRank();
    void RecalcAll();

private:
    std::vector<std::unique_ptr<TShooterItem>> fItems;
};

// True when a comes before b in the ranking.
bool RanksBefore(const TShooterItem& a, const TShooterItem& b);

// A shot value in rings as the lane fields show it: "10,9", "9"; 0 and
// above 10.901 give "0"; a negative value the empty text.
QString ShotRealToStr(double value);
// Text to rings. Empty gives 0. A text that the program's decimal separator
// cannot read adopts the separator the text uses; when that does not read it
// either, a message tells so, the old separator stays and the result is 0.
double StrToShotReal(const QString& text);

// "%1.1f" and "%1.0f" with halves away from zero.
QString FormatOneDecimal(double value);
QString FormatWhole(double value);

// The result of one key in a shot or tie-break field.
struct TShotKeyResult {
    bool moveNext = false;      // Enter or Space: go to the next field
    bool accepted = false;      // the field now shows text
    bool clearPosition = false; // a typed value has no position
    bool conversionError = false;
    QString text;
};
// key: the character typed ('\b' for Backspace, '\r' for Enter). The rules
// of the hand entry; "," and "." both stand for the decimal separator.
TShotKeyResult ShotKeyPress(const QString& current, QChar key, bool isShotField);

// Tab positions of the fields: the pre-totals first (0..7: lanes 1..8, lanes
// 8..1 "beneden naar boven"), then the shots as the direction says;
// tie-break fields follow the shots in lane order. shot 1..10.
int TabPositionOfShot(int direction, int lane, int shot);
int TabPositionOfPreTotal(int direction, int lane);
int TabPositionOfEqual(int lane, int number);
// The lane whose fields end the input when it runs down or up the lanes: the
// last occupied lane that way (lane 8 or lane 1 while none is occupied).
int LastLaneOfDirection(int direction, const TShooterList& shooters);
// The shot field whose exit stores the final (AutoSave): shot 10 or shot 1
// across the lanes, a field of lastLane or of an empty lane after it down or
// up the lanes.
bool IsLastFieldOfDirection(int direction, int lane, int shot, int lastLane);

// The start switch: any first character followed by "simulate", any case.
bool IsSimulateArgument(const QString& argument);
bool HasSimulateArgument(const QStringList& arguments);

// The size a picture is shown in: its longer side 400 pixels.
struct TPictureSize { int width = 0; int height = 0; };
TPictureSize ScaleTo400(int width, int height);
