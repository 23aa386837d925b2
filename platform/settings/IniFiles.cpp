#include "platform/settings/IniFiles.h"

#include "platform/rtl/Cp1252.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/TextWriter.h"

#include <QFile>

#include <optional>
#include <utility>

namespace {

// The name of a "[Section]" line, if it is one.
std::optional<QString> SectionOf(const QString& line) {
    // most lines are keys: told apart without a trimmed copy
    qsizetype first = 0;
    while (first < line.size() && line[first].isSpace())
        ++first;
    if (first == line.size() || line[first] != QLatin1Char('['))
        return std::nullopt;
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const int close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

struct KeyLine {
    QString key;
    QString value;
};

// The key and value of a "Key=Value" line, if it is one.
std::optional<KeyLine> KeyOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    KeyLine kl;
    kl.key = line.left(eq).trimmed();
    if (kl.key.isEmpty())
        return std::nullopt;
    int start = eq + 1;
    while (start < line.size() && (line[start] == QLatin1Char(' ') || line[start] == QLatin1Char('\t')))
        ++start;
    kl.value = line.mid(start);
    return kl;
}

bool Same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines [first, last) of the first section of that name; first is the line
// after the header. Nothing when there is no such section.
struct Range {
    int header = -1;
    int first = -1;
    int last = -1;
};

Range FindSection(const QStringList& lines, const QString& section) {
    Range r;
    for (int i = 0; i < lines.size(); ++i) {
        const auto name = SectionOf(lines[i]);
        if (!name)
            continue;
        if (r.header >= 0) {
            r.last = i;
            return r;
        }
        if (Same(*name, section.trimmed())) {
            r.header = i;
            r.first = i + 1;
        }
    }
    if (r.header >= 0)
        r.last = lines.size();
    return r;
}

int FindKey(const QStringList& lines, const Range& r, const QString& key) {
    if (r.header < 0)
        return -1;
    for (int i = r.first; i < r.last; ++i) {
        const auto kl = KeyOf(lines[i]);
        if (kl && Same(kl->key, key.trimmed()))
            return i;
    }
    return -1;
}

// A line break inside a value would split the line in the file.
QString OneLine(QString value) {
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : fFileName(fileName) {}

QStringList TIniFile::Load() const {
    if (fHeld)
        return *fHeld;
    QFile file(fFileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = DecodeTextFile(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Windows-1252 as the programs always wrote, unless a line holds a character
// it has no byte for (a file read as UTF-8, or a value written so), or the
// Windows-1252 bytes would read back as UTF-8 of other characters: then the
// whole file is written as UTF-8, so that every line reads back as written.
void TIniFile::Save(const QStringList& lines) {
    if (fHeld) {
        fHeld = lines;
        return;
    }
    TTextWriter text;
    text.SetUtf8WhenNeeded(true);
    text.WriteLines(lines);
    try {
        text.SaveTo(fFileName);
    } catch (const Exception&) {
        throw EIniFileException(QStringLiteral("Unable to write to %1").arg(fFileName));
    }
}

void TIniFile::HoldWrites() {
    if (!fHeld)
        fHeld = Load();
}

void TIniFile::UpdateFile() {
    if (!fHeld)
        return;
    const QStringList lines = *fHeld;
    fHeld.reset();
    Save(lines);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    const QStringList lines = Load();
    const int i = FindKey(lines, FindSection(lines, section), key);
    return i < 0 ? defaultValue : KeyOf(lines[i])->value;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    // held lines are taken, not shared, so the change copies none of them
    QStringList lines = fHeld ? std::exchange(*fHeld, QStringList()) : Load();
    const Range r = FindSection(lines, section);
    const QString trimmedKey = key.trimmed();
    const QString oneLine = OneLine(value);
    if (r.header < 0) {
        lines << QLatin1Char('[') + section.trimmed() + QLatin1Char(']');
        lines << trimmedKey + QLatin1Char('=') + oneLine;
    } else {
        const int i = FindKey(lines, r, key);
        if (i >= 0) {
            lines[i] = KeyOf(lines[i])->key + QLatin1Char('=') + oneLine;
        } else {
            // after the last non-blank line of the section, so blank lines
            // that separate it from the next one stay where they are
            int at = r.last;
            while (at > r.first && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, trimmedKey + QLatin1Char('=') + oneLine);
        }
    }
    Save(lines);
}

qint32 TIniFile::ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const {
    int value = 0;
    return rtl::TryStrToInt(ReadString(section, key, QString()).trimmed(), value) ? value : defaultValue;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, qint32 value) {
    WriteString(section, key, QString::number(value));
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
    double value = 0;
    const QString text = ReadString(section, key, QString());
    return rtl::TryStrToFloat(text, value) ? value : defaultValue;
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
    WriteString(section, key, rtl::FloatToStr(value));
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const {
    return !ReadSection(section).isEmpty();
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    const QStringList lines = Load();
    return FindKey(lines, FindSection(lines, section), key) >= 0;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    const QStringList lines = Load();
    const Range r = FindSection(lines, section);
    QStringList keys;
    if (r.header < 0)
        return keys;
    for (int i = r.first; i < r.last; ++i) {
        const auto kl = KeyOf(lines[i]);
        if (kl && !keys.contains(kl->key, Qt::CaseInsensitive))
            keys << kl->key;
    }
    return keys;
}

QStringList TIniFile::ReadSections() const {
    QStringList sections;
    for (const QString& line : Load()) {
        const auto name = SectionOf(line);
        if (name && !sections.contains(*name, Qt::CaseInsensitive))
            sections << *name;
    }
    return sections;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    const QStringList lines = Load();
    const Range r = FindSection(lines, section);
    QStringList result;
    QStringList seen;
    if (r.header < 0)
        return result;
    for (int i = r.first; i < r.last; ++i) {
        const auto kl = KeyOf(lines[i]);
        if (kl && !seen.contains(kl->key, Qt::CaseInsensitive)) {
            seen << kl->key;
            result << kl->key + QLatin1Char('=') + kl->value;
        }
    }
    return result;
}

void TIniFile::EraseSection(const QString& section) {
    QStringList lines = Load();
    bool changed = false;
    for (Range r = FindSection(lines, section); r.header >= 0; r = FindSection(lines, section)) {
        lines.erase(lines.begin() + r.header, lines.begin() + r.last);
        changed = true;
    }
    if (changed)
        Save(lines);
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
    QStringList lines = Load();
    const Range r = FindSection(lines, section);
    const int i = FindKey(lines, r, key);
    if (i < 0)
        return;
    lines.removeAt(i);
    Save(lines);
}
