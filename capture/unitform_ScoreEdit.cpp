/*
 * Edits one shooter's series card in a modal dialog. Prepare loads the shooter into the global
 * Schutter, copies the stored shots to fShots, builds the grid from fLayout and attaches the card
 * reader. Typed keys come in through the event filter and GridKey, reader shots through
 * RecieveSchot; both change fShots at the current cell, refresh totals and target, and move the
 * cursor. Filling the last cell leads to AskSave, and OkClick reads the grid back, stores the
 * card, prints its forms and closes. Prepare must succeed before the window is shown, because the
 * other methods rely on its layout and shots.
 */
#include "capture/unitform_ScoreEdit.h"

#include "capture/unit_ScoreCardButtons.h"
#include "capture/unit_ScoreCardParts.h"
#include "capture/unit_PrintScoreForms.h"
#include "platform/ui/Dialogs.h"
#include "capture/unit_QXShootingTargetLayout.h"
#include "cardreader/unit_TargetReader.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_Wedstrijd.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "platform/interact/Dialogs.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormStorage.h"

#include <QCheckBox>
#include <QEventLoop>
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

using scorecard::TScoreCardLayout;

namespace {

constexpr int kRowHeight = 28;
constexpr int kCellWidth = 46;
constexpr int kLabelWidth = 70;

// Milliseconds that RecieveSchot waits after a one-shot card was stored.
int gOneShotPause = 500;
// Empty until a test sets it, and an empty function makes PrintScoreForms fall back to
// PrintScoreForm. Living inside the function, it is constructed at the first call.
TPersScoreEditForm::TScoreFormPrint& ScoreFormPrintOverride() {
    static TPersScoreEditForm::TScoreFormPrint print;
    return print;
}

} // namespace

// A negative value brings the default back: -1 gives 500 again, while 0 is kept and ends the pause
// at the first pass of its event loop.
void TPersScoreEditForm::SetOneShotPauseForTests(int ms) { gOneShotPause = ms < 0 ? 500 : ms; }
void TPersScoreEditForm::SetScoreFormPrintForTests(TScoreFormPrint print) {
    ScoreFormPrintOverride() = std::move(print);
}

