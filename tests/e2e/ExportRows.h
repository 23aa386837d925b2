#pragma once
// Reading back the ranked rows of the results exports, and the scoring
// engine's own ranking to hold them against: a shooter by name, a team by
// its club and number.
#include "core/model/unit_Klassen.h"
#include "core/ranking/unit_RankingRules.h"
#include "core/scoring/unit_ZQTotalen.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

// The scoring engine's ranking of a block; a team as "club (number)".
inline QStringList EngineRanking(int kind, const QString& discipline, const QString& klasse, bool teamInBrackets) {
    TZQTotalen row, next;
    TRankedWalk walk(row, next);
    QStringList labels;
    if (!walk.Open(kind, discipline, klasse)) return labels;
    while (walk.Next()) {
        if (kind != dvKorps)
            labels << row.Naam();
        else if (teamInBrackets)
            labels << row.Vereniging() + " (" + row.KorpsNr().trimmed() + ")";
        else
            labels << row.Vereniging() + " " + row.KorpsNr().trimmed();
    }
    return labels;
}

// The blocks of a CSV export: after each heading line (";text" alone) the
// rows that start with a place; a team's member rows start empty.
inline QList<QStringList> CsvBlocks(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QStringList> blocks;
    bool open = false;
    for (const QString& line : QString::fromLatin1(f.readAll()).split("\r\n")) {
        const QStringList cells = line.split(';');
        if (cells.size() == 2 && cells[0].isEmpty()) {
            open = false;
        } else if (cells.size() > 2 && !cells[0].trimmed().isEmpty()) {
            if (!open) blocks << QStringList();
            open = true;
            blocks.last() << cells[1];
        }
    }
    return blocks;
}

// The labels beside the place cells of an HTML page of one class.
inline QStringList HtmlRows(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    static const QRegularExpression placed(
        R"re(<td[^>]*class="p[rn]?"[^>]*>([^<]*)</td>\s*<td[^>]*>([^<]*)</td>)re");
    QStringList labels;
    for (auto m = placed.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();) {
        const QRegularExpressionMatch row = m.next();
        if (!row.captured(1).trimmed().isEmpty()) labels << row.captured(2);   // a team's members have no place
    }
    return labels;
}
