/*
 * Lists one shooter's fixed-lane cards in a table and starts every change to them from there.
 * Prepare loads the shooter into the global TSchutter and keeps his licence and discipline; Fill
 * reads the cards with those keys into fCards and draws one table row per entry, so a row number
 * is also an index into fCards. The toolbar, popup menu, shortcuts and double click trigger the
 * same actions, whose handlers look up the card through Selected, hand the work on and call Fill
 * again after a change. Prepare has to succeed before any handler runs.
 */
#include "capture/unitform_ScoreVBList.h"

#include "capture/unit_PrintVasteBaan.h"
#include "capture/unit_ScoreCardParts.h"
#include "capture/unitform_ScoreVBEdit.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "platform/interact/Dialogs.h"
#include "platform/print/Printer.h"
#include "platform/print/PrintJob.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormStorage.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The number, one column per shot, the total and the extra mark. The total is therefore column
// kColumns - 2 and the mark kColumns - 1, and vbcard::ListRow has to return its texts in this same
// order.
constexpr int kColumns = 1 + TNVB::ShotCount + 2;

void Warn(const QString& text) { MessageDlg(QStringLiteral("Waarschuwing !"), text, MsgIcon::Warning, mbOK); }

} // namespace

TVBListForm::TVBListForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VBListForm"));
    setWindowTitle(QStringLiteral("Bewerk vaste baan scores schutter"));

    // Builds one action and adds it to the window itself. A shortcut works only while its action
    // belongs to a widget, so without addAction Insert, Delete and Ctrl+P would depend on the
    // popup menu alone. An empty hint or key is left unset.
    auto action = [this](const char* name, const char* caption, const char* hint, const QKeySequence& key) {
        auto* a = new QAction(QString::fromLatin1(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        if (*hint) a->setToolTip(QString::fromLatin1(hint));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(a);
        return a;
    };
    ActNieuw = action("ActNieuw", "Nieuw", "Nieuwe vaste baan", QKeySequence(Qt::Key_Insert));
    ActWijzigen = action("ActWijzigen", "Wijzigen", "Wijzigen vaste baan", QKeySequence());
    ActVerwijderen = action("ActVerwijderen", "Verwijderen", "Verwijderen vaste baan", QKeySequence(Qt::Key_Delete));
    ActPrinten = action("ActPrinten", "Afdrukken", "", QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(ActNieuw, &QAction::triggered, this, [this] { RunGuarded([this] { NewCard(); }); });
    connect(ActWijzigen, &QAction::triggered, this, [this] { RunGuarded([this] { EditCard(); }); });
    connect(ActVerwijderen, &QAction::triggered, this, [this] { RunGuarded([this] { DeleteCard(); }); });
    connect(ActPrinten, &QAction::triggered, this, [this] { RunGuarded([this] { PrintCards(); }); });

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* name;
        const char* hint;
        QAction* action;
    } buttons[] = {{"SBNew", "nieuwe vaste baan", ActNieuw},
                   {"SBEdit", "bewerken vaste baan", ActWijzigen},
                   {"SBDelete", "verwijderen vaste baan", ActVerwijderen},
                   {"SBPrinten", "afdrukken extra vaste banen", ActPrinten}};
    for (const auto& b : buttons) {
        auto* tool = new QToolButton(bar);
        tool->setObjectName(QString::fromLatin1(b.name));
        tool->setText(b.action->text());
        tool->setToolTip(QString::fromLatin1(b.hint));
        connect(tool, &QToolButton::clicked, b.action, &QAction::trigger);
        bar->addWidget(tool);
    }

    STLicentie = MakeCardValue(this, QStringLiteral("STLicentie"));
    STNaam = MakeCardValue(this, QStringLiteral("STNaam"));
    QGridLayout* header =
        MakeCardHeader(this, {{QStringLiteral("Licentie :"), STLicentie}, {QStringLiteral("Naam :"), STNaam}});

    SGVasteBanen = new QTableWidget(this);
    SGVasteBanen->setObjectName(QStringLiteral("SGVasteBanen"));
    SGVasteBanen->setColumnCount(kColumns);
    QStringList titles{QStringLiteral("Nr")};
    for (int k = 1; k <= TNVB::ShotCount; ++k) titles << QString::number(k);
    titles << QStringLiteral("Totaal") << QStringLiteral("Extra");
    SGVasteBanen->setHorizontalHeaderLabels(titles);
    SGVasteBanen->verticalHeader()->hide();
    SGVasteBanen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGVasteBanen->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGVasteBanen->setSelectionMode(QAbstractItemView::SingleSelection);
    SGVasteBanen->setTabKeyNavigation(false);
    SGVasteBanen->setContextMenuPolicy(Qt::DefaultContextMenu);
    for (int c = 0; c < kColumns; ++c) SGVasteBanen->setColumnWidth(c, 40);
    SGVasteBanen->setColumnWidth(kColumns - 2, 60);
    SGVasteBanen->setColumnWidth(kColumns - 1, 50);
    // Wide enough to show all columns without scrolling: the 40-pixel columns, the total, the
    // mark, the frame and a few pixels to spare. With 10 shots there would be 13 columns, which
    // gives 1 + 440 + 60 + 50 + 4 = 555 plus twice the frame width.
    SGVasteBanen->setMinimumSize(1 + 40 * (kColumns - 2) + 60 + 50 + 2 * SGVasteBanen->frameWidth() + 4, 260);
    SGVasteBanen->installEventFilter(this);
    connect(SGVasteBanen, &QTableWidget::cellDoubleClicked, ActWijzigen, &QAction::trigger);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addActions({ActNieuw, ActWijzigen, ActVerwijderen, ActPrinten});

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Otherwise Enter pressed in the table would press this button and close the list.
    btnOk->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(btnOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(header);
    layout->addWidget(SGVasteBanen, 1);
    layout->addLayout(okRow);

    AttachFormStorage(new TFormStorage(this));
}

// Returns true or throws; no path returns false. The check on the open match also covers NewCard,
// which uses TWedstrijd::Current() without testing it.
bool TVBListForm::Prepare(const QString& licence, const QString& discipline) {
    if (!TWedstrijd::Current()) throw Exception(QStringLiteral("Er is momenteel geen wedstrijd geopend"));
    if (!Schutter) CreateGlobalSchutter();
    TSchutter& s = *Schutter;
    s.Clear();
    if (!s.Naw().Load(licence, discipline))
        throw Exception(QStringLiteral("Schutter ") + licence.trimmed() + QStringLiteral(" niet gevonden"));
    // From here on the keys are the ones in the loaded record, not the arguments. They stay
    // untrimmed for reading and printing; the trimming below is for display.
    fLicence = s.Naw().Licentie();
    fDiscipline = s.Naw().Discipline();
    STLicentie->setText(fLicence.trimmed());
    STNaam->setText(s.NameToUse(2));
    Fill();
    return true;
}

// Replaces fCards as a whole, so a pointer obtained from Selected is dead after this call. The
// handlers take what they need from the card first and call Fill last.
void TVBListForm::Fill() {
    const int keep = SGVasteBanen->currentRow();
    fCards = vbcard::ReadCards(Schutter->Nvb(), fLicence, fDiscipline, false);
    SGVasteBanen->setRowCount(int(fCards.size()));
    for (int r = 0; r < int(fCards.size()); ++r) {
        const QStringList texts = vbcard::ListRow(fCards[size_t(r)]);
        for (int c = 0; c < kColumns; ++c) {
            // value(c) yields an empty text if the row has fewer entries than the table has
            // columns. The table owns the item and deletes the one it replaces.
            auto* item = new QTableWidgetItem(texts.value(c));
            item->setTextAlignment(c == kColumns - 1 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            SGVasteBanen->setItem(r, c, item);
        }
    }
    // Keeps the cursor near its old place: when the last of five cards (row 4) is deleted, row 3
    // is selected, and a table without a current row (-1) gets row 0. The test for an empty list
    // is needed because std::clamp must not get an upper bound below the lower one.
    if (!fCards.empty()) SGVasteBanen->selectRow(std::clamp(keep, 0, int(fCards.size()) - 1));
}

// A table can have a current row that is not selected, so both are checked; otherwise a delete
// could hit a row that is not highlighted. The pointer refers into fCards and lasts until the next
// Fill.
const vbcard::TVBCard* TVBListForm::Selected() const {
    const int r = SGVasteBanen->currentRow();
    if (r < 0 || r >= int(fCards.size()) || !SGVasteBanen->selectionModel()->isRowSelected(r, QModelIndex()))
        return nullptr;
    return &fCards[size_t(r)];
}

void TVBListForm::NewCard() {
    // The limit is compared with the size of the whole list, personal and extra cards together.
    const int maximum = TWedstrijd::Current()->VB().VBMaximumAantal();
    if (!vbcard::CanAddCard(int(fCards.size()), maximum)) {
        Warn(vbcard::MaximumText(maximum));
        return;
    }
    // A new card has no number yet, hence 0. The list is read again whatever the result, so
    // cancelling costs just a reload.
    ShowVBEdit(true, 0);
    Fill();
}

// Without a selection nothing is opened and the list is merely read again. A card that is not an
// extra one is refused before the edit window opens.
void TVBListForm::EditCard() {
    const vbcard::TVBCard* card = Selected();
    if (card && !card->Extra) {
        Warn(QStringLiteral(" Kan geen Persoonlijke vaste banen bewerken"));
        return;
    }
    if (card) ShowVBEdit(false, card->Nummer);
    Fill();
}

// The kind of card is checked before the question, so the user is not asked to confirm something
// that is then refused. Any answer other than Yes, closing the message included, keeps the card.
void TVBListForm::DeleteCard() {
    const vbcard::TVBCard* card = Selected();
    if (!card) return;
    if (!card->Extra) {
        Warn(QStringLiteral(" Kan geen Persoonlijke vaste banen verwijderen"));
        return;
    }
    if (MessageDlg(QStringLiteral("Vraag "), QStringLiteral(" Vaste Baan verwijderen ?"), MsgIcon::Warning, mbYesNo) !=
        ModalResult::Yes)
        return;
    Schutter->DeleteNvbCard(card->Nummer);
    Fill();
}

void TVBListForm::PrintCards() {
    TPrintVasteBaan form;
    form.Print(fLicence, fDiscipline);
}

// The menu is opened here instead of by the table, and returning true ends the handling of the
// event. Everything else goes on to the dialog.
bool TVBListForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SGVasteBanen && event->type() == QEvent::ContextMenu) {
        PopupMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The result tells how the window was closed, not whether cards changed: an edit or a delete has
// been carried out by then and Esc does not take it back.
bool ShowVBList(const QString& licence, const QString& discipline) {
    TVBListForm form(DialogParent());
    if (!form.Prepare(licence, discipline)) return false;
    return form.exec() == QDialog::Accepted;
}
