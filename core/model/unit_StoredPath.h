#pragma once
// Paths kept in the configuration files (the match file of a results
// configuration, the folders of the database options). Files made on Windows
// hold them with '\' and drive letters ("C:\Wedstrijden\...", "..\Config\default.zqc",
// ".\Data"); they are read in that form as well as in the native one. A
// stored path keeps its text until the user changes it (a save writes it back
// as it was read); it is resolved to a native path only where it is used.

#include <QString>

// The path in native form: '\' becomes '/', and a drive letter is dropped, so
// "C:\Wedstrijden\Club" reads as "/Wedstrijden/Club".
QString NativeStoredPath(const QString& stored);

// True when the path begins with ".\", "..\", "./" or "../".
bool IsDotRelativePath(const QString& stored);

// The stored path made full: an absolute path stays as it is, a path with a
// folder part is taken relative to baseDir (".", ".." resolved), a bare file
// name is the file of that name in baseDir. Empty stays empty. The current
// directory of the process is not used.
QString ResolveStoredPath(const QString& stored, const QString& baseDir);
