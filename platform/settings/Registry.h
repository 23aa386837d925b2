#pragma once
// The registry of the current user: a tree of keys holding typed values
// (string, integer, boolean, binary), shared by all our programs.
//
// It lives in one text file per user:
//   - the file named by the environment variable ZEQUOR_REGISTRY, when set;
//   - otherwise $XDG_CONFIG_HOME/Quenvix/registry.ini (~/.config/Quenvix/registry.ini).
// The variable is looked at on every access, so a test can point the store at
// a file of its own at any time.
//
// Key and value names are case-insensitive; a name keeps the case in which it
// was first written.
//
// File format (UTF-8, LF line ends):
//
//   ; comment lines start with ';'
//   [Software\Quenvix\Zequor\Default]
//   MatchFile=str:/home/anna/Wedstrijden/Clubkampioenschap/Config/default.zqc
//   Comport=int:1
//   PrinterOn=bool:1
//   Layout=bin:0a1bff
//
//   - "[path]" opens a key; the path is its full name from the root, key names
//     separated by '\'. "[]" is the root itself. A header without values
//     records a key that exists but holds nothing.
//   - "name=type:value" is a value of the key above it; type is str, int
//     (32-bit, decimal), bool (0 or 1) or bin (hexadecimal bytes).
//     The unnamed (default) value of a key is written with the name "@".
//   - In names and string values the characters '%', control characters,
//     and (in names) '=', '[', ']', a leading '@' or ';' and blanks at either
//     end are written as %XX, the hexadecimal UTF-8 bytes. A key name never
//     holds '\' (it separates the names of a path).
//   - A key whose header is missing but that has keys below it exists too.
//
// Writing: each change takes an exclusive lock (flock) on the file
// "<registry file>.lock" beside it, reads the file again, applies the change,
// writes the whole tree to a temporary file and renames that over the old
// file. Programs writing at the same time therefore never lose each other's
// values, and a reader always sees either the old or the new file, never half
// of one. Reading parses the file again only when it changed.

#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// A registry operation failed (a missing value read as a number, a value of
// another type, a file that cannot be written).
class ERegistryException : public Exception { using Exception::Exception; };

enum class TRegDataType { rdUnknown, rdString, rdInteger, rdBool, rdBinary };

// The registry file currently in force (see above).
QString RegistryFileName();

// One value of a key.
struct TRegValue {
    QString name;                 // as first written
    TRegDataType type = TRegDataType::rdUnknown;
    QString text;                 // rdString
    qint32 integer = 0;           // rdInteger, rdBool (0/1)
    QByteArray binary;            // rdBinary
};

// The whole tree in memory. Paths are full key paths from the root without a
// leading or trailing '\' ("" is the root). Lookups ignore case.
class TRegistryData {
public:
    // Parses the file text; lines that cannot be read are skipped, and so
    // are the values below a damaged key header (never merged into another
    // key). damaged tells whether anything was skipped; a text in another
    // encoding (UTF-16) or an empty text is damaged as a whole.
    static TRegistryData Parse(const QByteArray& text, bool* damaged = nullptr);
    QByteArray Serialize() const;

    // Normalises a path: '/' is not a separator, repeated or outer '\' removed.
    static QString NormalizePath(const QString& path);

    bool KeyExists(const QString& path) const;
    // Creates the key and every key above it; names already present keep their case.
    void CreateKey(const QString& path);
    // Erases the key with everything below it; false when it did not exist.
    bool DeleteKey(const QString& path);
    // Names of the keys directly below, in the case first written.
    QStringList KeyNames(const QString& path) const;
    // The stored (display) form of an existing path; the path itself otherwise.
    QString DisplayPath(const QString& path) const;

    const TRegValue* Value(const QString& path, const QString& name) const;
    QStringList ValueNames(const QString& path) const;
    // Sets a value, creating the key when needed. A value of another type is replaced.
    // False when the value was there already, as given.
    bool SetValue(const QString& path, const TRegValue& value);
    bool DeleteValue(const QString& path, const QString& name);

private:
    // A key and the keys directly below it, so that a path is found, made or
    // listed one name at a time and a key N names deep costs in proportion
    // to its names, never to N whole paths.
    struct Key {
        QString name;                  // as first written
        std::vector<TRegValue> values; // in the order first written
        QHash<QString, int> index;     // lower-case name -> position in values
        std::map<QString, Key> children; // by lower-case name
    };
    const Key* Find(const QString& path) const;
    Key* Find(const QString& path);
    // The key of the path, made with every key above it when missing.
    Key& Make(const QString& path);
    static bool Set(Key& key, const TRegValue& value);
    // Writes the key and those below it; path holds the key's stored path
    // and is restored before returning.
    static void SerializeKey(const Key& key, QString& path, QByteArray& out);
    Key fRoot;
};

