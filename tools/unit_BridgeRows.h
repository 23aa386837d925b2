#pragma once
// Rows as an outside scoring bridge writes them into a match database, for
// the tests and for anyone who connects a real system and wants to see the
// program take them over. One function per table the bridge fills; it uses
// a connection of its own, as the bridge does, and none of the program's
// record classes, so what it writes is what the README's contract says.
//
// SerieData: one finished series of a shooter in a discipline, under the
// key (License, Discipline). The licence is right-aligned in 8 characters,
// the discipline code at most 6; Complete and Printed hold 0 or 1; shots
// are in tenths of a ring (-1: no shot), positions in 1/100 mm from the
// centre (32700: none).

#include <QString>
#include <QStringList>

#include <array>

namespace BridgeRows {

inline constexpr int kSerieShots = 60;
inline constexpr int kNoShot = -1;
inline constexpr int kNoPosition = 32700;

struct TSerieRow {
    QString Licence;
    QString Discipline;
    bool Complete = true;
    bool Printed = false;
    int SerieNr = 1;
    std::array<int, kSerieShots> S = Filled(kNoShot);
    std::array<int, kSerieShots> X = Filled(kNoPosition);
    std::array<int, kSerieShots> Y = Filled(kNoPosition);

    static std::array<int, kSerieShots> Filled(int value) {
        std::array<int, kSerieShots> a;
        a.fill(value);
        return a;
    }
};

// The database file a path names: a file as it is, a folder holding the
// match database, or a match folder whose Data/ folder holds it. Throws
// Exception (Dutch) when there is none.
QString DatabaseFile(const QString& path);

// The statement that makes the table as the bridge does.
QString SerieDataSchema();

// Makes SerieData when it is missing and writes the row under its key,
// replacing the row the key held (a new series starts unprinted unless the
// row says otherwise). Waits for a lock as the programs do (looking again
// every 2 ms or more often) as long as a program holds one, up to 10 s.
// Throws Exception (Dutch) when it cannot.
void WriteSerieRow(const QString& databaseOrFolder, const TSerieRow& row);

// The row of the command line "LICENTIE DISCIPLINE SCHOT..." with the
// options --serie N, --incompleet and --afgedrukt; a shot is "S" or "S/X/Y"
// (tenths; 1/100 mm), "-" an empty shot. Throws Exception (Dutch) on bad input.
TSerieRow ParseSerieArguments(const QStringList& arguments);

// FinalData: the shots of a finalist in a final, under the key (License,
// Discipline), as electronic targets send them while a final runs. The
// licence is in the program's key form; S1..S30 in tenths (-1: no shot),
// X and Y in 1/100 mm (32700: none). No program of the system creates the
// table; the bridge does when it is missing.
inline constexpr int kFinalShots = 30;

struct TFinalRow {
    QString Licence;
    QString Discipline;
    int SerieNr = 1;
    std::array<int, kFinalShots> S = Filled(kNoShot);
    std::array<int, kFinalShots> X = Filled(kNoPosition);
    std::array<int, kFinalShots> Y = Filled(kNoPosition);

    static std::array<int, kFinalShots> Filled(int value) {
        std::array<int, kFinalShots> a;
        a.fill(value);
        return a;
    }
};

QString FinalDataSchema();

// Makes FinalData when it is missing, as the bridge does before its first row.
void CreateFinalData(const QString& databaseOrFolder);

// Makes FinalData when it is missing and writes the row under its key,
// replacing the row the key held. Throws Exception (Dutch) when it cannot.
void WriteFinalRow(const QString& databaseOrFolder, const TFinalRow& row);

// The row of the command line "LICENTIE DISCIPLINE SCHOT..." with the option
// --serie N; shots as for a series (at most 30). Throws Exception (Dutch) on
// bad input.
TFinalRow ParseFinalArguments(const QStringList& arguments);

} // namespace BridgeRows
