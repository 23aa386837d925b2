/*
 * Shows a board that alternates a page of scores with commercials. A timer calls Step, which picks
 * the page, has BuildItems turn bands, rows and columns into a list of positioned items, and has
 * Render draw these into fBuffer; painting only copies that buffer. The texts come from handlers
 * called during the layout, which may also change a cell before the next one is placed. Changed
 * settings arrive through OnChange in Changed, which lays the items out again, or waits for the
 * last EndUpdate.
 */
#include "monitor/unit_Scorebord.h"

#include "platform/interact/Dialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TickCount.h"
#include "platform/ui/ShapedLine.h"

#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

int Trunc(double v) { return int(std::trunc(v)); }

const QString kColumnWarning = QStringLiteral("Value must be between 1 and 100 !");
const QString kBandWarning = QStringLiteral("Value must be between 1 and 100 (percent %) !");

// The smallest text the board draws.
constexpr int kMinFontHeight = 2;

} // namespace

// Height is in pixels. QFont takes no pixel size of 0 or less, hence the floor of 1; the colour is
// not part of a QFont and is set on the pen in DrawItem.
QFont TScorebordFont::ToQFont() const {
    QFont font(Name);
    font.setPixelSize(std::max(1, Height));
    font.setBold(Bold);
    return font;
}

// ------------------------------------------------------------ parts

void TShadowOptions::Assign(const TShadowOptions& source) {
    // The handler belongs to the owner of this shadow. Copied along with the rest, it would report
    // later changes to the owner of the source. OnChange is not fired here; the column and band
    // that call this do so themselves.
    const TNotifyEvent keep = OnChange;
    *this = source;
    OnChange = keep;
}

// One pixel offset per side switched on, clockwise from the left, with y pointing down. DrawItem
// draws the text once more at each of them.
std::vector<QPoint> TShadowOptions::Offsets() const {
    std::vector<QPoint> out;
    const std::pair<bool, QPoint> all[] = {
        {fLeft, {-1, 0}},  {fUpperLeft, {-1, -1}}, {fTop, {0, -1}},   {fUpperRight, {1, -1}},
        {fRight, {1, 0}},  {fLowerRight, {1, 1}},  {fBottom, {0, 1}}, {fLowerLeft, {-1, 1}},
    };
    for (const auto& [on, offset] : all)
        if (on) out.push_back(offset);
    return out;
}

// Both ends count: 1 and 100 pass, 0.5 does not. The refusal shows a message, and the setters then
// keep the old value.
bool AcceptPercentage(double value, const QString& warning) {
    if (value >= 1 && value <= 100) return true;
    MessageDlg(QStringLiteral("Warning"), warning, MsgIcon::Warning);
    return false;
}

TScorebordColumn::TScorebordColumn(int index)
    : fDesignText(QStringLiteral("Col[%1]").arg(index)) {
    // The handler captures this column, which is why Assign copies a shadow through its own Assign
    // and not as a plain value.
    fShadow.OnChange = [this] { Changed(); };
}

void TScorebordColumn::Changed() {
    fModified = true;
    if (OnChange) OnChange();
}

// An equal value returns first, so setting the same height again neither warns nor causes a new
// layout.
void TScorebordColumn::SetHeight(double v) {
    if (v == fHeight || !AcceptPercentage(v, kColumnWarning)) return;
    fHeight = v;
    Changed();
}

void TScorebordColumn::SetWidth(double v) {
    if (v == fWidth || !AcceptPercentage(v, kColumnWarning)) return;
    fWidth = v;
    Changed();
}

// Copies the fields directly, so there are no percentage checks and just one notification at the
// end. OnChange is taken over as well, so that notification goes to the listener of the source.
void TScorebordColumn::Assign(const TScorebordColumn& source) {
    fAlignment = source.fAlignment;
    fDesignText = source.fDesignText;
    fEnabled = source.fEnabled;
    fFont = source.fFont;
    fHeight = source.fHeight;
    fShadow.Assign(source.fShadow);
    fTitle = source.fTitle;
    fTitleVisible = source.fTitleVisible;
    fWidth = source.fWidth;
    OnChange = source.OnChange;
    Changed();
}

TScorebordBand::TScorebordBand() {
    fFont.Color = 0xC0C0C0;
    fShadow.OnChange = [this] { if (OnChange) OnChange(); };
}

