#include "capture/unitform_ScoreEdit.h"

#include "capture/unit_ScoreCardButtons.h"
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
#include "platform/interact/WaitCursor.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormStorage.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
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

int gOneShotPause = 500;
TPersScoreEditForm::TScoreFormPrint& ScoreFormPrintOverride() {
    static TPersScoreEditForm::TScoreFormPrint print;
    return print;
}

QChar Separator() { return rtl::Formats().DecimalSeparator; }

void SetBlue(QLabel* label, bool blue) {
    const QColor color = blue ? QColor(Qt::blue) : label->parentWidget()->palette().color(QPalette::WindowText);
    if (label->palette().color(QPalette::WindowText) == color) return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

QLabel* TotalLabel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(56);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

} // namespace

void TPersScoreEditForm::SetOneShotPauseForTests(int ms) { gOneShotPause = ms < 0 ? 500 : ms; }
void TPersScoreEditForm::SetScoreFormPrintForTests(TScoreFormPrint print) {
    ScoreFormPrintOverride() = std::move(print);
}

TPersScoreEditForm::TPersScoreEditForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PersScoreEditForm"));
    setWindowTitle(QStringLiteral("Bewerken resultaten schutter - serie"));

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
    fKorpsCaptions = {klKorps, schKorps};
    header->addWidget(klKorps, 4, 0);
    header->addWidget(STKlasseKorps, 4, 1);
    header->addWidget(schKorps, 4, 2);
    header->addWidget(STSchotenKorps, 4, 3);
    fVasteBaanCaption = caption(QStringLiteral("Vaste baan :"));
    header->addWidget(fVasteBaanCaption, 5, 0);
    header->addWidget(STVasteBaan, 5, 1);
    header->setColumnStretch(3, 1);

    SGScores = new QTableWidget(this);
    SGScores->setObjectName(QStringLiteral("SGScores"));
    SGScores->horizontalHeader()->hide();
    SGScores->verticalHeader()->hide();
    SGScores->setEditTriggers(QAbstractItemView::NoEditTriggers);   // the key handler writes the cells
    SGScores->setSelectionMode(QAbstractItemView::SingleSelection);
    SGScores->setTabKeyNavigation(false);
    SGScores->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SGScores->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont gridFont = SGScores->font();
    gridFont.setPointSize(gridFont.pointSize() + 2);
    SGScores->setFont(gridFont);
    SGScores->installEventFilter(this);

    auto* rowTotals = new QGridLayout;
    rowTotals->setVerticalSpacing(0);
    rowTotals->setContentsMargins(0, SGScores->frameWidth(), 0, 0);
    for (int i = 0; i < 6; ++i) {
        STTot[size_t(i)] = TotalLabel(this, QStringLiteral("STTot%1").arg(i + 1));
        STTotT[size_t(i)] = TotalLabel(this, QStringLiteral("STTotT%1").arg(i + 1));
        STTot[size_t(i)]->setFixedHeight(kRowHeight);
        STTotT[size_t(i)]->setFixedHeight(kRowHeight);
        rowTotals->addWidget(STTot[size_t(i)], i, 0);
        rowTotals->addWidget(STTotT[size_t(i)], i, 1);
    }
    rowTotals->setRowStretch(6, 1);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(SGScores, 0, Qt::AlignTop);
    gridRow->addLayout(rowTotals);
    gridRow->addStretch();

    STTotaalPers = TotalLabel(this, QStringLiteral("STTotaalPers"));
    STTotaalPersT = TotalLabel(this, QStringLiteral("STTotaalPersT"));
    STTotaalKorps = TotalLabel(this, QStringLiteral("STTotaalKorps"));
    STTotaalKorpsT = TotalLabel(this, QStringLiteral("STTotaalKorpsT"));
    auto* totals = new QGridLayout;
    totals->addWidget(caption(QStringLiteral("Totaal persoonlijk :")), 0, 0);
    totals->addWidget(STTotaalPers, 0, 1);
    totals->addWidget(STTotaalPersT, 0, 2);
    totals->addWidget(caption(QStringLiteral("Totaal korps :")), 1, 0);
    totals->addWidget(STTotaalKorps, 1, 1);
    totals->addWidget(STTotaalKorpsT, 1, 2);
    totals->setColumnStretch(3, 1);

    CBEditTienden = new QCheckBox(QStringLiteral("Bewerken op Tienden"), this);
    CBEditTienden->setObjectName(QStringLiteral("CBEditTienden"));
    cbAutoShotZoom = new QCheckBox(QStringLiteral("Auto schotbeeld zoom"), this);
    cbAutoShotZoom->setObjectName(QStringLiteral("cbAutoShotZoom"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(CBEditTienden);
    checks->addWidget(cbAutoShotZoom);
    checks->addStretch();

    const TScoreCardButtons cardButtons = MakeScoreCardButtons(this);
    btnOk = cardButtons.btnOk;
    btnCancel = cardButtons.btnCancel;
    btnSchotBeeld = cardButtons.btnSchotBeeld;
    btnInitialize = cardButtons.btnInitialize;
    QBoxLayout* buttons = cardButtons.row;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(gridRow);
    layout->addLayout(totals);
    layout->addLayout(checks);
    layout->addLayout(buttons);

    fTargetLayout = new TTargetLayout(this);

    connect(btnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnSchotBeeld, &QPushButton::clicked, this, [this] {
        fTargetLayout->Show();
        // the digits typed next belong to the card
        activateWindow();
        SGScores->setFocus();
    });
    connect(btnInitialize, &QPushButton::clicked, this, [this] {
        RunGuarded([this] { ConfigureReader(fLayout.CardSize); });
        SGScores->setFocus();
    });
    connect(cbAutoShotZoom, &QCheckBox::toggled, this, [this](bool on) {
        fTargetLayout->SetAutoZoom(on);
        fTargetLayout->Update(true);
    });
    connect(CBEditTienden, &QCheckBox::toggled, this, [this] { SGScores->setFocus(); });

    FormStorage = new TFormStorage(this);
    FormStorage->StoredProps() << QStringLiteral("cbAutoShotZoom.checked");
    AttachFormStorage(FormStorage);
}

TPersScoreEditForm::~TPersScoreEditForm() { DetachReader(); }

bool TPersScoreEditForm::EditInTenths() const { return fCardInTenths && CBEditTienden->isChecked(); }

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
    auto klasse = [&](const QString& code) -> TKlassenItem* {
        if (TBaseSchutter::IsEmptyKlasse(code) || !d) return nullptr;
        TKlassenItem* k = d->KlasseByCode(code);
        if (!k) throw Exception(QStringLiteral("Klasse '") + code + QStringLiteral("' niet gevonden!"));
        return k;
    };
    TKlassenItem* pers = klasse(n.KlPers());
    TKlassenItem* korps = klasse(n.KlKorps());

    fCardInTenths = s.GetOpTiende();
    fCardCode = pers ? pers->SchotenKaart() : 0;
    fTargetType = d ? d->Schijftype() : 0;
    fSchotPers = n.SchotPers();
    fSchotKorps = n.SchotKorps();
    fLayout = TScoreCardLayout::ForCard(fSchotPers, fSchotKorps);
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
    const bool vasteBaan = !TBaseSchutter::IsEmptyKlasse(n.KlVB()) && n.VBPers() + n.VBExtra() > 0;
    STVasteBaan->setText(QString::number(n.VBPers()) + QLatin1Char('-') + QString::number(n.VBExtra()));
    STVasteBaan->setVisible(vasteBaan);
    fVasteBaanCaption->setVisible(vasteBaan);

    // the shooter's stored card (loaded into Psc as well)
    for (TShotItem& shot : fShots) shot = TShotItem();
    s.GetPscShots(fShots);
    BuildGrid();
    ShowCells();
    SetCurrentCell(scorecard::StartCell(fLayout, Values()));
    AttachReader();
    return true;
}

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
    SGScores->setFixedSize(kLabelWidth + fLayout.Columns * kCellWidth + frame, fLayout.Rows * kRowHeight + frame);
    for (int i = 0; i < 6; ++i) {
        STTot[size_t(i)]->setVisible(i < fLayout.Rows);
        STTotT[size_t(i)]->setVisible(i < fLayout.Rows);
    }
}

