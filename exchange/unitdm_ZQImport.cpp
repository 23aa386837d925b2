/*
 * Finds one named table in a source folder and copies it whole into a TSourceTable that no longer
 * depends on the file. TableExists and ReadTable search in the same order: the folder's database
 * file first, then a file named after the table, whose opening bytes choose between ReadSqlite and
 * ReadParadox. Each SQLite access opens a read-only connection of its own and drops it again, so
 * nothing stays open between calls. A Paradox file is loaded into memory and checked before pxlib
 * parses those same bytes. SourceDateTime turns the differing date values of both kinds into one
 * number.
 */
#include "exchange/unitdm_ZQImport.h"

#include "exchange/unit_ParadoxFile.h"

#include "platform/db/DbDatabase.h"
#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <cstdio>

// ================================================================ TSourceTable

int TSourceTable::FieldIndex(const QString& field) const {
    // The first match wins: of two field names that differ only in case, the later one cannot be
    // reached by name.
    for (qsizetype i = 0; i < FieldNames.size(); ++i)
        if (FieldNames[i].compare(field, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QVariant TSourceTable::Value(int row, const QString& field) const {
    const int i = FieldIndex(field);
    // The last test covers a row shorter than FieldNames. A miss gives the same invalid QVariant
    // as an empty Paradox number or date, so a caller who must tell them apart asks HasField
    // first.
    if (i < 0 || row < 0 || row >= Rows.size() || i >= Rows[row].size()) return {};
    return Rows[row][i];
}

double SourceDateTime(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    switch (value.typeId()) {
    case QMetaType::QDate: return rtl::QDateToDateTime(value.toDate());
    case QMetaType::QDateTime: return rtl::QDateTimeToDateTime(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong: return value.toDouble();
    default: break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return 0;
    // Cutting at 19 characters drops fractions: "2024-05-01 13:45:10.250" is read as 13:45:10. A
    // bare "2024-05-01" does not match this format and falls through to the date-only reading
    // below.
    QDateTime dt = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid()) return rtl::QDateTimeToDateTime(dt);
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? rtl::QDateToDateTime(d) : 0;
}

// ================================================================ TdmZQImport

namespace {

QString DatabaseFile(const QString& folder) {
    return QDir(folder).filePath(QString::fromLatin1(TDatabase::kDatabaseFileName));
}

// A read-only connection of its own to a SQLite file, removed when it goes.
class TReadOnlyConnection {
public:
    explicit TReadOnlyConnection(const QString& file) {
        static QAtomicInteger<int> counter;
        // Qt keeps connections in a registry by name, and adding a name twice replaces the earlier
        // connection. The counter keeps two objects that live at the same time apart.
        fName = QStringLiteral("zq-import-source-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
        db.setDatabaseName(file);
        // Read-only also keeps SQLite from creating the file when it does not exist. The timeout
        // lets a read wait up to 10 seconds for a lock held by another program.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open())
            throw EDatabaseError(
                QStringLiteral("Het bestand '%1' kan niet worden gelezen.\n%2").arg(file, db.lastError().text()));
    }
    ~TReadOnlyConnection() {
        { QSqlDatabase::database(fName, false).close(); }
        // removeDatabase wants no QSqlDatabase handle of this name left in use, so the handle that
        // closes the connection lives and dies in the inner block above.
        QSqlDatabase::removeDatabase(fName);
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(fName, false); }
    // The table's name as the file spells it; empty when it holds none.
    QString TableName(const QString& table) const {
        // Called without an argument, tables() lists ordinary tables only, so a view of the wanted
        // name is not found.
        for (const QString& name : Db().tables())
            if (name.compare(table, Qt::CaseInsensitive) == 0) return name;
        return {};
    }

private:
    QString fName;
};

QString WithoutExtension(const QString& table) {
    // "VER2.DB" names the table VER2
    return table.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) ? table.left(table.size() - 3) : table;
}

} // namespace

TdmZQImport::TdmZQImport(const QString& folder) : fFolder(folder) {}

bool TdmZQImport::IsSqliteFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The signature is 16 bytes with its closing zero byte, hence the explicit length: built from
    // the literal alone, the QByteArray would stop at 15. A file shorter than that compares
    // unequal.
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

QString TdmZQImport::TableFile(const QString& table) const {
    // Stripping before adding lets "VER2" and "VER2.DB" both look for "VER2.db".
    const QString wanted = WithoutExtension(table) + QStringLiteral(".db");
    const QDir dir(fFolder);
    // The names are compared here rather than by opening the path, because the file system itself
    // may distinguish case.
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(name);
    return {};
}

bool TdmZQImport::InDatabaseFile(const QString& file, const QString& table) const {
    // Opening a missing file would raise an error; a folder without a database file is an ordinary
    // case and must simply answer false.
    if (!QFileInfo::exists(file)) return false;
    TReadOnlyConnection connection(file);
    return !connection.TableName(WithoutExtension(table)).isEmpty();
}

bool TdmZQImport::TableExists(const QString& table) const {
    // An Exception raised on the way counts as "not there", whereas ReadTable lets the same error
    // reach its caller.
    try {
        if (InDatabaseFile(DatabaseFile(fFolder), table)) return true;
        const QString file = TableFile(table);
        if (file.isEmpty()) return false;
        // A file that is not SQLite counts as the table on its name alone. Whether it is a
        // readable Paradox table only shows in ReadTable, so true here does not promise a
        // successful read.
        return !IsSqliteFile(file) || InDatabaseFile(file, table);
    } catch (const Exception&) {
        return false;
    }
}

TSourceTable TdmZQImport::ReadTable(const QString& table) const {
    // A table in the database file hides a file of the same name beside it. A database file that
    // lacks the table is no error, and the search goes on.
    if (InDatabaseFile(DatabaseFile(fFolder), table)) return ReadSqlite(DatabaseFile(fFolder), table);
    const QString file = TableFile(table);
    if (!file.isEmpty()) return IsSqliteFile(file) ? ReadSqlite(file, table) : ReadParadox(file, table);
    throw EDatabaseError(
        QStringLiteral("De tabel %1 is niet gevonden in de map '%2'.").arg(WithoutExtension(table), fFolder));
}

TSourceTable TdmZQImport::ReadSqlite(const QString& file, const QString& table) const {
    TReadOnlyConnection connection(file);
    TSourceTable result;
    result.Name = connection.TableName(WithoutExtension(table));
    if (result.Name.isEmpty())
        throw EDatabaseError(QStringLiteral("De tabel %1 is niet gevonden in '%2'.").arg(WithoutExtension(table), file));
    {
        // The query has a block of its own so that it is gone before the connection's destructor
        // removes the connection it runs on.
        QSqlQuery query(connection.Db());
        query.setForwardOnly(true);
        QString name = result.Name;
        // The name goes into the statement as a quoted identifier, in which a double quote is
        // written twice: a"b becomes "a""b".
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(name)))
            throw EDatabaseError(QStringLiteral("De tabel %1 in '%2' kan niet worden gelezen.\n%3")
                                     .arg(result.Name, file, query.lastError().text()));
        // The record is known as soon as the query has run, so a table without rows still yields
        // its field names.
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) result.FieldNames << record.fieldName(i);
        while (query.next()) {
            QVariantList row;
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i) row << query.value(i);
            result.Rows << row;
        }
    }
    return result;
}

