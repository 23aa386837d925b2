/*
 * Reads a CSV file of members and stores each row as a shooter of one discipline. The reader keeps
 * the whole file as lines, and a field map for each column of the first line holds that column's
 * type and its value in the current row. Moving to another row refills those values, which keep
 * their quotes until the import takes them off. The column types must be set after Open and before
 * Run, which needs a licence column. Run handles all rows in one transaction, counting what was
 * new, updated, skipped, renamed or cut, and EndText turns these counts into the closing report.
 */
#include "exchange/unit_ZQCSVImport.h"

#include "core/store/unit_StoreSupport.h"
#include "platform/db/DbDatabase.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

// ================================================================ field types

const QStringList& CSVFieldTypeCaptions() {
    // The place in this list is the number of the field type, since CSVFieldCaption uses the cft
    // constants as index. A new type must therefore be added at the same place in both.
    static const QStringList captions{
        QStringLiteral("Geen"),          QStringLiteral("Licentie"),       QStringLiteral("Achternaam"),
        QStringLiteral("Naam"),          QStringLiteral("Adres"),          QStringLiteral("Postcode"),
        QStringLiteral("Plaats"),        QStringLiteral("Telefoon"),       QStringLiteral("Geboorte datum"),
        QStringLiteral("Rekeningnummer"), QStringLiteral("Opmerking"),     QStringLiteral("Internet site"),
        QStringLiteral("E-mail adres"),  QStringLiteral("Verenigingscode"), QStringLiteral("Geslacht (M/V)"),
    };
    return captions;
}

// The outer quotes stay in the field and are taken off by UnquoteCSVValue. With ";" as separator,
// 1;"a;b";"c""d" gives three fields: 1, then "a;b", then "c"d" with its inner pair already made
// one.
QStringList SplitCSVLine(const QString& line, QChar separator) {
    const QChar quote = QLatin1Char('"');
    QStringList fields;
    QString text;
    bool quoted = false;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        // A quote opens a quoted field only as its first character; further on, as in 5" pipe, it
        // is plain text.
        if (!quoted && c == quote && text.isEmpty()) {
            quoted = true;
            text += c;
        } else if (quoted && c == quote) {
            if (i + 1 < n && line[i + 1] == quote) {
                text += quote;   // a doubled quote is one
                ++i;
            } else {
                // the last character of the line is kept and changes nothing
                if (i + 1 < n) quoted = false;
                text += c;
            }
        } else if (!quoted && c == separator) {
            // Inside quotes this branch is not reached, so a separator there becomes part of the
            // text.
            fields << text;
            text.clear();
        } else {
            text += c;
        }
    }
    // The last field has no separator behind it. An empty line thus gives one empty field, and a
    // line ending in a separator gives an empty field at its end.
    fields << text;
    return fields;
}

QString UnquoteCSVValue(const QString& field) {
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        return field.mid(1, field.size() - 2);
    return field;
}

// Returns 0 for an empty text and for one that cannot be read; a caller that must tell these apart
// tests for empty first, as ApplyCSVField does.
rtl::TDateTime CSVDateTime(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // "1983-04-30", as most membership programs write a date, cannot be
    // mistaken for another day; a time may follow after a blank or a "T"
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](.*))?$"));
    rtl::TDateTime date = 0;
    QString timeText;
    if (const QRegularExpressionMatch m = iso.match(t); m.hasMatch()) {
        const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // A text in this form with an impossible day, such as 2023-02-30, ends here and is not
        // tried again as a local date.
        if (!day.isValid()) return 0;
        date = rtl::QDateToDateTime(day);
        timeText = m.captured(4);
    } else {
        // Any other form is left to the date settings of TryStrToDate, which gets the part before
        // the first blank; the rest is read as the time.
        const qsizetype space = t.indexOf(QLatin1Char(' '));
        if (!rtl::TryStrToDate(space < 0 ? t : t.left(space), date)) return 0;
        if (space >= 0) timeText = t.mid(space + 1);
    }
    if (timeText.trimmed().isEmpty()) return date;
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = time.match(timeText.trimmed());
    // A time that cannot be read makes the whole value unread, even when its date was good.
    if (!m.hasMatch()) return 0;
    const int h = m.captured(1).toInt(), min = m.captured(2).toInt(), s = m.captured(3).toInt();
    if (h > 23 || min > 59 || s > 59) return 0;
    // The time is a fraction of a day: 06:00 is 21600 seconds, and 21600 / 86400 adds 0.25.
    return date + (h * 3600 + min * 60 + s) / 86400.0;
}

