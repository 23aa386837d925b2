/*
 * Turns field values between three shapes: the variants a caller hands over, the form kept in the
 * database, and plain C++ values. ToStored converts by field type on the way in and throws when a
 * value does not fit; the As... readers take a stored value back out and read NULL as empty, zero
 * or false. Dates and times meet in one form, a real counting days with the time as its fraction,
 * and are stored as text. Field and index definitions are lists searched without regard to case,
 * and a field type can be written as an SQL column type and recognised from one again.
 */
#include "platform/db/DbTypes.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TextCut.h"

#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------- TFieldDef

QString TFieldDef::DeclaredType() const {
    // FromDeclaredType must recognise each name written here, or a created table would come back
    // with other field types. A numeric field of size 10 and scale 2 becomes NUMERIC(10,2) and is
    // read back with the same two numbers.
    switch (DataType) {
    case TFieldType::ftString: return Size > 0 ? QStringLiteral("VARCHAR(%1)").arg(Size) : QStringLiteral("VARCHAR");
    case TFieldType::ftSmallint: return QStringLiteral("SMALLINT");
    case TFieldType::ftInteger: return QStringLiteral("INTEGER");
    // "INT" inside the name gives the column integer affinity.
    case TFieldType::ftWord: return QStringLiteral("UNSIGNED SMALLINT");
    case TFieldType::ftBoolean: return QStringLiteral("BOOLEAN");
    case TFieldType::ftFloat: return QStringLiteral("FLOAT");
    case TFieldType::ftBCD:
        return Size > 0 ? QStringLiteral("NUMERIC(%1,%2)").arg(Size).arg(Scale) : QStringLiteral("NUMERIC");
    case TFieldType::ftDate: return QStringLiteral("DATE");
    case TFieldType::ftTime: return QStringLiteral("TIME");
    case TFieldType::ftDateTime: return QStringLiteral("DATETIME");
    case TFieldType::ftMemo: return QStringLiteral("TEXT");
    case TFieldType::ftBlob: return QStringLiteral("BLOB");
    case TFieldType::ftAutoInc: return QStringLiteral("AUTOINC");
    case TFieldType::ftUnknown: break;
    }
    return QString();
}

// Exact type names are tried first, then parts of names, so a table made by another program still
// gets a usable type. The definition is returned even when nothing fits, with ftUnknown.
TFieldDef TFieldDef::FromDeclaredType(const QString& name, const QString& declared) {
    // Group 1 is the name, 2 the size, 3 the scale. The name is matched lazily so that blanks
    // before the bracket stay out of it: "NUMERIC (10, 2)" gives NUMERIC, 10 and 2.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*([A-Za-z][A-Za-z ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"));
    TFieldDef def;
    def.Name = name;
    const auto m = re.match(declared);
    // A declaration the pattern rejects is used whole and has size 0: "VARCHAR2(30)" has a digit
    // in its name, so it ends at the CHAR test below as a text without a size limit.
    const QString base = m.hasMatch() ? m.captured(1).simplified().toUpper() : declared.simplified().toUpper();
    const int size = m.hasMatch() ? m.captured(2).toInt() : 0;
    const int scale = m.hasMatch() ? m.captured(3).toInt() : 0;
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (base == QLatin1String(n)) return true;
        return false;
    };
    if (is({"VARCHAR", "CHAR", "CHARACTER", "NVARCHAR", "NCHAR", "VARYING CHARACTER", "STRING", "ALPHA"})) {
        def.DataType = TFieldType::ftString;
        def.Size = size;
    } else if (is({"TEXT", "CLOB", "MEMO"})) {
        def.DataType = TFieldType::ftMemo;
    } else if (is({"SMALLINT", "SHORT", "SHORTINT"})) {
        def.DataType = TFieldType::ftSmallint;
    } else if (is({"UNSIGNED SMALLINT", "WORD"})) {
        def.DataType = TFieldType::ftWord;
    } else if (is({"INTEGER", "INT", "BIGINT", "LONGINT", "LONG", "TINYINT", "MEDIUMINT"})) {
        def.DataType = TFieldType::ftInteger;
    } else if (is({"BOOLEAN", "BOOL", "LOGICAL", "BIT"})) {
        def.DataType = TFieldType::ftBoolean;
    } else if (is({"FLOAT", "REAL", "DOUBLE", "DOUBLE PRECISION", "NUMBER", "MONEY"})) {
        def.DataType = TFieldType::ftFloat;
    } else if (is({"NUMERIC", "DECIMAL", "BCD"})) {
        def.DataType = TFieldType::ftBCD;
        def.Size = size;
        def.Scale = scale;
    } else if (is({"DATE"})) {
        def.DataType = TFieldType::ftDate;
    } else if (is({"TIME"})) {
        def.DataType = TFieldType::ftTime;
    } else if (is({"DATETIME", "TIMESTAMP"})) {
        def.DataType = TFieldType::ftDateTime;
    } else if (is({"BLOB", "BINARY", "GRAPHIC", "BYTES", "VARBINARY"})) {
        def.DataType = TFieldType::ftBlob;
    } else if (is({"AUTOINC", "AUTOINCREMENT"})) {
        def.DataType = TFieldType::ftAutoInc;
    } else if (base.contains(QLatin1String("INT"))) {
        // From here on parts of the name decide, with INT tested before CHAR and CHAR before the
        // reals, the order in which SQLite derives a column's affinity. The exact names above have
        // to come first: SMALLINT also contains INT and would lose its range check.
        def.DataType = TFieldType::ftInteger;
    } else if (base.contains(QLatin1String("CHAR"))) {
        def.DataType = TFieldType::ftString;
        def.Size = size;
    } else if (base.contains(QLatin1String("TEXT")) || base.contains(QLatin1String("CLOB"))) {
        def.DataType = TFieldType::ftMemo;
    } else if (base.contains(QLatin1String("REAL")) || base.contains(QLatin1String("FLOA")) ||
               base.contains(QLatin1String("DOUB"))) {
        def.DataType = TFieldType::ftFloat;
    } else {
        // ToStored passes values for such a field on as they are, apart from NULL and booleans.
        def.DataType = TFieldType::ftUnknown;
    }
    return def;
}

