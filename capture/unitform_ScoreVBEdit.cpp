/*
 * Edits one fixed-lane card as a single row of shots in a modal dialog. Prepare takes the shooter
 * already held by the global Schutter, loads a stored card or starts a blank one, sizes the grid
 * and attaches the card reader. Typed keys and reader shots both write to fShots at the current
 * column, refresh the total and the target, and step to the next column. After the last column
 * AskSave offers to store, and OkClick writes fShots directly without reading the grid. Prepare
 * must succeed before the window is shown.
 */
#include "capture/unitform_ScoreVBEdit.h"

#include "capture/unit_ScoreCardButtons.h"
#include "capture/unit_ScoreCardParts.h"
#include "capture/unit_QXShootingTargetLayout.h"
#include "capture/unit_VBCardRules.h"
#include "cardreader/unit_TargetReader.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_Naw.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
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
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 28;
constexpr int kCellWidth = 46;

// Asked for at each call, so a changed decimal separator is used the next time the total is shown.
QChar Separator() { return rtl::Formats().DecimalSeparator; }

} // namespace

TVBEditForm::TVBEditForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VBEditForm"));
    setWindowTitle(QStringLiteral("Bewerken resultaten schutter - vaste baan"));

    STLicentie = MakeCardValue(this, QStringLiteral("STLicentie"));
    STNaam = MakeCardValue(this, QStringLiteral("STNaam"));
    STDiscipline = MakeCardValue(this, QStringLiteral("STDiscipline"));
    STKlasse = MakeCardValue(this, QStringLiteral("STKlasse"));
    QGridLayout* header = MakeCardHeader(this, {{QStringLiteral("Licentie :"), STLicentie},
                                                {QStringLiteral("Naam :"), STNaam},
                                                {QStringLiteral("Discipline :"), STDiscipline},
                                                {QStringLiteral("Klasse :"), STKlasse}});

    SGScores = MakeCardGrid(this, QStringLiteral("SGScores"), QAbstractItemView::SingleSelection, true);
    // The grid gets a fixed size computed from its column widths, so the user must not be able to
    // drag the columns wider.
    SGScores->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SGScores->horizontalHeader()->setSectionsClickable(false);

    STVBTotal = MakeTotalPanel(this, QStringLiteral("STVBTotal"), 64);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("totaal"), this));
    total->addWidget(STVBTotal);

    CBEditTienden = MakeEditInTenthsBox(this);

    const TScoreCardButtons cardButtons = MakeScoreCardButtons(this);
    btnOk = cardButtons.btnOk;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(SGScores, 0, Qt::AlignLeft);
    layout->addLayout(total);
    layout->addWidget(CBEditTienden);
    layout->addLayout(cardButtons.row);
    // Prepare changes the width of the grid with the number of shots; this constraint makes the
    // dialog follow its layout and keeps the user from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fTargetLayout = new TTargetLayout(this);

    // The lambdas run after Prepare, which sets the values ConfigureReader uses.
    ConnectScoreCardButtons(
        cardButtons, this, fTargetLayout, [this] { OkClick(); }, [this] { ConfigureReader(); },
        [this] { return SGScores; });
    // Keys are handled only while the grid has the focus, so it gets the focus back after each
    // toggle.
    connect(CBEditTienden, &QCheckBox::toggled, this, [this] { SGScores->setFocus(); });

    AttachFormStorage(new TFormStorage(this));
}

TVBEditForm::~TVBEditForm() { DetachReader(); }

