/*
 * Keeps a tree of keys and typed values in one text file and offers it through two interfaces, one
 * with a current key and one with sections. Reads go through RegistryStore::Read, which hands out
 * a shared, read-only tree and parses the file again only when its stamp has changed. Writes go
 * through RegistryStore::Update, which locks, reads the file afresh, applies a callback, saves,
 * and puts the new tree in the cache. The callback reports whether it changed anything, so a write
 * without effect leaves a sound file untouched. Key and value names are matched by their
 * lower-cased form but keep the spelling they were first stored with.
 */
#include "platform/settings/Registry.h"

#include "platform/rtl/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <mutex>
#include <optional>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QChar kSep = QLatin1Char('\\');

// Both cases count because Escape writes upper-case digits while the binary values are saved with
// lower-case ones.
bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Name and KeyPath stand left of the '=' or between brackets and need more characters escaped than
// Text, which runs to the end of its line.
enum class EscapeKind { Name, KeyPath, Text };

// Writes the characters that would break the line format as %XX.
QByteArray Escape(const QString& s, EscapeKind kind) {
    const QByteArray utf8 = s.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (int i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // '%' has to be escaped itself, or a text such as "%41" would come back as "A". Escaping
        // the control characters keeps line ends out of the values: a carriage return becomes %0D,
        // so Parse does not chop it off as part of the line end.
        bool escape = c < 0x20 || c == 0x7f || c == '%';
        if (kind != EscapeKind::Text) {
            // Parse ends a name at the first '=', so one inside a name is written as %3D.
            if (c == '=' || c == '[' || c == ']')
                escape = true;
            if (c == ' ' && (i == 0 || i == utf8.size() - 1))
                escape = true;
            // A bare "@" stands for the value without a name and a leading ';' starts a comment
            // line, so a value really named "@" is written as %40.
            if (i == 0 && (c == '@' || c == ';'))
                escape = true;
        }
        if (escape) {
            static const char hex[] = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0f];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Works on bytes and decodes UTF-8 only at the end, since one character may be spread over several
// escapes. A '%' without two hex digits after it is kept as it stands: "5%" stays "5%", while
// "a%3Db" becomes "a=b".
QString Unescape(const QByteArray& s) {
    QByteArray out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && IsHex(s[i + 1]) && IsHex(s[i + 2])) {
            out += static_cast<char>(QByteArray(s.constData() + i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return QString::fromUtf8(out);
}

// Empty parts are dropped, so leading, trailing and doubled separators make no difference, and an
// empty path has no parts and means the root.
QStringList Components(const QString& path) {
    return path.split(kSep, Qt::SkipEmptyParts);
}

// Keeps an exclusive lock on "<file>.lock" for its lifetime.
class FileLock {
public:
    // The lock is on a file of its own because a save replaces the registry file by a new one; a
    // lock on the old file would not hold back someone who opens the new one. The lock is
    // advisory, so it works only among those who take it too. It belongs to this open descriptor:
    // a second FileLock for the same file waits even within the same process.
    explicit FileLock(const QString& fileName) {
        const QString lockName = fileName + QStringLiteral(".lock");
        // O_CLOEXEC keeps a started child program from inheriting the descriptor, which would hold
        // the lock beyond this object's life.
        fFd = ::open(QFile::encodeName(lockName).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fFd < 0)
            throw ERegistryException(QStringLiteral("Cannot open the registry lock file '%1': %2")
                                         .arg(lockName, QString::fromLocal8Bit(std::strerror(errno))));
        int rc;
        do {
            // Waits until the lock is free; a signal may interrupt the wait, which is then started
            // again.
            rc = ::flock(fFd, LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            // Saved first, because close may overwrite errno before the message is made.
            const int err = errno;
            ::close(fFd);
            throw ERegistryException(QStringLiteral("Cannot lock the registry file '%1': %2")
                                         .arg(fileName, QString::fromLocal8Bit(std::strerror(err))));
        }
    }
    ~FileLock() {
        ::flock(fFd, LOCK_UN);
        ::close(fFd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fFd = -1;
};

// The user is told about a damaged or unreadable registry once per program
// run and file.
std::function<void(const QString&)>& Notifier() {
    // Held in a function so that it exists at its first use, whatever the order in which static
    // objects are set up. It is empty until SetNotifier gives one, and TellOnce then falls back on
    // qWarning.
    static std::function<void(const QString&)> notifier;
    return notifier;
}

// The kind is part of the key, so a file reported as unreadable can still be reported as damaged
// later. The entry is made before the notifier runs, so a repeat that arises during the message
// stays silent.
void TellOnce(const QString& kind, const QString& fileName, const QString& message) {
    static QSet<QString> told;
    if (told.contains(kind + fileName)) return;
    told.insert(kind + fileName);
    if (Notifier())
        Notifier()(message);
    else
        qWarning("%s", qPrintable(message));
}

// The file as far as it can be read: damaged is set when some of it could
// not be (a damaged line, a file in another encoding, an empty file);
// readable is false when it could not be opened at all (its reason in error).
struct TFileContents {
    TRegistryData data;
    bool exists = false;
    bool readable = true;
    bool damaged = false;
    QString error;
};

// Why a file cannot be read, in the user's language (Qt's own reason is English).
QString ReadFailure(const QString& fileName) {
    // The reason is worked out after the failure from what the file looks like now; whatever is
    // neither a folder nor lacking read permission is called a read error.
    const QFileInfo info(fileName);
    if (info.isDir()) return QStringLiteral("het is een map");
    if (!info.isReadable()) return QStringLiteral("geen leesrechten");
    return QStringLiteral("leesfout");
}

// A missing file counts as readable and undamaged with an empty tree, so the first Update can
// start from it and create the file. An existing file of zero bytes is different: Parse marks it
// as damaged.
TFileContents ReadFile(const QString& fileName) {
    TFileContents contents;
    QFile file(fileName);
    contents.exists = file.exists();
    if (!contents.exists) return contents;
    if (!file.open(QIODevice::ReadOnly)) {
        contents.readable = false;
        contents.error = ReadFailure(fileName);
        return contents;
    }
    const QByteArray text = file.readAll();
    // readAll returns what it got before an error. That part is not parsed, because a shortened
    // tree could then be saved over the whole file.
    if (file.error() != QFileDevice::NoError) {
        contents.readable = false;
        contents.error = ReadFailure(fileName);
        return contents;
    }
    contents.data = TRegistryData::Parse(text, &contents.damaged);
    return contents;
}

QString UnreadableMessage(const QString& fileName, const QString& error) {
    return QStringLiteral("Het registerbestand '%1' kan niet worden gelezen (%2).\n"
                          "Het programma start met de standaardinstellingen; gewijzigde instellingen "
                          "worden niet bewaard zolang het bestand onleesbaar is.")
        .arg(QDir::toNativeSeparators(fileName), error);
}

// What tells one version of the file from another: a save writes a new file
// and renames it over the old one (a new inode), and any other change moves
// the times or the size.
struct TFileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    // The change time is compared as well, since it moves even when a program sets the
    // modification time back.
    bool operator==(const TFileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

// Nothing when there is no file of that name.
std::optional<TFileStamp> StampOf(const QString& fileName) {
    struct stat st;
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) {
        // These two errors mean that the file or a folder in its path does not exist. Others, such
        // as a folder that may not be searched, say nothing about the file, so they must not pass
        // for a missing one.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        return TFileStamp{}; // inode 0: not known, the file is read every time
    }
    return TFileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The tree of the file last read or written, kept for the next read.
struct TTreeCache {
    // Guards the three fields below, which must change together: a stamp paired with another
    // file's tree would serve wrong values.
    std::mutex mutex;
    QString fileName;
    TFileStamp stamp;
    std::shared_ptr<const TRegistryData> tree;
};

TTreeCache& TreeCache() {
    static TTreeCache cache;
    return cache;
}

// Keeps a copy of a file that could not be read whole before it is
// rewritten: "<file>.damaged-<date and time>".
QString CopyAside(const QString& fileName) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = fileName + QStringLiteral(".damaged-") + stamp;
    // Two copies within the same second would get the same name, so the later one gets "-2", then
    // "-3" and so on.
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = fileName + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    // Throwing here stops Update before it saves, so the damaged file is still in place.
    if (!QFile::copy(fileName, copy))
        throw ERegistryException(
            QStringLiteral("Het beschadigde registerbestand '%1' kan niet worden bewaard als '%2'; "
                           "het wordt niet overschreven.")
                .arg(QDir::toNativeSeparators(fileName), QDir::toNativeSeparators(copy)));
    return copy;
}

} // namespace

// The environment is looked at on each call and can name another file later on, which is why the
// cache remembers the file name beside the stamp. An empty variable counts as one that is not set.
QString RegistryFileName() {
    const QString env = qEnvironmentVariable("ZEQUOR_REGISTRY");
    if (!env.isEmpty())
        return env;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Quenvix/registry.ini");
}

// ---------------------------------------------------------------------------
// TRegistryData

QString TRegistryData::NormalizePath(const QString& path) {
    // A path without empty names is its own normal form: kept as it is
    // instead of split into its names and joined again (a deep key's path
    // has a thousand of them, and every lookup normalises).
    const bool normal = !path.startsWith(kSep) && !path.endsWith(kSep) && !path.contains(QStringLiteral("\\\\"));
    // For example "\A\\B\" is split into A and B and becomes "A\B", while "A\B" is returned
    // unchanged.
    return normal ? path : Components(path).join(kSep);
}

// Reads what it can and goes on after a bad line, setting damaged if anything was skipped. A value
// that appears twice in a key is no damage: the later line wins, at the place and with the
// spelling of the first.
TRegistryData TRegistryData::Parse(const QByteArray& text, bool* damaged) {
    TRegistryData data;
    bool bad = false;
    // Another encoding (UTF-16 has NUL bytes) or nothing at all: the file
    // was not written by the programs, none of it is read.
    if (text.isEmpty() || text.contains('\0') || text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        if (damaged) *damaged = true;
        return data;
    }
    // Points into the tree while more keys are added to it; this holds because the children are in
    // a std::map, whose elements do not move.
    Key* current = nullptr;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']')) {
                // A damaged header: its values belong to no key we know, and
                // are never merged into the key above it.
                current = nullptr;
                bad = true;
                continue;
            }
            // "[]" has an empty path and selects the root, which is how Serialize writes values of
            // the root itself.
            current = &data.Make(Unescape(line.mid(1, line.size() - 2)));
            continue;
        }
        // The first '=' ends the name and the first ':' after it ends the type; later ones belong
        // to the data. "Dir=str:C:\a=b" gives the name "Dir", the type "str" and the text
        // "C:\a=b". A value line before the first header, or below a damaged one, counts as
        // damage.
        const int eq = line.indexOf('=');
        const int colon = eq < 0 ? -1 : line.indexOf(':', eq + 1);
        if (!current || colon < 0) {
            bad = true;
            continue;
        }
        const QByteArray rawName = line.left(eq);
        const QByteArray type = line.mid(eq + 1, colon - eq - 1);
        const QByteArray raw = line.mid(colon + 1);
        TRegValue v;
        // Tested before unescaping, so that "%40" gives a value named "@" and not the one without
        // a name.
        v.name = rawName == "@" ? QString() : Unescape(rawName);
        bool ok = true;
        if (type == "str") {
            v.type = TRegDataType::rdString;
            v.text = Unescape(raw);
        } else if (type == "int") {
            v.type = TRegDataType::rdInteger;
            // ok turns false for text that is no number and for one beyond 32 bits; the line is
            // then dropped and reported as damage.
            v.integer = raw.toInt(&ok);
        } else if (type == "bool") {
            v.type = TRegDataType::rdBool;
            v.integer = raw.toInt(&ok) != 0 ? 1 : 0;
        } else if (type == "bin") {
            v.type = TRegDataType::rdBinary;
            // fromHex skips characters that are not hex digits and would accept a damaged value
            // without a word, so the digits and their even count are checked here.
            for (char c : raw)
                ok = ok && IsHex(c);
            ok = ok && raw.size() % 2 == 0;
            v.binary = QByteArray::fromHex(raw);
        } else {
            ok = false;
        }
        if (ok)
            Set(*current, v);
        else
            bad = true;
    }
    if (damaged) *damaged = bad;
    return data;
}

QByteArray TRegistryData::Serialize() const {
    QByteArray out = "; Zequor registry of the current user. Written by the programs; "
                     "edit only while none of them runs.\n";
    // One buffer serves the whole walk: SerializeKey appends a child's name, descends, and cuts
    // the buffer back.
    QString path;
    SerializeKey(fRoot, path, out);
    return out;
}

// An empty key without children has to be written, or it would be gone after the next read. An
// empty key "A" above "A\B" is left out, since Make creates it again while reading "[A\B]".
// Children come out in the order of their lower-cased names, so the same tree gives the same order
// of keys.
void TRegistryData::SerializeKey(const Key& key, QString& path, QByteArray& out) {
    // An empty key with keys below it is implied by them; so is the root.
    const bool implied = key.values.empty() && (path.isEmpty() || !key.children.empty());
    if (!implied) {
        out += '\n';
        out += '[';
        out += Escape(path, EscapeKind::KeyPath);
        out += "]\n";
        for (const TRegValue& v : key.values) {
            out += v.name.isEmpty() ? QByteArray("@") : Escape(v.name, EscapeKind::Name);
            out += '=';
            switch (v.type) {
            case TRegDataType::rdString:
                out += "str:" + Escape(v.text, EscapeKind::Text);
                break;
            case TRegDataType::rdInteger:
                out += "int:" + QByteArray::number(v.integer);
                break;
            case TRegDataType::rdBool:
                out += v.integer ? "bool:1" : "bool:0";
                break;
            case TRegDataType::rdBinary:
                out += "bin:" + v.binary.toHex();
                break;
            case TRegDataType::rdUnknown:
                out += "str:";
                break;
            }
            out += '\n';
        }
    }
    const qsizetype length = path.size();
    for (const auto& [lower, child] : key.children) {
        // The root has no name, so its children get no separator in front.
        if (length > 0)
            path += kSep;
        path += child.name;
        SerializeKey(child, path, out);
        path.truncate(length);
    }
}

const TRegistryData::Key* TRegistryData::Find(const QString& path) const {
    const Key* key = &fRoot;
    for (const QString& part : Components(path)) {
        const auto it = key->children.find(part.toLower());
        if (it == key->children.end())
            return nullptr;
        key = &it->second;
    }
    return key;
}

TRegistryData::Key* TRegistryData::Find(const QString& path) {
    // The const version does the walk; casting the result back is allowed because this object is
    // not const here.
    return const_cast<Key*>(std::as_const(*this).Find(path));
}

// Creates the keys that are lacking along the path and returns the last one; an empty path gives
// the root. A key that exists keeps its spelling, so Make("software\New") below a stored
// "Software" adds only "New".
TRegistryData::Key& TRegistryData::Make(const QString& path) {
    Key* key = &fRoot;
    for (const QString& part : Components(path)) {
        auto [it, made] = key->children.try_emplace(part.toLower());
        if (made)
            it->second.name = part;
        key = &it->second;
    }
    return *key;
}

bool TRegistryData::KeyExists(const QString& path) const {
    return Find(path) != nullptr;
}

QString TRegistryData::DisplayPath(const QString& path) const {
    QStringList shown;
    const Key* key = &fRoot;
    for (const QString& part : Components(path)) {
        // Once a part is not found, key stays null and the remaining parts are shown as given:
        // with "Software" stored, "software\new" becomes "Software\new". The empty iterator is not
        // compared, since the next line tests key first.
        const auto it = key ? key->children.find(part.toLower()) : std::map<QString, Key>::const_iterator();
        key = key && it != key->children.end() ? &it->second : nullptr;
        shown << (key ? key->name : part);
    }
    return shown.join(kSep);
}

void TRegistryData::CreateKey(const QString& path) {
    Make(path);
}

bool TRegistryData::DeleteKey(const QString& path) {
    QStringList parts = Components(path);
    // The root has no parent to be removed from, so it cannot be deleted.
    if (parts.isEmpty())
        return false;
    const QString last = parts.takeLast().toLower();
    Key* parent = Find(parts.join(kSep));
    // Erasing the map entry takes all keys and values below it along.
    return parent && parent->children.erase(last) > 0;
}

QStringList TRegistryData::KeyNames(const QString& path) const {
    QStringList names;
    const Key* key = Find(path);
    if (!key)
        return names;
    names.reserve(qsizetype(key->children.size()));
    for (const auto& [lower, child] : key->children)
        names << child.name;
    return names;
}

// The result points into the tree: it is valid while the tree lives and its values are not
// changed. index leads from the lower-cased name to the position in values.
const TRegValue* TRegistryData::Value(const QString& path, const QString& name) const {
    const Key* key = Find(path);
    if (!key)
        return nullptr;
    const auto at = key->index.constFind(name.toLower());
    return at == key->index.constEnd() ? nullptr : &key->values[*at];
}

QStringList TRegistryData::ValueNames(const QString& path) const {
    QStringList names;
    if (const Key* key = Find(path))
        for (const TRegValue& v : key->values)
            names << v.name;
    return names;
}

bool TRegistryData::SetValue(const QString& path, const TRegValue& value) {
    return Set(Make(path), value);
}

// Returns whether anything changed, which Update uses to decide on a save. The name's case does
// not count as a change, but another type does, even with the same content.
bool TRegistryData::Set(Key& key, const TRegValue& value) {
    const QString lowerName = value.name.toLower();
    const auto at = key.index.constFind(lowerName);
    if (at != key.index.constEnd()) {
        TRegValue& v = key.values[*at];
        if (v.type == value.type && v.text == value.text && v.integer == value.integer && v.binary == value.binary)
            return false;
        // The assignment replaces the whole value, so the stored spelling is saved first and put
        // back after it.
        const QString name = v.name;
        v = value;
        v.name = name;
        return true;
    }
    // The size before push_back is the position the new value gets; the reverse order would index
    // one too far.
    key.index.insert(lowerName, int(key.values.size()));
    key.values.push_back(value);
    return true;
}

bool TRegistryData::DeleteValue(const QString& path, const QString& name) {
    Key* key = Find(path);
    if (!key)
        return false;
    const auto at = key->index.constFind(name.toLower());
    if (at == key->index.constEnd())
        return false;
    key->values.erase(key->values.begin() + *at);
    // Erasing moves the later values down by one, so their positions are built anew: after
    // deleting position 1 of three, the value from position 2 is found at 1.
    key->index.clear();
    for (int i = 0; i < int(key->values.size()); ++i)
        key->index.insert(key->values[i].name.toLower(), i);
    return true;
}

// ---------------------------------------------------------------------------
// RegistryStore

std::function<void(const QString&)> RegistryStore::SetNotifier(std::function<void(const QString&)> notifier) {
    // After the swap the parameter holds the former notifier, which the caller gets back and can
    // set again later.
    std::swap(Notifier(), notifier);
    return notifier;
}

// The returned pointer keeps its tree alive and unchanged even when a later write puts another in
// the cache. Without a file the result is an empty tree.
std::shared_ptr<const TRegistryData> RegistryStore::Read() {
    const QString fileName = RegistryFileName();
    const std::optional<TFileStamp> stamp = StampOf(fileName);
    if (!stamp) {
        static const auto empty = std::make_shared<const TRegistryData>();
        return empty;
    }
    TTreeCache& cache = TreeCache();
    // Held through the parse, so that threads arriving together do not all read the file. It is
    // still held when the notifier is called below, so a notifier must not read the registry
    // itself.
    const std::lock_guard<std::mutex> guard(cache.mutex);
    // a file that could not be looked at (no inode known) is read every time
    const bool known = stamp->inode != 0;
    if (known && cache.tree && cache.fileName == fileName && cache.stamp == *stamp)
        return cache.tree;
    TFileContents contents = ReadFile(fileName);
    auto tree = std::make_shared<const TRegistryData>(std::move(contents.data));
    if (!contents.readable)
        TellOnce(QStringLiteral("unreadable"), fileName, UnreadableMessage(fileName, contents.error));
    // A tree from an unreadable file is empty; caching it would hide the settings after the
    // permissions are mended, since the stamp might still match.
    if (!contents.readable || !known)
        return tree;
    // should the file change between the look and the read, the next look
    // differs and reads it again
    cache.fileName = fileName;
    cache.stamp = *stamp;
    cache.tree = tree;
    return tree;
}

// The callback gets the tree as it is on disk and returns true if it changed it. It is not called
// when the file cannot be read, so a result it sets must have a sensible starting value. It must
// not call Update itself, which would wait for the lock held here.
void RegistryStore::Update(const std::function<bool(TRegistryData&)>& change) {
    const QString fileName = RegistryFileName();
    const QFileInfo info(fileName);
    // The folder has to exist before FileLock can create its lock file in it.
    if (!QDir().mkpath(info.absolutePath()))
        throw ERegistryException(
            QStringLiteral("Cannot create the folder of the registry file '%1'").arg(fileName));
    FileLock lock(fileName);
    // Reads the file and not the cache, and does so under the lock, so that what another program
    // wrote just before is not lost by the save.
    TFileContents contents = ReadFile(fileName);
    if (!contents.readable) {
        // what cannot be read is not overwritten; the user was told
        TellOnce(QStringLiteral("unreadable"), fileName, UnreadableMessage(fileName, contents.error));
        return;
    }
    TRegistryData& data = contents.data;
    // a write that changes nothing leaves the file alone (a damaged file is
    // still rewritten, with its copy kept aside)
    if (!change(data) && !contents.damaged)
        return;
    if (contents.damaged) {
        // The copy comes before the save, which replaces the only other trace of the unreadable
        // lines.
        const QString copy = CopyAside(fileName);
        TellOnce(QStringLiteral("damaged"), fileName,
                 QStringLiteral("Het registerbestand '%1' was beschadigd; wat leesbaar was, blijft bewaard.\n"
                                "Het oude bestand staat in '%2'.")
                     .arg(QDir::toNativeSeparators(fileName), QDir::toNativeSeparators(copy)));
    }
    try {
        SaveFileSafely(fileName, data.Serialize());
    } catch (const Exception& e) {
        throw ERegistryException(QStringLiteral("Cannot write the registry file '%1': %2").arg(fileName, e.Message()));
    }
    // the file is what this tree says, as long as no one else writes it (the
    // lock is still held): the next read needs no parse
    if (const std::optional<TFileStamp> stamp = StampOf(fileName)) {
        TTreeCache& cache = TreeCache();
        const std::lock_guard<std::mutex> guard(cache.mutex);
        cache.fileName = fileName;
        cache.stamp = *stamp;
        // The tree is moved out here, so it must not be used after this; Serialize has already
        // run.
        cache.tree = std::make_shared<const TRegistryData>(std::move(data));
    }
}

// ---------------------------------------------------------------------------
// TRegistry

QString TRegistry::Resolve(const QString& key) const {
    if (key.startsWith(kSep))
        return TRegistryData::NormalizePath(key);
    return TRegistryData::NormalizePath(fCurrent + kSep + key);
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
    const QString path = Resolve(key);
    if (!RegistryStore::Read()->KeyExists(path)) {
        if (!canCreate)
            return false;
        RegistryStore::Update([&](TRegistryData& d) {
            // Asked again under the lock, because another program may have created the key since
            // the read above; there is then nothing to save.
            if (d.KeyExists(path))
                return false;
            d.CreateKey(path);
            return true;
        });
    }
    // Reached only when the key was not refused, so a failed open leaves the former key current.
    fCurrent = path;
    return true;
}

void TRegistry::CloseKey() {
    // An empty path is the root, so names used after this are resolved from there.
    fCurrent.clear();
}

bool TRegistry::KeyExists(const QString& key) const {
    return RegistryStore::Read()->KeyExists(Resolve(key));
}

bool TRegistry::DeleteKey(const QString& key) {
    const QString path = Resolve(key);
    // Stays false when the callback is not run or finds no such key.
    bool deleted = false;
    RegistryStore::Update([&](TRegistryData& d) {
        deleted = d.DeleteKey(path);
        return deleted;
    });
    return deleted;
}

bool TRegistry::HasSubKeys() const {
    return !GetKeyNames().isEmpty();
}

QStringList TRegistry::GetKeyNames() const {
    return RegistryStore::Read()->KeyNames(fCurrent);
}

QStringList TRegistry::GetValueNames() const {
    return RegistryStore::Read()->ValueNames(fCurrent);
}

bool TRegistry::ValueExists(const QString& name) const {
    return RegistryStore::Read()->Value(fCurrent, name) != nullptr;
}

bool TRegistry::DeleteValue(const QString& name) {
    bool deleted = false;
    RegistryStore::Update([&](TRegistryData& d) {
        deleted = d.DeleteValue(fCurrent, name);
        return deleted;
    });
    return deleted;
}

TRegDataType TRegistry::GetDataType(const QString& name) const {
    // Holds the tree while v points into it; without this local the tree could be freed once the
    // cache moves on.
    const auto data = RegistryStore::Read();
    const TRegValue* v = data->Value(fCurrent, name);
    return v ? v->type : TRegDataType::rdUnknown;
}

// Returns a copy, so it outlives the tree. The typed readers below take rdUnknown as the sign that
// there is no such value.
TRegValue TRegistry::Get(const QString& name) const {
    const auto data = RegistryStore::Read();
    const TRegValue* v = data->Value(fCurrent, name);
    return v ? *v : TRegValue{};
}

void TRegistry::Put(const TRegValue& value) {
    const QString path = fCurrent;
    RegistryStore::Update([&](TRegistryData& d) {
        // SetValue creates the key if need be, so writing after the current key was deleted brings
        // it back.
        return d.SetValue(path, value);
    });
}

QString TRegistry::ReadString(const QString& name) const {
    const TRegValue v = Get(name);
    // A missing string reads as empty, whereas the number and binary readers throw for a missing
    // value.
    if (v.type == TRegDataType::rdUnknown)
        return QString();
    if (v.type != TRegDataType::rdString)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return v.text;
}

qint32 TRegistry::ReadInteger(const QString& name) const {
    const TRegValue v = Get(name);
    if (v.type == TRegDataType::rdUnknown)
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    // A bool is stored in the same integer field as 0 or 1, so it can be read as a number, and
    // ReadBool in turn accepts an integer.
    if (v.type != TRegDataType::rdInteger && v.type != TRegDataType::rdBool)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return v.integer;
}

bool TRegistry::ReadBool(const QString& name) const {
    return ReadInteger(name) != 0;
}

QByteArray TRegistry::ReadBinaryData(const QString& name) const {
    const TRegValue v = Get(name);
    if (v.type == TRegDataType::rdUnknown)
        throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (v.type != TRegDataType::rdBinary)
        throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
    return v.binary;
}

void TRegistry::WriteString(const QString& name, const QString& value) {
    TRegValue v;
    v.name = name;
    v.type = TRegDataType::rdString;
    v.text = value;
    Put(v);
}

void TRegistry::WriteInteger(const QString& name, qint32 value) {
    TRegValue v;
    v.name = name;
    v.type = TRegDataType::rdInteger;
    v.integer = value;
    Put(v);
}

void TRegistry::WriteBool(const QString& name, bool value) {
    TRegValue v;
    v.name = name;
    v.type = TRegDataType::rdBool;
    v.integer = value ? 1 : 0;
    Put(v);
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& value) {
    TRegValue v;
    v.name = name;
    v.type = TRegDataType::rdBinary;
    v.binary = value;
    Put(v);
}

// ---------------------------------------------------------------------------
// TRegIniFile

TRegIniFile::TRegIniFile(const QString& key) : fKey(TRegistryData::NormalizePath(key)) {}

QString TRegIniFile::SectionPath(const QString& section) const {
    // An empty section means fKey itself. If fKey is empty, the path starts with a separator,
    // which the lookups ignore.
    const QString sub = TRegistryData::NormalizePath(section);
    return sub.isEmpty() ? fKey : fKey + kSep + sub;
}

// Unlike TRegistry, this class does not throw on another type: a number or bool is given as
// digits, true as "1", and binary data yields the default.
QString TRegIniFile::ReadString(const QString& section, const QString& name,
                                const QString& defaultValue) const {
    const auto data = RegistryStore::Read();
    const TRegValue* v = data->Value(SectionPath(section), name);
    if (!v)
        return defaultValue;
    switch (v->type) {
    case TRegDataType::rdString:
        return v->text;
    case TRegDataType::rdInteger:
    case TRegDataType::rdBool:
        return QString::number(v->integer);
    default:
        return defaultValue;
    }
}

qint32 TRegIniFile::ReadInteger(const QString& section, const QString& name, qint32 defaultValue) const {
    const auto data = RegistryStore::Read();
    const TRegValue* v = data->Value(SectionPath(section), name);
    if (!v)
        return defaultValue;
    switch (v->type) {
    case TRegDataType::rdInteger:
    case TRegDataType::rdBool:
        return v->integer;
    case TRegDataType::rdString: {
        bool ok = false;
        // The whole text must be a decimal number that fits: " 42 " gives 42, while "42px" and
        // "true" give the default.
        const qint32 n = v->text.trimmed().toInt(&ok);
        return ok ? n : defaultValue;
    }
    default:
        return defaultValue;
    }
}

bool TRegIniFile::ReadBool(const QString& section, const QString& name, bool defaultValue) const {
    // The default travels through ReadInteger as 1 or 0, so a text that is no number gives the
    // caller's default too.
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const QString& section, const QString& name, const QString& value) {
    TRegValue v;
    v.name = name;
    v.type = TRegDataType::rdString;
    v.text = value;
    const QString path = SectionPath(section);
    // Replaces a value of another type as well; the same text as before causes no save.
    RegistryStore::Update([&](TRegistryData& d) {
        return d.SetValue(path, v);
    });
}

void TRegIniFile::WriteInteger(const QString& section, const QString& name, qint32 value) {
    TRegValue v;
    v.name = name;
    v.type = TRegDataType::rdInteger;
    v.integer = value;
    const QString path = SectionPath(section);
    RegistryStore::Update([&](TRegistryData& d) {
        return d.SetValue(path, v);
    });
}

void TRegIniFile::WriteBool(const QString& section, const QString& name, bool value) {
    TRegValue v;
    v.name = name;
    v.type = TRegDataType::rdBool;
    v.integer = value ? 1 : 0;
    const QString path = SectionPath(section);
    RegistryStore::Update([&](TRegistryData& d) {
        return d.SetValue(path, v);
    });
}

bool TRegIniFile::SectionExists(const QString& section) const {
    return RegistryStore::Read()->KeyExists(SectionPath(section));
}

bool TRegIniFile::ValueExists(const QString& section, const QString& name) const {
    return RegistryStore::Read()->Value(SectionPath(section), name) != nullptr;
}

// Gives the names of the values in their stored order, the value without a name as an empty
// string; the keys below the section are not listed.
QStringList TRegIniFile::ReadSection(const QString& section) const {
    return RegistryStore::Read()->ValueNames(SectionPath(section));
}

QStringList TRegIniFile::ReadSections() const {
    return RegistryStore::Read()->KeyNames(fKey);
}

// Removes the section's values together with all keys below it. An empty section name stands for
// fKey, so the whole of it goes.
void TRegIniFile::EraseSection(const QString& section) {
    const QString path = SectionPath(section);
    RegistryStore::Update([&](TRegistryData& d) { return d.DeleteKey(path); });
}

// Removes a single value, not a key of the tree; the section stays, even when it is empty
// afterwards.
void TRegIniFile::DeleteKey(const QString& section, const QString& name) {
    const QString path = SectionPath(section);
    RegistryStore::Update([&](TRegistryData& d) { return d.DeleteValue(path, name); });
}
