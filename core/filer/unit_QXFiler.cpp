/*
 * Stores and loads typed values in a binary stream, where a one-byte tag tells the kind of the
 * value behind it and numbers lie lowest byte first. The reader and the writer each work through a
 * buffer of their own, and larger things such as fonts, pictures and variants are sequences of
 * those basic values, so both sides must keep the same order. The file stream opens and locks a
 * file, then hands out a reader or a writer for it. Closing flushes the writer, drops both helpers
 * and then closes the file, which also ends the lock.
 */
#include "core/filer/unit_QXFiler.h"

#include "platform/rtl/Cp1252.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These numbers are stored in the files, so they must not change. vaNull has two roles: an empty
// value, and the end mark of a list. vaFalse and vaTrue carry their value in the tag itself and
// have no bytes behind them. The writer below never produces vaWString; only the reader handles
// it.
enum Tag : std::uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaFalse = 8,
    vaTrue = 9,
    vaLString = 12,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
};

[[noreturn]] void ReadError() {
    throw EReadError(QStringLiteral("Stream read error"));
}

[[noreturn]] void PropertyValueError() {
    throw EReadError(QStringLiteral("Invalid property value"));
}

[[noreturn]] void WriteError() {
    throw EWriteError(QStringLiteral("Stream write error"));
}

// Links the text stored in front of a picture to its kind, for both directions. The reader
// compares the text without regard to case; the writer stores a kind that is not in the table as
// "NONE".
struct PictureKind {
    const char* tag;
    TGraphic::Kind kind;
};
constexpr PictureKind kPictureKinds[] = {
    {"BMP", TGraphic::Kind::Bitmap}, {"GIF", TGraphic::Kind::Gif}, {"ICO", TGraphic::Kind::Icon},
    {"JPG", TGraphic::Kind::Jpeg},   {"EMF", TGraphic::Kind::Metafile},
};

