/*
 * Builds the row of four buttons and, in a separate call, ties them to a card. The card supplies
 * its own actions as functions, so the row knows nothing of how it stores or configures.
 */
#include "capture/unit_ScoreCardButtons.h"

#include "capture/unit_QXShootingTargetLayout.h"
#include "platform/ui/Application.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

TScoreCardButtons MakeScoreCardButtons(QWidget* parent) {
    auto button = [parent](const char* name, const char* text, const char* hint) {
        auto* b = new QPushButton(QString::fromLatin1(text), parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        b->setAutoDefault(false);
        return b;
    };
    TScoreCardButtons b;
    b.btnOk = button("btnOk", "OK", "Opslaan ingevoerde gegevens");
    b.btnCancel = button("btnCancel", "Annuleren", "Negeren ingevoerde gegevens");
    b.btnSchotBeeld = button("btnSchotBeeld", "Schotbeeld", "toon schotbeeld");
    b.btnInitialize = button("btnInitialize", "Herinitializeren", "Herinitializeren telcomputer");
    // Made without a parent: the caller must add the row to a layout, which then takes ownership.
    auto* row = new QHBoxLayout;
    row->addWidget(b.btnSchotBeeld);
    row->addWidget(b.btnInitialize);
    row->addStretch();
    row->addWidget(b.btnOk);
    row->addWidget(b.btnCancel);
    b.row = row;
    return b;
}

void ConnectScoreCardButtons(const TScoreCardButtons& buttons, QDialog* card, TTargetLayout* target,
                             const std::function<void()>& ok, const std::function<void()>& configure,
                             const std::function<QWidget*()>& grid) {
    QObject::connect(buttons.btnOk, &QPushButton::clicked, card, ok);
    QObject::connect(buttons.btnCancel, &QPushButton::clicked, card, [card] { card->reject(); });
    // The grid is asked for at each click, so a card may change which one gets the focus. `target`
    // is held as a plain pointer and must live as long as the card can be clicked.
    QObject::connect(buttons.btnSchotBeeld, &QPushButton::clicked, card, [card, target, grid] {
        target->Show();
        // the digits typed next belong to the card
        card->activateWindow();
        grid()->setFocus();
    });
    QObject::connect(buttons.btnInitialize, &QPushButton::clicked, card, [configure, grid] {
        // Guarded, so that an error in `configure` does not keep the focus from returning to the
        // grid.
        RunGuarded(configure);
        grid()->setFocus();
    });
}
