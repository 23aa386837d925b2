// The scoreboard: the geometry of a page for given sizes, the rows its owner
// allows, the alternation of score pages and commercials with their times,
// a forced step, the drawing into the back buffer (texts in their cells with
// their shadows, pictures in their places, text fitted to its cell), the
// refused percentages, and a failing event handler told once.
#include "monitor/unit_Scorebord.h"

#include "platform/rtl/Exceptions.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ScriptedDialogs.h"

#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(ScorebordGeometry, TheEdgeCasesOfAPage) {
    EXPECT_EQ(BandPixels(600, 7), 42);
    // header 7 and font 75 on 600 pixels: a box of 31 moved down 5
    const QRect box = BandTextBox(0, 1000, 600, 7, 75);
    EXPECT_EQ(box.top(), 5);
    EXPECT_EQ(box.height(), 31);
    EXPECT_EQ(box.width(), 1000);

    TScorebordBand header, footer;
    EXPECT_EQ(RowsHeight(600, header, footer), 600 - 42 - 42);
    footer.SetEnabled(false);
    EXPECT_EQ(RowsHeight(600, header, footer), 558);
    EXPECT_EQ(RowsHeight(0, header, footer), 1);   // never below one pixel

    // 516 pixels of rows in 16 rows: 32.25 each
    const TCellGeometry cell = CellGeometry(0, 42, 1000, 516, 16, 10, 70);
    EXPECT_EQ(cell.Rect, QRect(0, 42, 100, 32));
    EXPECT_EQ(cell.FontHeight, 22);

    const QSize board(200, 100), picture(20, 10);
    using P = TPicturePosition;
    EXPECT_EQ(PicturePlace(P::ppUpperLeft, picture, board).topLeft(), QPoint(0, 0));
    EXPECT_EQ(PicturePlace(P::ppUpperRight, picture, board).topLeft(), QPoint(180, 0));
    EXPECT_EQ(PicturePlace(P::ppLowerRight, picture, board).topLeft(), QPoint(180, 90));
    EXPECT_EQ(PicturePlace(P::ppLowerLeft, picture, board).topLeft(), QPoint(0, 90));
    EXPECT_EQ(PicturePlace(P::ppCenter, picture, QSize(201, 101)).topLeft(), QPoint(90, 45));
    EXPECT_EQ(PicturePlace(P::ppStretched, picture, board), QRect(0, 0, 200, 100));
}

TEST(ScorebordGeometry, FittedTextShrinksButNeverBelowTwo) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(40);
    const QString text = QStringLiteral("Bakker-Claassen, Anna Maria");
    const int fitted = FitTextHeight(font, text, 100);
    EXPECT_LT(fitted, 40);
    font.setPixelSize(fitted);
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), 100);
    font.setPixelSize(40);
    EXPECT_EQ(FitTextHeight(font, text, 0), 2);
    EXPECT_EQ(FitTextHeight(font, text, -5), 2);
    EXPECT_EQ(FitTextHeight(font, QStringLiteral("1"), 500), 40);   // room enough: unchanged
}

class ScorebordTest : public ::testing::Test {
protected:
    void SetUp() override {
        board.resize(1000, 600);
        board.SetMaxRows(16);
        board.Background().SetDelay(2000);
        board.SetRowDelay(100);
        for (int c = 0; c < 3; ++c) board.Columns().Add();
        board.OnGetColumnText = [](int col, int row, QString& text) {
            text = QStringLiteral("r%1c%2").arg(row).arg(col);
        };
    }
    // One tick of the board's timer after `ms` milliseconds.
    void TickAfter(qint64 ms) {
        clock.Advance(ms);
        board.TimerTick();
    }
    const TScorebordItem* Cell(int row, int col) const {
        for (const TScorebordItem& item : board.Items())
            if (item.Kind == TScorebordItemKind::Cell && item.Row == row && item.Col == col) return &item;
        return nullptr;
    }

    FakeClock clock;
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
    TScorebord board;
};

