// The export options: the element defaults, the layout file (its order, the
// defaults of missing keys, a bad colour ending the reading) and the style
// sheet the HTML export writes from them.
#include "exchange/unit_SaveResultsOptions.h"

#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Checks the export options against real files: each test fills an options object in memory, then
// compares its getters, the saved layout file or the written style sheet with literal values. The
// fixture redirects the program folder to a temporary one, so saving, loading and style sheet
// writing all meet at one SaveResults.ini that no other test shares. A test plants that file with
// WriteIni before loading, or reads it back as raw text after saving. Style sheets are read the
// same way and cut into classes by ClassLines.
class SaveResultsOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder has to exist first, because opening a QFile for writing creates the file but
        // not its parent folder.
        QDir().mkpath(dir.File("program"));
        rtl::SetBesideProgramFolderForTests(dir.File("program"));
    }
    // The folder set in SetUp is kept outside the fixture, so it is replaced here, before dir is
    // destroyed; otherwise it would still point at this test's folder after the test ends.
    void TearDown() override { rtl::SetBesideProgramFolderForTests(QString()); }

    QString IniPath() const { return dir.File("program/SaveResults.ini"); }
    // Replaces the whole layout file. The QFile closes at the end of this method, so the bytes are
    // on disk before a test calls LoadFromIni. The assertion inside leaves only this helper: a
    // failed open marks the test as failed but the test body goes on.
    void WriteIni(const QByteArray& text)
    {
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Opens without text mode, so line ends stay as "\r\n" and can be compared exactly. A file
    // that cannot be opened reads as empty text, which makes the comparisons after it fail instead
    // of crash.
    static QString Read(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // The lines of one class of a style sheet, "}" included.
    static QStringList ClassLines(const QString& css, const QString& name)
    {
        const QStringList lines = css.split(QStringLiteral("\r\n"));
        // Matches a whole line, so "n" finds ".n{" but neither ".pn{" nor ".tn{".
        const qsizetype at = lines.indexOf(QLatin1Char('.') + name + QLatin1Char('{'));
        if (at < 0)
            return {};
        QStringList block;
        // The block starts at the class line itself and stops after the first "}". If there is
        // none, it runs to the end of the sheet, so a comparison with the expected lines shows the
        // missing brace.
        for (qsizetype i = at; i < lines.size(); ++i) {
            block << lines[i];
            if (lines[i] == QLatin1String("}"))
                break;
        }
        return block;
    }

    TempDir dir;
};

// Nothing is loaded here, so these are the values of the constructor alone. They differ from what
// loading gives for missing keys: cell spacing is 3 here, but 4 after reading a file without that
// key.
TEST_F(SaveResultsOptionsTest, ANewObjectHasTheTableOfDefaults)
{
    TSaveResultsOptions o;
    EXPECT_TRUE(o.SeriesFull());
    EXPECT_TRUE(o.SeriesAlways());
    EXPECT_EQ(o.CellPadding(), 1);
    EXPECT_EQ(o.CellSpacing(), 3);
    EXPECT_EQ(o.TableBorder(), 0);
    EXPECT_EQ(HtmlColorText(o.BodyColor()), "FFFFB0");
    EXPECT_EQ(HtmlColorText(o.TableColor()), "FFFFB0");

    struct Row {
        int element;
        const char* section;
        const char* text;
        int charSize;
        TSaveAlign align;
        int width;
        // The three class names are joined by single spaces, so an element without classes is
        // written as two spaces: three empty names with a space between each.
        const char* classes; // title winner plain
    };
    // Series and shots are reached by adding to the first of their run: seSerie1 + 5 is the sixth
    // series and seFinalShot1 + 9 the tenth shot. These sums depend on the element numbers in a
    // run being consecutive and in order.
    const Row rows[] = {
        {sePosition, "Position", "Nr", 3, TSaveAlign::Right, 20, "pt pr pn"},
        {seShooterName, "ShooterName", "Naam", 20, TSaveAlign::Left, 150, "nt nr n"},
        {seLicence, "Licence", "Licentie", 8, TSaveAlign::Right, 100, "lt lr l"},
        {seVerName, "VerName", "Vereniging", 35, TSaveAlign::Left, 275, "vt vr v"},
        {seSerie1, "Serie1", "eerste", 5, TSaveAlign::Right, 30, "s1t s1r s1"},
        {seSerie1 + 2, "Serie3", "", 5, TSaveAlign::Right, 30, "s3t s3r s3"},
        {seSerie1 + 5, "Serie6", "laatste", 5, TSaveAlign::Right, 30, "s6t s6r s6"},
        {seTotal, "Total", "Totaal", 6, TSaveAlign::Right, 50, "tt tr t"},
        {seTeamName, "TeamName", "Korps", 40, TSaveAlign::Left, 350, "tnt tnr tn"},
        {seTeamNames, "TeamNames", "Namen", 30, TSaveAlign::Left, 300, "tnamest tnamesr tnames"},
        {seTeamNr, "TeamNr", "", 8, TSaveAlign::Left, 50, "tnumbert tnumberr tnumber"},
        {seTeamSerie1 + 5, "TeamSerie6", "laatste", 5, TSaveAlign::Right, 30, "ts6t ts6r ts6"},
        {seTeamTotal, "TeamTotal", "Totaal", 6, TSaveAlign::Right, 80, "ttott ttotr ttot"},
        {seTeamTotals, "TeamTotals", "Totalen", 8, TSaveAlign::Right, 100, "ttotalst ttotalsr ttotals"},
        {seFinalShot1 + 9, "FinalShot10", "", 5, TSaveAlign::Right, 45, "fs10t fs10r fs10"},
        {seFinalTotal, "FinalTotal", "", 6, TSaveAlign::Right, 80, "ftott ftotr ftot"},
        {sePreTotal, "PreTotal", "", 6, TSaveAlign::Right, 80, "pretott pretotr pretot"},
        {seFieldNames, "FieldNames", "", 2, TSaveAlign::Left, 50, "  "},
        {seResults, "Results", "", 2, TSaveAlign::Left, 50, "  "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.section);
        const TSaveResultsItem& item = o.Item(r.element);
        EXPECT_EQ(SaveElementSection(r.element), r.section);
        EXPECT_EQ(item.Text(), QString::fromUtf8(r.text));
        EXPECT_EQ(item.CharSize(), r.charSize);
        EXPECT_EQ(item.Align(), r.align);
        EXPECT_EQ(item.HTMLWidth(), r.width);
        EXPECT_FALSE(item.Enabled());
        EXPECT_EQ(item.IsField(), r.element < seFieldCount);
        const TSaveElementClasses c = SaveElementClasses(r.element);
        EXPECT_EQ(c.title + ' ' + c.winner + ' ' + c.plain, r.classes);
    }
    EXPECT_EQ(o.Item(seVerName).Font().Name(), "Times New Roman");
    EXPECT_EQ(o.Item(seFinalShot1).Font().Size(), 8);
    EXPECT_EQ(o.Item(seTotal).Font().Name(), "Arial");
    EXPECT_EQ(o.Item(seTotal).Font().Size(), 10);
    EXPECT_EQ(o.Item(seTotal).Font().Style(), 0);

    // 29 elements have a caption, in the editor's order
    EXPECT_EQ(SaveElementCaption(EditorElements().front()), "Positie");
    EXPECT_EQ(SaveElementCaption(EditorElements()[10]), "Totaal - schutter");
    EXPECT_EQ(SaveElementCaption(EditorElements().back()), "Overige resultaten");
    EXPECT_EQ(SaveElementCaption(seFinalShot1), "");
}

// Two ways of sharing a font are caught: renaming the source's font after Assign would show
// through in the target, and leaving the inner scope destroys the source before the target is
// read.
TEST_F(SaveResultsOptionsTest, AssignCopiesTheFontSoTheCopyOutlivesItsSource)
{
    TSaveResultsItem target;
    {
        TSaveResultsItem source(QStringLiteral("Naam"));
        source.SetCharSize(12);
        source.SetAlign(TSaveAlign::Center);
        source.SetEnabled(true);
        source.SetHTMLWidth(77);
        source.Font().SetName(QStringLiteral("Courier New"));
        source.Font().SetStyle(fsBold);
        target.Assign(source);
        source.Font().SetName(QStringLiteral("Changed"));
    }
    EXPECT_EQ(target.Font().Name(), "Courier New");
    EXPECT_EQ(target.Font().Style(), fsBold);
    EXPECT_EQ(target.Text(), "Naam");
    EXPECT_EQ(target.CharSize(), 12);
    EXPECT_EQ(target.Align(), TSaveAlign::Center);
    EXPECT_EQ(target.HTMLWidth(), 77);
}

// Out-of-range sizes go to the nearest limit and do not wrap: 300 cut to its low byte would have
// become 44, and -4 would have become 252.
TEST_F(SaveResultsOptionsTest, CharSizeIsClampedToAByte)
{
    TSaveResultsItem item;
    for (auto [given, kept] : {std::pair{300, 255}, {255, 255}, {-4, 0}, {7, 7}}) {
        item.SetCharSize(given);
        EXPECT_EQ(item.CharSize(), kept) << given;
    }
}

TEST_F(SaveResultsOptionsTest, ColoursAreRedFirstUpperCaseAndMaskedTo24Bits)
{
    EXPECT_EQ(HtmlColorText(0x0000FF), "FF0000");       // red (BGR inside)
    // The lowest byte is red: 0xB0FFAB holds AB as red, FF as green and B0 as blue, and the text
    // puts them in that order.
    EXPECT_EQ(HtmlColorText(0xB0FFAB), "ABFFB0");
    EXPECT_EQ(HtmlColorText(clWindow), "FFFFFF");       // a system colour resolved
    EXPECT_EQ(HtmlColorFromText("ABCDEF"), TColor(0xEFCDAB));
    EXPECT_EQ(HtmlColorFromText("abcdef"), TColor(0xEFCDAB));
    EXPECT_EQ(HtmlColorFromText("12ABCDEF"), TColor(0xEFCDAB)); // only the low 24 bits
    // Text that is not hexadecimal throws; there is no fallback colour. A caller reading colours
    // from a file has to handle this.
    EXPECT_THROW(HtmlColorFromText("GGHHII"), EConvertError);
}

// The changed values differ from those of a new object, so a load that read nothing would be
// noticed. The text on disk is checked between saving and loading, because a wrong section order
// could still survive a round trip.
TEST_F(SaveResultsOptionsTest, TheLayoutFileRoundTripsInItsOrder)
{
    TSaveResultsOptions o;
    o.SetSeriesFull(false);
    o.SetMarginLeft(7);
    o.SetBodyColor(HtmlColorFromText("102030"));
    o.SetCellSpacing(9);
    o.Item(seShooterName).SetEnabled(true);
    o.Item(seShooterName).SetAlign(TSaveAlign::Center);
    o.Item(seShooterName).SetCharSize(25);
    o.Item(seShooterName).Font().SetStyle(fsBold | fsItalic);
    o.Item(seShooterName).Font().SetColor(0x123456);
    o.Item(seTeamSerie1 + 2).SetText(QStringLiteral("derde"));
    o.SaveToIni();

    const QString text = Read(IniPath());
    // Keeps only the lines that begin with "[", which leaves the section headings in file order.
    const QStringList sections = text.split(QStringLiteral("\r\n")).filter(QRegularExpression("^\\["));
    ASSERT_EQ(sections.size(), 43);
    EXPECT_EQ(sections.mid(0, 8), QStringList({"[Standard]", "[Position]", "[ShooterName]", "[Licence]", "[VerName]",
                                                "[Serie1]", "[TeamSerie1]", "[Serie2]"}));
    // With 43 sections, the list from index 39 holds exactly the last four.
    EXPECT_EQ(sections.mid(39), QStringList({"[FieldNames]", "[Results]", "[ResultsWinners]", "[HTML]"}));
    EXPECT_TRUE(text.contains("[ShooterName]\r\nEnabled=1\r\nCharSize=25\r\nAlign=Center\r\nName=Arial\r\n"));
    // A space follows each style word, the last one too, so the value ends in a blank.
    EXPECT_TRUE(text.contains("Style=BOLD ITALIC \r\n"));
    EXPECT_TRUE(text.contains("BodyColor=102030\r\n"));

    TSaveResultsOptions back;
    back.LoadFromIni();
    EXPECT_FALSE(back.SeriesFull());
    // This was never changed, yet it proves the key was written: a missing key would have loaded
    // as false. The cell padding of 1 below proves the same, since its missing key loads as 0.
    EXPECT_TRUE(back.SeriesAlways());
    EXPECT_EQ(back.MarginLeft(), 7);
    EXPECT_EQ(HtmlColorText(back.BodyColor()), "102030");
    EXPECT_EQ(back.CellSpacing(), 9);
    EXPECT_EQ(back.CellPadding(), 1);
    EXPECT_TRUE(back.Item(seShooterName).Enabled());
    EXPECT_EQ(back.Item(seShooterName).Align(), TSaveAlign::Center);
    EXPECT_EQ(back.Item(seShooterName).CharSize(), 25);
    EXPECT_EQ(back.Item(seShooterName).Font().Style(), fsBold | fsItalic);
    EXPECT_EQ(back.Item(seShooterName).Font().Color(), 0x123456);
    EXPECT_EQ(back.Item(seTeamSerie1 + 2).Text(), "derde");
    EXPECT_EQ(back.Item(seVerName).Font().Name(), "Times New Roman");
}

// The planted file has neither a [Standard] nor an [HTML] section, so every general option checked
// here comes from a missing key.
TEST_F(SaveResultsOptionsTest, MissingKeysGiveTheFileDefaultsOrKeepTheValue)
{
    WriteIni("[Total]\r\nEnabled=1\r\n[Licence]\r\nStyle=\r\n");
    TSaveResultsOptions o;
    // Both styles are set before loading so that the two outcomes can be told apart: with no style
    // set, a kept one and a cleared one would both read as 0.
    o.Item(seShooterName).Font().SetStyle(fsItalic);
    o.Item(seLicence).Font().SetStyle(fsBold);
    o.LoadFromIni();
    // the general keys have defaults of their own, unlike the object's
    EXPECT_FALSE(o.SeriesFull());
    EXPECT_FALSE(o.SeriesAlways());
    EXPECT_EQ(o.CellPadding(), 0);
    EXPECT_EQ(o.CellSpacing(), 4);
    EXPECT_EQ(HtmlColorText(o.BodyColor()), "FFFFB0");
    // the elements keep what the file does not say
    EXPECT_TRUE(o.Item(seTotal).Enabled());
    EXPECT_EQ(o.Item(seTotal).CharSize(), 6);
    EXPECT_EQ(o.Item(seShooterName).Font().Style(), fsItalic); // no Style key: kept
    EXPECT_EQ(o.Item(seLicence).Font().Style(), 0);            // an empty Style: cleared
}

TEST_F(SaveResultsOptionsTest, WithoutALayoutFileEveryElementIsWrittenAndAFileWithoutKeysKeepsThemOff)
{
    // a first export, before any layout was saved, writes more than headings
    TSaveResultsOptions first;
    first.LoadFromIni();
    for (int e = 0; e < seElementCount; ++e)
        EXPECT_TRUE(first.Item(e).Enabled()) << e;
    // a layout file that says nothing of an element keeps it as it was: off
    WriteIni("[Standard]\r\nSeriesFull=0\r\n");
    // A fresh object is needed: the first one has every element on by now, and since loading keeps
    // what the file leaves out, it would stay on.
    TSaveResultsOptions saved;
    saved.LoadFromIni();
    EXPECT_FALSE(saved.Item(seShooterName).Enabled());
    EXPECT_FALSE(saved.Item(seTotal).Enabled());
}

// The sections are read in the order general, elements, colours, so the bad TableColor comes after
// values that must survive. LoadFromIni does not pass the conversion error on; if it did, this
// test would fail at the call.
TEST_F(SaveResultsOptionsTest, ABadColourEndsTheReadingAndKeepsWhatWasRead)
{
    WriteIni("[Standard]\r\nSeriesFull=1\r\n[Position]\r\nEnabled=1\r\n"
             "[HTML]\r\nBodyColor=00FF00\r\nTableColor=nonsense\r\nCellPadding=7\r\n");
    TSaveResultsOptions o;
    o.LoadFromIni();
    EXPECT_TRUE(o.SeriesFull());
    EXPECT_TRUE(o.Item(sePosition).Enabled());
    EXPECT_EQ(HtmlColorText(o.BodyColor()), "00FF00");
    EXPECT_EQ(HtmlColorText(o.TableColor()), "FFFFB0"); // the object's, unchanged
    // The value tells the cases apart: 7 would mean the reading went on, and 0 that the default
    // for a missing key was applied.
    EXPECT_EQ(o.CellPadding(), 1);                      // not reached
}

// A title class takes its font from seFieldNames and its alignment from its own element. A winner
// class keeps the element's font family but takes style and colour from seResultsWinners. A plain
// class uses the element's own font.
TEST_F(SaveResultsOptionsTest, TheStyleSheetIsWrittenFromTheOptions)
{
    TSaveResultsOptions o;
    o.SetBodyColor(HtmlColorFromText("AABBCC"));
    o.Item(seHeaderForm).Font().SetName(QStringLiteral("Georgia"));
    o.Item(seHeaderForm).Font().SetSize(14);
    o.Item(seHeaderForm).Font().SetStyle(fsBold);
    o.Item(seHeaderForm).SetAlign(TSaveAlign::Center);
    o.Item(seFieldNames).Font().SetName(QStringLiteral("arial")); // any case gives Verdana
    o.Item(seFieldNames).Font().SetStyle(fsItalic);
    o.Item(seResultsWinners).Font().SetColor(0x0000FF);
    o.Item(seResultsWinners).Font().SetStyle(fsBold);
    const QString file = dir.File("results.css");
    o.WriteStyleSheet(file);
    const QString css = Read(file);

    EXPECT_TRUE(css.startsWith("body{\r\n font-family: Verdana, Arial, Helvetica;\r\n background-color: #AABBCC;\r\n"
                               " font-size: 10pt;\r\n}\r\ntable{\r\n background-color: #FFFFB0;\r\n}\r\n"
                               ".hdv{\r\n font-family: Georgia, Arial, Helvetica ;\r\n font-size: 14pt;\r\n"
                               " font-weight: bold;\r\n color: #000000;\r\n text-align: center;\r\n}\r\n.hk{\r\n"));
    EXPECT_TRUE(css.endsWith("}\r\n"));

    // 4 classes, then 34 title, 34 winner and 34 plain classes in element order
    QStringList names;
    for (const QString& line : css.split("\r\n"))
        if (line.endsWith('{'))
            names << line.chopped(1);
    // That makes 106 names: titles at 4 to 37, winners at 38 to 71 and plain classes at 72 to 105.
    // The index sums below pick the edges of these groups.
    ASSERT_EQ(names.size(), 2 + 2 + 3 * 34);
    EXPECT_EQ(names.mid(0, 6), QStringList({"body", "table", ".hdv", ".hk", ".pt", ".nt"}));
    EXPECT_EQ(names[4 + 33], ".pretott");
    EXPECT_EQ(names[4 + 34], ".pr");
    EXPECT_EQ(names[4 + 68], ".pn");
    EXPECT_EQ(names.last(), ".pretot");

    EXPECT_EQ(ClassLines(css, "vt"), QStringList({".vt{", " font-family: Verdana, Arial, Helvetica;", " font-size: 10pt;",
                                                  " font-style: italic;", " color: #000000;", " text-align: left;", "}"}));
    // Times New Roman and the left alignment come from the club element, bold and red from the
    // winners' font. A family other than Arial also gets a blank before the semicolon.
    EXPECT_EQ(ClassLines(css, "vr"), QStringList({".vr{", " font-family: Times New Roman, Arial, Helvetica ;",
                                                  " font-size: 10pt;", " font-weight: bold;", " color: #FF0000;",
                                                  " text-align: left;", "}"}));
    // A font without bold or italic writes no weight or style line at all, so this block is
    // shorter than the two above.
    EXPECT_EQ(ClassLines(css, "fs1"), QStringList({".fs1{", " font-family: Verdana, Arial, Helvetica;",
                                                   " font-size: 8pt;", " color: #000000;", " text-align: right;", "}"}));
    // writing the sheet saves the options, and leaves their fonts alone
    EXPECT_TRUE(QFile::exists(IniPath()));
    EXPECT_EQ(o.Item(seVerName).Font().Name(), "Times New Roman");
    EXPECT_EQ(o.Item(seVerName).Font().Style(), 0);
}

// Failing to save the layout must not stop the sheet or make it fall back to defaults: the fonts
// set only in memory still have to reach the file.
TEST_F(SaveResultsOptionsTest, AStyleSheetOfOptionsThatCannotBeSavedUsesTheOptionsInMemory)
{
    // a folder where the layout file should be: it cannot be written
    ASSERT_TRUE(QDir().mkpath(IniPath()));
    TSaveResultsOptions o;
    o.Item(seShooterName).Font().SetName(QStringLiteral("Courier New"));
    o.Item(seResultsWinners).Font().SetStyle(fsItalic);
    o.WriteStyleSheet(dir.File("results.css"));
    const QString css = Read(dir.File("results.css"));
    // Index 1 is the line after the class name, the font family. For a missing class, value gives
    // an empty string instead of reading past the end of the list.
    EXPECT_EQ(ClassLines(css, "n").value(1), " font-family: Courier New, Arial, Helvetica ;");
    EXPECT_EQ(ClassLines(css, "nr").value(1), " font-family: Courier New, Arial, Helvetica ;");
    EXPECT_TRUE(ClassLines(css, "nr").contains(" font-style: italic;"));
    // The winners' italic belongs to the winner class only; finding it here would mean that it had
    // leaked into the element's own font.
    EXPECT_FALSE(ClassLines(css, "n").contains(" font-style: italic;"));
    EXPECT_EQ(o.Item(seShooterName).Font().Name(), "Courier New");
    EXPECT_EQ(o.Item(seShooterName).Font().Style(), 0);
}

} // namespace
