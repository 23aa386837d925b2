/*
 * Makes the overview of all teams by discipline and class and shows it in the preview.
 * TeamListSections walks the disciplines and classes in the order set for the results and queries
 * the members of each; a pair without members is left out. The report nests two controllers: the
 * outer one prints a heading per section and tells the inner one how many members follow, and the
 * inner one prints a club line whenever the team changes. That change is found by comparing
 * neighbouring rows, so the sort order of the query is part of the layout.
 */
#include "results/unit_PrintTeamList.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unit_BaseSchutter.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/EventLoop.h"
#include "platform/print/unitform_QXPreview.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/NumberText.h"

namespace {


// The full names of a discipline and class; the code when the match lacks it.
QString SectionHeading(const TWedstrijd* match, const QString& discipline, const QString& klasse)
{
    // Both names start as the codes, so each step of the lookup that fails leaves a usable
    // heading: an unknown class in a known discipline gives the discipline's name with the class
    // code.
    QString disciplineName = discipline;
    QString klasseName = klasse;
    if (match) {
        const TKlassen& klassen = match->Klassen();
        // The discipline is looked up in capitals, the class just as it was passed. Each index is
        // checked before the entry itself is fetched and dereferenced.
        const int index = klassen.IndexOfCode(discipline.toUpper());
        if (index >= 0) {
            const TKlassenList* list = klassen.DisciplineByCode(discipline.toUpper());
            disciplineName = list->Naam();
            if (list->IndexOfKlasse(klasse) >= 0)
                klasseName = list->KlasseByCode(klasse)->Naam();
        }
    }
    return disciplineName + QStringLiteral("  ") + klasseName;
}

} // namespace

std::vector<TTeamListRow> TeamListRows(const QString& discipline, const QString& klasse)
{
    TQuery q;
    q.SetDatabase(dmBasis->Database1);
    // The left join keeps members without a card total, while the plain join drops entries without
    // a shooter record. Sorting by club and team number keeps a team's rows together, which the
    // report needs to print one club line per team; within a team the highest total comes first,
    // and equal totals go by licence.
    q.SetSQL(QStringList{
        "SELECT   sd.Discipline As Discipline,   sd.KlKorps As KlKorps,   sn.VerCode As ClubCode,",
        "  sd.KorpsNr As KorpsNr,   sd.LicNr As License,   ks.Totaal As ShooterTotal,",
        "  sn.AchterNaam As LastName,   sn.Naam As FirstName",
        "FROM   SDisciplines sd",
        "  LEFT OUTER JOIN KSC2 ks ON (ks.LicNr = sd.LicNr and ks.Discipline = sd.Discipline)",
        "  JOIN SNaw sn ON (sn.LicNr = sd.LicNr)",
        "WHERE   sd.Discipline = :Discipline and sd.KlKorps = :Klasse",
        "GROUP BY sd.Discipline, sd.KlKorps, sn.VerCode, sd.KorpsNr, sd.LicNr, ks.Totaal, sn.AchterNaam, sn.Naam",
        // a member without a team card comes after those with one
        "ORDER BY sd.Discipline, sd.KlKorps, sn.VerCode, sd.KorpsNr, ks.Totaal IS NULL, ks.Totaal DESC, sd.LicNr"});
    q.ParamByName(QStringLiteral("Discipline")).SetAsString(discipline);
    q.ParamByName(QStringLiteral("Klasse")).SetAsString(klasse);
    q.Open();
    std::vector<TTeamListRow> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        TTeamListRow row;
        row.discipline = q.FieldByName(QStringLiteral("Discipline")).AsString();
        row.klKorps = q.FieldByName(QStringLiteral("KlKorps")).AsString();
        row.clubCode = q.FieldByName(QStringLiteral("ClubCode")).AsString();
        row.korpsNr = int(q.FieldByName(QStringLiteral("KorpsNr")).AsInteger());
        row.license = q.FieldByName(QStringLiteral("License")).AsString();
        const TField& total = q.FieldByName(QStringLiteral("ShooterTotal"));
        // A missing total stays an empty QVariant instead of becoming 0, so that the list can tell
        // no score from a score of zero.
        row.total = total.IsNull() ? QVariant() : QVariant(total.AsFloat());
        row.lastName = q.FieldByName(QStringLiteral("LastName")).AsString();
        row.firstName = q.FieldByName(QStringLiteral("FirstName")).AsString();
        rows.push_back(row);
    }
    q.Close();
    return rows;
}

QString TeamListTotalText(const QVariant& total)
{
    // Null and negative totals print as nothing, but 0 does print as 0. Other values are shown
    // without decimals: 281.6 becomes 282.
    if (!total.isValid() || total.isNull() || total.toDouble() < 0)
        return QString();
    return rtl::Format(QStringLiteral("%1.0f"), total.toDouble());
}

