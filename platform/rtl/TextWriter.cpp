#include "platform/rtl/TextWriter.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/SafeSave.h"

void TTextWriter::Write(const QString& text) { fText += text; }

QByteArray TTextWriter::Bytes() const {
    return fUtf8WhenNeeded && !IsCp1252Text(fText) ? fText.toUtf8() : StringToCp1252(fText);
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
