#pragma once
// The card reader: the component that drives a serial scoring machine
// ("telcomputer") that reads shots from paper target cards. It is a set of
// reader settings (core/reader/unit_TargetReaderSettings.h: model, port,
// printout, card type; a program takes over the match's with Assign) and runs
// the protocol of each model on the serial line, raising an event for every
// shot read.

#include "platform/serial/CommPortDriver.h"
#include "core/reader/unit_TargetReaderSettings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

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

class TTargetReader;

// The card reader of the running program (one machine per program), made on
// first use. A program connects it with the current match's settings:
//     reader.Assign(match.TargetReader()); reader.Connect();
TTargetReader& ProgramTargetReader();

class TTargetReader : public QObject, public TTargetReaderSettings {
    Q_OBJECT
public:
    explicit TTargetReader(QObject* parent = nullptr);
    ~TTargetReader() override;

    TCommPortDriver& ComPortDriver() { return *fDriver; }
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

    // The default settings, and idle.
    void SetDefaults();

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

protected:
    void ComParamsChanged() override;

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

    std::unique_ptr<TCommPortDriver> fDriver;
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
