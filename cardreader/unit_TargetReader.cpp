/*
 * Talks to several models of target reading machine over a serial port and turns their answers
 * into shots. Connect opens the port and picks the way of working: some models send lines by
 * themselves, which arrive in ReceiveData, others are asked by the timer through PollModel2 or
 * PollModel3. Each format has its own Parse method, and all of them end in RaiseShot or
 * RaiseError. Waiting for an answer can let other events run, so fBusy keeps polls and
 * configurations apart, fSession marks work of an earlier connection, and a QPointer detects that
 * the reader was deleted meanwhile.
 */
#include "cardreader/unit_TargetReader.h"

#include "platform/rtl/Extended80.h"
#include "platform/settings/IniFiles.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "core/filer/unit_QXFiler.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QRegularExpression>
#include <cmath>
#include <numbers>


// ---------------------------------------------------------------------------
// TTargetReader: settings

TTargetReader& ProgramTargetReader() {
    // lives until the program ends: its port and timer must not outlive the
    // application object in a static destructor
    static TTargetReader* reader = new TTargetReader;
    return *reader;
}

// The driver callbacks hold a plain this pointer, which the destructor has to take away again. The
// interval set here is a starting value; Connect gives the timer its own per model.
TTargetReader::TTargetReader(QObject* parent)
    : QObject(parent), fDriver(std::make_unique<TCommPortDriver>()) {
    fTimer.setInterval(100);
    fTimer.setSingleShot(false);
    connect(&fTimer, &QTimer::timeout, this, &TTargetReader::TimerTick);
    fDriver->SetOnReceiveData([this](const QByteArray& data) { ReceiveData(data); });
    fDriver->SetOnError([this](const QString& message) { PortFailed(message); });
    SetDefaults();
}

// The driver is destroyed after this body, so its callbacks are emptied first; data or an error
// during its closing would otherwise reach a reader that is half gone.
TTargetReader::~TTargetReader() {
    fTimer.stop();
    fDriver->SetOnReceiveData(nullptr);
    fDriver->SetOnError(nullptr);
}

// fState is 0 after connecting or disconnecting, 1 while the version is read in Connect, and 2
// from the first poll on.
void TTargetReader::SetDefaults() {
    TTargetReaderSettings::SetDefaults();
    fState = 0;
}

void TTargetReader::ComParamsChanged() {
    ApplyComParams();
}

// With the parameters disabled nothing is copied and the driver keeps the settings it has.
void TTargetReader::ApplyComParams() {
    const TTargetReaderComParams& p = ComParams();
    if (!p.Enabled())
        return;
    TCommPortDriver& d = *fDriver;
    d.SetCheckLineStatus(p.CheckLineStatus());
    d.SetComPortDataBits(p.DataBits());
    d.SetComPortHwHandshaking(p.HwHandShaking());
    d.SetComPortInBufSize(p.InBufSize());
    d.SetComPortOutBufSize(p.OutBufSize());
    d.SetComPortParity(p.Parity());
    d.SetComPortPollingDelay(p.PollingDelay());
    d.SetComPortSpeed(p.BaudRate());
    d.SetComPortStopBits(p.StopBits());
    d.SetComPortSwHandshaking(p.SwHandShaking());
    d.SetEnableDTROnOpen(p.EnableDTROnOpen());
    d.SetInputTimeout(p.InputTimeOut());
    d.SetOutputTimeout(p.OutputTimeOut());
    d.SetPacketMode(p.PacketMode());
    d.SetPacketSize(p.PacketSize());
    d.SetPacketTimeout(p.PacketTimeOut());
}

// ---------------------------------------------------------------------------
// TTargetReader: protocol

