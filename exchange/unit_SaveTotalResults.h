#pragma once
// The results export: the ranked results of the open match written to files,
// block by block (kind x discipline x class) in the order of a results
// configuration, each row through the element descriptions of
// TSaveResultsOptions. Text and CSV files, or HTML pages with an index script
// (Items.js), a style sheet (results.css) and the page files shipped in
// Redist/Html beside the program.
//
// The rows are those of the printed results list: the same ranking walk,
// places (prize holders, interval winners, blanks of the federation's
// ranking) and tie-break series of core/ranking.
//
// Output is split into files by kind, discipline and class as chosen; a file
// written earlier in the same run is continued, so splitting by discipline
// alone keeps every kind's rows. Text, CSV and HTML are Windows-1252 with CR LF.

#include "core/model/unit_Uitslagen.h"
#include "core/ranking/unit_RankingRules.h"
#include "exchange/unit_FileFormat.h"
#include "exchange/unit_SaveResultsOptions.h"
#include "platform/rtl/TextWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class TWedstrijd;
class TZQTotalen;
class TKlassenItem;
class TKlassenList;

enum class TResultsFileType { Text, Csv, Html, Excel };

// The kind's code in file names: "PERS", "KORPS", "VB", "KVX", "IP".
QString KindFileCode(int kind);
// A text for HTML: & < > and both quotes as entities.
QString HtmlEscaped(const QString& text);
// A text for a single-quoted script string: \ and ' escaped, line breaks
// and the other control characters as codes (\r, \n, \u001f), so the
// string stays on its line.
QString ScriptEscaped(const QString& text);
// The A1 name of a cell, row and column counted from 1: (1, 28) is "AB1".
QString CellName(int row, int column);

class TResultsWorkbook;

class TSaveTotalResults : public TFileFormat {
public:
    TSaveTotalResults();
    ~TSaveTotalResults() override;

    // The element descriptions; every export reads them from SaveResults.ini first.
    TSaveResultsOptions& SaveResultsOptions() { return fOptions; }
    // The results order that is exported.
    TUitslagen& Uitslagen() { return *fUitslagen; }

    TResultsFileType FileType() const { return fFileType; }
    void SetFileType(TResultsFileType value) { fFileType = value; }
    QString OutPutDir() const { return fOutPutDir; }
    void SetOutPutDir(const QString& value) { fOutPutDir = value; }
    // Lines written at the top of every file (HTML: as they stand, markup included).
    QStringList TopText() const { return fTopText; }
    void SetTopText(const QStringList& value) { fTopText = value; }

    bool NewPageByDisciplineVorm() const { return fByKind; }
    void SetNewPageByDisciplineVorm(bool value) { fByKind = value; }
    bool NewPageByDiscipline() const { return fByDiscipline; }
    void SetNewPageByDiscipline(bool value) { fByDiscipline = value; }
    bool NewPageByKlasse() const { return fByClass; }
    void SetNewPageByKlasse(bool value) { fByClass = value; }
    // HTML: keep the page of each discipline, of each discipline x kind.
    bool BuildDisciplineFiles() const { return fBuildDisciplineFiles; }
    void SetBuildDisciplineFiles(bool value) { fBuildDisciplineFiles = value; }
    bool BuildVormenFiles() const { return fBuildVormenFiles; }
    void SetBuildVormenFiles(bool value) { fBuildVormenFiles = value; }

    // The folder whose files an HTML export copies beside its pages
    // (Redist/Html in the program's folder unless set).
    QString RedistFolder() const;
    void SetRedistFolder(const QString& value) { fRedistFolder = value; }

    // The block and row being written.
    int DisciplineVorm() const { return fKind; }
    QString Discipline() const { return fDiscipline; }
    QString Klasse() const { return fKlasse; }
    int ResultPos() const { return fResultPos; }

    // TFileFormat: fileName is the export folder.
    QString Name() const override { return QStringLiteral("Uitslagen"); }
    TFormatDirection Direction() const override { return TFormatDirection::Export; }
    QString NameFilter() const override;
    void Run(const QString& fileName, TFormatProgress& progress) override;

