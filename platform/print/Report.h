#pragma once
// The report engine: a report of bands holding labels, shapes, pictures and
// memos at positions in report pixels. Generating a report lays its bands out
// on pages (page header, title, column header, the detail bands of its
// controllers, page footer), starting a new page when a band does not fit.
// The pages are generated once and kept: the preview shows them and the
// printer prints them without generating them again.
//
// Report pixels are 96 to the inch, on screen, printer and PDF alike, so an
// A4 page is 794 x 1123 report pixels (portrait) and a layout drawn in them
// lies on the page as designed at any resolution.

#include "platform/print/Canvas.h"

#include <QImage>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TPrinter;
class TReport;

constexpr int kReportDpi = 96;

enum class TReportAlignment { Left, Right, Center };

// A font of a report: a family as the old layouts name it, a pixel size and
// a style. The pixel size is the character height in report pixels (96 to
// the inch), as the layouts give their fonts: 13 pixels is 9.75 points. It
// is never the height of the whole character cell (which adds the internal
// leading), in every report alike.
struct TReportFont {
    QString name = QStringLiteral("Arial");
    int pixels = 13;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TColor color = clBlack;
};

// Arial at a character height in report pixels: the font the layouts use.
inline TReportFont Arial(int pixels, bool bold = false, bool italic = false) {
    return TReportFont{QStringLiteral("Arial"), pixels, bold, italic};
}


class TReportComponent {
public:
    TReportComponent(const QString& name, const QRect& geometry) : fName(name), fGeometry(geometry) {}
    virtual ~TReportComponent() = default;

    QString Name() const { return fName; }
    QRect Geometry() const { return fGeometry; }
    void SetGeometry(const QRect& geometry) { fGeometry = geometry; }
    int Left() const { return fGeometry.left(); }
    int Top() const { return fGeometry.top(); }
    int Width() const { return fGeometry.width(); }
    int Height() const { return fGeometry.height(); }
    void SetLeft(int left) { fGeometry.moveLeft(left); }
    void SetTop(int top) { fGeometry.moveTop(top); }
    void SetWidth(int width) { fGeometry.setWidth(width); }
    void SetHeight(int height) { fGeometry.setHeight(height); }
    // A disabled component is not printed.
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool enabled) { fEnabled = enabled; }

    // Draws the component with its band's top left corner at origin.
    virtual void Print(TCanvas& canvas, const QPoint& origin, const TReport& report) const = 0;

private:
    QString fName;
    QRect fGeometry;
    bool fEnabled = true;
};

// A line of text, aligned in the component's width.
class TReportLabel : public TReportComponent {
public:
    TReportLabel(const QString& name, const QRect& geometry, const QString& caption, const TReportFont& font)
        : TReportComponent(name, geometry), fCaption(caption), fFont(font) {}
    QString Caption() const { return fCaption; }
    void SetCaption(const QString& caption) { fCaption = caption; }
    TReportFont& Font() { return fFont; }
    const TReportFont& Font() const { return fFont; }
    TReportAlignment Alignment() const { return fAlignment; }
    void SetAlignment(TReportAlignment alignment) { fAlignment = alignment; }
    // A label of fixed width prints only what fits in it, so a long value
    // never runs into the next column; a value cut short ends in "...".
    bool CutOff() const { return fCutOff; }
    void SetCutOff(bool cutOff) { fCutOff = cutOff; }
    // The text printed (the caption; system data put theirs in).
    virtual QString Text(const TReport& report) const;
    // What a text measures in the label's font, in report pixels.
    int TextWidth(const QString& text) const;
    void Print(TCanvas& canvas, const QPoint& origin, const TReport& report) const override;

private:
    QString fCaption;
    TReportFont fFont;
    TReportAlignment fAlignment = TReportAlignment::Left;
    bool fCutOff = false;
};

// A label whose text the report supplies while it prints: the caption
// followed by the page number, or the report's title.
class TReportSysData : public TReportLabel {
public:
    enum class Kind { PageNumber, Title };
    TReportSysData(const QString& name, const QRect& geometry, Kind kind, const TReportFont& font)
        : TReportLabel(name, geometry, QString(), font), fKind(kind) {}
    QString Text(const TReport& report) const override;

private:
    Kind fKind;
};

