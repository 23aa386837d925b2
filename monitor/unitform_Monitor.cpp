/*
 * Shows the open league match on a scoreboard, page after page, until Esc. The form answers the
 * board's events: a row from 2 on shows the entry at fNextItem and its end moves that index on, so
 * a page continues where the last one stopped. After the last entry Restart reads the match again
 * and begins at 0. Because a layout uses up entries, loading and resizing set fLoading, under
 * which the board gets no rows. The form also switches full screen and border, and keeps the
 * normal bounds for the next run.
 */
#include "monitor/unitform_Monitor.h"

#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_LigaControl.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "monitor/unit_Scorebord.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextWriter.h"
#include "platform/ui/FormStorage.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <array>
#include <map>
#include <cmath>

namespace {

// TColor keeps red in the lowest byte, so 0x00FFFF is yellow and the 0x600000 of SetupBoard a dark
// blue.
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kLime = 0x00FF00;
constexpr TColor kSilver = 0xC0C0C0;

struct TColumnDef {
    const char* title;
    TAlignment alignment;
    double width;
    TColor color;
};
// The order must be that of the mc column numbers, which index the board's columns and the texts
// in MonitorPageLine. Widths are percentages of the board and add up to 100; LoadLeagueMatch later
// replaces several.
const TColumnDef kColumns[mcColumnCount] = {
    {"Nr", taRightJustify, 4, kYellow},   {"Bn", taRightJustify, 4, kWhite}, {"", taLeftJustify, 1, kYellow},
    {"Naam", taLeftJustify, 27, kYellow}, {"S1", taRightJustify, 6, kLime},  {"S2", taRightJustify, 6, kLime},
    {"S3", taRightJustify, 6, kLime},     {"S4", taRightJustify, 6, kLime},  {"S5", taRightJustify, 6, kLime},
    {"S6", taRightJustify, 6, kLime},     {"Totaal", taRightJustify, 9, kYellow},
    {"~  ", taRightJustify, 8, kWhite},   {"", taRightJustify, 7, kYellow},  {"", taRightJustify, 4, kWhite},
};

std::function<void(const QString&)>& ShownLog() {
    static std::function<void(const QString&)> log;
    return log;
}

} // namespace

void TfrmMonitor::SetShownLog(std::function<void(const QString&)> log) { ShownLog() = std::move(log); }

// Writes a page as one line of text. A row with number 3, no name, total 285, nothing projected,
// no shoot-off and 2 points becomes " 3 - 285 ~- 2;".
QString MonitorPageLine(const TMonitorHeader& header, const TScorebordItems& cells) {
    QString line = QStringLiteral("page %1 %2/%3 - %4 %5/%6:")
                       .arg(header.TeamA)
                       .arg(header.FinalA)
                       .arg(header.LiveA)
                       .arg(header.TeamB)
                       .arg(header.FinalB)
                       .arg(header.LiveB);
    // the cells row by row (row 1 holds the titles)
    std::map<int, std::array<QString, mcColumnCount>> rows;
    // The column test guards the array, whose [] does not check its index; the map puts the rows
    // in rising order.
    for (const TScorebordItem& cell : cells)
        if (cell.Kind == TScorebordItemKind::Cell && cell.Row >= 2 && cell.Col >= 0 && cell.Col < mcColumnCount)
            rows[cell.Row][size_t(cell.Col)] = cell.Text;
    auto shown = [](const QString& text) { return text.isEmpty() ? QStringLiteral("-") : text; };
    for (const auto& [row, texts] : rows) {
        // a separator between pairs shows nothing; a position without a
        // shooter shows its number, total and points, and is written as shown
        if (std::all_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); })) continue;
        line += QStringLiteral(" %1 %2 %3 ~%4").arg(texts[mcNr], shown(texts[mcName]), shown(texts[mcTotal]),
                                                    shown(texts[mcProjected]));
        if (!texts[mcShootOff].isEmpty()) line += QStringLiteral(" (%1)").arg(texts[mcShootOff]);
        line += QStringLiteral(" %1;").arg(shown(texts[mcPoints]));
    }
    return line;
}

