/*
 * Shows the disciplines in one grid and the classes of the current discipline in another, and
 * edits both on the work copy behind fCopy. Each command changes that copy first and then refills
 * the grids from it, so a grid row number is also the index in the model. Moving to another
 * discipline refills the class grid. The clipboard belongs to the window, which lets classes
 * travel between disciplines while it is open. Execute assigns the copy back only on OK, but the
 * layout is saved however the window closes.
 */
#include "gui/match/unitform_Disciplines.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/match/unit_SettingsForms.h"
#include "gui/match/unitform_Discipline.h"
#include "gui/match/unitform_KlassenItem.h"
#include "gui/match/unitform_KlassenItems.h"
#include "core/model/unit_Klassen.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormStorage.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QColor kGreyRow(231, 231, 231);

// The bottom panel: OK at one fifth and "Annuleren" at three fifths of its width.
class TButtonPanel : public QWidget {
public:
    // The panel has no layout, so it takes over both buttons as children and places them itself in
    // resizeEvent. The extra 12 pixels leave 6 above and 6 below the OK button at the minimum
    // height.
    TButtonPanel(QPushButton* ok, QPushButton* cancel, QWidget* parent) : QWidget(parent), fOk(ok), fCancel(cancel) {
        setObjectName(QStringLiteral("pnlBottom"));
        ok->setParent(this);
        cancel->setParent(this);
        setMinimumHeight(ok->sizeHint().height() + 12);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int top = (height() - fOk->sizeHint().height()) / 2;
        // At a width of 1250 OK starts at 250 and the other button at 750; neither gets narrower
        // than 90.
        fOk->setGeometry(width() / 5, top, std::max(fOk->sizeHint().width(), 90), fOk->sizeHint().height());
        fCancel->setGeometry(width() * 3 / 5, top, std::max(fCancel->sizeHint().width(), 90),
                             fCancel->sizeHint().height());
    }

private:
    QPushButton* fOk;
    QPushButton* fCancel;
};

// Builds an empty read-only grid that selects whole rows. With ActionsContextMenu the actions
// added to the grid form its context menu, so AddAction needs no menu code for that.
QTableWidget* MakeGrid(QWidget* parent, const char* name, const QStringList& headings) {
    auto* grid = new QTableWidget(0, int(headings.size()), parent);
    grid->setObjectName(QLatin1String(name));
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

// One row of a grid; even data rows (counted from 1) grey.
void SetRow(QTableWidget* grid, int row, const QStringList& texts) {
    for (int col = 0; col < texts.size(); ++col) {
        auto* item = new QTableWidgetItem(texts[col]);
        // Row indexes 1, 3, 5 and so on turn grey, being the second, fourth and sixth data rows.
        if ((row + 1) % 2 == 0)
            item->setBackground(kGreyRow);
        // The grid owns the item and deletes the one that was in the cell, so a refill leaks
        // nothing.
        grid->setItem(row, col, item);
    }
}

QString Tenths(bool on) { return on ? QStringLiteral("X") : QString(); }

} // namespace

