#pragma once
// "Discipline & Klassen instellingen": the disciplines of a match in a grid
// on the left, the classes of the selected discipline on the right; new,
// edit and delete for both, and copy, cut and paste of classes between
// disciplines. The window edits a work copy; only OK assigns it back.

#include "gui/match/unit_SettingsRules.h"

#include <QDialog>

class QAction;
class QLabel;
class QSplitter;
class QTableWidget;
class TFormStorage;
class TKlassen;
class TKlassenList;

class TfrmDisciplines : public QDialog {
    Q_OBJECT
public:
    // `copy` is the work copy the window edits (not owned).
    TfrmDisciplines(TKlassen& copy, QWidget* parent = nullptr);
    ~TfrmDisciplines() override;
    static bool Execute(TKlassen& klassen, QWidget* parent = nullptr);

    void DisciplineNieuw();
    void DisciplineBewerken();
    void DisciplineVerwijderen();
    void KlasseNieuw();
    void KlasseBewerken();
    void KlasseVerwijderen();
    void KlasseKopieren();
    void KlasseKnippen();
    void KlassePlakken();

    const TKlassenClipboard& Clipboard() const { return fClipboard; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QAction* AddAction(QWidget* grid, QMenu* menu, const char* name, const QString& caption,
                       const QKeySequence& key, void (TfrmDisciplines::*handler)());
    void FillDisciplines();
    void FillKlassen();
    int DisciplineRow() const;
    TKlassenList* CurrentDiscipline() const;
    // The selected class rows; both -1 when none.
    void SelectedKlassen(int& first, int& last) const;
    void RestoreLayout();
    void SaveLayout();

    TKlassen& fCopy;
    TKlassenClipboard fClipboard;
    QSplitter* Splitter = nullptr;
    QWidget* pnlLeft = nullptr;
    QTableWidget* sgDisciplines = nullptr;
    QTableWidget* sgKlassen = nullptr;
    QLabel* lblKlassen = nullptr;
    QAction* actPlakken = nullptr;
    TFormStorage* fStorage = nullptr;
    bool fLayoutRestored = false;
};
