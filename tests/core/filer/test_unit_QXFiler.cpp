/*
 * Pins down, byte by byte, the tagged binary format that TQXWriter saves and TQXReader loads,
 * along with the file locking and error texts of TQXFileStream. Most tests pair a value with its
 * hex bytes: the fixture saves through a fresh stream and returns the file's contents, or puts
 * given bytes in a file and hands out a reader on them. A value is a tag byte followed by its
 * payload, numbers lowest byte first. Damaged input is judged by the message of the EReadError
 * raised, and often by whether the next value still reads. The last tests drive streams, files and
 * a second process directly.
 */
#include "core/filer/unit_QXFiler.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Spaces are dropped before decoding, so the literals in the tests can be grouped by value.
QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// A file that can't be opened gives the same empty array as an empty file, so an unexpected empty
// result may mean either.
QByteArray ReadAll(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Returns void because ASSERT_TRUE needs that. A failed open leaves just this helper: the test is
// marked failed, but the caller carries on. Existing content is truncated, and the bytes are on
// disk at return because the QFile closes as it goes out of scope.
void WriteFile(const QString& fileName, const QByteArray& bytes) {
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class Filer : public ::testing::Test {
protected:
    // The bytes a save produces.
    QByteArray Written(const std::function<void(TQXWriter&)>& write) {
        // The counter is shared with Reading and raised before use, so no two calls within a test
        // get the same file.
        const QString name = dir.File(QString("w%1.zqc").arg(++counter));
        // This local stream hides the member of the same name, so saving does not disturb a reader
        // obtained from Reading.
        TQXFileStream stream;
        stream.OpenForWrite(name);
        write(*stream.Writer());
        // Must come before ReadAll: until the close, bytes may still sit in the writer's buffer.
        stream.Close();
        return ReadAll(name);
    }
    // A reader on a file holding the bytes.
    TQXReader& Reading(const QByteArray& bytes) {
        const QString name = dir.File(QString("r%1.zqc").arg(++counter));
        WriteFile(name, bytes);
        // Reopens the one member stream without closing it first, so OpenForRead has to cope with
        // a stream already in use. Finish with the reader from an earlier call before asking for a
        // new one.
        stream.OpenForRead(name);
        return *stream.Reader();
    }
    // The message of the read error an action raises ("" when none).
    static QString ReadErrorOf(const std::function<void()>& action) {
        // Other exception types are not caught here and fail the test. A missing error shows up as
        // "" against the expected message.
        try {
            action();
        } catch (const EReadError& e) {
            return e.Message();
        }
        return {};
    }

    // Declared ahead of stream: members are destroyed in reverse order, so the stream goes first,
    // while the folder object still exists.
    TempDir dir;
    TQXFileStream stream;
    int counter = 0;
};

QByteArray Bmp(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

TEST_F(Filer, IntegersTakeTheSmallestTag) {
    struct Case { int value; const char* bytes; };
    // The cases sit on both sides of each width limit. 127 fits one signed byte (tag 02); 128 does
    // not and becomes tag 03 with 80 00; 32768 needs tag 04 and four bytes. The smallest int is
    // spelled as a subtraction because 2147483648 is no int literal.
    const Case cases[] = {
        {0, "02 00"}, {-128, "02 80"}, {127, "02 7F"}, {128, "03 80 00"}, {-129, "03 7F FF"},
        {-32768, "03 00 80"}, {32767, "03 FF 7F"}, {32768, "04 00 80 00 00"},
        {-2147483647 - 1, "04 00 00 00 80"}, {2147483647, "04 FF FF FF 7F"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written([&](TQXWriter& w) { w.WriteInteger(c.value); }), Hex(c.bytes)) << c.value;
        EXPECT_EQ(Reading(Hex(c.bytes)).ReadInteger(), c.value) << c.value;
    }
}

TEST_F(Filer, StringsAreShortLongOrUtf8) {
    struct Case { QString text; QByteArray bytes; };
    // 255 is the largest length that fits the single length byte of tag 06 (FF). With 256 the
    // writer changes to tag 0C, whose length takes four bytes: 00 01 00 00.
    const QString s255(255, 'a'), s256(256, 'b');
    // Plain ASCII goes out under 06 or 0C according to length. One character beyond ASCII is
    // enough for tag 14, even é, which Windows-1252 could hold.
    const Case cases[] = {
        {QString(), Hex("06 00")},
        {"ZQC", Hex("06 03 5A 51 43")},
        {s255, Hex("06 FF") + s255.toLatin1()},
        {s256, Hex("0C 00 01 00 00") + s256.toLatin1()},
        {u"Jos\u00e9"_qs, Hex("14 05 00 00 00 4A 6F 73 C3 A9")},      // UTF-8 byte count, not characters
        {u"\u20ac\u0101"_qs, Hex("14 05 00 00 00 E2 82 AC C4 81")},    // even outside Windows-1252
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written([&](TQXWriter& w) { w.WriteString(c.text); }), c.bytes) << c.text.toStdString();
        EXPECT_EQ(Reading(c.bytes).ReadString(), c.text) << c.text.toStdString();
    }
}

TEST_F(Filer, StringTagsReadAsUnicodeText) {
    struct Case { const char* bytes; QString text; };
    // 80 and 9F tell Windows-1252 from Latin-1: they must become the euro sign and U+0178, not
    // control characters. The length after tag 12 counts UTF-16 units, so 2 there covers four
    // bytes, while after 14 it counts bytes.
    const Case cases[] = {
        {"06 04 4A 6F 73 E9", u"Jos\u00e9"_qs},                 // short string, Windows-1252
        {"06 02 80 9F", u"\u20ac\u0178"_qs},
        {"0C 02 00 00 00 E9 80", u"\u00e9\u20ac"_qs},           // long string, Windows-1252
        {"12 02 00 00 00 01 01 AC 20", u"\u0101\u20ac"_qs},     // UTF-16 kept whole
        {"12 00 00 00 00", QString()},
        {"14 02 00 00 00 C4 81", u"\u0101"_qs},                 // UTF-8 kept whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reading(Hex(c.bytes)).ReadString(), c.text) << c.bytes;
}

TEST_F(Filer, FileVersionsAreExact80BitValues) {
    struct Case { const char* version; const char* bytes; };
    // Eight mantissa bytes come first, then two for sign and exponent. 3.1 is 1.55 times 2, giving
    // exponent 4000 and mantissa C666666666666666. A double widened to 80 bits would end in 6800
    // instead, so FromDecimal must not go through double.
    const Case cases[] = {
        {"3.1", "05 66 66 66 66 66 66 66 C6 00 40"},
        {"2.0", "05 00 00 00 00 00 00 00 80 00 40"},
        {"1.0", "05 00 00 00 00 00 00 00 80 FF 3F"},
    };
    for (const auto& c : cases) {
        const Extended80 v = Extended80::FromDecimal(c.version);
        EXPECT_EQ(Written([&](TQXWriter& w) { w.WriteExtended(v); }), Hex(c.bytes)) << c.version;
        const Extended80 read = Reading(Hex(c.bytes)).ReadExtended();
        EXPECT_EQ(read.ToBytes(), v.ToBytes());
        // For 3.1 this holds only by equality. A value that had passed through a double would be
        // slightly larger and fail.
        EXPECT_TRUE(read <= Extended80::FromDecimal("3.1"));
    }
    // Whole numbers held as doubles are the same bytes.
    EXPECT_EQ(Written([](TQXWriter& w) { w.WriteFloat(2.0); }), Hex(cases[1].bytes));
    // ReadFloat rounds the 80-bit value to the nearest double, which is the same one the compiler
    // picks for the literal 3.1.
    EXPECT_EQ(Reading(Hex(cases[0].bytes)).ReadFloat(), 3.1);
}

TEST_F(Filer, FloatSlotAcceptsIntegerTags) {
    struct Case { const char* bytes; double value; };
    // A number slot takes integers of each width. FB is -5 as a signed byte, E8 03 is 1000, and
    // tag 13 carries eight bytes, here with the fifth set: 2 to the power 32.
    const Case cases[] = {
        {"02 FB", -5}, {"03 E8 03", 1000}, {"04 A0 86 01 00", 100000},
        {"13 00 00 00 00 01 00 00 00", 4294967296.0}, {"05 00 00 00 00 00 00 00 C0 00 40", 3.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reading(Hex(c.bytes)).ReadFloat(), c.value) << c.bytes;
}

TEST_F(Filer, WrongTagsAreInvalidPropertyValues) {
    struct Case { const char* bytes; std::function<void(TQXReader&)> read; };
    // The tag decides, not the value: a 64-bit 1 and an extended 1.0 would both fit an int, yet
    // ReadInteger refuses them. ReadFloat is wider but still rejects strings and Booleans.
    const Case cases[] = {
        {"06 01 41", [](TQXReader& r) { r.ReadInteger(); }},
        {"13 01 00 00 00 00 00 00 00", [](TQXReader& r) { r.ReadInteger(); }},
        {"05 00 00 00 00 00 00 00 80 FF 3F", [](TQXReader& r) { r.ReadInteger(); }},
        {"06 01 41", [](TQXReader& r) { r.ReadFloat(); }},
        {"09", [](TQXReader& r) { r.ReadFloat(); }},
        {"02 01", [](TQXReader& r) { r.ReadString(); }},
        {"07 00", [](TQXReader& r) { r.ReadString(); }},
        {"02 01", [](TQXReader& r) { r.ReadListBegin(); }},
        {"01 00", [](TQXReader& r) { r.ReadListEnd(); }},
    };
    for (const auto& c : cases) {
        // The reader is opened outside the checked action, so the message can come only from the
        // read itself.
        TQXReader& r = Reading(Hex(c.bytes));
        EXPECT_EQ(ReadErrorOf([&] { c.read(r); }), "Invalid property value") << c.bytes;
    }
}

TEST_F(Filer, BooleansAndTheOutOfStepSlot) {
    // A Boolean has no payload; the tag itself is the value, 09 for true and 08 for false.
    EXPECT_EQ(Written([](TQXWriter& w) { w.WriteBoolean(true); w.WriteBoolean(false); }), Hex("09 08"));
    TQXReader& ok = Reading(Hex("09 08"));
    EXPECT_TRUE(ok.ReadBoolean());
    EXPECT_FALSE(ok.ReadBoolean());

    // A Boolean slot holding the integer 9 reads false; the payload byte 09 is
    // then taken for the next value (true), and only then is the reader back in step.
    TQXReader& r = Reading(Written([](TQXWriter& w) { w.WriteInteger(9); w.WriteString("x"); }));
    // The bytes are 02 09 06 01 78. ReadBoolean takes exactly one byte and raises nothing on a
    // foreign tag, so 02 gives false, 09 gives true, and the string starts at 06.
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadString(), "x");
}

TEST_F(Filer, ListsAndAMisplacedValueSkipped) {
    const QByteArray bytes = Written([](TQXWriter& w) {
        w.WriteListBegin();
        w.WriteInteger(1);
        w.WriteInteger(2);
        w.WriteListEnd();
    });
    // 01 opens the list and 00 closes it; no item count is stored, so a reader finds the end by
    // meeting the 00.
    EXPECT_EQ(bytes, Hex("01 02 01 02 02 00"));
    TQXReader& r = Reading(bytes);
    r.ReadListBegin();
    std::vector<int> items;
    // EndOfList looks at the next byte without taking it, so ReadListEnd must still be called to
    // consume the 00.
    while (!r.EndOfList())
        items.push_back(r.ReadInteger());
    r.ReadListEnd();
    EXPECT_EQ(items, (std::vector<int>{1, 2}));

    // Where a list should begin, the value found (here a whole list inside a
    // string) is skipped before the error, so the reader stands behind it.
    TQXReader& s = Reading(Hex("0C 02 00 00 00 41 42 02 07"));
    // The skip covers tag, length and both characters, which leaves 02 07 as the next value.
    EXPECT_EQ(ReadErrorOf([&] { s.ReadListBegin(); }), "Invalid property value");
    EXPECT_EQ(s.ReadInteger(), 7);
    TQXReader& t = Reading(Hex("01 02 05 01 00 00 02 07"));
    // ReadListEnd meets a list holding 5 and an empty inner list. The first 00 closes the inner
    // list and the second the outer one; stopping at the first would leave the reader on a stray
    // 00 instead of the 7.
    EXPECT_EQ(ReadErrorOf([&] { t.ReadListEnd(); }), "Invalid property value");
    EXPECT_EQ(t.ReadInteger(), 7);
}

TEST_F(Filer, FontsKeepTheirTenValues) {
    TFont font;
    font.SetCharset(0);
    font.SetColor(clWindowText);
    font.SetName("Arial");
    font.SetSize(10);
    font.SetPitch(TFontPitch::fpFixed);
    font.SetStyle(fsBold | fsStrikeOut);
    const QByteArray bytes = Written([&](TQXWriter& w) { w.WriteFont(font); });
    // In order: charset, colour, height, name, pitch, size, then four style flags. The height was
    // never set: F3 is -13, which follows from size 10 (10 times 4/3, rounded, negated).
    EXPECT_EQ(bytes, Hex("02 00  04 08 00 00 FF  02 F3  06 05 41 72 69 61 6C  02 01  02 0A  09 08 08 09"));

    TFont back;
    back.SetStyle(fsItalic | fsUnderline); // cleared by the read
    Reading(bytes).ReadFont(back);
    EXPECT_EQ(back, font);

    // Goes through the pitches by round trip, so a mapping that mixed up two of them would show.
    for (TFontPitch pitch : {TFontPitch::fpDefault, TFontPitch::fpFixed, TFontPitch::fpVariable}) {
        font.SetPitch(pitch);
        TFont read;
        Reading(Written([&](TQXWriter& w) { w.WriteFont(font); })).ReadFont(read);
        EXPECT_EQ(read.Pitch(), pitch);
    }
}

TEST_F(Filer, FontSizeDecidesOverHeight) {
    // Height -40 stored with Size 10: the size, applied last, wins.
    TFont read;
    // D8 is the stored height -40 and 0A the size. Applying the size replaces the height by -13,
    // so the order in which ReadFont applies its values matters.
    Reading(Hex("02 01 02 00 02 D8 06 01 58 02 00 02 0A 08 08 08 08")).ReadFont(read);
    EXPECT_EQ(read.Size(), 10);
    EXPECT_EQ(read.Height(), -13);
    EXPECT_EQ(read.Name(), "X");
}

TEST_F(Filer, FontSizesAtTheEndsOfTheIntegerRange) {
    // Sizes a damaged file may hold: the height that follows from them is held
    // at the largest integer instead of wrapping round or negating INT_MIN.
    const struct { const char* size; int expected; } cases[] = {
        {"00 00 00 80", std::numeric_limits<int>::min()}, // -2147483648
        {"00 00 00 A0", -1610612736},                      // 4/3 of it is exactly INT_MIN
    };
    // The size itself is kept as stored. For -2147483648 the height would be about 2863311530, and
    // for -1610612736 exactly 2147483648, one above the largest int, so both are held at
    // 2147483647.
    for (const auto& c : cases) {
        TFont read;
        Reading(Hex("02 01 02 00 02 D8 06 01 58 02 00 04") + Hex(c.size) + Hex("08 08 08 08")).ReadFont(read);
        stream.Close();
        EXPECT_EQ(read.Size(), c.expected);
        EXPECT_EQ(read.Height(), std::numeric_limits<int>::max()) << c.size;
        // The height is now the largest int, so ToQFont has to limit it; the pixel size must land
        // between 1 and 4096.
        const QFont q = read.ToQFont();
        EXPECT_GT(q.pixelSize(), 0);
        EXPECT_LE(q.pixelSize(), 4096);
    }
}

TEST_F(Filer, PictureValues) {
    // No picture: only the kind tag.
    EXPECT_EQ(Written([](TQXWriter& w) { w.WriteGraphic(nullptr); }), Hex("06 04 4E 4F 4E 45"));
    // Both "no picture" and an unusable one come back as a null pointer, so callers must test the
    // result before using it.
    EXPECT_EQ(Reading(Hex("06 04 4E 4F 4E 45")).ReadGraphic(), nullptr);
    // Empty data: the tag and the Integer 0; reads as no picture.
    const TGraphic empty(TGraphic::Kind::Bitmap, QByteArray());
    EXPECT_EQ(Written([&](TQXWriter& w) { w.WriteGraphic(&empty); }), Hex("06 03 42 4D 50 02 00"));
    // The 02 07 behind the picture is a probe: it reads as 7 only if ReadGraphic consumed exactly
    // its own bytes. The cases below use it too.
    TQXReader& r0 = Reading(Hex("06 03 42 4D 50 02 00 02 07"));
    EXPECT_EQ(r0.ReadGraphic(), nullptr);
    EXPECT_EQ(r0.ReadInteger(), 7);
    // An unknown kind: its data is dropped and the next value reads.
    TQXReader& r1 = Reading(Hex("06 03 50 4E 47 02 03 AA BB CC 02 07"));
    // The size 3 makes the reader pass over AA BB CC. Without that skip, AA would be taken for the
    // next tag.
    EXPECT_EQ(r1.ReadGraphic(), nullptr);
    EXPECT_EQ(r1.ReadInteger(), 7);
    // A tag in other case and a 64-bit size still read.
    TQXReader& r2 = Reading(Hex("06 03 65 6D 66 13 02 00 00 00 00 00 00 00 01 02 02 07"));
    const auto emf = r2.ReadGraphic();
    // An assertion rather than an expectation, because the lines below dereference the pointer.
    ASSERT_NE(emf, nullptr);
    EXPECT_EQ(emf->GetKind(), TGraphic::Kind::Metafile);
    EXPECT_EQ(emf->Data(), Hex("01 02"));
    EXPECT_EQ(r2.ReadInteger(), 7);
}

TEST_F(Filer, PicturesRoundTripByteForByte) {
    const QByteArray gif = Hex("474946383961030002" "00f00000ff000000000021f904000000" "00002c000000000300020000020284" "5f003b");
    QByteArray jpg;
    {
        // The data comes from Qt's JPEG support. If that were absent, jpg would stay empty, and
        // empty data reads back as no picture, so the null check in the loop would fail.
        QBuffer buffer(&jpg);
        buffer.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_RGB32).save(&buffer, "JPG");
    }
    struct Case { TGraphic::Kind kind; QByteArray data; const char* tag; };
    const Case cases[] = {
        {TGraphic::Kind::Bitmap, Bmp(40, 30), "BMP"}, // more than one buffer of data
        {TGraphic::Kind::Gif, gif, "GIF"},
        {TGraphic::Kind::Jpeg, jpg, "JPG"},
        {TGraphic::Kind::Metafile, Hex("01 00 00 00 6C 00 00 00"), "EMF"},
    };
    for (const auto& c : cases) {
        const TGraphic picture(c.kind, c.data);
        // The integer behind the picture checks that the stored size and the data agree.
        const QByteArray file = Written([&](TQXWriter& w) { w.WriteGraphic(&picture); w.WriteInteger(7); });
        EXPECT_TRUE(file.startsWith(QByteArray("\x06\x03") + c.tag)) << c.tag;
        TQXReader& r = Reading(file);
        const auto back = r.ReadGraphic();
        ASSERT_NE(back, nullptr) << c.tag;
        EXPECT_EQ(back->GetKind(), c.kind);
        EXPECT_EQ(back->Data(), c.data);
        EXPECT_EQ(r.ReadInteger(), 7);
        // Saving the loaded picture again must give the identical file, so a load and save may not
        // re-encode the image.
        EXPECT_EQ(Written([&](TQXWriter& w) { w.WriteGraphic(back.get()); w.WriteInteger(7); }), file);
    }
}

TEST_F(Filer, VariantValues) {
    // What is written and what is read are separate columns because some types change on the way
    // through a file.
    struct Case { TQXVariant written; const char* bytes; TQXVariant read; };
    // The type code goes out as an ordinary integer, then the value: 02 03 is varInteger and 02 2A
    // is 42. varString is 256, so its code needs tag 03. A smallint returns as varInteger and an
    // OLE string as varString. Null and the unhandled code 17 are written without a value and
    // return as a default variant.
    const Case cases[] = {
        {{varInteger, 42}, "02 03 02 2A", {varInteger, 42}},
        {{varSmallint, -3}, "02 02 02 FD", {varInteger, -3}},
        {{varDouble, 2.0}, "02 05 05 00 00 00 00 00 00 00 80 00 40", {varDouble, 2.0}},
        {{varDate, 2.0}, "02 07 05 00 00 00 00 00 00 00 80 00 40", {varDate, 2.0}},
        {{varOleStr, QString("abc")}, "02 08 06 03 61 62 63", {varString, QString("abc")}},
        {{varString, QString("abc")}, "03 00 01 06 03 61 62 63", {varString, QString("abc")}},
        {{varBoolean, true}, "02 0B 09", {varBoolean, true}},
        {{varNull, {}}, "02 01", {}},
        {{varEmpty, {}}, "02 00", {}},
        {{17, {}}, "02 11", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Written([&](TQXWriter& w) { w.WriteVariant(c.written); }), Hex(c.bytes)) << c.bytes;
        // Starts with a value so that a ReadVariant which left its argument alone for the empty
        // types would be noticed.
        TQXVariant v{varInteger, 99}; // cleared by the read
        Reading(Hex(c.bytes)).ReadVariant(v);
        EXPECT_EQ(v, c.read) << c.bytes;
    }
}

TEST_F(Filer, TruncatedFilesRaiseStreamReadError) {
    const TGraphic picture(TGraphic::Kind::Bitmap, Bmp(3, 3));
    TFont font;
    // Mixes the value kinds so that cuts fall inside tags, lengths and payloads. The 300
    // characters force the four-byte length, the accented text the UTF-8 tag.
    const QByteArray whole = Written([&](TQXWriter& w) {
        w.WriteString("ZQC");
        w.WriteExtended(Extended80::FromDecimal("3.1"));
        w.WriteListBegin();
        w.WriteInteger(100000);
        w.WriteString(QString(300, 'x'));
        w.WriteString(u"\u00e9t\u00e9"_qs);
        w.WriteListEnd();
        w.WriteFont(font);
        w.WriteGraphic(&picture);
        w.WriteVariant({varDate, 45000.5});
        w.WriteBoolean(true);
    });
    // Must read in exactly the order written above; a value added to one side has to be added to
    // the other.
    auto readAll = [&](TQXReader& r) {
        r.ReadString();
        r.ReadExtended();
        r.ReadListBegin();
        while (!r.EndOfList())
            r.ReadInteger(), r.ReadString(), r.ReadString();
        r.ReadListEnd();
        TFont f;
        r.ReadFont(f);
        r.ReadGraphic();
        TQXVariant v;
        r.ReadVariant(v);
        return r.ReadBoolean();
    };
    // Shows first that the complete file reads cleanly, so an error in the loop can come only from
    // the cut.
    EXPECT_TRUE(readAll(Reading(whole)));
    // Tries each proper prefix, from the empty file to the one lacking just the final Boolean
    // byte.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        TQXReader& r = Reading(whole.left(n));
        EXPECT_EQ(ReadErrorOf([&] { readAll(r); }), "Stream read error") << n;
    }
}

TEST_F(Filer, DamagedLengthsAreRefusedBeforeAllocating) {
    struct Case { const char* bytes; std::function<void(TQXReader&)> read; };
    // Each length claims more than the file holds or is negative (FE FF FF FF is -2). 40000000 hex
    // UTF-16 units are 2 to the power 31 bytes, which overflows a 32-bit int when doubled, so the
    // comparison with the remaining data needs a wider type. The empty files show that EndOfList
    // and ReadBoolean raise an error at the end of data instead of returning an answer.
    const Case cases[] = {
        {"0C FF FF FF 7F 41 42", [](TQXReader& r) { r.ReadString(); }},          // 2 GB long string
        {"14 FF FF FF 7F 41", [](TQXReader& r) { r.ReadString(); }},             // 2 GB UTF-8
        {"12 00 00 00 40 41 00", [](TQXReader& r) { r.ReadString(); }},          // 2 G UTF-16 units
        {"12 03 00 00 00 41 00 42 00", [](TQXReader& r) { r.ReadString(); }},   // one unit short
        {"0C FE FF FF FF 41", [](TQXReader& r) { r.ReadString(); }},             // negative length
        {"06 03 42 4D 50 04 FF FF FF 7F 00", [](TQXReader& r) { r.ReadGraphic(); }},
        {"06 03 42 4D 50 13 00 00 00 00 00 00 00 40 00", [](TQXReader& r) { r.ReadGraphic(); }},
        {"06 03 58 59 5A 04 FF FF FF 7F 00", [](TQXReader& r) { r.ReadGraphic(); }}, // unknown kind too
        {"01 0C FF FF FF 7F", [](TQXReader& r) { r.ReadListEnd(); }},            // skipping a value
        {"", [](TQXReader& r) { r.EndOfList(); }},
        {"", [](TQXReader& r) { r.ReadBoolean(); }},
    };
    for (const auto& c : cases) {
        TQXReader& r = Reading(Hex(c.bytes));
        EXPECT_EQ(ReadErrorOf([&] { c.read(r); }), "Stream read error") << c.bytes;
    }
    // A raw read of three bytes from a file of two must fail as well rather than deliver a short
    // result.
    EXPECT_EQ(ReadErrorOf([&] { Reading(Hex("02 01")).Read(3); }), "Stream read error");
}

TEST_F(Filer, DeeplyNestedListsAreSkippedWhole) {
    // A damaged file of a million nested lists where a list end belongs.
    const int depth = 1000000;
    // Skipping has to work without a call per nesting level, since a million stack frames could
    // exhaust the stack.
    const QByteArray nested = QByteArray(depth, '\x01') + QByteArray(depth, '\x00');
    TQXReader& r = Reading(Hex("01") + nested + Hex("02 07"));
    r.ReadListBegin();
    // The skip passes two million bytes and stops exactly where the nested lists are balanced, in
    // front of 02 07.
    EXPECT_EQ(ReadErrorOf([&] { r.ReadListEnd(); }), "Invalid property value");
    EXPECT_EQ(r.ReadInteger(), 7);
    // The same lists left open run out of data.
    TQXReader& open = Reading(Hex("01") + QByteArray(depth, '\x01'));
    open.ReadListBegin();
    // With no closing bytes the skip itself hits the end of the file, so that error replaces the
    // one for the wrong tag.
    EXPECT_EQ(ReadErrorOf([&] { open.ReadListEnd(); }), "Stream read error");
}

TEST_F(Filer, ReadersShareTheFileAndAWriterExcludesEveryone) {
    const QString name = dir.File("match.zqc");
    WriteFile(name, Hex("06 03 5A 51 43"));
    TQXFileStream first;
    first.OpenForRead(name);
    TQXFileStream second;
    second.OpenForRead(name);   // several programs load one match at once
    EXPECT_EQ(second.Reader()->ReadString(), "ZQC");
    second.Close();

    // a writer waits for the reader, then gives the file error
    EXPECT_THROW(second.OpenForWrite(name), EFCreateError);
    // The writer must therefore hold its lock before it truncates. The first reader still has the
    // file open at this point.
    EXPECT_EQ(ReadAll(name), Hex("06 03 5A 51 43")) << "a refused writer must not truncate";
    EXPECT_EQ(second.Writer(), nullptr);

    first.Close();
    first.Close(); // twice is fine
    // Works now because closing the first stream gave up its lock.
    second.OpenForWrite(name);
    TQXFileStream reader;
    // A try block instead of EXPECT_THROW, so that the message can be examined. Just its beginning
    // is compared, as the reason that follows is left open.
    try {
        reader.OpenForRead(name);
        FAIL() << "a reader was let in while the file is written";
    } catch (const EFOpenError& e) {
        EXPECT_TRUE(e.Message().startsWith(QString("Cannot open file \"%1\". ").arg(name))) << e.what();
    }
    EXPECT_EQ(reader.Reader(), nullptr);
}

TEST_F(Filer, AnotherProgramsLocksAreSharedOrWaitedFor) {
    const QString flock = QStandardPaths::findExecutable("flock");
    if (flock.isEmpty())
        GTEST_SKIP() << "no flock program to play the other program";
    const QString name = dir.File("match.zqc");
    WriteFile(name, Hex("02 01"));
    // flock with --nonblock gives up at once if the lock is taken, and otherwise runs "true",
    // which exits with 0. A result of 0 thus means the other program got the lock.
    auto otherProgramGets = [&](const char* mode) {
        return QProcess::execute(flock, {mode, "--nonblock", name, "true"}) == 0;
    };
    TQXFileStream s;
    s.OpenForRead(name);
    EXPECT_TRUE(otherProgramGets("--shared")) << "another program's load must not be refused";
    EXPECT_FALSE(otherProgramGets("--exclusive"));
    s.Close();
    EXPECT_TRUE(otherProgramGets("--exclusive"));

    // Another program writing: a short save is waited for, a long one gives
    // the file error after about a second.
    const QString marker = dir.File("locked");
    // Starts a process that holds the exclusive lock for the given time. It creates the marker
    // after flock has granted the lock, so once the marker exists the file is known to be locked.
    auto holdExclusive = [&](const char* seconds) {
        // A marker left from the previous call would end the wait before the new process has its
        // lock.
        QFile::remove(marker);
        auto p = std::make_unique<QProcess>();
        p->start(flock, {"--exclusive", name, "sh", "-c", QString("touch '%1'; sleep %2").arg(marker, seconds)});
        // Polls for at most 500 times 10 ms, five seconds, so a process that never starts fails
        // the test instead of hanging it.
        for (int i = 0; i < 500 && !QFileInfo::exists(marker); ++i) QThread::msleep(10);
        EXPECT_TRUE(QFileInfo::exists(marker));
        return p;
    };
    {
        // 0.3 seconds is well inside the time OpenForRead keeps trying, so the open succeeds late
        // rather than failing.
        auto other = holdExclusive("0.3");
        s.OpenForRead(name);
        EXPECT_EQ(s.Reader()->ReadInteger(), 1);
        s.Close();
        other->waitForFinished();
    }
    {
        // Five seconds outlast the wait of about one second, so the open has to give up.
        auto other = holdExclusive("5");
        EXPECT_THROW(s.OpenForRead(name), EFOpenError);
        other->kill();
        other->waitForFinished();
    }
}

TEST_F(Filer, OpenErrors) {
    TQXFileStream s;
    try {
        s.OpenForRead(dir.File("missing.zqc"));
        FAIL();
    } catch (const EFOpenError& e) {
        // Here the whole text is compared, including the system's reason after the file name.
        EXPECT_EQ(e.Message(), QString("Cannot open file \"%1\". No such file or directory").arg(dir.File("missing.zqc")));
    }
    try {
        s.OpenForWrite(dir.File("no/such/folder.zqc"));
        FAIL();
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(e.Message().startsWith(QString("Cannot create file \"%1\". ").arg(dir.File("no/such/folder.zqc"))));
    }
    // After a failed open Writer() is null, so callers must not use it without a successful
    // OpenForWrite.
    EXPECT_EQ(s.Writer(), nullptr);
    // A folder is no file to read.
    try {
        // POSIX systems let a directory be opened for reading, so success of the system call alone
        // is not enough to accept the path.
        s.OpenForRead(dir.Path());
        FAIL() << "a folder was opened";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), QString("Cannot open file \"%1\". Is a directory").arg(dir.Path()));
    }
    EXPECT_EQ(s.Reader(), nullptr);
}