TEST_F(ScorebordTest, APageLaysOutTheRowsItsOwnerAllows) {
    board.SetActive(true);
    TickAfter(0);
    // header, 16 rows of 3 cells, footer
    ASSERT_EQ(board.Items().size(), 1u + 16 * 3 + 1);
    EXPECT_EQ(board.LastRow(), 16);
    const TScorebordItem& header = board.Items().front();
    EXPECT_EQ(header.Kind, TScorebordItemKind::Header);
    EXPECT_EQ(header.Rect, QRect(0, 5, 1000, 31));
    const TScorebordItem* cell = Cell(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Text, "r2c1");
    EXPECT_EQ(cell->Rect, QRect(100, 42 + 32, 100, 32));
    EXPECT_EQ(cell->Font.Height, 22);
    EXPECT_EQ(board.Items().back().Kind, TScorebordItemKind::Footer);
    EXPECT_EQ(board.Items().back().Top(), 600 - 42 + 5);
    EXPECT_EQ(board.NextStepAt(), clock.Ticks() + 2000 + 16 * 100);

    // a row the owner refuses ends the page; its end still comes
    QList<int> ended;
    board.OnRowBegin = [](int row, bool& more) { more = row < 4; };
    board.OnRowEnd = [&ended](int row, bool&) { ended << row; };
    board.NextPage();
    TickAfter(10);
    EXPECT_EQ(board.LastRow(), 4);
    EXPECT_EQ(ended, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(Cell(4, 0), nullptr);
    EXPECT_NE(Cell(3, 0), nullptr);
    EXPECT_EQ(board.NextStepAt(), clock.Ticks() + 2000 + 4 * 100);

    // a taller cell set by the owner pushes the next row down
    board.OnRowBegin = {};
    board.OnDrawItem = [](int col, int row, TScorebordItem& item) {
        if (row == 1 && col == 0) item.SetHeight(50);
    };
    board.NextPage();
    TickAfter(10);
    EXPECT_EQ(Cell(2, 0)->Top(), 42 + 50);
}

TEST_F(ScorebordTest, ChangesBetweenBeginAndEndUpdateLayThePageOutOnce) {
    int layouts = 0;
    board.OnBeforeRender = [&layouts] { ++layouts; };
    board.SetActive(true);
    board.Background().SetColor(0x123456);   // every change lays the page out again ...
    EXPECT_EQ(layouts, 1);
    board.BeginUpdate();                     // ... but not while the owner changes several
    board.Background().SetColor(0x654321);
    board.Columns()[0].SetWidth(20);
    board.SetMaxRows(10);
    EXPECT_EQ(layouts, 1);
    board.EndUpdate();
    EXPECT_EQ(layouts, 2);
    board.BeginUpdate();
    board.EndUpdate();                       // nothing changed: no layout
    EXPECT_EQ(layouts, 2);
}

TEST_F(ScorebordTest, MaxRowsOutsideItsRangeIsIgnored) {
    for (int refused : {0, 1001, -3}) {
        board.SetMaxRows(refused);
        EXPECT_EQ(board.MaxRows(), 16) << refused;
    }
    board.SetMaxRows(1000);
    EXPECT_EQ(board.MaxRows(), 1000);
}

TEST_F(ScorebordTest, ScorePagesAndCommercialsAlternateWithTheirTimes) {
    TScorebordBackground& first = board.Commercials().Add();
    first.SetDelay(3000);
    TScorebordBackground& second = board.Commercials().Add();
    second.SetDelay(4000);
    board.SetActive(true);
    struct Page {
        TScorebordDisplayMode mode;
        int commercial;
        qint64 time;
    };
    using M = TScorebordDisplayMode;
    const Page expected[] = {{M::dmScores, 0, 3600}, {M::dmCommercial, 1, 3000}, {M::dmScores, 2, 3600},
                             {M::dmCommercial, 2, 4000}, {M::dmScores, 3, 3600}, {M::dmCommercial, 1, 3000}};
    qint64 wait = 0;
    for (const Page& page : expected) {
        // nothing happens before the page is due
        if (wait > 0) {
            TickAfter(wait - 10);
            EXPECT_EQ(board.NextStepAt() - clock.Ticks(), 10);
        }
        TickAfter(wait > 0 ? 10 : 0);
        EXPECT_EQ(board.DisplayMode(), page.mode);
        EXPECT_EQ(board.Commercial(), page.commercial);
        EXPECT_EQ(board.NextStepAt() - clock.Ticks(), page.time);
        wait = page.time;
    }
    // Space during a score page: the commercial at the next tick
    TickAfter(3000);
    ASSERT_EQ(board.DisplayMode(), M::dmScores);
    board.NextPage();
    TickAfter(10);
    EXPECT_EQ(board.DisplayMode(), M::dmCommercial);
    // an inactive board steps nothing
    board.SetActive(false);
    board.NextPage();
    TickAfter(10000);
    EXPECT_EQ(board.DisplayMode(), M::dmCommercial);
}

TEST_F(ScorebordTest, TheBufferShowsTextsWithShadowsAndPicturesInTheirPlaces) {
    board.Columns().Clear();
    TScorebordColumn& column = board.Columns().Add();
    column.SetWidth(50);
    TScorebordFont font;
    font.Color = 0x00FFFF;   // yellow
    column.SetFont(font);
    TScorebordColumn& empty = board.Columns().Add();
    empty.SetWidth(1);
    board.SetMaxRows(2);
    board.Header().SetEnabled(false);
    board.Footer().SetEnabled(false);
    board.Background().SetColor(0x600000);   // dark blue
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    board.Background().SetPicture(picture);
    board.Background().SetPicturePos(TPicturePosition::ppLowerRight);
    board.OnGetColumnText = [](int col, int, QString& text) { text = col == 0 ? QStringLiteral("8888") : QString(); };
    board.OnDrawItem = [](int col, int, TScorebordItem& item) {
        if (col == 1) {
            item.Text = QStringLiteral("never drawn");
            item.SetWidth(0);
        }
    };
    board.SetActive(true);
    TickAfter(0);
    const QImage& image = board.Buffer();
    ASSERT_EQ(image.size(), QSize(1000, 600));
    EXPECT_EQ(image.pixelColor(5, 5), ColorToQColor(0x600000));
    EXPECT_EQ(image.pixelColor(990, 595), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(979, 595), ColorToQColor(0x600000));

    // the text of row 1 in yellow with its black shadow right and below
    int yellow = 0, black = 0, other = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 1000; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(Qt::yellow)) {
                ++yellow;
                if (x >= 500) ++other;   // never beyond its cell
            } else if (c.red() < 40 && c.green() < 40 && c.blue() < 40) {   // the shadow, not the background
                ++black;
                if (x >= 501) ++other;
            }
        }
    EXPECT_GT(yellow, 100);
    EXPECT_GT(black, 20);
    EXPECT_EQ(other, 0);
    const TScorebordItem& first = board.Items()[0];
    EXPECT_EQ(first.Rect, QRect(0, 0, 500, 300));
    EXPECT_EQ(first.Font.Height, 210);
}

