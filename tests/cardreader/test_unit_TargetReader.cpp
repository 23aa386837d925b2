// The card reader on a real tty: every model is played by the simulator at
// the far end of a pseudo-terminal pair, so the real driver, timers and
// timed reads run as they do with a machine attached.
#include "cardreader/unit_TargetReader.h"

#include "platform/rtl/FormatSettings.h"
#include "platform/settings/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "tests/support/ReaderSimulator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// A byte array and not a bare char, so that + with a literal joins bytes; a char plus a literal
// would be pointer arithmetic.
const QByteArray kEsc(1, '\x1b');

// A shot as the numeric event delivers it. StringShot holds the same shot from the text event,
// where the fields keep the form they were sent in, such as "000456" for 456.
struct Shot {
    int x, y;
    double schot, deler, schotNr;
    bool controle;
};
struct StringShot {
    int x, y;
    QString schot, deler, schotNr;
    bool controle;
};

// Joins a simulator and a reader through a COM entry in an ini file, and records what the reader
// reports. The shared list order keeps the sequence across the three kinds of event, which the
// separate lists cannot show.
class ReaderProtocol : public ::testing::Test {
protected:
    // Points the program's ini file at the temporary folder, so the COM entry of a test stays out
    // of the real settings. dir is built before this body runs, and the destructor clears the
    // setting before dir goes.
    ReaderProtocol() { rtl::SetBesideProgramFolderForTests(dir.Path()); }
    ~ReaderProtocol() override { rtl::SetBesideProgramFolderForTests(QString()); }

    // A machine of `model` on COM2, and the reader set to it (not connected).
    void Attach(int model) {
        // May be called again within a test to plug in a new machine. That replaces the simulator
        // and rewrites the COM2 entry, but keeps the same reader and the events recorded so far.
        sim = std::make_unique<ReaderSimulator>(model);
        ASSERT_TRUE(sim->IsOpen()) << sim->Error().toStdString();
        TIniFile(rtl::ProgramIniFile()).WriteString("ComPorts", "COM2", sim->Device());
        reader.SetComport(2);
        reader.SetTargetReader(model);
        reader.SetOnRecieveSchot([this](int x, int y, double s, double d, double n, bool c) {
            shots.push_back({x, y, s, d, n, c});
            order << "shot";
        });
        reader.SetOnRecieveStringSchot([this](int x, int y, const QString& s, const QString& d,
                                              const QString& n, bool c) {
            stringShots.push_back({x, y, s, d, n, c});
            order << "string";
        });
        reader.SetOnErrorSchot([this](int number, const QString& text) {
            errors << number;
            errorTexts << text;
            order << QString("error %1").arg(number);
        });
    }

    void ConnectOk() {
        reader.Connect();
        ASSERT_TRUE(reader.TargetReaderOn()) << errorTexts.join("; ").toStdString();
    }

    // Waits for at least count shots and returns as soon as they are there. A test that must prove
    // that no more arrive pumps events a little longer and then compares the exact number.
    bool WaitForShots(int count, int timeoutMs = 5000) {
        return PumpUntil([&] { return int(shots.size()) >= count; }, timeoutMs);
    }
    bool WaitForErrors(int count, int timeoutMs = 5000) {
        return PumpUntil([&] { return int(errors.size()) >= count; }, timeoutMs);
    }

    TempDir dir;
    // Declared before reader, so it is destroyed after it: the far end of the line still exists
    // while the reader shuts down.
    std::unique_ptr<ReaderSimulator> sim;
    TTargetReader reader;
    std::vector<Shot> shots;
    std::vector<StringShot> stringShots;
    QList<int> errors;
    QStringList errorTexts;
    QStringList order;
};

// The characters are combined by exclusive or, and a result in the control range is raised by 32:
// 'A' ^ 'B' is 3, which becomes 35. 'A' ^ '!' is 96 and stays as it is. An empty text and a single
// character both give plain 0, without the raise.
TEST(ReaderCheckCharacter, ExclusiveOrRaisedAboveControlCharacters) {
    EXPECT_EQ(TTargetReader::CheckCharacter(""), 0);
    EXPECT_EQ(TTargetReader::CheckCharacter("A"), 0);
    EXPECT_EQ(TTargetReader::CheckCharacter("AB"), ('A' ^ 'B') + 32);
    EXPECT_EQ(TTargetReader::CheckCharacter("A!"), 'A' ^ '!');
    EXPECT_EQ(TTargetReader::MapShotCount(24), 24);
}

// ---------------------------------------------------------------------------
// Models 1 and 4: command lines and shot lines

