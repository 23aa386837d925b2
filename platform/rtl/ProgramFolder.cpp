/*
 * Finds the running executable and decides which folder holds its own files. The file helpers
 * build on BesideProgramFolder, which returns the test folder when one is set and otherwise
 * applies the rule to ProgramFolder. Only the test folder is remembered, so the rule is evaluated
 * afresh on each call.
 */
#include "platform/rtl/ProgramFolder.h"

#include "platform/rtl/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace rtl {

namespace {

QString& TestFolder()
{
    static QString folder;
    return folder;
}

QString ExecutablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Before the application object exists: ask the system.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString ConfigFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an empty one, so the result does not depend on
    // the current folder.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/Quenvix"));
}

} // namespace

QString ProgramFolder() { return QFileInfo(ExecutablePath()).absolutePath(); }

// Only the last extension goes: "a.b.c" gives "a.b".
QString ProgramName() { return ChangeFileExt(QFileInfo(ExecutablePath()).fileName(), QString()); }

QString ChooseBesideProgramFolder(const QString& programFolder)
{
    const QByteArray native = QFile::encodeName(programFolder);
    // access() asks the system about the real user's rights, so no trial file is needed.
    if (!programFolder.isEmpty() && QFileInfo(programFolder).isDir() && ::access(native.constData(), W_OK) == 0)
        return QDir::cleanPath(programFolder);
    const QString config = ConfigFolder();
    QDir().mkpath(config);
    return config;
}

QString BesideProgramFolder()
{
    if (!TestFolder().isEmpty())
        return TestFolder();
    return ChooseBesideProgramFolder(ProgramFolder());
}

QString BesideProgramFile(const QString& fileName) { return BesideProgramFolder() + '/' + fileName; }

QString ProgramIniFile() { return BesideProgramFile(ProgramName() + QStringLiteral(".ini")); }

void SetBesideProgramFolderForTests(const QString& folder)
{
    TestFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

} // namespace rtl
