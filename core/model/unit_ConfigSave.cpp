#include "core/model/unit_ConfigSave.h"

#include "platform/rtl/Exceptions.h"
#include "core/filer/unit_QXFiler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString TempNameBeside(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString name = QStringLiteral(".%1.%2-%3.tmp")
                             .arg(info.fileName())
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
    return QDir(info.path()).filePath(name);
}

// Puts the file's own name where the temporary name appears in a message.
QString WithOwnName(QString message, const QString& tempName, const QString& fileName)
{
    message.replace(QDir::toNativeSeparators(tempName), QDir::toNativeSeparators(fileName));
    message.replace(tempName, fileName);
    return message;
}

// The written bytes are on disk before the rename makes them the file.
void SyncToDisk(const QString& fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void SaveConfigFile(const QString& fileName, const std::function<void(TQXWriter&)>& write)
{
    // The rename below would replace a file the user made read-only; writing
    // it in place never could, so refuse it as that write would have.
    if (QFile::exists(fileName) && !(QFile::permissions(fileName) & QFileDevice::WriteOwner))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(fileName),
                                     QString::fromLocal8Bit(std::strerror(EACCES))));
    const QString tempName = TempNameBeside(fileName);
    try {
        TQXFileStream stream;
        stream.OpenForWrite(tempName);
        write(*stream.Writer());
        stream.Close(); // writes out what is left in the buffer
    } catch (const EFCreateError& e) {
        QFile::remove(tempName);
        throw EFCreateError(WithOwnName(e.Message(), tempName, fileName));
    } catch (const EFOpenError& e) {
        QFile::remove(tempName);
        throw EFOpenError(WithOwnName(e.Message(), tempName, fileName));
    } catch (const EWriteError& e) {
        QFile::remove(tempName);
        throw EWriteError(WithOwnName(e.Message(), tempName, fileName));
    } catch (...) {
        QFile::remove(tempName);
        throw;
    }

    SyncToDisk(tempName);
    if (QFile::exists(fileName))
        QFile::setPermissions(tempName, QFile::permissions(fileName));
    if (std::rename(QFile::encodeName(tempName).constData(), QFile::encodeName(fileName).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(tempName);
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(QDir::toNativeSeparators(fileName), reason));
    }
}