// A lock still held elsewhere when the wait runs out arrives here as EWOULDBLOCK and gets a text
// about the file being in use, as the system's own wording for that number would not mention the
// file.
QString SystemReason(int error) {
    if (error == EWOULDBLOCK)
        return QStringLiteral("The process cannot access the file because it is being used by another process.");
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// --- TQXReader ---------------------------------------------------------------

struct TQXReader::Impl {
    QFile& file;
    QByteArray buffer;
    qint64 bufferStart = 0; // file position of buffer[0]
    int pos = 0;            // next byte to consume
    int end = 0;            // bytes held in the buffer
    qint64 fileSize = 0;

    // Reading starts wherever the file stands now, not necessarily at its start. The size is taken
    // once, so bytes appended later do not count as remaining. At least one byte of buffer is
    // kept, as Fill could never progress with none.
    Impl(QFile& f, int size) : file(f), buffer(std::max(size, 1), Qt::Uninitialized) {
        bufferStart = file.pos();
        fileSize = file.size();
    }

    // The place of the next unread byte. The file's own position is usually further on, since Fill
    // reads ahead.
    qint64 Position() const { return bufferStart + pos; }
    qint64 Remaining() const { return std::max<qint64>(0, fileSize - Position()); }

    // Make sure at least one unconsumed byte is in the buffer.
    void Fill() {
        if (pos < end)
            return;
        // The used-up block is stepped over by its held length, not by the buffer size: after 1024
        // bytes from position 0 the next block starts at 1024, and in a file of 1500 bytes it
        // holds 476. After a long Skip, end is 0 and bufferStart already points at the target, so
        // nothing is added.
        bufferStart += end;
        pos = end = 0;
        if (!file.seek(bufferStart))
            ReadError();
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n <= 0)
            ReadError();
        end = int(n);
    }

    void ReadBytes(void* target, qint64 count) {
        // Checked before anything is copied, so a request that is too long raises the error
        // without consuming a byte.
        if (count < 0 || count > Remaining())
            ReadError();
        auto* out = static_cast<char*>(target);
        while (count > 0) {
            Fill();
            const int n = int(std::min<qint64>(count, end - pos));
            std::memcpy(out, buffer.constData() + pos, size_t(n));
            pos += n;
            out += n;
            count -= n;
        }
    }

    void Skip(qint64 count) {
        if (count < 0 || count > Remaining())
            ReadError();
        // With pos 1000, end 1024 and 100 bytes to skip, 24 come from the buffer and 76 remain;
        // bufferStart becomes 1024 + 76 = 1100 and the buffer is empty. The next Fill seeks to
        // that place.
        const qint64 inBuffer = std::min<qint64>(count, end - pos);
        pos += int(inBuffer);
        count -= inBuffer;
        if (count > 0) {
            // Beyond the buffer: start afresh behind the skipped bytes.
            bufferStart = Position() + count;
            pos = end = 0;
        }
    }

    std::uint8_t ReadByte() {
        std::uint8_t b;
        ReadBytes(&b, 1);
        return b;
    }

    // Shows the next byte without consuming it; at the end of the file it raises the read error.
    std::uint8_t PeekByte() {
        if (Remaining() < 1)
            ReadError();
        Fill();
        return std::uint8_t(buffer[pos]);
    }

    // Gives back the tag byte just consumed (it is always still in the buffer).
    void GiveBack() {
        if (pos > 0)
            --pos;
    }

    template <typename T>
    T ReadLE() {
        // Builds the number from the last byte down, so the result does not depend on the byte
        // order of the machine: 34 12 (hex) gives 0x1234. The final cast restores the sign, so FE
        // FF read as a 16-bit integer gives -2.
        std::uint8_t bytes[sizeof(T)];
        ReadBytes(bytes, sizeof(T));
        std::uint64_t v = 0;
        for (int i = int(sizeof(T)) - 1; i >= 0; --i)
            v = (v << 8) | bytes[i];
        return static_cast<T>(v);
    }

    // A length or count of a string; checked against what the file still holds
    // (bytesPerUnit bytes per counted unit) before anything is allocated.
    qint64 ReadLength(int bytesPerUnit) {
        // The product is formed in 64 bits, so a huge 32-bit count of two-byte units cannot wrap
        // round and slip past the check.
        const qint64 n = ReadLE<std::int32_t>();
        if (n < 0 || n * bytesPerUnit > Remaining())
            ReadError();
        return n;
    }

    // The integer of an integer tag; also 64-bit when allowed.
    std::int64_t ReadIntegerValue(bool allow64) {
        // Each case reads a signed type, which widens with its sign kept. A 64-bit tag that is not
        // allowed is refused rather than cut down to 32 bits; its tag is consumed by then, its
        // eight bytes are not.
        switch (ReadByte()) {
        case vaInt8: return ReadLE<std::int8_t>();
        case vaInt16: return ReadLE<std::int16_t>();
        case vaInt32: return ReadLE<std::int32_t>();
        case vaInt64:
            if (allow64)
                return ReadLE<std::int64_t>();
            break;
        default: break;
        }
        PropertyValueError();
    }

    // Skips one whole value (a list with everything in it). Nested lists are
    // counted rather than recursed into, so a damaged file of nothing but
    // list-begin tags cannot exhaust the stack.
    void SkipValue() {
        // Ends as soon as no list is open, so a plain value takes one round. For the bytes 1, 2,
        // 5, 0 the list tag opens one list, the vaInt8 tag skips the 5, and the 0 closes the list
        // and ends the loop. A vaNull outside a list counts as a whole value.
        qint64 openLists = 0;
        do {
            switch (ReadByte()) {
            case vaNull:
                if (openLists > 0)
                    --openLists; // the end of a list being skipped
                break;
            case vaList: ++openLists; break;
            case vaFalse: case vaTrue: break;
            case vaInt8: Skip(1); break;
            case vaInt16: Skip(2); break;
            case vaInt32: Skip(4); break;
            case vaExtended: Skip(10); break;
            case vaInt64: Skip(8); break;
            case vaString: Skip(ReadByte()); break;
            case vaLString: case vaUTF8String: Skip(ReadLength(1)); break;
            case vaWString: Skip(ReadLength(2) * 2); break;
            default: PropertyValueError();
            }
        } while (openLists > 0);
    }

    // On a wrong tag the whole value is passed over before the error is raised, so a caller that
    // catches it finds the reader at the next value and not in the middle of this one.
    void CheckTag(std::uint8_t expected) {
        if (ReadByte() == expected)
            return;
        GiveBack();
        SkipValue();
        PropertyValueError();
    }
};

