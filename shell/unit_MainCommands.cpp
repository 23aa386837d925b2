/*
 * Fills the command registry with the main window's menus, separators, toolbar buttons and
 * commands. The commands hold a plain pointer to the form and run later, so the form must still
 * exist whenever one of them is triggered. Three maintenance commands go through RunMaintenance,
 * which asks, copies the keys of the visible shooters and hands them to a walk in MainRules that
 * reports back to a progress window. Clearing all scores has its own question and no walk. These
 * commands work on the shared dmBasis and Schutter objects, and put the grid position back
 * afterwards.
 */
#include "shell/unit_MainCommands.h"

#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Naw.h"
#include "core/store/unit_Ver.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/WaitCursor.h"
#include "platform/ui/CommandRegistry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Help.h"
#include "shell/unit_Main.h"
#include "shell/unit_MainRules.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QStyle>
#include <QTextEdit>

namespace {

// The standard copy of the focused edit field.
void CopyFocusedEdit() {
    // Without a focused widget this is null; each qobject_cast then gives null as well and nothing
    // is copied.
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->copy();
    else if (auto* t = qobject_cast<QTextEdit*>(w)) t->copy();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->copy();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
        // A spin box takes the focus on behalf of its inner line edit, so the focused widget is
        // the box. Its lineEdit() is protected, which is why the edit is searched for among the
        // children.
        if (QLineEdit* inner = s->findChild<QLineEdit*>()) inner->copy();
    }
}

// Work on the visible shooters between the save and the restore of the grid
// position (also on failure). The grid does not follow the work: it keeps
// its row and the user's columns, widths and sort.
void AroundGridPosition(TMainForm& form, const std::function<void()>& work) {
    // Saved outside the try: if the save itself throws, there is no position to put back and the
    // work does not start.
    form.SaveGridPosition();
    try {
        work();
    } catch (...) {
        // The bare throw passes on the same exception with its own type, after the grid is back in
        // place.
        form.RestoreGridPosition();
        throw;
    }
    // An early return inside work also ends up here, so a question answered with No restores the
    // grid too.
    form.RestoreGridPosition();
}

// The progress of a walk over the visible shooters, in a window of its own.
class TMaintenanceProgress {
public:
    // The body calls Step, which reads fWhat and fRows; both are set by then, because the
    // initialisers run before the body.
    TMaintenanceProgress(QWidget* parent, const QString& what, int rows) : fDialog(parent), fWhat(what), fRows(rows) {
        fDialog.setObjectName(QStringLiteral("frmMaintenanceProgress"));
        fDialog.setWindowTitle(QStringLiteral("Speciaal Beheer"));
        // the work cannot be broken off halfway
        fDialog.setCancelButton(nullptr);
        // The walk lets events through between rows. Window modality keeps the main window from
        // taking input meanwhile, so no second command can be started from its menus halfway
        // through a walk.
        fDialog.setWindowModality(Qt::WindowModal);
        // Zero, because QProgressDialog otherwise holds itself back for the first few seconds.
        fDialog.setMinimumDuration(0);
        // With auto close and auto reset on, the dialog would hide itself on reaching its maximum,
        // for instance at shooter 25 of 25. Here it stays until this object is destroyed.
        fDialog.setAutoClose(false);
        fDialog.setAutoReset(false);
        fDialog.setMinimumWidth(360);
        // A range of 0 to 0 would turn the bar into a busy indicator, so an empty list gets the
        // range 0 to 1.
        fDialog.setRange(0, std::max(rows, 1));
        Step(0);
        fDialog.show();
    }
    void Step(int done) {
        // For 3 of 12 rows the second line reads "schutter 3 van 12". The arg calls fill the
        // lowest remaining place marker first, so fWhat must not contain a marker such as %2
        // itself.
        fDialog.setLabelText(QStringLiteral("%1\nschutter %2 van %3").arg(fWhat).arg(done).arg(fRows));
        // On a modal QProgressDialog setValue also processes events, so handlers can run inside
        // this call.
        fDialog.setValue(std::min(done, fDialog.maximum()));
    }

private:
    // Held by value: the window disappears when the progress object goes out of scope.
    QProgressDialog fDialog;
    QString fWhat;
    int fRows;
};

