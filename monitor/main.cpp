// Entry point of Stelvane, the live monitor of a league team match.
#include "core/model/unit_ZQStore.h"
#include "gui/core/unit_CoreWindows.h"
#include "monitor/unitform_Main.h"
#include "platform/interact/Dialogs.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setApplicationName("Zequor");
    SetApplicationTitle("Zequor Stelvane");
    InstallDutch();
    QApplication::setStyle("Fusion");
    SetStoreProgram(TStoreProgram::Stelvane);
    InstallCoreWindows();

    TfrmMain mainForm;
    mainForm.show();
    return app.exec();
}
