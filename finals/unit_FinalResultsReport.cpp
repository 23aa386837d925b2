/*
 * Lays out and fills the printed result list of a final. The constructor builds the bands once
 * from a single column table, so headings and values share their positions, and labels are later
 * found again by names made from the table's field names. Fill stores the rows and titles and then
 * prepares the report, which asks BeforeItem to put each row's texts into the one detail band.
 */
#include "finals/unit_FinalResultsReport.h"

namespace {
// field is the tail of the label names: "Lane" gives qrlHeadingLane in the heading and
// qrlShooterLane in the detail band. left and width hold for both.
struct Column {
    const char* field;
    const char* heading;
    int left;
    int width;
    TReportAlignment align;
};
// report pixels on A4 landscape (1123 wide, 38 margin each side)
const Column kColumns[] = {
    {"Nr", "Nr.", 0, 28, TReportAlignment::Right},
    {"Name", "schutter", 36, 220, TReportAlignment::Left},
    {"Lane", "baan", 260, 28, TReportAlignment::Right},
    {"License", "licentie", 294, 64, TReportAlignment::Right},
    {"Shot1", "1", 364, 38, TReportAlignment::Right},
    {"Shot2", "2", 404, 38, TReportAlignment::Right},
    {"Shot3", "3", 444, 38, TReportAlignment::Right},
    {"Shot4", "4", 484, 38, TReportAlignment::Right},
    {"Shot5", "5", 524, 38, TReportAlignment::Right},
    {"Shot6", "6", 564, 38, TReportAlignment::Right},
    {"Shot7", "7", 604, 38, TReportAlignment::Right},
    {"Shot8", "8", 644, 38, TReportAlignment::Right},
    {"Shot9", "9", 684, 38, TReportAlignment::Right},
    {"Shot10", "10", 724, 38, TReportAlignment::Right},
    {"Equal1", "barrage", 770, 38, TReportAlignment::Right},
    {"Equal2", "", 810, 38, TReportAlignment::Right},
    {"FinalTotal", "finale", 856, 54, TReportAlignment::Right},
    {"PreTotal", "kwalificatie", 916, 76, TReportAlignment::Right},
    {"Total", "totaal", 996, 50, TReportAlignment::Right},
};
// Room for two lines: the result texts run from 4 to 22 and the club name from 22 to 38.
constexpr int kRowHeight = 40;
} // namespace

TqrFinalResults::TqrFinalResults() {
    fReport.SetTitle(QStringLiteral("Finale uitslag"));
    fReport.SetOrientation(QPageLayout::Landscape);
    TReportFont title;
    title.pixels = 20;
    title.bold = true;
    TReportFont sub;
    sub.pixels = 16;
    TReportFont heading;
    heading.bold = true;
    TReportFont body;
    body.pixels = 14;
    TReportFont small;
    small.pixels = 11;
    TReportBand* header = fReport.AddBand(TReportBand::Type::PageHeader, QStringLiteral("PageHeaderBand"), 64);
    header->Add<TReportLabel>(QStringLiteral("qrlMatchTitle"), QRect(0, 0, 1000, 26), QString(), title);
    header->Add<TReportLabel>(QStringLiteral("qrlFinalTitle"), QRect(0, 30, 1000, 22), QString(), sub);
    TReportBand* columns = fReport.AddBand(TReportBand::Type::ColumnHeader, QStringLiteral("ColumnHeaderBand"), 24);
    for (const Column& c : kColumns) {
        auto* label = columns->Add<TReportLabel>(QStringLiteral("qrlHeading") + QLatin1String(c.field),
                                                 QRect(c.left, 2, c.width, 18), QString::fromUtf8(c.heading), heading);
        label->SetAlignment(c.align);
        // "barrage" heads both tie-break columns
        if (QLatin1String(c.field) == QLatin1String("Equal1")) {
            // Covers both columns with the gap between them: from 770 to 810 + 38 = 848 is 78.
            label->SetWidth(78);
            label->SetAlignment(TReportAlignment::Center);
        }
    }
    // The full printable width: 1123 less two margins of 38 is 1047.
    columns->Add<TReportShape>(QStringLiteral("qrsHeadingLine"), QRect(0, 22, 1047, 1), TReportShape::Kind::HorizontalLine);

    TReportBand* detail = fReport.Detail().AddDetailBand(QStringLiteral("DetailBand"), kRowHeight);
    for (const Column& c : kColumns) {
        // BeforeItem uses what Find returns without testing it, so a field it sets must have a
        // label made here or just below.
        auto* label = detail->Add<TReportLabel>(QStringLiteral("qrlShooter") + QLatin1String(c.field),
                                                QRect(c.left, 4, c.width, 18), QString(), body);
        label->SetAlignment(c.align);
        label->SetCutOff(true);
    }
    detail->Add<TReportLabel>(QStringLiteral("qrlShooterClubName"), QRect(36, 22, 320, 16), QString(), small)->SetCutOff(true);
    // Always eight items, whatever the list holds; the places beyond its end print as blank rows.
    fReport.Detail().SetItemCount(8);
    // The handler keeps a pointer to this object and reads fList when an item is produced, so the
    // object must stay where it is as long as its report is used.
    fReport.Detail().BeforeItem = [this, detail](int item) {
        // A place beyond the list takes a default row, whose texts overwrite those the shared
        // labels still hold from the item before.
        const TFinalResultRow row = item < int(fList.Rows.size()) ? fList.Rows[size_t(item)] : TFinalResultRow();
        auto set = [detail](const char* field, const QString& text) {
            static_cast<TReportLabel*>(detail->Find(QStringLiteral("qrlShooter") + QLatin1String(field)))->SetCaption(text);
        };
        set("Nr", row.Nr);
        set("Name", row.Name);
        set("ClubName", row.ClubName);
        set("Lane", row.Lane);
        set("License", row.License);
        // Shots may hold fewer than ten entries: with seven, Shot8 to Shot10 are blanked.
        for (int j = 1; j <= 10; ++j)
            set(QStringLiteral("Shot%1").arg(j).toLatin1().constData(), j <= row.Shots.size() ? row.Shots[j - 1] : QString());
        set("Equal1", row.Equal1);
        set("Equal2", row.Equal2);
        set("FinalTotal", row.FinalTotal);
        set("PreTotal", row.PreTotal);
        set("Total", row.Total);
    };
}

void TqrFinalResults::Fill(const QString& matchTitle, const QString& finalTitle, const TFinalResultList& list) {
    // The rows must be in place before Prepare below, because BeforeItem takes them from fList and
    // not from the argument.
    fList = list;
    TReportBand* header = fReport.Band(TReportBand::Type::PageHeader);
    static_cast<TReportLabel*>(header->Find(QStringLiteral("qrlMatchTitle")))->SetCaption(matchTitle);
    static_cast<TReportLabel*>(header->Find(QStringLiteral("qrlFinalTitle")))->SetCaption(finalTitle);
    // Only the heading is switched; the tie-break texts of the rows are set whatever ShowBarrage
    // says.
    fReport.Band(TReportBand::Type::ColumnHeader)->Find(QStringLiteral("qrlHeadingEqual1"))->SetEnabled(list.ShowBarrage);
    fReport.Prepare();
}
