/*
 * Checks the handling of file names that may be stored with backslashes and a drive letter but are
 * used on a Unix file system. The first tests treat names purely as text, and the later ones work
 * on a temporary folder on disk. The ProgramFolder tests then decide where the program's own files
 * go: beside the program if that folder is writable, otherwise in a config folder found through
 * environment variables. Those variables and the folder override belong to the whole process, so a
 * test that changes them must put them back.
 */
#include "platform/rtl/Paths.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// Texts are compared as UTF-8 so that a failure shows them readably.
#define EXPECT_QSTR_EQ(a, b) EXPECT_EQ(QString(a).toStdString(), QString(b).toStdString())
#define EXPECT_QSTR_NE(a, b) EXPECT_NE(QString(a).toStdString(), QString(b).toStdString())

#include <unistd.h>

using namespace rtl;

TEST(Paths, PartsOfStoredAndNativeNames)
{
    const struct {
        const char* name;
        const char* path;
        const char* dir;
        const char* file;
        const char* ext;
    } cases[] = {
        {"C:\\Data\\Match.zqc", "C:\\Data\\", "C:\\Data", "Match.zqc", ".zqc"},
        {"..\\layouts\\kaart.ini", "..\\layouts\\", "..\\layouts", "kaart.ini", ".ini"},
        {".\\default.zqf", ".\\", ".", "default.zqf", ".zqf"},
        {"/home/u/a.b/c", "/home/u/a.b/", "/home/u/a.b", "c", ""},
        {"C:x.txt", "C:", "C:", "x.txt", ".txt"},
        {"C:\\x.txt", "C:\\", "C:\\", "x.txt", ".txt"},
        {"\\x.txt", "\\", "\\", "x.txt", ".txt"},
        {"name", "", "", "name", ""},
        {"dir.d\\", "dir.d\\", "dir.d", "", ""},
        {"archief.tar.gz", "", "", "archief.tar.gz", ".gz"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_QSTR_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_QSTR_EQ(ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_QSTR_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_QSTR_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    }
}

TEST(Paths, ChangeAndTrailingDelimiters)
{
    // Only the last extension is replaced, and a name without one gets it appended. The dot in the
    // folder a.b must not be taken for an extension, or the file name would be lost.
    EXPECT_QSTR_EQ(ChangeFileExt("C:\\Prog\\ZQ.exe", ".ini"), "C:\\Prog\\ZQ.ini");
    EXPECT_QSTR_EQ(ChangeFileExt("/opt/zq/ZQ", ".ini"), "/opt/zq/ZQ.ini");
    EXPECT_QSTR_EQ(ChangeFileExt("a.b\\c", ".ini"), "a.b\\c.ini");
    EXPECT_QSTR_EQ(ChangeFileExt("x.tar.gz", ""), "x.tar");

    EXPECT_QSTR_EQ(IncludeTrailingPathDelimiter("a"), "a/");
    // A backslash already counts as a delimiter and is left as it is. Only a newly added one is a
    // slash.
    EXPECT_QSTR_EQ(IncludeTrailingPathDelimiter("a\\"), "a\\");
    EXPECT_QSTR_EQ(IncludeTrailingPathDelimiter("a/"), "a/");
    // An empty name turns into the root, so a caller that may have no folder must check this
    // before appending a file name.
    EXPECT_QSTR_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_QSTR_EQ(ExcludeTrailingPathDelimiter("a\\"), "a");
    EXPECT_QSTR_EQ(ExcludeTrailingPathDelimiter("a/"), "a");
    EXPECT_QSTR_EQ(ExcludeTrailingPathDelimiter("a"), "a");
    // The root keeps its slash, because without it the name would be empty.
    EXPECT_QSTR_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST(Paths, NativeAndExpandedNames)
{
    const struct {
        const char* stored;
        const char* native;
    } natives[] = {
        {"C:\\Data\\x.zqc", "/Data/x.zqc"},   // the drive is dropped, the rest is from the root
        {"c:/Data/x.zqc", "/Data/x.zqc"},
        {".\\sub\\f.ini", "./sub/f.ini"},
        {"..\\f.ini", "../f.ini"},
        {"C:x", "x"},
        {"\\\\srv\\share\\f", "//srv/share/f"},
        {"/already/native", "/already/native"},
        {"Map met spatie\\f", "Map met spatie/f"},
    };
    for (const auto& c : natives)
        EXPECT_QSTR_EQ(NativePath(c.stored), c.native) << c.stored;

    // A name that is absolute after conversion, with a drive or a leading slash, ignores the base.
    // Otherwise it is appended and the dots are resolved: three steps up from /base/dir stop at
    // the root and give /f. An empty name stays empty and does not become the base folder.
    const struct {
        const char* name;
        const char* base;
        const char* expanded;
    } expanded[] = {
        {".\\sub\\f.ini", "/base/dir", "/base/dir/sub/f.ini"},
        {"..\\f", "/base/dir", "/base/f"},
        {"..\\..\\..\\f", "/base/dir", "/f"},
        {"f", "/base/", "/base/f"},
        {"C:\\Data\\x", "/base", "/Data/x"},
        {"f", "C:\\base\\dir\\", "/base/dir/f"},
        {"/a/./b/../c", "/base", "/a/c"},
        {"", "/base", ""},
    };
    for (const auto& c : expanded)
        EXPECT_QSTR_EQ(ExpandFileName(c.name, c.base), c.expanded) << c.name << " in " << c.base;

    // Without a base the current folder is used, and the call must leave that folder unchanged, as
    // the whole process shares it.
    const QString before = QDir::currentPath();
    EXPECT_QSTR_EQ(ExpandFileName(".\\f"), QDir::cleanPath(before + "/f"));
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST(Paths, FilesAndFolders)
{
    TempDir temp;
    // A native root with a backslash tail, so the calls below succeed only if they convert the
    // name before they touch the disk.
    const QString stored = temp.Path() + "\\sub\\deeper";
    EXPECT_FALSE(DirectoryExists(stored));
    EXPECT_TRUE(ForceDirectories(stored));
    EXPECT_TRUE(ForceDirectories(stored)); // already there
    EXPECT_TRUE(QFileInfo(temp.Path() + "/sub/deeper").isDir());
    EXPECT_TRUE(DirectoryExists(stored));
    // The two checks exclude each other: a folder is not a file here, and further down a file is
    // not a folder.
    EXPECT_FALSE(FileExists(stored));

    const QString file = temp.Path() + "/sub/a.txt";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(temp.Path() + "\\sub\\a.txt"));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirectoryExists(""));
    EXPECT_FALSE(ForceDirectories(""));
    EXPECT_FALSE(ForceDirectories(file + "/x")); // a file is in the way
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    // Deleting a file that is already gone reports false and does not throw.
    EXPECT_FALSE(DeleteFile(file));
}

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvGuard {
public:
    // The old value is read in the initialisers, before the body overwrites it. The name is kept
    // as a pointer, so it has to outlive the guard, as a string literal does.
    EnvGuard(const char* name, const QByteArray& value) : fName(name), fHad(qEnvironmentVariableIsSet(name)),
                                                          fOld(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvGuard()
    {
        if (fHad)
            qputenv(fName, fOld);
        else
            qunsetenv(fName);
    }

private:
    const char* fName;
    // qgetenv returns an empty value both for an unset variable and for an empty one, so this flag
    // is needed to restore the right state of the two.
    bool fHad;
    QByteArray fOld;
};

} // namespace

// A code or title that would lead out of the folder, or that no file name
// can hold, becomes a plain name inside it.
TEST(Paths, SafeFileNamesStayInsideTheirFolder)
{
    TempDir dir;
    // Each forbidden character becomes one underscore, so the length shows what was replaced: ../X
    // has two leading dots and a slash and gives ___X. Dots count only at the start, where they
    // could name a parent folder or hide the file, and a..b is kept. Outer white space goes first,
    // which is why a dot between spaces ends up as a single underscore.
    const struct {
        QString text, name;
    } cases[] = {
        {"LG", "LG"},
        {"Zoë d'Oude", "Zoë d'Oude"},
        {"../X", "___X"},
        {"/X", "_X"},
        {"..\\k", "___k"},
        {"A\nB", "A_B"},
        {"C:x", "C_x"},
        {"a*b?<c>|\"d\"", "a_b__c___d_"},
        {QString("A") + QChar(127) + QChar(1), "A__"},
        {"..", "__"},
        {".", "_"},
        {" . ", "_"},
        {"...x", "___x"},
        {"a..b", "a..b"},
        {".verborgen", "_verborgen"},
        {"  LG  ", "LG"},
        {"", "leeg"},
        {" \r\n", "leeg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The second argument is the name used when nothing remains after trimming. Without it an
        // underscore is used, as the last check shows.
        const QString name = SafeFileName(c.text, "leeg");
        EXPECT_QSTR_EQ(name, c.name);
        // with an extension or without, the file lies in the folder itself
        for (const QString& file : {name, name + ".txt"})
            EXPECT_QSTR_EQ(QFileInfo(QDir::cleanPath(QDir(dir.Path()).filePath(file))).absolutePath(),
                           QDir::cleanPath(dir.Path()));
    }
    EXPECT_QSTR_EQ(SafeFileName(""), "_");
}

TEST(ProgramFolderTest, ProgramNameAndFolder)
{
    EXPECT_QSTR_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    // The expected name is that of the test executable, so renaming that target means changing
    // this text and the ini name further down.
    EXPECT_QSTR_EQ(ProgramName(), "test_platform_rtl");
}

TEST(ProgramFolderTest, BesideTheProgramWhenWritableElseTheConfigFolder)
{
    TempDir temp;
    // Points the config folder into the temporary one, so the fallback does not create anything in
    // the real settings of the user who runs the tests. Declared after temp, it is undone before
    // temp goes.
    EnvGuard env("XDG_CONFIG_HOME", QFile::encodeName(temp.Path() + "/config"));

    EXPECT_QSTR_EQ(ChooseBesideProgramFolder(temp.Path()), temp.Path());

    const QString missing = temp.Path() + "/no/such/folder";
    EXPECT_QSTR_EQ(ChooseBesideProgramFolder(missing), temp.Path() + "/config/Quenvix");
    EXPECT_TRUE(QFileInfo(temp.Path() + "/config/Quenvix").isDir()); // created when needed

    const QString locked = temp.Path() + "/locked";
    ASSERT_TRUE(QDir().mkpath(locked));
    // The folder can still be read and entered but not written, so this shows that existing is not
    // enough to be chosen.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (::access(QFile::encodeName(locked).constData(), W_OK) != 0) { // root may write anywhere
        EXPECT_QSTR_EQ(ChooseBesideProgramFolder(locked), temp.Path() + "/config/Quenvix");
    }
    // Write permission comes back whether or not the check above ran, so no locked folder is left
    // behind.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    {
        // An empty value leaves the variable set but empty. The choice must treat this as not set
        // and use .config under HOME, not build a path from an empty folder.
        EnvGuard unset("XDG_CONFIG_HOME", QByteArray());
        EnvGuard home("HOME", QFile::encodeName(temp.Path() + "/home"));
        EXPECT_QSTR_EQ(ChooseBesideProgramFolder(missing), temp.Path() + "/home/.config/Quenvix");
    }
}

TEST(ProgramFolderTest, TestsChooseTheirOwnFolder)
{
    TempDir temp;
    SetBesideProgramFolderForTests(temp.Path());
    EXPECT_QSTR_EQ(BesideProgramFolder(), temp.Path());
    EXPECT_QSTR_EQ(ProgramIniFile(), temp.Path() + "/test_platform_rtl.ini");
    EXPECT_QSTR_EQ(BesideProgramFile("default.zqf"), temp.Path() + "/default.zqf");
    // An empty text removes the override. Without this step later code in the same process would
    // keep using a folder that belonged to this test.
    SetBesideProgramFolderForTests(QString());
    EXPECT_QSTR_NE(BesideProgramFolder(), temp.Path());
}
