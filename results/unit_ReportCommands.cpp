/*
 * Registers the commands for start-number cards, the team list and three report windows, and holds
 * the batch printing behind the visible-shooter commands. Those commands first collect licence and
 * discipline pairs from the shooter list, then load the shooters one by one into the shared
 * Schutter and print a card for each that loads. The single-card command takes its shooter from
 * the current row and shows a preview instead.
 */
#include "results/unit_ReportCommands.h"

#include "core/model/unit_Uitslagen.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"
#include "platform/print/Printer.h"
#include "platform/ui/CommandRegistry.h"
#include "results/unit_PrintRugNummer.h"
#include "results/unit_PrintTeamList.h"
#include "results/unitform_PrintSerieList.h"
#include "results/unitform_SpecialTeams.h"
#include "results/unitform_Statistics.h"

QList<QPair<QString, QString>> VisibleShooters()
{
    // the rows are read first: nothing steps the list's cursor while printing
    QList<QPair<QString, QString>> rows;
    // The loop leaves this shared query at its end and does not restore the row; the visible-card
    // commands are registered with AroundPosition.
    TQuery* list = dmBasis->QNAW2;
    for (list->First(); !list->Eof(); list->Next())
        rows.append({TNaw::FromKeyForm(list->FieldByName(QStringLiteral("LicNr")).AsString()),
                     list->FieldByName(QStringLiteral("Discipline")).AsString()});
    return rows;
}

void PrintStartNumbers(const QList<QPair<QString, QString>>& shooters, int mode)
{
    // One object carries the whole batch: the Print calls belong between BeginBatch and EndBatch,
    // and the notices are told after the batch has ended.
    TPrintRugNummer cards;
    TExportNotices notices(Printer());
    cards.BeginBatch();
    for (const auto& shooter : shooters)
        if (Schutter->Naw().Load(shooter.first, shooter.second))
            cards.Print(mode);
    cards.EndBatch();
    notices.Tell();
}

void AddReportCommands(TCommandRegistry& r, TCommandFrame& frame)
{
    using U = TCommandUse;
    // The commands copy this pointer and run later, so the frame has to outlive them.
    TCommandFrame* f = &frame;
    r.AddCommand({QStringLiteral("PrintStartNumber"), U::OnCurrentRow, [f] {
                      const QString licence = TNaw::FromKeyForm(f->RowValue(QStringLiteral("LicNr")));
                      if (!Schutter->Naw().Load(licence, f->RowValue(QStringLiteral("Discipline"))))
                          return;
                      TPrintRugNummer().Preview(0);
                  }});
    r.AddCommand({QStringLiteral("TeamOverview"), U::WhileOpen, [] {
                      TUitslagen* results = GlobalUitslagen();
                      if (!results)
                          results = CreateGlobalUitslagen();
                      TPrintTeamList().Print(*results);
                  }});
    const std::pair<const char*, int> visible[] = {
        {"VisibleStartNumbers", 0}, {"VisibleStartNumbersPictures", 1}, {"VisibleStartNumbersText", 2}};
    for (const auto& [name, mode] : visible)
        r.AddCommand({QString::fromLatin1(name), U::AroundPosition,
                      [mode = mode] { PrintStartNumbers(VisibleShooters(), mode); }});
    r.AddCommand({QStringLiteral("SeriesList"), U::WhileOpen, [f] { ShowPrintSerieList(f->Window()); }});
    r.AddCommand({QStringLiteral("Statistics"), U::WhileOpen, [f] { ShowChooseStatistics(f->Window()); }});
    r.AddCommand({QStringLiteral("SpecialTeams"), U::WhileOpen, [f] { ShowSpecialTeams(f->Window()); }});
}
