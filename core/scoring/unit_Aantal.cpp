#include "core/scoring/unit_Aantal.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cmath>

void TAantal::AddShot(double value) {
    const double ring = std::trunc(value);
    if (ring >= 0 && ring <= 10) { // also false for a NaN
        TSchotAantalItem& item = fItems[std::size_t(ring)];
        item.SetCount(item.Count() + 1);
    }
}

TSchotAantalItem& TAantal::Items(int index) {
    if (index < 0 || index > 10)
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return fItems[std::size_t(index)];
}

const TSchotAantalItem& TAantal::Items(int index) const {
    return const_cast<TAantal*>(this)->Items(index);
}

QString TAantal::GetAantalString() const {
    QString key;
    key.reserve(33);
    for (int ring = 10; ring >= 0; --ring) {
        // Three characters: shorter counts get leading zeros, a longer one
        // keeps its first three (no caller counts beyond 999).
        const QString count = QString::number(fItems[std::size_t(ring)].Count());
        key += count.size() < 3 ? count.rightJustified(3, u'0') : count.left(3);
    }
    return key;
}

void TSubTotalParser::Parse(double value) {
    // An infinity would never reach 0 by division; it (and a NaN) is kept whole.
    if (value < 10000 || !std::isfinite(value)) {
        fItems.emplace_back(value);
        return;
    }
    while (value > 0) {
        value /= 10000;
        const double fraction = value - std::trunc(value);
        // Through five digits, so that floating-point error stays out of the
        // four-digit group (0.56779999 * 100000 rounds to 56780, giving 5678).
        const double group = std::trunc(std::nearbyint(fraction * 100000) / 10);
        fItems.emplace_back(group);
        value = std::trunc(value);
    }
}

void TSubTotalParser::Clear() {
    fItems.clear();
}

int TSubTotalParser::GetCount() const {
    return int(fItems.size());
}

double TSubTotalParser::GetSubTotal(int index) const {
    if (index < 0 || index >= GetCount())
        return -10;
    return fItems[std::size_t(index)].Value();
}

bool TSubTotalParser::HasFraction() const {
    return std::any_of(fItems.begin(), fItems.end(), [](const TSubTotal& s) {
        return s.Value() != std::trunc(s.Value());
    });
}

void TSubTotalParser::RemoveUpTo(double limit) {
    std::erase_if(fItems, [limit](const TSubTotal& s) { return !(s.Value() > limit); });
}
