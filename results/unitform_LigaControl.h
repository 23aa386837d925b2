#pragma once
// The window "Liga instellingen": the settings of the league team match of
// the open match (team names, shooters per position with their shoot-offs,
// match points, the colours of the monitor), stored on OK in the match's
// LigaControl table; "Afdrukken" prints the evaluation of what it shows.

#include "core/ranking/unit_League.h"

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TClickLabel;

// Picks a shooter: licence and discipline in, the chosen ones out; false
// when the user cancelled.
using TLeagueShooterChooser = std::function<bool(QString& license, QString& discipline, QWidget* parent)>;
// Replaces the picker (an empty one: the shooter picker of the special
// teams, without shots and without a club filter).
void SetLeagueShooterChooser(TLeagueShooterChooser chooser);

class TfrmLigaControl : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLigaControl(QWidget* parent = nullptr);

    // The controls show the settings / the settings the controls hold (a
    // point field without a number falls back to 2/1/0).
    void LoadLigaSettings(const TLigaSettings& settings);
    TLigaSettings Settings() const;

    QComboBox* cbDeelnemersPerTeam;
    QLineEdit *edPuntenBijWinst, *edPuntenBijGelijk, *edPuntenBijVerlies;
    QLineEdit *edPuntenBijWinstSerie, *edPuntenBijGelijkSerie, *edPuntenBijVerliesSerie;
    QRadioButton *rbScoreOpTotaal, *rbScoreOpTotaalEnSerie;
    QLineEdit *edTeamAName, *edTeamBName;
    std::array<QLabel*, 5> lblTeamA{}, lblTeamB{};
    std::array<QPushButton*, 5> btnTeamA{}, btnTeamB{};
    std::array<QLineEdit*, 5> edTeamAShootOff{}, edTeamBShootOff{};
    TClickLabel *pnlColorBackground, *pnlColorTeamA, *pnlColorTeamB, *pnlColorAverage;
    QPushButton *btnOK, *btnCancel, *btnPrint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShooterClick(QChar team, int position);
    void ShowShooter(QChar team, int position);
    void ColorDblClick(TClickLabel* panel);
    void PrintClick();
    void SetPanelColor(TClickLabel* panel, TColor color);

    // per position the chosen licence and discipline of both teams
    TLigaSettings fSettings;
};

// Opens the window on the open match's settings and stores them on OK.
// True when OK was chosen.
bool ShowLigaControl(QWidget* parent);
