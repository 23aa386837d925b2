#pragma once
// Paradox tables as files, for pxlib: the checks a table passes before pxlib
// reads it, and the writer of the exports in the older formats.
//
// pxlib trusts every count and length in a table's header: a field length
// that does not fit its type made it write past a value, a block chain that
// points back at itself or an encrypted table kept it busy for ever, a
// record count above what the blocks hold gave records of zeros. So the
// reader takes the file's bytes, checks the header and walks the block chain
// itself, and lets pxlib read those same bytes only when they hold.

// pxlib's header declares its functions without C linkage for C++
extern "C" {
#include <paradox.h>
}

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstdio>

// A pxlib document on a stdio stream it owns, pxlib booted once for the
// program; pxlib's errors (not its warnings) land in Error(). Without a
// stream (it could not be opened) no document is made.
class TParadoxDocument {
public:
    explicit TParadoxDocument(std::FILE* stream);
    ~TParadoxDocument() { Close(); }
    TParadoxDocument(const TParadoxDocument&) = delete;
    TParadoxDocument& operator=(const TParadoxDocument&) = delete;

    pxdoc_t* Doc() const { return fDoc; }
    std::FILE* Stream() const { return fStream; }
    const QString& Error() const { return fError; }
    // Closes the document, then its stream; a stream that does not close
    // cleanly (its last writes lost) is an error when none came before.
    void Close();

private:
    std::FILE* fStream;
    pxdoc_t* fDoc = nullptr;
    QString fError;
};

// A Paradox date counts days from 1 January of the year 1 (day 1); this is
// Qt's Julian day of the day before it.
constexpr qint64 kParadoxDayOffset = 1721425;

// One field: its name, its Paradox type (pxfAlpha, pxfLong, ...) and its
// length in bytes (for pxfAlpha the text length).
struct TParadoxField {
    QByteArray Name;
    char Type = 0;
    int Length = 0;
};

// What the checks found in a table's header.
struct TParadoxLayout {
    QList<TParadoxField> Fields;
    int RecordSize = 0;
    int Records = 0;
};

// The bytes of a table file: at most what its header can describe (the header
// and its blocks), so a huge file is not read whole. Raises EDatabaseError
// when the file cannot be read.
QByteArray ReadParadoxFile(const QString& file);

// Checks the header and the block chain of the table held in bytes: a known
// table type and version, no encryption, each field's length fitting its type
// and adding up to the record length, the field count and the field names
// inside the header, every block of the chain inside the file and seen once,
// and the record count of the header equal to what the blocks hold. Raises
// EDatabaseError with a Dutch message naming the table (and file) when one
// does not hold.
TParadoxLayout CheckParadoxTable(const QByteArray& bytes, const QString& table, const QString& file);

// Writes a Paradox table of level 7 into file (replacing it) with the fields
// and rows, rows in the order of the primary key on the first keyFields
// fields (0: none); a primary key also writes its index beside the table
// (the same name with ".PX"). A row's values follow the fields: text (cut to
// the field's length, Windows-1252), a date or time stamp as a date and time
// of the run-time (0: none), a number, a Boolean; an invalid value is left
// empty. Raises EDatabaseError when a file cannot be written.
void WriteParadoxTable(const QString& file, const QList<TParadoxField>& fields, int keyFields,
                       QList<QVariantList> rows);
