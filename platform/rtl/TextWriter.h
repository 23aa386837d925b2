#pragma once
// The text files the programs write (ini files, exports) are Windows-1252
// with CR LF line ends; they are built in memory and saved in one go through
// the safe save. kCrLf is also the line break inside message texts.

#include <QByteArray>
#include <QString>
#include <QStringList>

inline const QString kCrLf = QStringLiteral("\r\n");

class TTextWriter {
public:
    // Text as it stands; characters Windows-1252 cannot hold become '?',
    // unless the writer is to fall back to UTF-8.
    void Write(const QString& text);
    // A line and its CR LF.
    void WriteLine(const QString& line = QString());
    void WriteLines(const QStringList& lines);

    // A text holding a character Windows-1252 has no byte for is written
    // whole as UTF-8 instead, so that nothing is lost (the ini files, which
    // are read back as UTF-8 when they are valid UTF-8); so is a text whose
    // Windows-1252 bytes would be valid UTF-8 of other characters. What is
    // written reads back as it was (DecodeTextFile).
    void SetUtf8WhenNeeded(bool value) { fUtf8WhenNeeded = value; }

    QByteArray Bytes() const;
    // Saves the text as fileName (platform/rtl/SafeSave.h, with its errors).
    void SaveTo(const QString& fileName) const;

private:
    QString fText;
    bool fUtf8WhenNeeded = false;
};
