#pragma once
// The exports of what the shooter list and the club list show: the shooters
// of the list as a label table (EtiketNaw.db), as the older one-table layout
// (NAW2) or as the shooter tables of today (SNaw, SDisciplines), and any list
// as a CSV file of the fields the user chose.
//
// The table formats write Paradox tables into the chosen folder, as the
// previous version and a label program read them: "EtiketNaw.db", "NAW2.db"
// or "SNaw.db" with "SDisciplines.db", each with its primary index (".PX").
// Files of those names already there are replaced. The rows are first
// stored in a working folder through the record classes, then written as
// Paradox tables, then saved into the folder one safe save each: a failure
// or a cancel before that leaves every file in the folder as it was. The
// open match's own data folder is refused.

#include "exchange/unit_ExportFields.h"
#include "exchange/unit_FileFormat.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <memory>

class TDataSet;
class TDatabase;
class TTable;

// One row of the label table.
class TEtiketNAW {
public:
    QString Licentie, Discipline, Naam, AchterNaam, Adres, PostCode, Plaats, TelNr;
    rtl::TDateTime GebDatum = 0;
    QString BankRekNr, VerCode, VerNaam, INetSite, EMail;

    // Empties every field but Licentie and Discipline (no birth date).
    void Clear();
    // Defines EtiketNaw (14 fields, "PrimaryIndex" on Licentie;Discipline)
    // on the table and creates it, replacing one of that name.
    static void CreateTable(TTable& table);
    // Appends the row to the open table.
    void AppendTo(TTable& table) const;
};

// The tables of the table formats, made in a working folder.
class TdmZQExport {
public:
    explicit TdmZQExport(const QString& folder);
    ~TdmZQExport();
    TdmZQExport(const TdmZQExport&) = delete;
    TdmZQExport& operator=(const TdmZQExport&) = delete;

    // Opens the folder's data file (created when missing).
    TDatabase& DataFolder();

    TTable& tblNAW();          // NAW2
    TTable& tblSNaw();         // SNaw
    TTable& tblSDisciplines(); // SDisciplines
    TTable& TEtiketNaw();      // EtiketNaw

private:
    QString fFolder;
    std::unique_ptr<TDatabase> fData;
    std::unique_ptr<TTable> fNaw, fSNaw, fSDisciplines, fEtiketNaw;
};

enum class TScreenTableFormat { EtiketNaw, ZQv1x, ZQv2x };

// A table format over the shooters of a list (QNAW2 or a query like it:
// LicNr and Discipline per row). Run's fileName is the target folder; each
// row with a licence and a discipline is loaded from the match's shooter
// tables and written. The Paradox tables have the fields, types and sizes
// of the stored layouts (TNaw_v1, TNaw, TEtiketNAW): a text is a Paradox
// text of its size, an integer a long, a date a date, a date-time a time
// stamp, a Boolean a logical.
class TScreenTableExport : public TFileFormat {
public:
    TScreenTableExport(TDataSet& shooters, TScreenTableFormat format);
    QString Name() const override;
    TFormatDirection Direction() const override { return TFormatDirection::Export; }
    QString NameFilter() const override { return {}; }
    void Run(const QString& folder, TFormatProgress& progress) override;
    // The shooters written by the last run.
    int Written() const { return fWritten; }

private:
    TDataSet& fShooters;
    TScreenTableFormat fFormat;
    int fWritten = 0;
};

// The CSV export of a list: the chosen fields of every row, trimmed, joined
// by the separator, a title line of their labels first when asked. A value
// holding the separator, a quote or a line break is quoted ("" for a quote);
// every other value is written as it stands. Run's fileName is the file.
class TScreenCsvExport : public TFileFormat {
public:
    TScreenCsvExport(TDataSet& list, const TExportFieldChoice& choice);
    QString Name() const override { return QStringLiteral("CSV formaat ..."); }
    TFormatDirection Direction() const override { return TFormatDirection::Export; }
    QString NameFilter() const override { return QStringLiteral("CSV bestanden (*.csv)"); }
    void Run(const QString& fileName, TFormatProgress& progress) override;
    int Written() const { return fWritten; }

private:
    TDataSet& fList;
    TExportFieldChoice fChoice;
    int fWritten = 0;
};

// Throws an Exception with a Dutch reason when the folder is the open
// match's data folder.
void RefuseMatchDataFolder(const QString& folder);

// The files the exports write.
inline const QString kScreenCsvFile = QStringLiteral("schermexport.csv");
inline const QString kClubsCsvFile = QStringLiteral("verenigingen schermexport.csv");
