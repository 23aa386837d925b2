#pragma once
// Settings files in the Windows ini form, read and written the way the
// programs always did:
//   - "[Section]" lines and "Key=Value" lines; section and key names are
//     compared without regard to case; the first section and the first key
//     of a name count;
//   - keys keep their order in the file, and every line the file holds
//     (comments starting with ';', blank lines, lines without '=') is kept
//     when a value is written;
//   - a value reads exactly as written: only the blanks around the key and
//     right after '=' are dropped, quotes are not touched;
//   - a missing file reads as empty and is created by the first write (its
//     folder must exist);
//   - every write goes to the file at once: the whole file is read again,
//     changed, written to a temporary file and renamed over the old one;
//     a caller that writes a whole layout at a time holds the writes
//     (HoldWrites) and puts the file in place once (UpdateFile);
//   - files are written in Windows-1252 with CR LF line ends; UTF-8 (with or
//     without byte-order mark) is read as well.

#include "platform/rtl/Exceptions.h"

#include <QString>
#include <QStringList>

#include <optional>

// The file could not be written.
class EIniFileException : public Exception { using Exception::Exception; };

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);
    QString FileName() const { return fFileName; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    void WriteString(const QString& section, const QString& key, const QString& value);

    // A value that is not a whole number (decimal, or hexadecimal after "$" or
    // "0x") reads as the default.
    qint32 ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const;
    void WriteInteger(const QString& section, const QString& key, qint32 value);

    // Reads an integer, nonzero is true; writes "1" or "0".
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    void WriteBool(const QString& section, const QString& key, bool value);

    // A number with the current decimal separator; an empty or unreadable
    // value reads as the default. Written as FloatToStr writes it.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;
    void WriteFloat(const QString& section, const QString& key, double value);

    // True when the section holds at least one key.
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The key names of a section, in file order.
    QStringList ReadSection(const QString& section) const;
    // The section names, in file order.
    QStringList ReadSections() const;
    // "Key=Value" for every key of the section, in file order.
    QStringList ReadSectionValues(const QString& section) const;

    // Removes the section with all its lines.
    void EraseSection(const QString& section);
    // Removes one key of a section.
    void DeleteKey(const QString& section, const QString& key);
    // From now on the file is read once and reads and writes work on that
    // copy, until UpdateFile writes it back in one safe save (also when
    // nothing changed, so the file then exists). Writes not put back by
    // UpdateFile are lost when the object goes.
    void HoldWrites();
    // Writes held writes to the file and ends holding; without HoldWrites
    // every write is in the file already and this does nothing.
    void UpdateFile();

private:
    QStringList Load() const;
    void Save(const QStringList& lines);

    QString fFileName;
    std::optional<QStringList> fHeld;
};
