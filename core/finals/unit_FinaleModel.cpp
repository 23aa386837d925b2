/*
 * Keeps a final in memory and works out what its lanes show: the settings, the shots and totals,
 * the ranking, the value texts and the effect of a typed key. Shots are whole tenths, while
 * PreTotal, Serie and Total are rings; the last two are derived and go stale after a shot changes
 * until Recalc runs. Sorting reorders the one list in place, so a position stands for a lane only
 * in lane order. The text functions share the program's decimal separator, which StrToShotReal may
 * change and ShotKeyPress reads afresh for each key.
 */
#include "core/finals/unit_FinaleModel.h"

#include "core/store/unit_StoreSupport.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextWriter.h"
#include "platform/settings/IniFiles.h"

#include <algorithm>
#include <cmath>

namespace {
const QString kConfig = QStringLiteral("Config");

// Spaces around the code do not matter, upper and lower case do: " NB " counts as not chosen, "nb"
// as chosen.
bool IsChosen(const QString& code) {
    const QString c = code.trimmed();
    return !c.isEmpty() && c != QLatin1String("NB");
}
} // namespace

// ================================================================ TFinaleConfig

bool TFinaleConfig::Configured() const { return IsChosen(fDiscipline) && IsChosen(fKlasse); }

void TFinaleConfig::ReadFromIni(const QString& fileName) {
    TIniFile ini(fileName);
    SetTitle(ini.ReadString(kConfig, QStringLiteral("Title"), QString()));
    SetDiscipline(ini.ReadString(kConfig, QStringLiteral("Discipline"), QString()));
    SetKlasse(ini.ReadString(kConfig, QStringLiteral("Klasse"), QString()));
    SetFullSearch(ini.ReadBool(kConfig, QStringLiteral("FullSearch"), false));
    SetAutoSave(ini.ReadBool(kConfig, QStringLiteral("AutoSave"), true));
    // The file holds no direction, so reading the settings again also drops one picked meanwhile.
    SetInvoerRichting(irBovenBeneden);
}

void TFinaleConfig::WriteToIni(const QString& fileName) const {
    TIniFile ini(fileName);
    // A key added here needs its counterpart in ReadFromIni and belongs before UpdateFile, which
    // ends the group begun by HoldWrites.
    ini.HoldWrites();
    ini.WriteString(kConfig, QStringLiteral("Title"), fTitle);
    ini.WriteString(kConfig, QStringLiteral("Discipline"), fDiscipline);
    ini.WriteString(kConfig, QStringLiteral("Klasse"), fKlasse);
    ini.WriteBool(kConfig, QStringLiteral("FullSearch"), fFullSearch);
    ini.WriteBool(kConfig, QStringLiteral("AutoSave"), fAutoSave);
    ini.UpdateFile();
}

TFinaleConfig& TFinaleConfig::Global() {
    static TFinaleConfig config;
    return config;
}

// ================================================================ TShooterItem

TShotItem& TShooterItem::Shot(int n) {
    // Checked before the subtraction: for n = 0 the cast of n - 1 would give a huge index far
    // outside the array.
    store::CheckIndex("Shots", n, 1, ShotCount);
    return fShots[size_t(n - 1)];
}
const TShotItem& TShooterItem::Shot(int n) const {
    store::CheckIndex("Shots", n, 1, ShotCount);
    return fShots[size_t(n - 1)];
}
TShotItem& TShooterItem::Equal(int n) {
    store::CheckIndex("Equal", n, 1, EqualCount);
    return fEqual[size_t(n - 1)];
}
const TShotItem& TShooterItem::Equal(int n) const {
    store::CheckIndex("Equal", n, 1, EqualCount);
    return fEqual[size_t(n - 1)];
}

void TShooterItem::Recalc() {
    // summed in tenths, so ten shots of 10.1 make 101.0 and not 100.99999
    int tenths = 0;
    // A negative shot adds nothing and the cap applies to the sum only, the shot itself keeps its
    // value. Shots of 95 and 250 give 95 + 109 = 204 tenths, a Serie of 20.4.
    for (const TShotItem& s : fShots)
        if (s.Shot() >= 0) tenths += std::min(s.Shot(), MaxShotTenths);
    Serie = tenths / 10.0;
    Total = PreTotal + Serie;
}

// PreTotal is reset before Recalc, so that Total ends at 0 as well. Name and licence stay, so the
// lane remains occupied.
void TShooterItem::ClearShots() {
    fShots.fill(TShotItem());
    fEqual.fill(TShotItem());
    PreTotal = 0;
    Recalc();
}

// Leaves Baan and the shots alone. Shots still present would bring Serie back at the next Recalc,
// so emptying a lane takes ClearShots too.
void TShooterItem::ClearShooter() {
    License.clear();
    Discipline.clear();
    Klasse.clear();
    Naam.clear();
    ClubCode.clear();
    ClubText.clear();
    PreTotal = 0;
    Serie = 0;
    Total = 0;
}

