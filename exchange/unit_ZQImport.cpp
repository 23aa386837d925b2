/*
 * Supplies the shared steps of the shooter imports: text cleaning, field tables of getters and
 * setters, a count that names its first entries, and the note of cut values. The field tables
 * drive both the reading of a source and the check for cut values, so a field is described in one
 * place. An import clears the shooter record, fills it, has its texts checked against the open
 * tables and then saves it.
 */
#include "exchange/unit_ZQImport.h"

#include "platform/db/DbTable.h"
#include "platform/rtl/TextCut.h"

QString ImportText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control)
            out += c;
        else if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            out += QLatin1Char(' ');
    }
    return out;
}

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference. Name must match the stored field, because CheckShooterCuts finds the field's size by
// it.
const std::vector<TNawTextField>& NawPersonTexts() {
    static const std::vector<TNawTextField> fields{
        {"AchterNaam", &TNaw::AchterNaam, &TNaw::SetAchterNaam}, {"Naam", &TNaw::Naam, &TNaw::SetNaam},
        {"Adres", &TNaw::Adres, &TNaw::SetAdres},                {"PostCode", &TNaw::PostCode, &TNaw::SetPostCode},
        {"Plaats", &TNaw::Plaats, &TNaw::SetPlaats},             {"TelNr", &TNaw::TelNr, &TNaw::SetTelNr},
        {"BankRekNr", &TNaw::BankRekNr, &TNaw::SetBankRekNr},    {"VerCode", &TNaw::VerCode, &TNaw::SetVerCode},
        {"VerNaam", &TNaw::VerNaam, &TNaw::SetVerNaam},          {"Regio", &TNaw::Regio, &TNaw::SetRegio},
        {"District", &TNaw::District, &TNaw::SetDistrict},       {"INetSite", &TNaw::INetSite, &TNaw::SetINetSite},
        {"EMail", &TNaw::EMail, &TNaw::SetEMail},                {"Opm", &TNaw::Opm, &TNaw::SetOpm},
    };
    return fields;
}

const std::vector<TNawTextField>& NawKlasseTexts() {
    static const std::vector<TNawTextField> fields{
        {"KlPers", &TNaw::KlPers, &TNaw::SetKlPers},
        {"KlKorps", &TNaw::KlKorps, &TNaw::SetKlKorps},
        {"KlVB", &TNaw::KlVB, &TNaw::SetKlVB},
        {"KlKvX", &TNaw::KlKvX, &TNaw::SetKlKvX},
    };
    return fields;
}

void TNamedCount::Add(const QString& name) {
    // With room for 5, a seventh name raises only the count; Names then gives five names and
    // "...".
    if (fNames.size() < fMost) fNames << name;
    ++fCount;
}

QString TNamedCount::Names(const QString& separator) const {
    return fNames.join(separator) + (fCount > fNames.size() ? separator + QStringLiteral("...") : QString());
}

void TCutValues::Check(const QString& key, TTable& table, const QString& field, const QString& value,
                       const QString& caption) {
    const TField* f = table.FindField(field);
    if (!f || f->Size() <= 0) return;
    QString kept = value;
    while (kept.endsWith(QLatin1Char(' '))) kept.chop(1);
    // The blanks went from the copy only: "Jan" with three blanks is no cut in a field of 3.
    if (rtl::CharCount(kept) > f->Size())
        fCuts.Add(key.trimmed() + QLatin1Char(' ') + (caption.isEmpty() ? field : caption));
}

QString TCutValues::Text() const {
    if (Count() == 0) return QString();
    // The names are filled in last, so a "%1" inside a key stays plain text.
    return QStringLiteral("%1 waarde(n) ingekort tot de lengte van hun veld: %2")
        .arg(Count())
        .arg(fCuts.Names(QStringLiteral(", ")));
}

TZQImport::TZQImport(TTable* nawTable, TTable* disciplinesTable, TTable* jresTable, TTable* verTable)
    : fNaw(nawTable, disciplinesTable), fJRes(jresTable), fVer(verTable) {}

void TZQImport::ClearShooter() {
    fNaw.Clear();
    fNaw.SetINetSite(QString());
    fNaw.SetTussenvoegsel(QString());
}

void TZQImport::CheckShooterCuts(TCutValues& cuts, QString (*caption)(const QString& field)) {
    // The licence labels each note, so it must be set in the record before this call.
    const QString key = fNaw.Licentie();
    auto check = [&](TTable& table, const TNawTextField& f) {
        const QString name = QString::fromLatin1(f.Name);
        cuts.Check(key, table, name, (fNaw.*f.Get)(), caption ? caption(name) : QString());
    };
    if (TTable* naw = fNaw.NawTable())
        for (const TNawTextField& f : NawPersonTexts()) check(*naw, f);
    if (TTable* disc = fNaw.DisciplinesTable())
        for (const TNawTextField& f : NawKlasseTexts()) check(*disc, f);
}
