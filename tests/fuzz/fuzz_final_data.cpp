// Rows of FinalData as electronic targets' bridge may leave them (any kind of
// value in any column), each loaded as the finals program does and merged
// into a final whose lanes hold the shooters 1 to 8: the shots it takes must
// be ranked.
#include "core/finals/unit_FinaleData.h"
#include "core/finals/unit_FinaleModel.h"
#include "core/finals/unit_FinaleRun.h"
#include "core/store/unit_BaseSchutter.h"
#include "tests/fuzz/FuzzMatch.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/unit_BridgeRows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::Bytes(data, size);
    fuzz::FillTable(QStringLiteral("FinalData"), BridgeRows::FinalDataSchema(), input);
    TShooterList lanes;
    for (int i = 0; i < lanes.Count(); ++i) {
        TShooterItem& s = lanes.Items(i);
        s.Baan = i + 1;
        s.License = TBaseSchutter::KeyForm(QString::number(i + 1));
        s.Discipline = QStringLiteral("LG");
        s.Naam = QStringLiteral("Jansen, Jan");
    }
    for (const QVariantList& row : fuzz::Rows(input)) {
        if (row.size() < 2)
            continue;
        try {
            TFinalData final;
            final.Load(row.at(0).toString(), row.at(1).toString());
            MergeFinalData(lanes, final, QStringLiteral("LG"), [](int, int, bool) {});
        } catch (const Exception&) {
        }
    }
    lanes.SortByRank();
    return 0;
}