TPersScoreEditForm::TPersScoreEditForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PersScoreEditForm"));
    setWindowTitle(QStringLiteral("Bewerken resultaten schutter - serie"));

    auto value = [this](const char* name) { return MakeCardValue(this, QString::fromLatin1(name)); };
    STLicentie = value("STLicentie");
    STNaam = value("STNaam");
    STDiscipline = value("STDiscipline");
    STKlassePersoonlijk = value("STKlassePersoonlijk");
    STSchotenPers = value("STSchotenPers");
    STKlasseKorps = value("STKlasseKorps");
    STSchotenKorps = value("STSchotenKorps");
    STVasteBaan = value("STVasteBaan");
    auto* header = new QGridLayout;
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    header->addWidget(caption(QStringLiteral("Licentie :")), 0, 0);
    header->addWidget(STLicentie, 0, 1);
    header->addWidget(caption(QStringLiteral("Naam :")), 1, 0);
    header->addWidget(STNaam, 1, 1, 1, 3);
    header->addWidget(caption(QStringLiteral("Discipline :")), 2, 0);
    header->addWidget(STDiscipline, 2, 1, 1, 3);
    header->addWidget(caption(QStringLiteral("Klasse persoonlijk :")), 3, 0);
    header->addWidget(STKlassePersoonlijk, 3, 1);
    header->addWidget(caption(QStringLiteral("Schoten persoonlijk :")), 3, 2);
    header->addWidget(STSchotenPers, 3, 3);
    QLabel* klKorps = caption(QStringLiteral("Klasse korps :"));
    QLabel* schKorps = caption(QStringLiteral("Schoten korps :"));
    // Kept in a list so that Prepare can hide the captions together with their values for a
    // shooter without a team class.
    fKorpsCaptions = {klKorps, schKorps};
    header->addWidget(klKorps, 4, 0);
    header->addWidget(STKlasseKorps, 4, 1);
    header->addWidget(schKorps, 4, 2);
    header->addWidget(STSchotenKorps, 4, 3);
    fVasteBaanCaption = caption(QStringLiteral("Vaste baan :"));
    header->addWidget(fVasteBaanCaption, 5, 0);
    header->addWidget(STVasteBaan, 5, 1);
    header->setColumnStretch(3, 1);

    SGScores = MakeCardGrid(this, QStringLiteral("SGScores"), QAbstractItemView::SingleSelection, true);
    SGScores->horizontalHeader()->hide();

    QGridLayout* rowTotals =
        MakeRowTotals(this, STTot, STTotT, QStringLiteral("STTot"), QStringLiteral("STTotT"), kRowHeight);
    // The grid draws a frame above its first row. The same space above the totals, with the shared
    // row height, keeps each total level with its row of shots.
    rowTotals->setContentsMargins(0, SGScores->frameWidth(), 0, 0);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(SGScores, 0, Qt::AlignTop);
    gridRow->addLayout(rowTotals);
    gridRow->addStretch();

    STTotaalPers = MakeTotalPanel(this, QStringLiteral("STTotaalPers"));
    STTotaalPersT = MakeTotalPanel(this, QStringLiteral("STTotaalPersT"));
    STTotaalKorps = MakeTotalPanel(this, QStringLiteral("STTotaalKorps"));
    STTotaalKorpsT = MakeTotalPanel(this, QStringLiteral("STTotaalKorpsT"));
    QGridLayout* totals = MakeTotalsGrid(this, QStringLiteral("Totaal persoonlijk :"), STTotaalPers, STTotaalPersT,
                                         QStringLiteral("Totaal korps :"), STTotaalKorps, STTotaalKorpsT);
    totals->setColumnStretch(3, 1);

    CBEditTienden = MakeEditInTenthsBox(this);
    cbAutoShotZoom = new QCheckBox(QStringLiteral("Auto schotbeeld zoom"), this);
    cbAutoShotZoom->setObjectName(QStringLiteral("cbAutoShotZoom"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(CBEditTienden);
    checks->addWidget(cbAutoShotZoom);
    checks->addStretch();

    const TScoreCardButtons cardButtons = MakeScoreCardButtons(this);
    btnOk = cardButtons.btnOk;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(gridRow);
    layout->addLayout(totals);
    layout->addLayout(checks);
    layout->addLayout(cardButtons.row);

    fTargetLayout = new TTargetLayout(this);

    // The lambdas read fLayout and SGScores when they run, so they can be connected before Prepare
    // has filled the layout. The reader callback here asks for the full card size, whereas the
    // first attach works out its count from the shots already present.
    ConnectScoreCardButtons(
        cardButtons, this, fTargetLayout, [this] { OkClick(); }, [this] { ConfigureReader(fLayout.CardSize); },
        [this] { return SGScores; });
    connect(cbAutoShotZoom, &QCheckBox::toggled, this, [this](bool on) {
        fTargetLayout->SetAutoZoom(on);
        fTargetLayout->Update(true);
    });
    // Only keys that go to SGScores are handled by eventFilter, so the focus returns to the grid
    // and typing can go on directly after the box is toggled.
    connect(CBEditTienden, &QCheckBox::toggled, this, [this] { SGScores->setFocus(); });

    FormStorage = new TFormStorage(this);
    // The tenths box is left out of the stored properties because Prepare sets it from the
    // shooter's card each time.
    FormStorage->StoredProps() << QStringLiteral("cbAutoShotZoom.checked");
    AttachFormStorage(FormStorage);
}

// Covers a window that was prepared, and so attached to the reader, but is destroyed without going
// through done().
TPersScoreEditForm::~TPersScoreEditForm() { DetachReader(); }

// The box counts only on a card scored in tenths; a card in whole rings gives false even if the
// box is checked. It affects typed keys alone, since reader shots follow fCardInTenths.
bool TPersScoreEditForm::EditInTenths() const { return fCardInTenths && CBEditTienden->isChecked(); }

// Fills the whole window state for one card. It throws when no match is open, the shooter is not
// found, or a personal or team class is missing from a known discipline, and it returns false
// after a warning when all four class fields are empty. The match is checked before Clear, so
// without a match the loaded shooter stays untouched.
bool TPersScoreEditForm::Prepare(const QString& licence, const QString& discipline, bool oneShot) {
    if (!Schutter) CreateGlobalSchutter();
    TSchutter& s = *Schutter;
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) throw Exception(QStringLiteral("Er is momenteel geen wedstrijd geopend"));
    s.Clear();
    if (!s.Naw().Load(licence, discipline))
        throw Exception(QStringLiteral("Schutter ") + licence.trimmed() + QStringLiteral(" niet gevonden"));
    TNaw& n = s.Naw();
    const bool noClass = TBaseSchutter::IsEmptyKlasse(n.KlPers()) && TBaseSchutter::IsEmptyKlasse(n.KlKorps()) &&
                         TBaseSchutter::IsEmptyKlasse(n.KlKvX()) && TBaseSchutter::IsEmptyKlasse(n.KlVB());
    if (noClass) {
        MessageDlg(QStringLiteral("Waarschuwing !"), QStringLiteral(" Er is geen klasse ingevuld. \n\r Vul deze eerst in. "),
                   MsgIcon::Warning, mbOK);
        return false;
    }
    fLicence = n.Licentie();
    fDiscipline = n.Discipline();
    fOneShot = oneShot;
    TKlassenList* d = match->Klassen().DisciplineByCode(n.Discipline());
    // Gives null for an empty class or an unknown discipline, so the callers below test the
    // pointer. It throws only when the discipline is known and lacks the code.
    auto klasse = [&](const QString& code) -> TKlassenItem* {
        if (TBaseSchutter::IsEmptyKlasse(code) || !d) return nullptr;
        TKlassenItem* k = d->KlasseByCode(code);
        if (!k) throw Exception(QStringLiteral("Klasse '") + code + QStringLiteral("' niet gevonden!"));
        return k;
    };
    TKlassenItem* pers = klasse(n.KlPers());
    TKlassenItem* korps = klasse(n.KlKorps());

    fCardInTenths = s.GetOpTiende();
    // The card code comes from the personal class alone; a shooter with only a team class gets 0.
    fCardCode = pers ? pers->SchotenKaart() : 0;
    fTargetType = d ? d->Schijftype() : 0;
    fSchotPers = n.SchotPers();
    fSchotKorps = n.SchotKorps();
    fLayout = TScoreCardLayout::ForCard(fSchotPers, fSchotKorps);
    // A card in whole rings has the box cleared and disabled, a card in tenths starts with it
    // checked and lets the user switch to whole rings for typing.
    CBEditTienden->setEnabled(fCardInTenths);
    CBEditTienden->setChecked(fCardInTenths);

    STLicentie->setText(n.Licentie().trimmed());
    STNaam->setText(n.Naam() + QLatin1Char(' ') + n.AchterNaam());
    STDiscipline->setText(d ? d->Naam() : n.Discipline());
    STKlassePersoonlijk->setText(pers ? pers->Naam() : n.KlPers());
    STSchotenPers->setText(QString::number(fSchotPers));
    const bool inTeam = !TBaseSchutter::IsEmptyKlasse(n.KlKorps());
    STKlasseKorps->setText(korps ? korps->Naam() : QString());
    STSchotenKorps->setText(QString::number(fSchotKorps));
    for (QLabel* l : fKorpsCaptions) l->setVisible(inTeam);
    STKlasseKorps->setVisible(inTeam);
    STSchotenKorps->setVisible(inTeam);
    // Shown only with a class and at least one shot: counts of 10 and 5 read as "10-5", and counts
    // of 0 and 0 hide the field even when the class is filled.
    const bool vasteBaan = !TBaseSchutter::IsEmptyKlasse(n.KlVB()) && n.VBPers() + n.VBExtra() > 0;
    STVasteBaan->setText(QString::number(n.VBPers()) + QLatin1Char('-') + QString::number(n.VBExtra()));
    STVasteBaan->setVisible(vasteBaan);
    fVasteBaanCaption->setVisible(vasteBaan);

    // the shooter's stored card (loaded into Psc as well)
    for (TShotItem& shot : fShots) shot = TShotItem();
    s.GetPscShots(fShots);
    // The order matters: BuildGrid creates the items that ShowCells writes into, the start cell
    // depends on the loaded shots, and the reader is attached last because an incoming shot needs
    // both a grid and a current cell.
    BuildGrid();
    ShowCells();
    SetCurrentCell(scorecard::StartCell(fLayout, Values()));
    AttachReader();
    return true;
}

