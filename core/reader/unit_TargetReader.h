#pragma once
// The card reader: the component that drives a serial scoring machine
// ("telcomputer") that reads shots from paper target cards. It holds the
// reader's settings (model, port, printout, card type) with the serial
// parameters of each model, keeps them in the match file and in the registry,
// and runs the protocol of each model on the serial line, raising an event
// for every shot read.

#include "platform/serial/CommPortDriver.h"
#include "core/reader/unit_TargetReaderDefs.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class TQXReader;
class TQXWriter;

// The serial parameters of the reader model in use.
class TTargetReaderComParams {
public:
    TTargetReaderComParams() = default;

    bool CheckLineStatus() const { return fCheckLineStatus; }
    void SetCheckLineStatus(bool value) { fCheckLineStatus = value; }
    TComPortDataBits DataBits() const { return fDataBits; }
    void SetDataBits(TComPortDataBits value) { fDataBits = value; }
    TComPortHwHandshaking HwHandShaking() const { return fHwHandShaking; }
    void SetHwHandShaking(TComPortHwHandshaking value) { fHwHandShaking = value; }
    int InBufSize() const { return fInBufSize; }
    void SetInBufSize(int value) { fInBufSize = value; }
    int OutBufSize() const { return fOutBufSize; }
    void SetOutBufSize(int value) { fOutBufSize = value; }
    TComPortParity Parity() const { return fParity; }
    void SetParity(TComPortParity value) { fParity = value; }
    int PollingDelay() const { return fPollingDelay; } // ms
    void SetPollingDelay(int value) { fPollingDelay = value; }
    qint32 BaudRate() const { return fBaudRate; }
    void SetBaudRate(qint32 value) { fBaudRate = value; }
    TComPortStopBits StopBits() const { return fStopBits; }
    void SetStopBits(TComPortStopBits value) { fStopBits = value; }
    TComPortSwHandshaking SwHandShaking() const { return fSwHandShaking; }
    void SetSwHandShaking(TComPortSwHandshaking value) { fSwHandShaking = value; }
    bool EnableDTROnOpen() const { return fEnableDTROnOpen; }
    void SetEnableDTROnOpen(bool value) { fEnableDTROnOpen = value; }
    int InputTimeOut() const { return fInputTimeOut; } // ms
    void SetInputTimeOut(int value) { fInputTimeOut = value; }
    int OutputTimeOut() const { return fOutputTimeOut; } // ms
    void SetOutputTimeOut(int value) { fOutputTimeOut = value; }
    TComPortPacketMode PacketMode() const { return fPacketMode; }
    void SetPacketMode(TComPortPacketMode value) { fPacketMode = value; }
    int PacketSize() const { return fPacketSize; }
    void SetPacketSize(int value) { fPacketSize = value; }
    int PacketTimeOut() const { return fPacketTimeOut; }
    void SetPacketTimeOut(int value) { fPacketTimeOut = value; }
    // The parameters are applied to the port only when Enabled.
    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool value) { fEnabled = value; }
    // PrinterOnOffOption: whether the user may switch the machine's own
    // printout; PrinterEnabled is the fixed value otherwise.
    bool PrinterEnabled() const { return fPrinterEnabled; }
    void SetPrinterEnabled(bool value) { fPrinterEnabled = value; }
    bool PrinterOnOffOption() const { return fPrinterOnOffOption; }
    void SetPrinterOnOffOption(bool value) { fPrinterOnOffOption = value; }

    // The model: disables, sets PrinterEnabled and clears PrinterOnOffOption,
    // then fills in the values of the model. "geen" (and any value without
    // parameters) keeps the other values and stays disabled.
    int TargetReader() const { return fTargetReader; }
    void SetTargetReader(int value);

    void Assign(const TTargetReaderComParams& source) { *this = source; }

private:
    bool fCheckLineStatus = false;
    TComPortDataBits fDataBits = TComPortDataBits::Bits8;
    TComPortHwHandshaking fHwHandShaking = TComPortHwHandshaking::None;
    int fInBufSize = 2048;
    int fOutBufSize = 2048;
    TComPortParity fParity = TComPortParity::None;
    int fPollingDelay = 50;
    qint32 fBaudRate = 9600;
    TComPortStopBits fStopBits = TComPortStopBits::One;
    TComPortSwHandshaking fSwHandShaking = TComPortSwHandshaking::None;
    bool fEnableDTROnOpen = true;
    int fInputTimeOut = 200;
    int fOutputTimeOut = 500;
    TComPortPacketMode fPacketMode = TComPortPacketMode::Discard;
    int fPacketSize = -1;
    int fPacketTimeOut = -1;
    bool fEnabled = false;
    bool fPrinterEnabled = true;
    bool fPrinterOnOffOption = false;
    int fTargetReader = trdGeen;
};

