// The one main of every test program: the programs' application object on the
// offscreen platform, then GoogleTest. A strict scripted dialogs service stays
// installed for the whole run, so a box that a test did not expect fails that
// test instead of waiting for a click that never comes. The run's current
// folder is a temporary one: a test never writes into the folder it was
// started from (the checkout).
#include "platform/ui/Application.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    ::testing::InitGoogleTest(&argc, argv);
    ScriptedDialogs noUnexpectedDialogs(ScriptedDialogs::Mode::Strict);
    const TempDir folder;
    const CurrentFolder inFolder(folder.Path());
    return RUN_ALL_TESTS();
}