// ---------------------------------------------------------------- Paradox

namespace {

// pxlib reading the checked bytes of a table from memory, so that what it
// reads is what was checked, not the file as it may be a moment later.
class TParadoxFile : public TParadoxDocument {
public:
    // The stream reads straight from the caller's bytes without copying them, so they must outlive
    // this object and must not be resized meanwhile.
    TParadoxFile(QByteArray& bytes, const QString& file)
        : TParadoxDocument(fmemopen(bytes.data(), size_t(bytes.size()), "rb")) {
        if (!Doc()) throw EDatabaseError(QStringLiteral("Er is geen geheugen om '%1' te lezen.").arg(file));
        if (PX_open_fp(Doc(), Stream()) < 0) {
            const QString why = Error();
            throw EDatabaseError(QStringLiteral("Het bestand '%1' is geen leesbare Paradox tabel.%2")
                                     .arg(file, why.isEmpty() ? QString() : QStringLiteral("\n") + why));
        }
    }
};

// The latest time stamp a table may hold: the last day Qt counts with,
// 31 December 9999, in milliseconds from the day before Paradox's day 1.
const double kLastParadoxStamp = double(QDate(9999, 12, 31).toJulianDay() - kParadoxDayOffset + 1) * 86400000.0;

// Raised by a value no date or time can be; the reader names the row and field.
struct EUnreadableValue {};

// The value of a field whose length the header check matched to its type.
QVariant ParadoxValue(pxdoc_t* doc, const TParadoxField& field, char* data) {
    // a field of zeros is empty in every type (pxlib reads a long of zeros as -2^31)
    if (std::all_of(data, data + field.Length, [](char c) { return c == '\0'; }))
        return field.Type == pxfAlpha ? QVariant(QString()) : QVariant();
    // From here at least one byte is set. A real zero gets this far too, because Paradox stores
    // numbers with the sign bit flipped: a short 0 is the bytes 80 00, not 00 00.
    switch (field.Type) {
    case pxfAlpha: {
        char* text = nullptr;
        if (PX_get_data_alpha(doc, data, field.Length, &text) <= 0 || !text) return QString();
        // the previous version wrote its text in Windows-1252
        const QString value = Cp1252ToString(QByteArray(text, qsizetype(strnlen(text, size_t(field.Length)))));
        // pxlib allocated the text with the document's allocator, so it goes back through the same
        // one, after value has taken its decoded copy.
        doc->free(doc, text);
        return value;
    }
    case pxfDate: {
        long days = 0;
        if (PX_get_data_long(doc, data, field.Length, &days) <= 0 || days <= 0) return QVariant();
        const QDate date = QDate::fromJulianDay(days + kParadoxDayOffset);
        if (date.year() > 9999) throw EUnreadableValue();
        return date;
    }
    case pxfShort: {
        short value = 0;
        if (PX_get_data_short(doc, data, field.Length, &value) <= 0) return QVariant();
        return int(value);
    }
    case pxfLong:
    case pxfAutoInc: {
        long value = 0;
        if (PX_get_data_long(doc, data, field.Length, &value) <= 0) return QVariant();
        return qlonglong(value);
    }
    case pxfNumber:
    case pxfCurrency: {
        double value = 0;
        if (PX_get_data_double(doc, data, field.Length, &value) <= 0) return QVariant();
        if (!std::isfinite(value)) throw EUnreadableValue();
        return value;
    }
    case pxfLogical: {
        char value = 0;
        if (PX_get_data_byte(doc, data, field.Length, &value) <= 0) return QVariant();
        return value != 0;
    }
    case pxfTimestamp: {
        double ms = 0;
        if (PX_get_data_double(doc, data, field.Length, &ms) <= 0 || ms == 0) return QVariant();
        // NaN and what lies beyond the calendar cannot be a moment
        if (!(ms > 0 && ms < kLastParadoxStamp)) throw EUnreadableValue();
        // Splits the stamp into a day and a time of day: 176400000 ms gives day 2 (176400000 /
        // 86400000) and a rest of 3600000 ms, so 01:00. Days count from the same base as in
        // pxfDate, and fractions of a millisecond are dropped.
        const qint64 whole = qint64(ms);
        const QDate date = QDate::fromJulianDay(whole / 86400000 + kParadoxDayOffset);
        return QDateTime(date, QTime(0, 0).addMSecs(int(whole % 86400000)));
    }
    default: return QVariant();   // memo, graphic, bytes: nothing the import reads
    }
}

} // namespace

