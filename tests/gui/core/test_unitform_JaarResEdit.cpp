// The year-results dialog, driven as a user would: clicks on the grid cells,
// typing and arrow keys in the score field, keys on the shots list, the
// buttons; and what TJRes::Edit then leaves in JRES2.
#include "gui/core/unitform_JaarResEdit.h"

#include "gui/core/unit_CoreWindows.h"

#include "platform/rtl/DateTime.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbTable.h"
#include "tests/support/FakeClock.h"
#include "tests/support/GuiHelpers.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/settings/Registry.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using gui_test::Choose;
using gui_test::FindControl;
using gui_test::ModalScript;
using gui_test::ShowActive;

// Finds the controls by object name in a form that is already built. The pointers are borrowed:
// the form must outlive this struct.
struct Controls {
    explicit Controls(QWidget& form)
        : grid1(&FindControl<QTableWidget>(form, "SGJRes1")),
          grid2(&FindControl<QTableWidget>(form, "SGJRes2")),
          grid3(&FindControl<QTableWidget>(form, "SGJRes3")),
          score(&FindControl<QLineEdit>(form, "EScore")),
          shots(&FindControl<QComboBox>(form, "CBSchoten")),
          ok(&FindControl<QPushButton>(form, "btnOk")),
          cancel(&FindControl<QPushButton>(form, "btnCancel")) {}
    // Numbers the grids 1 to 3, as the case tables do; a number other than 1 or 2 gives the third
    // grid.
    QTableWidget* Grid(int n) const { return n == 1 ? grid1 : n == 2 ? grid2 : grid3; }

    QTableWidget* grid1;
    QTableWidget* grid2;
    QTableWidget* grid3;
    QLineEdit* score;
    QComboBox* shots;
    QPushButton* ok;
    QPushButton* cancel;
};

// The cell must hold an item, as item() gives null for a cell that was never filled and the result
// is used unchecked.
QString Cell(QTableWidget* grid, int row, int col) { return grid->item(row, col)->text(); }

// visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to the
// grid around it. The cell must hold an item here too.
void ClickCell(QTableWidget* grid, int row, int col) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, col)).center());
}

// Ctrl + a letter, typing the control character a keyboard gives with it
// (Ctrl+A is character 1), as the digit filter sees it from a real keyboard.
void CtrlKey(QWidget* widget, char letter) {
    // Expects a capital letter: 'V' is 21 places after 'A', which gives Key_V and character 22.
    const Qt::Key key = Qt::Key(Qt::Key_A + (letter - 'A'));
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(QChar(letter - 'A' + 1)), Qt::ControlModifier);
}

// Replaces the text of the score field as a user would: select all, type.
void TypeScore(QLineEdit* score, const QString& text) {
    // With the old text selected, the first character typed replaces it. An empty text types
    // nothing and would leave the old one standing, hence the Delete key.
    CtrlKey(score, 'A');
    if (text.isEmpty())
        QTest::keyClick(score, Qt::Key_Delete);
    else
        QTest::keyClicks(score, text);
}

// The text of a label of the dialog.
QString LabelText(QWidget& form, const char* name) { return FindControl<QLabel>(form, name).text(); }

using Years = std::map<int, std::pair<double, int>>;   // year -> score, shots

// Gives a test its own JRES2 table in a temporary folder, a fake clock and registry, and the
// installed dialog. A test either builds the form on a TJRes directly, or calls Edit and lets a
// ModalScript act on the dialog that opens.
class JaarResEditFormTest : public ::testing::Test {
protected:
    // Fixes the separators and the date order first, because the tests compare texts such as 95,5
    // and 02-11-2025. The table is bound to the opened database before CreateTable works on it.
    void SetUp() override {
        rtl::Formats().DecimalSeparator = ',';
        rtl::Formats().DateSeparator = '-';
        rtl::Formats().ShortDateFormat = "dd-mm-yyyy";
        QDir().mkpath(dir.File("Data"));
        db.SetDirectory(dir.File("Data"));
        db.Open();
        table.SetDatabase(&db);
        TJRes(&table).CreateTable();
        InstallCoreWindows();
    }
    // The installed window is shared by the whole program, not held by the fixture, so it is taken
    // out again to keep tests independent.
    void TearDown() override { TJRes::EditWindow().Install({}); }