// A shot: position in 1/100 mm from the target centre (32700: no position),
// value in rings with one decimal, the machine's fine measure, the shot number
// as the machine reports it (0 when it gives none), and whether the machine
// marked it as a check shot.
using TRecieveSchot = std::function<void(int Xoff, int Yoff, double Schot, double Deler,
                                         double SchotNr, bool Controle)>;
// The same shot with value, measure and number as the texts received.
using TRecieveStringSchot = std::function<void(int Xoff, int Yoff, const QString& Schot,
                                               const QString& Deler, const QString& SchotNr,
                                               bool Controle)>;
using TErrorSchot = std::function<void(int ErrorNr, const QString& ErrorStr)>;

// Position value meaning "no position".
inline constexpr int NoShotPosition = 32700;

// Numbers of the error event.
enum TTargetReaderError : int {
    treUnrecognisedShot = 101, // "Onherkenbaar schot, kontroleer de kaart !"
    trePortNotOpened = 102,    // the port could not be opened
    treConnectionLost = 103,   // the line failed while connected (unplugged)
    treReaderSwitchedOff = 104, // the machine did not answer a poll
    treIncompleteBlock = 105,  // a block stopped before its end
};

class TTargetReader : public QObject {
    Q_OBJECT
public:
    explicit TTargetReader(QObject* parent = nullptr);
    ~TTargetReader() override;

    // The serial port number n (COMn); a negative value becomes 0. Default 2.
    int Comport() const { return fComport; }
    void SetComport(int value);
    // The device of port n: value "COMn" of section "ComPorts" in the
    // program's ini file when present (e.g. "/dev/ttyUSB0"), otherwise
    // "/dev/ttyS<n-1>".
    QString ComportDevice() const;
    static QString ComportDevice(int comport);

    // The model; setting it fills ComParams and applies them to the port.
    int TargetReader() const { return fTargetReader; }
    void SetTargetReader(int value);
    TTargetReaderComParams& ComParams() { return fComParams; }
    const TTargetReaderComParams& ComParams() const { return fComParams; }
    TCommPortDriver& ComPortDriver() { return *fDriver; }

    // The machine prints its own results on the card. Default True.
    bool PrinterOn() const { return fPrinterOn; }
    void SetPrinterOn(bool value) { fPrinterOn = value; }
    // Card type (TTargetReaderCard). Default 0.
    int Card() const { return fCard; }
    void SetCard(int value) { fCard = value; }
    // The reader is connected and running. Never stored.
    bool TargetReaderOn() const { return fTargetReaderOn; }
    void SetTargetReaderOn(bool value) { fTargetReaderOn = value; }
    // The version reply of a RIKA SAG1.
    QString Version() const { return fVersion; }

    // Events; each is raised only when assigned. For every shot
    // OnRecieveStringSchot comes first, then OnRecieveSchot.
    const TRecieveSchot& OnRecieveSchot() const { return fOnRecieveSchot; }
    void SetOnRecieveSchot(TRecieveSchot handler) { fOnRecieveSchot = std::move(handler); }
    const TRecieveStringSchot& OnRecieveStringSchot() const { return fOnRecieveStringSchot; }
    void SetOnRecieveStringSchot(TRecieveStringSchot handler) { fOnRecieveStringSchot = std::move(handler); }
    const TErrorSchot& OnErrorSchot() const { return fOnErrorSchot; }
    void SetOnErrorSchot(TErrorSchot handler) { fOnErrorSchot = std::move(handler); }

    // COM2, no reader, printout on, single-shot cards, off, idle.
    void SetDefaults();
    // Copies Comport, TargetReader with its parameters, PrinterOn, Card and
    // TargetReaderOn.
    void Assign(const TTargetReader& source);

    // The card-reader block of the match file: "TargetReader Options", block
    // version 1.0, Comport, TargetReader, PrinterOn, Card. A block below
    // version 1 holds nothing more, and the reader keeps its values.
    void SaveToStream(TQXWriter& writer) const;
    void LoadFromStream(TQXReader& reader);

