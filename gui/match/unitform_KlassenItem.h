#pragma once
// "Bewerk klasse gegevens": one class of a discipline.

#include "gui/match/unit_KlassenControls.h"

#include <QDialog>

class QLineEdit;
class TKlassenItem;
class TKlassenList;

class TfrmKlassenItem : public QDialog {
    Q_OBJECT
public:
    TfrmKlassenItem(TKlassenItem& copy, QWidget* parent = nullptr);
    // Edits class `index` of `discipline` on a work copy; true on OK. A
    // class that does not exist shows its error and gives false.
    static bool Execute(TKlassenList& discipline, int index, QWidget* parent = nullptr);

    void accept() override;

private:
    TKlassenItem& fCopy;
    QLineEdit* eCode = nullptr;
    QLineEdit* eNaam = nullptr;
    TKlassenControls fControls;
};