TEST_F(ReaderProtocol, Model1ConnectsAndDisconnects) {
    Attach(trdDisagRMIII);
    ConnectOk();
    EXPECT_TRUE(sim->WaitForReceived("V\r"));
    // The wait only says that the text has come in; the comparison after it proves that nothing
    // else was sent.
    EXPECT_EQ(sim->Received(), "V\r");
    reader.Disconnect();
    EXPECT_FALSE(reader.TargetReaderOn());
    EXPECT_FALSE(reader.ComPortDriver().Connected());
    EXPECT_TRUE(sim->WaitForReceived("EXIT\r"));
    EXPECT_EQ(sim->Received(), "V\rEXIT\r");
    EXPECT_TRUE(errors.isEmpty());
}

// Card type 255 leaves the card as it was: in those cases cardAfter equals cardBefore, and the
// command carries the kept card.
struct CommandCase {
    int model, kind, shotCount, cardType;
    bool tenths;
    int cardCode;
    bool printerOn;
    int cardBefore;
    QByteArray expected;
    int cardAfter;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in a failure;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << "model " << c.model << " kind " << c.kind << " -> " << c.expected.toStdString();
}

class ReaderCommandLine : public ReaderProtocol, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ReaderCommandLine, SentCharacterForCharacter) {
    const CommandCase c = GetParam();
    Attach(c.model);
    reader.SetPrinterOn(c.printerOn);
    reader.SetCard(c.cardBefore);
    ConnectOk();
    // The V of Connect has to be in before the buffer is cleared. Arriving later, it would end up
    // in front of the command and spoil the exact comparison.
    ASSERT_TRUE(sim->WaitForReceived("V\r"));
    sim->ClearReceived();
    reader.Configure(c.kind, c.shotCount, c.cardType, c.tenths, c.cardCode);
    ASSERT_TRUE(sim->WaitForReceived(c.expected)) << sim->Received().toStdString();
    EXPECT_EQ(sim->Received(), c.expected);
    EXPECT_EQ(reader.Card(), c.cardAfter);
}

// Take 636203125: 6 for target kind 3, 3 for card type 2 (one higher), 6 for 60 shots, 2 for
// tenths, a fixed 031, 2 for printer off and 5 for the card code. The code is a hexadecimal digit,
// so 12 gives C and 15 gives F, while 16 gives 1. The case with 24 shots sends 0 as its count and
// 1 as its code.
INSTANTIATE_TEST_SUITE_P(
    Models1And4, ReaderCommandLine,
    ::testing::Values(
        // air rifle, single-shot cards, 10 shots, whole rings, printout on, card code 1
        CommandCase {1, 1, 10, 0, false, 1, true, 0, "111103111\r", 0},
        CommandCase {1, 3, 60, 2, true, 5, false, 0, "636203125\r", 2},
        CommandCase {1, 4, 24, 1, false, 3, true, 0, "120103111\r", 1},
        CommandCase {1, 6, 20, 255, false, 2, true, 2, "232103112\r", 2},
        CommandCase {4, 7, 40, 255, true, 12, true, 1, "72420311C\r", 1},
        CommandCase {4, 4, 20, 0, false, 9, false, 2, "712103129\r", 0},
        CommandCase {4, 6, 30, 2, true, 16, true, 0, "233203111\r", 2},
        CommandCase {4, 5, 10, 0, false, 15, true, 0, "11110311F\r", 0}));

TEST_F(ReaderProtocol, Model1ShotLine) {
    Attach(trdDisagRMIII);
    ConnectOk();
    reader.Configure(1, 10, 0, false, 1); // air rifle: its position scaling
    // The fields are shot number, rings, deler, x, y and a mark; the M sets controle. A line needs
    // exactly these six.
    sim->SendLine("3;9.8;456;1.23;-0.45;M");
    ASSERT_TRUE(WaitForShots(1));
    // The text event comes before the numeric one for the same shot.
    EXPECT_EQ(order, (QStringList{"string", "shot"}));
    const Shot& s = shots[0];
    EXPECT_EQ(s.schotNr, 3);
    EXPECT_DOUBLE_EQ(s.schot, 9.8);
    EXPECT_EQ(s.deler, 456);
    EXPECT_EQ(s.x, 332);  // 123 x 2.5 + 25 = 332.5, halves to even
    EXPECT_EQ(s.y, -124); // -45 x 2.75 = -123.75
    EXPECT_TRUE(s.controle);
    const StringShot& t = stringShots[0];
    EXPECT_EQ(t.schot, "9.8");
    EXPECT_EQ(t.deler, "456");
    EXPECT_EQ(t.schotNr, "3");
    EXPECT_EQ(t.x, 332);
    EXPECT_EQ(t.y, -124);
    EXPECT_TRUE(t.controle);
}

