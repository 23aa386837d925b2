/*
 * Keeps the criteria of a shooter filter and turns them into SQL, readable lines and files.
 * Criteria enter through AddCriterion or LoadFilterFile and are grouped by table; BuildFilterSQL
 * then writes the joins and the WHERE part, with the values as named parameters. FilterFields is
 * the common source of tables, aliases, columns and data types, and a filter file may name no
 * others. MatchSign runs from 0 to 8, where 7 and 8 (empty, not empty) take no value. SQL text
 * files go another way, as plain lines that CheckUserFilterLines can check.
 */
#include "admin/unit_Filter.h"

#include "core/store/unit_BaseSchutter.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextWriter.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace {

// SaveFilterFile writes this as the first string and LoadFilterFile compares it, so with another
// text here the existing files would load as an empty filter.
const QString kSignature = QStringLiteral("Zequor Filter File");
constexpr int kFilerBuffer = 1024;

} // namespace

// ================================================================ tables and items

TQXFilterItem* TQXFilterTable::Add() {
    fItems.push_back(std::make_unique<TQXFilterItem>());
    // The items are held by unique_ptr, so this address stays good while more items are added,
    // until the item is removed.
    return fItems.back().get();
}

bool TQXFilterTable::Remove(const TQXFilterItem* item) {
    for (auto it = fItems.begin(); it != fItems.end(); ++it)
        if (it->get() == item) {
            // This destroys the item, so the caller's pointer must not be used afterwards.
            fItems.erase(it);
            return true;
        }
    return false;
}

// Finds the table whatever the case of its name and appends a new one when there is none, so the
// result is not null. The order of first use thus becomes the order of the tables in the display
// and in the SQL conditions.
TQXFilterTable* TQXFilterList::FindTable(const QString& tableName) {
    for (auto& t : fTables)
        if (t->TableName.compare(tableName, Qt::CaseInsensitive) == 0) return t.get();
    fTables.push_back(std::make_unique<TQXFilterTable>());
    fTables.back()->TableName = tableName;
    return fTables.back().get();
}

// Comes out table by table, not in the order of adding: Discipline, Verenigingscode, Baannummer
// come back as Discipline, Baannummer, Verenigingscode, since the first and third share
// SDisciplines. BuildFilterSQL walks the tables the same way, so display and statement agree.
QList<TQXFilterItem*> TQXFilterList::AllItems() const {
    QList<TQXFilterItem*> items;
    for (const auto& t : fTables)
        for (int i = 0; i < t->Count(); ++i) items << t->Items(i);
    return items;
}

TQXFilterTable* TQXFilterList::TableOf(const TQXFilterItem* item) const {
    for (const auto& t : fTables)
        for (int i = 0; i < t->Count(); ++i)
            if (t->Items(i) == item) return t.get();
    return nullptr;
}

bool TQXFilterList::Remove(const TQXFilterItem* item) {
    TQXFilterTable* t = TableOf(item);
    // A table that loses its last item stays in the list with Count 0, and BuildFilterSQL has to
    // pass it over.
    return t && t->Remove(item);
}

// ================================================================ fields and operators

const QList<TFilterField>& FilterFields() {
    // All fields of one table must carry the same alias, because FirstFieldOf takes name and alias
    // from the first match. The list is static, so the pointers that the lookups hand out stay
    // valid.
    static const QList<TFilterField> fields{
        {"Totaal persoonlijk", "TotPers", "tp", "Totaal", fdtNumber, TFilterInput::Digits, 4, false},
        {"Totaal vaste banen", "TotVB", "tv", "Serie1", fdtNumber, TFilterInput::Digits, 4, false},
        {"Totaal kampioenschap", "TotKvX", "tk", "Totaal", fdtNumber, TFilterInput::Digits, 4, false},
        {"Discipline", "SDisciplines", "d", "Discipline", fdtText, TFilterInput::Text, 8, false},
        {"Verenigingscode", "SNaw", "n", "VerCode", fdtText, TFilterInput::Text, 8, true},
        {"Baannummer", "SDisciplines", "d", "BaanNr", fdtInteger, TFilterInput::Digits, 3, false},
        {"Serienummer", "SDisciplines", "d", "SerieNr", fdtInteger, TFilterInput::Digits, 3, false},
        {"Rugnummer", "SDisciplines", "d", "RugNr", fdtInteger, TFilterInput::Digits, 5, false},
        {"Geboorte datum", "SNaw", "n", "GebDatum", fdtDateTime, TFilterInput::Date, 10, false},
        {"Klasse persoonlijk", "SDisciplines", "d", "KlPers", fdtText, TFilterInput::Text, 8, false},
        {"Klasse korps", "SDisciplines", "d", "KlKorps", fdtText, TFilterInput::Text, 8, false},
        {"E-mail adres", "SNaw", "n", "EMail", fdtText, TFilterInput::Text, 50, false},
        {"Invoer datum", "SNaw", "n", "InvDatum", fdtDateTime, TFilterInput::Date, 10, false},
    };
    return fields;
}