namespace {

// ASCII control characters. The polled models frame a block as SOH to EOT or STX to ETB; ENQ and
// SYN ask, ACK, NAK and FF answer, and CR ends a line or a field.
constexpr quint8 SOH = 1;
constexpr quint8 STX = 2;
constexpr quint8 EOT = 4;
constexpr quint8 ENQ = 5;
constexpr quint8 ACK = 6;
constexpr quint8 FF = 12;
constexpr quint8 CR = 13;
constexpr quint8 NAK = 21;
constexpr quint8 SYN = 22;
constexpr quint8 ETB = 23;
constexpr quint8 ESC = 27;

// How long Configure waits for an acknowledgement or a ready sign (ms).
constexpr int kAnswerWait = 2000;
// No machine sends a block this long; a line that keeps sending without the
// end byte is not a block.
constexpr int kMaxBlock = 4096;

const char* const kUnrecognisedShot = "Onherkenbaar schot, kontroleer de kaart !";

// Numbers as the machines write them: always '.' as the decimal separator,
// whatever the program's own separator is. Blanks around are allowed, so is a
// separator at the end ("98.").
bool ParseNumber(const QString& text, double& value) {
    // Accepts "98.", ".5" and "-1.2e3"; refuses an empty text, "1,5", "?.?" and a lone ".".
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return false;
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    bool ok = false;
    value = t.toDouble(&ok); // QString::toDouble always reads the C form
    return ok;
}

// A missing or unreadable number cannot be told from a real 0 here. Where that matters, as for the
// position in ParseModel5, ParseNumber is called directly.
double NumberOrZero(const QString& text) {
    double value = 0;
    return ParseNumber(text, value) ? value : 0;
}

// Digits that do not fit an int, such as "3000000000", also give false. The value may have been
// overwritten then, so it counts only when the result is true.
bool ParseInteger(const QString& text, int& value) {
    static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
    const QString t = text.trimmed();
    if (!integer.match(t).hasMatch())
        return false;
    bool ok = false;
    value = t.toInt(&ok);
    return ok;
}

// An empty field counts as 0; a field that is no number leaves 0.
int IntegerOrZero(const QString& text) {
    int value = 0;
    return ParseInteger(text, value) ? value : 0;
}

// The fields of a line, separated by ';', each cut to 8 characters.
QStringList Fields(const QByteArray& line) {
    // Latin-1 gives one character per byte, so bytes and characters count alike. Empty fields are
    // kept: "a;;b" yields three fields, and the later ones keep their number.
    QStringList fields = QString::fromLatin1(line).split(QLatin1Char(';'));
    for (QString& field : fields)
        field.truncate(8);
    return fields;
}

// Numbered from 1. A field beyond the end reads as an empty text, which the number functions turn
// into 0, so a short line does not read outside the list.
QString Field(const QStringList& fields, int number) {
    return number >= 1 && number <= fields.size() ? fields[number - 1] : QString();
}

// "104" reads as "10.4": a '.' before the third character (at the end when
// the field is shorter).
QString InsertPoint(const QString& field) {
    // "1234" becomes "12.34" and "98" becomes "98.", which ParseNumber accepts. An empty field
    // becomes ".", which is no number and so ends up as 0.
    QString result = field;
    result.insert(std::min<qsizetype>(2, result.size()), QLatin1Char('.'));
    return result;
}

} // namespace

// The exclusive or of all bytes, raised by 32 when it would be a control character; ReceiveData
// does not collect bytes below 32, so such a check would get lost. For "AB", 0x41 xor 0x42 is 3,
// which becomes 35, the character "#". A text shorter than two bytes gives 0.
quint8 TTargetReader::CheckCharacter(const QByteArray& text) {
    if (text.size() < 2)
        return 0;
    quint8 check = 0;
    for (char c : text)
        check ^= static_cast<quint8>(c);
    if (check < 32)
        check += 32;
    return check;
}

// Connect, Disconnect and PortFailed each raise fSession. A number remembered before a wait
// therefore no longer matches when the connection was ended or replaced, even if a port is open
// again.
bool TTargetReader::SessionAlive(quint64 session) const {
    return session == fSession && fDriver->Connected();
}

// Waits in an event loop of its own, so the program goes on and a handler may disconnect or delete
// the reader. self is tested before SessionAlive because no member may be touched after a
// deletion. False means the caller has to give up.
bool TTargetReader::Wait(int ms, quint64 session) {
    QPointer<TTargetReader> self(this);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return self && SessionAlive(session);
}

// Reports its own failure, so callers just return.
bool TTargetReader::OpenPort() {
    fDriver->SetPort(ComportDevice());
    if (fDriver->Connect())
        return true;
    RaiseError(trePortNotOpened, fDriver->LastError());
    return false;
}

// Leaves fTargetReaderOn false on every path that fails, and polling starts after the port is
// open. An unknown model ends with the reader off but does not touch a port that is open.
void TTargetReader::Connect() {
    fTargetReaderOn = false;
    fTimer.stop();
    // Before anything else is sent: a wait left from the previous connection now fails its session
    // test and cannot write into the new one.
    ++fSession;
    fBuffer.clear();
    switch (fTargetReader) {
    case trdDisagRMIII:
    case trdDisagRMIIIUniversal:
        ApplyComParams();
        fDriver->Disconnect();
        if (!OpenPort())
            return;
        // These two models get no timer: their lines come in through ReceiveData.
        fDriver->SendString("V\r");
        fTargetReaderOn = true;
        break;
    case trdRikaSAG1: {
        ApplyComParams();
        fDriver->Disconnect();
        if (!OpenPort())
            return;
        // Taken after fSession was raised, so it stands for this connection. If someone
        // disconnects or connects anew during the wait below, this call returns without switching
        // the reader on or starting the timer.
        const quint64 session = fSession;
        fState = 1;
        fDriver->SendByte(0xD1);
        fVersion = QString::fromLatin1(fDriver->ReadBytes(3, 250));
        if (!Wait(100, session))
            return;
        fState = 0;
        fTargetReaderOn = true;
        fTimer.start(100);
        break;
    }
    case trdDisagRMIV:
        ApplyComParams();
        fDriver->Disconnect();
        if (!OpenPort())
            return;
        fDriver->SendByte(0xB2);
        fState = 0;
        fTargetReaderOn = true;
        fTimer.start(300);
        break;
    case trdDisagRMIIIModern:
        fDriver->Disconnect();
        ApplyComParams();
        if (!OpenPort())
            return;
        fState = 0;
        fTargetReaderOn = fDriver->Connected();
        if (fTargetReaderOn)
            fTimer.start(300);
        break;
    default:
        break; // no reader: stays off
    }
}

