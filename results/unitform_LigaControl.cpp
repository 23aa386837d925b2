/*
 * Edits the league settings of a match in a modal dialog and stores them on OK. LoadLigaSettings
 * keeps the settings in fSettings and fills the widgets from them; Settings goes the other way,
 * laying the widget values over a copy of fSettings. Texts, points and colours therefore live in
 * the widgets while the dialog is open, but a chosen shooter is written to fSettings at once.
 * ShowLigaControl ties this together: load, run the dialog, save.
 */
#include "results/unitform_LigaControl.h"
#include "results/unitform_SpecialTeams.h"

#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_LigaControl.h"
#include "core/store/unitdm_basis.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/Dialogs.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextWriter.h"
#include "results/unit_PrintLiga.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The one chooser all dialogs share, made on first use so that it exists whenever another file's
// start-up code sets it. While it is empty, ShooterClick uses ChooseShooter.
TLeagueShooterChooser& Chooser() {
    static TLeagueShooterChooser chooser;
    return chooser;
}


QLineEdit* PointEdit(QWidget* parent, const char* name) {
    QLineEdit* edit = MakeEdit(parent, QString::fromLatin1(name), 1);
    edit->setMaximumWidth(40);
    return edit;
}

const QString kShooterHint = QStringLiteral("Klik hier voor het selecteren van een schutter");

} // namespace

void SetLeagueShooterChooser(TLeagueShooterChooser chooser) { Chooser() = std::move(chooser); }

