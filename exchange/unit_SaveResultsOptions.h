#pragma once
// How the results export writes each element of a row (place, name, licence,
// club, series, totals, team members, final shots) and its headings: 41
// element descriptions with a few general settings, kept in "SaveResults.ini"
// beside the program. The HTML export derives its style sheet results.css
// from them.

#include "platform/rtl/Graphics.h"
#include "platform/settings/IniFont.h"

#include <QString>
#include <array>
#include <memory>

using TSaveAlign = TTextAlign;

// One element of the export.
class TSaveResultsItem {
public:
    explicit TSaveResultsItem(const QString& text = QString());

    TSaveAlign Align() const { return fAlign; }
    void SetAlign(TSaveAlign value) { fAlign = value; }
    // Width in characters in the text file; kept as a byte (0..255), so a
    // larger number is clamped rather than wrapped.
    int CharSize() const { return fCharSize; }
    void SetCharSize(int value);
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool value) { fEnabled = value; }
    TFont& Font() { return fFont; }
    const TFont& Font() const { return fFont; }
    int HTMLWidth() const { return fHTMLWidth; }
    void SetHTMLWidth(int value) { fHTMLWidth = value; }
    // A column of the result rows (false for headings and row styles).
    bool IsField() const { return fIsField; }
    void SetIsField(bool value) { fIsField = value; }
    // The caption in the field-names row.
    QString Text() const { return fText; }
    void SetText(const QString& value) { fText = value; }

    // Copies every value, the font included (the item owns its own font).
    void Assign(const TSaveResultsItem& source) { *this = source; }

private:
    TSaveAlign fAlign = TSaveAlign::Left;
    int fCharSize = 2;
    bool fEnabled = false;
    TFont fFont;
    int fHTMLWidth = 50;
    bool fIsField = true;
    QString fText;
};

// The elements, in the order of their style-sheet classes.
enum TSaveElement : int {
    sePosition,
    seShooterName,
    seLicence,
    seVerName,
    seSerie1, // .. seSerie1 + 5
    seTotal = seSerie1 + 6,
    seTeamName,
    seTeamNames,
    seTeamNr,
    seTeamSerie1, // .. seTeamSerie1 + 5
    seTeamTotal = seTeamSerie1 + 6,
    seTeamTotals,
    seFinalShot1, // .. seFinalShot1 + 9
    seFinalTotal = seFinalShot1 + 10,
    sePreTotal,
    seFooter,
    seHeader,
    seHeaderForm,
    seHeaderDiscipline,
    seFieldNames,
    seResultsWinners,
    seResults,
    seElementCount
};
static_assert(seElementCount == 41);
// The row columns are the elements before this one.
constexpr int seFieldCount = seFooter;
static_assert(seFieldCount == 34);

// The ini section of an element ("Serie3", "FinalShot10", ...).
QString SaveElementSection(int element);
// The caption of an element in the options editor; empty for the final's
// elements, which the editor does not offer.
QString SaveElementCaption(int element);
// The elements the editor offers, in its order (29).
const std::array<int, 29>& EditorElements();
// The style-sheet classes of a field element: title, winner, plain.
struct TSaveElementClasses {
    QString title, winner, plain;
};
TSaveElementClasses SaveElementClasses(int element);

// A colour as six upper-case hexadecimal digits, red first (a system colour
// resolved to its value).
QString HtmlColorText(TColor color);
// The colour of such a text (red first); throws EConvertError for a text
// that is not hexadecimal. Only the low 24 bits count.
TColor HtmlColorFromText(const QString& text);

class TSaveResultsOptions {
public:
    TSaveResultsOptions();

    // The layout file; when it names no existing file, "SaveResults.ini"
    // beside the program is used.
    QString IniFile() const { return fIniFile; }
    void SetIniFile(const QString& value) { fIniFile = value; }
    QString LayoutFileName() const;

    bool SeriesFull() const { return fSeriesFull; }
    void SetSeriesFull(bool value) { fSeriesFull = value; }
    bool SeriesAlways() const { return fSeriesAlways; }
    void SetSeriesAlways(bool value) { fSeriesAlways = value; }
    // Kept and edited; no output uses them.
    int MarginLeft() const { return fMarginLeft; }
    void SetMarginLeft(int value) { fMarginLeft = value; }
    int MarginTop() const { return fMarginTop; }
    void SetMarginTop(int value) { fMarginTop = value; }
    TColor BodyColor() const { return fBodyColor; }
    void SetBodyColor(TColor value) { fBodyColor = value; }
    TColor TableColor() const { return fTableColor; }
    void SetTableColor(TColor value) { fTableColor = value; }
    int CellPadding() const { return fCellPadding; }
    void SetCellPadding(int value) { fCellPadding = value; }
    int CellSpacing() const { return fCellSpacing; }
    void SetCellSpacing(int value) { fCellSpacing = value; }
    int TableBorder() const { return fTableBorder; }
    void SetTableBorder(int value) { fTableBorder = value; }

    TSaveResultsItem& Item(int element) { return fItems.at(size_t(element)); }
    const TSaveResultsItem& Item(int element) const { return fItems.at(size_t(element)); }
    TSaveResultsItem& Serie(int n) { return Item(seSerie1 + n - 1); }
    TSaveResultsItem& TeamSerie(int n) { return Item(seTeamSerie1 + n - 1); }
    TSaveResultsItem& FinalShot(int n) { return Item(seFinalShot1 + n - 1); }

    // The built-in values of a new object.
    void SetDefaults();
    // Reads the layout file over the current values; a missing key keeps the
    // value (some general keys have defaults of their own). The first error
    // (a colour that is no hexadecimal number, a file that cannot be read)
    // ends the reading; what was read stays.
    void LoadFromIni();
    // Writes every value in one safe save; a file that cannot be written is
    // left as it was, without a message.
    void SaveToIni();
    // Writes the style sheet of the HTML export. The options are saved
    // first; the fonts are left as they were.
    void WriteStyleSheet(const QString& fileName);

    void Assign(const TSaveResultsOptions& source) { *this = source; }

private:
    QString fIniFile;
    bool fSeriesFull = true;
    bool fSeriesAlways = true;
    int fMarginLeft = 2;
    int fMarginTop = 2;
    TColor fBodyColor = 0;
    TColor fTableColor = 0;
    int fCellPadding = 1;
    int fCellSpacing = 3;
    int fTableBorder = 0;
    std::array<TSaveResultsItem, seElementCount> fItems;
};
