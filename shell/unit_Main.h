#pragma once
// The main window of ZQ. Start-up, the shooter grid and the commands are
// added here as the program grows.
#include <QMainWindow>

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
};