// An unrecognised shot still counts as a shot, so the card keeps its number of shots: its value is
// 0 and it has no position. In a recognised shot an empty position field reads as 0 instead.
TEST_F(ReaderProtocol, Model1UnrecognisedShotGivesTheErrorFirst) {
    Attach(trdDisagRMIII);
    ConnectOk();
    sim->SendLine("4;?.?;-;;;");
    ASSERT_TRUE(WaitForShots(1));
    EXPECT_EQ(order, (QStringList{"error 101", "string", "shot"}));
    EXPECT_EQ(errorTexts[0], "Onherkenbaar schot, kontroleer de kaart !");
    EXPECT_EQ(shots[0].schot, 0);
    EXPECT_EQ(shots[0].x, NoShotPosition);
    EXPECT_EQ(shots[0].y, NoShotPosition);
    EXPECT_FALSE(shots[0].controle);
    EXPECT_EQ(stringShots[0].schot, "0.0");
}

TEST_F(ReaderProtocol, Model1IgnoresBadLinesAndGarbage) {
    Attach(trdDisagRMIII);
    ConnectOk();
    // Puts the separator back when the test ends, also when an assertion leaves early. The comma
    // is set to prove that the point in the machine's numbers is read whatever the program's own
    // format is.
    rtl::FormatSettingsGuard formats;
    rtl::Formats().DecimalSeparator = ',';

    sim->SendLine("3;9.8;456;1.23;-0.45");      // 5 fields
    sim->SendLine("3;9.8;456;1.23;-0.45;M;x");  // 7 fields
    // The length is given because the bytes contain a zero, at which a plain literal would end.
    // The CR sent next closes the garbage into a line, so it cannot run into the shot that
    // follows.
    sim->SendRaw(QByteArray("\x01\xff#$%&\x00\x7f", 8)); // garbage without a line end
    sim->SendRaw("\r");
    // The small m sets controle just as M does.
    sim->SendLine("x;abc;-;;;m");               // numbers that are none: 0, still a shot
    ASSERT_TRUE(WaitForShots(1));
    sim->SendLine("7;10.1;12;;;");
    ASSERT_TRUE(WaitForShots(2));
    // Leaves time for a shot from one of the bad lines to show up before the number is compared.
    PumpEvents(100);
    ASSERT_EQ(shots.size(), 2u) << "no shot invented";
    EXPECT_EQ(shots[0].schotNr, 0);
    EXPECT_EQ(shots[0].schot, 0);
    EXPECT_EQ(shots[0].deler, 0);
    EXPECT_EQ(shots[0].x, 0);
    EXPECT_EQ(shots[0].y, 0);
    EXPECT_TRUE(shots[0].controle);
    EXPECT_DOUBLE_EQ(shots[1].schot, 10.1);
    EXPECT_EQ(shots[1].schotNr, 7);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(rtl::Formats().DecimalSeparator, QChar(',')) << "reading never touches the separator";
}

struct ScaleCase {
    int kind;
    const char* field;
    int expected;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << "kind " << c.kind << " field '" << c.field << "'";
}

class ReaderScaling : public ReaderProtocol, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ReaderScaling, PositionByTargetKind) {
    const ScaleCase c = GetParam();
    Attach(trdDisagRMIIIUniversal);
    ConnectOk();
    reader.Configure(c.kind, 10, 0, false, 1);
    // The same field is sent as x and as y, so one expected value checks both axes.
    sim->SendLine(QByteArray("1;10.0;1;") + c.field + ";" + c.field + ";");
    ASSERT_TRUE(WaitForShots(1));
    EXPECT_EQ(shots[0].x, c.expected);
    EXPECT_EQ(shots[0].y, c.expected);
}

// The results fit a field read as its digits without the point, times a factor per kind. Kind 2
// makes 1.5 into 15 x 8 = 120, and kind 6 makes 2 into 2 x 8 = 16. Kind 1 uses 2.75 up to 100 and
// 2.5 plus 25 above it; both give 275 at 100, so the scale has no jump. For kind 4, -9999999 x 25
// still fits an int, but 99999999 x 25 is 2499999975, above 2147483647, and gives no position.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReaderScaling,
    ::testing::Values(ScaleCase {0, "1.23", 123}, ScaleCase {1, "0.50", 138}, ScaleCase {1, "0.99", 272},
                      ScaleCase {1, "1.00", 275}, ScaleCase {1, "-1.00", -275}, ScaleCase {2, "1.5", 120},
                      ScaleCase {3, "-0.10", -80}, ScaleCase {4, "0.04", 100}, ScaleCase {5, "0.10", 21},
                      ScaleCase {6, "2", 16}, ScaleCase {7, "0.03", 51}, ScaleCase {1, "", 0},
                      // a value that cannot be a position on any target: no position
                      ScaleCase {4, "99999999", NoShotPosition}, ScaleCase {4, "-9999999", -249999975}));

