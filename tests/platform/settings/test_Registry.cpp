/*
 * Tests a registry kept in a text file, from the bytes on disk up to the classes programs use.
 * TRegistryData parses, holds and serializes the tree of keys; RegistryStore reads the file in
 * force, keeps the parsed tree for as long as the file is unchanged and passes messages to a
 * notifier; TRegistry and TRegIniFile work on that same tree, so what one writes the other reads.
 * A write goes to the file at once. Which file is in force is shared by the whole process, so
 * tests that use the store make a TempRegistry before anything reads or writes. The last part runs
 * several processes on one file and walks large trees.
 */
#include "platform/settings/Registry.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives empty bytes, so whether a file is there at all is asked with
// QFile::exists.
QByteArray FileText(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(RegistryFile, EnvironmentVariableNamesTheFile) {
    TempRegistry temp;
    EXPECT_EQ(RegistryFileName(), temp.FileName());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenvix\\Zequor"), true));
    reg.WriteString(QStringLiteral("MatchFile"), QStringLiteral("/tmp/a/Config/default.zqc"));
    // The TRegistry is still alive and its key still open here: the file is written by the call
    // itself, not when the object closes.
    EXPECT_TRUE(QFile::exists(temp.FileName()));
    // A key is one header with its full path, and a value is a line with name, type and text. Line
    // ends are a bare LF, unlike those TIniFile writes.
    EXPECT_TRUE(FileText(temp.FileName()).contains("[Software\\Quenvix\\Zequor]\nMatchFile=str:/tmp/a/Config/default.zqc\n"));
}

TEST(RegistryFile, DefaultLivesInTheConfigFolder) {
    TempDir dir;
    // qgetenv gives empty bytes both for a variable that is not set and for one that is set to
    // nothing. The separate flags let the restore below tell the two apart.
    const QByteArray oldReg = qgetenv("ZEQUOR_REGISTRY");
    const bool hadReg = qEnvironmentVariableIsSet("ZEQUOR_REGISTRY");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qunsetenv("ZEQUOR_REGISTRY");
    qputenv("XDG_CONFIG_HOME", dir.Path().toLocal8Bit());
    // Has to be asked while the environment is changed, because the name follows the variables as
    // they are at the call.
    const QString name = RegistryFileName();
    // Put back before the check, since the environment belongs to the whole process and tests that
    // run later see it too.
    hadReg ? qputenv("ZEQUOR_REGISTRY", oldReg) : qunsetenv("ZEQUOR_REGISTRY");
    hadXdg ? qputenv("XDG_CONFIG_HOME", oldXdg) : qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(name, dir.Path() + "/Quenvix/registry.ini");
}

TEST(Registry, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    TempRegistry temp;
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenvix\\Zequor\\Default"), true));
        reg.WriteString(QStringLiteral("MatchFile"), QStringLiteral("first"));
        reg.WriteString(QStringLiteral("MATCHFILE"), QStringLiteral("second")); // same value
    }
    struct Case {
        const char* key;
        const char* value;
    };
    // The last two rows carry backslashes in front, behind and doubled: empty parts of a path are
    // dropped, so all four name the same key.
    const Case cases[] = {
        {"Software\\Quenvix\\Zequor\\Default", "MatchFile"},
        {"SOFTWARE\\QUENVIX\\ZEQUOR\\DEFAULT", "matchfile"},
        {"\\software\\quenvix\\zequor\\default\\", "MaTcHfIlE"},
        {"software\\\\Quenvix\\Zequor\\\\Default", "MATCHFILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new object for each row: a path without a leading backslash starts at the current key,
        // so on an object that already has a key open it would be looked up below that one.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QString::fromLatin1(c.key), false));
        EXPECT_TRUE(reg.ValueExists(QString::fromLatin1(c.value)));
        EXPECT_EQ(reg.ReadString(QString::fromLatin1(c.value)), QStringLiteral("second"));
        // One name, in the spelling of the first write, although the value is that of the second.
        EXPECT_EQ(reg.GetValueNames(), QStringList{QStringLiteral("MatchFile")});
    }
    TRegistry reg;
    // a new key below an existing one takes the stored spelling of the path
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("SOFTWARE\\QUENVIX\\ZEQUOR\\Finale"), true));
    // The leading backslash is needed, because the Finale key just made is still the current one.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\software\\QUENVIX"), false));
    EXPECT_EQ(reg.GetKeyNames(), QStringList{QStringLiteral("Zequor")});
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Zequor"), false));
    EXPECT_EQ(reg.GetKeyNames(), (QStringList{QStringLiteral("Default"), QStringLiteral("Finale")}));
    // The path was asked for in capitals, but the parts that existed keep their stored spelling in
    // the header; Finale alone was new.
    EXPECT_TRUE(FileText(temp.FileName()).contains("[Software\\Quenvix\\Zequor\\Finale]"));
}

