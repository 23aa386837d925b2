/*
 * Puts six option classes through the same three checks, driven by one table of cases per class:
 * which version of a block holds which field, when the modified flag is raised, and in what order
 * the values are stored. A case joins a field's name and first version to a function that changes
 * the field and one that compares it in two objects. The tables feed the shared check helpers, and
 * the separate tests cover what a table cannot express, such as out-of-range numbers and settings
 * that override a block. Tests that read a database block use the fixture, because that read also
 * consults the program's settings file. A new field needs a case here, a place in the layout and
 * an expected default.
 */
#include "tests/core/model/OptionCases.h"
#include "core/model/unit_Options.h"

#include "platform/settings/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Block reads of the database options apply the program's settings file:
// point it at an empty temporary folder so that no real one is used.
class OptionsTest : public ::testing::Test {
protected:
    // Runs before each fixture test, so a path asked for later, such as the one from
    // ProgramIniFile(), already lies in the temporary folder.
    void SetUp() override { rtl::SetBesideProgramFolderForTests(dir.Path()); }
    // The folder set in SetUp is kept outside the fixture, so it has to be replaced here; later
    // tests would otherwise still be given the path of this test's folder.
    void TearDown() override { rtl::SetBesideProgramFolderForTests(QString()); }
    // Built with the fixture object and destroyed with it, so the folder object exists before
    // SetUp asks for its path and is still there during TearDown.
    TempDir dir;
};

// Each table is a function-local static: it is built on the first call, and the returned reference
// stays valid for every test that uses it.
const std::vector<OptionCase<TDBOptions>>& DBCases()
{
    // The values have to differ from the defaults, or a case would change nothing. OutputNameType
    // goes from 2 to 4 and not to 5, because 5 is stored as 2 and would not survive a round trip.
    // The last argument of OPTION_BOOL, and the third of OPTION_VALUE, is the first version that
    // holds the field; nullptr means it has no gate.
    static const std::vector<OptionCase<TDBOptions>> cases = {
        OPTION_VALUE(TDBOptions, OutputNameType, nullptr, 4),
        OPTION_VALUE(TDBOptions, DataDirectory, nullptr, "..\\Data2"),
        OPTION_VALUE(TDBOptions, TempDirectory, nullptr, "/tmp/zq"),
        OPTION_VALUE(TDBOptions, NetFileDirectory, nullptr, ".\\Net"),
        OPTION_VALUE(TDBOptions, UserName, nullptr, "Gebruiker"),
        OPTION_BOOL(TDBOptions, StoredFlag, nullptr),
        OPTION_BOOL(TDBOptions, ISSFSort, "2.7"),
        OPTION_BOOL(TDBOptions, IncludingFinal, "3.0"),
    };
    return cases;
}

