/*
 * Checks the print options: four parts with their own settings and a container that stores them
 * one after another behind a value of its own. Each part has a table of cases, and the container's
 * table is derived from those four by redirecting every case to the part inside the container. The
 * tables then drive the shared checks for versions, modified flags and stored order. Separate
 * tests handle what a table cannot show: flags passing between container and parts, pictures kept
 * as raw bytes, a field that follows another in old versions, and a field that is stored twice. A
 * block read here leaves the modified flag down, unlike the one tested for TVBOptions.
 */
#include "tests/core/model/OptionCases.h"
#include "core/model/unit_PrintOptions.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// A real picture file in memory, so that width and height can be decoded.
std::unique_ptr<TGraphic> Picture(int width, int height, QRgb colour, const char* format = "BMP",
                                  TGraphic::Kind kind = TGraphic::Kind::Bitmap)
{
    // Kind and format are given separately and nothing here ties them together, so a caller has to
    // pass a matching pair if the picture must be decodable as its kind.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared first and outlive
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return std::make_unique<TGraphic>(kind, bytes);
}

// Equality means the same kind and the same encoded bytes. Pixels are not compared, so one image
// saved in two formats counts as two pictures.
bool SamePicture(const TGraphic* a, const TGraphic* b)
{
    // Two absent pictures are equal, while an absent one never equals a present one. Past this
    // point both pointers can be followed.
    if (!a || !b)
        return a == b;
    return a->GetKind() == b->GetKind() && a->Data() == b->Data();
}

const std::vector<OptionCase<TStartKaartOptions>>& StartKaartCases()
{
    using T = TStartKaartOptions;
    // ShowPrestatie has one case although the block holds it twice, since both places belong to
    // the same field. ExtraText contains a line break, which has to come back unchanged as part of
    // a single string.
    static const std::vector<OptionCase<T>> cases = {
        OPTION_VALUE(T, Reserved, nullptr, "r"),
        OPTION_BOOL(T, AutoPrint, nullptr),
        OPTION_BOOL(T, ShowAdres, "2.1"),
        OPTION_BOOL(T, ShowPCWoonplaats, "2.1"),
        OPTION_BOOL(T, ShowTelefoonnummer, "2.1"),
        OPTION_BOOL(T, ShowVasteBaan, nullptr),
        OPTION_BOOL(T, ShowPrestatie, nullptr),
        OPTION_BOOL(T, ShowKvX, nullptr),
        OPTION_BOOL(T, ShowRecMed, nullptr),
        OPTION_BOOL(T, ShowSerie, nullptr),
        OPTION_BOOL(T, ShowBaan, nullptr),
        OPTION_BOOL(T, ShowBankRekening, nullptr),
        OPTION_BOOL(T, ShowHandTekening, nullptr),
        OPTION_VALUE(T, TopText1, nullptr, "Boven 1"),
        OPTION_VALUE(T, TopText2, nullptr, "Boven 2"),
        OPTION_VALUE(T, BottomText1, nullptr, "Onder 1"),
        OPTION_VALUE(T, BottomText2, nullptr, "Onder 2 ë"),
        OPTION_VALUE(T, ExtraText, "2.2", "regel 1\r\nregel 2"),
    };
    return cases;
}

