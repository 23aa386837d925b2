#pragma once
// Windows-1252, the 8-bit "ANSI" text of the files the programs share.
// Our own table: Qt has no such codec without ICU.

#include <QByteArray>
#include <QChar>
#include <QString>

// The character of one byte. The five bytes Windows leaves undefined
// (81 8D 8F 90 9D) map to U+0081 .. U+009D, as Windows does.
QChar Cp1252ToChar(unsigned char byte);
// The byte of one code point, or -1 when Windows-1252 cannot hold it.
int CharToCp1252(char32_t codePoint);

QString Cp1252ToString(const char* data, qsizetype size);
QString Cp1252ToString(const QByteArray& bytes);
// Characters Windows-1252 cannot hold become '?', one per code point.
QByteArray StringToCp1252(const QString& text);
// True when every character of the text has a byte in Windows-1252.
bool IsCp1252Text(const QString& text);

// The text of a file that may be UTF-8 (with or without a byte-order mark)
// or Windows-1252: valid UTF-8 is read as UTF-8, anything else as Windows-1252.
QString DecodeTextFile(const QByteArray& bytes);
