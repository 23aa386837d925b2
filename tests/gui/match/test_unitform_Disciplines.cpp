// The disciplines and classes window with its three dialogs, driven by
// clicks, keys and typing on the built-in disciplines of a new match.
#include "gui/match/unitform_Discipline.h"
#include "gui/match/unitform_Disciplines.h"
#include "gui/match/unitform_KlassenItem.h"
#include "gui/match/unitform_KlassenItems.h"
#include "gui/match/unitform_Match.h"
#include "core/model/unit_Klassen.h"
#include "platform/ui/FormStorage.h"
#include "tests/gui/match/SettingsDriver.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempRegistry.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

using namespace settings_test;

namespace {

QTableWidget* Grid(QWidget& form, const char* name) { return Find<QTableWidget>(form, name); }

QString Cell(QTableWidget* grid, int row, int col) {
    auto* item = grid->item(row, col);
    return item ? item->text() : QStringLiteral("<none>");
}

// Finds the click point from the item in column 0, in the coordinates of the viewport, which is
// why the click goes to the viewport and not to the grid. The row needs an item in column 0, and
// that cell must be scrolled into view for the click to hit it.
void ClickRow(QTableWidget* grid, int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualItemRect(grid->item(row, 0)).center());
}

// Selects class rows first..last: a click and a shift-click.
void SelectRows(QTableWidget* grid, int first, int last) {
    // The plain click drops any earlier selection and sets the anchor from which the shift-click
    // extends.
    ClickRow(grid, first);
    if (last != first)
        ClickRow(grid, last, Qt::ShiftModifier);
}

using gui_test::Activate;

// A key on a grid of the active window (shortcuts act only there; after a
// dialog closed, the offscreen platform does not give the focus back itself).
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {}) {
    Activate(*widget->window());
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key(key), modifiers);
}

// The codes in list order, class 0 included, which is why the expected lists below start with
// "NB".
QStringList Codes(const TKlassenList* d) {
    QStringList codes;
    for (int i = 0; i < d->Count(); ++i)
        codes << d->GetKlasse(i)->Code();
    return codes;
}

// Fixture for a window that blocks while it is open. Each test hands Run a driver, which ends by
// clicking btnOK or btnCancel; that click makes Execute return, and `klassen` can then be checked
// for what was or was not taken over. A dialog opened from within the window needs its own
// WhenModal, armed inside the driver before the key that opens it. A failed ASSERT in a driver
// leaves only that lambda; the test body goes on after Run.
class DisciplinesFormTest : public ::testing::Test {
protected:
    // Runs the window on `klassen`, `act` driving it; the result of Execute.
    bool Run(std::function<void(TfrmDisciplines&)> act) {
        // Armed before Execute, because Execute does not return until the window is closed and
        // nothing after it could drive the form.
        WhenModal<TfrmDisciplines>([act](TfrmDisciplines& form) {
            Activate(form);
            act(form);
        });
        return TfrmDisciplines::Execute(klassen);
    }

    // Declared first, so it is constructed before the other members and destroyed after them;
    // whatever they do to the registry falls within its lifetime.
    TempRegistry registry;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    TKlassen klassen;
};

