/*
 * Lets the user pick the shots that count in two sums, on two pages of clickable labels, next to a
 * class choice and a text. fSelection holds the picked shots; the labels are painted from it and
 * it goes into fCopy on OK. The class choice and the text are written to fCopy as soon as they
 * change, so fCopy has to be a work copy for Cancel to drop them. Execute goes through
 * ExecuteOnCopy for this.
 */
#include "gui/match/unitform_KvXOptions.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "core/model/unit_Options.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmKvXOptions::TfrmKvXOptions(TKvXOptions& copy, QWidget* parent) : QDialog(parent), fCopy(copy) {
    setObjectName(QStringLiteral("frmKvXOptions"));
    setWindowTitle(QStringLiteral("Kampioenschap instellingen"));
    SetHelpKeyword(this, QStringLiteral("kampioenschap instellingen"));

    // Loaded before the pages are made, because MakePage paints each label from fSelection.
    fSelection[0] = TShotSelection::FromOptions(fCopy, 1);
    fSelection[1] = TShotSelection::FromOptions(fCopy, 2);
    pcOptelling = new QTabWidget(this);
    pcOptelling->setObjectName(QStringLiteral("pcOptelling"));
    pcOptelling->addTab(MakePage(1), QStringLiteral("1ste optelling"));
    pcOptelling->addTab(MakePage(2), QStringLiteral("2de optelling"));
    auto* info = new QLabel(QStringLiteral("niet meer dan 30 vakjes te selecteren"), this);
    info->setObjectName(QStringLiteral("lblInfo"));

    auto* group = MakeGroupBox(this, QStringLiteral("rgKlasseVerwerking"), QStringLiteral(" Klasse verwerking "));
    rbEenKlasse = MakeRadioButton(group, QStringLiteral("rbEenKlasse"), QStringLiteral("1 gemeenschappelijke klasse"));
    rbEenKlasse->setEnabled(false); // shown, not offered
    rbKlassePersoonlijk = MakeRadioButton(group, QStringLiteral("rbKlassePersoonlijk"),
                                          QStringLiteral("Klasse is gelijk aan persoonlijk !"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(rbEenKlasse);
    groupLayout->addWidget(rbKlassePersoonlijk);
    (fCopy.EenKlasse() ? rbEenKlasse : rbKlassePersoonlijk)->setChecked(true);
    // clicked comes from the user and not from setChecked(), so showing the stored choice writes
    // nothing. As rbEenKlasse is disabled, a switch to the other button cannot be clicked back.
    connect(rbEenKlasse, &QRadioButton::clicked, this, &TfrmKvXOptions::ClassChoiceClicked);
    connect(rbKlassePersoonlijk, &QRadioButton::clicked, this, &TfrmKvXOptions::ClassChoiceClicked);

    eKvXText = MakeEdit(this, QStringLiteral("eKvXText"), 25);
    eKvXText->setText(fCopy.KvXText());
    connect(eKvXText, &QLineEdit::editingFinished, this, &TfrmKvXOptions::TakeText);
    auto* textRow = new QHBoxLayout;
    auto* textLabel = new QLabel(QStringLiteral("Kampioen van"), this);
    textLabel->setBuddy(eKvXText);
    textRow->addWidget(textLabel);
    textRow->addWidget(eKvXText, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcOptelling);
    layout->addWidget(info);
    layout->addWidget(group);
    layout->addLayout(textRow);
    layout->addLayout(MakeOkCancelRow(this));
    StoreSharedPlacement(this);
}

// Pages and shots count from 1 and the arrays from 0, hence the - 1 at each index.
QWidget* TfrmKvXOptions::MakePage(int page) {
    auto* widget = new QWidget;
    widget->setObjectName(page == 1 ? QStringLiteral("tsOptelling1") : QStringLiteral("tsOptelling2"));
    auto* grid = new QGridLayout(widget);
    grid->setSpacing(3);
    // Column 0 names the shots of its row: row 2 reads "21..30". Six rows of ten match the 60
    // shots.
    for (int row = 0; row < 6; ++row)
        grid->addWidget(new QLabel(QStringLiteral("%1..%2").arg(row * 10 + 1).arg(row * 10 + 10), widget), row, 0);
    for (int shot = 1; shot <= TShotSelection::ShotCount; ++shot) {
        auto* label = new TClickLabel(ShotLabelName(page, shot), ShotLabelText(shot), widget);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::Box);
        label->setMinimumSize(32, 20);
        fLabels[page - 1][shot - 1] = label;
        // Shot 37 gives 36 / 10 = row 3 and 36 % 10 + 1 = column 7, beside "31..40". The + 1 keeps
        // column 0 free for the row names.
        grid->addWidget(label, (shot - 1) / 10, (shot - 1) % 10 + 1);
        // page and shot are captured by value, as the loop variable is gone when the click comes.
        connect(label, &TClickLabel::doubleClicked, this, [this, page, shot] { ToggleShot(page, shot); });
        // Needs the label in fLabels, so it follows the assignment above.
        ShowShot(page, shot);
    }
    return widget;
}

void TfrmKvXOptions::ShowShot(int page, int shot) {
    const bool counts = fSelection[page - 1].Marked(shot);
    fLabels[page - 1][shot - 1]->SetColors(counts ? QColor(0, 255, 0) : QColor(Qt::white), QColor(Qt::black));
}

// Toggle gives false when it refuses the change, which the beep tells the user. The label is then
// painted from fSelection and so shows the real state in both cases.
void TfrmKvXOptions::ToggleShot(int page, int shot) {
    if (!fSelection[page - 1].Toggle(shot))
        QApplication::beep();
    ShowShot(page, shot);
}

void TfrmKvXOptions::TakeText() { fCopy.SetKvXText(eKvXText->text()); }

// The button state is already updated when clicked arrives, so it can be read here whichever
// button was hit.
void TfrmKvXOptions::ClassChoiceClicked() { fCopy.SetEenKlasse(!rbKlassePersoonlijk->isChecked()); }

void TfrmKvXOptions::accept() {
    // The label colours are the selection; the text is taken here too, so
    // confirming with Enter inside the edit keeps it.
    fSelection[0].StoreInto(fCopy, 1);
    fSelection[1].StoreInto(fCopy, 2);
    TakeText();
    QDialog::accept();
}

bool TfrmKvXOptions::Execute(TKvXOptions& options, QWidget* parent) {
    return ExecuteOnCopy<TfrmKvXOptions>(options, parent);
}
