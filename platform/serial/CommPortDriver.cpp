#include "CommPortDriver.h"

#include <QEventLoop>
#include <algorithm>

namespace {

QSerialPort::DataBits ToQt(TComPortDataBits bits) {
    switch (bits) {
    case TComPortDataBits::Bits5: return QSerialPort::Data5;
    case TComPortDataBits::Bits6: return QSerialPort::Data6;
    case TComPortDataBits::Bits7: return QSerialPort::Data7;
    case TComPortDataBits::Bits8: break;
    }
    return QSerialPort::Data8;
}

QSerialPort::Parity ToQt(TComPortParity parity) {
    switch (parity) {
    case TComPortParity::Odd: return QSerialPort::OddParity;
    case TComPortParity::Even: return QSerialPort::EvenParity;
    case TComPortParity::Mark: return QSerialPort::MarkParity;
    case TComPortParity::Space: return QSerialPort::SpaceParity;
    case TComPortParity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits ToQt(TComPortStopBits bits) {
    switch (bits) {
    case TComPortStopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
    case TComPortStopBits::Two: return QSerialPort::TwoStop;
    case TComPortStopBits::One: break;
    }
    return QSerialPort::OneStop;
}

} // namespace

TCommPortDriver::TCommPortDriver(QObject* parent) : QObject(parent) {
    deliveryTimer_.setSingleShot(true);
    packetTimer_.setSingleShot(true);
    connect(&deliveryTimer_, &QTimer::timeout, this, &TCommPortDriver::Deliver);
    connect(&packetTimer_, &QTimer::timeout, this, &TCommPortDriver::OnPacketTimeout);
    connect(&serial_, &QSerialPort::readyRead, this, &TCommPortDriver::OnReadyRead);
    connect(&serial_, &QSerialPort::errorOccurred, this, &TCommPortDriver::OnPortError);
}

TCommPortDriver::~TCommPortDriver() {
    // No events while the object goes away.
    onReceiveData_ = nullptr;
    onError_ = nullptr;
    serial_.disconnect(this);
    if (serial_.isOpen())
        serial_.close();
}

void TCommPortDriver::SetPort(const QString& device) {
    port_ = device;
}

bool TCommPortDriver::Connected() const {
    return serial_.isOpen();
}

void TCommPortDriver::ApplySettings() {
    // QSerialPort keeps these when the port is closed and applies them when
    // it opens; on an open port they take effect at once.
    serial_.setBaudRate(speed_);
    serial_.setDataBits(ToQt(dataBits_));
    serial_.setParity(ToQt(parity_));
    serial_.setStopBits(ToQt(stopBits_));
    if (hwHandshaking_ == TComPortHwHandshaking::RtsCts)
        serial_.setFlowControl(QSerialPort::HardwareControl);
    else if (swHandshaking_ == TComPortSwHandshaking::XonXoff)
        serial_.setFlowControl(QSerialPort::SoftwareControl);
    else
        serial_.setFlowControl(QSerialPort::NoFlowControl);
}

void TCommPortDriver::SetComPortSpeed(qint32 baud) {
    speed_ = baud;
    serial_.setBaudRate(speed_);
}

void TCommPortDriver::SetComPortDataBits(TComPortDataBits bits) {
    dataBits_ = bits;
    serial_.setDataBits(ToQt(dataBits_));
}

void TCommPortDriver::SetComPortParity(TComPortParity parity) {
    parity_ = parity;
    serial_.setParity(ToQt(parity_));
}

void TCommPortDriver::SetComPortStopBits(TComPortStopBits bits) {
    stopBits_ = bits;
    serial_.setStopBits(ToQt(stopBits_));
}

void TCommPortDriver::SetComPortHwHandshaking(TComPortHwHandshaking mode) {
    hwHandshaking_ = mode;
    ApplySettings();
}

void TCommPortDriver::SetComPortSwHandshaking(TComPortSwHandshaking mode) {
    swHandshaking_ = mode;
    ApplySettings();
}

bool TCommPortDriver::Connect() {
    if (serial_.isOpen())
        return true;
    lastError_.clear();
    if (port_.isEmpty()) {
        lastError_ = QStringLiteral("Er is geen poort ingesteld.");
        return false;
    }
    deliveryTimer_.stop();
    packetTimer_.stop();
    input_.clear();
    serial_.setPortName(port_);
    ApplySettings();
    if (!serial_.open(QIODevice::ReadWrite)) {
        lastError_ = QStringLiteral("De poort %1 kan niet worden geopend (%2).")
                         .arg(port_, serial_.errorString());
        serial_.clearError();
        return false;
    }
    // DTR only exists on an open port. Some devices (pseudo-terminals, some
    // adapters) have no modem lines; that is no reason to refuse the port.
    serial_.setDataTerminalReady(enableDTROnOpen_);
    serial_.clearError();
    return true;
}

void TCommPortDriver::Disconnect() {
    deliveryTimer_.stop();
    packetTimer_.stop();
    if (serial_.isOpen())
        serial_.close();
    serial_.clearError();
    input_.clear();
    WakeWaiter();
}

void TCommPortDriver::PurgeInput() {
    if (serial_.isOpen())
        serial_.readAll();
    input_.clear();
    packetTimer_.stop();
}

bool TCommPortDriver::WriteAll(const QByteArray& bytes) {
    if (!serial_.isOpen()) {
        lastError_ = QStringLiteral("De poort %1 is niet geopend.").arg(port_);
        return false;
    }
    if (bytes.isEmpty())
        return true;
    if (serial_.write(bytes) != bytes.size()) {
        lastError_ = QStringLiteral("Verzenden naar %1 is mislukt.").arg(port_);
        return false;
    }
    serial_.flush();
    const QDeadlineTimer deadline(std::max(outputTimeout_, 0));
    while (serial_.isOpen() && serial_.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!serial_.waitForBytesWritten(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1))))
            break;
    }
    if (!serial_.isOpen() || serial_.bytesToWrite() > 0) {
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("Verzenden naar %1 is mislukt.").arg(port_);
        return false;
    }
    return true;
}

