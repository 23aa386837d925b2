/*
 * Reads the shooters of one series from the database and shows them as a one-line-per-shooter
 * report. SerieListRows turns each record into finished texts, so the report only copies strings
 * into labels. The constructor builds the bands from the column table and hooks a callback that
 * fills the row band for each item. Print ties this together: query, report, preview, then the
 * waiting messages.
 */
#include "results/unit_PrintSerieList.h"

#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/EventLoop.h"
#include "platform/print/unitform_QXPreview.h"
#include "platform/rtl/DateTime.h"

namespace {


// The columns: left edge and width in report pixels. The lane, codes,
// classes and shot counts are short; what is left goes to the club (name -
// place, up to some 35 characters) and the shooter's name (up to 30), which
// are the texts a reader must see whole. A caption may be wider than its
// column when the column beside it has none (the shot counts).
struct Column {
    const char* name;
    const char* caption;
    int left;
    int width;
};
// The order is binding: the row callback fills the labels by position, so its list of texts must
// follow this table entry by entry. An empty caption means that no heading label is made. The last
// column ends at 526 + 192 = 718.
constexpr Column kColumns[] = {
    {"qrlBaan", "Baan", 0, 32},           {"qrlDiscipline", "Discipline", 36, 62},
    {"qrlLicentie", "Licentie", 102, 58}, {"qrlVereniging", "Vereniging", 164, 216},
    {"qrlKlPers", "Persoonlijk", 388, 40}, {"qrlPers", "", 430, 26},
    {"qrlKlKorps", "Korps", 462, 32},      {"qrlKorps", "", 496, 26},
    {"qrlNaam", "Naam", 526, 192},
};

// A null field and a field of blanks both give an empty text, so callers can test with isEmpty
// alone.
QString Text(TQuery& q, const char* field)
{
    const TField& f = q.FieldByName(QString::fromLatin1(field));
    return f.IsNull() ? QString() : f.AsString().trimmed();
}

} // namespace

std::vector<TSerieListRow> SerieListRows(const QString& serieNr)
{
    TQuery q;
    q.SetDatabase(dmBasis->Database1);
    // the club table is joined on the left: a shooter whose club row is
    // missing keeps his lane on the list
    q.SetSQL(QStringList{"SELECT sd.LicNr, sd.Discipline, sd.BaanNr, sd.RugNr, sd.SchotPers, sd.SchotKorps,",
                         "  sd.KlPers, sd.KlKorps, sn.AchterNaam, sn.Naam, sn.VerCode, v.VerNaam, v.VerPlaats",
                         "FROM SDisciplines sd JOIN SNaw sn ON (sn.LicNr = sd.LicNr)",
                         "  LEFT OUTER JOIN VER2 v ON (v.VerCode = sn.VerCode)",
                         "WHERE sd.SerieNr = :SerieNr ORDER BY sd.BaanNr, sd.LicNr"});
    // The parameter is bound as a number when the text is one: " 7 " is bound as 7. Anything else,
    // such as "A1", is bound as text just as it was passed, without trimming.
    bool number = false;
    const int serie = serieNr.trimmed().toInt(&number);
    if (number)
        q.ParamByName(QStringLiteral("SerieNr")).SetAsInteger(serie);
    else
        q.ParamByName(QStringLiteral("SerieNr")).SetAsString(serieNr);
    q.Open();
    std::vector<TSerieListRow> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        TSerieListRow r;
        r.baan = Text(q, "BaanNr");
        r.klPers = Text(q, "KlPers");
        r.klKorps = Text(q, "KlKorps");
        // The class code NB leaves the shot count blank, separately for the personal and the team
        // class, even when the record holds a count.
        r.pers = r.klPers == QLatin1String("NB") ? QString() : Text(q, "SchotPers");
        r.korps = r.klKorps == QLatin1String("NB") ? QString() : Text(q, "SchotKorps");
        r.licentie = Text(q, "LicNr");
        r.discipline = Text(q, "Discipline");
        // The comma is always written, also when one of the two names is empty.
        r.naam = Text(q, "AchterNaam") + QStringLiteral(", ") + Text(q, "Naam");
        const QString club = Text(q, "VerNaam"), place = Text(q, "VerPlaats");
        // The dash is left out only when both texts are empty; with just a name or just a place it
        // stays.
        r.vereniging = club.isEmpty() && place.isEmpty() ? QString() : club + QStringLiteral(" - ") + place;
        rows.push_back(r);
    }
    q.Close();
    return rows;
}

