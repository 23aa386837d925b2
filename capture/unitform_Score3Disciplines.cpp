/*
 * Runs the entry of one combined card: three grids, one per component, under a single position
 * that counts through all their shots. Prepare copies the rows of the shared Schutter into the
 * form and must succeed before the form is shown, since codes, layouts and grids come from it.
 * Typed keys and reader shots both change the shot at fPosition, refresh totals and target window,
 * and call Advance once the shot is complete. OkClick writes the copies back through Schutter,
 * recomputes the combination and prints. Component, shot and position numbers count from 1, the
 * arrays from 0.
 */
#include "capture/unitform_Score3Disciplines.h"

#include "capture/unit_ScoreCardButtons.h"
#include "capture/unit_ScoreCardParts.h"
#include "capture/unit_PrintScoreForms3H.h"
#include "capture/unit_QXShootingTargetLayout.h"
#include "cardreader/unit_TargetReader.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_Naw.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "platform/interact/Dialogs.h"
#include "platform/print/Printer.h"
#include "platform/print/PrintJob.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormStorage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using combinedcard::kComponents;
using scorecard::TScoreCardLayout;

namespace {

// The grid rows and the totals beside them share this height, so each total stays level with its
// row.
constexpr int kRowHeight = 24;
constexpr int kCellWidth = 44;
constexpr int kLabelWidth = 64;
// the grid with the focus is white, the others grey; the current cell light yellow
const QColor kOtherGrid(224, 224, 224);
const QColor kCurrentCell(255, 255, 207);

// Milliseconds, shared by every instance of the form; a negative value passed to SetPauseForTests
// restores 1500.
int gPause = 1500;
// Holds the replacement printer, made on first use; while it is empty, OkClick falls back to
// PrintForm.
TfrmScoreDisciplines::TPrint& PrintOverride() {
    static TfrmScoreDisciplines::TPrint print;
    return print;
}

// The personal form takes its shots from the open card; the other form is given only licence and
// discipline.
void PrintForm(const scorecard::TPrintJob& job, const QString& licence, const QString& discipline,
               const TfrmScoreDisciplines& card) {
    if (job.Form == scorecard::TPrintJob::Kind::Personal) {
        TPrintPersoonlijk3H form;
        form.SetNormal(job.Normal);
        form.PrintShots(licence, discipline, card.Shots(1), card.Shots(2), card.Shots(3));
    } else {
        TPrintKorps3H form;
        form.Print(licence, discipline);
    }
}

// The discipline of the match with that code; nullptr when it has none.
const TKlassenList* FindDiscipline(const TWedstrijd& match, const QString& code) {
    // The index is tested first, so DisciplineByCode is asked only for a code the match has.
    return match.Klassen().IndexOfCode(code) >= 0 ? match.Klassen().DisciplineByCode(code) : nullptr;
}

// "01..10": the first and last shot of a row, two digits each.
QString RowLabel(const TScoreCardLayout& l, int row) {
    return QStringLiteral("%1..%2").arg(l.RowFirst(row), 2, 10, QLatin1Char('0')).arg(l.RowLast(row), 2, 10, QLatin1Char('0'));
}

} // namespace

void TfrmScoreDisciplines::SetPauseForTests(int ms) { gPause = ms < 0 ? 1500 : ms; }
void TfrmScoreDisciplines::SetPrintForTests(TPrint print) { PrintOverride() = std::move(print); }