// ---------------------------------------------------------------------------
// Model 5: command text with check character, shot lines with ACK and NAK

struct Model5Case {
    int kind, shotCount, cardType;
    bool tenths;
    int cardCode;
    bool printerOn;
    QByteArray text;
};

void PrintTo(const Model5Case& c, std::ostream* os) {
    *os << c.text.toStdString();
}

class ReaderModel5Command : public ReaderProtocol, public ::testing::WithParamInterface<Model5Case> {};

// Received is compared without waiting, because Configure returns only when the exchange is over.
// As the buffer was not cleared after ConnectOk, the comparison also shows that connecting sends
// this model nothing.
TEST_P(ReaderModel5Command, SentAfterTheReadySign) {
    const Model5Case c = GetParam();
    Attach(trdDisagRMIIIModern);
    reader.SetPrinterOn(c.printerOn);
    ConnectOk();
    reader.Configure(c.kind, c.shotCount, c.cardType, c.tenths, c.cardCode);
    // First ENQ to ask whether the machine is ready, then the text, its check character and CR.
    const QByteArray expected = "\x05" + c.text + ReaderSimulator::Check(c.text) + "\r";
    EXPECT_EQ(sim->Received(), expected);
    EXPECT_TRUE(reader.TargetReaderOn());
    EXPECT_TRUE(reader.ComPortDriver().Connected());
}

// Parts without a usable value are left out. Card codes 0 and 16 give no SSC while 15 does, 24
// shots give no SGE, and kind 0 gives no SCH. KSD appears only with the printer off. Kinds 4 and 7
// share GK10 and differ in KAL. Tenths choose ZR, whole rings GR.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReaderModel5Command,
    ::testing::Values(
        Model5Case {1, 10, 0, true, 1, true, "SCH=LGES;RIA=ZR;TEA=HT;SSC=1;SGE=10;"},
        Model5Case {5, 20, 1, false, 15, true, "SCH=LG5;RIA=GR;TEA=HT;SSC=15;SGE=20;"},
        Model5Case {1, 60, 2, true, 0, true, "SCH=LG10;RIA=ZR;TEA=HT;SGE=60;"},
        Model5Case {6, 24, 0, false, 16, false, "SCH=LP;RIA=GR;TEA=HT;KSD;"},
        Model5Case {3, 40, 0, true, 2, true, "SCH=KK50;RIA=ZR;TEA=HT;SSC=2;SGE=40;"},
        Model5Case {4, 30, 0, false, 3, true, "SCH=GK10;RIA=GR;KAL=22;TEA=HT;SSC=3;SGE=30;"},
        Model5Case {7, 10, 0, false, 1, false, "SCH=GK10;RIA=GR;KAL=8MM;TEA=HT;SSC=1;SGE=10;KSD;"},
        Model5Case {0, 10, 0, true, 1, true, "RIA=ZR;TEA=HT;SSC=1;SGE=10;"}));

// After a NAK only the line is sent again, without a second ENQ. When the ready sign stays away,
// nothing follows the ENQ and the command is dropped, but the reader remains on.
TEST_F(ReaderProtocol, Model5ResendsOnNakAndSendsNothingWithoutTheReadySign) {
    Attach(trdDisagRMIIIModern);
    ConnectOk();
    const QByteArray text = "SCH=LGES;RIA=ZR;TEA=HT;SSC=1;SGE=10;";
    const QByteArray line = text + ReaderSimulator::Check(text) + "\r";
    sim->SetNakOnce(true);
    reader.Configure(1, 10, 0, true, 1);
    EXPECT_EQ(sim->Received(), "\x05" + line + line);

    sim->ClearReceived();
    sim->SetSilent(true);
    reader.Configure(1, 10, 0, true, 1); // waits for the ready sign in vain
    EXPECT_EQ(sim->Received(), "\x05");
    EXPECT_TRUE(reader.TargetReaderOn());
}

