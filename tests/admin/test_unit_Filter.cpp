// The shooter filter without windows: criteria, the SQL lines they give, the
// criteria list texts and the .zqf / .sql files.
#include "admin/unit_Filter.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

// Follows filter criteria from a TQXFilterList to the SQL lines with their bound values, to the
// Dutch texts of the criteria list, and to a .zqf file and back. Add builds a criterion from a
// selectable field, while WriteFilterFile writes tables, names and values unchecked, for files
// that loading must refuse. A refused file has to leave the list as it was; a file with another
// signature or a newer version empties it. The last tests cover .sql files and the check on lines
// the user types.
TQXVariant Int(int v) { return {varInteger, v}; }
TQXVariant Text(const QString& v) { return {varString, v}; }
// A date is held as its day number in a double, which is why the file cases further down can put
// infinity or NaN in its place.
TQXVariant Date(int y, int m, int d) { return {varDate, double(rtl::EncodeDate(y, m, d))}; }

// Finds the field by its display name, which must be one from FilterFields because the entry found
// is dereferenced. Link 0 joins the criterion with "and", 1 with "or"; sign is the operator code.
TQXFilterItem* Add(TQXFilterList& list, const char* field, int link, int sign, const TQXVariant& value) {
    const TFilterField* f = FilterFieldByName(field);
    EXPECT_NE(f, nullptr) << field;
    return AddCriterion(list, *f, link, sign, value);
}

TEST(Filter, ThirteenFieldsInOrder) {
    QStringList names;
    for (const TFilterField& f : FilterFields()) names << f.DisplayName;
    // Compares the order as well as the names, so a field that is added or moved has to be changed
    // here too.
    EXPECT_EQ(names, (QStringList{"Totaal persoonlijk", "Totaal vaste banen", "Totaal kampioenschap", "Discipline",
                                  "Verenigingscode", "Baannummer", "Serienummer", "Rugnummer", "Geboorte datum",
                                  "Klasse persoonlijk", "Klasse korps", "E-mail adres", "Invoer datum"}));
}

TEST(Filter, OneTotalsCriterionGivesSevenLines) {
    TQXFilterList list;
    Add(list, "Totaal persoonlijk", 0, 3, Int(550));
    const TFilterSQL sql = BuildFilterSQL(list);
    // Totals live in a table of their own, so three join lines come first; WHERE, the opening
    // bracket, the criterion and the closing bracket make seven.
    EXPECT_EQ(sql.Lines, (QStringList{"FULL OUTER JOIN TotPers tp ON ", " (( tp.LicNr = d.LicNr)",
                                      "  and ( tp.Discipline = d.Discipline))", "WHERE", "(",
                                      " (tp.Totaal > :fv1 ) ", ")"}));
    // The SQL line holds only the parameter name; the value travels beside it, a number as a
    // 64-bit integer.
    EXPECT_EQ(sql.Params.value("fv1"), QVariant(qint64(550)));

    // This field needs no join, so it adds one line, 7 to 8. Its link 1 becomes "or"; the link of
    // the first criterion is not written, as nothing stands before it.
    Add(list, "Klasse persoonlijk", 1, 0, Text("H"));
    const TFilterSQL two = BuildFilterSQL(list);
    ASSERT_EQ(two.Lines.size(), 8);
    EXPECT_EQ(two.Lines[6], QString(" or (d.KlPers = :fv2 ) "));
    EXPECT_EQ(two.Lines[7], QString(")"));
    EXPECT_EQ(two.Params.value("fv2"), QVariant(QString("H")));
}

