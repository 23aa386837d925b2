/*
 * Binds the results dialogs to commands and places the menu items that start them. An item refers
 * to its command by name, so one command can stand in several menus: ResultsPrint has an item
 * under mnuResults and another under mnuPrint. The report commands come from AddReportCommands,
 * while the items for them are placed here.
 */
#include "results/unit_ResultsCommands.h"

#include "core/model/unit_Uitslagen.h"
#include "platform/ui/CommandRegistry.h"
#include "results/unit_ReportCommands.h"
#include "results/unitform_LigaControl.h"
#include "results/unitform_PrintResults.h"
#include "results/unitform_ResultsOrder.h"
#include "results/unitform_SaveTotalResults.h"

namespace {

const QString kBar = QStringLiteral("MainMenu1");

// The caption is read as UTF-8 and may hold accented letters; the command and item names are read
// as Latin-1 and should stay plain ASCII.
void Item(TCommandRegistry& r, const char* command, const QString& place, int position, const char* name,
          const char* caption, bool followsMatch) {
    r.AddItem(QString::fromLatin1(command),
              MenuItem(place, position, QString::fromLatin1(name), QString::fromUtf8(caption), followsMatch));
}

} // namespace

void RegisterResultsCommands(TCommandRegistry& r, TCommandFrame& frame) {
    using U = TCommandUse;
    // Copied into the commands, which run after this function has returned, so the frame must
    // outlive them.
    TCommandFrame* f = &frame;

    // The results show on the screen uses the program's results configuration.
    r.AddCommand({QStringLiteral("ResultsOrder"), U::Always, [f] {
                      // The global results object may not exist yet; it is made on demand here, as
                      // the TeamOverview command does too.
                      TUitslagen* results = GlobalUitslagen();
                      if (!results) results = CreateGlobalUitslagen();
                      ShowResultsOrder(*results, todScreen, f->Window());
                  }});
    r.AddCommand({QStringLiteral("ResultsPrint"), U::WhileOpen, [f] { ShowPrintResults(f->Window()); }});
    const QString results = kBar + QStringLiteral("/mnuResults");
    Item(r, "ResultsOrder", results, 10, "mnuResultsOrder", "&Bewerken volgorde...", false);
    Item(r, "ResultsPrint", results, 20, "mnuResultsPrint", "&Afdrukken...", true);
    const QString print = kBar + QStringLiteral("/mnuPrint");
    Item(r, "ResultsPrint", print, 10, "mnuPrintResults", "&Uitslagen...", true);

    // the league's settings and evaluation, and the reports, statistics and special teams
    r.AddCommand({QStringLiteral("League"), U::WhileOpen, [f] { ShowLigaControl(f->Window()); }});
    AddReportCommands(r, frame);
    Item(r, "League", kBar + QStringLiteral("/mnuLeague"), 10, "mnuLeagueSettings", "&Configuratie...", true);
    Item(r, "PrintStartNumber", print + QStringLiteral("/mnuPrintShooter"), 20, "mnuPrintStartNumber", "Rug nummer",
         true);
    // The popup has its own item name for the same command, and unlike the main menu's item it
    // does not follow the match.
    Item(r, "PrintStartNumber", QStringLiteral("PopUpDataGrid/pmPrint"), 20, "pmPrintStartNumber", "Rug nummer",
         false);
    const QString teams = print + QStringLiteral("/mnuPrintTeams");
    Item(r, "TeamOverview", teams, 10, "mnuTeamOverview", "Overzichtslijst", true);
    Item(r, "SpecialTeams", teams, 20, "mnuSpecialTeams", "Extra...", true);
    const QString visible = print + QStringLiteral("/mnuPrintVisible");
    Item(r, "VisibleStartNumbers", visible, 10, "mnuVisibleStartNumbers", "Rugnummers", true);
    Item(r, "VisibleStartNumbersPictures", visible, 20, "mnuVisibleStartNumbersPictures",
         "Rugnummers (alleen plaatjes)", true);
    Item(r, "VisibleStartNumbersText", visible, 30, "mnuVisibleStartNumbersText", "Rugnummers (zonder plaatjes)",
         true);
    Item(r, "Statistics", print, 50, "mnuStatistics", "&Statistieken...", true);
    Item(r, "SeriesList", print, 60, "mnuSeriesList", "Serie...", true);

    // "Exporteren": the results of the open match (the visible shooters are the administration's)
    if (!r.AddMenu({kBar, 910, QStringLiteral("mnuExport"), QStringLiteral("Exporteren"), true})) return;
    // Reached only when the menu could be added. A refused menu leaves out the ExportResults
    // command as well, so a command needed in either case belongs above the AddMenu call.
    const QString exportMenu = kBar + QStringLiteral("/mnuExport");
    r.AddCommand({QStringLiteral("ExportResults"), U::WhileOpen, [f] { ShowSaveTotalResults(f->Window()); }});
    Item(r, "ExportResults", exportMenu, 10, "miExportResults_", "Uitslagen...", true);
}