TEST(Registry, OpenKeyAbsoluteRelativeAndMissing) {
    TempRegistry temp;
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\Nothing"), false));
    // A failed open leaves the current key as it was, here none.
    EXPECT_EQ(reg.CurrentPath(), QString());
    EXPECT_FALSE(QFile::exists(temp.FileName())); // a failed open writes nothing

    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenvix"), true));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Zequor"), true)); // relative to the current key
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Quenvix\\Zequor"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software"), false)); // from the root
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software"));
    // Software is the current key, so this looks for Software\Quenvix\Zequor. The bare "Zequor"
    // two lines down is not found, as a name is matched directly below the current key and not
    // deeper.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Quenvix\\Zequor")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Software\\Quenvix")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Zequor")));
    EXPECT_TRUE(reg.HasSubKeys());
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), QString());
    // With no key open a path without a leading backslash counts from the root again.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Quenvix\\Zequor")));
    // an empty key survives in the file
    TRegistry other;
    EXPECT_TRUE(other.OpenKey(QStringLiteral("Software\\Quenvix\\Zequor"), false));
    EXPECT_FALSE(other.HasSubKeys());
}

TEST(Registry, DeleteKeyErasesEverythingBelowIt) {
    TempRegistry temp;
    TRegistry reg;
    // Builds two keys below Forms, one of them with a key of its own, and a Default key beside
    // Forms that the delete must leave alone.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quenvix\\Zequor\\Forms\\frmMain"), true));
    reg.WriteInteger(QStringLiteral("Left"), 10);
    // Opens StoredValues below frmMain, since that is the current key. The next path starts with a
    // backslash to get out again.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("StoredValues"), true));
    reg.WriteString(QStringLiteral("Sep"), QStringLiteral(";"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quenvix\\Zequor\\Forms\\frmOther"), true));
    reg.WriteInteger(QStringLiteral("Left"), 20);
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quenvix\\Zequor\\Default"), true));
    reg.WriteString(QStringLiteral("MatchFile"), QStringLiteral("x"));

    // Without this the path in the delete would be looked up below Default, and nothing would be
    // found.
    reg.CloseKey();
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("software\\quenvix\\zequor\\FORMS")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Quenvix\\Zequor\\Forms")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Quenvix\\Zequor\\Forms\\frmMain\\StoredValues")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Quenvix\\Zequor\\Forms\\frmOther")));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenvix\\Zequor\\Default"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("MatchFile")), QStringLiteral("x"));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\Software\\Quenvix\\Zequor\\Forms"))); // already gone

    // erasing a key below keeps the (now empty) key above it
    reg.CloseKey();
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("Software\\Quenvix\\Zequor\\Default")));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Quenvix\\Zequor")));
    // The file is checked as well as the tree, so keys dropped from memory but still written out
    // would show.
    EXPECT_FALSE(QString::fromUtf8(FileText(temp.FileName())).contains(QStringLiteral("Forms")));
}

