// score.ini: where it is found and what it gives the show.
#include "show/unit_ShowItems.h"

#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Replaces whatever the file held. ASSERT_TRUE needs a function returning void, and when it fails
// it leaves only this helper: the calling test runs on without the file.
void Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Opened without QIODevice::Text, so the bytes, "\r\n" included, land unchanged; f's
    // destructor closes the file before a test reads it.
    f.write(text);
}

} // namespace

TEST(ShowItems, SectionsInTheFileOrder)
{
    EXPECT_EQ(ShowColumnName(scPosition), "Position");
    EXPECT_EQ(ShowColumnName(scVerName), "VerName");
    EXPECT_EQ(ShowColumnName(scSerie1), "Serie1");
    EXPECT_EQ(ShowColumnName(scTeamSerie1), "TeamSerie1");
    // The number counts from 1, so 6 gives "Serie6", not "Serie7".
    EXPECT_EQ(ShowColumnName(SerieColumn(6)), "Serie6");
    EXPECT_EQ(ShowColumnName(TeamSerieColumn(6)), "TeamSerie6");
    EXPECT_EQ(ShowColumnName(scTotal), "Total");
    EXPECT_EQ(ShowColumnName(scTeamTotal), "TeamTotal");
}

TEST(ShowItems, WithoutAFileEveryColumnIsUndrawnAndTheBandsHaveTheirDefaults)
{
    TShowScreenSettings settings;
    // This height and the enabled column below differ from the expected results on purpose: they
    // show that the read resets old values instead of leaving them.
    settings.TextHeight = 50;
    TShowItems items;
    items[scPosition].Enabled = true;
    ReadShowIni(QString(), settings, items);
    EXPECT_EQ(settings.TextHeight, 85);
    EXPECT_EQ(settings.ShowHeaderHeight1, 45);
    EXPECT_EQ(settings.ShowHeaderHeight2, 55);
    EXPECT_EQ(settings.ShowFooterHeight, 25);
    EXPECT_TRUE(settings.ShowSeriesFull);
    EXPECT_TRUE(settings.ShowSeriesAlways);
    for (const TShowItem& item : items)
        EXPECT_FALSE(item.Enabled);
}

TEST(ShowItems, ReadsScreenValuesAndColumns)
{
    TempDir dir;
    // Both switches are 0 because they are true without a file, so a skipped read would show.
    Write(dir.File("score.ini"), "[Screen]\r\nShowSeriesFull=0\r\nShowSeriesAlways=0\r\nTextHeight=70\r\n"
                                 "[ShooterName]\r\nEnabled=1\r\nLeft=100\r\nRight=400\r\nAlign=center\r\n"
                                 "Title=Naam\r\nFontHeight=50\r\n"
                                 "[Total]\r\nEnabled=1\r\nLeft=800\r\nRight=900\r\nAlign=RIGHT\r\n"
                                 "[Serie6]\r\nEnabled=1\r\nAlign=rechts\r\n");
    TShowScreenSettings settings;
    TShowItems items;
    items[SerieColumn(6)].Align = saCenter;
    ReadShowIni(dir.File("score.ini"), settings, items);
    EXPECT_FALSE(settings.ShowSeriesFull);
    EXPECT_FALSE(settings.ShowSeriesAlways);
    EXPECT_EQ(settings.TextHeight, 70);
    // The [Screen] section has no such key, so this value falls back to its default on its own,
    // while TextHeight beside it comes from the file.
    EXPECT_EQ(settings.ShowFooterHeight, 25);
    const TShowItem& name = items[scShooterName];
    EXPECT_TRUE(name.Enabled);
    EXPECT_EQ(name.Left, 100);
    EXPECT_EQ(name.Right, 400);
    EXPECT_EQ(name.Align, saCenter);
    EXPECT_EQ(name.Title, "Naam");
    EXPECT_EQ(name.FontHeight, 50);
    // Written as RIGHT in the file, while center is in lower case: the case of an alignment does
    // not matter.
    EXPECT_EQ(items[scTotal].Align, saRight);
    // an unknown alignment keeps the one the column had
    EXPECT_EQ(items[SerieColumn(6)].Align, saCenter);
    // no Position section: the position column is not drawn
    EXPECT_FALSE(items[scPosition].Enabled);
}

TEST(ShowItems, TheSettingsFileIsFoundWhateverItsCase)
{
    TempDir dir;
    const QString program = dir.File("program");
    // Opening a file for writing does not create its folder, so it must exist before Write.
    QDir().mkpath(program);
    EXPECT_TRUE(FindScoreIni(QString(), program).isEmpty());
    Write(program + "/Score.ini", "[Screen]\r\n");
    EXPECT_EQ(FindScoreIni(QString(), program), program + "/Score.ini");
    Write(program + "/score.ini", "[Screen]\r\n");
    // Where the file system tells case apart, both spellings now exist and the lower-case one
    // wins.
    EXPECT_EQ(FindScoreIni(QString(), program), program + "/score.ini");
    // a named file that exists is read instead
    Write(dir.File("eigen.ini"), "[Screen]\r\n");
    EXPECT_EQ(FindScoreIni(dir.File("eigen.ini"), program), dir.File("eigen.ini"));
    // weg.ini was never written, so the search falls back to the program folder.
    EXPECT_EQ(FindScoreIni(dir.File("weg.ini"), program), program + "/score.ini");
}
