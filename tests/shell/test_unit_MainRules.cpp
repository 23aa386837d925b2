// The rules of ZQ's start-up and main window that need no screen.
#include "shell/unit_MainRules.h"

#include "platform/settings/IniFiles.h"
#include "platform/settings/Registry.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace MainRules;

// A switch is kept when it starts with a dash or slash and has at least one more character. It
// comes back without that prefix, in upper case and in the order given, so "/reset" gives RESET,
// while "reset" and a bare "-" are dropped.
TEST(MainRules, SwitchesNeedADashOrSlashAndTwoCharacters) {
    EXPECT_EQ(CommandLineSwitches({"/reset", "-CleanForms", "reset", "-", "/", "x"}),
              (QStringList{"RESET", "CLEANFORMS"}));
    EXPECT_EQ(CommandLineSwitches({"-r"}), QStringList{"R"});
}

TEST(MainRules, ResetErasesTheProgramKeyAndCleanFormsOnlyThePlacements) {
    struct Case {
        QStringList arguments;
        bool defaultKept, formsKept, gridLayoutKept;
    } cases[] = {
        {{"-RESET"}, false, false, true},
        {{"/reset"}, false, false, true},
        {{"/CleanForms"}, true, false, true},
        {{"reset"}, true, true, true},
        {{"-"}, true, true, true},
    };
    for (const Case& c : cases) {
        // Made anew for each case, with the values written again below, so what one case erases
        // cannot decide the outcome of the next.
        TempRegistry registry;
        TRegIniFile zequor("SOFTWARE\\Quenvix\\Zequor");
        zequor.WriteString("Default", "MatchFile", "/m/Config/default.zqc");
        zequor.WriteInteger("Forms\\MainForm", "Width", 900);
        // This key lies outside SOFTWARE\Quenvix\Zequor, so neither switch may reach it:
        // gridLayoutKept is true in every row.
        TRegIniFile grid("SOFTWARE\\Zequor\\frmMain");
        grid.WriteString("dbGrid", "OrderBy", "LICNR");

        // The arguments pass through the parser first, so "reset" without a prefix arrives as an
        // empty list, which must erase nothing.
        HandleSwitches(CommandLineSwitches(c.arguments));

        const QString label = c.arguments.join(' ');
        EXPECT_EQ(zequor.ValueExists("Default", "MatchFile"), c.defaultKept) << label.toStdString();
        EXPECT_EQ(zequor.ValueExists("Forms\\MainForm", "Width"), c.formsKept) << label.toStdString();
        EXPECT_EQ(grid.ValueExists("dbGrid", "OrderBy"), c.gridLayoutKept) << label.toStdString();
    }
}

TEST(MainRules, RefreshSettingsAreUpgradedBelowVersionOnePointOne) {
    struct Case {
        const char* content;
        int expected;
        const char* versionAfter;
        const char* refreshAfter;
    } cases[] = {
        {"", 20000, "1.1", "20000"},                                          // no section at all
        {"[System]\r\nRefreshTime=500\r\n", 20000, "1.1", "20000"},           // version 1.0 by default
        {"[System]\r\nVersion=1.1\r\nRefreshTime=500\r\n", 500, "1.1", "500"}, // kept
        {"[System]\r\nVersion=1,1\r\nRefreshTime=3000\r\n", 3000, "1,1", "3000"},
        {"[System]\r\nVersion=1.1\r\nRefreshTime=veel\r\n", 20000, "1.1", "veel"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const QString ini = dir.File("ZQ.ini");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        // QFile buffers its writes, so the file must be closed before the load reads it by name.
        f.close();
        QString error;
        EXPECT_EQ(LoadRefreshSettings(ini, &error), c.expected) << c.content;
        EXPECT_TRUE(error.isEmpty());
        // Opened after the load to see what it left in the file, which can differ from the value
        // it returned.
        TIniFile after(ini);
        EXPECT_EQ(after.ReadString("System", "Version", ""), c.versionAfter) << c.content;
        EXPECT_EQ(after.ReadString("System", "RefreshTime", ""), c.refreshAfter) << c.content;
    }
}

TEST(MainRules, AnUnwritableSettingsFileStartsWithTheDefaultsAndAMessage) {
    TempDir dir;
    QString error;
    // a folder in the place of the file can be neither read nor written
    const QString ini = dir.File("ZQ.ini");
    ASSERT_TRUE(QDir().mkpath(ini));
    EXPECT_EQ(LoadRefreshSettings(ini, &error), 20000);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ReadShowSplash(ini));
}

// The limit itself is excluded: 1000 leaves the timer off and 1001 runs it.
TEST(MainRules, TheRefreshTimerRunsOnlyAboveOneSecond) {
    EXPECT_FALSE(RefreshTimerRuns(-5));
    EXPECT_FALSE(RefreshTimerRuns(0));
    EXPECT_FALSE(RefreshTimerRuns(1000));
    EXPECT_TRUE(RefreshTimerRuns(1001));
}

// The arguments are the printers, the default, the stored name and the current one. A stored name
// must match including case; otherwise the current printer stays.
TEST(MainRules, PrinterChoice) {
    const QStringList printers{"Kantoor", "Zaal", "PDF"};
    EXPECT_EQ(ChoosePrinter(printers, "Zaal", "", "Kantoor"), "Zaal");       // nothing stored: the default
    EXPECT_EQ(ChoosePrinter({}, "", "", "huidig"), "huidig");                 // no printers at all
    EXPECT_EQ(ChoosePrinter(printers, "Zaal", "PDF", "Kantoor"), "PDF");      // exact name
    EXPECT_EQ(ChoosePrinter(printers, "Zaal", "pdf", "Kantoor"), "Kantoor");  // not exactly: unchanged
    EXPECT_EQ(ChoosePrinter(printers, "Zaal", "Weg", "Kantoor"), "Kantoor");
}

// With the first flag true, the second chooses between saving and clearing the default.
TEST(MainRules, CloseRecordsTheMatchOnlyWhenLoaded) {
    EXPECT_EQ(CloseDecision(true, true), TCloseRecord::SaveAsDefault);
    EXPECT_EQ(CloseDecision(true, false), TCloseRecord::ClearDefault);
    EXPECT_EQ(CloseDecision(false, false), TCloseRecord::Nothing);
}

// A refused key leaves the text as it was. Backspace counts as taken even when there is nothing
// left to remove, and the accented letter 0xE9 is refused although plain letters pass.
TEST(MainRules, TypeAheadTakesOnlyItsCharacters) {
    struct Case {
        const char* before;
        QChar key;
        bool taken;
        const char* after;
    } cases[] = {
        {"12", '3', true, "123"},   {"", 'a', true, "a"},      {"ab", 'Z', true, "abZ"},
        {"x", ' ', true, "x "},     {"x", '-', true, "x-"},    {"x", '.', true, "x."},
        {"x", '_', true, "x_"},     {"123", '\b', true, "12"}, {"1", '\b', true, ""},
        {"", '\b', true, ""},       {"12", '*', false, "12"},  {"12", QChar(0xE9), false, "12"},
        {"12", '\r', false, "12"},
    };
    for (const Case& c : cases) {
        // The key is applied to this string in place, so the result and the text are checked
        // separately.
        QString text = c.before;
        EXPECT_EQ(ApplyTypeAheadKey(text, c.key), c.taken) << c.before << " + " << int(c.key.unicode());
        EXPECT_EQ(text, c.after) << c.before << " + " << int(c.key.unicode());
    }
}