TEST(Registry, ValueTypesRoundTripThroughTheFile) {
    TempRegistry temp;
    // Holds the characters the file format uses itself, such as =, [, ] and %, with a line break,
    // a tab, characters beyond ASCII and blanks at both ends that a reader trimming its lines
    // would lose.
    const QString awkward = QStringLiteral("  C:\\Data\\a=b;c [x] 100% \"q\"\n\tline2 é€ ");
    const QString awkwardName = QStringLiteral(" @na=me[1]% ");
    // The length is given because the first byte is zero: taken as a C string the array would come
    // out empty.
    QByteArray binary("\x00\x01\xff\x7f", 4);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Test"), true));
        reg.WriteString(QStringLiteral("Text"), awkward);
        reg.WriteString(QStringLiteral("Empty"), QString());
        reg.WriteString(awkwardName, QStringLiteral("named"));
        // A value with an empty name is allowed; it is stored beside the named ones and counts as
        // one of the ten below.
        reg.WriteString(QString(), QStringLiteral("default value"));
        reg.WriteInteger(QStringLiteral("Min"), std::numeric_limits<qint32>::min());
        reg.WriteInteger(QStringLiteral("Max"), std::numeric_limits<qint32>::max());
        reg.WriteBool(QStringLiteral("Yes"), true);
        reg.WriteBool(QStringLiteral("No"), false);
        reg.WriteBinaryData(QStringLiteral("Bin"), binary);
        reg.WriteBinaryData(QStringLiteral("NoBytes"), QByteArray());
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Test"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Text")), awkward);
    EXPECT_EQ(reg.ReadString(QStringLiteral("Empty")), QString());
    // ReadString gives an empty text for a missing value too, so it takes ValueExists to show that
    // this one was stored.
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("Empty")));
    EXPECT_EQ(reg.ReadString(awkwardName), QStringLiteral("named"));
    EXPECT_EQ(reg.ReadString(QString()), QStringLiteral("default value"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Min")), std::numeric_limits<qint32>::min());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Max")), std::numeric_limits<qint32>::max());
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Yes")));
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("No")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Yes")), 1); // booleans and integers read each other
    // Any number other than zero reads as true, not just 1.
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Max")));
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("Bin")), binary);
    EXPECT_EQ(reg.ReadBinaryData(QStringLiteral("NoBytes")), QByteArray());
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Bin")), TRegDataType::rdBinary);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Yes")), TRegDataType::rdBool);
    EXPECT_EQ(reg.GetValueNames().size(), 10);

    // one line per value, whatever the text holds
    const QByteArray text = FileText(temp.FileName());
    // Ten of these thirteen line ends belong to the values. The line break inside Text must not
    // add one, or the reader would take the rest of the text for a line of its own.
    EXPECT_EQ(text.count('\n'), 1 + 1 + 1 + 10);

    // overwriting with another type replaces the value
    reg.WriteInteger(QStringLiteral("Text"), 5);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Text")), 5);
    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("TEXT")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Text")));
    // False tells the caller there was nothing to delete; it does not raise.
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Text")));
}

