/*
 * Plays the machine's side of the serial protocol. A notifier on the master descriptor calls
 * OnReadable, which logs each byte in fReceived and hands it to Handle, where the model number
 * picks the rules and fCommand and fInCommand carry state from byte to byte. Replies go through
 * Answer, which fSilent mutes; SendLine and SendRaw write directly and so work in silent mode too.
 */
#include "tests/support/ReaderSimulator.h"

#include <QSocketNotifier>
#include <cerrno>
#include <unistd.h>

namespace {
constexpr char SOH = 1, STX = 2, EOT = 4, ENQ = 5, ACK = 6, CR = 13, NAK = 21, SYN = 22, ETB = 23, ESC = 27;
}

ReaderSimulator::ReaderSimulator(int model) : fModel(model) {
    if (!fPty.IsOpen())
        return;
    fNotifier = new QSocketNotifier(fPty.MasterFd(), QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &ReaderSimulator::OnReadable);
}

ReaderSimulator::~ReaderSimulator() {
    // Deleted here because fPty closes its descriptor right after this body, while the QObject
    // base would delete its children only later, leaving a notifier on a closed descriptor.
    delete fNotifier;
}

char ReaderSimulator::Check(const QByteArray& text) {
    unsigned char x = 0;
    for (char c : text)
        x ^= static_cast<unsigned char>(c);
    // Lifts control values into the range from 32 up, since Handle collects only such bytes for a
    // model 5 line. For "AB", 0x41 ^ 0x42 is 3, which becomes 35, '#'.
    if (x < 32)
        x += 32;
    return static_cast<char>(x);
}

bool ReaderSimulator::WaitForReceived(const QByteArray& bytes, int timeoutMs) {
    return PumpUntil([&] { return fReceived.contains(bytes); }, timeoutMs);
}

bool ReaderSimulator::WaitForPolls(int count, int timeoutMs) {
    return PumpUntil([&] { return fPolls >= count; }, timeoutMs);
}

void ReaderSimulator::QueueBlock(const QByteArray& content) {
    fBlocks.enqueue({content, false});
}

void ReaderSimulator::QueuePartialBlock(const QByteArray& content) {
    fBlocks.enqueue({content, true});
}

void ReaderSimulator::SendLine(const QByteArray& line) {
    if (fModel == 5)
        fPty.Write(line + Check(line) + CR);
    else
        fPty.Write(line + CR);
}

void ReaderSimulator::SendRaw(const QByteArray& bytes) {
    fPty.Write(bytes);
}

void ReaderSimulator::Unplug() {
    // The notifier has to go before its descriptor is closed; the null pointer keeps the
    // destructor from deleting it twice.
    delete fNotifier;
    fNotifier = nullptr;
    fPty.CloseMaster();
}

void ReaderSimulator::Answer(const QByteArray& bytes) {
    if (!fSilent)
        fPty.Write(bytes);
}

void ReaderSimulator::OnReadable() {
    for (;;) {
        char buffer[256];
        const ssize_t n = ::read(fPty.MasterFd(), buffer, sizeof buffer);
        // The master is non-blocking, so an empty terminal gives -1 here instead of stalling the
        // event loop.
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            fReceived += buffer[i];
            Handle(static_cast<quint8>(buffer[i]));
        }
    }
}

void ReaderSimulator::Handle(quint8 byte) {
    const char c = static_cast<char>(byte);
    switch (fModel) {
    case 2:
        if (c == ENQ) {
            ++fPolls;
            // Runs before the queue is looked at, so a block queued by the callback answers this
            // very poll.
            if (fOnPoll)
                fOnPoll();
            // Returning before the dequeue keeps the block for a poll made after the silence ends.
            if (fSilent)
                return;
            if (fBlocks.isEmpty()) {
                Answer(QByteArray(1, NAK));
                return;
            }
            const Block b = fBlocks.dequeue();
            Answer(STX + b.content + (b.partial ? QByteArray() : QByteArray(1, ETB) + 'k'));
        }
        break;
    case 3:
        // Tested first, so that a SYN or 0xD1 inside a command counts as part of it and not as a
        // poll or version request.
        if (fInCommand) {
            fCommand += c;
            if (c == CR) {
                fInCommand = false;
                if (fAskAgainOnce) {
                    // The request to repeat is used up even when fSilent mutes the reply.
                    fAskAgainOnce = false;
                    Answer(QByteArray(1, '\0'));
                } else {
                    Answer(QByteArray(1, ACK));
                }
            }
        } else if (c == ESC) {
            fInCommand = true;
            fCommand = QByteArray(1, c);
        } else if (byte == 0xD1) {
            Answer(fVersionReply);
        } else if (c == SYN) {
            ++fPolls;
            if (fOnPoll)
                fOnPoll();
            if (fBlocks.isEmpty()) {
                Answer(QByteArray(1, '\0')); // nothing to report
                return;
            }
            if (fSilent)
                return;
            const Block b = fBlocks.dequeue();
            Answer(SOH + b.content + (b.partial ? QByteArray() : QByteArray(1, EOT) + 'e'));
        }
        break;
    case 5:
        if (c == ENQ) {
            Answer(QByteArray(1, STX));
        } else if (byte >= 32) {
            fCommand += c;
        } else if (c == CR) {
            // Copied and cleared before any check, so the next line starts empty whatever becomes
            // of this one. Control bytes other than ENQ and CR never get into it.
            const QByteArray line = fCommand;
            fCommand.clear();
            // A line needs at least one character of text and its check character; a shorter one
            // gets no reply and leaves fNakOnce set.
            if (line.size() < 2)
                return;
            const QByteArray text = line.left(line.size() - 1);
            // The last character is the check of those before it: "AB#" splits into "AB" and '#',
            // which match, so the reply is ACK.
            const bool good = line.back() == Check(text);
            if (fNakOnce) {
                fNakOnce = false;
                Answer(QByteArray(1, NAK));
            } else {
                Answer(QByteArray(1, good ? ACK : NAK));
            }
        }
        break;
    default:
        break; // models 1 and 4 only listen
    }
}
