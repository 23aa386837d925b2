// The match configuration: owned objects, the .zqc file with its version
// gates, the card reader's registry values, the folders of a match and the
// default and current match.
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/OpenFolder.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/filer/unit_QXFiler.h"
#include "core/reader/unit_TargetReaderSettings.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/ranking/unit_RankingRules.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// Parses the number from decimal text because a double cannot hold it precisely enough. As a
// double, 3.1 loses the low bits of the 80-bit significand C666666666666666, so comparing it with
// a version read from a file would fail.
Extended80 Version(const char* text) { return Extended80::FromDecimal(text); }

// Returns an empty array when the file cannot be opened, so two unreadable files would compare as
// equal. A test that compares files therefore needs a second check that the bytes are there, such
// as a size or a known start.
QByteArray FileBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Runs the callback on an open writer, so a test decides on each value in the file itself. Nothing
// goes through TWedstrijd::SaveToFile, so the registry and the match's file name stay out of it.
void WriteFile(const QString& fileName, const std::function<void(TQXWriter&)>& write)
{
    TQXFileStream stream;
    stream.OpenForWrite(fileName);
    write(*stream.Writer());
    // The stream must be closed before a test loads the file: one that is still open for writing
    // is refused as unreadable.
    stream.Close();
}

// A match in which every stored value differs from a new match.
void ChangeEverything(TWedstrijd& m)
{
    // The en dash lies outside Latin-1, so comparing the title after a load also checks how its
    // text is encoded.
    m.SetTitel(QStringLiteral("Clubkampioenschap Luchtgeweer – 2024"));
    m.DB().SetOutputNameType(4);
    // TDBOptions
    m.DB().SetDataDirectory(QStringLiteral("DataDirectory 1"));
    // The texts and numbers set below all differ from one another, even between blocks that share
    // a field name (TopText1 67 and TopText1 102). Two fields swapped in the file then show up as
    // a difference; keep new values unique as well.
    m.DB().SetTempDirectory(QStringLiteral("TempDirectory 2"));
    m.DB().SetNetFileDirectory(QStringLiteral("NetFileDirectory 3"));
    m.DB().SetUserName(QStringLiteral("UserName 4"));
    m.DB().SetStoredFlag(true);
    m.DB().SetISSFSort(true);
    m.DB().SetIncludingFinal(true);
    // TInvoerOpties
    m.Invoer().SetBankRekNr(false);
    m.Invoer().SetGebDatum(false);
    m.Invoer().SetTelefoonnummer(false);
    m.Invoer().SetRegio(true);
    m.Invoer().SetDistrict(true);
    m.Invoer().SetKlasseVB(false);
    m.Invoer().SetVBUit(true);
    m.Invoer().SetSchotenPers(true);
    m.Invoer().SetSchotenKorps(true);
    m.Invoer().SetSchotenVB(true);
    m.Invoer().SetBaanNr(true);
    m.Invoer().SetSerieNr(true);
    m.Invoer().SetRugNr(true);
    m.Invoer().SetStartKaart(false);
    m.Invoer().SetMaxPakket(245);
    m.Invoer().SetAchtergrondKleur(256);
    m.Invoer().SetTekstKleur(267);
    m.Invoer().SetPersoonlijkInstelbaar(true);
    m.Invoer().SetOverRulePersoonlijkOn(false);
    m.Invoer().SetOverRulePersoonlijkOff(true);
    m.Invoer().SetKvXInstelbaar(true);
    m.Invoer().SetOverRuleKvXOn(true);
    m.Invoer().SetOverRuleKvXOff(false);
    m.Invoer().SetRecMedInstelbaar(true);
    m.Invoer().SetOverRuleRecMedOn(true);
    m.Invoer().SetOverRuleRecMedOff(false);
    m.Invoer().SetPrestatieInstelbaar(true);
    m.Invoer().SetOverRulePrestatieOn(true);
    m.Invoer().SetOverRulePrestatieOff(false);
    m.Invoer().SetIntervalPrijsInstelbaar(true);
    m.Invoer().SetOverRuleIntervalPrijsOn(true);
    m.Invoer().SetOverRuleIntervalPrijsOff(false);
    m.Invoer().SetGeslacht(false);
    m.Invoer().SetAutoFirstUpCase(true);
    // TKvXOptions
    m.KvX().SetKvXText(QStringLiteral("KvXText 42"));
    m.KvX().SetEenKlasse(true);
    // TVBOptions
    m.VB().SetVBSchoten(487);
    m.VB().SetVB1Klasse(true);
    m.VB().SetVBMaximumAantal(509);
    m.VB().SetOmschrijvingEnkelvoud(QStringLiteral("OmschrijvingEnkelvoud 47"));
    m.VB().SetOmschrijvingMeervoud(QStringLiteral("OmschrijvingMeervoud 48"));
    // TIntervalPrijsOptions
    m.IntervalPrijs().SetDescription(QStringLiteral("Description 49"));
    m.IntervalPrijs().SetIntervalNumber(553);
    m.IntervalPrijs().SetIntervalType(564);
    m.IntervalPrijs().SetStartNumber(575);
    m.IntervalPrijs().SetMarkAlwaysNrOne(true);
    // TStartKaartOptions
    m.Print().StartKaart().SetReserved(QStringLiteral("Reserved 54"));
    m.Print().StartKaart().SetAutoPrint(true);
    m.Print().StartKaart().SetShowAdres(false);
    m.Print().StartKaart().SetShowPCWoonplaats(false);
    m.Print().StartKaart().SetShowTelefoonnummer(false);
    m.Print().StartKaart().SetShowVasteBaan(true);
    m.Print().StartKaart().SetShowPrestatie(true);
    m.Print().StartKaart().SetShowKvX(true);
    m.Print().StartKaart().SetShowRecMed(true);
    m.Print().StartKaart().SetShowSerie(false);
    m.Print().StartKaart().SetShowBaan(false);
    m.Print().StartKaart().SetShowBankRekening(true);
    m.Print().StartKaart().SetShowHandTekening(false);
    m.Print().StartKaart().SetTopText1(QStringLiteral("TopText1 67"));
    m.Print().StartKaart().SetTopText2(QStringLiteral("TopText2 68"));
    m.Print().StartKaart().SetBottomText1(QStringLiteral("BottomText1 69"));
    m.Print().StartKaart().SetBottomText2(QStringLiteral("BottomText2 70"));
    m.Print().StartKaart().SetExtraText(QStringLiteral("ExtraText 71"));
    // TScoreFormulierOptions
    m.Print().ScoreFormulier().SetUsePrinter(QStringLiteral("UsePrinter 72"));
    m.Print().ScoreFormulier().SetAutoPrintShooter(false);
    m.Print().ScoreFormulier().SetAutoPrintTeam(false);
    m.Print().ScoreFormulier().SetAutoPrintTelburo(false);
    m.Print().ScoreFormulier().SetHighGraphics(false);
    m.Print().ScoreFormulier().SetLowColor(850);
    m.Print().ScoreFormulier().SetUseZoom(false);
    m.Print().ScoreFormulier().SetZoomOnSerie(false);
    m.Print().ScoreFormulier().SetZoomOn10(true);
    m.Print().ScoreFormulier().SetReservedNumber(894);
    m.Print().ScoreFormulier().SetShowShotGraphic(false);
    m.Print().ScoreFormulier().SetShowLineGraphic(false);
    m.Print().ScoreFormulier().SetShowVasteBaan(true);
    m.Print().ScoreFormulier().SetShowPrestatie(true);
    m.Print().ScoreFormulier().SetShowKvX(true);
    m.Print().ScoreFormulier().SetShowRecMed(true);
    m.Print().ScoreFormulier().SetShowSerie(true);
    m.Print().ScoreFormulier().SetShowBaan(true);
    m.Print().ScoreFormulier().SetShowYearResults(true);
    m.Print().ScoreFormulier().SetShowHandTekening(false);
    m.Print().ScoreFormulier().SetDesignImage(QStringLiteral("DesignImage 92"));
    m.Print().ScoreFormulier().SetTopTextPersoonlijk(QStringLiteral("TopTextPersoonlijk 93"));
    m.Print().ScoreFormulier().SetTopTextKorps(QStringLiteral("TopTextKorps 94"));
    m.Print().ScoreFormulier().SetTopTextVasteBaan(QStringLiteral("TopTextVasteBaan 95"));
    m.Print().ScoreFormulier().SetTopTextAll(QStringLiteral("TopTextAll 96"));
    m.Print().ScoreFormulier().SetBottomText1(QStringLiteral("BottomText1 97"));
    m.Print().ScoreFormulier().SetBottomText2(QStringLiteral("BottomText2 98"));
    m.Print().ScoreFormulier().SetSDateFormat(QStringLiteral("SDateFormat 99"));
    m.Print().ScoreFormulier().SetLTimeFormat(QStringLiteral("LTimeFormat 100"));
    // TRugNummerOptions
    m.Print().RugNummer().SetReserved(QStringLiteral("Reserved 101"));
    m.Print().RugNummer().SetTopText1(QStringLiteral("TopText1 102"));
    m.Print().RugNummer().SetTopText2(QStringLiteral("TopText2 103"));
    m.Print().RugNummer().SetBottomText1(QStringLiteral("BottomText1 104"));
    m.Print().RugNummer().SetBottomText2(QStringLiteral("BottomText2 105"));
    // TPrintUitslagenOptions
    m.Print().PrintUitslagen().SetUsePrinter(QStringLiteral("UsePrinter 106"));
    m.Print().PrintUitslagen().SetFileToUse(QStringLiteral("FileToUse 107"));
    m.Print().PrintUitslagen().SetNewPageByDisciplineVorm(false);
    m.Print().PrintUitslagen().SetNewPageByDiscipline(true);
    m.Print().PrintUitslagen().SetNewPageByKlasse(true);
    m.Print().PrintUitslagen().SetPrintKvX(true);
    // TPrintOptions
    m.Print().SetReserved(QStringLiteral("Reserved 112"));
    // the championship sums: every shot flipped
    for (int shot = 1; shot <= TKvXOptions::ShotCount; ++shot) {
        // Flips whatever the default is, so the values keep differing from a new match if the
        // defaults change. Shots are numbered from 1 up to and including ShotCount.
        m.KvX().SetOptelling1(shot, !m.KvX().Optelling1(shot));
        m.KvX().SetOptelling2(shot, !m.KvX().Optelling2(shot));
    }
    for (int n = 1; n <= TPakketOptions::PakketCount; ++n) {
        TPakketItem& p = m.Pakket().Pakket(n);
        // The amount depends on the packet number, so neighbouring packets get different
        // increases: packet 4 gains 4 in VBPers and 8 in VBExtra. Adding to the current value
        // keeps the difference from the default whatever that default is.
        p.SetVBPers(p.VBPers() + n);
        p.SetVBExtra(p.VBExtra() + 2 * n);
        p.SetPersoonlijk(!p.Persoonlijk());
        p.SetRecMed(!p.RecMed());
        p.SetPrestPrijs(!p.PrestPrijs());
        p.SetKvX(!p.KvX());
        p.SetIntervalPrijs(!p.IntervalPrijs());
    }
    // The bytes begin like a JPEG and a bitmap but cannot be decoded as pictures. The round trip
    // therefore has to carry the picture data as plain bytes, without reading or re-encoding it.
    const TGraphic left(TGraphic::Kind::Jpeg, QByteArray("\xFF\xD8\xFF\xE0 not really a jpeg"));
    const TGraphic right(TGraphic::Kind::Bitmap, QByteArray("BM nor a bitmap"));
    // The setters receive the addresses of two locals that are gone when this function returns,
    // while the match is used long after that. The tests thus count on the setters not holding on
    // to the pointers.
    m.Print().RugNummer().SetLeftPicture(&left);
    m.Print().RugNummer().SetRightPicture(&right);

    // disciplines: one changed in every field, one removed, one added
    TKlassen& k = m.Klassen();
    // The discipline is looked up before its code changes to LGX; from then on a search for LGS no
    // longer leads to it. The pointer and the class taken from it are used only before the Delete
    // and Add below alter the list.
    TKlassenList* lgs = k.DisciplineByCode(QStringLiteral("LGS"));
    lgs->SetSchijftype(6);
    lgs->SetNaam(QStringLiteral("Luchtgeweer staand, gewijzigd"));
    lgs->SetCode(QStringLiteral("LGX"));
    lgs->SetReserved(true);
    lgs->SetDrieHoudingen(true);
    lgs->SetDisciplineNr1(QStringLiteral("KKL50M"));
    lgs->SetDisciplineNr2(QStringLiteral("LPS"));
    lgs->SetDisciplineNr3(QStringLiteral("LGO"));
    TKlassenItem* item = lgs->GetKlasse(1);
    item->SetCode(QStringLiteral("ZZ"));
    item->SetNaam(QStringLiteral("Gewijzigde klasse"));
    // Numbers go up by one and flags are flipped relative to the built-in class, so each field
    // differs from its default without the defaults being repeated here.
    item->SetSchotenPers(item->SchotenPers() + 1);
    item->SetSchotenKorps(item->SchotenKorps() + 1);
    item->SetSchotenPrest(item->SchotenPrest() + 1);
    item->SetSchotenKaart(item->SchotenKaart() + 1);
    item->SetPrijsPers(item->PrijsPers() + 1);
    item->SetPrijsKorps(item->PrijsKorps() + 1);
    item->SetPrijsKvX(item->PrijsKvX() + 1);
    item->SetPrijsVB(item->PrijsVB() + 1);
    item->SetOpTiendePers(!item->OpTiendePers());
    item->SetOpTiendeKorps(!item->OpTiendeKorps());
    item->SetOpTiendeKvX(!item->OpTiendeKvX());
    item->SetOpTiendeVB(!item->OpTiendeVB());
    item->SetMinLeeftijd(item->MinLeeftijd() + 1);
    item->SetMaxLeeftijd(item->MaxLeeftijd() + 1);
    item->SetPerSeizoen(!item->PerSeizoen());
    item->SetMaxShootersKorps(item->MaxShootersKorps() + 1);
    item->SetReserved(!item->Reserved());
    // IndexOfCode gives -1 for an unknown code, which must not reach Delete. A failing ASSERT
    // leaves only this function, and the calling test goes on with a partly changed match.
    ASSERT_GE(k.IndexOfCode(QStringLiteral("LP")), 0);
    k.Delete(k.IndexOfCode(QStringLiteral("LP")));
    // One discipline removed and one added leaves the count at the built-in 23. The count alone
    // therefore cannot tell a loaded list from the default one, which is why the tests also look
    // for NIEUW and LP.
    TKlassenList* added = k.Add();
    added->SetNaam(QStringLiteral("Nieuwe discipline"));
    added->SetCode(QStringLiteral("NIEUW"));
    added->AddKlasse(QStringLiteral("A"), QStringLiteral("Klasse A"), 30, 10, 99);

    TTargetReaderSettings& r = m.TargetReader();
    // All four values count in the registry test, which expects model 3 on COM3 with the printout
    // off and card 2 in the file. The first two also differ from a new match, which has model 0 on
    // port 2.
    r.SetComport(3);
    r.SetTargetReader(3);
    r.SetPrinterOn(false);
    r.SetCard(2);
}

