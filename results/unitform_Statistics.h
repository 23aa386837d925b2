#pragma once
// The statistics windows: the chooser "Statistieken keuze scherm" (which
// results order, which count) and "Statistieken", a bar chart per kind and
// discipline on its own page, printed one or all at a time.

#include <QDialog>
#include <QList>
#include <QPair>
#include <memory>

class QChartView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TUitslagen;
class QToolButton;
struct TStatisticsChart;

class TfrmShowStatistics : public QDialog {
    Q_OBJECT
public:
    TfrmShowStatistics(const TUitslagen& Uitslagen, int Mode, QWidget* parent = nullptr);

    QTabWidget* pcStatistics;
    QWidget* tsDummy;
    QLabel* lblNoCharts;   // why there is no chart, shown in place of the pages
    QPushButton* btnPrintAll;
    QPushButton* btnPrintActivePage;
    QPushButton* btnClose;

    // A page per chart of the order's counts; the template page hidden.
    void BuildCharts();
    // The page "ts" + key, made with its chart when it is not there yet.
    QWidget* AddChartPage(const TStatisticsChart& chart);
    // The charts of the pages (never the template's).
    QList<QChartView*> ChartViews() const;

    void PrintActivePage();
    void PrintAll();

private:
    const TUitslagen& fUitslagen;
    int fMode;
    QList<QPair<QWidget*, QPair<int, QString>>> fPages; // page, (kind, discipline)
};

// Prints the charts, each on its own page, as one job.
void PrintCharts(const QList<QChartView*>& charts);

void ShowStatistics(const TUitslagen& Uitslagen, int Mode, QWidget* parent = nullptr);

class TfrmChooseStatistics : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChooseStatistics(QWidget* parent = nullptr);

    QLineEdit* feResultsFileName;
    QToolButton* feResultsFileNameButton;
    QPushButton* btnConfigureResults;
    QPushButton* btnResultStatistics;
    QPushButton* btnEntered;
    QPushButton* btnReady;

    ~TfrmChooseStatistics() override;
    TUitslagen& Uitslagen() { return *fUitslagen; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<TUitslagen> fUitslagen;
};

void ShowChooseStatistics(QWidget* parent = nullptr);