// ================================================================ TShooterList

TShooterList::TShooterList() {
    for (int lane = 1; lane <= LaneCount; ++lane) {
        // Held by pointer, so a sort moves only the pointers and a reference to a finalist stays
        // valid through it.
        fItems.push_back(std::make_unique<TShooterItem>());
        fItems.back()->Baan = lane;
    }
}

TShooterItem& TShooterList::Items(int index) {
    // The index is the position in the current order, from 0; after SortByRank it is the rank, not
    // the lane.
    store::CheckIndex("Items", index, 0, LaneCount - 1);
    return *fItems[size_t(index)];
}
const TShooterItem& TShooterList::Items(int index) const {
    store::CheckIndex("Items", index, 0, LaneCount - 1);
    return *fItems[size_t(index)];
}

// Searches by Baan, so it finds the lane in whatever order the list stands.
TShooterItem* TShooterList::FindByLane(int baan) {
    for (auto& item : fItems)
        if (item->Baan == baan) return item.get();
    return nullptr;
}

void TShooterList::SortByLane() {
    std::stable_sort(fItems.begin(), fItems.end(), [](const auto& a, const auto& b) { return a->Baan < b->Baan; });
}

bool RanksBefore(const TShooterItem& a, const TShooterItem& b) {
    // Decides only when exactly one of the two is empty; two empty lanes go on to the totals like
    // any others.
    if (a.IsEmpty() != b.IsEmpty()) return b.IsEmpty();
    // totals in hundredths, halves to even: differences below 0.005 are none
    const double d = std::nearbyint((b.Total - a.Total) * 100.0);
    // 600.5 against 600.3 gives d = -20 and a comes first; 600.004 against 600.0 rounds to 0 and
    // leaves it to the tie-break shots.
    if (d != 0) return d < 0;
    if (a.Equal(1).Shot() != b.Equal(1).Shot()) return a.Equal(1).Shot() > b.Equal(1).Shot();
    return a.Equal(2).Shot() > b.Equal(2).Shot();
}

void TShooterList::SortByRank() {
    // Finalists equal in total and both tie-break shots keep the order they had, because the sort
    // is stable. Totals must be up to date, as they are compared and not recomputed.
    std::stable_sort(fItems.begin(), fItems.end(), [](const auto& a, const auto& b) { return RanksBefore(*a, *b); });
}

void TShooterList::RecalcAll() {
    for (auto& item : fItems) item->Recalc();
}

// ================================================================ texts

QString ShotRealToStr(double value) {
    if (value < 0) return QString();
    // The limit lies just above 10.9, so a 10.9 with a small rounding error still shows as itself.
    if (value == 0 || value > 10.901) return QStringLiteral("0");
    return rtl::FloatToStr(value);
}

double StrToShotReal(const QString& text) {
    if (text.isEmpty()) return 0;
    double value = 0;
    if (rtl::TryStrToFloat(text, value)) return value;
    rtl::FormatSettings& formats = rtl::Formats();
    const QChar before = formats.DecimalSeparator;
    const bool hasPoint = text.contains(QLatin1Char('.'));
    const bool hasComma = text.contains(QLatin1Char(','));
    QString reason;
    if (!hasPoint && !hasComma) {
        // Tries the last character but one as separator: in "9;5" that is ";". One or two
        // characters leave the setting as it is.
        if (text.size() > 2) formats.DecimalSeparator = text.at(text.size() - 2);
        reason = QStringLiteral(" Conversie Error van String naar Extended !") + kCrLf +
                 QStringLiteral(" onbekend scheidingsteken");
    } else {
        if (hasPoint) formats.DecimalSeparator = QLatin1Char('.');
        // Tested last, so the comma wins in a text that holds both.
        if (hasComma) formats.DecimalSeparator = QLatin1Char(',');
        reason = QStringLiteral("Conversie Error van String naar Extended !") + kCrLf +
                 QStringLiteral(" komma of punt op foute positie");
    }
    if (rtl::TryStrToFloat(text, value)) return value;   // the adopted separator stays
    // a separator that reads nothing must not stay in force for every later text
    formats.DecimalSeparator = before;
    MessageDlg(QStringLiteral(" Program Error"), reason, MsgIcon::Error);
    return 0;
}

QString FormatOneDecimal(double value) { return rtl::Format(QStringLiteral("%1.1f"), value); }
QString FormatWhole(double value) { return rtl::Format(QStringLiteral("%1.0f"), value); }

// ================================================================ hand entry

