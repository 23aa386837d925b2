#pragma once
// The printed results list. For every block of the results order (kind x
// discipline x class) it prints the rows of the ranking query, drawn straight
// on the printer's canvas: a page header with the match title, a heading per
// kind with its column titles, a heading per discipline and class, the ranked
// rows (prize holders in their own font, the tie-break series, the final's
// line) and page breaks by kind, discipline or class. The rules of the rows
// and of the page breaks are in core/ranking/unit_RankingRules.
//
// Page geometry, columns and fonts come from the layout file
// "PrintResults.ini" beside the program. It is read at the start of every
// print and written back whole at its end, so a user tunes the list by
// editing the file between two prints.

#include "core/model/unit_QXDefine.h"
#include "core/model/unit_Uitslagen.h"
#include "core/ranking/unit_RankingRules.h"
#include "platform/rtl/Graphics.h"
#include "platform/settings/IniFont.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

class TPrinter;
class TWedstrijd;
class TZQTotalen;
class TKlassenList;
class TCanvas;

using TPrintAlign = TTextAlign;

// One printable column: its edges in per mille of the printable width
// (counted from the left margin), the alignment of its text, its title and,
// when not 0, a point size of its own.
class TPrintTotalResultsItem {
public:
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool value) { fEnabled = value; }
    int Left() const { return fLeft; }
    void SetLeft(int value) { fLeft = value; }
    int Right() const { return fRight; }
    void SetRight(int value) { fRight = value; }
    TPrintAlign Align() const { return fAlign; }
    void SetAlign(TPrintAlign value) { fAlign = value; }
    QString Title() const { return fTitle; }
    void SetTitle(const QString& value) { fTitle = value; }
    int FontSize() const { return fFontSize; }
    void SetFontSize(int value) { fFontSize = value; }

    // Enabled with these edges, alignment, title and size.
    void Set(int left, int right, TPrintAlign align, const QString& title, int fontSize);
    bool operator==(const TPrintTotalResultsItem& other) const = default;

private:
    bool fEnabled = false;
    int fLeft = 0;
    int fRight = 0;
    TPrintAlign fAlign = TPrintAlign::Left;
    QString fTitle;
    int fFontSize = 0;
};

// The columns, each known by its section in the layout file.
enum TResultColumn : int {
    rcPosition,
    rcShooterName,
    rcLicence,
    rcVerName,
    rcSerie1, // .. rcSerie1 + 5
    rcTotal = rcSerie1 + 6,
    rcTeamName,
    rcTeamNames,
    rcTeamNr, // kept in the layout, never printed
    rcTeamTotal,
    rcTeamTotals,
    rcTeamSerie1, // .. rcTeamSerie1 + 5
    rcFinalShot1 = rcTeamSerie1 + 6, // .. rcFinalShot1 + 9
    rcFinalTotal = rcFinalShot1 + 10,
    rcPreTotal,
    rcShooterAddress,
    rcShooterZipCode,
    rcShooterCity,
    rcColumnCount
};
static_assert(rcColumnCount == 37);

// The section name of a column ("Serie3", "FinalShot10", ...).
QString ResultColumnSection(int column);

// ---------------------------------------------------------------- the printout

class TPrintUitslagen {
public:
    TPrintUitslagen();
    ~TPrintUitslagen();
    TPrintUitslagen(const TPrintUitslagen&) = delete;
    TPrintUitslagen& operator=(const TPrintUitslagen&) = delete;

    // The layout file; when it names no existing file, "PrintResults.ini"
    // beside the program is used.
    QString IniFile() const { return fIniFile; }
    void SetIniFile(const QString& value) { fIniFile = value; }
    QString LayoutFileName() const;

    // The block being printed.
    int DisciplineVorm() const { return fDisciplineVorm; }
    QString Discipline() const { return fDiscipline; }
    QString Klasse() const { return fKlasse; }
    // Place of the row being printed (1 for a block's first row).
    int ResultPos() const { return fResultPos; }

    TFont& PageHeaderFont() { return fPageHeaderFont; }
    TFont& HeaderFont() { return fHeaderFont; }
    TFont& ResultsFont() { return fResultsFont; }
    TFont& ResultsWinnerFont() { return fResultsWinnerFont; }
    TFont& PageFooterFont() { return fPageFooterFont; }
    TFont& TitleFont() { return fTitleFont; }

    QString HeaderText() const { return fHeaderText; }
    void SetHeaderText(const QString& value) { fHeaderText = value; }
    QString FooterText() const { return fFooterText; }
    void SetFooterText(const QString& value) { fFooterText = value; }
    TQXOutputStyle OutputStyle() const { return fOutputStyle; }
    void SetOutputStyle(TQXOutputStyle value) { fOutputStyle = value; }

    TZQTotalen& Totalen() { return *fTotalen; }
    TZQTotalen& PrevTotalen() { return *fPrevTotalen; }
    // The results order that is printed.
    TUitslagen& Uitslagen() { return *fUitslagen; }

    bool NewPageByDisciplineVorm() const { return fNewPageByDisciplineVorm; }
    void SetNewPageByDisciplineVorm(bool value) { fNewPageByDisciplineVorm = value; }
    bool NewPageByDiscipline() const { return fNewPageByDiscipline; }
    void SetNewPageByDiscipline(bool value) { fNewPageByDiscipline = value; }
    bool NewPageByKlasse() const { return fNewPageByKlasse; }
    void SetNewPageByKlasse(bool value) { fNewPageByKlasse = value; }

