// The comm-port driver over a real tty: the slave side of a pseudo-terminal
// pair is the port, the test plays the far end on the master side.
#include "platform/serial/CommPortDriver.h"
#include "tests/support/PseudoTerminal.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

class CommPortDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.IsOpen()) << pty.Error().toStdString();
        driver.SetPort(pty.SlavePath());
        driver.SetOnReceiveData([this](const QByteArray& data) { received += data; });
        driver.SetOnError([this](const QString& message) { errors << message; });
    }

    // The far end sends `bytes` once the driver's event loop runs again.
    void SendLater(const QByteArray& bytes, int ms = 10) {
        QTimer::singleShot(ms, [this, bytes] { pty.Write(bytes); });
    }

    PseudoTerminal pty;
    TCommPortDriver driver;
    QByteArray received;
    QStringList errors;
};

TEST_F(CommPortDriverTest, SendsBytesAndTextsToTheFarEnd) {
    ASSERT_TRUE(driver.Connect()) << driver.LastError().toStdString();
    EXPECT_TRUE(driver.Connected());
    EXPECT_TRUE(driver.SendByte(0xD1));
    EXPECT_TRUE(driver.SendByte(0x00));
    EXPECT_TRUE(driver.SendString(QByteArray("V\r")));
    EXPECT_EQ(pty.Read(4), QByteArray("\xD1\x00V\r", 4));
}

