// The special teams: SpecialTeams.ini written and read back, the members'
// series from the stored shots, the pair comparison, the member window's
// limits, moving members, both printouts (also over several pages) and the
// windows driven as a user does.
#include "results/unit_SpecialTeams.h"
#include "results/unitform_SpecialTeams.h"

#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_Ver.h"
#include "platform/print/Printer.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/settings/IniFiles.h"
#include "tests/platform/print/PrintTestSupport.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/core/ShooterBuilder.h"
#include "tests/support/core/TemporaryMatch.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "gui/widgets/unit_QXDBGrids.h"
#include "platform/db/DbQuery.h"

namespace {

// Tests the special teams from the stored file up to the windows. Member and Sample build the data
// used by most tests: two home members against one away member, whose totals tie with the first
// home member. The rule tests call plain functions on such members, while the file, print and
// window tests run on a temporary match through their fixtures. Printing goes to a recording or to
// a PDF, and the window tests drive modal windows with scripts set up before the call that opens
// them. Printer, number formats and club picker are shared by the program, so what a test changes
// there matters to the next one.
TTeamShooterItem Member(const QString& name, int total, double tie = 0, const QString& lic = "1")
{
    TTeamShooterItem m;
    m.Name = name;
    m.License = lic;
    m.Discipline = "LG";
    m.Total = total;
    // Integer division leaves a remainder, which goes into the fourth series so that the series
    // add up to the total: 371 gives 92, 92, 92 and 371 - 276 = 95.
    m.Serie = {total / 4, total / 4, total / 4, total - 3 * (total / 4), 0, 0};
    m.TieShot = tie;
    return m;
}

// Returns the lines without the blank ones, so comparisons depend on the order of sections and
// keys but not on the spacing between them. Lines must end in CR LF to be split.
QStringList FileLines(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n");
    lines.removeAll(QString());
    return lines;
}

class SpecialTeamsTest : public TemporaryMatchTest {
protected:
    // Anna and Cor both have 371, so their pair is decided by the tie shot, 10.2 against 9.9. Bert
    // has no opponent. The expected sums and points in the print tests follow from this.
    TSpecialTeams Sample()
    {
        TSpecialTeams t;
        t.Shots = 60;
        t.LigaMethod = true;
        t.Home.TeamName = "De Roos";
        // Club codes are kept right-aligned to eight characters, here six spaces and "12".
        t.Home.VerCode = "      12";
        t.Home.Members = {Member("Bakker, Anna", 371, 10.2, "101"), Member("Claassen, Bert", 360)};
        t.Out.TeamName = "Gasten";
        t.Out.Members = {Member("Dekker, Cor", 371, 9.9, "201")};
        return t;
    }
};

// ---------------------------------------------------------------- the file

TEST_F(SpecialTeamsTest, TheFileRoundTripsInItsOrderWithACommaTieShot)
{
    rtl::Formats().DecimalSeparator = '.'; // the comma is written whatever the program uses
    const QString file = SpecialTeamsFileName();
    EXPECT_TRUE(file.endsWith("/Data/SpecialTeams.ini"));
    SaveSpecialTeams(Sample(), file);
    const QStringList lines = FileLines(file);
    const QStringList head = {"[Common]", "Shots=60", "PrintMethod=LIGA", "[Home]", "TeamName=De Roos", "Shooters=2",
                              "VerCode=      12", "[HomeShooter0]", "License=101", "Discipline=LG",
                              "Name=Bakker, Anna", "Total=371", "Serie1=92", "Serie2=92", "Serie3=92", "Serie4=95",
                              "Serie5=0", "Serie6=0", "TieShot=10,2"};
    // Compares the beginning of the file as one block, so a key that moves, disappears or is added
    // there fails the test.
    EXPECT_EQ(lines.mid(0, head.size()), head);
    EXPECT_TRUE(lines.contains("TieShot=9,9"));

    TSpecialTeams read = LoadSpecialTeams(file);
    EXPECT_EQ(read.Shots, 60);
    EXPECT_TRUE(read.LigaMethod);
    EXPECT_EQ(read.Home.VerCode, "      12");
    EXPECT_EQ(read.Home.Members, Sample().Home.Members);
    EXPECT_EQ(read.Out.Members, Sample().Out.Members);
    EXPECT_EQ(read.Out.VerCode, "");

    // fewer members leave no old member behind; a stored code is padded, a dot read too
    read.Home.Members.pop_back();
    // Saving over the longer file must also drop the section of the removed member, not merely
    // lower the count.
    SaveSpecialTeams(read, file);
    EXPECT_FALSE(FileLines(file).contains("[HomeShooter1]"));
    // This object is still alive when the file is loaded again below, so its writes have to be in
    // the file by then.
    TIniFile ini(file);
    ini.WriteString("Out", "VerCode", "34");
    ini.WriteString("OutShooter0", "TieShot", "10.4");
    // Any text would do that differs from LIGA; here it reads as the summed method.
    ini.WriteString("Common", "PrintMethod", "sum");
    read = LoadSpecialTeams(file);
    EXPECT_EQ(read.Out.VerCode, "      34");
    EXPECT_DOUBLE_EQ(read.Out.Members[0].TieShot, 10.4);
    EXPECT_FALSE(read.LigaMethod);

    // A missing file is no error: it gives 40 shots, the summed method and no members.
    const TSpecialTeams none = LoadSpecialTeams(dir.Path() + "/none.ini");
    EXPECT_EQ(none.Shots, 40);
    EXPECT_FALSE(none.LigaMethod);
    EXPECT_TRUE(none.Home.Members.empty());
}

TEST_F(SpecialTeamsTest, AMemberCountBeyondTheFileReadsNoFurtherThanItsLastMemberSection)
{
    const QString file = SpecialTeamsFileName();
    SaveSpecialTeams(Sample(), file);
    // Leaves a gap: sections 0, 1 and 3 exist, so a reader that stops at the first missing section
    // would lose the fourth member.
    TIniFile(file).WriteString("HomeShooter3", "Name", "Vierde, Dirk");   // member 2 has no section
    // The second value is the largest 32-bit signed integer, so adding one to the count or
    // allocating that many members would go wrong.
    for (const char* count : {"5000", "2147483647"}) {
        SCOPED_TRACE(count);
        TIniFile ini(file);
        ini.WriteString("Home", "Shooters", count);
        // A negative count must read as no members, although a section for the away member is
        // present.
        ini.WriteString("Out", "Shooters", "-3");
        const TSpecialTeams read = LoadSpecialTeams(file);
        // The highest section present is number 3, so reading ends after four members, whatever
        // the count says.
        ASSERT_EQ(read.Home.Members.size(), 4u);
        EXPECT_EQ(read.Home.Members[1], Sample().Home.Members[1]);
        EXPECT_EQ(read.Home.Members[2], TTeamShooterItem()) << "a member without a section is empty";
        EXPECT_EQ(read.Home.Members[3].Name, "Vierde, Dirk");
        EXPECT_TRUE(read.Out.Members.empty());
    }
    // a count below the sections still reads only its members
    TIniFile(file).WriteString("Home", "Shooters", "1");
    // The smaller bound wins: a count of 1 against sections up to number 3 gives one member.
    EXPECT_EQ(LoadSpecialTeams(file).Home.Members.size(), 1u);
}

// ---------------------------------------------------------------- the rules

TEST(SpecialTeamsRules, SeriesAndTotalFromTheShots)
{
    // Shot values are in tenths of a ring, and the totals count whole rings: 95, 96 and 97 each
    // count 9.
    std::array<int, 60> shots{};
    for (int i = 0; i < 60; ++i)
        shots[size_t(i)] = 95 + (i % 3); // 9,5 9,6 9,7: nine rings each
    // This value and the next one count 0, so the first ten shots give 8 x 9 = 72 instead of 90.
    shots[3] = -10;                       // no shot
    shots[4] = 5;                         // below one ring
    struct Case {
        int count;
        int total;
        std::array<int, 6> serie;
    };
    // Twenty shots give 72 + 90 = 162. With 25 shots the total also takes the five loose ones, 162
    // + 5 x 9 = 207, but the third series stays 0 because it is not complete.
    const Case cases[] = {{20, 162, {72, 90, 0, 0, 0, 0}},
                          {40, 342, {72, 90, 90, 90, 0, 0}},
                          {60, 522, {72, 90, 90, 90, 90, 90}},
                          {25, 207, {72, 90, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        TTeamShooterItem item;
        FillTeamShooterFromShotValues(item, shots, c.count);
        EXPECT_EQ(item.Total, c.total) << c.count;
        EXPECT_EQ(item.Serie, c.serie) << c.count;
    }
}

// Members are paired by their place in the two lists. The higher total takes the point, an equal
// total goes to the tie shot, and a member without an opponent needs a total above 0.
TEST(SpecialTeamsRules, PairPointsByTotalThenTieShot)
{
    struct Case {
        std::vector<std::pair<int, double>> home, out;
        std::vector<int> homePoints, outPoints;
    };
    const Case cases[] = {
        {{{371, 10.2}}, {{371, 9.9}}, {1}, {0}},                         // equal totals: the tie shot
        {{{371, 9.9}}, {{371, 9.9}}, {0}, {0}},                          // equal tie shots: none
        {{{380, 0}}, {{371, 10.9}}, {1}, {0}},                           // the total first
        {{{300, 0}, {350, 0}, {10, 0}}, {{310, 0}, {340, 0}}, {0, 1, 1}, {1, 0}}, // the third against nobody
        {{{300, 0}, {350, 0}, {0, 0}}, {{310, 0}, {340, 0}}, {0, 1, 0}, {1, 0}},  // nobody against nothing
        {{}, {{300, 0}}, {}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<TTeamShooterItem> home, out;
        for (const auto& [total, tie] : c.home)
            home.push_back(Member("H", total, tie));
        for (const auto& [total, tie] : c.out)
            out.push_back(Member("U", total, tie));
        // Writes the points into the members of both lists, so they are collected from there
        // afterwards.
        CompareTeamShooters(home, out);
        std::vector<int> homePoints, outPoints;
        for (const auto& m : home)
            homePoints.push_back(m.Points);
        for (const auto& m : out)
            outPoints.push_back(m.Points);
        EXPECT_EQ(homePoints, c.homePoints);
        EXPECT_EQ(outPoints, c.outPoints);
    }
}

TEST(SpecialTeamsRules, MemberFieldLimitsAndTieShotTexts)
{
    // The limit itself passes unchanged and one above it is cut back. An empty field stays empty
    // and does not become 0.
    const std::pair<QString, QString> series[] = {{"99", "99"}, {"100", "100"}, {"101", "100"}, {"", ""}};
    for (const auto& [in, out] : series)
        EXPECT_EQ(ClipSerieText(in), out);
    EXPECT_EQ(ClipTotalText("601"), "600");
    EXPECT_EQ(ClipTotalText("600"), "600");
    // Texts above 10,9 become the limit, written with a comma whichever separator came in. A lone
    // comma is left as it is, so clipping does not need a complete number.
    const std::pair<QString, QString> ties[] = {{"11,5", "10,9"}, {"10.95", "10,9"}, {"10,9", "10,9"}, {"9", "9"},
                                                {",", ","}};
    for (const auto& [in, out] : ties)
        EXPECT_EQ(ClipTieShotText(in), out) << in.toStdString();
    // Both separators are read, and text that is no number counts as 0 instead of failing.
    const std::pair<QString, double> values[] = {{"10,2", 10.2}, {"10.2", 10.2}, {"", 0}, {",", 0}, {"x", 0}};
    for (const auto& [text, value] : values)
        EXPECT_DOUBLE_EQ(TieShotValue(text), value) << text.toStdString();
    // Zero becomes an empty text, a whole number has no decimals, and a value below one has no
    // leading zero, so 0.5 is written ",5".
    const std::pair<double, QString> texts[] = {{0, ""}, {10.2, "10,2"}, {10, "10"}, {0.5, ",5"}};
    for (const auto& [value, text] : texts)
        EXPECT_EQ(TieShotText(value), text);
}

TEST(SpecialTeamsRules, SelectedMembersMoveTogether)
{
    // Joins the names into one string, so that an order can be compared at a glance.
    auto names = [](const std::vector<TTeamShooterItem>& members) {
        QString s;
        for (const auto& m : members)
            s += m.Name;
        return s;
    };
    std::vector<TTeamShooterItem> members;
    for (const char* n : {"A", "B", "C", "D", "E"})
        members.push_back(Member(n, 0));
    // Selects B and D, which are not adjacent, to show that each one changes places with its own
    // unselected neighbour.
    members[1].Selected = members[3].Selected = true;
    MoveSelected(members, true);
    EXPECT_EQ(names(members), "BADCE");
    MoveSelected(members, true); // the first is selected: nothing moves
    EXPECT_EQ(names(members), "BADCE");
    // Moving down undoes the move up. The selection travels with the members, so B and D are still
    // the ones that move.
    MoveSelected(members, false);
    EXPECT_EQ(names(members), "ABCDE");
    MoveSelected(members, false);
    EXPECT_EQ(names(members), "ACBED");
    // D is now last, which holds back B as well although there is room below it.
    MoveSelected(members, false);
    EXPECT_EQ(names(members), "ACBED");
}

TEST_F(SpecialTeamsTest, AMembersSeriesComeFromHisStoredCard)
{
    StoreShooter({.lic = "7", .discipline = "LG"});
    // The card has 40 shots but 20 are asked for, so just the first two series are filled. A 97
    // counts as nine whole rings, giving 2 x 90 = 180.
    StoreSeriesCard("7", "LG", SeriesCard(97, 40), 40);
    TTeamShooterItem item;
    item.License = "7";
    item.Discipline = "LG";
    FillTeamShooterFromShots(item, 20);
    EXPECT_EQ(item.Total, 180);
    EXPECT_EQ(item.Serie, (std::array<int, 6>{90, 90, 0, 0, 0, 0}));
    // The item still holds the 180 of the previous shooter, so a missing card has to reset the
    // total and not leave it alone.
    item.License = "8"; // no card
    FillTeamShooterFromShots(item, 40);
    EXPECT_EQ(item.Total, 0);
}

// ---------------------------------------------------------------- printouts

class SpecialTeamsPrintTest : public SpecialTeamsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because it provides the match whose title is set below.
        SpecialTeamsTest::SetUp();
        rtl::Formats().DecimalSeparator = ',';
        match->SetTitel("Thuiswedstrijd");
        Printer().SetRecording(&recording);
    }
    // The printer outlives the fixture, so it must let go of the recording member and of any file
    // name before the fixture is destroyed.
    void TearDown() override
    {
        Printer().SetRecording(nullptr);
        Printer().SetOutputFileName(QString());
        SpecialTeamsTest::TearDown();
    }
    // Returns the texts of one page in the order they were drawn, without padding, so alignment
    // blanks do not affect the comparisons.
    QStringList Texts(int page)
    {
        QStringList texts;
        for (const QString& t : recording.pages[size_t(page)].Texts())
            texts << t.trimmed();
        return texts;
    }
    TCanvasRecording recording;
};

TEST_F(SpecialTeamsPrintTest, SummedTeams)
{
    TSpecialTeams teams = Sample();
    teams.LigaMethod = false;
    PrintSpecialTeams(teams);
    ASSERT_EQ(recording.PageCount(), 1);
    const QStringList texts = Texts(0);
    // The page head is drawn before any member: print time, match title, then both team names.
    EXPECT_EQ(texts.mid(0, 4), (QStringList{"05-03-2024 12:00", "Thuiswedstrijd", "De Roos", "Gasten"}));
    // The home team has 371 + 360 = 731, which over two members averages 365,5. The away team has
    // one member, so its average equals its total but still shows one decimal.
    for (const char* t : {"1", "Bakker, Anna", "101", "92", "95", "371", "Totaal : 731", "Totaal : 371",
                          "Gemiddeld : 365,5", "Gemiddeld : 371,0"})
        EXPECT_TRUE(texts.contains(t)) << t;
    EXPECT_FALSE(texts.contains("0")); // empty series stay empty
    // the home team at the left half, the away team at the right
    const TCanvasItem* home = recording.pages[0].FindText("Bakker, Anna");
    const TCanvasItem* out = recording.pages[0].FindText("Dekker, Cor");
    // Both pointers are used below, so a text that was not found ends the test here.
    ASSERT_TRUE(home && out);
    EXPECT_EQ(home->rect.top(), out->rect.top());
    EXPECT_LT(home->rect.left(), Printer().PageWidth() / 2);
    EXPECT_GT(out->rect.left(), Printer().PageWidth() / 2);
    EXPECT_TRUE(recording.pages[0].FindText("371")->font.bold());
    EXPECT_TRUE(recording.pages[0].FindText("101")->font.italic());
}

TEST_F(SpecialTeamsPrintTest, ShooterAgainstShooterWithPointsAndTieShots)
{
    TSpecialTeams teams = Sample();
    const QString pdf = dir.Path() + "/liga.pdf";
    // SetUp directed the printer to the recording; it is switched off so that the pages go into
    // the PDF file.
    Printer().SetRecording(nullptr);
    Printer().SetOutputFileName(pdf);
    PrintSpecialTeams(teams);
    // Text taken from a PDF can be broken by extra blanks and line ends, so these are collapsed
    // before searching.
    const QString text = PdfText(pdf).simplified();
    // Home scores 2: Anna wins on the tie shot, 10,2 against 9,9, and Bert has no opponent. Cor is
    // left with 0.
    for (const char* t : {"Thuiswedstrijd", "De Roos", "Gasten", "Bakker, Anna", "10,2", "9,9", "Punten : 2",
                          "Punten : 0", "Totaal : 731", "Gemiddeld : 365,5"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(t))) << t;
    EXPECT_EQ(PdfPageCount(pdf), 1);
}

TEST_F(SpecialTeamsPrintTest, ManyMembersGoOnOverPagesWithTheHeadRepeated)
{
    for (bool liga : {false, true}) {
        SCOPED_TRACE(liga);
        // Both layouts share one recording, so the pages of the first run would otherwise be
        // counted in the second.
        recording.pages.clear();
        TSpecialTeams teams = Sample();
        teams.LigaMethod = liga;
        teams.Home.Members.clear();
        // The totals run from 300 to 344, so the team total is 45 x 300 + 990 = 14490, expected on
        // the last page.
        for (int n = 0; n < 45; ++n)
            teams.Home.Members.push_back(Member(QString("Lid %1").arg(n + 1), 300 + n));
        PrintSpecialTeams(teams);
        ASSERT_GT(recording.PageCount(), 1);
        int members = 0;
        for (int p = 0; p < recording.PageCount(); ++p) {
            const QStringList texts = Texts(p);
            // Skips the print time at index 0 and checks that title and team names return on each
            // page.
            EXPECT_EQ(texts.mid(1, 3), (QStringList{"Thuiswedstrijd", "De Roos", "Gasten"}));
            for (const TCanvasItem& item : recording.pages[size_t(p)].items) {
                // Counted over all pages together, so a member lost or printed twice at a page
                // break shows up in the sum.
                members += item.text.startsWith("Lid ") ? 1 : 0;
                EXPECT_LE(item.rect.bottom(), Printer().PageHeight()) << item.text.toStdString();
            }
        }
        EXPECT_EQ(members, 45);
        EXPECT_TRUE(Texts(recording.PageCount() - 1).contains(liga ? "Totaal : 14490" : "Totaal : 14490"));
    }
}

// ---------------------------------------------------------------- windows

class SpecialTeamsWindowTest : public SpecialTeamsTest {
protected:
    // Stores one club and four shooters: 11 and 12 of club 12 with a card, 21 of club 34 with a
    // card, and 22 of club 12 without one. The picker's row counts below rest on this mix.
    void SetUp() override
    {
        SpecialTeamsTest::SetUp();
        TVer ver;
        ver.SetVerCode("12");
        ver.SetVerNaam("De Roos");
        ver.SetVerPlaats("Ede");
        ver.SaveToTable(QString(), false);
        for (const char* lic : {"11", "12"}) {
            StoreShooter({.lic = lic, .discipline = "LG", .achter = QString("Roos") + lic, .ver = "12"});
            StoreSeriesCard(lic, "LG", SeriesCard(100, 60));
        }
        StoreShooter({.lic = "21", .discipline = "LG", .achter = "Vreemd", .ver = "34"});
        StoreSeriesCard("21", "LG", SeriesCard(90, 60));
        StoreShooter({.lic = "22", .discipline = "LG", .achter = "Zonder", .ver = "12"}); // no card
    }
};

TEST_F(SpecialTeamsWindowTest, ThePickerOffersTheClubsShootersWithShots)
{
    struct Case {
        bool withShots;
        QString club;
        int rows;
    };
    // With shots and no club: 11, 12 and 21. Club 12 with shots: 11 and 12. Without the shots
    // condition 22 joins in, which gives 3 for the club and 4 in all.
    const Case cases[] = {{true, "", 3}, {true, "12", 2}, {false, "12", 3}, {false, "", 4}};
    for (const Case& c : cases) {
        TfrmChooseShooter picker(c.withShots, c.club);
        gui_test::ShowActive(picker);
        EXPECT_EQ(picker.windowTitle(), "Kies schutter");
        EXPECT_EQ(picker.Query().RecordCount(), c.rows) << c.withShots << " " << c.club.toStdString();
        QStringList titles;
        for (int column = 0; column < picker.grdShooters->model()->columnCount(); ++column)
            titles << picker.grdShooters->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(titles.mid(0, 8), (QStringList{"Licentie", "Discipline", "Achternaam", "Voornaam", "Code",
                                                 "Vereniging", "Kl. Pers.", "Kl. Korps"}));
    }
    QString licence, discipline;
    gui_test::ModalScript<TfrmChooseShooter> user([](TfrmChooseShooter& picker) {
        picker.grdShooters->setFocus();
        // typing searches the sorted column and shows what was typed
        QTest::keyClicks(picker.grdShooters, "roos12");
        EXPECT_TRUE(picker.StatusBar1->currentMessage().contains("roos12", Qt::CaseInsensitive))
            << picker.StatusBar1->currentMessage().toStdString();
        // Ends the search before the arrow keys. The search stood on Roos12, so Up and Down return
        // to that row and Return chooses licence 12.
        picker.grdShooters->SetSearchText(QString());
        QTest::keyClick(picker.grdShooters, Qt::Key_Up);
        QTest::keyClick(picker.grdShooters, Qt::Key_Down);
        QTest::keyClick(picker.grdShooters, Qt::Key_Return);
    });
    EXPECT_TRUE(ChooseShooter(licence, discipline, true, "12"));
    EXPECT_EQ(licence, "12");
    EXPECT_EQ(discipline, "LG");
}

TEST_F(SpecialTeamsWindowTest, AddingMembersTypingANameAndKeepingTheFile)
{
    // Must be on disk before the window is made, because the window shows what it loads from this
    // file.
    SaveSpecialTeams(Sample(), SpecialTeamsFileName());
    {
        TfrmSpecialTeams form;
        gui_test::ShowActive(form);
        EXPECT_EQ(form.Home.edTeamName->text(), "De Roos");
        EXPECT_EQ(form.Home.lv->topLevelItemCount(), 2);
        EXPECT_EQ(form.Home.lv->topLevelItem(0)->text(2), "371");
        EXPECT_TRUE(form.rbLigaList->isChecked());
        EXPECT_EQ(form.cbShots->currentText(), "60");
        EXPECT_EQ(form.Teams().Home.VerCode, "      12"); // loading keeps the club
        form.cbShots->setCurrentIndex(0);                  // 20 shots

        // the home team's club filters the picker: the first of its shooters is taken
        gui_test::ModalScript<TfrmChooseShooter> picker([](TfrmChooseShooter& p) {
            // Just Roos11 and Roos12 are offered: Zonder is of the same club but has no card, so
            // this button asks for shooters with shots.
            EXPECT_EQ(p.Query().RecordCount(), 2);
            QTest::keyClick(p.grdShooters, Qt::Key_Return);
        });
        QTest::mouseClick(form.Home.btnAdd, Qt::LeftButton);
        ASSERT_EQ(form.Home.lv->topLevelItemCount(), 3);
        EXPECT_EQ(form.Home.lv->topLevelItem(2)->text(0), "Roos11, Jan");
        // The added member is scored over the 20 shots chosen above: 20 x 10 rings.
        EXPECT_EQ(form.Home.lv->topLevelItem(2)->text(2), "200");

        // a name typed by hand drops the club
        form.Home.edTeamName->setFocus();
        // The text is added behind the loaded name, giving "De Roos B", which is also the name
        // expected in the saved file.
        QTest::keyClicks(form.Home.edTeamName, " B");
        EXPECT_EQ(form.Teams().Home.VerCode, "");
        gui_test::ModalScript<TfrmChooseShooter> unfiltered([](TfrmChooseShooter& p) {
            // Without a club code the shooter of club 34 is offered too, so there are three.
            EXPECT_EQ(p.Query().RecordCount(), 3);
            // Cancelling must add nobody; the list still has three members for the steps below.
            p.reject();
        });
        QTest::mouseClick(form.Home.btnAdd, Qt::LeftButton);
        EXPECT_TRUE(unfiltered.Shown());

        // a selected member moves up, and stays selected
        form.Home.lv->clearSelection();
        form.Home.lv->topLevelItem(2)->setSelected(true);
        QTest::mouseClick(form.Home.btnUp, Qt::LeftButton);
        EXPECT_EQ(form.Home.lv->topLevelItem(1)->text(0), "Roos11, Jan");
        EXPECT_TRUE(form.Home.lv->topLevelItem(1)->isSelected());
        QTest::mouseClick(form.Home.btnDown, Qt::LeftButton);
        EXPECT_EQ(form.Home.lv->topLevelItem(2)->text(0), "Roos11, Jan");
        form.Home.lv->clearSelection();

        // two selected members deleted at once
        form.Home.lv->topLevelItem(0)->setSelected(true);
        // Rows 0 and 2 are chosen on purpose: once one row is gone the others can shift, and the
        // member between them has to survive.
        form.Home.lv->topLevelItem(2)->setSelected(true);
        QTest::mouseClick(form.Home.btnDelete, Qt::LeftButton);
        ASSERT_EQ(form.Home.lv->topLevelItemCount(), 1);
        EXPECT_EQ(form.Home.lv->topLevelItem(0)->text(0), "Claassen, Bert");
        QTest::mouseClick(form.rbSumList, Qt::LeftButton);
        form.close();
    }
    // Read after the window has been closed and destroyed, so this is what it left in the file and
    // not what it held in memory.
    const TSpecialTeams saved = LoadSpecialTeams(SpecialTeamsFileName());
    EXPECT_EQ(saved.Home.TeamName, "De Roos B");
    EXPECT_EQ(saved.Home.VerCode, "");
    EXPECT_EQ(saved.Shots, 20);
    EXPECT_FALSE(saved.LigaMethod);
    ASSERT_EQ(saved.Home.Members.size(), 1u);
    // The changes were all made to the home team, so the away members must come back exactly as
    // first saved.
    EXPECT_EQ(saved.Out.Members, Sample().Out.Members);
}

TEST_F(SpecialTeamsWindowTest, TheClubButtonSetsNameAndCode)
{
    // Replaces the club chooser with one that answers "12" at once, so that no second window
    // opens.
    SpecialTeamsClubPicker().Install([](QString& code, QWidget*) {
        code = "12";
        return true;
    });
    TfrmSpecialTeams form;
    gui_test::ShowActive(form);
    QTest::mouseClick(form.Out.btnClub, Qt::LeftButton);
    EXPECT_EQ(form.Out.edTeamName->text(), "De Roos");
    // The chooser returned a bare "12"; the window looks up the name for it and stores the code
    // padded to eight characters.
    EXPECT_EQ(form.Teams().Out.VerCode, "      12");
    // The installed chooser is shared by the program, so it is taken out again for the tests that
    // follow.
    SpecialTeamsClubPicker().Install({});
}

TEST_F(SpecialTeamsWindowTest, TheMemberWindowClipsItsFields)
{
    TTeamShooterItem item = Member("Bakker, Anna", 371, 10.2, "101");
    gui_test::ModalScript<TfrmSpecialTeamsShooter> user([](TfrmSpecialTeamsShooter& form) {
        EXPECT_EQ(form.windowTitle(), "Team schutter gegevens");
        EXPECT_EQ(form.edTieShot->text(), "10,2");
        form.edSerie[0]->setFocus();
        form.edSerie[0]->selectAll();
        // The letter is refused while typing, but a number above the limit is not: 150 stays until
        // the focus leaves the field.
        QTest::keyClicks(form.edSerie[0], "1a50");
        EXPECT_EQ(form.edSerie[0]->text(), "150");
        form.edSerie[1]->setFocus(); // leaving the field clips it
        EXPECT_EQ(form.edSerie[0]->text(), "100");
        form.edTieShot->setFocus();
        form.edTieShot->selectAll();
        // The first dot turns into a comma and the second separator is refused. The value is still
        // above the limit here and is cut to 10.9 later.
        QTest::keyClicks(form.edTieShot, "11.5.");
        EXPECT_EQ(form.edTieShot->text(), "11,5");
        form.edTotaal->setFocus();
        form.edTotaal->selectAll();
        // No other field is entered after this one, so the total has to be clipped on the way out
        // through the OK button.
        QTest::keyClicks(form.edTotaal, "999");
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
    });
    // The item takes the typed values when the window is accepted, and these are the clipped ones:
    // 150 became 100, 999 became 600 and 11,5 became 10.9.
    EXPECT_TRUE(EditTeamShooter(item));
    EXPECT_EQ(item.Serie[0], 100);
    EXPECT_EQ(item.Total, 600);
    EXPECT_DOUBLE_EQ(item.TieShot, 10.9);
}

} // namespace