const std::vector<OptionCase<TInvoerOpties>>& InvoerCases()
{
    using T = TInvoerOpties;
    // Gated fields are not all at the end: AutoFirstUpCase has no gate but is stored after four
    // fields that do. In a 2.3 block it therefore follows OverRulePrestatieOff directly, and a
    // reader that did not skip the gated fields would take its value for IntervalPrijsInstelbaar.
    // The negative TekstKleur is 0xFF00000F as a 32-bit pattern, so its sign has to survive
    // storage.
    static const std::vector<OptionCase<T>> cases = {
        OPTION_BOOL(T, BankRekNr, nullptr),
        OPTION_BOOL(T, GebDatum, nullptr),
        OPTION_BOOL(T, Telefoonnummer, nullptr),
        OPTION_BOOL(T, Regio, nullptr),
        OPTION_BOOL(T, District, nullptr),
        OPTION_BOOL(T, KlasseVB, nullptr),
        OPTION_BOOL(T, VBUit, nullptr),
        OPTION_BOOL(T, SchotenPers, nullptr),
        OPTION_BOOL(T, SchotenKorps, nullptr),
        OPTION_BOOL(T, SchotenVB, nullptr),
        OPTION_BOOL(T, BaanNr, nullptr),
        OPTION_BOOL(T, SerieNr, nullptr),
        OPTION_BOOL(T, RugNr, nullptr),
        OPTION_BOOL(T, StartKaart, nullptr),
        OPTION_VALUE(T, MaxPakket, nullptr, 4),
        OPTION_VALUE(T, AchtergrondKleur, nullptr, 0x123456),
        OPTION_VALUE(T, TekstKleur, nullptr, -16777201), // a system colour
        OPTION_BOOL(T, PersoonlijkInstelbaar, nullptr),
        OPTION_BOOL(T, OverRulePersoonlijkOn, nullptr),
        OPTION_BOOL(T, OverRulePersoonlijkOff, nullptr),
        OPTION_BOOL(T, KvXInstelbaar, nullptr),
        OPTION_BOOL(T, OverRuleKvXOn, nullptr),
        OPTION_BOOL(T, OverRuleKvXOff, nullptr),
        OPTION_BOOL(T, RecMedInstelbaar, nullptr),
        OPTION_BOOL(T, OverRuleRecMedOn, nullptr),
        OPTION_BOOL(T, OverRuleRecMedOff, nullptr),
        OPTION_BOOL(T, PrestatieInstelbaar, nullptr),
        OPTION_BOOL(T, OverRulePrestatieOn, nullptr),
        OPTION_BOOL(T, OverRulePrestatieOff, nullptr),
        OPTION_BOOL(T, IntervalPrijsInstelbaar, "2.4"),
        OPTION_BOOL(T, OverRuleIntervalPrijsOn, "2.4"),
        OPTION_BOOL(T, OverRuleIntervalPrijsOff, "2.4"),
        OPTION_BOOL(T, Geslacht, "3.1"),
        OPTION_BOOL(T, AutoFirstUpCase, nullptr),
    };
    return cases;
}

const std::vector<OptionCase<TKvXOptions>>& KvXCases()
{
    using T = TKvXOptions;
    // Returns a change function for one of the two sums. It flips each shot instead of setting a
    // fixed value, since the first sum starts out mixed: setting them all to true would leave
    // shots 1 to 5 as they were.
    auto flipAll = [](bool second) {
        return [second](T& o) {
            for (int n = 1; n <= 60; ++n)
                second ? o.SetOptelling2(n, !o.Optelling2(n)) : o.SetOptelling1(n, !o.Optelling1(n));
        };
    };
    // Returns the matching comparison, which ends at the first shot that differs, so two objects
    // count as the same only if the whole sum of 60 agrees.
    auto sameAll = [](bool second) {
        return [second](const T& a, const T& b) {
            for (int n = 1; n <= 60; ++n)
                if ((second ? a.Optelling2(n) != b.Optelling2(n) : a.Optelling1(n) != b.Optelling1(n)))
                    return false;
            return true;
        };
    };
    // A whole sum is one case here, so both are changed and compared as a unit. The second sum
    // exists from 2.3 on and is stored after EenKlasse, not next to the first. The accented letter
    // in KvXText shows that text outside ASCII comes back intact.
    static const std::vector<OptionCase<T>> cases = {
        {"Optelling1", nullptr, flipAll(false), sameAll(false)},
        OPTION_VALUE(T, KvXText, nullptr, "Schutterij é"),
        OPTION_BOOL(T, EenKlasse, nullptr),
        {"Optelling2", "2.3", flipAll(true), sameAll(true)},
    };
    return cases;
}

const std::vector<OptionCase<TVBOptions>>& VBCases()
{
    using T = TVBOptions;
    // The fields from 2.8 form the tail of the block. VBMaximumAantal is changed from 10 to 0,
    // which also shows that a stored zero is kept and not mistaken for an absent value.
    static const std::vector<OptionCase<T>> cases = {
        OPTION_VALUE(T, VBSchoten, nullptr, 15),
        OPTION_BOOL(T, VB1Klasse, nullptr),
        OPTION_VALUE(T, VBMaximumAantal, "2.8", 0),
        OPTION_VALUE(T, OmschrijvingEnkelvoud, "2.8", "schijf"),
        OPTION_VALUE(T, OmschrijvingMeervoud, "2.8", "schijven"),
    };
    return cases;
}

