// Targets and shot pictures: the built-in targets, the setters, the choice of
// a target and the zoom, the target-layout file with its version gates and
// errors, the drawing of a target with hits and mean point, the diagram scale
// and the text statistics.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "core/filer/unit_QXFiler.h"
#include "capture/unit_QXShootingShotPlacing.h"
#include "core/model/unit_QXShootingShots.h"

#include <QFile>
#include <QImage>
#include <limits>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Gives an empty array both for a file that cannot be opened and for an empty one. Two missing
// files therefore compare as equal, so a test comparing two files also has to check that there is
// content, as the round trip does with its size above 1000.
QByteArray FileBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Replaces the whole content of the file. An ASSERT in a helper leaves the helper alone: the
// calling test is marked as failed but runs on. The QFile closes when it goes out of scope, so the
// bytes are on disk when the caller loads the file.
void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Hands the raw writer to the callback between opening and closing the stream. Tests use it for
// contents SaveToFile would not produce, such as another signature, version 1 or a MaxRings of 20.
// The close comes before the return, so the file can be loaded right away.
void WriteFile(const QString& fileName, const std::function<void(TQXWriter&)>& write)
{
    TQXFileStream stream;
    stream.OpenForWrite(fileName);
    write(*stream.Writer());
    stream.Close();
}

// Every creation reads the registry and "default.tf" beside the program:
// each test gets its own of both, empty.
class ShotPlacingTest : public ::testing::Test {
protected:
    // The members are constructed before SetUp runs, so the folder exists here, and the
    // redirection is in place before a test body creates its first TShotPlacing.
    void SetUp() override { rtl::SetBesideProgramFolderForTests(dir.Path()); }
    // Runs before the members are destroyed, so the program folder no longer points at the
    // temporary folder when that is removed.
    void TearDown() override { rtl::SetBesideProgramFolderForTests(QString()); }

    TempRegistry registry;
    TempDir dir;
    // Tests that expect an error message queue its answer before the call that shows it, since the
    // load waits for the dialog's result.
    ScriptedDialogs dialogs{ScriptedDialogs::Mode::Strict};
};

// A target in which every stored value differs from a new one.
void ChangeEverything(TTarget& t, int seed)
{
    // The seeds used are 0 to 3, giving 7 to 10 rings. A seed of 4 would give 11, the value of a
    // new target, and one above 8 would be clamped to 15, so either would weaken the comparisons
    // made with this helper.
    t.SetMaxRings(7 + seed);
    t.SetBulletSize(3.25 + seed);
    t.SetTargetSize(123.5 + seed);
    t.SetSubTargetSize(44.75 + seed);
    t.SetRingSize(0.3 + seed);
    for (int i = 0; i < TTarget::RingCount; ++i) {
        t.SetRingDiameter(i, 1.5 + 7.25 * i + seed);
        t.SetRingValue(i, 20 - i - seed);
        // The seed shifts the pattern: seed 0 numbers rings 0, 3, 6, 9, 12 and 15, seed 1 numbers
        // rings 2, 5, 8, 11 and 14. Two targets with these seeds thus differ in their flags too.
        t.SetRingNumbered(i, (i + seed) % 3 == 0);
    }
    t.SetBlackSize(66.6 + seed);
    t.SetInverse(true);
    t.SetFillFirstRing(true);
    t.SetBackColor(clTeal);
    t.SetInsideColor(clNavy);
    t.SetOutsideColor(clYellow);
    t.TextFont().SetName(QStringLiteral("Courier New"));
    t.TextFont().SetSize(14 + seed);
    t.TextFont().SetStyle(fsBold | fsItalic);
    t.TextFont().SetColor(clRed);
    t.SetTextDiagonal(true);
    // Replaces the name given to AddTarget. The setter stores upper case, so tests look for "EIGEN
    // SCHIJF 2" after seed 2.
    t.SetTargetName(QStringLiteral("Eigen schijf %1").arg(seed));
}

// Compares doubles exactly, because copying or storing a target must not change a single bit.
// EXPECT is used instead of ASSERT so that one run reports all the differing values. SubTargetSize
// and TextDiagonal are compared as well, although TTarget's Assign leaves them out; a test of
// Assign has to set these two itself first.
void ExpectSameTarget(const TTarget& a, const TTarget& b)
{
    EXPECT_EQ(a.MaxRings(), b.MaxRings());
    EXPECT_EQ(a.BulletSize(), b.BulletSize());
    EXPECT_EQ(a.TargetSize(), b.TargetSize());
    EXPECT_EQ(a.SubTargetSize(), b.SubTargetSize());
    EXPECT_EQ(a.RingSize(), b.RingSize());
    for (int i = 0; i < TTarget::RingCount; ++i) {
        EXPECT_EQ(a.RingDiameter(i), b.RingDiameter(i)) << "ring " << i;
        EXPECT_EQ(a.RingValue(i), b.RingValue(i)) << "ring " << i;
        EXPECT_EQ(a.RingNumbered(i), b.RingNumbered(i)) << "ring " << i;
    }
    EXPECT_EQ(a.BlackSize(), b.BlackSize());
    EXPECT_EQ(a.Inverse(), b.Inverse());
    EXPECT_EQ(a.FillFirstRing(), b.FillFirstRing());
    EXPECT_EQ(a.BackColor(), b.BackColor());
    EXPECT_EQ(a.InsideColor(), b.InsideColor());
    EXPECT_EQ(a.OutsideColor(), b.OutsideColor());
    EXPECT_TRUE(a.TextFont() == b.TextFont());
    EXPECT_EQ(a.TextDiagonal(), b.TextDiagonal());
    EXPECT_EQ(a.TargetName(), b.TargetName());
}

// ---------------------------------------------------------------- built-in targets

struct BuiltInCase {
    // Expected values of one built-in target. A null name means that the test checks just the
    // closing quote of the name. The vectors hold 16 entries, one for each ring index, and
    // firstNumbered and lastNumbered are ring indexes with both ends included.
    const char* name;
    double black;
    bool fillFirst;
    double ringSize, bulletSize, targetSize;
    int maxRings;
    std::vector<double> diameters;
    std::vector<int> values;
    int firstNumbered, lastNumbered;
};

// Ring values from the centre outwards, by ring index. Here value 10 is ring 0 and value 0 is ring
// 10; in kValues11 an extra innermost ring moves each value one index outwards, so value 10 is
// ring 1 and value 0 is ring 11. A MaxRings of 9 here and of 10 there both end at the ring of
// value 1.
const std::vector<int> kValues10 = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5};
const std::vector<int> kValues11 = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4};
// Shared by the two 10 m pistol targets. From ring 1 on the diameters grow by 16 mm, from 11.5 to
// 11.5 + 14 x 16 = 235.5; the innermost ring of 5 mm stands outside that step.
const std::vector<double> kPistol10 = {5, 11.5, 27.5, 43.5, 59.5, 75.5, 91.5, 107.5,
                                       123.5, 139.5, 155.5, 171.5, 187.5, 203.5, 219.5, 235.5};

// The order is part of the contract: entry n is compared with Targets(n), and a target kind k
// selects index k - 1. The numbered range follows the values: rings 2 to 9 with kValues10 and
// rings 3 to 10 with kValues11 both print the numbers 8 to 1, while rings 2 to 10 with kValues11
// print 9 to 1.
const BuiltInCase kBuiltIns[] = {
    {"LUCHTGEWEER 10M", 30.5, true, 0.1, 4.5, 100, 9,
     {0.5, 5.5, 10.5, 15.5, 20.5, 25.5, 30.5, 35.5, 40.5, 45.5, 50.5, 55.5, 60.5, 65.5, 70.5, 75.5},
     kValues10, 2, 9},
    {"LUCHTPISTOOL 10M", 59.5, false, 0.1, 4.5, 170, 10, kPistol10, kValues11, 3, 10},
    {"KLEIN KALIBER GEWEER 50M", 112.4, false, 0.25, 5.6, 250, 10,
     {5, 10.4, 26.4, 42.4, 58.4, 74.4, 90.4, 106.4, 122.4, 138.4, 154.4, 170.4, 186.4, 202.4, 218.4, 234.4},
     kValues11, 3, 10},
    {"KLEIN KALIBER PISTOOL ISSF 25M/50M SCHIJF", 200, false, 0.45, 5.6, 550, 10,
     {25, 50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750}, kValues11, 2, 10},
    {"KLEIN KALIBER GEWEER 12M", 25, true, 0.1, 5.6, 100, 9,
     {1.4, 2.7, 6.8, 10.9, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70}, kValues10, 2, 9},
    {"KLEIN KALIBER PISTOOL 10M", 59.5, false, 0.1, 5.6, 170, 10, kPistol10, kValues11, 3, 10},
    {nullptr, 195, false, 0.5, 8.0, 550, 10,
     {11, 28, 61, 95, 128, 161, 195, 228, 261, 295, 328, 361, 395, 428, 461, 495}, kValues11, 2, 10},
};