bool TFieldDef::IsText() const {
    // Decides in ToStored whether a missing value becomes '' or NULL.
    return DataType == TFieldType::ftString || DataType == TFieldType::ftMemo;
}

// ---------------------------------------------------------------- TFieldDefs

TFieldDef& TFieldDefs::Add(const QString& name, TFieldType type, int size, bool required) {
    return Add(TFieldDef(name, type, size, required));
}

// Both checks come before the append, so the list is unchanged when one throws. The reference
// points into the list and may dangle after the next Add.
TFieldDef& TFieldDefs::Add(const TFieldDef& def) {
    if (def.Name.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Een veld moet een naam hebben."));
    // IndexOf ignores case, so "Name" and "NAME" count as the same field, as they do for SQLite's
    // column names.
    if (IndexOf(def.Name) >= 0)
        throw EDatabaseError(QStringLiteral("Het veld '%1' komt twee keer voor.").arg(def.Name));
    fItems.append(def);
    return fItems.last();
}

int TFieldDefs::IndexOf(const QString& name) const {
    for (int i = 0; i < fItems.size(); ++i)
        if (fItems[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Returns null for an unknown name. The pointer goes into the list itself, so don't keep it across
// an Add.
const TFieldDef* TFieldDefs::Find(const QString& name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &fItems[i];
}

QStringList TFieldDefs::Names() const {
    QStringList names;
    for (const auto& d : fItems) names << d.Name;
    return names;
}

// ---------------------------------------------------------------- TIndexDef(s)

QStringList TIndexDef::FieldList() const {
    // Blank parts are dropped and the others trimmed: "A; B;;" gives A and B.
    QStringList list;
    for (const QString& f : Fields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = f.trimmed();
        if (!t.isEmpty()) list << t;
    }
    return list;
}

// A primary index may be nameless, a secondary one may not, because Find takes the empty name to
// mean the primary index. A second primary index is refused, since Primary returns the first it
// meets.
TIndexDef& TIndexDefs::Add(const QString& name, const QString& fields, TIndexOptions options) {
    if (options & ixPrimary) {
        if (Primary())
            throw EDatabaseError(QStringLiteral("Een tabel kan maar één primaire index hebben."));
    } else if (name.trimmed().isEmpty()) {
        throw EDatabaseError(QStringLiteral("Een secundaire index moet een naam hebben."));
    }
    if (!name.isEmpty() && Find(name))
        throw EDatabaseError(QStringLiteral("De index '%1' komt twee keer voor.").arg(name));
    fItems.append(TIndexDef(name, fields, options));
    return fItems.last();
}

const TIndexDef* TIndexDefs::Find(const QString& name) const {
    // Still null when the table has no primary index.
    if (name.isEmpty()) return Primary();
    for (const auto& d : fItems)
        if (d.Name.compare(name, Qt::CaseInsensitive) == 0) return &d;
    return nullptr;
}

const TIndexDef* TIndexDefs::Primary() const {
    for (const auto& d : fItems)
        if (d.IsPrimary()) return &d;
    return nullptr;
}

// ---------------------------------------------------------------- values

namespace DbValues {

namespace {

// Day 0 of the day numbers: 31-12-1899 is 1, 1-1-1900 is 2, and earlier days are negative.
const QDate kDayZero(1899, 12, 30);

// A real as a whole number, rounded: another program may have stored any
// real, so NaN is none (0) and beyond the 64-bit range the nearest end of it.
qint64 WholeNumber(double value) {
    if (std::isnan(value)) return 0;
    // The limit lies just under 2^63 (about 9.223e18), because casting a double outside the 64-bit
    // range is undefined behaviour.
    if (value >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18) return std::numeric_limits<qint64>::min();
    // Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. RoundToScale treats halves differently.
    return qint64(std::nearbyint(value));
}

// Bool is not counted as a number here, so the readers test for it separately.
bool IsNumberVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::UChar:
    case QMetaType::SChar:
        return true;
    default:
        return false;
    }
}

bool IsIntegerVariant(const QVariant& v) {
    return IsNumberVariant(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// A number from a text: '.' or ',' as decimal separator, blanks around allowed.
bool ParseNumber(const QString& text, double& out) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    if (!t.contains(QLatin1Char('.'))) t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

QString NumberText(double v) {
    // Whole values are written without decimals or exponent. The bound keeps the cast to 64 bits
    // well within range.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    // Fifteen digits hide the binary tail: 0.1 + 0.2 gives "0.3".
    return QString::number(v, 'g', 15);
}

// Rounds half away from zero on the decimal text of the value.
double RoundToScale(double v, int scale) {
    if (scale < 0 || !std::isfinite(v)) return v;
    const double p = std::pow(10.0, scale);
    // the shortest decimal text of v decides the halves, not its binary tail
    const double scaled = QString::number(v * p, 'g', 15).toDouble();
    return std::round(scaled) / p;
}

// Accepts whole numbers only: the text "3,7" throws, whereas a real 3.7 passed to ToStored is
// rounded to 4. A number too large for 64 bits throws as well.
qint64 TextToInteger(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is geen geldig geheel getal").arg(text));
    return v;
}

double TextToFloat(const QString& text) {
    double v = 0;
    // A blank text throws here, so callers that read blank as NULL or zero test for it first.
    if (!ParseNumber(text, v))
        throw EConvertError(QStringLiteral("'%1' is geen geldig getal").arg(text));
    return v;
}

bool TextToBoolean(const QString& text) {
    // Blank counts as false, and a text outside both lists throws. That includes "2", although the
    // number 2 reads as true in AsBoolean.
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("1") ||
        t == QLatin1String("J") || t == QLatin1String("JA") || t == QLatin1String("Y") ||
        t == QLatin1String("YES") || t == QLatin1String("WAAR"))
        return true;
    if (t.isEmpty() || t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("0") ||
        t == QLatin1String("N") || t == QLatin1String("NEE") || t == QLatin1String("NO") ||
        t == QLatin1String("ONWAAR"))
        return false;
    throw EConvertError(QStringLiteral("'%1' is geen geldige logische waarde").arg(text));
}

double VariantToDayNumber(const QVariant& value) {
    // A time alone becomes a fraction of day 0, so 06:00 gives 0.25. Numbers are taken as day
    // numbers already.
    switch (value.typeId()) {
    case QMetaType::QDate: return DayNumber(value.toDate());
    case QMetaType::QDateTime: return DayNumber(value.toDateTime());
    case QMetaType::QTime: return QTime(0, 0).msecsTo(value.toTime()) / 86400000.0;
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        if (t.isEmpty()) return 0;
        double d = 0;
        if (ParseDayNumber(t, d)) return d;
        // A text may also hold the day number itself, such as "2,5" for noon on 1-1-1900.
        if (ParseNumber(t, d)) return d;
        throw EConvertError(QStringLiteral("'%1' is geen geldige datum").arg(value.toString()));
    }
    default:
        return value.toDouble();
    }
}

} // namespace

// A double quote inside the name is doubled, as SQL requires: a"b becomes "a""b". Without it the
// name would end halfway.
QString QuoteIdent(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString StoredText(const QString& text, int size) {
    // the size counts characters, never half of one
    QString t = size > 0 ? rtl::LeftChars(text, size) : text;
    int n = int(t.size());
    while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
    if (n == 0) return QStringLiteral("");   // '' and never NULL
    t.truncate(n);
    return t;
}

double DayNumber(const QDate& date) {
    // An invalid date gives 0, which ToStored writes as NULL in a date field.
    if (!date.isValid()) return 0;
    return double(kDayZero.daysTo(date));
}

double DayNumber(const QDateTime& dateTime) {
    if (!dateTime.isValid()) return 0;
    // Noon on 1-1-1900 gives 2.5, and 06:00 on 29-12-1899 gives -1.25: the whole part names the
    // day and the fraction's size the time. WallClock takes the number apart by the same rule.
    const double day = double(kDayZero.daysTo(dateTime.date()));
    const double frac = QTime(0, 0).msecsTo(dateTime.time()) / 86400000.0;
    // before 30-12-1899 the fraction still counts forwards from the day
    return day >= 0 ? day + frac : day - frac;
}

// The result is in UTC merely to have a clock without daylight saving, so that every time of day
// exists and adding milliseconds cannot jump an hour. It says nothing about the zone of the value.
QDateTime WallClock(double dayNumber) {
    // no calendar holds a day this far off (a real another program stored)
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 1e11) return QDateTime();
    const double whole = std::trunc(dayNumber);
    double frac = std::fabs(dayNumber - whole);
    qint64 msecs = qint64(std::llround(frac * 86400000.0));
    qint64 days = WholeNumber(whole);
    // For a positive day number, a fraction that rounds up to 24:00 belongs to the next day:
    // 2.9999999999 becomes day 3 at 00:00. addMSecs would wrap to midnight by itself and leave the
    // date a day behind.
    if (msecs >= 86400000) {
        msecs -= 86400000;
        days += dayNumber < 0 ? -1 : 1;
    }
    return QDateTime(kDayZero.addDays(days), QTime(0, 0).addMSecs(int(msecs)), Qt::UTC);
}

QDateTime FromDayNumber(double dayNumber) {
    const QDateTime clock = WallClock(dayNumber);
    // Rebuilt from the same date and time digits as local time. Converting the UTC value instead
    // would shift the hour by the zone's offset.
    return QDateTime(clock.date(), clock.time());
}

QString DateText(double dayNumber) {
    if (!std::isfinite(dayNumber) || std::fabs(dayNumber) > 1e11) return QString();
    // Truncating towards zero fits the way DayNumber counts: -1.25 is still 29-12-1899, where
    // rounding down would give the day before.
    return kDayZero.addDays(qint64(std::trunc(dayNumber))).toString(QStringLiteral("yyyy-MM-dd"));
}

QString DateTimeText(double dayNumber) {
    QDateTime dt = WallClock(dayNumber);
    const int ms = dt.time().msec();
    // Rounds to the nearest second on the full date and time, so a carry also moves the date:
    // 23:59:59.700 becomes 00:00:00 of the next day.
    dt = dt.addMSecs(ms >= 500 ? 1000 - ms : -ms);
    // every stored row's time stamp passes here: its digits are written
    // directly, as the locale's general formatting costs more than the row
    // (years of four digits; any other year as Qt writes it)
    const QDate d = dt.date();
    // A day number without a calendar day leaves through here too, as an empty text.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999) return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QTime t = dt.time();
    char text[19];
    // Fills the digits from right to left, which pads with zeros: put(5, 3, 2) writes "03" at
    // positions 5 and 6.
    auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10) text[at + i] = char('0' + value % 10);
    };
    put(0, d.year(), 4);
    text[4] = '-';
    put(5, d.month(), 2);
    text[7] = '-';
    put(8, d.day(), 2);
    text[10] = ' ';
    put(11, t.hour(), 2);
    text[13] = ':';
    put(14, t.minute(), 2);
    text[16] = ':';
    put(17, t.second(), 2);
    // The buffer has no closing zero, so the length must be passed.
    return QString::fromLatin1(text, 19);
}

QString TimeText(double dayNumber) {
    // The day is dropped: 2.5 gives "12:00:00", and a time that rounds up to 24:00 gives
    // "00:00:00".
    QDateTime dt = WallClock(dayNumber);
    const int ms = dt.time().msec();
    dt = dt.addMSecs(ms >= 500 ? 1000 - ms : -ms);
    return dt.time().toString(QStringLiteral("HH:mm:ss"));
}

// Reads year-first dates, day-first dates and bare times, and returns false for other texts
// without touching dayNumber, so that the caller can try something else. "1900-01-02 06:00" and
// "2-1-1900 06:00" both give 3.25.
bool ParseDayNumber(const QString& text, double& dayNumber) {
    static const QRegularExpression iso(
        QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$)"));
    static const QRegularExpression dutch(
        QStringLiteral(R"(^(\d{1,2})-(\d{1,2})-(\d{4})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    static const QRegularExpression time(QStringLiteral(R"(^(\d{1,2}):(\d{2})(?::(\d{2}))?$)"));
    const QString t = text.trimmed();
    auto timeOf = [](const QRegularExpressionMatch& m, int first, int msIndex) {
        // A date without a time means midnight. Missing seconds are captured as an empty text,
        // which toInt turns into 0.
        if (m.captured(first).isEmpty()) return QTime(0, 0);
        const QString ms = msIndex > 0 ? m.captured(msIndex) : QString();
        // The decimals are padded on the right, as they are a fraction: ".5" is 500 milliseconds,
        // not 5.
        return QTime(m.captured(first).toInt(), m.captured(first + 1).toInt(), m.captured(first + 2).toInt(),
                     ms.isEmpty() ? 0 : ms.leftJustified(3, QLatin1Char('0')).toInt());
    };
    if (auto m = iso.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        const QTime tm = timeOf(m, 4, 7);
        // The pattern checks only the number of digits; month 13, 31 February or 25:00 is rejected
        // here.
        if (!d.isValid() || !tm.isValid()) return false;
        // UTC again, because a local time in the hour skipped by daylight saving does not exist
        // and could be shifted.
        dayNumber = DayNumber(QDateTime(d, tm, Qt::UTC));
        return true;
    }
    if (auto m = dutch.match(t); m.hasMatch()) {
        // Day first: 05-03-2024 is 5 March.
        const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        const QTime tm = timeOf(m, 4, 0);
        if (!d.isValid() || !tm.isValid()) return false;
        dayNumber = DayNumber(QDateTime(d, tm, Qt::UTC));
        return true;
    }
    if (auto m = time.match(t); m.hasMatch()) {
        const QTime tm(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!tm.isValid()) return false;
        dayNumber = QTime(0, 0).msecsTo(tm) / 86400000.0;
        return true;
    }
    return false;
}

// The step before a value is stored or compared with stored ones: the result has the one form the
// field's type uses. Throws EConvertError for a text that cannot be read as that type and
// ERangeError for a number that is too large or too small.
QVariant ToStored(const TFieldDef& def, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        // an empty text is '' in our tables, never NULL
        return def.IsText() ? QVariant(QStringLiteral("")) : QVariant();
    }
    const bool isText = value.typeId() == QMetaType::QString;
    switch (def.DataType) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: {
        QString t;
        // The same words AsString gives for a boolean field.
        if (value.typeId() == QMetaType::Bool) t = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (value.typeId() == QMetaType::Double) t = NumberText(value.toDouble());
        else if (value.typeId() == QMetaType::QByteArray) t = QString::fromUtf8(value.toByteArray());
        else t = value.toString();
        return StoredText(t, def.DataType == TFieldType::ftString ? def.Size : 0);
    }
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftAutoInc: {
        qint64 v = 0;
        if (isText) {
            // A blank text clears a number field to NULL; TextToInteger would throw on it.
            if (value.toString().trimmed().isEmpty()) return QVariant();
            v = TextToInteger(value.toString());
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            v = WholeNumber(value.toDouble());
        } else {
            v = value.toLongLong();
        }
        // The range is checked after rounding: 32767.4 is stored as 32767, but 32767.6 becomes
        // 32768 and throws.
        if (def.DataType == TFieldType::ftSmallint && (v < -32768 || v > 32767))
            throw ERangeError(QStringLiteral("%1 valt buiten het bereik van veld '%2'").arg(v).arg(def.Name));
        if (def.DataType == TFieldType::ftWord && (v < 0 || v > 65535))
            throw ERangeError(QStringLiteral("%1 valt buiten het bereik van veld '%2'").arg(v).arg(def.Name));
        return QVariant(v);
    }
    case TFieldType::ftBoolean:
        // A blank text is stored as 0 here, not as NULL as in the number fields.
        if (isText) return QVariant(qint64(TextToBoolean(value.toString()) ? 1 : 0));
        return QVariant(qint64(value.toBool() ? 1 : 0));
    case TFieldType::ftFloat:
    case TFieldType::ftBCD: {
        double v = 0;
        if (isText) {
            if (value.toString().trimmed().isEmpty()) return QVariant();
            v = TextToFloat(value.toString());
        } else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
            v = VariantToDayNumber(value);
        } else {
            v = value.toDouble();
        }
        // A plain NUMERIC is read back with size 0 and scale 0; without the size test its values
        // would be rounded to whole numbers.
        if (def.DataType == TFieldType::ftBCD && def.Size > 0) v = RoundToScale(v, def.Scale);
        return QVariant(v);
    }
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
        if (isText && value.toString().trimmed().isEmpty()) return QVariant();
        const double d = VariantToDayNumber(value);
        // Has to come before the test for day 0: midnight is 0 too, and is a real time to be
        // stored as "00:00:00".
        if (def.DataType == TFieldType::ftTime) return TimeText(d);
        if (d == 0) return QVariant();   // day 0 is "no date"
        return def.DataType == TFieldType::ftDate ? DateText(d) : DateTimeText(d);
    }
    case TFieldType::ftBlob:
        if (value.typeId() == QMetaType::QByteArray) return value;
        // Text goes in as UTF-8, the encoding AsString uses to read a blob back.
        return QVariant(value.toString().toUtf8());
    case TFieldType::ftUnknown:
        if (value.typeId() == QMetaType::Bool) return QVariant(qint64(value.toBool() ? 1 : 0));
        return value;
    }
    return value;
}

