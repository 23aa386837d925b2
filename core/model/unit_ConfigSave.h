#pragma once
// Saving a configuration file that several programs share, through the safe
// save (platform/rtl/SafeSave.h): a write that fails half way never leaves a
// broken file behind; the old file stays as it was and the error reaches the
// caller.

#include <QString>
#include <functional>

class TQXWriter;

// Writes fileName through write(). A file error carries the name of the file
// asked for, not that of the temporary file.
void SaveConfigFile(const QString& fileName, const std::function<void(TQXWriter&)>& write);