TShotKeyResult ShotKeyPress(const QString& current, QChar key, bool isShotField) {
    // Starts from the unchanged text with accepted false; each early return below therefore leaves
    // the field as it was.
    TShotKeyResult r;
    r.text = current;
    if (key == QLatin1Char('\r') || key == QLatin1Char('\n') || key == QLatin1Char(' ')) {
        r.moveNext = true;
        return r;
    }
    const QChar sep = rtl::Formats().DecimalSeparator;
    const bool isBack = key == QLatin1Char('\b');
    const bool isDigit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    const bool isMinus = key == QLatin1Char('-');
    const bool isSep = key == QLatin1Char(',') || key == QLatin1Char('.');
    if (!isBack && !isDigit && !isMinus && !isSep) return r;
    if (isShotField && !isBack) r.clearPosition = true;
    const bool hasSep = current.contains(sep);
    if (isSep && hasSep) return r;

    const int n = int(current.size());
    QString t = current;
    if (isBack) {
        // Backspace empties the whole field. The empty text skips the conversion and is accepted.
        t.clear();
    } else if (isMinus) {
        // The minus key is the way to enter ten, since typing 1 and then 0 gives 1.0.
        if (n < 5) t = QStringLiteral("10");
    } else if (isDigit) {
        // With a comma as separator, "9" and 5 give "9,5", and "10" and 9 give "10,9". After a
        // finished "9,5" the next digit starts a new value.
        if (n == 0) t = key;
        else if (n <= 3 && !hasSep) t = current + sep + key;
        else if (n <= 3 && current.endsWith(sep)) t = current + key;
        else if (n <= 4) t = key;
    } else { // separator
        if (n == 0) t = QStringLiteral("0") + sep;
        else if (n <= 3) t = current + sep;
        else return r;
    }

    double value = 0;
    if (!t.isEmpty() && !rtl::TryStrToFloat(t, value)) {
        r.conversionError = true;
        return r;
    }
    // One digit before the separator allows three characters ("9,5"), two digits allow four
    // ("10,9"), so there is one decimal either way.
    const int at = int(t.indexOf(sep)) + 1; // 1-based, 0 when none
    const bool tooManyDecimals = (at == 2 && t.size() > 3) || (at >= 3 && t.size() > 4);
    if (tooManyDecimals || value < 0 || value > 10.95) return r;
    r.accepted = true;
    r.text = t;
    return r;
}

// Lane 1 gets 0 and lane 8 gets 7; from bottom to top lane 8 gets 0 and lane 1 gets 7.
int TabPositionOfPreTotal(int direction, int lane) { return direction == irBenedenBoven ? 8 - lane : lane - 1; }

// Every direction fills 8 to 87 without gaps. Downwards lane 1 shot 1 is 1 + 8 - 1 = 8 and lane 8
// shot 10 is 87; across, lane 2 shot 1 is 20 + 1 - 3 = 18. Right to left shares the numbers of
// left to right.
int TabPositionOfShot(int direction, int lane, int shot) {
    switch (direction) {
    case irBovenBeneden: return lane + 8 * shot - 1;
    case irBenedenBoven: return (9 - lane) + 8 * shot - 1;
    default: return 10 * lane + shot - 3;
    }
}

// Follows on from 87: lane 1 has 88 and 89, lane 8 ends at 103.
int TabPositionOfEqual(int lane, int number) { return 88 + (lane - 1) * 2 + (number - 1); }

int LastLaneOfDirection(int direction, const TShooterList& shooters) {
    const bool up = direction == irBenedenBoven;
    // 0 stands for no occupied lane yet, which works because lanes start at 1. Only Baan is read,
    // so the order of the list does not matter.
    int last = 0;
    for (int i = 0; i < shooters.Count(); ++i) {
        const int lane = shooters.Items(i).Baan;
        if (!shooters.Items(i).IsEmpty()) last = last == 0 ? lane : up ? std::min(last, lane) : std::max(last, lane);
    }
    if (last == 0) return up ? 1 : TShooterList::LaneCount;
    return last;
}

bool IsLastFieldOfDirection(int direction, int lane, int shot, int lastLane) {
    switch (direction) {
    case irLinksRechts: return shot == 10;
    case irRechtsLinks: return shot == 1;
    // The shot number plays no part here: each of the ten columns ends on such a lane.
    case irBovenBeneden: return lane >= lastLane;
    case irBenedenBoven: return lane <= lastLane;
    default: return false;
    }
}

// Nine characters are the one in front plus the eight of the word, so "/simulate" passes and
// "--simulate" does not.
bool IsSimulateArgument(const QString& argument) {
    return argument.size() == 9 && argument.mid(1).compare(QLatin1String("simulate"), Qt::CaseInsensitive) == 0;
}

bool HasSimulateArgument(const QStringList& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), IsSimulateArgument);
}

TPictureSize ScaleTo400(int width, int height) {
    const int longer = std::max(width, height);
    // Guards the division below; without a positive side the size is 0 by 0.
    if (longer <= 0) return {};
    // Also enlarges: 800 x 600 becomes 400 x 300, and 100 x 50 becomes 400 x 200.
    const double factor = 400.0 / longer;
    return {int(rtl::Round(width * factor)), int(rtl::Round(height * factor))};
}
