#pragma once
// The start window of the results show: the results file to show, the two
// ways to start (full screen, or in a window of its own size), and whether
// the show starts by itself the next time the program starts.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QRadioButton;
class TFormStorage;

// A file name with a button that opens the file dialog for results files.
class TFileNameEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName USER true)
public:
    explicit TFileNameEdit(QWidget* parent = nullptr);
    QString FileName() const;
    void SetFileName(const QString& value);
    // Default extension and filter of the dialog.
    static constexpr const char* DefaultExt = "zqr";
    static constexpr const char* Filter = "Zequor Results File|*.zqr";

private:
    void Browse();
    QLineEdit* fEdit;
};

class TShowMainForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowMainForm(QWidget* parent = nullptr);

    TFileNameEdit* FEResultsFile;
    QPushButton* but_FullScreen;
    QPushButton* but_Sizeable;
    QRadioButton* RBNone;
    QRadioButton* RBFullScreen;
    QRadioButton* RBResizableScreen;
    TFormStorage* FormStorage = nullptr;

    void but_FullScreenClick();
    void but_SizeableClick();

protected:
    void showEvent(QShowEvent* event) override;
    // Esc ends a show on the results screen; on the start window it does
    // not close the program.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void RunShow(bool fullScreen);
    bool fAutoStartDone = false;
    bool fRunning = false;
};
