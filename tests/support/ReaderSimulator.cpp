#include "ReaderSimulator.h"

#include <QSocketNotifier>
#include <cerrno>
#include <unistd.h>

namespace {
constexpr char SOH = 1, STX = 2, EOT = 4, ENQ = 5, ACK = 6, CR = 13, NAK = 21, SYN = 22, ETB = 23, ESC = 27;
}

ReaderSimulator::ReaderSimulator(int model) : model_(model) {
    if (!pty_.IsOpen())
        return;
    notifier_ = new QSocketNotifier(pty_.MasterFd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ReaderSimulator::OnReadable);
}

ReaderSimulator::~ReaderSimulator() {
    delete notifier_;
}

char ReaderSimulator::Check(const QByteArray& text) {
    unsigned char x = 0;
    for (char c : text)
        x ^= static_cast<unsigned char>(c);
    if (x < 32)
        x += 32;
    return static_cast<char>(x);
}

bool ReaderSimulator::WaitForReceived(const QByteArray& bytes, int timeoutMs) {
    return PumpUntil([&] { return received_.contains(bytes); }, timeoutMs);
}

bool ReaderSimulator::WaitForPolls(int count, int timeoutMs) {
    return PumpUntil([&] { return polls_ >= count; }, timeoutMs);
}

void ReaderSimulator::QueueBlock(const QByteArray& content) {
    blocks_.enqueue({content, false});
}

void ReaderSimulator::QueuePartialBlock(const QByteArray& content) {
    blocks_.enqueue({content, true});
}

void ReaderSimulator::SendLine(const QByteArray& line) {
    if (model_ == 5)
        pty_.Write(line + Check(line) + CR);
    else
        pty_.Write(line + CR);
}

void ReaderSimulator::SendRaw(const QByteArray& bytes) {
    pty_.Write(bytes);
}

void ReaderSimulator::Unplug() {
    delete notifier_;
    notifier_ = nullptr;
    pty_.CloseMaster();
}

void ReaderSimulator::Answer(const QByteArray& bytes) {
    if (!silent_)
        pty_.Write(bytes);
}

void ReaderSimulator::OnReadable() {
    for (;;) {
        char buffer[256];
        const ssize_t n = ::read(pty_.MasterFd(), buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            received_ += buffer[i];
            Handle(static_cast<quint8>(buffer[i]));
        }
    }
}

void ReaderSimulator::Handle(quint8 byte) {
    const char c = static_cast<char>(byte);
    switch (model_) {
    case 2:
        if (c == ENQ) {
            ++polls_;
            if (onPoll_)
                onPoll_();
            if (silent_)
                return;
            if (blocks_.isEmpty()) {
                Answer(QByteArray(1, NAK));
                return;
            }
            const Block b = blocks_.dequeue();
            Answer(STX + b.content + (b.partial ? QByteArray() : QByteArray(1, ETB) + 'k'));
        }
        break;
    case 3:
        if (inCommand_) {
            command_ += c;
            if (c == CR) {
                inCommand_ = false;
                if (askAgainOnce_) {
                    askAgainOnce_ = false;
                    Answer(QByteArray(1, '\0'));
                } else {
                    Answer(QByteArray(1, ACK));
                }
            }
        } else if (c == ESC) {
            inCommand_ = true;
            command_ = QByteArray(1, c);
        } else if (byte == 0xD1) {
            Answer(versionReply_);
        } else if (c == SYN) {
            ++polls_;
            if (onPoll_)
                onPoll_();
            if (blocks_.isEmpty()) {
                Answer(QByteArray(1, '\0')); // nothing to report
                return;
            }
            if (silent_)
                return;
            const Block b = blocks_.dequeue();
            Answer(SOH + b.content + (b.partial ? QByteArray() : QByteArray(1, EOT) + 'e'));
        }
        break;
    case 5:
        if (c == ENQ) {
            Answer(QByteArray(1, STX));
        } else if (byte >= 32) {
            command_ += c;
        } else if (c == CR) {
            const QByteArray line = command_;
            command_.clear();
            if (line.size() < 2)
                return;
            const QByteArray text = line.left(line.size() - 1);
            const bool good = line.back() == Check(text);
            if (nakOnce_) {
                nakOnce_ = false;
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
