/*
 * Checks that a form storage writes a window's placement, stored values and listed properties to
 * the registry by the time it has closed, and gives them back to a later window of the same name.
 * The round trip tests close a first window, look at the registry directly and then build a second
 * one, so that only the stored keys link the two. Stored values can be read at once, but placement
 * and properties come back when the window is shown. The correction of off-screen placements and
 * the building of paths are also checked on their own, without stored data.
 */
#include "platform/ui/FormStorage.h"
#include "tests/support/TempRegistry.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kRoot = QStringLiteral("Software\\Quenvix\\Zequor\\");
// The placeholder becomes the object name of the window, so frmTest is kept under Forms\frmTest
// below the root.
const QString kPath = QStringLiteral("Forms\\%FORM_NAME%\\");

// A window as the programs build them: named, with a form storage bound to
// the program's root.
struct Window {
    explicit Window(TAppRegistryStorage* storage, const QString& name = QStringLiteral("frmTest")) {
        widget = std::make_unique<QWidget>();
        widget->setObjectName(name);
        // The size as designed. Tests expect 300 by 200 back whenever there is no placement to
        // restore.
        widget->resize(300, 200);
        auto* edit = new QLineEdit(widget.get());
        // The name matters: the stored property edFilter.text finds the field by it.
        edit->setObjectName(QStringLiteral("edFilter"));
        fStorage = new TFormStorage(widget.get());
        fStorage->SetAppStorage(storage);
        fStorage->SetAppStoragePath(kPath);
    }
    QLineEdit* Edit() const { return widget->findChild<QLineEdit*>(QStringLiteral("edFilter")); }
    std::unique_ptr<QWidget> widget;
    TFormStorage* fStorage;
};

// Test placements are offsets from this area, so that they fit on whatever screen runs the tests
// and are not moved on restoring.
QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

TEST(FormStorage, PlacementIsRestoredWhenTheWindowIsShownAgain) {
    TempRegistry temp;
    TAppRegistryStorage storage(kRoot);
    const QRect area = Available();
    const QRect placed(area.left() + 40, area.top() + 30, 250, 180);
    {
        Window w(&storage);
        w.widget->show();
        // The window system may still place the window while it comes up, so the geometry is set
        // only after that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.widget.get()));
        w.widget->setGeometry(placed);
        w.widget->close();
    }
    TRegistry reg;
    // The false means that the key is not created, so opening fails if closing the window wrote
    // nothing.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenvix\\Zequor\\Forms\\frmTest"), false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Left")), placed.left());
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Width")), placed.width());
    EXPECT_FALSE(reg.ReadBool(QStringLiteral("Maximized")));

    Window again(&storage);
    // Not yet restored after construction. Together with the check after show() this pins the
    // moment of restoring.
    EXPECT_NE(again.widget->geometry(), placed);
    again.widget->show();
    EXPECT_EQ(again.widget->geometry(), placed);
    EXPECT_TRUE(again.fStorage->Restored());

    // another window name has its own placement
    Window other(&storage, QStringLiteral("frmOther"));
    // There is no key for frmOther, so the window keeps its designed size.
    other.widget->show();
    EXPECT_EQ(other.widget->size(), QSize(300, 200));
}

TEST(FormStorage, MaximizedStateRoundTrips) {
    TempRegistry temp;
    TAppRegistryStorage storage(kRoot);
    const QRect area = Available();
    const QRect normal(area.left() + 20, area.top() + 20, 220, 150);
    {
        Window w(&storage);
        // Set before maximizing, so that Qt remembers it as the normal geometry; that is what must
        // be stored.
        w.widget->setGeometry(normal);
        w.widget->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.widget.get()));
        w.widget->close();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenvix\\Zequor\\Forms\\frmTest"), false));
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("Maximized")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Width")), normal.width()); // the normal size, not the screen's

    Window again(&storage);
    again.widget->show();
    // Tested as a flag, because the window state can hold others at the same time, such as active.
    EXPECT_TRUE(again.widget->windowState() & Qt::WindowMaximized);
}

TEST(FormStorage, PlacementOffEveryScreenComesBackOnScreen) {
    TempRegistry temp;
    TAppRegistryStorage storage(kRoot);
    // Written straight to the registry, as if the window had been closed on a screen that is gone.
    // It is moved back into view but keeps its 200 by 100 size.
    storage.WriteValues(QStringLiteral("Forms\\frmTest"), {{"Left", 5000}, {"Top", -4000}, {"Width", 200},
                                                           {"Height", 100}, {"Maximized", false}});
    Window w(&storage);
    w.widget->show();
    EXPECT_TRUE(Available().contains(w.widget->geometry()));
    EXPECT_EQ(w.widget->size(), QSize(200, 100));
}

TEST(FormStorage, KeepOnScreensTable) {
    // The two areas touch at x = 1920 but differ in height, and the first one is where windows
    // that are off every screen end up.
    const QRect primary(0, 0, 1920, 1040);
    const QRect second(1920, 0, 1280, 1024);
    const QList<QRect> areas{primary, second};
    struct Case {
        const char* what;
        QRect in;
        QRect out;
    };
    const Case cases[] = {
        {"on the primary screen", {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"on the second screen", {2000, 50, 400, 300}, {2000, 50, 400, 300}},
        {"partly off, title bar visible", {1800, 900, 400, 300}, {1800, 900, 400, 300}},
        {"right of every screen", {4000, 100, 400, 300}, {1520, 100, 400, 300}},
        {"above every screen", {100, -500, 400, 300}, {100, 0, 400, 300}},
        {"left and below", {-900, 2000, 400, 300}, {0, 740, 400, 300}},
        {"larger than its screen", {10, 10, 3000, 2000}, {0, 0, 1920, 1040}},
    };
    // A lost window moves just far enough to fit the first area: from x = 4000 to 1920 - 400 =
    // 1520, and from y = 2000 to 1040 - 300 = 740. One that sticks out but still shows its title
    // bar stays put, and a size is cut only when it exceeds the area.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeepOnScreens(c.in, areas), c.out);
    }
}

