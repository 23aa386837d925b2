/*
 * Runs TIniFile against real files in a temporary folder and compares both the values it reads and
 * the exact bytes it leaves behind. A case either lays down raw bytes with WriteBytes or lets the
 * first write create the file, and ReadBytes then looks at the result without going through the
 * class. That works straight after a write because a write goes to the file at once, unless
 * HoldWrites is in force; then the file stays as it was until UpdateFile. Number texts also depend
 * on the decimal separator in rtl::Formats(), which the class consults without being handed it.
 */
#include "platform/settings/IniFiles.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The ASSERT leaves just this helper: when the file cannot be opened the test is marked as failed,
// but the caller goes on. WriteOnly empties an existing file first, and the bytes are on disk at
// return because the QFile closes as it goes out of scope.
void WriteBytes(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a check that
// something was not created needs QFile::exists. No text mode is used, so CR LF arrives here as
// two bytes.
QByteArray ReadBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(IniFile, ReadsKeysInOrderIgnoringCaseAndValuesAsWritten) {
    TempDir dir;
    const QString name = dir.File(QStringLiteral("ZQ.ini"));
    WriteBytes(name, "; settings\r\n"
                     "[System]\r\n"
                     "ShowSplash=1\r\n"
                     "  RefreshTime  =   500\r\n"
                     "Quoted=\"a b\"  \r\n"
                     "Path=C:\\Data\\match=1;x\r\n"
                     "Empty=\r\n"
                     "no equals sign here\r\n"
                     ";Commented=1\r\n"
                     "ShowSplash=0\r\n"
                     "\r\n"
                     "[Database]\r\n"
                     "DataDirectory=/srv/data\r\n"
                     "[system]\r\n"
                     "Version=ignored, the first section counts\r\n");
    TIniFile ini(name);
    // A name is listed once, at its first place: the later ShowSplash=0 adds nothing. The line
    // without an equals sign and the one behind a semicolon are no keys at all.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("SYSTEM")),
              (QStringList{"ShowSplash", "RefreshTime", "Quoted", "Path", "Empty"}));
    // The second header, [system], differs from the first in case alone and so is not listed
    // again; its Version key cannot be reached, as the table below shows.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"System", "Database"}));

    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"system", "showsplash", "1"},       // the first key of a name counts
        {"System", "REFRESHTIME", "500"},    // blanks around the key and after '=' go
        {"System", "Quoted", "\"a b\"  "},   // quotes and trailing blanks stay
        {"System", "Path", "C:\\Data\\match=1;x"},
        {"System", "Empty", ""},
        {"System", "Commented", "<default>"},
        {"System", "Version", "<default>"},
        {"DATABASE", "datadirectory", "/srv/data"},
        {"Nothing", "ShowSplash", "<default>"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message, since the rows all fail on the same line.
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("<default>")),
                  QString::fromLatin1(c.expected));
    }
    // The lines are put together again from name and value, not copied: "  RefreshTime  =   500"
    // comes back as "RefreshTime=500", while the two blanks after the closing quote are part of
    // the value and stay.
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("system")),
              (QStringList{"ShowSplash=1", "RefreshTime=500", "Quoted=\"a b\"  ", "Path=C:\\Data\\match=1;x", "Empty="}));
    // A key with an empty value exists. ReadString with an empty default could not tell it from a
    // missing key.
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("system"), QStringLiteral("EMPTY")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("system"), QStringLiteral("Commented")));
}