scorecard::TShotValues TPersScoreEditForm::Values() const {
    scorecard::TShotValues v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = fShots[i].Shot();
    return v;
}

void TPersScoreEditForm::ShowCells() {
    for (int r = 1; r <= fLayout.Rows; ++r)
        for (int c = 1; c <= fLayout.Columns; ++c)
            if (const int nr = fLayout.ShotNr(r, c))
                SGScores->item(r - 1, c)->setText(scorecard::ShotToCell(fShots[size_t(nr - 1)].Shot()));
}

void TPersScoreEditForm::ReadCells() {
    for (int r = 1; r <= fLayout.Rows; ++r)
        for (int c = 1; c <= fLayout.Columns; ++c)
            if (const int nr = fLayout.ShotNr(r, c))
                fShots[size_t(nr - 1)].SetShot(scorecard::CellToShot(SGScores->item(r - 1, c)->text()));
}

void TPersScoreEditForm::ShowTotals() {
    const scorecard::TScoreCardTotals t = scorecard::ComputeTotals(fLayout, Values(), fSchotPers, fSchotKorps);
    const QChar sep = Separator();
    auto show = [sep](QLabel* whole, QLabel* tenths, const scorecard::TTotal& total) {
        whole->setText(total.WholeText());
        SetBlue(whole, total.WholeFull);
        tenths->setText(total.TenthsText(sep));
        SetBlue(tenths, total.TenthsFull);
    };
    for (size_t i = 0; i < t.Rows.size() && i < STTot.size(); ++i) show(STTot[i], STTotT[i], t.Rows[i]);
    show(STTotaalPers, STTotaalPersT, t.Pers);
    show(STTotaalKorps, STTotaalKorpsT, t.Korps);
}

