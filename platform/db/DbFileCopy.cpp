#include "platform/db/DbFileCopy.h"

#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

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
    throw EDatabaseError(QStringLiteral("%1\n(%2)").arg(what, QString::fromUtf8(handle ? sqlite3_errmsg(handle) : "")));
}

void Open(TRawConnection& c, const QString& file, int flags, int busyTimeoutMs) {
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &c.handle, flags, nullptr) != SQLITE_OK)
        Fail(c.handle, QStringLiteral("De database '%1' kan niet worden geopend.").arg(QDir::toNativeSeparators(file)));
    sqlite3_busy_timeout(c.handle, busyTimeoutMs);
}

void Exec(sqlite3* handle, const QString& sql) {
    if (sqlite3_exec(handle, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        Fail(handle, QStringLiteral("De database kan niet worden gekopieerd."));
}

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

QStringList Layout(sqlite3* handle, const QString& schema) {
    return Rows(handle, QStringLiteral("SELECT type, lower(name), lower(tbl_name), coalesce(sql, '') FROM %1.sqlite_master "
                                       "ORDER BY type, lower(name)")
                            .arg(schema));
}

bool Contains(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

void SyncToDisk(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced)
        throw EDatabaseError(QStringLiteral("De database '%1' kan niet worden opgeslagen.").arg(QDir::toNativeSeparators(file)));
}

} // namespace

bool CopyDatabaseFileKeepingLayout(const QString& sourceFile, const QString& targetFile, const QStringList& keptTables,
                                   const QStringList& mergedTables, int busyTimeoutMs) {
    const QString temporary = targetFile + QStringLiteral(".kopie");
    QFile::remove(temporary);
    QFile::remove(temporary + QStringLiteral("-journal"));
    try {
        {
            TRawConnection source;
            Open(source, sourceFile, SQLITE_OPEN_READONLY, busyTimeoutMs);
            TRawConnection copy;
            Open(copy, temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs);
            Exec(copy.handle, QStringLiteral("ATTACH DATABASE %1 AS target")
                                  .arg(QStringLiteral("'") + QString(targetFile).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                       QStringLiteral("'")));
            // the layout is compared under the source's read lock, so the
            // pages copied next are the ones compared
            Exec(source.handle, QStringLiteral("BEGIN"));
            const QStringList sourceLayout = Layout(source.handle, QStringLiteral("main"));
            if (sourceLayout != Layout(copy.handle, QStringLiteral("target"))) {
                Exec(source.handle, QStringLiteral("ROLLBACK"));
                copy.Close();
                QFile::remove(temporary);
                return false;
            }
            // the copy is no database of the match until it is renamed into
            // place: a copy cut short is thrown away, never rolled back, so
            // it keeps no journal and goes to disk once, at the end
            Exec(copy.handle, QStringLiteral("PRAGMA journal_mode = OFF"));
            Exec(copy.handle, QStringLiteral("PRAGMA synchronous = OFF"));
            sqlite3_backup* backup = sqlite3_backup_init(copy.handle, "main", source.handle, "main");
            if (!backup) Fail(copy.handle, QStringLiteral("De database kan niet worden gekopieerd."));
            const int rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) Fail(copy.handle, QStringLiteral("De database kan niet worden gekopieerd."));
            Exec(source.handle, QStringLiteral("ROLLBACK"));

            // the tables not taken from the source get the target's rows
            Exec(copy.handle, QStringLiteral("BEGIN IMMEDIATE"));
            const bool sequences =
                !Rows(copy.handle, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'")).isEmpty();
            for (const QString& table : Rows(copy.handle, QStringLiteral("SELECT name FROM main.sqlite_master WHERE "
                                                                         "type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                                                         "ESCAPE '\\'"))) {
                if (Contains(keptTables, table)) continue;
                if (Contains(mergedTables, table)) {
                    Exec(copy.handle, QStringLiteral("INSERT OR IGNORE INTO main.%1 SELECT * FROM target.%1").arg(Quoted(table)));
                    continue;
                }
                Exec(copy.handle, QStringLiteral("DELETE FROM main.%1").arg(Quoted(table)));
                Exec(copy.handle, QStringLiteral("INSERT INTO main.%1 SELECT * FROM target.%1").arg(Quoted(table)));
                if (sequences) {
                    const QString name = QStringLiteral("'") + QString(table).replace(QLatin1Char('\''), QStringLiteral("''")) +
                                         QStringLiteral("'");
                    Exec(copy.handle, QStringLiteral("DELETE FROM main.sqlite_sequence WHERE name = %1").arg(name));
                    Exec(copy.handle, QStringLiteral("INSERT INTO main.sqlite_sequence SELECT * FROM target.sqlite_sequence "
                                                     "WHERE name = %1")
                                          .arg(name));
                }
            }
            Exec(copy.handle, QStringLiteral("COMMIT"));
        }
        SyncToDisk(temporary);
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
