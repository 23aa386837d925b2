/*
 * Supplies the pieces that score cards are put together from: labels, total panels and the grid,
 * then the handling of keys, storing and the card reader. A key goes from the grid's event filter
 * to CardGridKey, which hands characters to the card's own function; TypeIntoCell then updates
 * cell and shot together. ShowCardCells and ShowOnTarget carry the shots the other way, to the
 * grid and to the target window. The functions keep no state of their own: flags such as `asked`
 * and `storing` belong to the caller and are passed by reference.
 */
#include "capture/unit_ScoreCardParts.h"

#include "capture/unit_QXShootingTargetLayout.h"
#include "cardreader/unit_TargetReader.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/WaitCursor.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Application.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Read afresh at each call and used both for typed values and for shown tenths, so the two agree.
QChar Separator() { return rtl::Formats().DecimalSeparator; }

} // namespace

QLabel* MakeCardValue(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QGridLayout* MakeCardHeader(QWidget* parent, std::initializer_list<std::pair<QString, QLabel*>> lines) {
    auto* header = new QGridLayout;
    int row = 0;
    for (const auto& [caption, value] : lines) {
        header->addWidget(new QLabel(caption, parent), row, 0);
        header->addWidget(value, row++, 1);
    }
    header->setColumnStretch(1, 1);
    return header;
}

QLabel* MakeTotalPanel(QWidget* parent, const QString& name, int minimumWidth) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(minimumWidth);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

void SetBlue(QLabel* label, bool blue) {
    // The normal colour comes from the parent, because the label's own palette may still be blue
    // from an earlier call. The label must therefore have a parent.
    const QColor color = blue ? QColor(Qt::blue) : label->parentWidget()->palette().color(QPalette::WindowText);
    if (label->palette().color(QPalette::WindowText) == color) return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

void ShowTotal(QLabel* whole, QLabel* tenths, const scorecard::TTotal& total) {
    whole->setText(total.WholeText());
    SetBlue(whole, total.WholeFull);
    tenths->setText(total.TenthsText(Separator()));
    SetBlue(tenths, total.TenthsFull);
}

QGridLayout* MakeRowTotals(QWidget* parent, std::array<QLabel*, 6>& whole, std::array<QLabel*, 6>& tenths,
                           const QString& wholePrefix, const QString& tenthsPrefix, int rowHeight) {
    auto* rowTotals = new QGridLayout;
    rowTotals->setVerticalSpacing(0);
    for (int r = 0; r < 6; ++r) {
        QLabel* w = MakeTotalPanel(parent, wholePrefix + QString::number(r + 1));
        QLabel* t = MakeTotalPanel(parent, tenthsPrefix + QString::number(r + 1));
        w->setFixedHeight(rowHeight);
        t->setFixedHeight(rowHeight);
        rowTotals->addWidget(w, r, 0);
        rowTotals->addWidget(t, r, 1);
        whole[size_t(r)] = w;
        tenths[size_t(r)] = t;
    }
    // The empty seventh row takes up spare height, so the six totals keep rowHeight and stay
    // packed at the top; with a rowHeight of 20 they fill exactly 120 pixels.
    rowTotals->setRowStretch(6, 1);
    return rowTotals;
}

QGridLayout* MakeTotalsGrid(QWidget* parent, const QString& persCaption, QLabel* pers, QLabel* persTenths,
                            const QString& korpsCaption, QLabel* korps, QLabel* korpsTenths) {
    auto* totals = new QGridLayout;
    totals->addWidget(new QLabel(persCaption, parent), 0, 0);
    totals->addWidget(pers, 0, 1);
    totals->addWidget(persTenths, 0, 2);
    totals->addWidget(new QLabel(korpsCaption, parent), 1, 0);
    totals->addWidget(korps, 1, 1);
    totals->addWidget(korpsTenths, 1, 2);
    return totals;
}

QCheckBox* MakeEditInTenthsBox(QWidget* parent) {
    auto* box = new QCheckBox(QStringLiteral("Bewerken op Tienden"), parent);
    box->setObjectName(QStringLiteral("CBEditTienden"));
    return box;
}

QTableWidget* MakeCardGrid(QWidget* owner, const QString& name, QAbstractItemView::SelectionMode selection,
                           bool largerFont) {
    auto* grid = new QTableWidget(owner);
    grid->setObjectName(name);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);   // the key handler writes the cells
    grid->setSelectionMode(selection);
    grid->setTabKeyNavigation(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (largerFont) {
        QFont gridFont = grid->font();
        gridFont.setPointSize(gridFont.pointSize() + 2);
        grid->setFont(gridFont);
    }
    // The owner sees the grid's events first; its eventFilter has to pass the keys on, since the
    // grid itself edits nothing.
    grid->installEventFilter(owner);
    return grid;
}

// Returns true when the key is used up and the grid must not see it. Enter counts as used even
// when `enter` is empty.
bool CardGridKey(const QKeyEvent& key, const std::function<void()>& enter, const std::function<void(QChar)>& type) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        if (enter) enter();
        return true;
    }
    if (key.key() == Qt::Key_Backspace) {
        RunGuarded([&] { type(scorecard::kBackspace); });
        return true;
    }
    const QString text = key.text();
    // Arrow keys give no text and Tab gives an unprintable character, so they fall through to
    // false and are left to the grid. Backspace is unprintable too, hence its own branch above.
    if (text.size() == 1 && text[0].isPrint()) {
        // every printable key is the card's: the value keys act, the others are discarded
        RunGuarded([&] { type(text[0]); });
        return true;
    }
    return false;
}