// Every setting of `read` equals that of `expected`: assigning the expected
// objects over the read ones changes nothing.
void ExpectSameSettings(const TWedstrijd& expected, TWedstrijd& read)
{
    EXPECT_EQ(read.Titel(), expected.Titel());
    // Clears the flag of the match and of the objects it owns; a flag left over from loading or
    // assigning would otherwise look like a difference.
    read.SetIsModified(false);
    read.DB().Assign(expected.DB());
    EXPECT_FALSE(read.DB().IsModified()) << "DB";
    read.Klassen().Assign(expected.Klassen());
    EXPECT_FALSE(read.Klassen().IsModified()) << "Klassen";
    read.KvX().Assign(expected.KvX());
    EXPECT_FALSE(read.KvX().IsModified()) << "KvX";
    read.Invoer().Assign(expected.Invoer());
    EXPECT_FALSE(read.Invoer().IsModified()) << "Invoer";
    read.VB().Assign(expected.VB());
    EXPECT_FALSE(read.VB().IsModified()) << "VB";
    read.Pakket().Assign(expected.Pakket());
    EXPECT_FALSE(read.Pakket().IsModified()) << "Pakket";
    read.Print().Assign(expected.Print());
    EXPECT_FALSE(read.Print().IsModified()) << "Print";
    read.IntervalPrijs().Assign(expected.IntervalPrijs());
    EXPECT_FALSE(read.IntervalPrijs().IsModified()) << "IntervalPrijs";
    EXPECT_EQ(read.Klassen().Count(), expected.Klassen().Count());
    // The card reader's settings are compared value by value, since the check through Assign and
    // the modified flag is not used for them.
    EXPECT_EQ(read.TargetReader().Comport(), expected.TargetReader().Comport());
    EXPECT_EQ(read.TargetReader().TargetReader(), expected.TargetReader().TargetReader());
    EXPECT_EQ(read.TargetReader().PrinterOn(), expected.TargetReader().PrinterOn());
    EXPECT_EQ(read.TargetReader().Card(), expected.TargetReader().Card());
}

