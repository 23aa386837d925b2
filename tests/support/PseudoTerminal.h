#pragma once
// A pseudo-terminal pair standing in for a serial cable: the driver under
// test opens the slave device (SlavePath), the test plays the far end on the
// master side. The slave is put in raw mode so every byte passes unchanged.
// Closing the master is the device being unplugged.

#include <QByteArray>
#include <QString>
#include <termios.h>

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsOpen() const { return fMaster >= 0; }
    // Why the pair could not be made (empty when it was).
    QString Error() const { return fError; }
    QString SlavePath() const { return fSlavePath; }
    int MasterFd() const { return fMaster; }

    // The far end sends.
    bool Write(const QByteArray& bytes);
    bool WriteByte(quint8 value) { return Write(QByteArray(1, static_cast<char>(value))); }

    // What the driver sent: reads until `count` bytes came or `timeoutMs`
    // passed, running the Qt event loop meanwhile (the driver writes from it).
    QByteArray Read(int count, int timeoutMs = 3000);
    // Everything that comes within `waitMs` (to check that nothing, or
    // nothing more, was sent).
    QByteArray Drain(int waitMs = 100);

    // The slave's line settings as the driver left them (baud rate, data
    // bits, parity, ...). False when they cannot be read.
    bool SlaveAttributes(termios& attributes) const;

    // Pulls the plug: the driver's side gets an error on its next access.
    void CloseMaster();

private:
    int fMaster = -1;
    int fSlave = -1; // kept open so the slave's settings can be read
    QString fSlavePath;
    QString fError;
};

// Runs the Qt event loop for about `ms` milliseconds.
void PumpEvents(int ms);
// Runs the Qt event loop until `done()` holds or `timeoutMs` passed; returns done().
template <typename Pred>
bool PumpUntil(Pred done, int timeoutMs = 3000);

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

template <typename Pred>
bool PumpUntil(Pred done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
