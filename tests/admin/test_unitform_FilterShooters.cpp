// The shooter filter window on a real match: criteria built in the editor,
// the shooter list that follows, the filter files, the advanced memo.
#include "admin/unitform_FilterShooters.h"

#include "platform/rtl/ProgramFolder.h"
#include "tests/admin/AdminMatch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class FilterWindows : public AdminMatchTest {
protected:
    void SetUp() override {
        AdminMatchTest::SetUp();
        AddShooter({"1", "LGL", "Jan", "Smit", "123", 0, 0, "H"});
        AddShooter({"2", "LGL", "Els", "Kok", "456", 0, 0, "A"});
        AddShooter({"3", "LGS", "Ben", "Bos", "123", 0, 0, "H"});
        dmBasis->ExecSQL("UPDATE SNaw SET EMail = :m WHERE LicNr = :l", {{"m", "o'neil@club.nl"}, {"l", "       2"}});
        dmBasis->SQLNAW2()->SetSort("LicNr", true);
    }
    // The licence numbers the shooter list shows.
    QStringList Shown() {
        QStringList lics;
        TQuery* q = dmBasis->QNAW2;
        for (q->First(); !q->Eof(); q->Next()) lics << q->FieldByName("LicNr").AsString().trimmed();
        return lics;
    }
    static void Click(QWidget& f, const char* name) { QTest::mouseClick(Find<QPushButton>(f, name), Qt::LeftButton); }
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
        EXPECT_EQ(f.lbFilteredItems->item(0)->text(), QString("Klasse persoonlijk gelijk aan H"));
        EXPECT_EQ(Shown(), (QStringList{"1", "3"}));
        AddCriterionByHand(f, "en", "Discipline", "ongelijk aan", "LGS");
        EXPECT_EQ(Shown(), QStringList{"1"});
        dialogs.QueueFileName(file);
        f.findChild<QAction*>("miSaveFilter")->trigger();
        // deleting the criteria shows everyone again
        f.lbFilteredItems->setCurrentRow(0);
        Click(f, "btnDelete");
        f.lbFilteredItems->setCurrentRow(0);
        Click(f, "btnDelete");
        EXPECT_EQ(f.lbFilteredItems->count(), 0);
        EXPECT_EQ(Shown(), (QStringList{"1", "2", "3"}));
        dialogs.QueueFileName(file);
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
    EXPECT_TRUE(QFileInfo::exists(rtl::BesideProgramFile("default.zqf")));
    // the next time the window opens with the criteria of default.zqf, applied at once
    dmBasis->SQLNAW2()->SetFilterLines({});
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
        EXPECT_EQ(Shown(), QStringList{"2"});
        // edit the first: it moves to the end of its table (here: another table)
        f.lbFilteredItems->setCurrentRow(0);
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
        EXPECT_EQ(f.lbFilteredItems->item(0)->text(), QString("Klasse persoonlijk gelijk aan X"));
        EXPECT_EQ(f.lbFilteredItems->item(1)->text(), QString("en Serienummer gelijk aan 0"));
        EXPECT_EQ(Shown(), QStringList());
        f.reject();
    });
    ShowShooterFilter();
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(FilterWindows, AdvancedMemoOnlyReads) {
    WhenModal<TfrmFilterShooters>([this](TfrmFilterShooters& f) {
        AddCriterionByHand(f, "en", "Klasse persoonlijk", "gelijk aan", "A");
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
    EXPECT_EQ(Rows("SELECT LicNr FROM SNaw").size(), 3);
}

} // namespace