// The discipline block of the first layout: 20 disciplines of 32 classes.
void WriteFirstLayoutKlassen(TQXWriter& w)
{
    // The unused leading record has the same shape as a discipline: integer, two texts, a boolean
    // and 32 classes.
    w.WriteInteger(0);
    w.WriteString(QStringLiteral("ongebruikt"));
    w.WriteString(QStringLiteral("XX"));
    w.WriteBoolean(false);
    const TKlassenItem blank;
    for (int i = 0; i < 32; ++i)
        blank.SaveToStream(w);
    for (int d = 0; d < 20; ++d) {
        w.WriteInteger(d % 8);
        w.WriteString(QStringLiteral("Oude discipline %1").arg(d));
        w.WriteString(QStringLiteral("OUD%1").arg(d));
        w.WriteBoolean(false);
        blank.SaveToStream(w); // the old item 0
        // Classes 1 to 31 get the codes K1 to K31; with the blank class 0 above, that makes the 32
        // of the layout.
        for (int i = 1; i < 32; ++i) {
            TKlassenItem item;
            item.SetCode(QStringLiteral("K%1").arg(i));
            item.SaveToStream(w);
        }
    }
}

// A match file of an older version, as the program of that version wrote it.
void WriteVersionFile(const QString& file, const char* versionText, const TWedstrijd& m)
{
    const Extended80 v = Version(versionText);
    WriteFile(file, [&](TQXWriter& w) {
        w.WriteString(QStringLiteral("Match Configuration File"));
        w.WriteExtended(v);
        // Version 1.0 passes this gate as well as the one for the first layout below, so such a
        // file has both a title and the old discipline block. A 0.5 file goes straight from the
        // version number to the DB block.
        if (v >= Version("1"))
            w.WriteString(m.Titel());
        m.DB().SaveToStream(w, v);
        // Three cases: up to and including 1 the fixed layout, from 2 on the list form, and in
        // between nothing at all. A 1.5 file thus has the KvX block directly after the DB block.
        if (v <= Version("1"))
            WriteFirstLayoutKlassen(w);
        else if (v >= Version("2"))
            m.Klassen().SaveToStream(w, v);
        m.KvX().SaveToStream(w, v);
        m.Invoer().SaveToStream(w, v);
        m.VB().SaveToStream(w, v);
        m.Pakket().SaveToStream(w, v);
        // This block is written without a version, so it looks the same in all files made here.
        m.TargetReader().SaveToStream(w);
        m.Print().SaveToStream(w, v);
        if (v >= Version("2.4"))
            m.IntervalPrijs().SaveToStream(w, v);
    });
}

// Gives each test a temporary folder, registry and dialog recorder of its own. The constructor
// body can use `dir` because members are built before it runs, and the destructor body runs while
// they all still exist.
class WedstrijdTest : public ::testing::Test {
protected:
    WedstrijdTest() { rtl::SetBesideProgramFolderForTests(dir.Path()); }
    ~WedstrijdTest() override
    {
        // The current match is static and would otherwise live on into the next test, which may
        // expect none. Freeing it here also covers a test that stops early at an ASSERT, and it
        // must do no harm when there is no current match.
        TWedstrijd::FreeCurrent();
        rtl::SetBesideProgramFolderForTests(QString());
    }

    // A match folder with its Config folder; the match file's name.
    QString MatchFolder(const QString& name)
    {
        // Makes the folder but not the file: SaveToFile does not create missing folders and raises
        // an error instead. For "Club" the file is Club/Config/default.zqc, and the match folder
        // derived from it is Club, one level above Config.
        QDir(dir.Path()).mkpath(name + "/Config");
        return dir.File(name + "/Config/default.zqc");
    }

    // Constructing a TWedstrijd changes formats that are shared by the whole process. As the first
    // member this guard is constructed before the others and destroyed after them.
    rtl::FormatSettingsGuard formats;
    TempDir dir;
    TempRegistry registry;
    // loading reports damaged files in boxes with OK only, read back by the tests
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient};
};

} // namespace

// ---------------------------------------------------------------- the object

