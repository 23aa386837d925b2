#pragma once
// A full-screen scoreboard: a grid of text cells between an optional header
// and footer band, over a background colour or picture, with one-pixel text
// shadows, shown page by page and alternating with commercial pictures. It
// knows nothing of shooting: its owner gives the text of every cell and says
// whether another row follows, through events. A 10 ms timer steps it; each
// page is laid out once and drawn once into a back buffer, and painting only
// copies that buffer.
//
// The geometry of a page is the plain functions below, so it is worked out
// the same way with or without a screen.

#include "platform/rtl/Graphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class QPainter;
class QTimer;

enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum class TPicturePosition { ppUpperLeft, ppUpperRight, ppLowerRight, ppLowerLeft, ppCenter, ppStretched };
enum class TScorebordDisplayMode { dmCommercial, dmScores };
enum class TScorebordItemKind { Header = 0, Cell = 1, Footer = 2 };

using TNotifyEvent = std::function<void()>;

// The font of a cell or band; Height in pixels (the layout sets it).
struct TScorebordFont {
    QString Name = QStringLiteral("Arial");
    TColor Color = 0;
    int Height = 0;
    bool Bold = false;
    bool operator==(const TScorebordFont&) const = default;
    QFont ToQFont() const;
};

// Which one-pixel copies of a text are drawn under it, in which colour.
class TShadowOptions {
public:
    bool Enabled() const { return fEnabled; }
    TColor Color() const { return fColor; }
    bool Left() const { return fLeft; }
    bool UpperLeft() const { return fUpperLeft; }
    bool Top() const { return fTop; }
    bool UpperRight() const { return fUpperRight; }
    bool Right() const { return fRight; }
    bool LowerRight() const { return fLowerRight; }
    bool Bottom() const { return fBottom; }
    bool LowerLeft() const { return fLowerLeft; }
    void SetEnabled(bool v) { Set(fEnabled, v); }
    void SetColor(TColor v) { Set(fColor, v); }
    void SetLeft(bool v) { Set(fLeft, v); }
    void SetUpperLeft(bool v) { Set(fUpperLeft, v); }
    void SetTop(bool v) { Set(fTop, v); }
    void SetUpperRight(bool v) { Set(fUpperRight, v); }
    void SetRight(bool v) { Set(fRight, v); }
    void SetLowerRight(bool v) { Set(fLowerRight, v); }
    void SetBottom(bool v) { Set(fBottom, v); }
    void SetLowerLeft(bool v) { Set(fLowerLeft, v); }
    bool Modified() const { return fModified; }
    // Every value except OnChange.
    void Assign(const TShadowOptions& source);
    // The offsets of the copies that are switched on, in drawing order.
    std::vector<QPoint> Offsets() const;

    TNotifyEvent OnChange;

private:
    template <class T> void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        fModified = true;
        if (OnChange) OnChange();
    }
    bool fEnabled = true;
    TColor fColor = 0;
    bool fLeft = false, fUpperLeft = false, fTop = false, fUpperRight = false;
    bool fRight = true, fLowerRight = true, fBottom = true, fLowerLeft = false;
    bool fModified = false;
};

// A percentage 1..100; anything else is refused with a warning box and the
// old value stays. True when the value was taken.
bool AcceptPercentage(double value, const QString& warning);

class TScorebordColumn {
public:
    explicit TScorebordColumn(int index = 0);
    TAlignment Alignment() const { return fAlignment; }
    void SetAlignment(TAlignment v) { Set(fAlignment, v); }
    QString DesignText() const { return fDesignText; }
    void SetDesignText(const QString& v) { Set(fDesignText, v); }
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool v) { Set(fEnabled, v); }
    const TScorebordFont& Font() const { return fFont; }
    void SetFont(const TScorebordFont& v) { Set(fFont, v); }
    double Height() const { return fHeight; }
    void SetHeight(double v);
    TShadowOptions& Shadow() { return fShadow; }
    const TShadowOptions& Shadow() const { return fShadow; }
    QString Title() const { return fTitle; }
    void SetTitle(const QString& v) { Set(fTitle, v); }
    bool TitleVisible() const { return fTitleVisible; }
    void SetTitleVisible(bool v) { Set(fTitleVisible, v); }
    double Width() const { return fWidth; }
    void SetWidth(double v);
    bool Modified() const { return fModified; }
    void Assign(const TScorebordColumn& source);

    TNotifyEvent OnChange;

private:
    template <class T> void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    void Changed();
    TAlignment fAlignment = taLeftJustify;
    QString fDesignText;
    bool fEnabled = true;
    TScorebordFont fFont;
    double fHeight = 70;
    TShadowOptions fShadow;
    QString fTitle;
    bool fTitleVisible = true;
    double fWidth = 10;
    bool fModified = false;
};