    bool FirstPage() const { return fFirstPage; }
    bool PageHeaderPrinted() const { return fPageHeaderPrinted; }

    TPrintTotalResultsItem& Item(int column) { return fItems.at(size_t(column)); }
    const TPrintTotalResultsItem& Item(int column) const { return fItems.at(size_t(column)); }

    // The page settings of the layout file (per mille; the text height in
    // per cent of the line).
    bool PrintSeriesFull() const { return fPrintSeriesFull; }
    bool PrintSeriesAlways() const { return fPrintSeriesAlways; }
    int MarginLeft() const { return fMarginLeft; }

    // The printer the list goes to (the program's printer unless set).
    void SetPrinter(TPrinter* printer);
    TPrinter& OutputPrinter() const { return *fPrinter; }

    // Prints the whole list of the current match; true when it was printed
    // (or kept as a file). An order without kinds prints nothing and leaves
    // the layout file alone; a printer that stays busy with another job
    // prints nothing either (both false). An error (a discipline or class of
    // the order that the match lacks) stops the print; the document is still
    // ended and the layout still written, and the error reaches the caller.
    bool Print();

    // The built-in layout of a new object.
    void SetDefaults();
    // Reads the layout file over the layout defaults.
    void LoadLayout();
    // Writes every key of the layout, in one safe save.
    void SaveLayout();

private:
    struct TPageMetrics {
        int pageWidth = 0, pageHeight = 0;
        int left = 0, top = 0, right = 0, bottom = 0;
        int printableWidth = 0, printableHeight = 0;
        int kindBand = 0, disciplineBand = 0, footerBand = 0, headerBand = 0;
        int line = 0;
        int usableBottom = 0;
    };

    void LayoutDefaults();
    void BeginPrint(const TWedstrijd& match);
    void PrintOrder(const TWedstrijd& match, const TVolgordeList& order);
    void PrintBlock(int kind, const QString& discipline, const QString& klasse);
    void ReadNextRow(int kind);
    void PrintRow();
    void PrintPersonalColumns(bool& tied);
    void PrintTeamColumns(bool& tied);
    void PrintTieBreak(bool tied, int firstColumn);
    void PrintFinalLine();
    QString PositionText();
    void PrintPageHeader();
    void PrintKindHeader();
    void PrintColumnTitles();
    void PrintDisciplineHeader();
    void NewPage();
    void StartPrinterPage();
    void PrintFooter();

    void UseFont(const TFont& font);
    int FontPixels() const;
    void SetFontPixels(int pixels);
    // Makes the text fit its box by lowering the font a pixel at a time
    // (never below 1 pixel); returns the height to put back.
    int ShrinkToFit(const QString& text, int width);
    int TextX(int left, int right, TPrintAlign align, const QString& text) const;
    void DrawInBox(int left, int right, TPrintAlign align, const QString& text, int bottom, int top);
    void DrawInRow(int left, int right, TPrintAlign align, const QString& text, int y);
    int ColumnLeft(const TPrintTotalResultsItem& item) const;
    int ColumnRight(const TPrintTotalResultsItem& item) const;
    // A column's text on the current line, or at y when given.
    void PrintColumn(int column, const QString& text, int y = -1);
    // The lines a row takes (a team with its members: four).
    int RowLines() const;
    // What the discipline heading needs below its line: its band and the
    // prize holders' rows and one more (at least the first row).
    int BlockStartHeight() const;
    bool PassesBottom(int height) const { return fY + height > fPage.usableBottom; }
    TCanvas& Canvas() const;

    QString fIniFile;
    int fDisciplineVorm = 0;
    QString fDiscipline = QStringLiteral("LGS");
    QString fKlasse = QStringLiteral("H");
    int fResultPos = 0;
    TFont fPageHeaderFont, fHeaderFont, fResultsFont, fResultsWinnerFont, fPageFooterFont, fTitleFont;
    QString fHeaderText;
    QString fFooterText;
    TQXOutputStyle fOutputStyle = tosFull;
    std::unique_ptr<TZQTotalen> fTotalen;
    std::unique_ptr<TZQTotalen> fPrevTotalen;
    std::unique_ptr<TUitslagen> fUitslagen;
    bool fNewPageByDisciplineVorm = true;
    bool fNewPageByDiscipline = false;
    bool fNewPageByKlasse = false;
    bool fFirstPage = false;
    bool fPageHeaderPrinted = false;
    std::array<TPrintTotalResultsItem, rcColumnCount> fItems;

    bool fPrintSeriesFull = true;
    bool fPrintSeriesAlways = true;
    int fDisciplineVormHeight = 50;
    int fDisciplineHeaderHeight = 30;
    int fHeaderHeight = 18;
    int fFooterHeight = 12;
    int fResultsTextHeight = 90;
    int fMarginLeft = 24, fMarginTop = 16, fMarginRight = 24, fMarginBottom = 16;

    // State of the print that runs.
    TPrinter* fPrinter = nullptr;
    const TWedstrijd* fMatch = nullptr;
    TPageMetrics fPage;
    int fY = 0;
    int fLastKind = 0;
    QString fLastDiscipline, fLastKlasse;
    int fPrizeHolders = 0;
    TTieBreakWalk fTieBreak;
    TPlaceWalk fPlaces;
    bool fSecondSum = false;
    int fRowFontHeight = 0;
};