// Lines of text from the top of the component, cut off at its box.
class TReportMemo : public TReportComponent {
public:
    TReportMemo(const QString& name, const QRect& geometry, const TReportFont& font)
        : TReportComponent(name, geometry), fFont(font) {}
    QStringList& Lines() { return fLines; }
    const QStringList& Lines() const { return fLines; }
    void SetLines(const QStringList& lines) { fLines = lines; }
    TReportFont& Font() { return fFont; }
    void Print(TCanvas& canvas, const QPoint& origin, const TReport& report) const override;

private:
    QStringList fLines;
    TReportFont fFont;
};

class TReportShape : public TReportComponent {
public:
    enum class Kind { Rectangle, HorizontalLine, VerticalLine, Ellipse };
    TReportShape(const QString& name, const QRect& geometry, Kind kind)
        : TReportComponent(name, geometry), fKind(kind) {}
    Kind ShapeKind() const { return fKind; }
    int PenWidth() const { return fPenWidth; }
    void SetPenWidth(int width) { fPenWidth = width; }
    TColor PenColor() const { return fPenColor; }
    void SetPenColor(TColor color) { fPenColor = color; }
    // clNone leaves the inside as it is.
    TColor BrushColor() const { return fBrushColor; }
    void SetBrushColor(TColor color) { fBrushColor = color; }
    void Print(TCanvas& canvas, const QPoint& origin, const TReport& report) const override;

private:
    Kind fKind;
    int fPenWidth = 1;
    TColor fPenColor = clBlack;
    TColor fBrushColor = clNone;
};

// A picture stretched into the component's box.
class TReportImage : public TReportComponent {
public:
    TReportImage(const QString& name, const QRect& geometry) : TReportComponent(name, geometry) {}
    const QImage& Picture() const { return fPicture; }
    void SetPicture(const QImage& picture) { fPicture = picture; }
    void Print(TCanvas& canvas, const QPoint& origin, const TReport& report) const override;

private:
    QImage fPicture;
};

class TReportBand {
public:
    enum class Type { Title, PageHeader, ColumnHeader, Detail, Child, PageFooter, Summary };
    TReportBand(const QString& name, Type type, int height) : fName(name), fType(type), fHeight(height) {}

    QString Name() const { return fName; }
    Type BandType() const { return fType; }
    int Height() const { return fHeight; }
    void SetHeight(int height) { fHeight = height; }
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool enabled) { fEnabled = enabled; }

    // Components, owned by the band, printed in the order they were added.
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* result = component.get();
        fComponents.push_back(std::move(component));
        return result;
    }
    // The component of that name; nullptr when none.
    TReportComponent* Find(const QString& name) const;
    template <class T>
    T* Find(const QString& name) const { return dynamic_cast<T*>(Find(name)); }
    const std::vector<std::unique_ptr<TReportComponent>>& Components() const { return fComponents; }

    // The band printed right after this one whenever this one prints.
    TReportBand* ChildBand() const { return fChild.get(); }
    TReportBand* AddChildBand(const QString& name, int height);

    // Called before the band prints; setting print to false leaves it out
    // (with its child band). The hook may also start a new page.
    std::function<void(TReportBand& band, bool& print)> BeforePrint;
    std::function<void(TReportBand& band)> AfterPrint;

private:
    QString fName;
    Type fType;
    int fHeight;
    bool fEnabled = true;
    std::vector<std::unique_ptr<TReportComponent>> fComponents;
    std::unique_ptr<TReportBand> fChild;
};

// Prints its detail bands and sub-details once per item: per row of a data
// set, or a number of times.
class TReportController {
public:
    explicit TReportController(const QString& name) : fName(name) {}
    QString Name() const { return fName; }
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool enabled) { fEnabled = enabled; }

    // A fixed number of items (the default, with 0 items, prints nothing).
    void SetItemCount(int count);
    int ItemCount() const { return fItemCount; }
    // The rows of a data set (anything with First, Eof and Next).
    template <class DataSet>
    void SetDataSet(DataSet* dataSet)
    {
        SetRows([dataSet] { dataSet->First(); }, [dataSet] { return dataSet->Eof(); },
                [dataSet] { dataSet->Next(); });
    }
    void SetRows(std::function<void()> first, std::function<bool()> eof, std::function<void()> next);

    // The detail bands and sub-details, in the order they print per item.
    TReportBand* AddDetailBand(const QString& name, int height);
    TReportController* AddSubDetail(const QString& name);
    TReportBand* FindBand(const QString& name) const;

    // Called before the bands of an item print, with its index from 0.
    std::function<void(int item)> BeforeItem;

