#pragma once
// The CSV import of shooters: a reader that holds the lines of a CSV file
// and the value of every column in the current row (TZQCSVImport), the map
// of each column to a shooter field (TZQCSVFieldMap), and the import run
// that merges the rows into the shooters of one discipline
// (TZQCSVShooterImport).
//
// Splitting. Separators split a line outside a quoted part only. A quoted
// part opens with a double quote at the start of a field (so names such as
// 's-Hertogenbosch or D'Hondt stay whole) and ends with the next single
// double quote; a doubled quote inside stands for one. The quotes stay in the
// field text, as the dialog shows it; the one enclosing pair is stripped when
// the value is written to the shooter.

#include "exchange/unit_FileFormat.h"
#include "exchange/unit_ZQImport.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The field types a column can be mapped to.
enum TCSVFieldType : int {
    cftGeen = 0,
    cftLicentie,
    cftAchterNaam,
    cftNaam,
    cftAdres,
    cftPostCode,
    cftPlaats,
    cftTelefoon,
    cftGeboorteDatum,
    cftRekeningnummer,
    cftOpmerking,
    cftInternetSite,
    cftEMail,
    cftVerenigingscode,
    cftGeslacht,
    cftCount
};

// The captions of the field types, in the order of their numbers ("Geen" first).
const QStringList& CSVFieldTypeCaptions();

// The fields of one line.
QStringList SplitCSVLine(const QString& line, QChar separator);
// A field as written to the shooter: one enclosing pair of double quotes
// removed (the doubled quotes inside were made single by the split).
QString UnquoteCSVValue(const QString& field);
// Writes a column's value to the shooter field of its type; "Geen" and
// "Licentie" write nothing. The value is taken as it stands (unquoted by the
// caller); an empty one clears the field. False when the value is no date for
// "Geboorte datum": nothing is written then, the stored date stays.
bool ApplyCSVField(TNaw& naw, int fieldType, const QString& value);
// A date with an optional time, in the current date format ("30-04-1983") or
// as year-month-day ("1983-04-30"); 0 when unreadable.
rtl::TDateTime CSVDateTime(const QString& text);
// A shooter field's name as the mapping dialog shows it ("BankRekNr" is
// "Rekeningnummer"); a field no column maps to keeps its name.
QString CSVFieldCaption(const QString& field);

class TZQCSVFieldMap {
public:
    QString Value;
    int FieldType = cftGeen;
};

class TZQCSVImport {
public:
    TZQCSVImport() = default;
    TZQCSVImport(TZQCSVImport&&) = default;
    TZQCSVImport& operator=(TZQCSVImport&&) = default;
    virtual ~TZQCSVImport() = default;

    QString FileName;
    QChar Separator = QLatin1Char(';');
    // 1 when the first line holds column titles.
    int StartRow = 0;
    QStringList Lines;
    QStringList Fields;
    std::vector<std::unique_ptr<TZQCSVFieldMap>> FieldMaps;
    int LastRow = -1;
    int CurrentRow = 0;
    bool Loaded = false;

    // Reads the file (UTF-8 when it is valid UTF-8, else Windows-1252; CR
    // removed), prepares the maps and goes to the first data row. A file
    // that cannot be read raises an Exception with a Dutch message.
    virtual void Open();
    // One map per field of the first line of the file.
    virtual void Prepare();
    void First();
    void Last();
    void Next();
    void Prior();
    bool IsBeforeFirst() const;
    bool IsPastEnd() const;
    int DataRowCount() const;
    // Index of the first column mapped to the licence; -1 when none is.
    int LicenceColumn() const;

protected:
    void ReadRow();
};

// The import run: every data row of an opened reader into the shooters of
// one discipline, in one transaction. A row whose licence is empty, or longer
// than 8 characters without its leading zeros, is skipped and counted. A row
// whose licence is stored already (in any discipline) counts as updated, else
// as new. A birth date that cannot be read is not written and is named at the
// end. A row whose club code is in the club table gives the shooter the club's
// name and place, district and region, as the shooter editor does.
class TZQCSVShooterImport : public TFileFormat {
public:
    // The skipped rows whose line numbers the end of a run names.
    static constexpr int kSkippedNamed = 10;

    TZQCSVShooterImport(TZQCSVImport& reader, const QString& discipline, TZQImport& import);
    QString Name() const override { return QStringLiteral("CSV formaat"); }
    TFormatDirection Direction() const override { return TFormatDirection::Import; }
    QString NameFilter() const override;
    // fileName: the file to read when the reader has none loaded yet.
    void Run(const QString& fileName, TFormatProgress& progress) override;

    int Read() const { return fRead; }
    int New() const { return fNew; }
    int Updated() const { return fUpdated; }
    int Imported() const { return fNew + fUpdated; }
    int Skipped() const { return fSkippedLines.Count(); }
    int UnreadDates() const { return fUnreadDates.Count(); }
    const TCutValues& Cuts() const { return fCuts; }
    // The message of the end of a run: the rows read, stored as new, updated
    // and skipped, the lines of the first skipped rows, the first known
    // licences whose name changed, the dates not read and the values cut to
    // their field.
    QString EndText() const;

private:
    void ImportRow(int licenceColumn);
    // The club's texts for a code the club table knows; others stay as they are.
    void TakeClub(TNaw& naw);

    TZQCSVImport& fReader;
    QString fDiscipline;
    TZQImport& fImport;
    int fRead = 0;
    int fNew = 0;
    int fUpdated = 0;
    TNamedCount fSkippedLines{kSkippedNamed};   // line numbers from 1, a header line counted
    TNamedCount fRenamed;
    TNamedCount fUnreadDates;   // "regel 8 (1983-04-30)"
    TCutValues fCuts;
};
