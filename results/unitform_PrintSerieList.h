#pragma once
// "Afdrukken serie lijst": the choice of the series whose list is printed.

#include <QDialog>

class QComboBox;
class QPushButton;
class TFormStorage;

class TfrmPrintSerieList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintSerieList(QWidget* parent = nullptr);

    QComboBox* cbSeries;
    QPushButton* btnPrint;
    QPushButton* btnCancel;

    // Shows the window modally and keeps the chosen series as SerieNr;
    // "Afdrukken" then shows the list of that series in the preview.
    int Run();

private:
    void btnPrintClick();
    TFormStorage* fStorage;
};

// The series dialog of the main window.
void ShowPrintSerieList(QWidget* parent = nullptr);
