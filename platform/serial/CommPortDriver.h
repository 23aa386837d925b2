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

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <functional>

class QEventLoop;

enum class TComPortDataBits { Bits5 = 5, Bits6 = 6, Bits7 = 7, Bits8 = 8 };
enum class TComPortParity { None, Odd, Even, Mark, Space };
enum class TComPortStopBits { One, OneAndHalf, Two };
enum class TComPortHwHandshaking { None, RtsCts };
enum class TComPortSwHandshaking { None, XonXoff };
// What happens to an incomplete packet when its time-out ends.
enum class TComPortPacketMode { Discard, Pass };

class TCommPortDriver : public QObject {
    Q_OBJECT
public:
    using ReceiveDataEvent = std::function<void(const QByteArray& data)>;
    using ErrorEvent = std::function<void(const QString& message)>;

    explicit TCommPortDriver(QObject* parent = nullptr);
    ~TCommPortDriver() override;

    // The device path of the port, e.g. "/dev/ttyS0" or "/dev/ttyUSB0".
    QString Port() const { return port_; }
    void SetPort(const QString& device);

    // Opens the port with the current settings. True when it is open (also
    // when it already was); False with LastError() set otherwise.
    bool Connect();
    // Closes the port; pending bytes that nobody read are dropped.
    void Disconnect();
    bool Connected() const;
    // The message of the last failure (open, send or line failure), in Dutch.
    QString LastError() const { return lastError_; }

    // Settings. Changing one while connected applies it at once.
    qint32 ComPortSpeed() const { return speed_; }
    void SetComPortSpeed(qint32 baud);
    TComPortDataBits ComPortDataBits() const { return dataBits_; }
    void SetComPortDataBits(TComPortDataBits bits);
    TComPortParity ComPortParity() const { return parity_; }
    void SetComPortParity(TComPortParity parity);
    TComPortStopBits ComPortStopBits() const { return stopBits_; }
    void SetComPortStopBits(TComPortStopBits bits);
    TComPortHwHandshaking ComPortHwHandshaking() const { return hwHandshaking_; }
    void SetComPortHwHandshaking(TComPortHwHandshaking mode);
    TComPortSwHandshaking ComPortSwHandshaking() const { return swHandshaking_; }
    void SetComPortSwHandshaking(TComPortSwHandshaking mode);
    // DTR is raised (True) or lowered (False) right after the port opened.
    bool EnableDTROnOpen() const { return enableDTROnOpen_; }
    void SetEnableDTROnOpen(bool enable) { enableDTROnOpen_ = enable; }
    // Kept for the settings; the system's own buffers of the port are used.
    int ComPortInBufSize() const { return inBufSize_; }
    void SetComPortInBufSize(int size) { inBufSize_ = size; }
    int ComPortOutBufSize() const { return outBufSize_; }
    void SetComPortOutBufSize(int size) { outBufSize_ = size; }
    // Kept for the settings; line-status errors are not checked separately.
    bool CheckLineStatus() const { return checkLineStatus_; }
    void SetCheckLineStatus(bool check) { checkLineStatus_ = check; }

    // How long (ms) arriving bytes are collected before the receive event
    // gets them; 0 or less: as soon as they arrive.
    int ComPortPollingDelay() const { return pollingDelay_; }
    void SetComPortPollingDelay(int ms) { pollingDelay_ = ms; }
    // The time-out (ms) of ReadByte and ReadBytes without their own.
    int InputTimeout() const { return inputTimeout_; }
    void SetInputTimeout(int ms) { inputTimeout_ = ms; }
    // How long (ms) sending may take before it counts as failed.
    int OutputTimeout() const { return outputTimeout_; }
    void SetOutputTimeout(int ms) { outputTimeout_ = ms; }
    // Packets: with a PacketSize above 0 the receive event gets the bytes in
    // packets of that size. An incomplete packet that waited PacketTimeout ms
    // (above 0) is dropped (Discard) or delivered as it is (Pass). With a
    // PacketSize of 0 or less the bytes are delivered as they arrive.
    TComPortPacketMode PacketMode() const { return packetMode_; }
    void SetPacketMode(TComPortPacketMode mode) { packetMode_ = mode; }
    int PacketSize() const { return packetSize_; }
    void SetPacketSize(int size) { packetSize_ = size; }
    int PacketTimeout() const { return packetTimeout_; }
    void SetPacketTimeout(int ms) { packetTimeout_ = ms; }

    // Sending. True when every byte went out within OutputTimeout.
    bool SendByte(quint8 value);
    bool SendString(const QByteArray& text);

    // Timed reads, keeping the event loop running while they wait. ReadByte
    // is True when a byte came within the time-out. ReadBytes returns what
    // came within the time-out: n bytes, fewer, or none. A time-out of 0 or
    // less takes only what has already arrived. The port failing ends the
    // wait at once.
    bool ReadByte(int timeoutMs, quint8& value);
    bool ReadByte(quint8& value) { return ReadByte(inputTimeout_, value); }
    QByteArray ReadBytes(int n, int timeoutMs);
    QByteArray ReadBytes(int n) { return ReadBytes(n, inputTimeout_); }

    // Keeps the receive event away from incoming bytes between several timed
    // reads that belong together (waiting for an answer byte by byte). Holds
    // nest; see TCommPortReceiveHold.
    void HoldReceive();
    void ReleaseReceive();

    // Drops what has arrived and was not yet delivered or read.
    void PurgeInput();

    // Events, raised on the event loop's thread.
    const ReceiveDataEvent& OnReceiveData() const { return onReceiveData_; }
    void SetOnReceiveData(ReceiveDataEvent handler) { onReceiveData_ = std::move(handler); }
    const ErrorEvent& OnError() const { return onError_; }
    void SetOnError(ErrorEvent handler) { onError_ = std::move(handler); }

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

    QSerialPort serial_;
    QString port_;
    QString lastError_;

    qint32 speed_ = 9600;
    TComPortDataBits dataBits_ = TComPortDataBits::Bits8;
    TComPortParity parity_ = TComPortParity::None;
    TComPortStopBits stopBits_ = TComPortStopBits::One;
    TComPortHwHandshaking hwHandshaking_ = TComPortHwHandshaking::None;
    TComPortSwHandshaking swHandshaking_ = TComPortSwHandshaking::None;
    bool enableDTROnOpen_ = true;
    int inBufSize_ = 2048;
    int outBufSize_ = 2048;
    bool checkLineStatus_ = false;
    int pollingDelay_ = 50;
    int inputTimeout_ = 200;
    int outputTimeout_ = 500;
    TComPortPacketMode packetMode_ = TComPortPacketMode::Discard;
    int packetSize_ = -1;
    int packetTimeout_ = -1;

    QByteArray input_;       // arrived, not yet delivered or read
    int holds_ = 0;          // active timed reads and receive holds
    QEventLoop* waiter_ = nullptr; // the innermost waiting read
    QTimer deliveryTimer_;
    QTimer packetTimer_;
    ReceiveDataEvent onReceiveData_;
    ErrorEvent onError_;
    bool losing_ = false;
};

// Holds the receive event off for the lifetime of the object.
class TCommPortReceiveHold {
public:
    explicit TCommPortReceiveHold(TCommPortDriver& driver) : driver_(driver) { driver_.HoldReceive(); }
    ~TCommPortReceiveHold() { driver_.ReleaseReceive(); }
    TCommPortReceiveHold(const TCommPortReceiveHold&) = delete;
    TCommPortReceiveHold& operator=(const TCommPortReceiveHold&) = delete;

private:
    TCommPortDriver& driver_;
};