TEST_F(ReaderProtocol, Model5ShotLineWithGoodAndBadCheckCharacter) {
    Attach(trdDisagRMIIIModern);
    ConnectOk();
    // The fields are number, rings, distance and direction: 250 at 90 degrees gives x 250 and y 0.
    // The number 1 reaches the text event only; the numeric event has 0 for it.
    sim->SendLine("SCH=1;10.4;250;90;");
    ASSERT_TRUE(WaitForShots(1));
    EXPECT_TRUE(sim->WaitForReceived("\x06"));
    EXPECT_EQ(order, (QStringList{"string", "shot"}));
    EXPECT_DOUBLE_EQ(shots[0].schot, 10.4);
    EXPECT_EQ(shots[0].x, 250);
    EXPECT_EQ(shots[0].y, 0);
    EXPECT_EQ(shots[0].schotNr, 0);
    EXPECT_EQ(shots[0].deler, 0);
    EXPECT_FALSE(shots[0].controle);
    EXPECT_EQ(stringShots[0].schot, "10.4");
    EXPECT_EQ(stringShots[0].schotNr, "1");

    sim->ClearReceived();
    const QByteArray text = "SCH=2;9.9;100;0;";
    // Flipping the lowest bit makes the check character wrong for certain. It goes out through
    // SendRaw, since SendLine would add the right one.
    sim->SendRaw(text + char(ReaderSimulator::Check(text) ^ 1) + "\r");
    ASSERT_TRUE(sim->WaitForReceived("\x15")); // NAK
    // The acknowledgement is about the check character and not the content: this line gets its ACK
    // and still gives no shot.
    sim->SendLine("XYZ=1;2;3;4;");               // good check, not a shot
    ASSERT_TRUE(sim->WaitForReceived("\x06"));
    sim->SendLine("sch=3;8.7;100;0;");           // the key in any case
    ASSERT_TRUE(WaitForShots(2));
    PumpEvents(50);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_DOUBLE_EQ(shots[1].schot, 8.7);
    EXPECT_EQ(shots[1].x, 0);
    EXPECT_EQ(shots[1].y, -100);
}

// Distance and direction as the machine sends them, with the position they must give. The value
// 32700 for both axes means no position.
struct DirectionCase {
    const char* distance;
    const char* direction;
    int x, y;
};

void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << "d " << c.distance << " direction " << c.direction;
}

class ReaderModel5Direction : public ReaderProtocol, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ReaderModel5Direction, PositionFromDistanceAndDirection) {
    const DirectionCase c = GetParam();
    Attach(trdDisagRMIIIModern);
    ConnectOk();
    sim->SendLine(QByteArray("SCH=1;10.0;") + c.distance + ";" + c.direction + ";");
    ASSERT_TRUE(WaitForShots(1));
    EXPECT_EQ(shots[0].x, c.x);
    EXPECT_EQ(shots[0].y, c.y);
}

// The position is x = d sin and y = -d cos, with the fraction cut off. For 100 at 45 degrees,
// 70.71 becomes 70 and -70. At 359.9 degrees, y is just short of -100 and becomes -99. A direction
// of -0.5 is still accepted, while -1 and 360 are refused.
INSTANTIATE_TEST_SUITE_P(
    Directions, ReaderModel5Direction,
    ::testing::Values(DirectionCase {"250", "0", 0, -250}, DirectionCase {"250", "90", 250, 0},
                      DirectionCase {"250", "180", 0, 250}, DirectionCase {"250", "270", -250, 0},
                      DirectionCase {"100", "45", 70, -70}, DirectionCase {"100", "135", 70, 70},
                      DirectionCase {"100", "225", -70, 70}, DirectionCase {"100", "315", -70, -70},
                      DirectionCase {"100", "30.5", 50, -86}, DirectionCase {"100", "360", 32700, 32700},
                      DirectionCase {"100", "-1", 32700, 32700}, DirectionCase {"x", "90", 32700, 32700},
                      DirectionCase {"100", "-0.5", 0, -99}, DirectionCase {"100", "359.9", 0, -99},
                      // numbers too large for a position or a direction: no position, no failure
                      DirectionCase {"1e300", "45", 32700, 32700}, DirectionCase {"9e9", "90", 32700, 32700},
                      DirectionCase {"100", "1e300", 32700, 32700}, DirectionCase {"100", "-1e300", 32700, 32700}));

// ---------------------------------------------------------------------------
// Model 2: polled blocks

// A record of 24 characters: shot, measure, X, Y, each followed by a separator.
QByteArray Record(const char* schot, const char* deler, const char* x, const char* y) {
    // The lengths are 4, 6, 5 and 5 plus four separators, which makes 24. The caller must pad the
    // fields itself; nothing here does so.
    return QByteArray(schot) + ";" + deler + ";" + x + ";" + y + ";";
}