// Does not load a shooter: the caller must have put the right one in the global Schutter. Returns
// false after a warning when the fixed-lane class is empty, and throws without an open match or
// when the class can't be found.
bool TVBEditForm::Prepare(bool newCard, int nummer) {
    TWedstrijd* match = TWedstrijd::Current();
    if (!match) throw Exception(QStringLiteral("Er is momenteel geen wedstrijd geopend"));
    if (!Schutter) CreateGlobalSchutter();
    TSchutter& s = *Schutter;
    const TNaw& n = s.Naw();
    if (TBaseSchutter::IsEmptyKlasse(n.KlVB())) {
        MessageDlg(QStringLiteral("Waarschuwing !"), QStringLiteral(" Er is geen klasse ingevuld. \n\r Vul deze eerst in. "),
                   MsgIcon::Warning, mbOK);
        return false;
    }
    const TKlassenList* d = match->Klassen().DisciplineByCode(n.Discipline());
    const TKlassenItem* k = d ? d->KlasseByCode(n.KlVB()) : nullptr;
    // An unknown discipline ends here too, because k is then null. Past this line d is not null
    // either, since k was looked up in it.
    if (!k) throw Exception(QStringLiteral("Klasse '") + n.KlVB() + QStringLiteral("' niet gevonden!"));

    fNew = newCard;
    fNummer = nummer;
    // Scoring in tenths is decided by the class's own fixed-lane setting, and the box can only be
    // used when that is on.
    fCardInTenths = k->OpTiendeVB();
    fCardCode = k->SchotenKaart();
    fTargetType = d->Schijftype();
    const int vbSchoten = match->VB().VBSchoten();
    fLayout = vbcard::CardLayout(vbSchoten);
    fReaderShots = vbcard::ReaderShotCount(vbSchoten);

    STLicentie->setText(n.Licentie().trimmed());
    STNaam->setText(n.Naam() + QLatin1Char(' ') + n.AchterNaam());
    STDiscipline->setText(d->Naam());
    STKlasse->setText(k->Naam());
    CBEditTienden->setChecked(fCardInTenths);
    CBEditTienden->setEnabled(fCardInTenths);

    for (TShotItem& shot : fShots) shot = TShotItem();
    // A new card keeps the blank shots set above. An existing card is fetched by its number, and
    // stays blank when GetNvbShots returns false.
    if (!newCard) {
        TNvbShots stored;
        if (s.GetNvbShots(stored, nummer))
            for (size_t i = 0; i < stored.size(); ++i) fShots[i].Assign(stored[i]);
    }

    // The grid is rebuilt for the current number of shots. There is no label column here, so shot
    // n sits in table column n - 1 under the heading n.
    SGScores->clear();
    SGScores->setRowCount(1);
    SGScores->setColumnCount(fLayout.Columns);
    QStringList headers;
    for (int c = 1; c <= fLayout.Columns; ++c) {
        headers << QString::number(c);
        SGScores->setColumnWidth(c - 1, kCellWidth);
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        SGScores->setItem(0, c - 1, item);
    }
    SGScores->setHorizontalHeaderLabels(headers);
    SGScores->setRowHeight(0, kRowHeight);
    const int frame = 2 * SGScores->frameWidth();
    // Fits the cells without scroll bars: 10 shots give 10 * 46 = 460 plus the frame in width, and
    // the height is the heading, one row of 28 and the frame.
    SGScores->setFixedSize(fLayout.Columns * kCellWidth + frame,
                           SGScores->horizontalHeader()->sizeHint().height() + kRowHeight + frame);
    // The cells must exist before they are filled, and the reader comes last because a shot may
    // arrive as soon as it is attached.
    ShowCells();
    SetColumn(1);
    AttachReader();
    return true;
}

scorecard::TShotValues TVBEditForm::Values() const { return ShotValues(fShots); }

// Rewrites every cell from fShots and ends with the total, so callers need no separate ShowTotal.
void TVBEditForm::ShowCells() {
    for (int c = 1; c <= fLayout.Columns; ++c)
        SGScores->item(0, c - 1)->setText(scorecard::ShotToCell(fShots[size_t(c - 1)].Shot()));
    ShowTotal();
}

void TVBEditForm::ShowTotal() {
    // The total follows the scoring of the class and not the box, which only changes how keys are
    // read.
    const vbcard::TCardTotal t = vbcard::CardTotal(Values(), fLayout.CardSize, fCardInTenths, Separator());
    STVBTotal->setText(t.Text);
    SetBlue(STVBTotal, t.Blue);
}

// Counts from 1, and gives 0 when the table has no current cell, which is why GridKey and
// RecieveSchot clamp it.
int TVBEditForm::CurrentColumn() const { return SGScores->currentColumn() + 1; }

void TVBEditForm::SetColumn(int col) { SGScores->setCurrentCell(0, col - 1); }

void TVBEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A restore by the window system is not a new opening, so it must not reset the question or
    // set up the target window again.
    if (event->spontaneous()) return;
    fQuestionAsked = false;
    CaptionWithShooter(*fTargetLayout);
    ShowOnTarget(*fTargetLayout, fShots, fTargetType);
    SGScores->setFocus();
}

