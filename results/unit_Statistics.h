#pragma once
// The counts behind the statistics charts: per competition kind, discipline
// and class of a results order, how many shooters have processed results
// (mode 0) or are entered (mode 1). One chart per kind and discipline, with
// one bar per class counting more than one.

#include <QString>
#include <vector>

class TUitslagen;

// Rows of the kind's totals table in the discipline and class; kind 4 (and
// any other) counts 0.
int CountResults(int Kind, const QString& Discipline, const QString& Klasse);
// Discipline entries in the class of the kind that take part in it; kind 4
// (and any other) counts 0.
int CountEntered(int Kind, const QString& Discipline, const QString& Klasse);

// The text reduced to the characters 0-9, A-Z, a-z and "_".
QString ToIdentifier(const QString& text);

struct TStatisticsBar {
    QString label; // the class's full name, a line break, the count
    int count = 0;
};

struct TStatisticsChart {
    int kind = 0;
    QString discipline; // the code as the order gives it
    QString key;        // ToIdentifier(code + kind name): names the page and the chart
    QString caption;    // kind name, the discipline's full name
    QString title;      // caption and what is counted
    std::vector<TStatisticsBar> bars;
};

// The charts of the order, each kind and discipline once (a key that two of
// them reduce to alike still gives two charts).
std::vector<TStatisticsChart> BuildStatistics(const TUitslagen& results, int mode);
