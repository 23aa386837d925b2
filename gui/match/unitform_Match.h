#pragma once
// "Wedstrijd instellingen": the title of a match and, through eight buttons,
// its option objects, disciplines and classes; menu "&Bestand" loads and
// saves match configuration files and sets or clears the default match.
//
// The window edits a work copy of the match; only OK assigns it back, so
// Cancel also drops what the option dialogs changed in the copy.

#include <QDialog>

class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QStatusBar;
class TWedstrijd;

class TfrmMatch : public QDialog {
    Q_OBJECT
public:
    // `copy` is the work copy the window edits (not owned).
    TfrmMatch(TWedstrijd& copy, QWidget* parent = nullptr);
    ~TfrmMatch() override;

    // Edits `match` (for an existing match and for a new one alike); true
    // when the user confirmed, and only then is `match` changed, its file
    // name included when a file was loaded or saved under another name.
    static bool Execute(TWedstrijd& match, QWidget* parent = nullptr);

    TWedstrijd& WorkCopy() const { return fCopy; }

    void accept() override;

    // The items of menu "&Bestand".
    void LadenClick();
    void OpslaanClick();
    void OpslaanAlsClick();
    void StandaardLadenClick();
    void StandaardOngedaanClick();

private:
    void ShowMatch();
    void TakeTitle();
    QString AskMatchFile(bool save);
    // Runs an option dialog on the work copy, keeping the title typed so far.
    template <class Edit> void RunOption(Edit edit);

    TWedstrijd& fCopy;
    QMenuBar* fMenu = nullptr;
    QLineEdit* eMatchTitle = nullptr;
    QStatusBar* fStatusBar = nullptr;
    QLabel* lblBestand = nullptr;
};

// The file filter of the match configuration dialogs.
QString MatchFileFilter();