// The closing command goes out while the port is still open, and only to a reader that is on. A
// waiting configuration is dropped, since it was meant for this connection.
void TTargetReader::Disconnect() {
    fTimer.stop();
    ++fSession; // ends any wait that belongs to the connection
    fHasPending = false;
    if (fTargetReaderOn && fDriver->Connected()) {
        switch (fTargetReader) {
        case trdDisagRMIII:
        case trdDisagRMIIIUniversal:
            fDriver->SendString("EXIT\r");
            break;
        case trdRikaSAG1:
            fDriver->SendByte(0xD0);
            break;
        case trdDisagRMIV:
            fDriver->SendByte(0xB0);
            break;
        default:
            break;
        }
    }
    // Also when the machine switched itself off: the port is not left open.
    fDriver->Disconnect();
    fTargetReaderOn = false;
    fState = 0;
    fBuffer.clear();
}

void TTargetReader::PortFailed(const QString& message) {
    // Remembered before the flag is cleared: the loss of a connection is reported only if the
    // reader was in use. The error comes last, so a handler that connects again finds a clean
    // state and is not undone by the lines above.
    const bool wasOn = fTargetReaderOn;
    fTimer.stop();
    ++fSession;
    fTargetReaderOn = false;
    fState = 0;
    fBuffer.clear();
    if (wasOn)
        RaiseError(treConnectionLost, message);
}

// ---- Configure

void TTargetReader::Configure(int targetType, int shotCount, int cardType, bool tenths, int cardCode) {
    const ConfigureArgs args {targetType, shotCount, cardType, tenths, cardCode};
    if (fBusy) {
        // The machine is busy with a poll or another configuration; the last
        // request made meanwhile follows as soon as it is done.
        fPending = args;
        fHasPending = true;
        return;
    }
    RunConfigure(args);
}

// Sends one configuration and then any that was asked for meanwhile, in a loop instead of by
// recursion. The card and target types are stored even with the reader off, because Scale and the
// command texts use them later.
void TTargetReader::RunConfigure(const ConfigureArgs& args) {
    QPointer<TTargetReader> self(this);
    ConfigureArgs current = args;
    for (;;) {
        // 255 means keep the card type: a call with 1 followed by one with 255 still configures
        // type 1.
        if (current.cardType != 255)
            fCard = current.cardType;
        fCardType = fCard;
        fTargetType = current.targetType;

        if (fTargetReaderOn && fDriver->Connected()) {
            // Polling resumes only if it was active before and the connection is still the same
            // one; a Connect made during the wait has started a timer for itself.
            const bool timerWasActive = fTimer.isActive();
            fTimer.stop();
            fBusy = true;
            const quint64 session = fSession;
            {
                // While this object lives the answers are left for ReadByte and do not go to
                // ReceiveData. The inner block ends it before fBusy is cleared.
                TCommPortReceiveHold hold(*fDriver);
                switch (fTargetReader) {
                case trdDisagRMIII:
                case trdDisagRMIIIUniversal:
                    fDriver->SendString(CommandLineModel1And4(current));
                    break;
                case trdRikaSAG1:
                    // Three commands in a row, each after checking that the connection still
                    // stands. The shot count is padded to three digits, so 10 goes out as ESC,
                    // "S010", CR.
                    if (Wait(100, session)) {
                        const QByteArray shots = rtl::Format("%3.3d", current.shotCount).toLatin1();
                        SendWithAck(QByteArray(1, char(ESC)) + "S" + shots + char(CR));
                        if (SessionAlive(session))
                            SendWithAck(QByteArray(1, char(ESC)) + "U" +
                                        rtl::Format("%1.1d", current.cardCode).toLatin1() + char(CR));
                        if (SessionAlive(session))
                            SendWithAck(QByteArray(1, char(ESC)) + "Z" + (current.tenths ? "3" : "0") + char(CR));
                    }
                    break;
                case trdDisagRMIIIModern:
                    ConfigureModel5(CommandTextModel5(current));
                    break;
                default:
                    break; // model 2 needs nothing
                }
                if (!self)
                    return;
            }
            fBusy = false;
            if (timerWasActive && session == fSession && fTargetReaderOn && fDriver->Connected())
                fTimer.start();
        }
        if (!fHasPending)
            return;
        current = fPending;
        fHasPending = false;
    }
}

