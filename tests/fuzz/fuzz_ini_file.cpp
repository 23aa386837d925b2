// The ini file: every section and value read as each type, then one value
// written and read back.
#include "platform/settings/IniFiles.h"
#include "tests/fuzz/FuzzSupport.h"

// Values are read as each type whatever their text is, and an Exception from any step ends the
// input quietly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = fuzz::InputFile(data, size, QStringLiteral(".ini"));
    try {
        TIniFile ini(name);
        const QStringList sections = ini.ReadSections();
        for (const QString& section : sections) {
            ini.SectionExists(section);
            ini.ReadSectionValues(section);
            for (const QString& key : ini.ReadSection(section)) {
                ini.ValueExists(section, key);
                ini.ReadString(section, key, QString());
                ini.ReadInteger(section, key, 0);
                ini.ReadBool(section, key, false);
                ini.ReadFloat(section, key, 0);
            }
        }
        // front() and back() need at least one section.
        if (!sections.isEmpty()) {
            // The value holds an "=" itself, so it reads back whole only if the line is split at
            // the first one.
            ini.WriteString(sections.front(), QStringLiteral("Fuzz"), QStringLiteral("a=b"));
            if (ini.ReadString(sections.front(), QStringLiteral("Fuzz"), QString()) != QLatin1String("a=b"))
                qFatal("fuzz: a written ini value does not read back");
            // With a single section this erases the one just written to, so it has to follow the
            // check.
            ini.EraseSection(sections.back());
        }
    } catch (const Exception&) {
    }
    return 0;
}