    // Writes a row through TJRes itself. Years missing from the map keep the object's initial
    // value, which reads back as -10 and so differs from the -1 of an emptied year. The default
    // date lies well before the fake clock's, so a test can tell whether the dialog stamped a new
    // one.
    void Store(const QString& lic, const QString& disc, const QString& naam, const Years& years,
               rtl::TDateTime invDatum = rtl::EncodeDate(2020, 4, 1)) {
        TJRes r(&table);
        r.SetLicentie(lic);
        r.SetDiscipline(disc);
        r.SetNaam(naam);
        r.SetInvDatum(invDatum);
        for (const auto& [year, result] : years) {
            r.Jaar(year).SetScore(result.first);
            r.Jaar(year).SetSchoten(result.second);
        }
        r.SaveToTable({}, {});
    }
    // The stored row, or nothing.
    std::unique_ptr<TJRes> Stored(const QString& lic, const QString& disc) {
        // Find moves the table to the row that LoadFromTable then reads, so both run while the
        // table is open. It is closed before returning, and the object keeps the values it loaded.
        auto r = std::make_unique<TJRes>(&table);
        table.Open();
        const bool found = r->Find(lic, disc);
        if (found) r->LoadFromTable();
        table.Close();
        return found ? std::move(r) : nullptr;
    }
    // Opens and closes the table itself, so call it while the table is closed; afterwards Active()
    // is false again.
    int RowCount() {
        table.Open();
        const int n = table.RecordCount();
        table.Close();
        return n;
    }

    // Members are destroyed in reverse order: the table goes before its database, the database
    // before the folder with its files, and the format settings come back last.
    rtl::FormatSettingsGuard formats;
    // Noon on 14 March 2026, half a day being 0.5. This makes 2026 the current year, so the third
    // grid runs from 2016 to 2026 with 11 rows.
    FakeClock clock{1000000, rtl::EncodeDate(2026, 3, 14) + 0.5};
    TempRegistry registry;
    TempDir dir;
    TDatabase db;
    TTable table;
};