TEST_F(WedstrijdTest, CreatingAMatchSetsTheDutchFormats)
{
    // Starts from reset formats, so that Dutch ones left by an earlier match object cannot make
    // the test pass.
    rtl::ResetFormats();
    TWedstrijd m;
    EXPECT_EQ(rtl::Formats().DateSeparator, QChar('-'));
    EXPECT_EQ(rtl::Formats().ShortDateFormat, QStringLiteral("dd-mm-yyyy"));
    EXPECT_EQ(rtl::Formats().DecimalSeparator, QChar(','));

    // and again for every new match object
    rtl::Formats().DecimalSeparator = QChar('.');
    // The first match is still alive here. The formats are global, so constructing a second object
    // overwrites them for both.
    TWedstrijd other;
    EXPECT_EQ(rtl::Formats().DecimalSeparator, QChar(','));
}

TEST_F(WedstrijdTest, NewMatchHoldsTheDefaults)
{
    TWedstrijd m;
    EXPECT_TRUE(m.FileName().isEmpty());
    EXPECT_TRUE(m.Titel().isEmpty());
    EXPECT_EQ(m.Version(), Extended80());
    EXPECT_FALSE(m.FileLoaded());
    // This count returns in the version test as the sign that a file without a discipline block
    // left the built-in list in place.
    EXPECT_EQ(m.Klassen().Count(), 23);
    EXPECT_EQ(m.TargetReader().Comport(), 2);
    EXPECT_EQ(m.TargetReader().TargetReader(), 0);
    EXPECT_EQ(m.VB().VBSchoten(), 10);
    EXPECT_EQ(m.IntervalPrijs().IntervalNumber(), 5);

    // without a file name nothing is written, not even the card reader's settings
    EXPECT_FALSE(m.SaveToFile(QString()));
    EXPECT_FALSE(TRegIniFile("SOFTWARE\\Quenvix\\TargetReader\\Zequor").SectionExists("Default"));
}

TEST_F(WedstrijdTest, ModifiedFlagCoversEveryOwnedObject)
{
    TWedstrijd m;
    m.SetIsModified(false);
    EXPECT_FALSE(m.IsModified());
    // The title of a new match is already empty, so this sets the same value again; the setter has
    // to compare before it raises the flag.
    m.SetTitel(QString());
    EXPECT_FALSE(m.IsModified()) << "an unchanged title";
    m.SetTitel(QStringLiteral("Nieuw"));
    EXPECT_TRUE(m.IsModified());

    // Each change touches one owned object and sets a value other than its default, since an equal
    // value would raise no flag. Some lie deeper, such as the start card inside the print options,
    // so the match has to ask its objects and they in turn their own parts.
    const std::function<void(TWedstrijd&)> changes[] = {
        [](TWedstrijd& w) { w.DB().SetUserName("Gebruiker"); },
        [](TWedstrijd& w) { w.Klassen().GetDiscipline(1)->SetNaam("x"); },
        [](TWedstrijd& w) { w.KvX().SetEenKlasse(true); },
        [](TWedstrijd& w) { w.Invoer().SetRegio(true); },
        [](TWedstrijd& w) { w.VB().SetVB1Klasse(true); },
        [](TWedstrijd& w) { w.Pakket().Pakket(3).SetKvX(true); },
        [](TWedstrijd& w) { w.Print().StartKaart().SetAutoPrint(true); },
        [](TWedstrijd& w) { w.IntervalPrijs().SetStartNumber(3); },
    };
    int n = 0;
    for (const auto& change : changes) {
        m.SetIsModified(false);
        change(m);
        EXPECT_TRUE(m.IsModified()) << n++;
    }
    // The setter also works downwards: setting or clearing the match reaches nested objects such
    // as the score form and a single packet.
    m.SetIsModified(true);
    EXPECT_TRUE(m.Print().ScoreFormulier().IsModified());
    EXPECT_TRUE(m.Klassen().IsModified());
    m.SetIsModified(false);
    EXPECT_FALSE(m.Pakket().Pakket(3).IsModified());
}

TEST_F(WedstrijdTest, AssignCopiesEverySettingButNotTheLoadedState)
{
    TWedstrijd source;
    ChangeEverything(source);
    const QString file = MatchFolder("Club");
    ASSERT_TRUE(source.SaveToFile(file));
    // Loading after the save gives the source a file version, a signature and the loaded state, so
    // the test can tell what Assign takes over and what it leaves behind.
    ASSERT_TRUE(source.LoadFromFile(file));

    TWedstrijd copy;
    copy.Assign(source);
    EXPECT_EQ(copy.FileName(), file);
    EXPECT_EQ(copy.Version(), Version("3.1"));
    EXPECT_EQ(copy.VersionName(), QStringLiteral("Match Configuration File"));
    // The copy has the name and version of the file but has not read it itself, so it does not
    // count as loaded.
    EXPECT_FALSE(copy.FileLoaded());
    ExpectSameSettings(source, copy);

    // the file name setter takes only a file that exists
    copy.SetFileName(dir.File("missing.zqc"));
    EXPECT_EQ(copy.FileName(), file);
}

// ---------------------------------------------------------------- the file

TEST_F(WedstrijdTest, EveryValueRoundTripsByteForByte)
{
    TWedstrijd written;
    ChangeEverything(written);
    const QString first = MatchFolder("Club");
    ASSERT_TRUE(written.SaveToFile(first));
    EXPECT_EQ(written.FileName(), first);

    TWedstrijd read;
    ASSERT_TRUE(read.LoadFromFile(first));
    EXPECT_TRUE(read.FileLoaded());
    EXPECT_EQ(read.FileName(), first);
    EXPECT_EQ(read.Version(), Version("3.1"));
    EXPECT_EQ(read.VersionName(), QStringLiteral("Match Configuration File"));
    EXPECT_EQ(read.Klassen().IndexOfCode("LP"), -1);
    EXPECT_GE(read.Klassen().IndexOfCode("NIEUW"), 0);

    const QString second = dir.File("second.zqc");
    // Saving must come before ExpectSameSettings, which copies the expected values into `read` and
    // would hide a value lost in loading. Comparing bytes also catches differences in order or
    // encoding that comparing settings would not.
    ASSERT_TRUE(read.SaveToFile(second));
    EXPECT_EQ(FileBytes(second), FileBytes(first));
    ExpectSameSettings(written, read);
    EXPECT_EQ(dialogs.MessageCount(), 0);

    // Fixes the start of the file byte by byte: 06 before the text, its length 0x18 = 24, then the
    // 24 characters, 26 bytes in all. After 05 come the ten bytes of the version, lowest first:
    // significand C666666666666666 is 1.55 and exponent 4000 means times 2, so 3.1.
    const QByteArray head = QByteArray("\x06\x18Match Configuration File", 26)
        + QByteArray::fromHex("0566666666666666c60040");
    EXPECT_TRUE(FileBytes(first).startsWith(head));
}

