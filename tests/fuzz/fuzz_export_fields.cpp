// ExportFields.ini, the last field choice of a list's CSV export: read with
// and without the list's known fields, saved and read again (the same
// choice must come back).
#include "exchange/unit_ExportFields.h"
#include "tests/fuzz/FuzzSupport.h"
#include "platform/settings/IniFiles.h"

#include <QFile>
#include <cstdlib>

// Each section is tried with both field lists, and each choice that loads must survive Save and
// Load with the same headers flag, separator and fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = fuzz::InputFile(data, size, QStringLiteral(".ini"));
    const QStringList known{QStringLiteral("LicNr"), QStringLiteral("Naam"), QStringLiteral("AchterNaam"),
                            QStringLiteral("VerCode"), QStringLiteral("Plaats")};
    QStringList sections;
    try {
        sections = TIniFile(name).ReadSections();
    } catch (const Exception&) {
        return 0;
    }
    // Added so that the loop has a section to load even when the input names none.
    sections << QStringLiteral("QNAW2");
    const QString again = name + QStringLiteral(".saved.ini");
    for (const QString& section : sections) {
        for (const QStringList& list : {QStringList(), known}) {
            TExportFieldChoice choice;
            try {
                choice.Load(name, section, list);
            } catch (const Exception&) {
                continue;
            }
            // The name is the same for each pass, so the old file goes first and the reread sees
            // only what this Save wrote.
            QFile::remove(again);
            TExportFieldChoice reread;
            try {
                choice.Save(again, section);
                reread.Load(again, section, list);
            } catch (const Exception&) {
                // A refused input is allowed in the Load above, but a choice that did load must
                // save and load again without an error.
                std::abort();
            }
            if (reread.includeHeaders != choice.includeHeaders || reread.separator != choice.separator ||
                reread.fields != choice.fields)
                qFatal("fuzz: a field choice of ExportFields.ini changes on a round trip");
        }
    }
    return 0;
}
