#include "exchange/unit_SaveTotalResults.h"

#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_QXalgemeen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/scoring/unit_Schutter.h"
#include "core/scoring/unit_ZQTotalen.h"
#include "exchange/unit_CsvCell.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Paths.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SafeSave.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

const QString kCrLfLine = QStringLiteral("\r\n");

bool IsTeam(int kind) { return kind == dvKorps; }

// The series elements of a row: Serie1..Serie6 (TeamSerie1..TeamSerie6).
constexpr int kSeriesColumns = 6;

QString Padded(QString text, int width, TSaveAlign align)
{
    PadBlanks(text, width, align != TSaveAlign::Left);
    return text;
}

QString RightAligned(const QString& text, int width) { return Padded(text, width, TSaveAlign::Right); }

// A place in its text cell is never cut, as a cut place reads as another
// one ("* 11" cut to three is "* 1"): wider than the cell it loses the blank
// behind the prize mark when that makes it fit, or is written whole and its
// row grows.
QString PlaceCell(QString place, int width, TSaveAlign align)
{
    if (place.length() > width && place.startsWith(QLatin1String("* ")) && place.length() - 1 <= width)
        place.remove(1, 1);
    return place.length() > width ? place : Padded(place, width, align);
}

// A team's name in its text cell: the club text gives way, so the team
// number after it stays whole and two teams of one club never read alike.
QString TeamNameCell(const QString& club, const QString& number, int width)
{
    if (number.isEmpty())
        return club;
    const QString tail = QLatin1Char(' ') + number;
    if (club.length() + tail.length() <= width)
        return club + tail;
    return club.left(std::max(0, int(width - tail.length()))) + tail;
}

} // namespace

QString KindFileCode(int kind)
{
    switch (kind) {
    case dvPersoonlijk: return QStringLiteral("PERS");
    case dvKorps: return QStringLiteral("KORPS");
    case dvVasteBanen: return QStringLiteral("VB");
    case dvKampioenschap: return QStringLiteral("KVX");
    case dvIntervalPrijs: return QStringLiteral("IP");
    default: return QString();
    }
}

namespace {

// Appends the text with & < > and both quotes as entities; a text without
// them (most cells) is appended as it stands.
void AppendHtmlEscaped(QString& out, const QString& text)
{
    const QChar* const begin = text.constData();
    const QChar* const end = begin + text.size();
    const QChar* plain = begin; // the start of the run not yet appended
    for (const QChar* p = begin; p < end; ++p) {
        QLatin1StringView entity;
        switch (p->unicode()) {
        case u'&': entity = QLatin1StringView("&amp;"); break;
        case u'<': entity = QLatin1StringView("&lt;"); break;
        case u'>': entity = QLatin1StringView("&gt;"); break;
        case u'"': entity = QLatin1StringView("&quot;"); break;
        case u'\'': entity = QLatin1StringView("&#39;"); break;
        default: continue;
        }
        out.append(plain, p - plain);
        out += entity;
        plain = p + 1;
    }
    out.append(plain, end - plain);
}

} // namespace

QString HtmlEscaped(const QString& text)
{
    QString out;
    AppendHtmlEscaped(out, text);
    return out;
}

QString ScriptEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += QLatin1StringView("\\\\"); break;
        case u'\'': out += QLatin1StringView("\\'"); break;
        case u'\r': out += QLatin1StringView("\\r"); break;
        case u'\n': out += QLatin1StringView("\\n"); break;
        default:
            // any other control character, and the two line ends a script
            // string cannot hold either, as a code
            if (c.unicode() < 32 || c.unicode() == 127 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out;
}