TEST(Registry, MissingOrMistypedValues) {
    TempRegistry temp;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Test"), true));
    reg.WriteString(QStringLiteral("Name"), QStringLiteral("abc"));
    reg.WriteInteger(QStringLiteral("Number"), 3);

    // a missing string reads as empty, as the programs expect
    EXPECT_EQ(reg.ReadString(QStringLiteral("Nothing")), QString());

    struct Case {
        const char* what;
        // Each row brings its own read, which runs later inside the try block and not while the
        // table is built.
        std::function<void()> read;
        QString message;
    };
    // A missing value raises for integers, booleans and binary data, though not for strings. A
    // value of the wrong type raises for strings too, with another message, so the two causes can
    // be told apart.
    const Case cases[] = {
        {"missing integer", [&] { reg.ReadInteger(QStringLiteral("Nothing")); }, "Failed to get data for 'Nothing'"},
        {"missing bool", [&] { reg.ReadBool(QStringLiteral("Nothing")); }, "Failed to get data for 'Nothing'"},
        {"missing binary", [&] { reg.ReadBinaryData(QStringLiteral("Nothing")); }, "Failed to get data for 'Nothing'"},
        {"string as integer", [&] { reg.ReadInteger(QStringLiteral("Name")); }, "Invalid data type for 'Name'"},
        {"integer as string", [&] { reg.ReadString(QStringLiteral("Number")); }, "Invalid data type for 'Number'"},
        {"integer as binary", [&] { reg.ReadBinaryData(QStringLiteral("Number")); }, "Invalid data type for 'Number'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.read();
            // Reached when the read did not raise; without it such a row would pass.
            ADD_FAILURE() << "no exception";
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(Registry, DamagedLinesAreSkipped) {
    TempRegistry temp;
    {
        QFile f(temp.FileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each bad line fails in its own way: no key yet, no type in front, a text that is no
        // number, a digit that is not hexadecimal, an unknown type and a header without its
        // closing bracket. Some lines end in CR LF to show that this is read as well as a bare LF.
        f.write("garbage before any key\n"
                "[Software\\Test]\r\n"
                "Good=int:7\r\n"
                "NoType=7\n"
                "BadInt=int:seven\n"
                "BadHex=bin:0g\n"
                "Unknown=float:1.5\n"
                "[Software\\Test\\Sub\n"
                "Text=str:ok\n");
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Test"), false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Good")), 7);
    // the values below a damaged header belong to no key we know: never to the one above
    EXPECT_EQ(reg.ReadString(QStringLiteral("Text")), QString());
    // A skipped line leaves no trace: its name is not listed with an empty value either.
    EXPECT_EQ(reg.GetValueNames(), (QStringList{QStringLiteral("Good")}));
}

namespace {

// Collects what the registry tells the user, for the life of the object.
class ToldMessages {
public:
    // SetNotifier returns the handler it replaces, which is kept for the destructor. The new
    // handler writes to fMessages, so that member has to stay declared ahead of fBefore: members
    // are built in the order of their declaration.
    ToldMessages() : fBefore(RegistryStore::SetNotifier([this](const QString& m) { fMessages << m; })) {}
    // The handler holds a pointer to this object, so it must be out of force before the object is
    // gone.
    ~ToldMessages() { RegistryStore::SetNotifier(fBefore); }
    // One entry for each message, so its size tells how often the user was told something.
    QStringList fMessages;

private:
    // The handler that was in force before this object, put back at the end. Objects of this class
    // may be nested as long as the inner one goes first.
    std::function<void(const QString&)> fBefore;
};

// Copies lie in the folder of the registry file under its name with ".damaged-" and an ending. The
// result holds bare names, so a caller has to put the folder in front to open one.
QStringList DamagedCopies(const QString& registryFile) {
    const QFileInfo info(registryFile);
    return QDir(info.absolutePath()).entryList({info.fileName() + ".damaged-*"}, QDir::Files);
}

} // namespace

TEST(Registry, AFileThatCannotBeReadWholeIsCopiedAsideBeforeItIsRewritten) {
    // An empty file counts as damaged too. The length is given for the UTF-16 row because its text
    // holds zero bytes and would otherwise end at the first. In the last row the A and B below the
    // broken header are dropped, and A=int:1 above it is kept.
    const struct {
        const char* name;
        QByteArray text;
        QStringList kept;   // values of Software\Test that survive
    } cases[] = {
        {"garbage", QByteArray("\x01\x02 this is no registry\n\xff\xfe\n"), {}},
        {"empty", QByteArray(), {}},
        {"UTF-16", QByteArray("\xff\xfe[\0S\0]\0\n\0", 10), {}},
        {"a damaged header", QByteArray("[Software\\Test]\nA=int:1\n[Software\\Test\\Sub\nA=int:2\nB=int:3\n"), {"A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempRegistry temp;
        {
            QFile f(temp.FileName());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.text);
        }
        // In place before the first read, so the message about the damage is not missed.
        ToldMessages told;
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Test"), true));
        reg.WriteInteger(QStringLiteral("New"), 5);
        const QStringList copies = DamagedCopies(temp.FileName());
        // Must hold before copies[0] is used below, hence an ASSERT and not an EXPECT.
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(FileText(QFileInfo(temp.FileName()).absolutePath() + "/" + copies[0]), c.text)
            << "the copy holds the file as it was";
        ASSERT_EQ(told.fMessages.size(), 1);
        // The message names the copy, so the user can find it.
        EXPECT_TRUE(told.fMessages[0].contains(copies[0])) << told.fMessages[0].toStdString();
        // For the broken header this gives A and New: the second A=int:2 neither replaces the
        // first nor adds a name.
        EXPECT_EQ(reg.GetValueNames(), c.kept + QStringList{"New"});
        EXPECT_EQ(reg.ReadInteger(QStringLiteral("New")), 5);
        // the rewritten file is whole again: no second copy, no second message
        reg.WriteInteger(QStringLiteral("Newer"), 6);
        EXPECT_EQ(DamagedCopies(temp.FileName()).size(), 1);
        EXPECT_EQ(told.fMessages.size(), 1);
    }
}

TEST(Registry, AnUnreadableFileGivesTheDefaultsAndOneMessage) {
    TempRegistry temp;
    ASSERT_TRUE(QDir().mkpath(temp.FileName()));   // a folder where the file should be
    ToldMessages told;
    TRegIniFile ini(QStringLiteral("Software\\Quenvix\\Zequor"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Default"), QStringLiteral("MatchFile"), QStringLiteral("geen")),
              QStringLiteral("geen"));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("dmBasis\\Session"), QStringLiteral("IsOpen"), false));
    // The write is dropped without an exception, so a program goes on with its defaults when its
    // settings cannot be read.
    EXPECT_NO_THROW(ini.WriteBool(QStringLiteral("dmBasis\\Session"), QStringLiteral("IsOpen"), true));
    EXPECT_TRUE(QFileInfo(temp.FileName()).isDir()) << "what cannot be read is not overwritten";
    // Two reads and a write came before this, each of them meeting the same folder, yet the user
    // is told once.
    ASSERT_EQ(told.fMessages.size(), 1);
    EXPECT_TRUE(told.fMessages[0].startsWith("Het registerbestand")) << told.fMessages[0].toStdString();
    EXPECT_TRUE(told.fMessages[0].contains("standaardinstellingen"));
    EXPECT_TRUE(told.fMessages[0].contains("(het is een map)")) << "the reason in Dutch too";
}

TEST(Registry, AKeyManyLevelsDeepIsReadBack) {
    TempRegistry temp;
    QStringList names;
    for (int i = 0; i < 1000; ++i) names << QStringLiteral("Niveau%1").arg(i);
    const QString path = names.join('\\');
    {
        QFile f(temp.FileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A single header has to bring all thousand levels into being, since none of the keys
        // above the last has a line of its own.
        f.write("[" + path.toUtf8() + "]\nWaarde=int:42\n");
    }
    const auto data = RegistryStore::Read();
    // This call gets the path in lower case, and DisplayPath turns the same form back into the
    // stored spelling.
    EXPECT_TRUE(data->KeyExists(path.toLower()));
    EXPECT_EQ(data->DisplayPath(path.toLower()), path);
    // Value gives a null pointer for what is not there, so this stops the test before the next
    // line would follow it.
    ASSERT_NE(data->Value(path, "waarde"), nullptr);
    EXPECT_EQ(data->Value(path, "waarde")->integer, 42);
    // The first 500 names run from Niveau0 to Niveau499, so the one key directly below them is
    // Niveau500.
    EXPECT_EQ(data->KeyNames(names.mid(0, 500).join('\\')), QStringList{names[500]});
}

TEST(Registry, AFileIsParsedOnceAndReadAgainWhenItChanges) {
    TempRegistry temp;
    // The ASSERT leaves just the lambda: a failed open marks the test as failed, but the test
    // itself goes on.
    auto writeFile = [&](const QByteArray& text) {
        QFile f(temp.FileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)); // in place: the same inode
        f.write(text);
    };
    writeFile("[Software\\Quenvix]\nKleur=str:rood\n");
    const auto first = RegistryStore::Read();
    // Compares what the two reads return and not the contents: an equal result means the same tree
    // was handed out again.
    EXPECT_EQ(RegistryStore::Read(), first) << "an unchanged file is not parsed again";
    // Kept for the whole test while the file changes under it. That it follows each change shows
    // that it asks the store at every read and keeps no values of its own.
    const TRegIniFile ini("Software");
    EXPECT_EQ(ini.ReadString("Quenvix", "Kleur", ""), "rood");

    // an edit by hand, in place
    writeFile("[Software\\Quenvix]\nKleur=str:groen\n");
    EXPECT_EQ(ini.ReadString("Quenvix", "Kleur", ""), "groen");
    EXPECT_NE(RegistryStore::Read(), first);

    // a write of this program is read back without a parse, and so is the file
    TRegIniFile writer("Software");
    writer.WriteString("Quenvix", "Kleur", "blauw");
    const auto written = RegistryStore::Read();
    EXPECT_EQ(written->Value("Software\\Quenvix", "Kleur")->text, "blauw");
    // Parses the file apart from the store and compares the two as text, so a tree in memory that
    // had drifted from what was written would show here.
    EXPECT_EQ(TRegistryData::Parse(FileText(temp.FileName())).Serialize(), written->Serialize());

    // another file in force, then none
    {
        // Puts another, empty registry in force. The object made long before reads from it as
        // well, so the file is not fixed when a TRegIniFile is made.
        TempRegistry other;
        EXPECT_EQ(ini.ReadString("Quenvix", "Kleur", "geen"), "geen");
    }
    QFile::remove(temp.FileName());
    // A removed file counts as an empty registry: the tree read earlier is not used any longer.
    EXPECT_EQ(ini.ReadString("Quenvix", "Kleur", "geen"), "geen");
}

TEST(RegIniFile, SectionsAreSubKeys) {
    TempRegistry temp;
    // The path is the base key, and each section name given below is a path under it.
    TRegIniFile ini(QStringLiteral("SOFTWARE\\Quenvix\\TargetReader\\Zequor"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Default"), QStringLiteral("Comport"), 2), 2);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Default"), QStringLiteral("PrinterOn"), true));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Default"), QStringLiteral("X"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(QFile::exists(temp.FileName())); // reading creates nothing

    ini.WriteInteger(QStringLiteral("Default"), QStringLiteral("Comport"), 3);
    ini.WriteBool(QStringLiteral("Default"), QStringLiteral("PrinterOn"), false);
    // A section name may hold a backslash and then makes two levels, dmBasis and SQLNAW2 below it.
    ini.WriteString(QStringLiteral("dmBasis\\SQLNAW2"), QStringLiteral("SortField"), QStringLiteral("NAAM"));
    ini.WriteBool(QString(), QStringLiteral("Showing"), true); // directly in the key

    EXPECT_EQ(ini.ReadInteger(QStringLiteral("DEFAULT"), QStringLiteral("comport"), 0), 3);
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("default"), QStringLiteral("PRINTERON"), true));
    // The default is the opposite of what was stored, so a read that missed the value would fail.
    EXPECT_TRUE(ini.ReadBool(QString(), QStringLiteral("Showing"), false));

    TRegistry reg;
    // Reads the values through the other class, which shows that sections are plain keys. The path
    // is spelled "Software" here and "SOFTWARE" above.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenvix\\TargetReader\\Zequor\\dmBasis\\SQLNAW2"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("SortField")), QStringLiteral("NAAM"));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Quenvix\\TargetReader\\Zequor\\Default"), false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Comport")), 3);

    // Lists the keys directly below the base: dmBasis appears, but not dmBasis\SQLNAW2, although
    // the values went into the latter.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Default"), QStringLiteral("dmBasis")}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Default")),
              (QStringList{QStringLiteral("Comport"), QStringLiteral("PrinterOn")}));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("dmbasis\\sqlnaw2")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Default"), QStringLiteral("COMPORT")));

    ini.DeleteKey(QStringLiteral("Default"), QStringLiteral("Comport"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Default"), QStringLiteral("Comport")));
    // Takes SQLNAW2 with it, as erasing a section deletes the key and what lies below.
    ini.EraseSection(QStringLiteral("dmBasis"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("dmBasis\\SQLNAW2")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("dmBasis")));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("Default")));
}

