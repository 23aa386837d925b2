/*
 * Points the shared printer's export folder at the open folder, looked up anew at each request.
 */
#include "platform/print/ExportFolder.h"

#include "platform/print/Printer.h"
#include "platform/rtl/OpenFolder.h"

void UseMatchExportFolder()
{
    Printer().SetExportFolderProvider([] {
        const std::optional<QString> folder = rtl::OpenFolder();
        return folder ? *folder + QStringLiteral("Export") : QString();
    });
}