// Builds a line in which each place has a fixed meaning, so every choice must add exactly one
// character. Target 1, card type 0, 10 shots, tenths, printer off and card code 1 give "111203121"
// and a CR.
QByteArray TTargetReader::CommandLineModel1And4(const ConfigureArgs& a) const {
    const bool universal = fTargetReader == trdDisagRMIIIUniversal;
    QByteArray line;
    // 1. target
    char target = '1';
    // Types 4 and 7 have a character of their own on the universal model alone; elsewhere they
    // fall back to '1', as an unknown type does.
    switch (a.targetType) {
    case 1: case 5: target = '1'; break;
    case 2: case 6: target = '2'; break;
    case 3: target = '6'; break;
    case 4: case 7: target = universal ? '7' : '1'; break;
    default: break;
    }
    line += target;
    // 2. card type
    line += fCardType == 1 ? '2' : fCardType == 2 ? '3' : '1';
    // 3. shot count
    switch (a.shotCount) {
    case 10: line += '1'; break;
    case 20: line += '2'; break;
    case 30: line += '3'; break;
    case 40: line += '4'; break;
    case 60: line += '6'; break;
    default: line += '0'; break;
    }
    // 4. whole rings or tenths
    line += a.tenths ? '2' : '1';
    // 5.
    line += "031";
    // 6. the machine's printout
    line += fPrinterOn ? '1' : '2';
    // 7. card code
    char code = '1';
    // The universal model takes codes 1 to 15 in a single character, so 12 is sent as 'C'. The
    // other model knows 2 and 5 here. Any other code becomes '1'.
    if (universal) {
        if (a.cardCode >= 1 && a.cardCode <= 9)
            code = char('0' + a.cardCode);
        else if (a.cardCode >= 10 && a.cardCode <= 15)
            code = char('A' + a.cardCode - 10);
    } else if (a.cardCode == 2 || a.cardCode == 5) {
        code = char('0' + a.cardCode);
    }
    line += code;
    line += char(CR);
    return line;
}

// A list of settings, each closed by ';', in which a value without a counterpart is left out.
// Target 1, card type 0, tenths, code 3, 10 shots and printer on give
// "SCH=LGES;RIA=ZR;TEA=HT;SSC=3;SGE=10;". ConfigureModel5 adds the check character and the CR.
QByteArray TTargetReader::CommandTextModel5(const ConfigureArgs& a) const {
    QByteArray text;
    switch (a.targetType) {
    case 1: case 5:
        text += "SCH=LG";
        text += fCardType == 0 ? "ES" : fCardType == 1 ? "5" : fCardType == 2 ? "10" : "";
        text += ';';
        break;
    case 2: case 6: text += "SCH=LP;"; break;
    case 3: text += "SCH=KK50;"; break;
    case 4: case 7: text += "SCH=GK10;"; break;
    default: break;
    }
    text += a.tenths ? "RIA=ZR;" : "RIA=GR;";
    // Target types 4 and 7 share the same SCH value, so this setting is what tells them apart.
    if (a.targetType == 4)
        text += "KAL=22;";
    else if (a.targetType == 7)
        text += "KAL=8MM;";
    text += "TEA=HT;";
    if (a.cardCode >= 1 && a.cardCode <= 15)
        text += "SSC=" + QByteArray::number(a.cardCode) + ';';
    switch (a.shotCount) {
    case 10: case 20: case 30: case 40: case 60:
        text += "SGE=" + QByteArray::number(a.shotCount) + ';';
        break;
    default: break;
    }
    if (!fPrinterOn)
        text += "KSD;";
    return text;
}

// Sends a command and waits (at most 2 s) for its acknowledgement; a 0 from
// the machine asks for the command again.
void TTargetReader::SendWithAck(const QByteArray& text) {
    QPointer<TTargetReader> self(this);
    const quint64 session = fSession;
    fDriver->SendString(text);
    // One deadline covers all attempts; sending again does not extend it. Bytes other than ACK and
    // 0 are skipped. The caller is not told whether the acknowledgement came.
    const QDeadlineTimer deadline(kAnswerWait);
    while (!deadline.hasExpired()) {
        quint8 byte = 0;
        const bool got = fDriver->ReadByte(static_cast<int>(deadline.remainingTime()), byte);
        if (!self || !SessionAlive(session) || !got)
            return;
        if (byte == ACK)
            return;
        if (byte == 0)
            fDriver->SendString(text);
    }
}