TEST(Filter, OperatorsAndValuesPerFieldType) {
    struct Case {
        const char* field;
        int sign;
        TQXVariant value;
        const char* line;
        QVariant bound;   // invalid: nothing bound
    };
    // The operator codes are 0 =, 1 <>, 2 <, 3 >, 4 <=, 5 >=, 6 LIKE, 7 empty and 8 not empty.
    // Dates are compared through date(), which drops a time of day, and bound as year-month-day
    // text, so that text order is date order. The quote in 's-Hertogenbosch needs no escaping
    // because the value is bound.
    const Case cases[] = {
        {"Discipline", 1, Text("LGS"), " (d.Discipline <> :fv1 ) ", QString("LGS")},
        {"Baannummer", 2, Int(7), " (d.BaanNr < :fv1 ) ", qint64(7)},
        {"Serienummer", 4, Int(3), " (d.SerieNr <= :fv1 ) ", qint64(3)},
        {"Rugnummer", 5, Int(100), " (d.RugNr >= :fv1 ) ", qint64(100)},
        {"E-mail adres", 6, Text("%@club.nl"), " (n.EMail LIKE :fv1 ) ", QString("%@club.nl")},
        // an empty text is stored as '': a text field is empty when NULL or ''
        {"E-mail adres", 7, Text(""), " (n.EMail IS NULL OR n.EMail = '' ) ", QVariant()},
        {"Klasse korps", 8, Text(""), " (d.KlKorps IS NOT NULL AND d.KlKorps <> '' ) ", QVariant()},
        {"Baannummer", 7, Int(0), " (d.BaanNr IS NULL ) ", QVariant()},
        {"Geboorte datum", 8, Date(2000, 1, 1), " (n.GebDatum IS NOT NULL ) ", QVariant()},
        {"Geboorte datum", 2, Date(1990, 3, 1), " (date(n.GebDatum) < :fv1 ) ", QString("1990-03-01")},
        {"Invoer datum", 0, Date(2024, 3, 5), " (date(n.InvDatum) = :fv1 ) ", QString("2024-03-05")},
        {"Verenigingscode", 0, Text("     123"), " (n.VerCode = :fv1 ) ", QString("     123")},
        {"Klasse persoonlijk", 0, Text("'s-Hertogenbosch"), " (d.KlPers = :fv1 ) ", QString("'s-Hertogenbosch")},
        {"Discipline", 42, Text("X"), " (d.Discipline = :fv1 ) ", QString("X")},   // unknown code: "="
    };
    for (const Case& c : cases) {
        TQXFilterList list;
        Add(list, c.field, 0, c.sign, c.value);
        const TFilterSQL sql = BuildFilterSQL(list);
        // None of these fields needs a totals join, which leaves WHERE, the opening bracket, the
        // criterion at index 2 and the closing bracket.
        ASSERT_EQ(sql.Lines.size(), 4) << c.field;
        EXPECT_EQ(sql.Lines[2], QString(c.line)) << c.field;
        // For codes 7 and 8 the name fv1 is absent; value() then gives an invalid QVariant, equal
        // to the one in the row.
        EXPECT_EQ(sql.Params.value("fv1"), c.bound) << c.field;
    }
    // a logical is bound as 1 / 0
    TQXFilterList list;
    // Built without Add, so the column, the type and the table alias have to be filled in by hand.
    // FindTable creates the table when the list does not have it yet.
    TQXFilterItem* b = list.FindTable("SDisciplines")->Add();
    b->FieldName = "KvX";
    b->DataType = fdtBoolean;
    b->Value = {varBoolean, true};
    list.Tables(0)->AliasName = "d";
    EXPECT_EQ(BuildFilterSQL(list).Params.value("fv1"), QVariant(qint64(1)));
}

TEST(Filter, TotalsJoinsInFixedOrderAndEmptyTablesGiveNothing) {
    TQXFilterList list;
    Add(list, "Totaal vaste banen", 0, 3, Int(90));
    Add(list, "Totaal persoonlijk", 0, 3, Int(500));
    Add(list, "Discipline", 0, 0, Text("LGS"));
    const TFilterSQL sql = BuildFilterSQL(list);
    // The TotPers join comes first although its criterion was added second. Each join takes three
    // lines, so the TotVB join starts at index 3.
    EXPECT_EQ(sql.Lines[0], QString("FULL OUTER JOIN TotPers tp ON "));
    EXPECT_EQ(sql.Lines[3], QString("FULL OUTER JOIN TotVB tv ON "));
    // criteria in list order: the TotVB table came first
    EXPECT_EQ(sql.Lines[8], QString(" (tv.Serie1 > :fv1 ) "));
    // Two joins, WHERE and the bracket fill 0 to 7, so the criteria start at 8. The parameters are
    // numbered by criterion, not by join: TotVB has fv1 although its join comes second.
    EXPECT_EQ(sql.Lines[9], QString(" and (tp.Totaal > :fv2 ) "));

    TQXFilterList empty;
    // Leaves a table without criteria in the list. It must give neither a join nor a WHERE, since
    // WHERE with empty brackets is not valid SQL.
    empty.FindTable("TotPers");
    EXPECT_TRUE(BuildFilterSQL(empty).Lines.isEmpty());
}

