/*
 * Keeps two teams of shooters in an ini file, works out their totals from stored shots, and prints
 * them side by side on landscape pages. Loading and saving use one section per team and one per
 * member. Printing starts at PrintSpecialTeams, which picks the summed list or the
 * shooter-against-shooter list by LigaMethod; both share the page head and the row loop and hand
 * that loop a function that draws one member. Points are worked out anew just before the second
 * list is drawn.
 */
#include "results/unit_SpecialTeams.h"

#include "core/model/unit_QXalgemeen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_Shots.h"
#include "platform/print/ExportFolder.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/NumberText.h"
#include "platform/settings/IniFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kCommon = QStringLiteral("Common");

// Names the team's own section and begins its member sections, as in HomeShooter0.
QString Side(bool home) { return home ? QStringLiteral("Home") : QStringLiteral("Out"); }

// One past the highest n of the sections prefix + n in the file; 0 when none.
int MemberSectionsEnd(const TIniFile& ini, const QString& prefix)
{
    int end = 0;
    for (const QString& name : ini.ReadSections()) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive)) continue;
        bool ok = false;
        const int n = name.mid(prefix.size()).toInt(&ok);
        // Sections HomeShooter0 and HomeShooter4 give 5. The upper bound keeps n + 1 from
        // overflowing.
        if (ok && n >= 0 && n < std::numeric_limits<int>::max()) end = std::max(end, n + 1);
    }
    return end;
}

void ReadTeam(TSpecialTeam& team, const TIniFile& ini, bool home)
{
    const QString section = Side(home);
    team.TeamName = ini.ReadString(section, QStringLiteral("TeamName"), QString());
    team.VerCode = ini.ReadString(section, QStringLiteral("VerCode"), QString());
    if (!team.VerCode.trimmed().isEmpty())
        PadBlanks(team.VerCode, 8, true);
    else
        team.VerCode.clear();
    // the count is bounded by the last member section the file holds: a
    // count no file could fill would keep the window busy for hours
    const int count = std::clamp(ini.ReadInteger(section, QStringLiteral("Shooters"), 0), 0,
                                 MemberSectionsEnd(ini, section + QStringLiteral("Shooter")));
    // With Shooters=500 and HomeShooter2 as the last member section, count is 3. A section missing
    // in between still yields a member, filled with defaults, so later members keep their places.
    team.Members.clear();
    for (int n = 0; n < count; ++n) {
        TTeamShooterItem item;
        ReadTeamShooter(item, ini, section + QStringLiteral("Shooter") + QString::number(n));
        team.Members.push_back(item);
    }
}

void WriteTeam(const TSpecialTeam& team, TIniFile& ini, bool home)
{
    const QString section = Side(home);
    ini.WriteString(section, QStringLiteral("TeamName"), team.TeamName);
    ini.WriteInteger(section, QStringLiteral("Shooters"), int(team.Members.size()));
    // Numbered from 0 without gaps, because ReadTeam rebuilds the section names by counting.
    for (size_t n = 0; n < team.Members.size(); ++n)
        WriteTeamShooter(team.Members[n], ini, section + QStringLiteral("Shooter") + QString::number(n));
    ini.WriteString(section, QStringLiteral("VerCode"), team.VerCode);
}