// Covers the three kinds of year the grids must tell apart: with a result (a score of 0 included),
// emptied to -1, and never set. The last two both have to look empty.
TEST_F(JaarResEditFormTest, ShowsTheShooterAndEveryYearOfTheObject) {
    TJRes jres(&table);
    jres.SetLicentie("123");
    jres.SetDiscipline("LG");
    jres.SetNaam("Jan de Vries");
    // The 0.75 adds a time of 18:00, which must not show up in the date label.
    jres.SetInvDatum(rtl::EncodeDate(2025, 11, 2) + 0.75);
    jres.Jaar(1994).SetScore(95.5);
    jres.Jaar(1994).SetSchoten(40);
    jres.Jaar(2010).SetScore(180);
    jres.Jaar(2010).SetSchoten(20);
    jres.Jaar(2026).SetScore(0);   // a score of 0 is a result
    jres.Jaar(2026).SetSchoten(10);
    jres.Jaar(2000).SetScore(-1);   // an emptied year
    jres.Jaar(2000).SetSchoten(-1);
    TJaarResEditForm form(jres);
    ShowActive(form);
    Controls c(form);

    EXPECT_EQ(form.windowTitle(), "Jaar resultaten");
    QStringList labels;
    for (QLabel* l : form.findChildren<QLabel*>()) labels << l->text();
    for (const char* caption : {"Naam : ", "Licentie : ", "Discipline : "}) EXPECT_TRUE(labels.contains(caption)) << caption;
    EXPECT_EQ(LabelText(form, "LNaam"), "Jan de Vries");
    EXPECT_EQ(LabelText(form, "LLicentie"), "123");
    EXPECT_EQ(LabelText(form, "LDiscipline"), "LG");
    EXPECT_EQ(LabelText(form, "LInvDatum"), "02-11-2025");
    EXPECT_EQ(c.ok->text(), "Ok");
    EXPECT_EQ(c.cancel->text(), "Annuleren");

    // 1994-2004, 2005-2015, 2016 up to this year
    struct GridCase {
        QTableWidget* grid;
        int first, last;
    } grids[] = {{c.grid1, 1994, 2004}, {c.grid2, 2005, 2015}, {c.grid3, 2016, 2026}};
    // A row stands for its grid's first year plus the row number, so 2010 in the grid from 2005 is
    // row 5 and 2026 in the grid from 2016 is row 10.
    for (const GridCase& g : grids) {
        ASSERT_EQ(g.grid->rowCount(), g.last - g.first + 1) << g.first;
        ASSERT_EQ(g.grid->columnCount(), 3);
        EXPECT_EQ(g.grid->horizontalHeaderItem(0)->text(), "Jaar");
        EXPECT_EQ(g.grid->horizontalHeaderItem(1)->text(), "Score");
        EXPECT_EQ(g.grid->horizontalHeaderItem(2)->text(), "Schoten");
        for (int row = 0; row < g.grid->rowCount(); ++row) {
            const int year = g.first + row;
            EXPECT_EQ(Cell(g.grid, row, 0), QString::number(year));
            // The year 2000 is left out on purpose: its score and number of shots are -1, so its
            // cells must be empty like those of a year without values.
            const bool filled = year == 1994 || year == 2010 || year == 2026;
            EXPECT_EQ(Cell(g.grid, row, 1).isEmpty(), !filled) << year;
            EXPECT_EQ(Cell(g.grid, row, 2).isEmpty(), !filled) << year;
        }
    }
    EXPECT_EQ(Cell(c.grid1, 0, 1), "95,5");
    EXPECT_EQ(Cell(c.grid1, 0, 2), "40");
    EXPECT_EQ(Cell(c.grid2, 5, 1), "180");
    EXPECT_EQ(Cell(c.grid2, 5, 2), "20");
    EXPECT_EQ(Cell(c.grid3, 10, 1), "0");
    EXPECT_EQ(Cell(c.grid3, 10, 2), "10");

    // the score field waits on 1994, with the stored score whole
    EXPECT_EQ(c.grid1->currentRow(), 0);
    EXPECT_EQ(c.grid1->currentColumn(), 1);
    EXPECT_TRUE(c.score->isVisible());
    EXPECT_TRUE(c.score->hasFocus());
    EXPECT_EQ(c.score->text(), "95,5");
    EXPECT_FALSE(c.shots->isVisible());
    QStringList items;
    for (int i = 0; i < c.shots->count(); ++i) items << c.shots->itemText(i);
    EXPECT_EQ(items, QStringList({"10", "20", "30", "40", "50", "60"}));
}

// The third grid ends at the current year but not before 2025: in 2024 it still has 2016 to 2025,
// 10 rows, and in 2028 it has 2016 to 2028, 13 rows.
TEST_F(JaarResEditFormTest, TheLastGridGrowsWithTheYears) {
    struct Case {
        int year, rows;
    } cases[] = {{2024, 10}, {2025, 10}, {2026, 11}, {2028, 13}};
    for (const Case& k : cases) {
        // The clock is set before the form is built, because the number of rows follows from the
        // current year.
        clock.SetNow(rtl::EncodeDate(k.year, 6, 1));
        TJRes jres(&table);
        jres.Jaar(k.year).SetScore(77);
        jres.Jaar(k.year).SetSchoten(10);
        TJaarResEditForm form(jres);
        ShowActive(form);
        Controls c(form);
        ASSERT_EQ(c.grid3->rowCount(), k.rows) << k.year;
        const int last = std::max(k.year, 2025);
        EXPECT_EQ(Cell(c.grid3, k.rows - 1, 0), QString::number(last));
        // For 2024 this is row 8, one above the last row, which belongs to the still empty 2025.
        EXPECT_EQ(Cell(c.grid3, k.year - 2016, 1), "77");
        // every row of every grid is in view: nothing clipped
        for (QTableWidget* grid : {c.grid1, c.grid2, c.grid3}) {
            // The bottom right cell stands for the whole grid: when the viewport holds it
            // entirely, no scrolling is needed to reach the last row or column.
            const QRect lastCell = grid->visualItemRect(grid->item(grid->rowCount() - 1, 2));
            EXPECT_TRUE(grid->viewport()->rect().contains(lastCell)) << k.year;
        }
    }
}

