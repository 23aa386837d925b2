// The card reader's vocabularies, the serial parameters of each model and the
// reader's settings in the match file and the registry.
#include "cardreader/unit_TargetReader.h"
#include "core/reader/unit_TargetReaderDefs.h"

#include "platform/rtl/Exceptions.h"
#include "platform/settings/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/Registry.h"
#include "tests/support/TempDir.h"
#include "tests/support/TempRegistry.h"
#include "core/filer/unit_QXFiler.h"
#include "tests/support/core/FilerBlock.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// Vocabularies

TEST(TargetReaderDefs, ModelNamesBothWays) {
    // A name's place in this list is the model's number, and that number is what the match file
    // and the registry hold. A name put in between would give stored settings another model.
    const QStringList names = {"geen", "DISAG RMIII", "DISAG RMIV & SAM4000", "RIKA SAG1",
                               "DISAG RMIII/Universal", "DISAG RMIII modern"};
    EXPECT_EQ(TargetReaderDeviceNames(), names);
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(TargetReaderDeviceToName(i), names[i]);
        EXPECT_EQ(NameToTargetReaderDevice(names[i]), i);
    }
    // A value without a name is written in hexadecimal and read back as a number.
    EXPECT_EQ(TargetReaderDeviceToName(7), "$00000007");
    EXPECT_EQ(NameToTargetReaderDevice("$00000007"), 7);
    EXPECT_EQ(NameToTargetReaderDevice("3"), 3);
    // Names are exact.
    EXPECT_THROW(NameToTargetReaderDevice("rika sag1"), EConvertError);
    EXPECT_THROW(NameToTargetReaderDevice(""), EConvertError);
    // The Try form reports an unknown name by its result, where the plain form throws.
    int device = -1;
    EXPECT_FALSE(TryNameToTargetReaderDevice("onbekend", device));
}

TEST(TargetReaderDefs, CardNamesBothWays) {
    EXPECT_EQ(TargetReaderCardNames(), (QStringList{"Enkel schots kaarten", "5er Band", "10er Band"}));
    EXPECT_EQ(TargetReaderCardToName(1), "5er Band");
    EXPECT_EQ(NameToTargetReaderCard("10er Band"), 2);
    // An unknown card name quietly becomes 0, the first card, while an unknown model name throws.
    // The other way round both vocabularies write a number without a name in hexadecimal.
    EXPECT_EQ(NameToTargetReaderCard("onbekend"), 0);
    EXPECT_EQ(TargetReaderCardToName(9), "$00000009");
}

TEST(TargetReaderDefs, TargetTypes) {
    // The old entry has to disappear: filling replaces the list, so 8 names are expected and not
    // 9.
    QStringList list = {"old"};
    FillTargetTypeList(list);
    ASSERT_EQ(list.size(), 8);
    EXPECT_EQ(list[0], "Niet Bekend");
    EXPECT_EQ(list[4], "Klein kaliber Pistool ISSF 25m/50m schijf");
    EXPECT_EQ(list[7], "Groot kaliber geweer 100m schijf \"Woerden\"");
    for (int i = 0; i < list.size(); ++i) {
        EXPECT_EQ(TargetTypeToName(i), list[i]);
        EXPECT_EQ(NameToTargetType(list[i]), i);
    }
    // A number outside the list, on either side, gives the first name and no hexadecimal text as
    // the models and cards do.
    EXPECT_EQ(TargetTypeToName(8), "Niet Bekend");
    EXPECT_EQ(TargetTypeToName(-1), "Niet Bekend");
    // The result is 0, the same as for "Niet Bekend" itself, so a caller cannot tell an unknown
    // name from that choice.
    EXPECT_EQ(NameToTargetType("luchtgeweer 10m"), 0) << "names are exact";
}

TEST(TargetReaderDefs, ShotCounts) {
    QStringList list;
    FillShotCountList(list);
    EXPECT_EQ(list, (QStringList{"10", "20", "24", "30", "40", "60"}));
    // Here the number is the count itself and not its place in the list. What is not in the list
    // falls back to 10, so 25 and 50 are never rounded to a neighbour.
    EXPECT_EQ(ShotCountToName(24), "24");
    EXPECT_EQ(ShotCountToName(25), "10");
    EXPECT_EQ(NameToShotCount("60"), 60);
    EXPECT_EQ(NameToShotCount("50"), 10);
    EXPECT_EQ(NameToShotCount(""), 10);
}

