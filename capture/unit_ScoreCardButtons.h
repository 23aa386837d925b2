#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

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
