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

[[noreturn]] void CannotCreate(const QString& fileName, const QString& reason) {
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(fileName), reason));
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

void SaveFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write) {
    if (QFile::exists(fileName) && !(QFile::permissions(fileName) & QFileDevice::WriteOwner))
        CannotCreate(fileName, QString::fromLocal8Bit(std::strerror(EACCES)));
    RemoveStaleSaveFiles(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        CannotCreate(fileName, file.errorString());
    write(file); // on an error the temporary file goes with `file`
    if (!file.commit())
        CannotCreate(fileName, file.errorString());
}

void SaveFileSafely(const QString& fileName, const QByteArray& bytes) {
    SaveFileSafely(fileName, QList<QByteArray>{bytes});
}

void SaveFileSafely(const QString& fileName, const QList<QByteArray>& pieces) {
    SaveFileSafely(fileName, [&pieces](QIODevice& device) {
        for (const QByteArray& bytes : pieces)
            if (device.write(bytes) != bytes.size())
                throw EWriteError(QStringLiteral("Stream write error"));
    });
}
