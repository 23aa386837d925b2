/*
 * Both functions walk the UTF-16 units with the same test, a high surrogate followed by a low one,
 * so their counts agree; half a pair standing alone counts as one character.
 */
#include "platform/rtl/TextCut.h"

namespace rtl {

QString LeftChars(const QString& text, int count) {
    if (count <= 0) return QString();
    qsizetype i = 0;
    int chars = 0;
    while (i < text.size() && chars < count) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        i += pair ? 2 : 1;
        ++chars;
    }
    return text.left(i);
}

int CharCount(const QString& text) {
    int chars = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++chars)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
    return chars;
}

} // namespace rtl
