// The results configuration: order, pictures, layout, the .zqr file in both
// layouts, the stored match file and the program-wide object.
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/filer/unit_QXFiler.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

// A file that cannot be opened gives an empty array, which would make two missing files look
// equal. Callers therefore assert the save before they compare.
QByteArray FileBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Lets a test write any sequence of values, including headers and layouts that SaveToFile does not
// produce. The writer belongs to the stream and is used only inside the callback, before the
// stream is closed.
void WriteFile(const QString& fileName, const std::function<void(TQXWriter&)>& write)
{
    TQXFileStream stream;
    stream.OpenForWrite(fileName);
    write(*stream.Writer());
    stream.Close();
}

// Name and colour differ per call, so two fonts swapped by a reader or writer show up as a
// difference.
TFont ChangedFont(const QString& name, TColor color)
{
    TFont font;
    font.SetCharset(0);
    font.SetColor(color);
    font.SetName(name);
    font.SetPitch(TFontPitch::fpVariable);
    font.SetSize(14);
    font.SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
    return font;
}

// A configuration in which every stored value differs from a new one.
void ChangeEverything(TUitslagen& u)
{
    u.SetTitel(QStringLiteral("Clubkampioenschap 2024 – uitslagen"));
    u.SetStoredWedstrijdFileName(QStringLiteral("../Config/default.zqc"));
    TVolgordeList& v = u.Volgorde();
    v.AddVorm(QStringLiteral("Persoonlijk"));
    v.AddVorm(QStringLiteral("Korps"));
    v.AddVorm(QStringLiteral("Interval prijs"));
    // AddKlasse needs the index that AddDiscipline returns. LPS gets no classes on purpose, so an
    // empty class list between two filled ones is covered too.
    const int lgs = v.AddDiscipline(QStringLiteral("LGS"));
    v.AddKlasse(lgs, QStringLiteral("SA"));
    v.AddKlasse(lgs, QStringLiteral("SB"));
    v.AddDiscipline(QStringLiteral("LPS"));
    const int kkl = v.AddDiscipline(QStringLiteral("KKL50M"));
    v.AddKlasse(kkl, QStringLiteral("DA"));

    // Values depend on the index so that pictures stored in the wrong order are noticed. Picture
    // 10 gets delay 1010, mode 10 % 3 + 1 = 2 and position 20.
    for (int i = 0; i < u.Reclame().Count(); ++i) {
        TPirPicture& p = u.Reclame()[i];
        p.SetColor(0x102030 + i);
        p.SetDelay(1000 + i);
        p.SetFileName(QStringLiteral("/srv/show/reclame%1.jpg").arg(i));
        p.SetMode(i % 3 + 1);
        p.SetPosition(i + 10);
    }

    TUitslagenLayout& l = u.Layout();
    l.SetBottomText(QStringLiteral("Prijsuitreiking zondag 16:00"));
    l.SetDefaultFont(ChangedFont(QStringLiteral("Liberation Sans"), 0x112233));
    l.SetDelayShooters(400);
    l.SetMaxShooters(25);
    l.SetPriceHolderFont(ChangedFont(QStringLiteral("DejaVu Sans"), 0x445566));
    l.SetShadowDFFont(ChangedFont(QStringLiteral("Courier New"), 0x778899));
    l.SetShadowPHFont(ChangedFont(QStringLiteral("Times New Roman"), 0xAABBCC));
    l.SetShadowUpperMid(true);
    l.SetShadowUpperLeft(true);
    l.SetShadowMidLeft(true);
    l.SetShadowLowerLeft(true);
    l.SetShadowLowerMid(true);
    l.SetShadowUpperRight(true);
    l.SetShadowMidRight(true);
    l.SetShadowLowerRight(true);
}

