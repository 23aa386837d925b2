/*
 * Lets the user edit a shooter's year results in three grids through two floating editors, one for
 * scores and one for shots, which are moved over the selected cell. The cell texts are the working
 * copy: FormShow fills them from the TJRes, the editors write into them, and ReadGrids carries
 * them back. Each editor has a bound cell that says where its text goes. Selecting a cell commits
 * both editors, then binds and places at most one. ReadGrids takes the years from the cells, so
 * FormShow must have run before it.
 */
#include "gui/core/unitform_JaarResEdit.h"

#include "platform/rtl/DateTime.h"
#include "platform/ui/KeyFilter.h"
#include "platform/rtl/NumberText.h"
#include "core/model/unit_QXalgemeen.h"
#include "gui/core/unit_ZQFormStorage.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRowsPerGrid = 11;   // the first two grids; the last one runs to the object's last year
constexpr int kScoreLength = 3;

// With a first year of 1994 the grids start at 1994, 1994 + 11 = 2005 and 1994 + 22 = 2016;
// FormShow adds the row number to get a cell's year.
int FirstYearOf(int gridIndex) { return TJRes::FirstYear + gridIndex * kRowsPerGrid; }

QString CellText(const QTableWidget* grid, int row, int col) {
    const QTableWidgetItem* item = grid->item(row, col);
    return item ? item->text() : QString();
}

void SetCellText(QTableWidget* grid, int row, int col, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, col)) item->setText(text);
}

} // namespace

TJaarResEditForm::TJaarResEditForm(TJRes& jres, QWidget* parent) : QDialog(parent), fJres(jres) {
    setObjectName(QStringLiteral("JaarResEditForm"));
    setWindowTitle(QStringLiteral("Jaar resultaten"));

    auto* info = new QGridLayout;
    auto addInfo = [&](const QString& caption, QLabel*& value, const QString& name, int row) {
        info->addWidget(new QLabel(caption, this), row, 0);
        value = new QLabel(this);
        value->setObjectName(name);
        info->addWidget(value, row, 1);
    };
    addInfo(QStringLiteral("Naam : "), LNaam, QStringLiteral("LNaam"), 0);
    addInfo(QStringLiteral("Licentie : "), LLicentie, QStringLiteral("LLicentie"), 1);
    addInfo(QStringLiteral("Discipline : "), LDiscipline, QStringLiteral("LDiscipline"), 2);
    LInvDatum = new QLabel(this);
    LInvDatum->setObjectName(QStringLiteral("LInvDatum"));
    info->addWidget(LInvDatum, 0, 2, Qt::AlignRight);
    info->setColumnStretch(1, 1);

    // The last grid takes the remaining years: a last year of 2024 gives 2024 - 2016 + 1 = 9 rows.
    // A last year before 2016 gives zero or less, which becomes 0 rows.
    const int years = jres.LastYear() - FirstYearOf(2) + 1;
    SGJRes1 = MakeGrid(QStringLiteral("SGJRes1"), kRowsPerGrid);
    SGJRes2 = MakeGrid(QStringLiteral("SGJRes2"), kRowsPerGrid);
    SGJRes3 = MakeGrid(QStringLiteral("SGJRes3"), std::max(years, 0));
    auto* grids = new QHBoxLayout;
    for (QTableWidget* grid : {SGJRes1, SGJRes2, SGJRes3}) grids->addWidget(grid, 0, Qt::AlignTop);
    grids->addStretch();

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Annuleren"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(info);
    layout->addLayout(grids);
    layout->addLayout(buttons);

    // The in-place editors come last so that they lie above the grids.
    EScore = new QLineEdit(this);
    EScore->setObjectName(QStringLiteral("EScore"));
    EScore->setMaxLength(kScoreLength);
    EScore->hide();
    CBSchoten = new QComboBox(this);
    CBSchoten->setObjectName(QStringLiteral("CBSchoten"));
    CBSchoten->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                         QStringLiteral("50"), QStringLiteral("60")});
    CBSchoten->hide();

    InstallKeyFilter(EScore, [this](QChar key) {
        EScoreKeyPress(key);
        return key;
    });
    // The limit of 3 is for typing: a longer stored score (a decimal one)
    // stays whole in the field, and the limit comes back as it is shortened.
    connect(EScore, &QLineEdit::textEdited, this,
            [this](const QString& text) { EScore->setMaxLength(std::max(kScoreLength, int(text.length()))); });
    EScore->installEventFilter(this);
    CBSchoten->installEventFilter(this);

    for (QTableWidget* grid : {SGJRes1, SGJRes2, SGJRes3}) {
        // A press on a new cell raises currentCellChanged first, so when cellPressed arrives the
        // editor is already placed and only needs the focus. The column is then 1 or 2, because no
        // editor is bound to the year column.
        connect(grid, &QTableWidget::currentCellChanged, this,
                [this, grid](int row, int col, int, int) { SGSelectCell(grid, row, col); });
        // a click on the cell that is already current in its grid still
        // brings the editor there, with the focus the grid took
        connect(grid, &QTableWidget::cellPressed, this, [this, grid](int row, int col) {
            if (!IsPlacedOn(grid, row, col))
                SGSelectCell(grid, row, col);
            else
                (col == 1 ? static_cast<QWidget*>(EScore) : CBSchoten)->setFocus();
        });
    }
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // This has to wait until the editors exist, because their size hints decide the row height.
    // FormCreate in turn needs the form storage.
    SizeGrids();
    FormStorage = new TFormStorage(this);
    FormCreate();
}

