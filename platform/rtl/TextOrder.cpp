/*
 * Compares texts by folding them unit by unit, without building folded copies. A reader over
 * UTF-16 or UTF-8 looks up each basic-plane unit through FoldFor and hands out the resulting units
 * through Next, with -1 at the end. The comparisons draw from two such readers in step, and only
 * when the folded texts are equal do they fall back on the exact units or bytes. Sorting, folding
 * and prefix matching share the one fold, so a change to FoldOf alters them together.
 */
#include "platform/rtl/TextOrder.h"

#include <array>
#include <cstring>
#include <vector>

namespace rtl {

namespace {

// What one UTF-16 unit of the basic plane folds to: up to two units, none for
// a combining accent of its own.
struct Fold {
    char16_t unit[2] = {0, 0};
    unsigned char count = 0;
};

Fold FoldOf(char16_t c) {
    Fold f;
    auto put = [&f](char16_t u) {
        if (f.count < 2) f.unit[f.count++] = u;
    };
    switch (c) {
    case u'ß': put(u's'); put(u's'); return f;
    case u'æ': case u'Æ': put(u'a'); put(u'e'); return f;
    case u'œ': case u'Œ': put(u'o'); put(u'e'); return f;
    case u'ø': case u'Ø': put(u'o'); return f;
    case u'ł': case u'Ł': put(u'l'); return f;
    case u'đ': case u'Đ': put(u'd'); return f;
    case u'ĳ': case u'Ĳ': put(u'i'); put(u'j'); return f;
    default: break;
    }
    const QChar ch(c);
    // The count stays 0 here, so the readers pass over the accent: "e" followed by U+0301 compares
    // as "e".
    if (ch.category() == QChar::Mark_NonSpacing) return f;   // an accent written apart
    if (c < 0x80 || ch.decompositionTag() != QChar::Canonical) {
        put(char16_t(ch.toCaseFolded().unicode()));
        return f;
    }
    // a letter with its accent: the letter
    const QString parts = ch.decomposition();
    for (QChar p : parts) {
        if (p.category() == QChar::Mark_NonSpacing) continue;
        // The parts are folded in their turn, which also lowers the case: É gives E and an accent,
        // the accent is skipped and E becomes e.
        const Fold inner = FoldOf(p.unicode());
        for (int i = 0; i < inner.count; ++i) put(inner.unit[i]);
    }
    return f;
}

// The alphabets a name is written in are looked up; the rest of the plane
// is folded as it comes.
constexpr char16_t kTableEnd = 0x3000;

Fold FoldFor(char16_t c) {
    // Built once, on the first call; units from kTableEnd up are worked out anew on each call.
    static const std::vector<Fold> table = [] {
        std::vector<Fold> t(kTableEnd);
        for (int u = 0; u < kTableEnd; ++u) t[size_t(u)] = FoldOf(char16_t(u));
        return t;
    }();
    return c < kTableEnd ? table[c] : FoldOf(c);
}

// Gives the folded units of a text one by one.
class FoldedUtf16 {
public:
    explicit FoldedUtf16(const QString& s) : fText(s) {}
    // the next unit, or -1 at the end
    int Next() {
        while (fPending == fPendingCount) {
            if (fAt >= fText.size()) return -1;
            const char16_t c = fText.at(fAt++).unicode();
            fFold = FoldFor(c);
            fPending = 0;
            fPendingCount = fFold.count;
        }
        return fFold.unit[fPending++];
    }

private:
    // A reference, which copies of the reader share, so the text must outlive them.
    const QString& fText;
    qsizetype fAt = 0;
    Fold fFold;
    int fPending = 0, fPendingCount = 0;
};

class FoldedUtf8 {
public:
    FoldedUtf8(const char* s, int size) : fText(reinterpret_cast<const unsigned char*>(s)), fSize(size) {}
    int Next() {
        while (fPending == fPendingCount) {
            if (fAt >= fSize) return -1;
            const char32_t c = Decode();
            // At most 0x1FFFFF can come out of Decode, so the int stays positive and cannot be
            // taken for the end mark.
            if (c >= 0x10000) return int(c);   // outside the basic plane: as it stands
            fFold = FoldFor(char16_t(c));
            fPending = 0;
            fPendingCount = fFold.count;
        }
        return fFold.unit[fPending++];
    }

private:
    // one code point; a broken sequence gives its first byte
    char32_t Decode() {
        const unsigned char b = fText[fAt];
        // The lead byte tells the length: C3 A9 has length 2, and 0x03 shifted by 6 with 0x29
        // added gives U+00E9.
        int length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || fAt + length > fSize) {
            ++fAt;
            return b;
        }
        char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        for (int i = 1; i < length; ++i) {
            const unsigned char n = fText[fAt + i];
            // Only the first byte is used up, so decoding starts again at the very next one and a
            // broken sequence swallows no good character after it.
            if ((n & 0xC0) != 0x80) {
                ++fAt;
                return b;
            }
            c = (c << 6) | (n & 0x3F);
        }
        fAt += length;
        return c;
    }

    const unsigned char* fText;
    int fSize;
    int fAt = 0;
    Fold fFold;
    int fPending = 0, fPendingCount = 0;
};

template <class A, class B> int CompareFolded(A a, B b) {
    for (;;) {
        const int x = a.Next();
        const int y = b.Next();
        if (x != y) return x < y ? -1 : 1;
        // Both ended together. When one ends first, its -1 is below any unit, so "Bos" sorts
        // before "Bosch".
        if (x < 0) return 0;
    }
}

} // namespace

QString SortFolded(const QString& text) {
    QString out;
    out.reserve(text.size());
    FoldedUtf16 f(text);
    for (int u = f.Next(); u >= 0; u = f.Next()) out += QChar(char16_t(u));
    return out;
}

int CompareSortText(const QString& a, const QString& b) {
    const int folded = CompareFolded(FoldedUtf16(a), FoldedUtf16(b));
    if (folded != 0) return folded;
    const int exact = a.compare(b);
    return exact < 0 ? -1 : exact > 0 ? 1 : 0;
}

int CompareSortTextUtf8(const char* a, int aSize, const char* b, int bSize) {
    const int folded = CompareFolded(FoldedUtf8(a, aSize), FoldedUtf8(b, bSize));
    if (folded != 0) return folded;
    // Equal bytes over the common length leave the shorter text first, as with "e" against "e" and
    // a separate accent.
    const int exact = std::memcmp(a, b, size_t(qMin(aSize, bSize)));
    if (exact != 0) return exact < 0 ? -1 : 1;
    return aSize < bSize ? -1 : aSize > bSize ? 1 : 0;
}

bool StartsWithSortText(const QString& text, const QString& prefix) {
    FoldedUtf16 t(text), p(prefix);
    for (;;) {
        // An empty prefix matches at once. Folded units are compared, so "s" is a prefix of "ß".
        const int want = p.Next();
        if (want < 0) return true;
        if (t.Next() != want) return false;
    }
}

} // namespace rtl
