/*
 * Makes a master/slave terminal pair and moves bytes through the master end. A failed construction
 * leaves fMaster or fSlave at -1 with the reason in fError, and Write, Read and Drain return at
 * once when fMaster is negative. Their loops alternate non-blocking calls with short runs of the
 * Qt event loop, because a driver in the same thread can only take or send bytes from there.
 */
#include "tests/support/PseudoTerminal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal() {
    fMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (fMaster < 0) {
        fError = QString("posix_openpt: %1").arg(std::strerror(errno));
        return;
    }
    if (::grantpt(fMaster) != 0 || ::unlockpt(fMaster) != 0) {
        fError = QString("grantpt/unlockpt: %1").arg(std::strerror(errno));
        CloseMaster();
        return;
    }
    const char* name = ::ptsname(fMaster);
    if (!name) {
        fError = QString("ptsname: %1").arg(std::strerror(errno));
        CloseMaster();
        return;
    }
    fSlavePath = QString::fromLocal8Bit(name);
    // Besides giving access to the line settings, this descriptor keeps the slave side open when
    // the driver closes its own, so the master doesn't report a hangup between two opens.
    fSlave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fSlave < 0) {
        fError = QString("open %1: %2").arg(fSlavePath, std::strerror(errno));
        CloseMaster();
        return;
    }
    // Without raw mode the terminal would echo bytes, translate CR and hold input back until a
    // line end.
    termios tio {};
    if (::tcgetattr(fSlave, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(fSlave, TCSANOW, &tio);
    }
    ::fcntl(fMaster, F_SETFL, ::fcntl(fMaster, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    CloseMaster();
    if (fSlave >= 0)
        ::close(fSlave);
}

bool PseudoTerminal::Write(const QByteArray& bytes) {
    if (fMaster < 0)
        return false;
    qsizetype done = 0;
    QDeadlineTimer deadline(3000);
    while (done < bytes.size()) {
        const ssize_t n = ::write(fMaster, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            // A write may take only part of the data, so the next one starts after the bytes
            // accepted so far.
            done += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            // Reached when the terminal's buffer is full. The three seconds cover the whole call
            // but are tested only when nothing could be written; the event loop then lets the
            // driver empty the buffer.
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    return true;
}

QByteArray PseudoTerminal::Read(int count, int timeoutMs) {
    QByteArray result;
    if (fMaster < 0)
        return result;
    QDeadlineTimer deadline(timeoutMs);
    while (result.size() < count) {
        char buffer[256];
        // Asks for no more than is still missing, so later bytes wait for the next call: with
        // count 300 and a full first read of 256, the second asks for 44.
        const ssize_t n = ::read(fMaster, buffer, std::min<qsizetype>(sizeof buffer, count - result.size()));
        if (n > 0) {
            result.append(buffer, n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break; // the slave side is gone
        // Tested after the read, so even a timeout of 0 collects what is already waiting.
        if (deadline.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pollfd p {fMaster, POLLIN, 0};
        ::poll(&p, 1, 2);
    }
    return result;
}

QByteArray PseudoTerminal::Drain(int waitMs) {
    QByteArray result;
    if (fMaster < 0)
        return result;
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        char buffer[256];
        const ssize_t n = ::read(fMaster, buffer, sizeof buffer);
        if (n > 0) {
            result.append(buffer, n);
            continue;
        }
        // Unlike Read, an error doesn't end the loop; it runs until the time is up and a read
        // brings nothing.
        if (deadline.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return result;
}

bool PseudoTerminal::SlaveAttributes(termios& attributes) const {
    return fSlave >= 0 && ::tcgetattr(fSlave, &attributes) == 0;
}

void PseudoTerminal::CloseMaster() {
    if (fMaster >= 0) {
        ::close(fMaster);
        // Makes IsOpen() false and turns a second call, such as the destructor's, into a no-op.
        fMaster = -1;
    }
}

void PumpEvents(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}
