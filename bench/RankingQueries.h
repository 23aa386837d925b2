#pragma once
// The floor of the results outputs: a results order of every kind over the
// classes of "LG", and every block of it through the ranking query, each
// row made into its texts (ReadRow) as the printed list and the exports read
// them, without writing anything.

#include "bench/BenchMatch.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Uitslagen.h"
#include "core/scoring/unit_ZQTotalen.h"

namespace bench {

inline TVolgordeList ResultsOrder(int classes)
{
    TVolgordeList order;
    for (int kind : {dvPersoonlijk, dvKorps, dvVasteBanen, dvKampioenschap})
        order.AddVorm(DisciplineVormToString(kind));
    const int lg = order.AddDiscipline(QStringLiteral("LG"));
    for (int c = 0; c < classes; ++c)
        order.AddKlasse(lg, ClassCode(c, classes));
    return order;
}

// The rows read.
inline int RunRankingQueries(const TVolgordeList& order)
{
    TZQTotalen ranking;
    int rows = 0;
    for (const QString& name : order.Vormen()) {
        const int kind = StringToDisciplineVorm(name);
        for (int d = 0; d < order.DisciplineCount(); ++d)
            for (int k = 0; k < order.KlassenCount(d); ++k) {
                ranking.RunQuery(kind, order.GetDiscipline(d), order.GetKlasse(d, k));
                for (ranking.First(); !ranking.Eof(); ranking.Next()) {
                    ranking.ReadRow(kind);
                    ++rows;
                }
            }
    }
    return rows;
}

} // namespace bench
