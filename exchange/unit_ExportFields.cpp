/*
 * Holds the choices behind a data export: which fields go out, in what order, under which labels
 * and to which folder. A field choice is read from and written to one ini section, with the fields
 * as numbered keys counted from 0. The list of chosen fields is edited by row index, so its
 * methods take care that one change does not shift the rows still to be handled. The folder
 * functions compare paths in one normal form and hand defaults back with native separators.
 */
#include "exchange/unit_ExportFields.h"

#include "platform/rtl/ProgramFolder.h"
#include "platform/settings/IniFiles.h"

#include <QDir>
#include <algorithm>

namespace {

struct TLabel {
    const char* field;
    const char* label;
};

// Looked up by field name without regard to case; a field that is not listed gets a label from its
// prefix or keeps the caller's own.
const TLabel kLabels[] = {
    {"LicNr", "Licentie"},
    {"KlPers", "Klasse persoonlijk"},
    {"KlKorps", "Klasse korps"},
    {"KlVB", "Klasse vaste banen"},
    {"KlKvX", "Klasse kampioenschap"},
    {"KorpsNr", "Korps nummer"},
    {"VBPers", "Aantal VB persoonlijk"},
    {"VBExtra", "Aantal extra VB"},
    {"SchotPers", "Schoten persoonlijk"},
    {"SchotKorps", "Schoten korps"},
    {"SchotVB", "Schoten vaste banen"},
    {"BaanNr", "Baannummer"},
    {"SerieNr", "Serienummer"},
    {"RugNr", "Rugnummer"},
    {"StartKaart", "Startkaart"},
    {"EindKaart", "Eindkaart"},
    {"PrestPrijs", "Prestatie prijs"},
    {"RecMed", "Record medaille"},
    {"KvX", "Kampioenschap"},
    {"PersIng", "Persoonlijk ingegeven"},
    {"KorpsIng", "Korps ingegeven"},
    {"VBIng", "Vaste baan ingegeven"},
    {"KvXIng", "Kampioenschap ingegeven"},
    {"AchterNaam", "Achternaam"},
    {"Naam", "Voornaam"},
    {"PostCode", "Postcode"},
    {"TelNr", "Telefoon"},
    {"GebDatum", "Geboorte datum"},
    {"BankRekNr", "Bankrekening"},
    {"VerCode", "Verenigingscode"},
    {"VerNaam", "Verenigingsnaam"},
    {"Opm", "Opmerking"},
    {"INetSite", "Internet adres"},
    {"EMail", "E-mail"},
    {"VerAdres", "Adres vereniging"},
    {"VerPostC", "Postcode vereniging"},
    {"VerPlaats", "Plaats vereniging"},
    {"VerTelNr", "Telefoon vereniging"},
    {"SecNaam", "Naam secretaris"},
    {"SecAdres", "Adres secretaris"},
    {"SecPostC", "Postcode secretaris"},
    {"SecPlaats", "Plaats secretaris"},
    {"SecTelNr", "Telefoon secretaris"},
    {"InvDatum", "Invoer datum"},
};

QString Normalised(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    // On platforms where the backslash is not the native separator, fromNativeSeparators leaves it
    // alone, so it is replaced here as well.
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (f.endsWith(QLatin1Char('/'))) f.chop(1);
    return f;
}

QString Sub(bool csv) { return csv ? QStringLiteral("Export/Csv") : QStringLiteral("Export/Data"); }

} // namespace

QString ExportFieldLabel(const QString& fieldName, const QString& ownLabel) {
    for (const TLabel& l : kLabels)
        if (fieldName.compare(QLatin1String(l.field), Qt::CaseInsensitive) == 0) return QString::fromUtf8(l.label);
    // the second copy of a joined column, renamed as the engine does
    if (fieldName.startsWith(QLatin1String("LicNr_"), Qt::CaseInsensitive)) return QStringLiteral("Licentie");
    if (fieldName.startsWith(QLatin1String("Discipline_"), Qt::CaseInsensitive)) return QStringLiteral("Discipline");
    return ownLabel;
}

QString ExportFieldsIniFile() { return rtl::BesideProgramFile(QStringLiteral("ExportFields.ini")); }