// Cell and shot change together or not at all: a key that is no value key, or a value not
// accepted, returns before either is touched. Retyping the same text keeps the measured position,
// since only a changed text clears the offsets.
scorecard::TKeyOutcome TypeIntoCell(QTableWidgetItem* cell, TShotItem& shot, scorecard::TEntryMode mode, QChar key,
                                    const QString& errorCaption) {
    const QString old = cell->text();
    const scorecard::TKeyOutcome out = scorecard::TypeKey(mode, old, key, Separator());
    if (!out.ValueKey) return out;
    if (out.ConversionFailed)
        MessageDlg(errorCaption, QStringLiteral(" Error in string conversie bij invoer"), MsgIcon::Error, mbOK);
    if (!out.Accepted) return out;
    if (out.Text != old) {
        cell->setText(out.Text);
        // a typed value is no longer the hit the reader measured
        shot.SetXOffset(TShotItem::NoOffset);
        shot.SetYOffset(TShotItem::NoOffset);
    }
    shot.SetShot(scorecard::CellToShot(out.Text));
    return out;
}

scorecard::TShotValues ShotValues(const TCardShots& shots) {
    scorecard::TShotValues v{};
    for (size_t i = 0; i < v.size(); ++i) v[i] = shots[i].Shot();
    return v;
}

// Layout rows count from 1 and grid rows from 0, while columns are used as they are, so grid
// column 0 is left untouched. If ShotNr gives 11 for r = 2, c = 1, item(1, 1) shows shots[10]; a 0
// means no shot there. The items must already exist.
void ShowCardCells(QTableWidget* grid, const scorecard::TScoreCardLayout& layout, const TCardShots& shots) {
    for (int r = 1; r <= layout.Rows; ++r)
        for (int c = 1; c <= layout.Columns; ++c)
            if (const int nr = layout.ShotNr(r, c))
                grid->item(r - 1, c)->setText(scorecard::ShotToCell(shots[size_t(nr - 1)].Shot()));
}

void CaptionWithShooter(TTargetLayout& target) {
    if (Schutter && TWedstrijd::Current())
        target.SetCaption(Schutter->NameToUse(TWedstrijd::Current()->DB().OutputNameType()));
}

// Hands over addresses of the card's shots, so `shots` must outlive their use by the target. The
// target type is set before Update, which fits the window and marks the last placed hit.
void ShowOnTarget(TTargetLayout& target, const TCardShots& shots, int targetType) {
    TShotArray onTarget{};
    for (size_t i = 0; i < onTarget.size(); ++i) onTarget[i] = &shots[i];
    target.SetShots(onTarget);
    target.Placing().SelectTargetType(targetType);
    target.Update(true);
}

bool AskStoreOnce(bool& asked, const QString& caption, const QString& text) {
    if (asked) return false;
    // Set before the dialog opens, because its event loop could lead back here and ask twice. A
    // "No" counts as asked too; asking again takes a reset by the caller.
    asked = true;
    return MessageDlg(caption, text, MsgIcon::Question, mbYesNo) == ModalResult::Yes;
}

bool StoreCard(QPushButton* ok, bool& storing, QWidget* focus, const std::function<void()>& store) {
    // Store may process events, and a second call arriving meanwhile returns false without
    // storing. The flag and the button are reset on failure as well as on success.
    if (storing) return false;
    storing = true;
    ok->setEnabled(false);
    bool stored = false;
    {
        TWaitCursor wait;
        try {
            store();
            stored = true;
        } catch (...) {
            // The normal cursor has to be back before the error is shown. The handler works on the
            // exception in flight, so it must be called inside this catch.
            wait.Restore();
            // the card stays open with what was typed, to be stored again
            HandleCurrentException();
        }
    }
    ok->setEnabled(true);
    storing = false;
    if (!stored) focus->setFocus();
    return stored;
}

void ConfigureCardReader(int targetType, int shotCount, bool tenths, int cardCode) {
    TTargetReader& reader = ProgramTargetReader();
    // With the reader switched off this does nothing and reports nothing.
    if (!reader.TargetReaderOn()) return;
    reader.Configure(targetType, TTargetReader::MapShotCount(shotCount), 255, tenths, cardCode);
}

bool SendReaderShots(QObject* card, const std::function<void(int xoff, int yoff, double schot)>& receive) {
    TTargetReader& reader = ProgramTargetReader();
    if (!reader.TargetReaderOn()) return false;
    // The reader keeps the callback and may call it after the card is gone; the QPointer is null
    // by then and the shot is dropped. A return of false means the reader is off and no callback
    // was set.
    QPointer<QObject> alive(card);
    reader.SetOnRecieveSchot([alive, receive](int x, int y, double schot, double, double, bool) {
        if (alive) RunGuarded([&] { receive(x, y, schot); });
    });
    return true;
}
