#pragma once
// The import of another data folder: shooters (SNaw with SDisciplines),
// year results (JRES2) and clubs (VER2) of an older version's folder, or of
// a data folder of this system, merged into the open match. Each source row
// is read into a reader (TZQ2Naw, TZQ2JRes, TZQ2Ver); the merge mode decides
// per record whether the import overwrites (O) or only fills empty fields (F):
//
//   always: O;  newer: O when the source's change date is later than the
//   stored one, else F;  fill: F.  A record not stored yet is always O.
//
// A stored record is loaded first in every mode, so that a field the import
// does not write keeps its stored value. The whole import is one
// transaction: a failure or a cancel leaves the match as it was. When a
// selected source table is missing, nothing is imported and the message
// names the missing tables.

#include "exchange/unit_FileFormat.h"
#include "exchange/unit_ZQImport.h"
#include "exchange/unitdm_ZQImport.h"

#include <QHash>
#include <QString>

#include <array>

// One source shooter: the person row and one of his discipline rows.
class TZQ2Naw {
public:
    // person part (the licence and club code without leading blanks)
    QString Licentie;
    QHash<QString, QString> Texts;   // AchterNaam, Naam, ..., by field name
    rtl::TDateTime GebDatum = 0;
    rtl::TDateTime InvDatumNaw = 0;
    // discipline part
    QString Discipline;
    QHash<QString, QString> KlasseTexts;   // KlPers, KlKorps, KlVB, KlKvX
    QHash<QString, int> Numbers;
    QHash<QString, bool> Flags;            // IntervalPrijs false when the table has none
    rtl::TDateTime InvDatum = 0;

    void ReadNaw(const TSourceTable& table, int row);
    // Every discipline field empty, so another shooter's never stays.
    void ClearDiscipline();
    void ReadDiscipline(const TSourceTable& table, int row);

    // Writes the person part: every field (overwrite) or only the empty ones.
    void WriteNaw(TNaw& target, bool overwrite) const;
    // Writes the discipline fields: every one, or only the empty ones.
    void WriteDiscipline(TNaw& target, bool overwrite) const;
};

// One source year-results row, the years 1994 to 2025.
class TZQ2JRes {
public:
    static constexpr int kFirstYear = 1994;
    static constexpr int kLastYear = 2025;
    struct TZQ2JaarItem {
        double Score = -10;   // below 0: none
        int Schoten = 0;
    };
    QString Licentie;   // in its stored form
    QString Refusal;    // why the licence is refused; empty when it is taken
    QString Discipline;
    QString Naam;
    rtl::TDateTime InvDatum = 0;
    std::array<TZQ2JaarItem, kLastYear - kFirstYear + 1> Jaren;

    void Read(const TSourceTable& table, int row);
    TZQ2JaarItem& Jaar(int year) { return Jaren[size_t(year - kFirstYear)]; }
    const TZQ2JaarItem& Jaar(int year) const { return Jaren[size_t(year - kFirstYear)]; }
};

// One source club row.
class TZQ2Ver {
public:
    QString VerCode;   // in its stored form
    QHash<QString, QString> Texts;
    rtl::TDateTime InvDatum = 0;

    void Read(const TSourceTable& table, int row);
    void Write(TVer& target, bool overwrite) const;
};

// Whether a record is overwritten (true) or only its empty fields filled.
bool ConvertOverwrites(TConvertMode mode, bool stored, rtl::TDateTime sourceDate, rtl::TDateTime storedDate);

class TZQv2Import : public TFileFormat {
public:
    explicit TZQv2Import(TZQImport& import);
    QString Name() const override { return QStringLiteral("Zequorix v2.x"); }
    TFormatDirection Direction() const override { return TFormatDirection::Import; }
    QString NameFilter() const override { return QString(); }   // a folder, not a file
    // fileName: the source folder.
    void Run(const QString& fileName, TFormatProgress& progress) override;

    // The source tables a selection needs, in the order they are checked.
    QStringList NeededTables() const;
    int ShootersImported() const { return fShooters; }
    int YearResultsImported() const { return fYearResults; }
    int ClubsImported() const { return fClubs; }
    // Source rows whose licence was refused (empty, or too long for the key).
    int Refused() const { return fRefused.Count(); }
    const TCutValues& Cuts() const { return fCuts; }
    // What the end of a run tells: the refused rows and the cut values, the
    // first few named; empty when there were none.
    QString EndText() const;

private:
    void ImportShooters(const TSourceTable& naw, const TSourceTable& disciplines, TFormatProgress& progress);
    void ImportShooter(const TZQ2Naw& source);
    void ImportYearResults(const TSourceTable& jres, TFormatProgress& progress);
    void ImportClubs(const TSourceTable& ver, TFormatProgress& progress);
    void Step(TFormatProgress& progress);
    void Refuse(const TSourceTable& table, int row, const QString& refusal);

    TZQImport& fImport;
    int fDone = 0;
    int fShooters = 0;
    int fYearResults = 0;
    int fClubs = 0;
    TNamedCount fRefused;
    TCutValues fCuts;
};