QString AsString(TFieldType type, const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) return QString(QLatin1String(""));
    switch (type) {
    case TFieldType::ftBoolean:
        return AsBoolean(type, stored) ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::ftBlob:
        return QString::fromUtf8(stored.toByteArray());
    default:
        break;
    }
    // Whole reals lose their decimals, so 3.0 reads as "3". Dates and times come back as the text
    // they were stored in.
    if (stored.typeId() == QMetaType::Double) return NumberText(stored.toDouble());
    return stored.toString();
}

qint64 AsInteger(TFieldType type, const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) return 0;
    // Integers are returned directly and not by way of a double, which is exact only up to 2^53.
    if (IsIntegerVariant(stored)) return stored.toLongLong();
    if (stored.typeId() == QMetaType::Bool) return stored.toBool() ? 1 : 0;
    if (stored.typeId() == QMetaType::Double) return WholeNumber(stored.toDouble());
    // Must precede the number parsing below, which would throw on a stored "True".
    if (type == TFieldType::ftBoolean) return AsBoolean(type, stored) ? 1 : 0;
    const QString t = stored.toString();
    if (t.trimmed().isEmpty()) return 0;
    bool ok = false;
    // Whole numbers are parsed as such first, which keeps every digit of a large one. Other texts
    // go through a real and are rounded, so "3,7" gives 4; a text that is no number throws.
    const qint64 v = t.trimmed().toLongLong(&ok);
    if (ok) return v;
    return WholeNumber(TextToFloat(t));
}

double AsFloat(TFieldType type, const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) return 0;
    if (IsNumberVariant(stored)) return stored.toDouble();
    if (stored.typeId() == QMetaType::Bool) return stored.toBool() ? 1 : 0;
    // Dates stored as text have to become day numbers here, since TextToFloat would throw on
    // "2024-03-05".
    if (type == TFieldType::ftDate || type == TFieldType::ftDateTime || type == TFieldType::ftTime)
        return AsDateTime(type, stored);
    const QString t = stored.toString();
    if (t.trimmed().isEmpty()) return 0;
    return TextToFloat(t);
}

bool AsBoolean(TFieldType, const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) return false;
    // Any number other than zero is true, 0.5 included.
    if (IsNumberVariant(stored)) return stored.toDouble() != 0;
    if (stored.typeId() == QMetaType::Bool) return stored.toBool();
    return TextToBoolean(stored.toString());
}

double AsDateTime(TFieldType, const QVariant& stored) {
    // NULL gives 0, the day number that stands for "no date".
    if (!stored.isValid() || stored.isNull()) return 0;
    return VariantToDayNumber(stored);
}

} // namespace DbValues