TEST_F(DisciplinesFormTest, GridsShowTheDisciplinesAndTheClassesOfTheSelectedOne) {
    const TKlassenList* lgs = klassen.GetDiscipline(2);
    // The driver ends with btnCancel, so Execute has to report false.
    EXPECT_FALSE(Run([&](TfrmDisciplines& form) {
        EXPECT_EQ(form.windowTitle(), "Discipline & Klassen instellingen");
        QTableWidget* d = Grid(form, "sgDisciplines");
        QTableWidget* k = Grid(form, "sgKlassen");
        // An ASSERT, since the rows are read by index below.
        ASSERT_EQ(d->rowCount(), klassen.Count());
        EXPECT_EQ(d->horizontalHeaderItem(2)->text(), "3 houdingen");
        EXPECT_EQ(Cell(d, 0, 0), "NB");
        EXPECT_EQ(Cell(d, 2, 1), "Luchtgeweer staand");
        for (int row = 0; row < klassen.Count(); ++row)
            EXPECT_EQ(Cell(d, row, 2), klassen.GetDiscipline(row)->DrieHoudingen() ? "Ja" : "Nee");
        ASSERT_EQ(k->columnCount(), 17);
        EXPECT_EQ(k->horizontalHeaderItem(16)->text(), "moment");

        ClickRow(d, 2);
        EXPECT_EQ(Find<QLabel>(form, "lblKlassen")->text(), "LGS - Luchtgeweer staand");
        ASSERT_EQ(k->rowCount(), lgs->Count());
        EXPECT_EQ(Cell(k, 1, 0), "H");
        EXPECT_EQ(Cell(k, 1, 2), "60");
        // The last column is derived from a flag: a class counted per season shows "aktueel", any
        // other "1 jan.".
        EXPECT_EQ(Cell(k, 1, 16), lgs->GetKlasse(1)->PerSeizoen() ? "aktueel" : "1 jan.");
        // Row 1 has the grey background and row 2 has not; checking both shows that the colour is
        // set per row and not for the whole grid.
        EXPECT_EQ(k->item(1, 0)->background().color(), QColor(231, 231, 231));
        EXPECT_NE(k->item(2, 0)->background().color(), QColor(231, 231, 231));

        // Another discipline keeps the classes grid's row, or its last row.
        ClickRow(k, 12);
        // Discipline 2 has 15 classes and discipline 1 only five, so row 12 does not exist after
        // the switch and the current row has to fall back to 4.
        ClickRow(d, 1);
        EXPECT_EQ(k->currentRow(), klassen.GetDiscipline(1)->Count() - 1);
        Click(form, "btnCancel");
    }));
}

