/*
 * Pairs the caption of each data table with a function that rebuilds it, and runs the chosen ones.
 * The functions hold no object: each looks up the club object or the shooter when it is called, so
 * building the list creates no shooter. Captions, functions and choices belong together by
 * position only.
 */
#include "admin/unit_Rebuild.h"

#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Ver.h"

namespace {

TSchutter& Shooter() {
    if (!Schutter) CreateGlobalSchutter();
    return *Schutter;
}

} // namespace

QList<TRebuildTable> RebuildTables() {
    return {
        {QStringLiteral("Verenigings gegevens"), [](bool f) { GlobalVer().RebuildTable(f); }},
        {QStringLiteral("Persoonlijke adres gegevens"), [](bool f) { Shooter().Naw().RebuildNawTable(f); }},
        {QStringLiteral("Persoonlijke klasse gegevens"), [](bool f) { Shooter().Naw().RebuildDisciplinesTable(f); }},
        {QStringLiteral("Jaar resultaten"), [](bool f) { Shooter().JRes().RebuildTable(f); }},
        {QStringLiteral("Persoonlijke schot informatie"), [](bool f) { Shooter().Psc().RebuildTable(f); }},
        {QStringLiteral("Korps schot informatie"), [](bool f) { Shooter().Ksc().RebuildTable(f); }},
        {QStringLiteral("Vaste banen schot informatie"), [](bool f) { Shooter().Nvb().RebuildTable(f); }},
        {QStringLiteral("Totalen persoonlijk"), [](bool f) { Shooter().TotPers().RebuildTable(f); }},
        {QStringLiteral("Totalen Korps"), [](bool f) { Shooter().TotKorps().RebuildTable(f); }},
        {QStringLiteral("Totalen Kampioenschap van ..."), [](bool f) { Shooter().TotKvX().RebuildTable(f); }},
        {QStringLiteral("Totalen vaste banen"), [](bool f) { Shooter().TotVB().RebuildTable(f); }},
    };
}

void RunRebuilds(const QList<TRebuildTable>& tables, const QList<bool>& chosen, bool Forwards) {
    // value(i) gives false beyond the end of chosen, so a shorter list is allowed: with three
    // flags at most the first three tables are rebuilt.
    for (int i = 0; i < tables.size(); ++i)
        if (chosen.value(i)) tables[i].Rebuild(Forwards);
}
