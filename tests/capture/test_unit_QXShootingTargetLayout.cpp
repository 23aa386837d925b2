// The target window: its zoom and square rules without a screen, and the
// window itself offscreen (zoom buttons and digit keys, squaring on resize,
// the last hit's colour, a tool window of its host, the value Showing kept
// in the registry).
#include "capture/unit_QXShootingTargetLayout.h"
#include "capture/unitform_QXShootingTargetLayout.h"

#include "core/model/unit_QXShootingShots.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "tests/support/GuiHelpers.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"

#include <QDialog>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

using namespace targetlayout;

struct Card {
    std::array<TShotItem, 60> items{};
    TShotArray Pointers() {
        TShotArray p{};
        for (size_t i = 0; i < p.size(); ++i) p[i] = &items[i];
        return p;
    }
    void Set(int nr, int value, int x = TShotItem::NoOffset, int y = TShotItem::NoOffset) {
        items[size_t(nr - 1)].SetShot(value);
        items[size_t(nr - 1)].SetXOffset(x);
        items[size_t(nr - 1)].SetYOffset(y);
    }
};

TEST(TargetLayoutRules, AutomaticZoomShowsTheLowestHit) {
    Card c;
    EXPECT_EQ(AutoZoomFor(c.Pointers()), 7);   // no hits: from 9
    c.Set(1, 98);
    c.Set(2, 104);
    c.Set(3, 73);
    EXPECT_EQ(AutoZoomFor(c.Pointers()), 5);
    c.Set(4, 15);
    EXPECT_EQ(AutoZoomFor(c.Pointers()), -1);   // below 2: the whole target
    c.Set(4, 20);
    EXPECT_EQ(AutoZoomFor(c.Pointers()), 0);
}

TEST(TargetLayoutRules, FitSquareBelowThePanel) {
    EXPECT_EQ(FitSquare({300, 200}, 20), QSize(180, 200));
    EXPECT_EQ(FitSquare({200, 300}, 20), QSize(200, 220));
    EXPECT_EQ(FitSquare({180, 200}, 20), QSize(180, 200));
    EXPECT_EQ(FitSquare({300, 200}, 0), QSize(200, 200));
}

TEST(TargetLayoutRules, TheWindowOpensBesideTheCardWhollyOnItsScreen) {
    const QRect screen(0, 0, 1280, 1024);
    const QRect card(100, 50, 700, 500);    // frame, right edge at 799
    const QSize size(210, 250);
    struct Case {
        const char* what;
        QRect card, stored, expected;
    };
    const Case cases[] = {
        {"nothing stored: right of the card, at its top", card, {}, {800, 50, 210, 250}},
        {"no room right: left of it", {500, 50, 700, 500}, {}, {290, 50, 210, 250}},
        {"no room either side: inside the screen", {100, 50, 1100, 500}, {}, {1070, 50, 210, 250}},
        {"near the bottom: raised onto the screen", {100, 900, 700, 100}, {}, {800, 774, 210, 250}},
        {"stored on the screen: kept", card, {40, 600, 300, 320}, {40, 600, 300, 320}},
        {"stored off every screen: beside the card", card, {-3000, -2000, 300, 320}, {800, 50, 300, 320}},
        {"stored half off: beside the card", card, {1200, 100, 300, 320}, {800, 50, 300, 320}},
        {"stored larger than the screen: shrunk", card, {0, 0, 1400, 1200}, {0, 0, 1280, 1024}},
        // the place stored beside the series card lies over the wider combined card
        {"stored over the card: beside it", {100, 50, 900, 700}, {800, 50, 210, 250}, {1000, 50, 210, 250}},
        {"stored touching the card's edge: over it", card, {799, 50, 210, 250}, {800, 50, 210, 250}},
    };
    for (const Case& c : cases) {
        const QRect placed = targetlayout::PlaceBeside(c.card, c.stored, size, screen);
        EXPECT_EQ(placed, c.expected) << c.what;
        EXPECT_TRUE(screen.contains(placed)) << c.what;
    }
    // a second screen: the one that shows the card decides
    const QRect right(1280, 0, 1920, 1080);
    EXPECT_EQ(targetlayout::PlaceBeside({1400, 100, 600, 400}, {}, size, right), QRect(2000, 100, 210, 250));
}

TEST(TargetLayoutRules, LastPlacedShotIsTheLastWithAPosition) {
    Card c;
    EXPECT_EQ(LastPlacedShot(c.Pointers()), 0);
    c.Set(1, 90, 0, 0);
    c.Set(2, 90, 100, 100);
    c.Set(3, 90);   // typed: no position
    EXPECT_EQ(LastPlacedShot(c.Pointers()), 2);
}