// ---------------------------------------------------------------------------
// Serial parameters per model

struct ModelCase {
    // Holds just the values that are looked up per model. What is the same for the five models,
    // such as 8 data bits and no parity, is written out in the test body.
    int model;
    TComPortHwHandshaking hw;
    int pollingDelay;
    qint32 baud;
    bool dtr;
    int inputTimeout;
    int outputTimeout;
};

// Empty on purpose: TEST_P needs a class that carries the parameter, and each row of the table
// below becomes a test of its own.
class ComParamsPerModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ComParamsPerModel, TableValues) {
    const ModelCase c = GetParam();
    TTargetReaderComParams p;
    // Choosing the model is the only call needed: it fills in the whole set of parameters and
    // enables them.
    p.SetTargetReader(c.model);
    EXPECT_EQ(p.TargetReader(), c.model);
    EXPECT_TRUE(p.Enabled());
    EXPECT_FALSE(p.CheckLineStatus());
    EXPECT_EQ(p.DataBits(), TComPortDataBits::Bits8);
    EXPECT_EQ(p.HwHandShaking(), c.hw);
    EXPECT_EQ(p.InBufSize(), 2048);
    EXPECT_EQ(p.OutBufSize(), 2048);
    EXPECT_EQ(p.Parity(), TComPortParity::None);
    EXPECT_EQ(p.PollingDelay(), c.pollingDelay);
    EXPECT_EQ(p.BaudRate(), c.baud);
    EXPECT_EQ(p.StopBits(), TComPortStopBits::One);
    EXPECT_EQ(p.SwHandShaking(), TComPortSwHandshaking::None);
    EXPECT_EQ(p.EnableDTROnOpen(), c.dtr);
    EXPECT_EQ(p.InputTimeOut(), c.inputTimeout);
    EXPECT_EQ(p.OutputTimeOut(), c.outputTimeout);
    EXPECT_EQ(p.PacketMode(), TComPortPacketMode::Discard);
    EXPECT_EQ(p.PacketSize(), -1);
    EXPECT_EQ(p.PacketTimeOut(), -1);
    EXPECT_TRUE(p.PrinterEnabled());
    EXPECT_TRUE(p.PrinterOnOffOption());

    // The reader passes them on to its port.
    TTargetReader reader;
    // Setting the model on a reader must do two things, fill its own parameters and hand them to
    // the port driver. The checks below read the driver, so they fail if the second step is
    // dropped.
    reader.SetTargetReader(c.model);
    TCommPortDriver& d = reader.ComPortDriver();
    EXPECT_EQ(d.ComPortSpeed(), c.baud);
    EXPECT_EQ(d.ComPortHwHandshaking(), c.hw);
    EXPECT_EQ(d.EnableDTROnOpen(), c.dtr);
    EXPECT_EQ(d.InputTimeout(), c.inputTimeout);
    EXPECT_EQ(d.OutputTimeout(), c.outputTimeout);
    EXPECT_EQ(d.ComPortPollingDelay(), c.pollingDelay);
    EXPECT_EQ(d.ComPortDataBits(), TComPortDataBits::Bits8);
    EXPECT_EQ(d.ComPortParity(), TComPortParity::None);
    EXPECT_EQ(d.ComPortStopBits(), TComPortStopBits::One);
    EXPECT_EQ(d.PacketSize(), -1);
}

// A new model needs a row here. trdGeen has none, because it brings no values of its own and
// leaves the parameters disabled; the next test covers it.
INSTANTIATE_TEST_SUITE_P(
    Models, ComParamsPerModel,
    ::testing::Values(
        ModelCase {trdDisagRMIII, TComPortHwHandshaking::RtsCts, 50, 2400, true, 200, 500},
        ModelCase {trdDisagRMIV, TComPortHwHandshaking::None, 50, 9600, false, 2000, 2000},
        ModelCase {trdRikaSAG1, TComPortHwHandshaking::None, 50, 9600, false, 300, 500},
        ModelCase {trdDisagRMIIIUniversal, TComPortHwHandshaking::RtsCts, 50, 2400, true, 200, 500},
        ModelCase {trdDisagRMIIIModern, TComPortHwHandshaking::None, 100, 38400, true, 200, 500}));

