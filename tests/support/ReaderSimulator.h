#pragma once
// A card-reading machine at the far end of a pseudo-terminal: the reader
// under test opens Device(), the simulator answers as the given model does
// (version reply, acknowledgements, ready sign, answers to polls) and sends
// shots, silence or garbage when the test asks. It reacts from the Qt event
// loop, so it also answers while the reader waits in one of its timed reads.

#include "tests/support/PseudoTerminal.h"

#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QString>
#include <functional>

class QSocketNotifier;

class ReaderSimulator : public QObject {
    Q_OBJECT
public:
    // model: 1..5 as the reader numbers them.
    explicit ReaderSimulator(int model);
    ~ReaderSimulator() override;

    bool IsOpen() const { return fPty.IsOpen(); }
    QString Error() const { return fPty.Error(); }
    QString Device() const { return fPty.SlavePath(); }

    // Everything the reader sent, in order.
    QByteArray Received() const { return fReceived; }
    void ClearReceived() { fReceived.clear(); }
    // Runs the event loop until the reader has sent `bytes` (anywhere in
    // what it sent) or `timeoutMs` passed.
    bool WaitForReceived(const QByteArray& bytes, int timeoutMs = 5000);
    // Number of polls (ENQ of model 2, SYN of model 3) seen.
    int Polls() const { return fPolls; }
    bool WaitForPolls(int count, int timeoutMs = 5000);

    // The machine answers nothing at all.
    void SetSilent(bool silent) { fSilent = silent; }
    // Model 3: the reply to the version request (D1).
    void SetVersionReply(const QByteArray& reply) { fVersionReply = reply; }
    // Model 3: the first command is answered with 0 (send it again).
    void SetAskAgainOnce(bool on) { fAskAgainOnce = on; }
    // Model 5: the first command line is answered with NAK.
    void SetNakOnce(bool on) { fNakOnce = on; }

    // Polled models: the answer to a next poll. A block is sent framed (STX
    // ... ETB + check byte for model 2, SOH ... EOT + one byte for model 3);
    // a partial block gets only its start byte and the content, then silence.
    void QueueBlock(const QByteArray& content);
    void QueuePartialBlock(const QByteArray& content);
    bool BlocksPending() const { return !fBlocks.isEmpty(); }

    // Sends a shot line now: models 1 and 4 add CR, model 5 its check
    // character and CR.
    void SendLine(const QByteArray& line);
    // Sends bytes as they are.
    void SendRaw(const QByteArray& bytes);

    // Called at every poll, before the machine answers it (the reader is
    // then waiting for the answer).
    void SetOnPoll(std::function<void()> callback) { fOnPoll = std::move(callback); }

    // The cable is pulled.
    void Unplug();

    // The check character of model 5 (computed here on its own).
    static char Check(const QByteArray& text);

private:
    void OnReadable();
    void Handle(quint8 byte);
    void Answer(const QByteArray& bytes);

    int fModel;
    PseudoTerminal fPty;
    QSocketNotifier* fNotifier = nullptr;
    QByteArray fReceived;
    int fPolls = 0;
    bool fSilent = false;
    QByteArray fVersionReply = "V12";
    bool fAskAgainOnce = false;
    bool fNakOnce = false;
    struct Block {
        QByteArray content;
        bool partial = false;
    };
    QQueue<Block> fBlocks;
    QByteArray fCommand; // a command being received (model 3 ESC..CR, model 5 line)
    bool fInCommand = false;
    std::function<void()> fOnPoll;
};