// Gives the numbers as texts in the order of the query. Records without a series number appear as
// one empty entry, since Text turns null into an empty string.
QStringList SerieNumbers()
{
    TQuery q;
    q.SetDatabase(dmBasis->Database1);
    q.SetSQL(QStringLiteral("SELECT DISTINCT sd.SerieNr FROM SDisciplines sd ORDER BY sd.SerieNr"));
    q.Open();
    QStringList numbers;
    for (q.First(); !q.Eof(); q.Next())
        numbers << Text(q, "SerieNr");
    q.Close();
    return numbers;
}

TqrSerieList::TqrSerieList(std::vector<TSerieListRow> rows, const QString& serieNr, const QString& matchTitle,
                           const QString& now)
    : fRows(std::move(rows))
{
    fReport.SetTitle(QStringLiteral("Overzichtslijst serie ") + serieNr);
    fReport.SetOrientation(QPageLayout::Portrait);
    fReport.SetFont(Arial(13));
    // The width between the margins; the centred titles, the line under the captions and the
    // footer all use it.
    const int width = fReport.PageWidth() - fReport.Margins().left() - fReport.Margins().right();

    TReportBand& header = *fReport.AddBand(TReportBand::Type::PageHeader, QStringLiteral("PageHeaderBand1"), 62);
    header.Add<TReportLabel>(QStringLiteral("qrlTitle"), QRect(0, 0, width, 28), matchTitle, Arial(21))
        ->SetAlignment(TReportAlignment::Center);
    header.Add<TReportLabel>(QStringLiteral("qrlSerie"), QRect(0, 32, width, 26), QStringLiteral("Serie ") + serieNr,
                             Arial(19))
        ->SetAlignment(TReportAlignment::Center);

    TReportBand& captions = *fReport.AddBand(TReportBand::Type::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 26);
    // Captions get 40 pixels more than their column, so that a long one can run on over a
    // neighbour without a caption: Persoonlijk has a column of 40 but a label of 80.
    for (const Column& c : kColumns)
        if (*c.caption)
            captions.Add<TReportLabel>(QStringLiteral("cap") + QString::fromLatin1(c.name),
                                       QRect(c.left, 4, c.width + 40, 18), QString::fromLatin1(c.caption),
                                       Arial(13, true));
    captions.Add<TReportShape>(QStringLiteral("QRShape1"), QRect(0, 23, width, 1), TReportShape::Kind::HorizontalLine);

    TReportController& detail = fReport.Detail();
    // Taken from fRows, not from the parameter, which was emptied by the move above. An empty
    // series gives a report with its headings and no rows.
    detail.SetItemCount(int(fRows.size()));
    TReportBand& row = *detail.AddDetailBand(QStringLiteral("sdRow"), 18);
    std::vector<TReportLabel*> labels;
    for (const Column& c : kColumns) {
        auto* label = row.Add<TReportLabel>(QString::fromLatin1(c.name), QRect(c.left, 1, c.width, 16), QString(),
                                            Arial(13));
        // A text too long for its column is cut rather than printed over the next one.
        label->SetCutOff(true);
        labels.push_back(label);
    }
    // The callback keeps this and reads fRows each time an item is printed, so the object must
    // stay at its address while the report is in use; MakeReport therefore hands it out in a
    // unique_ptr. The labels are captured by value because the local list ends with the
    // constructor.
    detail.BeforeItem = [this, labels](int item) {
        const TSerieListRow& r = fRows[size_t(item)];
        const QString texts[] = {r.baan, r.discipline, r.licentie, r.vereniging, r.klPers,
                                 r.pers, r.klKorps,    r.korps,    r.naam};
        for (size_t n = 0; n < labels.size(); ++n)
            labels[n]->SetCaption(texts[n]);
    };

    AddPageFooter(fReport, QStringLiteral("PageFooterBand1"), width, now);
}

std::unique_ptr<TqrSerieList> TPrintSerieList::MakeReport(const QString& SerieNr)
{
    // Without an open match the list is still made, with an empty title line.
    const TWedstrijd* match = TWedstrijd::Current();
    return std::make_unique<TqrSerieList>(SerieListRows(SerieNr), SerieNr, match ? match->Titel() : QString(),
                                          rtl::FormatDateTime(QStringLiteral("d-m-yyyy  hh:nn"), rtl::Now()));
}

void TPrintSerieList::Print(const QString& SerieNr)
{
    // The report stays alive until this function returns, thus through the whole preview and the
    // message handling after it.
    std::unique_ptr<TqrSerieList> report = MakeReport(SerieNr);
    PreviewReport(report->Report());
    ProcessMessages();
}