TQXReader::TQXReader(QFile& file, int bufferSize) : d(std::make_unique<Impl>(file, bufferSize)) {}

TQXReader::~TQXReader() {
    // Puts the file back to the first unread byte, undoing the read-ahead, so others can go on
    // from there. The file must therefore outlive the reader.
    d->file.seek(d->Position());
}

int TQXReader::ReadInteger() {
    return int(d->ReadIntegerValue(false));
}

// Also accepts an integer of any stored width, 64-bit included, so a 3 saved as vaInt8 reads as
// 3.0. The tag is given back first because ReadIntegerValue reads it again.
Extended80 TQXReader::ReadExtended() {
    if (d->ReadByte() == vaExtended) {
        Extended80::Bytes bytes;
        d->ReadBytes(bytes.data(), qint64(bytes.size()));
        return Extended80::FromBytes(bytes);
    }
    d->GiveBack();
    return Extended80::FromInt64(d->ReadIntegerValue(true));
}

double TQXReader::ReadFloat() {
    return ReadExtended().ToDouble();
}

QString TQXReader::ReadString() {
    switch (d->ReadByte()) {
    case vaString: {
        const int n = d->ReadByte();
        // The length is a single byte, so 255 places are enough for the longest text of this kind.
        char bytes[255];
        d->ReadBytes(bytes, n);
        return Cp1252ToString(bytes, n);
    }
    case vaLString: {
        QByteArray bytes(d->ReadLength(1), Qt::Uninitialized);
        d->ReadBytes(bytes.data(), bytes.size());
        return Cp1252ToString(bytes);
    }
    // The count is in 16-bit units, not bytes, hence the two bytes per unit in the length check.
    case vaWString: {
        const qint64 n = d->ReadLength(2);
        QString text(n, Qt::Uninitialized);
        for (qint64 i = 0; i < n; ++i)
            text[i] = QChar(d->ReadLE<std::uint16_t>());
        return text;
    }
    case vaUTF8String: {
        QByteArray bytes(d->ReadLength(1), Qt::Uninitialized);
        d->ReadBytes(bytes.data(), bytes.size());
        return QString::fromUtf8(bytes);
    }
    default:
        PropertyValueError();
    }
}

bool TQXReader::ReadBoolean() {
    // Any other tag reads as false, payload and all left in place: files
    // written by the programs never hold one, and stored files may rely on it.
    return d->ReadByte() == vaTrue;
}

void TQXReader::ReadListBegin() {
    d->CheckTag(vaList);
}

// Leaves the end mark in place, so a loop over a list still has to call ReadListEnd after this
// returns true. A file that stops inside a list raises the read error here.
bool TQXReader::EndOfList() {
    return d->PeekByte() == vaNull;
}

void TQXReader::ReadListEnd() {
    d->CheckTag(vaNull);
}

// The order of the reads is the file format and must match WriteFont. The style is collected from
// four booleans and set at the end; any pitch number other than 1 or 2 becomes the default pitch.
void TQXReader::ReadFont(TFont& font) {
    font.SetStyle(0);
    font.SetCharset(ReadInteger());
    font.SetColor(ReadInteger());
    font.SetHeight(ReadInteger());
    font.SetName(ReadString());
    switch (ReadInteger()) {
    case 1: font.SetPitch(TFontPitch::fpFixed); break;
    case 2: font.SetPitch(TFontPitch::fpVariable); break;
    default: font.SetPitch(TFontPitch::fpDefault); break;
    }
    font.SetSize(ReadInteger());
    TFontStyles style = 0;
    if (ReadBoolean())
        style |= fsBold;
    if (ReadBoolean())
        style |= fsItalic;
    if (ReadBoolean())
        style |= fsUnderline;
    if (ReadBoolean())
        style |= fsStrikeOut;
    font.SetStyle(style);
}

