// Entry point of Score, the results show.
#include "show/unitform_MainShow.h"

#include "core/model/unit_ZQStore.h"
#include "gui/core/unit_CoreWindows.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    QApplication::setApplicationName("Score");
    SetApplicationTitle("Resultaten kijker");
    InstallDutch();
    QApplication::setStyle("Fusion");
    SetStoreProgram(TStoreProgram::Score);
    InstallCoreWindows();

    TShowMainForm mainForm;
    mainForm.show();
    return app.exec();
}