const std::vector<OptionCase<TScoreFormulierOptions>>& ScoreFormulierCases()
{
    using T = TScoreFormulierOptions;
    // ReservedNumber becomes 300, which does not fit in a byte, so a value cut short on its way
    // through the block would be noticed. It is the only field here with a gate in the table.
    static const std::vector<OptionCase<T>> cases = {
        OPTION_VALUE(T, UsePrinter, nullptr, "Laser"),
        OPTION_BOOL(T, AutoPrintShooter, nullptr),
        // Below 2.9 it follows AutoPrintShooter (both changed to False here);
        // checked on its own below.
        OPTION_BOOL(T, AutoPrintTeam, nullptr),
        OPTION_BOOL(T, AutoPrintTelburo, nullptr),
        OPTION_BOOL(T, HighGraphics, nullptr),
        OPTION_VALUE(T, LowColor, nullptr, 0x808080),
        OPTION_BOOL(T, UseZoom, nullptr),
        OPTION_BOOL(T, ZoomOnSerie, nullptr),
        OPTION_BOOL(T, ZoomOn10, nullptr),
        OPTION_VALUE(T, ReservedNumber, "2.1", 300),
        OPTION_BOOL(T, ShowShotGraphic, nullptr),
        OPTION_BOOL(T, ShowLineGraphic, nullptr),
        OPTION_BOOL(T, ShowVasteBaan, nullptr),
        OPTION_BOOL(T, ShowPrestatie, nullptr),
        OPTION_BOOL(T, ShowKvX, nullptr),
        OPTION_BOOL(T, ShowRecMed, nullptr),
        OPTION_BOOL(T, ShowSerie, nullptr),
        OPTION_BOOL(T, ShowBaan, nullptr),
        OPTION_BOOL(T, ShowYearResults, nullptr),
        OPTION_BOOL(T, ShowHandTekening, nullptr),
        OPTION_VALUE(T, DesignImage, nullptr, "/plaatjes/logo.bmp"),
        OPTION_VALUE(T, TopTextPersoonlijk, nullptr, "P"),
        OPTION_VALUE(T, TopTextKorps, nullptr, "K"),
        OPTION_VALUE(T, TopTextVasteBaan, nullptr, "V"),
        OPTION_VALUE(T, TopTextAll, nullptr, "A"),
        OPTION_VALUE(T, BottomText1, nullptr, "B1"),
        OPTION_VALUE(T, BottomText2, nullptr, "B2"),
        OPTION_VALUE(T, SDateFormat, nullptr, "d-m-yy"),
        OPTION_VALUE(T, LTimeFormat, nullptr, "hh:nn:ss"),
    };
    return cases;
}

const std::vector<OptionCase<TRugNummerOptions>>& RugNummerCases()
{
    using T = TRugNummerOptions;
    // The pictures differ in size, colour and kind, so left and right cannot be exchanged unseen.
    // Each is a temporary that is destroyed at the end of its statement; the later comparison
    // works only because the options keep a copy of their own.
    static const std::vector<OptionCase<T>> cases = {
        OPTION_VALUE(T, Reserved, nullptr, "r"),
        OPTION_VALUE(T, TopText1, nullptr, "Boven 1"),
        OPTION_VALUE(T, TopText2, nullptr, "Boven 2"),
        OPTION_VALUE(T, BottomText1, nullptr, "Onder 1"),
        OPTION_VALUE(T, BottomText2, nullptr, "Onder 2"),
        {"LeftPicture", "2.1", [](T& o) { o.SetLeftPicture(Picture(3, 2, qRgb(255, 0, 0)).get()); },
         [](const T& a, const T& b) { return SamePicture(a.LeftPicture(), b.LeftPicture()); }},
        {"RightPicture", "2.1",
         [](T& o) { o.SetRightPicture(Picture(5, 4, qRgb(0, 0, 255), "JPG", TGraphic::Kind::Jpeg).get()); },
         [](const T& a, const T& b) { return SamePicture(a.RightPicture(), b.RightPicture()); }},
    };
    return cases;
}

const std::vector<OptionCase<TPrintUitslagenOptions>>& PrintUitslagenCases()
{
    using T = TPrintUitslagenOptions;
    // None of these fields has a gate, so the part looks the same in each version tested.
    static const std::vector<OptionCase<T>> cases = {
        OPTION_VALUE(T, UsePrinter, nullptr, "Laser"),
        OPTION_VALUE(T, FileToUse, nullptr, "/tmp/uitslag.pdf"),
        OPTION_BOOL(T, NewPageByDisciplineVorm, nullptr),
        OPTION_BOOL(T, NewPageByDiscipline, nullptr),
        OPTION_BOOL(T, NewPageByKlasse, nullptr),
        OPTION_BOOL(T, PrintKvX, nullptr),
    };
    return cases;
}