// False is returned only for a date that cannot be read, and the record then keeps the date it
// had. Texts are set as they come, so an empty cell in a coupled column clears the field.
bool ApplyCSVField(TNaw& naw, int fieldType, const QString& value) {
    switch (fieldType) {
    case cftAchterNaam: naw.SetAchterNaam(value); break;
    case cftNaam: naw.SetNaam(value); break;
    case cftAdres: naw.SetAdres(value); break;
    case cftPostCode: naw.SetPostCode(value); break;
    case cftPlaats: naw.SetPlaats(value); break;
    case cftTelefoon: naw.SetTelNr(value); break;
    case cftGeboorteDatum: {
        // an empty cell clears the date as it clears any field; a text that
        // is no date must not wipe the one stored
        if (value.trimmed().isEmpty()) {
            naw.SetGebDatum(0);
            break;
        }
        const rtl::TDateTime date = CSVDateTime(value);
        if (date == 0) return false;
        naw.SetGebDatum(date);
        break;
    }
    case cftRekeningnummer: naw.SetBankRekNr(value); break;
    case cftOpmerking: naw.SetOpm(value); break;
    case cftInternetSite: naw.SetINetSite(value); break;
    case cftEMail: naw.SetEMail(value); break;
    case cftVerenigingscode: naw.SetVerCode(value); break;
    case cftGeslacht: {
        // An empty value gives a null character, which matches none of the letters and so sets the
        // sex to unknown.
        const QChar first = value.isEmpty() ? QChar() : value[0].toUpper();
        if (first == QLatin1Char('H') || first == QLatin1Char('M'))
            naw.SetGeslacht(gsMan);
        else if (first == QLatin1Char('F') || first == QLatin1Char('V'))
            naw.SetGeslacht(gsVrouw);
        else
            naw.SetGeslacht(gsOnbekend);
        break;
    }
    default: break;   // none, or the licence (the key, set by the import)
    }
    return true;
}

// Turns a field name of the record into the caption the user knows from the column choice: "TelNr"
// becomes "Telefoon".
QString CSVFieldCaption(const QString& field) {
    static const QHash<QString, int> types{
        {QStringLiteral("AchterNaam"), cftAchterNaam}, {QStringLiteral("Naam"), cftNaam},
        {QStringLiteral("Adres"), cftAdres},           {QStringLiteral("PostCode"), cftPostCode},
        {QStringLiteral("Plaats"), cftPlaats},         {QStringLiteral("TelNr"), cftTelefoon},
        {QStringLiteral("BankRekNr"), cftRekeningnummer}, {QStringLiteral("Opm"), cftOpmerking},
        {QStringLiteral("INetSite"), cftInternetSite}, {QStringLiteral("EMail"), cftEMail},
        {QStringLiteral("VerCode"), cftVerenigingscode},
    };
    // the club's texts come from the club table, not from a column
    static const QHash<QString, QString> club{{QStringLiteral("VerNaam"), QStringLiteral("Vereniging")},
                                              {QStringLiteral("District"), QStringLiteral("District")},
                                              {QStringLiteral("Regio"), QStringLiteral("Regio")}};
    if (const auto it = types.constFind(field); it != types.constEnd()) return CSVFieldTypeCaptions()[*it];
    // A name found in neither table is returned unchanged, so the report still names the field.
    return club.value(field, field);
}

// ================================================================ reader

void TZQCSVImport::Open() {
    // Stays false until the last step has succeeded, so after a failed Open a later Run opens the
    // file again.
    Loaded = false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Het bestand '%1' kan niet worden geopend.\n%2").arg(FileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    // readAll also returns what it got before an error, so without this test a half-read file
    // would pass for a short one.
    if (file.error() != QFileDevice::NoError)
        throw EReadError(QStringLiteral("Het bestand '%1' kan niet worden gelezen.\n%2").arg(FileName, file.errorString()));
    QString text = DecodeTextFile(bytes);
    // With the carriage returns gone, Windows and Unix line ends split alike. "a\r\nb\r\n" gives
    // "a", "b" and an empty piece, which is removed below.
    text.remove(QLatin1Char('\r'));
    Lines = text.split(QLatin1Char('\n'));
    // the line break after the last line ends it; it starts no empty line
    if (!Lines.isEmpty() && Lines.last().isEmpty()) Lines.removeLast();
    for (QString& line : Lines) line = ImportText(line);
    Prepare();
    Loaded = true;
    First();
}

void TZQCSVImport::Prepare() {
    // The maps are made anew for each file, so the column types chosen for an earlier file are
    // lost here.
    FieldMaps.clear();
    // An empty file gives -1, which IsPastEnd takes as having no rows at all.
    LastRow = int(Lines.size()) - 1;
    CurrentRow = 0;
    if (!Lines.isEmpty()) {
        // The first line fixes the number of columns for the whole file, also when StartRow passes
        // over it as a heading.
        Fields = SplitCSVLine(Lines[0], Separator);
        for (qsizetype i = 0; i < Fields.size(); ++i) FieldMaps.push_back(std::make_unique<TZQCSVFieldMap>());
    }
    CurrentRow = StartRow;
}

