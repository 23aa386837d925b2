/*
 * Reading and writing take separate paths here. For reading, ReadParadoxFile fetches a bounded
 * number of bytes and CheckParadoxTable proves them consistent, both without calling pxlib. For
 * writing, WriteParadoxTable sorts the rows, lets PutValue fill one zeroed record per row and
 * passes it to pxlib through a TParadoxOut, with a second one for the index. Errors from pxlib
 * reach the TParadoxDocument through a callback, and TParadoxOut::Fail turns them into an
 * EDatabaseError.
 */
#include "exchange/unit_ParadoxFile.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

#include <QBitArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// The places in the header (little-endian) that the checks read.
constexpr int kRecordSizeAt = 0x00;
constexpr int kHeaderSizeAt = 0x02;
constexpr int kFileTypeAt = 0x04;
constexpr int kBlockSizeAt = 0x05;   // in KB
constexpr int kRecordsAt = 0x06;
constexpr int kFileBlocksAt = 0x0C;
constexpr int kFirstBlockAt = 0x0E;
constexpr int kFieldCountAt = 0x21;
constexpr int kEncryptionAt = 0x25;
constexpr int kVersionAt = 0x39;
constexpr int kCommonHeader = 0x58;         // the header of every version
constexpr int kEncryption2At = 0x5C;        // in the part of version 4 and later
constexpr int kLongHeader = 0x78;           // with that part
constexpr int kBlockHead = 6;               // next, previous, last record's offset
constexpr quint32 kSecondEncryption = 0xFF00FF00;   // "see the second field"

quint32 U16(const QByteArray& b, qsizetype at) {
    // The quint8 casts keep a byte such as 0xFF from being sign-extended over the higher bits. The
    // bytes 0x34 0x12 give 0x1234. The caller must have made sure that both bytes exist.
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}
qint32 S16(const QByteArray& b, qsizetype at) { return qint16(quint16(U16(b, at))); }
quint32 U32(const QByteArray& b, qsizetype at) { return U16(b, at) | U16(b, at + 2) << 16; }

// Whether a field of the type may have the length the header gives.
bool FitsItsType(int type, int length) {
    // A type outside this list fits no length, so one such field makes CheckParadoxTable refuse
    // the whole table.
    switch (type) {
    case pxfAlpha:
    case pxfBytes: return length >= 1;
    case pxfShort: return length == 2;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc: return length == 4;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp: return length == 8;
    case pxfLogical: return length == 1;
    case pxfMemoBLOb:
    case pxfBLOb:
    case pxfFmtMemoBLOb:
    case pxfOLE:
    case pxfGraphic: return length >= 10;   // the blob's reference takes ten bytes
    case pxfBCD: return length <= 32;       // the header gives the decimals
    default: return false;
    }
}

} // namespace

QByteArray ReadParadoxFile(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Het bestand '%1' kan niet worden gelezen.\n%2").arg(file, f.errorString()));
    // peek leaves the position at 0, so the read below still starts with the header. These 14
    // bytes just cover the header size, block size and block count.
    const QByteArray head = f.peek(kFirstBlockAt);
    // For a file too short to hold those fields this limit stays, and CheckParadoxTable then
    // refuses the few bytes that come back.
    qint64 limit = kCommonHeader;
    // A header of 2048 bytes with 3 blocks of 4 KB gives 2048 + 3 * 4 * 1024 = 14336 bytes. The
    // 64-bit casts keep the product from overflowing.
    if (head.size() == kFirstBlockAt)
        limit = qint64(U16(head, kHeaderSizeAt)) +
                qint64(U16(head, kFileBlocksAt)) * quint8(head[kBlockSizeAt]) * 0x400;
    // never more than the file holds: a hostile header names gigabytes
    return f.read(std::min(std::max<qint64>(limit, kCommonHeader), f.size()));
}