// The container with every part's values changed.
const std::vector<OptionCase<TPrintOptions>>& PrintCases()
{
    using T = TPrintOptions;
    // The lambda is called on the spot, so the joined table is built once, on first use, from the
    // four part tables.
    static const std::vector<OptionCase<T>> cases = [] {
        std::vector<OptionCase<T>> all = {OPTION_VALUE(T, Reserved, nullptr, "gereserveerd")};
        // Wraps each case of a part: part finds the object inside the container, and the original
        // change or comparison runs on it. The case and the accessor are captured by value because
        // the wrappers outlive this call. Names are passed on unchanged, so "Reserved" occurs
        // three times and "UsePrinter" twice in the result.
        auto addPart = [&all](const auto& partCases, auto part) {
            for (const auto& c : partCases)
                all.push_back({c.name, c.from, [c, part](T& o) { c.change(part(o)); },
                               [c, part](const T& a, const T& b) {
                                   // The accessors take a non-const container so that change can
                                   // use them too. The comparison only reads, so removing const
                                   // here alters nothing.
                                   return c.same(part(const_cast<T&>(a)), part(const_cast<T&>(b)));
                               }});
        };
        // The return type must be spelled out as a reference. A lambda without it would return a
        // copy, and the change would be made to that copy instead of the container.
        addPart(StartKaartCases(), [](T& o) -> TStartKaartOptions& { return o.StartKaart(); });
        addPart(ScoreFormulierCases(), [](T& o) -> TScoreFormulierOptions& { return o.ScoreFormulier(); });
        addPart(RugNummerCases(), [](T& o) -> TRugNummerOptions& { return o.RugNummer(); });
        addPart(PrintUitslagenCases(), [](T& o) -> TPrintUitslagenOptions& { return o.PrintUitslagen(); });
        return all;
    }();
    return cases;
}

} // namespace

// Reads the parts through a const container, so that looking at the defaults cannot alter them.
TEST(PrintOptions, Defaults)
{
    const TPrintOptions print;
    EXPECT_FALSE(print.IsModified());
    EXPECT_EQ(print.Reserved(), "");

    // Fields with the same name do not share a default: ShowSerie and ShowBaan start true on this
    // part and false on the score form below.
    const TStartKaartOptions& s = print.StartKaart();
    EXPECT_FALSE(s.AutoPrint());
    EXPECT_TRUE(s.ShowAdres() && s.ShowPCWoonplaats() && s.ShowTelefoonnummer());
    EXPECT_FALSE(s.ShowVasteBaan() || s.ShowPrestatie() || s.ShowKvX() || s.ShowRecMed() || s.ShowBankRekening());
    EXPECT_TRUE(s.ShowSerie() && s.ShowBaan() && s.ShowHandTekening());
    EXPECT_EQ(s.ExtraText(), "");

    const TScoreFormulierOptions& f = print.ScoreFormulier();
    // Combined with &&, so one false value fails the line without saying which of them it was.
    EXPECT_TRUE(f.AutoPrintShooter() && f.AutoPrintTeam() && f.AutoPrintTelburo() && f.HighGraphics());
    EXPECT_EQ(f.LowColor(), 0xBDBDBD);
    EXPECT_TRUE(f.UseZoom() && f.ZoomOnSerie());
    EXPECT_FALSE(f.ZoomOn10());
    EXPECT_EQ(f.ReservedNumber(), 8);
    EXPECT_TRUE(f.ShowShotGraphic() && f.ShowLineGraphic() && f.ShowHandTekening());
    EXPECT_FALSE(f.ShowVasteBaan() || f.ShowPrestatie() || f.ShowKvX() || f.ShowRecMed() || f.ShowSerie()
                 || f.ShowBaan() || f.ShowYearResults());
    EXPECT_EQ(f.TopTextPersoonlijk(), "PERSOONLIJK RESULTAAT FORMULIER");
    EXPECT_EQ(f.TopTextKorps(), "KORPS RESULTAAT FORMULIER");
    EXPECT_EQ(f.TopTextVasteBaan(), "VASTE BAAN FORMULIER");
    EXPECT_EQ(f.TopTextAll(), "");
    EXPECT_EQ(f.SDateFormat(), "dd/mm/yyyy");
    EXPECT_EQ(f.LTimeFormat(), "hh:nn");

    // A picture that was never set is a null pointer, not an empty picture object; callers have to
    // test for it.
    EXPECT_EQ(print.RugNummer().LeftPicture(), nullptr);
    EXPECT_EQ(print.RugNummer().RightPicture(), nullptr);

    const TPrintUitslagenOptions& u = print.PrintUitslagen();
    EXPECT_TRUE(u.NewPageByDisciplineVorm());
    EXPECT_FALSE(u.NewPageByDiscipline() || u.NewPageByKlasse() || u.PrintKvX());
}

