/*
 * Runs one serial port on top of QSerialPort. Arriving bytes gather in fInput and leave it in one
 * of two ways: a timed read takes them while fHolds is above zero, otherwise fDeliveryTimer brings
 * them to the receive handler, in packets when a packet size is set. A waiting read runs an event
 * loop of its own, kept in fWaiter, which new bytes, closing or loss of the port make quit. A
 * device failure closes the port before the error handler is called, so that handler can connect
 * again.
 */
#include "platform/serial/CommPortDriver.h"

#include <QEventLoop>
#include <algorithm>

namespace {

// The usual setting leaves the switch by break, so a value outside the enumeration also becomes
// eight data bits; parity and stop bits work alike.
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
    fDeliveryTimer.setSingleShot(true);
    fPacketTimer.setSingleShot(true);
    connect(&fDeliveryTimer, &QTimer::timeout, this, &TCommPortDriver::Deliver);
    connect(&fPacketTimer, &QTimer::timeout, this, &TCommPortDriver::OnPacketTimeout);
    connect(&fSerial, &QSerialPort::readyRead, this, &TCommPortDriver::OnReadyRead);
    connect(&fSerial, &QSerialPort::errorOccurred, this, &TCommPortDriver::OnPortError);
}

TCommPortDriver::~TCommPortDriver() {
    // No events while the object goes away.
    fOnReceiveData = nullptr;
    fOnError = nullptr;
    // Cut before the close, so that a signal raised by closing no longer reaches this object.
    fSerial.disconnect(this);
    if (fSerial.isOpen())
        fSerial.close();
}

// Takes effect at the next Connect; a port already open stays on its old device.
void TCommPortDriver::SetPort(const QString& device) {
    fPort = device;
}

bool TCommPortDriver::Connected() const {
    return fSerial.isOpen();
}

void TCommPortDriver::ApplySettings() {
    // QSerialPort keeps these when the port is closed and applies them when
    // it opens; on an open port they take effect at once.
    fSerial.setBaudRate(fSpeed);
    fSerial.setDataBits(ToQt(fDataBits));
    fSerial.setParity(ToQt(fParity));
    fSerial.setStopBits(ToQt(fStopBits));
    // There is one flow control setting for two fields: RTS/CTS wins when both are on. That is why
    // both handshaking setters go through here.
    if (fHwHandshaking == TComPortHwHandshaking::RtsCts)
        fSerial.setFlowControl(QSerialPort::HardwareControl);
    else if (fSwHandshaking == TComPortSwHandshaking::XonXoff)
        fSerial.setFlowControl(QSerialPort::SoftwareControl);
    else
        fSerial.setFlowControl(QSerialPort::NoFlowControl);
}

void TCommPortDriver::SetComPortSpeed(qint32 baud) {
    fSpeed = baud;
    fSerial.setBaudRate(fSpeed);
}

void TCommPortDriver::SetComPortDataBits(TComPortDataBits bits) {
    fDataBits = bits;
    fSerial.setDataBits(ToQt(fDataBits));
}

void TCommPortDriver::SetComPortParity(TComPortParity parity) {
    fParity = parity;
    fSerial.setParity(ToQt(fParity));
}

void TCommPortDriver::SetComPortStopBits(TComPortStopBits bits) {
    fStopBits = bits;
    fSerial.setStopBits(ToQt(fStopBits));
}

void TCommPortDriver::SetComPortHwHandshaking(TComPortHwHandshaking mode) {
    fHwHandshaking = mode;
    ApplySettings();
}

void TCommPortDriver::SetComPortSwHandshaking(TComPortSwHandshaking mode) {
    fSwHandshaking = mode;
    ApplySettings();
}