TEST_F(DisciplinesFormTest, CopyAndPasteWithTheKeysInsertBelowTheSelectedRowEachTime) {
    ASSERT_TRUE(Run([&](TfrmDisciplines& form) {
        QTableWidget* d = Grid(form, "sgDisciplines");
        QTableWidget* k = Grid(form, "sgKlassen");
        auto* paste = Find<QAction>(form, "miPlakken");
        // With nothing copied yet, paste has to be disabled; the copy below enables it.
        EXPECT_FALSE(paste->isEnabled());
        ClickRow(d, 2);
        SelectRows(k, 0, 3); // class 0 is not copied
        Key(k, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(paste->isEnabled());
        ClickRow(d, 1);
        // Class 0 is the selected row, so the pasted classes go in from row 1 on and "NB" stays in
        // front.
        ClickRow(k, 0);
        Key(k, Qt::Key_V, Qt::ControlModifier);
        // The second paste may not split the first. Inserting below the first copied class would
        // give H, H, A, B, A, B, while the list expected below has H, A, B twice.
        Key(k, Qt::Key_V, Qt::ControlModifier);
        Click(form, "btnOK");
    }));
    // Five classes plus two pastes of three make eleven. The third H and A are the discipline's
    // own, pushed down from rows 1 and 2 to rows 7 and 8.
    EXPECT_EQ(Codes(klassen.GetDiscipline(1)),
              (QStringList{"NB", "H", "A", "B", "H", "A", "B", "H", "A", "DA-H", "VE-H"}));
    EXPECT_EQ(klassen.GetDiscipline(1)->GetKlasse(1)->SchotenPers(), 60); // the copies carry their values
    // Copying takes nothing away from the source, which keeps all its 15 classes.
    EXPECT_EQ(klassen.GetDiscipline(2)->Count(), 15);
}

TEST_F(DisciplinesFormTest, CutTakesExactlyTheSelectedClassesAndDeleteNeverClass0) {
    ASSERT_TRUE(Run([&](TfrmDisciplines& form) {
        QTableWidget* d = Grid(form, "sgDisciplines");
        QTableWidget* k = Grid(form, "sgKlassen");
        ClickRow(d, 2);
        SelectRows(k, 2, 3);
        Key(k, Qt::Key_X, Qt::ControlModifier);
        // Only rows 2 and 3 were selected, yet the list starts with "NB": the clipboard's list has
        // a class 0 of its own, ahead of the classes that were cut.
        EXPECT_EQ(Codes(form.Clipboard().Klassen()), (QStringList{"NB", "A", "B"}));
        // A selection that includes class 0 is refused as a whole; rows 1 and 2 stay too, so the
        // count remains at the 13 left by the cut (15 - 2).
        SelectRows(k, 0, 2); // starts at class 0: nothing goes
        Key(k, Qt::Key_Delete);
        EXPECT_EQ(k->rowCount(), 13);
        // The row numbers count from after the cut: NB, H, C, D, N, DA-H, so 4 and 5 are N and
        // DA-H. Changing the cut above shifts them.
        SelectRows(k, 4, 5); // N and DA-H
        Key(k, Qt::Key_Delete);
        Click(form, "btnOK");
    }));
    EXPECT_EQ(Codes(klassen.GetDiscipline(2)),
              (QStringList{"NB", "H", "C", "D", "DA-A", "VE-H", "VE-A", "JAH", "JAD", "JB", "JC"}));
}

TEST_F(DisciplinesFormTest, NewDisciplineGetsItsIndexAsCodeAndCancelLeavesNone) {
    const int count = klassen.Count();
    // The cancelled pass comes first and has to leave the count as it was; only then does the
    // second pass get the same index proposed as code, and the checks after the loop find the new
    // discipline at `count`.
    for (bool confirm : {false, true}) {
        Run([&](TfrmDisciplines& form) {
            QTableWidget* d = Grid(form, "sgDisciplines");
            WhenModal<TfrmDiscipline>([&](TfrmDiscipline& dialog) {
                EXPECT_EQ(Text(dialog, "eCode"), QString::number(count));
                Type(dialog, "eNaam", "Kruisboog");
                Click(dialog, confirm ? "btnOK" : "btnCancel");
            });
            // The key press returns only after the nested dialog is closed, so the row count on
            // the next line already shows the outcome.
            Key(d, Qt::Key_Insert);
            EXPECT_EQ(d->rowCount(), confirm ? count + 1 : count);
            // The window itself is confirmed in both passes. In the first one it is therefore the
            // dialog's Cancel alone that keeps the discipline out.
            Click(form, "btnOK");
        });
        ASSERT_EQ(klassen.Count(), confirm ? count + 1 : count);
    }
    EXPECT_EQ(klassen.GetDiscipline(count)->Code(), QString::number(count));
    EXPECT_EQ(klassen.GetDiscipline(count)->Naam(), "Kruisboog");
}

// The code check runs when the field is left and again on OK, so Enter
// lets no duplicate or empty code through.
TEST_F(DisciplinesFormTest, DisciplineCodeCheckOnLeavingAndOnOk) {
    ASSERT_TRUE(Run([&](TfrmDisciplines& form) {
        QTableWidget* d = Grid(form, "sgDisciplines");
        ClickRow(d, 1);
        WhenModal<TfrmDiscipline>([&](TfrmDiscipline& dialog) {
            Activate(dialog);
            EXPECT_EQ(Text(dialog, "eCode"), "LGL");
            Type(dialog, "eCode", "lgs"); // typed in upper case
            EXPECT_EQ(Text(dialog, "eCode"), "LGS");
            // "LGS" is the code of discipline 2, so Enter has to be stopped by the duplicate
            // check, and the dialog stays open behind the message.
            QTest::keyClick(Find<QLineEdit>(dialog, "eCode"), Qt::Key_Return);
            ASSERT_EQ(dialogs.MessageCount(), 1);
            EXPECT_EQ(dialogs.Messages()[0].text, "Discipline bestaat reeds");
            EXPECT_EQ(dialogs.Messages()[0].caption, "Waarschuwing");
            EXPECT_TRUE(dialog.isVisible());
            Type(dialog, "eCode", "");
            // Leaving the field needs the focus in it; under a loaded machine the
            // offscreen platform may not have handed it back after the first box.
            Activate(dialog);
            QLineEdit* code = Find<QLineEdit>(dialog, "eCode");
            code->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([code] { return code->hasFocus(); }, 5000)) << "the field never got the focus";
            QTest::keyClick(code, Qt::Key_Tab); // leaving the field
            ASSERT_EQ(dialogs.MessageCount(), 2);
            EXPECT_EQ(dialogs.Messages()[1].text, "Verkorte naam is verplicht !!");
            // After the message the focus has to be back in the field, so that the user cannot
            // move on with an empty code.
            EXPECT_TRUE(Find<QLineEdit>(dialog, "eCode")->hasFocus());
            Type(dialog, "eCode", "lgl2");
            Type(dialog, "eNaam", "Luchtgeweer liggend 2");
            Click(dialog, "cbDrieHoudingen");
            Choose(dialog, "cbDiscipline2", "Luchtgeweer staand");
            QTest::keyClick(Find<QLineEdit>(dialog, "eCode"), Qt::Key_Return);
        });
        // One answer for each of the two warnings, queued before F2 because both boxes appear
        // while that key press is still being handled. The valid code at the end needs none.
        dialogs.QueueAnswer(ModalResult::OK);
        dialogs.QueueAnswer(ModalResult::OK);
        Key(d, Qt::Key_F2);
        EXPECT_EQ(Cell(d, 1, 0), "LGL2");
        EXPECT_EQ(Cell(d, 1, 2), "Ja");
        Click(form, "btnOK");
    }));
    const TKlassenList* lgl = klassen.GetDiscipline(1);
    EXPECT_EQ(lgl->Code(), "LGL2");
    EXPECT_EQ(lgl->Naam(), "Luchtgeweer liggend 2");
    EXPECT_TRUE(lgl->DrieHoudingen());
    // The choice is made by name, "Luchtgeweer staand", but what is stored is the code of that
    // discipline.
    EXPECT_EQ(lgl->DisciplineNr2(), "LGS");
    EXPECT_EQ(lgl->DisciplineNr1(), "NB");
    // Still two messages: accepting "LGL2" raised no further one.
    EXPECT_EQ(dialogs.MessageCount(), 2);
}