TEST(PrintOptions, VersionGatesAndRoundTrip)
{
    // 2.0 and 2.1 enclose the address fields, the reserved number and the pictures; 2.1 and 2.2
    // enclose ExtraText. 2.8 and 2.9 lie on either side of the change in how AutoPrintTeam is
    // read.
    ExpectVersionGates(PrintCases(), {"1.0", "2.0", "2.1", "2.2", "2.8", "2.9", "3.1"});
}

TEST(PrintOptions, ModifiedOnlyOnChangeAndAssign)
{
    {
        SCOPED_TRACE("TStartKaartOptions");
        ExpectModifiedRules(StartKaartCases());
    }
    {
        SCOPED_TRACE("TScoreFormulierOptions");
        ExpectModifiedRules(ScoreFormulierCases());
    }
    {
        SCOPED_TRACE("TRugNummerOptions");
        ExpectModifiedRules(RugNummerCases());
    }
    {
        SCOPED_TRACE("TPrintUitslagenOptions");
        ExpectModifiedRules(PrintUitslagenCases());
    }
    {
        SCOPED_TRACE("TPrintOptions");
        // Runs the cases of the parts once more through the container, whose own flag and
        // assignment must notice a change in any of them.
        ExpectModifiedRules(PrintCases());
    }
}

// Follows the flag in both directions: a change in one part is visible on the container, and
// setting the container's flag is passed down to the four parts.
TEST(PrintOptions, ModifiedCascadesToTheParts)
{
    TPrintOptions print;
    print.RugNummer().SetTopText1("x");
    EXPECT_TRUE(print.IsModified());
    // Without passing the reset down, the part would stay marked and the container would go on
    // reporting a change.
    print.SetModified(false);
    EXPECT_FALSE(print.RugNummer().IsModified());
    print.SetModified(true);
    EXPECT_TRUE(print.StartKaart().IsModified());
    EXPECT_TRUE(print.ScoreFormulier().IsModified());
    EXPECT_TRUE(print.RugNummer().IsModified());
    EXPECT_TRUE(print.PrintUitslagen().IsModified());
}

TEST(PrintOptions, BlockReadMarksNothingModified)
{
    TPrintOptions source;
    // Moves the fields away from their defaults, so the read below really brings new values into
    // the target.
    ChangeAll(source, PrintCases());
    TPrintOptions target;
    WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w, Ver("3.1")); },
                  [&](TQXReader& r) { target.LoadFromStream(r, Ver("3.1")); });
    // The target's values have changed, yet its flag stays down. The checks that follow prove that
    // the values did arrive and that the flag is not down merely because nothing was read.
    EXPECT_FALSE(target.IsModified());
    EXPECT_EQ(target.ScoreFormulier().UsePrinter(), "Laser");
    // ASSERT ends the test here if the picture is missing; the next lines follow the pointer.
    ASSERT_NE(target.RugNummer().LeftPicture(), nullptr);
    // The width of 3 is decoded from the bytes that came out of the block, so it also shows that
    // they still form a readable bitmap.
    EXPECT_EQ(target.RugNummer().LeftPicture()->Width(), 3);
    EXPECT_EQ(target.RugNummer().RightPicture()->GetKind(), TGraphic::Kind::Jpeg);
}

TEST(PrintOptions, AutoPrintTeamFollowsShooterBefore29)
{
    // Shooter and team are opposites in each row, so the result reveals which one was used. With
    // false and true, version 2.8 gives false, the shooter's value, and 2.9 gives true, the team's
    // own.
    struct Case {
        const char* version;
        bool shooter, team, expectedTeam;
    } cases[] = {
        {"2.8", false, true, false},
        {"2.8", true, false, true},
        {"2.9", false, true, true},
        {"2.9", true, false, false},
    };
    for (const Case& c : cases) {
        TScoreFormulierOptions source;
        source.SetAutoPrintShooter(c.shooter);
        source.SetAutoPrintTeam(c.team);
        TScoreFormulierOptions target;
        // Starts from the opposite of the expected result, so a load that leaves the field alone
        // fails.
        target.SetAutoPrintTeam(!c.expectedTeam);
        WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w, Ver(c.version)); },
                      [&](TQXReader& r) { target.LoadFromStream(r, Ver(c.version)); });
        EXPECT_EQ(target.AutoPrintShooter(), c.shooter) << c.version;
        EXPECT_EQ(target.AutoPrintTeam(), c.expectedTeam) << c.version << " " << c.shooter << c.team;
    }
}

