/*
 * Registers the administration's commands and hangs buttons, menu items and shortcuts on them. A
 * command holds the action and the items refer to it by name, so one action serves the toolbar,
 * the pop-up and the menu bar. Actions on an existing shooter take licence and discipline from the
 * current row; editing, year results and printing then load the shared Schutter record and stop
 * when that fails, while deleting asks first and goes by the two keys alone.
 */
#include "admin/unit_AdminCommands.h"

#include "admin/unit_PrintStartkaart.h"
#include "admin/unit_ShooterRules.h"
#include "admin/unitform_FilterShooters.h"
#include "admin/unitform_MakeRugnummers.h"
#include "admin/unitform_NawOptions.h"
#include "admin/unitform_Rebuild.h"
#include "admin/unitform_ScreenExport.h"
#include "admin/unitform_Verenigingen.h"
#include "admin/unitform_ZQImport.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_JRes.h"
#include "core/store/unit_Naw.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"
#include "platform/print/Printer.h"
#include "platform/ui/CommandRegistry.h"
#include "platform/ui/Dialogs.h"

namespace {

// Root of the menu paths: a place is this name followed by "/" and the names of the menus below
// it.
const QString kBar = QStringLiteral("MainMenu1");
const QString kToolbar = QStringLiteral("Taakbalk");

// The row holds the licence in key form. Loading and deleting both need it converted, so every
// licence passes through FromKeyForm first.
QString Licence(TCommandFrame& frame) { return TNaw::FromKeyForm(frame.RowValue(QStringLiteral("LicNr"))); }
QString Discipline(TCommandFrame& frame) { return frame.RowValue(QStringLiteral("Discipline")); }

void AskAndDeleteResults(TCommandFrame& frame, const char* firstLine, MsgButton defaultButton, bool deleteShooter) {
    // The question shows the licence as the row has it, without leading blanks; the deletion uses
    // the converted one.
    const QString text = ShooterQuestion(QString::fromUtf8(firstLine), frame.RowValue(QStringLiteral("LicNr")),
                                         Discipline(frame), frame.RowValue(QStringLiteral("AchterNaam")),
                                         frame.RowValue(QStringLiteral("Naam")));
    // Any answer but Yes leaves everything in place. deleteShooter decides whether the shooter
    // goes along with the results.
    if (MessageDlg(QStringLiteral("Waarschuwing"), text, MsgIcon::Warning, mbYesNo, defaultButton) == ModalResult::Yes)
        Schutter->DeleteResults(Licence(frame), Discipline(frame), deleteShooter);
}

// Edit (mode 0) or copy (mode 2) the current shooter in the shooter editor.
void EditCurrentShooter(TCommandFrame& frame, int mode) {
    // The editor gets the shared record, not the grid row, so the record has to be loaded first;
    // without it no editor opens.
    if (!Schutter->Naw().Load(Licence(frame), Discipline(frame))) return;
    // Only a copy is changed before the editor opens; an edit starts from the record as loaded.
    if (mode == 2) ResetDisciplineForCopy(Schutter->Naw());
    frame.ClearSearch();
    EditShooter(Schutter->Naw(), mode, frame.Window());
}

void YearResults(TCommandFrame& frame) {
    const QString licence = Licence(frame);
    if (!Schutter->Naw().Load(licence, Discipline(frame))) return;
    TWedstrijd* match = TWedstrijd::Current();
    // The match decides which form of the name is used; with no current match it is form 2.
    const QString name = Schutter->NameToUse(match ? match->DB().OutputNameType() : 2);
    frame.ClearSearch();
    Schutter->JRes().Edit(licence, Discipline(frame), name);
}

void PrintStartCard(TCommandFrame& frame) {
    // Print gets no shooter passed to it, so the record has to be loaded before the call.
    if (!Schutter->Naw().Load(Licence(frame), Discipline(frame))) return;
    TPrintStartKaart card;
    card.Print();
}

void PrintVisibleStartCards() {
    // one card object for the whole run; where the cards went is told once
    TPrintStartKaart card;
    TExportNotices notices(Printer());
    // the rows are read first: nothing steps the list's cursor while printing
    QList<QPair<QString, QString>> rows;
    TQuery* list = dmBasis->QNAW2;
    // This runs the cursor of the shared list to its end, which is why the command is registered
    // with AroundPosition: the grid position is saved before and restored after.
    for (list->First(); !list->Eof(); list->Next())
        rows.append({TNaw::FromKeyForm(list->FieldByName(QStringLiteral("LicNr")).AsString()),
                     list->FieldByName(QStringLiteral("Discipline")).AsString()});
    try {
        // A shooter that cannot be loaded is skipped and the run goes on with the next row.
        for (const auto& row : rows)
            if (Schutter->Naw().Load(row.first, row.second)) card.Print();
    } catch (...) {
        // When a card fails halfway, the notices gathered so far are still told before the error
        // goes on to the caller.
        notices.Tell();
        throw;
    }
    notices.Tell();
}

// One item: place, position, objectName, caption, and whether it follows the match.
void Item(TCommandRegistry& r, const char* command, const QString& place, int position, const char* name,
          const char* caption, bool followsMatch, const QKeySequence& key = {}) {
    // Command and object names are plain ASCII, but captions can hold accents, as in "Kopieëren",
    // and need the UTF-8 conversion. Without a key argument the item gets no shortcut.
    r.AddItem(QString::fromLatin1(command),
              MenuItem(place, position, QString::fromLatin1(name), QString::fromUtf8(caption), followsMatch, key));
}

void Button(TCommandRegistry& r, const char* command, int position, const char* name, const char* hint,
            const QString& icon, const QColor& colour) {
    r.AddItem(QString::fromLatin1(command), ToolButton(kToolbar, position, QString::fromLatin1(name),
                                                       QString::fromUtf8(hint), CommandTextIcon(icon, colour)));
}

} // namespace

