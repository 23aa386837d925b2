#pragma once
// Small helpers for codes, scores and names. (The key filters of code and
// digit fields: platform/ui/KeyFilter.h.)

#include <QChar>
#include <QString>


// S becomes Len characters: cut to its first Len, or filled with "0" in
// front (Leading) or behind.
void PadZeros(QString& S, int Len, bool Leading);
// Removes leading (Leading) or trailing "0" characters from S, keeping at
// least one character; an empty S becomes "0". Returns the new S.
QString StripZeros(QString& S, bool Leading);
// As PadZeros with blanks: PadBlanks(S, 8, true) right-aligns a licence
// number or club code in 8 characters.
void PadBlanks(QString& S, int Len, bool Leading);
// As StripZeros with blanks, but a single blank left over becomes empty and
// an empty S stays empty. Returns the new S.
QString StripBlanks(QString& S, bool Leading);

// The text of a shot value in tenths: 105 gives "10,5" (the current decimal
// separator), 100 gives "10"; below 0 the empty text; 0 and above 109 "0".
QString TenthsToStr(int Value);
// The tenths of a typed number, truncated ("10,95" gives 109). A text that
// does not read with the current decimal separator is read again with the
// separator it seems to use ("." or ",", or its next-to-last character),
// which then stays the program's decimal separator. When that fails too, the
// previous separator is put back, an error box is shown and the result is 0.
// An empty text gives 0.
int StrToTenths(const QString& S);

// The capitalised form of a name or address, blanks at both ends removed:
// neither flag: the first letter of every word; LastPart: of the last word;
// FirstPart: the first character of the text. Only a-z are changed.
QString UpCaseParts(const QString& S, bool FirstPart, bool LastPart);