TEST(PrintOptions, PicturesBefore21AreCleared)
{
    TRugNummerOptions source;
    source.SetTopText1("Kampioen");
    TRugNummerOptions target;
    // The target needs pictures beforehand. A 2.0 block holds none, and the question is whether
    // the load removes the old ones or lets them stay.
    target.SetLeftPicture(Picture(2, 2, qRgb(1, 2, 3)).get());
    target.SetRightPicture(Picture(2, 2, qRgb(1, 2, 3)).get());
    WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w, Ver("2.0")); },
                  [&](TQXReader& r) { target.LoadFromStream(r, Ver("2.0")); });
    // Shows that the block was read at all, so the missing pictures are a result of the load.
    EXPECT_EQ(target.TopText1(), "Kampioen");
    EXPECT_EQ(target.LeftPicture(), nullptr);
    EXPECT_EQ(target.RightPicture(), nullptr);
}

TEST(PrintOptions, PicturesRoundTripAsRawBytes)
{
    TRugNummerOptions source;
    // Bytes that are no valid picture still come back unchanged.
    const TGraphic odd(TGraphic::Kind::Gif, QByteArray("GIF89a\x00\x01garbage", 16));
    // The explicit length of 16 carries the data past the zero byte after "GIF89a" and takes in
    // the literal's closing zero: 6 + 1 + 1 + 7 + 1. Bytes handled as zero-terminated text would
    // stop after six.
    source.SetLeftPicture(&odd);
    TRugNummerOptions target;
    WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w, Ver("3.1")); },
                  [&](TQXReader& r) { target.LoadFromStream(r, Ver("3.1")); });
    ASSERT_NE(target.LeftPicture(), nullptr);
    EXPECT_EQ(target.LeftPicture()->GetKind(), TGraphic::Kind::Gif);
    EXPECT_EQ(target.LeftPicture()->Data(), odd.Data());
    // The right side was never set and must come back as null, not as a picture without data.
    EXPECT_EQ(target.RightPicture(), nullptr);
}

TEST(PrintOptions, AssignOfPictures)
{
    TRugNummerOptions original;
    original.SetLeftPicture(Picture(4, 4, qRgb(9, 9, 9)).get());
    original.SetRightPicture(Picture(4, 4, qRgb(9, 9, 9)).get());
    // The setters raised the flag. It is cleared so that the unchanged copy below does not start
    // from a marked original.
    original.SetModified(false);

    // Each row edits a copy of the original and states whether assigning that copy back should
    // count as a change.
    struct Case {
        const char* what;
        std::function<void(TRugNummerOptions&)> edit;
        bool modified;
    } cases[] = {
        {"unchanged copy", [](TRugNummerOptions&) {}, false},
        {"left replaced by another size",
         [](TRugNummerOptions& o) { o.SetLeftPicture(Picture(8, 2, qRgb(9, 9, 9)).get()); }, true},
        {"left removed", [](TRugNummerOptions& o) { o.SetLeftPicture(nullptr); }, true},
        {"right of another kind",
         [](TRugNummerOptions& o) { o.SetRightPicture(Picture(4, 4, qRgb(9, 9, 9), "PNG", TGraphic::Kind::Icon).get()); },
         true},
        // Same kind and size, other content: a replaced logo must not be lost.
        {"right with other content, same size",
         [](TRugNummerOptions& o) { o.SetRightPicture(Picture(4, 4, qRgb(200, 0, 0)).get()); }, true},
    };
    // Target and copy both start as the original, so the edit is the only difference between them
    // when the second Assign runs, and that Assign alone decides the flag.
    for (const Case& c : cases) {
        TRugNummerOptions copy;
        copy.Assign(original);
        c.edit(copy);
        TRugNummerOptions target;
        target.Assign(original);
        // Filling an empty object with pictures is itself a change, so the flag is cleared before
        // the assignment under test.
        target.SetModified(false);
        target.Assign(copy);
        EXPECT_EQ(target.IsModified(), c.modified) << c.what;
        // The contents must match as well as the flag; for the removed picture this means null on
        // both sides.
        EXPECT_TRUE(SamePicture(target.LeftPicture(), copy.LeftPicture())) << c.what;
        EXPECT_TRUE(SamePicture(target.RightPicture(), copy.RightPicture())) << c.what;
    }
}