TJaarResEditForm::~TJaarResEditForm() = default;

QTableWidget* TJaarResEditForm::MakeGrid(const QString& name, int rows) {
    auto* grid = new QTableWidget(rows, 3, this);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels({QStringLiteral("Jaar"), QStringLiteral("Score"), QStringLiteral("Schoten")});
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);   // the in-place editors do the editing
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab must leave the grid for the editor, which PlaceEditor puts next in the tab order,
    // instead of walking through the cells.
    grid->setTabKeyNavigation(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each cell needs an item: SetCellText writes only into existing ones, and the editors take
    // their position from the item's rectangle.
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 3; ++col) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(col == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(row, col, item);
        }
    return grid;
}

// Every grid shows all its rows: the rows are as high as the editors, the
// columns as wide as their captions and values, and the grids all as high
// as the longest one.
void TJaarResEditForm::SizeGrids() {
    const QFontMetrics fm = SGJRes1->fontMetrics();
    const int rowHeight = std::max(EScore->sizeHint().height(), CBSchoten->sizeHint().height());
    const int pad = 2 * fm.horizontalAdvance(QLatin1Char('0'));
    const int widths[3] = {
        std::max(fm.horizontalAdvance(QStringLiteral("Jaar")), fm.horizontalAdvance(QStringLiteral("0000"))) + pad,
        std::max(fm.horizontalAdvance(QStringLiteral("Score")), fm.horizontalAdvance(QStringLiteral("000,00"))) + pad,
        std::max(fm.horizontalAdvance(QStringLiteral("Schoten")) + pad, CBSchoten->sizeHint().width()),
    };
    int maxRows = 0;
    for (QTableWidget* grid : {SGJRes1, SGJRes2, SGJRes3}) maxRows = std::max(maxRows, grid->rowCount());
    for (QTableWidget* grid : {SGJRes1, SGJRes2, SGJRes3}) {
        // The header's default minimum could exceed rowHeight and make the rows too tall for the
        // fixed grid height computed below.
        grid->verticalHeader()->setMinimumSectionSize(1);
        grid->verticalHeader()->setDefaultSectionSize(rowHeight);
        int width = 2 * grid->frameWidth();
        for (int col = 0; col < 3; ++col) {
            grid->setColumnWidth(col, widths[col]);
            width += widths[col];
        }
        // With a header of 25, rows of 24, a frame of 1 and 11 rows in the longest grid, the
        // height is 25 + 11 * 24 + 2 = 291.
        const int height = grid->horizontalHeader()->sizeHint().height() + maxRows * rowHeight + 2 * grid->frameWidth();
        grid->setFixedSize(width, height);
    }
}

void TJaarResEditForm::FormCreate() { AttachFormStorage(FormStorage); }

void TJaarResEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TJaarResEditForm::FormShow() {
    // Unbinding comes before the refill. Otherwise the commit inside SGSelectCell below would
    // write text left from an earlier show over the fresh values.
    HideEditor(EScore, fScoreCell);
    HideEditor(CBSchoten, fShotsCell);
    QTableWidget* const grids[3] = {SGJRes1, SGJRes2, SGJRes3};
    for (int g = 0; g < 3; ++g) {
        QTableWidget* grid = grids[g];
        for (int row = 0; row < grid->rowCount(); ++row) {
            const int year = FirstYearOf(g) + row;
            SetCellText(grid, row, 0, QString::number(year));
            const TJaarItem& item = fJres.Jaar(year);
            // A negative score means no result and leaves both cells blank; 0 is a real score and
            // is shown.
            const bool has = item.Score() >= 0;
            SetCellText(grid, row, 1, has ? rtl::FloatToStr(item.Score()) : QString());
            SetCellText(grid, row, 2, has ? QString::number(item.Schoten()) : QString());
        }
    }
    LNaam->setText(fJres.Naam());
    QString licence = fJres.Licentie();
    LLicentie->setText(StripBlanks(licence, true));
    LDiscipline->setText(fJres.Discipline());
    // a shooter without stored year results has no date of change yet
    LInvDatum->setText(fJres.InvDatum() == 0 ? QString() : rtl::DateToStr(fJres.InvDatum()));

    {
        // Whether setCurrentCell signals depends on the cell that was current before. With the
        // signal blocked, the direct call below places the score editor exactly once in either
        // case.
        const QSignalBlocker block(SGJRes1);
        SGJRes1->setCurrentCell(0, 1);
    }
    SGSelectCell(SGJRes1, 0, 1);
}

