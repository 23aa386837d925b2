#include "platform/rtl/SafeSave.h"

#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

QString NotSaved(const QString& fileName, const QString& reason) {
    return QStringLiteral("Het bestand '%1' kan niet worden opgeslagen: %2.")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

[[noreturn]] void CannotCreate(const QString& fileName, const QString& reason) {
    throw EFCreateError(NotSaved(fileName, reason));
}

// The reason of the system call that just failed; Qt's own text when the
// call left no error number.
QString ReasonOf(int error, const QFileDevice& file) {
    return error ? FileErrorReason(error) : QStringLiteral("schrijffout (%1)").arg(file.errorString());
}

bool ProcessRuns(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

void RemoveStaleSaveFiles(const QString& fileName) {
    const QFileInfo info(fileName);
    const QDir dir(info.path());
    const QRegularExpression stale(QStringLiteral("^\\.%1\\.(\\d+)-[0-9a-f]{8}\\.tmp$")
                                       .arg(QRegularExpression::escape(info.fileName())));
    for (const QString& name : dir.entryList({QLatin1Char('.') + info.fileName() + QStringLiteral(".*.tmp")},
                                             QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = stale.match(name);
        // a save that is still running (another program on the same file) keeps its file
        if (m.hasMatch() && !ProcessRuns(m.captured(1).toLongLong()))
            QFile::remove(dir.filePath(name));
    }
}

QString FileErrorReason(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("de schijf is vol");
    case EACCES:
    case EPERM: return QStringLiteral("geen toestemming om hier te schrijven");
    case EROFS: return QStringLiteral("de schijf is alleen-lezen");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("de map bestaat niet");
    case EISDIR: return QStringLiteral("er staat een map met die naam");
    case EFBIG: return QStringLiteral("het bestand wordt te groot");
    case ENAMETOOLONG: return QStringLiteral("de naam is te lang");
    case EIO: return QStringLiteral("de schijf geeft een leesfout of schrijffout");
    default: return QStringLiteral("systeemfout (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

void SaveFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write) {
    if (QFile::exists(fileName) && !(QFile::permissions(fileName) & QFileDevice::WriteOwner))
        CannotCreate(fileName, QStringLiteral("het bestand is alleen-lezen"));
    RemoveStaleSaveFiles(fileName);
    QSaveFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        CannotCreate(fileName, ReasonOf(errno, file));
    write(file); // on an error the temporary file goes with `file`
    // What is still buffered is written here: a failure of that last write
    // would otherwise pass unseen, and a cut file be put in place.
    errno = 0;
    if (!file.flush())
        CannotCreate(fileName, ReasonOf(errno, file));
    errno = 0;
    if (!file.commit())
        CannotCreate(fileName, ReasonOf(errno, file));
}

void SaveFileSafely(const QString& fileName, const QByteArray& bytes) {
    SaveFileSafely(fileName, QList<QByteArray>{bytes});
}

void SaveFileSafely(const QString& fileName, const QList<QByteArray>& pieces) {
    SaveFileSafely(fileName, [&](QIODevice& device) {
        for (const QByteArray& bytes : pieces) {
            errno = 0;
            if (device.write(bytes) != bytes.size())
                throw EWriteError(NotSaved(fileName, ReasonOf(errno, static_cast<QFileDevice&>(device))));
        }
    });
}