TEST_F(JaarResEditFormTest, SelectingACellPlacesTheEditorOfItsColumnWithTheCellsText) {
    TJRes jres(&table);
    jres.Jaar(1996).SetScore(98);
    jres.Jaar(1996).SetSchoten(30);
    jres.Jaar(2007).SetScore(100);
    jres.Jaar(2007).SetSchoten(40);
    jres.Jaar(2020).SetScore(250);
    jres.Jaar(2020).SetSchoten(60);
    TJaarResEditForm form(jres);
    ShowActive(form);
    Controls c(form);

    // Row numbers translate to years as before: grid 2 row 2 is 2007, grid 3 row 4 is 2020 and
    // grid 1 row 5 is 1999, which has no result. The clicks jump between grids and columns so that
    // an editor has to move and change its text, not merely appear.
    struct Case {
        int grid, row, col;
        QString text;   // the editor's text; none for the year column
    } cases[] = {
        {2, 2, 1, "100"}, {1, 2, 2, "30"}, {3, 4, 2, "60"}, {3, 4, 1, "250"},
        {1, 5, 1, ""},    {2, 2, 2, "40"}, {1, 2, 0, ""},   {3, 10, 2, ""},
    };
    for (const Case& k : cases) {
        QTableWidget* grid = c.Grid(k.grid);
        ClickCell(grid, k.row, k.col);
        const std::string where = std::to_string(k.grid) + "/" + std::to_string(k.row) + "/" + std::to_string(k.col);
        EXPECT_EQ(grid->currentRow(), k.row) << where;
        EXPECT_EQ(grid->currentColumn(), k.col) << where;
        // The year column has no editor. Both controls must then be hidden, and the checks on
        // focus, text and place are skipped.
        QWidget* editor = k.col == 1 ? static_cast<QWidget*>(c.score) : k.col == 2 ? c.shots : nullptr;
        EXPECT_EQ(c.score->isVisible(), k.col == 1) << where;
        EXPECT_EQ(c.shots->isVisible(), k.col == 2) << where;
        if (!editor) continue;
        EXPECT_TRUE(editor->hasFocus()) << where;
        if (k.col == 1) {
            EXPECT_EQ(c.score->text(), k.text) << where;
        }
        else EXPECT_EQ(c.shots->currentText(), k.text) << where;
        // over the cell: one pixel lower (the text field one to the right), one wider
        const QRect cell = grid->visualItemRect(grid->item(k.row, k.col));
        // The cell's corner is mapped from the viewport to the form, because the expected
        // rectangle is given in form coordinates. A score cell at (50, 20), 60 wide, expects the
        // field at (51, 21), 61 wide.
        const QPoint at = grid->viewport()->mapTo(&form, cell.topLeft());
        EXPECT_EQ(editor->geometry(), QRect(at.x() + (k.col == 1 ? 1 : 0), at.y() + 1, cell.width() + 1, cell.height()))
            << where;
    }
}