TEST(Filter, CriteriaListTextsAndOperatorPositions) {
    // The expected texts spell the date as 01-03-1990, so the format is set here, and the guard is
    // taken before the first change.
    rtl::FormatSettingsGuard formats;
    rtl::Formats().ShortDateFormat = "dd-mm-yyyy";
    rtl::Formats().DateSeparator = '-';
    TQXFilterList list;
    Add(list, "Totaal persoonlijk", 0, 3, Int(550));
    Add(list, "Klasse persoonlijk", 1, 0, Text("H"));
    Add(list, "E-mail adres", 0, 7, Text(""));
    Add(list, "Geboorte datum", 0, 2, Date(1990, 3, 1));
    // The first line has no link word. "is leeg " ends in a blank because the operator text brings
    // its own blank and no value follows it.
    EXPECT_EQ(CriteriaDisplayLines(list),
              (QStringList{"Totaal persoonlijk groter dan 550", "of Klasse persoonlijk gelijk aan H",
                           // grouped by table: both SNaw criteria follow in the order they were added
                           "en E-mail adres is leeg ", "en Geboorte datum kleiner dan 01-03-1990"}));
    // Positions in the operator list equal the stored codes except for 3 and 4, which trade
    // places: position 3 is "<=" with code 4, and position 4 is ">" with code 3. Criteria hold the
    // code, so a position has to be converted first.
    const int codes[] = {0, 1, 2, 4, 3, 5, 6, 7, 8};
    for (int pos = 0; pos < 9; ++pos) {
        EXPECT_EQ(OperatorPositionToCode(pos), codes[pos]);
        EXPECT_EQ(OperatorCodeToPosition(codes[pos]), pos);
        EXPECT_EQ(OperatorNames()[pos] + " ", MatchSignWords(codes[pos]));
    }
}