const TFilterField* FilterFieldByName(const QString& displayName) {
    for (const TFilterField& f : FilterFields())
        if (f.DisplayName == displayName) return &f;
    return nullptr;
}

QString MatchSignSQL(int matchSign) {
    // The index is the MatchSign code, and MatchSignWords keeps its words in the same order. A
    // code outside 0 to 8 falls back to the first text, "= ".
    static const char* const texts[] = {"= ", "<> ", "< ", "> ", "<= ", ">= ", "LIKE ", "IS NULL ", "IS NOT NULL "};
    return QString::fromLatin1(matchSign >= 0 && matchSign <= 8 ? texts[matchSign] : texts[0]);
}

QString MatchSignWords(int matchSign) {
    static const char* const words[] = {"gelijk aan ",  "ongelijk aan ", "kleiner dan ",
                                        "groter dan ",  "kleiner dan en gelijk aan ",
                                        "groter dan en gelijk aan ", "zoals ", "is leeg ", "is niet leeg "};
    return QString::fromLatin1(matchSign >= 0 && matchSign <= 8 ? words[matchSign] : words[0]);
}

// The names on screen have "kleiner dan en gelijk aan" at 3 and "groter dan" at 4, while code 3 is
// > and code 4 is <=. Swapping the two is its own inverse, so OperatorCodeToPosition can use this
// same function.
int OperatorPositionToCode(int position) {
    if (position == 3) return 4;
    if (position == 4) return 3;
    return position;
}

int OperatorCodeToPosition(int code) { return OperatorPositionToCode(code); }

QStringList OperatorNames() {
    return {"gelijk aan", "ongelijk aan", "kleiner dan", "kleiner dan en gelijk aan", "groter dan",
            "groter dan en gelijk aan", "zoals", "is leeg", "is niet leeg"};
}

// The index doubles as FilterType: 0 links with and, any other value with or.
QStringList LinkNames() { return {"en", "of"}; }

TQXFilterItem* AddCriterion(TQXFilterList& list, const TFilterField& field, int filterType, int matchSign,
                            const TQXVariant& value) {
    TQXFilterTable* table = list.FindTable(field.TableName);
    table->AliasName = field.AliasName;
    TQXFilterItem* item = table->Add();
    item->MatchSign = matchSign;
    item->FilterType = filterType;
    item->Value = value;
    item->FieldName = field.FieldName;
    item->DataType = field.DataType;
    item->DisplayName = field.DisplayName;
    return item;
}

bool FilterValueFits(const TFilterField& field, const TQXVariant& value) {
    const int type = value.VarType;
    // A missing value fits every field, as a test for empty or not empty carries none.
    if (type == varEmpty || type == varNull) return true;
    switch (field.Input) {
    case TFilterInput::Text:
        return type == varString && value.Value.toString().size() <= field.MaxLength;
    case TFilterInput::Digits: {
        if (type != varInteger && type != varDouble) return false;
        // With MaxLength 3 the limit is 10 to the power 3: 999 and -999 fit, 1000 does not.
        const double v = value.Value.toDouble();
        // as many digits as the input takes
        return std::isfinite(v) && std::fabs(v) < std::pow(10.0, field.MaxLength);
    }
    case TFilterInput::Date: {
        if (type != varDate && type != varDouble && type != varInteger) return false;
        // 1-1-0001 up to and including 31-12-9999
        static const double first = rtl::QDateToDateTime(QDate(1, 1, 1));
        static const double last = rtl::QDateToDateTime(QDate(9999, 12, 31));
        const double v = value.Value.toDouble();
        // The fraction of v is the time of day, so the last day runs up to, but not including,
        // last + 1.
        return std::isfinite(v) && v >= first && v < last + 1;
    }
    }
    return false;
}

// ================================================================ display

QString FilterValueText(const TQXFilterItem& item) {
    const TQXVariant& v = item.Value;
    if (v.VarType == varDate) return rtl::DateToStr(v.Value.toDouble());
    if (v.VarType == varBoolean) return v.Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.VarType == varEmpty || v.VarType == varNull) return QString();
    return v.Value.toString();
}

