/*
 * Builds a new database beside the target out of the source's bytes, puts the target's own rows
 * back into it and renames it over the target. One raw SQLite connection locks the source while
 * its file is copied; a second opens the copy, attaches the target, compares the two schemas and
 * moves rows by SQL in one transaction. Both must be closed before the copy is synced and renamed.
 * Failures travel as EDatabaseError, and the outer catch removes the half-made copy.
 */
#include "platform/db/DbFileCopy.h"

#include "platform/db/DbDatabase.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Owns one SQLite handle and closes it when an exception unwinds the scope. Two owners would close
// it twice, so it cannot be copied; Close sets null, so the destructor may follow it.
struct TRawConnection {
    sqlite3* handle = nullptr;
    TRawConnection() = default;
    TRawConnection(const TRawConnection&) = delete;
    TRawConnection& operator=(const TRawConnection&) = delete;
    ~TRawConnection() { Close(); }
    void Close() {
        if (handle) sqlite3_close_v2(handle);
        handle = nullptr;
    }
};

[[noreturn]] void Fail(sqlite3* handle, const QString& what) {
    throw EDatabaseError(DbSql::ErrorText(what, handle ? sqlite3_errcode(handle) : 0,
                                          QString::fromUtf8(handle ? sqlite3_errmsg(handle) : "")));
}

// Fills the caller's object instead of returning a handle: a failed sqlite3_open_v2 usually leaves
// a handle that carries the error and still has to be closed, which the caller's destructor does.
void Open(TRawConnection& c, const QString& file, int flags, int busyTimeoutMs) {
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &c.handle, flags, nullptr) != SQLITE_OK)
        Fail(c.handle, QStringLiteral("De database '%1' kan niet worden geopend.").arg(QDir::toNativeSeparators(file)));
    sqlite3_busy_timeout(c.handle, busyTimeoutMs);
}

void Exec(sqlite3* handle, const QString& sql) {
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(handle, QStringLiteral("De database kan niet worden gekopieerd."));
}

// Reads the whole result into memory, one string per row with the columns joined by character
// 0x1F, so that rows compare as plain strings. NULL becomes empty text.
QStringList Rows(sqlite3* handle, const QString& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        Fail(handle, QStringLiteral("De database kan niet worden gekopieerd."));
    QStringList rows;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList values;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
        rows << values.join(QLatin1Char('\x1f'));
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) Fail(handle, QStringLiteral("De database kan niet worden gekopieerd."));
    return rows;
}

QString Quoted(QString identifier) {
    return QLatin1Char('"') + identifier.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The sorting makes two schemas comparable whatever order their objects were created in. Names
// compare without case, but the CREATE statements letter for letter, so even different spacing
// counts as another layout.
QStringList Layout(sqlite3* handle, const QString& schema) {
    return Rows(handle, QStringLiteral("SELECT type, lower(name), lower(tbl_name), coalesce(sql, '') FROM %1.sqlite_master "
                                       "ORDER BY type, lower(name)")
                            .arg(schema));
}

bool Contains(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

// write may take fewer bytes than asked: of 65536 bytes with 40000 written, the loop goes on with
// the last 25536. A result of 0 counts as failure, so it cannot spin.
bool WriteAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

// A byte copy of a file into a new file, the kernel copying where it can.
void CopyBytes(const QString& from, const QString& to) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0 ? -1 : ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool copied = out >= 0;
    bool kernel = true;
    static constexpr ssize_t kBuffer = 1 << 16;
    std::unique_ptr<char[]> buffer;
    while (copied) {
        ssize_t n;
        if (kernel) {
            // Null offsets make the kernel move both descriptors' own positions, which lets read
            // and write carry on at the right byte after a switch. One call copies at most 1 GiB;
            // the loop repeats until 0 marks the end of the file.
            n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                kernel = false;   // not between these files: through a buffer, from where the kernel stopped
                buffer.reset(new char[kBuffer]);
                continue;
            }
        } else {
            n = ::read(in, buffer.get(), kBuffer);
            if (n > 0 && !WriteAll(out, buffer.get(), n)) copied = false;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            copied = copied && n == 0;
            break;
        }
    }
    // Closing any descriptor of a file drops the process's POSIX locks on it, so this comes after
    // the last byte is read, when the source's read lock is no longer needed.
    if (in >= 0) ::close(in);
    // close can be the first to report a failed write, so its result counts as well.
    if (out >= 0 && ::close(out) != 0) copied = false;
    if (!copied)
        throw EDatabaseError(QStringLiteral("De database '%1' kan niet worden gekopieerd.").arg(QDir::toNativeSeparators(from)));
}

} // namespace

void SyncDatabaseFile(const QString& file) {
    // fsync works on the file, not on one descriptor's writes, so a fresh descriptor also flushes
    // what a closed connection wrote.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced)
        throw EDatabaseError(QStringLiteral("De database '%1' kan niet worden opgeslagen.").arg(QDir::toNativeSeparators(file)));
}