// The winner test of the interval prize divides by the interval: one that
// is not 1 or more, written by an older program or by hand, is read as the
// default 5, and the prize list marks its winners by that.
TEST_F(WedstrijdTest, AnIntervalBelowOneInTheFileIsReadAsTheDefault)
{
    // The values are zero, negative and the smallest valid interval. Only the last has to survive
    // loading, which places the border between 0 and 1.
    for (const int stored : {0, -3, 1}) {
        SCOPED_TRACE(stored);
        TWedstrijd written;
        written.IntervalPrijs().SetStartNumber(2);
        written.IntervalPrijs().SetIntervalNumber(stored);
        // Adding 10 keeps a minus sign out of the folder name: the folders are Interval10,
        // Interval7 and Interval11.
        const QString file = MatchFolder(QStringLiteral("Interval%1").arg(stored + 10));
        ASSERT_TRUE(written.SaveToFile(file));

        TWedstrijd read;
        ASSERT_TRUE(read.LoadFromFile(file));
        const int expected = stored >= 1 ? stored : 5;
        EXPECT_EQ(read.IntervalPrijs().IntervalNumber(), expected);
        TPlaceWalk walk;
        // The walk uses the interval settings as they were loaded, so a zero that slipped through
        // would reach its division here.
        walk.Start(0, false, &read.IntervalPrijs());
        QStringList winners;
        // Twelve equal scores give the places 1 to 12. With start 2 and interval 5 the winners are
        // 2, 2 + 5 = 7 and 2 + 10 = 12. With interval 1 place 1 wins too, although it lies before
        // the start number.
        for (int r = 0; r < 12; ++r)
            if (const TPlaceWalk::TPlace p = walk.Next(QStringLiteral("500")); p.winner)
                winners << p.text;
        // every place wins at an interval of 1
        EXPECT_EQ(winners, expected == 5 ? QStringList({"* 2", "* 7", "* 12"})
                                         : QStringList({"* 1", "* 2", "* 3", "* 4", "* 5", "* 6", "* 7", "* 8",
                                                        "* 9", "* 10", "* 11", "* 12"}));
    }
}

