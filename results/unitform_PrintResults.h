#pragma once
// The print dialog of the results list: which results configuration (.zqr)
// is printed, the page-break options, and the print itself.

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class TPrintUitslagen;

class TfrmPrintResults : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintResults(QWidget* parent = nullptr);
    ~TfrmPrintResults() override;

    // The printout the dialog owns for as long as it is shown.
    TPrintUitslagen& PrintUitslagen() { return *fPrint; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Loads the results configuration named in the file field, when that
    // file exists; another name leaves the order as it was.
    void ResultsFileExit();
    void BrowseClick();
    void EditUitslagenClick();
    void PrintenClick();
    void CopyCheckBoxes();
    void SetStatus(const QString& text);

    std::unique_ptr<TPrintUitslagen> fPrint;
    QLineEdit* feResultsFileName = nullptr;
    QToolButton* fBrowse = nullptr;
    QPushButton* but_EditUitslagen = nullptr;
    QCheckBox* CBNewPageByDisciplineVorm = nullptr;
    QCheckBox* CBNewPageByDiscipline = nullptr;
    QCheckBox* CBNewPageByKlasse = nullptr;
    QPushButton* but_Printen = nullptr;
    QPushButton* but_Close = nullptr;
    QStatusBar* fStatusBar = nullptr;
    QLabel* fStatus = nullptr;
};

// Opens the print dialog of the results list modally.
void ShowPrintResults(QWidget* parent = nullptr);