// Both parts store ShowPrestatie twice, with ShowKvX in between. An options object has a single
// field for it and cannot save two different values, so the blocks are written by hand with
// opposite ones.
TEST(PrintOptions, DuplicatedShowPrestatieTheSecondStays)
{
    for (bool first : {false, true}) {
        const bool second = !first;
        TStartKaartOptions kaart;
        TScoreFormulierOptions formulier;
        WriteThenRead(
            [&](TQXWriter& w) {
                // Start card, version 3.1.
                w.WriteString("");
                w.WriteBoolean(false);
                // The three address fields, which are in the block because the version is above
                // 2.1.
                for (int i = 0; i < 3; ++i)
                    w.WriteBoolean(true);
                // Runs from ShowVasteBaan to ShowHandTekening: first and second are the two places
                // of ShowPrestatie, and the false between them is ShowKvX.
                const bool nine[] = {false, first, false, second, false, true, true, false, true};
                for (bool b : nine)
                    w.WriteBoolean(b);
                // The four top and bottom texts, then ExtraText, which is present from 2.2 on.
                for (int i = 0; i < 5; ++i)
                    w.WriteString("");
                // Score form, version 3.1.
                w.WriteString("");
                // AutoPrintShooter, AutoPrintTeam, AutoPrintTelburo and HighGraphics, the four
                // Booleans before the colour.
                for (int i = 0; i < 4; ++i)
                    w.WriteBoolean(true);
                w.WriteInteger(0xBDBDBD);
                w.WriteBoolean(true);
                w.WriteBoolean(true);
                w.WriteBoolean(false);
                w.WriteInteger(8);
                // Runs from ShowShotGraphic to ShowHandTekening, again with ShowKvX between the
                // two places of ShowPrestatie.
                const bool eleven[] = {true, true, false, first, false, second, false, false, false, false, true};
                for (bool b : eleven)
                    w.WriteBoolean(b);
                // DesignImage, four titles, two bottom texts and the two formats: nine strings
                // that close the block.
                for (int i = 0; i < 9; ++i)
                    w.WriteString("");
            },
            [&](TQXReader& r) {
                // Both parts read from one stream, in the order in which they were written. If the
                // first took one value too many or too few, the second would start at the wrong
                // place.
                kaart.LoadFromStream(r, Ver("3.1"));
                formulier.LoadFromStream(r, Ver("3.1"));
            });
        EXPECT_EQ(kaart.ShowPrestatie(), second);
        EXPECT_EQ(formulier.ShowPrestatie(), second);
        // ShowKvX lies between the two stored values and ShowHandTekening behind them, so these
        // lines show that reading the duplicate did not shift its neighbours.
        EXPECT_FALSE(kaart.ShowKvX());
        EXPECT_TRUE(kaart.ShowHandTekening());
    }
}

