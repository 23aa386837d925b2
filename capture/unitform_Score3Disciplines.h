#pragma once
// "Invoeren score gecombineerde discipline": the card of a shooter in a
// combined (three-position) discipline, as three grids, one per component
// discipline, each typed as a series card is typed or filled by the card
// reader, with the totals of each component and of the combination. One
// position runs over the three cards and moves on to the next component
// when a card is full. OK stores each component's card through the totals
// facade, then runs the combined recompute and prints the three-position
// score forms the options ask for.
//
// When a reader shot moves on to the next component, the reader is
// configured for that component's card after a pause (a timer: the window
// stays usable); shots arriving meanwhile land in the next component.

#include "capture/unit_CombinedCardRules.h"
#include "core/scoring/unit_Schutter.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class TTargetLayout;

class TfrmScoreDisciplines : public QDialog {
    Q_OBJECT
public:
    explicit TfrmScoreDisciplines(QWidget* parent = nullptr);
    ~TfrmScoreDisciplines() override;

    // Loads the shooter's combined row and the three component cards. False,
    // after its message, when the shooter or a discipline is missing or he
    // has no class at all.
    bool Prepare(const QString& licence, const QString& discipline);

    void GridKey(QChar key);
    void RecieveSchot(int xoff, int yoff, double schot);
    // Stores the three cards, recomputes and prints; false (the window stays
    // open with what was typed) when storing failed.
    bool OkClick();

    int Position() const { return fPosition; }
    // Moves the position as selecting a cell does (configuring the reader
    // for another component at once).
    void SelectPosition(int position);
    const combinedcard::TComponent& Component(int k) const { return fComponents[size_t(k - 1)]; }
    const TCombinedDisciplinesTotals::TComponentShots& Shots(int k) const { return fShots[size_t(k - 1)]; }
    int ConfiguredFor() const { return fConfiguredFor; }
    bool ConfigurePending() const;
    TTargetLayout& TargetLayout() const { return *fTargetLayout; }
    // The background of a cell as painted: the current cell, the focused grid, the others.
    QColor CellColor(int component, int row, int col) const;

    // The pause before the reader is configured for the next component (ms).
    static void SetPauseForTests(int ms);
    using TPrint = std::function<void(const scorecard::TPrintJob&, const QString& licence, const QString& discipline,
                                      const TfrmScoreDisciplines& card)>;
    // Replaces the printing after OK (tests see the jobs); empty prints again.
    static void SetPrintForTests(TPrint print);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGrid(int k);
    void ShowCells();
    // The background of one shot's cell / of every cell of a grid.
    void PaintCell(int component, int shot);
    void PaintGrid(int component);
    void ShowTotals();
    void SetPosition(int position, bool focus);
    void Advance();
    void AskSave();
    void AttachReader();
    void DetachReader();
    void ConfigureReader(int component);
    void UpdateTarget();
    combinedcard::TAllShots AllValues() const;

    QString fLicence, fDiscipline;
    int fCombinedPers = 0, fCombinedKorps = 0;
    int fTargetType = 0;
    int fCardCode = 0;
    std::array<combinedcard::TComponent, 3> fComponents;
    std::array<TCombinedDisciplinesTotals::TComponentShots, 3> fShots{};
    int fPosition = 1;
    int fConfiguredFor = 0;
    int fFocused = 1;
    bool fQuestionAsked = false;
    bool fStoring = false;
    bool fReaderAttached = false;
    bool fMoving = false;
    bool fTargetShown = false;   // the target window holds the current component's shots

    QLabel* STLicentie = nullptr;
    QLabel* STNaam = nullptr;
    QLabel* stDisciplineCombined = nullptr;
    std::array<QLabel*, 3> STDiscipline{};
    std::array<QTableWidget*, 3> SGScores{};
    std::array<QLayout*, 3> fRowTotals{};
    std::array<std::array<QLabel*, 6>, 3> STTot{};
    std::array<std::array<QLabel*, 6>, 3> STTotT{};
    std::array<std::array<QLabel*, 4>, 3> STTotaal{};   // Pers, PersT, Korps, KorpsT
    QLabel* stTotaalPers = nullptr;
    QLabel* stTotaalPersOpTiende = nullptr;
    QLabel* stTotaalKorps = nullptr;
    QLabel* stTotaalKorpsOpTiende = nullptr;
    QCheckBox* CBEditTienden = nullptr;
    std::array<QCheckBox*, 3> cbAfdrukken{};
    QPushButton* btnOk = nullptr;
    QTimer* fPause = nullptr;
    TTargetLayout* fTargetLayout = nullptr;
};

// Opens the card modally; true when it was stored. `oneShot` is accepted
// and has no effect on this card.
bool ShowScoreDisciplines(const QString& licence, const QString& discipline, bool oneShot);