TSourceTable TdmZQImport::ReadParadox(const QString& file, const QString& table) const {
    TSourceTable result;
    result.Name = WithoutExtension(table);
    // Declared before px and left untouched after the check, since px reads from this buffer until
    // it is destroyed.
    QByteArray bytes = ReadParadoxFile(file);
    const TParadoxLayout layout = CheckParadoxTable(bytes, result.Name, QDir::toNativeSeparators(file));
    // Only builds the error; the caller throws it. Rows count from 0 in the code and from 1 in the
    // message, so r = 0 is reported as "rij 1".
    const auto damaged = [&](int row, const QString& why) {
        return EDatabaseError(QStringLiteral("De tabel %1 is beschadigd: rij %2 %3.\n(%4)")
                                  .arg(result.Name)
                                  .arg(row + 1)
                                  .arg(why, QDir::toNativeSeparators(file)));
    };
    TParadoxFile px(bytes, file);
    pxdoc_t* doc = px.Doc();
    // pxlib read the same header: it must see what the check saw
    if (PX_get_num_fields(doc) != int(layout.Fields.size()) || PX_get_recordsize(doc) != layout.RecordSize ||
        PX_get_num_records(doc) != layout.Records)
        throw EDatabaseError(QStringLiteral("Het bestand '%1' is geen leesbare Paradox tabel.").arg(file));
    for (const TParadoxField& field : layout.Fields) result.FieldNames << QString::fromLatin1(field.Name);
    QByteArray buffer(layout.RecordSize, '\0');
    for (int r = 0; r < layout.Records; ++r) {
        // Cleared for each record, so bytes of the previous one can never pass for data of this
        // one, and the all-zero test below stays meaningful.
        buffer.fill('\0');
        if (!PX_get_record(doc, r, buffer.data()))
            throw damaged(r, QStringLiteral("kan niet worden gelezen") +
                                 (px.Error().isEmpty() ? QString() : QStringLiteral(" (") + px.Error() + QLatin1Char(')')));
        // a record of zeros is one that was never written: every field empty, the key too
        if (std::all_of(buffer.cbegin(), buffer.cend(), [](char c) { return c == '\0'; }))
            throw damaged(r, QStringLiteral("is leeg (alleen nullen)"));
        QVariantList row;
        row.reserve(layout.Fields.size());
        // Fields lie back to back in the record: lengths 10, 4 and 8 start at offsets 0, 10 and
        // 14. Every field must therefore advance the offset, also one whose type yields no value.
        int offset = 0;
        for (const TParadoxField& field : layout.Fields) {
            try {
                row << ParadoxValue(doc, field, buffer.data() + offset);
            } catch (const EUnreadableValue&) {
                throw damaged(r, QStringLiteral("heeft in het veld %1 een waarde die geen datum of getal kan zijn")
                                     .arg(QString::fromLatin1(field.Name)));
            }
            offset += field.Length;
        }
        result.Rows << row;
    }
    return result;
}
