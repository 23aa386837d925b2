// The safe save: a file is replaced whole or not at all, a read-only file is
// refused, and temporaries of killed saves go at the next save.
#include "platform/rtl/SafeSave.h"

#include "platform/rtl/Exceptions.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The marker for a file that cannot be opened keeps a missing file apart from an empty one, which
// a test below expects after saving no pieces.
QByteArray Bytes(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// The bytes are on disk when this returns, because the QFile closes at the end of the scope. A
// failed ASSERT leaves only this helper, and the calling test runs on.
void Put(const QString& fileName, const QByteArray& bytes) {
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Temporaries have names that start with a dot, so without the Hidden flag a leftover one would
// not be listed and the checks would pass wrongly.
QStringList Entries(const TempDir& dir) {
    return QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

TEST(SafeSave, WritesANewFileAndReplacesAnOldOne) {
    TempDir dir;
    const QString file = dir.File("default.zqc");
    SaveFileSafely(file, QByteArray("eerste"));
    EXPECT_EQ(Bytes(file), "eerste");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // The content can also come from a callback that writes to the device it is given. The result
    // must be the same as with ready-made bytes: the old text is gone entirely.
    SaveFileSafely(file, [](QIODevice& d) { d.write("tweede"); });
    EXPECT_EQ(Bytes(file), "tweede");
    // bytes in pieces: one after the other, an empty piece adding nothing
    SaveFileSafely(file, QList<QByteArray>{"der", QByteArray(), "de\r\n", "regel"});
    EXPECT_EQ(Bytes(file), "derde\r\nregel");
    // No pieces at all is a valid save and gives an empty file, not an untouched old one.
    SaveFileSafely(file, QList<QByteArray>{});
    EXPECT_EQ(Bytes(file), "");
    EXPECT_EQ(Entries(dir), QStringList{"default.zqc"});
}

TEST(SafeSave, AFailingWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const QString file = dir.File("default.zqc");
    Put(file, "oud");
    EXPECT_THROW(SaveFileSafely(file,
                                [](QIODevice& d) {
                                    // Part of the new content is already written when the callback
                                    // throws. The error must reach the caller with its own type,
                                    // while the old text stays and the half-written temporary is
                                    // removed.
                                    d.write("half");
                                    throw EWriteError("Stream write error");
                                }),
                 EWriteError);
    EXPECT_EQ(Bytes(file), "oud");
    EXPECT_EQ(Entries(dir), QStringList{"default.zqc"});
}

TEST(SafeSave, ARefusedFileNamesTheFileAskedForAndTheReasonInDutch) {
    TempDir dir;
    struct Case {
        const char* what;
        QString file;
        bool readOnly;
        const char* reason;
    } cases[] = {
        {"read-only", dir.File("alleen-lezen.ini"), true, "het bestand is alleen-lezen"},
        {"no folder", dir.File("Nergens/default.zqc"), false, "de map bestaat niet"},
    };
    for (const Case& c : cases) {
        // On Unix a rename over a file asks for permission on the folder, not on the file, so a
        // read-only file has to be refused on purpose.
        if (c.readOnly) {
            Put(c.file, "oud");
            ASSERT_TRUE(QFile::setPermissions(c.file, QFile::ReadOwner));
        }
        try {
            SaveFileSafely(c.file, QByteArray("nieuw"));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EFCreateError& e) {
            // The message has to carry the name the caller passed, not that of a temporary, since
            // that is the name the user knows.
            EXPECT_EQ(e.Message(), QStringLiteral("Het bestand '%1' kan niet worden opgeslagen: %2.").arg(c.file, c.reason))
                << c.what;
        }
        if (c.readOnly) {
            EXPECT_EQ(Bytes(c.file), "oud");
        }
    }
    EXPECT_EQ(Entries(dir), QStringList{"alleen-lezen.ini"});
}

// A write that fails half way (here: beyond the size the system allows, as
// on a full disk) names the file and the reason, and the old file stays:
// also when the failing part is the last one, still buffered at the end.
TEST(SafeSave, AWriteThatFailsHalfWayNamesTheFileAndTheReason) {
    TempDir dir;
    const QString file = dir.File("pagina.html");
    // With a limit of 1000 bytes both rows go over, but at different moments. The 70000-byte piece
    // fails while it is being written, whereas 600 + 600 = 1200 bytes can wait in the buffer, so
    // that error appears only when the buffer is emptied at the end.
    const struct {
        const char* what;
        QList<QByteArray> pieces;
    } cases[] = {
        {"a piece beyond the buffer", {QByteArray(600, 'a'), QByteArray(600, 'b'), QByteArray(70000, 'c')}},
        {"small pieces, written at the end", {QByteArray(600, 'a'), QByteArray(600, 'b')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(file, "oud");
        try {
            // The limit lives only inside the try block, so the file checks after it and the next
            // round start without it.
            TFileSizeLimit limit(1000);
            ASSERT_TRUE(limit.Set());
            SaveFileSafely(file, c.pieces);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Het bestand '%1' kan niet worden opgeslagen: het bestand wordt te groot.").arg(file));
        }
        EXPECT_EQ(Bytes(file), "oud");
        EXPECT_EQ(Entries(dir), QStringList{"pagina.html"});
    }
}

TEST(SafeSave, ReasonsInDutch) {
    // Error codes that mean the same to a user share one text: a full disk and an exceeded quota,
    // or the two kinds of missing permission.
    const struct {
        int error;
        const char* reason;
    } cases[] = {
        {ENOSPC, "de schijf is vol"},
        {EDQUOT, "de schijf is vol"},
        {EACCES, "geen toestemming om hier te schrijven"},
        {EPERM, "geen toestemming om hier te schrijven"},
        {EROFS, "de schijf is alleen-lezen"},
        {ENOENT, "de map bestaat niet"},
        {EISDIR, "er staat een map met die naam"},
        {EFBIG, "het bestand wordt te groot"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorReason(c.error), QString::fromUtf8(c.reason)) << c.error;
    // one without a Dutch text keeps the system's own
    EXPECT_EQ(FileErrorReason(EMFILE), QStringLiteral("systeemfout (%1)").arg(QString::fromLocal8Bit(std::strerror(EMFILE))));
}

TEST(SafeSave, TemporariesOfKilledSavesOfThatFileGoAtItsNextSave) {
    TempDir dir;
    const QString file = dir.File("default.zqc");
    // The name of a temporary holds the target's name, the process id and eight hex digits. Using
    // the id of this very process makes it look like a save still in progress, which must not be
    // removed.
    const QString running = QStringLiteral(".default.zqc.%1-0000abcd.tmp").arg(QCoreApplication::applicationPid());
    // Each name misses the pattern of an abandoned temporary in one respect: a live process,
    // another ending, another target file, or no leading dot.
    const QStringList kept{running,                           // a save that still runs
                           ".default.zqc.bak",                // not a temporary
                           ".other.zqc.999999999-0badf00d.tmp", // another file's
                           "default.zqc.999999999-0badf00d.tmp"};
    for (const QString& name : kept) Put(dir.File(name), "x");
    // Linux process ids stay far below 999999999, so the owner cannot be running and the file
    // counts as abandoned.
    Put(dir.File(".default.zqc.999999999-0badf00d.tmp"), "half");   // no such process
    Put(dir.File(".default.zqc.999999998-12345678.tmp"), "half");

    SaveFileSafely(file, QByteArray("heel"));
    QStringList expected = kept;
    expected << "default.zqc";
    // Entries lists by name, so the expected list has to be in the same order.
    expected.sort();
    EXPECT_EQ(Entries(dir), expected);
}

} // namespace
