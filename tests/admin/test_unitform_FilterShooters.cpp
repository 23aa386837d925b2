// The shooter filter window on a real match: criteria built in the editor,
// the shooter list that follows, the filter files, the advanced memo.
#include "admin/unitform_FilterShooters.h"

#include "platform/rtl/ProgramFolder.h"
#include "tests/admin/AdminMatch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Drives the shooter filter window and its criterion editor over three stored shooters and judges
// a filter by the rows left in the shared query QNAW2. A handler registered with WhenModal acts as
// the user once ShowShooterFilter opens the window, and a second handler, nested in the first,
// does the same for the editor. Answers and file names for dialogs are queued before the action
// that asks for them. What the dialogs said is checked after the window has closed.
class FilterWindows : public AdminMatchTest {
protected:
    // Class H holds 1 and 3, discipline LGL holds 1 and 2, so either criterion alone leaves two
    // shooters and both together leave just 1. Shooter 2 alone gets an e-mail address, with an
    // apostrophe in it to test the quoting of values.
    void SetUp() override {
        AdminMatchTest::SetUp();
        AddShooter({"1", "LGL", "Jan", "Smit", "123", 0, 0, "H"});
        AddShooter({"2", "LGL", "Els", "Kok", "456", 0, 0, "A"});
        AddShooter({"3", "LGS", "Ben", "Bos", "123", 0, 0, "H"});
        // LicNr is stored with leading blanks, so the key has to be given in that padded form.
        dmBasis->ExecSQL("UPDATE SNaw SET EMail = :m WHERE LicNr = :l", {{"m", "o'neil@club.nl"}, {"l", "       2"}});
        dmBasis->SQLNAW2()->SetSort("LicNr", true);
    }
    // The licence numbers the shooter list shows.
    QStringList Shown() {
        // Walks the query the window itself refreshes, so this leaves its cursor at the end. The
        // order is that of the LicNr sort set in SetUp.
        QStringList lics;
        TQuery* q = dmBasis->QNAW2;
        for (q->First(); !q->Eof(); q->Next()) lics << q->FieldByName("LicNr").AsString().trimmed();
        return lics;
    }
    static void Click(QWidget& f, const char* name) { QTest::mouseClick(Find<QPushButton>(f, name), Qt::LeftButton); }
    // Uses keys, not setCurrentIndex, so that the combo box also emits the signals it reserves for
    // user action. Index 2, for example, is Home and then Down twice. A failed assert ends this
    // helper but not the test that called it.
    static void Pick(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
    }
    // Adds a criterion through the editor as a user would.
    static void AddCriterionByHand(TfrmFilterShooters& f, const QString& link, const QString& field, const QString& sign,
                                   const QString& value) {
        // Registered before btnAdd is clicked, since that click does not return while the editor
        // is open. The field is picked before the value is typed because the field decides which
        // characters the value accepts. The texts are captured by value.
        WhenModal<TfrmFilterShooterEdit>([=](TfrmFilterShooterEdit& e) {
            Pick(e.cbFilterType, link);
            Pick(e.cbFieldName, field);
            Pick(e.cbMatchSign, sign);
            e.eValue->setFocus();
            QTest::keyClicks(e.eValue, value);
            Click(e, "btnOk");
        });
        Click(f, "btnAdd");
    }
};