QString TeamListClubLine(const QString& clubCode, const QString& clubName, const QString& clubPlace, int korpsNr)
{
    // Only the code is trimmed. Code 12, team 2 gives "12  name - place  Nr. 2"; the dash stays
    // when name and place are empty.
    return clubCode.trimmed() + QStringLiteral("  ") + clubName + QStringLiteral(" - ") + clubPlace +
           QStringLiteral("  Nr. ") + QString::number(korpsNr);
}

QString TeamListShooterName(const QString& lastName, const QString& firstName)
{
    return lastName + QStringLiteral(", ") + firstName;
}

std::vector<TTeamListSection> TeamListSections(const TUitslagen& results)
{
    const TVolgordeList& order = results.Volgorde();
    const TWedstrijd* match = TWedstrijd::Current();
    std::vector<TTeamListSection> sections;
    // One query is run for each pair of discipline and class. A pair that stands twice in the
    // order gives two sections.
    for (int d = 0; d < order.DisciplineCount(); ++d)
        for (int k = 0; k < order.KlassenCount(d); ++k) {
            TTeamListSection section;
            section.rows = TeamListRows(order.GetDiscipline(d), order.GetKlasse(d, k));
            // Skipped before the heading is made, so no heading is printed without members under
            // it.
            if (section.rows.empty())
                continue;
            section.heading = SectionHeading(match, order.GetDiscipline(d), order.GetKlasse(d, k));
            sections.push_back(std::move(section));
        }
    return sections;
}

TqrTeamList::TqrTeamList(std::vector<TTeamListSection> sections, const QString& matchTitle, const QString& now)
    : fSections(std::move(sections))
{
    fReport.SetTitle(QStringLiteral("Korps overzichtslijst"));
    fReport.SetOrientation(QPageLayout::Portrait);
    fReport.SetFont(Arial(13));
    const int width = fReport.PageWidth() - fReport.Margins().left() - fReport.Margins().right();
    // For the licence and the score these are right edges, as both are right-aligned. At a width
    // of 700 the name runs from 24 to 470, the licence from 480 to 580 and the score from 620 to
    // 700; the captions and the member rows use the same edges.
    const int nameLeft = 24, licenseRight = width - 120, totalRight = width;

    TReportBand& header = *fReport.AddBand(TReportBand::Type::PageHeader, QStringLiteral("PageHeader"), 64);
    header.Add<TReportShape>(QStringLiteral("QRShape1"), QRect(0, 0, width, 2), TReportShape::Kind::HorizontalLine);
    header.Add<TReportLabel>(QStringLiteral("qrlHeader"), QRect(0, 8, width, 26),
                             QStringLiteral("Team overzicht : ") + matchTitle, Arial(19))
        ->SetAlignment(TReportAlignment::Center);
    header.Add<TReportLabel>(QStringLiteral("qrlCaptionName"), QRect(nameLeft, 42, 300, 18), QStringLiteral("naam"),
                             Arial(13));
    header.Add<TReportLabel>(QStringLiteral("qrlCaptionLicense"), QRect(licenseRight - 100, 42, 100, 18),
                             QStringLiteral("licentie"), Arial(13))
        ->SetAlignment(TReportAlignment::Right);
    header.Add<TReportLabel>(QStringLiteral("qrlCaptionTotal"), QRect(totalRight - 80, 42, 80, 18),
                             QStringLiteral("score"), Arial(13))
        ->SetAlignment(TReportAlignment::Right);

    AddPageFooter(fReport, QStringLiteral("PageFooter"), width, now);

    // one item per section: its heading, then its members
    TReportController& controller = fReport.Detail();
    controller.SetItemCount(int(fSections.size()));
    TReportBand& headingBand = *controller.AddDetailBand(QStringLiteral("sbDisciplineHeader"), 30);
    auto* heading = headingBand.Add<TReportLabel>(QStringLiteral("qrlDiscipline"), QRect(0, 10, width, 18), QString(),
                                                  Arial(13, true));
    TReportController& members = *controller.AddSubDetail(QStringLiteral("sbSubController"));
    // Must run before the members of the section are printed: it sets the section that the inner
    // callback reads and the number of members to go through. Both callbacks keep this, so the
    // object may not move while its report is in use.
    controller.BeforeItem = [this, heading, &members](int item) {
        fSection = item;
        heading->SetCaption(fSections[size_t(item)].heading);
        members.SetItemCount(int(fSections[size_t(item)].rows.size()));
    };

    // The club line and the member line are two bands of the same item. The club band is switched
    // off for members who follow in the same team, so the item then prints only the member.
    TReportBand& club = *members.AddDetailBand(QStringLiteral("sbClub"), kClubHeight);
    auto* clubName = club.Add<TReportLabel>(QStringLiteral("qrlClubName"), QRect(0, 4, width, 18), QString(),
                                            Arial(13, true));
    TReportBand& shooter = *members.AddDetailBand(QStringLiteral("sbShooter"), kShooterHeight);
    auto* name = shooter.Add<TReportLabel>(QStringLiteral("qrlShooterName"),
                                           QRect(nameLeft, 0, licenseRight - 110 - nameLeft, kShooterHeight),
                                           QString(), Arial(13));
    name->SetCutOff(true);
    auto* license = shooter.Add<TReportLabel>(QStringLiteral("qrlShooterLicense"),
                                              QRect(licenseRight - 100, 0, 100, kShooterHeight), QString(), Arial(13));
    license->SetAlignment(TReportAlignment::Right);
    auto* total = shooter.Add<TReportLabel>(QStringLiteral("qrlShooterTotal"),
                                            QRect(totalRight - 80, 0, 80, kShooterHeight), QString(), Arial(13));
    total->SetAlignment(TReportAlignment::Right);

    members.BeforeItem = [this, &club, clubName, name, license, total](int item) {
        fRow = item;
        const auto& rows = fSections[size_t(fSection)].rows;
        const TTeamListRow& row = rows[size_t(item)];
        // The first member of a section opens a team in any case, which also keeps the comparison
        // from reading before the start of the list. The team number is compared as well as the
        // club, because one club can have several teams in a class.
        const bool newTeam = item == 0 || rows[size_t(item - 1)].clubCode != row.clubCode ||
                             rows[size_t(item - 1)].korpsNr != row.korpsNr;
        club.SetEnabled(newTeam);
        // The club is looked up only where its line is printed, once per team in a section.
        if (newTeam) {
            QString clubTitle, place;
            dmBasis->FindClub(row.clubCode, clubTitle, place);
            clubName->SetCaption(TeamListClubLine(row.clubCode, clubTitle, place, row.korpsNr));
        }
        name->SetCaption(TeamListShooterName(row.lastName, row.firstName));
        license->SetCaption(row.license.trimmed());
        total->SetCaption(TeamListTotalText(row.total));
    };
    // A club line keeps at least four members' room beneath it on its page,
    // and a discipline heading keeps its first team (club line and those
    // members) with it: neither is left alone at the foot of a page.
    auto keepWithFirstTeam = [this](int above) {
        // The test on the top margin prevents a further page break when the page has only just
        // begun; a sheet with less room than asked for would otherwise be left empty.
        if (fReport.SpaceLeft() < above + kTeamRoom && fReport.CurrentY() > fReport.Margins().top())
            fReport.NewPage();
    };
    // The heading adds its own height to the room asked for, because the club line and members
    // come below it. The club band passes 0, as kTeamRoom already includes its line.
    headingBand.BeforePrint = [keepWithFirstTeam](TReportBand& band, bool&) { keepWithFirstTeam(band.Height()); };
    club.BeforePrint = [keepWithFirstTeam](TReportBand&, bool&) { keepWithFirstTeam(0); };
}