TfrmDisciplines::TfrmDisciplines(TKlassen& copy, QWidget* parent) : QDialog(parent), fCopy(copy) {
    setObjectName(QStringLiteral("frmDisciplines"));
    setWindowTitle(QStringLiteral("Discipline & Klassen instellingen"));
    SetHelpKeyword(this, QStringLiteral("discipline instellingen"));
    resize(1250, 560);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    pnlLeft = new QWidget(Splitter);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    sgDisciplines = MakeGrid(pnlLeft, "sgDisciplines",
                             {QStringLiteral("ID"), QStringLiteral("Discipline"), QStringLiteral("3 houdingen")});
    sgDisciplines->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* leftLayout = new QVBoxLayout(pnlLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(sgDisciplines);

    auto* right = new QWidget(Splitter);
    right->setObjectName(QStringLiteral("pnlRight"));
    lblKlassen = new QLabel(right);
    lblKlassen->setObjectName(QStringLiteral("lblKlassen"));
    QFont bold = lblKlassen->font();
    bold.setBold(true);
    lblKlassen->setFont(bold);
    // "Pers" and "Korps" occur twice: first for the numbers of shots, then for the prices. The
    // order of these 17 headings must match the widths below and the texts in FillKlassen.
    sgKlassen = MakeGrid(right, "sgKlassen",
                         {QStringLiteral("Klasse"), QStringLiteral("Omschrijving"), QStringLiteral("Pers"),
                          QStringLiteral("Korps"), QStringLiteral("Kaart"), QStringLiteral("Prest"),
                          QStringLiteral("Pers"), QStringLiteral("1/10"), QStringLiteral("Korps"),
                          QStringLiteral("1/10"), QStringLiteral("VB"), QStringLiteral("1/10"),
                          QStringLiteral("KvX"), QStringLiteral("1/10"), QStringLiteral("min"),
                          QStringLiteral("max"), QStringLiteral("moment")});
    // Contiguous selection keeps the chosen classes in one block, which the commands pass on as a
    // first and a last row.
    sgKlassen->setSelectionMode(QAbstractItemView::ContiguousSelection);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(lblKlassen);
    rightLayout->addWidget(sgKlassen);
    // Both widgets are already children of the splitter; adding them again in this order fixes the
    // grid of disciplines at the left.
    Splitter->addWidget(pnlLeft);
    Splitter->addWidget(right);
    // Index 1 is the right pane, which takes the extra width when the window grows.
    Splitter->setStretchFactor(1, 1);
    // Widths that show codes, names and numbers whole; the user's own widths
    // replace them when the window opens.
    const int discipline[] = {64, 200, 84};
    for (int col = 0; col < 3; ++col)
        sgDisciplines->setColumnWidth(col, discipline[col]);
    const int klassen[] = {52, 150, 44, 48, 44, 44, 44, 36, 48, 36, 40, 36, 40, 36, 40, 40, 64};
    for (int col = 0; col < 17; ++col)
        sgKlassen->setColumnWidth(col, klassen[col]);
    // The two sizes add up to 1250, the starting width of the window.
    Splitter->setSizes({372, 878});

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* disciplineMenu = menu->addMenu(QStringLiteral("&Discipline"));
    QMenu* klassenMenu = menu->addMenu(QStringLiteral("&Klassen"));
    AddAction(sgDisciplines, disciplineMenu, "miDisciplineNieuw", QStringLiteral("&Nieuw"), Qt::Key_Insert,
              &TfrmDisciplines::DisciplineNieuw);
    AddAction(sgDisciplines, disciplineMenu, "miDisciplineBewerken", QStringLiteral("&Bewerken"), Qt::Key_F2,
              &TfrmDisciplines::DisciplineBewerken);
    AddAction(sgDisciplines, disciplineMenu, "miDisciplineVerwijderen", QStringLiteral("&Verwijderen"), Qt::Key_Delete,
              &TfrmDisciplines::DisciplineVerwijderen);
    AddAction(sgKlassen, klassenMenu, "miKlasseNieuw", QStringLiteral("&Nieuw"), Qt::Key_Insert,
              &TfrmDisciplines::KlasseNieuw);
    AddAction(sgKlassen, klassenMenu, "miKlasseBewerken", QStringLiteral("&Bewerken"), Qt::Key_F2,
              &TfrmDisciplines::KlasseBewerken);
    AddAction(sgKlassen, klassenMenu, "miKlasseVerwijderen", QStringLiteral("&Verwijderen"), Qt::Key_Delete,
              &TfrmDisciplines::KlasseVerwijderen);
    // The separator and the clipboard actions below go to the grid alone, so they show in its
    // context menu and not in the menu bar.
    auto* separator = new QAction(sgKlassen);
    separator->setSeparator(true);
    sgKlassen->addAction(separator);
    AddAction(sgKlassen, nullptr, "miKopieren", QStringLiteral("Kopiëren"), QKeySequence(Qt::CTRL | Qt::Key_C),
              &TfrmDisciplines::KlasseKopieren);
    actPlakken = AddAction(sgKlassen, nullptr, "miPlakken", QStringLiteral("Plakken"),
                           QKeySequence(Qt::CTRL | Qt::Key_V), &TfrmDisciplines::KlassePlakken);
    // Paste stays disabled until a copy or cut has put something on the clipboard.
    actPlakken->setEnabled(false);
    AddAction(sgKlassen, nullptr, "miKnippen", QStringLiteral("Knippen"), QKeySequence(Qt::CTRL | Qt::Key_X),
              &TfrmDisciplines::KlasseKnippen);

    connect(sgDisciplines, &QTableWidget::currentCellChanged, this, [this] { FillKlassen(); });
    connect(sgDisciplines, &QTableWidget::cellDoubleClicked, this, [this] { DisciplineBewerken(); });
    connect(sgKlassen, &QTableWidget::cellDoubleClicked, this, [this] { KlasseBewerken(); });

    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    // Only the buttons are wanted here. Deleting a layout leaves its widgets alive, and
    // TButtonPanel then takes them over.
    delete MakeOkCancelRow(this, &ok, &cancel);
    auto* bottom = new TButtonPanel(ok, cancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(Splitter, 1);
    layout->addWidget(bottom);

    fStorage = new TFormStorage(this);
    AttachFormStorage(fStorage, TStoreScope::SharedWindow);

    // Comes last because it fills both grids and the label, which must exist by then.
    FillDisciplines();
}

TfrmDisciplines::~TfrmDisciplines() = default;

// Creates one command, owned by the grid. Adding it to the grid gives the context menu entry and
// the shortcut; a null menu leaves it out of the menu bar.
QAction* TfrmDisciplines::AddAction(QWidget* grid, QMenu* menu, const char* name, const QString& caption,
                                    const QKeySequence& key, void (TfrmDisciplines::*handler)()) {
    auto* action = new QAction(caption, grid);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    // The same keys act on the grid that has the focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid->addAction(action);
    if (menu)
        menu->addAction(action);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

int TfrmDisciplines::DisciplineRow() const { return sgDisciplines->currentRow(); }

// Gives null when no row is current, as in an empty grid, so callers test the result before using
// it.
TKlassenList* TfrmDisciplines::CurrentDiscipline() const {
    const int row = DisciplineRow();
    return row >= 0 && row < fCopy.Count() ? fCopy.GetDiscipline(row) : nullptr;
}

// Takes the lowest and highest row over the selected ranges, so a block of rows 2 to 4 gives 2 and
// 4. Without a selection the current row serves as both ends.
void TfrmDisciplines::SelectedKlassen(int& first, int& last) const {
    first = last = -1;
    const QList<QTableWidgetSelectionRange> ranges = sgKlassen->selectedRanges();
    if (!ranges.isEmpty()) {
        first = ranges.first().topRow();
        last = ranges.first().bottomRow();
        for (const auto& range : ranges) {
            first = std::min(first, range.topRow());
            last = std::max(last, range.bottomRow());
        }
    } else if (sgKlassen->currentRow() >= 0) {
        first = last = sgKlassen->currentRow();
    }
}

// Rebuilds the left grid from the copy and then the right one. The old row is read first, because
// changing the row count can move the current cell.
void TfrmDisciplines::FillDisciplines() {
    const int oldRow = DisciplineRow();
    // Blocked signals keep currentCellChanged from filling the class grid halfway through the
    // rebuild; the call at the end does that once instead.
    const QSignalBlocker block(sgDisciplines);
    sgDisciplines->setRowCount(fCopy.Count());
    for (int i = 0; i < fCopy.Count(); ++i) {
        const TKlassenList* d = fCopy.GetDiscipline(i);
        SetRow(sgDisciplines, i,
               {d->Code(), d->Naam(), d->DrieHoudingen() ? QStringLiteral("Ja") : QStringLiteral("Nee")});
    }
    const int row = DisciplineRowAfterRefill(oldRow, fCopy.Count());
    sgDisciplines->setCurrentCell(row, 0);
    FillKlassen();
}

// Rebuilds the class grid for the current discipline, or empties the grid and its heading when
// there is none. It runs after changes to the classes and whenever another discipline becomes
// current.
void TfrmDisciplines::FillKlassen() {
    const int oldRow = sgKlassen->currentRow();
    const QSignalBlocker block(sgKlassen);
    const TKlassenList* d = CurrentDiscipline();
    if (!d) {
        sgKlassen->setRowCount(0);
        lblKlassen->clear();
        return;
    }
    lblKlassen->setText(d->Code() + QStringLiteral(" - ") + d->Naam());
    sgKlassen->setRowCount(d->Count());
    for (int i = 0; i < d->Count(); ++i) {
        const TKlassenItem* k = d->GetKlasse(i);
        SetRow(sgKlassen, i,
               {k->Code(), k->Naam(), QString::number(k->SchotenPers()), QString::number(k->SchotenKorps()),
                QString::number(k->SchotenKaart()), QString::number(k->SchotenPrest()),
                QString::number(k->PrijsPers()), Tenths(k->OpTiendePers()), QString::number(k->PrijsKorps()),
                Tenths(k->OpTiendeKorps()), QString::number(k->PrijsVB()), Tenths(k->OpTiendeVB()),
                QString::number(k->PrijsKvX()), Tenths(k->OpTiendeKvX()), QString::number(k->MinLeeftijd()),
                QString::number(k->MaxLeeftijd()),
                k->PerSeizoen() ? QStringLiteral("aktueel") : QStringLiteral("1 jan.")});
    }
    // Rows marked before the refill may now hold other classes, so the old block is dropped before
    // a new current row is set.
    sgKlassen->clearSelection();
    const int row = KlasseRowAfterRefill(oldRow, d->Count());
    sgKlassen->setCurrentCell(row, 0);
}

// The new discipline is added to the copy before it is edited, because the dialog works on an
// index in the list. Its starting code is that index: with 12 disciplines present the new one gets
// index 12 and code "12". If the dialog is not confirmed the entry is deleted again, and the grid
// needs no refill because it never showed it.
void TfrmDisciplines::DisciplineNieuw() {
    TKlassenList* d = fCopy.Add();
    const int index = fCopy.Count() - 1;
    d->SetCode(QString::number(index));
    if (TfrmDiscipline::Execute(fCopy, index, this))
        FillDisciplines();
    else
        fCopy.Delete(index);
}

void TfrmDisciplines::DisciplineBewerken() {
    const int row = DisciplineRow();
    // This turns away both -1, when nothing is current, and row 0, which is not opened for editing
    // here.
    if (row < 1)
        return;
    if (TfrmDiscipline::Execute(fCopy, row, this))
        FillDisciplines();
}

void TfrmDisciplines::DisciplineVerwijderen() {
    const int row = DisciplineRow();
    if (row < 0)
        return;
    // Only Yes goes on to delete; the classes of the discipline go with it.
    if (MessageDlg(QStringLiteral("Bevestiging"),
                   QStringLiteral("Weet u zeker dat de gehele discipline verwijderd moet worden ?"), MsgIcon::Warning,
                   mbYesNo, mbNo) != ModalResult::Yes)
        return;
    fCopy.Delete(row);
    FillDisciplines();
}

// Works like DisciplineNieuw, but within the current discipline: add, edit at the new index, and
// delete again when the dialog is not confirmed.
void TfrmDisciplines::KlasseNieuw() {
    TKlassenList* d = CurrentDiscipline();
    if (!d)
        return;
    TKlassenItem* item = d->Add();
    const int index = d->Count() - 1;
    item->SetCode(QString::number(index));
    if (TfrmKlassenItem::Execute(*d, index, this))
        FillKlassen();
    else
        d->Delete(index);
}

// One selected class opens the dialog for a single class, a block opens the one for several.
// Neither row 0 of the disciplines nor a block that starts at class row 0 is edited, so a
// selection of rows 0 to 3 is refused as a whole.
void TfrmDisciplines::KlasseBewerken() {
    TKlassenList* d = CurrentDiscipline();
    int first, last;
    SelectedKlassen(first, last);
    if (!d || DisciplineRow() < 1 || first < 1)
        return;
    if (first == last)
        TfrmKlassenItem::Execute(*d, first, this);
    else
        TfrmKlassenItems::Execute(d, DisciplineRow(), first, last, this);
    // The grids are refilled whatever the dialog returned; FillDisciplines ends with FillKlassen,
    // so both are covered.
    FillDisciplines();
}

// Deletes the selected block without a question, unlike DisciplineVerwijderen. Until the window
// closes with OK the classes are gone from the work copy only.
void TfrmDisciplines::KlasseVerwijderen() {
    TKlassenList* d = CurrentDiscipline();
    int first, last;
    SelectedKlassen(first, last);
    if (!d || first < 0)
        return;
    DeleteKlassen(*d, first, last);
    FillKlassen();
}

// Puts the selected block on the clipboard of this window, not that of the system. The user can
// then choose another discipline and paste there.
void TfrmDisciplines::KlasseKopieren() {
    TKlassenList* d = CurrentDiscipline();
    int first, last;
    SelectedKlassen(first, last);
    if (!d || first < 0)
        return;
    fClipboard.Copy(*d, first, last);
    actPlakken->setEnabled(fClipboard.Exists());
}

// Unlike copying, cutting also changes the discipline itself, hence the refill at the end.
void TfrmDisciplines::KlasseKnippen() {
    TKlassenList* d = CurrentDiscipline();
    int first, last;
    SelectedKlassen(first, last);
    if (!d || first < 0)
        return;
    fClipboard.Cut(*d, first, last);
    actPlakken->setEnabled(fClipboard.Exists());
    FillKlassen();
}

void TfrmDisciplines::KlassePlakken() {
    TKlassenList* d = CurrentDiscipline();
    int first, last;
    SelectedKlassen(first, last);
    // The first selected row is passed on even when it is -1, as in a discipline without classes;
    // Paste decides what to do with it. When it returns false the grid is left as it was.
    if (!d || !fClipboard.Paste(*d, first))
        return;
    FillKlassen();
}

// The layout of the window: the splitter, the left panel and the column
// widths of both grids, each grid under names of its own.
void TfrmDisciplines::RestoreLayout() {
    TAppRegistryStorage* storage = fStorage->AppStorage();
    const QString path = fStorage->ResolvedPath();
    if (!storage)
        return;
    // The default of -1 marks a value that was never stored, so the built-in widths stay in use.
    const int left = storage->ReadValue(path, QStringLiteral("Splitter.Left"), -1).toInt();
    const int width = storage->ReadValue(path, QStringLiteral("pnlLeft.Width"), -1).toInt();
    // The stored panel width comes first and the splitter position is used only when there is
    // none. With sizes 372 and 878 and a stored width of 300, the panes become 300 and 950.
    const int panel = width >= 0 ? width : left;
    if (panel > 0) {
        const QList<int> sizes = Splitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        Splitter->setSizes({panel, std::max(total - panel, 1)});
    }
    for (QTableWidget* grid : {sgDisciplines, sgKlassen})
        for (int col = 0; col < grid->columnCount(); ++col) {
            // The grid's object name is part of the key, as in "sgKlassen.COL3", so renaming a
            // grid loses its stored widths.
            const int w = storage->ReadValue(path, grid->objectName() + QStringLiteral(".COL%1").arg(col), -1).toInt();
            if (w >= 0)
                grid->setColumnWidth(col, w);
        }
}

// Writes the values under the same names that RestoreLayout reads; a change to a name must be made
// in both.
void TfrmDisciplines::SaveLayout() {
    TAppRegistryStorage* storage = fStorage->AppStorage();
    if (!storage)
        return;
    QList<QPair<QString, QVariant>> values;
    values.append({QStringLiteral("Splitter.Left"), Splitter->sizes().value(0)});
    values.append({QStringLiteral("pnlLeft.Width"), pnlLeft->width()});
    for (QTableWidget* grid : {sgDisciplines, sgKlassen})
        for (int col = 0; col < grid->columnCount(); ++col)
            values.append({grid->objectName() + QStringLiteral(".COL%1").arg(col), grid->columnWidth(col)});
    storage->WriteValues(fStorage->ResolvedPath(), values);
}

// Restores the layout at the first show only, since a window can get more show events and the
// user's later changes would be lost. It waits for the show because RestoreLayout divides the real
// total width of the splitter.
void TfrmDisciplines::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!fLayoutRestored) {
        fLayoutRestored = true;
        RestoreLayout();
    }
}

// QDialog sends accept and reject both through done, so the layout is saved after Annuleren as
// well.
void TfrmDisciplines::done(int result) {
    SaveLayout();
    QDialog::done(result);
}

// The form refers to the copy, so the copy is declared first. Leaving without OK drops every
// change made in the window, including those confirmed in the dialogs it opened.
bool TfrmDisciplines::Execute(TKlassen& klassen, QWidget* parent) {
    TKlassen copy;
    copy.Assign(klassen);
    TfrmDisciplines form(copy, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    klassen.Assign(copy);
    return true;
}
