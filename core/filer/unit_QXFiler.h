#pragma once
// The filer format of every configuration file (.zqc, .zqr, .tf, .zqf): a flat
// sequence of tagged values. The encoding is shared by all four programs, so it
// is kept byte for byte.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Extended80.h"
#include "platform/rtl/Graphics.h"

#include <QFile>
#include <QString>
#include <QVariant>
#include <memory>

// Variant type codes of the files.
enum TVarType : int {
    varEmpty = 0, varNull = 1, varSmallint = 2, varInteger = 3, varSingle = 4,
    varDouble = 5, varCurrency = 6, varDate = 7, varOleStr = 8, varBoolean = 11,
    varString = 256,
};

// A variant value as the filter conditions keep it: a type code and a value.
struct TQXVariant {
    int VarType = varEmpty;
    QVariant Value; // int, double (also a date as day count), QString or bool
    bool operator==(const TQXVariant& other) const = default;
};

class TQXReader {
public:
    TQXReader(QFile& file, int bufferSize);
    // Sets the file position back to just behind the last value consumed.
    ~TQXReader();

    int ReadInteger();
    double ReadFloat();
    Extended80 ReadExtended(); // a float slot read as its exact 80-bit value
    QString ReadString();
    bool ReadBoolean();
    void ReadListBegin();
    bool EndOfList();
    void ReadListEnd();
    void ReadFont(TFont& font);
    std::unique_ptr<TGraphic> ReadGraphic(); // nullptr: no picture
    void ReadVariant(TQXVariant& value);
    QByteArray Read(qint64 count); // raw bytes

private:
    // implementation detail left to the implementer
    struct Impl;
    std::unique_ptr<Impl> d;
};

class TQXWriter {
public:
    // Writes to any device (a file, the temporary file of a safe save).
    TQXWriter(QIODevice& file, int bufferSize);
    // Writes out what is left in the buffer.
    ~TQXWriter();

    void WriteInteger(int value);
    void WriteFloat(double value);
    void WriteExtended(const Extended80& value);
    void WriteString(const QString& value);
    void WriteBoolean(bool value);
    void WriteListBegin();
    void WriteListEnd();
    void WriteFont(const TFont& font);
    void WriteGraphic(const TGraphic* graphic);
    void WriteVariant(const TQXVariant& value);
    void Write(const QByteArray& bytes); // raw bytes
    void Flush();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Opens one configuration file for one load or one save. Loads share the
// file with other loads; a save excludes every other opening. A lock that
// another opening holds is waited for up to a second, then the opener gets
// the file error.
class TQXFileStream {
public:
    TQXFileStream();
    ~TQXFileStream(); // calls Close

    void OpenForRead(const QString& fileName);  // raises EFOpenError
    void OpenForWrite(const QString& fileName); // raises EFCreateError
    void Close();

    TQXReader* Reader() const;
    TQXWriter* Writer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
