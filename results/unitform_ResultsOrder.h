#pragma once
// The results-order editor "Uitslagen": which competition kinds, disciplines
// and classes the results show and in what order, which match they come
// from, and for the screen show its layout and its eleven picture slides.
// It works on a private copy of the results configuration (and a private
// match for the lists of disciplines and classes); only OK assigns the copy
// back. The order rules are in unit_ResultsOrderRules, the checks and
// pictures of the screen pages in core/ranking/unit_ResultsScreenRules.

// moc cannot read the number headers these bring along; it needs none of them.
#ifndef Q_MOC_RUN
#include "results/unit_ResultsOrderRules.h"
#endif

#include <QDialog>
#include <QPointer>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStatusBar;
class QTableWidget;
class QTabWidget;
class QToolButton;
class TClickLabel;
class TFormStorage;
class TWedstrijd;

// Edits Results on a private copy whose output device is OutputDevice; the
// two screen pages show only for todScreen. True, with Results assigned from
// the copy (the output device included), when the user pressed OK; OK has
// then stored the copy in ResultsFileForOk. Files saved meanwhile stay saved
// either way.
bool ShowResultsOrder(TUitslagen& Results, TQXOutputDevice OutputDevice, QWidget* parent = nullptr);

// Where a results file is looked for when it has none: "default.zqr" in the
// folder of the program's current match.
QString DefaultResultsFileStart();

// The file OK stores the results configuration in: its own file, else
// "default.zqr" of the program's current match, else that of the match the
// results come from; empty when there is none of these.
QString ResultsFileForOk(const TUitslagen& results);

// The four editable screen fonts of the layout.
enum class TScreenFont { Winners, Standard, ShadowStandard, ShadowWinners };

class TfrmResultsOrder : public QDialog {
    Q_OBJECT
public:
    // work: the private copy the window edits.
    explicit TfrmResultsOrder(TUitslagen& work, QWidget* parent = nullptr);
    ~TfrmResultsOrder() override;

    // The private match the source lists come from.
    const TWedstrijd& Match() const { return *fMatch; }

    // Every control from the copy, as after loading a file.
    void RefreshAll();
    // The controls of the page shown into the copy (what leaving it does);
    // false when a field holds a value that is refused (the user was told).
    bool StoreCurrentPage();

    // The menu "&Bestand".
    void LadenClick();
    void OpslaanClick();
    void OpslaanAlsClick();
    void StandaardLadenClick();
    void StandaardOngedaanClick();

    // A font of the layout changed by its dialog.
    void EditFont(TScreenFont which);

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildMatchPage();
    QWidget* BuildOrderPage(TOrderPart part);
    QWidget* BuildScreenPage1();
    QWidget* BuildScreenPage2();

    QTableWidget*& Source(TOrderPart part);
    QTableWidget*& Destination(TOrderPart part);
    TResultsOrderEditing Editing(TOrderPart part);
    QString ChosenDisciplineCode() const;
    void AssignClick(TOrderPart part);
    void RemoveClick(TOrderPart part);
    void MoveClick(TOrderPart part, bool up);
    void SelectRows(QTableWidget* grid, TRowSelection selection);

    void LoadMatch();
    void FillSources();
    void FillDestination(TOrderPart part);
    void FillDisciplineChoice();
    void FillClassLists();
    void PageChanged(int index);
    bool StorePage(int index);
    void StoreMatchFileName();
    bool StoreLayout();
    bool StoreSlide();
    void StoreSlideChoices();
    void ShowLayout();
    void ShowSlide();
    void ShowSlidePreview();
    void ShowFontExample();
    void SlideChanged(int slide);
    void PictureClick();
    void ColorClick();
    void MaxShootersExit();
    void DelayExit(QLineEdit* edit);
    bool ReadDelayField(QLineEdit* edit, int& value);
    void ShowFileName();
    void LoadResultsFile(const QString& name);
    bool SaveResultsFile(const QString& name);
    QString AskResultsFile(bool save, const QString& start);
    bool ScreenPagesShown() const;
    bool StoreAllControls();
    void WriteDefaultResultsFile(const QString& name);

    TUitslagen& fWork;
    std::unique_ptr<TWedstrijd> fMatch;
    bool fMatchLoaded = false;
    int fLastPage = 0;
    int fShownSlide = 0;
    bool fFilling = false;

public:
    // The controls, named as the components (tests find them by objectName).
    QTabWidget* PageControl1 = nullptr;
    QWidget* tsWedstrijd = nullptr;
    QWidget* tsVormen = nullptr;
    QWidget* tsDiscipline = nullptr;
    QWidget* tsKlassen = nullptr;
    QWidget* tsBeeldscherm1 = nullptr;
    QWidget* tsBeeldscherm2 = nullptr;
    QLineEdit* deMatchFileName = nullptr;
    QTableWidget* sgVormBron = nullptr;
    QTableWidget* sgVormDoel = nullptr;
    QTableWidget* sgDisciplineBron = nullptr;
    QTableWidget* sgDisciplineDoel = nullptr;
    QTableWidget* sgKlasseBron = nullptr;
    QTableWidget* sgKlasseDoel = nullptr;
    QComboBox* cbDiscipline = nullptr;
    QLineEdit* eDelayShooters = nullptr;
    QLineEdit* eMaxShooters = nullptr;
    QLineEdit* eBottomText = nullptr;
    TClickLabel* lblPriceHolderFont = nullptr;
    TClickLabel* lblDefaultFont = nullptr;
    TClickLabel* lblShadowDFFont = nullptr;
    TClickLabel* lblShadowPHFont = nullptr;
    QCheckBox* cbShadow[8] = {};
    QLabel* imgFontExample = nullptr;
    TClickLabel* imgPreview = nullptr;
    QLabel* lblSlideTitle = nullptr;
    QLineEdit* ePictureFile = nullptr;
    QPushButton* btnOpenPicture = nullptr;
    QScrollBar* sbSlide = nullptr;
    QRadioButton* rbMode[3] = {};
    TClickLabel* lblBackgroundColor = nullptr;
    QRadioButton* rbPosition[6] = {};
    QLineEdit* eSlideDelay = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    TFormStorage* FormStorage = nullptr;
};
