#include "PseudoTerminal.h"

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
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) {
        error_ = QString("posix_openpt: %1").arg(std::strerror(errno));
        return;
    }
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error_ = QString("grantpt/unlockpt: %1").arg(std::strerror(errno));
        CloseMaster();
        return;
    }
    const char* name = ::ptsname(master_);
    if (!name) {
        error_ = QString("ptsname: %1").arg(std::strerror(errno));
        CloseMaster();
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave_ < 0) {
        error_ = QString("open %1: %2").arg(slavePath_, std::strerror(errno));
        CloseMaster();
        return;
    }
    termios tio {};
    if (::tcgetattr(slave_, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    CloseMaster();
    if (slave_ >= 0)
        ::close(slave_);
}

bool PseudoTerminal::Write(const QByteArray& bytes) {
    if (master_ < 0)
        return false;
    qsizetype done = 0;
    QDeadlineTimer deadline(3000);
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    return true;
}

QByteArray PseudoTerminal::Read(int count, int timeoutMs) {
    QByteArray result;
    if (master_ < 0)
        return result;
    QDeadlineTimer deadline(timeoutMs);
    while (result.size() < count) {
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, std::min<qsizetype>(sizeof buffer, count - result.size()));
        if (n > 0) {
            result.append(buffer, n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            break; // the slave side is gone
        if (deadline.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        pollfd p {master_, POLLIN, 0};
        ::poll(&p, 1, 2);
    }
    return result;
}

QByteArray PseudoTerminal::Drain(int waitMs) {
    QByteArray result;
    if (master_ < 0)
        return result;
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
            result.append(buffer, n);
            continue;
        }
        if (deadline.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return result;
}

bool PseudoTerminal::SlaveAttributes(termios& attributes) const {
    return slave_ >= 0 && ::tcgetattr(slave_, &attributes) == 0;
}

void PseudoTerminal::CloseMaster() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

void PumpEvents(int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}