// Creates fresh items for the current layout. Card rows count from 1 and table rows from 0, while
// table column 0 holds the row label, so card columns match table columns: card cell (2, 3) is
// table item (1, 3).
void TPersScoreEditForm::BuildGrid() {
    SGScores->clear();
    SGScores->setRowCount(fLayout.Rows);
    SGScores->setColumnCount(fLayout.Columns + 1);
    SGScores->setColumnWidth(0, kLabelWidth);
    for (int c = 1; c <= fLayout.Columns; ++c) SGScores->setColumnWidth(c, kCellWidth);
    const QBrush fixed = palette().button();
    for (int r = 1; r <= fLayout.Rows; ++r) {
        SGScores->setRowHeight(r - 1, kRowHeight);
        auto* label = new QTableWidgetItem(fLayout.RowLabel(r));
        label->setFlags(Qt::ItemIsEnabled);
        label->setBackground(fixed);
        SGScores->setItem(r - 1, 0, label);
        for (int c = 1; c <= fLayout.Columns; ++c) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            // A cell without a shot number still gets an item but no flags, so it can't be
            // selected and the cursor stays off it.
            if (fLayout.ShotNr(r, c) > 0) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            } else {
                item->setFlags(Qt::NoItemFlags);   // beyond the card
                item->setBackground(fixed);
            }
            SGScores->setItem(r - 1, c, item);
        }
    }
    const int frame = 2 * SGScores->frameWidth();
    // The size is fixed to fit the cells exactly. With 10 columns and 3 rows it is 70 + 10 * 46 =
    // 530 wide and 3 * 28 = 84 high, plus the frame on both sides.
    SGScores->setFixedSize(kLabelWidth + fLayout.Columns * kCellWidth + frame, fLayout.Rows * kRowHeight + frame);
    // There are six pairs of row totals, whatever the layout; the ones past the last row are
    // hidden.
    for (int i = 0; i < 6; ++i) {
        STTot[size_t(i)]->setVisible(i < fLayout.Rows);
        STTotT[size_t(i)]->setVisible(i < fLayout.Rows);
    }
}

