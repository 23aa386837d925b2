#pragma once
// "Bewerk multi-klasse gegevens": several classes of one discipline at once.
// A value the classes share is shown, a differing one left blank (a grey
// check box, no age reference button); OK writes only what is filled in.

#include "gui/match/unit_KlassenControls.h"

#include <QDialog>

class TKlassenList;

class TfrmKlassenItems : public QDialog {
    Q_OBJECT
public:
    TfrmKlassenItems(TKlassenList& discipline, int first, int last, QWidget* parent = nullptr);
    // Edits classes first..last of discipline `disciplineIndex` directly.
    // Refuses (false) unless last > first, the discipline exists and its
    // index is above 0; true on OK.
    static bool Execute(TKlassenList* discipline, int disciplineIndex, int first, int last, QWidget* parent = nullptr);

    void accept() override;

private:
    TKlassenList& fDiscipline;
    int fFirst;
    int fLast;
    TKlassenControls fControls;
};