TEST_F(FilterWindows, CriteriaFromTheEditorFilterTheListAndGoThroughAFile) {
    const QString file = dir.File("klasse-h.zqf");
    WhenModal<TfrmFilterShooters>([&](TfrmFilterShooters& f) {
        EXPECT_EQ(Shown(), (QStringList{"1", "2", "3"}));
        AddCriterionByHand(f, "en", "Klasse persoonlijk", "gelijk aan", "H");
        // The first criterion has nothing before it to be linked to, so its "en" is not shown.
        EXPECT_EQ(f.lbFilteredItems->item(0)->text(), QString("Klasse persoonlijk gelijk aan H"));
        EXPECT_EQ(Shown(), (QStringList{"1", "3"}));
        AddCriterionByHand(f, "en", "Discipline", "ongelijk aan", "LGS");
        // Class H leaves 1 and 3, and "not LGS" then drops 3.
        EXPECT_EQ(Shown(), QStringList{"1"});
        dialogs.QueueFileName(file);
        f.findChild<QAction*>("miSaveFilter")->trigger();
        // deleting the criteria shows everyone again
        f.lbFilteredItems->setCurrentRow(0);
        Click(f, "btnDelete");
        // The second criterion has moved up to row 0 after the first was deleted.
        f.lbFilteredItems->setCurrentRow(0);
        Click(f, "btnDelete");
        EXPECT_EQ(f.lbFilteredItems->count(), 0);
        EXPECT_EQ(Shown(), (QStringList{"1", "2", "3"}));
        dialogs.QueueFileName(file);
        // Loaded into an empty list, so both criteria and the filtered rows can come from the file
        // alone.
        f.findChild<QAction*>("miLoadFilter")->trigger();
        EXPECT_EQ(f.lbFilteredItems->count(), 2);
        EXPECT_EQ(Shown(), QStringList{"1"});
        // "Filter aktief" off: everyone, whatever the criteria
        f.cbFilterActive->setFocus();
        QTest::keyClick(f.cbFilterActive, Qt::Key_Space);
        EXPECT_EQ(Shown(), (QStringList{"1", "2", "3"}));
        f.cbFilterActive->setFocus();
        QTest::keyClick(f.cbFilterActive, Qt::Key_Space);
        Click(f, "btnClose");
    });
    ShowShooterFilter();
    EXPECT_TRUE(QFileInfo::exists(file));
    // The test never names this file in a dialog: the window writes its criteria there by itself.
    EXPECT_TRUE(QFileInfo::exists(rtl::BesideProgramFile("default.zqf")));
    // the next time the window opens with the criteria of default.zqf, applied at once
    dmBasis->SQLNAW2()->SetFilterLines({});
    // The list is put back to unfiltered first, so that the single row seen below must be the work
    // of the reopened window.
    dmBasis->SQLNAW2()->Execute();
    WhenModal<TfrmFilterShooters>([this](TfrmFilterShooters& f) {
        EXPECT_EQ(f.lbFilteredItems->count(), 2);
        EXPECT_EQ(Shown(), QStringList{"1"});
        f.reject();
    });
    ShowShooterFilter();
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(FilterWindows, EditMovesTheCriterionAndQuotesAreValues) {
    WhenModal<TfrmFilterShooters>([this](TfrmFilterShooters& f) {
        AddCriterionByHand(f, "en", "E-mail adres", "gelijk aan", "o'neil@club.nl");
        AddCriterionByHand(f, "of", "Klasse persoonlijk", "gelijk aan", "X");
        // No shooter has class X, so the "of" adds nobody and shooter 2 comes from the e-mail
        // address alone. The apostrophe has to reach SQL as part of the value, or the statement
        // would break.
        EXPECT_EQ(Shown(), QStringList{"2"});
        // edit the first: it moves to the end of its table (here: another table)
        f.lbFilteredItems->setCurrentRow(0);
        // A handler for the editor, set while the handler of the filter window is still running;
        // it must be in place before btnEdit is clicked.
        WhenModal<TfrmFilterShooterEdit>([](TfrmFilterShooterEdit& e) {
            EXPECT_EQ(e.cbFieldName->currentText(), QString("E-mail adres"));
            EXPECT_EQ(e.eValue->text(), QString("o'neil@club.nl"));
            Pick(e.cbFieldName, "Serienummer");
            e.eValue->clear();
            QTest::keyClicks(e.eValue, "0x");   // digits only
            EXPECT_EQ(e.eValue->text(), QString("0"));
            Click(e, "btnOk");
        });
        Click(f, "btnEdit");
        // The class criterion is now first and loses its link word, while the edited one comes
        // second and shows "en".
        EXPECT_EQ(f.lbFilteredItems->item(0)->text(), QString("Klasse persoonlijk gelijk aan X"));
        EXPECT_EQ(f.lbFilteredItems->item(1)->text(), QString("en Serienummer gelijk aan 0"));
        // All three shooters have series 0, so it is class X, now joined by "en", that leaves
        // nobody.
        EXPECT_EQ(Shown(), QStringList());
        f.reject();
    });
    ShowShooterFilter();
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(FilterWindows, EmptyTextIsEmptyInTheListAndInASavedSqlFile) {
    // shooter 2 has an e-mail address; the others were stored with an empty one
    ASSERT_EQ(Rows("SELECT count(*) FROM SNaw WHERE EMail = ''"), QStringList{"2"});
    WhenModal<TfrmFilterShooters>([this](TfrmFilterShooters& f) {
        AddCriterionByHand(f, "en", "E-mail adres", "is leeg", "");
        // The text ends in a blank because the value after the sign is empty.
        EXPECT_EQ(f.lbFilteredItems->item(0)->text(), QString("E-mail adres is leeg "));
        EXPECT_EQ(Shown(), (QStringList{"1", "3"}));
        // the same filter through the memo and a .sql file
        Click(f, "btnAdvanced");
        Click(f, "btnMakeFilter");
        dialogs.QueueFileName(dir.File("leeg.sql"));
        f.findChild<QAction*>("miSaveSql")->trigger();
        // Cleared so that the statement applied below can only have come from the file.
        f.mmSQL->clear();
        dialogs.QueueFileName(dir.File("leeg.sql"));
        f.findChild<QAction*>("miLoadSql")->trigger();
        Click(f, "btnApplyFilter");
        EXPECT_EQ(Shown(), (QStringList{"1", "3"}));
        Click(f, "btnAdvanced");

        f.lbFilteredItems->setCurrentRow(0);
        WhenModal<TfrmFilterShooterEdit>([](TfrmFilterShooterEdit& e) {
            Pick(e.cbMatchSign, "is niet leeg");
            Click(e, "btnOk");
        });
        Click(f, "btnEdit");
        EXPECT_EQ(Shown(), QStringList{"2"});
        // a NULL written by another program is empty as well
        dmBasis->ExecSQL("UPDATE SNaw SET EMail = NULL WHERE LicNr = :l", {{"l", "       3"}});
        // The row was changed behind the window's back, so the query has to be run again by hand.
        f.ComposeAndApply();
        EXPECT_EQ(Shown(), QStringList{"2"});
        f.reject();
    });
    ShowShooterFilter();
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(FilterWindows, RefusedOrDamagedFilterFilesAreSaidAndApplyNothing) {
    // a default.zqf holding a criterion on an unknown field
    TQXFilterList bad;
    AddCriterion(bad, *FilterFieldByName("Klasse persoonlijk"), 0, 0, {varString, "H"});
    AddCriterion(bad, *FilterFieldByName("E-mail adres"), 0, 0, {varString, "x"});
    // The field name is altered after AddCriterion, which takes a known field, so the damage gets
    // into the file through the normal save.
    bad.AllItems()[1]->FieldName = "EMail = 'x' OR 1";
    const QString defaultFile = rtl::BesideProgramFile("default.zqf");
    SaveFilterFile(bad, defaultFile);
    // and a file with a birth date past the calendar
    TQXFilterList far;
    // A number far beyond any calendar date, so it cannot be turned into one when the file is
    // read.
    AddCriterion(far, *FilterFieldByName("Geboorte datum"), 0, 2, {varDate, 3.7e39});
    const QString farFile = dir.File("ver.zqf");
    SaveFilterFile(far, farFile);

    WhenModal<TfrmFilterShooters>([&](TfrmFilterShooters& f) {
        // the window opened all the same, without the file's criteria
        EXPECT_EQ(f.lbFilteredItems->count(), 0);
        EXPECT_EQ(Shown(), (QStringList{"1", "2", "3"}));
        AddCriterionByHand(f, "en", "Klasse persoonlijk", "gelijk aan", "A");
        EXPECT_EQ(Shown(), QStringList{"2"});
        dialogs.QueueFileName(farFile);
        dialogs.QueueAnswer(ModalResult::OK);
        // The load has to fail as a whole before the current criteria are touched; otherwise the
        // typed criterion would be lost.
        f.findChild<QAction*>("miLoadFilter")->trigger();
        // the criteria typed stay, and still filter
        ASSERT_EQ(f.lbFilteredItems->count(), 1);
        EXPECT_EQ(f.lbFilteredItems->item(0)->text(), QString("Klasse persoonlijk gelijk aan A"));
        EXPECT_EQ(Shown(), QStringList{"2"});
        f.reject();
    });
    // Queued out here because the message about default.zqf comes while the window is opening,
    // before the handler gets to run. That also makes it the first of the two messages.
    dialogs.QueueAnswer(ModalResult::OK);
    ShowShooterFilter();
    ASSERT_EQ(dialogs.MessageCount(), 2);
    // Lines are counted from 1, and the damaged criterion was the second one saved.
    EXPECT_TRUE(dialogs.Messages()[0].text.contains("\"" + defaultFile + "\" kan niet worden geladen: regel 2"))
        << dialogs.Messages()[0].text.toStdString();
    EXPECT_TRUE(dialogs.Messages()[1].text.contains("\"" + farFile + "\" kan niet worden geladen: regel 1"))
        << dialogs.Messages()[1].text.toStdString();
    EXPECT_TRUE(dialogs.Messages()[1].text.contains("Geboorte datum"));
}

TEST_F(FilterWindows, PreviousVersionDatesInASqlFileCompareAsDates) {
    dmBasis->ExecSQL("UPDATE SNaw SET GebDatum = '1985-06-01' WHERE LicNr = '       1'");
    dmBasis->ExecSQL("UPDATE SNaw SET GebDatum = '1992-01-01' WHERE LicNr = '       2'");
    dmBasis->ExecSQL("UPDATE SNaw SET GebDatum = '1990-02-28' WHERE LicNr = '       3'");
    QFile old(dir.File("oud.sql"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A full statement with CRLF line ends and a date in month/day/year form, quoted as plain
    // text.
    old.write("SELECT * FROM SDisciplines d \r\n JOIN SNaw n ON (n.LicNr = d.LicNr)\r\nWHERE\r\n"
              "(n.GebDatum < '03/01/1990')\r\n");
    old.close();
    WhenModal<TfrmFilterShooters>([this](TfrmFilterShooters& f) {
        Click(f, "btnAdvanced");
        dialogs.QueueFileName(dir.File("oud.sql"));
        f.findChild<QAction*>("miLoadSql")->trigger();
        Click(f, "btnApplyFilter");
        // Read as 1 March 1990 the date lets 1985-06-01 and 1990-02-28 through. Read as 3 January
        // it would drop shooter 3, and compared as text it would drop all of them, since "1" sorts
        // after "0".
        EXPECT_EQ(Shown(), (QStringList{"1", "3"}));
        f.reject();
    });
    ShowShooterFilter();
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(FilterWindows, AdvancedMemoOnlyReads) {
    WhenModal<TfrmFilterShooters>([this](TfrmFilterShooters& f) {
        AddCriterionByHand(f, "en", "Klasse persoonlijk", "gelijk aan", "A");
        // Kept to check that closing the advanced panel gives back exactly the width that opening
        // it added.
        const int narrow = f.width();
        Click(f, "btnAdvanced");
        EXPECT_TRUE(f.Advanced());
        EXPECT_EQ(f.width(), narrow + f.pnlAdvanced->width() + f.layout()->spacing());
        Click(f, "btnMakeFilter");
        EXPECT_TRUE(f.mmSQL->toPlainText().contains("(d.KlPers = 'A' )"));
        Click(f, "btnApplyFilter");
        EXPECT_EQ(Shown(), QStringList{"2"});
        // a statement that writes is refused; the list is shown unfiltered
        f.mmSQL->setPlainText("WHERE 1 = 1; DELETE FROM SNaw");
        dialogs.QueueAnswer(ModalResult::OK);
        Click(f, "btnApplyFilter");
        // The refusal drops the earlier filter too: the list goes from shooter 2 alone to all
        // three.
        EXPECT_EQ(Shown(), (QStringList{"1", "2", "3"}));
        // old syntax SQLite does not take: the list's own message, unfiltered
        f.mmSQL->setPlainText("WHERE n.GebDatum < '03/01/1990' AND d.KlPers = \"H");
        dialogs.QueueAnswer(ModalResult::OK);
        Click(f, "btnApplyFilter");
        EXPECT_EQ(Shown(), (QStringList{"1", "2", "3"}));
        // the .sql file keeps the memo
        f.mmSQL->setPlainText("WHERE d.KlPers = 'H'");
        dialogs.QueueFileName(dir.File("h.sql"));
        f.findChild<QAction*>("miSaveSql")->trigger();
        // Emptied so that the text compared below is what the file returned.
        f.mmSQL->clear();
        dialogs.QueueFileName(dir.File("h.sql"));
        f.findChild<QAction*>("miLoadSql")->trigger();
        EXPECT_EQ(f.mmSQL->toPlainText(), QString("WHERE d.KlPers = 'H'"));
        Click(f, "btnApplyFilter");
        EXPECT_EQ(Shown(), (QStringList{"1", "3"}));
        Click(f, "btnAdvanced");
        EXPECT_EQ(f.width(), narrow);
        f.reject();
    });
    ShowShooterFilter();
    ASSERT_EQ(dialogs.MessageCount(), 2);
    EXPECT_EQ(dialogs.Messages()[0].caption, QString(" FOUT "));
    EXPECT_TRUE(dialogs.Messages()[0].text.contains("niet wijzigen"));
    // The DELETE behind the semicolon must not have run.
    EXPECT_EQ(Rows("SELECT LicNr FROM SNaw").size(), 3);
}

} // namespace
