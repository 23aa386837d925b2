#pragma once
// The program's card reader, a DISAG RMIII on COM2, connected for the
// fixture `Base` to a machine simulated at the far end of a pseudo-terminal.
#include "cardreader/unit_TargetReader.h"
#include "core/reader/unit_TargetReaderDefs.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"
#include "tests/support/ReaderSimulator.h"

#include <gtest/gtest.h>

#include <memory>

template <class Base>
class WithConnectedReader : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        sim = std::make_unique<ReaderSimulator>(trdDisagRMIII);
        ASSERT_TRUE(sim->IsOpen()) << sim->Error().toStdString();
        TIniFile(rtl::ProgramIniFile()).WriteString("ComPorts", "COM2", sim->Device());
        TTargetReader& reader = ProgramTargetReader();
        reader.SetComport(2);
        reader.SetTargetReader(trdDisagRMIII);
        reader.Connect();
        ASSERT_TRUE(reader.TargetReaderOn());
    }
    void TearDown() override {
        Base::TearDown();
        sim.reset();
    }

    std::unique_ptr<ReaderSimulator> sim;
};
