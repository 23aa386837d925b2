#pragma once
// The rules of the match settings windows that need no window: number fields
// with a default, the championship shot selection, the picture preview
// size, the discipline code check, the class clipboard and the merge of
// several classes. The windows call these; tests call them directly.

#include <QSize>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class TKlassen;
class TKlassenList;
class TKvXOptions;

// The whole number in `text`, or `whenEmpty` when it holds none (empty or not a number).
int NumberOrDefault(const QString& text, int whenEmpty);

// The package limit field: after the digit filter only 0-4 (and control characters) pass.
QChar FilterPakketKey(QChar key);

// The shots (1..60) that count in one sum of the championship, as the labels
// of its page show them: at most 30 are marked.
class TShotSelection {
public:
    static constexpr int ShotCount = 60;
    static constexpr int MaxMarked = 30;

    TShotSelection() = default;
    // Sum 1 or 2 of the options: its counting shots in order 1..60, only the first 30 marked.
    static TShotSelection FromOptions(const TKvXOptions& options, int sum);

    bool Marked(int shot) const; // shot 1..60
    int Count() const { return fCount; }
    // Toggles a shot: true when done; false (nothing changed) when it would
    // mark a 31st shot, or for a shot outside 1..60.
    bool Toggle(int shot);
    // Writes every shot of the sum: marked shots count, the others do not.
    void StoreInto(TKvXOptions& options, int sum) const;

private:
    std::array<bool, ShotCount> fMarked{};
    int fCount = 0;
};

// The label name and text of shot n (1..60) of a championship page:
// "ST_A1"/"A1" for shot 1 on page 1, "ST2_F10"/"F10" for shot 60 on page 2.
QString ShotLabelName(int page, int shot);
QString ShotLabelText(int shot);

// The size a picture of width x height is shown at in the bib-number preview
// of 249 x 101: at least 250 wide or more than 101 high is scaled by
// min(249 / width, 101 / height) (a side of 0 plays no part), cut to whole
// pixels; a smaller picture keeps its size.
QSize PicturePreviewSize(int width, int height);

// The message that refuses a discipline or class code the exports could not
// make a file name of (one holding "/", "\", ":", ".." or a control
// character), or an empty text.
QString CodeCharactersError(const QString& code);

// The message that refuses the code of discipline `index` in the list
// ("Discipline bestaat reeds", "Verkorte naam is verplicht !!", or the one of
// CodeCharactersError), or an empty text when the code may be used.
QString DisciplineCodeError(const TKlassen& klassen, int index, const QString& code);

// The row a grid shows after a refill with `rowCount` rows when `oldRow` was
// current: the disciplines keep it when it still exists, the last row when it
// lies beyond the end, otherwise row 1; the classes keep it, else the last row.
int DisciplineRowAfterRefill(int oldRow, int rowCount);
int KlasseRowAfterRefill(int oldRow, int rowCount);

// Classes first..last of a discipline are removed: the class at `first` is
// deleted once per selected row, so class 0 (never removed) at the start of
// the selection removes nothing.
void DeleteKlassen(TKlassenList& discipline, int first, int last);

// The class clipboard of the disciplines window: a list of its own whose
// discipline 1 holds copies of the copied classes as its classes 1..n.
class TKlassenClipboard {
public:
    TKlassenClipboard();
    ~TKlassenClipboard();

    bool Exists() const { return fList != nullptr; }
    // Copies of classes first..last, class 0 left out, replace the clipboard.
    void Copy(const TKlassenList& discipline, int first, int last);
    // Copy, then delete as DeleteKlassen does.
    void Cut(TKlassenList& discipline, int first, int last);
    // Inserts copies of the clipboard's classes below `firstSelected` (at
    // position firstSelected + 1, at least 1), in order. False without a clipboard.
    bool Paste(TKlassenList& discipline, int firstSelected) const;
    // The classes on the clipboard (nullptr when there is none).
    const TKlassenList* Klassen() const;

private:
    std::unique_ptr<TKlassen> fList;
};

// The values of classes first..last of a discipline as the multi-class
// dialog shows them: a value all share, or none where they differ. Apply
// writes only the values that are present.
struct TKlassenMerge {
    std::optional<int> SchotenPers, SchotenKorps, SchotenPrest, SchotenKaart;
    std::optional<int> PrijsPers, PrijsKorps, PrijsVB, PrijsKvX;
    std::optional<bool> OpTiendePers, OpTiendeKorps, OpTiendeVB, OpTiendeKvX;
    std::optional<int> MinLeeftijd, MaxLeeftijd, MaxShootersKorps;
    std::optional<bool> PerSeizoen;

    static TKlassenMerge Of(const TKlassenList& discipline, int first, int last);
    void Apply(TKlassenList& discipline, int first, int last) const;
};