class TargetLayoutWindow : public ::testing::Test {
protected:
    void SetUp() override {
        rtl::SetBesideProgramFolderForTests(dir.Path());
        // a card on the screen, as the window's host always is
        host.setGeometry(0, 0, 300, 200);
        host.show();
    }
    void TearDown() override { rtl::SetBesideProgramFolderForTests(QString()); }
    static bool StoredShowing() {
        return TRegIniFile("Software\\Quenvix\\QXShooting").ReadBool(QString(), "Showing", false);
    }
    TempDir dir;
    TempRegistry registry;
    QDialog host;
};

TEST_F(TargetLayoutWindow, IsAToolWindowOfItsHost) {
    TTargetLayout layout(&host);
    TTargetLayoutForm* form = layout.Form();
    EXPECT_EQ(form->parentWidget(), &host);
    EXPECT_TRUE(form->windowFlags() & Qt::Tool);
    EXPECT_EQ(form->windowTitle(), "Schotbeeld");
    EXPECT_FALSE(form->isVisible());
    layout.SetCaption("Jan Jansen");
    EXPECT_EQ(form->windowTitle(), "Jan Jansen");
}

TEST_F(TargetLayoutWindow, ZoomButtonsAndDigitKeys) {
    TTargetLayout layout(&host);
    ASSERT_NE(layout.Placing().SelectTargetType(1), nullptr);   // air rifle
    layout.Show();
    TTargetLayoutForm* f = layout.Form();
    layout.Placing().SetZoom(9);
    QTest::mouseClick(f->SBZoomIn(), Qt::LeftButton);
    EXPECT_EQ(layout.Placing().Zoom(), 9);   // the innermost ring already
    QTest::mouseClick(f->SBZoomOut(), Qt::LeftButton);
    EXPECT_EQ(layout.Placing().Zoom(), 8);
    QTest::mouseClick(f->SBZoomFullTarget(), Qt::LeftButton);
    EXPECT_EQ(layout.Placing().Zoom(), -1);
    QTest::mouseClick(f->SBZoomTarget(), Qt::LeftButton);
    EXPECT_EQ(layout.Placing().Zoom(), 0);
    QTest::mouseClick(f->SBZoomOut(), Qt::LeftButton);
    EXPECT_EQ(layout.Placing().Zoom(), -1);   // out of 0: the whole target
    QTest::keyClick(f, Qt::Key_6);
    EXPECT_EQ(layout.Placing().Zoom(), 6);
    QTest::keyClick(f, Qt::Key_A);
    EXPECT_EQ(layout.Placing().Zoom(), 6);
}

TEST_F(TargetLayoutWindow, ResizingKeepsTheDrawingSquare) {
    TTargetLayout layout(&host);
    layout.Show();
    TTargetLayoutForm* f = layout.Form();
    ASSERT_EQ(f->TopHeight(), 20);
    f->resize(300, 200);
    EXPECT_TRUE(PumpUntil([&] { return f->size() == QSize(180, 200); }, 3000)) << f->width() << "x" << f->height();
    // with automatic zoom the panel goes, and comes back with its height
    layout.SetAutoZoom(true);
    EXPECT_TRUE(f->TopPanel()->isHidden());
    EXPECT_EQ(f->TopHeight(), 0);
    layout.SetAutoZoom(false);
    EXPECT_FALSE(f->TopPanel()->isHidden());
}

TEST_F(TargetLayoutWindow, TheLastHitMovesToTheNewOneAndIsDrawnInItsColour) {
    TTargetLayout layout(&host);
    layout.Placing().SelectTargetType(1);
    layout.Placing().SetZoom(-1);
    Card c;
    c.Set(1, 100, 0, 0);
    c.Set(2, 90, 1500, 0);
    layout.SetShots(c.Pointers());
    layout.Update(true);
    EXPECT_EQ(layout.LastShot(), 2);
    c.Set(3, 80, -1500, 0);
    layout.Update(true);
    EXPECT_EQ(layout.LastShot(), 3);
    layout.MarkLastShot(5);   // no hit there: nothing moves
    EXPECT_EQ(layout.LastShot(), 3);
    layout.MarkLastShot(1);
    EXPECT_EQ(layout.LastShot(), 1);

    // drawn: the marked hit in lime, the others in white, in the paint handler
    layout.Show();
    layout.Form()->resize(220, 240);
    layout.Update(true);   // the last hit, shot 3, marked again
    const QImage image = layout.Form()->grab().toImage();
    int lime = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0, 255, 0)) ++lime;
    EXPECT_GT(lime, 10);
    // the lime hit sits left of the centre (shot 3 at -15 mm)
    TShotPlacing::Scale scale;
    ASSERT_TRUE(layout.Placing().ComputeScale(scale));   // the rectangle of the last paint
    EXPECT_EQ(image.pixelColor(int(scale.CX - 15 * scale.SX), int(scale.CY)), QColor(0, 255, 0));
    EXPECT_NE(image.pixelColor(int(scale.CX + 15 * scale.SX), int(scale.CY)), QColor(0, 255, 0));
}