TEST_F(ReaderProtocol, Model2PollsAndDeliversTheShotsOfABlock) {
    Attach(trdDisagRMIV);
    ConnectOk();
    EXPECT_TRUE(sim->WaitForReceived("\xb2"));
    // Clears the buffer only after a poll has been seen, so the start byte sent on connecting is
    // out of the way.
    ASSERT_TRUE(sim->WaitForPolls(1));
    sim->ClearReceived();
    const QByteArray r1 = Record(" 9.8", "000456", " 0123", "-0045");
    const QByteArray r2 = Record("10.4", "001234", "-0200", " 0010").chopped(1) + "\r"; // a CR counts as ';'
    ASSERT_EQ(r1.size(), 24);
    ASSERT_EQ(r2.size(), 24);
    // Five fields to skip, then the number of shots, then that many records joined together.
    sim->QueueBlock("A;B;C;D;E;2;" + r1 + r2);
    ASSERT_TRUE(WaitForShots(2));
    EXPECT_TRUE(sim->WaitForReceived("\x06")) << "the block is acknowledged";
    EXPECT_EQ(order, (QStringList{"string", "shot", "string", "shot"}));
    EXPECT_DOUBLE_EQ(shots[0].schot, 9.8);
    EXPECT_EQ(shots[0].deler, 456);
    EXPECT_EQ(shots[0].x, 123);
    // The vertical axis is turned round: -0045 becomes 45 and 0010 becomes -10, while x keeps its
    // sign.
    EXPECT_EQ(shots[0].y, 45);
    // Records of this model carry no shot number, so the numeric event has 0 and the text event an
    // empty string.
    EXPECT_EQ(shots[0].schotNr, 0);
    EXPECT_DOUBLE_EQ(shots[1].schot, 10.4);
    EXPECT_EQ(shots[1].x, -200);
    EXPECT_EQ(shots[1].y, -10);
    EXPECT_EQ(stringShots[0].schot, " 9.8");
    EXPECT_EQ(stringShots[0].deler, "000456");
    EXPECT_EQ(stringShots[0].schotNr, "");

    reader.Disconnect();
    EXPECT_TRUE(sim->WaitForReceived("\xb0"));
}

// A block whose count does not match its records is dropped whole, even though the records in it
// are good, and gives no error. In a good block the error for an unrecognised shot waits until all
// its shots are delivered, where model 1 reports it first.
TEST_F(ReaderProtocol, Model2IgnoresShortAndBadBlocksAndReportsUnrecognisedShotsAfterTheBlock) {
    Attach(trdDisagRMIV);
    ConnectOk();
    const QByteArray r = Record(" 9.8", "000456", " 0123", "-0045");
    sim->QueueBlock("A;B;C;D;E;3;" + r + r);     // announces 3, holds 2
    sim->QueueBlock("A;B;C;D;E;x;" + r);         // no count
    sim->QueueBlock("A;B;C;D;E;2;" + Record("?.? ", "000000", "     ", "     ") + r);
    ASSERT_TRUE(WaitForShots(2));
    ASSERT_TRUE(WaitForErrors(1));
    PumpEvents(50);
    EXPECT_EQ(order, (QStringList{"string", "shot", "string", "shot", "error 101"}));
    EXPECT_EQ(shots[0].schot, 0);
    EXPECT_EQ(shots[0].x, NoShotPosition);
    EXPECT_EQ(shots[0].y, NoShotPosition);
    EXPECT_DOUBLE_EQ(shots[1].schot, 9.8);
}

TEST_F(ReaderProtocol, Model2SwitchesOffWhenThePollIsNotAnswered) {
    Attach(trdDisagRMIV);
    // Set after Attach, which chooses the model, and before connecting. The wait for an unanswered
    // poll then ends after 200 ms.
    reader.ComParams().SetInputTimeOut(200); // keeps the test short
    ConnectOk();
    ASSERT_TRUE(sim->WaitForPolls(1));
    sim->SetSilent(true);
    ASSERT_TRUE(WaitForErrors(1));
    EXPECT_EQ(errors[0], treReaderSwitchedOff);
    EXPECT_FALSE(reader.TargetReaderOn());
    // The count is taken after the reader went off. Pumping for 700 ms, well over the time-out,
    // would show any poll still to come.
    const int polls = sim->Polls();
    PumpEvents(700);
    EXPECT_EQ(sim->Polls(), polls) << "no more polls";

    sim->SetSilent(false);
    ConnectOk(); // the user connects again
    EXPECT_TRUE(sim->WaitForPolls(polls + 1));
}

// An answer that breaks off is treated more mildly than no answer at all: the block is lost with
// an error, but the reader stays on and reads the next block in full.
TEST_F(ReaderProtocol, Model2BlockThatStopsHalfwayEndsWithAnErrorAndNoShot) {
    Attach(trdDisagRMIV);
    // Shorter than the model's own time-out to keep the test short, long
    // enough that a busy machine still answers every poll within it.
    reader.ComParams().SetInputTimeOut(1000);
    ConnectOk();
    const QByteArray r = Record(" 9.8", "000456", " 0123", "-0045");
    // Ten of the 24 characters of the record arrive, so the reader has to wait for the rest until
    // its time-out.
    sim->QueuePartialBlock("A;B;C;D;E;1;" + r.left(10));
    ASSERT_TRUE(WaitForErrors(1));
    EXPECT_EQ(errors[0], treIncompleteBlock);
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(reader.TargetReaderOn()) << "the reader keeps polling";
    sim->QueueBlock("A;B;C;D;E;1;" + r);
    ASSERT_TRUE(WaitForShots(1));
    EXPECT_DOUBLE_EQ(shots[0].schot, 9.8);
}

