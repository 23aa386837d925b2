// Entry point of Score, the results show.
#include "show/unit_Show.h"
#include "show/unitform_MainShow.h"

#include "core/model/unit_ZQStore.h"
#include "gui/core/unit_CoreWindows.h"
#include "platform/ui/Application.h"

#include <cstdio>

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    QApplication::setApplicationName("Score");
    SetApplicationTitle("Resultaten kijker");
    InstallDutch();
    QApplication::setStyle("Fusion");
    SetStoreProgram(TStoreProgram::Score);
    InstallCoreWindows();

    // For scripted runs: every page and commercial shown, one line each on
    // standard output ("page LG/A 6: 1 Bakker, Anna 600; 2 ...").
    if (qEnvironmentVariableIsSet("ZEQUOR_SHOW_LOG")) {
        TShow::SetShownLog([](const TShow::TShown& shown) {
            QString line = shown.what;
            if (shown.what == QLatin1String("page")) {
                line += QStringLiteral(" %1/%2 %3:").arg(shown.discipline, shown.klasse).arg(shown.rows);
                for (const TShowRow& row : shown.rowTexts)
                    line += QStringLiteral(" %1 %2 %3;").arg(row.place).arg(row.Text(scShooterName), row.Text(scTotal));
            }
            std::printf("%s\n", line.toUtf8().constData());
            std::fflush(stdout);
        });
    }

    TShowMainForm mainForm;
    mainForm.show();
    return app.exec();
}
