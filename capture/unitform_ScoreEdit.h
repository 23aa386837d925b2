#pragma once
// The series score card "Bewerken resultaten schutter - serie": the card of
// one shooter in one discipline as a grid with a cell per shot, typed in
// whole rings or in tenths or filled by the card reader, with the totals of
// each row, of the personal and of the team competition kept up to date, and
// the target window showing the hits. OK stores the card through the totals
// facade (TSchutter::StorePscShots), which computes every total again when
// the card is complete (or emptied), and then prints the score forms the
// match's print options ask for.
//
// What a key does, the layout, the totals and what OK does are the plain
// rules of capture/unit_ScoreCardRules.h; this window applies them.
//
// While the card is open it receives the shots of the program's card reader
// (when that is on); the handler is taken away before the window closes or
// pauses, so no shot reaches a closed card.

#include "capture/unit_ScoreCardRules.h"
#include "core/scoring/unit_Schutter.h"

#include <QDialog>
#include <QList>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TFormStorage;
class TTargetLayout;
class TTargetReader;

class TPersScoreEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TPersScoreEditForm(QWidget* parent = nullptr);
    ~TPersScoreEditForm() override;

    // Loads the shooter into the global TSchutter and the card into the
    // window. False, after the warning box, when the shooter has no class at
    // all. A class the discipline lacks raises its error.
    bool Prepare(const QString& licence, const QString& discipline, bool oneShot);

    // The keys of the grid (SGScoresKeyPress): backspace, "-", ".", the
    // decimal separator and the digits; Enter is OK.
    void GridKey(QChar key);
    // A shot from the card reader: position in 1/100 mm, value in rings.
    void RecieveSchot(int xoff, int yoff, double schot);
    // Stores the card; true when it was stored and the window closes. An
    // error is shown and the window stays open with what was typed.
    bool OkClick();

    const scorecard::TScoreCardLayout& Layout() const { return fLayout; }
    const TPscShots& Shots() const { return fShots; }
    TTargetLayout& TargetLayout() const { return *fTargetLayout; }
    bool CardInTenths() const { return fCardInTenths; }
    bool EditInTenths() const;
    // What the last OK did or would have printed.
    const scorecard::TScoreCardOkPlan& LastOkPlan() const { return fLastPlan; }
    // The cell under the cursor (rows and columns of the card, from 1).
    scorecard::TScoreCardLayout::TCell CurrentCell() const;

    // The pause after a one-shot card was stored (ms); tests shorten it.
    static void SetOneShotPauseForTests(int ms);
    // Replaces the printing of the score forms after OK (tests see the jobs);
    // an empty function prints them again.
    using TScoreFormPrint = std::function<void(const scorecard::TPrintJob&, const QString& licence,
                                               const QString& discipline)>;
    static void SetScoreFormPrintForTests(TScoreFormPrint print);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGrid();
    void ShowCells();
    void ReadCells();
    void ShowTotals();
    void SetCurrentCell(scorecard::TScoreCardLayout::TCell cell);
    void AskSave();
    void AttachReader();
    void DetachReader();
    void ConfigureReader(int shotCount);
    void PrintScoreForms();
    scorecard::TShotValues Values() const;

    scorecard::TScoreCardLayout fLayout;
    TPscShots fShots;
    int fSchotPers = 0;
    int fSchotKorps = 0;
    bool fCardInTenths = false;
    int fCardCode = 0;
    int fTargetType = 0;
    bool fOneShot = false;
    bool fQuestionAsked = false;
    bool fStoring = false;
    bool fReaderAttached = false;
    QString fLicence, fDiscipline;
    scorecard::TScoreCardOkPlan fLastPlan;

    QLabel* STLicentie = nullptr;
    QLabel* STNaam = nullptr;
    QLabel* STDiscipline = nullptr;
    QLabel* STKlassePersoonlijk = nullptr;
    QLabel* STSchotenPers = nullptr;
    QLabel* STKlasseKorps = nullptr;
    QLabel* STSchotenKorps = nullptr;
    QLabel* STVasteBaan = nullptr;
    QList<QLabel*> fKorpsCaptions;
    QLabel* fVasteBaanCaption = nullptr;
    QTableWidget* SGScores = nullptr;
    std::array<QLabel*, 6> STTot{};
    std::array<QLabel*, 6> STTotT{};
    QLabel* STTotaalPers = nullptr;
    QLabel* STTotaalPersT = nullptr;
    QLabel* STTotaalKorps = nullptr;
    QLabel* STTotaalKorpsT = nullptr;
    QCheckBox* CBEditTienden = nullptr;
    QCheckBox* cbAutoShotZoom = nullptr;
    QPushButton* btnOk = nullptr;
    TTargetLayout* fTargetLayout = nullptr;
    TFormStorage* FormStorage = nullptr;
};

// Opens the card of (licence, discipline) modally; true when it was closed with OK.
bool ShowPersScoreEdit(const QString& licence, const QString& discipline, bool oneShot);
