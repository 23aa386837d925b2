/*
 * Holds the calculations and list edits behind the settings windows as plain functions and small
 * value classes. A shot selection is read from the options, changed by toggling and written back
 * as a whole, so nothing reaches the options before StoreInto. The class clipboard owns its own
 * list, which Copy and Cut replace and Paste only reads. The merge reads and writes classes
 * through the same two field tables, so a property shown for a selection is also the one applied
 * to it.
 */
#include "gui/match/unit_SettingsRules.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_QXalgemeen.h"
#include "platform/ui/KeyFilter.h"

#include <algorithm>
#include <cmath>

// Text that is not wholly a decimal int also gives whenEmpty, such as "12a" or a number too large
// for int. Spaces around the number are ignored and a minus sign is accepted.
int NumberOrDefault(const QString& text, int whenEmpty) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : whenEmpty;
}

QChar FilterPakketKey(QChar key) {
    key = FilterDigitKey(key);
    // The digit filter has already run, so only 5 to 9 are left to refuse; QChar(0) stands for a
    // refused key.
    if (key >= QLatin1Char('5') && key <= QLatin1Char('9'))
        return QChar(0);
    return key;
}

// Any sum other than 2 is read as sum 1. The loop ends at the 30th counting shot, so later ones
// stay unmarked and StoreInto writes them back as not counting.
TShotSelection TShotSelection::FromOptions(const TKvXOptions& options, int sum) {
    TShotSelection selection;
    for (int shot = 1; shot <= ShotCount && selection.fCount < MaxMarked; ++shot) {
        const bool counts = sum == 2 ? options.Optelling2(shot) : options.Optelling1(shot);
        if (counts) {
            selection.fMarked[shot - 1] = true;
            // fCount must equal the number of true entries in fMarked, because Toggle checks the
            // limit against it without recounting.
            ++selection.fCount;
        }
    }
    return selection;
}

bool TShotSelection::Marked(int shot) const { return shot >= 1 && shot <= ShotCount && fMarked[shot - 1]; }

bool TShotSelection::Toggle(int shot) {
    if (shot < 1 || shot > ShotCount)
        return false;
    bool& marked = fMarked[shot - 1];
    // The limit applies to marking only: with 30 shots marked, a marked shot can still be cleared
    // to make room for another.
    if (!marked && fCount >= MaxMarked)
        return false;
    marked = !marked;
    fCount += marked ? 1 : -1;
    return true;
}

void TShotSelection::StoreInto(TKvXOptions& options, int sum) const {
    for (int shot = 1; shot <= ShotCount; ++shot) {
        if (sum == 2)
            options.SetOptelling2(shot, fMarked[shot - 1]);
        else
            options.SetOptelling1(shot, fMarked[shot - 1]);
    }
}

// Ten shots to a letter: shot 37 gives row 36 / 10 = 3, so "D", and 36 % 10 + 1 = 7, so "D7". The
// caller keeps shot within 1..60; nothing is checked here.
QString ShotLabelText(int shot) {
    const int row = (shot - 1) / 10;
    return QString(QChar('A' + row)) + QString::number((shot - 1) % 10 + 1);
}

QString ShotLabelName(int page, int shot) {
    return (page == 2 ? QStringLiteral("ST2_") : QStringLiteral("ST_")) + ShotLabelText(shot);
}

// A picture of 498 x 101 gives the factors 0.5 and 1; the smaller one fits both sides, so the
// result is 249 x 50, with 50.5 cut down.
QSize PicturePreviewSize(int width, int height) {
    constexpr int boxWidth = 249;
    constexpr int boxHeight = 101;
    if (width < boxWidth + 1 && height <= boxHeight)
        return QSize(width, height);
    // A side of 0 gives no factor of its own: it can neither divide nor be scaled.
    double factor = 1e9;
    // At least one side is positive here, since the width is 250 or more or the height above 101,
    // so the starting factor of 1e9 never reaches the result.
    if (width > 0)
        factor = std::min(factor, double(boxWidth) / width);
    if (height > 0)
        factor = std::min(factor, double(boxHeight) / height);
    return QSize(int(std::trunc(width * factor)), int(std::trunc(height * factor)));
}