TEST_F(ShotPlacingTest, NewObjectHoldsTheSevenBuiltInTargets)
{
    TShotPlacing sp;
    // Has to stop the test on failure, because the loop below reads indexes 0 to 6 and Targets
    // raises an error for an index outside the list.
    ASSERT_EQ(sp.TargetCount(), 7);
    EXPECT_EQ(sp.CurrentTarget(), sp.Targets(0));
    EXPECT_EQ(sp.Zoom(), 0);
    EXPECT_EQ(sp.BulletColor(), clWhite);
    EXPECT_EQ(sp.BulletLastColor(), clLime);
    EXPECT_FALSE(sp.FileLoaded());
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        const BuiltInCase& c = kBuiltIns[index];
        const TTarget& t = *sp.Targets(index);
        if (c.name) {
            EXPECT_EQ(t.TargetName(), QString::fromUtf8(c.name));
        } else { // the large-bore target: a name ending in a quoted word
            EXPECT_TRUE(t.TargetName().endsWith(QLatin1Char('"'))) << t.TargetName().toStdString();
        }
        EXPECT_EQ(t.BlackSize(), c.black);
        EXPECT_EQ(t.FillFirstRing(), c.fillFirst);
        EXPECT_EQ(t.RingSize(), c.ringSize);
        EXPECT_EQ(t.BulletSize(), c.bulletSize);
        EXPECT_EQ(t.TargetSize(), c.targetSize);
        EXPECT_EQ(t.MaxRings(), c.maxRings);
        EXPECT_EQ(t.TextFont().Name(), "Arial");
        // untouched defaults
        EXPECT_EQ(t.SubTargetSize(), 100);
        EXPECT_FALSE(t.Inverse());
        EXPECT_EQ(t.BackColor(), clNone);
        EXPECT_EQ(t.InsideColor(), clBlack);
        EXPECT_EQ(t.OutsideColor(), clWhite);
        for (int i = 0; i < 16; ++i) {
            EXPECT_DOUBLE_EQ(t.RingDiameter(i), c.diameters[size_t(i)]) << "ring " << i;
            EXPECT_EQ(t.RingValue(i), c.values[size_t(i)]) << "ring " << i;
            EXPECT_EQ(t.RingNumbered(i), i >= c.firstNumbered && i <= c.lastNumbered) << "ring " << i;
        }
    }
}

// ---------------------------------------------------------------- TTarget

TEST_F(ShotPlacingTest, NewTargetHasItsDefaults)
{
    // A bare TTarget differs from the built-in ones: its rings have evenly spaced diameters, 0 for
    // ring 0 up to 67.5 for ring 15, and all carry the value -100, so no real ring value can be
    // found on it.
    TTarget t;
    EXPECT_EQ(t.MaxRings(), 11);
    EXPECT_EQ(t.BulletSize(), 4.5);
    EXPECT_EQ(t.TargetSize(), 100);
    EXPECT_EQ(t.SubTargetSize(), 100);
    EXPECT_EQ(t.RingSize(), 0.15);
    for (int i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(t.RingDiameter(i), 4.5 * i);
        EXPECT_EQ(t.RingValue(i), -100);
        EXPECT_FALSE(t.RingNumbered(i));
    }
    EXPECT_EQ(t.BlackSize(), 30.5);
    EXPECT_FALSE(t.FillFirstRing());
    EXPECT_FALSE(t.Inverse());
    EXPECT_FALSE(t.TextDiagonal());
    EXPECT_EQ(t.BackColor(), clNone);
    EXPECT_EQ(t.InsideColor(), clBlack);
    EXPECT_EQ(t.OutsideColor(), clWhite);
    EXPECT_TRUE(t.TargetName().isEmpty());
    // -100 is the value of every ring: the first, ring 0, has diameter 0.
    EXPECT_EQ(t.GetDiameterOfValue(-100), 0);
}

TEST_F(ShotPlacingTest, MaxRingsIsClampedOnEveryWrite)
{
    // The limits are 2 and 15. The upper one is the last index of the 16 rings, since MaxRings is
    // the index of the outermost ring drawn. A new target for each case starts at 11, so a write
    // that was dropped instead of clamped would show up as 11.
    const struct { int in, out; } cases[] = {{-5, 2}, {1, 2}, {2, 2}, {9, 9}, {15, 15}, {16, 15}, {20, 15}};
    for (const auto& c : cases) {
        TTarget t;
        t.SetMaxRings(c.in);
        EXPECT_EQ(t.MaxRings(), c.out) << c.in;
    }
}

TEST_F(ShotPlacingTest, RingIndexOutsideTheArrayReadsTheEndAndWritesNothing)
{
    // The end rings get values of their own, so that a read clamped to ring 0 or ring 15 can be
    // told from a read of another ring.
    TTarget t;
    t.SetRingDiameter(0, 1.25);
    t.SetRingValue(0, 10);
    t.SetRingNumbered(0, true);
    t.SetRingDiameter(15, 99.5);
    t.SetRingValue(15, -7);
    t.SetRingNumbered(15, true);
    // Reads and writes treat a wrong index differently. A read takes the nearest end, so -3 gives
    // ring 0 and 16 or 99 gives ring 15, while a write is dropped. If writes were clamped too, the
    // 555 would appear in the end rings checked below.
    const int outside[] = {-1, -100, 16, 1000};
    for (int index : outside) {
        t.SetRingDiameter(index, 555);
        t.SetRingValue(index, 555);
        t.SetRingNumbered(index, false);
    }
    EXPECT_EQ(t.RingDiameter(-3), 1.25);
    EXPECT_EQ(t.RingValue(-3), 10);
    EXPECT_TRUE(t.RingNumbered(-3));
    EXPECT_EQ(t.RingDiameter(16), 99.5);
    EXPECT_EQ(t.RingValue(99), -7);
    EXPECT_TRUE(t.RingNumbered(16));
    // The rings between the ends still have their first diameters, so none of the outside indexes
    // was wrapped round into the array.
    for (int i = 1; i < 15; ++i)
        EXPECT_DOUBLE_EQ(t.RingDiameter(i), 4.5 * i);
}

TEST_F(ShotPlacingTest, NameIsAlwaysUpperCase)
{
    TTarget t;
    // The accented letter shows that the conversion covers more than the ASCII letters. AddTarget
    // has to give the same result as the setter, which the second half checks.
    t.SetTargetName(QStringLiteral("Luchtpistool 10m é"));
    EXPECT_EQ(t.TargetName(), QStringLiteral("LUCHTPISTOOL 10M É"));
    TShotPlacing sp;
    EXPECT_EQ(sp.AddTarget(QStringLiteral("klein"))->TargetName(), "KLEIN");
}

TEST_F(ShotPlacingTest, TargetAssignCopiesAllButSubTargetSizeAndTextDiagonal)
{
    TTarget source, copy;
    // With seed 1 the source has a sub-target size of 45.75 and diagonal text, so the 100 and
    // false found in the copy are the copy's own defaults. Setting both by hand afterwards lets
    // ExpectSameTarget check all the remaining values at once.
    ChangeEverything(source, 1);
    copy.Assign(source);
    EXPECT_EQ(copy.SubTargetSize(), 100);
    EXPECT_FALSE(copy.TextDiagonal());
    copy.SetSubTargetSize(source.SubTargetSize());
    copy.SetTextDiagonal(source.TextDiagonal());
    ExpectSameTarget(copy, source);
}

