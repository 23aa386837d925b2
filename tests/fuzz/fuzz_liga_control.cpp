// The league settings in LigaControl as any program may have left them (any
// kind of value under any section and key): read as the league monitor does
// with its defaults, the match's shooters 1 to 8 read, the pairs scored and
// every cell's text made; then the settings window's printed evaluation of
// the same settings.
#include "core/ranking/unit_League.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_LigaControl.h"
#include "monitor/unit_MonitorRules.h"
#include "tests/fuzz/FuzzMatch.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FillTable(QStringLiteral("LigaControl"), QString(), fuzz::Bytes(data, size));
    if (!Schutter)
        CreateGlobalSchutter();
    TLigaControl control;
    try {
        TMonitorMatch match = LoadLeagueMatch(control, *Schutter);
        ScorePairs(match);
        MonitorHeaderOf(match);
        const int rows = 1 + int(match.Items.size());
        for (int row = 1; row <= rows; ++row)
            for (int col = 0; col < mcColumnCount; ++col)
                MonitorCellText(match, col, row, row >= 2 ? &match.Items[size_t(row - 2)] : nullptr);
        TPrintLiga evaluation = TPrintLiga::FromSettings(LoadLigaSettings(control, TLigaSettings::WindowDefaults()));
        evaluation.EvaluateLiga(*Schutter);
    } catch (const Exception&) {
    }
    return 0;
}
