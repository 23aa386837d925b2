/*
 * Reads a shooter's cards from an indexed table into plain structs, and turns such cards, or the
 * shots of a card being edited, into texts, totals and decisions. ReadCards alone touches the
 * table; the other functions work from their arguments and keep no state. Shot values are whole
 * tenths with a negative number for an empty cell, and both CardTotal and StoresCard depend on
 * that.
 */
#include "capture/unit_VBCardRules.h"

#include "core/store/unit_Shots.h"
#include "core/store/unit_StoreSupport.h"
#include "platform/db/DbTable.h"
#include "platform/db/DbTypes.h"
#include "platform/rtl/NumberText.h"

#include <algorithm>

namespace vbcard {

namespace {

// Ends a range on every path; the index switch around it puts the index back.
class TRangeEnd {
public:
    explicit TRangeEnd(TTable& table) : fTable(table) {}
    ~TRangeEnd() {
        // A destructor may not let an exception out, as that would end the program, so a failing
        // CancelRange is swallowed.
        try {
            fTable.CancelRange();
        } catch (...) {
            // the table is being left after an error; the index switch still runs
        }
    }
    TRangeEnd(const TRangeEnd&) = delete;
    TRangeEnd& operator=(const TRangeEnd&) = delete;

private:
    TTable& fTable;
};

} // namespace

std::vector<TVBCard> ReadCards(TNVB& nvb, const QString& licence, const QString& discipline, bool extraOnly) {
    TTable& t = *nvb.Table();
    store::TTableOpener open(t);
    store::TIndexSwitch index(t, extraOnly ? QStringLiteral("ZoekExtraIndex") : QStringLiteral("ZoekIndex"));
    QVariantList key{DbValues::StoredText(TBaseSchutter::KeyForm(licence), 8), TBaseSchutter::DisciplineKey(discipline)};
    if (extraOnly) key << true;
    std::vector<TVBCard> cards;
    // Declared after the opener and the index switch, so it is destroyed before them: the range
    // ends while its own index is still active.
    TRangeEnd end(t);
    t.SetRange(key, key);
    TNVB row(&t);
    for (; !t.Eof(); t.Next()) {
        row.LoadFromTable();
        TVBCard card;
        card.Nummer = row.Nummer();
        for (int k = 1; k <= TNVB::ShotCount; ++k) card.Shots[size_t(k - 1)].Assign(row.Shot(k));
        card.Totaal = row.Totaal();
        card.Schoten = row.Schoten();
        card.Extra = row.Extra();
        card.OpTiende = row.opTiende();
        cards.push_back(card);
    }
    return cards;
}

QStringList ListRow(const TVBCard& card) {
    QStringList row{QString::number(card.Nummer)};
    for (const TShotItem& shot : card.Shots) row << scorecard::ShotToCell(shot.Shot());
    row << rtl::FloatToStr(card.Totaal) << (card.Extra ? QStringLiteral("Ja") : QStringLiteral("Nee"));
    return row;
}

bool CanAddCard(int listed, int maximum) { return listed < maximum; }

QString MaximumText(int maximum) {
    return QStringLiteral("Het maximum in te voeren aantal (") + QString::number(maximum) +
           QStringLiteral(") is bereikt.");
}

scorecard::TScoreCardLayout CardLayout(int shots) {
    scorecard::TScoreCardLayout layout;
    layout.CardSize = std::clamp(shots, 1, int(TNVB::ShotCount));
    layout.Rows = 1;
    layout.Columns = layout.CardSize;
    return layout;
}

int ReaderShotCount(int vbSchoten) {
    if (vbSchoten <= 10) return 10;
    if (vbSchoten <= 20) return 20;
    return 60;
}

TCardTotal CardTotal(const scorecard::TShotValues& shots, int count, bool inTenths, QChar separator) {
    int tenths = 0;
    int whole = 0;
    // Both bounds are needed, since count may exceed the number of values in shots.
    for (int k = 0; k < count && k < int(shots.size()); ++k) {
        if (shots[size_t(k)] < 0) continue;
        tenths += shots[size_t(k)];
        // Tenths are dropped per shot, not from the sum: 95 and 99 give 9 + 9 = 18 whole rings,
        // while the tenths sum is 194.
        whole += shots[size_t(k)] / 10;
    }
    if (inTenths) return {scorecard::TenthsSumText(tenths, separator), tenths >= 1000};
    return {QString::number(whole) + QLatin1Char(' '), whole >= 100};
}

bool StoresCard(bool newCard, const scorecard::TShotValues& shots, int count) {
    if (!newCard) return true;
    // A shot of 0 is a filled cell, so a new card with a single miss is stored.
    for (int k = 0; k < count && k < int(shots.size()); ++k)
        if (shots[size_t(k)] >= 0) return true;
    return false;
}

int GridCardsPerPage(int firstCardY, int scoreBottom, int lineHeight) {
    if (lineHeight <= 0) return 1;
    // card i (from 0) stands on firstCardY + 2 L i and takes one line
    const int room = scoreBottom - firstCardY - lineHeight;
    // With the first card at 100, the bottom at 500 and a line of 20, room is 380 and 380 / 40 + 1
    // gives 10 cards; the last stands at 460 and ends at 480. The max covers a negative room.
    return std::max(1, room / (2 * lineHeight) + 1);
}

} // namespace vbcard