TEST_F(ShotPlacingTest, DiameterOfValue)
{
    // Looks up the ring by its value, not by its index: value 0 is ring 10 of the air rifle, 50.5
    // mm, but ring 11 of target 3, 550 mm. A value that no ring carries gives 0, as 11 does on the
    // air rifle, and callers can use that as "not found".
    TShotPlacing sp;
    const struct { int target, value; double diameter; } cases[] = {
        {0, 0, 50.5}, {0, 10, 0.5}, {0, 9, 5.5}, {0, -5, 75.5}, {0, 11, 0}, {1, 11, 5}, {1, 10, 11.5}, {3, 0, 550},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(sp.Targets(c.target)->GetDiameterOfValue(c.value), c.diameter)
            << c.target << " " << c.value;
}

// ---------------------------------------------------------------- TShotPlacing lists

TEST_F(ShotPlacingTest, FindTargetIgnoresCase)
{
    // The whole name has to match apart from its case. The first word alone finds nothing, and
    // neither does an empty name.
    TShotPlacing sp;
    const char* names[] = {"Luchtpistool 10m", "LUCHTPISTOOL 10M", "luchtpistool 10M", "LuChTpIsToOl 10m"};
    for (const char* name : names)
        EXPECT_EQ(sp.FindTarget(QString::fromUtf8(name)), sp.Targets(1)) << name;
    EXPECT_EQ(sp.FindTarget(QStringLiteral("Luchtpistool")), nullptr);
    EXPECT_EQ(sp.FindTarget(QString()), nullptr);
}

TEST_F(ShotPlacingTest, ListAccessOutsideTheListIsAnError)
{
    TShotPlacing sp;
    EXPECT_THROW(sp.Targets(-1), ERangeError);
    EXPECT_THROW(sp.Targets(7), ERangeError);
    // Clearing the list also resets the current target to null, so no pointer to a removed target
    // stays behind. Code that runs after a clear has to add or choose a target first.
    sp.ClearTargets();
    EXPECT_EQ(sp.TargetCount(), 0);
    EXPECT_EQ(sp.CurrentTarget(), nullptr);
    EXPECT_THROW(sp.Targets(0), ERangeError);
}

TEST_F(ShotPlacingTest, TargetOfADisciplineByItsTargetKind)
{
    // In the cases that are found, the target before the call differs from the one expected after
    // it, so a call that did nothing would fail. For kinds 0, -1 and 8 the result is null and the
    // current target stays as it was.
    const struct { int kind, before, after; bool found; } cases[] = {
        {1, 3, 0, true}, {2, 0, 1, true}, {3, 0, 2, true}, {4, 0, 3, true},
        {5, 0, 4, true}, {6, 0, 5, true}, {7, 0, 6, true},
        {0, 3, 3, false},  // "Niet Bekend": the current target stays
        {-1, 2, 2, false}, {8, 2, 2, false},
    };
    for (const auto& c : cases) {
        TShotPlacing sp;
        sp.SetCurrentTarget(sp.Targets(c.before));
        TTarget* got = sp.SelectTargetType(c.kind);
        EXPECT_EQ(got != nullptr, c.found) << c.kind;
        EXPECT_EQ(sp.CurrentTarget(), sp.Targets(c.after)) << c.kind;
    }
    // A loaded set without that name keeps the current target too.
    TShotPlacing sp;
    // With a single target in the list, choosing by position would return it for kind 1. The null
    // result shows that the kind is turned into a name and then searched for.
    sp.ClearTargets();
    TTarget* own = sp.AddTarget(QStringLiteral("Eigen"));
    sp.SetCurrentTarget(own);
    // Setting null is ignored: the target chosen on the line before is still the current one at
    // the end of the test.
    sp.SetCurrentTarget(nullptr);
    EXPECT_EQ(sp.SelectTargetType(1), nullptr);
    EXPECT_EQ(sp.CurrentTarget(), own);
}

TEST_F(ShotPlacingTest, ZoomFollowsTheRingValuesOfTheCurrentTarget)
{
    enum Op { Set, In, Out };
    // A zoom is the value of the ring that fills the rectangle, and -1 shows the whole target.
    // SetZoom falls back to -1 for a value the target lacks, such as 12. ZoomIn stops one below
    // the highest value, at 9 on the air rifle and 10 on the air pistol, although SetZoom accepts
    // the highest value itself. ZoomOut goes from 0 to -1 and stays there.
    const struct { int target, start; Op op; int arg, result; } cases[] = {
        {0, 0, Set, 10, 10}, {0, 0, Set, 12, -1}, {0, 5, Set, -1, -1}, {0, 5, Set, -7, -1},
        {1, 0, Set, 11, 11}, {0, 0, Set, 0, 0},
        {0, 9, In, 0, 9}, {0, 8, In, 0, 9}, {0, -1, In, 0, 0}, {1, 10, In, 0, 10}, {1, 4, In, 0, 5},
        {0, 0, Out, 0, -1}, {0, 5, Out, 0, 4}, {0, -1, Out, 0, -1},
    };
    for (const auto& c : cases) {
        TShotPlacing sp;
        // The target has to be chosen before the zoom is set, because SetZoom checks the value
        // against the rings of the current target.
        sp.SetCurrentTarget(sp.Targets(c.target));
        sp.SetZoom(c.start);
        // Stops here if the start value was refused, as the operation would otherwise be judged
        // from the wrong starting point.
        ASSERT_EQ(sp.Zoom(), c.start);
        if (c.op == Set)
            sp.SetZoom(c.arg);
        else if (c.op == In)
            sp.ZoomIn();
        else
            sp.ZoomOut();
        EXPECT_EQ(sp.Zoom(), c.result) << c.target << " " << c.start << " " << int(c.op) << " " << c.arg;
    }
}

TEST_F(ShotPlacingTest, AssignCopiesTargetsAndZoomOnly)
{
    TShotPlacing source;
    ChangeEverything(*source.AddTarget(QStringLiteral("x")), 2);
    // The source stands on the air pistol, which has a ring of value 11, so the zoom of 11 is
    // valid there. The copy starts on its first target and cannot keep that zoom.
    source.SetCurrentTarget(source.Targets(1));
    source.SetZoom(11);
    source.SetBulletColor(clRed);
    source.SetRect(1, 2, 3, 4);

    TShotPlacing copy;
    copy.Assign(source);
    ASSERT_EQ(copy.TargetCount(), 8);
    EXPECT_EQ(copy.CurrentTarget(), copy.Targets(0));
    // Zoom goes through SetZoom on the first target: the air rifle has no 11.
    EXPECT_EQ(copy.Zoom(), -1);
    EXPECT_EQ(copy.BulletColor(), clWhite);
    EXPECT_EQ(copy.CanvasX2(), 0);
    // The copy owns targets of its own: the pointers differ while the name and sizes agree, so
    // changing one set leaves the other alone.
    EXPECT_NE(copy.Targets(7), source.Targets(7));
    EXPECT_EQ(copy.Targets(7)->TargetName(), "EIGEN SCHIJF 2");
    EXPECT_EQ(copy.Targets(7)->BlackSize(), source.Targets(7)->BlackSize());

    // The same copy is assigned again, now with a zoom that the first target does carry. The 5
    // comes through, so the -1 above was due to the missing ring value and not to the zoom being
    // left out.
    source.SetCurrentTarget(source.Targets(0));
    source.SetZoom(5);
    copy.Assign(source);
    EXPECT_EQ(copy.Zoom(), 5);
}

// ---------------------------------------------------------------- target-layout file

TEST_F(ShotPlacingTest, FileRoundTripKeepsEveryValueAndEveryByte)
{
    const QString first = dir.File("eerste.tf");
    const QString second = dir.File("tweede.tf");
    // Seven built-in targets and two changed ones make nine. The changed ones cover fields that
    // the built-ins leave at their defaults, such as the inverse flag, the colours and the font
    // style; without them a forgotten field could go unnoticed.
    TShotPlacing sp;
    ChangeEverything(*sp.AddTarget(QStringLiteral("a")), 0);
    ChangeEverything(*sp.AddTarget(QStringLiteral("b")), 3);
    sp.SetBulletColor(clFuchsia);
    sp.SetBulletLastColor(clAqua);
    ASSERT_TRUE(sp.SaveToFile(first));
    EXPECT_EQ(sp.FileName(), first);

    TShotPlacing back;
    ASSERT_TRUE(back.LoadFromFile(first));
    EXPECT_TRUE(back.FileLoaded());
    EXPECT_EQ(back.FileSignature(), "Target Layout File");
    // Compares the version in its 80-bit form with a value built from decimal text, so no rounding
    // through a double comes into it.
    EXPECT_TRUE(back.FileVersion() == Extended80::FromDecimal("2"));
    EXPECT_EQ(back.BulletColor(), clFuchsia);
    EXPECT_EQ(back.BulletLastColor(), clAqua);
    ASSERT_EQ(back.TargetCount(), 9);
    EXPECT_EQ(back.CurrentTarget(), back.Targets(0));
    for (int i = 0; i < 9; ++i)
        ExpectSameTarget(*back.Targets(i), *sp.Targets(i));
    EXPECT_EQ(back.Targets(8)->TargetName(), "EIGEN SCHIJF 3");

    // Saving what was just loaded has to give the same bytes. This also catches a value that is
    // written but ignored on reading, which the comparison of the targets could miss.
    ASSERT_TRUE(back.SaveToFile(second));
    EXPECT_EQ(FileBytes(second), FileBytes(first));
    // Guards the comparison above, which would also pass if both reads had failed and returned
    // empty arrays.
    EXPECT_GT(FileBytes(first).size(), 1000);
}

TEST_F(ShotPlacingTest, FileHoldsItsValuesInTheirOrder)
{
    // Reads the file with the plain reader instead of LoadFromFile. If saving and loading were
    // changed in the same way, the round trip would still pass while files already on disk became
    // unreadable; this test fixes the order itself. A new value in the format means extending the
    // sequence here and in WriteBlockByHand.
    const QString file = dir.File("layout.tf");
    TShotPlacing sp;
    sp.ClearTargets();
    TTarget* t = sp.AddTarget(QStringLiteral("Een"));
    ChangeEverything(*t, 0);
    sp.SetBulletColor(0x123456);
    sp.SetBulletLastColor(0x654321);
    ASSERT_TRUE(sp.SaveToFile(file));

    TQXFileStream stream;
    stream.OpenForRead(file);
    TQXReader& r = *stream.Reader();
    EXPECT_EQ(r.ReadString(), "Target Layout File");
    EXPECT_EQ(r.ReadFloat(), 2.0);
    EXPECT_EQ(r.ReadInteger(), 0x123456);
    EXPECT_EQ(r.ReadInteger(), 0x654321);
    // The number of targets is not stored. The blocks stand between a list begin and a list end,
    // and a reader goes on until EndOfList is true.
    r.ReadListBegin();
    ASSERT_FALSE(r.EndOfList());
    EXPECT_EQ(r.ReadInteger(), t->MaxRings());
    EXPECT_EQ(r.ReadFloat(), t->BulletSize());
    EXPECT_EQ(r.ReadFloat(), t->TargetSize());
    EXPECT_EQ(r.ReadFloat(), t->SubTargetSize());
    EXPECT_EQ(r.ReadFloat(), t->RingSize());
    // All 16 rings are stored, although this target draws no further than ring 7. The diameter,
    // value and flag of one ring stand together before the next ring begins.
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(r.ReadFloat(), t->RingDiameter(i));
        EXPECT_EQ(r.ReadInteger(), t->RingValue(i));
        EXPECT_EQ(r.ReadBoolean(), t->RingNumbered(i));
    }
    EXPECT_EQ(r.ReadFloat(), t->BlackSize());
    EXPECT_EQ(r.ReadBoolean(), t->Inverse());
    EXPECT_EQ(r.ReadBoolean(), t->FillFirstRing());
    EXPECT_EQ(r.ReadInteger(), t->BackColor());
    EXPECT_EQ(r.ReadInteger(), t->InsideColor());
    EXPECT_EQ(r.ReadInteger(), t->OutsideColor());
    TFont font;
    r.ReadFont(font);
    EXPECT_TRUE(font == t->TextFont());
    EXPECT_EQ(r.ReadBoolean(), t->TextDiagonal());
    EXPECT_EQ(r.ReadString(), "EIGEN SCHIJF 0");
    EXPECT_TRUE(r.EndOfList());
    r.ReadListEnd();
}

