#pragma once
// What every fuzz entry needs: one application object on the offscreen
// platform, dialogs that answer every box with its default button without
// showing or recording it, a registry file of its own, and a folder for the
// input files of readers that only read from a file.
//
// An entry catches the errors its reader is allowed to raise (Exception and
// its kin); anything else that escapes, every crash and every report of the
// sanitizers is a finding.

#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Sets everything up the first time it is called.
void Environment();

// The fuzz folder, removed at the end of the run.
QString Folder();

// Writes the input to a file of the fuzz folder and gives its name; the same
// name (per suffix) is used again for the next input.
QString InputFile(const std::uint8_t* data, std::size_t size, const QString& suffix);

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

} // namespace fuzz