// An edit reaches the grid when its editor is left, whatever takes over: a cell of another grid,
// the year column, the other editor or a button.
TEST_F(JaarResEditFormTest, LeavingAnEditorWritesItsTextIntoItsCell) {
    TJRes jres(&table);
    jres.Jaar(1996).SetScore(98);
    jres.Jaar(1996).SetSchoten(30);
    TJaarResEditForm form(jres);
    ShowActive(form);
    Controls c(form);

    ClickCell(c.grid1, 2, 1);
    TypeScore(c.score, "87");
    ClickCell(c.grid2, 0, 2);   // another grid
    EXPECT_EQ(Cell(c.grid1, 2, 1), "87");
    Choose(*c.shots, "50");
    // The year column opens no editor, yet the click must still end the edit of the shots, and the
    // 50 must land in the cell that was left and not in the one clicked.
    ClickCell(c.grid2, 0, 0);   // the year column of the same grid
    EXPECT_EQ(Cell(c.grid2, 0, 2), "50");
    EXPECT_EQ(Cell(c.grid2, 0, 0), "2005") << "the year stays";
    ClickCell(c.grid1, 2, 2);
    Choose(*c.shots, "10");
    ClickCell(c.grid1, 2, 1);
    EXPECT_EQ(Cell(c.grid1, 2, 2), "10");
    EXPECT_EQ(c.score->text(), "87");

    // only digits reach the score field, three at most
    TypeScore(c.score, "1a2-34");
    EXPECT_EQ(c.score->text(), "123");
    // Moving the focus without a click ends the edit but does not press Ok, so the form stays open
    // and the cell can be read.
    c.ok->setFocus();
    EXPECT_EQ(Cell(c.grid1, 2, 1), "123");
}

// An arrow key must first write the field into the cell it stands on and then move, also at the
// edges, where the selection stays put.
TEST_F(JaarResEditFormTest, ArrowKeysInTheScoreFieldCommitAndMove) {
    TJRes jres(&table);
    TJaarResEditForm form(jres);
    ShowActive(form);
    Controls c(form);
    struct Case {
        int grid, row;
        Qt::Key key;
        int toRow, toCol;
    } cases[] = {
        {1, 0, Qt::Key_Up, 0, 1},      // first row: stays
        {1, 0, Qt::Key_Down, 1, 1},
        {1, 10, Qt::Key_Down, 10, 1},  // last row: stays
        {2, 5, Qt::Key_Up, 4, 1},
        {2, 5, Qt::Key_Right, 5, 2},   // to the shots list
        {3, 3, Qt::Key_Left, 3, 1},    // not below the score column
        {3, 10, Qt::Key_Down, 10, 1},
        {3, 10, Qt::Key_Up, 9, 1},
    };
    for (const Case& k : cases) {
        QTableWidget* grid = c.Grid(k.grid);
        ClickCell(grid, k.row, 1);
        TypeScore(c.score, "9");
        QTest::keyClick(c.score, k.key);
        const std::string where = std::to_string(k.grid) + "/" + std::to_string(k.row) + " key " + std::to_string(k.key);
        EXPECT_EQ(Cell(grid, k.row, 1), "9") << where;
        EXPECT_EQ(grid->currentRow(), k.toRow) << where;
        EXPECT_EQ(grid->currentColumn(), k.toCol) << where;
        if (k.toCol == 1) {
            EXPECT_TRUE(c.score->isVisible()) << where;
            EXPECT_TRUE(c.score->hasFocus()) << where;
            // The field must show the text of the row it arrived at. When the selection stays at
            // an edge, that is the 9 just written.
            EXPECT_EQ(c.score->text(), Cell(grid, k.toRow, 1)) << where;
        } else {
            EXPECT_FALSE(c.score->isVisible()) << where;
            EXPECT_TRUE(c.shots->isVisible()) << where;
            EXPECT_TRUE(c.shots->hasFocus()) << where;
        }
        TypeScore(c.score, "");   // leaves the row as it was for the next case
        // The 9 sits in the row where it was typed, not where the key led: after Down from row 0
        // the field is on row 1. The click goes back so that the second clearing removes it.
        ClickCell(grid, k.row, 1);
        TypeScore(c.score, "");
    }
}

