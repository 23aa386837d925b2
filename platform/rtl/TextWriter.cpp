#include "platform/rtl/TextWriter.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/SafeSave.h"

void TTextWriter::Write(const QString& text) { fText += text; }

QByteArray TTextWriter::Bytes() const {
    if (!fUtf8WhenNeeded)
        return StringToCp1252(fText);
    // The reader takes a file that is valid UTF-8 as UTF-8 (DecodeTextFile):
    // Windows-1252 bytes that happen to be valid UTF-8 ("\u00C3\u00A9" is C3 A9)
    // would read back as other characters, so such a text is written as UTF-8.
    if (IsCp1252Text(fText)) {
        const QByteArray ansi = StringToCp1252(fText);
        if (DecodeTextFile(ansi) == fText)
            return ansi;
    }
    QByteArray utf8 = fText.toUtf8();
    // a text that starts with a byte-order mark keeps it: the reader drops one
    if (fText.startsWith(QChar(0xFEFF)))
        utf8.prepend("\xEF\xBB\xBF");
    return utf8;
}

void TTextWriter::WriteLine(const QString& line) {
    fText += line;
    fText += kCrLf;
}

void TTextWriter::WriteLines(const QStringList& lines) {
    for (const QString& line : lines)
        WriteLine(line);
}

void TTextWriter::SaveTo(const QString& fileName) const { SaveFileSafely(fileName, Bytes()); }