void TZQCSVImport::ReadRow() {
    // Cleared first, so a row with fewer fields than the first line does not show the values of
    // the row before it.
    for (auto& map : FieldMaps) map->Value.clear();
    if (CurrentRow < 0 || CurrentRow > LastRow) return;
    Fields = SplitCSVLine(Lines[CurrentRow], Separator);
    // With five columns, a row of three fields leaves the last two empty, and a row of seven loses
    // its last two.
    const qsizetype n = std::min<qsizetype>(Fields.size(), qsizetype(FieldMaps.size()));
    for (qsizetype i = 0; i < n; ++i) FieldMaps[size_t(i)]->Value = Fields[i];
}

void TZQCSVImport::First() {
    CurrentRow = StartRow;
    ReadRow();
}

void TZQCSVImport::Last() {
    CurrentRow = LastRow;
    ReadRow();
}

void TZQCSVImport::Next() {
    if (IsBeforeFirst()) CurrentRow = StartRow;
    ++CurrentRow;
    // Past the end nothing is read and the maps keep the last row's values, so a loop must test
    // IsPastEnd before it uses them.
    if (!IsPastEnd()) ReadRow();
}

void TZQCSVImport::Prior() {
    if (IsPastEnd()) CurrentRow = LastRow;
    --CurrentRow;
    if (!IsBeforeFirst()) ReadRow();
}

// Also true when there are no data rows, for instance when the file holds only a heading.
bool TZQCSVImport::IsBeforeFirst() const { return CurrentRow < StartRow || LastRow < StartRow; }

bool TZQCSVImport::IsPastEnd() const { return CurrentRow > LastRow || LastRow < 0; }

// Ten lines with StartRow 1 give 9 + 1 - 1 = 9 rows. An empty file would give -1, which max turns
// into 0.
int TZQCSVImport::DataRowCount() const { return std::max(0, LastRow + 1 - StartRow); }

// When two columns are coupled to the licence, the first one counts.
int TZQCSVImport::LicenceColumn() const {
    for (size_t i = 0; i < FieldMaps.size(); ++i)
        if (FieldMaps[i]->FieldType == cftLicentie) return int(i);
    return -1;
}

// ================================================================ import run

TZQCSVShooterImport::TZQCSVShooterImport(TZQCSVImport& reader, const QString& discipline, TZQImport& import)
    : fReader(reader), fDiscipline(discipline), fImport(import) {}

QString TZQCSVShooterImport::NameFilter() const {
    return QStringLiteral("CSV bestanden (*.csv);;Alle bestanden (*)");
}

void TZQCSVShooterImport::Run(const QString& fileName, TFormatProgress& progress) {
    // Counts and lists start again here, so EndText reports on this run alone.
    fNew = fUpdated = 0;
    fSkippedLines = TNamedCount(kSkippedNamed);
    fRenamed = TNamedCount();
    fUnreadDates = TNamedCount();
    fCuts = TCutValues();
    // A reader that is already loaded keeps its file and the column types chosen for it; fileName
    // is used only when nothing was loaded.
    if (!fReader.Loaded) {
        fReader.FileName = fileName;
        fReader.Open();
    }
    const int licenceColumn = fReader.LicenceColumn();
    if (licenceColumn < 0) throw Exception(QStringLiteral("Het licentie veld moet gekoppeld worden!"));
    if (fDiscipline.trimmed().isEmpty()) throw Exception(QStringLiteral("Er moet een discipline gekozen worden!"));

    TNaw& naw = fImport.Naw();
    if (!naw.NawTable() || !naw.DisciplinesTable()) throw Exception(QStringLiteral("Er is geen wedstrijd geopend."));
    TTable& nawTable = *naw.NawTable();
    // Declared before the transaction and therefore destroyed after it, so the tables stay open
    // until the transaction has ended.
    store::TTableOpener openNaw(nawTable);
    store::TTableOpener openDisc(*naw.DisciplinesTable());
    // every row or none: a failure or a cancel leaves the shooters as they were
    TTransaction tx(store::DatabaseOf(nawTable));
    fRead = fReader.DataRowCount();
    progress.Start(fRead);
    int done = 0;
    for (fReader.First(); !fReader.IsPastEnd(); fReader.Next()) {
        CheckCancelled(progress);
        ImportRow(licenceColumn);
        // Skipped rows count as well, so the progress reaches the number given to Start.
        progress.Step(++done);
    }
    tx.Commit();
}

namespace {

// Blanks are trimmed and runs of them made one, so a difference in spacing alone is not reported
// as another name.
QString FullName(const TNaw& naw) { return (naw.Naam() + QLatin1Char(' ') + naw.AchterNaam()).simplified(); }

} // namespace

