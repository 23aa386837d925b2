// Rows of SerieData as a bridge without the program's checks may leave them
// (any kind of value in any column), then one poll of the series transfer
// over them: the keys, each row loaded, the shooter found, the card stored
// through the scoring engine with every total, the row marked printed.
#include "core/scoring/unit_Schutter.h"
#include "exchange/unit_SerieTransfer.h"
#include "tests/fuzz/FuzzMatch.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/unit_BridgeRows.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FillTable(QStringLiteral("SerieData"), BridgeRows::SerieDataSchema(), fuzz::Bytes(data, size));
    if (!Schutter)
        CreateGlobalSchutter();
    const QString logFile = fuzz::Folder() + QStringLiteral("/transfer.log");
    QFile::remove(logFile);
    TSerieTransfer transfer(*Schutter, logFile);
    try {
        transfer.Start();
    } catch (const Exception&) {
        qFatal("fuzz: the transfer does not start");
    }
    transfer.Poll();
    transfer.Stop();
    return 0;
}