// A single dot is accepted, two in a row are refused anywhere in the code. Character 127 counts as
// a control character along with those below 32.
QString CodeCharactersError(const QString& code) {
    const bool control = std::any_of(code.begin(), code.end(), [](QChar c) { return c.unicode() < 32 || c.unicode() == 127; });
    if (control || code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')) ||
        code.contains(QLatin1Char(':')) || code.contains(QLatin1String("..")))
        return QStringLiteral("Een verkorte naam mag geen /, \\, :, .. of stuurtekens bevatten !");
    return QString();
}

// The first check that fails decides the message. Trimming serves only the empty test; the later
// checks get the code with its spaces.
QString DisciplineCodeError(const TKlassen& klassen, int index, const QString& code) {
    if (code.trimmed().isEmpty())
        return QStringLiteral("Verkorte naam is verplicht !!");
    if (const QString refused = CodeCharactersError(code); !refused.isEmpty())
        return refused;
    if (klassen.CodeExists(code, index))
        return QStringLiteral("Discipline bestaat reeds");
    return QString();
}

int DisciplineRowAfterRefill(int oldRow, int rowCount) {
    if (rowCount <= 0)
        return -1;
    if (oldRow >= 0 && oldRow < rowCount)
        return oldRow;
    if (oldRow >= rowCount)
        return rowCount - 1;
    // Only a negative oldRow gets here: row 1, or row 0 when that is the only row.
    return std::min(1, rowCount - 1);
}

int KlasseRowAfterRefill(int oldRow, int rowCount) {
    if (rowCount <= 0)
        return -1;
    if (oldRow >= 0 && oldRow < rowCount)
        return oldRow;
    // Unlike the disciplines, a negative oldRow also ends on the last row.
    return rowCount - 1;
}

// The index stays at first because the following classes move up after a deletion: for 2..4,
// position 2 is deleted three times.
void DeleteKlassen(TKlassenList& discipline, int first, int last) {
    for (int row = first; row <= last; ++row)
        discipline.Delete(first);
}

// Constructor and destructor are defined here because the header only forward-declares TKlassen,
// and unique_ptr needs the complete type to delete it.
TKlassenClipboard::TKlassenClipboard() = default;
TKlassenClipboard::~TKlassenClipboard() = default;

void TKlassenClipboard::Copy(const TKlassenList& discipline, int first, int last) {
    fList.reset();
    auto list = std::make_unique<TKlassen>();
    list->Clear();
    TKlassenList* copied = list->Add();
    // Starting at 1 leaves class 0 out, and the test against Count() lets last lie beyond the end.
    for (int i = std::max(first, 1); i <= last && i < discipline.Count(); ++i)
        copied->Add()->Assign(*discipline.GetKlasse(i));
    fList = std::move(list);
}

// The copy must come first, as the classes can no longer be read once deleted.
void TKlassenClipboard::Cut(TKlassenList& discipline, int first, int last) {
    Copy(discipline, first, last);
    DeleteKlassen(discipline, first, last);
}

bool TKlassenClipboard::Paste(TKlassenList& discipline, int firstSelected) const {
    const TKlassenList* source = Klassen();
    if (!source)
        return false;
    // With row 3 selected and two classes copied, they land at 4 and 5. Without a selection (-1)
    // the position is 1, so class 0 keeps its place.
    const int position = std::max(firstSelected + 1, 1);
    for (int i = 1; i < source->Count(); ++i)
        discipline.Insert(position + i - 1)->Assign(*source->GetKlasse(i));
    return true;
}

// The clipboard keeps ownership: the pointer is good until the next Copy or Cut, or until the
// clipboard is destroyed.
const TKlassenList* TKlassenClipboard::Klassen() const {
    return fList && fList->Count() > 1 ? fList->GetDiscipline(1) : nullptr;
}