TEST(IniFile, FirstWriteCreatesTheFileWithCrLf) {
    TempDir dir;
    const QString name = dir.File(QStringLiteral("PrintResults.ini"));
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("A")));
    EXPECT_FALSE(QFile::exists(name)); // reading creates nothing

    // This write has to make the file, the section header and the key in one go.
    ini.WriteString(QStringLiteral("Layout"), QStringLiteral("Title"), QStringLiteral("Uitslag"));
    EXPECT_EQ(ReadBytes(name), QByteArray("[Layout]\r\nTitle=Uitslag\r\n"));
    // The section is found whatever its case and keeps the spelling of its first header. The next
    // write replaces Title on its own line, so it stays ahead of Font though it was written later,
    // and a section not yet there goes at the end.
    ini.WriteString(QStringLiteral("layout"), QStringLiteral("Font"), QStringLiteral("Arial"));
    ini.WriteString(QStringLiteral("LAYOUT"), QStringLiteral("TITLE"), QStringLiteral("Einduitslag"));
    ini.WriteString(QStringLiteral("Other"), QStringLiteral("X"), QStringLiteral("1"));
    EXPECT_EQ(ReadBytes(name),
              QByteArray("[Layout]\r\nTitle=Einduitslag\r\nFont=Arial\r\n[Other]\r\nX=1\r\n"));
}

TEST(IniFile, WritingKeepsEveryOtherLine) {
    TempDir dir;
    const QString name = dir.File(QStringLiteral("SpecialTeams.ini"));
    // The line ends are bare LF here on purpose: the first write turns them into CR LF throughout
    // the file, also on lines it does not touch.
    WriteBytes(name, "; teams\n[Team1]\nName=Noord\n; a note\n\n[Team2]\nName=Zuid\n");
    TIniFile ini(name);
    ini.WriteString(QStringLiteral("Team1"), QStringLiteral("Count"), QStringLiteral("3"));
    ini.WriteString(QStringLiteral("Team2"), QStringLiteral("name"), QStringLiteral("Zuid-Oost"));
    // Count=3 lands after the last line of Team1 that is not blank, so the note stays above it and
    // the empty line still parts the two sections. Writing "name" changes the value but leaves the
    // key spelled "Name".
    EXPECT_EQ(ReadBytes(name), QByteArray("; teams\r\n[Team1]\r\nName=Noord\r\n; a note\r\nCount=3\r\n\r\n"
                                          "[Team2]\r\nName=Zuid-Oost\r\n"));
    // a value never breaks its line
    ini.WriteString(QStringLiteral("Team2"), QStringLiteral("Note"), QStringLiteral("a\r\nb\nc"));
    // CR LF counts as one break and gives one blank, as a lone LF does: "a\r\nb\nc" becomes "a b
    // c". Were a break kept, "b" would start a line of its own and be lost to the value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Team2"), QStringLiteral("Note"), QString()), QStringLiteral("a b c"));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Team2")), (QStringList{"Name", "Note"}));
}

TEST(IniFile, IntegersAndBooleans) {
    TempDir dir;
    const QString name = dir.File(QStringLiteral("finale.ini"));
    TIniFile ini(name);
    struct Case {
        const char* raw;
        qint32 integer; // read with default -99
        bool boolean;   // read with default false
    };
    // Hexadecimal texts may fill all 32 bits, so $FFFFFFFF is -1 as a signed number, while the
    // decimal 2147483648 is one past the largest value and gives the default. The smallest value
    // is spelled -2147483647 - 1 because the literal 2147483648 does not fit an int before the
    // minus is applied.
    const Case cases[] = {
        {"42", 42, true},          {" 42 ", 42, true},        {"-7", -7, true},
        {"0", 0, false},           {"1", 1, true},            {"$1F", 31, true},
        {"0x1f", 31, true},        {"$FFFFFFFF", -1, true},   {"2147483647", 2147483647, true},
        {"-2147483648", -2147483647 - 1, true},               {"2147483648", -99, true},
        {"abc", -99, true},        {"", -99, true},           {"12abc", -99, true},
        {"True", -99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        // The same key is overwritten in each round, so one file serves the whole table.
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("Value"), QString::fromLatin1(c.raw));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("Value"), -99), c.integer);
        // unreadable texts give the default, which is -99 (true) above and false here
        const bool expected = c.integer == -99 ? false : c.boolean;
        // A boolean is read as a number: 42 and -7 are true and 0 is false. The word "True" is no
        // number, so the default comes back for it.
        EXPECT_EQ(ini.ReadBool(QStringLiteral("Config"), QStringLiteral("Value"), false), expected);
    }
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Config"), QStringLiteral("Missing"), true));

    ini.WriteBool(QStringLiteral("Config"), QStringLiteral("On"), true);
    ini.WriteBool(QStringLiteral("Config"), QStringLiteral("Off"), false);
    ini.WriteInteger(QStringLiteral("Config"), QStringLiteral("Count"), -12);
    // Booleans are stored as the digits 1 and 0, which is why ReadInteger and ReadBool can share a
    // key.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("On"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Off"), QString()), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Count"), QString()), QStringLiteral("-12"));
    // Each default is the opposite of the stored value, so a read that fell back on its default
    // would fail here.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Config"), QStringLiteral("On"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Config"), QStringLiteral("Off"), true));
}

