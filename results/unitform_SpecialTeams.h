#pragma once
// The special teams windows: "Uitzondering teams" (two teams, their
// members, the shots and the print method), "Team schutter gegevens" (one
// member) and the shooter picker "Kies schutter" that the league uses too.

#include "platform/interact/WindowHooks.h"

#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTreeWidget;
class QToolButton;
class TQXDBGrid;
class TQuery;
struct TSpecialTeams;
struct TTeamShooterItem;

// The club picker the club buttons open (the administration's, installed
// by the program at start).
TWindowHook<bool(QString&, QWidget*)>& SpecialTeamsClubPicker();

// "Kies schutter": the discipline entries (with a shot card only, when
// WithShots), of one club when ClubCode is given.
class TfrmChooseShooter : public QDialog {
    Q_OBJECT
public:
    TfrmChooseShooter(bool WithShots, const QString& ClubCode, QWidget* parent = nullptr);
    ~TfrmChooseShooter() override;

    TQXDBGrid* grdShooters;
    QStatusBar* StatusBar1;
    TQuery& Query() { return *fQuery; }
    // The trimmed licence and the discipline of the current row; false without one.
    bool Current(QString& Licence, QString& Discipline) const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TQuery> fQuery;
};

bool ChooseShooter(QString& Licence, QString& Discipline, bool WithShots, const QString& ClubCode,
                   QWidget* parent = nullptr);

// "Team schutter gegevens".
class TfrmSpecialTeamsShooter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSpecialTeamsShooter(TTeamShooterItem& item, QWidget* parent = nullptr);

    QLineEdit* edName;
    QLineEdit* edLicense;
    QLineEdit* edSerie[6];
    QLineEdit* edTotaal;
    QLineEdit* edTieShot;
    QPushButton* btnOK;

private:
    void OkClick();
    TTeamShooterItem& fItem;
};

bool EditTeamShooter(TTeamShooterItem& Item, QWidget* parent = nullptr);

// "Uitzondering teams".
class TfrmSpecialTeams : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSpecialTeams(QWidget* parent = nullptr);
    ~TfrmSpecialTeams() override;

    struct TSide {
        QLineEdit* edTeamName = nullptr;
        QToolButton* btnClub = nullptr;
        QTreeWidget* lv = nullptr;
        QPushButton *btnAdd = nullptr, *btnDelete = nullptr, *btnUp = nullptr, *btnDown = nullptr,
                    *btnEdit = nullptr;
    };
    TSide Home, Out;
    QComboBox* cbShots;
    QRadioButton* rbSumList;
    QRadioButton* rbLigaList;
    QPushButton* btnPrint;

    // What the window holds now.
    TSpecialTeams Teams() const;

    void AddMember(bool home);
    void DeleteMembers(bool home);
    void MoveMembers(bool home, bool up);
    void EditMember(bool home);
    void ChooseClub(bool home);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TSide MakeSide(bool home, class QGridLayout* grid, int column);
    void Fill(bool home);
    void Load();
    bool Save();
    std::unique_ptr<TSpecialTeams> fTeams;
    bool fLoaded = false;
};

void ShowSpecialTeams(QWidget* parent = nullptr);
