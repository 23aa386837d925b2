#pragma once
// The parts the score card windows (series, fixed-lane and combined card)
// build and do alike: the header of caption and value lines, the sunken
// total panels in blue for a full score, the grid whose cells only the key
// handler writes and the keys it passes on, typing a key into a shot's
// cell, the target window showing a card, the question at the last shot,
// storing under the wait cursor, and the card reader's shots reaching the
// card. What a key or a total means is capture/unit_ScoreCardRules.h.

#include "capture/unit_ScoreCardRules.h"
#include "core/model/unit_QXShootingShots.h"

#include <QAbstractItemView>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QObject;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;
class TTargetLayout;

// The shots of one card, shot n at index n - 1 (every card holds 60).
using TCardShots = std::array<TShotItem, scorecard::kMaxShots>;

// ------------------------------------------------------------ header
// A value of the header, in bold, named as its component.
QLabel* MakeCardValue(QWidget* parent, const QString& name);
// Lines of "caption :" and value, the values in one stretching column.
QGridLayout* MakeCardHeader(QWidget* parent, std::initializer_list<std::pair<QString, QLabel*>> lines);

// ------------------------------------------------------------ totals
// A total: a sunken panel, right-aligned, named as its component.
QLabel* MakeTotalPanel(QWidget* parent, const QString& name, int minimumWidth = 56);
// The text in blue (a full score) or in the window's colour.
void SetBlue(QLabel* label, bool blue);
// A total in whole rings and in tenths, each blue when full.
void ShowTotal(QLabel* whole, QLabel* tenths, const scorecard::TTotal& total);
// The whole and tenths totals of the six rows, one pair beside each row of
// the grid (rowHeight apart); names are the prefixes with the row number.
QGridLayout* MakeRowTotals(QWidget* parent, std::array<QLabel*, 6>& whole, std::array<QLabel*, 6>& tenths,
                           const QString& wholePrefix, const QString& tenthsPrefix, int rowHeight);
// Two lines of caption, whole total and tenths total: personal and team.
QGridLayout* MakeTotalsGrid(QWidget* parent, const QString& persCaption, QLabel* pers, QLabel* persTenths,
                            const QString& korpsCaption, QLabel* korps, QLabel* korpsTenths);

// ------------------------------------------------------------ grid and keys
// "Bewerken op Tienden": typing in tenths on a card in tenths.
QCheckBox* MakeEditInTenthsBox(QWidget* parent);
// A card's grid: no row header, no scroll bars, Tab leaves it, its cells
// are written by the key handler only (the owner filters its keys).
QTableWidget* MakeCardGrid(QWidget* owner, const QString& name, QAbstractItemView::SelectionMode selection,
                           bool largerFont);
// A key pressed in a card's grid: Enter and Return run `enter` (nothing
// when empty), backspace and every printable key go to `type` (an error is
// shown); every other key stays with the grid (false).
bool CardGridKey(const QKeyEvent& key, const std::function<void()>& enter, const std::function<void(QChar)>& type);
// Types the key into the cell of `shot`: a failed conversion shows its
// message under `errorCaption`; an accepted text is the cell's and the
// shot's, and a changed one is no longer where the reader measured the hit.
scorecard::TKeyOutcome TypeIntoCell(QTableWidgetItem* cell, TShotItem& shot, scorecard::TEntryMode mode, QChar key,
                                    const QString& errorCaption);
// The values of a card's shots.
scorecard::TShotValues ShotValues(const TCardShots& shots);
// Every shot of the card in its cell (the cell after the row label on a
// grid with one).
void ShowCardCells(QTableWidget* grid, const scorecard::TScoreCardLayout& layout, const TCardShots& shots);

// ------------------------------------------------------------ target, store, reader
// The target window's caption: the loaded shooter's name as the match writes names.
void CaptionWithShooter(TTargetLayout& target);
// The target window showing the shots of a card on its target type.
void ShowOnTarget(TTargetLayout& target, const TCardShots& shots, int targetType);
// The question at the last shot, asked once per showing; true for Yes.
bool AskStoreOnce(bool& asked, const QString& caption, const QString& text);
// Runs `store` under the wait cursor with OK disabled, once at a time.
// False when a store is running already, or when it failed: then its
// error is shown and `focus` takes the keys back, the card keeping what
// was typed.
bool StoreCard(QPushButton* ok, bool& storing, QWidget* focus, const std::function<void()>& store);
// The program's card reader, when it is on, set for a card of that many
// shots (in tenths or whole rings) on that target type.
void ConfigureCardReader(int targetType, int shotCount, bool tenths, int cardCode);
// The program's card reader, when it is on, passes its shots to `receive`
// while `card` lives; false when it is off.
bool SendReaderShots(QObject* card, const std::function<void(int xoff, int yoff, double schot)>& receive);