TParadoxLayout CheckParadoxTable(const QByteArray& b, const QString& table, const QString& file) {
    const auto refuse = [&](const QString& why) {
        return EDatabaseError(QStringLiteral("De tabel %1 is beschadigd: %2.\n(%3)").arg(table, why, file));
    };
    // The checks run in a fixed order: each one reads only places that an earlier one has shown to
    // lie inside the bytes. This one covers the fixed header fields up to 0x58.
    if (b.size() < kCommonHeader) throw refuse(QStringLiteral("het bestand is korter dan de kop van een tabel"));
    const int fileType = quint8(b[kFileTypeAt]);
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        throw refuse(QStringLiteral("het bestand is geen tabel (soort %1)").arg(fileType));
    const int version = quint8(b[kVersionAt]);
    if (version < 3 || version > 12) throw refuse(QStringLiteral("onbekende versie %1").arg(version));
    const int blockKb = quint8(b[kBlockSizeAt]);
    if (blockKb < 1 || blockKb > 32) throw refuse(QStringLiteral("onbekende blokgrootte %1").arg(blockKb));
    const qsizetype headerSize = U16(b, kHeaderSizeAt);
    // Decides where the field list starts: at 0x58 for versions 3 and 4, at 0x78 from 5 on.
    const bool longHeader = version >= 5;
    const qsizetype fieldsAt = longHeader ? kLongHeader : kCommonHeader;
    if (headerSize < fieldsAt || headerSize > b.size())
        throw refuse(QStringLiteral("de kop (%1 bytes) past niet in het bestand (%2 bytes)").arg(headerSize).arg(b.size()));

    quint32 encryption = U32(b, kEncryptionAt);
    if (encryption == kSecondEncryption) {
        // In a short header the place 0x5C already belongs to the field list, so it cannot be read
        // as an encryption value.
        if (!longHeader) throw refuse(QStringLiteral("de kop noemt een versleuteling die hij niet bevat"));
        encryption = U32(b, kEncryption2At);
    }
    if (encryption != 0)
        throw EDatabaseError(QStringLiteral("De tabel %1 is met een wachtwoord beveiligd en kan niet worden gelezen.\n(%2)")
                                 .arg(table, file));

    // each field takes its type and length, a pointer to its name and at
    // least the name's closing zero: the header's size bounds their number
    const qsizetype fieldCount = U16(b, kFieldCountAt);
    const qsizetype tableNameLength = version == 12 ? 261 : 79;
    // Before the names stand the types and lengths, four bytes, four bytes per field and the table
    // name. For 2 fields in a long header below version 12 that is 120 + 4 + 4 + 8 + 79 = 215, so
    // the header must have at least 217 bytes.
    const qsizetype namesAt = fieldsAt + fieldCount * 2 + 4 + fieldCount * 4 + tableNameLength;
    if (fieldCount < 1 || namesAt + fieldCount > headerSize)
        throw refuse(QStringLiteral("%1 velden passen niet in de kop").arg(fieldCount));
    TParadoxLayout layout;
    qsizetype name = namesAt;
    for (qsizetype i = 0; i < fieldCount; ++i) {
        const qsizetype end = b.indexOf('\0', name);
        // The search runs through all bytes, so a zero found in the data blocks has to be refused
        // as well.
        if (end < 0 || end >= headerSize) throw refuse(QStringLiteral("de veldnamen passen niet in de kop"));
        TParadoxField field;
        field.Name = b.mid(name, end - name);
        field.Type = char(b[fieldsAt + 2 * i]);
        field.Length = quint8(b[fieldsAt + 2 * i + 1]);
        if (!FitsItsType(quint8(field.Type), field.Length))
            throw refuse(QStringLiteral("het veld %1 heeft soort %2 met lengte %3")
                             .arg(QString::fromLatin1(field.Name))
                             .arg(quint8(field.Type))
                             .arg(field.Length));
        // Must come after the length check, which looks at the decimals, and before the sum, which
        // needs the bytes the field takes in a record.
        if (field.Type == pxfBCD) field.Length = 17;   // as pxlib reads it
        layout.RecordSize += field.Length;
        layout.Fields << field;
        name = end + 1;
    }
    const int blockSize = blockKb * 0x400;
    // A block must have room for at least one record. Each accepted field adds one byte or more,
    // so RecordSize is above zero and the divisions below are defined.
    if (layout.RecordSize != int(U16(b, kRecordSizeAt)) || layout.RecordSize > blockSize - kBlockHead)
        throw refuse(QStringLiteral("de rijlengte %1 past niet bij de velden (%2)")
                         .arg(U16(b, kRecordSizeAt))
                         .arg(layout.RecordSize));

    // the chain of data blocks: each inside the table and the file, each once
    const quint32 fileBlocks = U16(b, kFileBlocksAt);
    // Blocks are numbered from 1, so bit 0 stays unused and the highest number still has a bit.
    QBitArray seen(qsizetype(fileBlocks) + 1);
    qint64 records = 0;
    // Block number 0 ends the chain; an empty table can start with it and then counts no records.
    for (quint32 block = U16(b, kFirstBlockAt); block != 0;) {
        if (block > fileBlocks)
            throw refuse(QStringLiteral("blok %1 ligt buiten de %2 blokken van de tabel").arg(block).arg(fileBlocks));
        // This also bounds the loop: each round marks a new block, so there are at most fileBlocks
        // rounds.
        if (seen.testBit(block)) throw refuse(QStringLiteral("de blokken verwijzen in een kring naar elkaar"));
        seen.setBit(block);
        // Block 1 follows the header directly. With a header of 2048 bytes and blocks of 4096,
        // block 3 starts at 2048 + 2 * 4096 = 10240.
        const qint64 at = qint64(headerSize) + qint64(block - 1) * blockSize;
        if (at + kBlockHead > b.size()) throw refuse(QStringLiteral("blok %1 ligt voorbij het einde van het bestand").arg(block));
        const qint64 used = S16(b, at + 4) + layout.RecordSize;   // the last record's offset, plus that record
        // With records of 50 bytes an offset of 100 gives 150 used bytes, three records. An offset
        // of -50 gives 0, an empty block, which is why the offset is read as signed.
        if (used < 0 || used % layout.RecordSize != 0 || used > blockSize - kBlockHead)
            throw refuse(QStringLiteral("blok %1 noemt een onmogelijke vulling").arg(block));
        // Only the used part has to be present: a last block whose unused tail is missing from the
        // file still passes.
        if (at + kBlockHead + used > b.size())
            throw refuse(QStringLiteral("blok %1 is afgebroken: het bestand is te kort").arg(block));
        records += used / layout.RecordSize;
        block = U16(b, at);
    }
    const quint32 headerRecords = U32(b, kRecordsAt);
    if (qint64(headerRecords) != records)
        throw refuse(QStringLiteral("de kop noemt %1 rijen, de blokken bevatten er %2").arg(headerRecords).arg(records));
    // The cast cannot overflow: at most 65535 blocks with 32762 records of one byte make
    // 2147057670.
    layout.Records = int(records);
    return layout;
}