QStringList CriteriaDisplayLines(const TQXFilterList& list) {
    QStringList lines;
    bool first = true;
    for (const TQXFilterItem* item : list.AllItems()) {
        QString line;
        // The first line takes no link word, whatever its FilterType. A second one reads for
        // example "en Baannummer gelijk aan 5".
        if (!first) line = item->FilterType == 0 ? QStringLiteral("en ") : QStringLiteral("of ");
        first = false;
        line += item->DisplayName + QStringLiteral(" ") + MatchSignWords(item->MatchSign);
        if (item->MatchSign != 7 && item->MatchSign != 8) line += FilterValueText(*item);
        lines << line;
    }
    return lines;
}

// ================================================================ SQL

namespace {

// The value to bind for a criterion, in the stored form of its column.
QVariant BoundValue(const TQXFilterItem& item) {
    // The data type of the field decides the form, not the type the value came in with: a double
    // 12.0 for an integer column is bound as the integer 12.
    const QVariant& v = item.Value.Value;
    switch (item.DataType) {
    case fdtInteger:
        return QVariant(qint64(v.toLongLong()));
    case fdtBoolean:
        return QVariant(qint64(v.toBool() ? 1 : 0));
    case fdtNumber: {
        // "%1.0f": whole numbers, halves away from zero
        return QVariant(qint64(std::llround(v.toDouble())));
    }
    case fdtDate:
    case fdtDateTime: {
        // Year first, so that comparing the texts follows the calendar; the time is dropped to
        // match date(column) in BuildFilterSQL.
        return QVariant(rtl::DateTimeToQDate(v.toDouble()).toString(QStringLiteral("yyyy-MM-dd")));
    }
    default:
        return QVariant(v.toString());
    }
}

bool IsDateType(int dataType) { return dataType == fdtDate || dataType == fdtDateTime; }

} // namespace

TFilterSQL BuildFilterSQL(const TQXFilterList& list) {
    TFilterSQL sql;
    // The totals are joined in this fixed order, whatever their order in the list, and only when
    // they have a criterion. SDisciplines and SNaw get no join, as the statement is expected to
    // have them already as d and n, like the lines in SqlFileHead.
    for (const char* totals : {"TotPers", "TotKvX", "TotVB"}) {
        for (int i = 0; i < list.Count(); ++i) {
            const TQXFilterTable* t = list.Tables(i);
            if (t->TableName.compare(QLatin1String(totals), Qt::CaseInsensitive) != 0 || t->Count() == 0) continue;
            const QString alias = t->EffectiveAlias();
            // Joined on licence and discipline together; on the licence alone, a shooter with two
            // disciplines would get the totals of both in each row.
            sql.Lines << QStringLiteral("FULL OUTER JOIN ") + t->TableName + QStringLiteral(" ") + alias +
                             QStringLiteral(" ON ")
                      << QStringLiteral(" (( ") + alias + QStringLiteral(".LicNr = d.LicNr)")
                      << QStringLiteral("  and ( ") + alias + QStringLiteral(".Discipline = d.Discipline))");
        }
    }
    int written = 0;
    for (int i = 0; i < list.Count(); ++i) {
        const TQXFilterTable* t = list.Tables(i);
        const QString alias = t->EffectiveAlias();
        for (int j = 0; j < t->Count(); ++j) {
            const TQXFilterItem& item = *t->Items(j);
            // WHERE and the opening bracket wait for the first criterion, so an empty filter gives
            // no lines at all.
            if (written == 0) sql.Lines << QStringLiteral("WHERE") << QStringLiteral("(");
            // The links stand flat inside one pair of brackets, so SQL's own precedence holds: a
            // or b and c is read as a or (b and c). The link of the first criterion is not used.
            QString line = written == 0 ? QStringLiteral(" ")
                           : item.FilterType == 0 ? QStringLiteral(" and ")
                                                  : QStringLiteral(" or ");
            // a date column holds a date and time text: compare its day
            const QString column = alias + QStringLiteral(".") + item.FieldName;
            // Raised before the parameter is named, so the names start at fv1. Criteria without a
            // value count too: after one test for empty the next parameter is fv2.
            ++written;
            if (item.DataType == fdtText && (item.MatchSign == 7 || item.MatchSign == 8)) {
                // an empty text is stored as '', a NULL only comes from outside
                line += item.MatchSign == 7 ? QStringLiteral("(%1 IS NULL OR %1 = '' ) ").arg(column)
                                            : QStringLiteral("(%1 IS NOT NULL AND %1 <> '' ) ").arg(column);
                sql.Lines << line;
                continue;
            }
            // Baannummer equal to 5 as the second criterion gives " and (d.BaanNr = :fv2 ) ". A
            // date column is wrapped in date(), as a stored time of day would otherwise make it
            // differ from the day asked for; a test for NULL takes the bare column.
            line += QStringLiteral("(") + (IsDateType(item.DataType) && item.MatchSign != 7 && item.MatchSign != 8
                                              ? QStringLiteral("date(") + column + QStringLiteral(")")
                                              : column) +
                    QStringLiteral(" ") + MatchSignSQL(item.MatchSign);
            if (item.MatchSign != 7 && item.MatchSign != 8) {
                const QString name = QStringLiteral("fv%1").arg(written);
                // The value goes in as a parameter and not into the text, so a quote in it cannot
                // break the statement.
                sql.Params.insert(name, BoundValue(item));
                line += QStringLiteral(":") + name + QStringLiteral(" ");
            }
            line += QStringLiteral(") ");
            sql.Lines << line;
        }
    }
    if (written > 0) sql.Lines << QStringLiteral(")");
    return sql;
}

