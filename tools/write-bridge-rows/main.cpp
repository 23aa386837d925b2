// write-bridge-rows TABLE DATABASE ARGUMENTS...
// Writes a row as an outside scoring bridge does, into the match database
// (the file, its Data folder or the match folder).
//
//   write-bridge-rows serie DATABASE LICENTIE DISCIPLINE [--serie N]
//                     [--incompleet] [--afgedrukt] SCHOT...     (SerieData, 60 shots)
//   write-bridge-rows finale DATABASE LICENTIE DISCIPLINE [--serie N]
//                     SCHOT...                                  (FinalData, 30 shots)
//
// A shot is its value in tenths ("105"), or value and position in 1/100 mm
// ("105/120/-340"); "-" is an empty shot. Shots not given stay empty.
#include "tools/unit_BridgeRows.h"

#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "gebruik: write-bridge-rows serie DATABASE LICENTIE DISCIPLINE [--serie N] [--incompleet] "
                 "[--afgedrukt] SCHOT...\n"
                 "       write-bridge-rows finale DATABASE LICENTIE DISCIPLINE [--serie N] SCHOT...\n"
                 "  SCHOT: waarde in tienden (105), of waarde/X/Y in 1/100 mm (105/120/-340); - is leeg\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) return Usage();
    const QString table = args.takeFirst();
    const QString database = args.takeFirst();
    try {
        if (table == QLatin1String("serie")) {
            BridgeRows::WriteSerieRow(database, BridgeRows::ParseSerieArguments(args));
        } else if (table == QLatin1String("finale")) {
            BridgeRows::WriteFinalRow(database, BridgeRows::ParseFinalArguments(args));
        } else {
            std::fprintf(stderr, "write-bridge-rows: onbekende tabel '%s' (bekend: serie, finale)\n",
                         qPrintable(table));
            return Usage();
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "write-bridge-rows: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