scorecard::TShotValues TPersScoreEditForm::Values() const { return ShotValues(fShots); }

void TPersScoreEditForm::ShowCells() { ShowCardCells(SGScores, fLayout, fShots); }

// Parses the text of every cell that has a shot number back into fShots; shot n is kept at index n
// - 1. Cells beyond the card are skipped, as their number 0 would give index -1.
void TPersScoreEditForm::ReadCells() {
    for (int r = 1; r <= fLayout.Rows; ++r)
        for (int c = 1; c <= fLayout.Columns; ++c)
            if (const int nr = fLayout.ShotNr(r, c))
                fShots[size_t(nr - 1)].SetShot(scorecard::CellToShot(SGScores->item(r - 1, c)->text()));
}

void TPersScoreEditForm::ShowTotals() {
    const scorecard::TScoreCardTotals t = scorecard::ComputeTotals(fLayout, Values(), fSchotPers, fSchotKorps);
    // Stops at the shorter of the computed rows and the six label pairs, so neither array is read
    // past its end.
    for (size_t i = 0; i < t.Rows.size() && i < STTot.size(); ++i) ShowTotal(STTot[i], STTotT[i], t.Rows[i]);
    ShowTotal(STTotaalPers, STTotaalPersT, t.Pers);
    ShowTotal(STTotaalKorps, STTotaalKorpsT, t.Korps);
}

