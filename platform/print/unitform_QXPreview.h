#pragma once
// The program's own report preview ("Voorbeeld"): the pages of a report with
// buttons to page, zoom, print and set up the printer, a page counter and the
// state of the generation. PreviewReport shows a report in it and returns
// when the user closes it.

#include <QDialog>
#include <QPointer>
#include <QScrollArea>
#include <memory>

class QLabel;
class QToolButton;
class QStatusBar;
class TReport;
class TFormStorage;

// The texts and steps of the preview, as plain rules.
enum class TPreviewState { Ready, Busy, Finished };
// The title, or "geen titel", followed by " - 1 pagina" or " - n pagina's".
QString PreviewCaption(const QString& title, int pages);
// "Klaar", "Bezig", "Beëindigd".
QString PreviewStateText(TPreviewState state);
// "Pagina 2 van 3".
QString PreviewPageCounter(int page, int pages);
// Zoom steps of 10; zooming out only while the zoom is above 10.
int PreviewZoomIn(int zoom);
int PreviewZoomOut(int zoom);
// The zoom at which a page `pageWidth` wide fits into `room` pixels: 100 when
// it fits at full size, else the largest step of 10 that fits (at least 10).
int PreviewFitZoom(int pageWidth, int room);

// The preview control: one page of a report at a zoom (100: report pixels as
// screen pixels).
class TQRPreview : public QScrollArea {
    Q_OBJECT
public:
    explicit TQRPreview(QWidget* parent = nullptr);
    // The grey room round the page, with its shadow.
    static constexpr int kPageBorder = 10;
    void SetReport(const TReport* report);
    int PageNumber() const { return fPageNumber; }
    void SetPageNumber(int page); // kept within 1..PageCount
    int PageCount() const;
    int Zoom() const { return fZoom; }
    void SetZoom(int zoom);
    // The page as it is drawn now (for tests and the eye).
    QImage PageImage() const;
    // Zooms so that the page's width fits into the control (PreviewFitZoom).
    void ZoomToPageWidth();

private:
    class TPageView;
    void UpdateView();
    const TReport* fReport = nullptr;
    TPageView* fView;
    int fPageNumber = 1;
    int fZoom = 100;
};

class TfrmQXPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQXPreview(QWidget* parent = nullptr);
    ~TfrmQXPreview() override;

    // Binds a report: the zoom, print and setup buttons wait until it is generated.
    void SetReport(TReport* report);
    // Generates the report's pages into the window (page-available per page,
    // then the finished state). Errors of the report reach the caller.
    void Generate();
    // A page of the report became available (n pages so far).
    void PageAvailable(int n);

    TQRPreview* Preview() const { return fPreview; }
    QString StateText() const { return fStateText; }
    TPreviewState State() const { return fState; }

    void PrevPage();
    void NextPage();
    void FirstPage();
    void LastPage();
    void ZoomIn();
    void ZoomOut();
    void PrintReport();
    void Setup();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Sizes the window for the page at full width, within the screen's available area.
    void FitToScreen();
    bool HandleKey(QKeyEvent* event);
    void RefreshStatus();
    void ScrollByTenth(Qt::Orientation orientation, int direction);
    QToolButton* AddButton(const QString& name, const QString& caption, const QString& hint);

    TReport* fReport = nullptr;
    TQRPreview* fPreview;
    QToolButton* fBtnClose;
    QToolButton* fBtnPrevPage;
    QToolButton* fBtnNextPage;
    QToolButton* fBtnZoomIn;
    QToolButton* fBtnZoomOut;
    QToolButton* fBtnPrint;
    QToolButton* fBtnSetup;
    QStatusBar* fStatus;
    QLabel* fPanels[3];
    TPreviewState fState = TPreviewState::Ready;
    QString fStateText;
    bool fClosing = false;
    bool fZoomFitted = false;
    // The printer this preview prints on, chosen by its setup (the
    // program's own choice stays as it is).
    QString fPrinterName;
    int fCopies = 1;
    TFormStorage* fPlacement;
};

// Shows the report in a new preview window and returns when it is closed.
void PreviewReport(TReport& report);