// The values carry no names in the file, so the reader depends on exactly this order. The pictures
// come first and the layout follows, in both file layouts.
void WritePicturesAndLayout(TQXWriter& w, const TUitslagen& u)
{
    for (int i = 0; i < u.Reclame().Count(); ++i) {
        const TPirPicture& p = u.Reclame()[i];
        w.WriteInteger(p.Color());
        w.WriteInteger(p.Delay());
        w.WriteString(p.FileName());
        w.WriteInteger(p.Mode());
        w.WriteInteger(p.Position());
    }
    const TUitslagenLayout& l = u.Layout();
    w.WriteString(l.BottomText());
    w.WriteFont(l.DefaultFont());
    w.WriteInteger(l.DelayShooters());
    w.WriteInteger(l.MaxShooters());
    w.WriteFont(l.PriceHolderFont());
    w.WriteFont(l.ShadowDFFont());
    w.WriteFont(l.ShadowPHFont());
    // The flags go out in stored order, which is not a walk around the box: upper mid comes before
    // upper left. Sorting them would give the flags to the wrong edges.
    for (bool b : {l.ShadowUpperMid(), l.ShadowUpperLeft(), l.ShadowMidLeft(), l.ShadowLowerLeft(),
                   l.ShadowLowerMid(), l.ShadowUpperRight(), l.ShadowMidRight(), l.ShadowLowerRight()})
        w.WriteBoolean(b);
}

void WriteHeader(TQXWriter& w, const char* version)
{
    w.WriteString(QStringLiteral("Results Configuration File"));
    // The version is built from decimal text, so a value such as 2.1 does not first pass through a
    // less precise double.
    w.WriteExtended(Extended80::FromDecimal(version));
}

// The list has begin and end marks instead of a count. An empty list still writes both marks,
// which the reader needs to stay in step.
void WriteList(TQXWriter& w, const QStringList& list)
{
    w.WriteListBegin();
    for (const QString& s : list)
        w.WriteString(s);
    w.WriteListEnd();
}

class UitslagenTest : public ::testing::Test {
protected:
    // The folder override is global state. Members are built before this body runs, so the path
    // exists already, and the destructor clears the override before the folder member is
    // destroyed.
    UitslagenTest() { rtl::SetBesideProgramFolderForTests(dir.Path()); }
    ~UitslagenTest() override { rtl::SetBesideProgramFolderForTests(QString()); }

    TempDir dir;
    TempRegistry registry;
    // loading reports damaged files in boxes with OK only, read back by the tests
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Lenient};
};

} // namespace

// ---------------------------------------------------------------- defaults and order

TEST(Uitslagen, NewObjectHasElevenPicturesAndTheLayoutDefaults)
{
    TUitslagen u;
    ASSERT_EQ(u.Reclame().Count(), 11);
    // Only the first picture starts with a delay and a position; the other ten start at zero and
    // without a file name.
    EXPECT_EQ(u.Reclame()[0].Delay(), 6000);
    EXPECT_EQ(u.Reclame()[0].Position(), 5);
    EXPECT_EQ(u.Reclame()[0].Color(), 0);
    for (int i = 1; i < 11; ++i) {
        EXPECT_EQ(u.Reclame()[i].Delay(), 0) << i;
        EXPECT_EQ(u.Reclame()[i].Position(), 0) << i;
        EXPECT_TRUE(u.Reclame()[i].FileName().isEmpty()) << i;
    }
    // Valid indexes are 0 to 10. Anything outside raises an error instead of returning an empty
    // picture.
    EXPECT_THROW(u.Reclame()[11], ERangeError);
    EXPECT_THROW(u.Reclame()[-1], ERangeError);

    const TUitslagenLayout& l = u.Layout();
    EXPECT_EQ(l.BottomText(), QStringLiteral("Prijsuitreiking zaterdag 17:00 - 31 december"));
    EXPECT_EQ(l.DelayShooters(), 150);
    EXPECT_EQ(l.MaxShooters(), 20);
    EXPECT_EQ(l.DefaultFont().Name(), QStringLiteral("Arial"));
    EXPECT_EQ(l.DefaultFont().Color(), 0xFFFF00);
    EXPECT_EQ(l.PriceHolderFont().Color(), 0x00FF00);
    EXPECT_EQ(l.ShadowDFFont().Color(), 0);
    EXPECT_EQ(l.ShadowPHFont().Name(), QStringLiteral("Arial"));
    EXPECT_FALSE(l.ShadowUpperMid());
    EXPECT_FALSE(l.ShadowLowerRight());

    // The version stays at its default value until a file has been read.
    EXPECT_EQ(u.Version(), Extended80());
    EXPECT_FALSE(u.FileLoaded());
    EXPECT_FALSE(u.IsModified());
    EXPECT_EQ(u.OutputDevice(), todNone);
}