// ================================================================ files

namespace {

// A criterion or table of a filter file that is none of the selectable fields.
[[noreturn]] void RefuseFilterFile(const QString& fileName, int line, const QString& reason) {
    throw EFilterFileError(QStringLiteral("Het filterbestand \"%1\" kan niet worden geladen: regel %2 %3.")
                               .arg(fileName)
                               .arg(line)
                               .arg(reason) +
                           kCrLf + QStringLiteral("Er is niets van het bestand toegepast."));
}

// The first selectable field of a table (it carries the table's own name
// and alias); nullptr for any other table.
const TFilterField* FirstFieldOf(const QString& tableName) {
    for (const TFilterField& f : FilterFields())
        if (f.TableName.compare(tableName, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

const TFilterField* FieldOf(const QString& tableName, const QString& fieldName) {
    for (const TFilterField& f : FilterFields())
        if (f.TableName.compare(tableName, Qt::CaseInsensitive) == 0 &&
            f.FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace

void LoadFilterFile(TQXFilterList& list, const QString& fileName) {
    QFile file(fileName);
    // read-only, other programs keep every access
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // Read aside: a refused file leaves the list as it was.
    TQXFilterList read;
    try {
        TQXReader reader(file, kFilerBuffer);
        // Another signature or a version above 1 raises no error but empties the list. The version
        // is read only when the signature fits, because otherwise the bytes that follow need not
        // be a number.
        if (reader.ReadString() != kSignature || reader.ReadExtended() > Extended80::FromDecimal("1")) {
            list.Clear();
            return;
        }
        reader.ReadString();
        reader.ReadListBegin();
        // Counts criteria over all tables, not lines of text. An unknown table or alias is
        // reported as line + 1, the place of the criterion that would come next.
        int line = 0;
        while (!reader.EndOfList()) {
            const QString name = reader.ReadString();
            const QString alias = reader.ReadString();
            // Table, alias and field enter the statement as names: only those
            // of the selectable fields, in their own spelling.
            const TFilterField* known = FirstFieldOf(name);
            if (!known)
                RefuseFilterFile(fileName, line + 1, QStringLiteral("noemt de onbekende tabel \"%1\"").arg(name));
            if (alias.compare(known->AliasName, Qt::CaseInsensitive) != 0)
                RefuseFilterFile(fileName, line + 1,
                                 QStringLiteral("geeft de tabel \"%1\" de onbekende alias \"%2\"").arg(name, alias));
            TQXFilterTable* table = read.FindTable(known->TableName);
            table->AliasName = known->AliasName;
            reader.ReadListBegin();
            while (!reader.EndOfList()) {
                TQXFilterItem item;
                // These reads follow the writes in SaveFilterFile one for one; a change in order
                // or type on one side needs the same change on the other.
                item.MatchSign = reader.ReadInteger();
                item.DisplayName = reader.ReadString();
                item.FieldName = reader.ReadString();
                item.DataType = reader.ReadInteger();
                item.FilterType = reader.ReadInteger();
                reader.ReadVariant(item.Value);
                ++line;
                const TFilterField* field = FieldOf(name, item.FieldName);
                if (!field)
                    RefuseFilterFile(fileName, line,
                                     QStringLiteral("noemt het onbekende veld \"%1\" van tabel \"%2\"").arg(item.FieldName, name));
                if (!FilterValueFits(*field, item.Value))
                    RefuseFilterFile(fileName, line,
                                     QStringLiteral("heeft bij \"%1\" een waarde die het veld niet kan hebben").arg(field->DisplayName));
                // Column, display name and data type come from the field and not from the file:
                // the column name ends up in the SQL text, and BoundValue goes by the data type.
                item.FieldName = field->FieldName;
                item.DisplayName = field->DisplayName;
                item.DataType = field->DataType;
                // only complete criteria join the list
                *table->Add() = item;
            }
            reader.ReadListEnd();
        }
        reader.ReadListEnd();
    } catch (const EReadError&) {
        // a damaged file: what was read up to the damage
        list = std::move(read);
        // The caller gets both the exception and a list that has already been replaced by the part
        // that could be read.
        throw;
    }
    list = std::move(read);
}

void SaveFilterFile(const TQXFilterList& list, const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    {
        TQXWriter writer(file, kFilerBuffer);
        writer.WriteString(kSignature);
        writer.WriteExtended(Extended80::FromDecimal("1"));
        writer.WriteString(QString());
        writer.WriteListBegin();
        for (int i = 0; i < list.Count(); ++i) {
            const TQXFilterTable* t = list.Tables(i);
            writer.WriteString(t->TableName);
            writer.WriteString(t->EffectiveAlias());
            writer.WriteListBegin();
            for (int j = 0; j < t->Count(); ++j) {
                const TQXFilterItem& item = *t->Items(j);
                writer.WriteInteger(item.MatchSign);
                writer.WriteString(item.DisplayName);
                writer.WriteString(item.FieldName);
                writer.WriteInteger(item.DataType);
                writer.WriteInteger(item.FilterType);
                writer.WriteVariant(item.Value);
            }
            writer.WriteListEnd();
        }
        writer.WriteListEnd();
        // The writer gathers its output in a buffer of 1024 bytes, so what is left there has to
        // reach the file before it is closed.
        writer.Flush();
    }
    file.close();
}

namespace {
const QStringList& SqlFileHead() {
    // LoadSqlFile drops exactly these two lines from the front, so a line added here has to be
    // counted there.
    static const QStringList head{QStringLiteral("SELECT * FROM SDisciplines d "),
                                  QStringLiteral(" JOIN SNaw n ON (n.LicNr = d.LicNr)")};
    return head;
}
} // namespace

void SaveSqlFile(const QString& fileName, const QStringList& filterLines) {
    TTextWriter writer;
    writer.WriteLines(SqlFileHead() + filterLines);
    writer.SaveTo(fileName);
}

QStringList LoadSqlFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    QString text = DecodeTextFile(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    // Takes off the head that SaveSqlFile puts in front; a file of two lines or fewer gives an
    // empty filter.
    lines = lines.mid(2);
    // The previous version wrote a date as 'mm/dd/yyyy'; our tables hold
    // 'yyyy-mm-dd', which compares as a date. A text that is no date stays.
    static const QRegularExpression oldDate(QStringLiteral("'(\\d{1,2})/(\\d{1,2})/(\\d{4})'"));
    for (QString& line : lines) {
        QString out;
        qsizetype from = 0;
        for (auto it = oldDate.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // The groups are month, day, year: '12/31/2003' becomes '2003-12-31'. In '31/12/2003'
            // there is no month 31, so that text is put back as it was.
            const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
            out += line.mid(from, m.capturedStart() - from);
            out += date.isValid() ? QStringLiteral("'") + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("'")
                                  : m.captured(0);
            from = m.capturedEnd();
        }
        line = out + line.mid(from);
    }
    return lines;
}

bool CheckUserFilterLines(const QStringList& lines, QString& message) {
    // Words are looked for outside quoted texts only.
    QString bare;
    // Joined with a line break, so that the last word of one line and the first of the next stay
    // apart, while a quoted text can run on over several lines.
    const QString text = lines.join(QLatin1Char('\n'));
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            // Only the sign that opened the text closes it. A doubled quote inside closes and at
            // once opens again, so what follows still counts as quoted.
            if (c == quote) quote = QChar();
            // Quoted characters become blanks instead of vanishing, so the words around them do
            // not grow together.
            bare += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            bare += QLatin1Char(' ');
            continue;
        }
        bare += c;
    }
    static const QRegularExpression writes(
        QStringLiteral("\\b(INSERT|UPDATE|DELETE|REPLACE|DROP|CREATE|ALTER|ATTACH|DETACH|PRAGMA|VACUUM|REINDEX|"
                       "ANALYZE|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Only whole words count: a column called UpdateNr passes, and so does 'Drop' in quotes, but
    // delete in upper or lower case is refused, as is a semicolon outside quotes. The message is
    // set only on refusal.
    if (bare.contains(QLatin1Char(';')) || writes.match(bare).hasMatch()) {
        message = QStringLiteral("Het filter mag de gegevens alleen opvragen, niet wijzigen.\r\n"
                                 "Het filter is niet toegepast.");
        return false;
    }
    return true;
}