TScoreCardLayout::TCell TPersScoreEditForm::CurrentCell() const {
    return {SGScores->currentRow() + 1, SGScores->currentColumn()};
}

void TPersScoreEditForm::SetCurrentCell(TScoreCardLayout::TCell cell) {
    SGScores->setCurrentCell(cell.Row - 1, cell.Col);
}

void TPersScoreEditForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    fQuestionAsked = false;
    ShowTotals();
    TTargetLayout& t = *fTargetLayout;
    t.SetAutoZoom(cbAutoShotZoom->isChecked());
    if (Schutter && TWedstrijd::Current())
        t.SetCaption(Schutter->NameToUse(TWedstrijd::Current()->DB().OutputNameType()));
    TShotArray shots{};
    for (size_t i = 0; i < shots.size(); ++i) shots[i] = &fShots[i];
    t.SetShots(shots);
    t.Placing().SelectTargetType(fTargetType);
    t.Update(true);
    SGScores->setFocus();
}

bool TPersScoreEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SGScores && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            btnOk->click();
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            RunGuarded([this] { GridKey(scorecard::kBackspace); });
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && text[0].isPrint()) {
            // every printable key is the card's: the value keys act, the others are discarded
            RunGuarded([&] { GridKey(text[0]); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPersScoreEditForm::GridKey(QChar key) {
    const TScoreCardLayout::TCell cell = CurrentCell();
    const int nr = fLayout.ShotNr(cell.Row, cell.Col);
    if (nr <= 0) return;
    QTableWidgetItem* item = SGScores->item(cell.Row - 1, cell.Col);
    const QString old = item->text();
    const scorecard::TKeyOutcome out =
        scorecard::TypeKey(scorecard::EntryMode(fCardInTenths, EditInTenths()), old, key, Separator());
    if (!out.ValueKey) return;
    if (out.ConversionFailed)
        MessageDlg(QStringLiteral("Fout !"), QStringLiteral(" Error in string conversie bij invoer"), MsgIcon::Error, mbOK);
    if (!out.Accepted) return;
    TShotItem& shot = fShots[size_t(nr - 1)];
    if (out.Text != old) {
        item->setText(out.Text);
        // a typed value is no longer the hit the reader measured
        shot.SetXOffset(TShotItem::NoOffset);
        shot.SetYOffset(TShotItem::NoOffset);
    }
    // only this cell changed
    shot.SetShot(scorecard::CellToShot(out.Text));
    ShowTotals();
    fTargetLayout->Update(true);
    if (!out.Complete) return;
    if (fLayout.IsLastShot(cell) && shot.Shot() >= 0) {
        SetCurrentCell({1, 1});
        AskSave();
        return;
    }
    SetCurrentCell(fLayout.NextCell(cell));
}

void TPersScoreEditForm::AskSave() {
    if (fQuestionAsked) return;
    fQuestionAsked = true;
    if (MessageDlg(QStringLiteral("Vraag "), QStringLiteral("Klaar met invoer en schutter gegevens opslaan ?"),
                   MsgIcon::Question, mbYesNo) == ModalResult::Yes)
        OkClick();
}

void TPersScoreEditForm::RecieveSchot(int xoff, int yoff, double schot) {
    TScoreCardLayout::TCell cell = CurrentCell();
    if (fLayout.ShotNr(cell.Row, cell.Col) <= 0) cell = {1, 1};
    TShotItem& shot = fShots[size_t(fLayout.ShotNr(cell.Row, cell.Col) - 1)];
    shot.SetShot(scorecard::ReaderShotValue(schot, fCardInTenths));
    shot.SetXOffset(xoff);
    shot.SetYOffset(yoff);
    ShowCells();
    ShowTotals();
    if (fLayout.IsLastShot(cell) && !fOneShot) {
        AskSave();
        if (result() == Accepted && !isVisible()) return;
    }
    SetCurrentCell(fLayout.NextCell(cell));
    fTargetLayout->Update(true);
    if (fOneShot) {
        DetachReader();
        if (!OkClick()) {
            AttachReader();
            return;
        }
        // the reader settles before the next card asks for it
        QEventLoop pause;
        QTimer::singleShot(gOneShotPause, &pause, &QEventLoop::quit);
        pause.exec();
    }
}

bool TPersScoreEditForm::OkClick() {
    if (fStoring) return false;
    fStoring = true;
    btnOk->setEnabled(false);
    bool stored = false;
    {
        TWaitCursor wait;
        try {
            ReadCells();
            fLastPlan = scorecard::PlanOk(Values(), fLayout.CardSize,
                                          TWedstrijd::Current()->Print().ScoreFormulier());
            Schutter->StorePscShots(fShots, fLastPlan.Recalculate);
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
    PrintScoreForms();
    accept();
    return true;
}

void TPersScoreEditForm::PrintScoreForms() {
    const TScoreFormPrint& print = ScoreFormPrintOverride() ? ScoreFormPrintOverride() : PrintScoreForm;
    // without a printer the forms of this card are told in one message
    TExportNotices notices(Printer());
    // the card is stored: a form that fails to print says so and the next one still comes
    for (const scorecard::TPrintJob& job : fLastPlan.Prints) RunGuarded([&] { print(job, fLicence, fDiscipline); });
}

void TPersScoreEditForm::AttachReader() {
    TTargetReader& reader = ProgramTargetReader();
    if (!reader.TargetReaderOn()) return;
    QPointer<TPersScoreEditForm> self(this);
    reader.SetOnRecieveSchot([self](int x, int y, double schot, double, double, bool) {
        if (self) RunGuarded([&] { self->RecieveSchot(x, y, schot); });
    });
    const bool first = !fReaderAttached;
    fReaderAttached = true;
    if (first) ConfigureReader(scorecard::ReaderShotCount(fLayout, Values()));
}

void TPersScoreEditForm::DetachReader() {
    if (!fReaderAttached) return;
    ProgramTargetReader().SetOnRecieveSchot({});
}

void TPersScoreEditForm::ConfigureReader(int shotCount) {
    TTargetReader& reader = ProgramTargetReader();
    if (!reader.TargetReaderOn()) return;
    reader.Configure(fTargetType, TTargetReader::MapShotCount(shotCount), 255, fCardInTenths, fCardCode);
}

void TPersScoreEditForm::done(int result) {
    // no shot may reach a card that is closing
    DetachReader();
    QDialog::done(result);
}

bool ShowPersScoreEdit(const QString& licence, const QString& discipline, bool oneShot) {
    TPersScoreEditForm form(DialogParent());
    if (!form.Prepare(licence, discipline, oneShot)) return false;
    return form.exec() == QDialog::Accepted;
}
