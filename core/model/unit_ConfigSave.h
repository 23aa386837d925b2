#pragma once
// Saving a configuration file that several programs share. The file is written
// to a temporary file in the same folder and then renamed over the old one, so
// a write that fails half way never leaves a broken file behind: the old file
// stays as it was and the error reaches the caller.

#include <QString>
#include <functional>

class TQXWriter;

// Writes fileName through write(). A file error carries the name of the file
// asked for, not that of the temporary file.
void SaveConfigFile(const QString& fileName, const std::function<void(TQXWriter&)>& write);
