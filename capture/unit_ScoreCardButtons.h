#pragma once

#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;
class TTargetLayout;

// The button row every score card shares (series, fixed-lane and combined
// card): "Schotbeeld" and "Herinitializeren" on the left, OK and
// "Annuleren" on the right; none is a default button, so Enter stays with
// the card's cells.
struct TScoreCardButtons {
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnSchotBeeld = nullptr;
    QPushButton* btnInitialize = nullptr;
    QBoxLayout* row = nullptr;
};

TScoreCardButtons MakeScoreCardButtons(QWidget* parent);

// What the row does on every card: OK runs `ok`, "Annuleren" closes the card
// unstored, "Schotbeeld" shows the target window, "Herinitializeren"
// configures the card reader again (an error is shown); after either of the
// last two the keys go back to the card's grid.
void ConnectScoreCardButtons(const TScoreCardButtons& buttons, QDialog* card, TTargetLayout* target,
                             const std::function<void()>& ok, const std::function<void()>& configure,
                             const std::function<QWidget*()>& grid);
