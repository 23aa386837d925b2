#pragma once
// The ranking of result rows. TZQTotalen runs one query over the totals table
// of a competition kind (TDisciplineVorm 0..4), joined with the shooters
// (SNaw) and the clubs (VER2), optionally narrowed to one discipline and one
// class, lets the database sort it, and offers the current row as
// ready-to-print texts. The results printout, the exports and the results
// show read their rows through it:
//
//   totalen.RunQuery(kind, discipline, klasse);
//   for (totalen.First(); !totalen.Eof(); totalen.Next()) {
//       totalen.ReadRow(kind);
//       ... use the texts ...
//   }
//
// Personal rows include the final (table Finale) when the match's
// TDBOptions::IncludingFinal is on. With TDBOptions::ISSFSort on, places 1..8
// of a personal list keep the order of the query, and places 9 and lower are
// read again ordered by qualification total and then last name.
//
// Number texts use the process-wide decimal separator ("," once a match
// object exists).

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TField;
class TQuery;

class TZQTotalen {
public:
    static constexpr int MaxSerie = 18;
    static constexpr int MaxMember = 4;
    static constexpr int MaxFinalShot = 10;
    // Places 1..IssfFixedPlaces keep the order of the query under ISSF ranking.
    static constexpr int IssfFixedPlaces = 8;

    TZQTotalen();
    ~TZQTotalen();
    TZQTotalen(const TZQTotalen&) = delete;
    TZQTotalen& operator=(const TZQTotalen&) = delete;

    // Copies every row text, HasFinal, HasDecimals, SerieCount and the final
    // texts; the query and the ISSF state stay.
    void Assign(const TZQTotalen& source);
    // Empties every row text; HasFinal false.
    void Clear();

    // Builds and opens the query of the kind; an empty discipline or class
    // means all. An error while opening shows "Error in RunQuery tijdens
    // Printen" and leaves the query closed. Empties the ISSF list; a personal
    // query (kind 0) arms the ISSF re-run.
    void RunQuery(int Kind, const QString& Discipline, const QString& Klasse);
    // The personal ranking of places 9 and lower: the shooters of the
    // discipline and class that are not in the ISSF list, by qualification
    // total and then last name.
    void RunIssfQuery(const QString& Discipline, const QString& Klasse);

    // Moving over the rows; without an open query Eof is true and
    // RecordCount 0. Under ISSF ranking First sets the place counter to 1 and
    // Next records the licence of places 1..8 before it moves on.
    void First();
    void Next();
    void Last();
    bool Eof() const;
    int RecordCount() const;

    // Copies the current row into the texts (Kind: the kind of the last
    // RunQuery). An error shows "Fout in Reading Query ZQTotalen"; the texts
    // read so far stay.
    void ReadRow(int Kind);

    // ------------------------------------------------------------ row texts
    QString Discipline() const { return fDiscipline; }
    QString Klasse() const { return fKlasse; }
    // As stored: right-aligned in 8; empty for teams.
    QString LicNr() const { return fLicNr; }
    QString VoorNaam() const { return fVoorNaam; }
    QString AchterNaam() const { return fAchterNaam; }
    QString Adres() const { return fAdres; }
    QString PostCode() const { return fPostCode; }
    QString Plaats() const { return fPlaats; }
    QString VerCode() const { return fVerCode; }
    QString VerNaam() const { return fVerNaam; }
    QString VerPlaats() const { return fVerPlaats; }
    QString KorpsNr() const { return fKorpsNr; }
    QString Totaal() const { return fTotaal; }
    // Personal with a final: the total including the final; championship:
    // the second total.
    QString Totaal2() const { return fTotaal2; }

    // Series texts 1..18 (readable and writable by the printouts).
    QString Serie(int Index) const;
    void SetSerie(int Index, const QString& Value);
    int SerieCount() const { return fSerieCount; }
    bool HasDecimals() const { return fHasDecimals; }
    // Team members 1..4 (the fourth is never filled).
    QString MemberName(int Index) const;
    QString MemberTotal(int Index) const;

    bool HasFinal() const { return fHasFinal; }
    // Final shots 1..10, in rings with one decimal.
    QString FinalShot(int Index) const;
    QString FinalSum() const { return fFinalSum; }

    // AchterNaam + ", " + VoorNaam.
    QString Naam() const;
    // VerCode without surrounding blanks + " " + VerNaam + " - " + VerPlaats.
    QString Vereniging() const;

    // ------------------------------------------------------------ ISSF state
    int IssfPlace() const { return fIssfPlace; }
    // The licences (as stored) of places 1..8 read so far.
    const QStringList& IssfList() const { return fIssfList; }
    bool IssfRerun() const { return fIssfRerun; }

    // The query (nullptr before the first RunQuery).
    const TQuery* Query() const { return fQuery.get(); }

private:
    TQuery& EnsureQuery();
    bool QueryOpen() const;
    void OpenQuery(const QStringList& Sql, const QString& Discipline, const QString& Klasse,
                   const QStringList& Licences);
    // The fields of the opened query, by the column numbers of the
    // implementation; a column missing from the query is looked up by name
    // (and refused) as before.
    void FindColumns();
    bool HasColumn(int column) const;
    const TField& Column(int column) const;
    QString ColumnText(int column) const;
    double ColumnNumber(int column, double ifNull) const;
    // The fields of `count` numbered columns, the last first.
    std::vector<const TField*> ColumnsDown(int first, int count) const;
    void ReadPersonal();
    void ReadTeam();
    void ReadFixedLanes();
    void ReadChampionship();
    void ReadIntervalPrize();
    void ReadNames();
    void ReadClub();
    // Fills the series texts from sub-totals in shooting order (last first).
    void SetSeries(const std::vector<double>& subTotalsLastFirst);
    void ClearSeries();
    void ClearMembers();
    void ClearAddress();
    void ClearFinal();

    std::unique_ptr<TQuery> fQuery;
    // Field index by column number in the opened query; -1: not in it.
    std::vector<int> fColumn;

    QString fDiscipline;
    QString fKlasse;
    QString fLicNr;
    QString fVoorNaam;
    QString fAchterNaam;
    QString fAdres;
    QString fPostCode;
    QString fPlaats;
    QString fVerCode;
    QString fVerNaam;
    QString fVerPlaats;
    QString fKorpsNr;
    QString fTotaal;
    QString fTotaal2;
    std::array<QString, MaxSerie> fSerie;
    int fSerieCount = 0;
    bool fHasDecimals = false;
    std::array<QString, MaxMember> fMemberName;
    std::array<QString, MaxMember> fMemberTotal;
    bool fHasFinal = false;
    std::array<QString, MaxFinalShot> fFinalShot;
    QString fFinalSum;

    int fIssfPlace = 0;
    QStringList fIssfList;
    bool fIssfRerun = false;
};