// The order matters: both editors commit to their old cells, the one not needed is unbound and
// hidden, and only then is the other bound to the new cell. Negative positions, which a grid
// without a current cell signals, are ignored.
void TJaarResEditForm::SGSelectCell(QTableWidget* grid, int row, int col) {
    if (!grid || row < 0 || col < 0 || row >= grid->rowCount() || col >= grid->columnCount()) return;
    // an editor still bound to its cell hands its text over first
    CommitEditors();
    const QString text = CellText(grid, row, col);
    if (col == 1) {
        HideEditor(CBSchoten, fShotsCell);
        // From here to setText the field is bound to the new cell but still holds the old text, so
        // nothing may commit in between. The limit is set first because setText cuts at it:
        // "98,25" needs 5.
        fScoreCell = {grid, row, col};
        EScore->setMaxLength(std::max(kScoreLength, int(text.length())));
        EScore->setText(text);
        PlaceEditor(EScore, fScoreCell, 1);
    } else if (col == 2) {
        HideEditor(EScore, fScoreCell);
        fShotsCell = {grid, row, col};
        // findText gives 1 for "20" but -1 for an empty cell or for "25". The list then shows no
        // choice, and EditComponentExit leaves the cell unchanged.
        CBSchoten->setCurrentIndex(CBSchoten->findText(text));
        PlaceEditor(CBSchoten, fShotsCell, 0);
    } else {
        // the year column is not edited: no editor may stay behind bound to
        // a cell of it
        HideEditor(EScore, fScoreCell);
        HideEditor(CBSchoten, fShotsCell);
    }
}

// Over the cell, one pixel lower (a text field one pixel more to the right),
// one pixel wider than the cell; after the grid in the tab order, with the focus.
void TJaarResEditForm::PlaceEditor(QWidget* editor, const TBoundCell& cell, int leftShift) {
    // The rectangle is relative to the grid's viewport, while the editors are children of the
    // dialog, hence the mapping. A cell of 50 by 24 at (100, 40) puts the score field at (101, 41)
    // and the list at (100, 41), both 51 by 24.
    const QRect r = cell.grid->visualItemRect(cell.grid->item(cell.row, cell.col));
    const QPoint topLeft = cell.grid->viewport()->mapTo(this, r.topLeft());
    editor->setGeometry(topLeft.x() + leftShift, topLeft.y() + 1, r.width() + 1, r.height());
    editor->raise();
    editor->show();
    QWidget::setTabOrder(cell.grid, editor);
    editor->setFocus();
}

// Hiding a focused editor sends it a FocusOut, which eventFilter turns into a commit; with the
// cell cleared, that writes nothing. Text that must be kept has to be committed before this call.
void TJaarResEditForm::HideEditor(QWidget* editor, TBoundCell& cell) {
    cell = TBoundCell{};   // unbound before it loses the focus
    editor->hide();
}

void TJaarResEditForm::CommitEditors() {
    EditComponentExit(EScore);
    EditComponentExit(CBSchoten);
}

// Compares addresses, not contents, so pass the member itself: a copy of fScoreCell would give the
// list.
QWidget* TJaarResEditForm::EditorOf(const TBoundCell& cell) const {
    if (&cell == &fScoreCell) return EScore;
    return CBSchoten;
}

// A binding alone does not count: the editor must also be visible, which it is not while the
// dialog is hidden.
bool TJaarResEditForm::IsPlacedOn(QTableWidget* grid, int row, int col) const {
    for (const TBoundCell* cell : {&fScoreCell, &fShotsCell})
        if (cell->grid == grid && cell->row == row && cell->col == col && EditorOf(*cell)->isVisible()) return true;
    return false;
}

