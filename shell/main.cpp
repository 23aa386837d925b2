// Entry point of ZQ, the main program.
#include "Application.h"
#include "unit_Main.h"
#include "unit_ZQStore.h"
#include "unitform_JaarResEdit.h"
#include "unitform_TargetReader.h"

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