// One case per field of a package, over all four packages.
const std::vector<OptionCase<TPakketOptions>>& PakketCases()
{
    using T = TPakketOptions;
// Change is pasted into the loop as an expression and may use p, the current package, and n, its
// number from 1 to 4. Name serves twice: as text for the case's name and as the getter that the
// comparison calls. One differing package is enough to make two objects unequal.
#define PAKKET_CASE(Name, From, Change)                                                       \
    OptionCase<T>{#Name, From,                                                                \
                  [](T& o) { for (int n = 1; n <= 4; ++n) { auto& p = o.Pakket(n); Change; } }, \
                  [](const T& a, const T& b) {                                                \
                      for (int n = 1; n <= 4; ++n)                                            \
                          if (a.Pakket(n).Name() != b.Pakket(n).Name())                       \
                              return false;                                                   \
                      return true;                                                            \
                  }}
    // Adding n makes the change depend on the package: VBPers goes from 4, 2, 0, 0 to 5, 4, 3, 4.
    // Packages 2 and 4 then share a value, but VBExtra becomes 9, 8, 7, 6 and tells them apart.
    static const std::vector<OptionCase<T>> cases = {
        PAKKET_CASE(VBPers, nullptr, p.SetVBPers(p.VBPers() + n)),
        PAKKET_CASE(VBExtra, nullptr, p.SetVBExtra(10 - n)),
        PAKKET_CASE(Persoonlijk, nullptr, p.SetPersoonlijk(!p.Persoonlijk())),
        PAKKET_CASE(RecMed, nullptr, p.SetRecMed(!p.RecMed())),
        PAKKET_CASE(PrestPrijs, nullptr, p.SetPrestPrijs(!p.PrestPrijs())),
        PAKKET_CASE(KvX, nullptr, p.SetKvX(!p.KvX())),
        PAKKET_CASE(IntervalPrijs, "2.5", p.SetIntervalPrijs(!p.IntervalPrijs())),
    };
#undef PAKKET_CASE
    return cases;
}

const std::vector<OptionCase<TIntervalPrijsOptions>>& IntervalCases()
{
    using T = TIntervalPrijsOptions;
    // The numbers move away from their defaults: IntervalNumber from 5 to 3, IntervalType from 1
    // to 0 and StartNumber from 1 to 2. MarkAlwaysNrOne is the one gated field and also the last
    // in the block.
    static const std::vector<OptionCase<T>> cases = {
        OPTION_VALUE(T, Description, nullptr, "Elke 3e prijs"),
        OPTION_VALUE(T, IntervalNumber, nullptr, 3),
        OPTION_VALUE(T, IntervalType, nullptr, 0),
        OPTION_VALUE(T, StartNumber, nullptr, 2),
        OPTION_BOOL(T, MarkAlwaysNrOne, "2.6"),
    };
    return cases;
}

} // namespace