// The spelling given to AddDiscipline is kept, but lookups by name ignore case. An unknown
// discipline gives index -1, class count 0 and a null list, so the list pointer has to be tested
// before use.
TEST(VolgordeList, DisciplinesAreFoundWithoutRegardToCase)
{
    TVolgordeList v;
    v.AddDiscipline(QStringLiteral("LGS"));
    v.AddDiscipline(QStringLiteral("KKL50M"));
    EXPECT_EQ(v.IndexOfDiscipline(QStringLiteral("lgs")), 0);
    EXPECT_EQ(v.IndexOfDiscipline(QStringLiteral("Kkl50m")), 1);
    EXPECT_EQ(v.IndexOfDiscipline(QStringLiteral("LPS")), -1);

    EXPECT_EQ(v.AddKlasse(0, QStringLiteral("SA")), 0);
    EXPECT_EQ(v.AddKlasse(0, QStringLiteral("SB")), 1);
    EXPECT_EQ(v.KlassenCountByName(QStringLiteral("lgs")), 2);
    ASSERT_NE(v.GetKlassenList(QStringLiteral("lgs")), nullptr);
    EXPECT_EQ(*v.GetKlassenList(QStringLiteral("lgs")), (QStringList{"SA", "SB"}));
    EXPECT_EQ(v.GetKlassenList(QStringLiteral("LPS")), nullptr);
    EXPECT_EQ(v.KlassenCountByName(QStringLiteral("LPS")), 0);
}

TEST(VolgordeList, OperationsOnKindsDisciplinesAndClasses)
{
    TVolgordeList v;
    v.AddVorm("Persoonlijk");
    v.AddVorm("Korps");
    // Inserting at 0 gives Vaste banen, Persoonlijk, Korps. Index 3 then equals the count and
    // still appends, while 9 lies beyond it and is ignored.
    v.InsertVorm(0, "Vaste banen");
    v.InsertVorm(3, "Interval prijs"); // at the end
    v.InsertVorm(9, "Kampioenschap van ..."); // outside: nothing
    EXPECT_EQ(v.Vormen(), (QStringList{"Vaste banen", "Persoonlijk", "Korps", "Interval prijs"}));
    // The target is the index the item has afterwards: moving 0 to 3 puts Vaste banen last, behind
    // Interval prijs. Deleting index 1 then removes Korps.
    v.MoveVorm(0, 3);
    v.MoveVorm(0, 7); // outside: nothing
    v.DeleteVorm(1);
    v.DeleteVorm(-1);
    EXPECT_EQ(v.Vormen(), (QStringList{"Persoonlijk", "Interval prijs", "Vaste banen"}));
    EXPECT_EQ(v.GetVorm(2), "Vaste banen");
    EXPECT_EQ(v.GetVorm(3), QString());
    EXPECT_EQ(v.VormCount(), 3);

    const int lgs = v.AddDiscipline("LGS");
    v.AddKlasse(lgs, "SA");
    v.AddKlasse(lgs, "SB");
    v.AddKlasse(lgs, "SC");
    // There is no discipline 5, so nothing is added and -1 comes back instead of a new index.
    EXPECT_EQ(v.AddKlasse(5, "XX"), -1);
    // This pushes LGS from index 0 to 1, so the index kept in lgs no longer points at it. The
    // class operations below go by name for that reason.
    v.InsertDiscipline(0, "LPS");
    v.InsertDiscipline(5, "NOPE");
    EXPECT_EQ(v.Disciplines(), (QStringList{"LPS", "LGS"}));

    // The classes go from JA, SA, SB, SC to SA, SB, SC, JA by the move, and deleting index 1
    // leaves SA, SC, JA. The index 10 and the unknown discipline are ignored without an error.
    v.InsertKlasse("lgs", 0, "JA");
    v.MoveKlasse("LGS", 0, 3);
    v.DeleteKlasse("LGS", 1);
    v.DeleteKlasse("LGS", 10);
    v.InsertKlasse("NOPE", 0, "XX");
    EXPECT_EQ(*v.GetKlassenList("LGS"), (QStringList{"SA", "SC", "JA"}));
    EXPECT_EQ(v.GetKlasse(1, 2), "JA");
    // Reading outside the lists gives an empty string, and a count for an unknown index gives 0,
    // so these calls need no range check beforehand.
    EXPECT_EQ(v.GetKlasse(1, 3), QString());
    EXPECT_EQ(v.GetKlasse(2, 0), QString());
    EXPECT_EQ(v.KlassenCount(1), 3);
    EXPECT_EQ(v.KlassenCount(7), 0);

    // a discipline moves with its classes
    v.MoveDiscipline(1, 0);
    EXPECT_EQ(v.GetDiscipline(0), "LGS");
    EXPECT_EQ(v.KlassenCount(0), 3);
    EXPECT_EQ(v.KlassenCount(1), 0);
    EXPECT_EQ(v.GetDiscipline(2), QString());

    TVolgordeList copy;
    // The copy starts with a kind of its own, so Assign must replace the old content; appending to
    // it would fail the comparison.
    copy.AddVorm("weg");
    copy.Assign(v);
    EXPECT_EQ(copy, v);

    // After the move above, index 0 is LGS. Its class list goes with it, so a lookup by name gives
    // null again.
    v.DeleteDiscipline(0);
    EXPECT_EQ(v.Disciplines(), QStringList{"LPS"});
    EXPECT_EQ(v.GetKlassenList("LGS"), nullptr);
    v.Clear();
    EXPECT_EQ(v.VormCount(), 0);
    EXPECT_EQ(v.DisciplineCount(), 0);
}