// A code with "/", "\", ":" or ".." is refused by the discipline and the
// class window alike, with one message, and the window stays open on it.
TEST_F(DisciplinesFormTest, CodesThatCouldNameNoFileAreRefusedInBothWindows) {
    const QString refused = QStringLiteral("Een verkorte naam mag geen /, \\, :, .. of stuurtekens bevatten !");
    // Together the four codes cover each forbidden part named in the message except control
    // characters: ".." with a slash, a leading slash, ".." with a backslash, and a colon.
    const QStringList codes = {"../X", "/X", "..\\k", "C:D"};
    ASSERT_TRUE(Run([&](TfrmDisciplines& form) {
        QTableWidget* d = Grid(form, "sgDisciplines");
        QTableWidget* k = Grid(form, "sgKlassen");
        ClickRow(d, 1);
        WhenModal<TfrmDiscipline>([&](TfrmDiscipline& dialog) {
            Activate(dialog);
            for (const QString& code : codes) {
                // Clears the messages of the round before, so that the count of 1 and
                // Messages()[0] belong to the code being tried.
                dialogs.ClearShown();
                Type(dialog, "eCode", code);
                QTest::keyClick(Find<QLineEdit>(dialog, "eCode"), Qt::Key_Return);
                ASSERT_EQ(dialogs.MessageCount(), 1) << code.toStdString();
                EXPECT_EQ(dialogs.Messages()[0].text, refused);
                EXPECT_EQ(dialogs.Messages()[0].caption, "Waarschuwing");
                EXPECT_TRUE(dialog.isVisible());
            }
            // A single dot is allowed; only two in a row are refused. This also closes the dialog,
            // without which the F2 below would not return.
            Type(dialog, "eCode", "LG.2");
            QTest::keyClick(Find<QLineEdit>(dialog, "eCode"), Qt::Key_Return);
        });
        // Four refused codes give four message boxes, each of which takes one answer; the accepted
        // code asks for none.
        for (int i = 0; i < codes.size(); ++i)
            dialogs.QueueAnswer(ModalResult::OK);
        Key(d, Qt::Key_F2);
        EXPECT_EQ(Cell(d, 1, 0), "LG.2");

        ClickRow(k, 1);
        WhenModal<TfrmKlassenItem>([&](TfrmKlassenItem& dialog) {
            Activate(dialog);
            for (const QString& code : codes) {
                dialogs.ClearShown();
                Type(dialog, "eCode", code);
                Click(dialog, "btnOK");
                ASSERT_EQ(dialogs.MessageCount(), 1) << code.toStdString();
                EXPECT_EQ(dialogs.Messages()[0].text, refused);
                EXPECT_TRUE(dialog.isVisible());
            }
            Type(dialog, "eCode", "H2");
            Click(dialog, "btnOK");
        });
        // The first dialog has used up its four answers, so the class dialog gets four of its own.
        for (int i = 0; i < codes.size(); ++i)
            dialogs.QueueAnswer(ModalResult::OK);
        Key(k, Qt::Key_F2);
        EXPECT_EQ(Cell(k, 1, 0), "H2");
        Click(form, "btnOK");
    }));
    EXPECT_EQ(klassen.GetDiscipline(1)->Code(), "LG.2");
    EXPECT_EQ(klassen.GetDiscipline(1)->GetKlasse(1)->Code(), "H2");
}

