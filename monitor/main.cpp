// Entry point of Stelvane, the live monitor of a league team match.
#include "core/model/unit_ZQStore.h"
#include "gui/core/unit_CoreWindows.h"
#include "monitor/unitform_Main.h"
#include "monitor/unitform_Monitor.h"
#include "platform/interact/Dialogs.h"
#include "platform/ui/Application.h"

#include <cstdio>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setApplicationName("Zequor");
    SetApplicationTitle("Zequor Stelvane");
    InstallDutch();
    QApplication::setStyle("Fusion");
    SetStoreProgram(TStoreProgram::Stelvane);
    InstallCoreWindows();

    // For scripted runs: every score page shown, one line each on standard
    // output ("page De Roos 2/4 - Willem Tell 0/0: 1 Bakker, Anna 360 ~360 2; ...").
    if (qEnvironmentVariableIsSet("ZEQUOR_MONITOR_LOG")) {
        TfrmMonitor::SetShownLog([](const QString& line) {
            std::printf("%s\n", line.toUtf8().constData());
            std::fflush(stdout);
        });
    }

    TfrmMain mainForm;
    mainForm.show();
    return app.exec();
}
