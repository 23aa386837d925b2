#pragma once
// The results export dialog: which results configuration (.zqr) is exported,
// how the output is split into files, the file type and the export folder,
// the text at the top of every file, and the export itself. The dialog only
// sets up the export engine and runs it; the files are written in exchange/.
//
// The federation file asks for the club code, date and remarks first
// (TfrmAskForInfoToKnsa); its Annuleren writes nothing.

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class TSaveTotalResults;

// What the federation file takes from the user.
struct TKnsaInfo {
    QString verCode;
    QDate datum;
    QStringList opmerking;
};

class TfrmAskForInfoToKnsa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAskForInfoToKnsa(QWidget* parent = nullptr);
    TKnsaInfo Info() const;

private:
    QLineEdit* eVerCode = nullptr;
    QLineEdit* eVerName = nullptr;
    QLineEdit* eVerPlaats = nullptr;
    QDateEdit* deDatum = nullptr;
    QPlainTextEdit* mOpmerking = nullptr;
};

// Asks for the federation file's information; false when the user cancelled.
bool AskForInfoToKnsa(TKnsaInfo& info, QWidget* parent = nullptr);

class TSaveTotalResultsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSaveTotalResultsForm(QWidget* parent = nullptr);
    ~TSaveTotalResultsForm() override;

    TSaveTotalResults& Engine() { return *fEngine; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum class TType { Text, Csv, Html, Excel, Knsa };
    TType ChosenType() const;
    // The folder of a type: the match's folder + Export/<type>.
    static QString ExportFolderOf(TType type);
    void TypeClick();
    void KlasseRule();
    void CopyCheckBoxes();
    void ResultsFileExit();
    void BrowseClick();
    void EditUitslagenClick();
    void SaveClick();
    void OptionsClick();
    void SetBusy(bool busy);

    std::unique_ptr<TSaveTotalResults> fEngine;
    QLineEdit* feResultsFile = nullptr;
    QToolButton* fBrowse = nullptr;
    QPushButton* but_EditUitslagen = nullptr;
    QCheckBox* CBNewPageByDisciplineVorm = nullptr;
    QCheckBox* CBNewPageByDiscipline = nullptr;
    QCheckBox* CBNewPageByKlasse = nullptr;
    QCheckBox* CBBuildVormenFiles = nullptr;
    QCheckBox* CBBuildDisciplineFiles = nullptr;
    QRadioButton* rbText = nullptr;
    QRadioButton* rbCsv = nullptr;
    QRadioButton* rbHtml = nullptr;
    QRadioButton* rbExcel = nullptr;
    QRadioButton* rbKnsa = nullptr;
    QLineEdit* deExportDir = nullptr;
    QToolButton* fExportDirButton = nullptr;
    QPlainTextEdit* MemoTopText = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* but_Save = nullptr;
    QPushButton* but_Close = nullptr;
    QStatusBar* fStatusBar = nullptr;
    QLabel* fStatus = nullptr;
};

// Opens the results export dialog modally.
void ShowSaveTotalResults(QWidget* parent = nullptr);
