#pragma once
// The rules of the results-order editor, free of widgets: how the assign,
// remove, up and down buttons change the order of competition kinds,
// disciplines and classes for a selection of list rows.

#include "core/model/unit_Uitslagen.h"

#include <QString>
#include <QStringList>

// The selected rows of a list: top to bottom, both included. An empty
// selection has Bottom < Top.
struct TRowSelection {
    int Top = 0;
    int Bottom = -1;
    bool operator==(const TRowSelection&) const = default;
};

// Which part of the order the buttons of one page act on.
enum class TOrderPart { Vormen, Disciplines, Klassen };

class TResultsOrderEditing {
public:
    // For the classes: the discipline (by code) whose classes are edited.
    TResultsOrderEditing(TVolgordeList& order, TOrderPart part, const QString& disciplineCode = QString());

    // The entries of this part in their order.
    QStringList Entries() const;
    int Count() const;

    // Inserts the selected source entries (first column, top to bottom) at the
    // top row of the destination's selection, keeping their order; empty
    // entries are skipped. The same entry may be added twice. A destination
    // row beyond the end appends.
    void Assign(const QStringList& selectedSource, int destinationTop);
    // Deletes the selected rows; rows beyond the end are left alone.
    // Returns the selection left behind: the row now at the old top.
    TRowSelection Remove(TRowSelection selection);
    // Move the selected rows one place; nothing happens at the edges (or for
    // an empty selection). Returns the selection, moved with the rows.
    TRowSelection Up(TRowSelection selection);
    TRowSelection Down(TRowSelection selection);

private:
    void Insert(int index, const QString& entry);
    void Delete(int index);
    void Move(int from, int to);

    TVolgordeList& fOrder;
    TOrderPart fPart;
    QString fDisciplineCode;
};