// Opens the port afresh, asks with ENQ, and sends the settings once the machine answers STX. Only
// the driver is disconnected, not the reader, so fSession stays the same and the session tests
// below still hold.
void TTargetReader::ConfigureModel5(const QByteArray& text) {
    QPointer<TTargetReader> self(this);
    const quint64 session = fSession;
    fDriver->Disconnect();
    if (!fDriver->Connect()) {
        fTimer.stop();
        fTargetReaderOn = false;
        // Together with the cleared flag this keeps RunConfigure from starting the timer again on
        // a closed port.
        ++fSession;
        RaiseError(trePortNotOpened, fDriver->LastError());
        return;
    }
    fDriver->SendByte(ENQ);
    bool ready = false;
    QDeadlineTimer deadline(kAnswerWait);
    while (!ready && !deadline.hasExpired()) {
        quint8 byte = 0;
        const bool got = fDriver->ReadByte(static_cast<int>(deadline.remainingTime()), byte);
        if (!self || !SessionAlive(session) || !got)
            return;
        ready = byte == STX;
    }
    if (!ready)
        return; // the machine is not ready: nothing is sent
    const QByteArray line = text + char(CheckCharacter(text)) + char(CR);
    fDriver->SendString(line);
    // The answer to the settings gets a full wait of its own; repeats after a NAK share it.
    deadline = QDeadlineTimer(kAnswerWait);
    while (!deadline.hasExpired()) {
        quint8 byte = 0;
        const bool got = fDriver->ReadByte(static_cast<int>(deadline.remainingTime()), byte);
        if (!self || !SessionAlive(session) || !got)
            return;
        if (byte == ACK)
            return;
        if (byte == NAK)
            fDriver->SendString(line);
    }
}

// ---- Receiving