TEST(IniFile, FloatsFollowTheDecimalSeparator) {
    TempDir dir;
    // Stands ahead of the first change to rtl::Formats(), because that setting is not tied to this
    // test or to the TIniFile made below.
    rtl::FormatSettingsGuard guard;
    TIniFile ini(dir.File(QStringLiteral("finale.ini")));
    rtl::Formats().DecimalSeparator = QLatin1Char(',');
    ini.WriteFloat(QStringLiteral("Config"), QStringLiteral("Limit"), 10.5);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Limit"), QString()), QStringLiteral("10,5"));
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Config"), QStringLiteral("Limit"), 0), 10.5);
    // with another separator in force the text no longer reads: the default comes back
    rtl::Formats().DecimalSeparator = QLatin1Char('.');
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Config"), QStringLiteral("Limit"), -1), -1);
    ini.WriteString(QStringLiteral("Config"), QStringLiteral("Empty"), QString());
    // The key is there but its text is empty, which is no number: the default comes back just as
    // for a key that is missing.
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Config"), QStringLiteral("Empty"), 2.5), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(QStringLiteral("Config"), QStringLiteral("Missing"), 2.5), 2.5);
    ini.WriteFloat(QStringLiteral("Config"), QStringLiteral("Third"), 0.1 + 0.2);
    // The sum is 0.30000000000000004 as a double; the text is rounded to fewer digits, so such
    // noise does not reach the file.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Third"), QString()), QStringLiteral("0.3"));
}

TEST(IniFile, WindowsAnsiWrittenUtf8Read) {
    TempDir dir;
    const QString written = dir.File(QStringLiteral("a.ini"));
    TIniFile ini(written);
    ini.WriteString(QStringLiteral("Sectie"), QStringLiteral("Naam"), QStringLiteral("Zoë € 5"));
    // In Windows-1252 ë is the single byte EB and the euro sign the single byte 80.
    EXPECT_EQ(ReadBytes(written), QByteArray("[Sectie]\r\nNaam=Zo\xEB \x80 5\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Sectie"), QStringLiteral("Naam"), QString()), QStringLiteral("Zoë € 5"));

    const QByteArray utf8 = QStringLiteral("[Sectie]\nNaam=Zoë € 5\n").toUtf8();
    // The second round puts a byte order mark in front. It must be dropped before the first line
    // is looked at, or that line would not start with a bracket and the section would not be
    // found.
    for (const QByteArray& bytes : {utf8, QByteArray("\xEF\xBB\xBF") + utf8}) {
        const QString name = dir.File(QStringLiteral("u.ini"));
        WriteBytes(name, bytes);
        TIniFile u(name);
        EXPECT_EQ(u.ReadSections(), QStringList{"Sectie"});
        EXPECT_EQ(u.ReadString(QStringLiteral("sectie"), QStringLiteral("naam"), QString()), QStringLiteral("Zoë € 5"));
    }
}