bool TCommPortDriver::Connect() {
    if (fSerial.isOpen())
        return true;
    fLastError.clear();
    if (fPort.isEmpty()) {
        fLastError = QStringLiteral("Er is geen poort ingesteld.");
        return false;
    }
    // LoseConnection keeps unread bytes, and they must not turn up as input of the new connection.
    // Whoever wants them has to take them before calling Connect.
    fDeliveryTimer.stop();
    fPacketTimer.stop();
    fInput.clear();
    fSerial.setPortName(fPort);
    ApplySettings();
    if (!fSerial.open(QIODevice::ReadWrite)) {
        // The error text is read before clearError resets it.
        fLastError = QStringLiteral("De poort %1 kan niet worden geopend (%2).")
                         .arg(fPort, fSerial.errorString());
        fSerial.clearError();
        return false;
    }
    // DTR only exists on an open port. Some devices (pseudo-terminals, some
    // adapters) have no modem lines; that is no reason to refuse the port.
    fSerial.setDataTerminalReady(fEnableDTROnOpen);
    fSerial.clearError();
    return true;
}

void TCommPortDriver::Disconnect() {
    fDeliveryTimer.stop();
    fPacketTimer.stop();
    if (fSerial.isOpen())
        fSerial.close();
    fSerial.clearError();
    fInput.clear();
    // The woken read finds the port closed and fInput empty, and returns what it had already
    // taken.
    WakeWaiter();
}

void TCommPortDriver::PurgeInput() {
    if (fSerial.isOpen())
        fSerial.readAll();
    fInput.clear();
    // The next incomplete packet then gets its full time-out. A running delivery timer does no
    // harm, as Deliver returns on empty input.
    fPacketTimer.stop();
}

bool TCommPortDriver::WriteAll(const QByteArray& bytes) {
    if (!fSerial.isOpen()) {
        fLastError = QStringLiteral("De poort %1 is niet geopend.").arg(fPort);
        return false;
    }
    if (bytes.isEmpty())
        return true;
    if (fSerial.write(bytes) != bytes.size()) {
        fLastError = QStringLiteral("Verzenden naar %1 is mislukt.").arg(fPort);
        return false;
    }
    fSerial.flush();
    // Negative values become 0, because a QDeadlineTimer made with -1 never expires.
    const QDeadlineTimer deadline(std::max(fOutputTimeout, 0));
    while (fSerial.isOpen() && fSerial.bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!fSerial.waitForBytesWritten(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1))))
            break;
    }
    if (!fSerial.isOpen() || fSerial.bytesToWrite() > 0) {
        // A message already there stays, such as the one LoseConnection sets when the port fails
        // during the wait.
        if (fLastError.isEmpty())
            fLastError = QStringLiteral("Verzenden naar %1 is mislukt.").arg(fPort);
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
    // From here on OnReadyRead wakes the loop below instead of scheduling a delivery.
    HoldReceive();
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    for (;;) {
        if (fSerial.isOpen() && fSerial.bytesAvailable() > 0)
            fInput.append(fSerial.readAll());
        // Takes no more than is still wanted: with n 4, 1 byte read and 5 waiting, 3 are taken and
        // 2 stay for ReleaseReceive to pass on.
        const qsizetype take = std::min<qsizetype>(n - result.size(), fInput.size());
        result.append(fInput.left(take));
        fInput.remove(0, take);
        // Tested after the bytes are taken, so a time-out of 0 still gets what has arrived, and
        // bytes saved from a failed port are returned.
        if (result.size() >= n || !fSerial.isOpen() || deadline.hasExpired())
            break;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        // A handler run by this loop may start another read on the same port. The inner read
        // becomes the one to wake, and the outer one is put back afterwards. Such a handler must
        // not destroy the driver, whose members are used once the loop ends.
        QEventLoop* outer = fWaiter;
        fWaiter = &loop;
        loop.exec();
        fWaiter = outer;
    }
    ReleaseReceive();
    return result;
}

void TCommPortDriver::HoldReceive() {
    ++fHolds;
}

void TCommPortDriver::ReleaseReceive() {
    // A release without a hold leaves the count at zero.
    if (fHolds > 0)
        --fHolds;
    if (fInput.isEmpty())
        return;
    if (fHolds > 0)
        WakeWaiter(); // an outer read may take what this one left
    else
        ScheduleDelivery();
}

