// Entry point of ZQ, the main program.
#include "core/model/unit_ZQStore.h"
#include "platform/ui/Dialogs.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_Ver.h"
#include "gui/core/unit_CoreWindows.h"
#include "gui/match/unit_Matches.h"
#include "gui/match/unitform_Match.h"
#include "platform/db/DbQuery.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/Help.h"
#include "admin/unitform_Verenigingen.h"
#include "results/unitform_SpecialTeams.h"
#include "shell/unit_Main.h"
#include "shell/unitform_StartUp.h"
#include "core/store/unitdm_basis.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setApplicationName("Zequor");
    SetApplicationTitle("Zequor");
    InstallDutch();
    QApplication::setStyle("Fusion");
    SetStoreProgram(TStoreProgram::ZQ);

    // What the program sets up while it loads, in this order: the splash,
    // the windows of the data core, the club object.
    InitStartUpForm(rtl::ProgramIniFile());
    InstallCoreWindows();
    SetMatchSettingsDialog([](TWedstrijd& match) { return TfrmMatch::Execute(match, DialogParent()); });
    GlobalVer();
    // the special teams choose their club with the administration's club picker
    SpecialTeamsClubPicker().Install([](QString& code, QWidget* parent) { return ChooseClub(code, parent); });
    // F1 in every window, modal or not
    InstallProgramHelp(QString::fromLatin1(kZQHelpFile));

    TMainForm mainForm;
    mainForm.show();

    // For the start-up benchmark and scripted runs: paint the window once it
    // has started, say how many shooters the grid shows, and end.
    if (qEnvironmentVariableIsSet("ZEQUOR_QUIT_AFTER_START")) {
        QTimer::singleShot(0, &mainForm, [&] {
            mainForm.repaint();
            const bool shown = mainForm.Grid()->isVisible();
            std::printf("grid %s, %d rows\n", shown ? "shown" : "hidden",
                        shown && dmBasis ? dmBasis->QNAW2->RecordCount() : 0);
            std::fflush(stdout);
            mainForm.close();
            app.quit();
        });
    }
    return app.exec();
}
