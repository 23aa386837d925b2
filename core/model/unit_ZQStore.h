#pragma once
// Where the windows of the four programs keep their placement: one registry
// storage per root, under the current user, and each window below it at
// "Forms\<window name>\".
//
//   program    windows                                   root, path
//   ZQ         all                                       Software\Quenvix\Zequor\, Forms\...
//   finale     the shared match list and match settings  Software\Quenvix\Zequor\, Forms\...
//   finale     its own                                   Software\Quenvix\Zequor\Finale\, Forms\...
//   Stelvane   the shared match list and match settings  Software\Quenvix\Zequor\, Forms\...
//   Stelvane   its own                                   Software\Quenvix\Zequor\,
//                                                        Stelvane\<program file name>Forms\...
//   Score      all                                       Software\Quenvix\Zequor\Score\, Forms\...
//
// Windows bind their form storage to these with AttachFormStorage
// (gui/core/unit_ZQFormStorage.h).
//
// The Stelvane path has no separator between the program's file name and
// "Forms": that is where its placements have always been kept.

#include <QString>

class TAppRegistryStorage;

enum class TStoreProgram { ZQ, Finale, Stelvane, Score };

// Which program runs; each program's main sets it before the first window is
// made. The file name (without extension) is the program's own unless given.
void SetStoreProgram(TStoreProgram program, const QString& programFileName = QString());
TStoreProgram StoreProgram();

// The windows that several programs share (match list, match settings) and
// the windows of the program itself.
enum class TStoreScope { ProgramWindow, SharedWindow };

// The registry storage of the running program for that kind of window;
// made on first use and kept until the program ends.
TAppRegistryStorage* GetRegistryStorage(TStoreScope scope = TStoreScope::ProgramWindow);
// The path below that root where a window keeps its placement.
QString FormStoragePath(TStoreScope scope = TStoreScope::ProgramWindow);