// Pins the values of freshly built objects. The case tables lean on them: if a default became
// equal to the value a case sets, that case would no longer change anything.
TEST(Options, Defaults)
{
    const TDBOptions db;
    EXPECT_EQ(db.OutputNameType(), 2);
    EXPECT_EQ(db.DataDirectory(), "");
    EXPECT_EQ(db.UserName(), "");
    EXPECT_FALSE(db.StoredFlag() || db.ISSFSort() || db.IncludingFinal());
    // Filling in the defaults during construction must not count as a change.
    EXPECT_FALSE(db.IsModified());

    // The Booleans of the input options in block order, then the three numbers.
    const TInvoerOpties invoer;
    // From index 14 on the values come in five groups of three: Instelbaar, On, Off. Instelbaar is
    // false in each, and exactly one override is true: On for Persoonlijk (index 15), Off for KvX,
    // RecMed, Prestatie and IntervalPrijs (indexes 19, 22, 25 and 28).
    const bool expected[] = {true,  true,  true, false, false, true, false, false, false, false, false,
                             false, false, true, false, true,  false, false, false, true,  false, false,
                             true,  false, false, true, false, false, true, true,  false};
    const bool actual[] = {invoer.BankRekNr(), invoer.GebDatum(), invoer.Telefoonnummer(), invoer.Regio(),
                           invoer.District(), invoer.KlasseVB(), invoer.VBUit(), invoer.SchotenPers(),
                           invoer.SchotenKorps(), invoer.SchotenVB(), invoer.BaanNr(), invoer.SerieNr(),
                           invoer.RugNr(), invoer.StartKaart(), invoer.PersoonlijkInstelbaar(),
                           invoer.OverRulePersoonlijkOn(), invoer.OverRulePersoonlijkOff(), invoer.KvXInstelbaar(),
                           invoer.OverRuleKvXOn(), invoer.OverRuleKvXOff(), invoer.RecMedInstelbaar(),
                           invoer.OverRuleRecMedOn(), invoer.OverRuleRecMedOff(), invoer.PrestatieInstelbaar(),
                           invoer.OverRulePrestatieOn(), invoer.OverRulePrestatieOff(),
                           invoer.IntervalPrijsInstelbaar(), invoer.OverRuleIntervalPrijsOn(),
                           invoer.OverRuleIntervalPrijsOff(), invoer.Geslacht(), invoer.AutoFirstUpCase()};
    // The loop below takes its bound from expected alone, so a Boolean added to just one list must
    // stop the build before actual can be read past its end.
    static_assert(std::size(expected) == std::size(actual));
    // The index in the message counts from zero: a failure at "Boolean 13" is StartKaart, the
    // fourteenth entry.
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "Boolean " << i;
    EXPECT_EQ(invoer.MaxPakket(), 2);
    EXPECT_EQ(invoer.AchtergrondKleur(), 0xFF0000);
    EXPECT_EQ(invoer.TekstKleur(), 0x00FFFF);

    const TKvXOptions kvx;
    for (int n = 1; n <= 60; ++n) {
        // True for the first five shots of each of the first three groups of ten: 5 and 25 are in,
        // 6 and 26 are out, and from 26 to 60 nothing is.
        const bool first = (n <= 5) || (n >= 11 && n <= 15) || (n >= 21 && n <= 25);
        EXPECT_EQ(kvx.Optelling1(n), first) << n;
        EXPECT_FALSE(kvx.Optelling2(n)) << n;
    }
    // 0 and 61 lie just outside the valid numbers 1 to 60; the getter answers false for them.
    EXPECT_FALSE(kvx.Optelling1(0));
    EXPECT_FALSE(kvx.Optelling1(61));
    EXPECT_EQ(kvx.KvXText(), "");
    EXPECT_FALSE(kvx.EenKlasse());
    EXPECT_FALSE(kvx.IsModified());

    const TVBOptions vb;
    EXPECT_EQ(vb.VBSchoten(), 10);
    EXPECT_FALSE(vb.VB1Klasse());
    EXPECT_EQ(vb.VBMaximumAantal(), 10);
    EXPECT_EQ(vb.OmschrijvingEnkelvoud(), "vaste baan");
    EXPECT_EQ(vb.OmschrijvingMeervoud(), "vaste banen");

    const TPakketOptions pakket;
    EXPECT_FALSE(pakket.IsModified());
    // Expected values by package, where entry n - 1 belongs to package n. Only these two fields
    // differ between packages; the others start at zero or false in all four.
    struct {
        int vbPers;
        bool persoonlijk;
    } packages[] = {{4, true}, {2, true}, {0, false}, {0, false}};
    for (int n = 1; n <= 4; ++n) {
        const TPakketItem& p = pakket.Pakket(n);
        EXPECT_EQ(p.VBPers(), packages[n - 1].vbPers) << n;
        EXPECT_EQ(p.Persoonlijk(), packages[n - 1].persoonlijk) << n;
        EXPECT_EQ(p.VBExtra(), 0);
        EXPECT_FALSE(p.RecMed() || p.PrestPrijs() || p.KvX() || p.IntervalPrijs());
    }

    const TIntervalPrijsOptions interval;
    EXPECT_EQ(interval.Description(), "");
    EXPECT_EQ(interval.IntervalNumber(), 5);
    EXPECT_EQ(interval.IntervalType(), 1);
    EXPECT_EQ(interval.StartNumber(), 1);
    EXPECT_FALSE(interval.MarkAlwaysNrOne());
}