void TScorebordBand::SetHeight(double v) {
    if (v == fHeight || !AcceptPercentage(v, kBandWarning)) return;
    fHeight = v;
    if (OnChange) OnChange();
}

// The band keeps its own height and handlers.
void TScorebordBand::Assign(const TScorebordBand& source) {
    fAlignment = source.fAlignment;
    fCaption = source.fCaption;
    fEnabled = source.fEnabled;
    fFont = source.fFont;
    fShadow.Assign(source.fShadow);
    if (OnChange) OnChange();
}

TScorebordBackground::TScorebordBackground(int) {}

// Takes over only what is drawn: colour, picture and its place. The delay stays, and Step reads it
// from the original background or commercial.
void TScorebordBackground::Assign(const TScorebordBackground& source) {
    fColor = source.fColor;
    fPicture = source.fPicture;
    fPicturePos = source.fPicturePos;
    if (OnChange) OnChange();
}

// ------------------------------------------------------------ geometry

int BandPixels(int H, double heightPercent) { return Trunc(H * heightPercent / 100.0); }

// With H = 1000, a header of 10 and a footer of 5 percent leave 850. A disabled band takes no
// room, and the floor of 1 keeps a height to divide when the bands fill the board.
int RowsHeight(int H, const TScorebordBand& header, const TScorebordBand& footer) {
    int r = H;
    if (header.Enabled()) r -= BandPixels(H, header.Height());
    if (footer.Enabled()) r -= BandPixels(H, footer.Height());
    return std::max(1, r);
}

// The box is as high as the text and centred in its band: H = 1000, a band of 10 and a font of 80
// percent give a height of 80, placed (100 - 80) / 2 = 10 pixels down.
QRect BandTextBox(int y, int W, int H, double heightPercent, double fontHeightPercent) {
    const int height = Trunc(H * heightPercent * fontHeightPercent / 10000.0);
    const int down = Trunc((H * heightPercent / 100.0 - height) / 2.0);
    return QRect(0, y + down, W, height);
}

// heightPercent scales the text, not the row: 850 pixels over 20 rows give 42.5, so a cell is 42
// high, and at 50 percent its font is 21.
TCellGeometry CellGeometry(int x, int rowTop, int W, int rowsHeight, int maxRows, double widthPercent,
                           double heightPercent) {
    const double r = double(rowsHeight) / std::max(1, maxRows);
    TCellGeometry g;
    g.Rect = QRect(x, rowTop, Trunc(W * widthPercent / 100.0), Trunc(r));
    g.FontHeight = Trunc(r * heightPercent / 100.0);
    return g;
}

QRect PicturePlace(TPicturePosition position, QSize picture, QSize board) {
    const int W = board.width(), H = board.height(), w = picture.width(), h = picture.height();
    switch (position) {
    case TPicturePosition::ppUpperLeft: return {0, 0, w, h};
    case TPicturePosition::ppUpperRight: return {W - w, 0, w, h};
    case TPicturePosition::ppLowerRight: return {W - w, H - h, w, h};
    case TPicturePosition::ppLowerLeft: return {0, H - h, w, h};
    // A picture larger than the board gets a negative corner and is cut evenly on both sides: 300
    // wide on 100 starts at -100.
    case TPicturePosition::ppCenter: return {(W - w) / 2, (H - h) / 2, w, h};
    case TPicturePosition::ppStretched: return {0, 0, W, H};
    }
    return {0, 0, w, h};
}

// Text of 200 pixels at height 40 in a width of 100 first drops to 20. Glyph widths do not scale
// exactly with the size, so the loop takes off what is still too much. At kMinFontHeight it stops,
// even if the text is still too wide.
int FitTextHeight(const QFont& font, const QString& text, int width) {
    QFont f = font;
    int height = std::max(kMinFontHeight, std::abs(f.pixelSize()));
    f.setPixelSize(height);
    const int textWidth = QFontMetrics(f).horizontalAdvance(text);
    if (textWidth <= width || textWidth <= 0) return height;
    // one proportional step, then pixel by pixel
    height = std::max(kMinFontHeight, Trunc(height / (double(textWidth) / std::max(1, width))));
    f.setPixelSize(height);
    while (QFontMetrics(f).horizontalAdvance(text) > width && height > kMinFontHeight) {
        --height;
        f.setPixelSize(height);
    }
    return height;
}