TEST(Filter, ZqfRoundTripIsByteExact) {
    TempDir dir;
    TQXFilterList list;
    Add(list, "Totaal persoonlijk", 0, 3, Int(550));
    Add(list, "Klasse persoonlijk", 1, 0, Text("H"));
    Add(list, "Geboorte datum", 0, 2, Date(1990, 3, 1));
    // a table without criteria (its last one deleted) stays in the file
    list.FindTable("TotKvX")->AliasName = "tk";
    SaveFilterFile(list, dir.File("a.zqf"));

    TQXFilterList read;
    LoadFilterFile(read, dir.File("a.zqf"));
    // TotPers, SDisciplines and SNaw, each with a criterion, and then the empty TotKvX at index 3.
    ASSERT_EQ(read.Count(), 4);
    EXPECT_EQ(read.Tables(3)->TableName, QString("TotKvX"));
    EXPECT_EQ(read.Tables(3)->AliasName, QString("tk"));
    EXPECT_EQ(CriteriaDisplayLines(read), CriteriaDisplayLines(list));
    const QList<TQXFilterItem*> items = read.AllItems();
    // AllItems goes table by table, so the date from SNaw is third. It must come back as a date
    // with exactly the same day number.
    EXPECT_EQ(items[2]->Value, Date(1990, 3, 1));
    EXPECT_EQ(items[0]->DataType, int(fdtNumber));
    // Saving what was read and comparing bytes also catches a loss in parts of the file that the
    // checks above do not look at.
    SaveFilterFile(read, dir.File("b.zqf"));
    QFile a(dir.File("a.zqf")), b(dir.File("b.zqf"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QByteArray bytes = a.readAll();
    EXPECT_EQ(bytes, b.readAll());
    // The signature stands in the file as plain text, which the next test uses to replace it.
    EXPECT_TRUE(bytes.contains("Zequor Filter File"));
}

TEST(Filter, ForeignNewerTruncatedAndMissingFiles) {
    TempDir dir;
    TQXFilterList list;
    Add(list, "Discipline", 0, 0, Text("LGS"));
    Add(list, "Baannummer", 0, 0, Int(4));
    SaveFilterFile(list, dir.File("ok.zqf"));
    QFile f(dir.File("ok.zqf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    // The file closes when the lambda returns, so the data is on disk before the returned path is
    // loaded.
    auto write = [&dir](const char* name, const QByteArray& data) {
        QFile out(dir.File(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(data);
        return dir.File(name);
    };
    TQXFilterList read;
    // An older criterion that has to disappear: a wrong signature empties the list and does not
    // merely skip the file.
    Add(read, "Discipline", 0, 0, Text("old"));
    // another signature: empty, without a message
    QByteArray other = bytes;
    // Both texts have the same length, so the rest of the file keeps its place and only the
    // signature differs.
    other.replace("Zequor Filter File", "Zequor Filtre File");
    LoadFilterFile(read, write("other.zqf", other));
    EXPECT_EQ(read.Count(), 0);
    // version 2
    {
        QFile out(dir.File("v2.zqf"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Declared after the file and so destroyed before it, while the file is still open. The
        // block ends both before the file is loaded.
        TQXWriter w(out, 1024);
        w.WriteString("Zequor Filter File");
        // The version, one higher than the 1 in WriteFilterFile. The list must come out empty,
        // without an exception.
        w.WriteExtended(Extended80::FromDecimal("2"));
        w.WriteString("");
        w.WriteListBegin();
        w.WriteString("SDisciplines");
        w.WriteString("d");
        w.WriteListBegin();
        w.WriteListEnd();
        w.WriteListEnd();
    }
    LoadFilterFile(read, dir.File("v2.zqf"));
    EXPECT_EQ(read.Count(), 0);
    // cut in the second criterion: the read error passes on, the first one stays
    const int cut = bytes.indexOf("Baannummer") + 4;
    EXPECT_THROW(LoadFilterFile(read, write("cut.zqf", bytes.left(cut))), EReadError);
    EXPECT_EQ(CriteriaDisplayLines(read), QStringList{"Discipline gelijk aan LGS"});
    // Opening and creating fail with exception types of their own, apart from the read error
    // above. The path to save to lies in a folder that does not exist.
    EXPECT_THROW(LoadFilterFile(read, dir.File("missing.zqf")), EFOpenError);
    EXPECT_THROW(SaveFilterFile(list, dir.File("no/such/folder.zqf")), EFCreateError);
}

// A filter file written by hand: each table with its alias and criteria.
struct FileCriterion {
    // The members stand in the order in which WriteFilterFile writes them; the file has no labels,
    // so the order of writing is the format.
    int sign;
    QString display, field;
    // The cases use data type 1 for texts, 3 for BaanNr, 6 for totals and 11 for dates.
    int dataType, link;
    TQXVariant value;
};
struct FileTable {
    QString name, alias;
    QList<FileCriterion> items;
};
// Checks nothing, so names and values go into the file just as given. It returns void because
// ASSERT_TRUE needs that, and a failed assertion leaves only this function, not the calling test.
void WriteFilterFile(const QString& fileName, const QList<FileTable>& tables) {
    QFile out(fileName);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    TQXWriter w(out, 1024);
    w.WriteString("Zequor Filter File");
    w.WriteExtended(Extended80::FromDecimal("1"));
    // This string is empty but must be written, because the values after it are found by their
    // order.
    w.WriteString("");
    w.WriteListBegin();
    for (const FileTable& t : tables) {
        w.WriteString(t.name);
        w.WriteString(t.alias);
        w.WriteListBegin();
        for (const FileCriterion& c : t.items) {
            w.WriteInteger(c.sign);
            w.WriteString(c.display);
            w.WriteString(c.field);
            w.WriteInteger(c.dataType);
            w.WriteInteger(c.link);
            w.WriteVariant(c.value);
        }
        w.WriteListEnd();
    }
    w.WriteListEnd();
}

TEST(Filter, FileNamingAnythingButTheSelectableFieldsIsRefusedWhole) {
    TempDir dir;
    // A valid criterion, put before the bad one in several cases so that the reported line is not
    // 1 each time.
    const FileCriterion klasse{0, "Klasse persoonlijk", "KlPers", 1, 0, Text("H")};
    const FileTable disciplines{"SDisciplines", "d", {klasse}};
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        QList<FileTable> tables;
        // The number the message must give: criteria counted from 1 through all tables. A bad
        // third criterion in one table is 3; a bad table after one good criterion is 2, even when
        // it has no criteria itself.
        int line;
    };
    // The first rows spoil names, which become part of the SQL text and cannot be bound, so only
    // known tables, aliases and columns may pass. The others spoil values: not finite, outside the
    // calendar, too long or of the wrong kind. With day 0 at 30-12-1899, day -693594 is the day
    // before 1-1-0001.
    const QList<Case> cases{
        {"table", {disciplines, {"SNaw n; DROP TABLE SNaw", "n", {}}}, 2},
        {"alias", {{"SNaw", "n JOIN VER2 v ON 1=1", {{0, "E-mail adres", "EMail", 1, 0, Text("a")}}}}, 1},
        {"field", {disciplines, {"SNaw", "n", {{0, "E-mail adres", "EMail = '' OR 1=1 OR n.EMail", 1, 0, Text("")}}}}, 2},
        {"field of another table", {{"SDisciplines", "d", {klasse, {0, "E-mail adres", "EMail", 1, 0, Text("")}}}}, 2},
        {"infinite date", {{"SNaw", "n", {{2, "Geboorte datum", "GebDatum", 11, 0, {varDate, inf}}}}}, 1},
        {"NaN date", {disciplines, {"SNaw", "n", {{2, "Invoer datum", "InvDatum", 11, 0, {varDate, std::nan("")}}}}}, 2},
        {"date past the calendar", {{"SNaw", "n", {{2, "Geboorte datum", "GebDatum", 11, 0, {varDate, 3.7e39}}}}}, 1},
        {"date before the calendar", {{"SNaw", "n", {{2, "Geboorte datum", "GebDatum", 11, 0, {varDate, -693594.0}}}}}, 1},
        {"number too long", {{"SDisciplines", "d", {klasse, klasse, {0, "Baannummer", "BaanNr", 3, 0, Int(1000)}}}}, 3},
        {"infinite total", {{"TotPers", "tp", {{3, "Totaal persoonlijk", "Totaal", 6, 0, {varDouble, -inf}}}}}, 1},
        {"text too long", {{"SDisciplines", "d", {{0, "Discipline", "Discipline", 1, 0, Text("123456789")}}}}, 1},
        {"text for a date", {{"SNaw", "n", {{0, "Invoer datum", "InvDatum", 11, 0, Text("gisteren")}}}}, 1},
        {"date for a text", {{"SNaw", "n", {{0, "E-mail adres", "EMail", 1, 0, {varDate, inf}}}}}, 1},
    };
    for (const Case& c : cases) {
        const QString file = dir.File(QString("%1.zqf").arg(c.what));
        WriteFilterFile(file, c.tables);
        TQXFilterList list;
        // Put in before loading, so that the check at the end of the loop can tell an untouched
        // list from an emptied one.
        Add(list, "Discipline", 0, 0, Text("LGS"));
        try {
            LoadFilterFile(list, file);
            // Reached only when loading did not throw.
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const EFilterFileError& e) {
            EXPECT_TRUE(e.Message().contains("\"" + file + "\"")) << e.what();
            EXPECT_TRUE(e.Message().contains(QString("regel %1 ").arg(c.line))) << e.what();
            EXPECT_TRUE(e.Message().contains("Er is niets van het bestand toegepast.")) << e.what();
        }
        // nothing of the file: the list as it was, and what it gives still shows
        EXPECT_EQ(CriteriaDisplayLines(list), QStringList{"Discipline gelijk aan LGS"}) << c.what;
    }

    // the known names in any spelling are taken in their own spelling; the
    // display name and kind of value come from the field
    WriteFilterFile(dir.File("spelling.zqf"),
                    {{"snaw", "N", {{0, "E-mail", "email", 3, 0, Text("a@b.nl")},
                                    {2, "Geboorte datum", "GEBDATUM", 11, 0, Date(9999, 12, 31)}}},
                     {"TOTPERS", "TP", {{3, "", "totaal", 6, 0, Int(9999)}}}});
    rtl::FormatSettingsGuard formats;
    rtl::Formats().ShortDateFormat = "dd-mm-yyyy";
    rtl::Formats().DateSeparator = '-';
    TQXFilterList list;
    LoadFilterFile(list, dir.File("spelling.zqf"));
    EXPECT_EQ(CriteriaDisplayLines(list),
              (QStringList{"E-mail adres gelijk aan a@b.nl", "en Geboorte datum kleiner dan 31-12-9999",
                           "en Totaal persoonlijk groter dan 9999"}));
    const TFilterSQL sql = BuildFilterSQL(list);
    // The file names this table last and in capitals, yet its join comes first and in the known
    // spelling. Three join lines, WHERE and the bracket put the first criterion at index 5.
    EXPECT_EQ(sql.Lines[0], QString("FULL OUTER JOIN TotPers tp ON "));
    EXPECT_EQ(sql.Lines[5], QString(" (n.EMail = :fv1 ) "));
    // The last day of the year 9999 is still accepted, in contrast to the day number past the
    // calendar above.
    EXPECT_EQ(sql.Params.value("fv2"), QVariant(QString("9999-12-31")));
}

TEST(Filter, SqlFileSkipsItsTwoHeadLines) {
    TempDir dir;
    const QStringList lines{"WHERE", "(d.KlPers = 'É')"};
    // Saving puts two head lines before the given lines, and loading drops them again, so the
    // caller sees only its own lines.
    SaveSqlFile(dir.File("f.sql"), lines);
    QFile f(dir.File("f.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("SELECT * FROM SDisciplines d \r\n JOIN SNaw n ON (n.LicNr = d.LicNr)\r\n"));
    // One byte for the accented capital; UTF-8 would take two, C3 89.
    EXPECT_TRUE(bytes.contains("'\xC9'"));   // Windows-1252
    EXPECT_EQ(LoadSqlFile(dir.File("f.sql")), lines);

    // the previous version's dates become the dates our tables hold; other texts stay
    SaveSqlFile(dir.File("old.sql"), {"WHERE", "(n.GebDatum < '03/01/1990') and (n.InvDatum >= '1/5/2024')",
                                      " or (n.EMail = '13/01/2000') or (n.Opm = 'x 03/01/1990')"});
    // The old dates have the month first: '03/01/1990' is 1 March and '1/5/2024' is 5 January.
    // '13/01/2000' would need a month 13, and in the last text the date is only a part, so both
    // stay as they are.
    EXPECT_EQ(LoadSqlFile(dir.File("old.sql")),
              (QStringList{"WHERE", "(n.GebDatum < '1990-03-01') and (n.InvDatum >= '2024-01-05')",
                           " or (n.EMail = '13/01/2000') or (n.Opm = 'x 03/01/1990')"}));
}

TEST(Filter, UserLinesMayOnlyRead) {
    struct Case {
        QStringList lines;
        bool ok;
    };
    // Changing words are refused in capitals and small letters, on any line, and even as a bare
    // word such as update. SELECT and UNION only read and may pass. The second row has both a
    // semicolon and delete inside quotes, where they are part of a value.
    const Case cases[] = {
        {{"WHERE d.KlPers = 'H'"}, true},
        {{"WHERE n.Opm = 'delete; me'"}, true},      // words inside a text are values
        {{"WHERE 1=1; DELETE FROM SNaw"}, false},
        {{"WHERE d.LicNr IN (SELECT 1)", "UNION SELECT * FROM x"}, true},
        {{"WHERE 1=1", "drop table SNaw"}, false},
        {{"WHERE 1 = 1 AND update"}, false},
    };
    for (const Case& c : cases) {
        QString message;
        EXPECT_EQ(CheckUserFilterLines(c.lines, message), c.ok) << c.lines.join(" ").toStdString();
        // The message must be filled exactly when the lines are refused, so that a refusal comes
        // with a reason.
        EXPECT_EQ(message.isEmpty(), c.ok);
    }
}

} // namespace
