/*
 * Writes a configuration file into the device that SaveFileSafely supplies, flushing the writer
 * before that device is finished.
 */
#include "core/model/unit_ConfigSave.h"

#include "core/filer/unit_QXFiler.h"
#include "platform/rtl/SafeSave.h"

void SaveConfigFile(const QString& fileName, const std::function<void(TQXWriter&)>& write)
{
    SaveFileSafely(fileName, [&write](QIODevice& device) {
        TQXWriter writer(device, 64 * 1024);
        write(writer);
        writer.Flush();
    });
}