// A maintenance walk over the visible shooters after a question.
void RunMaintenance(TMainForm& form, const QString& question, const QString& done, const QString& what,
                    const std::function<void(const QList<MainRules::TShooterKey>&, const MainRules::TRowsDone&)>& work) {
    // Capturing by reference is enough, since the work runs before AroundGridPosition returns. The
    // question is asked inside it, and the return on No leaves only this lambda.
    AroundGridPosition(form, [&] {
        if (MessageDlg(QStringLiteral("Vraag "), question, MsgIcon::Question, mbYesNo, mbNo) != ModalResult::Yes)
            return;
        {
            // The keys are copied before the first change, so deleting or saving rows cannot
            // disturb the list. Reading them runs the cursor of QNAW2 to its end, one reason why
            // the grid position has to be saved first.
            const QList<MainRules::TShooterKey> rows = MainRules::ShooterKeys(*dmBasis->QNAW2);
            // The inner block destroys the wait object and then the progress window before the
            // closing message appears; without it both would still exist behind that message.
            TMaintenanceProgress progress(&form, what, int(rows.size()));
            TWaitCursor wait;
            // An exception from the walk skips the closing message and reaches the caller after
            // the grid is restored. Rows handled before it are not rolled back here.
            work(rows, [&progress](int n) { progress.Step(n); });
        }
        MessageDlg(QStringLiteral("Informatie "), done, MsgIcon::Information);
    });
}