TEST(Uitslagen, AssignCopiesEverythingButTheLoadedState)
{
    TUitslagen source;
    ChangeEverything(source);
    source.SetFileName("/x/Config/default.zqr");
    // Set apart from the rest because ChangeEverything leaves the output device alone.
    source.SetOutputDevice(todScreen);

    TUitslagen copy;
    copy.Assign(source);
    EXPECT_EQ(copy.FileName(), source.FileName());
    EXPECT_EQ(copy.Titel(), source.Titel());
    EXPECT_EQ(copy.StoredWedstrijdFileName(), source.StoredWedstrijdFileName());
    EXPECT_EQ(copy.Volgorde(), source.Volgorde());
    EXPECT_EQ(copy.Reclame(), source.Reclame());
    EXPECT_EQ(copy.Layout(), source.Layout());
    EXPECT_EQ(copy.OutputDevice(), todScreen);
}

// ---------------------------------------------------------------- the file

TEST_F(UitslagenTest, EveryValueRoundTripsByteForByte)
{
    // The trip is checked twice: value by value on the object that was read, and then by saving
    // that object again and comparing the bytes. The second check also catches differences that
    // the getters do not show.
    TUitslagen written;
    ChangeEverything(written);
    const QString first = dir.File("first.zqr");
    ASSERT_TRUE(written.SaveToFile(first));
    EXPECT_EQ(written.FileName(), first);

    TUitslagen read;
    // Set beforehand so that the load itself has to clear it.
    read.SetIsModified(true);
    ASSERT_TRUE(read.LoadFromFile(first));
    EXPECT_TRUE(read.FileLoaded());
    EXPECT_FALSE(read.IsModified());
    EXPECT_EQ(read.Version(), Extended80::FromDecimal("2.0"));
    EXPECT_EQ(read.VersionName(), QStringLiteral("Results Configuration File"));
    EXPECT_EQ(read.Titel(), written.Titel());
    EXPECT_EQ(read.StoredWedstrijdFileName(), written.StoredWedstrijdFileName());
    EXPECT_EQ(read.Volgorde(), written.Volgorde());
    EXPECT_EQ(read.Reclame(), written.Reclame());
    EXPECT_EQ(read.Layout(), written.Layout());

    const QString second = dir.File("second.zqr");
    ASSERT_TRUE(read.SaveToFile(second));
    EXPECT_EQ(FileBytes(second), FileBytes(first));
    // A clean save and load show no message at all.
    EXPECT_EQ(dialogs.MessageCount(), 0);

    // signature, then the version 2.0 as its ten bytes
    const QByteArray bytes = FileBytes(first);
    // The text takes 28 bytes: one lead byte, the length 0x1a = 26, and 26 letters. The length is
    // passed explicitly so that the array does not depend on a terminating zero.
    const QByteArray head = QByteArray("\x06\x1aResults Configuration File", 28)
        + QByteArray::fromHex("0500000000000000800040");
    EXPECT_TRUE(bytes.startsWith(head));
}

// An empty argument means the object's own file name. A new object has none either, so the save
// gives false and creates nothing.
TEST_F(UitslagenTest, SaveWithoutAnyNameIsRefused)
{
    TUitslagen u;
    EXPECT_FALSE(u.SaveToFile(QString()));
    EXPECT_TRUE(QDir(dir.Path()).entryList(QDir::Files).isEmpty());
}