TEST_F(CommPortDriverTest, ReceiveEventDeliversWhatArrives) {
    ASSERT_TRUE(driver.Connect());
    const QByteArray line("3;9.8;456;1.23;-0.45;M\r\x00\xFF", 25);
    pty.Write(line);
    ASSERT_TRUE(PumpUntil([&] { return received.size() >= line.size(); }));
    EXPECT_EQ(received, line);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(CommPortDriverTest, ReceiveEventWithoutPollingDelay) {
    driver.SetComPortPollingDelay(0);
    ASSERT_TRUE(driver.Connect());
    pty.Write("abc");
    ASSERT_TRUE(PumpUntil([&] { return received.size() >= 3; }));
    EXPECT_EQ(received, "abc");
}

TEST_F(CommPortDriverTest, TimedReadsReturnWhatCameWithoutHanging) {
    ASSERT_TRUE(driver.Connect());

    quint8 byte = 0;
    EXPECT_FALSE(driver.ReadByte(50, byte)) << "nothing was sent";
    EXPECT_TRUE(driver.ReadBytes(3, 50).isEmpty());
    EXPECT_TRUE(driver.ReadBytes(3, 0).isEmpty());

    // Bytes that arrive while the read waits: the event loop keeps running.
    SendLater(QByteArray("\x06", 1));
    ASSERT_TRUE(driver.ReadByte(5000, byte));
    EXPECT_EQ(byte, 0x06);

    // Fewer bytes than asked: the read ends on its time-out with a part. On a
    // busy machine the bytes may need longer than one short read to cross the
    // tty, so short reads are repeated (under a hold) until both came.
    {
        TCommPortReceiveHold hold(driver);
        pty.Write("xy");
        QByteArray part;
        const QDeadlineTimer limit(5000);
        while (part.size() < 2 && !limit.hasExpired())
            part += driver.ReadBytes(3, 50);
        EXPECT_EQ(part, "xy");
    }

    // More bytes than asked: the rest is kept for the next read.
    SendLater("12345");
    EXPECT_EQ(driver.ReadBytes(3, 5000), "123");
    EXPECT_EQ(driver.ReadBytes(2, 5000), "45");

    // The default time-out is InputTimeout.
    driver.SetInputTimeout(20);
    EXPECT_FALSE(driver.ReadByte(byte));
    EXPECT_TRUE(received.isEmpty()) << "the reads owned every byte";
}

TEST_F(CommPortDriverTest, OtherEventsRunWhileAReadWaits) {
    ASSERT_TRUE(driver.Connect());
    bool timerRan = false;
    QTimer::singleShot(5, [&] { timerRan = true; });
    SendLater("z", 30);
    quint8 byte = 0;
    ASSERT_TRUE(driver.ReadByte(5000, byte));
    EXPECT_TRUE(timerRan);
}

TEST_F(CommPortDriverTest, ActiveReadOwnsIncomingBytesAndLeavesTheRestToTheEvent) {
    ASSERT_TRUE(driver.Connect());
    SendLater("ABCDE");
    EXPECT_EQ(driver.ReadBytes(2, 5000), "AB");
    EXPECT_TRUE(received.isEmpty()) << "nothing went to the event during the read";
    // What the read did not take goes to the receive event afterwards.
    ASSERT_TRUE(PumpUntil([&] { return received.size() >= 3; }));
    EXPECT_EQ(received, "CDE");
}

TEST_F(CommPortDriverTest, ReceiveHoldKeepsBytesForReadsThatBelongTogether) {
    ASSERT_TRUE(driver.Connect());
    {
        TCommPortReceiveHold hold(driver);
        pty.Write("\x02payload");
        quint8 byte = 0;
        ASSERT_TRUE(driver.ReadByte(5000, byte));
        EXPECT_EQ(byte, 0x02);
        PumpEvents(100); // the event loop runs, but the hold keeps the event off
        EXPECT_TRUE(received.isEmpty());
        EXPECT_EQ(driver.ReadBytes(3, 5000), "pay");
    }
    ASSERT_TRUE(PumpUntil([&] { return received.size() >= 4; }));
    EXPECT_EQ(received, "load");
}

TEST_F(CommPortDriverTest, PacketsOfAFixedSize) {
    driver.SetPacketSize(4);
    driver.SetPacketTimeout(20);
    driver.SetPacketMode(TComPortPacketMode::Pass);
    QList<QByteArray> packets;
    driver.SetOnReceiveData([&](const QByteArray& data) { packets << data; });
    ASSERT_TRUE(driver.Connect());
    pty.Write("abcdef");
    ASSERT_TRUE(PumpUntil([&] { return packets.size() >= 2; }));
    EXPECT_EQ(packets, (QList<QByteArray>{"abcd", "ef"})) << "the incomplete packet is passed on";

    packets.clear();
    driver.SetPacketMode(TComPortPacketMode::Discard);
    pty.Write("ghijkl");
    ASSERT_TRUE(PumpUntil([&] { return packets.size() >= 1; }));
    PumpEvents(300); // long past the packet time-out
    pty.Write("mnop");
    ASSERT_TRUE(PumpUntil([&] { return packets.size() >= 2; }));
    EXPECT_EQ(packets, (QList<QByteArray>{"ghij", "mnop"})) << "the incomplete packet is dropped";
}

TEST_F(CommPortDriverTest, SettingsReachTheLine) {
    driver.SetComPortSpeed(2400);
    driver.SetComPortDataBits(TComPortDataBits::Bits7);
    driver.SetComPortParity(TComPortParity::Even);
    driver.SetComPortStopBits(TComPortStopBits::Two);
    driver.SetComPortHwHandshaking(TComPortHwHandshaking::RtsCts);
    driver.SetEnableDTROnOpen(true); // a pseudo-terminal has no DTR: still opens
    ASSERT_TRUE(driver.Connect()) << driver.LastError().toStdString();

    termios tio {};
    ASSERT_TRUE(pty.SlaveAttributes(tio));
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B2400));
    EXPECT_EQ(cfgetispeed(&tio), static_cast<speed_t>(B2400));
    // A pseudo-terminal always keeps 8 data bits without parity, whatever is
    // asked; on a real port data bits and parity land in the same flags.
    EXPECT_TRUE(tio.c_cflag & CSTOPB);
    EXPECT_TRUE(tio.c_cflag & CRTSCTS);

    // Changed while connected: applied at once.
    driver.SetComPortSpeed(38400);
    driver.SetComPortDataBits(TComPortDataBits::Bits8);
    driver.SetComPortParity(TComPortParity::None);
    driver.SetComPortStopBits(TComPortStopBits::One);
    driver.SetComPortHwHandshaking(TComPortHwHandshaking::None);
    ASSERT_TRUE(pty.SlaveAttributes(tio));
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B38400));
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    EXPECT_FALSE(tio.c_cflag & CRTSCTS);

    // The settings the system keeps no counterpart of stay as set.
    driver.SetComPortInBufSize(4096);
    driver.SetComPortOutBufSize(1024);
    driver.SetCheckLineStatus(true);
    EXPECT_EQ(driver.ComPortInBufSize(), 4096);
    EXPECT_EQ(driver.ComPortOutBufSize(), 1024);
    EXPECT_TRUE(driver.CheckLineStatus());
    EXPECT_EQ(driver.ComPortDataBits(), TComPortDataBits::Bits8);
    EXPECT_EQ(driver.ComPortParity(), TComPortParity::None);
    EXPECT_TRUE(errors.isEmpty());
    // Still a working line after all those changes.
    EXPECT_TRUE(driver.SendByte('s'));
    EXPECT_EQ(pty.Read(1), "s");
}

