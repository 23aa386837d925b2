/*
 * Keeps the card reader's settings and derives the serial parameters from the chosen model. Only
 * port, model, printout and card type go to the match file and the registry; on loading, the
 * serial parameters are filled in again from the model number. Choosing a model and Assign both
 * end in ComParamsChanged, through which a derived class learns of new parameters. Editing works
 * on a copy that is assigned back on OK.
 */
#include "core/reader/unit_TargetReaderSettings.h"

#include "core/filer/unit_QXFiler.h"
#include "platform/rtl/Extended80.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "platform/settings/Registry.h"

namespace {

const char* const kStreamSignature = "TargetReader Options";
const char* const kStreamVersion = "1.0";
// Ends in a backslash because the program name is appended directly to form the key.
const char* const kRegistryRoot = "SOFTWARE\\Quenvix\\TargetReader\\";
const char* const kRegistrySection = "Default";

} // namespace

// ---------------------------------------------------------------------------
// TTargetReaderComParams

void TTargetReaderComParams::SetTargetReader(int value) {
    fTargetReader = value;
    // Reset before the switch, since the default case returns early and must leave the reader
    // disabled with no printout choice.
    fEnabled = false;
    fPrinterEnabled = true;
    fPrinterOnOffOption = false;

    // Holds only what differs between models; the shared values follow the switch. The rows are
    // filled by position: the first one means RTS/CTS, polling every 50 ms, 2400 baud, DTR on, 200
    // ms input and 500 ms output timeout. Swapping two int fields would still compile.
    struct ModelParams {
        TComPortHwHandshaking hwHandShaking;
        int pollingDelay;
        qint32 baudRate;
        bool enableDTROnOpen;
        int inputTimeOut;
        int outputTimeOut;
    };
    ModelParams p {};
    switch (value) {
    case trdDisagRMIII:
    case trdDisagRMIIIUniversal:
        p = {TComPortHwHandshaking::RtsCts, 50, 2400, true, 200, 500};
        break;
    case trdDisagRMIV:
        p = {TComPortHwHandshaking::None, 50, 9600, false, 2000, 2000};
        break;
    case trdRikaSAG1:
        p = {TComPortHwHandshaking::None, 50, 9600, false, 300, 500};
        break;
    case trdDisagRMIIIModern:
        p = {TComPortHwHandshaking::None, 100, 38400, true, 200, 500};
        break;
    default:
        return; // no reader: the other values stay, disabled
    }
    // Reached only for a model with a row above. Every parameter is overwritten, so a value set by
    // hand has to be set after the model.
    fEnabled = true;
    fCheckLineStatus = false;
    fDataBits = TComPortDataBits::Bits8;
    fHwHandShaking = p.hwHandShaking;
    fInBufSize = 2048;
    fOutBufSize = 2048;
    fParity = TComPortParity::None;
    fPollingDelay = p.pollingDelay;
    fBaudRate = p.baudRate;
    fStopBits = TComPortStopBits::One;
    fSwHandShaking = TComPortSwHandshaking::None;
    fEnableDTROnOpen = p.enableDTROnOpen;
    fInputTimeOut = p.inputTimeOut;
    fOutputTimeOut = p.outputTimeOut;
    fPacketMode = TComPortPacketMode::Discard;
    fPacketSize = -1;
    fPacketTimeOut = -1;
    fPrinterEnabled = true;
    fPrinterOnOffOption = true;
}

// ---------------------------------------------------------------------------
// TTargetReaderSettings

void TTargetReaderSettings::SetDefaults() {
    SetComport(2);
    // This disables the parameters but does not reset them: after trdDisagRMIIIModern the baud
    // rate stays 38400.
    SetTargetReader(trdGeen);
    fPrinterOn = true;
    fCard = trcEnkelSchots;
    fTargetReaderOn = false;
}

void TTargetReaderSettings::SetComport(int value) {
    fComport = value < 0 ? 0 : value;
}

QString TTargetReaderSettings::ComportDevice() const {
    return ComportDevice(fComport);
}

QString TTargetReaderSettings::ComportDevice(int comport) {
    const QString key = QStringLiteral("COM%1").arg(comport);
    const QString fromIni =
        TIniFile(rtl::ProgramIniFile()).ReadString(QStringLiteral("ComPorts"), key, QString()).trimmed();
    if (!fromIni.isEmpty())
        return fromIni;
    // COM ports count from 1 and ttyS devices from 0, so COM2 becomes /dev/ttyS1.
    return QStringLiteral("/dev/ttyS%1").arg(comport - 1);
}

