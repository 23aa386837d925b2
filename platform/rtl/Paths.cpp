/*
 * Takes stored names apart as plain text and turns them into native names for the file system. The
 * Extract and Change functions cut at the position LastSeparator finds and never touch the disk,
 * while the functions that query or change the disk pass the name through NativePath first.
 * ExpandFileName joins that native form to an absolute base and cleans the result. No state is
 * kept here, but relative names depend on the current folder.
 */
#include "platform/rtl/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rtl {

namespace {

// Only an ASCII letter counts as a drive, so "é:x" is an ordinary name.
bool HasDrive(const QString& name)
{
    return name.size() >= 2 && name[1] == ':' && name[0].isLetter() && name[0].unicode() < 128;
}

// Index of the last delimiter or of the drive colon; -1 when there is none.
int LastSeparator(const QString& name)
{
    for (int i = static_cast<int>(name.size()) - 1; i >= 0; --i) {
        if (IsPathDelimiter(name[i]))
            return i;
        // The colon counts only at index 1: "C:x" gives 1, "C:\x" has already returned 2, and the
        // colon in "a/b:c" is passed over.
        if (i == 1 && HasDrive(name))
            return i;
    }
    return -1;
}

} // namespace

bool IsPathDelimiter(QChar c) { return c == '\\' || c == '/'; }

QString ExtractFilePath(const QString& fileName) { return fileName.left(LastSeparator(fileName) + 1); }

QString ExtractFileDir(const QString& fileName)
{
    const int last = LastSeparator(fileName);
    if (last < 0)
        return QString();
    // Keep the delimiter of a root ("\", "/", "C:\") and a bare drive "C:".
    if (last == 0 || (last == 2 && HasDrive(fileName)) || (last == 1 && HasDrive(fileName)))
        return fileName.left(last + 1);
    return fileName.left(last);
}

QString ExtractFileName(const QString& fileName) { return fileName.mid(LastSeparator(fileName) + 1); }

QString ExtractFileExt(const QString& fileName)
{
    const int nameStart = LastSeparator(fileName) + 1;
    const auto dot = fileName.lastIndexOf('.');
    // Covers both no dot (-1) and a dot in a folder: in "a.b/c" the dot is at 1 but the name
    // starts at 4.
    if (dot < nameStart)
        return QString();
    return fileName.mid(dot);
}

QString ChangeFileExt(const QString& fileName, const QString& extension)
{
    const int nameStart = LastSeparator(fileName) + 1;
    const auto dot = fileName.lastIndexOf('.');
    if (dot < nameStart)
        return fileName + extension;
    return fileName.left(dot) + extension;
}

QString IncludeTrailingPathDelimiter(const QString& path)
{
    if (!path.isEmpty() && IsPathDelimiter(path.back()))
        return path;
    return path + '/';
}

QString ExcludeTrailingPathDelimiter(const QString& path)
{
    // The length test keeps "/", but "C:\" does lose its delimiter and becomes "C:".
    if (path.size() > 1 && IsPathDelimiter(path.back()))
        return path.chopped(1);
    return path;
}

QString NativePath(const QString& fileName)
{
    QString name = fileName;
    name.replace('\\', '/');
    if (HasDrive(name))
        name.remove(0, 2); // "C:/x" -> "/x", "C:x" -> "x"
    return name;
}

namespace {

// Resolves "." and ".."; going above the root stays at the root.
QString CleanAbsolute(const QString& path)
{
    QString clean = QDir::cleanPath(path);
    // cleanPath can leave ".." above the root; dropping three characters turns "/../x" into "/x",
    // repeated for "/../../x".
    while (clean.startsWith(QLatin1String("/../")))
        clean.remove(0, 3);
    if (clean == QLatin1String("/.."))
        clean = QStringLiteral("/");
    return clean;
}

} // namespace

QString ExpandFileName(const QString& fileName, const QString& baseFolder)
{
    if (fileName.isEmpty())
        return QString();
    const QString name = NativePath(fileName);
    if (name.startsWith('/'))
        return CleanAbsolute(name);
    // The inner call gets an empty base, so a relative baseFolder is taken from the current folder
    // and the recursion ends there.
    const QString base = baseFolder.isEmpty() ? QDir::currentPath() : ExpandFileName(baseFolder, QString());
    if (name.isEmpty())
        return CleanAbsolute(base); // "C:" alone
    return CleanAbsolute(base + '/' + name);
}

bool FileExists(const QString& fileName)
{
    if (fileName.isEmpty())
        return false;
    const QFileInfo info(NativePath(fileName));
    // exists() follows links, so a link to a missing file gives false.
    return info.exists() && !info.isDir();
}

bool DirectoryExists(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    return QFileInfo(NativePath(folder)).isDir();
}

bool ForceDirectories(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString native = NativePath(folder);
    return QDir().mkpath(native) && QFileInfo(native).isDir();
}

bool DeleteFile(const QString& fileName)
{
    return FileExists(fileName) && QFile::remove(NativePath(fileName));
}

QString SafeFileName(const QString& text, const QString& fallback)
{
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
    QString name;
    // Each forbidden character becomes one "_", so "a/b:c" gives "a_b_c".
    for (const QChar c : text.trimmed())
        name += kForbidden.contains(c) || c.unicode() < 32 || c.unicode() == 127 ? QChar(u'_') : c;
    // dots at its start: "." and ".." are the folder and its parent, and a
    // leading dot hides a file
    for (qsizetype i = 0; i < name.size() && name[i] == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    return name.isEmpty() ? fallback : name;
}

} // namespace rtl
