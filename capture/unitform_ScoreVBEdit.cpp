#include "capture/unitform_ScoreVBEdit.h"

#include "capture/unit_ScoreCardButtons.h"
#include "capture/unit_QXShootingTargetLayout.h"
#include "capture/unit_VBCardRules.h"
#include "cardreader/unit_TargetReader.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_Naw.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/WaitCursor.h"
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
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 28;
constexpr int kCellWidth = 46;

QChar Separator() { return rtl::Formats().DecimalSeparator; }

} // namespace

TVBEditForm::TVBEditForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VBEditForm"));
    setWindowTitle(QStringLiteral("Bewerken resultaten schutter - vaste baan"));

    auto value = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    STLicentie = value("STLicentie");
    STNaam = value("STNaam");
    STDiscipline = value("STDiscipline");
    STKlasse = value("STKlasse");
    auto* header = new QGridLayout;
    const struct {
        const char* caption;
        QLabel* value;
    } lines[] = {{"Licentie :", STLicentie}, {"Naam :", STNaam}, {"Discipline :", STDiscipline}, {"Klasse :", STKlasse}};
    int row = 0;
    for (const auto& line : lines) {
        header->addWidget(new QLabel(QString::fromLatin1(line.caption), this), row, 0);
        header->addWidget(line.value, row++, 1);
    }
    header->setColumnStretch(1, 1);

    SGScores = new QTableWidget(this);
    SGScores->setObjectName(QStringLiteral("SGScores"));
    SGScores->verticalHeader()->hide();
    SGScores->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SGScores->horizontalHeader()->setSectionsClickable(false);
    SGScores->setEditTriggers(QAbstractItemView::NoEditTriggers);   // the key handler writes the cells
    SGScores->setSelectionMode(QAbstractItemView::SingleSelection);
    SGScores->setTabKeyNavigation(false);
    SGScores->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGScores->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont gridFont = SGScores->font();
    gridFont.setPointSize(gridFont.pointSize() + 2);
    SGScores->setFont(gridFont);
    SGScores->installEventFilter(this);

    STVBTotal = new QLabel(this);
    STVBTotal->setObjectName(QStringLiteral("STVBTotal"));
    STVBTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    STVBTotal->setMinimumWidth(64);
    STVBTotal->setFrameShape(QFrame::Panel);
    STVBTotal->setFrameShadow(QFrame::Sunken);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("totaal"), this));
    total->addWidget(STVBTotal);

    CBEditTienden = new QCheckBox(QStringLiteral("Bewerken op Tienden"), this);
    CBEditTienden->setObjectName(QStringLiteral("CBEditTienden"));

    const TScoreCardButtons cardButtons = MakeScoreCardButtons(this);
    btnOk = cardButtons.btnOk;
    btnCancel = cardButtons.btnCancel;
    btnSchotBeeld = cardButtons.btnSchotBeeld;
    btnInitialize = cardButtons.btnInitialize;
    QBoxLayout* buttons = cardButtons.row;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(SGScores, 0, Qt::AlignLeft);
    layout->addLayout(total);
    layout->addWidget(CBEditTienden);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fTargetLayout = new TTargetLayout(this);

    connect(btnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnSchotBeeld, &QPushButton::clicked, this, [this] {
        fTargetLayout->Show();
        activateWindow();
        SGScores->setFocus();
    });
    connect(btnInitialize, &QPushButton::clicked, this, [this] {
        RunGuarded([this] { ConfigureReader(); });
        SGScores->setFocus();
    });
    connect(CBEditTienden, &QCheckBox::toggled, this, [this] { SGScores->setFocus(); });

    AttachFormStorage(new TFormStorage(this));
}

TVBEditForm::~TVBEditForm() { DetachReader(); }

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
    if (!k) throw Exception(QStringLiteral("Klasse '") + n.KlVB() + QStringLiteral("' niet gevonden!"));

    fNew = newCard;
    fNummer = nummer;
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
    if (!newCard) {
        TNvbShots stored;
        if (s.GetNvbShots(stored, nummer))
            for (size_t i = 0; i < stored.size(); ++i) fShots[i].Assign(stored[i]);
    }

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
    SGScores->setFixedSize(fLayout.Columns * kCellWidth + frame,
                           SGScores->horizontalHeader()->sizeHint().height() + kRowHeight + frame);
    ShowCells();
    SetColumn(1);
    AttachReader();
    return true;
}

scorecard::TShotValues TVBEditForm::Values() const {
    scorecard::TShotValues v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = fShots[i].Shot();
    return v;
}

void TVBEditForm::ShowCells() {
    for (int c = 1; c <= fLayout.Columns; ++c)
        SGScores->item(0, c - 1)->setText(scorecard::ShotToCell(fShots[size_t(c - 1)].Shot()));
    ShowTotal();
}

void TVBEditForm::ShowTotal() {
    const vbcard::TCardTotal t = vbcard::CardTotal(Values(), fLayout.CardSize, fCardInTenths, Separator());
    STVBTotal->setText(t.Text);
    QPalette p = STVBTotal->palette();
    p.setColor(QPalette::WindowText, t.Blue ? QColor(Qt::blue) : palette().color(QPalette::WindowText));
    STVBTotal->setPalette(p);
}