TEST_F(DisciplinesFormTest, DeleteOfADisciplineAsksFirst) {
    const int count = klassen.Count();
    ASSERT_TRUE(Run([&](TfrmDisciplines& form) {
        QTableWidget* d = Grid(form, "sgDisciplines");
        ClickRow(d, 3);
        // The answer has to be in the queue before the key is pressed, since the question is asked
        // while the key is being handled.
        dialogs.QueueAnswer(ModalResult::No);
        Key(d, Qt::Key_Delete);
        EXPECT_EQ(d->rowCount(), count);
        dialogs.QueueAnswer(ModalResult::Yes);
        Key(d, Qt::Key_Delete);
        EXPECT_EQ(d->rowCount(), count - 1);
        // The selection stays at index 3, which now holds the discipline that followed the deleted
        // one.
        EXPECT_EQ(d->currentRow(), 3);
        Click(form, "btnOK");
    }));
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_EQ(dialogs.Messages()[0].text, "Weet u zeker dat de gehele discipline verwijderd moet worden ?");
    EXPECT_EQ(dialogs.Messages()[0].caption, "Bevestiging");
    EXPECT_EQ(dialogs.Messages()[0].buttons, mbYesNo);
    // "No" is the default button, so a stray Enter does not remove a discipline with all its
    // classes.
    EXPECT_EQ(dialogs.Messages()[0].defaultButton, mbNo);
    EXPECT_EQ(klassen.Count(), count - 1);
    EXPECT_EQ(klassen.IndexOfCode("LGK"), -1);
}