bool TVBEditForm::eventFilter(QObject* watched, QEvent* event) {
    // Enter does nothing on this card
    if (watched == SGScores && event->type() == QEvent::KeyPress &&
        CardGridKey(*static_cast<QKeyEvent*>(event), {}, [this](QChar key) { GridKey(key); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TVBEditForm::GridKey(QChar key) {
    // Without a current cell the column is 0 and becomes 1, so a key always has a shot to go to.
    // The clamp needs a layout of at least one column.
    const int col = std::clamp(CurrentColumn(), 1, fLayout.Columns);
    const bool editInTenths = fCardInTenths && CBEditTienden->isChecked();
    TShotItem& shot = fShots[size_t(col - 1)];
    const scorecard::TKeyOutcome out = TypeIntoCell(SGScores->item(0, col - 1), shot,
                                                    scorecard::EntryMode(fCardInTenths, editInTenths), key,
                                                    QStringLiteral("Error"));
    if (!out.Accepted) return;
    // TypeIntoCell is given the cell and the shot, so only the total and the target remain to be
    // refreshed, and only for an accepted key.
    ShowTotal();
    fTargetLayout->Update(true);
    if (!out.Complete) return;
    // A completed last column sends the cursor back to the first, but the question to store comes
    // only for a value of 0 or more.
    if (col == fLayout.Columns) {
        SetColumn(1);
        if (shot.Shot() >= 0) AskSave();
        return;
    }
    SetColumn(col + 1);
}

void TVBEditForm::AskSave() {
    if (AskStoreOnce(fQuestionAsked, QStringLiteral("Klaar met invoer ?"), QStringLiteral(" Schutter gegevens opslaan ?")))
        OkClick();
}

void TVBEditForm::RecieveSchot(int xoff, int yoff, double schot) {
    const int col = std::clamp(CurrentColumn(), 1, fLayout.Columns);
    TShotItem& shot = fShots[size_t(col - 1)];
    // in tenths as the reader measured it, whatever the class counts in
    shot.SetShot(scorecard::ReaderShotValue(schot, true));
    shot.SetXOffset(xoff);
    shot.SetYOffset(yoff);
    ShowCells();
    if (col == fLayout.Columns) {
        AskSave();
        // A yes in AskSave may have stored and closed the card, and then nothing more is done to
        // it. After a no, or a failed store, the cursor still moves on below.
        if (result() == Accepted && !isVisible()) return;
    }
    // Wraps around at the end: on a card of 10 shots column 4 leads to 5 and column 10 to 1, where
    // the next shot replaces the first.
    SetColumn(col == fLayout.Columns ? 1 : col + 1);
    fTargetLayout->Update(true);
}

bool TVBEditForm::OkClick() {
    const bool stored = StoreCard(btnOk, fStoring, SGScores, [this] {
        // Leaves without writing when the rules say that this card, new or existing, need not be
        // stored with its present shots.
        if (!vbcard::StoresCard(fNew, Values(), fLayout.CardSize)) return;
        TNvbShots shots;
        // Copies the shots to the type the store takes. With a card size of 10, indexes 0 to 9
        // keep their shots and those from 10 on are blanked.
        for (size_t i = 0; i < shots.size(); ++i) {
            shots[i].Assign(fShots[i]);
            // beyond the card nothing was typed
            if (int(i) >= fLayout.CardSize) shots[i] = TShotItem();
        }
        Schutter->StoreNvbCard(shots, fNummer, fNew);
    });
    if (!stored) return false;
    accept();
    return true;
}

void TVBEditForm::AttachReader() {
    if (!SendReaderShots(this, [this](int x, int y, double schot) { RecieveSchot(x, y, schot); })) return;
    // DetachReader clears the flag, so the reader is configured again at every attach that follows
    // a detach.
    const bool first = !fReaderAttached;
    fReaderAttached = true;
    if (first) ConfigureReader();
}

void TVBEditForm::DetachReader() {
    if (!fReaderAttached) return;
    // Clearing the flag makes a second call do nothing. The destructor, running after done(),
    // therefore can't remove a handler that another window has set since.
    fReaderAttached = false;
    ProgramTargetReader().SetOnRecieveSchot({});
}

void TVBEditForm::ConfigureReader() {
    // Uses the shot count fixed in Prepare, both for the first attach and for the button.
    ConfigureCardReader(fTargetType, fReaderShots, fCardInTenths, fCardCode);
}

void TVBEditForm::done(int result) {
    // no shot may reach a card that is closing
    DetachReader();
    QDialog::done(result);
}

// Expects the shooter to be loaded in the global Schutter. A refusal by Prepare and a cancelled
// dialog both give false.
bool ShowVBEdit(bool newCard, int nummer) {
    TVBEditForm form(DialogParent());
    if (!form.Prepare(newCard, nummer)) return false;
    return form.exec() == QDialog::Accepted;
}