int TVBEditForm::CurrentColumn() const { return SGScores->currentColumn() + 1; }

void TVBEditForm::SetColumn(int col) { SGScores->setCurrentCell(0, col - 1); }

void TVBEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    fQuestionAsked = false;
    TTargetLayout& t = *fTargetLayout;
    if (Schutter && TWedstrijd::Current())
        t.SetCaption(Schutter->NameToUse(TWedstrijd::Current()->DB().OutputNameType()));
    TShotArray shots{};
    for (size_t i = 0; i < shots.size(); ++i) shots[i] = &fShots[i];
    t.SetShots(shots);
    t.Placing().SelectTargetType(fTargetType);
    t.Update(true);
    SGScores->setFocus();
}

bool TVBEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SGScores && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;   // no action here
        if (key->key() == Qt::Key_Backspace) {
            RunGuarded([this] { GridKey(scorecard::kBackspace); });
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && text[0].isPrint()) {
            RunGuarded([&] { GridKey(text[0]); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TVBEditForm::GridKey(QChar key) {
    const int col = std::clamp(CurrentColumn(), 1, fLayout.Columns);
    QTableWidgetItem* item = SGScores->item(0, col - 1);
    const QString old = item->text();
    const bool editInTenths = fCardInTenths && CBEditTienden->isChecked();
    const scorecard::TKeyOutcome out =
        scorecard::TypeKey(scorecard::EntryMode(fCardInTenths, editInTenths), old, key, Separator());
    if (!out.ValueKey) return;
    if (out.ConversionFailed)
        MessageDlg(QStringLiteral("Error"), QStringLiteral(" Error in string conversie bij invoer"), MsgIcon::Error, mbOK);
    if (!out.Accepted) return;
    TShotItem& shot = fShots[size_t(col - 1)];
    if (out.Text != old) {
        item->setText(out.Text);
        // a typed value is no longer the hit the reader measured
        shot.SetXOffset(TShotItem::NoOffset);
        shot.SetYOffset(TShotItem::NoOffset);
    }
    shot.SetShot(scorecard::CellToShot(out.Text));
    ShowTotal();
    fTargetLayout->Update(true);
    if (!out.Complete) return;
    if (col == fLayout.Columns) {
        SetColumn(1);
        if (shot.Shot() >= 0) AskSave();
        return;
    }
    SetColumn(col + 1);
}

void TVBEditForm::AskSave() {
    if (fQuestionAsked) return;
    fQuestionAsked = true;
    if (MessageDlg(QStringLiteral("Klaar met invoer ?"), QStringLiteral(" Schutter gegevens opslaan ?"),
                   MsgIcon::Question, mbYesNo) == ModalResult::Yes)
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
        if (result() == Accepted && !isVisible()) return;
    }
    SetColumn(col == fLayout.Columns ? 1 : col + 1);
    fTargetLayout->Update(true);
}

bool TVBEditForm::OkClick() {
    if (fStoring) return false;
    fStoring = true;
    btnOk->setEnabled(false);
    bool stored = false;
    {
        TWaitCursor wait;
        try {
            if (vbcard::StoresCard(fNew, Values(), fLayout.CardSize)) {
                TNvbShots shots;
                for (size_t i = 0; i < shots.size(); ++i) {
                    shots[i].Assign(fShots[i]);
                    // beyond the card nothing was typed
                    if (int(i) >= fLayout.CardSize) shots[i] = TShotItem();
                }
                Schutter->StoreNvbCard(shots, fNummer, fNew);
            }
            stored = true;
        } catch (...) {
            wait.Restore();
            // the card stays open with what was typed, to be stored again
            HandleCurrentException();
        }
    }
    btnOk->setEnabled(true);
    fStoring = false;
    if (!stored) {
        SGScores->setFocus();
        return false;
    }
    accept();
    return true;
}

void TVBEditForm::AttachReader() {
    TTargetReader& reader = ProgramTargetReader();
    if (!reader.TargetReaderOn()) return;
    QPointer<TVBEditForm> self(this);
    reader.SetOnRecieveSchot([self](int x, int y, double schot, double, double, bool) {
        if (self) RunGuarded([&] { self->RecieveSchot(x, y, schot); });
    });
    const bool first = !fReaderAttached;
    fReaderAttached = true;
    if (first) ConfigureReader();
}

void TVBEditForm::DetachReader() {
    if (!fReaderAttached) return;
    fReaderAttached = false;
    ProgramTargetReader().SetOnRecieveSchot({});
}

void TVBEditForm::ConfigureReader() {
    TTargetReader& reader = ProgramTargetReader();
    if (!reader.TargetReaderOn()) return;
    reader.Configure(fTargetType, TTargetReader::MapShotCount(fReaderShots), 255, fCardInTenths, fCardCode);
}

void TVBEditForm::done(int result) {
    // no shot may reach a card that is closing
    DetachReader();
    QDialog::done(result);
}

bool ShowVBEdit(bool newCard, int nummer) {
    TVBEditForm form(DialogParent());
    if (!form.Prepare(newCard, nummer)) return false;
    return form.exec() == QDialog::Accepted;
}