// ---------------------------------------------------------------------------
// Model 3: version, configuration with acknowledgements, polled blocks

TEST_F(ReaderProtocol, Model3ConnectReadsTheVersionAndPolls) {
    Attach(trdRikaSAG1);
    sim->SetVersionReply("R21");
    ConnectOk();
    EXPECT_EQ(reader.Version(), "R21");
    EXPECT_TRUE(sim->Received().startsWith("\xd1"));
    ASSERT_TRUE(sim->WaitForPolls(2));
    reader.Disconnect();
    EXPECT_TRUE(sim->WaitForReceived("\xd0"));

    // Without a version from the machine, connecting still succeeds, and the version becomes empty
    // rather than keeping the R21 of the previous connection.
    sim->SetVersionReply("");
    ConnectOk();
    EXPECT_EQ(reader.Version(), "");
}

TEST_F(ReaderProtocol, Model3ConfigureWaitsForEachAcknowledgementWithoutPolling) {
    Attach(trdRikaSAG1);
    ConnectOk();
    ASSERT_TRUE(sim->WaitForPolls(2));
    // Gives the poll in progress time to end, so its last bytes do not land in the buffer after it
    // is cleared.
    PumpEvents(20);
    sim->ClearReceived();
    reader.Configure(1, 40, 255, true, 1);
    // S carries the number of shots in three digits, U the card code, and Z is 3 for tenths and 0
    // for whole rings.
    const QByteArray expected = kEsc + "S040\r" + kEsc + "U1\r" + kEsc + "Z3\r";
    // Only the beginning is compared, since polling may already have resumed behind the commands.
    EXPECT_EQ(sim->Received().left(expected.size()), expected) << "no poll between the commands";
    ASSERT_TRUE(sim->WaitForPolls(sim->Polls() + 1)) << "polling goes on afterwards";

    // A 0 from the machine asks for the command again.
    sim->SetAskAgainOnce(true);
    PumpEvents(20);
    sim->ClearReceived();
    reader.Configure(1, 10, 255, false, 2);
    // Only the command that was asked for again appears twice; the two after it go out once.
    const QByteArray again = kEsc + "S010\r" + kEsc + "S010\r" + kEsc + "U2\r" + kEsc + "Z0\r";
    EXPECT_EQ(sim->Received().left(again.size()), again);
}

TEST_F(ReaderProtocol, Model3ConfigureAskedDuringAPollFollowsThePoll) {
    Attach(trdRikaSAG1);
    ConnectOk();
    ASSERT_TRUE(sim->WaitForPolls(1));
    const QByteArray r = "a;b;c;d;e;1;100;0;0;0";
    sim->QueueBlock(r);
    bool asked = false;
    // The hook runs while the reader is waiting for the answer to its poll, so Configure is called
    // in the middle of that wait. The commands must then be held back, or the block and the
    // acknowledgements would get mixed up.
    sim->SetOnPoll([&] {
        // The hook runs at every poll; without this check each one would clear the buffer and
        // configure again.
        if (asked)
            return;
        asked = true;
        sim->ClearReceived(); // from behind this poll's SYN
        reader.Configure(1, 20, 255, false, 1); // the poll is waiting for its answer
    });
    const QByteArray commands = kEsc + "S020\r" + kEsc + "U1\r" + kEsc + "Z0\r";
    ASSERT_TRUE(sim->WaitForReceived(commands));
    EXPECT_EQ(sim->Received().left(1 + commands.size()), "\x0c" + commands)
        << "first the poll ends (its block is answered with FF), then the commands";
    // The block that was under way is not lost to the configuration: its 100 arrives as 10.0.
    ASSERT_TRUE(WaitForShots(1));
    EXPECT_DOUBLE_EQ(shots[0].schot, 10.0);
    // The hook refers to locals of this test, so it is removed before they go.
    sim->SetOnPoll({});
}

