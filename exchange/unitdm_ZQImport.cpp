#include "exchange/unitdm_ZQImport.h"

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

// pxlib's header declares its functions without C linkage for C++
extern "C" {
#include <paradox.h>
}

#include <mutex>

// ================================================================ TSourceTable

int TSourceTable::FieldIndex(const QString& field) const {
    for (qsizetype i = 0; i < FieldNames.size(); ++i)
        if (FieldNames[i].compare(field, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

QVariant TSourceTable::Value(int row, const QString& field) const {
    const int i = FieldIndex(field);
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
        fName = QStringLiteral("zq-import-source-%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fName);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open())
            throw EDatabaseError(
                QStringLiteral("Het bestand '%1' kan niet worden gelezen.\n%2").arg(file, db.lastError().text()));
    }
    ~TReadOnlyConnection() {
        { QSqlDatabase::database(fName, false).close(); }
        QSqlDatabase::removeDatabase(fName);
    }
    QSqlDatabase Db() const { return QSqlDatabase::database(fName, false); }
    // The table's name as the file spells it; empty when it holds none.
    QString TableName(const QString& table) const {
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
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

QString TdmZQImport::TableFile(const QString& table) const {
    const QString wanted = WithoutExtension(table) + QStringLiteral(".db");
    const QDir dir(fFolder);
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(name);
    return {};
}

bool TdmZQImport::InDatabaseFile(const QString& file, const QString& table) const {
    if (!QFileInfo::exists(file)) return false;
    TReadOnlyConnection connection(file);
    return !connection.TableName(WithoutExtension(table)).isEmpty();
}

bool TdmZQImport::TableExists(const QString& table) const {
    try {
        if (InDatabaseFile(DatabaseFile(fFolder), table)) return true;
        const QString file = TableFile(table);
        if (file.isEmpty()) return false;
        return !IsSqliteFile(file) || InDatabaseFile(file, table);
    } catch (const Exception&) {
        return false;
    }
}

TSourceTable TdmZQImport::ReadTable(const QString& table) const {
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
        QSqlQuery query(connection.Db());
        query.setForwardOnly(true);
        QString name = result.Name;
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        if (!query.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(name)))
            throw EDatabaseError(QStringLiteral("De tabel %1 in '%2' kan niet worden gelezen.\n%3")
                                     .arg(result.Name, file, query.lastError().text()));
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

void RecordPxError(pxdoc_t*, int, const char* msg, void* data) {
    if (data && msg) *static_cast<QString*>(data) = QString::fromLocal8Bit(msg).trimmed();
}

// A Paradox date counts days from 1 January of the year 1 (day 1); Qt's
// Julian day of that date is 1721426.
constexpr qint64 kParadoxDayOffset = 1721425;

class TParadoxFile {
public:
    explicit TParadoxFile(const QString& file) {
        static std::once_flag boot;
        std::call_once(boot, [] { PX_boot(); });
        fDoc = PX_new3(&RecordPxError, nullptr, nullptr, nullptr, &fError);
        if (!fDoc) throw EDatabaseError(QStringLiteral("Er is geen geheugen om '%1' te lezen.").arg(file));
        if (PX_open_file(fDoc, QFile::encodeName(file).constData()) < 0) {
            const QString why = fError;
            PX_delete(fDoc);
            fDoc = nullptr;
            throw EDatabaseError(QStringLiteral("Het bestand '%1' is geen leesbare Paradox tabel.%2")
                                     .arg(file, why.isEmpty() ? QString() : QStringLiteral("\n") + why));
        }
    }
    ~TParadoxFile() {
        if (!fDoc) return;
        PX_close(fDoc);
        PX_delete(fDoc);
    }
    TParadoxFile(const TParadoxFile&) = delete;
    TParadoxFile& operator=(const TParadoxFile&) = delete;
    pxdoc_t* Doc() const { return fDoc; }
    QString Error() const { return fError; }

private:
    pxdoc_t* fDoc = nullptr;
    QString fError;
};

QVariant ParadoxValue(pxdoc_t* doc, const pxfield_t& field, char* data) {
    switch (field.px_ftype) {
    case pxfAlpha: {
        char* text = nullptr;
        if (PX_get_data_alpha(doc, data, field.px_flen, &text) <= 0 || !text) return QString();
        // the previous version wrote its text in Windows-1252
        const QString value = Cp1252ToString(QByteArray(text, qsizetype(strnlen(text, size_t(field.px_flen)))));
        doc->free(doc, text);
        return value;
    }
    case pxfDate: {
        long days = 0;
        if (PX_get_data_long(doc, data, field.px_flen, &days) <= 0 || days <= 0) return QVariant();
        return QDate::fromJulianDay(days + kParadoxDayOffset);
    }
    case pxfShort: {
        short value = 0;
        if (PX_get_data_short(doc, data, field.px_flen, &value) <= 0) return QVariant();
        return int(value);
    }
    case pxfLong:
    case pxfAutoInc: {
        long value = 0;
        if (PX_get_data_long(doc, data, field.px_flen, &value) <= 0) return QVariant();
        return qlonglong(value);
    }
    case pxfNumber:
    case pxfCurrency: {
        double value = 0;
        if (PX_get_data_double(doc, data, field.px_flen, &value) <= 0) return QVariant();
        return value;
    }
    case pxfLogical: {
        char value = 0;
        if (PX_get_data_byte(doc, data, field.px_flen, &value) <= 0) return QVariant();
        return value != 0;
    }
    case pxfTimestamp: {
        double ms = 0;
        if (PX_get_data_double(doc, data, field.px_flen, &ms) <= 0 || ms <= 0) return QVariant();
        const qint64 whole = qint64(ms);
        const qint64 days = whole / 86400000;
        const QDate date = QDate::fromJulianDay(days + kParadoxDayOffset);
        return QDateTime(date, QTime(0, 0).addMSecs(int(whole % 86400000)));
    }
    default: return QVariant();   // memo, graphic, bytes: nothing the import reads
    }
}

} // namespace

TSourceTable TdmZQImport::ReadParadox(const QString& file, const QString& table) const {
    TParadoxFile px(file);
    pxdoc_t* doc = px.Doc();
    TSourceTable result;
    result.Name = WithoutExtension(table);
    const int fieldCount = PX_get_num_fields(doc);
    pxfield_t* fields = PX_get_fields(doc);
    const int recordSize = PX_get_recordsize(doc);
    const int records = PX_get_num_records(doc);
    if (fieldCount <= 0 || !fields || recordSize <= 0 || records < 0)
        throw EDatabaseError(QStringLiteral("Het bestand '%1' is geen leesbare Paradox tabel.").arg(file));
    for (int i = 0; i < fieldCount; ++i) result.FieldNames << QString::fromLatin1(fields[i].px_fname);
    QByteArray buffer(recordSize, '\0');
    for (int r = 0; r < records; ++r) {
        if (!PX_get_record(doc, r, buffer.data()))
            throw EDatabaseError(QStringLiteral("Rij %1 van '%2' kan niet worden gelezen.%3")
                                     .arg(r + 1)
                                     .arg(file, px.Error().isEmpty() ? QString() : QStringLiteral("\n") + px.Error()));
        QVariantList row;
        row.reserve(fieldCount);
        int offset = 0;
        for (int i = 0; i < fieldCount; ++i) {
            if (offset + fields[i].px_flen > recordSize) break;
            row << ParadoxValue(doc, fields[i], buffer.data() + offset);
            offset += fields[i].px_flen;
        }
        result.Rows << row;
    }
    return result;
}