QString CellName(int row, int column)
{
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// The workbook of a run: a sheet per output file (a file continued in the
// run continues its sheet at its next row) and three alignments. The library
// writes it into a temporary folder; only a whole workbook is then put in
// place, in one safe save, so a failure leaves the old one as it was.
class TResultsWorkbook {
public:
    explicit TResultsWorkbook(const QString& fileName) : fFileName(fileName)
    {
        if (!fTemporary.isValid())
            throw Exception(QStringLiteral("Het bestand '%1' kan niet worden gemaakt: %2.")
                                .arg(QDir::toNativeSeparators(fileName), fTemporary.errorString()));
        // Rows are written once and in order on every sheet, so the library
        // may stream each row out as the next begins, with its texts in the
        // cells: no table of every text and no cell kept in memory, which
        // was more than half of the time of a large match's workbook.
        const QByteArray folder = QFile::encodeName(fTemporary.path());
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(folder.constData());
        fBook = workbook_new_opt(QFile::encodeName(TemporaryName()).constData(), &options);
        if (!fBook)
            throw Exception(QStringLiteral("Het bestand '%1' kan niet worden gemaakt: %2.")
                                .arg(QDir::toNativeSeparators(fileName), FileErrorReason(errno)));
        for (auto [align, value] : {std::pair{TSaveAlign::Left, LXW_ALIGN_LEFT}, {TSaveAlign::Right, LXW_ALIGN_RIGHT},
                                    {TSaveAlign::Center, LXW_ALIGN_CENTER}}) {
            lxw_format* format = workbook_add_format(fBook);
            format_set_align(format, uint8_t(value));
            fFormats[int(align)] = format;
        }
        // the workbook opens on an empty first sheet, as the old exports did
        workbook_add_worksheet(fBook, "Blad1");
    }
    ~TResultsWorkbook()
    {
        // a run that did not end writes no workbook
        if (fBook)
            lxw_workbook_free(fBook);
    }
    TResultsWorkbook(const TResultsWorkbook&) = delete;
    TResultsWorkbook& operator=(const TResultsWorkbook&) = delete;

    // Makes the sheet of an output file current; true when it is new. A
    // name the format refuses gets the library's default name.
    bool UseSheet(const QString& name)
    {
        auto it = fSheets.find(name);
        if (it != fSheets.end()) {
            fCurrent = &it->second;
            return false;
        }
        const QByteArray utf8 = name.toUtf8();
        const bool valid = workbook_validate_sheet_name(fBook, utf8.constData()) == LXW_NO_ERROR;
        TSheet sheet{workbook_add_worksheet(fBook, valid ? utf8.constData() : nullptr), 1, name};
        if (!sheet.sheet)
            throw Exception(QStringLiteral("Het werkblad '%1' kan niet gemaakt worden").arg(name));
        fCurrent = &fSheets.emplace(name, sheet).first->second;
        return true;
    }
    int& Row() { return fCurrent->row; }
    void Write(int column, const QString& text, TSaveAlign align, bool number)
    {
        if (text.isEmpty())
            return;
        lxw_format* format = fFormats[int(align)];
        const lxw_row_t row = lxw_row_t(fCurrent->row - 1);
        const lxw_col_t col = lxw_col_t(column - 1);
        if (number) {
            QString t = text.trimmed();
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            bool ok = false;
            const double value = t.toDouble(&ok);
            if (ok) {
                Check(worksheet_write_number(fCurrent->sheet, row, col, value, format), column);
                return;
            }
        }
        Check(worksheet_write_string(fCurrent->sheet, row, col, text.toUtf8().constData(), format), column);
    }
    // Writes the workbook and puts it in place; the file written is named
    // with the reason when it fails.
    void Close()
    {
        lxw_workbook* book = fBook;
        fBook = nullptr;
        errno = 0;
        const lxw_error error = workbook_close(book);
        const int reason = errno;
        if (error != LXW_NO_ERROR)
            throw Exception(QStringLiteral("Het bestand '%1' kan niet worden geschreven: %2.")
                                .arg(QDir::toNativeSeparators(fFileName),
                                     reason ? FileErrorReason(reason) : QString::fromUtf8(lxw_strerror(error))));
        QFile written(TemporaryName());
        if (!written.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Het bestand '%1' kan niet worden geschreven: %2.")
                                .arg(QDir::toNativeSeparators(fFileName), FileErrorReason(errno)));
        SaveFileSafely(fFileName, written.readAll());
    }

private:
    QString TemporaryName() const { return fTemporary.filePath(QStringLiteral("Uitslagen.xlsx")); }
    // A cell the library refuses (a row already streamed out, a text too
    // long for a cell) would be missing from the sheet without a word.
    void Check(lxw_error error, int column) const
    {
        if (error != LXW_NO_ERROR)
            throw Exception(QStringLiteral("Cel %1 van werkblad '%2' kan niet worden geschreven: %3.")
                                .arg(CellName(fCurrent->row, column), fCurrent->name,
                                     QString::fromUtf8(lxw_strerror(error))));
    }

    QString fFileName;
    QTemporaryDir fTemporary;
    struct TSheet {
        lxw_worksheet* sheet;
        int row;
        QString name;
    };
    lxw_workbook* fBook = nullptr;
    lxw_format* fFormats[3] = {};
    std::map<QString, TSheet> fSheets;
    TSheet* fCurrent = nullptr;
};

TSaveTotalResults::TSaveTotalResults()
    : fUitslagen(std::make_unique<TUitslagen>()), fTotalen(std::make_unique<TZQTotalen>()),
      fPrevTotalen(std::make_unique<TZQTotalen>())
{
}

TSaveTotalResults::~TSaveTotalResults() = default;

QString TSaveTotalResults::RedistFolder() const
{
    return fRedistFolder.isEmpty() ? rtl::ProgramFolder() + QStringLiteral("/Redist/Html") : fRedistFolder;
}

QString TSaveTotalResults::NameFilter() const
{
    switch (fFileType) {
    case TResultsFileType::Csv: return QStringLiteral("CSV bestand (*.csv)");
    case TResultsFileType::Html: return QStringLiteral("HTML bestand (*.html)");
    case TResultsFileType::Excel: return QStringLiteral("Excel werkmap (*.xlsx)");
    case TResultsFileType::Text: break;
    }
    return QStringLiteral("Tekst bestand (*.txt)");
}

void TSaveTotalResults::Run(const QString& fileName, TFormatProgress& progress)
{
    fOutPutDir = fileName;
    ExportResults(progress);
}

// ---------------------------------------------------------------- the run

void TSaveTotalResults::PrepareIntervalPrize()
{
    TVolgordeList& order = fUitslagen->Volgorde();
    const int at = order.Vormen().indexOf(DisciplineVormToString(dvIntervalPrijs));
    if (at < 0)
        return;
    if (fMatch->Invoer().OverRuleIntervalPrijsOff())
        order.DeleteVorm(at);
    else if (Schutter)
        Schutter->RebuildTotIntervalPrijs();
}

void TSaveTotalResults::ExportResults(TFormatProgress& progress)
{
    fMatch = TWedstrijd::Current();
    if (!fMatch)
        throw Exception(QStringLiteral("Er is geen wedstrijd geopend"));
    fWritten.clear();
    PrepareIntervalPrize();
    const TVolgordeList& order = fUitslagen->Volgorde();
    if (order.VormCount() == 0 || order.DisciplineCount() == 0)
        return;
    if (!QDir(fOutPutDir).exists() && !QDir().mkpath(fOutPutDir))
        throw Exception(QStringLiteral("De map '%1' kan niet gemaakt worden").arg(QDir::toNativeSeparators(fOutPutDir)));
    // every discipline and class of the order must be the match's (or the
    // championship's one common class) before a file is written
    for (int d = 0; d < order.DisciplineCount(); ++d) {
        const TKlassenList& lijst = DisciplineOf(order.GetDiscipline(d));
        for (int k = 0; k < order.KlassenCount(d); ++k)
            KlasseOf(lijst, order.GetKlasse(d, k));
    }
    fSeriesCount = 6;
    fOptions.LoadFromIni();
    fFirstPage = true;
    fPageHeaderPrinted = false;
    fSecondSum = false;
    for (int shot = 1; shot <= TKvXOptions::ShotCount; ++shot)
        fSecondSum = fSecondSum || fMatch->KvX().Optelling2(shot);
    fFiles.clear();
    fCurrent.clear();
    fOpen = nullptr;
    fBlockTexts.clear();
    fStep = 0;
    // the open file is ended on every path; what was saved stays
    struct TCloser {
        TSaveTotalResults& self;
        ~TCloser()
        {
            self.fCurrent.clear();
            self.fOpen = nullptr;
            self.fFiles.clear();
            self.fBlockTexts.clear();
            self.fWorkbook.reset();
        }
    } closer{*this};
    if (fFileType == TResultsFileType::Html) {
        ExportHtml(progress);
    } else if (fFileType == TResultsFileType::Excel) {
        const QString book = PathOf(QStringLiteral("Uitslagen.xlsx"));
        fWorkbook = std::make_unique<TResultsWorkbook>(book);
        ExportFiles(progress);
        fWorkbook->Close();
        Written(book);
    } else {
        ExportFiles(progress);
    }
}

int TSaveTotalResults::BlockCount() const
{
    const TVolgordeList& order = fUitslagen->Volgorde();
    const bool perDiscipline = fMatch->IntervalPrijs().IntervalType() == 1;
    int blocks = 0;
    for (const QString& name : order.Vormen())
        for (int d = 0; d < order.DisciplineCount(); ++d)
            blocks += StringToDisciplineVorm(name) == dvIntervalPrijs && perDiscipline ? 1 : order.KlassenCount(d);
    return blocks;
}

void TSaveTotalResults::ExportFiles(TFormatProgress& progress)
{
    const TVolgordeList& order = fUitslagen->Volgorde();
    const int intervalType = fMatch->IntervalPrijs().IntervalType();
    progress.Start(BlockCount());
    fLastKind = StringToDisciplineVorm(order.GetVorm(0));
    fLastDiscipline = order.GetDiscipline(0);

    const bool none = !fByKind && !fByDiscipline && !fByClass;
    const bool kindOnly = fByKind && !fByDiscipline && !fByClass;
    const bool disciplineFile = fByDiscipline && !fByClass;
    fKind = fLastKind;
    fDiscipline = fLastDiscipline;
    if (none)
        BeginFile(FileNameOfBlock());
    for (const QString& name : order.Vormen()) {
        fKind = StringToDisciplineVorm(name);
        if (kindOnly)
            BeginFile(FileNameOfBlock());
        const bool perDiscipline = fKind == dvIntervalPrijs && intervalType == 1;
        for (int d = 0; d < order.DisciplineCount(); ++d) {
            fDiscipline = order.GetDiscipline(d);
            if (perDiscipline) {
                fKlasse.clear();
                if (fByDiscipline || fByClass)
                    BeginFile(FileNameOfBlock());
                WriteBlock(progress);
                if (fByDiscipline || fByClass)
                    EndFile();
                continue;
            }
            if (fKind == dvIntervalPrijs && intervalType != 0)
                continue;
            if (disciplineFile)
                BeginFile(FileNameOfBlock());
            fLastKlasse = order.GetKlasse(d, 0);
            for (int k = 0; k < order.KlassenCount(d); ++k) {
                fKlasse = order.GetKlasse(d, k);
                if (fKind != dvIntervalPrijs)
                    SetSeriesCount(fDiscipline, fKlasse);
                if (fByClass)
                    BeginFile(FileNameOfBlock());
                WriteBlock(progress);
                if (fByClass)
                    EndFile();
            }
            if (disciplineFile)
                EndFile();
        }
        if (kindOnly)
            EndFile();
    }
    if (none)
        EndFile();
    progress.Stop();
}

void TSaveTotalResults::ExportHtml(TFormatProgress& progress)
{
    const TVolgordeList& order = fUitslagen->Volgorde();
    const int intervalType = fMatch->IntervalPrijs().IntervalType();
    // three passes over every block: the bar ends where the run ends
    progress.Start(3 * BlockCount());
    fIndex = TTextWriter();
    for (int pass = 1; pass <= 3; ++pass) {
        fLastKind = StringToDisciplineVorm(order.GetVorm(0));
        fLastDiscipline = order.GetDiscipline(0);
        for (int d = 0; d < order.DisciplineCount(); ++d) {
            fDiscipline = order.GetDiscipline(d);
            // the page names come from the match's codes: made into names
            // that stay in the folder
            const QString code = rtl::SafeFileName(fDiscipline);
            const TKlassenList& lijst = DisciplineOf(fDiscipline);
            fLastKlasse = order.GetKlasse(d, 0);
            if (pass == 1)
                BeginFile(code);
            for (const QString& name : order.Vormen()) {
                fKind = StringToDisciplineVorm(name);
                const QString kindName = code + QLatin1Char('_') + KindFileCode(fKind);
                if (fKind == dvIntervalPrijs && intervalType == 1) {
                    fKlasse.clear();
                    if (pass == 3)
                        BeginFile(kindName);
                    fSuppressBlock = pass == 2;
                    WriteBlock(progress);
                    if (pass == 3)
                        EndIndexedFile(KindTitle(fKind), code, false, true);
                    continue;
                }
                if (fKind == dvIntervalPrijs && intervalType != 0)
                    continue;
                if (pass == 2)
                    BeginFile(kindName);
                for (int k = 0; k < order.KlassenCount(d); ++k) {
                    fKlasse = order.GetKlasse(d, k);
                    if (pass == 3)
                        BeginFile(kindName + QLatin1Char('_') + rtl::SafeFileName(fKlasse));
                    if (fKind != dvIntervalPrijs)
                        SetSeriesCount(fDiscipline, fKlasse);
                    WriteBlock(progress);
                    if (pass == 3)
                        EndIndexedFile(KlasseNaam(lijst, fKlasse), kindName, false, true);
                }
                if (pass == 2)
                    EndIndexedFile(KindTitle(fKind), code, true, fBuildVormenFiles);
            }
            if (pass == 1)
                EndIndexedFile(lijst.Naam(), QString(), true, fBuildDisciplineFiles);
        }
    }
    fIndex.SaveTo(PathOf(QStringLiteral("Items.js")));
    Written(PathOf(QStringLiteral("Items.js")));
    CopyRedist();
    fOptions.WriteStyleSheet(PathOf(QStringLiteral("results.css")));
    Written(PathOf(QStringLiteral("results.css")));
    progress.Stop();
}

void TSaveTotalResults::CopyRedist()
{
    const QDir redist(RedistFolder());
    if (!redist.exists())
        return;
    for (const QFileInfo& file : redist.entryInfoList(QDir::Files)) {
        const QString target = PathOf(file.fileName());
        if (QFileInfo::exists(target))
            continue;
        QFile source(file.absoluteFilePath());
        if (!source.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Het bestand '%1' kan niet worden gelezen.")
                                .arg(QDir::toNativeSeparators(file.absoluteFilePath())));
        SaveFileSafely(target, source.readAll());
        Written(target);
    }
}

// ---------------------------------------------------------------- files

QString TSaveTotalResults::FileNameOfBlock() const
{
    // the codes come from the match: made into names that stay in the folder
    QString name;
    if (fByDiscipline)
        name = rtl::SafeFileName(fDiscipline);
    if (fByKind)
        name += (name.isEmpty() ? QString() : QStringLiteral("_")) + KindFileCode(fKind);
    if (fByClass && !fKlasse.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral("_")) + rtl::SafeFileName(fKlasse);
    return name.isEmpty() ? QStringLiteral("Totaal") : name;
}

QString TSaveTotalResults::PathOf(const QString& name) const { return QDir(fOutPutDir).filePath(name); }

void TSaveTotalResults::BeginFile(const QString& name)
{
    if (!fCurrent.isEmpty())
        EndFile();
    fCurrent = name;
    // every file (or page) opens with its kind heading
    fFirstPage = true;
    fPageHeaderPrinted = false;
    // a file already written in this run is continued, not begun again
    auto [it, added] = fFiles.try_emplace(name);
    fOpen = &it->second;
    if (fWorkbook)
        fWorkbook->UseSheet(name);
    if (added)
        WriteHeader(it->second.text);
}

void TSaveTotalResults::WriteHeader(TTextWriter& w)
{
    const QString stamp = rtl::FormatDateTime(QStringLiteral("dd-mm-yyyy hh:nn"), rtl::Now());
    if (fWorkbook) {
        for (const QString& line : fTopText) {
            SheetText(1, line);
            SheetRows(1);
        }
        if (!fTopText.isEmpty())
            SheetRows(1);
        SheetText(1, stamp);
        SheetRows(1);
        return;
    }
    if (fFileType == TResultsFileType::Html) {
        w.WriteLines({QStringLiteral("<html>"), QStringLiteral("<head>"),
                      QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"),
                      QStringLiteral("<title>Uitslagen</title>"),
                      QStringLiteral("<link rel=stylesheet type=\"text/css\" href=\"results.css\">"),
                      QStringLiteral("</head>"), QStringLiteral("<body>"), QStringLiteral("<P>")});
        w.WriteLines(fTopText);
        if (!fTopText.isEmpty())
            w.WriteLine();
        w.WriteLine(QStringLiteral("<P>"));
        w.WriteLine(QStringLiteral("<p>") + stamp + QStringLiteral("</p>"));
        return;
    }
    w.WriteLines(fTopText);
    if (!fTopText.isEmpty())
        w.WriteLine();
    w.WriteLine(RightAligned(stamp, 80));
    w.WriteLine();
}

void TSaveTotalResults::EndFile()
{
    if (fCurrent.isEmpty())
        return;
    const QString name = fCurrent;
    fCurrent.clear();
    fOpen = nullptr;
    if (fWorkbook)
        return;
    // the file stays as it is, to be continued; the page's end is added to
    // the bytes saved only
    const TOutFile& file = fFiles.at(name);
    QList<QByteArray> pieces = file.pieces;
    pieces.append(file.text.Bytes());
    QString extension = QStringLiteral(".txt");
    if (fFileType == TResultsFileType::Csv)
        extension = QStringLiteral(".csv");
    if (fFileType == TResultsFileType::Html) {
        extension = QStringLiteral(".html");
        pieces.append(QByteArrayLiteral("</body>\r\n</html>\r\n"));
    }
    SaveFileSafely(PathOf(name + extension), pieces);
    Written(PathOf(name + extension));
}

void TSaveTotalResults::Written(const QString& path)
{
    if (!fWritten.contains(path))
        fWritten.append(path);
}

void TSaveTotalResults::EndIndexedFile(const QString& title, const QString& parent, bool branch, bool keepPage)
{
    const QString name = fCurrent;
    EndFile();
    const bool hadRows = fFiles.at(name).hadRows;
    if (!hadRows || !keepPage) {
        QFile::remove(PathOf(name + QStringLiteral(".html")));
        fWritten.removeAll(PathOf(name + QStringLiteral(".html")));
        fFiles.erase(name);
    }
    if (!hadRows)
        return;
    const QString page = keepPage ? name + QStringLiteral(".html") : QString();
    fIndex.WriteLine(QStringLiteral("AddItem('%1','%2','%3',%4,false,'%5')")
                         .arg(ScriptEscaped(name), ScriptEscaped(title), ScriptEscaped(page),
                              branch ? QStringLiteral("true") : QStringLiteral("false"), ScriptEscaped(parent)));
}

void TSaveTotalResults::Line(const QString& text)
{
    if (!fWorkbook)
        (fOpen ? fOpen : &fFiles.at(fCurrent))->text.WriteLine(text);
}

void TSaveTotalResults::SheetText(int column, const QString& text, TSaveAlign align)
{
    fWorkbook->Write(column, text, align, false);
}

void TSaveTotalResults::SheetRows(int rows) { fWorkbook->Row() += rows; }

// ---------------------------------------------------------------- lookups

const TKlassenList& TSaveTotalResults::DisciplineOf(const QString& code) const
{
    if (fMatch->Klassen().IndexOfCode(code) < 0)
        throw Exception(QStringLiteral("Discipline '%1' bestaat niet in de wedstrijd").arg(code));
    return *fMatch->Klassen().DisciplineByCode(code);
}

QString TSaveTotalResults::KindTitle(int kind) const
{
    switch (kind) {
    case dvPersoonlijk: return QStringLiteral("Persoonlijk");
    case dvKorps: return QStringLiteral("Korps");
    case dvVasteBanen: return QStringLiteral("Vaste banen");
    case dvKampioenschap: return QStringLiteral("Kampioenschap van ") + fMatch->KvX().KvXText();
    case dvIntervalPrijs: return fMatch->IntervalPrijs().Description();
    default: return QString();
    }
}

const TKlassenItem* TSaveTotalResults::KlasseOf(const TKlassenList& lijst, const QString& klasse) const
{
    if (IsCommonChampionshipClass(klasse, fMatch->KvX().EenKlasse()))
        return nullptr;
    return lijst.KlasseByCode(klasse);
}

QString TSaveTotalResults::KlasseNaam(const TKlassenList& lijst, const QString& klasse) const
{
    const TKlassenItem* item = KlasseOf(lijst, klasse);
    return item ? item->Naam() : TKvXOptions::EenKlasseNaam();
}

void TSaveTotalResults::SetSeriesCount(const QString& discipline, const QString& klasse)
{
    auto count = [](const TKlassenItem* item) {
        return std::clamp(std::max(item->SchotenPers(), item->SchotenKorps()) / 10, 0, 6);
    };
    const TKlassenList& lijst = DisciplineOf(discipline);
    if (const TKlassenItem* item = KlasseOf(lijst, klasse)) {
        fSeriesCount = count(item);
    } else {
        // the one common class of the championship: as many as any class has
        fSeriesCount = 0;
        for (int i = 1; i < lijst.Count(); ++i)
            fSeriesCount = std::max(fSeriesCount, count(lijst.GetKlasse(i)));
    }
    // a combined discipline's class counts the shots of one position; its
    // rows hold the series of all three (up to six, as the text shows them)
    if (lijst.DrieHoudingen())
        fSeriesCount = std::min(kSeriesColumns, 3 * fSeriesCount);
}

int TSaveTotalResults::SeriesColumns() const
{
    return fFileType == TResultsFileType::Html ? fSeriesCount : kSeriesColumns;
}

// ---------------------------------------------------------------- a block

void TSaveTotalResults::WriteBlock(TFormatProgress& progress)
{
    CheckCancelled(progress);
    const bool suppressed = fSuppressBlock;
    fSuppressBlock = false;
    // HTML: the block's text as its first page wrote it; the other files
    // read the block where they write it
    const TBlockText* written = nullptr;
    std::optional<TRankedWalk> rows;
    bool hasRows = false;
    if (fFileType == TResultsFileType::Html) {
        written = &HtmlBlockText();
        hasRows = written->hasRows;
    } else {
        rows.emplace(*fTotalen, *fPrevTotalen);
        hasRows = rows->Open(fKind, fDiscipline, fKlasse);
    }
    if (hasRows && !suppressed && !fCurrent.isEmpty()) {
        fOpen->hadRows = true;
        const bool section = fFirstPage && !fPageHeaderPrinted;
        if (section || DecideBlockBreak(fByKind, fByDiscipline, fByClass, fKind != fLastKind,
                                        fDiscipline != fLastDiscipline, fKlasse != fLastKlasse) != TBlockBreak::None) {
            fFirstPage = false;
            WriteKindHeading();
        }
        if (written) {
            // the page's text so far and the block go to its pieces; the
            // block's bytes are shared by its pages, not copied
            fOpen->pieces.append(fOpen->text.Bytes());
            fOpen->text = TTextWriter();
            fOpen->pieces.append(written->bytes);
            fResultPos = written->rows + 1;
        } else {
            WriteRows(*rows);
        }
        fLastKind = fKind;
        fLastDiscipline = fDiscipline;
        fLastKlasse = fKlasse;
    }
    progress.Step(++fStep);
}

void TSaveTotalResults::WriteRows(TRankedWalk& rows)
{
    const TKlassenList& lijst = DisciplineOf(fDiscipline);
    fPrizeHolders = fKind == dvKampioenschap ? ChampionshipPrizeHolders(lijst, fKlasse, fMatch->KvX().EenKlasse())
                    : fKind == dvIntervalPrijs ? 0
                                               : PrizeHolders(fKind, KlasseOf(lijst, fKlasse));
    fResultPos = 1;
    fPlaces.Start(fPrizeHolders, fMatch->DB().ISSFSort(), fKind == dvIntervalPrijs ? &fMatch->IntervalPrijs() : nullptr);
    fTieBreak.Start(fKind == dvVasteBanen, fOptions.SeriesAlways(), fOptions.SeriesFull());
    WriteDisciplineHeading();
    if (fFileType == TResultsFileType::Html || fFileType == TResultsFileType::Excel)
        WriteTableHead();
    rows.SetSecondSum(fKind == dvKampioenschap && fSecondSum);
    while (rows.Next()) {
        WriteRow();
        ++fResultPos;
    }
    if (fFileType == TResultsFileType::Html)
        Line(QStringLiteral("</table>"));
}

const TSaveTotalResults::TBlockText& TSaveTotalResults::HtmlBlockText()
{
    // A site shows every block on three pages (its discipline's, its
    // kind's and its class's): the block is read and made into text once,
    // which also keeps the three pages alike should the match change
    // meanwhile.
    const QString key = QString::number(fKind) + QLatin1Char('|') + fDiscipline + QLatin1Char('|') + fKlasse;
    auto [it, added] = fBlockTexts.try_emplace(key);
    TBlockText& block = it->second;
    if (!added)
        return block;
    TRankedWalk rows(*fTotalen, *fPrevTotalen);
    block.hasRows = rows.Open(fKind, fDiscipline, fKlasse);
    if (!block.hasRows)
        return block;
    // the rows' lines go to the block, not to the open page
    TOutFile lines;
    struct TRestore {
        TOutFile*& open;
        TOutFile* page;
        ~TRestore() { open = page; }
    } restore{fOpen, fOpen};
    fOpen = &lines;
    WriteRows(rows);
    block.bytes = lines.text.Bytes();
    block.rows = fResultPos - 1;
    return block;
}

void TSaveTotalResults::WriteKindHeading()
{
    const QString text = KindTitle(fKind);
    switch (fFileType) {
    case TResultsFileType::Text:
        Line();
        Line();
        Line(RightAligned(text, 60));
        break;
    case TResultsFileType::Csv:
        Line();
        Line(QStringLiteral(";") + CsvCell(text));
        break;
    case TResultsFileType::Html:
        Line(QStringLiteral("<p class=\"hdv\">") + HtmlEscaped(text) + QStringLiteral("</p>"));
        break;
    case TResultsFileType::Excel:
        SheetRows(1);
        SheetText(2, text);
        SheetRows(1);
        break;
    }
    fPageHeaderPrinted = true;
}

void TSaveTotalResults::WriteDisciplineHeading()
{
    const TKlassenList& lijst = DisciplineOf(fDiscipline);
    QString text = lijst.Naam();
    if (!fKlasse.isEmpty())
        text += QStringLiteral("    ") + KlasseNaam(lijst, fKlasse);
    switch (fFileType) {
    case TResultsFileType::Text:
        Line();
        Line(RightAligned(text, 60));
        Line();
        break;
    case TResultsFileType::Csv:
        Line();
        Line(QStringLiteral(";") + CsvCell(text));
        Line();
        break;
    case TResultsFileType::Html:
        Line(QStringLiteral("<p class=\"hk\">") + HtmlEscaped(text) + QStringLiteral("</p>"));
        break;
    case TResultsFileType::Excel:
        SheetRows(1);
        SheetText(2, text);
        SheetRows(2);
        break;
    }
}

void TSaveTotalResults::WriteTableHead()
{
    if (fFileType == TResultsFileType::Html)
        Line(QStringLiteral("<table border=\"%1\" cellspacing=\"%2\" cellpadding=\"%3\">")
                 .arg(fOptions.TableBorder())
                 .arg(fOptions.CellSpacing())
                 .arg(fOptions.CellPadding()));
    if (!fOptions.Item(seFieldNames).Enabled())
        return;
    BeginRow();
    auto title = [&](int element) {
        if (fOptions.Item(element).Enabled())
            Cell(element, fOptions.Item(element).Text(), TCellStyle::Title);
    };
    auto series = [&](int first) {
        for (int n = 0; n < SeriesColumns(); ++n)
            title(first + n);
    };
    // the same columns the rows write, in their order
    title(sePosition);
    if (IsTeam(fKind)) {
        title(seTeamName);
        series(seTeamSerie1);
        title(seTeamTotal);
    } else {
        title(seShooterName);
        title(seLicence);
        title(seVerName);
        if (fKind == dvVasteBanen) {
            title(seTotal);
            series(seSerie1);
        } else {
            series(seSerie1);
            title(seTotal);
        }
    }
    EndRow();
}

// ---------------------------------------------------------------- a row

void TSaveTotalResults::WriteRow()
{
    const TZQTotalen& row = *fTotalen;
    const TCellStyle style = fResultPos <= fPrizeHolders ? TCellStyle::Winner : TCellStyle::Plain;
    const bool withFinal = fMatch->DB().IncludingFinal() && row.HasFinal();
    BeginRow();
    const TPlaceWalk::TPlace place = fPlaces.Next(row.Totaal());
    if (fOptions.Item(sePosition).Enabled()) {
        if (fFileType == TResultsFileType::Text) {
            const TSaveResultsItem& item = fOptions.Item(sePosition);
            fRow += PlaceCell(place.text, item.CharSize(), item.Align()) + QLatin1Char(' ');
        } else {
            Cell(sePosition, place.text, style);
        }
    }
    const QString total = row.Totaal();
    const bool totalShown = IsShownResult(total);
    if (IsTeam(fKind)) {
        if (fOptions.Item(seTeamName).Enabled()) {
            const QString number = fOptions.Item(seTeamNr).Enabled() ? row.KorpsNr() : QString();
            if (fFileType == TResultsFileType::Text)
                Cell(seTeamName, TeamNameCell(row.Vereniging(), number, fOptions.Item(seTeamName).CharSize()), style);
            else
                Cell(seTeamName, number.isEmpty() ? row.Vereniging() : row.Vereniging() + QLatin1Char(' ') + number,
                     style);
        }
        const bool shown = fOptions.Item(seTeamTotal).Enabled() && totalShown;
        WriteSeries(true, shown && total == fPrevTotalen->Totaal(), style);
        // an enabled column always gets its cell, so the columns stay in place
        if (fOptions.Item(seTeamTotal).Enabled())
            Cell(seTeamTotal, shown ? total : QString(), style);
        EndRow();
        WriteMembers(style);
        return;
    }
    if (fOptions.Item(seShooterName).Enabled())
        Cell(seShooterName, row.Naam(), style);
    if (fOptions.Item(seLicence).Enabled())
        Cell(seLicence, row.LicNr().trimmed(), style);
    if (fOptions.Item(seVerName).Enabled())
        Cell(seVerName, row.Vereniging(), style);
    const bool shown = fOptions.Item(seTotal).Enabled() && !withFinal && totalShown;
    const bool tied = shown && total == fPrevTotalen->Totaal();
    auto totalCell = [&] {
        if (fOptions.Item(seTotal).Enabled())
            Cell(seTotal, shown ? total : QString(), style);
    };
    if (fKind == dvVasteBanen) {
        totalCell();
        WriteSeries(false, tied, style);
    } else {
        WriteSeries(false, tied, style);
        totalCell();
    }
    EndRow();
    if (withFinal)
        WriteFinalRow(style);
}

void TSaveTotalResults::WriteSeries(bool team, bool tied, TCellStyle style)
{
    const int first = team ? seTeamSerie1 : seSerie1;
    std::array<bool, 6> shows{};
    if (fFileType == TResultsFileType::Html) {
        // A page shows every series, with no tie walk; a value the other
        // exports and the printed list never show (a championship's second
        // sum of 0) stays empty here too.
        for (int s = 1; s <= 6; ++s)
            shows[size_t(s - 1)] = IsShownResult(fTotalen->Serie(s));
    } else {
        TTieBreakWalk::TSeries row, next;
        std::array<bool, 6> printable{};
        for (int s = 1; s <= 6; ++s) {
            row[size_t(s - 1)] = fTotalen->Serie(s);
            next[size_t(s - 1)] = fPrevTotalen->Serie(s);
            printable[size_t(s - 1)] = fOptions.Item(first + s - 1).Enabled();
        }
        for (int s : fTieBreak.Row(tied, row, next, printable))
            shows[size_t(s - 1)] = true;
    }
    // every enabled series gets its cell, empty where it is not shown
    for (int s = 1; s <= SeriesColumns(); ++s)
        if (fOptions.Item(first + s - 1).Enabled())
            Cell(first + s - 1, shows[size_t(s - 1)] ? fTotalen->Serie(s) : QString(), style);
}

void TSaveTotalResults::WriteMembers(TCellStyle style)
{
    const bool names = fOptions.Item(seTeamNames).Enabled();
    const bool totals = fOptions.Item(seTeamTotals).Enabled();
    if (!names && !totals)
        return;
    const bool html = fFileType == TResultsFileType::Html;
    for (int m = 1; m <= 3; ++m) {
        BeginRow();
        if (fWorkbook) {
            // the sheet: the name in column 2, the total in column 3
            if (names)
                SheetText(2, fTotalen->MemberName(m), fOptions.Item(seTeamNames).Align());
            if (totals)
                fWorkbook->Write(3, fTotalen->MemberTotal(m), fOptions.Item(seTeamTotals).Align(), true);
            SheetRows(1);
            continue;
        }
        // a member's row is in the style of its team's row
        if (fOptions.Item(sePosition).Enabled())
            Cell(sePosition, QString(), style);
        if (names)
            Cell(seTeamNames,
                 html ? QStringLiteral("&nbsp;&nbsp;") + HtmlEscaped(fTotalen->MemberName(m)) : fTotalen->MemberName(m),
                 style, false);
        else if (html)
            Cell(seTeamNames, QString(), style);
        if (totals)
            Cell(seTeamTotals, fTotalen->MemberTotal(m), style);
        EndRow();
    }
}

void TSaveTotalResults::WriteFinalRow(TCellStyle style)
{
    const TZQTotalen& row = *fTotalen;
    const bool html = fFileType == TResultsFileType::Html;
    const bool position = fOptions.Item(sePosition).Enabled();
    fRow.clear();
    fColumn = 2; // the sheet's final row begins in column 2
    if (html)
        fRow = QStringLiteral(" <tr><td colspan=\"%1\"> <table> <tr>")
                   .arg((position ? 1 : 0) + 3 + fSeriesCount + 1);
    // the final's row is in the style of the finalist's row
    if (position)
        Cell(sePosition, QString(), style);
    for (int n = 1; n <= TZQTotalen::MaxFinalShot; ++n)
        Cell(seFinalShot1 + n - 1, row.FinalShot(n), style);
    Cell(seFinalTotal, row.FinalSum(), style);
    Cell(sePreTotal, row.Totaal(), style);
    Cell(seTotal, row.Totaal2(), style);
    if (html)
        fRow += QStringLiteral("</tr> </table></td></tr>");
    if (fWorkbook)
        SheetRows(1);
    else
        Line(fRow);
}

void TSaveTotalResults::BeginRow()
{
    fColumn = 1;
    // emptied, not replaced: the row keeps its room from row to row
    fRow.resize(0);
    if (fFileType == TResultsFileType::Html)
        fRow += QLatin1StringView(" <tr>");
}

void TSaveTotalResults::Cell(int element, const QString& value, TCellStyle style, bool escape)
{
    const TSaveResultsItem& item = fOptions.Item(element);
    switch (fFileType) {
    case TResultsFileType::Text:
        fRow += Padded(value, item.CharSize(), item.Align()) + QLatin1Char(' ');
        break;
    case TResultsFileType::Csv:
        fRow += CsvCell(value) + QLatin1Char(';');
        break;
    case TResultsFileType::Html: {
        const TSaveElementClasses classes = SaveElementClasses(element);
        const QString& cls = style == TCellStyle::Title    ? classes.title
                             : style == TCellStyle::Winner ? classes.winner
                                                           : classes.plain;
        // appended piece by piece, without a formatted copy per cell
        fRow += QLatin1StringView("<td width=\"");
        fRow += QString::number(item.HTMLWidth());
        fRow += QLatin1StringView("\" class=\"");
        fRow += cls;
        fRow += QLatin1StringView("\">");
        if (escape)
            AppendHtmlEscaped(fRow, value);
        else
            fRow += value;
        fRow += QLatin1StringView("</td>");
        break;
    }
    case TResultsFileType::Excel:
        // a number text is a number in the sheet; a licence stays text
        fWorkbook->Write(fColumn++, value, item.Align(), element != seLicence);
        break;
    }
}

void TSaveTotalResults::EndRow()
{
    if (fWorkbook) {
        SheetRows(1);
        return;
    }
    if (fFileType == TResultsFileType::Html)
        fRow += QStringLiteral("</tr>");
    Line(fRow);
}