TEST_F(UitslagenTest, NewerVersionAndWrongSignatureAreRefused)
{
    // Every value here differs from a new object's, so content lost or replaced by a refused load
    // is visible.
    TUitslagen reference;
    ChangeEverything(reference);

    struct Case {
        const char* name;
        std::function<void(TQXWriter&)> write;
        QString message;
    };
    const QString update = QStringLiteral("Versie van results bestand [zqr] is nieuwer \n"
                                          "dan het programma aan kan.\n\nVraag naar eventuele updates !");
    const Case cases[] = {
        {"2.1",
         [&](TQXWriter& w) {
             // A title and a match file name follow the header so that the test can tell whether
             // anything behind the refused version was taken over.
             WriteHeader(w, "2.1");
             w.WriteString("other.zqc");
             w.WriteString("Andere titel");
         },
         update},
        {"signature",
         [&](TQXWriter& w) {
             // The version is one that can be read, so only the signature can cause the refusal.
             w.WriteString("Match Configuration File");
             w.WriteExtended(Extended80::FromDecimal("2.0"));
         },
         QStringLiteral("Onjuiste Results Configuration File")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.File(QString("refused-%1.zqr").arg(c.name));
        WriteFile(file, c.write);
        TUitslagen u;
        u.Assign(reference);
        // The fixture's dialogs are shared by all cases, so the boxes of the previous one must go
        // before counting.
        dialogs.ClearShown();
        EXPECT_FALSE(u.LoadFromFile(file));
        EXPECT_FALSE(u.FileLoaded());
        ASSERT_EQ(dialogs.MessageCount(), 1);
        EXPECT_EQ(dialogs.Messages()[0].text, c.message);
        EXPECT_EQ(dialogs.Messages()[0].caption, QStringLiteral("Fout !"));
        EXPECT_EQ(dialogs.Messages()[0].icon, MsgIcon::Error);
        // nothing of the file was taken
        EXPECT_EQ(u.Titel(), reference.Titel());
        EXPECT_EQ(u.StoredWedstrijdFileName(), reference.StoredWedstrijdFileName());
        EXPECT_EQ(u.Volgorde(), reference.Volgorde());
        // The name is taken over even though the content is refused. After a failed load, FileName
        // points at the refused file while the other values are still the old ones.
        EXPECT_EQ(u.FileName(), file);
    }
}

TEST_F(UitslagenTest, DamagedFileIsReportedWithItsName)
{
    TUitslagen written;
    ChangeEverything(written);
    const QString good = dir.File("good.zqr");
    ASSERT_TRUE(written.SaveToFile(good));
    const QByteArray bytes = FileBytes(good);
    const QString cut = dir.File("cut.zqr");
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Half of the bytes leaves the signature and version whole, so the load gets past the
        // header checks and then runs out of data. That gives the general read error with the full
        // path, not one of the refusals above.
        file.write(bytes.left(bytes.size() / 2));
    }
    TUitslagen u;
    EXPECT_FALSE(u.LoadFromFile(cut));
    EXPECT_FALSE(u.FileLoaded());
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Messages()[0].text, QStringLiteral("kan zqr-bestand niet inlezen\n\r[%1]").arg(cut));
    EXPECT_EQ(dialogs.Messages()[0].caption, QStringLiteral("Fout !"));
}

// A missing file is no error for the user: the load gives false without a box. The name is still
// recorded, so a save without a name has one to use. An empty name gives false as well.
TEST_F(UitslagenTest, MissingFileIsNotReadButItsNameIsKept)
{
    TUitslagen u;
    const QString missing = dir.File("missing.zqr");
    EXPECT_FALSE(u.LoadFromFile(missing));
    EXPECT_EQ(u.FileName(), missing);
    EXPECT_FALSE(u.FileLoaded());
    EXPECT_FALSE(TUitslagen().LoadFromFile(QString()));
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(UitslagenTest, FailedSaveLeavesTheOldFileIntact)
{
    TUitslagen u;
    ChangeEverything(u);
    const QString file = dir.File("default.zqr");
    ASSERT_TRUE(u.SaveToFile(file));
    const QByteArray before = FileBytes(file);
    // The file must be clearly larger than the 100 bytes allowed below, or the save would succeed
    // and the test would prove nothing.
    ASSERT_GT(before.size(), 200);

    // Files may not grow beyond 100 bytes: the new file cannot be written whole.
    u.SetTitel(QStringLiteral("Nieuwe titel"));
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit sends SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an ordinary error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // without special rights.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    // The exception is caught here so that the limit and the handler are restored in every case.
    // Both are process-wide and would break file writing in later tests.
    try {
        u.SaveToFile(QString());
    } catch (const Exception&) {
        raised = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(raised);
    // The failed save must not have touched the existing file, not even its first 100 bytes.
    EXPECT_EQ(FileBytes(file), before);
    // Hidden files are listed too, so a temporary file left behind under a hidden name would also
    // be found.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"default.zqr"});
}

// The error must name the file that was asked for, and not a temporary name used while writing.
TEST_F(UitslagenTest, SaveIntoAMissingFolderNamesTheFile)
{
    TUitslagen u;
    const QString file = dir.File("nowhere/default.zqr");
    try {
        u.SaveToFile(file);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("default.zqr"))) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(QStringLiteral(".tmp"))) << e.Message().toStdString();
    }
}