TEST_F(DisciplinesFormTest, ClassDialogNewCancelAndAStoredCountKept) {
    // This pointer is used again after Run, so the test relies on OK updating the existing
    // discipline object and not replacing it. The class itself is fetched anew afterwards.
    TKlassenList* lgs = klassen.GetDiscipline(2);
    lgs->GetKlasse(1)->SetSchotenKorps(25); // not among the choices
    lgs->GetKlasse(1)->SetSchotenKaart(3);
    ASSERT_TRUE(Run([&](TfrmDisciplines& form) {
        QTableWidget* d = Grid(form, "sgDisciplines");
        QTableWidget* k = Grid(form, "sgKlassen");
        ClickRow(d, 2);
        WhenModal<TfrmKlassenItem>([](TfrmKlassenItem& dialog) {
            // A new class gets the number of classes as its code: 15 classes, indexes 0 to 14,
            // give "15".
            EXPECT_EQ(Text(dialog, "eCode"), "15");
            Click(dialog, "btnCancel");
        });
        Key(k, Qt::Key_Insert);
        EXPECT_EQ(k->rowCount(), 15);

        ClickRow(k, 1);
        WhenModal<TfrmKlassenItem>([](TfrmKlassenItem& dialog) {
            // Counts that are not among the choices still have to be shown. If the box came up
            // blank, OK would lose the 25 and the 3 that are checked at the end.
            EXPECT_EQ(ComboText(dialog, "cbSchotenKorps"), "25");
            EXPECT_EQ(ComboText(dialog, "cbSchotenKaart"), "3");
            Type(dialog, "eNaam", "Hoofdklasse");
            Type(dialog, "eSchotenPrest", "");
            Type(dialog, "ePrijsKvX", "7x"); // the letter is swallowed
            Click(dialog, "cbTiendeVB");
            Click(dialog, "rbSeizoen");
            Choose(dialog, "cbSchotenPers", "24");
            Click(dialog, "btnOK");
        });
        Key(k, Qt::Key_F2);
        EXPECT_EQ(Cell(k, 1, 1), "Hoofdklasse");
        Click(form, "btnOK");
    }));
    const TKlassenItem* h = lgs->GetKlasse(1);
    EXPECT_EQ(lgs->Count(), 15);
    EXPECT_EQ(h->Naam(), "Hoofdklasse");
    EXPECT_EQ(h->SchotenKorps(), 25);
    EXPECT_EQ(h->SchotenKaart(), 3);
    EXPECT_EQ(h->SchotenPers(), 24);
    // In this dialog an emptied number is stored as 0, unlike the dialog for several classes,
    // where an emptied field leaves the value alone.
    EXPECT_EQ(h->SchotenPrest(), 0);
    EXPECT_EQ(h->PrijsKvX(), 7);
    EXPECT_TRUE(h->OpTiendeVB());
    EXPECT_TRUE(h->PerSeizoen());
}

TEST_F(DisciplinesFormTest, MultiClassDialogShowsSharedValuesAndChangesOnlyWhatIsFilledIn) {
    TKlassenList* lgs = klassen.GetDiscipline(2);
    // Makes the three classes differ in two ways: the counts become 10, 20 and 30, and only class
    // 3 gets the flag. The dialog then has no shared value to show for either.
    for (int i = 1; i <= 3; ++i) {
        lgs->GetKlasse(i)->SetSchotenKorps(10 * i);
        lgs->GetKlasse(i)->SetOpTiendePers(i == 3);
    }
    ASSERT_TRUE(Run([&](TfrmDisciplines& form) {
        ClickRow(Grid(form, "sgDisciplines"), 2);
        QTableWidget* k = Grid(form, "sgKlassen");
        SelectRows(k, 1, 3);
        WhenModal<TfrmKlassenItems>([](TfrmKlassenItems& dialog) {
            // All three classes have 60 here, so the value is shown; the differing counts leave
            // their box blank and the differing flag makes its check box partially checked.
            EXPECT_EQ(ComboText(dialog, "cbSchotenPers"), "60");
            EXPECT_EQ(ComboText(dialog, "cbSchotenKorps"), "");
            EXPECT_EQ(Find<QCheckBox>(dialog, "cbTiendePers")->checkState(), Qt::PartiallyChecked);
            EXPECT_EQ(Find<QCheckBox>(dialog, "cbTiendeKorps")->checkState(), Qt::Unchecked);
            Type(dialog, "eSchotenPrest", "120");
            Type(dialog, "ePrijsPers", "");
            // The box starts unchecked because none of the three has the flag; one click checks
            // it, which sets the flag for all of them.
            Click(dialog, "cbTiendeKorps");
            Click(dialog, "btnOK");
        });
        // With several rows selected F2 opens the dialog for a group of classes; with one row it
        // opens the single class dialog.
        Key(k, Qt::Key_F2);
        Click(form, "btnOK");
    }));
    for (int i = 1; i <= 3; ++i) {
        const TKlassenItem* item = lgs->GetKlasse(i);
        EXPECT_EQ(item->SchotenPrest(), 120);
        EXPECT_TRUE(item->OpTiendeKorps());
        EXPECT_EQ(item->SchotenKorps(), 10 * i); // blank: unchanged
        EXPECT_EQ(item->OpTiendePers(), i == 3); // grey: unchanged
        EXPECT_EQ(item->PrijsPers(), 3);         // emptied: unchanged
    }
    // Class 4 lies just below the selection and may not get the new value.
    EXPECT_NE(lgs->GetKlasse(4)->SchotenPrest(), 120);
}

