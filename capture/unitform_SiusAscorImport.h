#pragma once
// The window of the electronic series transfer: Start and Stop the polling
// of SerieData, the rows still waiting in a grid, and the log, newest line
// first, coloured by its code. The transfer itself (TSerieTransfer) runs
// without a window; this window drives it every two seconds while it runs
// and prints the score forms the match asks for after each card.

#include <QDialog>

#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
class QLabel;
class QStatusBar;
class TExportNotices;
class TFormStorage;
class TQXDBGrid;
class TSerieTransfer;
class TTimer;

class TfrmSiusAscorImport : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSiusAscorImport(QWidget* parent = nullptr);
    ~TfrmSiusAscorImport() override;

    QPushButton* btnStart;
    QPushButton* btnStop;
    QPushButton* btnClose;
    TQXDBGrid* dbGrid;
    QListWidget* lbLog;
    TTimer* Timer;
    QStatusBar* StatusBar1;

    TSerieTransfer& Transfer() { return *fTransfer; }

    void btnStartClick();
    void btnStopClick();
    void btnCloseClick();
    // One poll, as the timer runs it: Stop and Close wait until it ends.
    void TimerTimer();

    // The log file beside the program.
    static QString LogFileName();
    // Tests print elsewhere; empty: the score forms on the program's printer.
    using TPrintForms = std::function<bool(const QString& licence, const QString& discipline)>;
    static void SetPrintFormsForTests(TPrintForms print);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void AddLogLine(const QString& text, int code);
    void ShowState();
    void RefreshGrid();
    void ShowColumns();

    std::unique_ptr<TSerieTransfer> fTransfer;
    std::unique_ptr<TExportNotices> fNotices;
    QLabel* fStatePanel;
    class QStyledItemDelegate* fYesNo = nullptr;
    TFormStorage* FormStorage;
    bool fPolling = false;
};

// Opens the window modally, the transfer stopped; it is freed when closed.
void ShowSiusAscorImport(QWidget* parent);
