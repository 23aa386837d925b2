// Entry point of ZQ, the main program.
#include "platform/ui/Application.h"
#include "shell/unit_Main.h"
#include "core/model/unit_ZQStore.h"
#include "gui/core/unitform_JaarResEdit.h"
#include "gui/core/unitform_TargetReader.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setApplicationName("Zequor");
    SetApplicationTitle("Zequor");
    QApplication::setStyle("Fusion");
    SetStoreProgram(TStoreProgram::ZQ);
    InstallJaarResEditDialog();
    TTargetReaderOptionsForm::Install();
    TMainForm mainForm;
    mainForm.show();
    return app.exec();
}