TEST(RegIniFile, AWriteThatChangesNothingLeavesTheFileAlone) {
    TempRegistry temp;
    TRegIniFile ini(QStringLiteral("SOFTWARE\\Quenvix\\TargetReader\\Zequor"));
    ini.WriteInteger(QStringLiteral("Default"), QStringLiteral("Comport"), 3);
    ini.WriteBool(QStringLiteral("Default"), QStringLiteral("PrinterOn"), true);
    ini.WriteString(QStringLiteral("Default"), QStringLiteral("Naam"), QStringLiteral("Zaal 1"));
    {
        QFile f(temp.FileName());   // a note the programs do not write: gone at the next save
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("; aantekening\n");
    }
    const QByteArray noted = FileText(temp.FileName());
    // Another spelling of section and key is no change either, as long as the value and its type
    // are the same.
    ini.WriteInteger(QStringLiteral("DEFAULT"), QStringLiteral("comport"), 3);
    ini.WriteBool(QStringLiteral("Default"), QStringLiteral("PrinterOn"), true);
    ini.WriteString(QStringLiteral("Default"), QStringLiteral("Naam"), QStringLiteral("Zaal 1"));
    // The note is still there, so none of the three writes saved the file: a save writes the whole
    // tree anew and has no place for such a line.
    EXPECT_EQ(FileText(temp.FileName()), noted);

    // another value, or the same number as another type, is written
    ini.WriteString(QStringLiteral("Default"), QStringLiteral("Comport"), QStringLiteral("3"));
    // The missing note is the sign that the file was rewritten. The integer 3 and the text "3" are
    // different values to the registry, though TRegIniFile reads them alike.
    EXPECT_FALSE(FileText(temp.FileName()).contains("aantekening"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Default"), QStringLiteral("Comport"), QString()), QStringLiteral("3"));
}

TEST(RegIniFile, NumbersStoredAsTextAreRead) {
    TempRegistry temp;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Test\\Default"), true));
    reg.WriteString(QStringLiteral("Port"), QStringLiteral("4"));
    reg.WriteString(QStringLiteral("Bad"), QStringLiteral("four"));
    reg.WriteInteger(QStringLiteral("Num"), 12);
    TRegIniFile ini(QStringLiteral("Software\\Test"));
    // TRegIniFile converts where TRegistry raises an exception for the wrong type: the text "4" is
    // 4 here and true below, and the integer 12 reads as the text "12".
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Default"), QStringLiteral("Port"), 0), 4);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Default"), QStringLiteral("Port"), false));
    // A text that is no number gives the default and does not raise.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Default"), QStringLiteral("Bad"), -1), -1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Default"), QStringLiteral("Num"), QString()), QStringLiteral("12"));
}