// Creates the widgets once and without shooter data; Prepare fills them and BuildGrid sizes the
// grids. The widgets of component k sit at index k - 1 in each array.
TfrmScoreDisciplines::TfrmScoreDisciplines(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmScoreDisciplines"));
    setWindowTitle(QStringLiteral("Invoeren score gecombineerde discipline"));

    STLicentie = MakeCardValue(this, QStringLiteral("STLicentie"));
    STNaam = MakeCardValue(this, QStringLiteral("STNaam"));
    stDisciplineCombined = MakeCardValue(this, QStringLiteral("stDisciplineCombined"));
    QGridLayout* header = MakeCardHeader(this, {{QStringLiteral("Licentie :"), STLicentie},
                                                {QStringLiteral("Naam :"), STNaam},
                                                {QStringLiteral("Gecombineerde discipline :"), stDisciplineCombined}});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    for (int k = 1; k <= kComponents; ++k) {
        const size_t i = size_t(k - 1);
        STDiscipline[i] = MakeCardValue(this, QStringLiteral("STDiscipline%1").arg(k));
        QTableWidget* grid =
            MakeCardGrid(this, QStringLiteral("SGScoresDiscipline%1").arg(k), QAbstractItemView::NoSelection, false);
        // The grids stand below each other, so the column numbers of the first serve all three;
        // BuildGrid adds a header height for that one only.
        grid->horizontalHeader()->setVisible(k == 1);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        SGScores[i] = grid;
        connect(grid, &QTableWidget::currentCellChanged, this, [this, k](int row, int col) {
            // SetPosition sets fMoving while it moves the current cell itself; without this test
            // its own move would come back here as a selection. The row is -1 when the grid has no
            // current cell.
            if (fMoving || row < 0) return;
            // Layout rows count from 1, hence row + 1; the column needs no shift because column 0
            // holds the row label. A cell without a shot gives no positive number and is ignored.
            const int nr = fComponents[size_t(k - 1)].Layout.ShotNr(row + 1, col);
            if (nr > 0) RunGuarded([&] { SelectPosition(combinedcard::PositionOf(k, nr)); });
        });

        QGridLayout* rowTotals = MakeRowTotals(this, STTot[i], STTotT[i], QStringLiteral("STD%1Tot").arg(k),
                                               QStringLiteral("STD%1TotT").arg(k), kRowHeight);
        fRowTotals[i] = rowTotals;

        const char* names[] = {"STD%1TotaalPers", "STD%1TotaalPersT", "STD%1TotaalKorps", "STD%1TotaalKorpsT"};
        for (int t = 0; t < 4; ++t) STTotaal[i][size_t(t)] = MakeTotalPanel(this, QString::fromLatin1(names[t]).arg(k));
        QGridLayout* totals = MakeTotalsGrid(this, QStringLiteral("Persoonlijk"), STTotaal[i][0], STTotaal[i][1],
                                             QStringLiteral("Korps"), STTotaal[i][2], STTotaal[i][3]);
        cbAfdrukken[i] = new QCheckBox(QStringLiteral("Afdrukken"), this);
        cbAfdrukken[i]->setObjectName(QStringLiteral("cbDiscipline%1Afdrukken").arg(k));
        totals->addWidget(cbAfdrukken[i], 2, 0, 1, 3);
        totals->setRowStretch(3, 1);

        auto* row = new QHBoxLayout;
        row->addWidget(grid, 0, Qt::AlignTop);
        row->addLayout(rowTotals);
        row->addSpacing(12);
        row->addLayout(totals);
        row->addStretch();
        layout->addWidget(STDiscipline[i]);
        layout->addLayout(row);
    }

    stTotaalPers = MakeTotalPanel(this, QStringLiteral("stTotaalPers"));
    stTotaalPersOpTiende = MakeTotalPanel(this, QStringLiteral("stTotaalPersOpTiende"));
    stTotaalKorps = MakeTotalPanel(this, QStringLiteral("stTotaalKorps"));
    stTotaalKorpsOpTiende = MakeTotalPanel(this, QStringLiteral("stTotaalKorpsOpTiende"));
    QGridLayout* combined =
        MakeTotalsGrid(this, QStringLiteral("Totaal persoonlijk :"), stTotaalPers, stTotaalPersOpTiende,
                       QStringLiteral("Totaal korps :"), stTotaalKorps, stTotaalKorpsOpTiende);
    combined->setColumnStretch(3, 1);
    layout->addLayout(combined);

    CBEditTienden = MakeEditInTenthsBox(this);
    CBEditTienden->setChecked(true);
    layout->addWidget(CBEditTienden);

    const TScoreCardButtons cardButtons = MakeScoreCardButtons(this);
    btnOk = cardButtons.btnOk;
    layout->addLayout(cardButtons.row);
    // The dialog follows its size hint, so it grows or shrinks when BuildGrid gives a grid another
    // number of rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fTargetLayout = new TTargetLayout(this);
    fPause = new QTimer(this);
    fPause->setSingleShot(true);
    // The component is looked up when the timer fires, not when it starts, so shots that arrive
    // during the pause are taken into account.
    connect(fPause, &QTimer::timeout, this,
            [this] { RunGuarded([this] { ConfigureReader(combinedcard::ComponentOf(fPosition)); }); });

    ConnectScoreCardButtons(
        cardButtons, this, fTargetLayout, [this] { OkClick(); },
        [this] { ConfigureReader(combinedcard::ComponentOf(fPosition)); },
        [this] { return SGScores[size_t(fFocused - 1)]; });
    // Focus returns to the grid of the current position, so the next key is typed into the card
    // again.
    connect(CBEditTienden, &QCheckBox::toggled, this, [this] { SGScores[size_t(fFocused - 1)]->setFocus(); });

    AttachFormStorage(new TFormStorage(this));
}