TfrmMonitor::TfrmMonitor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMonitor"));
    setWindowTitle(QStringLiteral("Stelvane"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fBoard = new TScorebord(this);
    fBoard->setObjectName(QStringLiteral("Scorebord"));
    layout->addWidget(fBoard);
    fControl = std::make_unique<TLigaControl>();
    CreateGlobalSchutter();
    SetupBoard();

    fStorage = AttachNewFormStorage(this);
    SetBorder(fStorage->StoredValue(QStringLiteral("ShowBorder"), false).toBool());
    fPrevBounds = QRect(fStorage->StoredValue(QStringLiteral("PrevLeft"), 0).toInt(),
                        fStorage->StoredValue(QStringLiteral("PrevTop"), 0).toInt(),
                        fStorage->StoredValue(QStringLiteral("PrevWidth"), 800).toInt(),
                        fStorage->StoredValue(QStringLiteral("PrevHeight"), 600).toInt());
    fPrevStored = fStorage->StoredValue(QStringLiteral("PrevStored"), false).toBool();
    // a window of no size never shows: the kept size, 800 x 600 at first
    resize(fPrevBounds.size().expandedTo(QSize(100, 100)));
    RestoreBounds();
    // From here the flag means that SaveBounds has run in this session. Until then RestoreBounds
    // leaves the window where Execute put it, and the destructor writes no bounds.
    fPrevStored = false;
}

TfrmMonitor::~TfrmMonitor() {
    // The board is a child widget, destroyed after this form's members, and its events use those
    // members, so it is stopped first.
    fBoard->SetActive(false);
    SaveBounds();
    fStorage->SetStoredValue(QStringLiteral("ShowBorder"), HasBorder());
    fStorage->SetStoredValue(QStringLiteral("PrevStored"), fPrevStored);
    if (fPrevStored) {
        fStorage->SetStoredValue(QStringLiteral("PrevWidth"), fPrevBounds.width());
        fStorage->SetStoredValue(QStringLiteral("PrevHeight"), fPrevBounds.height());
        fStorage->SetStoredValue(QStringLiteral("PrevTop"), fPrevBounds.top());
        fStorage->SetStoredValue(QStringLiteral("PrevLeft"), fPrevBounds.left());
    }
    fStorage->SaveFormPlacement();
}

// Sets what is the same for every match; LoadLeagueMatch adds what depends on the match.
// BeginUpdate and EndUpdate join the changes into one layout.
void TfrmMonitor::SetupBoard() {
    TScorebord& b = *fBoard;
    b.BeginUpdate();
    b.SetMaxRows(16);
    b.SetRowDelay(100);
    b.Background().SetColor(0x600000);
    b.Background().SetDelay(2000);
    b.Header().SetHeight(12);
    b.Header().SetFontHeight(75);
    TScorebordFont bandFont;
    bandFont.Color = kSilver;
    b.Header().SetFont(bandFont);
    b.Footer().SetHeight(1);
    b.Footer().SetFontHeight(75);
    b.Footer().SetFont(bandFont);
    for (const TColumnDef& def : kColumns) {
        TScorebordColumn& c = b.Columns().Add();
        c.SetTitle(QString::fromLatin1(def.title));
        c.SetAlignment(def.alignment);
        c.SetWidth(def.width);
        c.SetHeight(100);
        TScorebordFont font;
        font.Color = def.color;
        c.SetFont(font);
    }
    b.Columns()[mcBn].SetEnabled(false);
    b.Header().OnGetText = [](QString& text) { text.clear(); };
    b.OnAdvancedDrawItem = [this](TScorebordItem& item, QPainter& canvas, bool& drawDefault) {
        if (item.Kind != TScorebordItemKind::Header) return;
        drawDefault = false;
        DrawHeader(item, canvas);
    };
    b.OnRowBegin = [this](int row, bool& more) {
        // a layout while the match loads (or the window resizes) is no page:
        // it shows no rows, and no row moves the list on
        if (fLoading) {
            more = false;
            return;
        }
        // Row 1, the titles, needs no entry, so an empty match still gets its titles.
        if (row >= 2 && fNextItem >= fMatch.Items.size()) more = false;
    };
    b.OnGetColumnText = [this](int col, int row, QString& text) {
        // A cell whose text fails shows Error, and the rest of the page goes on.
        try {
            text = MonitorCellText(fMatch, col, row, CurrentItem());
        } catch (...) {
            text = QStringLiteral("Error");
        }
    };
    b.OnDrawItem = [this](int col, int row, TScorebordItem& item) {
        StyleMonitorCell(fMatch, col, row, CurrentItem(), item);
    };
    b.OnRowEnd = [this](int row, bool& more) {
        if (fLoading || row < 2) return;
        // With 20 entries the twentieth row brings the index to 20: the page ends here, and the
        // next begins with entry 0 of a freshly read match. A page that is full earlier leaves the
        // index for the next one.
        ++fNextItem;
        if (fNextItem >= fMatch.Items.size()) {
            more = false;
            Restart();
        }
    };
    b.OnBeforeRender = [this] {
        // the header goes with the rows this layout shows: the last pass
        // over the pairs reads the match again before the page is drawn
        if (!fLoading) fShownHeader = MonitorHeaderOf(fMatch);
    };
    b.OnAfterRender = [this] {
        // a layout while the match loads shows no page
        if (fLoading || !ShownLog() || fBoard->DisplayMode() != TScorebordDisplayMode::dmScores) return;
        ShownLog()(MonitorPageLine(fShownHeader, fBoard->Items()));
    };
    b.EndUpdate();
}

// The entry of the row being laid out. Text and style of its cells see the same one, as the index
// moves only at the row's end. Null when the list is empty or used up.
const TMonitorResultItem* TfrmMonitor::CurrentItem() const {
    return fNextItem < fMatch.Items.size() ? &fMatch.Items[fNextItem] : nullptr;
}

// Called by Execute, and by OnRowEnd in the middle of a layout, so the match can change while a
// page is still being made.
void TfrmMonitor::Restart() {
    fNextItem = 0;
    LoadLeagueMatch();
}

void TfrmMonitor::LoadLeagueMatch() {
    // The board lays nothing out while the match loads, and its row events
    // are ignored meanwhile: a page never sees a half-read list.
    fLoading = true;
    fBoard->BeginUpdate();
    // Runs on every way out, also by exception. EndUpdate comes first: a layout it starts must
    // still see fLoading, or it would use up entries that no page shows.
    struct Done {
        TfrmMonitor* form;
        ~Done() {
            form->fBoard->EndUpdate();
            form->fLoading = false;
        }
    } done{this};
    try {
        // The :: picks the free function; without it the name would mean this method.
        fMatch = ::LoadLeagueMatch(*fControl, *Schutter);
        fShownError.clear();
    } catch (const EConvertError& e) {
        // An empty match replaces the previous one, so no outdated scores stay beside the error.
        fMatch = TMonitorMatch();
        const QString text = QStringLiteral("De liga instellingen van deze wedstrijd bevatten een waarde die geen "
                                            "getal is; pas ze aan in ZQ (Liga, Configuratie).") +
                             kCrLf + e.Message();
        // told once, not at every page
        if (text != fShownError) {
            fShownError = text;
            MessageDlg(QStringLiteral("Fout"), text, MsgIcon::Error);
        }
    }
    TScorebord& b = *fBoard;
    b.Background().SetColor(fMatch.Settings.ColorBackground);
    const TMonitorColumnLayout layout = MonitorColumnLayout(fMatch.MaxSeries);
    for (int i = 0; i < liga::kSeries; ++i) b.Columns()[mcSerie1 + i].SetEnabled(layout.SeriesEnabled[i]);
    b.Columns()[mcName].SetWidth(layout.NameWidth);
    for (int i = 0; i < 4; ++i) b.Columns()[mcSerie1 + i].SetWidth(layout.SerieWidth);
    b.Columns()[mcTotal].SetWidth(layout.TotalWidth);
    b.Columns()[mcProjected].SetWidth(layout.ProjectedWidth);
    ApplyColumnHeights();
}

// Gives all columns one height, worked out from the board's size in pixels. The floor of 1 is the
// lowest percentage AcceptPercentage takes.
void TfrmMonitor::ApplyColumnHeights() {
    const double height = MonitorColumnHeight(fBoard->width(), fBoard->height());
    for (int c = 0; c < fBoard->Columns().Count(); ++c) fBoard->Columns()[c].SetHeight(std::max(1.0, height));
}

// Draws two lines, each a name and two right-aligned numbers. An item 1000 wide from 0, a longest
// name of 200 and "8888" 80 wide give x0 50, x1 330 and x2 410; a final score 40 wide then starts
// at 290. It reads fShownHeader, as fMatch may already hold the next reading.
void TfrmMonitor::DrawHeader(TScorebordItem& item, QPainter& canvas) {
    QFont font(fBoard->Header().Font().Name);
    font.setPixelSize(std::max(1, item.Height() / 2));
    canvas.setFont(font);
    const QFontMetrics m(font);
    const TMonitorHeader& h = fShownHeader;
    const QString a = h.TeamA, b = h.TeamB;
    const int x0 = item.Left() + item.Width() / 20;
    const int names = std::max(m.horizontalAdvance(a), m.horizontalAdvance(b));
    const int x1 = x0 + names + m.horizontalAdvance(QStringLiteral("8888"));
    const int x2 = x1 + m.horizontalAdvance(QStringLiteral("8888"));
    auto line = [&](int top, const QString& name, int final, int live, TColor color) {
        const int baseline = top + m.ascent();
        canvas.setPen(ColorToQColor(color));
        canvas.drawText(x0, baseline, name);
        const QString f = QString::number(final), l = QString::number(live);
        canvas.drawText(x1 - m.horizontalAdvance(f), baseline, f);
        canvas.setPen(ColorToQColor(h.ColorAverage));
        canvas.drawText(x2 - m.horizontalAdvance(l), baseline, l);
    };
    line(item.Top(), a, h.FinalA, h.LiveA, h.ColorTeamA);
    // In an item 80 high the font is 40 pixels and the second line stands 50 lower.
    line(item.Top() + int(std::trunc(font.pixelSize() * 1.25)), b, h.FinalB, h.LiveB, h.ColorTeamB);
}

// Screens count from 1; a number out of range leaves the window where it is. The move comes before
// EnterFullScreen, which covers the screen under the window's centre, and the match is loaded
// before the board starts. exec returns when the dialog closes.
int TfrmMonitor::Execute(const QString&, int monitor, bool fullScreen) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (monitor >= 1 && monitor <= screens.size()) {
        const QRect area = screens[monitor - 1]->geometry();
        move(area.left() + 1, area.top() + 1);
    }
    Restart();
    if (fullScreen) EnterFullScreen();
    else LeaveFullScreen();
    fBoard->SetActive(true);
    return exec();
}

