// The text a user reads for an error: our own error's message as it stands
// (not its UTF-8 bytes read back), another error's what(), and nothing for an
// error that is no std::exception.
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ErrorText, OwnMessageOtherWhatAndNothingForTheRest) {
    EXPECT_EQ(ErrorText(EDatabaseError(QStringLiteral("Tabel 'Café' niet gevonden"))),
              QStringLiteral("Tabel 'Café' niet gevonden"));
    EXPECT_EQ(ErrorText(std::runtime_error("disk full")), QStringLiteral("disk full"));

    auto current = [](auto thrown) {
        try {
            throw thrown;
        } catch (...) {
            return CurrentErrorText();
        }
    };
    EXPECT_EQ(current(ERangeError(QStringLiteral("Index buiten bereik"))), QStringLiteral("Index buiten bereik"));
    EXPECT_EQ(current(std::logic_error("bad")), QStringLiteral("bad"));
    EXPECT_EQ(current(42), QString());
}