TEST_F(WedstrijdTest, OlderVersionsLoadWithTheirGates)
{
    TWedstrijd source;
    ChangeEverything(source);
    // Supplies the expected value wherever a gate is closed. That proves something only because
    // ChangeEverything makes the source differ from a new match in each of the values compared.
    const TWedstrijd defaults;

    // One row per file version; a column is true when a file of that version holds the value. The
    // rows are samples and do not fix the exact border: issf, for example, opens somewhere after
    // 2.4 and no later than 3.0. Each new gate needs a column here and a check in the loop.
    struct Case {
        const char* version;
        bool titel, firstLayout, listForm, optelling2, interval, intervalInvoer, markNrOne, issf, final,
            geslacht, vbMaximum;
    };
    const Case cases[] = {
        // ver    titel  first  list   opt2   intv   invIn  mark1  issf   final  gesl   vbMax
        {"0.5", false, true, false, false, false, false, false, false, false, false, false},
        {"1.0", true, true, false, false, false, false, false, false, false, false, false},
        {"1.5", true, false, false, false, false, false, false, false, false, false, false},
        {"2.3", true, false, true, true, false, false, false, false, false, false, false},
        {"2.4", true, false, true, true, true, true, false, false, false, false, false},
        {"3.0", true, false, true, true, true, true, true, true, true, false, true},
        {"3.1", true, false, true, true, true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const QString file = dir.File(QStringLiteral("v%1.zqc").arg(c.version));
        WriteVersionFile(file, c.version, source);
        TWedstrijd m;
        ASSERT_TRUE(m.LoadFromFile(file));
        EXPECT_EQ(m.Version(), Version(c.version));
        EXPECT_EQ(m.Titel(), c.titel ? source.Titel() : QString());
        if (c.firstLayout) {
            // The unused leading record counts as well, so 1 + 20 = 21. OUD19 is the last record;
            // finding it with 32 classes shows that the reader kept in step through the whole
            // block.
            EXPECT_EQ(m.Klassen().Count(), 21);
            ASSERT_GE(m.Klassen().IndexOfCode("OUD19"), 0);
            EXPECT_EQ(m.Klassen().DisciplineByCode("OUD19")->Count(), 32);
        } else if (c.listForm) {
            EXPECT_EQ(m.Klassen().Count(), source.Klassen().Count());
            // The count is 23 for the loaded and the built-in list alike, so the added code is
            // what proves that the list came from the file.
            EXPECT_GE(m.Klassen().IndexOfCode("NIEUW"), 0);
        } else {
            EXPECT_EQ(m.Klassen().Count(), 23); // the built-in list stays
            EXPECT_GE(m.Klassen().IndexOfCode("LP"), 0);
        }
        EXPECT_EQ(m.KvX().Optelling2(1), c.optelling2 ? source.KvX().Optelling2(1) : defaults.KvX().Optelling2(1));
        EXPECT_EQ(m.IntervalPrijs().Description(),
                  c.interval ? source.IntervalPrijs().Description() : defaults.IntervalPrijs().Description());
        EXPECT_EQ(m.IntervalPrijs().StartNumber(),
                  c.interval ? source.IntervalPrijs().StartNumber() : defaults.IntervalPrijs().StartNumber());
        EXPECT_EQ(m.IntervalPrijs().MarkAlwaysNrOne(),
                  c.markNrOne ? source.IntervalPrijs().MarkAlwaysNrOne() : defaults.IntervalPrijs().MarkAlwaysNrOne());
        EXPECT_EQ(m.Invoer().IntervalPrijsInstelbaar(),
                  c.intervalInvoer ? source.Invoer().IntervalPrijsInstelbaar()
                                   : defaults.Invoer().IntervalPrijsInstelbaar());
        EXPECT_EQ(m.DB().ISSFSort(), c.issf ? source.DB().ISSFSort() : defaults.DB().ISSFSort());
        EXPECT_EQ(m.DB().IncludingFinal(), c.final ? source.DB().IncludingFinal() : defaults.DB().IncludingFinal());
        EXPECT_EQ(m.Invoer().Geslacht(), c.geslacht ? source.Invoer().Geslacht() : defaults.Invoer().Geslacht());
        EXPECT_EQ(m.VB().VBMaximumAantal(),
                  c.vbMaximum ? source.VB().VBMaximumAantal() : defaults.VB().VBMaximumAantal());
        // the blocks in every version
        EXPECT_EQ(m.DB().UserName(), source.DB().UserName());
        EXPECT_EQ(m.KvX().KvXText(), source.KvX().KvXText());
        EXPECT_EQ(m.Pakket().Pakket(4).VBExtra(), source.Pakket().Pakket(4).VBExtra());
        // Nothing has been saved through SaveToFile in this test, so the registry holds no card
        // reader values that would take precedence over the file.
        EXPECT_EQ(m.TargetReader().TargetReader(), source.TargetReader().TargetReader());
        // the print block is read in step up to its last value
        EXPECT_EQ(m.Print().PrintUitslagen().FileToUse(), source.Print().PrintUitslagen().FileToUse());
        EXPECT_EQ(m.Print().PrintUitslagen().PrintKvX(), source.Print().PrintUitslagen().PrintKvX());
    }
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(WedstrijdTest, NewerVersionWrongSignatureAndDamageAreRefused)
{
    TWedstrijd reference;
    ChangeEverything(reference);
    const QString good = MatchFolder("Club");
    ASSERT_TRUE(reference.SaveToFile(good));
    const QByteArray goodBytes = FileBytes(good);

    // Differs from the reference in title and interval text, the first and last block of the file.
    // If a refused 3.2 file were applied even in part, the comparison with the reference at the
    // end would show it.
    TWedstrijd other;
    other.SetTitel(QStringLiteral("Andere wedstrijd"));
    other.IntervalPrijs().SetDescription(QStringLiteral("anders"));

    // `make` writes the faulty file under the given name and `message` gives the exact text
    // expected in the box. The message function receives the file name because one of the texts
    // contains it.
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        std::function<QString(const QString&)> message;
    };
    const Case cases[] = {
        {"3.2", [&](const QString& f) { WriteVersionFile(f, "3.2", other); },
         [](const QString&) {
             return QStringLiteral("Versie van configuratie bestand [zqc] is nieuwer \n"
                                   "dan het programma aan kan.\n\nVraag naar eventuele updates !");
         }},
        {"signature",
         [&](const QString& f) {
             // A complete header with a plausible version but another signature, so the refusal
             // can come only from the signature.
             WriteFile(f, [](TQXWriter& w) {
                 w.WriteString(QStringLiteral("Results Configuration File"));
                 w.WriteExtended(Version("2.0"));
             });
         },
         [](const QString&) { return QStringLiteral("Onjuiste Match Configuration File"); }},
        {"truncated",
         [&](const QString& f) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             // A third of the file still holds the signature, version and title, so the damage
             // shows up only while the blocks are being read.
             file.write(goodBytes.left(goodBytes.size() / 3));
         },
         [](const QString& f) { return QStringLiteral("kan zqc-bestand niet inlezen\n\r[%1]").arg(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.File(QStringLiteral("%1.zqc").arg(c.name));
        c.make(file);
        TWedstrijd m;
        // The match first holds a good file, so the test sees both that a refusal ends the loaded
        // state and which settings remain.
        ASSERT_TRUE(m.LoadFromFile(good));
        // The recorder is shared by all cases, so it is emptied just before the call whose single
        // message is checked.
        dialogs.ClearShown();
        EXPECT_FALSE(m.LoadFromFile(file));
        EXPECT_FALSE(m.FileLoaded());
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_EQ(dialogs.Messages()[0].text, c.message(file));
        EXPECT_EQ(dialogs.Messages()[0].caption, QStringLiteral("Fout !"));
        EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
        if (QString(c.name) != "truncated") // a damaged file keeps what was read before the damage
            ExpectSameSettings(reference, m);
    }
}

TEST_F(WedstrijdTest, FileHeldOpenByAnotherProgramIsReportedAsUnreadable)
{
    TWedstrijd written;
    const QString file = MatchFolder("Club");
    ASSERT_TRUE(written.SaveToFile(file));
    TQXFileStream other;
    // The stream stays open until the end of the test, so the load below meets a file in use. That
    // gives the same box as a damaged file and a false result, not an exception.
    other.OpenForWrite(file);   // another program saving it

    TWedstrijd m;
    EXPECT_FALSE(m.LoadFromFile(file));
    EXPECT_FALSE(m.FileLoaded());
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("kan zqc-bestand niet inlezen\n\r[%1]").arg(file)});
}

TEST_F(WedstrijdTest, MissingFileLeavesTheOpenMatchAsItIs)
{
    TWedstrijd m;
    ChangeEverything(m);
    const QString file = MatchFolder("Club");
    ASSERT_TRUE(m.SaveToFile(file));
    ASSERT_TRUE(m.LoadFromFile(file));

    // A missing file is noticed before anything changes: name, version and loaded state stay, and
    // no box appears. A file that exists but is refused does end the loaded state.
    EXPECT_FALSE(m.LoadFromFile(dir.File("Elders/Config/default.zqc")));
    EXPECT_EQ(m.FileName(), file);
    EXPECT_TRUE(m.FileLoaded());
    EXPECT_EQ(m.Version(), Version("3.1"));
    EXPECT_FALSE(m.Titel().isEmpty());
    EXPECT_EQ(dialogs.MessageCount(), 0);

    // an empty name reads the current file again
    m.SetTitel(QStringLiteral("tijdelijk"));
    EXPECT_TRUE(m.LoadFromFile(QString()));
    EXPECT_NE(m.Titel(), QStringLiteral("tijdelijk"));

    TWedstrijd empty;
    EXPECT_FALSE(empty.LoadFromFile(QString()));
    EXPECT_FALSE(empty.SaveToFile(QString()));
}

TEST_F(WedstrijdTest, FailedSaveLeavesTheOldFileIntact)
{
    TWedstrijd m;
    ChangeEverything(m);
    const QString file = MatchFolder("Club");
    ASSERT_TRUE(m.SaveToFile(file));
    const QByteArray before = FileBytes(file);
    // The file has to be larger than the 512 bytes allowed below, or the save would simply
    // succeed. This also rules out an empty result from a file that could not be read.
    ASSERT_GT(before.size(), 1000);

    // Makes the new contents differ from the old, so that a save that got through after all would
    // show in the byte comparison.
    m.SetTitel(QStringLiteral("Gewijzigd"));
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the file size limit sends SIGXFSZ, which ends the process by default. With the
    // signal ignored the write just fails, as it would on a full disk, and the program can handle
    // the error.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. A process may raise that again up to its hard limit, but
    // could not take back a lowered hard limit without extra rights.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    // The result is kept in a flag because the limit applies to the whole process: it has to be
    // lifted before an expectation can write output. A failed save raises an exception, whereas a
    // failed load shows a box and returns false.
    try {
        m.SaveToFile(QString());
    } catch (const Exception&) {
        raised = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(raised);
    EXPECT_EQ(FileBytes(file), before);
    // Hidden files are listed too, so a half-written temporary file left beside the match would be
    // found.
    EXPECT_EQ(QDir(dir.File("Club/Config")).entryList(QDir::Files | QDir::Hidden), QStringList{"default.zqc"});

    // a file the user made read-only is not replaced
    const QFile::Permissions writable = QFile::permissions(file);
    // On POSIX, replacing a file by renaming another over it needs write permission on the folder,
    // not on the file. The file's own read-only state therefore has to be checked separately, or
    // it would have no effect.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    try {
        m.SaveToFile(QString());
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const EFCreateError& e) {
        // Only the start and end of the message are fixed; what stands between them is left open.
        EXPECT_TRUE(e.Message().startsWith("Het bestand")) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith("kan niet worden opgeslagen: het bestand is alleen-lezen."))
            << e.Message().toStdString();
    }
    QFile::setPermissions(file, writable);
    EXPECT_EQ(FileBytes(file), before);
    EXPECT_EQ(QDir(dir.File("Club/Config")).entryList(QDir::Files | QDir::Hidden), QStringList{"default.zqc"});

    // a folder that does not exist: the error names the file asked for
    try {
        m.SaveToFile(dir.File("Nergens/Config/default.zqc"));
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message().contains(dir.File("Nergens/Config/default.zqc"))) << e.Message().toStdString();
    }
}

// ---------------------------------------------------------------- the card reader