TEST_F(ShotPlacingTest, SaveWithoutAnyNameWritesNothing)
{
    TShotPlacing sp;
    // Creation found no default.tf in the empty folder and left no file name behind, so an empty
    // argument has nothing to fall back on. The result is false without an exception.
    EXPECT_FALSE(sp.SaveToFile(QString()));
    EXPECT_TRUE(QDir(dir.Path()).entryList(QDir::Files).isEmpty());
    // The name of the last load is used when none is given.
    const QString file = dir.File("x.tf");
    sp.LoadFromFile(file); // does not exist: nothing read, but the name is kept
    EXPECT_FALSE(sp.FileLoaded());
    // Saves under the name kept from the load that found no file. A caller can therefore name a
    // new file by trying to load it first.
    EXPECT_TRUE(sp.SaveToFile(QString()));
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ShotPlacingTest, FailedSaveLeavesTheOldFile)
{
    const QString file = dir.File("vast.tf");
    TShotPlacing sp;
    ASSERT_TRUE(sp.SaveToFile(file));
    const QByteArray before = FileBytes(file);
    // Makes the existing file read-only so that the save has to fail with EFCreateError.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    // The extra target makes the new content differ from the old, so equal bytes afterwards prove
    // that nothing of the failed save reached the file.
    sp.AddTarget(QStringLiteral("nieuw"));
    EXPECT_THROW(sp.SaveToFile(file), EFCreateError);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(FileBytes(file), before);
    // Hidden files are counted too, so a temporary file left behind by the failed save would be
    // noticed even under a name starting with a dot.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_THROW(sp.SaveToFile(dir.File("geen/map.tf")), EFCreateError);
}

// A target block written value by value, with a MaxRings no setter allows.
void WriteBlockByHand(TQXWriter& w, int maxRings, const QString& name)
{
    // Has to follow the order and types of a stored target block exactly; one value too few or too
    // many shifts all that follows. The four sizes in the loop are those of the bullet, the
    // target, the sub-target and the ring line. The rings get diameters 0 to 45, values 10 to -5,
    // and numbers from ring 2 on.
    w.WriteInteger(maxRings);
    for (double size : {4.5, 100.0, 100.0, 0.1})
        w.WriteFloat(size);
    for (int i = 0; i < 16; ++i) {
        w.WriteFloat(3.0 * i);
        w.WriteInteger(10 - i);
        w.WriteBoolean(i > 1);
    }
    w.WriteFloat(30.5);
    w.WriteBoolean(false);
    w.WriteBoolean(true);
    w.WriteInteger(clNone);
    w.WriteInteger(clBlack);
    w.WriteInteger(clWhite);
    w.WriteFont(TFont());
    w.WriteBoolean(false);
    w.WriteString(name);
}

TEST_F(ShotPlacingTest, VersionGates)
{
    const QString file = dir.File("v.tf");
    // Version 1: accepted, nothing more read, nothing changed.
    WriteFile(file, [](TQXWriter& w) {
        w.WriteString(QStringLiteral("Target Layout File"));
        w.WriteFloat(1.0);
        // Stands where version 2 keeps the bullet colour. If the loader read on after version 1,
        // the bullets would turn red, and the check for white below would fail.
        w.WriteInteger(clRed);
    });
    TShotPlacing sp;
    sp.SetCurrentTarget(sp.Targets(2));
    // A version 1 file counts as loaded although it changes nothing, so a true result does not
    // mean that the targets were replaced.
    EXPECT_TRUE(sp.LoadFromFile(file));
    EXPECT_TRUE(sp.FileLoaded());
    EXPECT_TRUE(sp.FileVersion() == Extended80::FromDecimal("1"));
    EXPECT_EQ(sp.TargetCount(), 7);
    EXPECT_EQ(sp.CurrentTarget(), sp.Targets(2));
    EXPECT_EQ(sp.BulletColor(), clWhite);

    // Version 2: every target replaced, colours taken, MaxRings clamped on reading.
    WriteFile(file, [&](TQXWriter& w) {
        w.WriteString(QStringLiteral("Target Layout File"));
        w.WriteFloat(2.0);
        w.WriteInteger(clRed);
        w.WriteInteger(clBlue);
        w.WriteListBegin();
        // The counts 1 and 20 lie outside the range of 2 to 15 and come back as 2 and 15. The name
        // carries the original count, so the checks can tell which block was read.
        for (int maxRings : {1, 20})
            WriteBlockByHand(w, maxRings, QStringLiteral("mr%1").arg(maxRings));
        w.WriteListEnd();
    });
    EXPECT_TRUE(sp.LoadFromFile(file));
    ASSERT_EQ(sp.TargetCount(), 2);
    EXPECT_EQ(sp.Targets(0)->MaxRings(), 2);
    EXPECT_EQ(sp.Targets(1)->MaxRings(), 15);
    EXPECT_EQ(sp.Targets(1)->TargetName(), "MR20");
    // The current target was one of the seven that were replaced. It has to move to the first of
    // the new ones, as the old pointer has no target left behind it.
    EXPECT_EQ(sp.CurrentTarget(), sp.Targets(0));
    EXPECT_EQ(sp.BulletColor(), clRed);
    EXPECT_EQ(sp.BulletLastColor(), clBlue);
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(ShotPlacingTest, WrongSignatureShowsTheErrorAndKeepsTheTargets)
{
    const QString file = dir.File("ander.tf");
    // The version is a valid 2.0, so the signature alone is the reason for the refusal. It stays
    // readable through FileSignature after the failed load, which lets a caller see what kind of
    // file was offered.
    WriteFile(file, [](TQXWriter& w) {
        w.WriteString(QStringLiteral("Filter File"));
        w.WriteFloat(2.0);
    });
    TShotPlacing sp;
    dialogs.QueueAnswer(ModalResult::OK);
    EXPECT_FALSE(sp.LoadFromFile(file));
    EXPECT_FALSE(sp.FileLoaded());
    EXPECT_EQ(sp.FileSignature(), "Filter File");
    ASSERT_EQ(dialogs.MessageCount(), 1);
    const MessageRequest& m = dialogs.Messages()[0];
    EXPECT_EQ(m.text, "Error reading Target-File");
    EXPECT_EQ(m.caption, "Fout !");
    EXPECT_EQ(m.icon, MsgIcon::Error);
    EXPECT_EQ(m.buttons, mbOK);
    EXPECT_EQ(sp.TargetCount(), 7);
    EXPECT_EQ(sp.Targets(0)->TargetName(), "LUCHTGEWEER 10M");
}

TEST_F(ShotPlacingTest, DamagedFileShowsTheErrorAndKeepsTheTargets)
{
    const QString good = dir.File("goed.tf");
    {
        TShotPlacing sp;
        ChangeEverything(*sp.AddTarget(QStringLiteral("x")), 1);
        // Differs from the white of a new object. The damaged copies that keep their header still
        // contain this red, so the check for white at the end shows that a load which breaks off
        // takes over no colours either.
        sp.SetBulletColor(clRed);
        ASSERT_TRUE(sp.SaveToFile(good));
    }
    const QByteArray bytes = FileBytes(good);
    const QString bad = dir.File("kapot.tf");
    struct Damage { const char* what; QByteArray content; };
    std::vector<Damage> damages;
    // The cuts run from an empty file, through the signature and the targets, down to a file that
    // lacks just its last byte. Even that last one must be refused, although all the target data
    // is in it.
    for (qsizetype cut : {qsizetype(0), qsizetype(5), qsizetype(30), bytes.size() / 3, bytes.size() / 2,
                          bytes.size() - 10, bytes.size() - 1}) {
        damages.push_back({"cut", bytes.left(cut)});
    }
    // the list end replaced by junk, and a block of random-looking bytes after the header
    QByteArray junkEnd = bytes;
    junkEnd[junkEnd.size() - 1] = char(0x7F);
    damages.push_back({"junk end", junkEnd});
    // Keeps the first 40 bytes, so the reader gets past the signature before it meets the noise.
    // The formula gives the same bytes on each run, 13, 110, 207, 48 and so on; since 97 is odd,
    // any 256 in a row contain each byte value once.
    QByteArray noise = bytes.left(40);
    for (int i = 0; i < 400; ++i)
        noise.append(char((i * 97 + 13) & 0xFF));
    damages.push_back({"noise", noise});
    QByteArray hugeString = bytes.left(0);
    hugeString.append(char(0x0C)); // a long string whose length is far beyond the file
    hugeString.append(QByteArray::fromHex("ffffff7f"));
    damages.push_back({"huge length", hugeString});

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what + std::string(" ") + std::to_string(d.content.size()));
        WriteBytes(bad, d.content);
        // A new object for each kind of damage, standing on target 4 instead of the first, so that
        // a load which reset the choice before failing would be noticed.
        TShotPlacing sp;
        sp.SetCurrentTarget(sp.Targets(4));
        // The dialog recorder is shared by all passes of the loop. Without clearing it, the count
        // of one message would hold for the first pass alone.
        dialogs.ClearShown();
        dialogs.QueueAnswer(ModalResult::OK);
        EXPECT_FALSE(sp.LoadFromFile(bad));
        EXPECT_FALSE(sp.FileLoaded());
        ASSERT_EQ(dialogs.MessageCount(), 1);
        const MessageRequest& m = dialogs.Messages()[0];
        // a wrong signature (a cut through it) has the short text
        if (sp.FileSignature() == "Target Layout File") {
            EXPECT_EQ(m.text, "Error reading Target-File\n\r[" + bad + "]");
        } else {
            EXPECT_TRUE(m.text.startsWith("Error reading Target-File")) << m.text.toStdString();
        }
        EXPECT_EQ(m.caption, "Fout !");
        EXPECT_EQ(m.icon, MsgIcon::Error);
        EXPECT_EQ(sp.TargetCount(), 7);
        EXPECT_EQ(sp.CurrentTarget(), sp.Targets(4));
        EXPECT_EQ(sp.BulletColor(), clWhite);
    }
}

