#pragma once
// The comm-port driver: one serial port, opened by its device path, with the
// settings a serial instrument needs, sending bytes and texts, a receive event
// and timed reads.
//
// Everything runs on the thread of the event loop. The timed reads keep the
// event loop running while they wait, so timers, windows and the receive event
// of other ports carry on.
//
// One owner of incoming bytes: while a timed read (or a receive hold) is
// active, every byte that arrives goes to that read and never to the receive
// event. Bytes that are left over when the last read ends go to the receive
// event afterwards, so nothing is lost.
//
// When the port fails while open (the far end closed, the device unplugged),
// the port is closed, the error event reports it, and Connect may be called
// again.

#include "platform/rtl/ComPortTypes.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <functional>

class QEventLoop;

class TCommPortDriver : public QObject {
    Q_OBJECT
public:
    using ReceiveDataEvent = std::function<void(const QByteArray& data)>;
    using ErrorEvent = std::function<void(const QString& message)>;

    explicit TCommPortDriver(QObject* parent = nullptr);
    ~TCommPortDriver() override;

    // The device path of the port, e.g. "/dev/ttyS0" or "/dev/ttyUSB0".
    QString Port() const { return fPort; }
    void SetPort(const QString& device);

    // Opens the port with the current settings. True when it is open (also
    // when it already was); False with LastError() set otherwise.
    bool Connect();
    // Closes the port; pending bytes that nobody read are dropped.
    void Disconnect();
    bool Connected() const;
    // The message of the last failure (open, send or line failure), in Dutch.
    QString LastError() const { return fLastError; }

    // Settings. Changing one while connected applies it at once.
    qint32 ComPortSpeed() const { return fSpeed; }
    void SetComPortSpeed(qint32 baud);
    TComPortDataBits ComPortDataBits() const { return fDataBits; }
    void SetComPortDataBits(TComPortDataBits bits);
    TComPortParity ComPortParity() const { return fParity; }
    void SetComPortParity(TComPortParity parity);
    TComPortStopBits ComPortStopBits() const { return fStopBits; }
    void SetComPortStopBits(TComPortStopBits bits);
    TComPortHwHandshaking ComPortHwHandshaking() const { return fHwHandshaking; }
    void SetComPortHwHandshaking(TComPortHwHandshaking mode);
    TComPortSwHandshaking ComPortSwHandshaking() const { return fSwHandshaking; }
    void SetComPortSwHandshaking(TComPortSwHandshaking mode);
    // DTR is raised (True) or lowered (False) right after the port opened.
    bool EnableDTROnOpen() const { return fEnableDTROnOpen; }
    void SetEnableDTROnOpen(bool enable) { fEnableDTROnOpen = enable; }
    // Kept for the settings; the system's own buffers of the port are used.
    int ComPortInBufSize() const { return fInBufSize; }
    void SetComPortInBufSize(int size) { fInBufSize = size; }
    int ComPortOutBufSize() const { return fOutBufSize; }
    void SetComPortOutBufSize(int size) { fOutBufSize = size; }
    // Kept for the settings; line-status errors are not checked separately.
    bool CheckLineStatus() const { return fCheckLineStatus; }
    void SetCheckLineStatus(bool check) { fCheckLineStatus = check; }

    // How long (ms) arriving bytes are collected before the receive event
    // gets them; 0 or less: as soon as they arrive.
    int ComPortPollingDelay() const { return fPollingDelay; }
    void SetComPortPollingDelay(int ms) { fPollingDelay = ms; }
    // The time-out (ms) of ReadByte and ReadBytes without their own.
    int InputTimeout() const { return fInputTimeout; }
    void SetInputTimeout(int ms) { fInputTimeout = ms; }
    // How long (ms) sending may take before it counts as failed.
    int OutputTimeout() const { return fOutputTimeout; }
    void SetOutputTimeout(int ms) { fOutputTimeout = ms; }
    // Packets: with a PacketSize above 0 the receive event gets the bytes in
    // packets of that size. An incomplete packet that waited PacketTimeout ms
    // (above 0) is dropped (Discard) or delivered as it is (Pass). With a
    // PacketSize of 0 or less the bytes are delivered as they arrive.
    TComPortPacketMode PacketMode() const { return fPacketMode; }
    void SetPacketMode(TComPortPacketMode mode) { fPacketMode = mode; }
    int PacketSize() const { return fPacketSize; }
    void SetPacketSize(int size) { fPacketSize = size; }
    int PacketTimeout() const { return fPacketTimeout; }
    void SetPacketTimeout(int ms) { fPacketTimeout = ms; }