std::unique_ptr<TGraphic> TQXReader::ReadGraphic() {
    const QString tag = ReadString();
    if (tag.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0)
        return nullptr;
    // Picture bytes follow the size without a tag of their own. "NONE" has no size behind it,
    // which is why it returns earlier. A picture saved with no data has size 0 and comes back as
    // null.
    const qint64 size = d->ReadIntegerValue(true);
    if (size <= 0)
        return nullptr;
    if (size > d->Remaining())
        ReadError();
    for (const auto& k : kPictureKinds) {
        if (tag.compare(QLatin1String(k.tag), Qt::CaseInsensitive) == 0)
            return std::make_unique<TGraphic>(k.kind, Read(size));
    }
    // Dropping the bytes keeps the reader in step, so the values after an unknown picture can
    // still be read.
    d->Skip(size); // a kind this system does not know: its bytes are dropped
    return nullptr;
}

// The stored type number decides which value is read next. Related types are merged: a varSmallint
// comes back as varInteger, a varSingle or varCurrency as varDouble, while varDate keeps its own
// type. The result is reset first, so a type without a value part leaves it empty.
void TQXReader::ReadVariant(TQXVariant& value) {
    value = TQXVariant();
    const int type = ReadInteger();
    switch (type) {
    case varSmallint:
    case varInteger:
        value.Value = ReadInteger();
        value.VarType = varInteger;
        break;
    case varSingle:
    case varDouble:
    case varCurrency:
        value.Value = ReadFloat();
        value.VarType = varDouble;
        break;
    case varDate:
        value.Value = ReadFloat();
        value.VarType = varDate;
        break;
    case varOleStr:
    case varString:
        value.Value = ReadString();
        value.VarType = varString;
        break;
    case varBoolean:
        value.Value = ReadBoolean();
        value.VarType = varBoolean;
        break;
    default:
        break; // empty, null and anything else: no value part
    }
}

QByteArray TQXReader::Read(qint64 count) {
    if (count < 0 || count > d->Remaining())
        ReadError();
    QByteArray bytes(count, Qt::Uninitialized);
    d->ReadBytes(bytes.data(), count);
    return bytes;
}

// --- TQXWriter ---------------------------------------------------------------

struct TQXWriter::Impl {
    QIODevice& file;
    QByteArray buffer;
    int capacity;

    // The limit is kept apart from the byte array, because reserve may set aside more room than
    // was asked for.
    Impl(QIODevice& f, int size) : file(f), capacity(std::max(size, 1)) { buffer.reserve(capacity); }

    void Flush() {
        if (buffer.isEmpty())
            return;
        const qint64 n = file.write(buffer);
        const bool complete = n == buffer.size();
        // Emptied even when the write fell short, so a later Flush, such as the one in the
        // destructor, does not send the same bytes twice.
        buffer.clear();
        if (!complete)
            WriteError();
        // A file device has a buffer of its own, and only its flush hands the bytes to the system
        // and shows a full disk. Other devices have no such step.
        if (auto* onDisk = qobject_cast<QFileDevice*>(&file); onDisk && !onDisk->flush())
            WriteError();
    }

    void WriteBytes(const char* data, qint64 count) {
        while (count > 0) {
            // There is always room for at least one byte, because a full buffer is flushed before
            // the loop goes on. With a capacity of 1024 and 1000 bytes held, writing 100 adds 24,
            // flushes, and leaves 76 in the buffer.
            const int room = capacity - int(buffer.size());
            const int n = int(std::min<qint64>(count, room));
            buffer.append(data, n);
            data += n;
            count -= n;
            if (buffer.size() >= capacity)
                Flush();
        }
    }

    void WriteByte(std::uint8_t b) { WriteBytes(reinterpret_cast<const char*>(&b), 1); }

    template <typename T>
    void WriteLE(T value) {
        char bytes[sizeof(T)];
        auto v = static_cast<std::uint64_t>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[i] = char((v >> (8 * i)) & 0xFF);
        WriteBytes(bytes, sizeof(T));
    }

    // Picks the narrowest tag that holds the value: 127 takes two bytes with its tag, 128 takes
    // three (3, 128, 0). Values from an int never reach the 64-bit case, which ReadInteger would
    // refuse.
    void WriteInt64Value(std::int64_t value) {
        if (value >= -128 && value <= 127) {
            WriteByte(vaInt8);
            WriteLE(std::int8_t(value));
        } else if (value >= -32768 && value <= 32767) {
            WriteByte(vaInt16);
            WriteLE(std::int16_t(value));
        } else if (value >= INT32_MIN && value <= INT32_MAX) {
            WriteByte(vaInt32);
            WriteLE(std::int32_t(value));
        } else {
            WriteByte(vaInt64);
            WriteLE(value);
        }
    }
};