TEST_F(WedstrijdTest, CardReaderValuesOfTheRegistryWinOverTheFile)
{
    TWedstrijd written;
    ChangeEverything(written); // model 3 on COM3, printout off, card 2
    const QString file = dir.File("match.zqc");
    WriteVersionFile(file, "3.1", written); // the file alone, nothing in the registry

    TRegIniFile reg(QStringLiteral("SOFTWARE\\Quenvix\\TargetReader\\Zequor"));
    // Only two of the four values are in the registry, so the choice is made per value: model 2
    // and port 4 come from the registry, printout off and card 2 from the file.
    reg.WriteInteger("Default", "TargetReader", 2);
    reg.WriteInteger("Default", "Comport", 4);

    TWedstrijd m;
    ASSERT_TRUE(m.LoadFromFile(file));
    EXPECT_EQ(m.TargetReader().TargetReader(), 2);
    EXPECT_EQ(m.TargetReader().Comport(), 4);
    EXPECT_FALSE(m.TargetReader().PrinterOn()) << "missing in the registry: the file's value";
    EXPECT_EQ(m.TargetReader().Card(), 2);

    // saving records the settings in the registry first, then in the file
    ASSERT_TRUE(m.SaveToFile(QString()));
    // The fallback values true and 0 differ from what was saved, so the expected answers can come
    // only from values really written to the registry.
    EXPECT_FALSE(reg.ReadBool("Default", "PrinterOn", true));
    EXPECT_EQ(reg.ReadInteger("Default", "Card", 0), 2);
    // Without the registry section the next load depends on the file alone. It gives model 2 and
    // port 4 instead of the original 3 and 3, so the save also put the registry's values in the
    // file.
    reg.EraseSection("Default");
    TWedstrijd again;
    ASSERT_TRUE(again.LoadFromFile(file));
    EXPECT_EQ(again.TargetReader().TargetReader(), 2);
    EXPECT_EQ(again.TargetReader().Comport(), 4);
}

// ---------------------------------------------------------------- titles

TEST_F(WedstrijdTest, ReadTitelReadsOnlyTheHeader)
{
    TWedstrijd m;
    m.SetTitel(QStringLiteral("Open kampioenschap"));
    const QString match = MatchFolder("Club");
    ASSERT_TRUE(m.SaveToFile(match));
    const QString old = dir.File("old.zqc");
    // A file from before version 1 has no title. ReadTitel still succeeds and gives an empty text,
    // so a caller has to look at the result and not take an empty title for a failure.
    WriteVersionFile(old, "0.5", m);
    const QString other = dir.File("other.zqr");
    WriteFile(other, [](TQXWriter& w) {
        w.WriteString(QStringLiteral("Results Configuration File"));
        w.WriteExtended(Version("2.0"));
        // Stands where a match file has its title, so the test would notice if the title were read
        // without checking the signature.
        w.WriteString(QStringLiteral("not this title"));
    });

    struct Case {
        QString file;
        bool result;
        QString title;
    };
    const Case cases[] = {
        {match, true, QStringLiteral("Open kampioenschap")},
        {old, true, QString()},
        {other, false, QString()},
        {dir.File("missing.zqc"), false, QString()},
        {QString(), false, QString()},
    };
    for (const Case& c : cases) {
        // Starts with a text in the variable to show that ReadTitel empties it on failure too, so
        // no title of a previous file is left behind.
        QString title = QStringLiteral("vooraf");
        EXPECT_EQ(TWedstrijd::ReadTitel(c.file, title), c.result) << c.file.toStdString();
        EXPECT_EQ(title, c.title) << c.file.toStdString();
    }
    EXPECT_EQ(dialogs.MessageCount(), 0);

    // being saved by another program: no answer this time, and no message;
    // another program reading it is no obstacle
    {
        TQXFileStream reading;
        reading.OpenForRead(match);
        QString title;
        EXPECT_TRUE(TWedstrijd::ReadTitel(match, title));
    }
    {
        const QString held = dir.File("held.zqc");
        // A copy is held open for writing, so the original stays complete for the damaged header
        // made from it further on.
        ASSERT_TRUE(QFile::copy(match, held));
        TQXFileStream saving;
        saving.OpenForWrite(held);
        QString title;
        // Silent, where LoadFromFile shows a box for a file in use. That suits a caller that goes
        // through several files for their titles.
        EXPECT_FALSE(TWedstrijd::ReadTitel(held, title));
        EXPECT_EQ(dialogs.MessageCount(), 0);
    }

    // a damaged header is reported
    const QString cut = dir.File("cut.zqc");
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The signature takes 26 bytes and the version 11, so 30 bytes end inside the version
        // number: its tag and three of its ten bytes are left.
        file.write(FileBytes(match).left(30));
    }
    QString title;
    EXPECT_FALSE(TWedstrijd::ReadTitel(cut, title));
    EXPECT_EQ(dialogs.Texts(), QStringList{QStringLiteral("kan zqc-bestand niet inlezen\n\r[%1]").arg(cut)});
}

// ---------------------------------------------------------------- folders

TEST_F(WedstrijdTest, FoldersOfTheMatch)
{
    TWedstrijd m;
    const QString file = MatchFolder("Club");
    ASSERT_TRUE(m.SaveToFile(file));
    const QString matchDir = dir.Path() + "/Club/";
    EXPECT_EQ(m.GetMatchDir(), matchDir);

    // An option beginning with a dot is appended to the match folder without tidying up "./" or
    // "../". Backslashes become slashes and a drive letter is dropped, so C:\Wedstrijden\Data
    // gives /Wedstrijden/Data. A bare name such as Data4 is returned as it is, not placed in the
    // match folder.
    struct Case {
        const char* option;
        QString expected; // for an empty option: the default of each folder
    };
    const Case cases[] = {
        {".\\Data2", matchDir + "./Data2"},
        {"..\\Gedeeld\\Data", matchDir + "../Gedeeld/Data"},
        {"./Data3", matchDir + "./Data3"},
        {"C:\\Wedstrijden\\Data", "/Wedstrijden/Data"},
        {"\\\\server\\zq\\data", "//server/zq/data"},
        {"/srv/zq/data", "/srv/zq/data"},
        {"Data4", "Data4"},
    };
    for (const Case& c : cases) {
        const QString option = QString::fromLatin1(c.option);
        // The three folders follow the same rule for a filled option; they differ only in what an
        // empty one means, which is checked after the loop.
        m.DB().SetDataDirectory(option);
        m.DB().SetNetFileDirectory(option);
        m.DB().SetTempDirectory(option);
        EXPECT_EQ(m.GetDataDir(), c.expected) << c.option;
        EXPECT_EQ(m.GetNetFileDir(), c.expected) << c.option;
        EXPECT_EQ(m.GetTempDir(), c.expected) << c.option;
    }
    m.DB().SetDataDirectory(QString());
    m.DB().SetNetFileDirectory(QString());
    m.DB().SetTempDirectory(QString());
    // With empty options the data and network folders are both Data in the match folder, while the
    // temporary folder is that of the system.
    EXPECT_EQ(m.GetDataDir(), matchDir + "Data");
    EXPECT_EQ(m.GetNetFileDir(), matchDir + "Data");
    EXPECT_EQ(m.GetTempDir(), QDir::tempPath());
}