// ------------------------------------------------------------ the board

TScorebord::TScorebord(QWidget* parent) : QWidget(parent) {
    // Qt no longer erases the background, so paintEvent has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 100);
    const TNotifyEvent changed = [this] { Changed(); };
    fColumns.OnChange = changed;
    fHeader.OnChange = changed;
    fFooter.OnChange = changed;
    fBackground.OnChange = changed;
    fCommercials.OnChange = changed;
    fTimer = new QTimer(this);
    fTimer->setInterval(10);
    connect(fTimer, &QTimer::timeout, this, &TScorebord::TimerTick);
    fTimer->start();
}

TScorebord::~TScorebord() = default;

void TScorebord::SetActive(bool value) {
    // Only the change from off to on counts as a first step: Step then shows the current page
    // instead of turning to the next.
    if (value && !fActive) fFirstStep = true;
    fActive = value;
}

// Values outside 1 to 1000 are ignored without a message.
void TScorebord::SetMaxRows(int value) {
    if (value == fMaxRows || value < 1 || value > 1000) return;
    fMaxRows = value;
    Changed();
}

void TScorebord::SetDisplayMode(TScorebordDisplayMode value) {
    if (value == fDisplayMode) return;
    fDisplayMode = value;
    Changed();
}

// Commercials are numbered from 1. BuildItems shows a number out of range as an empty black page;
// Step brings it back to 1.
void TScorebord::SetCommercial(int value) {
    if (value == fCommercial) return;
    fCommercial = value;
    Changed();
}

void TScorebord::BeginUpdate() { ++fUpdating; }

// Pairs may be nested: only the outermost EndUpdate lays out, once, and only if something changed.
// A call without a matching BeginUpdate does nothing.
void TScorebord::EndUpdate() {
    if (fUpdating > 0 && --fUpdating == 0 && fChangedWhileUpdating) {
        fChangedWhileUpdating = false;
        Changed();
    }
}

void TScorebord::Changed() {
    if (fUpdating > 0) {
        fChangedWhileUpdating = true;
        return;
    }
    BuildItems();
    update();
}

// The page turns at the next timer tick, not here, and only while the board is active.
void TScorebord::NextPage() { fForceStep = true; }

void TScorebord::TimerTick() {
    // Stopped during the step, so that a handler or message that runs an event loop gets no second
    // tick inside the first.
    fTimer->stop();
    try {
        if (fActive) Step();
    } catch (...) {
        fBuilding = false;
        Failed(CurrentErrorText());
    }
    fTimer->start();
}

void TScorebord::Failed(const QString& message) {
    // A handler that keeps failing would otherwise step (and fail) again at
    // the next tick: wait a page before trying again, and tell it only once.
    fNextStep = rtl::GetTickCount64() + std::max(1000, fBackground.Delay());
    // A NextPage asked for during the failed step would otherwise skip the wait.
    fForceStep = false;
    if (message == fShownError) return;
    fShownError = message;
    MessageDlg(QStringLiteral("Fout"), message, MsgIcon::Error);
}

// The order is scores, commercial 1, scores, commercial 2 and so on. The number already goes up
// when a commercial ends, ready for the next one; past the last it wraps to 1. Without commercials
// every page shows scores.
void TScorebord::Step() {
    const qint64 now = rtl::GetTickCount64();
    if ((now < fNextStep && !fForceStep) || !fActive) return;
    fForceStep = false;
    if (fFirstStep) {
        fFirstStep = false;
    } else if (fDisplayMode == TScorebordDisplayMode::dmCommercial) {
        // The fields are set directly, since the setters would each lay out the page through
        // Changed.
        fDisplayMode = TScorebordDisplayMode::dmScores;
        ++fCommercial;
    } else {
        fDisplayMode = TScorebordDisplayMode::dmCommercial;
    }
    if (fCommercials.Count() == 0) fDisplayMode = TScorebordDisplayMode::dmScores;
    if (fDisplayMode == TScorebordDisplayMode::dmCommercial && (fCommercial < 1 || fCommercial > fCommercials.Count()))
        fCommercial = 1;
    BuildItems();
    Render();
    update();
    // A page has succeeded, so the same error may be reported again if it returns.
    fShownError.clear();
    // The clock is read again, so the time spent on drawing does not shorten the page. A score
    // page stays longer with more rows: a delay of 5000, 12 rows and 200 per row make 7400 ms.
    if (fDisplayMode == TScorebordDisplayMode::dmCommercial)
        fNextStep = rtl::GetTickCount64() + fCommercials[fCommercial - 1].Delay();
    else
        fNextStep = rtl::GetTickCount64() + fBackground.Delay() + qint64(fRow) * fRowDelay;
}

