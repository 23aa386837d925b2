/*
 * Checks the main window's title and closing without a match.
 */
#include "shell/unit_Main.h"

#include <gtest/gtest.h>

TEST(MainWindow, ShowsTheProgramNameBeforeAMatchIsOpen) {
    TMainForm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), "Zequorix");
    EXPECT_TRUE(form.close());
}