// ---------------------------------------------------------------------------
// Several programs writing at once. The test starts copies of this test
// program that each run only RegistryWriter.Child, which writes when the
// environment asks it to.

TEST(RegistryWriter, Child) {
    // Not set in an ordinary run, which then skips this test; the parent sets it to a number that
    // tells the writers apart.
    const QString id = qEnvironmentVariable("ZEQUOR_TEST_WRITER");
    if (id.isEmpty())
        GTEST_SKIP() << "runs only as a writer started by the concurrency test";
    const int count = qEnvironmentVariableIntValue("ZEQUOR_TEST_WRITES");
    for (int i = 0; i < count; ++i) {
        // A new object in every round, so the key is opened again each time while other processes
        // are changing the file.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenvix\\Shared"), true));
        // Writer and round make the name unique, such as W0_17, so no writer overwrites another
        // and each name that is missing at the end is a lost write.
        reg.WriteInteger(QStringLiteral("W%1_%2").arg(id).arg(i), i);
        // With 150 rounds this runs at 9, 19 and so on up to 149. It mixes writes through the
        // other class, to another key, in between; the last round is included whatever the count,
        // so Last ends at count - 1.
        if (i % 10 == 9 || i == count - 1) {
            TRegIniFile ini(QStringLiteral("Software\\Quenvix"));
            ini.WriteString(QStringLiteral("Writer%1").arg(id), QStringLiteral("Last"), QString::number(i));
        }
    }
}

