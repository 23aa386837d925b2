// Where a job without a printer lands: the Export folder of what the program
// has open, asked at the time of each job.
#include "platform/print/ExportFolder.h"

#include "platform/print/Printer.h"
#include "platform/rtl/OpenFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct ExportFolderTest : ::testing::Test {
    void TearDown() override
    {
        rtl::SetOpenFolderProvider({});
        Printer().SetExportFolderProvider({});
    }
};

TEST_F(ExportFolderTest, TheExportFolderFollowsWhatIsOpenAtEachJob)
{
    std::optional<QString> open = QStringLiteral("/data/Wedstrijden/Clubkampioenschap/");
    rtl::SetOpenFolderProvider([&] { return open; });
    UseMatchExportFolder();
    EXPECT_EQ(Printer().ExportFolder(), QStringLiteral("/data/Wedstrijden/Clubkampioenschap/Export"));

    open = QStringLiteral("/data/Wedstrijden/Najaar/"); // another match opened later
    EXPECT_EQ(Printer().ExportFolder(), QStringLiteral("/data/Wedstrijden/Najaar/Export"));

    // nothing open: the printer's own fallback, the Export folder of the working folder
    open.reset();
    EXPECT_EQ(Printer().ExportFolder(), QDir::current().filePath(QStringLiteral("Export")));
    rtl::SetOpenFolderProvider({});
    EXPECT_EQ(Printer().ExportFolder(), QDir::current().filePath(QStringLiteral("Export")));
}

} // namespace