    // Exports the order of Uitslagen() of the current match into OutPutDir.
    // A discipline or class of the order the match lacks, or a file that
    // cannot be written, ends the run with a Dutch reason; files finished
    // before it stay.
    void ExportResults(TFormatProgress& progress);
    // The files the last run wrote (a file continued in the run once).
    const QStringList& WrittenFiles() const { return fWritten; }

private:
    struct TOutFile {
        QList<QByteArray> pieces; // HTML: the bytes before `text`
        TTextWriter text;
        bool hadRows = false;
    };
    enum class TCellStyle { Plain, Winner, Title };
    // A block of an HTML site: from its discipline heading to its table's end.
    struct TBlockText {
        bool hasRows = false;
        int rows = 0;
        QByteArray bytes;
    };

    void PrepareIntervalPrize();
    // The blocks of the order: per kind and discipline its classes, or one
    // for the interval prize per discipline.
    int BlockCount() const;
    void ExportFiles(TFormatProgress& progress);
    void ExportHtml(TFormatProgress& progress);
    void CopyRedist();

    QString FileNameOfBlock() const;
    QString PathOf(const QString& name) const;
    void BeginFile(const QString& name);
    void Written(const QString& path);
    void EndFile();
    // HTML: ends the file and writes its index line; a page without rows is
    // removed, and so is one that is not kept (its line then names no page).
    void EndIndexedFile(const QString& title, const QString& parent, bool branch, bool keepPage);
    void WriteHeader(TTextWriter& w);

    void WriteBlock(TFormatProgress& progress);
    // The block's heading, table head and rows (a ranking walk just opened).
    void WriteRows(TRankedWalk& rows);
    const TBlockText& HtmlBlockText();
    void WriteKindHeading();
    void WriteDisciplineHeading();
    void WriteTableHead();
    void WriteRow();
    void WriteSeries(bool team, bool tied, TCellStyle style);
    void WriteMembers(TCellStyle style);
    void WriteFinalRow(TCellStyle style);

    void BeginRow();
    void Cell(int element, const QString& value, TCellStyle style, bool escape = true);
    void EndRow();
    void Line(const QString& text = QString());
    // The workbook: a text in a column (from 1) of the current row.
    void SheetText(int column, const QString& text, TSaveAlign align = TSaveAlign::Left);
    void SheetRows(int rows);

    const TKlassenList& DisciplineOf(const QString& code) const;
    // The class of the discipline; nullptr for the championship's one common
    // class. A class the discipline lacks raises the class lookup's error.
    const TKlassenItem* KlasseOf(const TKlassenList& lijst, const QString& klasse) const;
    QString KlasseNaam(const TKlassenList& lijst, const QString& klasse) const;
    QString KindTitle(int kind) const;
    void SetSeriesCount(const QString& discipline, const QString& klasse);
    // The series columns of a row: HTML the block's series count; text, CSV
    // and the workbook every series a row can hold, so none is lost.
    int SeriesColumns() const;

    TSaveResultsOptions fOptions;
    std::unique_ptr<TUitslagen> fUitslagen;
    TResultsFileType fFileType = TResultsFileType::Text;
    QString fOutPutDir;
    QStringList fTopText;
    bool fByKind = true;
    bool fByDiscipline = false;
    bool fByClass = false;
    bool fBuildDisciplineFiles = true;
    bool fBuildVormenFiles = true;
    QString fRedistFolder;

    // State of the run.
    const TWedstrijd* fMatch = nullptr;
    std::unique_ptr<TZQTotalen> fTotalen;
    std::unique_ptr<TZQTotalen> fPrevTotalen;
    int fKind = 0;
    QString fDiscipline = QStringLiteral("LGS");
    QString fKlasse = QStringLiteral("H");
    int fResultPos = 0;
    int fLastKind = 0;
    QString fLastDiscipline, fLastKlasse;
    bool fFirstPage = true;
    bool fPageHeaderPrinted = false;
    int fSeriesCount = 6;
    int fPrizeHolders = 0;
    bool fSecondSum = false;
    bool fSuppressBlock = false;
    int fStep = 0;
    TPlaceWalk fPlaces;
    TTieBreakWalk fTieBreak;
    std::map<QString, TOutFile> fFiles; // written in this run, by name
    QString fCurrent;                   // the open file's name; empty when none
    TOutFile* fOpen = nullptr;          // the open file (std::map keeps it in place)
    std::map<QString, TBlockText> fBlockTexts; // HTML: by kind, discipline and class
    QString fRow;                       // the row being built
    TTextWriter fIndex;                 // Items.js
    std::unique_ptr<TResultsWorkbook> fWorkbook;
    int fColumn = 0;                    // the workbook: the row's next column (from 1)
    QStringList fWritten;
};