// ---------------------------------------------------------------- pxlib

namespace {
void RecordPxError(pxdoc_t*, int level, const char* msg, void* data) {
    // Each error replaces the one before, so the last message is the one shown.
    if (level != PX_Warning && data && msg) *static_cast<QString*>(data) = QString::fromLocal8Bit(msg).trimmed();
}
} // namespace

TParadoxDocument::TParadoxDocument(std::FILE* stream) : fStream(stream) {
    static std::once_flag boot;
    std::call_once(boot, [] { PX_boot(); });
    // pxlib receives the address of fError for its callback, so this object must stay where it is
    // while the document lives; copying is deleted for that reason.
    if (fStream) fDoc = PX_new3(&RecordPxError, nullptr, nullptr, nullptr, &fError);
}

void TParadoxDocument::Close() {
    // Both pointers are cleared once released, so the destructor does nothing after an explicit
    // Close.
    if (fDoc) {
        PX_close(fDoc);
        PX_delete(fDoc);
        fDoc = nullptr;
    }
    if (fStream) {
        // fclose writes out what is still buffered, so a full disk may show only here.
        if (std::fclose(fStream) != 0 && fError.isEmpty()) fError = QStringLiteral("Het schrijven is mislukt.");
        fStream = nullptr;
    }
}

// ---------------------------------------------------------------- writing

namespace {

// A pxlib document writing one file of its own.
class TParadoxOut {
public:
    TParadoxOut(const QString& file, const QList<TParadoxField>& fields, int type)
        : fFile(file), fPx(std::fopen(QFile::encodeName(file).constData(), "w+b")) {
        pxdoc_t* doc = fPx.Doc();
        // When the file could not be opened there is no document, and the message carries no
        // reason.
        if (!doc) Fail();
        // pxlib takes the field list and frees it with the document
        auto* list = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * size_t(fields.size()), "fields"));
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QByteArray& n = fields[i].Name;
            list[i].px_fname = static_cast<char*>(doc->malloc(doc, size_t(n.size()) + 1, "field name"));
            // The extra byte copies the closing zero that QByteArray keeps after its data.
            std::memcpy(list[i].px_fname, n.constData(), size_t(n.size()) + 1);
            list[i].px_ftype = fields[i].Type;
            list[i].px_flen = fields[i].Length;
            list[i].px_fdc = 0;
        }
        if (PX_create_fp(doc, list, int(fields.size()), fPx.Stream(), type) < 0) Fail();
        // the table's name as the older programs keep it: the file name alone
        if (PX_set_parameter(doc, "tablename", QFile::encodeName(QFileInfo(file).fileName()).constData()) < 0) Fail();
    }

    pxdoc_t* Doc() const { return fPx.Doc(); }
    [[noreturn]] void Fail() {
        // Closing first releases the file before the exception leaves, and can still add an error
        // of its own to the message.
        fPx.Close();
        const QString& why = fPx.Error();
        throw EDatabaseError(QStringLiteral("Het bestand '%1' kan niet worden geschreven.%2")
                                 .arg(QDir::toNativeSeparators(fFile), why.isEmpty() ? QString() : QStringLiteral("\n") + why));
    }
    void Close() {
        fPx.Close();
        // The destructor closes too but reports nothing, so a writer has to call Close to learn
        // that the last writes failed.
        if (!fPx.Error().isEmpty()) Fail();
    }