bool TCommPortDriver::SendByte(quint8 value) {
    return WriteAll(QByteArray(1, static_cast<char>(value)));
}

bool TCommPortDriver::SendString(const QByteArray& text) {
    return WriteAll(text);
}

bool TCommPortDriver::ReadByte(int timeoutMs, quint8& value) {
    const QByteArray got = ReadBytes(1, timeoutMs);
    if (got.isEmpty())
        return false;
    value = static_cast<quint8>(got.at(0));
    return true;
}

QByteArray TCommPortDriver::ReadBytes(int n, int timeoutMs) {
    QByteArray result;
    if (n <= 0)
        return result;
    HoldReceive();
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    for (;;) {
        if (serial_.isOpen() && serial_.bytesAvailable() > 0)
            input_.append(serial_.readAll());
        const qsizetype take = std::min<qsizetype>(n - result.size(), input_.size());
        result.append(input_.left(take));
        input_.remove(0, take);
        if (result.size() >= n || !serial_.isOpen() || deadline.hasExpired())
            break;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        QEventLoop* outer = waiter_;
        waiter_ = &loop;
        loop.exec();
        waiter_ = outer;
    }
    ReleaseReceive();
    return result;
}

void TCommPortDriver::HoldReceive() {
    ++holds_;
}

void TCommPortDriver::ReleaseReceive() {
    if (holds_ > 0)
        --holds_;
    if (input_.isEmpty())
        return;
    if (holds_ > 0)
        WakeWaiter(); // an outer read may take what this one left
    else
        ScheduleDelivery();
}

void TCommPortDriver::WakeWaiter() {
    if (waiter_)
        waiter_->quit();
}

void TCommPortDriver::OnReadyRead() {
    input_.append(serial_.readAll());
    if (holds_ > 0)
        WakeWaiter();
    else
        ScheduleDelivery();
}

void TCommPortDriver::ScheduleDelivery() {
    if (holds_ > 0 || input_.isEmpty())
        return;
    if (pollingDelay_ <= 0)
        deliveryTimer_.start(0);
    else if (!deliveryTimer_.isActive())
        deliveryTimer_.start(pollingDelay_);
}

void TCommPortDriver::Deliver() {
    if (holds_ > 0 || input_.isEmpty())
        return;
    if (!onReceiveData_) {
        // Nobody listens: the bytes wait for a read, as in the port's own
        // input buffer, which holds at most its size.
        if (inBufSize_ > 0 && input_.size() > inBufSize_)
            input_.remove(0, input_.size() - inBufSize_);
        return;
    }
    if (packetSize_ <= 0) {
        const QByteArray data = input_;
        input_.clear();
        onReceiveData_(data);
        return;
    }
    while (input_.size() >= packetSize_ && holds_ == 0 && onReceiveData_) {
        const QByteArray packet = input_.left(packetSize_);
        input_.remove(0, packetSize_);
        packetTimer_.stop();
        onReceiveData_(packet);
    }
    if (!input_.isEmpty() && packetTimeout_ > 0 && !packetTimer_.isActive())
        packetTimer_.start(packetTimeout_);
}

void TCommPortDriver::OnPacketTimeout() {
    if (holds_ > 0 || input_.isEmpty())
        return;
    if (packetSize_ > 0 && input_.size() >= packetSize_) {
        Deliver();
        return;
    }
    if (packetMode_ == TComPortPacketMode::Discard) {
        input_.clear();
        return;
    }
    const QByteArray rest = input_;
    input_.clear();
    if (onReceiveData_)
        onReceiveData_(rest);
}

void TCommPortDriver::OnPortError(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
        if (serial_.isOpen())
            LoseConnection();
        break;
    default:
        // Time-outs of Qt's own waits, modem lines a device lacks and the
        // like do not end the connection.
        break;
    }
}

void TCommPortDriver::LoseConnection() {
    if (losing_)
        return;
    losing_ = true;
    // Bytes that came before the line failed stay for the reader.
    if (serial_.bytesAvailable() > 0)
        input_.append(serial_.readAll());
    serial_.close();
    serial_.clearError();
    lastError_ = QStringLiteral("De verbinding met %1 is verbroken.").arg(port_);
    losing_ = false;
    WakeWaiter();
    ScheduleDelivery();
    if (onError_)
        onError_(lastError_);
}
