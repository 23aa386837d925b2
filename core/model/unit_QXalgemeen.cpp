#include "core/model/unit_QXalgemeen.h"

#include "platform/interact/Dialogs.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/NumberText.h"

#include <cmath>
#include <limits>

namespace {

void Pad(QString& S, int Len, bool Leading, QChar fill) {
    if (Len < 0)
        Len = 0;
    if (S.length() > Len) {
        S.truncate(Len);
        return;
    }
    const QString filler(Len - S.length(), fill);
    S = Leading ? filler + S : S + filler;
}

// Removes the fill character at one end, keeping at least one character.
void Strip(QString& S, bool Leading, QChar fill) {
    if (Leading) {
        int start = 0;
        while (start < S.length() - 1 && S[start] == fill)
            ++start;
        S.remove(0, start);
    } else {
        int end = S.length();
        while (end > 1 && S[end - 1] == fill)
            --end;
        S.truncate(end);
    }
}

bool IsLowerAscii(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }

QChar UpAscii(QChar c) { return IsLowerAscii(c) ? QChar(c.unicode() - 'a' + 'A') : c; }

const QString kConversionCaption = QStringLiteral(" Program Error");
const QString kConversionLine = QStringLiteral(" Conversie Error van String naar Integer !");

// The tenths of a text read with the current separator; false when it does not read.
bool TryTenths(const QString& S, int& result) {
    double value = 0;
    if (!rtl::TryStrToFloat(S, value))
        return false;
    // A number whose tenths do not fit the result does not read either
    // (checked before truncating, which would raise on a huge value).
    const double tenths = std::trunc(value * 10);
    if (!(tenths >= std::numeric_limits<int>::min() && tenths <= std::numeric_limits<int>::max()))
        return false;
    result = int(tenths);
    return true;
}

} // namespace

void PadZeros(QString& S, int Len, bool Leading) { Pad(S, Len, Leading, QLatin1Char('0')); }

QString StripZeros(QString& S, bool Leading) {
    if (S.isEmpty())
        S = QStringLiteral("0");
    Strip(S, Leading, QLatin1Char('0'));
    return S;
}

void PadBlanks(QString& S, int Len, bool Leading) { Pad(S, Len, Leading, QLatin1Char(' ')); }

QString StripBlanks(QString& S, bool Leading) {
    Strip(S, Leading, QLatin1Char(' '));
    if (S == QLatin1String(" "))
        S.clear();
    return S;
}

QString TenthsToStr(int Value) {
    if (Value < 0)
        return QString();
    if (Value == 0 || Value > 109)
        return QStringLiteral("0");
    return rtl::FloatToStr(Value / 10.0);
}

int StrToTenths(const QString& S) {
    if (S.isEmpty())
        return 0;
    int result = 0;
    if (TryTenths(S, result))
        return result;

    QChar& separator = rtl::Formats().DecimalSeparator;
    const QChar previous = separator;
    QString reason;
    if (S.contains(QLatin1Char('.')) || S.contains(QLatin1Char(','))) {
        if (S.contains(QLatin1Char('.')))
            separator = QLatin1Char('.');
        if (S.contains(QLatin1Char(',')))
            separator = QLatin1Char(',');
        reason = QStringLiteral(" komma of punt op foute positie");
    } else {
        // The user typed another separator ("10a5"): the one before the last digit.
        if (S.length() > 2)
            separator = S[S.length() - 2];
        reason = QStringLiteral(" onbekend scheidingsteken");
    }
    // A separator that makes the text read stays the program's separator.
    if (separator != previous && TryTenths(S, result))
        return result;
    // Otherwise nothing changes: a failed guess must not become the separator
    // of every later number text.
    separator = previous;
    MessageDlg(kConversionCaption, kConversionLine + QLatin1Char('\n') + reason, MsgIcon::Error, mbOK);
    return 0;
}

QString UpCaseParts(const QString& S, bool FirstPart, bool LastPart) {
    QString result = S;
    StripBlanks(result, false);
    StripBlanks(result, true);
    if (result.isEmpty())
        return result;
    if (!FirstPart && !LastPart) {
        for (int i = 0; i < result.length(); ++i)
            if (i == 0 || result[i - 1] == QLatin1Char(' '))
                result[i] = UpAscii(result[i]);
        return result;
    }
    if (LastPart) {
        const int blank = result.lastIndexOf(QLatin1Char(' '));
        const int at = blank + 1; // 0 when there is no blank
        if (at < result.length())
            result[at] = UpAscii(result[at]);
    }
    if (FirstPart)
        result[0] = UpAscii(result[0]);
    return result;
}