TEST_F(WedstrijdTest, FoldersKeepTheirStoredTextAndAreResolvedWhereUsed)
{
    TWedstrijd windows;
    windows.DB().SetDataDirectory(QStringLiteral(".\\Data2"));
    windows.DB().SetTempDirectory(QStringLiteral("C:\\Temp\\zq"));
    windows.DB().SetNetFileDirectory(QStringLiteral("..\\Gedeeld\\Net"));
    const QString file = MatchFolder("Club");
    WriteVersionFile(file, "3.1", windows); // as a program on Windows wrote it
    // Makes sure that the file really holds the Windows notation before the load; otherwise the
    // checks after the save would prove nothing.
    ASSERT_TRUE(FileBytes(file).contains("..\\Gedeeld\\Net"));

    TWedstrijd m;
    ASSERT_TRUE(m.LoadFromFile(file));
    const QString matchDir = dir.Path() + "/Club/";
    // Translation happens only in the Get functions. The options keep the text from the file, so
    // that a program on Windows can still use the same match file after a save here.
    EXPECT_EQ(m.GetDataDir(), matchDir + "./Data2");
    EXPECT_EQ(m.GetTempDir(), QStringLiteral("/Temp/zq"));
    EXPECT_EQ(m.GetNetFileDir(), matchDir + "../Gedeeld/Net");

    // a save writes them back as they were read: the drive letter stays
    ASSERT_TRUE(m.SaveToFile(QString()));
    for (const char* stored : {".\\Data2", "C:\\Temp\\zq", "..\\Gedeeld\\Net"})
        EXPECT_TRUE(FileBytes(file).contains(stored)) << stored;
    TWedstrijd again;
    ASSERT_TRUE(again.LoadFromFile(file));
    EXPECT_EQ(again.DB().DataDirectory(), QStringLiteral(".\\Data2"));
    EXPECT_EQ(again.DB().TempDirectory(), QStringLiteral("C:\\Temp\\zq"));
    EXPECT_EQ(again.DB().NetFileDirectory(), QStringLiteral("..\\Gedeeld\\Net"));
    EXPECT_EQ(again.GetDataDir(), m.GetDataDir());
    EXPECT_EQ(again.GetTempDir(), m.GetTempDir());
}

TEST_F(WedstrijdTest, MatchFolderFallsBackToTheCurrentDirectory)
{
    // The current directory belongs to the whole process, so it is remembered here and put back at
    // the end of the test.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.Path()));
    // Read back from the system instead of taken from `dir`, because the two can differ in
    // spelling when the temporary folder is reached through a symbolic link.
    const QString here = QDir::currentPath() + "/";

    TWedstrijd bare;
    ASSERT_TRUE(bare.SaveToFile(QStringLiteral("default.zqc"))); // no folder part
    EXPECT_EQ(bare.GetMatchDir(), here);
    EXPECT_EQ(bare.GetDataDir(), here + "Data");

    // a match file whose folder lies in the root: the root is no match folder
    TWedstrijd root;
    EXPECT_THROW(root.SaveToFile(QStringLiteral("/zequor-bestaat-niet/default.zqc")), EFCreateError);
    // The name is taken over before writing, so it stays after the failed save. One level above
    // its folder lies the root, and there the match folder falls back to the current directory.
    EXPECT_EQ(root.FileName(), QStringLiteral("/zequor-bestaat-niet/default.zqc"));
    EXPECT_EQ(root.GetMatchDir(), here);

    QDir::setCurrent(cwd);
}

// ---------------------------------------------------------------- default and current match

TEST_F(WedstrijdTest, DefaultMatchIsKeptPerProgram)
{
    // An empty subkey stands for the main key itself; any other is a key below it. The expected
    // file is the match saved for that program.
    struct Case {
        QString subkey;
        QString key;
        QString file;
    };
    const Case cases[] = {
        {QString(), "SOFTWARE\\Quenvix\\Zequor", MatchFolder("ZQ")},
        {"Finale", "SOFTWARE\\Quenvix\\Zequor\\Finale", MatchFolder("Finale")},
        {"Stelvane", "SOFTWARE\\Quenvix\\Zequor\\Stelvane", MatchFolder("Stelvane")},
    };
    for (const Case& c : cases) {
        TWedstrijd m;
        // The subkey serves as the title, so that the title after OpenDefault tells which of the
        // three matches was opened.
        m.SetTitel(c.subkey);
        ASSERT_TRUE(m.SaveToFile(c.file));
        m.SaveAsDefault(c.subkey);
    }
    // Reads in a loop of its own, after all defaults have been written, so that one program
    // overwriting the default of another would be noticed.
    for (const Case& c : cases) {
        EXPECT_EQ(TWedstrijd::ReadDefaultMatchFile(c.subkey), c.file);
        EXPECT_EQ(TRegIniFile(c.key).ReadString("Default", "MatchFile", QString()), c.file);
        TWedstrijd m;
        m.OpenDefault(c.subkey);
        EXPECT_TRUE(m.FileLoaded());
        EXPECT_EQ(m.Titel(), c.subkey);
    }

    // Without a subkey only the main program's default is cleared; the keys below it, such as that
    // of Finale, have to survive.
    TWedstrijd::ClearDefault();
    EXPECT_TRUE(TWedstrijd::ReadDefaultMatchFile(QString()).isEmpty());
    EXPECT_EQ(TWedstrijd::ReadDefaultMatchFile("Finale"), cases[1].file);

    // Writing a default does not check whether the file exists. Opening it later leaves the match
    // unloaded without a message, so a caller has to look at FileLoaded.
    TWedstrijd::WriteDefaultMatchFile(dir.File("weg/Config/default.zqc"), "Stelvane");
    TWedstrijd m;
    m.OpenDefault("Stelvane");
    EXPECT_FALSE(m.FileLoaded());
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(WedstrijdTest, CurrentMatchOpensTheDefaultOfTheProgram)
{
    TWedstrijd finale;
    finale.SetTitel(QStringLiteral("Finale wedstrijd"));
    const QString file = MatchFolder("Finale");
    ASSERT_TRUE(finale.SaveToFile(file));
    TWedstrijd::WriteDefaultMatchFile(file, "Finale");

    EXPECT_EQ(TWedstrijd::Current(), nullptr);
    TWedstrijd& current = TWedstrijd::OpenCurrent("Finale");
    EXPECT_EQ(TWedstrijd::Current(), &current);
    EXPECT_TRUE(current.FileLoaded());
    EXPECT_EQ(current.FileName(), file);
    EXPECT_EQ(current.Titel(), QStringLiteral("Finale wedstrijd"));

    // no default of ZQ: the same object, emptied of its file, settings kept
    current.VB().SetVBSchoten(15);
    // The existing object is used again, so references held elsewhere stay valid. File name, title
    // and version are emptied, but settings stay: VBSchoten remains 15 and does not return to the
    // default 10.
    TWedstrijd& again = TWedstrijd::OpenCurrent(QString());
    EXPECT_EQ(&again, &current);
    EXPECT_FALSE(again.FileLoaded());
    EXPECT_TRUE(again.FileName().isEmpty());
    EXPECT_TRUE(again.Titel().isEmpty());
    EXPECT_EQ(again.Version(), Extended80());
    EXPECT_TRUE(again.VersionName().isEmpty());
    EXPECT_EQ(again.VB().VBSchoten(), 15);
    EXPECT_EQ(dialogs.MessageCount(), 0);
    // the layers below the core (a job without a printer) find the open match's folder
    ASSERT_TRUE(rtl::OpenFolder().has_value());
    EXPECT_EQ(*rtl::OpenFolder(), again.GetMatchDir());

    // From here on `current` and `again` refer to an object that is gone. Freeing it also
    // withdraws the folder given to the lower layers, so they do not go on using that of a closed
    // match.
    TWedstrijd::FreeCurrent();
    EXPECT_EQ(TWedstrijd::Current(), nullptr);
    EXPECT_FALSE(rtl::OpenFolder().has_value());
}