// An owned collection whose items' changes reach the owner's OnChange.
template <class Item>
class TScorebordCollection {
public:
    Item& Add() {
        fItems.push_back(std::make_unique<Item>(int(fItems.size())));
        fItems.back()->OnChange = [this] { if (OnChange) OnChange(); };
        if (OnChange) OnChange();
        return *fItems.back();
    }
    void Clear() {
        fItems.clear();
        if (OnChange) OnChange();
    }
    int Count() const { return int(fItems.size()); }
    Item& operator[](int i) { return *fItems.at(size_t(i)); }
    const Item& operator[](int i) const { return *fItems.at(size_t(i)); }
    void Assign(const TScorebordCollection& source) {
        fItems.clear();
        for (const auto& item : source.fItems) Add().Assign(*item);
    }
    TNotifyEvent OnChange;

private:
    std::vector<std::unique_ptr<Item>> fItems;
};
using TScorebordColumns = TScorebordCollection<TScorebordColumn>;

using TScorebordBandGetText = std::function<void(QString& text)>;

class TScorebordBand {
public:
    TScorebordBand();
    TAlignment Alignment() const { return fAlignment; }
    void SetAlignment(TAlignment v) { Set(fAlignment, v); }
    QString Caption() const { return fCaption; }
    void SetCaption(const QString& v) { Set(fCaption, v); }
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool v) { Set(fEnabled, v); }
    const TScorebordFont& Font() const { return fFont; }
    void SetFont(const TScorebordFont& v) { Set(fFont, v); }
    double FontHeight() const { return fFontHeight; }
    void SetFontHeight(double v) { Set(fFontHeight, v); }
    double Height() const { return fHeight; }
    void SetHeight(double v);
    TShadowOptions& Shadow() { return fShadow; }
    const TShadowOptions& Shadow() const { return fShadow; }
    // Alignment, Caption, Enabled, Font and Shadow (not the two heights).
    void Assign(const TScorebordBand& source);

    TNotifyEvent OnChange;
    TScorebordBandGetText OnGetText;

private:
    template <class T> void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        if (OnChange) OnChange();
    }
    TAlignment fAlignment = taCenter;
    QString fCaption;
    bool fEnabled = true;
    TScorebordFont fFont;
    double fFontHeight = 75;
    double fHeight = 7;
    TShadowOptions fShadow;
};

class TScorebordBackground {
public:
    explicit TScorebordBackground(int index = 0);
    TColor Color() const { return fColor; }
    void SetColor(TColor v) { Set(fColor, v); }
    int Delay() const { return fDelay; }
    void SetDelay(int v) { Set(fDelay, v); }
    const QImage& Picture() const { return fPicture; }
    void SetPicture(const QImage& v) { fPicture = v; }
    TPicturePosition PicturePos() const { return fPicturePos; }
    void SetPicturePos(TPicturePosition v) { Set(fPicturePos, v); }
    // Color, Picture and PicturePos (not Delay).
    void Assign(const TScorebordBackground& source);

    TNotifyEvent OnChange;

private:
    template <class T> void Set(T& field, T value) {
        if (field == value) return;
        field = value;
        if (OnChange) OnChange();
    }
    TColor fColor = 0x800000;
    int fDelay = 6000;
    QImage fPicture;
    TPicturePosition fPicturePos = TPicturePosition::ppUpperLeft;
};
using TScorebordBackgrounds = TScorebordCollection<TScorebordBackground>;

// One laid-out text of the page.
struct TScorebordItem {
    TAlignment Alignment = taLeftJustify;
    QString Text;
    TScorebordFont Font;
    TShadowOptions Shadow;
    int Row = 0;
    int Col = 0;
    TScorebordItemKind Kind = TScorebordItemKind::Cell;
    QRect Rect{0, 0, 100, 100};

    int Left() const { return Rect.left(); }
    int Top() const { return Rect.top(); }
    int Width() const { return Rect.width(); }
    int Height() const { return Rect.height(); }
    // Moves the item, keeping its size.
    void SetLeft(int v) { Rect.moveLeft(v); }
    void SetTop(int v) { Rect.moveTop(v); }
    // Move the right or bottom edge.
    void SetWidth(int v) { Rect.setWidth(v); }
    void SetHeight(int v) { Rect.setHeight(v); }
};
using TScorebordItems = std::vector<TScorebordItem>;

