/*
 * Shows a report's pages in a dialog and lets the user page, zoom, print and pick a printer while
 * or after the pages are generated. PreviewReport drives it: SetReport binds the report, show
 * opens the window, Generate fills it. During generation each callback goes through PageAvailable,
 * which redraws the current page and refreshes the status, and then runs pending events, so clicks
 * and keys can arrive in the middle. The window holds the generation state; the scroll area inside
 * holds page number and zoom, and its inner widget reads both at every paint. Neither owns the
 * report, which must outlive the binding.
 */
#include "platform/print/unitform_QXPreview.h"

#include "platform/print/Printer.h"
#include "platform/print/Report.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/interact/EventLoop.h"
#include "platform/ui/FormStorage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// ---------------------------------------------------------------- the rules

QString PreviewCaption(const QString& title, int pages)
{
    // The count is added to the fallback name too: no title and 0 pages gives "geen titel - 0
    // pagina's".
    const QString name = title.isEmpty() ? QStringLiteral("geen titel") : title;
    if (pages == 1)
        return name + QStringLiteral(" - 1 pagina");
    return name + QStringLiteral(" - ") + QString::number(pages) + QStringLiteral(" pagina's");
}

QString PreviewStateText(TPreviewState state)
{
    switch (state) {
    case TPreviewState::Ready:
        return QStringLiteral("Klaar");
    case TPreviewState::Busy:
        return QStringLiteral("Bezig");
    case TPreviewState::Finished:
        return QStringLiteral("Beëindigd");
    }
    // Reached only by a value outside the three enumerators; the switch has no default.
    return QString();
}

QString PreviewPageCounter(int page, int pages)
{
    // With no pages the page number is still 1, so the text reads "Pagina 1 van 0".
    return QStringLiteral("Pagina %1 van %2").arg(page).arg(pages);
}

int PreviewZoomIn(int zoom) { return zoom + 10; }

int PreviewZoomOut(int zoom) { return zoom > 10 ? zoom - 10 : zoom; }

int PreviewFitZoom(int pageWidth, int room)
{
    // This test comes first because it also keeps a zero width out of the division below.
    if (pageWidth <= 0 || room >= pageWidth)
        return 100;
    // Integer division from left to right rounds down to a ten: width 794 in room 600 gives 75,
    // then 7, then 70. A tiny or negative room ends at 10, where the page may be wider than the
    // room.
    return std::max(10, room * 100 / pageWidth / 10 * 10);
}

// ---------------------------------------------------------------- the preview control

class TQRPreview::TPageView : public QWidget {
public:
    explicit TPageView(TQRPreview* owner) : QWidget(owner), fOwner(owner) {}

    static constexpr int kBorder = TQRPreview::kPageBorder;

    // Page size in screen pixels at the current zoom, rounded: a width of 794 at zoom 70 is 555.8,
    // so 556. Without a report the size is invalid, which callers test with isEmpty.
    QSize PageSize() const
    {
        if (!fOwner->fReport)
            return QSize();
        const double scale = fOwner->fZoom / 100.0;
        return QSize(int(std::lround(fOwner->fReport->PageWidth() * scale)),
                     int(std::lround(fOwner->fReport->PageHeight() * scale)));
    }

    // Paints shadow, white sheet and page content with the sheet's corner at `at`. Shared by the
    // widget's paintEvent and by PageImage, so both show the same page.
    void Draw(QPainter& p, const QPoint& at) const
    {
        const QSize size = PageSize();
        p.fillRect(QRect(at + QPoint(3, 3), size), Qt::darkGray);
        p.fillRect(QRect(at, size), Qt::white);
        const TReport* report = fOwner->fReport;
        const int index = fOwner->fPageNumber - 1;
        // A bound report without pages still has page number 1, so index 0 is out of range and
        // just the blank sheet is shown.
        if (!report || index < 0 || index >= report->PageCount())
            return;
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Translating before scaling keeps `at` in screen pixels; in the other order the border
        // would grow and shrink with the zoom.
        p.translate(at);
        p.scale(fOwner->fZoom / 100.0, fOwner->fZoom / 100.0);
        report->Pages().pages[size_t(index)].Replay(p);
        p.restore();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        Draw(p, QPoint(kBorder, kBorder));
    }

private:
    // Report, page and zoom are read through this pointer and not copied, so a change in the owner
    // needs no more than a resize and a repaint here.
    TQRPreview* fOwner;
};

