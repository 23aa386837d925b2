// Entry point of ZQ, the main program.
#include "unit_Main.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Zequor");
    QApplication::setApplicationDisplayName("Zequor");
    QApplication::setStyle("Fusion");
    TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