TEST(IniFile, WhatIsWrittenReadsBackAsWritten) {
    // The reader takes a file that is valid UTF-8 as UTF-8: a text whose
    // Windows-1252 bytes happen to be valid UTF-8 ("Ã©" is C3 A9) is
    // written as UTF-8 then, and every other text stays Windows-1252.
    struct TCase {
        QString value;
        QByteArray bytes; // of the line "Naam=..."
    };
    // Worked out for the first row: its Windows-1252 bytes C3 A9 would read back as "é", so it is
    // written as UTF-8, where Ã is C3 83 and © is C2 A9. In the third row the closing E9 has no
    // bytes following it as UTF-8 demands, so the text cannot be mistaken and stays one byte a
    // character.
    const TCase cases[] = {
        {QStringLiteral("Ã©"), QByteArray("Naam=\xC3\x83\xC2\xA9")},
        {QStringLiteral("CafÃ© Ã¼"), QByteArray("Naam=Caf\xC3\x83\xC2\xA9 \xC3\x83\xC2\xBC")},
        {QStringLiteral("Ã©xé"), QByteArray("Naam=\xC3\xA9x\xE9")}, // not valid UTF-8 as a whole
        {QStringLiteral("Zoë €"), QByteArray("Naam=Zo\xEB \x80")},
        {QStringLiteral("plain"), QByteArray("Naam=plain")},
    };
    TempDir dir;
    for (const TCase& c : cases) {
        const QString name = dir.File(QStringLiteral("a.ini"));
        // Starts each round without a file, so the encoding seen below is chosen for this value
        // alone.
        QFile::remove(name);
        TIniFile ini(name);
        ini.WriteString(QStringLiteral("Sectie"), QStringLiteral("Naam"), c.value);
        EXPECT_EQ(ReadBytes(name), QByteArray("[Sectie]\r\n") + c.bytes + "\r\n") << c.value.toStdString();
        // A new object does the reading, so the value has to come from the file and not from
        // anything the writer might still hold.
        EXPECT_EQ(TIniFile(name).ReadString(QStringLiteral("Sectie"), QStringLiteral("Naam"), QString()), c.value);
    }
    // a file the older programs wrote in Windows-1252 still reads as such
    const QString older = dir.File(QStringLiteral("older.ini"));
    // E9 followed by a blank is not valid UTF-8, and that sends the reader to Windows-1252.
    WriteBytes(older, "[Sectie]\r\nNaam=Caf\xE9 \x80\r\n");
    EXPECT_EQ(TIniFile(older).ReadString(QStringLiteral("Sectie"), QStringLiteral("Naam"), QString()),
              QStringLiteral("Café €"));
}