    // Sending. True when every byte went out within OutputTimeout.
    bool SendByte(quint8 value);
    bool SendString(const QByteArray& text);

    // Timed reads, keeping the event loop running while they wait. ReadByte
    // is True when a byte came within the time-out. ReadBytes returns what
    // came within the time-out: n bytes, fewer, or none. A time-out of 0 or
    // less takes only what has already arrived. The port failing ends the
    // wait at once.
    bool ReadByte(int timeoutMs, quint8& value);
    bool ReadByte(quint8& value) { return ReadByte(fInputTimeout, value); }
    QByteArray ReadBytes(int n, int timeoutMs);
    QByteArray ReadBytes(int n) { return ReadBytes(n, fInputTimeout); }

    // Keeps the receive event away from incoming bytes between several timed
    // reads that belong together (waiting for an answer byte by byte). Holds
    // nest; see TCommPortReceiveHold.
    void HoldReceive();
    void ReleaseReceive();

    // Drops what has arrived and was not yet delivered or read.
    void PurgeInput();

    // Events, raised on the event loop's thread.
    const ReceiveDataEvent& OnReceiveData() const { return fOnReceiveData; }
    void SetOnReceiveData(ReceiveDataEvent handler) { fOnReceiveData = std::move(handler); }
    const ErrorEvent& OnError() const { return fOnError; }
    void SetOnError(ErrorEvent handler) { fOnError = std::move(handler); }

private:
    void ApplySettings();
    void OnReadyRead();
    void OnPortError(QSerialPort::SerialPortError error);
    void Deliver();
    void OnPacketTimeout();
    void ScheduleDelivery();
    void LoseConnection();
    bool WriteAll(const QByteArray& bytes);
    void WakeWaiter();

    QSerialPort fSerial;
    QString fPort;
    QString fLastError;

    qint32 fSpeed = 9600;
    TComPortDataBits fDataBits = TComPortDataBits::Bits8;
    TComPortParity fParity = TComPortParity::None;
    TComPortStopBits fStopBits = TComPortStopBits::One;
    TComPortHwHandshaking fHwHandshaking = TComPortHwHandshaking::None;
    TComPortSwHandshaking fSwHandshaking = TComPortSwHandshaking::None;
    bool fEnableDTROnOpen = true;
    int fInBufSize = 2048;
    int fOutBufSize = 2048;
    bool fCheckLineStatus = false;
    int fPollingDelay = 50;
    int fInputTimeout = 200;
    int fOutputTimeout = 500;
    TComPortPacketMode fPacketMode = TComPortPacketMode::Discard;
    int fPacketSize = -1;
    int fPacketTimeout = -1;

    QByteArray fInput;       // arrived, not yet delivered or read
    int fHolds = 0;          // active timed reads and receive holds
    QEventLoop* fWaiter = nullptr; // the innermost waiting read
    QTimer fDeliveryTimer;
    QTimer fPacketTimer;
    ReceiveDataEvent fOnReceiveData;
    ErrorEvent fOnError;
    bool fLosing = false;
};

// Holds the receive event off for the lifetime of the object.
class TCommPortReceiveHold {
public:
    explicit TCommPortReceiveHold(TCommPortDriver& driver) : fDriver(driver) { fDriver.HoldReceive(); }
    ~TCommPortReceiveHold() { fDriver.ReleaseReceive(); }
    TCommPortReceiveHold(const TCommPortReceiveHold&) = delete;
    TCommPortReceiveHold& operator=(const TCommPortReceiveHold&) = delete;

private:
    TCommPortDriver& fDriver;
};