TEST_F(JaarResEditFormTest, OkStoresTheGridsAndCancelStoresNothing) {
    for (const bool ok : {true, false}) {
        // The second pass must start from the same stored row as the first, whose Ok has changed
        // it. On the first pass there is no row to delete yet.
        TJRes(&table).Delete("4711", "LG");
        Store("4711", "LG", "Oude Naam", {{1994, {95, 40}}, {2005, {100, 30}}, {2026, {101, 40}}});
        // Must exist before Edit is called, because Edit returns only after the dialog has closed.
        // The clicks on the buttons therefore have to come from the script.
        ModalScript<TJaarResEditForm> dialog([ok](TJaarResEditForm& form) {
            Controls c(form);
            EXPECT_EQ(LabelText(form, "LNaam"), "Nieuwe Naam");
            EXPECT_EQ(c.score->text(), "95");
            TypeScore(c.score, "97");
            ClickCell(c.grid3, 0, 1);
            TypeScore(c.score, "250");
            QTest::keyClick(c.score, Qt::Key_Right);
            Choose(*c.shots, "20");
            // The button is pressed while the shots list still has the focus, so Ok has to take in
            // the 20 although no other cell was selected first.
            QTest::mouseClick(ok ? c.ok : c.cancel, Qt::LeftButton);
        });
        TJRes jres(&table);
        // The discipline is given in lower case and must still find the row stored as LG; a second
        // row would show in the count below.
        EXPECT_EQ(jres.Edit("4711", "lg", "Nieuwe Naam"), ok);
        EXPECT_FALSE(table.Active()) << "JRES2 is closed again";
        ASSERT_EQ(RowCount(), 1);
        const auto row = Stored("4711", "LG");
        ASSERT_TRUE(row);
        if (ok) {
            EXPECT_EQ(row->Naam(), "Nieuwe Naam");
            // Compares with the fixture's clock, so Ok must have stamped the row with the current
            // moment in place of the 2020 date from Store.
            EXPECT_DOUBLE_EQ(row->InvDatum(), rtl::Now());
            const Years expected{{1994, {97, 40}}, {2005, {100, 30}}, {2016, {250, 20}}, {2026, {101, 40}}};
            // Ok writes all years back from the grids, so a year with empty cells becomes -1, also
            // one that was stored as -10. The Cancel branch checks that 1995 still has its -10.
            for (int y = TJRes::FirstYear; y <= 2026; ++y) {
                const auto it = expected.find(y);
                EXPECT_DOUBLE_EQ(row->Jaar(y).Score(), it == expected.end() ? -1 : it->second.first) << y;
                EXPECT_EQ(row->Jaar(y).Schoten(), it == expected.end() ? -1 : it->second.second) << y;
            }
            // the caller's object holds what was stored
            EXPECT_EQ(jres.Licentie(), "4711");
            EXPECT_DOUBLE_EQ(jres.Jaar(2016).Score(), 250);
        } else {
            EXPECT_EQ(row->Naam(), "Oude Naam");
            // Still the default date of Store: Cancel may not renew it.
            EXPECT_DOUBLE_EQ(row->InvDatum(), rtl::EncodeDate(2020, 4, 1));
            EXPECT_DOUBLE_EQ(row->Jaar(1994).Score(), 95);
            EXPECT_FALSE(row->Jaar(2016).HasResult());
            EXPECT_DOUBLE_EQ(row->Jaar(1995).Score(), -10) << "untouched";
        }
    }
    // the dialog keeps its placement in the program's store
    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists("\\Software\\Quenvix\\Zequor\\Forms\\JaarResEditForm"));
}