void TTargetReader::ReceiveData(const QByteArray& data) {
    switch (fTargetReader) {
    case trdDisagRMIII:
    case trdDisagRMIIIUniversal:
        // One delivery may hold part of a line or several lines, so bytes gather in fBuffer until
        // a CR. The buffer is copied and emptied before parsing, because a shot handler may
        // disconnect, which clears it as well.
        for (char ch : data) {
            const quint8 c = static_cast<quint8>(ch);
            if (c == CR) {
                const QByteArray line = fBuffer;
                fBuffer.clear();
                ParseModel1And4(line);
            } else if (c == '-' || c == '.' || c == ';' || c == '?' || (c >= '0' && c <= '9') ||
                       (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
                // Beyond the limit bytes are dropped until the next CR, so the buffer cannot grow
                // without end.
                if (fBuffer.size() < kMaxBlock)
                    fBuffer += ch;
            }
        }
        break;
    case trdDisagRMIIIModern:
        for (char ch : data) {
            const quint8 c = static_cast<quint8>(ch);
            // The last byte before the CR is the check character over all the bytes before it. A
            // CR with fewer than two bytes collected is ignored, and those bytes stay in the
            // buffer.
            if (c >= 32) {
                if (fBuffer.size() < kMaxBlock)
                    fBuffer += ch;
            } else if (c == CR && fBuffer.size() > 1) {
                const QByteArray line = fBuffer;
                fBuffer.clear();
                const QByteArray text = line.left(line.size() - 1);
                if (static_cast<quint8>(line.back()) == CheckCharacter(text)) {
                    // Acknowledged before parsing, so the machine does not wait on a shot handler
                    // that opens a window. A valid line that does not begin with "SCH=" is
                    // acknowledged too, but yields no shot.
                    fDriver->SendByte(ACK);
                    if (text.left(4).toUpper() == "SCH=")
                        ParseModel5(text.mid(4));
                } else {
                    fDriver->SendByte(NAK);
                }
            }
        }
        break;
    default:
        break; // models 2 and 3 are polled
    }
}

// ---- Polling

void TTargetReader::TimerTick() {
    // Stopped first, so ticks cannot pile up during a slow poll; FinishPoll starts it again. If
    // the reader is off or the port closed it stays stopped.
    fTimer.stop();
    if (!fTargetReaderOn || !fDriver->Connected())
        return;
    if (fBusy) {
        // A wait of an earlier connection is still unwinding: try again later.
        fTimer.start();
        return;
    }
    switch (fTargetReader) {
    case trdRikaSAG1:
        PollModel3();
        break;
    case trdDisagRMIV:
        PollModel2();
        break;
    case trdDisagRMIIIModern:
        fTimer.start(); // runs, but has nothing to do
        break;
    default:
        break; // models 1 and 4 are not polled
    }
}

// Reads until the end byte, which is not stored, and leaves the block in fBuffer. Each CR becomes
// ';' so the block can be split like a line: "10", CR, "98" gives "10;98". False means silence, a
// changed session or a block of more than kMaxBlock bytes; the caller finds out which with self
// and SessionAlive.
bool TTargetReader::ReadBlock(quint8 end) {
    const quint64 session = fSession;
    QPointer<TTargetReader> self(this);
    fBuffer.clear();
    for (;;) {
        quint8 byte = 0;
        const bool got = fDriver->ReadByte(byte);
        if (!self || !SessionAlive(session) || !got)
            return false;
        if (byte == end)
            return true;
        fBuffer += byte == CR ? ';' : char(byte);
        if (fBuffer.size() > kMaxBlock)
            return false;
    }
}

// One poll: the question, the machine's answer and, when it has one, its
// block. While it runs the poll owns every incoming byte. The shot events
// come after the poll is done and the timer runs again, so an event handler
// that fails or opens a window does not stop the polling.
void TTargetReader::PollModel3() {
    QPointer<TTargetReader> self(this);
    const quint64 session = fSession;
    QByteArray block;
    bool haveBlock = false;
    bool incomplete = false;
    fBusy = true;
    {
        TCommPortReceiveHold hold(*fDriver);
        // Three outcomes: silence is answered with FF, SOH starts a block, and any other byte is
        // passed over until the next poll.
        fDriver->SendByte(SYN);
        fState = 2;
        quint8 byte = 0;
        const bool got = fDriver->ReadByte(byte);
        if (!self)
            return;
        if (SessionAlive(session)) {
            if (!got) {
                fDriver->SendByte(FF);
            } else if (byte == SOH) {
                if (ReadBlock(EOT)) {
                    quint8 dropped = 0;
                    // Has to be read although it is not used, or the next poll would take it for
                    // the machine's first answer.
                    fDriver->ReadByte(dropped); // the byte behind EOT
                    if (!self)
                        return;
                    if (SessionAlive(session)) {
                        fDriver->SendByte(FF);
                        block = fBuffer;
                        haveBlock = true;
                    }
                } else {
                    if (!self)
                        return;
                    // A block that broke off because the connection was ended is no error of the
                    // machine, so it is reported only while the session lives.
                    incomplete = SessionAlive(session);
                }
                fBuffer.clear();
            }
        }
    }
    FinishPoll(session, true, haveBlock ? &TTargetReader::ParseModel3 : nullptr, block, incomplete, false);
}

void TTargetReader::PollModel2() {
    QPointer<TTargetReader> self(this);
    const quint64 session = fSession;
    QByteArray block;
    bool haveBlock = false;
    bool incomplete = false;
    bool switchedOff = false;
    fBusy = true;
    {
        TCommPortReceiveHold hold(*fDriver);
        fDriver->SendByte(ENQ);
        fState = 2;
        quint8 byte = 0;
        const bool got = fDriver->ReadByte(byte);
        if (!self)
            return;
        if (SessionAlive(session)) {
            if (!got) {
                // The machine does not answer: it is switched off (the port
                // stays open for the next Connect).
                switchedOff = true;
                // Unlike in PollModel3, silence means the machine is off. Clearing the flag and
                // passing false for keepPolling end the polling until the next Connect.
                fTargetReaderOn = false;
            } else if (byte == STX) {
                if (ReadBlock(ETB)) {
                    quint8 check = 0;
                    fDriver->ReadByte(check); // the block check, not used
                    if (!self)
                        return;
                    if (SessionAlive(session)) {
                        fDriver->SendByte(ACK);
                        block = fBuffer;
                        haveBlock = true;
                    }
                } else {
                    if (!self)
                        return;
                    incomplete = SessionAlive(session);
                }
                fBuffer.clear();
            }
        }
    }
    FinishPoll(session, !switchedOff, haveBlock ? &TTargetReader::ParseModel2 : nullptr, block, incomplete,
               switchedOff);
}

// Puts the reader back in order first, then reports. Every call to a handler may delete the
// reader, so self is tested again before each next step. The block belongs to the caller's stack
// and stays valid even then.
void TTargetReader::FinishPoll(quint64 session, bool keepPolling, void (TTargetReader::*parse)(const QByteArray&),
                               const QByteArray& block, bool incomplete, bool switchedOff) {
    QPointer<TTargetReader> self(this);
    fBusy = false;
    if (keepPolling && SessionAlive(session) && fTargetReaderOn)
        fTimer.start();
    if (switchedOff)
        RaiseError(treReaderSwitchedOff, QStringLiteral("De telcomputer antwoordt niet; de kaartlezer is uitgeschakeld."));
    if (self && incomplete)
        RaiseError(treIncompleteBlock, QStringLiteral("Onvolledige gegevens van de telcomputer, kontroleer de kaart !"));
    if (self && parse)
        (this->*parse)(block);
    // A configuration asked for during the poll follows after its shots. fBusy is tested again
    // because a handler may have opened a window in which other work began.
    if (self && fHasPending && !fBusy) {
        fHasPending = false;
        RunConfigure(fPending);
    }
}

// ---- Parsing

namespace {

// A scaled position as a whole number; a value that no target can have (it
// does not fit a position) counts as no position.
int PositionOrNone(double value) {
    // Written as a negated comparison so that a value that is not a number is caught as well;
    // every comparison with it is false.
    if (!(std::fabs(value) < 2147483647.0))
        return NoShotPosition;
    return static_cast<int>(rtl::Round(value));
}

} // namespace

int TTargetReader::Scale(int v) const {
    double scaled = v;
    // For type 1 the factor changes at 100, and the constant 25 makes the pieces meet: 100 gives
    // 275 by either formula, and -100 gives -275. The other listed types use one factor, so 10
    // becomes 80 for type 2 and 250 for type 4. An unlisted type leaves the value as it is.
    switch (fTargetType) {
    case 1:
        if (v > -100 && v < 100)
            scaled = v * 2.75;
        else if (v >= 100)
            scaled = v * 2.5 + 25;
        else
            scaled = v * 2.5 - 25;
        break;
    case 2: case 3: case 6: scaled = v * 8.0; break;
    case 4: scaled = v * 25.0; break;
    case 5: scaled = v * 2.1; break;
    case 7: scaled = v * 17.0; break;
    default: return v;
    }
    return PositionOrNone(scaled);
}

// Takes a line of exactly six fields: number, value, a third value, x, y and a mark. Any other
// count is dropped without an error, an empty line included.
void TTargetReader::ParseModel1And4(const QByteArray& line) {
    const QStringList f = Fields(line);
    if (f.size() != 6)
        return;
    ShotData shot;
    shot.schotNrText = f[0];
    shot.schotText = f[1];
    shot.delerText = f[2];
    if (!f[0].isEmpty())
        shot.schotNr = NumberOrZero(f[0]);
    const bool unrecognised = f[1] == QLatin1String("?.?");
    if (!unrecognised)
        shot.schot = NumberOrZero(f[1]);
    if (!f[2].isEmpty() && f[2] != QLatin1String("-"))
        shot.deler = NumberOrZero(f[2]);
    // Drops the decimal point and reads the rest as a whole number: "-1.2" becomes -12, which
    // Scale turns into -96 for target type 2. An empty or unreadable field gives 0.
    auto position = [](QString field) {
        const qsizetype point = field.indexOf(QLatin1Char('.'));
        if (point >= 0)
            field.remove(point, 1);
        return IntegerOrZero(field.isEmpty() ? QStringLiteral("0") : field);
    };
    shot.x = Scale(position(f[3]));
    shot.y = Scale(position(f[4]));
    shot.controle = f[5].toUpper() == QLatin1String("M");
    if (unrecognised) {
        // An unrecognised shot is still passed on, as 0.0 without a position, so the receiver can
        // count it. The error is raised before the shot.
        shot.schotText = QStringLiteral("0.0");
        shot.schot = 0;
        shot.x = NoShotPosition;
        shot.y = NoShotPosition;
        QPointer<TTargetReader> self(this);
        RaiseError(treUnrecognisedShot, QString::fromLatin1(kUnrecognisedShot));
        if (!self)
            return;
    }
    RaiseShot(shot);
}

// Accepts up to 11 fields and uses 6 to 10; missing ones read as 0. The value arrives without a
// point, so "104" becomes 10.4.
void TTargetReader::ParseModel3(const QByteArray& block) {
    const QStringList f = Fields(block);
    if (f.size() > 11)
        return;
    ShotData shot;
    shot.schotNrText = Field(f, 6);
    shot.schotText = InsertPoint(Field(f, 7));
    shot.delerText = InsertPoint(Field(f, 8));
    shot.schotNr = NumberOrZero(shot.schotNrText);
    shot.schot = NumberOrZero(shot.schotText);
    shot.deler = NumberOrZero(shot.delerText);
    shot.x = IntegerOrZero(Field(f, 9));
    // The machine's vertical axis runs the other way here: -250 becomes 250. The positions are not
    // passed through Scale.
    shot.y = -IntegerOrZero(Field(f, 10));
    shot.controle = false;
    RaiseShot(shot);
}

void TTargetReader::ParseModel2(const QByteArray& block) {
    // Fields 1..5 are skipped, field 6 is the number of shots, the records
    // follow behind it up to the end of the block.
    qsizetype start = 0;
    for (int i = 0; i < 6; ++i) {
        const qsizetype sep = block.indexOf(';', start);
        if (sep < 0)
            return;
        if (i == 5) {
            QString countField = QString::fromLatin1(block.mid(start, sep - start));
            countField.truncate(8);
            int count = 0;
            if (!ParseInteger(countField, count) || count < 0)
                return;
            const QByteArray records = block.mid(sep + 1);
            // Each record takes 24 bytes, so a count of 2 needs at least 48. A shorter block is
            // refused as a whole, without raising any of its shots; bytes beyond the last record
            // are ignored.
            if (records.size() < qsizetype(count) * 24)
                return;
            QList<ShotData> shots;
            bool unrecognised = false;
            for (int m = 0; m < count; ++m) {
                // Fixed places within a record: the value at 0 to 3, the second value at 5 to 10,
                // x at 12 to 16 and y at 18 to 22. The bytes between them are skipped.
                const QByteArray r = records.mid(qsizetype(m) * 24, 24);
                ShotData shot;
                shot.schotText = QString::fromLatin1(r.mid(0, 4));
                shot.delerText = QString::fromLatin1(r.mid(5, 6));
                shot.deler = NumberOrZero(shot.delerText);
                if (shot.schotText.trimmed() == QLatin1String("?.?")) {
                    unrecognised = true;
                    shot.schot = 0;
                    shot.x = NoShotPosition;
                    shot.y = NoShotPosition;
                } else {
                    shot.schot = NumberOrZero(shot.schotText);
                    shot.x = IntegerOrZero(QString::fromLatin1(r.mid(12, 5)));
                    shot.y = -IntegerOrZero(QString::fromLatin1(r.mid(18, 5)));
                }
                shots << shot;
            }
            // All records are parsed before the first shot is raised, and the list is local, so a
            // handler cannot disturb it. However many shots were unrecognised, one error follows
            // after the last of them.
            QPointer<TTargetReader> self(this);
            for (const ShotData& shot : shots) {
                RaiseShot(shot);
                if (!self)
                    return;
            }
            if (unrecognised)
                RaiseError(treUnrecognisedShot, QString::fromLatin1(kUnrecognisedShot));
            return;
        }
        start = sep + 1;
    }
}

// Here the position comes as a distance and a direction in degrees. The shot number is passed on
// as text while its numeric value stays 0, and so does the third value.
void TTargetReader::ParseModel5(const QByteArray& text) {
    const QStringList f = Fields(text);
    ShotData shot;
    shot.schotNrText = Field(f, 1);
    shot.schotText = Field(f, 2);
    shot.delerText = Field(f, 3);
    shot.schot = NumberOrZero(shot.schotText);
    shot.schotNr = 0;
    shot.deler = 0;
    shot.controle = false;
    double d = 0;
    double angle = 0;
    // Only a direction whose whole degrees are 0..359 gives a position, and
    // only a distance that fits one; anything else (also a number too large to
    // compute with) leaves the shot without a position.
    if (ParseNumber(Field(f, 3), d) && ParseNumber(Field(f, 4), angle) && angle > -1 && angle < 360 &&
        std::fabs(d) < 2147483647.0) {
        // Brings the angle back to within its quarter circle. For distance 100 and angle 127 it
        // becomes 37, so dSin is 60 and dCos 79; the second quarter then gives x = 79 and y = 60.
        // Angle 37 itself gives x = 60 and y = -79.
        double reduced = angle;
        if (reduced >= 270)
            reduced -= 270;
        else if (reduced >= 180)
            reduced -= 180;
        else if (reduced >= 90)
            reduced -= 90;
        const double a = reduced * std::numbers::pi / 180.0;
        const qint64 q = rtl::Trunc(angle);
        // Sizes without a sign, cut off and not rounded; the quarter chosen below sets the signs.
        // This also covers an angle just under 0, such as -0.5, which counts as whole degree 0.
        const int dSin = static_cast<int>(std::abs(rtl::Trunc(d * std::sin(a))));
        const int dCos = static_cast<int>(std::abs(rtl::Trunc(d * std::cos(a))));
        if (q >= 0 && q <= 89) {
            shot.x = dSin;
            shot.y = -dCos;
        } else if (q >= 90 && q <= 179) {
            shot.x = dCos;
            shot.y = dSin;
        } else if (q >= 180 && q <= 269) {
            shot.x = -dSin;
            shot.y = dCos;
        } else if (q >= 270 && q <= 359) {
            shot.x = -dCos;
            shot.y = -dSin;
        }
    }
    RaiseShot(shot);
}

void TTargetReader::RaiseShot(const ShotData& shot) {
    // Each shot goes out twice, first with the texts as the machine sent them, then with the
    // numbers. The first handler may delete the reader, and then the second call is skipped.
    QPointer<TTargetReader> self(this);
    if (fOnRecieveStringSchot)
        fOnRecieveStringSchot(shot.x, shot.y, shot.schotText, shot.delerText, shot.schotNrText, shot.controle);
    // a copy: the handler may take itself away while it runs (a card that closes)
    const TRecieveSchot handler = self ? fOnRecieveSchot : TRecieveSchot();
    if (handler)
        handler(shot.x, shot.y, shot.schot, shot.deler, shot.schotNr, shot.controle);
}

// Without a handler the error is dropped; nothing is thrown.
void TTargetReader::RaiseError(int number, const QString& text) {
    if (fOnErrorSchot)
        fOnErrorSchot(number, text);
}