TEST_F(Filer, WriterTruncatesAndWritesItsWholeBuffer) {
    const QString name = dir.File("big.zqr");
    // Longer than the new content, so any part of the old file left behind would show in the size
    // below.
    WriteFile(name, QByteArray(5000, 'z'));
    const QString text(3000, 'q');
    {
        TQXFileStream s;
        s.OpenForWrite(name);
        s.Writer()->WriteString(text);
        s.Writer()->WriteInteger(1);
    } // the destructor closes
    const QByteArray bytes = ReadAll(name);
    // Tag 0C and its four length bytes make 5, then 3000 characters, then two bytes for the
    // integer: 3007 in all.
    EXPECT_EQ(bytes.size(), 5 + 3000 + 2);
    TQXReader& r = Reading(bytes);
    EXPECT_EQ(r.ReadString(), text);
    EXPECT_EQ(r.ReadInteger(), 1);
}

TEST_F(Filer, ReaderGivesBackWhatItBufferedButDidNotConsume) {
    const QString name = dir.File("values.bin");
    WriteFile(name, Hex("02 01 03 00 01 06 01 41 02 05"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    {
        // The buffer is larger than the ten-byte file, so the reader can take in far more than the
        // two integers it returns.
        TQXReader r(file, 1024);
        EXPECT_EQ(r.ReadInteger(), 1);
        EXPECT_EQ(r.ReadInteger(), 256);
        EXPECT_FALSE(r.EndOfList()); // a look does not consume
    }
    // 02 01 and 03 00 01 make five consumed bytes. The reader's destructor has to set the file
    // back to that position, hence the inner block before this check.
    EXPECT_EQ(file.pos(), 5);
    {
        // Five bytes remain and the buffer holds four: 06 01 41 02 fill it, so the tag of the last
        // integer and its payload 05 arrive in different fills.
        TQXReader r(file, 4); // a small buffer refills across values
        EXPECT_EQ(r.ReadString(), "A");
        EXPECT_EQ(r.ReadInteger(), 5);
    }
    EXPECT_EQ(file.pos(), 10);
}
