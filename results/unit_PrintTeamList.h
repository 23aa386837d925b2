#pragma once
// The team overview list: per discipline and class of the results order the
// team members by club and team, each with the total of their team card. A
// band report shown in the preview.

#include "platform/print/Report.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TUitslagen;

// One member of a team as the list shows it.
struct TTeamListRow {
    QString discipline;
    QString klKorps;
    QString clubCode;   // as stored (key form)
    int korpsNr = 0;
    QString license;    // as stored (key form)
    QVariant total;     // the team card's total; null without a card
    QString lastName;
    QString firstName;
};

// The members entered in the team class of a discipline, by club, team
// number, total (highest first, no card last) and licence.
std::vector<TTeamListRow> TeamListRows(const QString& discipline, const QString& klasse);

// The texts of the list.
QString TeamListTotalText(const QVariant& total); // "%1.0f"; empty when missing or negative
QString TeamListClubLine(const QString& clubCode, const QString& clubName, const QString& clubPlace, int korpsNr);
QString TeamListShooterName(const QString& lastName, const QString& firstName);

// One section of the list: a discipline and class with its members.
struct TTeamListSection {
    QString heading; // discipline name, two blanks, class name
    std::vector<TTeamListRow> rows;
};

// The sections of the results order that have members, in its order.
std::vector<TTeamListSection> TeamListSections(const TUitslagen& results);

// The report over those sections. A club line starts every change of club
// or team number; a club line with fewer than four member lines' room left
// above the footer goes to the next page, and so does a discipline heading
// without that room for its first team beneath it.
class TqrTeamList {
public:
    TqrTeamList(std::vector<TTeamListSection> sections, const QString& matchTitle, const QString& now);
    TReport& Report() { return fReport; }

    static constexpr int kShooterHeight = 17;
    static constexpr int kClubHeight = 22;
    // What a team needs on the page where its club line prints.
    static constexpr int kTeamRoom = kClubHeight + 4 * kShooterHeight;

private:
    std::vector<TTeamListSection> fSections;
    TReport fReport;
    int fSection = 0;
    int fRow = 0;
};

class TPrintTeamList {
public:
    // The list in the preview once for every entry of the order's kinds that
    // names the team kind; any error shows "Fout tijdens printen overzicht".
    void Print(const TUitslagen& Uitslagen);
    // The report for the order (for the preview, the printer or a test).
    static std::unique_ptr<TqrTeamList> MakeReport(const TUitslagen& Uitslagen);
    // How many times Print shows the list for this order.
    static int TeamKindEntries(const TUitslagen& Uitslagen);
};
