#pragma once
// "Importeren CSV bestand": the user opens a CSV file, sees the values of
// each column row by row, maps the columns to shooter fields and chooses the
// discipline the shooters are imported into.

#include "exchange/unit_ZQCSVImport.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

class TfrmImportCSVFile : public QDialog {
    Q_OBJECT
public:
    // disciplineNames: the full names of the match's disciplines, the first
    // one ("Niet Bekend") standing for none; nameToCode gives a name's code.
    TfrmImportCSVFile(TZQCSVImport& reader, const QStringList& disciplineNames,
                      std::function<QString(const QString&)> nameToCode, QWidget* parent = nullptr);

    // The code of the chosen discipline (after OK).
    QString DisciplineCode() const { return fDiscipline; }

    void OpenClick();
    void ImportClick();
    void BrowseClick();

private:
    void ClearMaps();
    void BuildMaps();
    void ShowValues();
    void Navigate(void (TZQCSVImport::*step)());

    TZQCSVImport& fReader;
    std::function<QString(const QString&)> fNameToCode;
    QString fDiscipline;

    QLineEdit* feCSVFile;
    QComboBox* cbSeparator;
    QCheckBox* cbHeader;
    QPushButton* btnOpen;
    QScrollArea* sbMaps;
    QWidget* fMapsPage = nullptr;
    QList<QLineEdit*> fCells;
    QList<QComboBox*> fTypes;
    QPushButton* btnFirst;
    QPushButton* btnPrior;
    QPushButton* btnNext;
    QPushButton* btnLast;
    QComboBox* cbDiscipline;
    QPushButton* btnImport;
};