TEST(IniFile, TextWindowsAnsiCannotHoldIsWrittenAsUtf8) {
    // Writing one value must not cost another line a character: a file that
    // holds one Windows-1252 has no byte for is written whole as UTF-8.
    TempDir dir;
    const QString name = dir.File(QStringLiteral("a.ini"));
    // Ł, ź and ń have no byte in Windows-1252, nor has U+FEFF, which sits inside a section name
    // here: away from the start of the file it is an ordinary character and must be kept.
    WriteBytes(name, QStringLiteral("[Łódź]\nNaam=Gdańsk\n[Com\uFEFFts]\nCOM1=x\n").toUtf8());
    TIniFile ini(name);
    ini.WriteString(QStringLiteral("Com\uFEFFts"), QStringLiteral("COM2"), QStringLiteral("y"));
    // The write above went to the other section. This value was merely carried along, and would
    // have lost its ń in a file written as Windows-1252.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Łódź"), QStringLiteral("Naam"), QString()), QStringLiteral("Gdańsk"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Com\uFEFFts"), QStringLiteral("COM2"), QString()), QStringLiteral("y"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Łódź"), QStringLiteral("Com\uFEFFts")}));
    ini.WriteString(QStringLiteral("Nieuw"), QStringLiteral("Tekst"), QStringLiteral("ő"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Nieuw"), QStringLiteral("Tekst"), QString()), QStringLiteral("ő"));
}

TEST(IniFile, EraseSectionAndDeleteKey) {
    TempDir dir;
    const QString name = dir.File(QStringLiteral("ExportFields.ini"));
    WriteBytes(name, "[Keep]\r\nA=1\r\n[Gone]\r\nB=2\r\nC=3\r\n\r\n[Keep2]\r\nD=4\r\n[gone]\r\nE=5\r\n");
    TIniFile ini(name);
    // Both [Gone] and the later [gone] go, with the blank line between sections. Reading uses the
    // first section of a name, so if the second were left behind, its E=5 would come to light
    // after the erase.
    ini.EraseSection(QStringLiteral("GONE"));
    EXPECT_EQ(ReadBytes(name), QByteArray("[Keep]\r\nA=1\r\n[Keep2]\r\nD=4\r\n"));
    ini.DeleteKey(QStringLiteral("keep"), QStringLiteral("a"));
    EXPECT_EQ(ReadBytes(name), QByteArray("[Keep]\r\n[Keep2]\r\nD=4\r\n"));
    // The header line is still in the file, as the bytes above show: a section exists for the
    // reader when it has at least one key.
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Keep"))); // no keys left
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("keep2")));
    ini.DeleteKey(QStringLiteral("Keep2"), QStringLiteral("Nothing")); // nothing to do
    ini.EraseSection(QStringLiteral("Nothing"));
    EXPECT_EQ(ReadBytes(name), QByteArray("[Keep]\r\n[Keep2]\r\nD=4\r\n"));
}

TEST(IniFile, UnwritableFileRaises) {
    TempDir dir;
    // The folder does not exist and is not made, so the file cannot be created. The constructor
    // accepts that; the write is what raises.
    TIniFile ini(dir.File(QStringLiteral("missing-folder/x.ini")));
    try {
        ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
        // Without this line a write that raised nothing would let the test pass.
        ADD_FAILURE() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to %1").arg(ini.FileName()));
    }
}

TEST(IniFile, HeldWritesReachTheFileOnlyAtUpdateFile) {
    TempDir dir;
    const QString name = dir.File(QStringLiteral("PrintResults.ini"));
    WriteBytes(name, "; layout\n[Page]\nMarginLeft=30\n");
    TIniFile ini(name);
    ini.HoldWrites();
    ini.WriteInteger(QStringLiteral("Page"), QStringLiteral("MarginLeft"), 24);
    ini.WriteBool(QStringLiteral("Position"), QStringLiteral("Enabled"), true);
    // the held copy answers reads; the file is as it was
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Page"), QStringLiteral("MarginLeft"), 0), 24);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Position"), QStringLiteral("Enabled"), false));
    // Even the line ends are still LF: the change to CR LF waits for UpdateFile like the values
    // do.
    EXPECT_EQ(ReadBytes(name), QByteArray("; layout\n[Page]\nMarginLeft=30\n"));
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(name), QByteArray("; layout\r\n[Page]\r\nMarginLeft=24\r\n[Position]\r\nEnabled=1\r\n"));
    // after UpdateFile every write goes to the file at once again
    ini.WriteString(QStringLiteral("Page"), QStringLiteral("MarginTop"), QStringLiteral("16"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Page"), QStringLiteral("MarginTop"), QString()), QStringLiteral("16"));
    EXPECT_TRUE(ReadBytes(name).contains("MarginTop=16\r\n"));

    // a held file that fails to be written raises at UpdateFile, and holds no more
    TIniFile lost(dir.File(QStringLiteral("missing-folder/x.ini")));
    lost.HoldWrites();
    // Does not raise, although the same write without a hold would: nothing touches the disk yet.
    lost.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
    EXPECT_THROW(lost.UpdateFile(), EIniFileException);
    // The default comes back, so the held value is gone after the failure. A caller that wants to
    // try again has to write its values anew.
    EXPECT_EQ(lost.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("-")), QStringLiteral("-"));
}