TQXWriter::TQXWriter(QIODevice& file, int bufferSize) : d(std::make_unique<Impl>(file, bufferSize)) {}

TQXWriter::~TQXWriter() {
    // Whoever must know that the data reached the file calls Flush first
    // (TQXFileStream::Close does); a destructor cannot report it.
    try {
        d->Flush();
    } catch (const EWriteError&) {
    }
}

void TQXWriter::Flush() {
    d->Flush();
}

void TQXWriter::WriteInteger(int value) {
    d->WriteInt64Value(value);
}

void TQXWriter::WriteFloat(double value) {
    WriteExtended(Extended80::FromDouble(value));
}

void TQXWriter::WriteExtended(const Extended80& value) {
    d->WriteByte(vaExtended);
    d->WriteBytes(reinterpret_cast<const char*>(value.ToBytes().data()), qint64(value.ToBytes().size()));
}

void TQXWriter::WriteString(const QString& value) {
    // Plain ASCII goes out in the one-byte forms, which read the same in Cp1252; anything else is
    // stored as UTF-8. An "é" becomes tag 20, the length 2 in four bytes, then C3 A9, so the
    // length counts bytes and not characters.
    const bool ascii = std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        const QByteArray utf8 = value.toUtf8();
        d->WriteByte(vaUTF8String);
        d->WriteLE(std::int32_t(utf8.size()));
        d->WriteBytes(utf8.constData(), utf8.size());
        return;
    }
    const QByteArray bytes = value.toLatin1();
    // The short form has a one-byte length, so 255 characters still fit and 256 need vaLString
    // with its four-byte length.
    if (bytes.size() <= 255) {
        d->WriteByte(vaString);
        d->WriteByte(std::uint8_t(bytes.size()));
    } else {
        d->WriteByte(vaLString);
        d->WriteLE(std::int32_t(bytes.size()));
    }
    d->WriteBytes(bytes.constData(), bytes.size());
}

void TQXWriter::WriteBoolean(bool value) {
    d->WriteByte(value ? vaTrue : vaFalse);
}

void TQXWriter::WriteListBegin() {
    d->WriteByte(vaList);
}

void TQXWriter::WriteListEnd() {
    d->WriteByte(vaNull);
}

void TQXWriter::WriteFont(const TFont& font) {
    WriteInteger(font.Charset());
    WriteInteger(font.Color());
    WriteInteger(font.Height());
    WriteString(font.Name());
    WriteInteger(int(font.Pitch()));
    WriteInteger(font.Size());
    WriteBoolean((font.Style() & fsBold) != 0);
    WriteBoolean((font.Style() & fsItalic) != 0);
    WriteBoolean((font.Style() & fsUnderline) != 0);
    WriteBoolean((font.Style() & fsStrikeOut) != 0);
}

void TQXWriter::WriteGraphic(const TGraphic* graphic) {
    if (!graphic) {
        WriteString(QStringLiteral("NONE"));
        return;
    }
    for (const auto& k : kPictureKinds) {
        if (k.kind == graphic->GetKind()) {
            WriteString(QLatin1String(k.tag));
            d->WriteInt64Value(graphic->Data().size());
            if (!graphic->Data().isEmpty())
                Write(graphic->Data());
            return;
        }
    }
    WriteString(QStringLiteral("NONE"));
}

// The type number is written as it stands, and types without a case get no value part, just as
// ReadVariant expects none for them.
void TQXWriter::WriteVariant(const TQXVariant& value) {
    WriteInteger(value.VarType);
    switch (value.VarType) {
    case varSmallint:
    case varInteger:
        WriteInteger(value.Value.toInt());
        break;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varDate:
        WriteFloat(value.Value.toDouble());
        break;
    case varOleStr:
    case varString:
        WriteString(value.Value.toString());
        break;
    case varBoolean:
        WriteBoolean(value.Value.toBool());
        break;
    default:
        break;
    }
}

void TQXWriter::Write(const QByteArray& bytes) {
    d->WriteBytes(bytes.constData(), bytes.size());
}

// --- TQXFileStream -----------------------------------------------------------