TEST_F(DisciplinesFormTest, ColumnWidthsOfTheTwoGridsAreKeptApart) {
    Run([&](TfrmDisciplines& form) {
        Grid(form, "sgDisciplines")->setColumnWidth(1, 222);
        Grid(form, "sgKlassen")->setColumnWidth(1, 111);
        // The widths have to be stored even though the window is cancelled: they belong to the
        // form and not to the disciplines.
        Click(form, "btnCancel");
    });
    // Read only after the window has closed. The default of -1 makes a value that was not written
    // fail the checks below.
    TAppRegistryStorage storage(QStringLiteral("Software\\Quenvix\\Zequor\\"));
    const QString path = QStringLiteral("Forms\\frmDisciplines\\");
    EXPECT_EQ(storage.ReadValue(path, "sgDisciplines.COL1", -1).toInt(), 222);
    EXPECT_EQ(storage.ReadValue(path, "sgKlassen.COL1", -1).toInt(), 111);
    EXPECT_GT(storage.ReadValue(path, "pnlLeft.Width", -1).toInt(), 0);
    // A second window has to start with the stored widths. The two differ, so a grid that picked
    // up the other one's width would be noticed.
    Run([&](TfrmDisciplines& form) {
        EXPECT_EQ(Grid(form, "sgDisciplines")->columnWidth(1), 222);
        EXPECT_EQ(Grid(form, "sgKlassen")->columnWidth(1), 111);
        Click(form, "btnCancel");
    });
}

// Through the match settings window: what the classes window changes
// reaches the match only when both windows are confirmed, and stays after
// a save and reload.
TEST_F(DisciplinesFormTest, ClassesEditedInTheMatchWindowSurviveAReload) {
    TempDir dir;
    QDir().mkpath(dir.File("Config"));
    const QString file = dir.File("Config/default.zqc");
    TWedstrijd match;
    // Saving under a name also ties the match to this file, so that the nameless save at the end
    // writes there again.
    match.SaveToFile(file);
    const QByteArray before = MatchBytes(match, dir);
    // The cancelled pass runs first and has to leave the match as it was. The second then starts
    // from ten classes again, which is why both passes expect nine after one cut.
    for (bool confirm : {false, true}) {
        WhenModal<TfrmMatch>([&](TfrmMatch& settings) {
            WhenModal<TfrmDisciplines>([&](TfrmDisciplines& form) {
                ClickRow(Grid(form, "sgDisciplines"), 5);
                ClickRow(Grid(form, "sgKlassen"), 1);
                // the context menu's "Knippen" (the keys are covered above)
                Find<QAction>(form, "miKnippen")->trigger();
                EXPECT_EQ(Grid(form, "sgKlassen")->rowCount(), 9);
                Click(form, "btnOK");
            });
            Click(settings, "btnKlassen");
            // The OK of the classes window reaches the work copy in both passes, also in the one
            // where the settings window is cancelled afterwards.
            EXPECT_EQ(settings.WorkCopy().Klassen().GetDiscipline(5)->Count(), 9);
            Click(settings, confirm ? "btnOK" : "btnCancel");
        });
        EXPECT_EQ(TfrmMatch::Execute(match), confirm);
        // The saved form of the match may differ from the one at the start only in the confirmed
        // pass.
        EXPECT_EQ(MatchBytes(match, dir) == before, !confirm);
    }
    match.SaveToFile(QString());
    TWedstrijd reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(file));
    // The cut class was at row 1, so "A" now follows "NB" directly.
    EXPECT_EQ(Codes(reloaded.Klassen().GetDiscipline(5)).mid(0, 3), (QStringList{"NB", "A", "B"}));
}

} // namespace