// A missing header or separator key keeps the value the object already has, while the field list
// is always rebuilt and ends up empty when the section is absent.
void TExportFieldChoice::Load(const QString& iniFile, const QString& section, const QStringList& known) {
    const TIniFile ini(iniFile);
    includeHeaders = ini.ReadBool(section, QStringLiteral("IncludingHeaders"), includeHeaders);
    separator = ini.ReadString(section, QStringLiteral("Separator"), separator);
    // a chosen field is a key of the section, so there are never more than its keys
    const int count = std::clamp(ini.ReadInteger(section, QStringLiteral("FieldCount"), 0), 0,
                                 int(ini.ReadSection(section).size()));
    fields.clear();
    for (int n = 0; n < count; ++n) {
        const QString name = ini.ReadString(section, QStringLiteral("Field%1").arg(n), QString());
        const auto same = [&](const QString& k) { return k.compare(name, Qt::CaseInsensitive) == 0; };
        if (name.isEmpty()) continue;
        if (known.isEmpty()) {
            fields.append(name);
        } else {
            // Takes the spelling of the known list, not that of the ini file; a stored name that
            // is no longer known is dropped and the others keep their order.
            const auto it = std::find_if(known.begin(), known.end(), same);
            if (it != known.end()) fields.append(*it);
        }
    }
}

void TExportFieldChoice::Save(const QString& iniFile, const QString& section) const {
    TIniFile ini(iniFile);
    ini.HoldWrites();
    // Erasing first removes the old numbered keys: after going from five fields to three, Field3
    // and Field4 would otherwise stay behind.
    ini.EraseSection(section);
    ini.WriteBool(section, QStringLiteral("IncludingHeaders"), includeHeaders);
    ini.WriteString(section, QStringLiteral("Separator"), separator);
    ini.WriteInteger(section, QStringLiteral("FieldCount"), int(fields.size()));
    for (int n = 0; n < fields.size(); ++n) ini.WriteString(section, QStringLiteral("Field%1").arg(n), fields.at(n));
    ini.UpdateFile();
}

void TChosenFields::Insert(const QStringList& names, int at) {
    // An index out of range becomes the nearest end, so -1 inserts at the front and a too large
    // one appends.
    at = std::clamp(at, 0, Count());
    for (int i = 0; i < names.size(); ++i) fFields.insert(at + i, names.at(i));
}

void TChosenFields::Remove(QList<int> rows) {
    // Removes from the highest row down, so the lower indexes stay valid: for rows 1 and 3, row 3
    // goes first and row 1 is still the same field. A duplicate index must go too, or its second
    // removal would take the neighbour that moved up.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows)
        if (r >= 0 && r < Count()) fFields.removeAt(r);
}

QList<int> TChosenFields::Move(QList<int> rows, int delta) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int r) { return r < 0 || r >= Count(); });
    // When the selection already touches the edge it would move towards, nothing moves at all, so
    // the selected rows keep their distances.
    if (rows.isEmpty() || (delta < 0 && rows.first() == 0) || (delta > 0 && rows.last() == Count() - 1))
        return rows;
    // Moving down starts with the lowest row on screen. With A B C D, rows 1 and 2 and delta 1, C
    // swaps with D and then B with D, giving A D B C and rows 2 and 3; the other order would carry
    // B along twice.
    if (delta > 0) std::reverse(rows.begin(), rows.end());
    for (int& r : rows) {
        fFields.swapItemsAt(r, r + delta);
        r += delta;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString DefaultScreenExportFolder(const QString& matchFolder, bool csv) {
    return QDir::toNativeSeparators(Normalised(matchFolder) + QLatin1Char('/') + Sub(csv));
}

// Here csv is the format just chosen. Only a folder equal to the other format's default is
// switched, so Export/Data under the match folder becomes Export/Csv, while a folder of the user's
// own stays as it is.
QString ToggledScreenExportFolder(const QString& folder, const QString& matchFolder, bool csv) {
    const QString otherDefault = Normalised(DefaultScreenExportFolder(matchFolder, !csv));
    if (Normalised(folder).compare(otherDefault, Qt::CaseInsensitive) == 0)
        return DefaultScreenExportFolder(matchFolder, csv);
    return folder;
}

QString FileInExportFolder(const QString& folder, const QString& fileName) {
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder + fileName;
    return folder + QLatin1Char('/') + fileName;
}