private:
    QString fFile;
    TParadoxDocument fPx;
};

void PutDays(pxdoc_t* doc, char* at, int length, const QDate& date) {
    // Julian day 2440588 becomes 2440588 - 1721425 = 719163.
    PX_put_data_long(doc, at, length, int(date.toJulianDay() - kParadoxDayOffset));
}

// A value in the field's bytes; an empty or unreadable one stays all zeros (empty).
void PutValue(pxdoc_t* doc, const TParadoxField& field, char* at, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return;
    switch (field.Type) {
    case pxfAlpha: {
        QByteArray text = StringToCp1252(value.toString());
        // Windows-1252 takes one byte per character, so the cut never splits one.
        if (text.size() > field.Length) text.truncate(field.Length);
        if (!text.isEmpty()) PX_put_data_alpha(doc, at, field.Length, text.data());
        break;
    }
    case pxfDate: {
        const double days = value.toDouble();
        if (days != 0 && std::isfinite(days)) PutDays(doc, at, field.Length, rtl::DateTimeToQDate(days));
        break;
    }
    case pxfTimestamp: {
        const double stamp = value.toDouble();
        if (stamp == 0 || !std::isfinite(stamp)) break;
        const QDateTime dt = rtl::DateTimeToQDateTime(stamp);
        // Milliseconds since the start of day 0: noon on day 1 gives 86400000 + 43200000 =
        // 129600000.
        const double ms =
            double(dt.date().toJulianDay() - kParadoxDayOffset) * 86400000.0 + dt.time().msecsSinceStartOfDay();
        PX_put_data_double(doc, at, field.Length, ms);
        break;
    }
    case pxfShort: PX_put_data_short(doc, at, field.Length, short(value.toInt())); break;
    case pxfLong:
    case pxfAutoInc: PX_put_data_long(doc, at, field.Length, value.toInt()); break;
    case pxfNumber:
    case pxfCurrency: PX_put_data_double(doc, at, field.Length, value.toDouble()); break;
    case pxfLogical: PX_put_data_byte(doc, at, field.Length, value.toBool() ? 1 : 0); break;
    // Other types, such as times, BCD and blobs, keep their zero bytes even when the row holds a
    // value.
    default: break;
    }
}

// The bytes of a row's key: the order of the primary index.
QByteArray KeyBytes(const QVariantList& row, int keyFields) {
    QByteArray key;
    // The zero after each value keeps field borders in the comparison: "A", "BC" sorts before
    // "AB", "C", while without it both would be "ABC".
    for (int i = 0; i < keyFields && i < row.size(); ++i) key += StringToCp1252(row[i].toString()) + '\0';
    return key;
}

} // namespace

void WriteParadoxTable(const QString& file, const QList<TParadoxField>& fields, int keyFields,
                       QList<QVariantList> rows) {
    // The sort works on this function's own copy of the rows. Rows with equal keys keep their
    // given order and are all written; without a key nothing is reordered.
    if (keyFields > 0)
        std::stable_sort(rows.begin(), rows.end(), [keyFields](const QVariantList& a, const QVariantList& b) {
            return KeyBytes(a, keyFields) < KeyBytes(b, keyFields);
        });
    TParadoxOut table(file, fields, keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB);
    pxdoc_t* doc = table.Doc();
    if (keyFields > 0 && PX_set_value(doc, "numprimkeys", float(keyFields)) < 0) table.Fail();
    QByteArray record(PX_get_recordsize(doc), '\0');
    for (const QVariantList& row : rows) {
        // Without this, a field left empty in this row would keep the bytes of the row before.
        record.fill('\0');
        int offset = 0;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // A row shorter than the field list passes an invalid value for the rest, which leaves
            // those fields empty.
            PutValue(doc, fields[i], record.data() + offset, i < row.size() ? row[i] : QVariant());
            offset += fields[i].Length;
        }
        if (PX_put_record(doc, record.data()) < 0) table.Fail();
    }
    // The index is made from the table's document, so it comes after the last record and before
    // the table is closed.
    if (keyFields > 0) {
        const QFileInfo info(file);
        // completeBaseName drops only the last suffix: "a.b.db" gets the index "a.b.PX".
        TParadoxOut index(info.dir().filePath(info.completeBaseName() + QStringLiteral(".PX")), fields.mid(0, keyFields),
                          pxfFileTypPrimIndex);
        if (PX_write_primary_index(doc, index.Doc()) < 0) table.Fail();
        index.Close();
    }
    table.Close();
}