TEST(ComParams, NoReaderKeepsTheOtherValuesAndStaysDisabled) {
    TTargetReaderComParams p;
    // The modern model goes first because its 38400 baud and delay of 100 differ from the other
    // models, so values that stay behind can be recognised.
    p.SetTargetReader(trdDisagRMIIIModern);
    p.SetTargetReader(trdGeen);
    EXPECT_FALSE(p.Enabled());
    EXPECT_TRUE(p.PrinterEnabled());
    EXPECT_FALSE(p.PrinterOnOffOption());
    EXPECT_EQ(p.BaudRate(), 38400) << "the values of the previous model stay";
    EXPECT_EQ(p.PollingDelay(), 100);

    // A number without a model ends like trdGeen: disabled and without the printer option, and no
    // exception.
    p.SetTargetReader(9); // no such model
    EXPECT_FALSE(p.Enabled());
    EXPECT_FALSE(p.PrinterOnOffOption());

    // Disabled parameters do not reach the port.
    TTargetReader reader;
    reader.SetTargetReader(trdDisagRMIII);
    reader.SetTargetReader(trdGeen);
    // The port still has the speed of the model chosen before, so a port's speed does not tell
    // whether a reader is selected. Enabled does.
    EXPECT_EQ(reader.ComPortDriver().ComPortSpeed(), 2400);
}

// ---------------------------------------------------------------------------
// Reader settings

TEST(TargetReaderSettings, NewReaderDefaults) {
    TTargetReader reader;
    EXPECT_EQ(reader.TargetReader(), trdGeen);
    EXPECT_EQ(TargetReaderDeviceToName(reader.TargetReader()), "geen");
    EXPECT_EQ(reader.Comport(), 2);
    EXPECT_TRUE(reader.PrinterOn());
    EXPECT_EQ(reader.Card(), trcEnkelSchots);
    EXPECT_FALSE(reader.TargetReaderOn());
    EXPECT_FALSE(reader.ComParams().Enabled());
    EXPECT_TRUE(reader.Version().isEmpty());
    EXPECT_FALSE(reader.ComPortDriver().Connected());

    // A negative port is not refused but becomes 0.
    reader.SetComport(-3);
    EXPECT_EQ(reader.Comport(), 0);
}

TEST(TargetReaderSettings, AssignAndSetDefaults) {
    TTargetReader source;
    // Each value differs from the default of a new reader, so a field that Assign forgets shows up
    // below.
    source.SetComport(4);
    source.SetTargetReader(trdRikaSAG1);
    source.SetPrinterOn(false);
    source.SetCard(trc10erBand);
    source.SetTargetReaderOn(true);

    TTargetReader copy;
    copy.Assign(source);
    EXPECT_EQ(copy.Comport(), 4);
    EXPECT_EQ(copy.TargetReader(), trdRikaSAG1);
    // Assign has to carry the model's parameters along and also bring them to the copy's own port,
    // hence the same 300 is checked in both places.
    EXPECT_EQ(copy.ComParams().BaudRate(), 9600);
    EXPECT_EQ(copy.ComParams().InputTimeOut(), 300);
    EXPECT_EQ(copy.ComPortDriver().InputTimeout(), 300);
    EXPECT_FALSE(copy.PrinterOn());
    EXPECT_EQ(copy.Card(), trc10erBand);
    EXPECT_TRUE(copy.TargetReaderOn());

    copy.SetDefaults();
    EXPECT_EQ(copy.Comport(), 2);
    EXPECT_EQ(copy.TargetReader(), trdGeen);
    EXPECT_TRUE(copy.PrinterOn());
    EXPECT_EQ(copy.Card(), trcEnkelSchots);
    // The defaults also switch the reader off, not just the settings that are stored.
    EXPECT_FALSE(copy.TargetReaderOn());
}

TEST(TargetReaderSettings, StreamRoundTrip) {
    TTargetReader source;
    source.SetComport(3);
    source.SetTargetReader(trdDisagRMIIIModern);
    source.SetPrinterOn(false);
    source.SetCard(trc5erBand);
    // Switched on only to prove that the state is lost: a loaded reader starts off, whatever the
    // saved one was doing.
    source.SetTargetReaderOn(true);

    TTargetReader target;
    WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w); },
                  [&](TQXReader& r) { target.LoadFromStream(r); });
    EXPECT_EQ(target.Comport(), 3);
    EXPECT_EQ(target.TargetReader(), trdDisagRMIIIModern);
    // The speed is not in the block. It follows from the model number, so loading must go through
    // the same step as choosing a model.
    EXPECT_EQ(target.ComParams().BaudRate(), 38400);
    EXPECT_FALSE(target.PrinterOn());
    EXPECT_EQ(target.Card(), trc5erBand);
    EXPECT_FALSE(target.TargetReaderOn()) << "being on is never stored";
}