TEST_F(ReaderProtocol, Model3ShotBlock) {
    Attach(trdRikaSAG1);
    ConnectOk();
    // CR separates fields just as a semicolon does. After five skipped fields come the number 3,
    // 104 and 456 in tenths, then x and y. Here too y changes sign, from -35 to 35.
    sim->QueueBlock("a\rb\rc\rd\re\r3\r104\r456\r120\r-35");
    ASSERT_TRUE(WaitForShots(1));
    EXPECT_EQ(order, (QStringList{"string", "shot"}));
    EXPECT_EQ(shots[0].schotNr, 3);
    EXPECT_DOUBLE_EQ(shots[0].schot, 10.4);
    EXPECT_DOUBLE_EQ(shots[0].deler, 45.6);
    EXPECT_EQ(shots[0].x, 120);
    EXPECT_EQ(shots[0].y, 35);
    EXPECT_FALSE(shots[0].controle);
    EXPECT_EQ(stringShots[0].schot, "10.4");
    EXPECT_EQ(stringShots[0].schotNr, "3");
    EXPECT_TRUE(sim->WaitForReceived("\x0c")) << "the block is followed by FF";

    // More than 11 fields: ignored; a block that stops halfway: error, no shot.
    sim->QueueBlock("a;b;c;d;e;4;98;456;1;2;x;y");
    // Only the broken block reports an error. The one before it has twelve fields and disappears
    // silently.
    sim->QueuePartialBlock("a;b;c;d;e;5;1");
    ASSERT_TRUE(WaitForErrors(1));
    EXPECT_EQ(errors[0], treIncompleteBlock);
    sim->QueueBlock("a;b;c;d;e;6;98;;;");
    ASSERT_TRUE(WaitForShots(2));
    EXPECT_EQ(shots[1].schotNr, 6);
    EXPECT_DOUBLE_EQ(shots[1].schot, 98) << "a two-character field reads as whole rings";
    EXPECT_EQ(shots[1].x, 0);
    EXPECT_EQ(shots[1].y, 0);
    EXPECT_EQ(shots.size(), 2u);
}

// Unlike model 2, this model takes silence as normal: each unanswered poll ends with FF, the next
// one follows, and no error is raised.
TEST_F(ReaderProtocol, Model3SilentMachineIsPolledOnWithoutHanging) {
    Attach(trdRikaSAG1);
    ConnectOk();
    sim->SetSilent(true);
    sim->QueueBlock("ignored");
    const int polls = sim->Polls();
    ASSERT_TRUE(sim->WaitForPolls(polls + 3));
    EXPECT_TRUE(sim->Received().contains('\x0c')) << "no answer: FF";
    EXPECT_TRUE(reader.TargetReaderOn());
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(errors.isEmpty());
}

// ---------------------------------------------------------------------------
// The line fails

TEST_F(ReaderProtocol, UnpluggingGivesAnErrorAndConnectWorksAgain) {
    // Losing the line switches the reader off and also closes the port, so that a later Connect
    // starts from the beginning.
    Attach(trdDisagRMIV);
    ConnectOk();
    ASSERT_TRUE(sim->WaitForPolls(1));
    sim->Unplug();
    ASSERT_TRUE(WaitForErrors(1));
    EXPECT_EQ(errors[0], treConnectionLost);
    EXPECT_FALSE(reader.TargetReaderOn());
    EXPECT_FALSE(reader.ComPortDriver().Connected());

    // The machine is plugged in again (as another tty).
    Attach(trdDisagRMIV);
    // The same reader object connects to the new device, which it finds because Attach has
    // rewritten the COM2 entry.
    ConnectOk();
    ASSERT_TRUE(sim->WaitForPolls(1));
    const QByteArray r = Record(" 9.8", "000456", " 0123", "-0045");
    sim->QueueBlock("A;B;C;D;E;1;" + r);
    ASSERT_TRUE(WaitForShots(1));
}

// A model that is never polled must notice the loss as well, without a missing answer to tell it.
TEST_F(ReaderProtocol, UnpluggingALineReaderAndAMissingPort) {
    Attach(trdDisagRMIII);
    ConnectOk();
    sim->Unplug();
    ASSERT_TRUE(WaitForErrors(1));
    EXPECT_EQ(errors[0], treConnectionLost);
    EXPECT_FALSE(reader.TargetReaderOn());

    // The device is gone for good: Connect says so and stays off.
    reader.Connect();
    EXPECT_FALSE(reader.TargetReaderOn());
    ASSERT_EQ(errors.size(), 2);
    // A port that cannot be opened has its own code, apart from a connection that was lost while
    // open.
    EXPECT_EQ(errors[1], trePortNotOpened);
}

// With no reader chosen, Connect opens no port. Configure still keeps the card type, so the rest
// of the program can ask for it, but sends nothing.
TEST_F(ReaderProtocol, NoReaderStaysOff) {
    Attach(trdGeen);
    reader.Connect();
    EXPECT_FALSE(reader.TargetReaderOn());
    EXPECT_FALSE(reader.ComPortDriver().Connected());
    reader.Configure(1, 10, 2, true, 1);
    EXPECT_EQ(reader.Card(), 2);
    EXPECT_TRUE(sim->Received().isEmpty());
}

} // namespace
