// The match list: the scan of a base folder, the list's order and equality,
// and the window opening a match as the current one through the caller's
// callbacks (or through the data module itself when there are none).
#include "MatchFolders.h"

#include "gui/match/unitform_Matches.h"
#include "platform/rtl/DateTime.h"
#include "tests/support/GuiHelpers.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QStandardItemModel>
#include <QTreeView>


namespace {

// The titles come back in list order, so one comparison with a string list checks both which
// matches are there and how they are sorted.
QStringList Titles(const TMatchList& list) {
    QStringList titles;
    for (int i = 0; i < list.Count(); ++i) titles << list.Items(i)->Titel();
    return titles;
}

// The row's rectangle is in viewport coordinates, so both events go to the viewport and not to the
// view itself. The ASSERT leaves only this helper; the calling test runs on after it.
void DoubleClickRow(TfrmMatches& form, int row) {
    auto* view = form.findChild<QTreeView*>("lvMatchesReport");
    ASSERT_NE(view, nullptr);
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// Gives the index in the shown list, which the tests use as the view's row too. The first match
// with the title wins, and -1 means none has it.
int RowOf(TfrmMatches& form, const QString& title) {
    for (int i = 0; i < form.ShownList().Count(); ++i)
        if (form.ShownList().Items(i)->Titel() == title) return i;
    return -1;
}

} // namespace

// Adds nothing to the fixture; it only gives the tests of the list a suite name of their own.
class MatchListTest : public MatchFoldersTest {};

TEST_F(MatchListTest, ScanListsTheBaseFolderAndItsDirectSubFoldersOnly) {
    MakeMatch("Beker", "Bekerwedstrijd 2024");
    MakeMatch("Clubkampioen", "Clubkampioenschap");
    // a match file directly in the base folder counts as well
    QDir().mkpath(base + "/Config");
    TWedstrijd own;
    own.SetTitel("In de basis");
    ASSERT_TRUE(own.SaveToFile(base + "/Config/default.zqc"));
    // deeper folders are not searched; a file that is no match file is skipped
    QDir().mkpath(base + "/Beker/Backup/Oud/Config");
    // A valid match file, so only its depth can keep it out: its match folder Beker/Backup/Oud
    // lies three levels below the base, where the scan goes one level down.
    TWedstrijd deep;
    deep.SetTitel("Te diep");
    ASSERT_TRUE(deep.SaveToFile(base + "/Beker/Backup/Oud/Config/default.zqc"));
    // It has the right extension and lies in a real Config folder, so it can be skipped only for
    // its content.
    QFile junk(base + "/Clubkampioen/Config/kapot.zqc");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("geen wedstrijd");
    junk.close();

    TMatchList list;
    ScanMatches(base, list);
    // Sorted first, so that the comparison does not depend on the order in which the folders were
    // read.
    list.Sort(TMatchSortKey::Titel);
    EXPECT_EQ(Titles(list), (QStringList{"Bekerwedstrijd 2024", "Clubkampioenschap", "In de basis"}));
    EXPECT_EQ(list.Items(0)->FileName(), base + "/Beker/Config/default.zqc");
    EXPECT_NEAR(list.Items(0)->FileDate(), rtl::QDateTimeToDateTime(QFileInfo(list.Items(0)->FileName()).lastModified()),
                1e-9);

    // The list still holds the three matches of the first scan. A count of 0 therefore shows that
    // a scan replaces the old items, and that a missing folder gives an empty list and no error.
    ScanMatches(base + "/bestaat-niet", list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(MatchListTest, SortKeysAndEquality) {
    TMatchList list;
    struct Row {
        const char* file;
        double date;
        const char* title;
    };
    for (const Row& r : {Row{"/m/b.zqc", 100, "beta"}, Row{"/m/A.zqc", 300, "Gamma"}, Row{"/m/c.zqc", 200, "alfa"}}) {
        TMatchItem* item = list.Add();
        item->SetFileName(r.file);
        item->SetFileDate(r.date);
        item->SetTitel(r.title);
    }
    // Case is ignored here: by character code the capital of "Gamma" would put it before "alfa".
    list.Sort(TMatchSortKey::Titel);
    EXPECT_EQ(Titles(list), (QStringList{"alfa", "beta", "Gamma"}));
    list.Sort(TMatchSortKey::Date);   // newest first
    EXPECT_EQ(Titles(list), (QStringList{"Gamma", "alfa", "beta"}));
    // The paths run A, b, c, which gives the titles Gamma, beta, alfa. The copy below is made in
    // this order, so its item 1 is "beta" and its item 2 is "alfa" with date 200.
    list.Sort(TMatchSortKey::FileName);
    EXPECT_EQ(Titles(list), (QStringList{"Gamma", "beta", "alfa"}));

    TMatchList copy;
    copy.Assign(list);
    EXPECT_TRUE(copy.Equals(list));
    copy.Items(1)->SetTitel("Beta");   // case counts
    EXPECT_FALSE(copy.Equals(list));
    // Each change is undone before the next one, so every comparison fails on a single difference:
    // the title, then the date, then the number of items.
    copy.Items(1)->SetTitel("beta");
    copy.Items(2)->SetFileDate(200.5);
    EXPECT_FALSE(copy.Equals(list));
    copy.Items(2)->SetFileDate(200);
    copy.Add();
    EXPECT_FALSE(copy.Equals(list));
}

TEST_F(MatchListTest, OpenByDoubleClickRunsTheCallbacksAndClosesTheList) {
    MakeMatch("Beker", "Bekerwedstrijd", true);
    const QString file = MakeMatch("Liga", "Liga najaar", true);
    QStringList calls;
    // Set up before ShowMatches is called, because the script acts on the window which that call
    // shows.
    gui_test::ModalScript<TfrmMatches> list([&](TfrmMatches& form) {
        form.SetBaseDirectory(base);
        const int row = RowOf(form, "Liga najaar");
        ASSERT_GE(row, 0);
        DoubleClickRow(form, row);
        // When the double click did not close the window, it is rejected here, so that the test
        // fails and does not wait in the window for good.
        if (form.isVisible()) {
            ADD_FAILURE() << "the list stayed open";
            form.reject();
        }
    });
    // The first callback still sees the old current match, which has no title, and the second one
    // sees the match just opened. Opening the database is left to the second callback, so IsOpen
    // below depends on it having run.
    ShowMatches(
        0, [&] { calls << "before:" + CurrentMatch().Titel(); },
        [&] {
            calls << "after:" + CurrentMatch().Titel();
            HandMatchToDataModule(CurrentMatch());
            dmBasis->OpenDatabase();
        });
    EXPECT_EQ(calls, (QStringList{"before:", "after:Liga najaar"}));
    EXPECT_EQ(CurrentMatch().FileName(), file);
    EXPECT_TRUE(dmBasis->IsOpen());
    EXPECT_EQ(QDir(dmBasis->DataDirectory()).absolutePath(), QDir(base + "/Liga/Data").absolutePath());
}

TEST_F(MatchListTest, OpenWithoutCallbacksOpensTheDataModuleItself) {
    const QString file = MakeMatch("Beker", "Bekerwedstrijd", true);
    // A results file with a title of its own next to the match file, to show below that opening
    // the match loads its results into the global object as well.
    TUitslagen results;
    results.SetTitel("Uitslag beker");
    ASSERT_TRUE(results.SaveToFile(base + "/Beker/Config/default.zqr"));

    // No callbacks are given to this window, so the data module can be open afterwards only if the
    // window did that itself.
    TfrmMatches form;
    form.SetMode(3);
    form.show();
    form.SetBaseDirectory(base);
    ASSERT_EQ(form.ShownList().Count(), 1);
    DoubleClickRow(form, 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(CurrentMatch().FileName(), file);
    EXPECT_EQ(GlobalUitslagen()->Titel(), "Uitslag beker");
    EXPECT_TRUE(dmBasis->IsOpen());
    EXPECT_EQ(QDir(dmBasis->DataDirectory()).absolutePath(), QDir(base + "/Beker/Data").absolutePath());
    EXPECT_EQ(form.findChild<QLabel*>("pnlActiveMatch")->text(),
              "Bekerwedstrijd  [" + QDir::toNativeSeparators(file) + "]");
}

TEST_F(MatchListTest, RefreshKeepsTheSelectionUntilTheFolderChanges) {
    MakeMatch("Beker", "Bekerwedstrijd");
    MakeMatch("Liga", "Liga najaar");
    TfrmMatches form;
    form.show();
    form.SetBaseDirectory(base);
    auto* view = form.findChild<QTreeView*>("lvMatchesReport");
    // The list starts out sorted by title, so row 1 is "Liga najaar".
    view->setCurrentIndex(view->model()->index(1, 0));
    ASSERT_EQ(form.SelectedItem()->Titel(), "Liga najaar");
    auto* model = qobject_cast<QStandardItemModel*>(view->model());
    auto* firstRow = model->item(0);   // refilling the view would free it

    form.RefreshList();
    // The same item pointer means that the rows were left alone, since nothing in the folder had
    // changed.
    EXPECT_EQ(model->item(0), firstRow);
    EXPECT_EQ(form.SelectedItem()->Titel(), "Liga najaar");

    // "Ankerwedstrijd" sorts first and pushes "Liga najaar" from row 1 to row 2. The selection has
    // to follow the match and not the row number.
    MakeMatch("Anker", "Ankerwedstrijd");
    form.RefreshList();
    EXPECT_EQ(form.ShownList().Count(), 3);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), "Ankerwedstrijd");
    ASSERT_NE(form.SelectedItem(), nullptr);
    EXPECT_EQ(form.SelectedItem()->Titel(), "Liga najaar");
}

TEST_F(MatchListTest, ColumnClicksSortTheShownList) {
    MakeMatch("Beker", "Bekerwedstrijd");
    // Title and folder are chosen to sort in opposite ways: Bekerwedstrijd is first by title,
    // while the folder Anker is first by file name.
    MakeMatch("Anker", "Zomeravond");
    TfrmMatches form;
    form.show();
    form.SetBaseDirectory(base);
    auto* view = form.findChild<QTreeView*>("lvMatchesReport");
    auto firstTitle = [&] { return view->model()->index(0, 0).data().toString(); };
    EXPECT_EQ(firstTitle(), "Bekerwedstrijd");
    // A point just inside the second header section, the one that sorts by file name.
    const QPoint nameHeader(view->header()->sectionViewportPosition(1) + 5, 5);
    QTest::mouseClick(view->header()->viewport(), Qt::LeftButton, {}, nameHeader);
    EXPECT_EQ(form.SortKey(), TMatchSortKey::FileName);
    EXPECT_EQ(firstTitle(), "Zomeravond");   // .../Anker/... comes first
    // Taken after the sort, because row 0 of the view and item 0 of the list have to be the same
    // match.
    const QDateTime written = QFileInfo(form.ShownList().Items(0)->FileName()).lastModified();
    EXPECT_EQ(view->model()->index(0, 2).data().toString(), written.toString("dd-MM-yyyy HH:mm:ss"));
}