private:
    friend class TReport;
    struct Entry {
        std::unique_ptr<TReportBand> band;
        std::unique_ptr<TReportController> sub;
    };
    QString fName;
    bool fEnabled = true;
    int fItemCount = 0;
    bool fRowsSet = false;
    std::function<void()> fFirst;
    std::function<bool()> fEof;
    std::function<void()> fNext;
    std::vector<Entry> fEntries;
};

class TReport {
public:
    TReport();
    ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    QString Title() const { return fTitle; }
    void SetTitle(const QString& title) { fTitle = title; }
    // A4 in report pixels, turned with the orientation.
    QPageLayout::Orientation Orientation() const { return fOrientation; }
    void SetOrientation(QPageLayout::Orientation orientation) { fOrientation = orientation; }
    int PageWidth() const;
    int PageHeight() const;
    // Margins in report pixels (default 38, about 10 mm).
    QMargins Margins() const { return fMargins; }
    void SetMargins(const QMargins& margins) { fMargins = margins; }
    // The font new components take.
    const TReportFont& Font() const { return fFont; }
    void SetFont(const TReportFont& font) { fFont = font; }

    // The bands outside the detail (one of each type; asking again gives the same band).
    TReportBand* AddBand(TReportBand::Type type, const QString& name, int height);
    TReportBand* Band(TReportBand::Type type) const;
    // The main detail: its controller prints the detail bands.
    TReportController& Detail() { return fDetail; }
    // The band or component of that name anywhere in the report; nullptr when none.
    TReportBand* FindBand(const QString& name) const;
    TReportComponent* FindComponent(const QString& name) const;

    // Called at the start of every generation, before the first band.
    std::function<void(TReport&)> BeforePrint;

    // Generates the pages (again): onPage is told of every finished page with its number.
    void Prepare(const std::function<void(int page)>& onPage = {});
    bool Prepared() const { return fPrepared; }
    const TCanvasRecording& Pages() const { return fPages; }
    int PageCount() const { return fPages.PageCount(); }

    // While generating: the page being filled (from 1), the next band's top,
    // the room left above the page footer; NewPage ends the page and starts another.
    int PageNumber() const { return fPageNumber; }
    int CurrentY() const { return fY; }
    int SpaceLeft() const;
    void NewPage();

    // Prints the generated pages (generating them when that has not been
    // done): all, or fromPage..toPage (from 1). The printer's title,
    // orientation and other choices are back as they were afterwards; a
    // failed job is aborted and the error passed on.
    void Print(TPrinter& printer, int fromPage = 0, int toPage = 0);
    // A page drawn on an image of that resolution.
    QImage RenderPage(int index, int dpi) const;

private:
    int BottomLimit() const;
    void StartPage();
    void FinishPage();
    void PrintBand(TReportBand* band);
    void DrawBand(const TReportBand& band, int top);
    void RunController(TReportController& controller);
    void ForEachBand(const std::function<bool(TReportBand&)>& visit) const;

    QString fTitle;
    QPageLayout::Orientation fOrientation = QPageLayout::Portrait;
    QMargins fMargins{38, 38, 38, 38};
    TReportFont fFont;
    std::vector<std::unique_ptr<TReportBand>> fBands;
    TReportController fDetail{QStringLiteral("Detail")};

    TCanvasRecording fPages;
    TCanvas fCanvas;
    bool fPrepared = false;
    bool fGenerating = false;
    int fPageNumber = 0;
    int fY = 0;
    bool fPageOpen = false;
    std::function<void(int)> fOnPage;
};

// The foot of every page of a list: `stamp` (the date and time it was made)
// at the right, "Pagina n" in the middle.
void AddPageFooter(TReport& report, const QString& bandName, int width, const QString& stamp);
