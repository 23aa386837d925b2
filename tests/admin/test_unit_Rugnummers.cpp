// Start numbers over a match, the window's enabling and start-field check,
// and the about box.
#include "admin/unit_Rugnummers.h"
#include "admin/unitform_MakeRugnummers.h"

#include "tests/admin/AdminMatch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Checks start numbering by a direct call on a list of rows and through its modal window, driven
// by mouse and keys. A window test registers its WhenModal handler first and then calls
// MakeRugnummers, because that call does not return until the handler has closed the window. The
// outcome is read back from SDisciplines, so it is the stored number that counts. The splicing of
// the ORDER BY clause and the about box are checked without a match.
TEST(Rugnummers, OrderByIsSpliced) {
    struct Case {
        QStringList in;
        QString out;
    };
    // The first case replaces a lower-case clause on a line of its own; its two leading blanks
    // stay, which with the blank before the new clause makes three. The second has no clause, so
    // one is appended to the last line.
    const Case cases[] = {
        {{"SELECT * FROM SDisciplines d", "  order by \"Naam\" ASC, \"LicNr\""},
         "SELECT * FROM SDisciplines d\n   ORDER BY d.SERIENR, d.BAANNR"},
        {{"SELECT * FROM x"}, "SELECT * FROM x ORDER BY d.SERIENR, d.BAANNR"},
    };
    for (const Case& c : cases) EXPECT_EQ(OrderBySerieAndLane(c.in).join("\n"), c.out);
}

class RugnummerWindow : public AdminMatchTest {
protected:
    // Name order (2, 3, 1), series order (3, 2, 1) and licence order all differ, so numbers handed
    // out in the wrong order show up.
    void SetUp() override {
        AdminMatchTest::SetUp();
        AddShooter({"1", "LGL", "Jan", "Zwart", "0", 3, 12});
        AddShooter({"2", "LGL", "Els", "Appel", "0", 2, 5});
        AddShooter({"3", "LGL", "Ben", "Mol", "0", 0, 0});
        dmBasis->SQLNAW2()->SetSort("AchterNaam", true);   // Appel, Mol, Zwart
    }
    QStringList Numbers() { return Rows("SELECT trim(LicNr), RugNr FROM SDisciplines ORDER BY LicNr"); }
    // Empty text sends no keys and just leaves the old contents selected.
    static void Type(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST_F(RugnummerWindow, NumbersFromSeriesAndLane) {
    WhenModal<TfrmMakeRugnummers>([](TfrmMakeRugnummers& f) {
        EXPECT_TRUE(f.eStartNumber->isEnabled());
        QTest::mouseClick(f.cbNumbersBySerieAndLane, Qt::LeftButton);
        EXPECT_FALSE(f.eStartNumber->isEnabled());
        EXPECT_FALSE(f.lblIncNumber->isEnabled());
        QTest::mouseClick(f.btnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(MakeRugnummers(dmBasis->QNAW2));
    // Series times 100 plus lane: 3 and 12 give 312, 2 and 5 give 205. The shooter with neither
    // gets 0.
    EXPECT_EQ(Numbers(), (QStringList{"1|312", "2|205", "3|0"}));
}

TEST_F(RugnummerWindow, CountingInListOrderOrSeriesThenLane) {
    WhenModal<TfrmMakeRugnummers>([](TfrmMakeRugnummers& f) {
        Type(f.eStartNumber, "101");
        Type(f.eIncNumber, "2");
        QTest::mouseClick(f.btnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(MakeRugnummers(dmBasis->QNAW2));
    EXPECT_EQ(Numbers(), (QStringList{"1|105", "2|101", "3|103"}));   // Appel, Mol, Zwart

    WhenModal<TfrmMakeRugnummers>([](TfrmMakeRugnummers& f) {
        QTest::mouseClick(f.rbOrderBySerieAndLane, Qt::LeftButton);
        QTest::mouseClick(f.btnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(MakeRugnummers(dmBasis->QNAW2));
    EXPECT_EQ(Numbers(), (QStringList{"1|3", "2|2", "3|1"}));   // series 0, 2, 3
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(RugnummerWindow, OnlyTheShownRowsAndNoNumberForMissingShooters) {
    // the list filtered to two shooters, the middle row naming no shooter
    const QStringList sql{"SELECT '2' AS LicNr, 'LGL' AS Discipline UNION ALL",
                          "SELECT '99', 'LGL' UNION ALL SELECT '1', 'LGL'"};
    TRugnummerOptions options;
    options.StartNumber = 7;
    QList<int> progress;
    // Row 99 matches no shooter and uses up no number: 2 gets 7 and 1 gets 8. It still counts as a
    // row for the progress.
    EXPECT_EQ(NumberShooters(*dmBasis->Database1, sql, {}, options, [&progress](int row, int) { progress << row; }),
              2);
    EXPECT_EQ(Numbers(), (QStringList{"1|8", "2|7", "3|0"}));
    EXPECT_EQ(progress, (QList<int>{1, 2, 3}));
}

TEST_F(RugnummerWindow, EmptyStartNumberIsRefusedOnLeaving) {
    WhenModal<TfrmMakeRugnummers>([this](TfrmMakeRugnummers& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        Type(f.eStartNumber, "");
        f.eStartNumber->clear();
        // Queued before the Tab, because the message opens while the field is being left.
        dialogs.QueueAnswer(ModalResult::OK);
        QTest::keyClick(f.eStartNumber, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f.eStartNumber);
        QTest::mouseClick(f.btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(MakeRugnummers(dmBasis->QNAW2));
    EXPECT_EQ(dialogs.Texts(), QStringList{"Getal mag niet 0 of leeg zijn !"});
    EXPECT_EQ(Numbers(), (QStringList{"1|0", "2|0", "3|0"}));
}

TEST(InfoForm, ShowsTheProgramNameAndVersion) {
    TInfoForm form;
    EXPECT_EQ(form.windowTitle(), QString("Informatie"));
    EXPECT_EQ(form.stProgramName->text(), QString("Zequorix v2.3h"));
    EXPECT_EQ(form.findChild<QLabel*>("stProgramName"), form.stProgramName);
}

} // namespace