TEST(Registry, ProgramsWritingAtOnceLoseNothing) {
    TempRegistry temp;
    const int writers = 3;
    const int writes = 150;
    // Held by pointer because a QProcess can be neither copied nor moved. If an ASSERT ends the
    // test early, destroying them stops the processes that still run.
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int w = 0; w < writers; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Gives all writers the same file, the one this test reads afterwards.
        env.insert(QStringLiteral("ZEQUOR_REGISTRY"), temp.FileName());
        env.insert(QStringLiteral("ZEQUOR_TEST_WRITER"), QString::number(w));
        env.insert(QStringLiteral("ZEQUOR_TEST_WRITES"), QString::number(writes));
        // Lets the copies run on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RegistryWriter.Child")});
        processes.push_back(std::move(p));
    }
    // Waiting starts when all writers have been started; waiting inside the loop above would run
    // them one after another and test nothing.
    for (auto& p : processes) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenvix\\Shared"), false));
    // 3 times 150 makes 450 names. A save writes the whole file, so a writer that started from an
    // older tree would wipe out names others had added since, and the count would fall short.
    EXPECT_EQ(reg.GetValueNames().size(), writers * writes);
    for (int w = 0; w < writers; ++w)
        for (int i = 0; i < writes; ++i)
            ASSERT_EQ(reg.ReadInteger(QStringLiteral("W%1_%2").arg(w).arg(i)), i) << w << " " << i;
    TRegIniFile ini(QStringLiteral("Software\\Quenvix"));
    // The other key was written by all three processes too; each must show its own last round,
    // 149.
    for (int w = 0; w < writers; ++w)
        EXPECT_EQ(ini.ReadString(QStringLiteral("Writer%1").arg(w), QStringLiteral("Last"), QString()),
                  QString::number(writes - 1));
}

// Every key walked from the root with KeyNames, as "path" lines in walk order.
static QStringList Walk(const TRegistryData& data, const QString& path = QString()) {
    QStringList out;
    // KeyNames gives the keys directly below a path, and an empty path stands for the root.
    for (const QString& name : data.KeyNames(path)) {
        const QString child = path.isEmpty() ? name : path + '\\' + name;
        // A key goes in ahead of all that lies below it, and its whole branch is finished before
        // the next key on its own level.
        out << child << Walk(data, child);
    }
    return out;
}