// Asks first and enters the grid frame only after Yes, so a No neither saves nor restores the
// position. The work is one call on Schutter without a list of rows, hence no progress window and
// no restriction to the visible shooters in this function.
void ClearAllScores(TMainForm& form) {
    if (MessageDlg(QStringLiteral(" LET OP !!!"),
                   QStringLiteral(" Weet U zeker dat alle totalen en \n schot-informatie verwijderd moet worden !!"),
                   MsgIcon::Warning, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    AroundGridPosition(form, [] {
        TWaitCursor wait;
        Schutter->ClearAllScores();
    });
}

} // namespace

// Builds the menus first, then adds commands, each one before the items that refer to it by name.
// Menu paths are made of the bar's name and the menu's name, as in "MainMenu1/mnuPrint", so
// renaming a menu in the table means changing the path built from it as well. Positions are spaced
// out so that other entries fit between them.
void RegisterFrameCommands(TCommandRegistry& r, TMainForm& form) {
    using U = TCommandUse;
    const QString bar = QStringLiteral("MainMenu1");
    // The top-level menus in their order; "Importeren" and "Exporteren"
    // (brought by their subsystems) sit between "&Afdrukken" and "&Help".
    const struct {
        int position;
        const char* name;
        const char* caption;
        bool followsMatch;
    } menus[] = {
        {10, "mnuProgram", "Programma", false},
        // Shown, although it was once a hidden menu: it is the only way to the
        // target configuration dialog, where a club edits and saves its targets.
        {20, "mnuSpecial", "&Speciaal", false},
        {30, "mnuMatch", "&Wedstrijd", false},
        {40, "mnuMaintenance", "Speciaal &Beheer", true},
        {50, "mnuResults", "&Uitslagen", false},
        {60, "mnuView", "&Beeld", true},
        {70, "mnuClubs", "&Verenigingen", true},
        {80, "mnuLeague", "&Liga", true},
        {90, "mnuPrint", "&Afdrukken", true},
        {1000, "mnuHelp", "&Help", false},
    };
    // Captions are read as UTF-8, so an accented letter in the table would come through; the names
    // must stay within Latin-1.
    for (const auto& m : menus)
        r.AddMenu({bar, m.position, QString::fromLatin1(m.name), QString::fromUtf8(m.caption), m.followsMatch});
    const QString print = bar + QStringLiteral("/mnuPrint");
    r.AddMenu({print, 20, QStringLiteral("mnuPrintShooter"), QStringLiteral("S&chutter")});
    r.AddMenu({print, 30, QStringLiteral("mnuPrintTeams"), QStringLiteral("Team")});
    r.AddMenu({print, 40, QStringLiteral("mnuPrintVisible"), QStringLiteral("Zichtbare gegevens")});
    // the grid's pop-up, filled by the subsystems
    r.AddMenu({QString(), 0, QStringLiteral("PopUpDataGrid"), QString()});
    r.AddSeparator(QStringLiteral("PopUpDataGrid"), 35);
    r.AddMenu({QStringLiteral("PopUpDataGrid"), 40, QStringLiteral("pmPrint"), QStringLiteral("Afdrukken")});
    // Position 25 falls between the printer item at 20 and the quit item at 30.
    r.AddSeparator(bar + QStringLiteral("/mnuProgram"), 25);
    r.AddSeparator(bar + QStringLiteral("/mnuMatch"), 35);
    const QString maint = bar + QStringLiteral("/mnuMaintenance");
    // 35 sets the three walks at 10 to 30 apart from the clearing of all scores at 50.
    r.AddSeparator(maint, 35);
    r.AddSeparator(maint, 55);
    const QString toolbar = QStringLiteral("Taakbalk");
    // Of the buttons added here, open and close at 10 and 20 come before the separator at 25, and
    // refresh at 30 stands between 25 and 35.
    for (int position : {25, 35, 85, 125}) r.AddSeparator(toolbar, position);

    // the match list and the match
    TMainForm* f = &form;
    // Open, edit and delete share one method; the number 0, 1 or 2 tells it which of the three was
    // chosen.
    r.AddCommand({QStringLiteral("MatchOpen"), U::Always, [f] { f->ShowMatchList(0); }});
    r.AddCommand({QStringLiteral("MatchEdit"), U::Always, [f] { f->ShowMatchList(1); }});
    r.AddCommand({QStringLiteral("MatchDelete"), U::Always, [f] { f->ShowMatchList(2); }});
    r.AddCommand({QStringLiteral("MatchClose"), U::Always, [f] { f->MatchCloseExecute(); }});
    const QString match = bar + QStringLiteral("/mnuMatch");
    r.AddItem(QStringLiteral("MatchOpen"), {match, 10, QStringLiteral("mnuMatchOpen"), QStringLiteral("&Openen...")});
    r.AddItem(QStringLiteral("MatchEdit"),
              {match, 20, QStringLiteral("mnuMatchEdit"), QStringLiteral("&Bewerken...")});
    r.AddItem(QStringLiteral("MatchDelete"),
              {match, 30, QStringLiteral("mnuMatchDelete"), QStringLiteral("&Verwijderen...")});
    r.AddItem(QStringLiteral("MatchClose"), {match, 40, QStringLiteral("mnuMatchClose"), QStringLiteral("&Sluiten")});
    QStyle* style = form.style();
    // A second item for a command that already has a menu entry, so the button and the menu run
    // the same code.
    r.AddItem(QStringLiteral("MatchOpen"), ToolButton(toolbar, 10, QStringLiteral("SBMatchOpen"),
                                                      QStringLiteral("Open wedstrijd"),
                                                      style->standardIcon(QStyle::SP_DialogOpenButton)));
    r.AddItem(QStringLiteral("MatchClose"), ToolButton(toolbar, 20, QStringLiteral("SBMatchClose"),
                                                       QStringLiteral("Sluit wedstrijd"),
                                                       style->standardIcon(QStyle::SP_DialogCloseButton)));
    r.AddCommand({QStringLiteral("Refresh"), U::Always, [f] { f->sbRefreshClick(); }});
    r.AddItem(QStringLiteral("Refresh"), ToolButton(toolbar, 30, QStringLiteral("sbRefresh"),
                                                    QStringLiteral("Scherm vernieuwen"),
                                                    style->standardIcon(QStyle::SP_BrowserReload)));

    // "Programma"
    const QString program = bar + QStringLiteral("/mnuProgram");
    r.AddCommand({QStringLiteral("ChoosePrinter"), U::Always, [f] { f->ChoosePrinterExecute(); }});
    r.AddItem(QStringLiteral("ChoosePrinter"),
              {program, 20, QStringLiteral("mnuChoosePrinter"), QStringLiteral("Printer...")});
    // Quitting goes through the form's close(), so its close event handling runs just as with the
    // window's own close button.
    r.AddCommand({QStringLiteral("Quit"), U::Always, [f] { f->close(); }});
    r.AddItem(QStringLiteral("Quit"), {program, 30, QStringLiteral("mnuQuit"), QStringLiteral("&Sluiten")});

    // "&Help"; F1 is the program's own (InstallProgramHelp), in every window
    r.AddCommand({QStringLiteral("Help"), U::Always, [] { ShowProgramHelp(CurrentHelpKeyword()); }});
    r.AddItem(QStringLiteral("Help"),
              {bar + QStringLiteral("/mnuHelp"), 10, QStringLiteral("mnuHelpContents"), QStringLiteral("Zequor Help")});

    // The standard copy of an edit field. Ctrl+C reaches a focused edit field
    // by itself; one registered key would make the shooter copy's Ctrl+C
    // ambiguous, so this action carries none.
    r.AddCommand({QStringLiteral("EditCopy"), U::Always, &CopyFocusedEdit});
    r.AddItem(QStringLiteral("EditCopy"), {QString(), 100, QStringLiteral("EditCopy1"), QStringLiteral("&Copy")});

    // "Speciaal &Beheer": the walks over the visible shooters
    r.AddCommand({QStringLiteral("MaintClubNames"), U::WhileOpen, [f] {
                      RunMaintenance(*f,
                                     QStringLiteral(" Weet u zeker dat alle verenigingsnamen\n opnieuw moeten worden "
                                                    "aangemaakt ?\n LET OP !! alleen voor schutter gegevens [NAW.DB]"),
                                     QStringLiteral(" Klaar met aanpassen verenigingsnamen"),
                                     QStringLiteral("Verenigingsnamen aanpassen"),
                                     [](const QList<MainRules::TShooterKey>& rows, const MainRules::TRowsDone& step) {
                                         // The walk has its own record objects, separate from the
                                         // one inside Schutter, and they are gone when it ends.
                                         TNaw naw;
                                         TVer ver;
                                         MainRules::UpdateClubNames(rows, naw, ver, step);
                                     });
                  }});
    r.AddCommand({QStringLiteral("MaintRecompute"), U::WhileOpen, [f] {
                      RunMaintenance(*f,
                                     QStringLiteral(" Weet u zeker dat alle totalen-data opnieuw moet worden "
                                                    "aangemaakt ?\n Dit neemt minuten in beslag !! \n"
                                                    " Zorg dat geen andere programma's gebruik maken van de data"),
                                     QStringLiteral(" Klaar met aanmaken data"),
                                     QStringLiteral("Totalen opnieuw aanmaken"),
                                     [](const QList<MainRules::TShooterKey>& rows, const MainRules::TRowsDone& step) {
                                         // The walk needs the match to look up disciplines, so
                                         // without a current match no row is touched.
                                         if (TWedstrijd* m = TWedstrijd::Current())
                                             MainRules::RecomputeTotals(rows, *Schutter, *m, step);
                                     });
                  }});
    // The rows are those the query holds once the question is answered with Yes, so the filter in
    // force at that moment decides who is deleted.
    r.AddCommand({QStringLiteral("MaintDeleteVisible"), U::WhileOpen, [f] {
                      RunMaintenance(*f,
                                     QStringLiteral(" Weet u zeker dat de zichtbare schutters op het scherm \n"
                                                    " verwijderd moeten wordem ?\n\n"
                                                    " Zorg dan dat geen andere programma's gebruik maken van de data"),
                                     QStringLiteral(" Klaar met aanmaken data"),
                                     QStringLiteral("Schutters verwijderen"),
                                     [](const QList<MainRules::TShooterKey>& rows, const MainRules::TRowsDone& step) {
                                         MainRules::DeleteShooters(rows, *Schutter, step);
                                     });
                  }});
    r.AddCommand({QStringLiteral("MaintClearScores"), U::WhileOpen, [f] { ClearAllScores(*f); }});
    // The command column must repeat a name registered above exactly, since the item is tied to
    // its command by that text alone.
    const struct {
        int position;
        const char* command;
        const char* name;
        const char* caption;
    } maintenance[] = {
        {10, "MaintClubNames", "mnuClubNames", "Zichtbare data -> Verenigingsnamen aanpassen"},
        {20, "MaintRecompute", "mnuRecompute", "Zichtbare data -> totalen opnieuw aanmaken !"},
        {30, "MaintDeleteVisible", "mnuDeleteVisible", "Zichtbare data -> Alle schutters verwijderen"},
        {50, "MaintClearScores", "mnuClearScores", "Wissen totalen + schot-gegevens [ NA DE WEDSTRIJD ]"},
    };
    for (const auto& m : maintenance)
        r.AddItem(QString::fromLatin1(m.command),
                  MenuItem(maint, m.position, QString::fromLatin1(m.name), QString::fromUtf8(m.caption), true));
}