// Uses the fixture because reading a TDBOptions block applies the settings file. Each version list
// holds the version just below a gate and the gate itself, so a field that appears one version
// early or late is noticed.
TEST_F(OptionsTest, VersionGatesAndRoundTrip)
{
    {
        // The checks run inside shared helpers, where a failure would not tell which class was
        // tested. The trace adds the name to the message, and the braces end it before the next
        // class starts.
        SCOPED_TRACE("TDBOptions");
        // 2.6 and 2.7 enclose the gate of ISSFSort, 2.9 and 3.0 that of IncludingFinal.
        ExpectVersionGates(DBCases(), {"1.0", "2.6", "2.7", "2.9", "3.0", "3.1"});
    }
    {
        SCOPED_TRACE("TInvoerOpties");
        // 2.3 and 2.4 enclose the three IntervalPrijs fields, 3.0 and 3.1 enclose Geslacht.
        ExpectVersionGates(InvoerCases(), {"0.5", "2.3", "2.4", "3.0", "3.1"});
    }
    {
        SCOPED_TRACE("TKvXOptions");
        ExpectVersionGates(KvXCases(), {"1.0", "2.2", "2.3", "3.1"});
    }
    {
        SCOPED_TRACE("TVBOptions");
        ExpectVersionGates(VBCases(), {"2.7", "2.8", "3.1"});
    }
    {
        SCOPED_TRACE("TPakketOptions");
        ExpectVersionGates(PakketCases(), {"2.4", "2.5", "3.1"});
    }
    {
        SCOPED_TRACE("TIntervalPrijsOptions");
        // The gate lies between 2.5 and 2.6, so Description and the three numbers must come back
        // at every version listed, and MarkAlwaysNrOne only at the last two.
        ExpectVersionGates(IntervalCases(), {"2.4", "2.5", "2.6", "3.1"});
    }
}

TEST(Options, ModifiedOnlyOnChangeAndAssign)
{
    {
        SCOPED_TRACE("TDBOptions");
        ExpectModifiedRules(DBCases());
    }
    {
        SCOPED_TRACE("TInvoerOpties");
        ExpectModifiedRules(InvoerCases());
    }
    {
        SCOPED_TRACE("TKvXOptions");
        ExpectModifiedRules(KvXCases());
    }
    {
        SCOPED_TRACE("TVBOptions");
        ExpectModifiedRules(VBCases());
    }
    {
        SCOPED_TRACE("TPakketOptions");
        ExpectModifiedRules(PakketCases());
    }
    {
        SCOPED_TRACE("TIntervalPrijsOptions");
        ExpectModifiedRules(IntervalCases());
    }

    // A setter compares before it stores: BankRekNr is already true and MaxPakket already 2, so
    // neither call may raise the flag.
    TInvoerOpties invoer;
    invoer.SetBankRekNr(true); // already the default
    invoer.SetMaxPakket(2);
    EXPECT_FALSE(invoer.IsModified());
}

// Reads one block into two objects. The flag afterwards depends on whether the block brought a new
// value, which is what setters do; a read that wrote the fields directly would leave both flags
// alike.
TEST_F(OptionsTest, BlockReadsGoThroughTheSetters)
{
    TVBOptions source;
    source.SetVBSchoten(15);
    TVBOptions same;
    TVBOptions other;
    other.SetVBSchoten(15);
    // Setting 15 raised the flag. Without this reset the last expectation would fail, whatever the
    // read does.
    other.SetModified(false);
    WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w, Ver("3.1")); },
                  [&](TQXReader& r) { same.LoadFromStream(r, Ver("3.1")); });
    // VBSchoten went from its default 10 to 15, so the read counts as a change.
    EXPECT_TRUE(same.IsModified());
    WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w, Ver("3.1")); },
                  [&](TQXReader& r) { other.LoadFromStream(r, Ver("3.1")); });
    EXPECT_FALSE(other.IsModified()) << "reading the values it already has";
}