TEST(RegistryData, AWalkListsEveryKeyOnceInItsFirstCaseAndFollowsDeletes) {
    TRegistryData data;
    data.CreateKey("Software\\Quenvix\\Zequor\\Forms\\MainForm");
    data.CreateKey("SOFTWARE\\quenvix\\ZEQUOR\\Default");   // the case first written stays
    data.CreateKey("Software\\Quenvix\\TargetReader");
    data.CreateKey("Software\\Quenvix\\Zequor B");           // a name that sorts among the paths below Zequor
    // Setting a value makes the keys it needs: neither dmBasis nor Session was created before.
    data.SetValue("Software\\Quenvix\\Zequor\\dmBasis\\Session", TRegValue{"IsOpen", TRegDataType::rdBool, {}, 1, {}});
    // Names sort without regard to case, so dmBasis stands between Default and Forms. "Zequor B"
    // comes after the whole Zequor branch; with full paths sorted as plain text it would fall
    // between Zequor and Zequor\Default, because a blank sorts before a backslash.
    const QStringList all = {"Software",
                             "Software\\Quenvix",
                             "Software\\Quenvix\\TargetReader",
                             "Software\\Quenvix\\Zequor",
                             "Software\\Quenvix\\Zequor\\Default",
                             "Software\\Quenvix\\Zequor\\dmBasis",
                             "Software\\Quenvix\\Zequor\\dmBasis\\Session",
                             "Software\\Quenvix\\Zequor\\Forms",
                             "Software\\Quenvix\\Zequor\\Forms\\MainForm",
                             "Software\\Quenvix\\Zequor B"};
    EXPECT_EQ(Walk(data), all);
    EXPECT_EQ(data.KeyNames("software\\QUENVIX\\"), (QStringList{"TargetReader", "Zequor", "Zequor B"}));
    // A key that does not exist gives an empty list, the same as a key with nothing below it.
    EXPECT_EQ(data.KeyNames("Software\\Quenvix\\Geen"), QStringList());
    EXPECT_EQ(Walk(TRegistryData::Parse(data.Serialize())), all) << "the file gives the same tree";

    // a deleted key leaves its parent's list, and comes back in its new case
    EXPECT_TRUE(data.DeleteKey("software\\quenvix\\zequor"));
    // "Zequor B" stays: a delete has to match whole names, not every path that begins with the
    // same letters.
    EXPECT_EQ(data.KeyNames("Software\\Quenvix"), (QStringList{"TargetReader", "Zequor B"}));
    EXPECT_EQ(data.KeyNames("Software\\Quenvix\\Zequor"), QStringList());
    data.CreateKey("Software\\Quenvix\\ZEQUOR\\Default");
    // Just the two keys created again are back. Forms and dmBasis went with the delete and do not
    // return with their parent.
    EXPECT_EQ(Walk(data), (QStringList{"Software", "Software\\Quenvix", "Software\\Quenvix\\TargetReader",
                                       "Software\\Quenvix\\ZEQUOR", "Software\\Quenvix\\ZEQUOR\\Default",
                                       "Software\\Quenvix\\Zequor B"}));
    EXPECT_TRUE(data.DeleteKey("Software"));
    EXPECT_EQ(data.KeyNames(QString()), QStringList());
}

TEST(RegistryData, AChainAThousandKeysDeepIsWalkedWhole) {
    TRegistryData data;
    QStringList names;
    for (int i = 0; i < 1000; ++i) names << QStringLiteral("Niveau%1").arg(i);
    data.CreateKey(names.join('\\'));
    // Branches off below Niveau9, beside Niveau10, so the walk has to come back up from the bottom
    // of the chain to find it.
    data.CreateKey(names.mid(0, 10).join('\\') + "\\Zijtak");
    const QStringList walked = Walk(data);
    // A thousand keys in the chain and the one beside it.
    ASSERT_EQ(walked.size(), 1001);
    // Niveau10 sorts first and its whole branch of 990 keys is walked before Zijtak, which
    // therefore ends the list; the deepest key, Niveau999, stands just before it at index 999.
    EXPECT_EQ(walked.last(), names.mid(0, 10).join('\\') + "\\Zijtak");
    EXPECT_EQ(walked[999], names.join('\\'));
    EXPECT_EQ(data.KeyNames(names.mid(0, 10).join('\\')), (QStringList{"Niveau10", "Zijtak"}));
}