// ------------------------------------------------------------ geometry
// A band's height in pixels on a board of height H.
int BandPixels(int H, double heightPercent);
// The height the rows share: H less the enabled bands; at least 1.
int RowsHeight(int H, const TScorebordBand& header, const TScorebordBand& footer);
// A band's text box at y: its top and height (centred in the band).
QRect BandTextBox(int y, int W, int H, double heightPercent, double fontHeightPercent);
// A cell of a column at (x, rowTop): width, height Trunc(rows / maxRows)
// and the font height of the column's Height percent.
struct TCellGeometry {
    QRect Rect;
    int FontHeight = 0;
};
TCellGeometry CellGeometry(int x, int rowTop, int W, int rowsHeight, int maxRows, double widthPercent,
                           double heightPercent);
// Where a picture of size `picture` stands on a board of `board`.
QRect PicturePlace(TPicturePosition position, QSize picture, QSize board);
// The font height that fits `text` into `width`: one proportional step,
// then pixel by pixel, never below 2.
int FitTextHeight(const QFont& font, const QString& text, int width);

// ------------------------------------------------------------ the board
class TScorebord : public QWidget {
    Q_OBJECT
public:
    explicit TScorebord(QWidget* parent = nullptr);
    ~TScorebord() override;

    bool Active() const { return fActive; }
    void SetActive(bool value);
    TScorebordColumns& Columns() { return fColumns; }
    TScorebordBand& Header() { return fHeader; }
    TScorebordBand& Footer() { return fFooter; }
    int MaxRows() const { return fMaxRows; }
    // 1..1000; any other value is ignored.
    void SetMaxRows(int value);
    TScorebordDisplayMode DisplayMode() const { return fDisplayMode; }
    void SetDisplayMode(TScorebordDisplayMode value);
    TScorebordBackground& Background() { return fBackground; }
    TScorebordBackgrounds& Commercials() { return fCommercials; }
    int Commercial() const { return fCommercial; }
    void SetCommercial(int value);
    int RowDelay() const { return fRowDelay; }
    void SetRowDelay(int value) { fRowDelay = value; }

    std::function<void()> OnBeforeRender;
    std::function<void()> OnAfterRender;
    std::function<void(int row, bool& continueRows)> OnRowBegin;
    std::function<void(int row, bool& continueRows)> OnRowEnd;
    std::function<void(int col, int row, QString& text)> OnGetColumnText;
    std::function<void(int col, int row, TScorebordItem& item)> OnDrawItem;
    std::function<void(TScorebordItem& item, QPainter& canvas, bool& drawDefault)> OnAdvancedDrawItem;

    // Lays the page out again and repaints (every property change).
    virtual void Changed();
    virtual void Render();
    virtual void BuildItems();
    virtual void Step();
    // The next tick steps at once.
    virtual void NextPage();

    // Changes between these do not lay the page out; EndUpdate does once
    // when something changed.
    void BeginUpdate();
    void EndUpdate();

    const TScorebordItems& Items() const { return fItems; }
    const QImage& Buffer() const { return fBuffer; }
    // The number of the last row laid out.
    int LastRow() const { return fRow; }
    // When the next page is due (tick count).
    qint64 NextStepAt() const { return fNextStep; }
    // What the timer does every 10 ms.
    void TimerTick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutBand(TScorebordBand& band, TScorebordItemKind kind, int& y, int W, int H);
    void LayoutCell(TScorebordColumn& column, int rowTop, int& x, int& y, int W, int rowsHeight);
    void DrawItem(QPainter& p, TScorebordItem& item);
    // A font of the page with its metrics.
    struct TFace {
        QFont font;
        QFontMetrics metrics;
    };
    const TFace& Face(const QFont& font);
    void Failed(const QString& message);

    bool fActive = false;
    TScorebordColumns fColumns;
    TScorebordBand fHeader;
    TScorebordBand fFooter;
    int fMaxRows = 25;
    TScorebordDisplayMode fDisplayMode = TScorebordDisplayMode::dmScores;
    TScorebordBackground fBackground;
    TScorebordBackgrounds fCommercials;
    int fCommercial = 0;
    int fRowDelay = 750;

    QImage fBuffer;
    TScorebordBackground fCurrentBackground;
    TScorebordItems fItems;
    // the fonts of the page being drawn, by family, pixel height and weight
    std::map<std::tuple<QString, int, bool>, TFace> fFaces;
    QTimer* fTimer = nullptr;
    qint64 fNextStep = 0;
    bool fForceStep = false;
    bool fFirstStep = true;
    bool fBuilding = false;
    int fRow = 0;
    int fCol = 0;
    int fUpdating = 0;
    bool fChangedWhileUpdating = false;
    QString fShownError;
};