QString ShooterQuestion(const QString& firstLine, const QString& licence, const QString& discipline,
                        const QString& surname, const QString& firstName) {
    // Only blanks at the front go: "  12 3" becomes "12 3".
    QString lic = licence;
    while (lic.startsWith(QLatin1Char(' '))) lic.remove(0, 1);
    return firstLine + QStringLiteral("\nSchutter :\n Licentie = ") + lic + QStringLiteral("\n Discipline = ") +
           discipline + QStringLiteral("\n AchterNaam = ") + surname + QStringLiteral(" , ") + firstName;
}

void RegisterAdminCommands(TCommandRegistry& r, TCommandFrame& frame) {
    using U = TCommandUse;
    // The actions keep this pointer and run after this function has returned, so the frame must
    // live as long as the commands can be called.
    TCommandFrame* f = &frame;

    // the current shooter
    r.AddCommand({QStringLiteral("ShooterNew"), U::AroundPosition, [f] {
                      // Mode 1 is a new shooter. Without the clearing, the editor would open with
                      // whatever shooter the shared record held last.
                      Schutter->Naw().Clear();
                      EditShooter(Schutter->Naw(), 1, f->Window());
                  }});
    r.AddCommand({QStringLiteral("ShooterEdit"), U::OnCurrentRow, [f] { EditCurrentShooter(*f, 0); }});
    // Ctrl+C in an edit field copies its text (the field takes the key
    // itself); in the grid it copies the shooter
    r.AddCommand({QStringLiteral("ShooterCopy"), U::OnCurrentRow, [f] { EditCurrentShooter(*f, 2); }});
    // No is the default here, so a hasty Enter does not delete the shooter.
    r.AddCommand({QStringLiteral("ShooterDelete"), U::OnCurrentRow,
                  [f] { AskAndDeleteResults(*f, kDeleteShooterLine, mbNo, true); }});
    // Yes is this question's default, as the window was designed (the scores go, the shooter stays).
    r.AddCommand({QStringLiteral("RemoveScores"), U::OnCurrentRow,
                  [f] { AskAndDeleteResults(*f, kRemoveScoresLine, mbYes, false); }});
    r.AddCommand({QStringLiteral("YearResults"), U::OnCurrentRow, [f] { YearResults(*f); }});
    r.AddCommand({QStringLiteral("ShooterPrint"), U::OnCurrentRow, [f] { PrintStartCard(*f); }});
    r.AddCommand({QStringLiteral("PrintYearResults"), U::OnCurrentRow, {}});   // prints nothing
    r.AddCommand({QStringLiteral("VisibleStartCards"), U::AroundPosition, &PrintVisibleStartCards});

    Button(r, "ShooterNew", 40, "SBShooterNew", "nieuwe schutter", "+", QColor(40, 140, 60));
    Button(r, "ShooterEdit", 50, "SBShooterEdit", "bewerken schutter", "E", QColor(40, 90, 170));
    Button(r, "ShooterCopy", 60, "SBShooterCopy", "kopieër schutter", "K", QColor(40, 90, 170));
    Button(r, "ShooterDelete", 70, "SBShooterDelete", "verwijder schutter", "X", QColor(180, 40, 40));
    Button(r, "ShooterPrint", 80, "SBShooterPrint", "afdrukken schutter gegevens (startkaart)", "P",
           QColor(90, 90, 90));
    // The hints of this button and the next name F4 and F7. The keys themselves are bound with the
    // window's items below, so a change there has to be made here as well.
    Button(r, "YearResults", 90, "SBResultsYearsEdit", "bewerken jaar resultaten [F4]", "F4", QColor(120, 70, 150));
    Button(r, "RemoveScores", 120, "SBResultsDelete", "verwijder schutter scores uit totaal-lijsten ! [F7]", "F7",
           QColor(180, 40, 40));

    // the window's shortcuts
    const QString window;
    Item(r, "ShooterNew", window, 10, "ShooterNew1", "Nieuw", false, QKeySequence(Qt::Key_Insert));
    Item(r, "ShooterEdit", window, 20, "ShooterEdit1", "Bewerken", false, QKeySequence(Qt::CTRL | Qt::Key_E));
    Item(r, "ShooterCopy", window, 30, "ShooterCopy1", "Kopieëren", false, QKeySequence(Qt::CTRL | Qt::Key_C));
    Item(r, "ShooterDelete", window, 40, "ShooterDelete1", "Verwijderen", false, QKeySequence(Qt::Key_Delete));
    Item(r, "ShooterPrint", window, 50, "ShooterPrint", "Afdrukken gegevens", false,
         QKeySequence(Qt::CTRL | Qt::Key_P));
    Item(r, "YearResults", window, 60, "ShooterJResEdit", "JRes", false, QKeySequence(Qt::Key_F4));
    Item(r, "RemoveScores", window, 90, "ShooterDumpResults", "Dump", false, QKeySequence(Qt::Key_F7));

    // the grid's pop-up
    const QString popup = QStringLiteral("PopUpDataGrid");
    Item(r, "ShooterNew", popup, 10, "pmShooterNew", "Nieuw", false);
    Item(r, "ShooterCopy", popup, 20, "pmShooterCopy", "Kopieër", false);
    Item(r, "ShooterDelete", popup, 30, "pmShooterDelete", "Verwijder", false);
    const QString pmPrint = QStringLiteral("PopUpDataGrid/pmPrint");
    Item(r, "ShooterPrint", pmPrint, 10, "pmPrintStartCard", "Startkaart", false);
    Item(r, "PrintYearResults", pmPrint, 30, "pmPrintYearResults", "Jaar Resultaten", false);

    // "&Afdrukken"
    const QString shooter = kBar + QStringLiteral("/mnuPrint/mnuPrintShooter");
    // The same two commands as in the pop-up's print menu, under other object names and with
    // followsMatch set.
    Item(r, "ShooterPrint", shooter, 10, "mnuPrintStartCard", "Startkaart", true);
    Item(r, "PrintYearResults", shooter, 30, "mnuPrintYearResults", "Jaar Resultaten", true);
    Item(r, "VisibleStartCards", kBar + QStringLiteral("/mnuPrint/mnuPrintVisible"), 40, "mnuVisibleStartCards",
         "Startkaarten", true);

    // "&Beeld", "&Verenigingen", "Speciaal &Beheer", "&Help"
    r.AddCommand({QStringLiteral("Filter"), U::WhileOpen, [f] {
                      ShowShooterFilter(f->Window());
                      // The filter can change which rows the list holds, so the count is shown
                      // anew afterwards.
                      f->ShowRowCount();
                  }});
    Item(r, "Filter", kBar + QStringLiteral("/mnuView"), 10, "mnuFilter", "&Filter...", true);
    r.AddCommand({QStringLiteral("Clubs"), U::AroundPosition, [f] { ShowClubList(f->Window()); }});
    // Filled in by hand because Item has no parameter for the longer description at the end;
    // FollowsOpen then has to be set separately.
    TCommandItem clubs{kBar + QStringLiteral("/mnuClubs"), 10, QStringLiteral("mnuClubsEdit"),
                       QStringLiteral("&Bewerken..."), {}, QStringLiteral("Toevoegen/wijzigen/verwijderen verenigingen")};
    clubs.FollowsOpen = true;
    r.AddItem(QStringLiteral("Clubs"), clubs);
    r.AddCommand({QStringLiteral("MaintRebuild"), U::AroundPosition, [f] { TRebuildForm::Execute(f->Window()); }});
    r.AddCommand({QStringLiteral("MaintStartNumbers"), U::AroundPosition,
                  [f] { MakeRugnummers(dmBasis->QNAW2, f->Window()); }});
    const QString maint = kBar + QStringLiteral("/mnuMaintenance");
    Item(r, "MaintRebuild", maint, 40, "mnuRebuild", "Opnieuw aanmaken data-bestanden !", true);
    Item(r, "MaintStartNumbers", maint, 60, "mnuStartNumbers", "Aanmaken van rugnummers", true);
    // Needs neither a shooter nor a match, so it is always available and its item does not follow
    // the match.
    r.AddCommand({QStringLiteral("About"), U::Always, [f] { ShowInfo(f->Window()); }});
    Item(r, "About", kBar + QStringLiteral("/mnuHelp"), 20, "mnuAbout", "&Info", false);

    // "Exporteren" (the menu the results register): the visible shooters, between the
    // save and restore of the grid position
    r.AddCommand({QStringLiteral("ExportVisible"), U::AroundPosition, [f] { ShowScreenExport(f->Window()); }});
    Item(r, "ExportVisible", kBar + QStringLiteral("/mnuExport"), 20, "miExportScreen_", "Zichtbare gegevens...",
         true);

    // "Importeren": the CSV import and the import of another version's data
    // folder; the older programs' imports are kept hidden, as they always were
    const QString import = kBar + QStringLiteral("/mnuImport");
    // When the menu cannot be added, the function ends here and no import command or item is
    // registered. Everything above stays in force.
    if (!r.AddMenu({kBar, 900, QStringLiteral("mnuImport"), QStringLiteral("Importeren"), true})) return;
    TCommandMenu dos{import, 10, QStringLiteral("miDosVersie"), QStringLiteral("Dos versie pirnel")};
    dos.Hidden = true;
    r.AddMenu(dos);
    // The two Dos items are not marked hidden themselves, because the submenu they hang under
    // already is. An empty place means directly below "Importeren".
    const struct {
        const char* command;
        const char* place;   // below the import menu
        int position;
        const char* name;
        const char* caption;
        bool hidden;
    } imports[] = {
        {"ImportDosShooters", "/miDosVersie", 10, "miDosSchutterGegevens", "Schutter gegevens", false},
        {"ImportDosClubs", "/miDosVersie", 20, "miDosVereniginsGegevens", "Vereniging gegevens", false},
        {"ImportWindowsVersion", "", 20, "miWindowsVersiePirnel", "Windows versie pirnel", true},
        {"ImportVersion1", "", 30, "miZequorix_v1x", "Zequorix v1.x ...", true},
        {"ImportCsv", "", 40, "miCSVImport", "CSV formaat...", false},
        {"ImportVersion2", "", 50, "miZequorix_v2x", "Zequorix v2.x ...", false},
        {"ImportSeriesTransfer", "", 60, "SiusAscor1", "Sius Ascor...", false},
    };
    // the imported shooters show at once, not only at the list's next refresh
    r.AddCommand({QStringLiteral("ImportCsv"), U::WhileOpen, [f] {
                      // The list is reopened only when ImportCSV returns true; otherwise it stays
                      // as it is.
                      if (TZQImportForm(f->Window()).ImportCSV()) f->ReopenList();
                  }});
    r.AddCommand({QStringLiteral("ImportVersion2"), U::WhileOpen, [f] {
                      TZQImportForm form(f->Window());
                      // Has to be set before the import starts, since the form reports back
                      // through it; the call below leaves its own result unused.
                      form.OnAfterImport = [f] { f->ReopenList(); };
                      form.ImportZQv2();
                  }});
    // Runs after the two commands above are registered, so they keep their actions. A command that
    // nobody has registered by now gets an empty action, which gives its item something to refer
    // to.
    for (const auto& i : imports) {
        // a subsystem that brought the command's window keeps it
        if (!r.Command(QString::fromLatin1(i.command))) r.AddCommand({QString::fromLatin1(i.command), U::WhileOpen, {}});
        // For the Dos items this makes "MainMenu1/mnuImport/miDosVersie", so the place must match
        // the name given to that submenu above.
        TCommandItem item{import + QString::fromLatin1(i.place), i.position, QString::fromLatin1(i.name),
                          QString::fromUtf8(i.caption)};
        item.Hidden = i.hidden;
        item.FollowsOpen = true;
        r.AddItem(QString::fromLatin1(i.command), item);
    }
}