TEST_F(ShotPlacingTest, MissingFileIsNoError)
{
    // Unlike a damaged file, a missing one gives false without a message. Creation depends on
    // this, as it tries default.tf on computers where there is none.
    TShotPlacing sp;
    EXPECT_FALSE(sp.LoadFromFile(dir.File("nergens.tf")));
    EXPECT_FALSE(sp.LoadFromFile(QString()));
    EXPECT_EQ(sp.TargetCount(), 7);
    EXPECT_EQ(dialogs.MessageCount(), 0);
}

TEST_F(ShotPlacingTest, CreationLoadsTheRegistryFileOrTheDefaultFile)
{
    // A file of one target, saved under two names.
    TShotPlacing maker;
    // A single target makes it plain which source was used: a count of 1 means that a file was
    // loaded, 7 means the built-in set. Renaming the target between the two saves tells the two
    // files apart.
    maker.ClearTargets();
    maker.AddTarget(QStringLiteral("Uit register"));
    const QString named = dir.File("elders.tf");
    ASSERT_TRUE(maker.SaveToFile(named));
    maker.Targets(0)->SetTargetName(QStringLiteral("Naast programma"));
    const QString beside = dir.File("default.tf");
    ASSERT_TRUE(maker.SaveToFile(beside));

    {
        // Loading happens in the constructor, so each step of this test needs a new object to see
        // the changed registry or folder. The blocks limit how long these objects live.
        TShotPlacing sp; // no registry value: default.tf beside the program
        ASSERT_EQ(sp.TargetCount(), 1);
        EXPECT_EQ(sp.CurrentTarget()->TargetName(), "NAAST PROGRAMMA");
        EXPECT_EQ(sp.FileName(), beside);
    }
    // The value is read under the section "Default" and the name "TargetFile". It comes before
    // default.tf, which still exists beside the program at this point.
    TRegIniFile key(QStringLiteral("SOFTWARE\\Quenvix\\QXShooting"));
    key.WriteString(QStringLiteral("Default"), QStringLiteral("TargetFile"), named);
    {
        TShotPlacing sp;
        ASSERT_EQ(sp.TargetCount(), 1);
        EXPECT_EQ(sp.CurrentTarget()->TargetName(), "UIT REGISTER");
        EXPECT_TRUE(sp.FileLoaded());
    }
    // A registry value naming a missing file: the built-ins, default.tf not tried.
    key.WriteString(QStringLiteral("Default"), QStringLiteral("TargetFile"), dir.File("weg.tf"));
    {
        TShotPlacing sp;
        EXPECT_EQ(sp.TargetCount(), 7);
        EXPECT_FALSE(sp.FileLoaded());
    }
    // A damaged default file: the error, then the built-ins.
    key.DeleteKey(QStringLiteral("Default"), QStringLiteral("TargetFile"));
    // FileBytes has read the whole file before WriteBytes empties it, so the first 60 bytes can be
    // written back under the same name.
    WriteBytes(beside, FileBytes(beside).left(60));
    // Queued before the object exists, since the constructor itself shows the message.
    dialogs.QueueAnswer(ModalResult::OK);
    TShotPlacing sp;
    EXPECT_EQ(sp.TargetCount(), 7);
    EXPECT_EQ(sp.CurrentTarget(), sp.Targets(0));
    EXPECT_EQ(dialogs.MessageCount(), 1);
}

// ---------------------------------------------------------------- drawing

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
// An exact comparison: the mixed shades at the edge of a smoothed line are neither white nor
// black. Tests that look for smoothed text use the lightness of the pixel instead.
bool IsWhite(const QColor& c) { return c == QColor(Qt::white); }
bool IsBlack(const QColor& c) { return c == QColor(Qt::black); }

// Starts out grey, so a pixel that was not drawn on fails both IsWhite and IsBlack instead of
// passing as background.
struct Picture {
    QImage image{200, 200, QImage::Format_RGB32};
    Picture() { image.fill(Qt::gray); }
};

