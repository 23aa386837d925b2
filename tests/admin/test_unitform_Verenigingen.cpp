// The club windows driven as a user would: the editor, the list with its
// commands, the picker and the free-text search; and what lands in VER2.
#include "admin/unitform_Verenigingen.h"

#include "gui/widgets/unit_QXDBGrids.h"
#include "tests/admin/AdminMatch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Three clubs on top of the default club with code 0, so VER2 starts with four rows. The names and
// places are chosen for the searches: "roos" occurs in two of them, in different case.
class ClubWindows : public AdminMatchTest {
protected:
    void SetUp() override {
        AdminMatchTest::SetUp();
        AddClub("123", "De Roos", "Utrecht", "J. Jansen");
        AddClub("456", "Kogel", "Ede");
        AddClub("789", "Roosendaal SV", "ROOSENDAAL");
    }
    // Codes are stored right-aligned in eight characters. Sorting on the stored text therefore
    // gives numeric order, and trim makes the expected lists readable.
    QStringList Clubs() { return Rows("SELECT trim(VerCode), VerNaam, VerPlaats FROM VER2 ORDER BY VerCode"); }

    // Selects the old text first so that the keys replace it. Real key presses are used instead of
    // setText, so whatever the field does with typed input takes part in the test.
    static void Type(QWidget& form, const char* name, const QString& text) {
        auto* edit = Find<QLineEdit>(form, name);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static void Click(QWidget& form, const char* name) { QTest::mouseClick(Find<QPushButton>(form, name), Qt::LeftButton); }
};

TEST_F(ClubWindows, NewEditAndCopyStoreWhatWasTyped) {
    // Each script is armed before the call that opens its window, since EditClub returns only
    // after the editor has closed. The second argument of EditClub is 1 for a new club, 0 for a
    // change and 2 for a copy.
    WhenModal<TfrmVerEdit>([](TfrmVerEdit& f) {
        Type(f, "EVerCode", "0321");
        Type(f, "EVerNaam", "Nieuwe Club");
        Type(f, "EVerPlaats", "Zwolle");
        Type(f, "EDistrict", "ab");
        Click(f, "But_Opslaan");
    });
    EXPECT_TRUE(EditClub(QString(), 1));
    // What was typed is normalised on saving: "0321" loses its leading zero and is padded to "
    // 321", and the district "ab" becomes "AB".
    EXPECT_EQ(Rows("SELECT VerNaam, District, VerPlaats FROM VER2 WHERE VerCode = '     321'"),
              QStringList{"Nieuwe Club|AB|Zwolle"});

    // edit: the fields show the club, a new name is stored, the code stays
    WhenModal<TfrmVerEdit>([](TfrmVerEdit& f) {
        EXPECT_EQ(Find<QLineEdit>(f, "EVerNaam")->text(), QString("De Roos"));
        EXPECT_EQ(Find<QLineEdit>(f, "ESecNaam")->text(), QString("J. Jansen"));
        Type(f, "EVerNaam", "De Rozen");
        Click(f, "But_Opslaan");
    });
    EXPECT_TRUE(EditClub("123", 0));
    // copy under a new code keeps the original
    WhenModal<TfrmVerEdit>([](TfrmVerEdit& f) {
        Type(f, "EVerCode", "124");
        Click(f, "But_Opslaan");
    });
    EXPECT_TRUE(EditClub("123", 2));
    EXPECT_EQ(Clubs(), (QStringList{"0|onbekende vereniging|", "123|De Rozen|Utrecht", "124|De Rozen|Utrecht",
                                    "321|Nieuwe Club|Zwolle", "456|Kogel|Ede", "789|Roosendaal SV|ROOSENDAAL"}));
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(ClubWindows, EscapeAndCancelStoreNothing) {
    const QStringList before = Clubs();
    // Both ways out are tried after a change was typed, once with the Escape key and once with the
    // button; each must make EditClub return false.
    for (bool escape : {true, false}) {
        WhenModal<TfrmVerEdit>([escape](TfrmVerEdit& f) {
            Type(f, "EVerNaam", "Weg ermee");
            if (escape)
                QTest::keyClick(Find<QLineEdit>(f, "EVerNaam"), Qt::Key_Escape);
            else
                Click(f, "But_Annuleren");
        });
        EXPECT_FALSE(EditClub("123", 0));
    }
    EXPECT_EQ(Clubs(), before);
}

TEST_F(ClubWindows, SaveChecksKeepTheWindowOpen) {
    const QStringList before = Clubs();
    // the default club, typed in any form, and an empty code
    WhenModal<TfrmVerEdit>([this](TfrmVerEdit& f) {
        // "000" is the code of the default club in another form, so the check has to compare
        // normalised codes and not the typed text.
        dialogs.QueueAnswer(ModalResult::OK);
        Type(f, "EVerCode", "000");
        Click(f, "But_Opslaan");
        EXPECT_TRUE(f.isVisible());
        // On a platform where the test window is not activated there is no focus widget at all;
        // that case is let through.
        EXPECT_TRUE(Find<QLineEdit>(f, "EVerCode")->hasFocus() || !QApplication::focusWidget());
        dialogs.QueueAnswer(ModalResult::OK);
        Type(f, "EVerCode", "   ");
        Click(f, "But_Opslaan");
        EXPECT_TRUE(f.isVisible());
        // another club's code: No keeps the window, Yes overwrites that club
        dialogs.QueueAnswer(ModalResult::No);
        // "0456" must be recognised as the existing club 456. After No the code is still in the
        // field, so the second save asks the same question again, and Yes then closes the window.
        Type(f, "EVerCode", "0456");
        Click(f, "But_Opslaan");
        EXPECT_TRUE(f.isVisible());
        dialogs.QueueAnswer(ModalResult::Yes);
        Click(f, "But_Opslaan");
    });
    EXPECT_TRUE(EditClub("123", 0));
    EXPECT_EQ(dialogs.Texts(), (QStringList{"Deze vereniging mag niet worden gewijzigd",
                                            "Verenigings CODE moet ingevuld worden !!",
                                            "Vereniging bestaat reeds\r\nOverschrijven vereniging ?",
                                            "Vereniging bestaat reeds\r\nOverschrijven vereniging ?"}));
    // club 123 took code 456; the old 456 is gone
    EXPECT_EQ(Rows("SELECT trim(VerCode), VerNaam FROM VER2 WHERE VerCode IN ('     123', '     456')"),
              QStringList{"456|De Roos"});
    // the default club cannot be edited either
    WhenModal<TfrmVerEdit>([this](TfrmVerEdit& f) {
        dialogs.QueueAnswer(ModalResult::OK);
        Type(f, "EVerNaam", "Anders");
        Click(f, "But_Opslaan");
        Click(f, "But_Annuleren");
    });
    // The save is refused even though the code was not touched, and the window has to be left with
    // Annuleren, so the result is false.
    EXPECT_FALSE(EditClub("0", 0));
    EXPECT_EQ(Rows("SELECT VerNaam FROM VER2 WHERE VerCode = '       0'"), QStringList{"onbekende vereniging"});
    Q_UNUSED(before);
}

TEST_F(ClubWindows, ListCountsEditsAndDeletes) {
    // This script runs inside ShowClubList further down. The shooter added between the two is
    // therefore already entered when the filter is applied.
    WhenModal<TVerMainForm>([this](TVerMainForm& f) {
        auto* count = Find<QLabel>(f, "StatusPanel1");
        // Three clubs of the fixture and the default club.
        EXPECT_EQ(count->text(), QString(" Aantal getoonde verenigingen = 4"));
        TQXDBGrid* grid = f.Grid();
        EXPECT_EQ(grid->model()->rowCount(), 4);
        // new club through the menu command
        WhenModal<TfrmVerEdit>([](TfrmVerEdit& e) {
            Type(e, "EVerCode", "555");
            Type(e, "EVerNaam", "Vijf");
            Click(e, "But_Opslaan");
        });
        f.findChild<QAction*>("miNieuw")->trigger();
        EXPECT_EQ(count->text(), QString(" Aantal getoonde verenigingen = 5"));
        // delete the current club after Yes; No keeps it
        dmBasis->QVER2->Locate("VerCode", TVer::StoredCode("456"));
        dialogs.QueueAnswer(ModalResult::No);
        f.findChild<QAction*>("miVerwijderen")->trigger();
        dialogs.QueueAnswer(ModalResult::Yes);
        f.findChild<QAction*>("miVerwijderen")->trigger();
        EXPECT_EQ(count->text(), QString(" Aantal getoonde verenigingen = 4"));
        // the default club is refused
        dmBasis->QVER2->Locate("VerCode", TVer::StoredCode("0"));
        dialogs.QueueAnswer(ModalResult::OK);
        f.findChild<QAction*>("miVerwijderen")->trigger();
        // the filter: clubs of entered shooters (none here but 789)
        WhenModal<TfrmFilterVerenigingen>([](TfrmFilterVerenigingen& ff) {
            ff.cbInShooters->setChecked(true);
            Click(ff, "btnOk");
        });
        f.findChild<QAction*>("miFilter")->trigger();
        // Club 789 is the one club with an entered shooter; even the default club drops out.
        EXPECT_EQ(count->text(), QString(" Aantal getoonde verenigingen = 1"));
        f.accept();
    });
    AddShooter({"11", "LGS", "Jan", "Smit", "789"});
    ShowClubList();
    EXPECT_EQ(dialogs.Texts(), (QStringList{"Weet U zeker dat deze vereniging verwijderd moet worden ?",
                                            "Weet U zeker dat deze vereniging verwijderd moet worden ?",
                                            "Deze vereniging mag niet worden gewijzigd"}));
    // Club 456 was deleted after the Yes and 555 added; 0 survived the attempt to delete it.
    EXPECT_EQ(Rows("SELECT trim(VerCode) FROM VER2 ORDER BY VerCode"), (QStringList{"0", "123", "555", "789"}));
    // the list closed its query and table again, and dropped the filter
    EXPECT_FALSE(dmBasis->QVER2->Active());
    EXPECT_FALSE(dmBasis->TVER2->Active());
    // The query is shared through dmBasis, so a filter left in its SQL would hide clubs from
    // whoever opens it next.
    EXPECT_FALSE(dmBasis->QVER2->SQL().join(" ").contains("WHERE"));
}

// Every column of the list shows its texts whole: a 4-digit club code, the
// entry date with its time; also after a narrow layout was stored.
TEST_F(ClubWindows, TheListsColumnsShowTheirTextsWhole) {
    // A name long enough to test the upper limit of a column's width as well as a four-digit code.
    AddClub("1234", "Schietvereniging Het Wapen van Oud-Beijerland", "Oud-Beijerland");
    // Round 0 checks a list opened for the first time and then narrows the columns to 12 pixels;
    // round 1 checks that the list opens readable in spite of that.
    for (int round = 0; round < 2; ++round) {
        WhenModal<TVerMainForm>([round](TVerMainForm& f) {
            TQXDBGrid* grid = f.Grid();
            QHeaderView* header = grid->horizontalHeader();
            const QFontMetrics metrics(grid->font());
            for (int c = 0; c < header->count(); ++c) {
                // A hidden section has width 0 and would fail the comparison.
                if (header->isSectionHidden(c)) continue;
                int widest = 0;
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    widest = std::max(widest, metrics.horizontalAdvance(grid->model()->index(r, c).data().toString()));
                const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                // A column must be wider than its longest text, but not wider than needed for 380
                // pixels: a text of 500 pixels may be cut, one of 200 may not.
                EXPECT_GT(header->sectionSize(c), std::min(widest, 380))
                    << title.toStdString() << " in round " << round;
                // the user narrows every column before closing
                header->resizeSection(c, 12);
            }
            f.accept();
        });
        ShowClubList();
    }
}

// New and changed clubs show whole in the open list: the columns are
// fitted again when rows are added or changed, not only when it opens.
TEST_F(ClubWindows, ColumnsAreFittedAgainWhenClubsAreAddedOrChanged) {
    WhenModal<TVerMainForm>([](TVerMainForm& f) {
        TQXDBGrid* grid = f.Grid();
        QHeaderView* header = grid->horizontalHeader();
        // Collects the texts that do not fit, by the same rule and limit as in the previous test.
        // An empty list means that all is readable, and a failure prints the texts concerned.
        auto cut = [grid, header] {
            QStringList cut;
            const QFontMetrics metrics(grid->font());
            for (int c = 0; c < header->count(); ++c) {
                if (header->isSectionHidden(c)) continue;
                for (int r = 0; r < grid->model()->rowCount(); ++r) {
                    const QString text = grid->model()->index(r, c).data().toString();
                    if (header->sectionSize(c) <= std::min(metrics.horizontalAdvance(text), 380)) cut << text;
                }
            }
            return cut;
        };
        ASSERT_EQ(cut(), QStringList());
        // The steps run in one open list and build on each other. A null code marks the step that
        // changes an existing club and keeps its code.
        const struct {
            const char* action;
            const char* code;   // typed over the code of a copy or a new club
            const char* name;
        } steps[] = {{"miNieuw", "1001", "Schietver. Oud-Beijerland 1901"},
                     {"miNieuw", "1002", "SV Nieuw"},
                     {"miBewerken", nullptr, "Kon. Schutterij St. Sebastiaan"}};
        for (const auto& s : steps) {
            SCOPED_TRACE(s.name);
            WhenModal<TfrmVerEdit>([&s](TfrmVerEdit& e) {
                if (s.code) Type(e, "EVerCode", s.code);
                Type(e, "EVerNaam", s.name);
                Click(e, "But_Opslaan");
            });
            // Adding clubs may have moved the current record, so the change is aimed at club 456
            // explicitly.
            if (!s.code) dmBasis->QVER2->Locate("VerCode", TVer::StoredCode("456"));
            f.findChild<QAction*>(s.action)->trigger();
            // Gives posted events a chance to run, so the widths are measured after any pending
            // layout work.
            QApplication::processEvents();
            EXPECT_EQ(cut(), QStringList());
        }
        f.accept();
    });
    ShowClubList();
    EXPECT_EQ(Rows("SELECT trim(VerCode) FROM VER2 WHERE VerCode IN ('    1001', '    1002')"),
              (QStringList{"1001", "1002"}));
}

TEST_F(ClubWindows, EnterAndDoubleClickEditTheCurrentClub) {
    // The sort order is fixed because the double click below relies on it: with codes 0, 123, 456
    // and 789, row 3 is club 789.
    dmBasis->SQLVER2()->SetSort("VerCode", true);
    for (bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double click" : "Enter");
        // Filled by the inner script and compared after the list has closed. It is declared inside
        // the loop, so a name from the first round cannot make the second one pass.
        QString shown;
        WhenModal<TVerMainForm>([&](TVerMainForm& f) {
            TQXDBGrid* grid = f.Grid();
            WhenModal<TfrmVerEdit>([&](TfrmVerEdit& e) {
                shown = Find<QLineEdit>(e, "EVerNaam")->text();
                e.reject();
            });
            grid->setFocus();
            if (doubleClick) {
                // the row of club 789, the last one
                const QRect cell = grid->visualRect(grid->model()->index(3, 1));
                // The mouse goes to the viewport, which receives the clicks on cells. No Locate is
                // done here: the double click itself has to make its row the current one.
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            } else {
                // Enter has no position of its own, so the current record decides which club is
                // edited.
                dmBasis->QVER2->Locate("VerCode", TVer::StoredCode("456"));
                QTest::keyClick(grid, Qt::Key_Return);
            }
            f.reject();
        });
        ShowClubList();
        EXPECT_EQ(shown, doubleClick ? QString("Roosendaal SV") : QString("Kogel"));
    }
}

TEST_F(ClubWindows, CodeTypeAheadSearchesOneDigitLonger) {
    dmBasis->SQLVER2()->SetSort("VerCode", true);
    WhenModal<TVerMainForm>([](TVerMainForm& f) {
        TQXDBGrid* grid = f.Grid();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_1);
        // Six spaces and the digit make seven characters, one fewer than a stored code. As the
        // start of a code this matches two-digit codes such as "      12", which leaves room for
        // the next digit.
        EXPECT_EQ(grid->SearchText(), QString("      1"));
        f.reject();
    });
    ShowClubList();
}

TEST_F(ClubWindows, PickerTypesAheadAndChoosesWithEnter) {
    // Typing ahead searches the column that is sorted on, so the name has to be the sort field for
    // "kog" to find Kogel.
    dmBasis->SQLVER2()->SetSort("VerNaam", true);
    dmBasis->QVER2->Close();
    WhenModal<TfrmVerSearch>([](TfrmVerSearch& f) {
        QTableView* grid = f.Grid();
        grid->setFocus();
        QTest::keyClicks(grid, "kog");
        EXPECT_EQ(f.SearchText(), QString("kog"));
        EXPECT_EQ(Find<QLabel>(f, "StatusPanel0")->text(), QString("kog"));
        QTest::keyClick(grid, Qt::Key_Return);
    });
    QString code;
    EXPECT_TRUE(ChooseClub(code));
    // The caller gets the code without the padding it has in the table.
    EXPECT_EQ(code, QString("456"));
    // closing without a choice
    WhenModal<TfrmVerSearch>([](TfrmVerSearch& f) { f.reject(); });
    // A cancelled choice returns false and leaves the caller's variable as it was, here still 456
    // from the first choice.
    EXPECT_FALSE(ChooseClub(code));
    EXPECT_EQ(code, QString("456"));
    EXPECT_FALSE(dmBasis->QVER2->Active());
}

TEST_F(ClubWindows, PickerSortsOnAColumnTitleAndEditsFromItsPopUp) {
    dmBasis->SQLVER2()->SetSort("VerCode", true);
    // Reads the name in the first row of the shared query, and moves the current record there as a
    // side effect.
    auto firstName = [] {
        dmBasis->QVER2->First();
        return dmBasis->QVER2->FieldByName("VerNaam").AsString();
    };
    WhenModal<TfrmVerSearch>([&](TfrmVerSearch& f) {
        QTableView* grid = f.Grid();
        QHeaderView* header = grid->horizontalHeader();
        // The column is looked up by its title, so the test does not depend on the order of the
        // columns. The -1 makes the check below stop the script if there is no such title.
        int naam = -1;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()->headerData(c, Qt::Horizontal).toString() == "Naam") naam = c;
        ASSERT_GE(naam, 0);
        // A point just inside the title, in the coordinates of the header's viewport, which is
        // where the click is sent.
        const QPoint title(header->sectionViewportPosition(naam) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        EXPECT_EQ(firstName(), QString("De Roos"));
        // the same title again turns the order round ("onbekende vereniging"
        // sorts under o, whatever its case)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        // Descending by name puts Roosendaal SV first, followed by the default club, Kogel and De
        // Roos.
        EXPECT_EQ(firstName(), QString("Roosendaal SV"));

        // "Nieuw" from the pop-up: the new club is in the list at once
        const int rows = grid->model()->rowCount();
        WhenModal<TfrmVerEdit>([](TfrmVerEdit& e) {
            Type(e, "EVerCode", "777");
            Type(e, "EVerNaam", "Zeven");
            Click(e, "But_Opslaan");
        });
        f.findChild<QAction*>("miNieuw")->trigger();
        EXPECT_EQ(grid->model()->rowCount(), rows + 1);
        f.reject();
    });
    QString code;
    // Leaving the picker without a choice does not undo what was done from its pop-up: the new
    // club stays in VER2.
    EXPECT_FALSE(ChooseClub(code));
    EXPECT_EQ(Rows("SELECT VerNaam FROM VER2 WHERE VerCode = '     777'"), QStringList{"Zeven"});
}

TEST_F(ClubWindows, FreeTextSearchFindsAndContinues) {
    // The order of the codes fixes the order of the hits: De Roos (123) before Roosendaal SV
    // (789), with Kogel (456) in between.
    dmBasis->SQLVER2()->SetSort("VerCode", true);
    dmBasis->QVER2->Open();
    WhenModal<TSearchTextForm>([](TSearchTextForm& f) {
        Click(f, "btnSearch");   // start text "roos": place and name in any case
        EXPECT_EQ(f.Status(), QString("Tekst gevonden"));
        EXPECT_EQ(dmBasis->QVER2->FieldByName("VerNaam").AsString(), QString("De Roos"));
        // A second click with the same text goes on after the current hit instead of finding it
        // again.
        Click(f, "btnSearch");
        EXPECT_EQ(dmBasis->QVER2->FieldByName("VerNaam").AsString(), QString("Roosendaal SV"));
        Click(f, "btnSearch");
        EXPECT_EQ(f.Status(), QString("Tekst NIET gevonden"));
        // Kogel does exist, but lies before the current position; the search runs forwards and
        // does not start again at the top when the text changes.
        Type(f, "eSearchText", "KOGEL");
        Click(f, "btnSearch");
        // at the end nothing more is found; the list stays at its end
        EXPECT_EQ(f.Status(), QString("Tekst NIET gevonden"));
        f.reject();
    });
    // The record that is current when the search window opens is the one to return to, so it is
    // set to Kogel, a club that "roos" does not find.
    dmBasis->QVER2->Locate("VerCode", TVer::StoredCode("456"));
    SearchClubText("roos");
    EXPECT_EQ(dmBasis->QVER2->FieldByName("VerNaam").AsString(), QString("Kogel"));   // Annuleren: back

    WhenModal<TSearchTextForm>([](TSearchTextForm& f) {
        // "ede" matches the place Ede of club 456 and not its name, so the place is searched too.
        Type(f, "eSearchText", "ede");
        Click(f, "btnSearch");
        Click(f, "btnOk");
    });
    // Starts from the first record, so that ending on Kogel can only come from the hit and not
    // from the position left by the previous search.
    dmBasis->QVER2->First();
    SearchClubText(QString());
    EXPECT_EQ(dmBasis->QVER2->FieldByName("VerNaam").AsString(), QString("Kogel"));   // OK keeps the hit
}

} // namespace
