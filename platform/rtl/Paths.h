#pragma once
// File names as the programs store them (Windows style: "\" between folders,
// ".\" and "..\" relative forms, drive letters) and as this system writes them
// (native, "/").
//
// Reading a stored name: both "\" and "/" separate folders. A drive letter
// ("C:\Data\x.zqc") has no meaning here: it is dropped and the rest is taken
// from the root ("/Data/x.zqc"); "C:x.zqc" (relative to the drive's current
// folder) becomes the relative "x.zqc". "\\server\share\x" stays a network
// name ("//server/share/x").

#include <QString>

namespace rtl {

// True for "\" and "/".
bool IsPathDelimiter(QChar c);

// Everything up to and including the last delimiter (or the drive "C:"); the
// text is kept as it is.
QString ExtractFilePath(const QString& fileName);
// The same without the trailing delimiter ("C:\" keeps it).
QString ExtractFileDir(const QString& fileName);
// What follows the last delimiter or drive.
QString ExtractFileName(const QString& fileName);
// From the last '.' of the name part, the dot included; "" when there is none.
QString ExtractFileExt(const QString& fileName);
// Replaces (or adds) the extension; extension "" removes it. The extension
// includes its dot (".ini").
QString ChangeFileExt(const QString& fileName, const QString& extension);
// Adds "/" unless the name already ends with "\" or "/".
QString IncludeTrailingPathDelimiter(const QString& path);
// Removes one trailing "\" or "/" (the root "/" is kept).
QString ExcludeTrailingPathDelimiter(const QString& path);

// The native form of a stored name: "/" separators, drive letter dropped as
// described above. Nothing else is changed.
QString NativePath(const QString& fileName);
// The absolute, cleaned native name ("." and ".." resolved). A relative name
// is taken from `baseFolder` (native or stored form), or from the current
// folder when baseFolder is empty. The current folder is not changed.
QString ExpandFileName(const QString& fileName, const QString& baseFolder = QString());

// These accept stored or native names.
bool FileExists(const QString& fileName);
bool DirectoryExists(const QString& folder);
// Creates the folder and every missing parent; true when it exists afterwards.
bool ForceDirectories(const QString& folder);
bool DeleteFile(const QString& fileName);

// A text (a title, a discipline or class code) made into the name of one file
// inside a folder, so that it never leads out of it: every character a file
// name cannot hold (\ / : * ? " < > |) and every control character becomes
// "_", so do the dots it starts with (".", ".." and a hidden ".name"), and
// blanks around it are dropped. An empty result gives `fallback`.
QString SafeFileName(const QString& text, const QString& fallback = QStringLiteral("_"));

} // namespace rtl