TEST_F(ShotPlacingTest, ScaleOfTheDrawing)
{
    // The scale is the side of the rectangle divided by the length shown, for each axis apart. The
    // whole air rifle target is 100 mm, so 300 by 100 pixels give 3 and 1 pixels per mm. Zoom 0
    // shows the ring of 50.5 mm: 202 / 50.5 = 4 and 101 / 50.5 = 2. Zoom 10 shows 0.5 mm: 100 /
    // 0.5 = 200.
    const struct { int zoom, x1, y1, x2, y2; bool ok; double sx, sy; } cases[] = {
        {-1, 0, 0, 200, 200, true, 2, 2},
        {-1, 200, 200, 0, 0, true, 2, 2},      // corners in either order
        {-1, 0, 0, 300, 100, true, 3, 1},      // an ellipse
        {0, 0, 0, 202, 101, true, 4, 2},       // the 50.5 mm ring fills it
        {10, 0, 0, 100, 100, true, 200, 200},  // ring 0, 0.5 mm
        {-1, 10, 10, 10, 200, false, 0, 0},    // no width
        {-1, 0, 0, 0, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        TShotPlacing sp;
        sp.SetZoom(c.zoom);
        sp.SetRect(c.x1, c.y1, c.x2, c.y2);
        TShotPlacing::Scale s;
        ASSERT_EQ(sp.ComputeScale(s), c.ok) << c.zoom << " " << c.x2;
        if (!c.ok)
            continue;
        EXPECT_DOUBLE_EQ(s.SX, c.sx);
        EXPECT_DOUBLE_EQ(s.SY, c.sy);
        EXPECT_DOUBLE_EQ(s.CX, (c.x1 + c.x2) / 2.0);
        EXPECT_DOUBLE_EQ(s.CY, (c.y1 + c.y2) / 2.0);
    }
    // A target edited so that no ring carries the zoom value shows the whole target.
    TShotPlacing sp;
    sp.SetZoom(5);
    // Ring 5 of the air rifle carries the value 5, so the zoom was valid when it was set. After
    // this edit the lookup finds no ring, and the target size of 100 mm over 100 pixels gives a
    // scale of 1.
    sp.CurrentTarget()->SetRingValue(5, 99);
    sp.SetRect(0, 0, 100, 100);
    TShotPlacing::Scale s;
    ASSERT_TRUE(sp.ComputeScale(s));
    EXPECT_DOUBLE_EQ(s.SX, 1);
    // Without any target size nothing can be drawn.
    sp.CurrentTarget()->SetTargetSize(0);
    EXPECT_FALSE(sp.ComputeScale(s));
}

TEST_F(ShotPlacingTest, TargetColoursInsideAndOutsideTheBlack)
{
    Picture pic;
    QPainter painter(&pic.image);
    TShotPlacing sp; // air rifle, 2 px per mm, black 61 px across
    sp.SetZoom(-1);
    sp.SetCanvas(&painter);
    // At 2 pixels per mm a diameter in mm is the same number as the radius in pixels, which is how
    // the pixel positions below were chosen: the black of 30.5 mm ends 30.5 pixels from the
    // centre.
    sp.SetRect(0, 0, 200, 200);
    sp.DrawTarget();
    painter.end();

    // centre: the filled white inner ten
    EXPECT_TRUE(IsWhite(Pixel(pic.image, 100, 100)));
    // inside the black, between ring lines
    EXPECT_TRUE(IsBlack(Pixel(pic.image, 100 + 16, 100)));
    // outside the black, between ring lines (ring 7 at r 35.5 px, ring 8 at r 40.5 px), off the numbers
    EXPECT_TRUE(IsWhite(Pixel(pic.image, 100 + 27, 100 + 27)));
    // beyond ring 9 (the last drawn, r 45.5 px) only background
    EXPECT_TRUE(IsWhite(Pixel(pic.image, 100 + 70, 100)));
    // frame
    EXPECT_TRUE(IsBlack(Pixel(pic.image, 0, 50)));
    EXPECT_TRUE(IsBlack(Pixel(pic.image, 199, 50)));
    EXPECT_TRUE(IsBlack(Pixel(pic.image, 50, 199)));

    // Ring lines are white on the black and black outside it: walk the
    // diagonal ray, where no number stands.
    int whiteInBlack = 0, blackOutside = 0;
    // The factor 0.7071 is the cosine of 45 degrees and turns the distance along the diagonal into
    // steps in x and y. Between 4 and 28 pixels lie the lines of rings 1 to 5; four are enough, so
    // that rounding may step over one.
    for (int r = 4; r < 29; ++r)
        whiteInBlack += IsWhite(Pixel(pic.image, 100 + int(r * 0.7071), 100 + int(r * 0.7071))) ? 1 : 0;
    // Covers the lines of rings 7, 8 and 9 at 35.5, 40.5 and 45.5 pixels, on the diagonal up to
    // the right. Two of the three have to be hit, again leaving room for rounding.
    for (int r = 34; r < 48; ++r)
        blackOutside += IsBlack(Pixel(pic.image, 100 + int(r * 0.7071), 100 - int(r * 0.7071))) ? 1 : 0;
    EXPECT_GE(whiteInBlack, 4);
    EXPECT_GE(blackOutside, 2);
    // nothing of the rings beyond MaxRings (ring 10 at r 50.5 px)
    for (int r = 49; r < 90; ++r)
        EXPECT_TRUE(IsWhite(Pixel(pic.image, 100 + int(r * 0.7071), 100 + int(r * 0.7071)))) << r;
}

TEST_F(ShotPlacingTest, LengthsFarBeyondTheCanvasDrawAsAnyRingOutsideIt)
{
    // A target layout file may hold any length. A ring far outside the canvas
    // draws exactly as one just outside it; the drawing never raises.
    const auto draw = [](auto edit) {
        Picture pic;
        QPainter painter(&pic.image);
        TShotPlacing sp;
        sp.SetZoom(-1);
        sp.SetCanvas(&painter);
        sp.SetRect(0, 0, 200, 200);
        // The edit comes after the setup and before the drawing, on a new object for each call, so
        // the pictures differ by the edited lengths alone.
        edit(*sp.CurrentTarget());
        sp.DrawTarget();
        // Puts the mean point far off the picture in all the drawings, so its conversion to pixels
        // is tried together with that of the rings.
        sp.AddMeanShotMM(1e30, -1e30);
        sp.DrawMeanPoint();
        painter.end();
        return pic.image;
    };
    // The reference picture. Ring 9 is the outermost one drawn on the air rifle; at 1000 mm and 2
    // pixels per mm its radius is 1000 pixels, well outside the 200 by 200 canvas. Larger and
    // infinite diameters have to give exactly this picture.
    const QImage outside = draw([](TTarget& t) {
        t.SetRingDiameter(9, 1000);
        t.SetRingNumbered(9, true);
    });
    const double far[] = {1.3e11, 1e30, std::numeric_limits<double>::infinity()};
    for (const double d : far) {
        const QImage image = draw([d](TTarget& t) {
            t.SetRingDiameter(9, d);
            t.SetRingNumbered(9, true);
        });
        EXPECT_EQ(image, outside) << d;
    }
    // A black, a pen or a ring of such a size, or of no number at all, raises nothing.
    const double damaged[] = {1e30, -1e30, std::numeric_limits<double>::quiet_NaN()};
    // Here the picture itself is not compared, as a black or a pen of such a size has no defined
    // look. Negative lengths and values that are not a number just have to pass through the
    // drawing without an exception.
    for (const double d : damaged) {
        EXPECT_NO_THROW(draw([d](TTarget& t) {
            t.SetBlackSize(d);
            t.SetRingSize(d);
            t.SetRingDiameter(0, d);
            t.SetRingNumbered(0, true);
        })) << d;
    }
}

TEST_F(ShotPlacingTest, NumbersOnRingsAroundTheEdgeOfTheBlack)
{
    // 50 m rifle: the edge (112.4) lies in the band of ring 7 (106.4, value 4);
    // its number is white on the black, that of ring 8 (value 3) black on white.
    Picture pic;
    // Replaces the usual picture with a larger one, so that the 250 mm of this target also come
    // out at 2 pixels per mm. This has to happen before the painter is opened on the image.
    pic.image = QImage(500, 500, QImage::Format_RGB32);
    QPainter painter(&pic.image);
    TShotPlacing sp;
    sp.SetCurrentTarget(sp.Targets(2));
    sp.SetZoom(-1);
    sp.SetCanvas(&painter);
    sp.SetRect(0, 0, 500, 500); // 2 px per mm
    sp.DrawTarget();
    painter.end();
    // the number 4 sits on the right, in the middle of the band between ring 6 (90.4) and ring 7 (106.4)
    const int x4 = 250 + int((106.4 / 2 * 2 + 90.4 / 2 * 2) / 2);
    // Counts light pixels in a box of 9 by 13 around the expected number. The centre is at 250 +
    // (106.4 + 90.4) / 2, rounded down to x = 348, which is inside the black with its radius of
    // 112.4 pixels.
    int whiteNear4 = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            whiteNear4 += Pixel(pic.image, x4 + dx, 250 + dy).lightness() > 160 ? 1 : 0; // text is smoothed
    EXPECT_GT(whiteNear4, 3);
    // The middle of the next band is at 250 + (122.4 + 106.4) / 2, rounded down to x = 364. That
    // is just outside the black, so this number has to be dark on a light ground.
    const int x3 = 250 + int((122.4 / 2 * 2 + 106.4 / 2 * 2) / 2);
    int blackNear3 = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            blackNear3 += Pixel(pic.image, x3 + dx, 250 + dy).lightness() < 96 ? 1 : 0;
    EXPECT_GT(blackNear3, 3);
}

TEST_F(ShotPlacingTest, HitsAreDrawnWhereTheyLie)
{
    TShotPlacing sp;
    sp.SetZoom(-1);
    sp.SetBulletColor(clRed);
    sp.SetBulletLastColor(clLime);
    // Offsets are in hundredths of a millimetre: 750 is 7.5 mm and thus 15 pixels at 2 pixels per
    // mm, and 1250 is 25 pixels. Both signs on both axes are covered, and the flag for the last
    // shot chooses the colour.
    const struct { int x, y; bool last; int px, py; } cases[] = {
        {0, 750, false, 100, 115},   // positive YOffset: below the centre
        {0, -750, true, 100, 85},
        {1250, 0, false, 125, 100},
        {-1250, 0, true, 75, 100},
        {0, 0, false, 100, 100},
    };
    for (const auto& c : cases) {
        Picture pic;
        QPainter painter(&pic.image);
        // The painter lives for one pass of the loop while the TShotPlacing stays, so the canvas
        // has to be set again before each drawing; the pointer from the pass before is no longer
        // valid.
        sp.SetCanvas(&painter);
        sp.SetRect(0, 0, 200, 200);
        sp.DrawTarget();
        // Taken after the target and before the hit, at the point opposite the expected one. If
        // the sign of an offset were turned round, the hit would cover this pixel and change it.
        const QColor mirror = Pixel(pic.image, 200 - c.px, 200 - c.py);
        sp.PlaceShot(c.x, c.y, c.last);
        painter.end();
        const QColor expected = ColorToQColor(c.last ? clLime : clRed);
        EXPECT_EQ(Pixel(pic.image, c.px, c.py), expected) << c.x << " " << c.y;
        EXPECT_EQ(Pixel(pic.image, c.px + 3, c.py), expected);
        EXPECT_EQ(Pixel(pic.image, c.px, c.py - 3), expected);
        // A hit in the centre is its own mirror point, so the comparison makes sense just for the
        // others.
        if (c.x != 0 || c.y != 0) {
            EXPECT_EQ(Pixel(pic.image, 200 - c.px, 200 - c.py), mirror);
        }
        // the black outline of the hit: 4.5 mm across is 9 px, plus one
        EXPECT_TRUE(IsBlack(Pixel(pic.image, c.px + 6, c.py)) || IsBlack(Pixel(pic.image, c.px + 5, c.py)));
    }
}

TEST_F(ShotPlacingTest, NothingIsDrawnWithoutAPositionOrARectangle)
{
    Picture pic;
    QPainter painter(&pic.image);
    TShotPlacing sp;
    sp.SetCanvas(&painter);
    sp.SetRect(0, 0, 200, 200);
    sp.DrawTarget();
    // A real copy is needed, as the painter goes on working on the same image. The target is
    // already in it, so any later change must come from the calls below.
    const QImage before = pic.image.copy();
    sp.PlaceShot(TShotItem::NoOffset, TShotItem::NoOffset, true);
    // The millimetre form of a position that is missing on both axes; it is skipped in the same
    // way as NoOffset.
    sp.PlaceShotMM(false, 327, 327);
    sp.ClearMean();
    sp.AddMeanShot(TShotItem::NoOffset, TShotItem::NoOffset);
    EXPECT_EQ(sp.MeanCount(), 0);
    sp.DrawMeanPoint();
    // A rectangle without width gives no scale. The target, the hit and the mean point all have to
    // stop there, and the shot added to the mean in between makes sure that DrawMeanPoint has
    // something to draw.
    sp.SetRect(0, 0, 0, 200);
    sp.DrawTarget();
    sp.PlaceShot(0, 0, false);
    sp.AddMeanShot(0, 0);
    sp.DrawMeanPoint();
    sp.SetCanvas(nullptr); // ignored: the painter stays
    EXPECT_EQ(sp.Canvas(), &painter);
    painter.end();
    EXPECT_EQ(pic.image, before);
}

TEST_F(ShotPlacingTest, HitWithOneCoordinateMissingIsDrawnThere)
{
    Picture pic;
    QPainter painter(&pic.image);
    TShotPlacing sp;
    sp.SetCanvas(&painter);
    sp.SetRect(-3200, -3200, 3200, 3200); // 32 px per mm: 327 mm is off the picture
    sp.SetBulletColor(clRed);
    const QImage before = pic.image.copy();
    // A position counts as missing when both coordinates are NoOffset. With one of them set, the
    // value is used as an ordinary distance of 327 mm, and the same shot is counted in the mean
    // below.
    sp.PlaceShot(TShotItem::NoOffset, 0, false);
    painter.end();
    EXPECT_EQ(pic.image, before); // drawn, but far outside
    sp.ClearMean();
    sp.AddMeanShot(TShotItem::NoOffset, 0);
    EXPECT_EQ(sp.MeanCount(), 1);
}

TEST_F(ShotPlacingTest, MeanPoint)
{
    TShotPlacing sp;
    // The sums grow with each AddMeanShot until they are cleared, so a new series has to begin
    // with ClearMean or it would be averaged with the one before.
    sp.ClearMean();
    sp.AddMeanShot(100, 0);
    sp.AddMeanShot(-100, 0);
    // Skipped as a missing position: the count stays at 2 and the sum at 0. Had it been taken in,
    // the mean would lie far outside the picture.
    sp.AddMeanShotMM(327, 327);
    EXPECT_EQ(sp.MeanCount(), 2);
    EXPECT_DOUBLE_EQ(sp.SumX(), 0);

    Picture pic;
    // White instead of the usual grey, because no target is drawn under the mean point here and
    // the check inside the circle needs a known ground.
    pic.image.fill(Qt::white);
    QPainter painter(&pic.image);
    sp.SetCanvas(&painter);
    sp.SetRect(0, 0, 200, 200);
    sp.DrawMeanPoint();
    painter.end();
    // the cross through the centre
    EXPECT_TRUE(IsBlack(Pixel(pic.image, 100, 100)));
    EXPECT_TRUE(IsBlack(Pixel(pic.image, 103, 100)));
    EXPECT_TRUE(IsBlack(Pixel(pic.image, 100, 97)));
    // inside the circle, off the cross
    EXPECT_TRUE(IsWhite(Pixel(pic.image, 103, 103)));
    sp.ClearMean();
    EXPECT_EQ(sp.MeanCount(), 0);
    EXPECT_EQ(sp.SumY(), 0);
}

TEST_F(ShotPlacingTest, PictureOfASeries)
{
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    TShotPlacing sp;
    sp.SetZoom(-1);
    sp.SetCanvas(&painter);
    sp.SetRect(0, 0, 400, 400);
    sp.ClearMean();
    sp.DrawTarget();
    // The last pair is a shot without a position. It is passed to the same calls as the others but
    // neither drawn nor counted, which leaves five shots in the mean.
    const int hits[][2] = {{120, -340}, {-450, 210}, {900, 600}, {-80, 1500}, {2300, -1200}, {32700, 32700}};
    for (const auto& h : hits) {
        sp.AddMeanShot(h[0], h[1]);
        sp.PlaceShot(h[0], h[1], false);
    }
    // Drawn without being added to the mean, so it does not change the count of five. Drawing a
    // hit and averaging it are two separate calls, and the caller decides on each.
    sp.PlaceShot(300, 300, true);
    sp.DrawMeanPoint();
    painter.end();
    EXPECT_TRUE(image.save(dir.File("series.png")));
    EXPECT_EQ(sp.MeanCount(), 5);
    // 4 px per mm: the hit (-4.5, 2.1) mm is white on the black at (182, 208)
    EXPECT_TRUE(IsWhite(image.pixelColor(182, 208)));
    // The same column as the hit, but as far above the centre as the hit lies below it. It is
    // still black, so the vertical offset was not turned round.
    EXPECT_TRUE(IsBlack(image.pixelColor(200 - 18, 200 - 8)));
}

// ---------------------------------------------------------------- diagram

struct Shots {
    // Owns the shots, while the array holds pointers to them; entries beyond the given values stay
    // null. The vector must not grow after construction, and a copy of this struct would point at
    // the shots of the original. There is room for 60 values.
    std::vector<TShotItem> items = std::vector<TShotItem>(60);
    TShotArray array{};
    explicit Shots(const std::vector<int>& values)
    {
        for (size_t i = 0; i < values.size(); ++i) {
            items[i].SetShot(values[i]);
            array[i] = &items[i];
        }
    }
};

TEST_F(ShotPlacingTest, DiagramScale)
{
    // The range is the highest ring minus the lowest plus 3: 10 - 0 + 3 = 13 without zoom, 10 - 9
    // + 3 = 4 for 104, 98, 99, 100 with zoom. VScale divides the 210 pixels of height by it, and
    // HScale divides the 450 pixels of width by the number of shots plus one. A -10 in the middle
    // does not lower the scale, but as the first shot it gives a low of -1.
    const struct {
        std::vector<int> values;
        bool zoom;
        int minNr, maxNr;
        int low, high, range, originX, originY;
        double vScale, hScale;
    } cases[] = {
        // rectangle (0, 0)-(500, 250): OriginX 50, OriginY 250 - 40 = 210
        {{104, 98, 99, 70}, false, 1, 4, 0, 10, 13, 50, 210, 210.0 / 13, 450.0 / 5},
        {{104, 98, 99, 100}, true, 1, 4, 9, 10, 4, 50, 210, 210.0 / 4, 450.0 / 5},
        {{104, -10, 55, 100}, true, 1, 4, 5, 10, 8, 50, 210, 210.0 / 8, 450.0 / 5},
        {{-10, 80, 90}, true, 1, 3, -1, 9, 13, 50, 210, 210.0 / 13, 450.0 / 4},
        {{100}, false, 1, 1, 0, 10, 13, 50, 210, 210.0 / 13, 450.0 / 2},
        {{100}, false, 3, 1, 0, 10, 13, 50, 210, 210.0 / 13, 0}, // empty range: no division by zero
    };
    for (const auto& c : cases) {
        Shots shots(c.values);
        TShotDiagram diagram;
        EXPECT_EQ(diagram.MinNr(), 0);
        EXPECT_FALSE(diagram.Zoom());
        // Ten pixels larger than the rectangle each way, so the right side of the frame at x = 500
        // lies inside the image and can be read.
        QImage image(510, 260, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        diagram.SetCanvas(&painter);
        diagram.SetRect(0, 0, 500, 250);
        diagram.SetShots(shots.array);
        diagram.SetRange(c.minNr, c.maxNr);
        diagram.SetZoom(c.zoom);
        diagram.Draw();
        painter.end();
        SCOPED_TRACE(c.values.size());
        EXPECT_EQ(diagram.Low(), c.low);
        EXPECT_EQ(diagram.High(), c.high);
        EXPECT_EQ(diagram.Range(), c.range);
        EXPECT_EQ(diagram.OriginX(), c.originX);
        EXPECT_EQ(diagram.OriginY(), c.originY);
        EXPECT_DOUBLE_EQ(diagram.VScale(), c.vScale);
        EXPECT_DOUBLE_EQ(diagram.HScale(), c.hScale);
        // the frame of the plot area is drawn only for a range of shots
        const bool framed = c.minNr < c.maxNr;
        EXPECT_EQ(IsBlack(image.pixelColor(500, 100)), framed);
        EXPECT_EQ(IsBlack(image.pixelColor(200, 0)), framed);
    }
}

TEST_F(ShotPlacingTest, DiagramBreakMarkOnlyForAZoomAboveOne)
{
    // The break mark leaves the value axis at OriginY - VScale/2 to the right.
    for (bool zoom : {false, true}) {
        Shots shots({100, 90, 100, 95});
        TShotDiagram diagram;
        QImage image(500, 250, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        diagram.SetCanvas(&painter);
        diagram.SetRect(0, 0, 500, 250);
        diagram.SetShots(shots.array);
        diagram.SetRange(1, 4);
        diagram.SetZoom(zoom);
        diagram.Draw();
        painter.end();
        // Half a step above the origin. With zoom the rings run from 9 to 10, so VScale is 210 / 4
        // = 52.5 and the mark is looked for at 210 - 26 = 184.
        const int c = diagram.OriginY() - int(diagram.VScale() * 0.5);
        int marks = 0;
        // Starts one pixel to the right of the axis so that the axis line itself is not counted,
        // and allows three pixels above and below for the slant of the mark.
        for (int x = diagram.OriginX() + 1; x <= diagram.OriginX() + 9; ++x)
            for (int y = c - 3; y <= c + 3; ++y)
                marks += IsBlack(image.pixelColor(x, y)) ? 1 : 0;
        EXPECT_EQ(marks > 0, zoom) << zoom;
    }
}

// The mean line lies inside the chart's frame, dashed alike wherever the
// chart stands (the three charts of a three-position form side by side).
TEST_F(ShotPlacingTest, DiagramMeanLineStaysInsideItsFrameDashedAlikeInEveryChart)
{
    Shots shots({80, 90, 80, 90, 80, 90, 80, 90, 80, 90});   // mean 8.5, between two value labels
    QImage image(2400, 800, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    std::vector<TShotDiagram> charts(3);
    for (int k = 0; k < 3; ++k) {
        TShotDiagram& d = charts[size_t(k)];
        d.SetCanvas(&painter);
        // The extra 13 pixels for each chart keep their left sides from being a round distance
        // apart. A dash pattern counted from the edge of the image instead of the chart would then
        // come out differently in each one.
        d.SetRect(k * 800 + 13 * k, 0, k * 800 + 13 * k + 760, 780);
        d.SetShots(shots.array);
        d.SetRange(1, 10);
        d.Draw();
    }
    painter.end();
    std::vector<std::vector<bool>> rows;
    for (const TShotDiagram& d : charts) {
        // The lowest ring stands one step above the origin, hence the + 1. The low is 0 without
        // zoom, so the line is expected 9.5 steps up.
        const int y = d.OriginY() - int((8.5 - d.Low() + 1) * d.VScale());
        // nothing on the line's row left of the frame: the labels stay readable
        int outside = 0;
        for (int x = d.OriginX() - 60; x < d.OriginX() - 1; ++x) outside += IsBlack(image.pixelColor(x, y)) ? 1 : 0;
        EXPECT_EQ(outside, 0) << "left of the frame at x " << d.OriginX();
        // inside: dashes, with gaps
        std::vector<bool> row;
        for (int x = d.OriginX() + 1; x < d.OriginX() + 600; ++x) row.push_back(IsBlack(image.pixelColor(x, y)));
        const auto dark = std::count(row.begin(), row.end(), true);
        // Of the 599 pixels read, a solid line would darken all and a missing one none. The two
        // limits accept a dashed line without fixing the exact length of its dashes.
        EXPECT_GT(dark, 150);
        EXPECT_LT(dark, 450);
        rows.push_back(row);
    }
    // The rows are read from each chart's own origin, so equal rows mean that the dashes begin at
    // the same place in all three charts.
    EXPECT_EQ(rows[1], rows[0]);
    EXPECT_EQ(rows[2], rows[0]);
}

// ---------------------------------------------------------------- statistics

TEST_F(ShotPlacingTest, TextStatisticsCountsWholeRingsHighestFirst)
{
    // Tenths are cut off, so 98 and 99 both count as 9. Rings without a shot between the highest
    // and the lowest are listed with 0, as 8 is in the first case. A -10 is not counted but
    // stretches the list down to 0, while a -1 leaves no trace. Shot numbers start at 1, so the
    // range 2 to 3 takes the second and third value.
    const struct {
        std::vector<int> values;
        int minNr, maxNr;
        std::vector<std::pair<int, int>> expected; // value, count
    } cases[] = {
        {{104, 98, 99, 70}, 1, 4, {{10, 1}, {9, 2}, {8, 0}, {7, 1}}},
        {{-10, 80, 95}, 1, 3, {{9, 1}, {8, 1}, {7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {{50, -1, 50}, 1, 3, {{5, 2}}},
        {{}, 1, 10, {}},
        {{100, 100, 90}, 2, 3, {{10, 1}, {9, 1}}},
    };
    for (const auto& c : cases) {
        Shots shots(c.values);
        TShotTextStatistics stats;
        QImage image(600, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        stats.SetCanvas(&painter);
        stats.SetRect(0, 0, 600, 100);
        stats.SetShots(shots.array);
        stats.SetRange(c.minNr, c.maxNr);
        stats.Draw();
        painter.end();
        const TShotStatisticLijst& list = stats.Lijst();
        ASSERT_EQ(list.Count(), int(c.expected.size())) << c.values.size();
        for (int i = 0; i < list.Count(); ++i) {
            EXPECT_EQ(list.Items(i).Value, c.expected[size_t(i)].first) << i;
            EXPECT_EQ(list.Items(i).Count, c.expected[size_t(i)].second) << i;
        }
        // Looks for text in the upper half of the rectangle. The case without shots has an empty
        // list and must leave the image blank.
        int dark = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 600; ++x)
                dark += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
        EXPECT_EQ(dark > 0, !c.expected.empty());
    }
}

TEST_F(ShotPlacingTest, StatisticListFindOrAddAndSort)
{
    // FindOrAdd makes a new entry with a count of 0, and a second call for the same value returns
    // that entry instead of adding another. The caller raises the count itself.
    TShotStatisticLijst list;
    TShotStatisticItem* seven = list.FindOrAdd(7);
    EXPECT_EQ(seven->Count, 0);
    seven->Count = 3;
    EXPECT_EQ(list.FindOrAdd(7), seven);
    list.FindOrAdd(10);
    list.FindOrAdd(2);
    // Sorting moves whole entries: the count of 3 has to stay with the value 7, which goes from
    // the first place to the second.
    list.SortDescending();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Items(0).Value, 10);
    EXPECT_EQ(list.Items(1).Value, 7);
    EXPECT_EQ(list.Items(1).Count, 3);
    EXPECT_EQ(list.Items(2).Value, 2);
}

} // namespace