// The view is built before fPageNumber and fZoom are initialised, so its constructor may store the
// owner but must not read from it.
TQRPreview::TQRPreview(QWidget* parent) : QScrollArea(parent), fView(new TPageView(this))
{
    setObjectName(QStringLiteral("QRPreview"));
    setFrameShape(QFrame::NoFrame);
    setWidget(fView);
    // UpdateView sets the view's size itself; the scroll bars follow from that size being larger
    // than the viewport.
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    UpdateView();
}

// Goes back to page 1 but keeps the zoom. Null unbinds the report and leaves an empty view.
void TQRPreview::SetReport(const TReport* report)
{
    fReport = report;
    fPageNumber = 1;
    UpdateView();
}

int TQRPreview::PageCount() const { return fReport ? fReport->PageCount() : 0; }

void TQRPreview::SetPageNumber(int page)
{
    // The upper bound is raised to 1 when there are no pages, because std::clamp needs its low
    // bound not above its high one. Page 9 of 3 becomes 3, page 0 becomes 1.
    fPageNumber = std::clamp(page, 1, std::max(PageCount(), 1));
    UpdateView();
}

void TQRPreview::SetZoom(int zoom)
{
    // Keeps the scale above zero; there is no upper limit.
    fZoom = std::max(zoom, 1);
    UpdateView();
}

void TQRPreview::UpdateView()
{
    const QSize page = fView->PageSize();
    // The border counts on both sides: a page of 556 x 786 gives a view of 576 x 806. Without a
    // page the view shrinks to one pixel, so no scroll bars remain.
    fView->resize(page.isEmpty() ? QSize(1, 1) : page + QSize(2 * TPageView::kBorder, 2 * TPageView::kBorder));
    // Turning to another page leaves the size unchanged, and a resize to the same size repaints
    // nothing, so the repaint is asked for explicitly.
    fView->update();
}

void TQRPreview::ZoomToPageWidth()
{
    if (!fReport)
        return;
    // the page is taller than it is shown: the vertical bar takes its room
    const int room = maximumViewportSize().width() - verticalScrollBar()->sizeHint().width() - 2 * TPageView::kBorder;
    SetZoom(PreviewFitZoom(fReport->PageWidth(), room));
}

// Renders at the current zoom without the grey border; a null image is returned when there is no
// report.
QImage TQRPreview::PageImage() const
{
    const QSize size = fView->PageSize();
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    fView->Draw(p, QPoint(0, 0));
    return image;
}

// ---------------------------------------------------------------- the window