// The reader's handler captures this form, so it must be gone before the form is. DetachReader
// does nothing harmful when it already ran.
TfrmScoreDisciplines::~TfrmScoreDisciplines() { DetachReader(); }

bool TfrmScoreDisciplines::ConfigurePending() const { return fPause->isActive(); }

// Checks first, then fills: the combined row supplies classes, discipline and the three component
// codes, after which each component is loaded through the same Schutter. Throws when no match is
// open; other refusals show a message and return false.
bool TfrmScoreDisciplines::Prepare(const QString& licence, const QString& discipline) {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) throw Exception(QStringLiteral("Er is momenteel geen wedstrijd geopend"));
    if (!Schutter) CreateGlobalSchutter();
    TSchutter& s = *Schutter;
    s.Clear();
    if (!s.Naw().Load(licence, discipline)) {
        MessageDlg(QStringLiteral("Fout"),
                   QStringLiteral("Licentie '") + licence.trimmed() + QStringLiteral("' met discipline '") + discipline +
                       QStringLiteral("' bestaat niet !"),
                   MsgIcon::Error, mbOK);
        return false;
    }
    TNaw& n = s.Naw();
    // One filled class out of the four is enough; the card is refused only when all are empty.
    if (TBaseSchutter::IsEmptyKlasse(n.KlPers()) && TBaseSchutter::IsEmptyKlasse(n.KlKorps()) &&
        TBaseSchutter::IsEmptyKlasse(n.KlVB()) && TBaseSchutter::IsEmptyKlasse(n.KlKvX())) {
        MessageDlg(QStringLiteral("Waarschuwing"), QStringLiteral(" Er is geen klasse ingevuld. \n\r Vul deze eerst in. "),
                   MsgIcon::Warning, mbOK);
        return false;
    }
    const TKlassenList* d = FindDiscipline(*match, n.Discipline());
    const QString codes[] = {d ? d->DisciplineNr1() : QString(), d ? d->DisciplineNr2() : QString(),
                             d ? d->DisciplineNr3() : QString()};
    std::array<const TKlassenList*, 3> parts{};
    // Without a discipline the three codes are empty strings and the result is already wrong,
    // whatever the lookups in the loop give.
    bool wrong = !d;
    for (size_t k = 0; k < 3; ++k) {
        parts[k] = FindDiscipline(*match, codes[k]);
        wrong = wrong || !parts[k];
    }
    if (wrong) {
        MessageDlg(QStringLiteral("Fout"), QStringLiteral("Onjuiste disciplines toegekend"), MsgIcon::Error, mbOK);
        return false;
    }

    // No field is set before this point, so a refused Prepare leaves the form's own state alone.
    // The values must be copied now, because the loop below loads the component rows into the same
    // Naw that n refers to.
    fLicence = n.Licentie();
    fDiscipline = n.Discipline();
    fTargetType = d->Schijftype();
    fCombinedPers = n.SchotPers();
    fCombinedKorps = n.SchotKorps();
    const bool combinedTenths = s.GetOpTiende();
    fCardCode = 0;
    // The first filled class decides, in this order, and the loop stops there even if the
    // discipline does not know it. With KlPers empty and KlKorps filled, KlKorps is looked up and
    // the last two are not considered; an unknown code leaves fCardCode at 0.
    for (const QString& code : {n.KlPers(), n.KlKorps(), n.KlVB(), n.KlKvX()}) {
        if (TBaseSchutter::IsEmptyKlasse(code)) continue;
        if (const TKlassenItem* k = d->KlasseByCode(code)) fCardCode = k->SchotenKaart();
        break;
    }
    STLicentie->setText(fLicence.trimmed());
    STNaam->setText(s.NameToUse(match->DB().OutputNameType()));
    stDisciplineCombined->setText(d->Naam());

    for (int k = 1; k <= kComponents; ++k) {
        const size_t i = size_t(k - 1);
        TPscShots shots;
        for (TShotItem& shot : shots) shot = TShotItem();
        // Cleared first, so a component without a row does not start from the row of the component
        // before it.
        s.Naw().Clear();
        const bool hasRow = s.Naw().Load(fLicence, codes[i]);
        // A component counts in tenths when the combined row does or when its own row does;
        // without a row the combined setting alone decides.
        bool tenths = combinedTenths;
        if (hasRow) {
            tenths = tenths || s.GetOpTiende();
            s.GetPscShots(shots);
        } else {
            // Without a row there is nothing loaded to read from, so the shots are fetched by
            // licence and code. Such cards can exist, since OkClick stores a card for a missing
            // row too.
            s.GetPscShots(shots, fLicence, codes[i]);
        }
        fComponents[i] = combinedcard::MakeComponent(codes[i], hasRow, hasRow ? s.Naw().SchotPers() : 0,
                                                     hasRow ? s.Naw().SchotKorps() : 0, fCombinedPers, fCombinedKorps,
                                                     tenths);
        for (size_t n2 = 0; n2 < shots.size(); ++n2) fShots[i][n2].Assign(shots[n2]);
        STDiscipline[i]->setText(parts[i]->Naam());
        cbAfdrukken[i]->setEnabled(hasRow);
        // The box starts checked only for a component that has a row and at least one open shot,
        // meaning a negative value. With a CardSize of 20, nineteen entered shots still count as
        // open, and shots past 20 are not looked at.
        bool open = false;
        for (int nr = 1; nr <= fComponents[i].Layout.CardSize; ++nr) open = open || fShots[i][size_t(nr - 1)].Shot() < 0;
        cbAfdrukken[i]->setChecked(hasRow && open);
        BuildGrid(k);
    }
    // the combined row is the shooter again
    s.Naw().Clear();
    s.Naw().Load(fLicence, fDiscipline);

    // Set directly, before ShowCells, because PaintCell colours by these fields and SetPosition
    // compares with the old position. Clearing fTargetShown makes SetPosition load the target
    // window even though the component stays 1.
    fPosition = 1;
    fFocused = 1;
    fTargetShown = false;
    ShowCells();
    SetPosition(1, false);
    // Last, because a shot may arrive from here on and RecieveSchot needs the layouts, shots and
    // grid items to be in place.
    AttachReader();
    return true;
}