    // The machine's settings: key "SOFTWARE\Quenvix\TargetReader\<program>",
    // section "Default", values Comport, TargetReader, PrinterOn and Card.
    // Reading keeps the current value of each one that is missing.
    void SaveToRegistry(const QString& programName) const;
    void LoadFromRegistry(const QString& programName);

    // Shows the settings dialog on a copy; on OK the settings are taken over.
    // True on OK. The dialog lives with the windows (see SetEditSettingsHook);
    // without one installed nothing is shown and the result is False.
    bool EditSettings();
    using EditSettingsHook = std::function<bool(TTargetReader& reader)>;
    static void SetEditSettingsHook(EditSettingsHook hook);

    // Copies the parameters to the port (only when they are enabled).
    void ApplyComParams();

    // Protocol. Connect opens the port and starts the model; TargetReaderOn
    // tells whether it runs (a port that cannot be opened is reported through
    // the error event). Disconnect says goodbye to the machine and closes.
    void Connect();
    void Disconnect();
    // Prepares the machine for the next card: target kind, shot count, card
    // type (255 keeps Card, any other value becomes Card), whole rings or
    // tenths, card code. The target kind also sets the position scaling.
    void Configure(int targetType, int shotCount, int cardType, bool tenths, int cardCode);
    // The shot count handed to Configure for a card of `count` shots.
    static int MapShotCount(int count) { return count; }

    // The check character of a model-5 text: the exclusive-or of all its
    // characters, 32 added when below 32; 0 for a text under 2 characters.
    static quint8 CheckCharacter(const QByteArray& text);

private:
    // The fuzz entry of the card-reader parsers feeds them without a port.
    friend struct TTargetReaderFuzz;

    struct ShotData {
        int x = NoShotPosition;
        int y = NoShotPosition;
        double schot = 0;
        double deler = 0;
        double schotNr = 0;
        bool controle = false;
        QString schotText;
        QString delerText;
        QString schotNrText;
    };
    struct ConfigureArgs {
        int targetType, shotCount, cardType;
        bool tenths;
        int cardCode;
    };

    void ReceiveData(const QByteArray& data);
    void PortFailed(const QString& message);
    void TimerTick();
    void PollModel2();
    void PollModel3();
    void FinishPoll(quint64 session, bool keepPolling, void (TTargetReader::*parse)(const QByteArray&),
                    const QByteArray& block, bool incomplete, bool switchedOff);
    // Reads bytes up to `end` into fBuffer (CR kept as ';'). False when the
    // line went silent, failed or the block grew beyond any real block.
    bool ReadBlock(quint8 end);
    void RunConfigure(const ConfigureArgs& args);
    QByteArray CommandLineModel1And4(const ConfigureArgs& args) const;
    QByteArray CommandTextModel5(const ConfigureArgs& args) const;
    void SendWithAck(const QByteArray& text);
    void ConfigureModel5(const QByteArray& text);
    bool OpenPort();
    // Runs the event loop for `ms` milliseconds. False when the connection
    // this wait belongs to ended meanwhile.
    bool Wait(int ms, quint64 session);
    bool SessionAlive(quint64 session) const;

    void ParseModel1And4(const QByteArray& line);
    void ParseModel2(const QByteArray& block);
    void ParseModel3(const QByteArray& block);
    void ParseModel5(const QByteArray& text);
    int Scale(int v) const;
    void RaiseShot(const ShotData& shot);
    void RaiseError(int number, const QString& text);

    int fComport = 2;
    int fTargetReader = trdGeen;
    TTargetReaderComParams fComParams;
    std::unique_ptr<TCommPortDriver> fDriver;
    bool fPrinterOn = true;
    int fCard = trcEnkelSchots;
    bool fTargetReaderOn = false;
    QString fVersion;

    TRecieveSchot fOnRecieveSchot;
    TRecieveStringSchot fOnRecieveStringSchot;
    TErrorSchot fOnErrorSchot;

    // protocol state
    QByteArray fBuffer;
    QTimer fTimer;
    int fState = 0; // 0 idle, 1 connecting, 2 polling
    int fTargetType = 0;
    int fCardType = 0;
    quint64 fSession = 0; // changes with every connect and disconnect
    bool fBusy = false;   // a poll or a configuration is waiting for the machine
    bool fHasPending = false;
    ConfigureArgs fPending {};
};
