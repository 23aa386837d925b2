#pragma once
// "Discipline bewerken": name, code, target type, the three-position flag
// and the three component disciplines of one discipline.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TKlassen;
class TKlassenList;

class TfrmDiscipline : public QDialog {
    Q_OBJECT
public:
    // `copy`: the work copy of discipline `index` of `klassen` (the list is
    // read for the code check and the component choices).
    TfrmDiscipline(TKlassenList& copy, TKlassen& klassen, int index, QWidget* parent = nullptr);
    // Edits discipline `index` of `klassen` on a work copy; true on OK. A
    // stored code that does not exist shows its error and gives false.
    static bool Execute(TKlassen& klassen, int index, QWidget* parent = nullptr);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The code check: a message and the focus back to the edit when the
    // code is refused; true when it may be used (it is then set on the copy).
    bool CheckCode();
    void DrieHoudingenToggled();

    TKlassenList& fCopy;
    TKlassen& fKlassen;
    int fIndex;
    bool fChecking = false;
    int fSchijftypeShown = -1;
    QLineEdit* eNaam = nullptr;
    QLineEdit* eCode = nullptr;
    QComboBox* cbSchijftype = nullptr;
    QCheckBox* cbDrieHoudingen = nullptr;
    QComboBox* cbDiscipline[3] = {};
};