// Replaces the whole content of one grid to match the component's layout. Every cell gets an item,
// also those without a shot, because PaintGrid uses the items without a null check.
void TfrmScoreDisciplines::BuildGrid(int k) {
    QTableWidget* grid = SGScores[size_t(k - 1)];
    const TScoreCardLayout& l = fComponents[size_t(k - 1)].Layout;
    grid->clear();
    grid->setRowCount(l.Rows);
    grid->setColumnCount(l.Columns + 1);
    QStringList headers{QString()};
    for (int c = 1; c <= l.Columns; ++c) headers << QStringLiteral("   ") + QString::number(c);
    grid->setHorizontalHeaderLabels(headers);
    grid->setColumnWidth(0, kLabelWidth);
    for (int c = 1; c <= l.Columns; ++c) grid->setColumnWidth(c, kCellWidth);
    const QBrush fixed = palette().button();
    for (int r = 1; r <= l.Rows; ++r) {
        grid->setRowHeight(r - 1, kRowHeight);
        auto* label = new QTableWidgetItem(RowLabel(l, r));
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(fixed);
        grid->setItem(r - 1, 0, label);
        for (int c = 1; c <= l.Columns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            // A shot cell is enabled but not editable, so its text changes only through code; a
            // cell without a shot gets no flags and cannot be entered.
            item->setFlags(l.ShotNr(r, c) > 0 ? Qt::ItemIsEnabled : Qt::NoItemFlags);
            grid->setItem(r - 1, c, item);
        }
    }
    const int frame = 2 * grid->frameWidth();
    const int headerHeight = k == 1 ? grid->horizontalHeader()->sizeHint().height() : 0;
    // The width is for ten shot columns whatever the layout has, so the three grids line up: 64 +
    // 10 * 44 = 504 plus the frame. The height follows the rows, for example 4 * 24 = 96 plus
    // header and frame.
    grid->setFixedSize(kLabelWidth + 10 * kCellWidth + frame, l.Rows * kRowHeight + headerHeight + frame);
    // each row's totals beside its row
    fRowTotals[size_t(k - 1)]->setContentsMargins(0, grid->frameWidth() + headerHeight, 0, 0);
    // Six labels per column were made for each component; those beyond the layout's rows are
    // hidden, so two rows show two and hide four.
    for (int r = 0; r < 6; ++r) {
        STTot[size_t(k - 1)][size_t(r)]->setVisible(r < l.Rows);
        STTotT[size_t(k - 1)][size_t(r)]->setVisible(r < l.Rows);
    }
}

