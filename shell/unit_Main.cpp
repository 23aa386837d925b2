#include "shell/unit_Main.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainForm");
    // Before a match is open the caption is the program's own name.
    setWindowTitle("Zequorix");
    resize(1024, 700);
}
