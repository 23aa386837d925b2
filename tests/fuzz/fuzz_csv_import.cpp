// A CSV file of shooters: every line split at each separator the import
// offers (a line without quotes must split into fields that join back into
// it), then the file imported into discipline "LG" of the fuzz match with
// the first column as the licence and the others mapped to every other
// field type in turn.
#include "core/store/unitdm_basis.h"
#include "exchange/unit_ZQCSVImport.h"
#include "tests/fuzz/FuzzMatch.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {

void Split(const QByteArray& input) {
    const QString text = QString::fromUtf8(input);
    for (const QString& line : text.split(QLatin1Char('\n')))
        for (const QChar separator : {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')}) {
            const QStringList fields = SplitCSVLine(line, separator);
            for (const QString& field : fields)
                UnquoteCSVValue(field);
            if (!line.contains(QLatin1Char('"')) && fields.join(separator) != line)
                qFatal("fuzz: a line without quotes does not split into its fields");
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::Bytes(data, size);
    Split(input);
    fuzz::Match();
    static const bool opened = dmBasis->OpenDatabase();
    if (!opened)
        qFatal("fuzz: the match does not open");
    fuzz::Match();
    TZQCSVImport reader;
    reader.FileName = fuzz::InputFile(data, size, QStringLiteral(".csv"));
    reader.StartRow = 1;
    try {
        reader.Open();
    } catch (const Exception&) {
        return 0;
    }
    for (size_t i = 0; i < reader.FieldMaps.size(); ++i)
        reader.FieldMaps[i]->FieldType = i == 0 ? int(cftLicentie) : cftAchterNaam + int(i - 1) % (cftCount - cftAchterNaam);
    TZQImport import;
    TZQCSVShooterImport run(reader, QStringLiteral("LG"), import);
    TFormatProgress progress;
    RunFileFormat(run, QString(), progress, QStringLiteral("Mislukt"));
    (void)run.EndText();
    return 0;
}