TfrmQXPreview::TfrmQXPreview(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmQXPreview"));
    setWindowTitle(QStringLiteral("Voorbeeld"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->setSpacing(2);
    layout->addWidget(panel);

    // Buttons appear in the row in the order of these calls.
    auto add = [&](const char* name, const QString& caption, const QString& hint) {
        QToolButton* b = AddButton(QString::fromLatin1(name), caption, hint);
        buttons->addWidget(b);
        return b;
    };
    // The ampersands make Alt shortcuts, and the letters in this row (A, V, O, I, Z, D, S) are all
    // different; a new caption has to keep that.
    fBtnClose = add("btnClose", QStringLiteral("&Afsluiten"), QStringLiteral("Afsluiten  ( ESC )"));
    fBtnPrevPage = add("btnPrevPage", QStringLiteral("&Vorige"), QStringLiteral("Vorige pagina"));
    fBtnNextPage = add("btnNextPage", QStringLiteral("V&olgende"), QStringLiteral("Volgende pagina"));
    fBtnZoomIn = add("btnZoomIn", QStringLiteral("Zoom &In"), QStringLiteral("Zoom in"));
    fBtnZoomOut = add("btnZoomOut", QStringLiteral("&Zoom Uit"), QStringLiteral("Zoom uit"));
    fBtnPrint = add("btnPrint", QStringLiteral("Af&drukken"), QStringLiteral("Afdrukken  ( F7 )"));
    fBtnSetup = add("btnSetup", QStringLiteral("&Setup"), QStringLiteral("Afdrukken  ( F7 )"));
    buttons->addStretch(1);

    fPreview = new TQRPreview(this);
    layout->addWidget(fPreview, 1);

    fStatus = new QStatusBar(this);
    fStatus->setObjectName(QStringLiteral("StatusBar1"));
    fStatus->setSizeGripEnabled(false);
    const int widths[3] = {100, 125, 50};
    for (int i = 0; i < 3; ++i) {
        fPanels[i] = new QLabel(fStatus);
        fPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        fPanels[i]->setMinimumWidth(widths[i]);
        fStatus->addWidget(fPanels[i], i == 2 ? 1 : 0);
    }
    layout->addWidget(fStatus);

    connect(fBtnClose, &QToolButton::clicked, this, &QWidget::close);
    connect(fBtnPrevPage, &QToolButton::clicked, this, &TfrmQXPreview::PrevPage);
    connect(fBtnNextPage, &QToolButton::clicked, this, &TfrmQXPreview::NextPage);
    connect(fBtnZoomIn, &QToolButton::clicked, this, &TfrmQXPreview::ZoomIn);
    connect(fBtnZoomOut, &QToolButton::clicked, this, &TfrmQXPreview::ZoomOut);
    connect(fBtnPrint, &QToolButton::clicked, this, &TfrmQXPreview::PrintReport);
    connect(fBtnSetup, &QToolButton::clicked, this, &TfrmQXPreview::Setup);

    // The window takes its keys before the preview control scrolls with them.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);

    // The preview keeps its placement under a root of its own, which lives as
    // long as the program (the window saves its placement while it goes).
    static TAppRegistryStorage placementRoot(QStringLiteral("Software\\Quenvix\\QXQPreview"));
    fPlacement = new TFormStorage(this);
    fPlacement->SetAppStorage(&placementRoot);
    fPlacement->SetAppStoragePath(QStringLiteral("%FORM_NAME%\\"));

    // The starting choice is taken from the program's printer; from here on Setup changes these
    // two fields and not that printer.
    fPrinterName = Printer().PrinterName();
    fCopies = Printer().Copies();
    // Puts buttons, state and status into their unbound form. It must stay last, since it uses the
    // layout, the buttons, the preview and the status panels.
    SetReport(nullptr);
}

// Page plus borders, scroll bar, button row and status bar make the wanted size, then each
// dimension is cut to the screen. An available area of 1920 x 1040 allows at most 1904 x 1000.
void TfrmQXPreview::FitToScreen()
{
    // room for a window manager's frame and title bar, which the window does
    // not know before it is shown
    const QSize frame(16, 40);
    const QScreen* screen = QApplication::activeWindow() ? QApplication::activeWindow()->screen()
                                                         : QGuiApplication::primaryScreen();
    QSize page(820, 860);
    if (fReport)
        page = QSize(fReport->PageWidth(), fReport->PageHeight()) + QSize(2, 2) * TQRPreview::kPageBorder;
    QSize wanted = page + QSize(fPreview->verticalScrollBar()->sizeHint().width(), 0);
    // Item 0 of the layout is the button panel, so that panel has to remain the first widget
    // added.
    wanted.rheight() += layout()->itemAt(0)->sizeHint().height() + fStatus->sizeHint().height();
    if (screen)
        wanted = wanted.boundedTo(screen->availableGeometry().size() - frame);
    resize(wanted);
}

void TfrmQXPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // once, after a stored placement has been restored: the page at its width
    if (fZoomFitted || !fReport)
        return;
    fZoomFitted = true;
    // The layout must have given the preview its final size before the viewport width is measured.
    layout()->activate();
    fPreview->ZoomToPageWidth();
}

TfrmQXPreview::~TfrmQXPreview() = default;

QToolButton* TfrmQXPreview::AddButton(const QString& name, const QString& caption, const QString& hint)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // A click on a button leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// The preview is bound before RefreshStatus, which takes page and count from it. The four buttons
// disabled here come back in PageAvailable once the state is Finished.
void TfrmQXPreview::SetReport(TReport* report)
{
    fReport = report;
    fPreview->SetReport(report);
    FitToScreen();
    fBtnZoomIn->setEnabled(false);
    fBtnZoomOut->setEnabled(false);
    fBtnPrint->setEnabled(false);
    fBtnSetup->setEnabled(false);
    fState = TPreviewState::Ready;
    fStateText = PreviewStateText(fState);
    RefreshStatus();
}

void TfrmQXPreview::Generate()
{
    if (!fReport)
        return;
    fState = TPreviewState::Busy;
    fStateText = PreviewStateText(fState);
    RefreshStatus();
    fReport->Prepare([this](int n) {
        PageAvailable(n);
        // Lets the window repaint and answer input between pages, so paging or closing can happen
        // while Prepare is still running.
        ProcessMessages();
    });
    // Set before the last PageAvailable call, because that call enables zoom, print and setup only
    // in this state. An exception from Prepare skips both lines.
    fState = TPreviewState::Finished;
    PageAvailable(fReport->PageCount());
}

void TfrmQXPreview::PageAvailable(int n)
{
    setWindowTitle(PreviewCaption(fReport ? fReport->Title() : QString(), n));
    fStateText = PreviewStateText(fState);
    if (fState == TPreviewState::Finished) {
        fBtnZoomIn->setEnabled(true);
        fBtnZoomOut->setEnabled(true);
        fBtnPrint->setEnabled(true);
        fBtnSetup->setEnabled(true);
    }
    // Setting the same page again looks idle but redraws it: page 1 turns from a blank sheet into
    // its content when it arrives.
    fPreview->SetPageNumber(fPreview->PageNumber());
    RefreshStatus();
}

// Must follow a change of page or page count; on page 2 of 3 both paging buttons are enabled, on
// page 3 only the previous one.
void TfrmQXPreview::RefreshStatus()
{
    const int page = fPreview->PageNumber();
    const int count = fPreview->PageCount();
    fBtnPrevPage->setEnabled(page > 1);
    fBtnNextPage->setEnabled(page < count);
    fPanels[0]->setText(fStateText);
    fPanels[1]->setText(PreviewPageCounter(page, count));
}

void TfrmQXPreview::PrevPage()
{
    // Pending events may themselves turn the page, so the page number is read after they have run.
    ProcessMessages();
    if (fPreview->PageNumber() > 1)
        fPreview->SetPageNumber(fPreview->PageNumber() - 1);
    RefreshStatus();
}

void TfrmQXPreview::NextPage()
{
    ProcessMessages();
    // During generation the limit is the number of pages so far, so the last page moves on as more
    // arrive.
    if (fPreview->PageNumber() < fPreview->PageCount())
        fPreview->SetPageNumber(fPreview->PageNumber() + 1);
    RefreshStatus();
}

void TfrmQXPreview::FirstPage()
{
    fPreview->SetPageNumber(1);
    ProcessMessages();
    RefreshStatus();
}

void TfrmQXPreview::LastPage()
{
    // With no pages this asks for page 0, which SetPageNumber turns into 1.
    fPreview->SetPageNumber(fPreview->PageCount());
    ProcessMessages();
    RefreshStatus();
}

void TfrmQXPreview::ZoomIn()
{
    ProcessMessages();
    // The status bar shows no zoom, so no RefreshStatus is needed here.
    fPreview->SetZoom(PreviewZoomIn(fPreview->Zoom()));
}

void TfrmQXPreview::ZoomOut()
{
    ProcessMessages();
    fPreview->SetZoom(PreviewZoomOut(fPreview->Zoom()));
}

void TfrmQXPreview::PrintReport()
{
    // F7 arrives here even while the print button is disabled, so the state is tested again.
    if (!fReport || fState != TPreviewState::Finished)
        return;
    try {
        // Both stay 0 when there is no printer to choose from, since no dialog then supplies a
        // range.
        int from = 0;
        int to = 0;
        // Created before the printer is touched and alive until after Print, so it spans every
        // change made below, a cancelled dialog included.
        TPrinterChoiceGuard keep(Printer());
        if (!TPrinter::Printers().isEmpty()) {
            PrintRequest request;
            request.setupOnly = false;
            request.printers = TPrinter::Printers();
            Printer().SelectPrinter(fPrinterName);
            request.printer = Printer().EffectivePrinter();
            request.landscape = fReport->Orientation() == QPageLayout::Landscape;
            request.copies = fCopies;
            request.minPage = 1;
            request.maxPage = fReport->PageCount();
            if (!Dialogs().PrintDialog(request))
                return;
            // The dialog's printer and copies serve this print only; fPrinterName and fCopies are
            // not updated from them.
            Printer().SelectPrinter(request.printer);
            from = request.fromPage;
            to = request.toPage;
            Printer().SetCopies(request.copies);
        } else {
            Printer().SetCopies(fCopies);
        }
        fReport->Print(Printer(), from, to);
    } catch (const std::exception& e) {
        MessageDlg(QStringLiteral("Fout"), ErrorText(e), MsgIcon::Error);
    }
}

void TfrmQXPreview::Setup()
{
    if (fState != TPreviewState::Finished)
        return;
    const bool shown = isVisible();
    // Changing a window flag hides the window in Qt, hence the show calls here and at the end. The
    // flag is dropped so that the preview does not lie on top of the setup dialog.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown)
        show();
    PrintRequest request;
    request.setupOnly = true;
    request.printers = TPrinter::Printers();
    request.printer = fPrinterName.isEmpty() ? Printer().EffectivePrinter() : fPrinterName;
    request.copies = fCopies;
    request.landscape = fReport && fReport->Orientation() == QPageLayout::Landscape;
    if (Dialogs().PrintDialog(request)) {
        // A name that is not in the offered list is ignored and the earlier choice stays; the
        // number of copies is taken over regardless, at least 1.
        if (request.printers.contains(request.printer))
            fPrinterName = request.printer;
        fCopies = std::max(request.copies, 1);
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown)
        show();
}

void TfrmQXPreview::ScrollByTenth(Qt::Orientation orientation, int direction)
{
    QScrollBar* bar = orientation == Qt::Horizontal ? fPreview->horizontalScrollBar() : fPreview->verticalScrollBar();
    // A range of 0 to 705 moves by 70. A range below 10 gives a step of 0, so the bar stays put;
    // setValue stops at either end.
    const int step = (bar->maximum() - bar->minimum()) / 10;
    bar->setValue(bar->value() + direction * step);
}

// Returns true when the key was used, which tells both callers not to pass it on.
bool TfrmQXPreview::HandleKey(QKeyEvent* event)
{
    if (event->modifiers() & Qt::AltModifier) {
        switch (event->key()) {
        case Qt::Key_Left:
            ScrollByTenth(Qt::Horizontal, -1);
            return true;
        case Qt::Key_Right:
            ScrollByTenth(Qt::Horizontal, 1);
            return true;
        case Qt::Key_Up:
            ScrollByTenth(Qt::Vertical, -1);
            return true;
        case Qt::Key_Down:
            ScrollByTenth(Qt::Vertical, 1);
            return true;
        default:
            // Alt with another key goes on to the second switch, so Alt+PageUp still turns the
            // page.
            break;
        }
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_PageUp:
        PrevPage();
        return true;
    case Qt::Key_PageDown:
        NextPage();
        return true;
    case Qt::Key_Home:
        FirstPage();
        return true;
    case Qt::Key_End:
        LastPage();
        return true;
    case Qt::Key_F7:
        PrintReport();
        return true;
    default:
        return false;
    }
}

// Handles keys that reach the dialog itself; those going to a child widget meet eventFilter first.
void TfrmQXPreview::keyPressEvent(QKeyEvent* event)
{
    if (!HandleKey(event))
        QDialog::keyPressEvent(event);
}

bool TfrmQXPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    // Keys that HandleKey does not know go on to the child that was to get them.
    return QDialog::eventFilter(watched, event);
}

void TfrmQXPreview::closeEvent(QCloseEvent* event)
{
    // The preview is let go once; a second close changes nothing.
    if (!fClosing) {
        fClosing = true;
        // Only the preview control lets go of the report; fReport stays set, so a Generate still
        // running can go on with it.
        fPreview->SetReport(nullptr);
    }
    // The base class ends the dialog and emits finished, the signal PreviewReport waits for.
    QDialog::closeEvent(event);
}

// The window is shown before generating, so the first pages can be read while the rest are being
// made.
void PreviewReport(TReport& report)
{
    TfrmQXPreview form;
    form.SetReport(&report);
    QEventLoop loop;
    QObject::connect(&form, &QDialog::finished, &loop, &QEventLoop::quit);
    form.show();
    form.Generate();
    // If the user closed the window during Generate, finished has already been emitted, and
    // waiting for it now would never end.
    if (form.isVisible())
        loop.exec();
}
