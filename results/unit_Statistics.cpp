/*
 * Runs one COUNT query per competition kind, discipline and class of a results order and turns the
 * counts into bar charts. BuildStatistics drives the work: the mode picks the counter,
 * CountResults or CountEntered, and both end in Count, which queries the database of dmBasis, so
 * dmBasis must exist before a call. A chart is made only when its first bar is due, so none comes
 * out without bars. The open match supplies just the full names and may be absent.
 */
#include "results/unit_Statistics.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"

#include <algorithm>

namespace {

// The SQL has to name its result column Aantal and contain :Discipline and :Klasse, plus :Yes
// exactly when bindTrue is set. A query that gives no row counts as 0.
int Count(const QString& sql, const QString& discipline, const QString& klasse, bool bindTrue = false)
{
    TQuery q;
    q.SetDatabase(dmBasis->Database1);
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("Discipline")).SetAsString(discipline);
    q.ParamByName(QStringLiteral("Klasse")).SetAsString(klasse);
    // the stored flags are booleans, bound as such
    if (bindTrue)
        q.ParamByName(QStringLiteral("Yes")).SetAsBoolean(true);
    q.Open();
    const int count = q.Active() && !q.Eof() ? int(q.FieldByName(QStringLiteral("Aantal")).AsInteger()) : 0;
    q.Close();
    return count;
}

} // namespace

int CountResults(int Kind, const QString& Discipline, const QString& Klasse)
{
    // Kind is the index here, in the same order as the cases of CountEntered. The table name is
    // put into the text because an SQL parameter can stand for a value but not for a table.
    static const char* const tables[] = {"TotPers", "TotKorps", "TotVB", "TotKvX"};
    if (Kind < 0 || Kind > 3)
        return 0;
    return Count(QStringLiteral("SELECT COUNT(*) As Aantal FROM %1 WHERE Discipline = :Discipline and "
                                "Klasse = :Klasse")
                     .arg(QString::fromLatin1(tables[Kind])),
                 Discipline, Klasse);
}

int CountEntered(int Kind, const QString& Discipline, const QString& Klasse)
{
    const QString head = QStringLiteral("SELECT COUNT(*) As Aantal FROM SDisciplines WHERE Discipline = :Discipline and ");
    switch (Kind) {
    case 0: return Count(head + QStringLiteral("KlPers = :Klasse and Persoonlijk = :Yes"), Discipline, Klasse, true);
    case 1: return Count(head + QStringLiteral("KlKorps = :Klasse"), Discipline, Klasse);
    case 2:
        // Kind 2 has two fields that mark taking part, and a nonzero value in either is enough, so
        // no :Yes is bound.
        return Count(head + QStringLiteral("KlVB = :Klasse and ((VBPers <> 0) or (VBExtra <> 0))"), Discipline,
                     Klasse);
    case 3: return Count(head + QStringLiteral("KlKvX = :Klasse and KvX = :Yes"), Discipline, Klasse, true);
    default: return 0;
    }
}

QString ToIdentifier(const QString& text)
{
    // Accented letters, blanks and punctuation drop out, so "A-1" and "A 1" both become "A1", and
    // a text of nothing but such characters becomes empty.
    QString result;
    for (const QChar c : text)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_')
            result += c;
    return result;
}

std::vector<TStatisticsChart> BuildStatistics(const TUitslagen& results, int mode)
{
    const TVolgordeList& order = results.Volgorde();
    const TWedstrijd* match = TWedstrijd::Current();
    std::vector<TStatisticsChart> charts;
    for (const QString& kindName : order.Vormen()) {
        const int kind = StringToDisciplineVorm(kindName);
        for (int d = 0; d < order.DisciplineCount(); ++d) {
            const QString code = order.GetDiscipline(d);
            // Stays null without an open match or with a code the match does not know; the codes
            // then stand in for the names. Only this lookup uses upper case, the queries get the
            // code as the order has it.
            const TKlassenList* discipline = nullptr;
            if (match && match->Klassen().IndexOfCode(code.toUpper()) >= 0)
                discipline = match->Klassen().DisciplineByCode(code.toUpper());
            // a page per exact kind and discipline
            auto chart = std::find_if(charts.begin(), charts.end(), [&](const TStatisticsChart& c) {
                return c.kind == kind && c.discipline == code;
            });
            for (int k = 0; k < order.KlassenCount(d); ++k) {
                const QString klasse = order.GetKlasse(d, k);
                const int count = mode == 0 ? CountResults(kind, code, klasse) : CountEntered(kind, code, klasse);
                // Counts of 5, 1 and 0 give a single bar, for the 5.
                if (count <= 1)
                    continue;
                if (chart == charts.end()) {
                    TStatisticsChart c;
                    c.kind = kind;
                    c.discipline = code;
                    c.key = ToIdentifier(code + kindName);
                    c.caption = kindName + QStringLiteral(" ") + (discipline ? discipline->Naam() : code);
                    c.title = c.caption + (mode == 0 ? QStringLiteral(" aantal resultaten verwerkt")
                                                     : QStringLiteral(" aantal ingevoerd"));
                    charts.push_back(c);
                    // push_back may move the vector's storage and invalidate the iterator, so it
                    // is taken again; the remaining classes then add to this same chart.
                    chart = charts.end() - 1;
                }
                QString name = klasse;
                if (discipline && discipline->IndexOfKlasse(klasse) >= 0)
                    name = discipline->KlasseByCode(klasse)->Naam();
                chart->bars.push_back({name + QStringLiteral("\n") + QString::number(count), count});
            }
        }
    }
    return charts;
}
