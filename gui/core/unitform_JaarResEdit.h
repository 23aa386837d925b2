#pragma once
// The dialog "Jaar resultaten": the year results of one shooter and
// discipline in three grids of years (1994-2004, 2005-2015, 2016 up to the
// object's last year), each row "Jaar", "Score", "Schoten". A score is typed
// in an in-place text field (digits only), the number of shots chosen from an
// in-place list (10 .. 60). The dialog edits a TJRes it is given; OK copies
// the grids into it (Execute), Cancel leaves it alone.

#include "platform/ui/FormStorage.h"
#include "core/store/unit_JRes.h"

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TJaarResEditForm : public QDialog {
    Q_OBJECT
public:
    // `jres` is the object the dialog shows and, through ReadGrids, fills (not owned).
    explicit TJaarResEditForm(TJRes& jres, QWidget* parent = nullptr);
    ~TJaarResEditForm() override;

    TJRes& JRes() const { return fJres; }

    // Copies the grids into the object: a row whose score and shots cells
    // both hold text gets that score and number of shots, any other row
    // -1 / -1 (no result). Text in an editor that was not yet written into
    // its cell counts. A cell that holds no number raises EConvertError, the
    // object is then partly filled.
    void ReadGrids();

    // Shows the dialog modally on `jres`; on OK the grids are copied into it
    // (a bad number raises EConvertError) and the result is true.
    static bool Execute(TJRes& jres, QWidget* parent = nullptr);

    // The handlers of the window.
    void FormCreate();
    void FormShow();
    // A cell of a grid is selected: the editor of the cell's column is placed
    // over it and bound to it (the year column has none).
    void SGSelectCell(QTableWidget* grid, int row, int col);
    // An editor is left: its text goes into the cell it edits.
    void EditComponentExit(QWidget* editor);
    // Arrow keys in the score editor: commit and move within the grid.
    void EditComponentKeyUp(int key);
    // Only digits (and control keys) reach the score editor.
    void EScoreKeyPress(QChar& key);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The cell an in-place editor writes into; no grid: the editor is unbound.
    struct TBoundCell {
        QTableWidget* grid = nullptr;
        int row = -1;
        int col = -1;
    };

    QTableWidget* MakeGrid(const QString& name, int rows);
    void SizeGrids();
    void PlaceEditor(QWidget* editor, const TBoundCell& cell, int leftShift);
    void HideEditor(QWidget* editor, TBoundCell& cell);
    void CommitEditors();
    QWidget* EditorOf(const TBoundCell& cell) const;
    bool IsPlacedOn(QTableWidget* grid, int row, int col) const;
    void ReadGrid(QTableWidget* grid);

    TJRes& fJres;
    QLabel* LNaam = nullptr;
    QLabel* LLicentie = nullptr;
    QLabel* LDiscipline = nullptr;
    QLabel* LInvDatum = nullptr;
    QTableWidget* SGJRes1 = nullptr;
    QTableWidget* SGJRes2 = nullptr;
    QTableWidget* SGJRes3 = nullptr;
    QLineEdit* EScore = nullptr;
    QComboBox* CBSchoten = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    TFormStorage* FormStorage = nullptr;

    TBoundCell fScoreCell;
    TBoundCell fShotsCell;
};