void TCommPortDriver::WakeWaiter() {
    if (fWaiter)
        fWaiter->quit();
}

void TCommPortDriver::OnReadyRead() {
    fInput.append(fSerial.readAll());
    if (fHolds > 0)
        WakeWaiter();
    else
        ScheduleDelivery();
}

void TCommPortDriver::ScheduleDelivery() {
    if (fHolds > 0 || fInput.isEmpty())
        return;
    // Even without a delay the handler is called from the event loop, not from inside the port's
    // signal. With a delay a running timer is left alone, so the time counts from the first byte:
    // at 50 ms, bytes arriving at 0, 20 and 40 ms go out together.
    if (fPollingDelay <= 0)
        fDeliveryTimer.start(0);
    else if (!fDeliveryTimer.isActive())
        fDeliveryTimer.start(fPollingDelay);
}

void TCommPortDriver::Deliver() {
    // A read or hold may have begun after the timer was started; the bytes are then left to it.
    if (fHolds > 0 || fInput.isEmpty())
        return;
    // The oldest bytes go first: of 3000 with a size of 2048, the first 952 are dropped.
    if (!fOnReceiveData) {
        // Nobody listens: the bytes wait for a read, as in the port's own
        // input buffer, which holds at most its size.
        if (fInBufSize > 0 && fInput.size() > fInBufSize)
            fInput.remove(0, fInput.size() - fInBufSize);
        return;
    }
    if (fPacketSize <= 0) {
        const QByteArray data = fInput;
        // Emptied before the call, since the handler may itself read, purge or disconnect.
        fInput.clear();
        fOnReceiveData(data);
        return;
    }
    // The conditions are tested again after each packet, because the handler may take a hold,
    // empty the input or remove itself. With a size of 8, 20 bytes give two packets and leave 4
    // for the packet timer.
    while (fInput.size() >= fPacketSize && fHolds == 0 && fOnReceiveData) {
        const QByteArray packet = fInput.left(fPacketSize);
        fInput.remove(0, fPacketSize);
        fPacketTimer.stop();
        fOnReceiveData(packet);
    }
    if (!fInput.isEmpty() && fPacketTimeout > 0 && !fPacketTimer.isActive())
        fPacketTimer.start(fPacketTimeout);
}

void TCommPortDriver::OnPacketTimeout() {
    if (fHolds > 0 || fInput.isEmpty())
        return;
    // The missing bytes may have come in while the polling delay was still running; whole packets
    // are then delivered instead of being dropped.
    if (fPacketSize > 0 && fInput.size() >= fPacketSize) {
        Deliver();
        return;
    }
    if (fPacketMode == TComPortPacketMode::Discard) {
        fInput.clear();
        return;
    }
    const QByteArray rest = fInput;
    fInput.clear();
    if (fOnReceiveData)
        fOnReceiveData(rest);
}

void TCommPortDriver::OnPortError(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
        // A failure while opening finds the port closed and is reported by Connect instead.
        if (fSerial.isOpen())
            LoseConnection();
        break;
    default:
        // Time-outs of Qt's own waits, modem lines a device lacks and the
        // like do not end the connection.
        break;
    }
}

void TCommPortDriver::LoseConnection() {
    // Reading or closing a failed port can raise a further error, which would lead back here.
    if (fLosing)
        return;
    fLosing = true;
    // Bytes that came before the line failed stay for the reader.
    if (fSerial.bytesAvailable() > 0)
        fInput.append(fSerial.readAll());
    fSerial.close();
    fSerial.clearError();
    fLastError = QStringLiteral("De verbinding met %1 is verbroken.").arg(fPort);
    // Lowered before the handler runs, so that a loss after it has connected again is dealt with
    // too.
    fLosing = false;
    WakeWaiter();
    ScheduleDelivery();
    if (fOnError)
        fOnError(fLastError);
}