bool TfrmMonitor::HasBorder() const { return !(windowFlags() & Qt::FramelessWindowHint); }

// Qt hides a visible window when its flags change, so it is shown again.
void TfrmMonitor::SetBorder(bool border) {
    const bool visible = isVisible();
    setWindowFlag(Qt::FramelessWindowHint, !border);
    if (visible) show();
}

// In full screen, maximized or minimized the last normal bounds stay as they are. EnterFullScreen
// therefore calls this before it sets fFullScreen.
void TfrmMonitor::SaveBounds() {
    if (fFullScreen || isMaximized() || isMinimized()) return;
    fPrevBounds = geometry();
    fPrevStored = true;
}

void TfrmMonitor::RestoreBounds() {
    if (fFullScreen || isMaximized() || !fPrevStored) return;
    setGeometry(fPrevBounds);
}

void TfrmMonitor::EnterFullScreen() {
    SaveBounds();
    fFullScreen = true;
    SetBorder(false);
    CoverScreen();
    setWindowState(Qt::WindowFullScreen);
    if (isVisible()) showFullScreen();
}

void TfrmMonitor::CoverScreen() {
    // the whole screen also where no window manager takes the full-screen state
    QScreen* on = QGuiApplication::screenAt(geometry().center());
    if (!on) on = screen();
    if (on) setGeometry(on->geometry());
}

