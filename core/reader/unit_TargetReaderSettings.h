#pragma once
// The card reader's settings, kept with a match: model, port, printout, card
// type, with the serial parameters of each model. Plain data: the protocol
// with its port is TTargetReader (cardreader/unit_TargetReader.h), which takes
// these over when the program connects the machine.

#include "core/reader/unit_TargetReaderDefs.h"
#include "platform/interact/WindowHooks.h"
#include "platform/rtl/ComPortTypes.h"

#include <QString>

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

class TTargetReaderSettings {
public:
    TTargetReaderSettings() = default;
    TTargetReaderSettings(const TTargetReaderSettings& source) { Assign(source); }
    TTargetReaderSettings& operator=(const TTargetReaderSettings& source) {
        Assign(source);
        return *this;
    }
    virtual ~TTargetReaderSettings() = default;

    // The serial port number n (COMn); a negative value becomes 0. Default 2.
    int Comport() const { return fComport; }
    void SetComport(int value);
    // The device of port n: value "COMn" of section "ComPorts" in the
    // program's ini file when present (e.g. "/dev/ttyUSB0"), otherwise
    // "/dev/ttyS<n-1>".
    QString ComportDevice() const;
    static QString ComportDevice(int comport);

    // The model; setting it fills ComParams.
    int TargetReader() const { return fTargetReader; }
    void SetTargetReader(int value);
    TTargetReaderComParams& ComParams() { return fComParams; }
    const TTargetReaderComParams& ComParams() const { return fComParams; }

    // The machine prints its own results on the card. Default True.
    bool PrinterOn() const { return fPrinterOn; }
    void SetPrinterOn(bool value) { fPrinterOn = value; }
    // Card type (TTargetReaderCard). Default 0.
    int Card() const { return fCard; }
    void SetCard(int value) { fCard = value; }
    // The reader is connected and running. Never stored.
    bool TargetReaderOn() const { return fTargetReaderOn; }
    void SetTargetReaderOn(bool value) { fTargetReaderOn = value; }

    // COM2, no reader, printout on, single-shot cards, off.
    void SetDefaults();
    // Copies Comport, TargetReader with its parameters, PrinterOn, Card and
    // TargetReaderOn.
    void Assign(const TTargetReaderSettings& source);

    // The card-reader block of the match file: "TargetReader Options", block
    // version 1.0, Comport, TargetReader, PrinterOn, Card. A block below
    // version 1 holds nothing more, and the settings keep their values.
    void SaveToStream(TQXWriter& writer) const;
    void LoadFromStream(TQXReader& reader);

    // The machine's settings: key "SOFTWARE\Quenvix\TargetReader\<program>",
    // section "Default", values Comport, TargetReader, PrinterOn and Card.
    // Reading keeps the current value of each one that is missing.
    void SaveToRegistry(const QString& programName) const;
    void LoadFromRegistry(const QString& programName);

    // Shows the settings dialog on a copy; on OK the settings are taken over.
    // True on OK. The dialog lives with the windows (EditWindow, filled by
    // the program's InstallWindows()); a program without it raises EWindowMissing.
    bool EditSettings();
    static TWindowHook<bool(TTargetReaderSettings& copy)>& EditWindow();

protected:
    // After the serial parameters changed (a new model, Assign): the reader
    // hands them to its port.
    virtual void ComParamsChanged() {}

    int fComport = 2;
    int fTargetReader = trdGeen;
    TTargetReaderComParams fComParams;
    bool fPrinterOn = true;
    int fCard = trcEnkelSchots;
    bool fTargetReaderOn = false;
};
