// finale.ini, the final the finals program runs: read, written and read
// again; what was read must come back.
#include "core/finals/unit_FinaleModel.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QFile>
#include <cstdlib>

// Only the first read may fail; once a final has been read, an error in writing or rereading it
// ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = fuzz::InputFile(data, size, QStringLiteral(".ini"));
    TFinaleConfig config;
    try {
        config.ReadFromIni(name);
    } catch (const Exception&) {
        return 0;
    }
    config.Configured();
    const QString again = name + QStringLiteral(".saved.ini");
    // The saved name repeats from input to input, so an earlier file is removed before it can mix
    // with this one.
    QFile::remove(again);
    TFinaleConfig reread;
    try {
        config.WriteToIni(again);
        reread.ReadFromIni(again);
    } catch (const Exception&) {
        std::abort();
    }
    // Compared through the getters, so the text of the two files may differ as long as these five
    // values agree.
    if (reread.Title() != config.Title() || reread.Discipline() != config.Discipline() ||
        reread.Klasse() != config.Klasse() || reread.FullSearch() != config.FullSearch() ||
        reread.AutoSave() != config.AutoSave())
        qFatal("fuzz: the final read from finale.ini changes on a round trip");
    return 0;
}