TEST_F(JaarResEditFormTest, AShooterWithoutARowStartsEmptyAndOkCreatesIt) {
    Store("5", "LG", "Ander", {{2001, {90, 10}}});   // another discipline's row is not shown
    ModalScript<TJaarResEditForm> dialog([](TJaarResEditForm& form) {
        Controls c(form);
        EXPECT_EQ(LabelText(form, "LNaam"), "Piet");
        EXPECT_EQ(LabelText(form, "LLicentie"), "5");
        EXPECT_EQ(LabelText(form, "LDiscipline"), "KG");
        EXPECT_EQ(LabelText(form, "LInvDatum"), "");   // never changed, so no date
        for (QTableWidget* grid : {c.grid1, c.grid2, c.grid3})
            for (int row = 0; row < grid->rowCount(); ++row) {
                EXPECT_TRUE(Cell(grid, row, 1).isEmpty());
                EXPECT_TRUE(Cell(grid, row, 2).isEmpty());
            }
        // Row 7 is 2001, the year in which the LG row has 90 from 10 shots. A mix-up of the two
        // disciplines would thus show in the cells checked above or in the stored score.
        ClickCell(c.grid1, 7, 1);
        TypeScore(c.score, "99");
        QTest::keyClick(c.score, Qt::Key_Right);
        Choose(*c.shots, "10");
        QTest::keyClick(c.shots, Qt::Key_Return);   // the default button, straight from the list
    });
    TJRes jres(&table);
    EXPECT_TRUE(jres.Edit("5", "KG", "Piet"));
    EXPECT_FALSE(table.Active());
    // The KG row comes beside the LG row of the same licence: licence and discipline together tell
    // rows apart.
    EXPECT_EQ(RowCount(), 2);
    const auto row = Stored("5", "KG");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Naam(), "Piet");
    for (int y = TJRes::FirstYear; y <= 2026; ++y) {
        EXPECT_DOUBLE_EQ(row->Jaar(y).Score(), y == 2001 ? 99 : -1) << y;
        EXPECT_EQ(row->Jaar(y).Schoten(), y == 2001 ? 10 : -1) << y;
    }
    // the key as stored
    table.Open();
    // The licence is stored right-aligned behind spaces, so a search by raw key needs those
    // spaces, while Find takes the plain number. Stored has closed the table, hence the Open
    // before it.
    ASSERT_TRUE(TJRes(&table).FindByKey({"       5", "KG"}));
    table.Close();
}

TEST_F(JaarResEditFormTest, AnEmptiedYearIsStoredAsNoResultAndShownEmpty) {
    Store("12", "LG", "Kees", {{1994, {95, 40}}, {1995, {90, 40}}});
    ModalScript<TJaarResEditForm> emptying([](TJaarResEditForm& form) {
        Controls c(form);
        // Clears the score and leaves the 40 shots alone. The year then counts as having no
        // result, so both stored values must become -1.
        TypeScore(c.score, "");   // 1994
        QTest::mouseClick(c.ok, Qt::LeftButton);
    });
    EXPECT_TRUE(TJRes(&table).Edit("12", "LG", ""));
    auto row = Stored("12", "LG");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Naam(), "Kees") << "no name given: the stored one stays";
    EXPECT_DOUBLE_EQ(row->Jaar(1994).Score(), -1);
    EXPECT_EQ(row->Jaar(1994).Schoten(), -1);
    EXPECT_DOUBLE_EQ(row->Jaar(1995).Score(), 90);

    // Opens the stored row afresh to see that -1 comes back as empty cells and not as a number.
    // Escape then has to end Edit with false, like the cancel button.
    ModalScript<TJaarResEditForm> reopened([](TJaarResEditForm& form) {
        Controls c(form);
        EXPECT_EQ(Cell(c.grid1, 0, 1), "");
        EXPECT_EQ(Cell(c.grid1, 0, 2), "");
        EXPECT_EQ(c.score->text(), "");
        EXPECT_EQ(Cell(c.grid1, 1, 1), "90");
        QTest::keyClick(c.score, Qt::Key_Escape);
    });
    EXPECT_FALSE(TJRes(&table).Edit("12", "LG", ""));
}