// The order of the values in the print block, as files of other installations
// hold them; a round trip alone cannot tell two values in each other's place.
TEST(PrintOptions, BlockHoldsItsValuesInFileOrder)
{
    using S = TStartKaartOptions;
    // ShowPrestatie is listed twice on purpose, on both sides of ShowKvX: 18 fields give 19 stored
    // values. Removing the second entry would shift everything after it.
    const std::vector<StoredValue<S>> startKaart = {
        STORED(String, S, Reserved), STORED(Boolean, S, AutoPrint), STORED(Boolean, S, ShowAdres),
        STORED(Boolean, S, ShowPCWoonplaats), STORED(Boolean, S, ShowTelefoonnummer), STORED(Boolean, S, ShowVasteBaan),
        STORED(Boolean, S, ShowPrestatie), STORED(Boolean, S, ShowKvX), STORED(Boolean, S, ShowPrestatie),
        STORED(Boolean, S, ShowRecMed), STORED(Boolean, S, ShowSerie), STORED(Boolean, S, ShowBaan),
        STORED(Boolean, S, ShowBankRekening), STORED(Boolean, S, ShowHandTekening), STORED(String, S, TopText1),
        STORED(String, S, TopText2), STORED(String, S, BottomText1), STORED(String, S, BottomText2),
        STORED(String, S, ExtraText),
    };
    using F = TScoreFormulierOptions;
    // The same duplicate occurs here, so 29 fields take up 30 places.
    const std::vector<StoredValue<F>> scoreFormulier = {
        STORED(String, F, UsePrinter), STORED(Boolean, F, AutoPrintShooter), STORED(Boolean, F, AutoPrintTeam),
        STORED(Boolean, F, AutoPrintTelburo), STORED(Boolean, F, HighGraphics), STORED(Integer, F, LowColor),
        STORED(Boolean, F, UseZoom), STORED(Boolean, F, ZoomOnSerie), STORED(Boolean, F, ZoomOn10),
        STORED(Integer, F, ReservedNumber), STORED(Boolean, F, ShowShotGraphic), STORED(Boolean, F, ShowLineGraphic),
        STORED(Boolean, F, ShowVasteBaan), STORED(Boolean, F, ShowPrestatie), STORED(Boolean, F, ShowKvX),
        STORED(Boolean, F, ShowPrestatie), STORED(Boolean, F, ShowRecMed), STORED(Boolean, F, ShowSerie),
        STORED(Boolean, F, ShowBaan), STORED(Boolean, F, ShowYearResults), STORED(Boolean, F, ShowHandTekening),
        STORED(String, F, DesignImage), STORED(String, F, TopTextPersoonlijk), STORED(String, F, TopTextKorps),
        STORED(String, F, TopTextVasteBaan), STORED(String, F, TopTextAll), STORED(String, F, BottomText1),
        STORED(String, F, BottomText2), STORED(String, F, SDateFormat), STORED(String, F, LTimeFormat),
    };
    using R = TRugNummerOptions;
    // The pictures are written out by hand because their getters return pointers; PictureValue
    // turns each into a value that can be compared.
    const std::vector<StoredValue<R>> rugNummer = {
        STORED(String, R, Reserved), STORED(String, R, TopText1), STORED(String, R, TopText2),
        STORED(String, R, BottomText1), STORED(String, R, BottomText2),
        {StoredValue<R>::Picture, "LeftPicture", [](const R& o) { return PictureValue(o.LeftPicture()); }},
        {StoredValue<R>::Picture, "RightPicture", [](const R& o) { return PictureValue(o.RightPicture()); }},
    };
    using U = TPrintUitslagenOptions;
    const std::vector<StoredValue<U>> printUitslagen = {
        STORED(String, U, UsePrinter), STORED(String, U, FileToUse), STORED(Boolean, U, NewPageByDisciplineVorm),
        STORED(Boolean, U, NewPageByDiscipline), STORED(Boolean, U, NewPageByKlasse), STORED(Boolean, U, PrintKvX),
    };
    {
        SCOPED_TRACE("TStartKaartOptions");
        ExpectLayout<S>(StartKaartCases(), startKaart);
    }
    {
        SCOPED_TRACE("TScoreFormulierOptions");
        ExpectLayout<F>(ScoreFormulierCases(), scoreFormulier);
    }
    {
        SCOPED_TRACE("TRugNummerOptions");
        ExpectLayout<R>(RugNummerCases(), rugNummer);
    }
    {
        SCOPED_TRACE("TPrintUitslagenOptions");
        ExpectLayout<U>(PrintUitslagenCases(), printUitslagen);
    }

    // The container: its own value, then the parts in this order.
    using P = TPrintOptions;
    // Joins the lists above into one for the container: 1 + 19 + 30 + 7 + 6 = 63 values.
    std::vector<StoredValue<P>> print = {STORED(String, P, Reserved)};
    // Redirects each getter to the part inside the container. StoredValue is a template, so its
    // Kind is a separate type for each class and has to be converted; the numbers behind it are
    // the same. The entry is captured by value because the list outlives this loop.
    auto addPart = [&print](const auto& layout, auto part) {
        for (const auto& stored : layout)
            print.push_back({StoredValue<P>::Kind(stored.kind), stored.name,
                             [stored, part](const P& o) { return stored.value(part(o)); }});
    };
    // The order of these four calls is the order of the parts in the file, so it may not be
    // rearranged.
    addPart(startKaart, [](const P& o) -> const S& { return o.StartKaart(); });
    addPart(scoreFormulier, [](const P& o) -> const F& { return o.ScoreFormulier(); });
    addPart(rugNummer, [](const P& o) -> const R& { return o.RugNummer(); });
    addPart(printUitslagen, [](const P& o) -> const U& { return o.PrintUitslagen(); });
    SCOPED_TRACE("TPrintOptions");
    // Checks the parts once more as one block, which also catches two parts stored in each other's
    // place.
    ExpectLayout<P>(PrintCases(), print);
}