TEST_F(OptionsTest, OutputNameTypeOutsideItsRangeIsWrittenAsTwo)
{
    // The values fit in a byte, so the object itself keeps them as given; the replacement by 2
    // shows only after the trip through a block. 5 is the nearest number above the highest one
    // that the case table stores unchanged, 4.
    for (int value : {5, 7, 255}) {
        TDBOptions source;
        source.SetOutputNameType(value);
        EXPECT_EQ(source.OutputNameType(), value);
        TDBOptions target;
        // The default is 2 as well, so a target left alone would pass even if nothing had been
        // read. Starting from 0 proves that the 2 came out of the block.
        target.SetOutputNameType(0);
        WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w, Ver("3.1")); },
                      [&](TQXReader& r) { target.LoadFromStream(r, Ver("3.1")); });
        EXPECT_EQ(target.OutputNameType(), 2) << value;
    }
    TDBOptions byte;
    // The setter keeps the low byte only: 259 - 256 = 3. This is why 255 is the largest value in
    // the loop above.
    byte.SetOutputNameType(256 + 3);
    EXPECT_EQ(byte.OutputNameType(), 3);
}

// Compares addresses, since equal values would not prove that the same package is returned. A
// caller that writes through an invalid number therefore changes package one.
TEST(Options, PakketNumberOutsideRangeGivesPackageOne)
{
    TPakketOptions pakket;
    EXPECT_EQ(&pakket.Pakket(0), &pakket.Pakket(1));
    EXPECT_EQ(&pakket.Pakket(5), &pakket.Pakket(1));
    EXPECT_EQ(&pakket.Pakket(-1), &pakket.Pakket(1));
    // 4 is the highest valid number and must not fall back to package one.
    EXPECT_NE(&pakket.Pakket(4), &pakket.Pakket(1));

    // Only the package is touched here, yet the container reports the change: its flag takes its
    // packages into account.
    pakket.Pakket(3).SetKvX(true);
    EXPECT_TRUE(pakket.IsModified());
    // Both directions reach the packages: clearing the container clears package 3, and marking it
    // marks package 2, which was never edited.
    pakket.SetModified(false);
    EXPECT_FALSE(pakket.Pakket(3).IsModified());
    pakket.SetModified(true);
    EXPECT_TRUE(pakket.Pakket(2).IsModified());
}

TEST_F(OptionsTest, IniFileOverridesOnlyNonEmptyKeys)
{
    const QString iniFile = dir.File("other.ini");
    {
        // The inner scope ends the life of the writing object before ApplyIniFile opens the same
        // file.
        TIniFile ini(iniFile);
        // Three situations in one file: a key with an empty value, a key with a value, and a known
        // key in a section that is not read. Only UserName may get through.
        ini.WriteString("Database", "DataDirectory", "");
        ini.WriteString("Database", "UserName", "Piet");
        ini.WriteString("Andere", "TempDirectory", "/elders");
    }
    TDBOptions db;
    // Gives the two directories a value to lose; on empty fields an override that should not
    // happen could pass unnoticed.
    db.SetDataDirectory("..\\Data");
    db.SetTempDirectory("/tmp/a");
    // The setters above raised the flag, so it is cleared to let the later check see only what
    // ApplyIniFile does.
    db.SetModified(false);
    db.ApplyIniFile(iniFile);
    EXPECT_EQ(db.UserName(), "Piet");
    EXPECT_EQ(db.DataDirectory(), "..\\Data");
    EXPECT_EQ(db.TempDirectory(), "/tmp/a");
    EXPECT_EQ(db.NetFileDirectory(), "");
    // The change of UserName from empty to "Piet" is the only one and is enough to raise the flag.
    EXPECT_TRUE(db.IsModified());

    db.SetModified(false);
    db.ApplyIniFile(iniFile); // same value again
    EXPECT_FALSE(db.IsModified());

    // A file that does not exist is no error: it offers no values, so the object stays as it was.
    TDBOptions untouched;
    untouched.ApplyIniFile(dir.File("missing.ini"));
    EXPECT_FALSE(untouched.IsModified());
}