// Joins the three cards into one array in position order, the form ComputeTotals takes; position p
// lands at index p - 1.
combinedcard::TAllShots TfrmScoreDisciplines::AllValues() const {
    combinedcard::TAllShots v{};
    for (int p = 1; p <= combinedcard::kPositions; ++p)
        v[size_t(p - 1)] = fShots[size_t(combinedcard::ComponentOf(p) - 1)][size_t(combinedcard::ShotOf(p) - 1)].Shot();
    return v;
}

// Gives an invalid colour when the grid has no item there, for instance before Prepare.
QColor TfrmScoreDisciplines::CellColor(int component, int row, int col) const {
    const QTableWidgetItem* item = SGScores[size_t(component - 1)]->item(row - 1, col);
    return item ? item->background().color() : QColor();
}

void TfrmScoreDisciplines::ShowCells() {
    for (int k = 1; k <= kComponents; ++k) {
        ShowCardCells(SGScores[size_t(k - 1)], fComponents[size_t(k - 1)].Layout, fShots[size_t(k - 1)]);
        PaintGrid(k);
    }
    ShowTotals();
}

void TfrmScoreDisciplines::PaintCell(int component, int shot) {
    const TScoreCardLayout& l = fComponents[size_t(component - 1)].Layout;
    // A shot outside the card has no cell, and the item is used unchecked below.
    if (shot < 1 || shot > l.CardSize) return;
    const TScoreCardLayout::TCell cell = l.CellOf(shot);
    QTableWidgetItem* item = SGScores[size_t(component - 1)]->item(cell.Row - 1, cell.Col);
    const bool here = component == combinedcard::ComponentOf(fPosition) && shot == combinedcard::ShotOf(fPosition);
    // The current cell wins over the focused grid, so exactly one shot cell is yellow while the
    // rest of its grid is white.
    const QColor color = here ? kCurrentCell : component == fFocused ? QColor(Qt::white) : kOtherGrid;
    // a brush is only made when the colour changes: every key moves the position
    if (item->background().style() != Qt::SolidPattern || item->background().color() != color) item->setBackground(color);
}

void TfrmScoreDisciplines::PaintGrid(int component) {
    const TScoreCardLayout& l = fComponents[size_t(component - 1)].Layout;
    for (int r = 1; r <= l.Rows; ++r)
        for (int c = 1; c <= l.Columns; ++c)
            if (const int nr = l.ShotNr(r, c)) PaintCell(component, nr);
            else SGScores[size_t(component - 1)]->item(r - 1, c)->setBackground(palette().button());
}