TEST_F(CommPortDriverTest, OpeningAMissingDeviceFailsWithAMessage) {
    driver.SetPort("/dev/zequor-no-such-port");
    EXPECT_FALSE(driver.Connect());
    EXPECT_FALSE(driver.Connected());
    EXPECT_TRUE(driver.LastError().contains("/dev/zequor-no-such-port"));
    EXPECT_FALSE(driver.SendByte(1));
    quint8 byte = 0;
    EXPECT_FALSE(driver.ReadByte(1000, byte)) << "a closed port does not wait";

    TCommPortDriver noPort;
    EXPECT_FALSE(noPort.Connect());
    EXPECT_FALSE(noPort.LastError().isEmpty());
}

TEST_F(CommPortDriverTest, UnpluggingRaisesTheErrorEventAndConnectWorksAgain) {
    ASSERT_TRUE(driver.Connect());
    pty.CloseMaster();
    ASSERT_TRUE(PumpUntil([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(pty.SlavePath()));
    EXPECT_FALSE(driver.Connected());
    EXPECT_FALSE(driver.SendByte(1));
    quint8 byte = 0;
    EXPECT_FALSE(driver.ReadByte(1000, byte));

    // The device comes back (as another tty): the same driver connects again.
    PseudoTerminal replugged;
    ASSERT_TRUE(replugged.IsOpen());
    driver.SetPort(replugged.SlavePath());
    ASSERT_TRUE(driver.Connect()) << driver.LastError().toStdString();
    EXPECT_TRUE(driver.SendString("again"));
    EXPECT_EQ(replugged.Read(5), "again");
    replugged.Write("ok");
    ASSERT_TRUE(PumpUntil([&] { return received.size() >= 2; }));
    EXPECT_EQ(received, "ok");
}

TEST_F(CommPortDriverTest, UnpluggingDuringAReadEndsTheRead) {
    ASSERT_TRUE(driver.Connect());
    QTimer::singleShot(10, [&] {
        pty.Write("pa");
        QTimer::singleShot(20, [&] { pty.CloseMaster(); });
    });
    const QByteArray got = driver.ReadBytes(10, 60000);
    EXPECT_EQ(got, "pa") << "what came before the line failed is kept";
    EXPECT_FALSE(driver.Connected());
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(CommPortDriverTest, DisconnectAndConnectAgain) {
    ASSERT_TRUE(driver.Connect());
    EXPECT_TRUE(driver.Connect()) << "connecting an open port is fine";
    driver.Disconnect();
    EXPECT_FALSE(driver.Connected());
    driver.Disconnect();
    ASSERT_TRUE(driver.Connect());
    EXPECT_TRUE(driver.SendByte('x'));
    EXPECT_EQ(pty.Read(1), "x");
    EXPECT_TRUE(errors.isEmpty()) << "closing on purpose is no error";
}

} // namespace