int TPrintTeamList::TeamKindEntries(const TUitslagen& Uitslagen)
{
    // The name to search for comes from the enum value dvKorps, and capitals make no difference in
    // the comparison. The result is a count, not a yes or no, as Print shows the list once per
    // entry.
    QString team;
    DisciplineVormToIdent(dvKorps, team);
    int count = 0;
    for (const QString& vorm : Uitslagen.Volgorde().Vormen())
        if (vorm.compare(team, Qt::CaseInsensitive) == 0)
            ++count;
    return count;
}

std::unique_ptr<TqrTeamList> TPrintTeamList::MakeReport(const TUitslagen& Uitslagen)
{
    const TWedstrijd* match = TWedstrijd::Current();
    // Date and time are fixed here, once per report, so every page carries the same moment.
    return std::make_unique<TqrTeamList>(TeamListSections(Uitslagen), match ? match->Titel() : QString(),
                                         rtl::FormatDateTime(QStringLiteral("d-m-yyyy  hh:nn"), rtl::Now()));
}

void TPrintTeamList::Print(const TUitslagen& Uitslagen)
{
    try {
        const int entries = TeamKindEntries(Uitslagen);
        // choosing the list must not look like nothing happened
        if (entries == 0)
            MessageDlg(QStringLiteral("Informatie"),
                       QStringLiteral("In de volgorde van de uitslagen (Uitslagen - Bewerken volgorde...) staat geen "
                                      "korpsuitslag; er is geen overzichtslijst af "
                                      "te drukken."),
                       MsgIcon::Information);
        // Shows one preview after another, one per team entry; with 2 entries the list comes up
        // twice. Each round builds a new report and reads the database again. With no entries the
        // loop is passed over after the message.
        for (int n = entries; n > 0; --n) {
            std::unique_ptr<TqrTeamList> report = MakeReport(Uitslagen);
            PreviewReport(report->Report());
            ProcessMessages();
        }
    } catch (...) {
        // Errors from the queries, the report or the preview end here in a message; the caller
        // gets no exception and no result to test.
        MessageDlg(QStringLiteral("Fout"), QStringLiteral("Fout tijdens printen overzicht"), MsgIcon::Error);
    }
}