struct TQXFileStream::Impl {
    // The reader and the writer refer to this file, so it is declared first and thus destroyed
    // last.
    std::unique_ptr<QFile> file;
    std::unique_ptr<TQXReader> reader;
    std::unique_ptr<TQXWriter> writer;
};

namespace {

constexpr int kBufferSize = 1024;

// How long an opening waits for a lock that another opening holds.
constexpr int kLockWaitMillis = 1000;

// Takes the lock of this opening: a reader shares the file with readers, a
// writer excludes everyone. Saves go through a temporary file and a rename,
// so a reader never sees half a file; several programs starting at once (or
// the match list's rescan) may read one file together. A lock held by
// another opening is waited for up to kLockWaitMillis.
int LockWaiting(int fd, bool forWrite) {
    // LOCK_NB makes flock return at once, so the waiting is done by the loop, which tries about
    // every 10 ms. Only a lock held elsewhere is worth another try; any other error ends the wait
    // immediately.
    const int mode = (forWrite ? LOCK_EX : LOCK_SH) | LOCK_NB;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd, mode) == 0) return 0;
        if (errno != EWOULDBLOCK || waited.elapsed() >= kLockWaitMillis) return -1;
        ::usleep(10000);
    }
}

// Opens the file and takes its lock (LockWaiting). Returns the descriptor,
// or -1 with errno set.
int OpenLocked(const QString& fileName, bool forWrite) {
    const QByteArray path = QFile::encodeName(fileName);
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
    // hold the lock after the file is closed here.
    const int flags = forWrite ? (O_WRONLY | O_CREAT | O_CLOEXEC) : (O_RDONLY | O_CLOEXEC);
    const int fd = ::open(path.constData(), flags, 0666);
    if (fd < 0)
        return -1;
    // A folder opens read-only on this system, but it is no file to read.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    if (LockWaiting(fd, forWrite) != 0) {
        // Kept aside because close may change errno, and the caller builds its message from it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Truncate only once the file is ours: a refused writer leaves it intact.
    if (forWrite && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

TQXFileStream::TQXFileStream() : d(std::make_unique<Impl>()) {}

TQXFileStream::~TQXFileStream() {
    try {
        Close();
    } catch (const Exception&) {
    }
}

void TQXFileStream::OpenForRead(const QString& fileName) {
    // Ends any earlier use of this object first. If the last flush of a previous writer fails
    // there, the error leaves this method before the new file is touched.
    Close();
    const int fd = OpenLocked(fileName, false);
    if (fd < 0)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, SystemReason(errno)));
    auto file = std::make_unique<QFile>();
    // The QFile takes over the descriptor, and with it the lock, only when this succeeds;
    // otherwise the descriptor must be closed by hand.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file->errorString()));
    }
    d->file = std::move(file);
    d->reader = std::make_unique<TQXReader>(*d->file, kBufferSize);
}

// Works like OpenForRead, but creates a missing file and empties an existing one once the lock is
// held.
void TQXFileStream::OpenForWrite(const QString& fileName) {
    Close();
    const int fd = OpenLocked(fileName, true);
    if (fd < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, SystemReason(errno)));
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file->errorString()));
    }
    d->file = std::move(file);
    d->writer = std::make_unique<TQXWriter>(*d->file, kBufferSize);
}

void TQXFileStream::Close() {
    // The rest of the write buffer must reach the file; a failure is raised
    // after everything is released, so the caller knows the save failed.
    bool failed = false;
    if (d->writer) {
        try {
            d->writer->Flush();
        } catch (const EWriteError&) {
            failed = true;
        }
    }
    // The reader moves the file position when it is destroyed, so it has to go while the file is
    // still open. Calling Close with nothing open does nothing.
    d->reader.reset();
    d->writer.reset();
    if (d->file) {
        d->file->close(); // also drops the lock
        d->file.reset();
    }
    if (failed)
        WriteError();
}

// Null unless the file was opened for reading. The stream keeps ownership, so the pointer is valid
// only until the next Close or opening; the same goes for Writer, which is set only after
// OpenForWrite.
TQXReader* TQXFileStream::Reader() const {
    return d->reader.get();
}

TQXWriter* TQXFileStream::Writer() const {
    return d->writer.get();
}