TEST(TargetReaderSettings, StreamLayout) {
    TTargetReader source;
    source.SetComport(1);
    source.SetTargetReader(trdDisagRMIII);
    WriteThenRead([&](TQXWriter& w) { source.SaveToStream(w); },
                  [&](TQXReader& r) {
                      // The fields have no names in the block and are read by position: title,
                      // version, port, model, printout, card. Changing the order or putting one in
                      // between makes existing match files unreadable unless the version tells
                      // them apart.
                      EXPECT_EQ(r.ReadString(), "TargetReader Options");
                      EXPECT_EQ(r.ReadExtended(), Extended80::FromDecimal("1.0"));
                      EXPECT_EQ(r.ReadInteger(), 1);
                      EXPECT_EQ(r.ReadInteger(), trdDisagRMIII);
                      EXPECT_TRUE(r.ReadBoolean());
                      EXPECT_EQ(r.ReadInteger(), trcEnkelSchots);
                  });
}

TEST(TargetReaderSettings, OldBlockKeepsTheValues) {
    // A block below version 1 holds only its name and version.
    TTargetReader target;
    // Port 4 is not the default 2, so the check below tells a kept value from one that was reset.
    target.SetComport(4);
    WriteThenRead(
        [](TQXWriter& w) {
            w.WriteString("TargetReader Options");
            // With version 0.5 reading has to stop here. Going on to the port would read past what
            // this block holds.
            w.WriteExtended(Extended80::FromDecimal("0.5"));
        },
        [&](TQXReader& r) { target.LoadFromStream(r); });
    EXPECT_EQ(target.Comport(), 4);
    EXPECT_EQ(target.TargetReader(), trdGeen);

    // A negative port in the file is read as 0; the name is not compared.
    WriteThenRead(
        [](TQXWriter& w) {
            // The title must be read to reach the version, but any text will do. The same reader
            // is used again, so its port goes from 4 to 0.
            w.WriteString("iets anders");
            w.WriteExtended(Extended80::FromDecimal("1.0"));
            w.WriteInteger(-1);
            w.WriteInteger(trdRikaSAG1);
            w.WriteBoolean(true);
            w.WriteInteger(trc10erBand);
        },
        [&](TQXReader& r) { target.LoadFromStream(r); });
    EXPECT_EQ(target.Comport(), 0);
    EXPECT_EQ(target.TargetReader(), trdRikaSAG1);
    EXPECT_EQ(target.Card(), trc10erBand);
}