// Recomputes all totals from the shots on each call and keeps no running sums, so a corrected shot
// needs no special handling.
void TfrmScoreDisciplines::ShowTotals() {
    const combinedcard::TCombinedTotals t =
        combinedcard::ComputeTotals(fComponents, AllValues(), fCombinedPers, fCombinedKorps);
    for (size_t k = 0; k < 3; ++k) {
        const combinedcard::TComponentTotals& c = t.Components[k];
        // The limit of 6 is the number of labels per component; a longer list would run past the
        // arrays.
        for (size_t r = 0; r < c.Rows.size() && r < 6; ++r) ShowTotal(STTot[k][r], STTotT[k][r], c.Rows[r]);
        ShowTotal(STTotaal[k][0], STTotaal[k][1], c.Pers);
        ShowTotal(STTotaal[k][2], STTotaal[k][3], c.Korps);
    }
    ShowTotal(stTotaalPers, stTotaalPersOpTiende, t.Pers);
    ShowTotal(stTotaalKorps, stTotaalKorpsOpTiende, t.Korps);
}

// Moves the position without touching the reader; the callers decide about that. Values out of
// range are clamped, so 0 becomes 1.
void TfrmScoreDisciplines::SetPosition(int position, bool focus) {
    const int oldPosition = fPosition;
    const int oldFocused = fFocused;
    fPosition = std::clamp(position, 1, combinedcard::kPositions);
    const int k = combinedcard::ComponentOf(fPosition);
    const combinedcard::TComponent& c = fComponents[size_t(k - 1)];
    fFocused = k;
    // A disabled box may stay checked; GridKey tests Tenths as well, so it then has no effect.
    CBEditTienden->setEnabled(c.Tenths);
    const TScoreCardLayout::TCell cell = c.Layout.CellOf(combinedcard::ShotOf(fPosition));
    // Covers both calls: setCurrentCell raises currentCellChanged and setFocus can raise FocusIn,
    // and either would otherwise call SelectPosition from inside this move.
    fMoving = true;
    SGScores[size_t(k - 1)]->setCurrentCell(cell.Row - 1, cell.Col);
    if (focus) SGScores[size_t(k - 1)]->setFocus();
    fMoving = false;
    // Between components the background of two whole grids changes; within one grid just the old
    // and the new cell do.
    if (oldFocused != fFocused) {
        PaintGrid(oldFocused);
        PaintGrid(fFocused);
    } else {
        PaintCell(combinedcard::ComponentOf(oldPosition), combinedcard::ShotOf(oldPosition));
        PaintCell(k, combinedcard::ShotOf(fPosition));
    }
    // The target window is loaded anew when the component changed or nothing was loaded since the
    // form was prepared or shown; otherwise it already has these shots and only needs an update.
    if (k != combinedcard::ComponentOf(oldPosition) || !fTargetShown) UpdateTarget();
    else fTargetLayout->Update(true);
}

void TfrmScoreDisciplines::SelectPosition(int position) {
    SetPosition(position, true);
    const int k = combinedcard::ComponentOf(fPosition);
    // a pending pause configures the component it waits for itself
    if (!fPause->isActive() && combinedcard::NeedsConfigure(k, fConfiguredFor)) ConfigureReader(k);
}

void TfrmScoreDisciplines::UpdateTarget() {
    fTargetShown = true;
    ShowOnTarget(*fTargetLayout, fShots[size_t(combinedcard::ComponentOf(fPosition) - 1)], fTargetType);
}

void TfrmScoreDisciplines::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance after minimising, and must
    // not reset the question or reload the target window.
    if (event->spontaneous()) return;
    fQuestionAsked = false;
    CaptionWithShooter(*fTargetLayout);
    fTargetShown = false;
    // Prepare placed the position without focus because the window was not shown yet; now the grid
    // can take it.
    SetPosition(fPosition, true);
}