void TZQCSVShooterImport::ImportRow(int licenceColumn) {
    // Unquoted before it is trimmed, so blanks inside the quotes go too. Zeros in front are
    // dropped further on, but one character stays: "00123" becomes "123" and "000" becomes "0".
    QString licence = UnquoteCSVValue(fReader.FieldMaps[size_t(licenceColumn)]->Value).trimmed();
    // an empty licence would merge every such row into one shooter, a longer
    // one would be cut onto another shooter's
    if (!TBaseSchutter::LicenceRefusal(licence).isEmpty()) {
        // Rows count from 0 inside the reader; the report gives the line number as an editor shows
        // it.
        fSkippedLines.Add(QString::number(fReader.CurrentRow + 1));
        return;
    }
    while (licence.size() > 1 && licence.startsWith(QLatin1Char('0'))) licence.remove(0, 1);
    TNaw& naw = fImport.Naw();
    // The same record serves every row, so without this a new shooter would take over fields of
    // the one before.
    fImport.ClearShooter();
    // a shooter of this discipline keeps what the file does not give; a
    // person known from another discipline keeps his person data
    const bool known = naw.Load(licence, fDiscipline) || naw.LoadNaw(licence);
    // Copied before the columns are applied, because the same record then receives the new name.
    const QString storedName = FullName(naw);
    // Set for known and new shooters alike: a person found only by licence is thereby saved under
    // the discipline of this import.
    naw.SetLicentie(licence);
    naw.SetDiscipline(fDiscipline);
    bool clubGiven = false;
    for (size_t i = 0; i < fReader.FieldMaps.size(); ++i) {
        const TZQCSVFieldMap& map = *fReader.FieldMaps[i];
        const QString value = UnquoteCSVValue(map.Value);
        if (!ApplyCSVField(naw, map.FieldType, value))
            fUnreadDates.Add(QStringLiteral("regel %1 (%2)").arg(fReader.CurrentRow + 1).arg(value.trimmed()));
        if (map.FieldType == cftVerenigingscode) clubGiven = !value.trimmed().isEmpty();
    }
    // a row without a club code leaves the shooter's club as it was
    if (clubGiven) TakeClub(naw);
    // Comes after TakeClub, so that the club's texts are checked together with those from the
    // file.
    fImport.CheckShooterCuts(fCuts, CSVFieldCaption);
    if (known && FullName(naw) != storedName)
        fRenamed.Add(QStringLiteral("%1: \"%2\" wordt \"%3\"").arg(licence, storedName, FullName(naw)));
    naw.SaveToTable(QString(), QString(), true);
    // A person known only from another discipline counts as updated, not as new.
    ++(known ? fUpdated : fNew);
}

void TZQCSVShooterImport::TakeClub(TNaw& naw) {
    QString naamPlaats, district, regio;
    // With a code the club table does not know, the record keeps the code from the file and the
    // club texts it already had.
    if (!fImport.Ver().Lookup(naw.VerCode(), naamPlaats, district, regio)) return;
    naw.SetVerCode(fImport.Ver().VerCode().trimmed());   // the club's own form of the code ("0123" is "123")
    naw.SetVerNaam(naamPlaats);
    naw.SetDistrict(district);
    naw.SetRegio(regio);
}

// Meant for after Run. The first line is always there, and after a complete run its numbers add
// up: 10 read can be 6 new, 3 updated and 1 skipped. The other lines appear only when they have
// something to tell.
QString TZQCSVShooterImport::EndText() const {
    QStringList lines{QStringLiteral("%1 regel(s) gelezen: %2 nieuw opgeslagen, %3 bijgewerkt, %4 overgeslagen.")
                          .arg(fRead)
                          .arg(fNew)
                          .arg(fUpdated)
                          .arg(Skipped())};
    if (Skipped() > 0)
        lines << QStringLiteral("Overgeslagen, omdat de licentie leeg is of langer dan 8 tekens: regel %1.")
                     .arg(fSkippedLines.Names(QStringLiteral(", ")));
    if (fRenamed.Count() > 0)
        lines << QStringLiteral("%1 bekende licentie(s) met een andere naam bijgewerkt: %2")
                     .arg(fRenamed.Count())
                     .arg(fRenamed.Names(QStringLiteral("; ")));
    if (fUnreadDates.Count() > 0)
        lines << QStringLiteral("%1 datum(s) niet gelezen, bewaarde waarde behouden: %2")
                     .arg(fUnreadDates.Count())
                     .arg(fUnreadDates.Names(QStringLiteral(", ")));
    if (fCuts.Count() > 0) lines << fCuts.Text();
    return lines.join(QLatin1Char('\n'));
}