// ---------------------------------------------------------------- the stored match file

TEST(Uitslagen, StoredMatchFileIsResolvedAgainstTheResultsFolder)
{
    // Resolving must not work by changing the current folder, which belongs to the whole process.
    // It is compared again at the end.
    const QString cwd = QDir::currentPath();
    struct Case {
        const char* stored;
        const char* expected;
    };
    // Backslashes count as slashes and relative names start at the folder of the results file.
    // From /wed/club/Config, "..\..\andere\Config\default.zqc" climbs to /wed and gives
    // /wed/andere/Config/default.zqc. A drive letter is dropped, an absolute path stays, and an
    // empty name stays empty instead of becoming the folder.
    const Case cases[] = {
        {"default.zqc", "/wed/club/Config/default.zqc"},
        {"..\\Config\\default.zqc", "/wed/club/Config/default.zqc"},
        {"..\\..\\andere\\Config\\default.zqc", "/wed/andere/Config/default.zqc"},
        {".\\sub\\x.zqc", "/wed/club/Config/sub/x.zqc"},
        {"../Config/default.zqc", "/wed/club/Config/default.zqc"},
        {"C:\\Wedstrijden\\Club\\Config\\default.zqc", "/Wedstrijden/Club/Config/default.zqc"},
        {"/srv/wed/Config/default.zqc", "/srv/wed/Config/default.zqc"},
        {"", ""},
    };
    TUitslagen u;
    u.SetFileName("/wed/club/Config/default.zqr");
    for (const Case& c : cases) {
        u.SetStoredWedstrijdFileName(QString::fromLatin1(c.stored));
        EXPECT_EQ(u.WedstrijdFileName(), QString::fromLatin1(c.expected)) << c.stored;
    }
    EXPECT_EQ(QDir::currentPath(), cwd);
}

// The stored text and the resolved path are kept apart: loading and saving leave the text as it
// was, backslashes and drive letter included, and only WedstrijdFileName translates it. Saving the
// resolved path instead would change the name that the file holds.
TEST_F(UitslagenTest, StoredMatchFileKeepsItsStoredText)
{
    const QString file = dir.File("windows.zqr");
    TUitslagen reference;
    WriteFile(file, [&](TQXWriter& w) {
        WriteHeader(w, "2.0");
        w.WriteString("..\\Config\\default.zqc");
        w.WriteString("Titel");
        // These are the kinds and the disciplines, both empty. In version 2.0 no class lists
        // follow when there are no disciplines, so the pictures come next.
        WriteList(w, {});
        WriteList(w, {});
        WritePicturesAndLayout(w, reference);
    });
    TUitslagen u;
    ASSERT_TRUE(u.LoadFromFile(file));
    EXPECT_EQ(u.StoredWedstrijdFileName(), QStringLiteral("..\\Config\\default.zqc"));
    EXPECT_EQ(u.WedstrijdFileName(), QDir::cleanPath(dir.Path() + "/../Config/default.zqc"));
    // written back as it was read; a drive letter is kept the same way
    ASSERT_TRUE(u.SaveToFile(QString()));
    // A fresh object for each load shows that the text comes from the file and is not left over
    // from the previous object.
    TUitslagen again;
    ASSERT_TRUE(again.LoadFromFile(file));
    EXPECT_EQ(again.StoredWedstrijdFileName(), QStringLiteral("..\\Config\\default.zqc"));
    again.SetStoredWedstrijdFileName(QStringLiteral("D:\\Wed\\Config\\default.zqc"));
    ASSERT_TRUE(again.SaveToFile(QString()));
    TUitslagen third;
    ASSERT_TRUE(third.LoadFromFile(file));
    EXPECT_EQ(third.StoredWedstrijdFileName(), QStringLiteral("D:\\Wed\\Config\\default.zqc"));
    EXPECT_EQ(third.WedstrijdFileName(), QStringLiteral("/Wed/Config/default.zqc"));
}