void TScorebord::BuildItems() {
    // Handlers called below may change settings, which leads back here through Changed; fBuilding
    // stops that second run. The guard clears the flag also when a handler throws.
    if (!fActive || fBuilding) return;
    fBuilding = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{fBuilding};
    const int W = width(), H = height();
    int x = 0, y = 0;
    fRow = 0;
    fCol = 0;
    bool more = true;
    fItems.clear();
    // OnBeforeRender and OnAfterRender enclose this layout, not the drawing in Render. The page
    // and the columns are read after this call, so what it changes there counts at once.
    if (OnBeforeRender) OnBeforeRender();
    if (fDisplayMode == TScorebordDisplayMode::dmCommercial) {
        if (fCommercial >= 1 && fCommercial <= fCommercials.Count()) {
            fCurrentBackground.Assign(fCommercials[fCommercial - 1]);
        } else {
            fCurrentBackground.SetColor(0);
            fCurrentBackground.SetPicture(QImage());
            fCurrentBackground.SetPicturePos(TPicturePosition::ppCenter);
        }
    } else {
        fCurrentBackground.Assign(fBackground);
        const int rows = RowsHeight(H, fHeader, fFooter);
        LayoutBand(fHeader, TScorebordItemKind::Header, y, W, H);
        while (more) {
            x = 0;
            ++fRow;
            // Without a handler that clears more, the rows run to fMaxRows. fRow is set back to
            // the last real row, because Step uses it for the delay.
            if (fRow > fMaxRows) {
                fRow = fMaxRows;
                break;
            }
            if (OnRowBegin) OnRowBegin(fRow, more);
            if (more) {
                // LayoutCell moves y down while the row is being filled, so the cells need the top
                // as it was at the start.
                const int rowTop = y;
                for (int c = 0; c < fColumns.Count(); ++c) {
                    fCol = c;
                    LayoutCell(fColumns[c], rowTop, x, y, W, rows);
                }
            }
            // Also called when OnRowBegin has ended the rows, and it has the last word on more.
            if (OnRowEnd) OnRowEnd(fRow, more);
        }
        x = 0;
        // The footer sits at the bottom edge, however many rows came before it.
        y = H - BandPixels(H, fFooter.Height());
        LayoutBand(fFooter, TScorebordItemKind::Footer, y, W, H);
    }
    if (OnAfterRender) OnAfterRender();
}

void TScorebord::LayoutBand(TScorebordBand& band, TScorebordItemKind kind, int& y, int W, int H) {
    if (!band.Enabled()) return;
    QString text;
    if (band.OnGetText) band.OnGetText(text);
    TScorebordItem item;
    item.Kind = kind;
    item.Text = text;
    item.Alignment = band.Alignment();
    item.Shadow.Assign(band.Shadow());
    item.Rect = BandTextBox(y, W, H, band.Height(), band.FontHeight());
    item.Font = band.Font();
    // The box was made as high as the text should be, so its height is the font height. y then
    // moves by the whole band, not by the box.
    item.Font.Height = item.Rect.height();
    fItems.push_back(item);
    y += BandPixels(H, band.Height());
}

void TScorebord::LayoutCell(TScorebordColumn& column, int rowTop, int& x, int& y, int W, int rowsHeight) {
    // A disabled column takes no width, so the columns after it move to the left.
    if (!column.Enabled()) return;
    const TCellGeometry g =
        CellGeometry(x, rowTop, W, rowsHeight, fMaxRows, column.Width(), column.Height());
    TScorebordItem item;
    item.Row = fRow;
    item.Col = fCol;
    item.Kind = TScorebordItemKind::Cell;
    item.Rect = g.Rect;
    item.Alignment = column.Alignment();
    item.Shadow.Assign(column.Shadow());
    item.Font = column.Font();
    item.Font.Height = g.FontHeight;
    // The text comes first, so OnDrawItem can style by it. x and y are taken from the item
    // afterwards, so a cell made wider shifts its neighbours, and the tallest cell of a row
    // decides where the next row starts.
    if (OnGetColumnText) OnGetColumnText(fCol, fRow, item.Text);
    if (OnDrawItem) OnDrawItem(fCol, fRow, item);
    x += item.Width();
    y = std::max(y, item.Top() + item.Height());
    fItems.push_back(item);
}

