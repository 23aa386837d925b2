#pragma once
// What every score form shares: the page geometry worked out from the
// printer's page, the header, the picture of the score-form options, the
// footer, label columns with their colons, the wrapping of year results, and
// the print job around a form (wait cursor, the printer of the score-form
// options, a failed job aborted and the program's printer choice put back on
// every path).
//
// Everything is drawn on the program printer's TCanvas in printer pixels, so
// a test reads the recorded page and the same drawing goes to a printer or a
// PDF file.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TCanvas;
class TNaw;
class TPrinter;
class TSchutter;
class TScoreFormulierOptions;

// The bands of a score form, from the page size in printer pixels. The bands
// lie below each other from the top margin: header, shooter block, score
// area, totals, picture strip; the footer fills the rest.
struct TScoreFormGeometry {
    int PageWidth = 0;
    int PageHeight = 0;
    int LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
    int W = 0;      // the usable width
    double U = 0;   // a hundredth of the usable height
    int HeaderHeight = 0;
    int ShooterHeight = 0;
    int ScoreHeight = 0;
    int TotalsHeight = 0;
    int PictureHeight = 0;

    static TScoreFormGeometry Of(int pageWidth, int pageHeight);
    // The top of the score area, of the totals, of the picture strip and of the footer.
    int ScoreTop() const { return TopMargin + HeaderHeight + ShooterHeight; }
    int TotalsTop() const { return ScoreTop() + ScoreHeight; }
    int PictureTop() const { return TotalsTop() + TotalsHeight; }
    int FooterTop() const { return PictureTop() + PictureHeight; }
};

// Entries joined into lines (each entry followed by two blanks) that stay
// narrower than `width`; a line always takes at least one entry.
QStringList WrapEntries(const QStringList& entries, int width, const std::function<int(const QString&)>& widthOf);

// A shooter is in a team with a team class and a team number; the in-memory
// team total exists for everybody and says nothing about that.
bool ShooterInTeam(const TNaw& n);

// One line of a label column: the label in bold, a colon, the value.
struct TFormLine {
    int Line = 1; // 1 is the first line of the block
    QString Label;
    QString Value;
    bool Shown = true; // a line not shown keeps its place, empty
};

class TScoreFormPrinter {
public:
    // Takes the date and time formats of the current match's score-form options.
    TScoreFormPrinter();
    virtual ~TScoreFormPrinter();
    TScoreFormPrinter(const TScoreFormPrinter&) = delete;
    TScoreFormPrinter& operator=(const TScoreFormPrinter&) = delete;

    // The form's font; it becomes Arial of 12 points again at every print.
    QFont& Font() { return fFont; }
    // The date and time formats of the date line ("dd/mm/yyyy", "hh:nn").
    QString SDateFormat() const { return fSDateFormat; }
    void SetSDateFormat(const QString& value) { fSDateFormat = value; }
    QString LTimeFormat() const { return fLTimeFormat; }
    void SetLTimeFormat(const QString& value) { fLTimeFormat = value; }

    // The printer the forms go to. A name that is not installed means the
    // default printer (UsePrinter becomes empty); an empty name changes nothing.
    QString UsePrinter() const { return fUsePrinter; }
    void SetUsePrinter(const QString& name);

    // The last Print found nothing to print (no such row, no cards, no team),
    // as opposed to a failure, which gave its own message.
    bool NothingToPrint() const { return fNothingToPrint; }
    // Why a shooter has no team form, for the user: he is in no team, or his
    // team has fewer cards than the three its team row is made of.
    static QString NoTeamFormReason(TSchutter& s, const QString& Licentie, const QString& Discipline);

protected:
    struct TJob {
        QString Title;
        QString BusyText;     // the printer still prints another job
        QString ErrorCaption; // any error while preparing or drawing
        QString ErrorText;
    };
    // Runs one form: prepare (loading and computing; false: nothing to print,
    // silently), then begin the document with the job's title, the geometry
    // of its page, draw, end. A busy printer or an error gives the job's
    // message and false; an open job is aborted. The printer's choice is the
    // program's again afterwards.
    bool RunJob(const TJob& job, const std::function<bool()>& prepare, const std::function<void(TCanvas&)>& draw);

    const TScoreFormGeometry& Geometry() const { return fGeometry; }
    // A form whose bands differ from the common ones sets its own in its draw.
    void SetGeometry(const TScoreFormGeometry& geometry) { fGeometry = geometry; }
    // Loads the shooter into the facade unless it holds him already
    // (licences compared in key form); false when there is no such shooter.
    static bool LoadShooter(TSchutter& s, const QString& Licentie, const QString& Discipline);
    // Loads the shooter and the totals row of his team into the facade's
    // TotKorps; false when he is in no team or the team has no row.
    static bool LoadTeamRow(TSchutter& s, const QString& Licentie, const QString& Discipline);
    // The score-form options of the current match (defaults without a match).
    static const TScoreFormulierOptions& Options();

    // The form's font at its own size (bold or not); answers its height.
    int UseFormFont(TCanvas& canvas, bool bold) const;
    // The form's font with a cell height; answers that height.
    int UseFormFontHeight(TCanvas& canvas, int height, bool bold = false) const;
    static void TextRight(TCanvas& canvas, int right, int y, const QString& text);
    // Today's date, two blanks and the time, in the form's formats.
    QString DateTimeText() const;

    // The two header lines (the form's own top text, then the common one).
    void DrawHeader(TCanvas& canvas, const QString& topText) const;
    // Labels from x, a colon after the widest shown label and the width of
    // "88", values one "8" further; line k at y1 + (k - 1) pitch, in the
    // form's font. Answers the x of the values.
    int DrawLabelColumn(TCanvas& canvas, int x, int y1, int pitch, const std::vector<TFormLine>& lines) const;
    // The picture of the options right-aligned in the picture strip, its
    // aspect ratio kept; a missing file is skipped, an unreadable one or one
    // without height is skipped with a message.
    void DrawDesignImage(TCanvas& canvas) const;
    // The team block of the facade's TotKorps from `top`: club, code,
    // discipline, class and number, the date and time on its first line.
    void DrawTeamBlock(TCanvas& canvas, TSchutter& s, int top) const;
    // The line above the footer and the two bottom texts.
    void DrawFooter(TCanvas& canvas) const;
    // The text box under a target picture: the shot numbers from
    // `firstNumber`, the whole value of each shot with a value (bold, of
    // height `valueHeight`), its tenths digit when `tenths`, and the
    // " totaal = " line. `values` are in tenths, negative for an empty shot.
    void DrawShotBox(TCanvas& canvas, const QRect& box, const std::vector<int>& values, int firstNumber,
                     int valueHeight, bool tenths) const;

private:
    void ChooseFormPrinter(TPrinter& printer);

    QFont fFont;
    bool fNothingToPrint = false;
    QString fSDateFormat;
    QString fLTimeFormat;
    QString fUsePrinter;
    bool fUseDefaultPrinter = false;
    TScoreFormGeometry fGeometry;
};