bool CopyDatabaseFileKeepingLayout(const QString& sourceFile, const QString& targetFile, const QStringList& keptTables,
                                   const QStringList& mergedTables, int busyTimeoutMs) {
    // In the target's own directory, so that the rename stays within one file system.
    const QString temporary = targetFile + QStringLiteral(".kopie");
    QFile::remove(temporary);
    // A journal left from an earlier run would be taken for the new copy's own and rolled back
    // into it.
    QFile::remove(temporary + QStringLiteral("-journal"));
    try {
        {
            TRawConnection source;
            Open(source, sourceFile, SQLITE_OPEN_READONLY, busyTimeoutMs);
            // the source's read lock, held until its file is copied: no other
            // program writes the file meanwhile, so the copied bytes are its
            // last commit
            Exec(source.handle, QStringLiteral("BEGIN"));
            // BEGIN alone takes no lock; this first read does, and the transaction holds it.
            Rows(source.handle, QStringLiteral("PRAGMA main.schema_version"));
            // with a write-ahead log the last commit is not in the file alone
            if (Rows(source.handle, QStringLiteral("PRAGMA main.journal_mode"))
                    .value(0)
                    .compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
                Exec(source.handle, QStringLiteral("ROLLBACK"));
                return false;
            }
            CopyBytes(sourceFile, temporary);
            Exec(source.handle, QStringLiteral("ROLLBACK"));
            source.Close();

            TRawConnection copy;
            Open(copy, temporary, SQLITE_OPEN_READWRITE, busyTimeoutMs);
            Exec(copy.handle, QStringLiteral("ATTACH DATABASE %1 AS target")
                                  .arg(QStringLiteral("'") + QString(targetFile).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                       QStringLiteral("'")));
            if (Layout(copy.handle, QStringLiteral("main")) != Layout(copy.handle, QStringLiteral("target"))) {
                copy.Close();
                QFile::remove(temporary);
                return false;
            }
            // the copy is no database of the match until it is renamed into
            // place: a copy cut short is thrown away, never rolled back, so
            // it keeps no journal and goes to disk once, at the end
            Exec(copy.handle, QStringLiteral("PRAGMA journal_mode = OFF"));
            Exec(copy.handle, QStringLiteral("PRAGMA synchronous = OFF"));
            // the tables emptied below pass through the cache page by page:
            // a cache of the usual size would only fill megabytes to free them
            Exec(copy.handle, QStringLiteral("PRAGMA cache_size = 100"));
            // the tables not taken from the source get the target's rows
            Exec(copy.handle, QStringLiteral("BEGIN IMMEDIATE"));
            const bool sequences =
                !Rows(copy.handle, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty();
            for (const QString& table : Rows(copy.handle, QStringLiteral("SELECT name FROM main.sqlite_master WHERE "
                                                                         "type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                                                         "ESCAPE '\\'"))) {
                if (Contains(keptTables, table)) continue;
                if (Contains(mergedTables, table)) {
                    // A row whose key is already there is skipped: with keys 1 and 2 from the
                    // source and 2 and 3 in the target, the copy ends with the source's 1 and 2
                    // and the target's 3.
                    Exec(copy.handle, QStringLiteral("INSERT OR IGNORE INTO main.%1 SELECT * FROM target.%1").arg(Quoted(table)));
                    continue;
                }
                Exec(copy.handle, QStringLiteral("DELETE FROM main.%1").arg(Quoted(table)));
                Exec(copy.handle, QStringLiteral("INSERT INTO main.%1 SELECT * FROM target.%1").arg(Quoted(table)));
                if (sequences) {
                    const QString name = QStringLiteral("'") + QString(table).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                         QStringLiteral("'");
                    // The counter can be higher than the largest key left: with a highest key of 7
                    // and a counter of 12, the next row must get 13, not 8. The delete follows the
                    // rows' INSERT, which updates the counter itself, and sqlite_sequence has no
                    // unique key to stop a second entry.
                    Exec(copy.handle, QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = %1").arg(name));
                    Exec(copy.handle, QStringLiteral("INSERT INTO main.sqlite_sequence SELECT * FROM target.sqlite_sequence "
                                                     "WHERE name = %1")
                                          .arg(name));
                }
            }
            Exec(copy.handle, QStringLiteral("COMMIT"));
        }
        // Content goes to disk before the name changes, so that a power cut cannot leave the
        // target's name on an unwritten file.
        SyncDatabaseFile(temporary);
        // std::rename replaces an existing file in one step; QFile::rename would refuse.
        if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(targetFile).constData()) != 0)
            throw EDatabaseError(QStringLiteral("De database '%1' kan niet worden vervangen.")
                                     .arg(QDir::toNativeSeparators(targetFile)));
    } catch (...) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        throw;
    }
    return true;
}