TEST_F(OptionsTest, BlockReadAppliesTheProgramIniFile)
{
    {
        // The fixture has redirected the program folder, so this file is created in the temporary
        // folder, where the block read will look for it.
        TIniFile ini(rtl::ProgramIniFile());
        // Section and key are in lower case here and the section is in mixed case below. The value
        // must still arrive, so names are matched without regard to case.
        ini.WriteString("database", "datadirectory", "/srv/zq/data");
        ini.WriteString("Database", "NetFileDirectory", "/srv/zq/net");
        ini.WriteString("Database", "TempDirectory", "/srv/zq/tmp");
        ini.WriteString("Database", "UserName", "Machine");
    }
    TDBOptions source;
    // The block holds its own DataDirectory and UserName. Both lose to the settings file, which
    // shows that the file is applied after the block's values have been set.
    source.SetDataDirectory("Data");
    source.SetUserName("Gebruiker");
    TDBOptions target;
    WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w, Ver("3.1")); },
                  [&](TQXReader& r) { target.LoadFromStream(r, Ver("3.1")); });
    EXPECT_EQ(target.DataDirectory(), "/srv/zq/data");
    EXPECT_EQ(target.NetFileDirectory(), "/srv/zq/net");
    EXPECT_EQ(target.TempDirectory(), "/srv/zq/tmp");
    EXPECT_EQ(target.UserName(), "Machine");
}