// An empty score is written too, so clearing the field clears the result when ReadGrid runs. The
// binding stays, so the same editor can commit again.
void TJaarResEditForm::EditComponentExit(QWidget* editor) {
    if (editor == EScore) {
        if (fScoreCell.grid) SetCellText(fScoreCell.grid, fScoreCell.row, fScoreCell.col, EScore->text());
    } else if (editor == CBSchoten) {
        // Only a chosen item is written: a number of shots the list does not
        // offer (from an import) stays in its cell when the list is passed.
        if (fShotsCell.grid && CBSchoten->currentIndex() >= 0)
            SetCellText(fShotsCell.grid, fShotsCell.row, fShotsCell.col, CBSchoten->currentText());
    }
}

// The target is worked out in local copies, because setCurrentCell signals at once and
// SGSelectCell then rebinds or clears fScoreCell. Up on row 0 gives max(-1, 0) = 0 and Left from
// column 1 gives max(0, 1) = 1, so neither moves.
void TJaarResEditForm::EditComponentKeyUp(int key) {
    if (!fScoreCell.grid) return;
    EditComponentExit(EScore);
    QTableWidget* grid = fScoreCell.grid;
    int row = fScoreCell.row;
    int col = fScoreCell.col;
    switch (key) {
    case Qt::Key_Down: row = std::min(row + 1, grid->rowCount() - 1); break;
    case Qt::Key_Up: row = std::max(row - 1, 0); break;
    case Qt::Key_Right: col = std::min(col + 1, 2); break;
    case Qt::Key_Left: col = std::max(col - 1, 1); break;
    default: return;
    }
    if (row == fScoreCell.row && col == fScoreCell.col) return;
    grid->setCurrentCell(row, col);
    if (!IsPlacedOn(grid, row, col)) SGSelectCell(grid, row, col);
}

void TJaarResEditForm::EScoreKeyPress(QChar& key) { key = FilterDigitKey(key); }

// A FocusOut commits the text but is passed on, so the widget still does its own focus handling.
// Arrow key releases are taken from the score field only, as the list uses Up and Down to change
// its choice.
bool TJaarResEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EScore || watched == CBSchoten) {
        if (event->type() == QEvent::FocusOut) {
            EditComponentExit(static_cast<QWidget*>(watched));
        } else if (watched == EScore && event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) {
                EditComponentKeyUp(key);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TJaarResEditForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // the grids may have moved: the editors go with their cells
    if (fScoreCell.grid && EScore->isVisible()) {
        // These offsets must match the ones PlaceEditor uses: right and down for the score field,
        // only down for the list.
        const QRect r = fScoreCell.grid->visualItemRect(fScoreCell.grid->item(fScoreCell.row, fScoreCell.col));
        const QPoint p = fScoreCell.grid->viewport()->mapTo(this, r.topLeft());
        EScore->move(p.x() + 1, p.y() + 1);
    }
    if (fShotsCell.grid && CBSchoten->isVisible()) {
        const QRect r = fShotsCell.grid->visualItemRect(fShotsCell.grid->item(fShotsCell.row, fShotsCell.col));
        const QPoint p = fShotsCell.grid->viewport()->mapTo(this, r.topLeft());
        CBSchoten->move(p.x(), p.y() + 1);
    }
}

// The commit follows the bindings, not visibility, so it still finds the last text after exec has
// hidden the dialog.
void TJaarResEditForm::ReadGrids() {
    // a value typed and then confirmed with Enter has not left its editor yet
    CommitEditors();
    for (QTableWidget* grid : {SGJRes1, SGJRes2, SGJRes3}) ReadGrid(grid);
}

void TJaarResEditForm::ReadGrid(QTableWidget* grid) {
    for (int row = 0; row < grid->rowCount(); ++row) {
        const int year = rtl::StrToInt(CellText(grid, row, 0));
        const QString score = CellText(grid, row, 1);
        const QString shots = CellText(grid, row, 2);
        TJaarItem& item = fJres.Jaar(year);
        // "95" with "10" shots is stored as 95 and 10; "95" with blank shots is stored as -1 and
        // -1, replacing what the object held for that year.
        if (!score.isEmpty() && !shots.isEmpty()) {
            item.SetScore(rtl::StrToFloat(score));
            item.SetSchoten(rtl::StrToInt(shots));
        } else {
            item.SetScore(-1);
            item.SetSchoten(-1);
        }
    }
}

bool TJaarResEditForm::Execute(TJRes& jres, QWidget* parent) {
    TJaarResEditForm form(jres, parent);
    if (form.exec() != QDialog::Accepted) return false;
    form.ReadGrids();
    return true;
}
