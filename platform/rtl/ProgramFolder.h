#pragma once
// Where the files "beside the program" live: its ini file, layout files,
// default configuration files, logs and the help file. That is the folder of
// the executable when it may be written to; for an installed program (a folder
// it may not write) it is $XDG_CONFIG_HOME/Quenvix (~/.config/Quenvix when the
// variable is not set), created when first asked for.

#include <QString>

namespace rtl {

// The folder of the running executable (absolute, native, no trailing "/").
QString ProgramFolder();
// The executable's file name without folder and extension ("ZQ").
QString ProgramName();
// The folder for files beside the program, see above (no trailing "/").
QString BesideProgramFolder();
// A file in that folder: BesideProgramFile("default.zqf").
QString BesideProgramFile(const QString& fileName);
// The program's settings file: BesideProgramFolder() + "/" + ProgramName() + ".ini".
QString ProgramIniFile();

// Tests point the beside-folder at their own temporary folder; an empty path
// restores the rule above.
void SetBesideProgramFolderForTests(const QString& folder);

// The rule itself, for a given executable folder (used by BesideProgramFolder;
// open for tests): `programFolder` when writable, else the configuration folder.
QString ChooseBesideProgramFolder(const QString& programFolder);

} // namespace rtl