TEST_F(TargetLayoutWindow, ShowingIsKeptInTheRegistryButNotByAPreview) {
    {
        TTargetLayout layout(&host);
        EXPECT_FALSE(layout.Showing());
        layout.Show();
        EXPECT_TRUE(layout.Showing());
    }
    EXPECT_TRUE(StoredShowing());
    {
        TTargetLayout layout(&host);
        EXPECT_TRUE(layout.Showing());
        // the next Update brings the window up by itself
        layout.Update(true);
        EXPECT_TRUE(layout.Form()->isVisible());
        // the close box only clears Showing
        layout.Form()->close();
        EXPECT_FALSE(layout.Showing());
        layout.Update(true);
        EXPECT_FALSE(layout.Form()->isVisible());
    }
    EXPECT_FALSE(StoredShowing());
    {
        TTargetLayout preview(&host, false);
        preview.Show();
    }
    EXPECT_FALSE(StoredShowing());
}

TEST_F(TargetLayoutWindow, ToggleAndSetVisible) {
    TTargetLayout layout(&host);
    layout.Toggle();
    EXPECT_TRUE(layout.Form()->isVisible());
    EXPECT_TRUE(layout.Showing());
    layout.Toggle();
    EXPECT_FALSE(layout.Form()->isVisible());
    EXPECT_FALSE(layout.Showing());
    layout.SetVisible(true);
    EXPECT_TRUE(layout.Showing());
    layout.SetVisible(false);
    EXPECT_FALSE(layout.Showing());
}

// Shown while its card is not yet on the screen (the card's first Update),
// the window waits for the card and then stands beside it; a card that grows
// or moves under it pushes it aside.
TEST_F(TargetLayoutWindow, TheWindowWaitsForItsHostAndGivesWayWhenTheHostGrows) {
    QDialog card;
    card.setGeometry(0, 0, 300, 200);
    TTargetLayout layout(&card);
    layout.Show();
    EXPECT_FALSE(layout.Form()->isVisible());
    EXPECT_TRUE(layout.Showing());
    layout.Update(true);
    EXPECT_FALSE(layout.Form()->isVisible());
    card.show();
    ASSERT_TRUE(layout.Form()->isVisible());
    auto beside = [&] { return layout.Form()->frameGeometry().left() == card.frameGeometry().right() + 1; };
    EXPECT_TRUE(PumpUntil(beside, 3000)) << layout.Form()->frameGeometry().left();
    EXPECT_FALSE(layout.Form()->frameGeometry().intersects(card.frameGeometry()));
    // the card grows to its final size: the window gives way
    card.resize(420, 200);
    EXPECT_TRUE(PumpUntil(beside, 3000)) << layout.Form()->frameGeometry().left();
    // a window standing clear of the card stays where it is
    layout.Form()->move(450, 300);
    card.move(10, 0);
    EXPECT_EQ(layout.Form()->pos(), QPoint(450, 300));
    // hidden with the card before it showed: nothing comes up later by itself
    card.hide();
    layout.SetVisible(false);
    card.show();
    EXPECT_FALSE(layout.Form()->isVisible());
    EXPECT_FALSE(layout.Showing());
}

TEST_F(TargetLayoutWindow, WithNothingStoredTheFirstShowingStandsBesideTheHost) {
    // no room right of this card: left of it
    QDialog card;
    card.setGeometry(520, 100, 200, 100);
    card.show();
    TTargetLayout layout(&card);
    layout.Form()->move(40, 300);   // where a window system might put a new window
    layout.Show();
    ASSERT_TRUE(layout.Form()->isVisible());
    EXPECT_TRUE(PumpUntil([&] { return layout.Form()->frameGeometry().right() == card.frameGeometry().left() - 1; },
                          3000))
        << layout.Form()->frameGeometry().left() << ".." << layout.Form()->frameGeometry().right();
    EXPECT_FALSE(layout.Form()->frameGeometry().intersects(card.frameGeometry()));
}

TEST_F(TargetLayoutWindow, AssignCopiesKindAndTargets) {
    TTargetLayout a(&host), b(&host);
    a.SetDisciplineKind(3);
    a.Placing().AddTarget("EXTRA");
    b.Assign(a);
    EXPECT_EQ(b.DisciplineKind(), 3);
    EXPECT_EQ(b.Placing().TargetCount(), a.Placing().TargetCount());
    EXPECT_NE(b.Placing().FindTarget("EXTRA"), nullptr);
}

} // namespace