// The flag is cleared first, since RestoreBounds does nothing while it is set.
void TfrmMonitor::LeaveFullScreen() {
    fFullScreen = false;
    setWindowState(Qt::WindowNoState);
    if (isVisible()) showNormal();
    RestoreBounds();
}

void TfrmMonitor::ToggleFullScreen() {
    if (fFullScreen) LeaveFullScreen();
    else EnterFullScreen();
}

// Also ends full screen. SaveBounds runs before fFullScreen is cleared, so the screen's size is
// not kept as the window's. The board rests meanwhile, and processEvents lets pending resizes
// arrive before it starts again.
void TfrmMonitor::ToggleBorder() {
    fBoard->SetActive(false);
    SaveBounds();
    SetBorder(!HasBorder());
    fFullScreen = false;
    setWindowState(Qt::WindowNoState);
    RestoreBounds();
    QApplication::processEvents();
    fBoard->SetActive(true);
}

void TfrmMonitor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        fBoard->SetActive(false);
        // Full screen ends before the dialog closes, so that the destructor's SaveBounds sees a
        // normal window.
        LeaveFullScreen();
        reject();
        return;
    case Qt::Key_Space: fBoard->NextPage(); return;
    case Qt::Key_F10: ToggleBorder(); return;
    case Qt::Key_F11: return;   // on its release
    default: QDialog::keyPressEvent(event);
    }
}

void TfrmMonitor::keyReleaseEvent(QKeyEvent* event) {
    // Holding the key can send repeated releases; only the real one toggles, so the window
    // switches once.
    if (event->key() == Qt::Key_F11 && !event->isAutoRepeat()) {
        ToggleFullScreen();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

// The show that SetBorder causes also comes here, which is why EnterFullScreen sets fFullScreen
// before it removes the border.
void TfrmMonitor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // the placement the form storage restored is the window's, not the full screen's
    if (fFullScreen) CoverScreen();
    else RestoreBounds();
}

void TfrmMonitor::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The new heights can make EndUpdate lay the board out; fLoading keeps that layout from using
    // up entries.
    fLoading = true;
    fBoard->BeginUpdate();
    ApplyColumnHeights();
    fBoard->EndUpdate();
    fLoading = false;
    // the page again in the new size, at once
    fBoard->NextPage();
}

// Blocks until the monitor is closed; the form's destructor then stores border and bounds.
void ShowMonitor(const QString& matchFile, int monitor, bool fullScreen) {
    TfrmMonitor form;
    form.Execute(matchFile, monitor, fullScreen);
}
