// One page of the league monitor for a league of 2 x 5 shooters with 60-shot
// cards, in a match of 1,000 and of 10,000 shooters: the board laid out and
// drawn into its back buffer, the league read again at the end of the pass
// (as every page does). The floor is the least a page must do: reading the
// league plainly (in one read transaction on SQLite itself, every settings
// row with one SELECT, then each shooter's person and discipline rows and his
// card with a prepared SELECT each) and drawing the page's texts plainly with
// a bare QPainter on an image of the board's size and format: the background
// filled, each text laid out once in its font and drawn for each of its
// shadow copies and itself, the header's team lines included. Beside it, the
// page against the plain reading alone, and the engine's own reading of the
// league (LoadLeagueMatch) against the plain reading.
//
// Wall clock, twenty rounds each; the medians and their ratio are printed at
// the end (the aim: a page costs no more than three times its floor), with
// the growth of a page's cost from the smaller match to the larger.

#include "bench/BenchMain.h"
#include "bench/BenchMatch.h"
#include "bench/BenchMedians.h"
#include "bench/PlainText.h"
#include "core/ranking/unit_League.h"
#include "core/store/unit_LigaControl.h"
#include "monitor/unit_MonitorRules.h"
#include "monitor/unit_Scorebord.h"
#include "monitor/unitform_Monitor.h"

#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <tuple>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShooters = 10;
constexpr int kRounds = 20;

// Every column of every row the statement gives; the rows read.
int ReadAll(sqlite3_stmt* q) {
    int rows = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(q); ++c) DbSql::ColumnValue(q, c);
        ++rows;
    }
    sqlite3_reset(q);
    return rows;
}

// The floor: the settings and the ten shooters' rows and cards, plainly, on
// SQLite itself.
int ReadPlain(const QStringList& licences) {
    const QSqlDatabase db = QSqlDatabase::database(dmBasis->Database1->ConnectionName(), false);
    sqlite3* handle = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(handle, sql, -1, &q, nullptr);
        return q;
    };
    sqlite3_stmt* settings = prepare("SELECT \"Section\", \"Key\", \"Value\" FROM \"LigaControl\"");
    sqlite3_stmt* shooter = prepare("SELECT * FROM \"SDisciplines\" d JOIN \"SNaw\" n ON n.\"LicNr\" = d.\"LicNr\" "
                                    "WHERE d.\"LicNr\" = ? AND d.\"Discipline\" = 'LG'");
    sqlite3_stmt* card = prepare("SELECT * FROM \"PSC2\" WHERE \"LicNr\" = ? AND \"Discipline\" = 'LG'");
    sqlite3_exec(handle, "BEGIN DEFERRED", nullptr, nullptr, nullptr);
    int rows = ReadAll(settings);
    for (const QString& licence : licences) {
        const QByteArray key = licence.toUtf8();
        for (sqlite3_stmt* q : {shooter, card}) {
            sqlite3_bind_text(q, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            rows += ReadAll(q);
        }
    }
    sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    for (sqlite3_stmt* q : {settings, shooter, card}) sqlite3_finalize(q);
    return rows;
}

// The floor's drawing: the background filled, then every text of the page in
// its font, colour and place, laid out once and drawn for each shadow copy
// and itself; the header item holds the two team lines.
void DrawPlainly(QImage& image, TColor background, const TScorebordItems& items, const TMonitorHeader& header,
                 const QString& headerFont) {
    QPainter painter(&image);
    painter.fillRect(image.rect(), ColorToQColor(background));
    bench::PlainText texts(painter);
    const std::vector<QPoint> none;
    for (const TScorebordItem& item : items) {
        if (item.Kind == TScorebordItemKind::Header) {
            QFont font(headerFont);
            font.setPixelSize(std::max(1, item.Height() / 2));
            const int second = item.Top() + font.pixelSize() * 5 / 4;
            for (const auto& [top, name, final, live, color] :
                 {std::tuple{item.Top(), header.TeamA, header.FinalA, header.LiveA, header.ColorTeamA},
                  std::tuple{second, header.TeamB, header.FinalB, header.LiveB, header.ColorTeamB}}) {
                texts.Draw(font, name, QPoint(item.Left(), top), none, QColor(), ColorToQColor(color));
                texts.Draw(font, QString::number(final), QPoint(item.Left() + 200, top), none, QColor(), ColorToQColor(color));
                texts.Draw(font, QString::number(live), QPoint(item.Left() + 300, top), none, QColor(),
                           ColorToQColor(header.ColorAverage));
            }
            continue;
        }
        if (item.Text.isEmpty() || item.Width() <= 0) continue;
        const QFont font = item.Font.ToQFont();
        texts.Draw(font, item.Text, QPoint(item.Left(), item.Top() + item.Height() - font.pixelSize()),
                   item.Shadow.Offsets(), ColorToQColor(item.Shadow.Color()), ColorToQColor(item.Font.Color));
    }
}

void BM_LeagueMonitorPage(benchmark::State& state) {
    const int size = int(state.range(0));
    const bench::Match match(size);
    TLigaControl control;
    TLigaSettings settings = TLigaSettings::MonitorDefaults();
    for (int i = 0; i < 5; ++i) {
        settings.TeamA[i] = {bench::Lic(i), QStringLiteral("LG"), -10};
        settings.TeamB[i] = {bench::Lic(i + 5), QStringLiteral("LG"), -10};
    }
    settings.TeamADescription = QStringLiteral("De Roos");
    settings.TeamBDescription = QStringLiteral("Willem Tell");
    SaveLigaSettings(control, settings);

    TfrmMonitor form;
    form.resize(1280, 800);
    form.Restart();
    TScorebord& board = *form.Scorebord();
    board.resize(1280, 800);
    board.SetActive(true);
    QStringList licences;
    for (int i = 0; i < kShooters; ++i) licences << TBaseSchutter::KeyForm(bench::Lic(i));
    int cells = 0;
    QImage plainPage(board.size(), QImage::Format_RGB32);
    // the page's texts, as the board laid them out, for the floor
    board.NextPage();
    board.TimerTick();
    const TMonitorHeader header = MonitorHeaderOf(LoadLeagueMatch(control, *Schutter));
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const TScorebordItems items = board.Items();
            const bench::Stopwatch plain;
            const int plainRows = ReadPlain(licences);
            bench::AddRound("plain reading", size, plain, 1);
            DrawPlainly(plainPage, board.Background().Color(), items, header, board.Header().Font().Name);
            bench::AddRound("read and draw plainly", size, plain, 1);
            if (plainRows < 2 * kShooters) {
                state.SkipWithError("the plain reading found too few rows");
                return;
            }
            const bench::Stopwatch reading;
            const TMonitorMatch read = LoadLeagueMatch(control, *Schutter);
            bench::AddRound("reading", size, reading, 1);
            if (read.Items.size() != 15u) {
                state.SkipWithError("the league was not read");
                return;
            }
            const bench::Stopwatch page;
            board.NextPage();
            board.TimerTick();
            bench::AddRound("page", size, page, 1);
            cells = int(board.Items().size());
        }
    }
    state.counters["items"] = cells;
    const double own = bench::MedianOf("page", size);
    const double floor = bench::MedianOf("read and draw plainly", size);
    state.counters["ratio"] = floor > 0 ? own / floor : 0;
}

} // namespace

BENCHMARK(BM_LeagueMonitorPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    if (!bench::RunOffscreen(argc, argv)) return 1;
    bench::PrintRatios("page", "read and draw plainly", "page");
    bench::PrintRatios("page", "plain reading", "page");
    bench::PrintRatios("reading", "plain reading", "page");
    return 0;
}
