// Paradox tables as files: the header check refuses each kind of damage
// (each on a table written whole, then broken in one place) before pxlib
// reads a byte, and the writer's tables read back as written.
#include "exchange/unit_ParadoxFile.h"

#include "exchange/unitdm_ZQImport.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "tests/support/TempDir.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
// pxlib's header declares its functions without C linkage for C++
extern "C" {
#include <paradox.h>
}

#include <functional>

namespace {

// The order matters: Row gives its values by position, the damage cases reach a field by its index
// (Naam 1, Score 2, Schoten 3), and the key is taken from the front of the list.
const QList<TParadoxField> kFields{{"LicNr", pxfAlpha, 8}, {"Naam", pxfAlpha, 10},      {"Score", pxfNumber, 8},
                                   {"Schoten", pxfShort, 2}, {"Dag", pxfDate, 4},       {"Mee", pxfLogical, 1},
                                   {"Nr", pxfLong, 4},       {"InvDatum", pxfTimestamp, 8}};
// The lengths add up to 45, the number that the record length refusal quotes.
constexpr int kRecordSize = 8 + 10 + 8 + 2 + 4 + 1 + 4 + 8;

// The number is padded on the left to eight places, so that the text key sorts as a number:
// without it "10" would come before "2". Row(4) gives Score 99.5, Schoten 40, Mee true and Nr
// 1004.
QVariantList Row(int n) {
    return {QString("%1").arg(n, 8), QString("Schutter %1").arg(n), 95.5 + n, n * 10, rtl::EncodeDate(1980, 2, 29),
            n % 2 == 0, 1000 + n, rtl::EncodeDate(2022, 6, 1) + rtl::EncodeTime(9, 30, 15, 0)};
}

QByteArray ReadAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Six rows in one block, as pxlib writes them.
QByteArray ValidTable(const TempDir& dir) {
    QList<QVariantList> rows;
    for (int n = 1; n <= 6; ++n) rows << Row(n);
    // The 1 makes the first field, LicNr, the primary key. Six records take 6 x 45 = 270 bytes.
    WriteParadoxTable(dir.File("T.db"), kFields, 1, rows);
    return ReadAll(dir.File("T.db"));
}

// Paradox stores numbers with the low byte first, so 0x7FF0 becomes F0 7F. The array has to reach
// past at + 1 already.
void Put16(QByteArray& b, int at, int value) {
    b[at] = char(value & 0xFF);
    b[at + 1] = char((value >> 8) & 0xFF);
}
void Put32(QByteArray& b, int at, quint32 value) {
    Put16(b, at, int(value & 0xFFFF));
    Put16(b, at + 2, int(value >> 16));
}
// The header's own length stands at offset 2, and the first data block begins right after the
// header. The casts to quint8 keep a byte above 127 from turning negative and spoiling the sum.
int HeaderSize(const QByteArray& b) { return quint8(b[2]) | quint8(b[3]) << 8; }

// An empty result means the table was accepted. Just EDatabaseError is caught, so an exception of
// another type fails the test instead of passing for a refusal.
QString Refusal(const QByteArray& bytes) {
    try {
        CheckParadoxTable(bytes, "T", "T.db");
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(ParadoxFileTest, AWholeTableIsAcceptedWithItsFieldsAndRecords) {
    TempDir dir;
    const TParadoxLayout layout = CheckParadoxTable(ValidTable(dir), "T", "T.db");
    EXPECT_EQ(layout.Records, 6);
    EXPECT_EQ(layout.RecordSize, kRecordSize);
    ASSERT_EQ(layout.Fields.size(), kFields.size());
    for (qsizetype i = 0; i < kFields.size(); ++i) {
        EXPECT_EQ(layout.Fields[i].Name, kFields[i].Name);
        EXPECT_EQ(layout.Fields[i].Type, kFields[i].Type);
        EXPECT_EQ(layout.Fields[i].Length, kFields[i].Length);
    }
}

TEST(ParadoxFileTest, EachDamageIsRefusedNamingTheTable) {
    TempDir dir;
    const QByteArray valid = ValidTable(dir);
    // A block opens with six bytes: the next block, the previous block, and at + 4 the offset of
    // its last record. For six records that offset is 5 x 45 = 225, so a valid fill is a multiple
    // of 45. The case with 45 + 7 = 52 falls between two records.
    const int block = HeaderSize(valid);   // the one data block
    constexpr int kFieldInfo = 0x78;       // type and length of each field, level 7
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
        const char* says;
    } cases[] = {
        {"a number 200 bytes long", [](QByteArray& b) { b[kFieldInfo + 2 * 2 + 1] = char(200); },
         "het veld Score heeft soort 6 met lengte 200"},
        {"a short of 4 bytes", [](QByteArray& b) { b[kFieldInfo + 3 * 2 + 1] = 4; }, "het veld Schoten heeft soort 3"},
        {"an unknown type", [](QByteArray& b) { b[kFieldInfo + 1 * 2] = 0x30; }, "het veld Naam heeft soort 48"},
        {"a block pointing at itself", [&](QByteArray& b) { Put16(b, block, 1); },
         "de blokken verwijzen in een kring naar elkaar"},
        {"a block beyond the table", [&](QByteArray& b) { Put16(b, block, 9); }, "blok 9 ligt buiten de 1 blokken"},
        {"a first block beyond the file", [](QByteArray& b) {
             // The block count at 0x0C is raised along with the first block at 0x0E. With the
             // count left at 1, block 3 would be refused as outside the table, before the length
             // of the file came into play.
             Put16(b, 0x0C, 3);
             Put16(b, 0x0E, 3);
         },
         "blok 3 ligt voorbij het einde van het bestand"},
        {"a block filled beyond itself", [&](QByteArray& b) { Put16(b, block + 4, 0x7FF0); },
         "blok 1 noemt een onmogelijke vulling"},
        {"a fill between two records", [&](QByteArray& b) { Put16(b, block + 4, kRecordSize + 7); },
         "blok 1 noemt een onmogelijke vulling"},
        {"cut inside the sixth record", [&](QByteArray& b) { b.truncate(block + 6 + 5 * kRecordSize + 10); },
         "blok 1 is afgebroken: het bestand is te kort"},
        {"more records in the header than in the blocks", [](QByteArray& b) { Put32(b, 0x06, 9); },
         "de kop noemt 9 rijen, de blokken bevatten er 6"},
        {"fewer records in the header", [](QByteArray& b) { Put32(b, 0x06, 2); },
         "de kop noemt 2 rijen, de blokken bevatten er 6"},
        {"6656 fields", [](QByteArray& b) { Put16(b, 0x21, 6656); }, "6656 velden passen niet in de kop"},
        {"no fields", [](QByteArray& b) { Put16(b, 0x21, 0); }, "0 velden passen niet in de kop"},
        {"field names beyond the header",
         [&](QByteArray& b) {
             // Each of the eight fields takes two bytes of type and length and a four-byte
             // pointer. Then follow one more pointer and 261 bytes for the table's name: 120 + 48
             // + 4 + 261 = 433.
             constexpr int kNamesAt = kFieldInfo + 8 * (2 + 4) + 4 + 261;   // after the table's name
             // The filling is as long as what it replaces, so the data block stays in place and
             // just the names are damaged: no zero byte is left to end a name before the header
             // does.
             b.replace(kNamesAt, block - kNamesAt, QByteArray(block - kNamesAt, 'x'));
         },
         "de veldnamen passen niet in de kop"},
        {"a record length the fields do not give", [](QByteArray& b) { Put16(b, 0x00, kRecordSize + 1); },
         "de rijlengte 46 past niet bij de velden (45)"},
        {"an index file", [](QByteArray& b) { b[0x04] = 1; }, "het bestand is geen tabel (soort 1)"},
        {"an unknown version", [](QByteArray& b) { b[0x39] = 2; }, "onbekende versie 2"},
        {"no block size", [](QByteArray& b) { b[0x05] = 0; }, "onbekende blokgrootte 0"},
        {"a header longer than the file", [](QByteArray& b) { Put16(b, 0x02, 0xFFF0); }, "de kop (65520 bytes)"},
        {"a file shorter than a header", [](QByteArray& b) { b.truncate(40); }, "korter dan de kop van een tabel"},
        {"an old header naming a second key", [](QByteArray& b) { b[0x39] = 4; },
         "de kop noemt een versleuteling die hij niet bevat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages its own copy, so a refusal can't come from the damage of an earlier
        // case.
        QByteArray bytes = valid;
        c.damage(bytes);
        const QString message = Refusal(bytes);
        // The message is checked in three parts: the table's name in front, the reason in the
        // middle and the file at the end. The reason proves that the intended check refused, not
        // another one that happened to come first.
        EXPECT_TRUE(message.startsWith("De tabel T is beschadigd: ")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
        EXPECT_TRUE(message.endsWith("(T.db)")) << message.toStdString();
    }
    for (const int at : {0x25, 0x5C}) {   // the key in either place of the header
        QByteArray bytes = valid;
        Put32(bytes, at, 1);
        // Compared whole, because a protected table must be reported as such and not as damaged.
        EXPECT_EQ(Refusal(bytes), "De tabel T is met een wachtwoord beveiligd en kan niet worden gelezen.\n(T.db)");
    }
}

TEST(ParadoxFileTest, ReadingTheFileStopsAtWhatItsHeaderDescribes) {
    TempDir dir;
    QByteArray bytes = ValidTable(dir);
    const qsizetype whole = bytes.size();
    // The header still describes the original blocks, so the size read back has to be the one from
    // before these bytes were added.
    bytes += QByteArray(100000, 'x');
    QFile f(dir.File("T.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    // Closing writes out what QFile still buffers. Without it the read below could see a shorter
    // file.
    f.close();
    EXPECT_EQ(ReadParadoxFile(dir.File("T.db")).size(), whole);
    EXPECT_THROW(ReadParadoxFile(dir.File("nergens.db")), EDatabaseError);
}

TEST(ParadoxFileTest, TheWriterKeepsKeyOrderTypesAndEmptyValues) {
    TempDir dir;
    // The key is filled, as it decides the place of the row. The two date fields get 0.0 instead
    // of an empty QVariant, and they too have to read back as empty.
    const QVariantList empty{QString("      99"), QString(), QVariant(), QVariant(), 0.0, QVariant(), QVariant(), 0.0};
    QVariantList accented = Row(3);
    accented[1] = QString::fromUtf8("Zoë Müller-Lüdenscheid");   // longer than its ten places
    // The keys go in as 4, 99, 3, 1, so the order found below can only come from the writer's
    // sorting.
    WriteParadoxTable(dir.File("T.db"), kFields, 1, {Row(4), empty, accented, Row(1)});
    EXPECT_TRUE(QFileInfo::exists(dir.File("T.PX"))) << "a primary key has its index";
    const QByteArray bytes = ReadAll(dir.File("T.db"));
    EXPECT_EQ(bytes[0x04], char(pxfFileTypIndexDB));
    EXPECT_EQ(bytes[0x23], 1) << "one key field";

    const TSourceTable table = TdmZQImport(dir.Path()).ReadTable("T");
    EXPECT_EQ(table.FieldNames, (QStringList{"LicNr", "Naam", "Score", "Schoten", "Dag", "Mee", "Nr", "InvDatum"}));
    ASSERT_EQ(table.RecordCount(), 4);
    QStringList keys;
    for (int r = 0; r < 4; ++r) keys << table.Value(r, "LicNr").toString().trimmed();
    // The checks below count on this order: row 1 is Row(3) with the long name, row 2 is Row(4)
    // and row 3 is the empty one.
    EXPECT_EQ(keys, (QStringList{"1", "3", "4", "99"})) << "in the order of the key";
    // Ten places hold ten characters, "Zoë Müller", so ë and ü take one place each. Cutting the
    // UTF-8 text at ten bytes would lose the last two letters.
    EXPECT_EQ(table.Value(1, "Naam").toString(), QString::fromUtf8("Zoë Müller")) << "cut to its ten places";
    EXPECT_DOUBLE_EQ(table.Value(2, "Score").toDouble(), 99.5);
    EXPECT_EQ(table.Value(2, "Schoten").toInt(), 40);
    EXPECT_EQ(table.Value(2, "Dag").toDate(), QDate(1980, 2, 29));
    EXPECT_EQ(table.Value(2, "Mee"), QVariant(true));
    // 3 is odd, so Mee was written as false. A stored false has to stay apart from the empty value
    // that row 3 holds in the same field.
    EXPECT_EQ(table.Value(1, "Mee"), QVariant(false));
    EXPECT_EQ(table.Value(2, "Nr").toInt(), 1004);
    EXPECT_EQ(table.Value(2, "InvDatum").toDateTime(), QDateTime(QDate(2022, 6, 1), QTime(9, 30, 15)));
    for (const char* field : {"Naam", "Score", "Schoten", "Dag", "Mee", "Nr", "InvDatum"}) {
        const QVariant v = table.Value(3, field);
        EXPECT_TRUE(v.isNull() || v.toString().isEmpty()) << field << " stays empty, not " << v.toString().toStdString();
    }

    // without a key: no index; an empty table is a table too
    WriteParadoxTable(dir.File("Leeg.db"), kFields, 0, {});
    EXPECT_FALSE(QFileInfo::exists(dir.File("Leeg.PX")));
    EXPECT_EQ(TdmZQImport(dir.Path()).ReadTable("Leeg").RecordCount(), 0);
    // Here the key is the first two fields, LicNr and Naam. The index file is made even when there
    // are no rows to put in it.
    WriteParadoxTable(dir.File("LeegMetSleutel.db"), kFields, 2, {});
    EXPECT_TRUE(QFileInfo::exists(dir.File("LeegMetSleutel.PX")));
    EXPECT_EQ(TdmZQImport(dir.Path()).ReadTable("LeegMetSleutel").RecordCount(), 0);
}

TEST(ParadoxFileTest, ManyRowsSpanBlocksAndReadBack) {
    TempDir dir;
    QList<QVariantList> rows;
    // The rows are handed over from high to low, the reverse of the key order.
    for (int n = 2000; n >= 1; --n) rows << Row(n);
    WriteParadoxTable(dir.File("T.db"), kFields, 1, rows);
    const QByteArray bytes = ReadAll(dir.File("T.db"));
    // 2000 x 45 = 90000 bytes of records can't fit in one block, whose fill is a 16-bit number.
    // This makes the reader follow the links from block to block.
    EXPECT_GT(quint8(bytes[0x0C]) | quint8(bytes[0x0D]) << 8, 1) << "more than one block";
    EXPECT_EQ(CheckParadoxTable(bytes, "T", "T.db").Records, 2000);
    const TSourceTable table = TdmZQImport(dir.Path()).ReadTable("T");
    ASSERT_EQ(table.RecordCount(), 2000);
    // The last row in key order is Row(2000), which was handed over first: 1000 + 2000 = 3000.
    EXPECT_EQ(table.Value(1999, "Nr").toInt(), 3000);
}