TEST(FormStorage, StoredValuesAndPropertiesRoundTrip) {
    TempRegistry temp;
    TAppRegistryStorage storage(kRoot);
    {
        Window w(&storage);
        // The list of properties is not stored itself, so the second window below has to name the
        // same ones before it is shown.
        w.fStorage->StoredProps() << QStringLiteral("edFilter.text") << QStringLiteral("windowTitle");
        w.widget->show();
        EXPECT_EQ(w.fStorage->StoredValue(QStringLiteral("Separator"), QStringLiteral(",")), QStringLiteral(","));
        w.fStorage->SetStoredValue(QStringLiteral("Separator"), QStringLiteral(";"));
        w.fStorage->SetStoredValue(QStringLiteral("Count"), 7);
        w.fStorage->SetStoredValue(QStringLiteral("TitleLine"), true);
        w.Edit()->setText(QStringLiteral("Noord"));
        w.widget->setWindowTitle(QStringLiteral("Schutters"));
        w.widget->close();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Quenvix\\Zequor\\Forms\\frmTest"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("edFilter.text")), QStringLiteral("Noord"));
    // Opened relative to the form's key, which is still open: stored values have a subkey of their
    // own, while properties sit beside the placement.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("StoredValues"), false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Count")), 7);
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("TitleLine")));

    Window again(&storage);
    again.fStorage->StoredProps() << QStringLiteral("edFilter.text") << QStringLiteral("windowTitle");
    // stored values can be read before the window is shown
    EXPECT_EQ(again.fStorage->StoredValue(QStringLiteral("separator"), QStringLiteral(",")), QStringLiteral(";"));
    // The type of the default decides how the value is read: 0 asks for a number and false for a
    // yes or no.
    EXPECT_EQ(again.fStorage->StoredValue(QStringLiteral("Count"), 0), QVariant(7));
    EXPECT_EQ(again.fStorage->StoredValue(QStringLiteral("TitleLine"), false), QVariant(true));
    EXPECT_EQ(again.fStorage->StoredValue(QStringLiteral("Missing"), 3), QVariant(3));
    // a stored value that does not fit the asked type gives the default
    EXPECT_EQ(again.fStorage->StoredValue(QStringLiteral("Separator"), 5), QVariant(5));
    // Unlike stored values, properties wait for show(), so the field is still empty here.
    EXPECT_TRUE(again.Edit()->text().isEmpty());
    again.widget->show();
    EXPECT_EQ(again.Edit()->text(), QStringLiteral("Noord"));
    EXPECT_EQ(again.widget->windowTitle(), QStringLiteral("Schutters"));
}

TEST(FormStorage, PathsBelowTheRoot) {
    TAppRegistryStorage zq(QStringLiteral("Software\\Quenvix\\Zequor\\"));
    EXPECT_EQ(zq.FullPath(QStringLiteral("Forms\\frmMain\\")), QStringLiteral("Software\\Quenvix\\Zequor\\Forms\\frmMain"));
    // This root has no closing backslash and the one above does; both must give a path with single
    // separators and none at the end.
    TAppRegistryStorage reader(QStringLiteral("Software\\Quenvix\\TargetReader"));
    EXPECT_EQ(reader.FullPath(QStringLiteral("Forms\\FormTargetReaderOptions\\")),
              QStringLiteral("Software\\Quenvix\\TargetReader\\Forms\\FormTargetReaderOptions"));

    QWidget form;
    form.setObjectName(QStringLiteral("frmMonitor"));
    // No registry storage is bound here: resolving only fills in the name and keeps the closing
    // backslash.
    TFormStorage fs(&form);
    fs.SetAppStoragePath(QStringLiteral("Stelvane\\StelvaneForms\\%FORM_NAME%\\"));
    EXPECT_EQ(fs.ResolvedPath(), QStringLiteral("Stelvane\\StelvaneForms\\frmMonitor\\"));
}

TEST(FormStorage, ErasedPlacementLeavesTheWindowAsDesigned) {
    TempRegistry temp;
    TAppRegistryStorage storage(kRoot);
    {
        Window w(&storage);
        w.widget->show();
        w.widget->setGeometry(QRect(Available().topLeft() + QPoint(10, 10), QSize(500, 400)));
        w.widget->close();
    }
    // Makes sure there was something to erase, or the rest of the test would pass without proving
    // anything.
    EXPECT_TRUE(storage.PathExists(QStringLiteral("Forms\\frmTest")));
    // Removes the parent key with all forms below it, so the next window gets 300 by 200 and not
    // the 500 by 400 it was closed with.
    storage.DeleteSubTree(QStringLiteral("Forms"));
    EXPECT_FALSE(storage.PathExists(QStringLiteral("Forms\\frmTest")));
    Window again(&storage);
    again.widget->show();
    EXPECT_EQ(again.widget->size(), QSize(300, 200));
}