void TTargetReaderSettings::SetTargetReader(int value) {
    fTargetReader = value;
    fComParams.SetTargetReader(value);
    // Comes last, so that an override finds the new model and its parameters already in place.
    ComParamsChanged();
}

void TTargetReaderSettings::Assign(const TTargetReaderSettings& source) {
    if (&source == this)
        return;
    SetComport(source.fComport);
    // Set directly rather than through SetTargetReader, which would refill the parameters with the
    // model's standard values and lose any the source had changed. An override of ComParamsChanged
    // called below still sees the old PrinterOn, Card and TargetReaderOn.
    fTargetReader = source.fTargetReader;
    fComParams.Assign(source.fComParams);
    ComParamsChanged();
    fPrinterOn = source.fPrinterOn;
    fCard = source.fCard;
    fTargetReaderOn = source.fTargetReaderOn;
}

// The order and types written here are the ones LoadFromStream reads back, so the two must change
// together.
void TTargetReaderSettings::SaveToStream(TQXWriter& writer) const {
    writer.WriteString(QString::fromLatin1(kStreamSignature));
    writer.WriteExtended(Extended80::FromDecimal(kStreamVersion));
    writer.WriteInteger(fComport);
    writer.WriteInteger(fTargetReader);
    writer.WriteBoolean(fPrinterOn);
    writer.WriteInteger(fCard);
}

void TTargetReaderSettings::LoadFromStream(TQXReader& reader) {
    reader.ReadString(); // the block's name, not compared
    const Extended80 version = reader.ReadExtended();
    // A version above 1 passes too and is read as the same four values.
    if (version < Extended80::FromDecimal("1"))
        return;
    // Read all four before taking any, so a short block changes nothing.
    const int comport = reader.ReadInteger();
    const int model = reader.ReadInteger();
    const bool printerOn = reader.ReadBoolean();
    const int card = reader.ReadInteger();
    SetComport(comport);
    // The block holds only the model number; this call restores baud rate, handshaking and
    // timeouts from it.
    SetTargetReader(model);
    fPrinterOn = printerOn;
    fCard = card;
}

void TTargetReaderSettings::SaveToRegistry(const QString& programName) const {
    TRegIniFile ini(QString::fromLatin1(kRegistryRoot) + programName);
    const QString section = QString::fromLatin1(kRegistrySection);
    ini.WriteInteger(section, QStringLiteral("Comport"), fComport);
    ini.WriteInteger(section, QStringLiteral("TargetReader"), fTargetReader);
    ini.WriteBool(section, QStringLiteral("PrinterOn"), fPrinterOn);
    ini.WriteInteger(section, QStringLiteral("Card"), fCard);
}

void TTargetReaderSettings::LoadFromRegistry(const QString& programName) {
    const TRegIniFile ini(QString::fromLatin1(kRegistryRoot) + programName);
    const QString section = QString::fromLatin1(kRegistrySection);
    SetComport(ini.ReadInteger(section, QStringLiteral("Comport"), fComport));
    // Runs even when the value is missing: the current model is then set again, which puts its
    // parameters back to the standard values.
    SetTargetReader(ini.ReadInteger(section, QStringLiteral("TargetReader"), fTargetReader));
    fPrinterOn = ini.ReadBool(section, QStringLiteral("PrinterOn"), fPrinterOn);
    fCard = ini.ReadInteger(section, QStringLiteral("Card"), fCard);
}

TWindowHook<bool(TTargetReaderSettings& copy)>& TTargetReaderSettings::EditWindow() {
    // Created on the first call and shared by all settings objects, so a window installed once
    // serves each of them.
    static TWindowHook<bool(TTargetReaderSettings& copy)> window(QStringLiteral("Kaartlezer instellingen"));
    return window;
}

bool TTargetReaderSettings::EditSettings() {
    // The copy is a plain TTargetReaderSettings even when this object is of a derived class, so
    // its ComParamsChanged does nothing and changes in the dialog reach no port before OK.
    TTargetReaderSettings copy(*this);
    if (!EditWindow()(copy))
        return false;
    // Takes over the whole copy, TargetReaderOn included, so a change made to this object while
    // the dialog was open is overwritten.
    Assign(copy);
    return true;
}