// Access to the registry file as a whole.
namespace RegistryStore {
// The tree as it is in the file now (empty when there is no file). The file
// is parsed once and its tree kept while the file stays as it is (same
// inode, size and times); a read then costs one look at the file. A file
// that cannot be read gives the empty tree (every value its default) and
// the user is told once.
std::shared_ptr<const TRegistryData> Read();
// Locks the file, reads it, lets change() alter the tree and writes it back.
// Nothing is written when change() returns false, nor over a file that
// cannot be read. A file that could not be read whole is first copied aside
// ("<file>.damaged-<date>-<time>") and the user is told once. Raises
// ERegistryException when the file cannot be written.
void Update(const std::function<bool(TRegistryData&)>& change);
// Where the messages for the user go (the program's message box); without
// one they go to the log. Returns the one set before.
std::function<void(const QString&)> SetNotifier(std::function<void(const QString&)> notifier);
}

// Registry access under the current user, with a current key.
class TRegistry {
public:
    TRegistry() = default;

    // Opens a key: a path starting with '\' is taken from the root, any other
    // path is relative to the current key. A missing key is created when
    // canCreate is set; otherwise OpenKey returns false and nothing changes.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key) { return OpenKey(key, false); }
    void CloseKey();
    // Full path of the current key ("" when none is open).
    QString CurrentPath() const { return fCurrent; }

    bool KeyExists(const QString& key) const;
    // Erases a key with all keys and values below it.
    bool DeleteKey(const QString& key);
    bool HasSubKeys() const;
    QStringList GetKeyNames() const;
    QStringList GetValueNames() const;

    bool ValueExists(const QString& name) const;
    bool DeleteValue(const QString& name);
    TRegDataType GetDataType(const QString& name) const;

    // A missing string reads as empty. A missing integer, boolean or binary
    // value raises ERegistryException; so does a value of an unfitting type.
    // Integers and booleans read each other (nonzero is true).
    QString ReadString(const QString& name) const;
    qint32 ReadInteger(const QString& name) const;
    bool ReadBool(const QString& name) const;
    QByteArray ReadBinaryData(const QString& name) const;

    void WriteString(const QString& name, const QString& value);
    void WriteInteger(const QString& name, qint32 value);
    void WriteBool(const QString& name, bool value);
    void WriteBinaryData(const QString& name, const QByteArray& value);

private:
    QString Resolve(const QString& key) const;
    TRegValue Get(const QString& name) const;
    void Put(const TRegValue& value);

    QString fCurrent;
};

// Ini-style access to a registry key: a "section" is a sub-key of the key
// (it may itself hold '\', as "dmBasis\SQLNAW2"), an empty section is the
// key itself. Reading never creates anything; writing creates what is missing.
class TRegIniFile {
public:
    explicit TRegIniFile(const QString& key);
    QString FileName() const { return fKey; }

    QString ReadString(const QString& section, const QString& name, const QString& defaultValue) const;
    // Reads an integer value, or a string holding an integer; otherwise the default.
    qint32 ReadInteger(const QString& section, const QString& name, qint32 defaultValue) const;
    // Reads as ReadInteger; nonzero is true.
    bool ReadBool(const QString& section, const QString& name, bool defaultValue) const;

    void WriteString(const QString& section, const QString& name, const QString& value);
    void WriteInteger(const QString& section, const QString& name, qint32 value);
    void WriteBool(const QString& section, const QString& name, bool value);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& name) const;
    // Value names of a section, in their order.
    QStringList ReadSection(const QString& section) const;
    // The sub-keys of the key.
    QStringList ReadSections() const;
    // Erases the section with everything below it.
    void EraseSection(const QString& section);
    // Deletes one value of a section.
    void DeleteKey(const QString& section, const QString& name);

private:
    QString SectionPath(const QString& section) const;
    QString fKey;
};