// The order of the values in each block, as files of other installations
// hold them; a round trip alone cannot tell two values in each other's place.
TEST(Options, BlocksHoldTheirValuesInFileOrder)
{
    {
        using T = TDBOptions;
        SCOPED_TRACE("TDBOptions");
        // Each entry gives the stored kind and the getter that supplies the expected value, in the
        // order of the block. Moving an entry here means a different file format, not a tidier
        // list.
        ExpectLayout<T>(DBCases(), {
            STORED(Integer, T, OutputNameType), STORED(String, T, DataDirectory), STORED(String, T, TempDirectory),
            STORED(String, T, NetFileDirectory), STORED(String, T, UserName), STORED(Boolean, T, StoredFlag),
            STORED(Boolean, T, ISSFSort), STORED(Boolean, T, IncludingFinal),
        });
    }
    {
        using T = TInvoerOpties;
        SCOPED_TRACE("TInvoerOpties");
        // The three integers stand between StartKaart and PersoonlijkInstelbaar.
        ExpectLayout<T>(InvoerCases(), {
            STORED(Boolean, T, BankRekNr), STORED(Boolean, T, GebDatum), STORED(Boolean, T, Telefoonnummer),
            STORED(Boolean, T, Regio), STORED(Boolean, T, District), STORED(Boolean, T, KlasseVB),
            STORED(Boolean, T, VBUit), STORED(Boolean, T, SchotenPers), STORED(Boolean, T, SchotenKorps),
            STORED(Boolean, T, SchotenVB), STORED(Boolean, T, BaanNr), STORED(Boolean, T, SerieNr),
            STORED(Boolean, T, RugNr), STORED(Boolean, T, StartKaart), STORED(Integer, T, MaxPakket),
            STORED(Integer, T, AchtergrondKleur), STORED(Integer, T, TekstKleur),
            STORED(Boolean, T, PersoonlijkInstelbaar), STORED(Boolean, T, OverRulePersoonlijkOn),
            STORED(Boolean, T, OverRulePersoonlijkOff), STORED(Boolean, T, KvXInstelbaar),
            STORED(Boolean, T, OverRuleKvXOn), STORED(Boolean, T, OverRuleKvXOff),
            STORED(Boolean, T, RecMedInstelbaar), STORED(Boolean, T, OverRuleRecMedOn),
            STORED(Boolean, T, OverRuleRecMedOff), STORED(Boolean, T, PrestatieInstelbaar),
            STORED(Boolean, T, OverRulePrestatieOn), STORED(Boolean, T, OverRulePrestatieOff),
            STORED(Boolean, T, IntervalPrijsInstelbaar), STORED(Boolean, T, OverRuleIntervalPrijsOn),
            STORED(Boolean, T, OverRuleIntervalPrijsOff), STORED(Boolean, T, Geslacht),
            STORED(Boolean, T, AutoFirstUpCase),
        });
    }
    {
        using T = TKvXOptions;
        SCOPED_TRACE("TKvXOptions");
        // Built in loops because each shot is a stored value of its own: 60 + 1 + 1 + 60 = 122
        // values.
        std::vector<StoredValue<T>> layout;
        // The lambdas run long after the loop has ended, so they hold their own copy of shot.
        for (int shot = 1; shot <= 60; ++shot)
            layout.push_back({StoredValue<T>::Boolean, "Optelling1", [shot](const T& o) { return QVariant(o.Optelling1(shot)); }});
        layout.push_back(STORED(String, T, KvXText));
        layout.push_back(STORED(Boolean, T, EenKlasse));
        for (int shot = 1; shot <= 60; ++shot)
            layout.push_back({StoredValue<T>::Boolean, "Optelling2", [shot](const T& o) { return QVariant(o.Optelling2(shot)); }});
        // shots in their own places: the first and last of each sum alone
        std::vector<OptionCase<T>> cases = KvXCases();
        // Flipping a whole sum leaves neighbours equal, as shots 1 to 5 are all false afterwards,
        // and a swap among them would not show. These cases change one shot each; in the first sum
        // 1 goes from true to false, 6 and 60 from false to true.
        for (int shot : {1, 6, 60}) {
            // The empty last member means there is no comparison, so these cases suit the layout
            // check but not a check that calls same.
            cases.push_back({"one shot of the first sum", nullptr, [shot](T& o) { o.SetOptelling1(shot, !o.Optelling1(shot)); }, nullptr});
            cases.push_back({"one shot of the second sum", nullptr, [shot](T& o) { o.SetOptelling2(shot, true); }, nullptr});
        }
        ExpectLayout<T>(cases, layout);
    }
    {
        using T = TVBOptions;
        SCOPED_TRACE("TVBOptions");
        ExpectLayout<T>(VBCases(), {
            STORED(Integer, T, VBSchoten), STORED(Boolean, T, VB1Klasse), STORED(Integer, T, VBMaximumAantal),
            STORED(String, T, OmschrijvingEnkelvoud), STORED(String, T, OmschrijvingMeervoud),
        });
    }
    {
        using T = TPakketOptions;
        SCOPED_TRACE("TPakketOptions");
        std::vector<StoredValue<T>> layout;
        // Values are grouped by package, not by field: seven for package 1, then seven for package
        // 2, 28 in total. VBPers of package 2 is thus the eighth value.
        for (int n = 1; n <= 4; ++n) {
            using K = StoredValue<T>;
            layout.push_back({K::Integer, "VBPers", [n](const T& o) { return QVariant(o.Pakket(n).VBPers()); }});
            layout.push_back({K::Integer, "VBExtra", [n](const T& o) { return QVariant(o.Pakket(n).VBExtra()); }});
            layout.push_back({K::Boolean, "Persoonlijk", [n](const T& o) { return QVariant(o.Pakket(n).Persoonlijk()); }});
            layout.push_back({K::Boolean, "RecMed", [n](const T& o) { return QVariant(o.Pakket(n).RecMed()); }});
            layout.push_back({K::Boolean, "PrestPrijs", [n](const T& o) { return QVariant(o.Pakket(n).PrestPrijs()); }});
            layout.push_back({K::Boolean, "KvX", [n](const T& o) { return QVariant(o.Pakket(n).KvX()); }});
            layout.push_back({K::Boolean, "IntervalPrijs", [n](const T& o) { return QVariant(o.Pakket(n).IntervalPrijs()); }});
        }
        // one package at a time, so that packages cannot change places unseen
        std::vector<OptionCase<T>> cases = PakketCases();
        // VBExtra starts at 0 everywhere, so after the case for n = 3 only package 3 holds a 3,
        // and it shows at once if that value turns up in another package's place.
        for (int n = 2; n <= 4; ++n)
            cases.push_back({"one package", nullptr, [n](T& o) { o.Pakket(n).SetVBExtra(n); o.Pakket(n).SetKvX(true); }, nullptr});
        ExpectLayout<T>(cases, layout);
    }
    {
        using T = TIntervalPrijsOptions;
        SCOPED_TRACE("TIntervalPrijsOptions");
        // The gated MarkAlwaysNrOne closes the block, so older blocks simply end one value
        // earlier.
        ExpectLayout<T>(IntervalCases(), {
            STORED(String, T, Description), STORED(Integer, T, IntervalNumber), STORED(Integer, T, IntervalType),
            STORED(Integer, T, StartNumber), STORED(Boolean, T, MarkAlwaysNrOne),
        });
    }
}