// Text that is not a whole number counts as 0, which lies below both clip limits, so the clip
// functions hand such text back unchanged.
int Number(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QString SpecialTeamsFileName()
{
    // Without a current match the folder is empty and the path becomes relative to the working
    // directory.
    const TWedstrijd* match = TWedstrijd::Current();
    const QString folder = match ? match->GetMatchDir() : QString();
    return QDir(folder).filePath(QStringLiteral("Data/SpecialTeams.ini"));
}

void ReadTeamShooter(TTeamShooterItem& Item, const TIniFile& IniFile, const QString& Section)
{
    Item.License = IniFile.ReadString(Section, QStringLiteral("License"), QString());
    Item.Discipline = IniFile.ReadString(Section, QStringLiteral("Discipline"), QString());
    Item.Name = IniFile.ReadString(Section, QStringLiteral("Name"), QString());
    Item.Total = IniFile.ReadInteger(Section, QStringLiteral("Total"), 0);
    // The keys count from Serie1 to Serie6, the array from 0 to 5.
    for (int s = 0; s < 6; ++s)
        Item.Serie[size_t(s)] = IniFile.ReadInteger(Section, QStringLiteral("Serie") + QString::number(s + 1), 0);
    // written with a comma; a file of an older run may hold a dot
    Item.TieShot = TieShotValue(IniFile.ReadString(Section, QStringLiteral("TieShot"), QString()));
}

void WriteTeamShooter(const TTeamShooterItem& Item, TIniFile& IniFile, const QString& Section)
{
    IniFile.WriteString(Section, QStringLiteral("License"), Item.License);
    IniFile.WriteString(Section, QStringLiteral("Discipline"), Item.Discipline);
    IniFile.WriteString(Section, QStringLiteral("Name"), Item.Name);
    IniFile.WriteInteger(Section, QStringLiteral("Total"), Item.Total);
    for (int s = 0; s < 6; ++s)
        IniFile.WriteInteger(Section, QStringLiteral("Serie") + QString::number(s + 1), Item.Serie[size_t(s)]);
    // always the decimal comma, whatever separator the program uses just now
    IniFile.WriteString(Section, QStringLiteral("TieShot"),
                        QString::number(Item.TieShot, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')));
}

TSpecialTeams LoadSpecialTeams(const QString& fileName)
{
    TSpecialTeams teams;
    // A missing file is no error: the caller gets the teams as a new object has them. The defaults
    // below serve a file that lacks a key.
    if (!QFileInfo::exists(fileName))
        return teams;
    TIniFile ini(fileName);
    teams.Shots = ini.ReadInteger(kCommon, QStringLiteral("Shots"), 40);
    // LIGA in upper or lower case selects the comparison; other text means the summed list.
    teams.LigaMethod = ini.ReadString(kCommon, QStringLiteral("PrintMethod"), QStringLiteral("SUM"))
                           .compare(QLatin1String("LIGA"), Qt::CaseInsensitive) == 0;
    ReadTeam(teams.Home, ini, true);
    ReadTeam(teams.Out, ini, false);
    return teams;
}

void SaveSpecialTeams(const TSpecialTeams& teams, const QString& fileName)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    TIniFile ini(fileName);
    // Keep the erasing and the writing between this call and UpdateFile, since the old sections
    // are gone before the new ones are complete.
    ini.HoldWrites();
    // the file is written anew: members removed since leave no sections behind
    for (const QString& section : ini.ReadSections())
        ini.EraseSection(section);
    ini.WriteInteger(kCommon, QStringLiteral("Shots"), teams.Shots);
    ini.WriteString(kCommon, QStringLiteral("PrintMethod"), teams.LigaMethod ? QStringLiteral("LIGA")
                                                                             : QStringLiteral("SUM"));
    WriteTeam(teams.Home, ini, true);
    WriteTeam(teams.Out, ini, false);
    ini.UpdateFile();
}

void FillTeamShooterFromShotValues(TTeamShooterItem& Item, const std::array<int, 60>& shots, int count)
{
    Item.Total = 0;
    int sum = 0;
    count = std::clamp(count, 0, 60);
    for (int i = 1; i <= count; ++i) {
        // Integer division drops the last digit: 109 counts as 10 rings and 97 as 9. A value below
        // 10 adds nothing, nor does a negative one.
        const int rings = shots[size_t(i - 1)] / 10;
        if (rings > 0) {
            Item.Total += rings;
            sum += rings;
        }
        // A series is stored at its tenth shot: shot 10 fills entry 0 and shot 60 entry 5. With a
        // count of 40, entries 0 to 3 are written.
        if (i % 10 == 0) {
            Item.Serie[size_t(i / 10 - 1)] = sum;
            sum = 0;
        }
    }
}

void FillTeamShooterFromShots(TTeamShooterItem& Item, int shots)
{
    Item.Total = 0;
    TPSC psc;
    // The result decides whether CloseTable is called, on the normal path and on the error path
    // alike, so a table this call did not open is left as it was.
    const bool opened = psc.OpenTable();
    try {
        // When no record is found the total stays 0, set above, and the series are not touched.
        if (psc.Find(Item.License, Item.Discipline)) {
            psc.LoadFromTable();
            // TPSC::ShotCount must not exceed these 60 places. The shots are numbered from 1, the
            // array from 0; places without a shot stay 0 and add no rings.
            std::array<int, 60> values{};
            for (int i = 1; i <= TPSC::ShotCount; ++i)
                values[size_t(i - 1)] = psc.Shot(i).Shot();
            FillTeamShooterFromShotValues(Item, values, shots);
        }
    } catch (...) {
        if (opened)
            psc.CloseTable();
        throw;
    }
    if (opened)
        psc.CloseTable();
}

// Pairs the members by their place in the lists and gives the better one a point. At 380 against
// 380 the tie shot decides, so 10.2 beats 9.8; if that is equal too, neither scores. A member
// without an opponent meets a total and tie shot of 0, and so wins with a total above 0. Points
// are overwritten, not added up, so a repeated call gives the same result.
void CompareTeamShooters(std::vector<TTeamShooterItem>& Home, std::vector<TTeamShooterItem>& Out)
{
    const size_t pairs = std::max(Home.size(), Out.size());
    for (size_t n = 0; n < pairs; ++n) {
        const int homeTotal = n < Home.size() ? Home[n].Total : 0;
        const int outTotal = n < Out.size() ? Out[n].Total : 0;
        const double homeTie = n < Home.size() ? Home[n].TieShot : 0;
        const double outTie = n < Out.size() ? Out[n].TieShot : 0;
        int homePoints = 0, outPoints = 0;
        if (homeTotal != outTotal)
            (homeTotal > outTotal ? homePoints : outPoints) = 1;
        else if (homeTie != outTie)
            (homeTie > outTie ? homePoints : outPoints) = 1;
        if (n < Home.size())
            Home[n].Points = homePoints;
        if (n < Out.size())
            Out[n].Points = outPoints;
    }
}

// The limit is ten shots of 10 rings. Text within it is returned as typed, not reformatted.
QString ClipSerieText(const QString& text) { return Number(text) > 100 ? QStringLiteral("100") : text; }

// The limit is six series of 100.
QString ClipTotalText(const QString& text) { return Number(text) > 600 ? QStringLiteral("600") : text; }

double TieShotValue(const QString& text)
{
    bool ok = false;
    const double value = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? value : 0;
}

// The text 10,9 parses to the same double as the limit and stays as typed, while 11 becomes 10,9.
QString ClipTieShotText(const QString& text)
{
    return TieShotValue(text) > 10.9 ? QStringLiteral("10,9") : text;
}

// Gives 9,8 for 9.8, 10 for 10.0 and ,5 for 0.5; a value of exactly 0 gives empty text.
QString TieShotText(double value)
{
    if (value == 0)
        return QString();
    QString text = QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    // "#.#": no zero before the comma, none after it
    if (text.endsWith(QStringLiteral(",0")))
        text.chop(2);
    if (text.startsWith(QStringLiteral("0,")))
        text.remove(0, 1);
    return text;
}

// Moves the selected members one place up or down, gaps in the selection included. If the member
// at the edge is selected, nothing moves, so the selection is not squeezed together there.
void MoveSelected(std::vector<TTeamShooterItem>& members, bool up)
{
    // Both front() and size() - 1 below need at least one member.
    if (members.empty())
        return;
    if ((up && members.front().Selected) || (!up && members.back().Selected))
        return;
    if (up) {
        // Runs from the top, so that the unselected member above a block sinks through it: a, B, C
        // with B and C selected becomes B, a, C and then B, C, a.
        for (size_t n = 1; n < members.size(); ++n)
            if (members[n].Selected)
                std::swap(members[n], members[n - 1]);
    } else {
        // Runs from the bottom for the same reason, mirrored.
        for (size_t n = members.size() - 1; n > 0; --n)
            if (members[n - 1].Selected)
                std::swap(members[n - 1], members[n]);
    }
}

// ---------------------------------------------------------------- printing

namespace {

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) { return int(std::nearbyint(value)); }

// Holds the measures of a page and draws its head. The page is split in two halves, the home
// team's starting at L and the other team's at M; the column widths are percentages of cw, the
// width of a half. Text goes out in the canvas font set last, so Font has to come before measuring
// or drawing.
class TTeamsPage {
public:
    TTeamsPage(TPrinter& printer, const QString& title, const QString& now)
        : fPrinter(printer), fCanvas(printer.Canvas()), fTitle(title), fNow(now)
    {
        PW = printer.PageWidth();
        PH = printer.PageHeight();
        // A page width of 2970 gives L 50, M 1485 and cw 1435.
        L = RoundHalfEven(PW * 0.5 / 29.7);
        M = PW / 2;
        cw = M - L;
    }
    int Width(int percent) const { return int(std::trunc(double(cw) * percent / 100)); }
    // Measures by really setting the size, so the canvas keeps it afterwards; callers set their
    // font again before drawing.
    int Height(int points)
    {
        fCanvas.SetFontSize(points);
        return std::abs(fCanvas.Font().pixelSize());
    }
    void Font(int points, int style = 0)
    {
        fCanvas.SetFontName(QStringLiteral("Arial"));
        fCanvas.SetFontSize(points);
        fCanvas.SetFontStyle(TFontStyles(style));
    }
    void Right(int right, int y, const QString& text) { fCanvas.TextOut(right - fCanvas.TextWidth(text), y, text); }

    // The head of every page; the top of the member rows.
    int Head(const TSpecialTeams& teams)
    {
        fCanvas.SetBrushStyle(Qt::NoBrush);
        Font(8);
        const int y0 = RoundHalfEven(PH / 21.0);
        // Drawn one font height above y0, so the date ends where the title begins.
        Right(PW - L, y0 - std::abs(fCanvas.Font().pixelSize()), fNow);
        Font(18);
        const int h18 = std::abs(fCanvas.Font().pixelSize());
        // Centred between the margins: with PW 2970, L 50 and a title 870 wide it starts at 1050.
        fCanvas.TextOut(L + (PW - 2 * L - fCanvas.TextWidth(fTitle)) / 2, y0, fTitle);
        Font(14);
        const int h14 = std::abs(fCanvas.Font().pixelSize());
        const int yTeams = y0 + h18 + h14 / 2;
        fCanvas.TextOut(L, yTeams, teams.Home.TeamName);
        fCanvas.TextOut(M, yTeams, teams.Out.TeamName);
        const int h12 = Height(12);
        Font(12);
        // Leaves one empty 12-point line under the team names.
        return yTeams + h14 + h12;
    }
    void NewPage() { fPrinter.NewPage(); }

    TPrinter& fPrinter;
    TCanvas& fCanvas;
    QString fTitle, fNow;
    int PW, PH, L, M, cw;
};

// Widths, not positions: the right edge of a column is the sum of the widths up to it. A column
// that a printout lacks has width 0.
struct TColumns {
    int number, name, license, serie, total, tie, points;
};

// The member rows of both teams side by side, a new page with the head when
// the next row and the summary below would not fit; the top of the summary.
int PrintRows(TTeamsPage& p, const TSpecialTeams& teams, int summaryHeight,
              const std::function<void(int x, int y, const TTeamShooterItem&, int number)>& row)
{
    int y = p.Head(teams);
    p.Font(12);
    const int step = RoundHalfEven(1.5 * std::abs(p.fCanvas.Font().pixelSize()));
    const size_t rows = std::max(teams.Home.Members.size(), teams.Out.Members.size());
    for (size_t n = 0; n < rows; ++n) {
        const bool last = n + 1 == rows;
        // The last row must fit together with the summary, so it moves to the new page with it.
        // The first row is exempt, as a break there would leave a page with nothing but its head.
        if (y + step + (last ? summaryHeight : 0) > p.PH && n > 0) {
            p.NewPage();
            y = p.Head(teams);
        }
        // Set again for the rows, because the row function leaves the bold font of the totals
        // behind.
        p.Font(12);
        if (n < teams.Home.Members.size())
            row(p.L, y, teams.Home.Members[n], int(n) + 1);
        if (n < teams.Out.Members.size())
            row(p.M, y, teams.Out.Members[n], int(n) + 1);
        y += step;
    }
    // Catches a single row whose summary does not fit, which the loop lets pass at n = 0. Without
    // members the summary stays on the first page.
    if (y + summaryHeight > p.PH && rows > 0) {
        p.NewPage();
        y = p.Head(teams);
    }
    return y;
}

int TeamTotal(const TSpecialTeam& team)
{
    int total = 0;
    for (const TTeamShooterItem& m : team.Members)
        total += m.Total;
    return total;
}

// The team must have members, as their number is the divisor; both callers test that first. Totals
// of 380 and 375 give 377.5.
QString Average(const TSpecialTeam& team)
{
    return rtl::Format(QStringLiteral("%3.1f"), double(TeamTotal(team)) / double(team.Members.size()));
}

// Name and series of a member row, the common part of both printouts.
int NameAndSeries(TTeamsPage& p, const TColumns& w, int x, int y, const TTeamShooterItem& m, int number,
                  bool withLicense)
{
    p.Font(12);
    p.Right(x + w.number, y, QString::number(number));
    p.fCanvas.TextOut(x + w.number + p.M / 100, y, m.Name);
    int right = x + w.number + w.name;
    if (withLicense) {
        right += w.license;
        p.Font(12, fsItalic);
        p.Right(right, y, m.License.trimmed());
        p.Font(12);
    }
    // The edge moves on before the test, so a series of 0 leaves its column blank and the next
    // ones stay in place.
    for (int s = 0; s < 6; ++s) {
        right += w.serie;
        if (m.Serie[size_t(s)] >= 1)
            p.Right(right, y, QString::number(m.Serie[size_t(s)]));
    }
    return right;
}

} // namespace

void PrintSummedTeams(TPrinter& printer, const TSpecialTeams& teams, const QString& title, const QString& now)
{
    TTeamsPage p(printer, title, now);
    // The widths add up to 94 percent with six series, so a home row ends before the other half
    // begins.
    const TColumns w{p.Width(4), p.Width(38), p.Width(9), p.Width(6), p.Width(7), 0, 0};
    const int h14 = p.Height(14);
    const int h10 = p.Height(10);
    // Has to cover the steps taken below the rows, so change it together with them. With h14 at 40
    // and h10 at 28 it reserves 188, while the average line ends 148 below the rows.
    const int summary = 2 * RoundHalfEven(0.75 * h14) + h14 + RoundHalfEven(1.5 * h14) + h10;
    const int totalRight = w.number + w.name + w.license + 6 * w.serie + w.total;
    int y = PrintRows(p, teams, summary, [&](int x, int rowY, const TTeamShooterItem& m, int number) {
        NameAndSeries(p, w, x, rowY, m, number, true);
        p.Font(12, fsBold);
        p.Right(x + totalRight, rowY, QString::number(m.Total));
    });
    p.Font(14);
    y += RoundHalfEven(0.75 * h14);
    p.fCanvas.SetPenWidth(3);
    for (int x : {p.L, p.M}) {
        p.fCanvas.MoveTo(x + totalRight - w.total, y);
        p.fCanvas.LineTo(x + totalRight, y);
    }
    p.fCanvas.SetPenWidth(1);
    y += RoundHalfEven(0.75 * h14);
    const std::pair<int, const TSpecialTeam*> sides[] = {{p.L, &teams.Home}, {p.M, &teams.Out}};
    for (const auto& [x, team] : sides) {
        p.Font(14, fsBold);
        p.Right(x + totalRight, y, QStringLiteral("Totaal : ") + QString::number(TeamTotal(*team)));
    }
    y += RoundHalfEven(1.5 * h14);
    for (const auto& [x, team] : sides)
        if (!team->Members.empty()) {
            p.Font(10);
            p.Right(x + totalRight, y, QStringLiteral("Gemiddeld : ") + Average(*team));
        }
}

void PrintShooterVsShooter(TPrinter& printer, TSpecialTeams& teams, const QString& title, const QString& now)
{
    // Comes before the drawing because the rows and the summary read the Points it stores; this is
    // why teams is not const here.
    CompareTeamShooters(teams.Home.Members, teams.Out.Members);
    TTeamsPage p(printer, title, now);
    const TColumns w{p.Width(4), p.Width(38), 0, p.Width(6), p.Width(7), p.Width(7), p.Width(4)};
    const int h14 = p.Height(14);
    const int h10 = p.Height(10);
    // Larger than in the summed list, since points, total and average each take a line: 276 with
    // h14 at 40 and h10 at 28.
    const int summary = 2 * RoundHalfEven(0.75 * h14) + h14 + 2 * RoundHalfEven(1.5 * h14) + 2 * h10;
    const int totalRight = w.number + w.name + 6 * w.serie + w.total;
    const int pointsRight = totalRight + w.tie + w.points;
    int y = PrintRows(p, teams, summary, [&](int x, int rowY, const TTeamShooterItem& m, int number) {
        NameAndSeries(p, w, x, rowY, m, number, false);
        p.Font(12, fsBold);
        p.Right(x + totalRight, rowY, QString::number(m.Total));
        // A tie shot of 0 means none was entered and leaves the column blank.
        if (m.TieShot > 0)
            p.Right(x + totalRight + w.tie, rowY, rtl::Format(QStringLiteral("%1.1f"), m.TieShot));
        p.Right(x + pointsRight, rowY, QString::number(m.Points));
    });
    p.Font(14);
    y += RoundHalfEven(0.75 * h14);
    p.fCanvas.SetPenWidth(3);
    for (int x : {p.L, p.M}) {
        p.fCanvas.MoveTo(x + pointsRight - w.points, y);
        p.fCanvas.LineTo(x + pointsRight - w.points + w.total, y);
    }
    p.fCanvas.SetPenWidth(1);
    y += RoundHalfEven(0.75 * h14);
    const std::pair<int, const TSpecialTeam*> sides[] = {{p.L, &teams.Home}, {p.M, &teams.Out}};
    for (const auto& [x, team] : sides) {
        int points = 0;
        for (const TTeamShooterItem& m : team->Members)
            points += m.Points;
        p.Font(14, fsBold);
        p.Right(x + pointsRight, y, QStringLiteral("Punten  :  ") + QString::number(points));
    }
    y += RoundHalfEven(1.5 * h14);
    for (const auto& [x, team] : sides) {
        p.Font(10);
        p.Right(x + pointsRight, y, QStringLiteral("Totaal : ") + QString::number(TeamTotal(*team)));
        if (!team->Members.empty())
            p.Right(x + pointsRight, y + RoundHalfEven(1.5 * h10),
                    QStringLiteral("Gemiddeld : ") + Average(*team));
    }
}

void PrintSpecialTeams(TSpecialTeams& teams)
{
    const TWedstrijd* match = TWedstrijd::Current();
    const QString title = match ? match->Titel() : QString();
    // Taken once, so the pages of one printout carry the same time.
    const QString now = rtl::FormatDateTime(QStringLiteral("dd-mm-yyyy hh:nn"), rtl::Now());
    // A provider that is already set is kept.
    if (!Printer().HasExportFolderProvider())
        UseMatchExportFolder();
    TPrintJob job;
    job.Title = QStringLiteral("Uitzondering teams");
    job.Orientation = QPageLayout::Landscape;
    // Captures the locals by reference, so the job has to draw before this function returns.
    job.Draw = [&](TPrinter& printer) {
        if (teams.LigaMethod)
            PrintShooterVsShooter(printer, teams, title, now);
        else
            PrintSummedTeams(printer, teams, title, now);
    };
    RunPrintJob(job);
}