namespace {

// Each property of the merge with its getter and setter on a class.
template <class T> struct TMergeField {
    // Member pointers tie one optional of the merge to the accessors of the same property, so one
    // loop can serve them all.
    std::optional<T> TKlassenMerge::*value;
    T (TKlassenItem::*get)() const;
    void (TKlassenItem::*set)(T);
};

// A property without a row in these tables is neither merged nor applied, even if TKlassenMerge
// has a member for it.
const TMergeField<int> kIntFields[] = {
    {&TKlassenMerge::SchotenPers, &TKlassenItem::SchotenPers, &TKlassenItem::SetSchotenPers},
    {&TKlassenMerge::SchotenKorps, &TKlassenItem::SchotenKorps, &TKlassenItem::SetSchotenKorps},
    {&TKlassenMerge::SchotenPrest, &TKlassenItem::SchotenPrest, &TKlassenItem::SetSchotenPrest},
    {&TKlassenMerge::SchotenKaart, &TKlassenItem::SchotenKaart, &TKlassenItem::SetSchotenKaart},
    {&TKlassenMerge::PrijsPers, &TKlassenItem::PrijsPers, &TKlassenItem::SetPrijsPers},
    {&TKlassenMerge::PrijsKorps, &TKlassenItem::PrijsKorps, &TKlassenItem::SetPrijsKorps},
    {&TKlassenMerge::PrijsVB, &TKlassenItem::PrijsVB, &TKlassenItem::SetPrijsVB},
    {&TKlassenMerge::PrijsKvX, &TKlassenItem::PrijsKvX, &TKlassenItem::SetPrijsKvX},
    {&TKlassenMerge::MinLeeftijd, &TKlassenItem::MinLeeftijd, &TKlassenItem::SetMinLeeftijd},
    {&TKlassenMerge::MaxLeeftijd, &TKlassenItem::MaxLeeftijd, &TKlassenItem::SetMaxLeeftijd},
    {&TKlassenMerge::MaxShootersKorps, &TKlassenItem::MaxShootersKorps, &TKlassenItem::SetMaxShootersKorps},
};

const TMergeField<bool> kBoolFields[] = {
    {&TKlassenMerge::OpTiendePers, &TKlassenItem::OpTiendePers, &TKlassenItem::SetOpTiendePers},
    {&TKlassenMerge::OpTiendeKorps, &TKlassenItem::OpTiendeKorps, &TKlassenItem::SetOpTiendeKorps},
    {&TKlassenMerge::OpTiendeVB, &TKlassenItem::OpTiendeVB, &TKlassenItem::SetOpTiendeVB},
    {&TKlassenMerge::OpTiendeKvX, &TKlassenItem::OpTiendeKvX, &TKlassenItem::SetOpTiendeKvX},
    {&TKlassenMerge::PerSeizoen, &TKlassenItem::PerSeizoen, &TKlassenItem::SetPerSeizoen},
};

// Takes the value of the first class and drops it at the first difference: 40, 40, 60 gives no
// value. Class first must exist, because it is read before the loop.
template <class T, size_t N>
void MergeFields(TKlassenMerge& merge, const TMergeField<T> (&fields)[N], const TKlassenList& discipline, int first,
                 int last) {
    for (const auto& field : fields) {
        std::optional<T> shared = (discipline.GetKlasse(first)->*field.get)();
        // Testing shared ends the loop after a difference and also keeps *shared from being read
        // when it is empty.
        for (int i = first + 1; i <= last && shared; ++i)
            if ((discipline.GetKlasse(i)->*field.get)() != *shared)
                shared.reset();
        merge.*field.value = shared;
    }
}

template <class T, size_t N>
void ApplyFields(const TKlassenMerge& merge, const TMergeField<T> (&fields)[N], TKlassenList& discipline, int first,
                 int last) {
    // The test is on presence, not on the value: a shared 0 or false is written, while an absent
    // value leaves each class with its own.
    for (const auto& field : fields)
        if (const auto& value = merge.*field.value)
            for (int i = first; i <= last; ++i)
                (discipline.GetKlasse(i)->*field.set)(*value);
}

} // namespace

TKlassenMerge TKlassenMerge::Of(const TKlassenList& discipline, int first, int last) {
    TKlassenMerge merge;
    MergeFields(merge, kIntFields, discipline, first, last);
    MergeFields(merge, kBoolFields, discipline, first, last);
    return merge;
}

void TKlassenMerge::Apply(TKlassenList& discipline, int first, int last) const {
    ApplyFields(*this, kIntFields, discipline, first, last);
    ApplyFields(*this, kBoolFields, discipline, first, last);
}