bool TfrmScoreDisciplines::eventFilter(QObject* watched, QEvent* event) {
    const auto grid = std::find(SGScores.begin(), SGScores.end(), watched);
    if (grid != SGScores.end()) {
        const int k = int(grid - SGScores.begin()) + 1;
        // Focus on the grid that already holds the position changes nothing, so a FocusIn
        // delivered after SetPosition has finished is harmless to the position.
        if (event->type() == QEvent::FocusIn && !fMoving && k != combinedcard::ComponentOf(fPosition)) {
            // entering another grid: its current cell, or its first shot
            const int row = (*grid)->currentRow();
            const int col = (*grid)->currentColumn();
            int nr = row >= 0 ? fComponents[size_t(k - 1)].Layout.ShotNr(row + 1, col) : 0;
            if (nr <= 0) nr = 1;
            RunGuarded([&] { SelectPosition(combinedcard::PositionOf(k, nr)); });
        }
        // A key that CardGridKey handles stops here, so the table does not act on it as well;
        // others go on to the grid.
        if (event->type() == QEvent::KeyPress &&
            CardGridKey(*static_cast<QKeyEvent*>(event), [this] { btnOk->click(); },
                        [this](QChar key) { GridKey(key); }))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Types one key into the cell at the position. A refused key ends here, an accepted one refreshes
// the totals, and the position moves only when the shot is complete.
void TfrmScoreDisciplines::GridKey(QChar key) {
    const int k = combinedcard::ComponentOf(fPosition);
    const combinedcard::TComponent& c = fComponents[size_t(k - 1)];
    const int nr = combinedcard::ShotOf(fPosition);
    const TScoreCardLayout::TCell cell = c.Layout.CellOf(nr);
    // Typing in tenths needs both a component that counts in tenths and the checked box.
    const bool editInTenths = c.Tenths && CBEditTienden->isChecked();
    const scorecard::TKeyOutcome out =
        TypeIntoCell(SGScores[size_t(k - 1)]->item(cell.Row - 1, cell.Col), fShots[size_t(k - 1)][size_t(nr - 1)],
                     scorecard::EntryMode(c.Tenths, editInTenths), key, QStringLiteral("Fout !"));
    if (!out.Accepted) return;
    ShowTotals();
    fTargetLayout->Update(true);
    if (out.Complete) Advance();
}

// Shared by typed and reader shots. It goes to the next position, possibly in the next component,
// or asks to save after the last shot.
void TfrmScoreDisciplines::Advance() {
    const int before = combinedcard::ComponentOf(fPosition);
    const combinedcard::TAdvance next = combinedcard::Advance(
        fPosition, {fComponents[0].Layout.CardSize, fComponents[1].Layout.CardSize, fComponents[2].Layout.CardSize});
    // The position stays on the last shot, so if the card is not stored, a further key or reader
    // shot changes that same shot.
    if (next.AtEnd) {
        AskSave();
        return;
    }
    SetPosition(next.Position, true);
    const int now = combinedcard::ComponentOf(fPosition);
    // Starting a running timer begins the pause again. The test does not ask where the shot came
    // from, so a typed shot that fills a card also starts the pause while the reader is on and
    // attached.
    if (now != before && ProgramTargetReader().TargetReaderOn() && fReaderAttached) {
        // the machine settles before it gets the next card's configuration
        fPause->start(gPause);
    } else if (!fPause->isActive() && combinedcard::NeedsConfigure(now, fConfiguredFor)) {
        ConfigureReader(now);
    }
}

void TfrmScoreDisciplines::AskSave() {
    // The flag is passed along so that the question is not repeated for each later shot at the
    // end; showEvent resets it.
    if (AskStoreOnce(fQuestionAsked, QStringLiteral("Vraag "),
                     QStringLiteral("Klaar met invoer en schutter gegevens opslaan ?")))
        OkClick();
}

// Puts the shot at the current position, also while the reader still waits for that component's
// configuration. The value is converted to the component's own scoring, and the offsets are kept
// with it for the target window.
void TfrmScoreDisciplines::RecieveSchot(int xoff, int yoff, double schot) {
    const int k = combinedcard::ComponentOf(fPosition);
    TShotItem& shot = fShots[size_t(k - 1)][size_t(combinedcard::ShotOf(fPosition) - 1)];
    shot.SetShot(scorecard::ReaderShotValue(schot, fComponents[size_t(k - 1)].Tenths));
    shot.SetXOffset(xoff);
    shot.SetYOffset(yoff);
    const int nr = combinedcard::ShotOf(fPosition);
    const TScoreCardLayout::TCell cell = fComponents[size_t(k - 1)].Layout.CellOf(nr);
    // The cell text is set here because ShowTotals and Advance do not write it. This has to come
    // before Advance, which changes fPosition.
    SGScores[size_t(k - 1)]->item(cell.Row - 1, cell.Col)->setText(scorecard::ShotToCell(shot.Shot()));
    ShowTotals();
    fTargetLayout->Update(true);
    Advance();
}

// Stores inside StoreCard's callback and prints only after that succeeded. On failure it returns
// with the reader still attached, so entry can go on.
bool TfrmScoreDisciplines::OkClick() {
    bool recomputed = false;
    const bool stored = StoreCard(btnOk, fStoring, SGScores[size_t(fFocused - 1)], [&] {
        TSchutter& s = *Schutter;
        for (size_t k = 0; k < 3; ++k) {
            s.Naw().Clear();
            if (!s.Naw().Load(fLicence, fComponents[k].Code)) {
                // no row in this discipline: the card is stored under the licence all the same
                s.Naw().SetLicentie(fLicence);
                s.Naw().SetDiscipline(fComponents[k].Code);
            }
            TPscShots shots;
            for (size_t n = 0; n < shots.size(); ++n) shots[n].Assign(fShots[k][n]);
            // the combined rows are derived once, below, from all three cards
            s.StorePscShots(shots, true, false);
        }
        // Schutter still holds the third component's row here; the combined row must be loaded
        // before its totals are calculated.
        s.Naw().Clear();
        s.Naw().Load(fLicence, fDiscipline);
        s.CalculateCombinedTotals();
        TCombinedDisciplinesTotals::TComponentShots c1, c2, c3;
        // The shots read back are not used further; the result decides whether anything is
        // printed.
        recomputed = s.LoadCombinedShots(fLicence, fDiscipline, c1, c2, c3);
        s.Naw().Load(fLicence, fDiscipline);
    });
    if (!stored) return false;
    // Detached before printing, because a shot arriving meanwhile would change the card that is
    // being printed.
    DetachReader();
    if (recomputed) {
        // Both branches give a temporary that lives to the end of this block, so the replacement
        // is copied and print stays valid for all jobs.
        const TPrint& print = PrintOverride() ? PrintOverride() : TPrint(PrintForm);
        TExportNotices notices(Printer());
        for (const scorecard::TPrintJob& job : combinedcard::PrintPlan(TWedstrijd::Current()->Print().ScoreFormulier()))
            RunGuarded([&] { print(job, fLicence, fDiscipline, *this); });
    }
    // Reached without a recompute too: the cards are stored by then, so the window closes as
    // accepted and merely skips the printing.
    accept();
    return true;
}

void TfrmScoreDisciplines::AttachReader() {
    // On failure fReaderAttached stays false, so DetachReader will not clear a handler this form
    // did not set.
    if (!SendReaderShots(this, [this](int x, int y, double schot) { RecieveSchot(x, y, schot); })) return;
    fReaderAttached = true;
    ConfigureReader(combinedcard::ComponentOf(fPosition));
}

// Called from OkClick, done and the destructor, so it must be repeatable. The timer is stopped
// before the early return, so no pending configuration fires later.
void TfrmScoreDisciplines::DetachReader() {
    fPause->stop();
    if (!fReaderAttached) return;
    fReaderAttached = false;
    ProgramTargetReader().SetOnRecieveSchot({});
}

void TfrmScoreDisciplines::ConfigureReader(int component) {
    // With the reader off, fConfiguredFor keeps its old value and so names only a component whose
    // configuration was passed on.
    if (!ProgramTargetReader().TargetReaderOn()) return;
    const combinedcard::TComponent& c = fComponents[size_t(component - 1)];
    fConfiguredFor = component;
    ConfigureCardReader(fTargetType, c.Layout.CardSize, c.Tenths, fCardCode);
}

// QDialog brings accept and reject together here, so cancelling releases the reader as well.
void TfrmScoreDisciplines::done(int result) {
    DetachReader();
    QDialog::done(result);
}

// Without an open match the exception from Prepare passes through to the caller; a refused card
// returns false before any window appears.
bool ShowScoreDisciplines(const QString& licence, const QString& discipline, bool /*oneShot*/) {
    TfrmScoreDisciplines form(DialogParent());
    if (!form.Prepare(licence, discipline)) return false;
    return form.exec() == QDialog::Accepted;
}