// ---------------------------------------------------------------- the first layout

namespace {

// A results file of the first layout: the class lists are numbered by the
// disciplines of the match file.
void WriteFirstLayout(const QString& file, const TUitslagen& picturesAndLayout, const char* version = "1.0")
{
    WriteFile(file, [&](TQXWriter& w) {
        WriteHeader(w, version);
        w.WriteString("default.zqc");
        w.WriteString("Oude uitslagen");
        WriteList(w, {"Persoonlijk", "Korps"});
        WriteList(w, {"lgs", "KKL50M", "XYZ"});
        // Only the position of a class list tells which discipline it belongs to, so the codes are
        // looked up here to put each list at the right number.
        const TKlassen klassen; // the built-in list of the match file written below
        // This layout always holds 32 class lists, however many disciplines exist. Numbers past
        // the built-in list get a class that has no discipline to go to.
        for (int n = 0; n < 32; ++n) {
            QStringList codes;
            if (n < klassen.Count()) {
                const QString code = klassen.GetDiscipline(n)->Code();
                if (code == "LGS")
                    codes = {"SA", "SB"};
                else if (code == "KKL50M")
                    codes = {"DA"};
                else if (code == "LP")
                    codes = {"ZZ"}; // not in the order: dropped
            } else {
                codes = {"GONE"};
            }
            // A list is written for every number, even when it is empty, because a skipped one
            // would shift all later lists and the pictures behind them.
            WriteList(w, codes);
        }
        WritePicturesAndLayout(w, picturesAndLayout);
    });
}

} // namespace