TfrmLigaControl::TfrmLigaControl(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLigaControl"));
    setWindowTitle(QStringLiteral("Liga instellingen"));
    auto* layout = new QVBoxLayout(this);

    auto* options = new QGridLayout;
    cbDeelnemersPerTeam = MakeComboBox(this, QStringLiteral("cbDeelnemersPerTeam"),
                                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                        QStringLiteral("4"), QStringLiteral("5")});
    AddRow(options, 0, QStringLiteral("deelnemers per team"), cbDeelnemersPerTeam);
    edPuntenBijWinst = PointEdit(this, "edPuntenBijWinst");
    edPuntenBijGelijk = PointEdit(this, "edPuntenBijGelijk");
    edPuntenBijVerlies = PointEdit(this, "edPuntenBijVerlies");
    edPuntenBijWinstSerie = PointEdit(this, "edPuntenBijWinstSerie");
    edPuntenBijGelijkSerie = PointEdit(this, "edPuntenBijGelijkSerie");
    edPuntenBijVerliesSerie = PointEdit(this, "edPuntenBijVerliesSerie");
    AddRow(options, 1, QStringLiteral("punten bij winst"), edPuntenBijWinst);
    AddRow(options, 2, QStringLiteral("punten bij gelijk"), edPuntenBijGelijk);
    AddRow(options, 3, QStringLiteral("punten bij verlies"), edPuntenBijVerlies);
    AddRow(options, 1, QStringLiteral("punten bij winst serie"), edPuntenBijWinstSerie, 2);
    AddRow(options, 2, QStringLiteral("punten bij gelijk serie"), edPuntenBijGelijkSerie, 2);
    AddRow(options, 3, QStringLiteral("punten bij verlies serie"), edPuntenBijVerliesSerie, 2);
    // Both radio buttons have the group box as parent, and Qt lets only one button per parent be
    // checked. Settings can therefore ask a single button for the league type.
    QGroupBox* form = MakeGroupBox(this, QStringLiteral("rgLigaVorm"), QStringLiteral("Liga vorm"));
    auto* formLayout = new QVBoxLayout(form);
    rbScoreOpTotaal = MakeRadioButton(form, QStringLiteral("rbScoreOpTotaal"), QStringLiteral("op totaal"));
    rbScoreOpTotaalEnSerie =
        MakeRadioButton(form, QStringLiteral("rbScoreOpTotaalEnSerie"), QStringLiteral("op totaal en serie"));
    formLayout->addWidget(rbScoreOpTotaal);
    formLayout->addWidget(rbScoreOpTotaalEnSerie);
    options->addWidget(form, 0, 4, 4, 1);
    layout->addLayout(options);

    auto* teams = new QGridLayout;
    teams->addWidget(new QLabel(QStringLiteral("Team A"), this), 0, 1);
    teams->addWidget(new QLabel(QStringLiteral("Shoot-off"), this), 0, 3);
    teams->addWidget(new QLabel(QStringLiteral("Team B"), this), 0, 5);
    teams->addWidget(new QLabel(QStringLiteral("Shoot-off"), this), 0, 7);
    edTeamAName = MakeEdit(this, QStringLiteral("edTeamAName"), 50);
    edTeamBName = MakeEdit(this, QStringLiteral("edTeamBName"), 50);
    teams->addWidget(edTeamAName, 1, 1, 1, 2);
    teams->addWidget(edTeamBName, 1, 5, 1, 2);
    // Position i goes to grid row i + 1, below the headings and team names, and to index i - 1 of
    // the arrays. For i = 3 and team B the label, button and shoot-off field land in row 4,
    // columns 5, 6 and 7, and the label becomes lblTeamB[2] with the object name "lblTeamB3".
    for (int i = 1; i <= 5; ++i) {
        teams->addWidget(new QLabel(QString::number(i), this), i + 1, 0);
        for (QChar team : {u'A', u'B'}) {
            const QString id = QStringLiteral("Team") + team + QString::number(i);
            auto* label = new QLabel(this);
            label->setObjectName(QStringLiteral("lbl") + id);
            label->setMinimumWidth(220);
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
            auto* button = new QPushButton(QStringLiteral("..."), this);
            button->setObjectName(QStringLiteral("btn") + id);
            button->setToolTip(kShooterHint);
            // Push buttons in a QDialog are auto-default, so Enter in a field could otherwise
            // press this one and open the shooter choice.
            button->setAutoDefault(false);
            button->setMaximumWidth(30);
            QLineEdit* shootOff = MakeEdit(this, QStringLiteral("ed") + id + QStringLiteral("ShootOff"), 4);
            shootOff->setMaximumWidth(60);
            // Directs the field's key presses through eventFilter, which judges typed characters
            // one at a time. Pasted text does not come by that way; it is handled by
            // ShootOffTextOnExit once editing finishes.
            shootOff->installEventFilter(this);
            connect(shootOff, &QLineEdit::editingFinished, shootOff,
                    [shootOff] { shootOff->setText(ShootOffTextOnExit(shootOff->text())); });
            // team and i are captured by value, as the loop variables are gone by the time of a
            // click.
            connect(button, &QPushButton::clicked, this, [this, team, i] { ShooterClick(team, i); });
            const int column = team == u'A' ? 1 : 5;
            teams->addWidget(label, i + 1, column);
            teams->addWidget(button, i + 1, column + 1);
            teams->addWidget(shootOff, i + 1, column + 2);
            (team == u'A' ? lblTeamA : lblTeamB)[i - 1] = label;
            (team == u'A' ? btnTeamA : btnTeamB)[i - 1] = button;
            (team == u'A' ? edTeamAShootOff : edTeamBShootOff)[i - 1] = shootOff;
        }
    }
    teams->setColumnMinimumWidth(4, 16);
    layout->addLayout(teams);

    QGroupBox* colors = MakeGroupBox(this, QStringLiteral("gbColors"), QStringLiteral("Kleuren"));
    auto* colorLayout = new QHBoxLayout(colors);
    // This lambda may capture by reference because it runs only inside the constructor. The one
    // connected to the double click outlives it and so copies the panel pointer.
    auto panel = [&](const char* name, const char* caption) {
        auto* p = new TClickLabel(QString::fromLatin1(name), QString::fromUtf8(caption), colors);
        p->setAlignment(Qt::AlignCenter);
        p->setMinimumSize(100, 32);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Raised);
        p->setToolTip(QStringLiteral("dubbelklik om de kleur te wijzigen"));
        connect(p, &TClickLabel::doubleClicked, this, [this, p] { ColorDblClick(p); });
        colorLayout->addWidget(p);
        return p;
    };
    pnlColorBackground = panel("pnlColorBackground", "Achtergrond");
    pnlColorTeamA = panel("pnlColorTeamA", "Team A");
    pnlColorTeamB = panel("pnlColorTeamB", "Team B");
    pnlColorAverage = panel("pnlColorAverage", "Geschat");
    layout->addWidget(colors);

    auto* buttons = MakeOkCancelRow(this, &btnOK, &btnCancel);
    btnOK->setText(QStringLiteral("OK"));
    btnPrint = new QPushButton(QStringLiteral("Afdrukken"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setAutoDefault(false);
    buttons->insertWidget(0, btnPrint);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for: the user can't resize it, and it grows when
    // a long shooter name widens a label.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmLigaControl::PrintClick);

    AttachNewFormStorage(this);
    // Comes after the widgets are made, since loading writes to nearly all of them.
    LoadLigaSettings(TLigaSettings::WindowDefaults());
}

void TfrmLigaControl::SetPanelColor(TClickLabel* panel, TColor color) {
    const QColor background = ColorToQColor(color);
    // Picks a readable text colour by brightness: yellow (255, 255, 0) has grey value 215 and gets
    // black text, blue (0, 0, 255) has 39 and gets white. The background set here is also where
    // Settings reads the colour back from.
    panel->SetColors(background, qGray(background.rgb()) > 128 ? Qt::black : Qt::white);
}

void TfrmLigaControl::LoadLigaSettings(const TLigaSettings& s) {
    // Must come first, because ShowShooter below takes the licenses from fSettings and not from s.
    fSettings = s;
    const int index = cbDeelnemersPerTeam->findText(QString::number(s.ShootersPerTeam));
    // A number that is not in the list, such as 0 or 7, is shown as 5, and Settings then returns 5
    // as well.
    cbDeelnemersPerTeam->setCurrentIndex(index >= 0 ? index : cbDeelnemersPerTeam->findText(QStringLiteral("5")));
    edPuntenBijWinst->setText(QString::number(s.Pair.Win));
    edPuntenBijGelijk->setText(QString::number(s.Pair.Equal));
    edPuntenBijVerlies->setText(QString::number(s.Pair.Lose));
    edPuntenBijWinstSerie->setText(QString::number(s.Serie.Win));
    edPuntenBijGelijkSerie->setText(QString::number(s.Serie.Equal));
    edPuntenBijVerliesSerie->setText(QString::number(s.Serie.Lose));
    (s.LigaType == 2 ? rbScoreOpTotaalEnSerie : rbScoreOpTotaal)->setChecked(true);
    SetPanelColor(pnlColorBackground, s.ColorBackground);
    SetPanelColor(pnlColorTeamA, s.ColorTeamA);
    SetPanelColor(pnlColorTeamB, s.ColorTeamB);
    SetPanelColor(pnlColorAverage, s.ColorAverage);
    for (int i = 1; i <= 5; ++i) {
        ShowShooter(u'A', i);
        ShowShooter(u'B', i);
        edTeamAShootOff[i - 1]->setText(ShootOffText(s.TeamA[i - 1].ShootOff));
        edTeamBShootOff[i - 1]->setText(ShootOffText(s.TeamB[i - 1].ShootOff));
    }
    edTeamAName->setText(s.TeamADescription);
    edTeamBName->setText(s.TeamBDescription);
}

TLigaSettings TfrmLigaControl::Settings() const {
    // Starting from the loaded settings keeps what has no input field of its own, above all each
    // position's license and discipline. fSettings itself does not change, so this can be called
    // repeatedly, for printing as well as for saving.
    TLigaSettings s = fSettings;
    s.ShootersPerTeam = ComboNumber(cbDeelnemersPerTeam, 1);
    s.Pair = {PointsFromText(edPuntenBijWinst->text(), 2), PointsFromText(edPuntenBijGelijk->text(), 1),
              PointsFromText(edPuntenBijVerlies->text(), 0)};
    s.Serie = {PointsFromText(edPuntenBijWinstSerie->text(), 2), PointsFromText(edPuntenBijGelijkSerie->text(), 1),
               PointsFromText(edPuntenBijVerliesSerie->text(), 0)};
    s.LigaType = rbScoreOpTotaalEnSerie->isChecked() ? 2 : 1;
    s.ColorBackground = QColorToColor(pnlColorBackground->Background());
    s.ColorTeamA = QColorToColor(pnlColorTeamA->Background());
    s.ColorTeamB = QColorToColor(pnlColorTeamB->Background());
    s.ColorAverage = QColorToColor(pnlColorAverage->Background());
    for (int i = 0; i < 5; ++i) {
        s.TeamA[i].ShootOff = ShootOffFromText(edTeamAShootOff[i]->text());
        s.TeamB[i].ShootOff = ShootOffFromText(edTeamBShootOff[i]->text());
    }
    s.TeamADescription = edTeamAName->text();
    s.TeamBDescription = edTeamBName->text();
    return s;
}

// Position counts from 1. A blank license clears the label; without dmBasis both names stay empty
// and only the license with its separators appears.
void TfrmLigaControl::ShowShooter(QChar team, int position) {
    const TLigaPosition p = fSettings.Position(team, position);
    QString text;
    if (!p.License.trimmed().isEmpty()) {
        QString first, last;
        if (dmBasis) dmBasis->FindShooterName(p.License, first, last);
        text = p.License.trimmed() + QStringLiteral(" - ") + last + QStringLiteral(", ") + first;
    }
    (team == u'A' ? lblTeamA : lblTeamB)[position - 1]->setText(text);
}

void TfrmLigaControl::ShooterClick(QChar team, int position) {
    TLigaPosition& p = (team == u'A' ? fSettings.TeamA : fSettings.TeamB)[position - 1];
    // The chooser works on copies, so a cancelled choice leaves the position as it was. License
    // and discipline are taken over together because they belong to one choice.
    QString license = p.License, discipline = p.Discipline;
    const bool chosen = Chooser() ? Chooser()(license, discipline, this)
                               : ChooseShooter(license, discipline, false, QString(), this);
    if (!chosen) return;
    p.License = license;
    p.Discipline = discipline;
    ShowShooter(team, position);
}

void TfrmLigaControl::ColorDblClick(TClickLabel* panel) {
    // the four colours as loaded, to pick from again
    const TColor custom[] = {fSettings.ColorBackground, fSettings.ColorAverage, fSettings.ColorTeamA,
                             fSettings.ColorTeamB};
    // Qt keeps the custom colours once for the whole application, so the first four are filled
    // again at each double click. Their source is fSettings, which a new panel colour does not
    // alter.
    for (int i = 0; i < 4; ++i) QColorDialog::setCustomColor(i, ColorToQColor(custom[i]));
    QColor color = panel->Background();
    // The variable goes in with the panel's present colour and comes back with the chosen one; on
    // false the panel is left alone.
    if (!Dialogs().GetColor(color)) return;
    SetPanelColor(panel, QColorToColor(color));
}

void TfrmLigaControl::PrintClick() {
    // Prints what the fields hold at this moment, saved or not, and leaves the dialog open.
    TPrintLiga liga = TPrintLiga::FromSettings(Settings());
    PrintLiga(liga, Printer());
}

// Returning true swallows the key press, so the field never receives it; whatever is not decided
// here goes on to QDialog and from there to the field.
bool TfrmLigaControl::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Lets arrows, which carry no text, and control characters such as Backspace or Ctrl+V
        // through, so that editing keeps working.
        if (text.size() == 1 && text[0].category() != QChar::Other_Control) {
            // A typed character replaces the selection, so with text selected the key is judged
            // against an empty text instead of the old content.
            const QChar accepted = ShootOffKey(edit->selectedText().isEmpty() ? edit->text() : QString(), text[0]);
            if (accepted.isNull()) return true;
            if (accepted != text[0]) {
                // The accepted character differs from the typed one, so it is inserted by hand,
                // replacing any selection, and the event is swallowed; otherwise both characters
                // would end up in the field.
                edit->insert(QString(accepted));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowLigaControl(QWidget* parent) {
    TLigaControl control;
    TfrmLigaControl form(parent);
    try {
        // Replaces the defaults the constructor loaded. A stored value that is not a number raises
        // EConvertError; the user gets the message, the dialog is not shown and the stored
        // settings stay as they are.
        form.LoadLigaSettings(LoadLigaSettings(control, TLigaSettings::WindowDefaults()));
    } catch (const EConvertError& e) {
        MessageDlg(QStringLiteral("Fout"),
                   QStringLiteral("De liga instellingen van deze wedstrijd bevatten een waarde die geen getal is:") +
                       kCrLf + e.Message(),
                   MsgIcon::Error);
        return false;
    }
    if (form.exec() != QDialog::Accepted) return false;
    // Reached only after OK, and it lies outside the try block, so an error while saving goes to
    // the caller. True thus means that the settings were saved, false covers both Cancel and a
    // failed load.
    SaveLigaSettings(control, form.Settings());
    return true;
}