TEST(TargetReaderSettings, RegistryRoundTrip) {
    TempRegistry registry;
    TTargetReader source;
    source.SetComport(3);
    source.SetTargetReader(trdRikaSAG1);
    source.SetPrinterOn(false);
    source.SetCard(trc10erBand);
    source.SaveToRegistry("Zequor");

    // Reads the key directly and not through the reader, so that a mistake made alike in saving
    // and loading cannot hide. It fixes the path, the value names and their types.
    TRegistry reg;
    // The program's name is a part of the path, which keeps the settings of different programs
    // apart.
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\SOFTWARE\\Quenvix\\TargetReader\\Zequor\\Default"));
    EXPECT_EQ(reg.GetDataType("Comport"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.ReadInteger("Comport"), 3);
    EXPECT_EQ(reg.ReadInteger("TargetReader"), trdRikaSAG1);
    EXPECT_EQ(reg.GetDataType("PrinterOn"), TRegDataType::rdBool);
    EXPECT_FALSE(reg.ReadBool("PrinterOn"));
    EXPECT_EQ(reg.ReadInteger("Card"), trc10erBand);

    TTargetReader target;
    target.LoadFromRegistry("Zequor");
    EXPECT_EQ(target.Comport(), 3);
    EXPECT_EQ(target.TargetReader(), trdRikaSAG1);
    // Loading from the registry must also fill in the parameters that belong to the model, as
    // loading from a file does.
    EXPECT_EQ(target.ComParams().BaudRate(), 9600);
    EXPECT_FALSE(target.PrinterOn());
    EXPECT_EQ(target.Card(), trc10erBand);
}

TEST(TargetReaderSettings, RegistryWinsOverTheFileWhereItHasAValue) {
    TempRegistry registry;
    TRegIniFile ini("SOFTWARE\\Quenvix\\TargetReader\\Zequor");
    // Only two of the four values are written, so the test sees both a value that wins and one
    // that is missing.
    ini.WriteInteger("Default", "TargetReader", trdDisagRMIV);
    ini.WriteBool("Default", "PrinterOn", false);

    // The file says port 4, model 1, printout on, 5er band.
    TTargetReader fromFile;
    fromFile.SetComport(4);
    fromFile.SetTargetReader(trdDisagRMIII);
    fromFile.SetCard(trc5erBand);
    TTargetReader reader;
    WriteThenRead([&](TQXWriter& w) { fromFile.SaveToStream(w); },
                  [&](TQXReader& r) { reader.LoadFromStream(r); });
    // The order matters: the registry is read after the file. The other way round the file's four
    // values would replace those of the registry.
    reader.LoadFromRegistry("Zequor");

    EXPECT_EQ(reader.TargetReader(), trdDisagRMIV);
    // The model from the registry brings its own parameters: 2000 replaces the 200 that belonged
    // to the file's model.
    EXPECT_EQ(reader.ComParams().InputTimeOut(), 2000);
    EXPECT_FALSE(reader.PrinterOn());
    EXPECT_EQ(reader.Comport(), 4) << "missing in the registry: the file's value stays";
    EXPECT_EQ(reader.Card(), trc5erBand);

    // Another program name is another key.
    TTargetReader other;
    other.LoadFromRegistry("Finale");
    // Nothing is stored under this name, so loading leaves the reader as it was made and does not
    // fail.
    EXPECT_EQ(other.TargetReader(), trdGeen);
}

TEST(TargetReaderSettings, PortDeviceFromTheIniFileOrTheSerialDevices) {
    TempDir dir;
    // Comes before the first lookup, because the ini file is searched for in this folder. While it
    // has no entry for a port, port n is /dev/ttyS with n - 1, so 4 gives ttyS3.
    rtl::SetBesideProgramFolderForTests(dir.Path());
    EXPECT_EQ(TTargetReader::ComportDevice(1), "/dev/ttyS0");
    EXPECT_EQ(TTargetReader::ComportDevice(4), "/dev/ttyS3");

    TIniFile ini(rtl::ProgramIniFile());
    // The key is COM with the port's number. An entry counts for that port alone: port 1 still
    // gets its serial device below.
    ini.WriteString("ComPorts", "COM2", "/dev/ttyUSB0");
    TTargetReader reader; // COM2
    EXPECT_EQ(reader.ComportDevice(), "/dev/ttyUSB0");
    EXPECT_EQ(TTargetReader::ComportDevice(1), "/dev/ttyS0");
    // The folder is a setting for the whole program and not for this test, so it has to be put
    // back or later tests would look in this one's folder.
    rtl::SetBesideProgramFolderForTests(QString());
}

TEST(TargetReaderSettings, EditSettingsGoesThroughTheInstalledDialog) {
    TTargetReader reader;
    // An empty handler stands for a program without the dialog. Editing must then throw and leave
    // the reader's settings alone.
    TTargetReaderSettings::EditWindow().Install({});
    try {
        reader.EditSettings();
        // Reached only if EditSettings returns normally; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no error without the dialog";
    } catch (const EWindowMissing& e) {
        EXPECT_EQ(e.Message(), "Het venster \"Kaartlezer instellingen\" is in dit programma niet beschikbaar.");
    }
    EXPECT_EQ(reader.Comport(), 2);

    // The handler changes the copy and returns true to accept. Only then do the values go to the
    // reader, and through its model to the port.
    TTargetReaderSettings::EditWindow().Install([&](TTargetReaderSettings& copy) {
        EXPECT_NE(&copy, &reader) << "the dialog edits a copy";
        EXPECT_EQ(copy.Comport(), 2);
        copy.SetComport(1);
        copy.SetTargetReader(trdDisagRMIIIUniversal);
        return true;
    });
    EXPECT_TRUE(reader.EditSettings());
    EXPECT_EQ(reader.Comport(), 1);
    EXPECT_EQ(reader.ComPortDriver().ComPortSpeed(), 2400) << "the new model's parameters reach the port";
    // The handler refers to the local reader and outlives this test if it stays installed, so it
    // is removed before the reader is gone.
    TTargetReaderSettings::EditWindow().Install({});
}

} // namespace