// Only the row is shifted, because the label column already takes table column 0. Without a
// current cell Qt reports -1 for both, which gives row 0 and column -1, so callers check ShotNr
// before using the cell.
TScoreCardLayout::TCell TPersScoreEditForm::CurrentCell() const {
    return {SGScores->currentRow() + 1, SGScores->currentColumn()};
}

void TPersScoreEditForm::SetCurrentCell(TScoreCardLayout::TCell cell) {
    SGScores->setCurrentCell(cell.Row - 1, cell.Col);
}

void TPersScoreEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Skipping them keeps fQuestionAsked as it is and leaves the target window alone.
    if (event->spontaneous()) return;
    fQuestionAsked = false;
    ShowTotals();
    TTargetLayout& t = *fTargetLayout;
    // The toggled signal fires only on a change, so a box that keeps its state would never pass it
    // to the target window; it is handed over here.
    t.SetAutoZoom(cbAutoShotZoom->isChecked());
    CaptionWithShooter(t);
    ShowOnTarget(t, fShots, fTargetType);
    SGScores->setFocus();
}

bool TPersScoreEditForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter goes through the button's click, which does nothing while the button is disabled.
    // Returning true keeps a handled key from the table itself.
    if (watched == SGScores && event->type() == QEvent::KeyPress &&
        CardGridKey(*static_cast<QKeyEvent*>(event), [this] { btnOk->click(); }, [this](QChar key) { GridKey(key); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Applies one key to the current shot through TypeIntoCell. A rejected key changes no totals, an
// accepted one refreshes totals and target, and only a completed value moves the cursor.
void TPersScoreEditForm::GridKey(QChar key) {
    const TScoreCardLayout::TCell cell = CurrentCell();
    const int nr = fLayout.ShotNr(cell.Row, cell.Col);
    if (nr <= 0) return;
    TShotItem& shot = fShots[size_t(nr - 1)];
    // only this cell changes
    const scorecard::TKeyOutcome out =
        TypeIntoCell(SGScores->item(cell.Row - 1, cell.Col), shot,
                     scorecard::EntryMode(fCardInTenths, EditInTenths()), key, QStringLiteral("Fout !"));
    if (!out.Accepted) return;
    ShowTotals();
    fTargetLayout->Update(true);
    if (!out.Complete) return;
    // A value of 0 or more in the last cell ends the card: the cursor returns to the first cell
    // before the question, so it is already there if the user goes on editing. A negative value
    // moves on through NextCell without asking.
    if (fLayout.IsLastShot(cell) && shot.Shot() >= 0) {
        SetCurrentCell({1, 1});
        AskSave();
        return;
    }
    SetCurrentCell(fLayout.NextCell(cell));
}

void TPersScoreEditForm::AskSave() {
    if (AskStoreOnce(fQuestionAsked, QStringLiteral("Vraag "),
                     QStringLiteral("Klaar met invoer en schutter gegevens opslaan ?")))
        OkClick();
}

void TPersScoreEditForm::RecieveSchot(int xoff, int yoff, double schot) {
    TScoreCardLayout::TCell cell = CurrentCell();
    // A reader shot is not dropped when the cursor is outside the card; it goes to the first cell.
    if (fLayout.ShotNr(cell.Row, cell.Col) <= 0) cell = {1, 1};
    TShotItem& shot = fShots[size_t(fLayout.ShotNr(cell.Row, cell.Col) - 1)];
    shot.SetShot(scorecard::ReaderShotValue(schot, fCardInTenths));
    shot.SetXOffset(xoff);
    shot.SetYOffset(yoff);
    ShowCells();
    ShowTotals();
    if (fLayout.IsLastShot(cell) && !fOneShot) {
        AskSave();
        // AskSave may have stored and closed the card through OkClick. In that case the cursor and
        // the target window are left alone.
        if (result() == Accepted && !isVisible()) return;
    }
    SetCurrentCell(fLayout.NextCell(cell));
    fTargetLayout->Update(true);
    if (fOneShot) {
        // Detached before storing, so that a further shot can't change the card while it is being
        // saved. If storing fails the window stays open, and the handler is put back to receive
        // shots again.
        DetachReader();
        if (!OkClick()) {
            AttachReader();
            return;
        }
        // the reader settles before the next card asks for it
        QEventLoop pause;
        QTimer::singleShot(gOneShotPause, &pause, &QEventLoop::quit);
        // The dialog is already accepted and hidden here, but exec() can't return to its caller
        // until this nested loop quits, so the next card opens after the pause.
        pause.exec();
    }
}

// The cells are read back first, since the plan is computed from fShots, and the plan decides
// whether StorePscShots recalculates. Printing waits until the card was stored, and accept comes
// last. A match must still be open, as Prepare required.
bool TPersScoreEditForm::OkClick() {
    const bool stored = StoreCard(btnOk, fStoring, SGScores, [this] {
        ReadCells();
        fLastPlan = scorecard::PlanOk(Values(), fLayout.CardSize, TWedstrijd::Current()->Print().ScoreFormulier());
        Schutter->StorePscShots(fShots, fLastPlan.Recalculate);
    });
    if (!stored) return false;
    PrintScoreForms();
    accept();
    return true;
}

void TPersScoreEditForm::PrintScoreForms() {
    // When no override is set, PrintScoreForm is wrapped in a temporary function object, which the
    // const reference keeps alive until the method ends.
    const TScoreFormPrint& print = ScoreFormPrintOverride() ? ScoreFormPrintOverride() : PrintScoreForm;
    // without a printer the forms of this card are told in one message
    TExportNotices notices(Printer());
    // the card is stored: a form that fails to print says so and the next one still comes
    for (const scorecard::TPrintJob& job : fLastPlan.Prints) RunGuarded([&] { print(job, fLicence, fDiscipline); });
}

void TPersScoreEditForm::AttachReader() {
    // When the handler is not taken, fReaderAttached stays false and DetachReader leaves the
    // reader alone.
    if (!SendReaderShots(this, [this](int x, int y, double schot) { RecieveSchot(x, y, schot); })) return;
    const bool first = !fReaderAttached;
    fReaderAttached = true;
    // The count is derived from the layout and the shots already on the card, so both must be
    // loaded before attaching.
    if (first) ConfigureReader(scorecard::ReaderShotCount(fLayout, Values()));
}

void TPersScoreEditForm::DetachReader() {
    if (!fReaderAttached) return;
    ProgramTargetReader().SetOnRecieveSchot({});
}

void TPersScoreEditForm::ConfigureReader(int shotCount) {
    ConfigureCardReader(fTargetType, shotCount, fCardInTenths, fCardCode);
}

// OK, Cancel and closing the window all end in done(), which makes this the one place to let go of
// the reader.
void TPersScoreEditForm::done(int result) {
    // no shot may reach a card that is closing
    DetachReader();
    QDialog::done(result);
}

// False means either that Prepare refused the shooter or that the dialog was cancelled. Exceptions
// from Prepare reach the caller before any window is shown.
bool ShowPersScoreEdit(const QString& licence, const QString& discipline, bool oneShot) {
    TPersScoreEditForm form(DialogParent());
    if (!form.Prepare(licence, discipline, oneShot)) return false;
    return form.exec() == QDialog::Accepted;
}
