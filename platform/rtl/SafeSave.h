#pragma once
// The one way the programs write a file: into a temporary file beside it,
// flushed to disk, then renamed over the old one (QSaveFile), so a write that
// fails half way never leaves a broken file: the old file stays as it was and
// the error reaches the caller.
//
// A file the user made read-only is refused, as writing it in place would
// have been. Temporary files that a killed save of the same file left behind
// (".<name>.<pid>-<random>.tmp" of a program no longer running) are removed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QIODevice;

// Writes fileName through write(). Raises EFCreateError ("Het bestand
// '<name>' kan niet worden opgeslagen: <reason>.", naming the file asked for
// and the reason in Dutch) when the file cannot be made or put in place; an
// error raised by write() reaches the caller as it is, the old file untouched.
void SaveFileSafely(const QString& fileName, const std::function<void(QIODevice&)>& write);
// The same for bytes at hand; a short write raises EWriteError, worded as
// above.
void SaveFileSafely(const QString& fileName, const QByteArray& bytes);
// The same for bytes in pieces, written one after the other.
void SaveFileSafely(const QString& fileName, const QList<QByteArray>& pieces);

// Why a file could not be made or written, in Dutch, from the system's error
// number: "de schijf is vol", "geen toestemming om hier te schrijven", ...;
// an error without a Dutch text gives the system's own in brackets.
QString FileErrorReason(int error);

// Removes the temporaries of fileName that killed saves left behind.
void RemoveStaleSaveFiles(const QString& fileName);
