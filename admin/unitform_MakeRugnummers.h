#pragma once
// "Aanmaken rugnummers": start numbers for the shooters the main window's
// list shows (see unit_Rugnummers), and the about box "Informatie".

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TFormStorage;
class TQuery;

// Shows the window for the shooter list's query; true when the user
// confirmed with OK (the caller refreshes the list).
bool MakeRugnummers(TQuery* DataSource, QWidget* parent = nullptr);

class TfrmMakeRugnummers : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMakeRugnummers(TQuery* dataSource, QWidget* parent = nullptr);

    void UpdateEnabling();
    void btnOkClick();

    QRadioButton* rbCurrentOrder = nullptr;
    QRadioButton* rbOrderBySerieAndLane = nullptr;
    QCheckBox* cbNumbersBySerieAndLane = nullptr;
    QLineEdit* eStartNumber = nullptr;
    QLineEdit* eIncNumber = nullptr;
    QLabel* lblStartNumber = nullptr;
    QLabel* lblIncNumber = nullptr;
    QProgressBar* pbProgress = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TQuery* fDataSource;
    TFormStorage* FormStorage = nullptr;
};

class TInfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfoForm(QWidget* parent = nullptr);
    QLabel* stProgramName = nullptr;
};

// The about box, modal.
void ShowInfo(QWidget* parent = nullptr);
