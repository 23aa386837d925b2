/*
 * Turns button presses on a selection of rows into inserts, deletes and moves on a TVolgordeList.
 * Small helpers pick the list that fPart names, and the button operations are built on them, so
 * they work alike for kinds, disciplines and classes. The object keeps a reference to the order,
 * which must outlive it, and changes it directly.
 */
#include "results/unit_ResultsOrderRules.h"

#include <algorithm>

TResultsOrderEditing::TResultsOrderEditing(TVolgordeList& order, TOrderPart part, const QString& disciplineCode)
    : fOrder(order), fPart(part), fDisciplineCode(disciplineCode)
{
}

QStringList TResultsOrderEditing::Entries() const
{
    switch (fPart) {
    case TOrderPart::Vormen:
        return fOrder.Vormen();
    case TOrderPart::Disciplines:
        return fOrder.Disciplines();
    case TOrderPart::Klassen:
        // A null class list for the discipline reads as an empty one.
        if (const QStringList* klassen = fOrder.GetKlassenList(fDisciplineCode))
            return *klassen;
        return {};
    }
    return {};
}

int TResultsOrderEditing::Count() const
{
    switch (fPart) {
    case TOrderPart::Vormen:
        return fOrder.VormCount();
    case TOrderPart::Disciplines:
        return fOrder.DisciplineCount();
    case TOrderPart::Klassen:
        return fOrder.KlassenCountByName(fDisciplineCode);
    }
    return 0;
}

void TResultsOrderEditing::Insert(int index, const QString& entry)
{
    switch (fPart) {
    case TOrderPart::Vormen:
        fOrder.InsertVorm(index, entry);
        break;
    case TOrderPart::Disciplines:
        fOrder.InsertDiscipline(index, entry);
        break;
    case TOrderPart::Klassen:
        fOrder.InsertKlasse(fDisciplineCode, index, entry);
        break;
    }
}

void TResultsOrderEditing::Delete(int index)
{
    switch (fPart) {
    case TOrderPart::Vormen:
        fOrder.DeleteVorm(index);
        break;
    case TOrderPart::Disciplines:
        fOrder.DeleteDiscipline(index);
        break;
    case TOrderPart::Klassen:
        fOrder.DeleteKlasse(fDisciplineCode, index);
        break;
    }
}

void TResultsOrderEditing::Move(int from, int to)
{
    switch (fPart) {
    case TOrderPart::Vormen:
        fOrder.MoveVorm(from, to);
        break;
    case TOrderPart::Disciplines:
        fOrder.MoveDiscipline(from, to);
        break;
    case TOrderPart::Klassen:
        fOrder.MoveKlasse(fDisciplineCode, from, to);
        break;
    }
}

void TResultsOrderEditing::Assign(const QStringList& selectedSource, int destinationTop)
{
    // Inserting from the bottom of the selection up, each at the same row,
    // leaves the entries in the order the source shows them.
    const int at = std::clamp(destinationTop, 0, Count());
    // For A, B, C at row 2 the inserts run C, B, A; each pushes the earlier ones down, which ends
    // as A, B, C in rows 2 to 4.
    for (auto entry = selectedSource.crbegin(); entry != selectedSource.crend(); ++entry)
        if (!entry->trimmed().isEmpty())
            Insert(at, *entry);
}

TRowSelection TResultsOrderEditing::Remove(TRowSelection selection)
{
    // From the bottom up, so a deletion does not shift the rows still to be deleted. Rows 3 to 9
    // in a list of 5 are cut to 3 and 4.
    for (int row = std::min(selection.Bottom, Count() - 1); row >= std::max(selection.Top, 0); --row)
        Delete(row);
    // Deleting rows 3 and 4 of 5 leaves three rows, so the selection falls back to row 2; an
    // emptied list gives row 0.
    const int top = std::clamp(selection.Top, 0, std::max(Count() - 1, 0));
    return {top, top};
}

TRowSelection TResultsOrderEditing::Up(TRowSelection selection)
{
    if (selection.Bottom < selection.Top || selection.Top <= 0 || selection.Bottom >= Count())
        return selection;
    // Top row first: the entry above the block is passed down through it, and the block keeps its
    // order.
    for (int row = selection.Top; row <= selection.Bottom; ++row)
        Move(row, row - 1);
    return {selection.Top - 1, selection.Bottom - 1};
}

TRowSelection TResultsOrderEditing::Down(TRowSelection selection)
{
    if (selection.Bottom < selection.Top || selection.Top < 0 || selection.Bottom >= Count() - 1)
        return selection;
    // Bottom row first; starting at the top would carry one entry along through the block instead.
    for (int row = selection.Bottom; row >= selection.Top; --row)
        Move(row, row + 1);
    return {selection.Top + 1, selection.Bottom + 1};
}