TEST_F(JaarResEditFormTest, ValuesTheEditorsCannotTypeSurvivePassingThrough) {
    // a decimal score and a number of shots the list does not offer (imports)
    Store("8", "LG", "Imp", {{1994, {95.5, 25}}, {1995, {380, 40}}});
    ModalScript<TJaarResEditForm> dialog([](TJaarResEditForm& form) {
        Controls c(form);
        EXPECT_EQ(c.score->text(), "95,5");
        // The list has no 25, so it opens without a selection. Leaving it in that state must not
        // write its empty text over the cell.
        QTest::keyClick(c.score, Qt::Key_Right);   // over the shots of 1994
        EXPECT_TRUE(c.shots->hasFocus());
        EXPECT_EQ(c.shots->currentIndex(), -1);
        ClickCell(c.grid1, 1, 1);
        EXPECT_EQ(Cell(c.grid1, 0, 2), "25");
        // Moves the field off 1995 onto 1994 and back, so 95,5 is loaded into the field and
        // written out again. The digit filter would refuse its comma from the keyboard but must
        // not strip it here.
        QTest::keyClick(c.score, Qt::Key_Up);
        QTest::keyClick(c.score, Qt::Key_Down);
        EXPECT_EQ(Cell(c.grid1, 0, 1), "95,5");
        QTest::mouseClick(c.ok, Qt::LeftButton);
    });
    EXPECT_TRUE(TJRes(&table).Edit("8", "LG", ""));
    const auto row = Stored("8", "LG");
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->Jaar(1994).Score(), 95.5);
    EXPECT_EQ(row->Jaar(1994).Schoten(), 25);
    EXPECT_DOUBLE_EQ(row->Jaar(1995).Score(), 380);
}

TEST_F(JaarResEditFormTest, AScoreThatIsNoNumberRaisesOnOkAndNothingIsWritten) {
    Store("9", "LG", "Fout", {{1994, {95, 40}}});
    QApplication::clipboard()->setText("9x");
    ModalScript<TJaarResEditForm> dialog([](TJaarResEditForm& form) {
        Controls c(form);
        // A correct result for 2005 is entered first. It must be dropped together with the wrong
        // score, as the row is stored whole or not at all.
        ClickCell(c.grid2, 0, 1);
        TypeScore(c.score, "100");
        QTest::keyClick(c.score, Qt::Key_Right);
        Choose(*c.shots, "40");
        ClickCell(c.grid1, 0, 1);
        // pasting gets past the digit filter
        CtrlKey(c.score, 'A');
        CtrlKey(c.score, 'V');
        ASSERT_EQ(c.score->text(), "9x");
        QTest::mouseClick(c.ok, Qt::LeftButton);
    });
    TJRes jres(&table);
    // The conversion error has to come out of Edit itself after the button press, with the table
    // closed and the row as it was.
    try {
        jres.Edit("9", "LG", "Anders");
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'9x' is not a valid floating point value");
    }
    EXPECT_FALSE(table.Active()) << "JRES2 is closed again";
    const auto row = Stored("9", "LG");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Naam(), "Fout");
    EXPECT_DOUBLE_EQ(row->Jaar(1994).Score(), 95);
    // The 100 entered for 2005 was valid by itself, so this shows that nothing was written before
    // the error arose.
    EXPECT_FALSE(row->Jaar(2005).HasResult());
    EXPECT_DOUBLE_EQ(row->InvDatum(), rtl::EncodeDate(2020, 4, 1));
}

TEST_F(JaarResEditFormTest, AProgramWithoutTheDialogGetsAClearErrorAndNothingChanges) {
    // Takes away what SetUp installed, which puts the program in the state of one that never
    // offered this dialog.
    TJRes::EditWindow().Install({});
    TJRes jres(&table);
    try {
        jres.Edit("1", "LG", "X");
        ADD_FAILURE() << "no error";
    } catch (const EWindowMissing& e) {
        EXPECT_EQ(e.Message(), "Het venster \"Jaar resultaten\" is in dit programma niet beschikbaar.");
    }
    // The error must come without side effects: no open table, no new row for licence 1, and no
    // window left in front.
    EXPECT_FALSE(table.Active());
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

