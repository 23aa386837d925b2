// Entry point of finale, the finals program.
#include "core/model/unit_ZQStore.h"
#include "finals/unit_FinaleMain.h"
#include "gui/core/unit_CoreWindows.h"
#include "gui/match/unit_Matches.h"
#include "gui/match/unitform_Match.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QTimer>

#include <cstdio>

// Program-wide settings and dialog hooks are put in place before the window exists. Building the
// window does not open a match; its first show does, so that work is done before the event loop
// starts.
int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setApplicationName("Zequor");
    SetApplicationTitle("ZQ Finale");
    InstallDutch();
    QApplication::setStyle("Fusion");
    SetStoreProgram(TStoreProgram::Finale);
    InstallCoreWindows();
    SetMatchSettingsDialog([](TWedstrijd& match) { return TfrmMatch::Execute(match, DialogParent()); });

    TfrmFinaleMain mainForm(QCoreApplication::arguments());
    mainForm.show();

    // For scripted runs: say whether the lanes show, and end.
    if (qEnvironmentVariableIsSet("ZEQUOR_QUIT_AFTER_START")) {
        // The zero timer fires once the event loop runs, after show() has opened the match and
        // settled whether the lanes are visible.
        QTimer::singleShot(0, &mainForm, [&] {
            std::printf("lanes %s\n", mainForm.pnlLanes->isVisible() ? "shown" : "hidden");
            std::fflush(stdout);
            mainForm.close();
            app.quit();
        });
    }
    return app.exec();
}