TEST_F(ScorebordTest, PercentagesOutsideOneToAHundredAreRefusedWithAWarning) {
    TScorebordColumn& column = board.Columns()[0];
    dialogs.QueueAnswer(ModalResult::OK);
    column.SetWidth(0);
    EXPECT_EQ(column.Width(), 10);
    dialogs.QueueAnswer(ModalResult::OK);
    column.SetHeight(101);
    EXPECT_EQ(column.Height(), 70);
    dialogs.QueueAnswer(ModalResult::OK);
    board.Header().SetHeight(0.5);
    EXPECT_EQ(board.Header().Height(), 7);
    ASSERT_EQ(dialogs.MessageCount(), 3);
    EXPECT_EQ(dialogs.Texts()[0], "Value must be between 1 and 100 !");
    EXPECT_EQ(dialogs.Texts()[2], "Value must be between 1 and 100 (percent %) !");
    EXPECT_EQ(dialogs.Messages()[0].caption, "Warning");
    column.SetWidth(100);
    EXPECT_EQ(column.Width(), 100);
    EXPECT_TRUE(column.Modified());

    // copies: a band keeps its own heights, a column takes everything
    TScorebordBand other;
    other.SetHeight(20);
    other.SetCaption("kop");
    board.Header().Assign(other);
    EXPECT_EQ(board.Header().Height(), 7);
    EXPECT_EQ(board.Header().Caption(), "kop");
    TScorebordColumn copy;
    copy.Assign(column);
    EXPECT_EQ(copy.Width(), 100);
    TShadowOptions shadow;
    EXPECT_EQ(shadow.Offsets(), (std::vector<QPoint>{{1, 0}, {1, 1}, {0, 1}}));
}

TEST_F(ScorebordTest, AFailingHandlerIsToldOnceAndTheBoardWaitsBeforeTryingAgain) {
    int calls = 0;
    board.OnGetColumnText = [&calls](int, int, QString&) {
        ++calls;
        throw Exception(QStringLiteral("de database is bezet"));
    };
    board.SetActive(true);
    dialogs.QueueAnswer(ModalResult::OK);
    TickAfter(0);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(dialogs.MessageCount(), 1);
    EXPECT_EQ(dialogs.Texts()[0], "de database is bezet");
    // no step at the next ticks: it waits a page
    TickAfter(10);
    TickAfter(10);
    EXPECT_EQ(calls, 1);
    TickAfter(2000);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dialogs.MessageCount(), 1);   // the same failure is not told again
    // once it works again the board steps as before
    board.OnGetColumnText = {};
    TickAfter(2000);
    EXPECT_EQ(board.LastRow(), 16);
}

} // namespace
