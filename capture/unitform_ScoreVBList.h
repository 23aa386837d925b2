#pragma once
// "Bewerk vaste baan scores schutter": every fixed-lane card of one shooter
// in one discipline, the cards cut from his series card and the extra ones
// entered by hand. The extra cards are added (up to the match's maximum,
// cut cards counted), changed and deleted here, and printed as the
// fixed-lane score form. Esc closes the list.

#include "capture/unit_VBCardRules.h"

#include <QDialog>

#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

class TVBListForm : public QDialog {
    Q_OBJECT
public:
    explicit TVBListForm(QWidget* parent = nullptr);

    // Loads the shooter into the global TSchutter and fills the list; a
    // shooter that is not there raises an error with his licence.
    bool Prepare(const QString& licence, const QString& discipline);
    // Reads the cards again.
    void Fill();

    void NewCard();
    void EditCard();
    void DeleteCard();
    void PrintCards();

    const std::vector<vbcard::TVBCard>& Cards() const { return fCards; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The card of the selected row; nullptr without a selection.
    const vbcard::TVBCard* Selected() const;

    QString fLicence, fDiscipline;
    std::vector<vbcard::TVBCard> fCards;

    QLabel* STLicentie = nullptr;
    QLabel* STNaam = nullptr;
    QTableWidget* SGVasteBanen = nullptr;
    QAction* ActNieuw = nullptr;
    QAction* ActWijzigen = nullptr;
    QAction* ActVerwijderen = nullptr;
    QAction* ActPrinten = nullptr;
    QMenu* PopupMenu = nullptr;
    QPushButton* btnOk = nullptr;
};

// Opens the list of (licence, discipline) modally; true when closed with OK.
bool ShowVBList(const QString& licence, const QString& discipline);
