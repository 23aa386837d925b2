/*
 * Turns stored paths into native ones by way of the rtl path helpers.
 */
#include "core/model/unit_StoredPath.h"

#include "platform/rtl/Paths.h"

QString NativeStoredPath(const QString& stored) { return rtl::NativePath(stored); }

bool IsDotRelativePath(const QString& stored)
{
    // Converted first, so "..\Config" is tested as "../Config"; a bare ".." gives false.
    const QString path = rtl::NativePath(stored);
    return path.startsWith(QLatin1String("./")) || path.startsWith(QLatin1String("../"));
}

QString ResolveStoredPath(const QString& stored, const QString& baseDir)
{
    if (stored.isEmpty())
        return QString();
    return rtl::ExpandFileName(stored, baseDir);
}