void TScorebord::Render() {
    // A QImage without width or height is null and cannot be painted on, hence at least 1 by 1.
    const QSize size(std::max(1, width()), std::max(1, height()));
    if (fBuffer.size() != size) fBuffer = QImage(size, QImage::Format_RGB32);
    QPainter p(&fBuffer);
    p.fillRect(fBuffer.rect(), ColorToQColor(fCurrentBackground.Color()));
    const QImage& picture = fCurrentBackground.Picture();
    if (!picture.isNull())
        p.drawImage(PicturePlace(fCurrentBackground.PicturePos(), picture.size(), size), picture);
    // a page draws a hundred cells in a few fonts: each made once per page
    fFaces.clear();
    for (TScorebordItem& item : fItems) DrawItem(p, item);
    fFaces.clear();
}

const TScorebord::TFace& TScorebord::Face(const QFont& font) {
    // The key holds just what ToQFont sets. An attribute added there has to be added here too, or
    // two different fonts would share one face.
    const auto key = std::make_tuple(font.family(), font.pixelSize(), font.bold());
    auto it = fFaces.find(key);
    if (it == fFaces.end()) it = fFaces.emplace(key, TFace{font, QFontMetrics(font, &fBuffer)}).first;
    return it->second;
}

void TScorebord::DrawItem(QPainter& p, TScorebordItem& item) {
    bool drawDefault = true;
    if (OnAdvancedDrawItem) OnAdvancedDrawItem(item, p, drawDefault);
    // a cell without width has no room for any text
    if (!drawDefault || item.Text.isEmpty() || item.Width() <= 0) return;
    // the text laid out once, for its shadows and itself
    const TFace* face = &Face(item.Font.ToQFont());
    TShapedLine shaped = ShapeLine(face->font, face->metrics, item.Text, &fBuffer, p.layoutDirection());
    // Too wide a text is shrunk, not cut, and laid out again, because the glyphs and the width
    // belong to the old size.
    if (shaped.width > item.Width()) {
        QFont fitted = face->font;
        fitted.setPixelSize(FitTextHeight(face->font, item.Text, item.Width()));
        face = &Face(fitted);
        shaped = ShapeLine(face->font, face->metrics, item.Text, &fBuffer, p.layoutDirection());
    }
    const int textWidth = shaped.width;
    const int th = face->metrics.height();
    // Text of 50 in a cell of 70 that starts at 100 goes to 100, to 110 when centred and to 120
    // when right-aligned.
    int x = item.Left();
    if (item.Alignment == taRightJustify) x = item.Left() + item.Width() - textWidth;
    else if (item.Alignment == taCenter) x = item.Left() + (item.Width() - textWidth) / 2;
    // The text rests on the bottom of the cell, so any spare height lies above it.
    const int y = item.Top() + item.Height() - th;
    const int baseline = y + face->metrics.ascent();
    if (!shaped.glyphs) p.setFont(face->font);
    // The shadows go first, so that the text itself lies on top of them.
    p.setPen(ColorToQColor(item.Shadow.Color()));
    for (const QPoint& offset : item.Shadow.Offsets())
        DrawShapedLine(p, shaped, item.Text, QPointF(x + offset.x(), baseline + offset.y()));
    p.setPen(ColorToQColor(item.Font.Color));
    DrawShapedLine(p, shaped, item.Text, QPointF(x, baseline));
}

void TScorebord::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Until the first Render there is no buffer, and the plain colour keeps the widget from
    // showing undefined pixels.
    if (fBuffer.isNull()) p.fillRect(rect(), ColorToQColor(fBackground.Color()));
    else p.drawImage(0, 0, fBuffer);
}

void TScorebord::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // paintEvent copies the buffer unscaled, so it has to be remade in the new size. The items
    // keep their places until the next layout.
    Render();
    update();
}