TEST_F(UitslagenTest, FirstLayoutTakesTheClassesFromTheMatchFile)
{
    rtl::FormatSettingsGuard formats;
    TWedstrijd match;
    // The match file must exist before the results file is loaded. The stored name "default.zqc"
    // is resolved to this folder, and the load reads the disciplines from it.
    ASSERT_TRUE(match.SaveToFile(dir.File("default.zqc")));

    TUitslagen source;
    ChangeEverything(source);
    const QString file = dir.File("old.zqr");
    WriteFirstLayout(file, source);

    TUitslagen u;
    ASSERT_TRUE(u.LoadFromFile(file));
    EXPECT_EQ(u.Version(), Extended80::FromDecimal("1.0"));
    EXPECT_EQ(u.Titel(), QStringLiteral("Oude uitslagen"));
    EXPECT_EQ(u.WedstrijdFileName(), dir.File("default.zqc"));
    EXPECT_EQ(u.Volgorde().Vormen(), (QStringList{"Persoonlijk", "Korps"}));
    // The order keeps its own spelling and sequence. The match file only supplies the link from
    // list number to code, and "LGS" finds "lgs" because case is ignored.
    EXPECT_EQ(u.Volgorde().Disciplines(), (QStringList{"lgs", "KKL50M", "XYZ"}));
    EXPECT_EQ(*u.Volgorde().GetKlassenList("LGS"), (QStringList{"SA", "SB"}));
    EXPECT_EQ(*u.Volgorde().GetKlassenList("KKL50M"), QStringList{"DA"});
    // XYZ is not in the match file, so no list belongs to it. It stays in the order with an empty
    // class list, not a null one.
    EXPECT_TRUE(u.Volgorde().GetKlassenList("XYZ")->isEmpty());
    EXPECT_EQ(u.Reclame(), source.Reclame());
    EXPECT_EQ(u.Layout(), source.Layout());
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(UitslagenTest, FirstLayoutWithoutAReadableMatchFileDropsTheClasses)
{
    // Without the match file, or with one that cannot be read (its own message
    // is shown), the class lists have no discipline to go to.
    rtl::FormatSettingsGuard formats; // a match object sets the process-wide formats
    struct Case {
        const char* name;
        bool writeMatchFile;
        QStringList messages;
    } cases[] = {
        {"missing", false, {}},
        {"unreadable", true, {QStringLiteral("Onjuiste Match Configuration File")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so the match file written for one cannot be found by the
        // other.
        TempDir folder;
        if (c.writeMatchFile)
            WriteFile(folder.File("default.zqc"), [](TQXWriter& w) {
                // The signature is that of a results file, so reading it as a match file is
                // refused with the message expected above.
                w.WriteString("Results Configuration File");
                w.WriteExtended(Extended80::FromDecimal("3.1"));
            });
        TUitslagen source;
        ChangeEverything(source);
        const QString file = folder.File("old.zqr");
        // Version 0.5 is read as the first layout too, so that layout is not tied to exactly 1.0.
        WriteFirstLayout(file, source, "0.5");

        dialogs.ClearShown();
        TUitslagen u;
        // Losing the match file costs only the classes. The load still succeeds, and the
        // disciplines stay in the order without any.
        ASSERT_TRUE(u.LoadFromFile(file));
        EXPECT_TRUE(u.FileLoaded());
        EXPECT_EQ(u.Volgorde().Disciplines(), (QStringList{"lgs", "KKL50M", "XYZ"}));
        for (int i = 0; i < u.Volgorde().DisciplineCount(); ++i)
            EXPECT_EQ(u.Volgorde().KlassenCount(i), 0) << i;
        // the rest of the file is read in step
        EXPECT_EQ(u.Reclame(), source.Reclame());
        EXPECT_EQ(u.Layout(), source.Layout());
        EXPECT_EQ(dialogs.Texts(), c.messages);
    }
}

// Version 1.5 belongs to neither layout. The file ends right after the match file name and still
// loads, which shows that nothing more is read. The old order is cleared, but the pictures stay as
// they were.
TEST_F(UitslagenTest, VersionBetweenTheLayoutsReadsNoOrder)
{
    const QString file = dir.File("between.zqr");
    WriteFile(file, [&](TQXWriter& w) {
        WriteHeader(w, "1.5");
        w.WriteString("default.zqc");
    });
    TUitslagen u;
    ChangeEverything(u);
    // A copy by value, taken before the load, because a reference would follow any change and
    // always compare equal.
    const TPirPictureList pictures = u.Reclame();
    ASSERT_TRUE(u.LoadFromFile(file));
    EXPECT_EQ(u.Volgorde().VormCount(), 0);
    EXPECT_EQ(u.Volgorde().DisciplineCount(), 0);
    EXPECT_EQ(u.Reclame(), pictures);
}

// ---------------------------------------------------------------- program-wide object

TEST_F(UitslagenTest, GlobalObjectLoadsTheResultsFileOfTheRegistry)
{
    TUitslagen written;
    ChangeEverything(written);
    const QString file = dir.File("default.zqr");
    ASSERT_TRUE(written.SaveToFile(file));
    // The file name has to be in the registry before the object is created, since creating it is
    // what reads the entry and loads the file.
    TRegIniFile(QStringLiteral("SOFTWARE\\Quenvix\\Zequor")).WriteString("Default", "ResultsFile", file);

    TUitslagen* u = CreateGlobalUitslagen();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(GlobalUitslagen(), u);
    EXPECT_TRUE(u->FileLoaded());
    EXPECT_EQ(u->FileName(), file);
    EXPECT_EQ(u->Volgorde(), written.Volgorde());
    EXPECT_FALSE(u->IsModified());

    // created again without a recorded file: file state forgotten, order kept
    TRegIniFile(QStringLiteral("SOFTWARE\\Quenvix\\Zequor")).WriteString("Default", "ResultsFile", "");
    u->SetIsModified(true);
    // A second call reuses the existing object, so pointers handed out earlier stay valid. It
    // resets the file name, title, version and modified state, while the order from the earlier
    // file survives.
    EXPECT_EQ(CreateGlobalUitslagen(), u);
    EXPECT_FALSE(u->FileLoaded());
    EXPECT_TRUE(u->FileName().isEmpty());
    EXPECT_TRUE(u->Titel().isEmpty());
    EXPECT_TRUE(u->StoredWedstrijdFileName().isEmpty());
    EXPECT_EQ(u->Version(), Extended80());
    EXPECT_TRUE(u->VersionName().isEmpty());
    EXPECT_FALSE(u->IsModified());
    EXPECT_EQ(u->Volgorde(), written.Volgorde());

    // This ends the life of the object behind u, so the local pointer must not be used from here
    // on. GlobalUitslagen gives null until the object is created again.
    FreeGlobalUitslagen();
    EXPECT_EQ(GlobalUitslagen(), nullptr);
}
