#pragma once
// The card of one extra fixed-lane card, "Bewerken resultaten schutter -
// vaste baan": one row of cells (the match's shots per card), typed as the
// series card is typed or filled by the card reader, with the card total and
// the target window. OK stores the card through the totals facade
// (TSchutter::StoreNvbCard), which recomputes the shooter's fixed-lane
// totals. A new card left wholly empty stores nothing.
//
// Works on the shooter loaded in the global TSchutter's Naw.

#include "capture/unit_ScoreCardRules.h"
#include "core/scoring/unit_Schutter.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TTargetLayout;

class TVBEditForm : public QDialog {
    Q_OBJECT
public:
    explicit TVBEditForm(QWidget* parent = nullptr);
    ~TVBEditForm() override;

    // Fills the window for a new card or the card with that number of the
    // loaded shooter. False, after the warning, when he has no fixed-lane
    // class; a class the discipline lacks raises its error.
    bool Prepare(bool newCard, int nummer);

    // The keys of the grid: backspace, "-", ".", the separator and the digits.
    void GridKey(QChar key);
    // A shot from the card reader: position in 1/100 mm, value in rings.
    void RecieveSchot(int xoff, int yoff, double schot);
    // Stores the card and closes; false (the window stays open with what
    // was typed) when storing failed.
    bool OkClick();

    int CurrentColumn() const;
    const scorecard::TScoreCardLayout& Layout() const { return fLayout; }
    TTargetLayout& TargetLayout() const { return *fTargetLayout; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCells();
    void ShowTotal();
    void SetColumn(int col);
    void AskSave();
    void AttachReader();
    void DetachReader();
    void ConfigureReader();
    scorecard::TShotValues Values() const;

    scorecard::TScoreCardLayout fLayout;
    std::array<TShotItem, scorecard::kMaxShots> fShots{};
    bool fNew = true;
    int fNummer = 0;
    bool fCardInTenths = false;
    int fCardCode = 0;
    int fTargetType = 0;
    int fReaderShots = 10;
    bool fQuestionAsked = false;
    bool fStoring = false;
    bool fReaderAttached = false;

    QLabel* STLicentie = nullptr;
    QLabel* STNaam = nullptr;
    QLabel* STDiscipline = nullptr;
    QLabel* STKlasse = nullptr;
    QTableWidget* SGScores = nullptr;
    QLabel* STVBTotal = nullptr;
    QCheckBox* CBEditTienden = nullptr;
    QPushButton* btnOk = nullptr;
    TTargetLayout* fTargetLayout = nullptr;
};

// Opens the card modally for the shooter loaded in the global TSchutter;
// true when it was closed with OK.
bool ShowVBEdit(bool newCard, int nummer);
