/*
 * Ranks the stored totals with SQL and turns the result, one row at a time, into the texts a
 * printed list shows. RunQuery picks a statement by kind, adds the filter and opens it; the caller
 * then walks with First, Next and Eof, and calls ReadRow with the same kind to fill the fields
 * from the current row. Those fields are reused from row to row, so a reader also empties what its
 * kind does not have. Under ISSF ranking the walk itself matters: Next remembers the licences of
 * the first eight places, and ReadPersonal opens a second statement for the shooters after them.
 */
#include "core/scoring/unit_ZQTotalen.h"

#include "platform/db/DbQuery.h"
#include "platform/interact/Dialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/NumberText.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"

#include <algorithm>
#include <cmath>

namespace {

// ---------------------------------------------------------------- statements

// The personal columns, shared by the list with and without the final and by
// the ISSF re-run.
const QString kPersColumns = QStringLiteral(
    "tp.Discipline AS Discipline, tp.Klasse AS Klasse, tp.LicNr AS LicNr, n.Naam AS VoorNaam, "
    "n.AchterNaam AS AchterNaam, n.Adres AS Adres, n.PostCode AS PostCode, n.Plaats AS Plaats, "
    "v.VerCode AS VerCode, v.VerPlaats AS VerPlaats, v.VerNaam AS VerNaam, tp.Totaal AS Totaal, "
    "tp.Serie1 AS Serie1, tp.Serie2 AS Serie2, tp.Serie3 AS Serie3, tp.Serie4 AS Serie4, "
    "tp.Serie5 AS Serie5, tp.Serie6 AS Serie6, tp.Aantal AS Aantal");

// The inner join on SNaw drops a totals row without a person, while the LEFT JOIN keeps a shooter
// whose club is unknown, with NULL club columns. The table aliases tp, n and v are also used by
// the order lines, the filter and the ISSF statement, so they must change together.
const QString kPersSelect = QStringLiteral("SELECT ") + kPersColumns +
                            QStringLiteral(" FROM TotPers tp JOIN SNaw n ON (n.LicNr = tp.LicNr) "
                                           "LEFT JOIN VER2 v ON (v.VerCode = n.VerCode)");

// Equal totals are decided by the last series, then by the one before it, back to the first.
// Licence and discipline come last so that rows equal in everything else still have one fixed
// order.
const QString kPersOrder = QStringLiteral(
    "ORDER BY tp.Totaal DESC, tp.Serie6 DESC, tp.Serie5 DESC, tp.Serie4 DESC, tp.Serie3 DESC, "
    "tp.Serie2 DESC, tp.Serie1 DESC, tp.Aantal DESC, tp.LicNr, tp.Discipline");

// A final shot counts in the total only when it was shot (an empty shot is
// stored negative), just as it counts in the final's sum.
QString FinalShotTerm(int n) {
    // arg replaces both %1 markers with the same number. A NULL shot fails the comparison as well
    // and so counts as 0, instead of making the whole sum NULL.
    return QStringLiteral("CASE WHEN f.S%1 > 0 THEN f.S%1 ELSE 0 END").arg(n);
}

QString PersFinalSelect() {
    QStringList shots;
    for (int n = 1; n <= 10; ++n) shots << FinalShotTerm(n);
    QString columns;
    for (int n = 1; n <= 12; ++n) columns += QStringLiteral(", f.S%1 AS S%1").arg(n);
    // Without a Finale row FinTot stays NULL: such a shooter has no final.
    // The final is the one of the shooter's own class: a shooter placed in
    // the final of another class as well is listed once, with this one.
    return QStringLiteral("SELECT CASE WHEN f.Baan IS NULL THEN NULL ELSE (tp.Totaal * 10 + ") +
           shots.join(QStringLiteral(" + ")) + QStringLiteral(") / 10.0 END AS FinTot") + columns +
           QStringLiteral(", ") + kPersColumns +
           QStringLiteral(" FROM TotPers tp LEFT JOIN Finale f ON (f.License = tp.LicNr AND f.Discipline = "
                          "tp.Discipline AND f.Klasse = tp.Klasse) JOIN SNaw n ON (n.LicNr = tp.LicNr) "
                          "LEFT JOIN VER2 v ON (v.VerCode = n.VerCode)");
}

// A shooter without a final (FinTot NULL) comes after every finalist.
const QString kPersFinalOrder = QStringLiteral(
    "ORDER BY FinTot IS NULL, FinTot DESC, f.S11 DESC, f.S12 DESC, tp.Totaal DESC, tp.Serie6 DESC, "
    "tp.Serie5 DESC, tp.Serie4 DESC, tp.Serie3 DESC, tp.Serie2 DESC, tp.Serie1 DESC, tp.Aantal DESC, "
    "tp.LicNr, tp.Discipline");

// Each of the three members brings a licence, a name, a total and six series, with names such as
// Tot2Serie5 for member 2, series 5. The inner join runs over LicNr1, so a team is listed only
// when its first member has a person row.
QString TeamSelect() {
    QString members;
    for (int m = 1; m <= 3; ++m) {
        members += QStringLiteral(", tk.LicNr%1 AS LicNr%1, tk.Naam%1 AS Naam%1, tk.TotaalS%1 AS TotaalS%1").arg(m);
        for (int s = 1; s <= 6; ++s) members += QStringLiteral(", tk.Tot%1Serie%2 AS Tot%1Serie%2").arg(m).arg(s);
    }
    // The club place and name come from the club of the first member.
    return QStringLiteral("SELECT tk.Discipline AS Discipline, tk.Klasse AS Klasse, tk.VerCode AS VerCode, "
                          "v.VerCode AS VerCode, v.VerPlaats AS VerPlaats, v.VerNaam AS VerNaam, "
                          "tk.KorpsNr AS KorpsNr, tk.Totaal AS Totaal, tk.Klasse AS Klasse, tk.Tot1 AS Tot1, "
                          "tk.Tot2 AS Tot2, tk.Tot3 AS Tot3, tk.Tot4 AS Tot4, tk.Tot5 AS Tot5, tk.Tot6 AS Tot6, "
                          "tk.Aantal AS Aantal") +
           members +
           QStringLiteral(" FROM TotKorps tk JOIN SNaw n ON (n.LicNr = tk.LicNr1) "
                          "LEFT JOIN VER2 v ON (v.VerCode = n.VerCode)");
}

// A tie goes to the team with the better last series, then the one before it, and so on. Club,
// team number, discipline and class fix the order of teams that are equal in everything else.
const QString kTeamOrder = QStringLiteral(
    "ORDER BY tk.Totaal DESC, tk.Tot6 DESC, tk.Tot5 DESC, tk.Tot4 DESC, tk.Tot3 DESC, tk.Tot2 DESC, "
    "tk.Tot1 DESC, tk.Aantal DESC, tk.VerCode, tk.KorpsNr, tk.Discipline, tk.Klasse");

// There is no Totaal column here: ReadFixedLanes shows Serie1 as the total. Series 8 to 10 are
// never shown but still decide ties through the order.
QString FixedLanesSelect() {
    QString series;
    for (int s = 1; s <= 10; ++s) series += QStringLiteral(", tv.Serie%1 AS Serie%1").arg(s);
    return QStringLiteral("SELECT tv.Discipline AS Discipline, tv.Klasse AS Klasse, tv.LicNr AS LicNr, "
                          "n.Naam AS VoorNaam, n.AchterNaam AS AchterNaam, n.Adres AS Adres, "
                          "n.PostCode AS PostCode, n.Plaats AS Plaats, v.VerCode AS VerCode, "
                          "v.VerPlaats AS VerPlaats, v.VerNaam AS VerNaam") +
           series +
           QStringLiteral(" FROM TotVB tv JOIN SNaw n ON (n.LicNr = tv.LicNr) "
                          "LEFT JOIN VER2 v ON (v.VerCode = n.VerCode)");
}

// Compares Serie1 first and each following series only when all earlier ones are equal, then falls
// back on licence and discipline for a fixed order.
QString FixedLanesOrder() {
    QString order = QStringLiteral("ORDER BY ");
    for (int s = 1; s <= 10; ++s) order += QStringLiteral("tv.Serie%1 DESC, ").arg(s);
    return order + QStringLiteral("tv.LicNr, tv.Discipline");
}

// This kind has no series columns, so its reader shows two totals and leaves the series empty.
const QString kChampionshipSelect = QStringLiteral(
    "SELECT tkvx.Discipline AS Discipline, tkvx.Klasse AS Klasse, tkvx.LicNr AS LicNr, n.Naam AS VoorNaam, "
    "n.AchterNaam AS AchterNaam, n.Adres AS Adres, n.PostCode AS PostCode, n.Plaats AS Plaats, "
    "v.VerCode AS VerCode, v.VerPlaats AS VerPlaats, v.VerNaam AS VerNaam, tkvx.Totaal AS Totaal, "
    "tkvx.Totaal2 AS Totaal2, tkvx.Aantal AS Aantal FROM TotKvX tkvx JOIN SNaw n ON (n.LicNr = tkvx.LicNr) "
    "LEFT JOIN VER2 v ON (v.VerCode = n.VerCode)");

// Totaal2 decides between equal first totals, and Aantal comes after it.
const QString kChampionshipOrder = QStringLiteral(
    "ORDER BY tkvx.Totaal DESC, tkvx.Totaal2 DESC, tkvx.Aantal DESC, tkvx.LicNr, tkvx.Discipline");

const QString kIntervalSelect = QStringLiteral(
    "SELECT tip.Discipline AS Discipline, tip.Klasse AS Klasse, tip.LicNr AS LicNr, n.Naam AS VoorNaam, "
    "n.AchterNaam AS AchterNaam, n.Adres AS Adres, n.PostCode AS PostCode, n.Plaats AS Plaats, "
    "v.VerCode AS VerCode, v.VerPlaats AS VerPlaats, v.VerNaam AS VerNaam, tip.Totaal AS Totaal, "
    "tip.Serie6 AS Serie6, tip.Serie5 AS Serie5, tip.Serie4 AS Serie4, tip.Serie3 AS Serie3, "
    "tip.Serie2 AS Serie2, tip.Serie1 AS Serie1, tip.Aantal AS Aantal FROM TotIntervalPrijs tip "
    "JOIN SNaw n ON (n.LicNr = tip.LicNr) LEFT JOIN VER2 v ON (v.VerCode = n.VerCode)");

// Unlike the personal order, Aantal takes no part here: after the six series only licence and
// discipline are left to fix the order.
const QString kIntervalOrder = QStringLiteral(
    "ORDER BY tip.Totaal DESC, tip.Serie6 DESC, tip.Serie5 DESC, tip.Serie4 DESC, tip.Serie3 DESC, "
    "tip.Serie2 DESC, tip.Serie1 DESC, tip.LicNr, tip.Discipline");

// The table alias of a kind, for the filter.
QString KindAlias(int kind) {
    // The aliases must match those in the select statements, because FilterLine puts them before
    // the column names. The default serves the personal list; RunQuery turns away an unknown kind
    // before it gets here.
    switch (kind) {
    case 1: return QStringLiteral("tk");
    case 2: return QStringLiteral("tv");
    case 3: return QStringLiteral("tkvx");
    case 4: return QStringLiteral("tip");
    default: return QStringLiteral("tp");
    }
}

// "WHERE ..." with parameters for the values given; empty when none is.
QString FilterLine(const QString& alias, const QString& discipline, const QString& klasse) {
    // An empty value means no restriction, not a search for an empty code. With both given for
    // teams the line is "WHERE tk.Discipline = :Discipline AND tk.Klasse = :Klasse "; OpenQuery
    // fills the parameters by these names.
    if (discipline.isEmpty() && klasse.isEmpty()) return QString();
    QString line = QStringLiteral("WHERE ");
    if (!discipline.isEmpty()) line += alias + QStringLiteral(".Discipline = :Discipline");
    if (!discipline.isEmpty() && !klasse.isEmpty()) line += QStringLiteral(" AND ");
    if (!klasse.isEmpty()) line += alias + QStringLiteral(".Klasse = :Klasse");
    return line + QLatin1Char(' ');
}

// ---------------------------------------------------------------- options

const TDBOptions* DBOptions() {
    // Null while no match is current, in which case both options below count as off. The match is
    // looked up again on every call, so the answer can change between opening a query and reading
    // it.
    const TWedstrijd* match = TWedstrijd::Current();
    return match ? &match->DB() : nullptr;
}
bool IncludingFinal() {
    const TDBOptions* o = DBOptions();
    return o && o->IncludingFinal();
}
bool IssfSort() {
    const TDBOptions* o = DBOptions();
    return o && o->ISSFSort();
}

// ---------------------------------------------------------------- columns

// The columns the rows are read from, found by name once per opened query
// (a long list reads them for every row).
enum Column : int {
    // The values index both the name table and the positions found per query. The first fifteen,
    // up to cFinTot, must stand in the order of the fixed list in ColumnNames; the groups after
    // them leave room for their numbered columns, so Serie1 is 15, Tot1 is 25, Naam1 is 31,
    // TotaalS1 is 34 and S1 is 37.
    cDiscipline, cKlasse, cLicNr, cVoorNaam, cAchterNaam, cAdres, cPostCode, cPlaats,
    cVerCode, cVerNaam, cVerPlaats, cKorpsNr, cTotaal, cTotaal2, cFinTot,
    cSerie1,                        // .. Serie10
    cTot1 = cSerie1 + 10,           // .. Tot6
    cNaam1 = cTot1 + 6,             // .. Naam3
    cTotaalS1 = cNaam1 + 3,         // .. TotaalS3
    cShot1 = cTotaalS1 + 3,         // S1 .. S10
    cColumnCount = cShot1 + 10
};

const std::array<QString, cColumnCount>& ColumnNames() {
    // Filled once, on first use, and shared by every object afterwards.
    static const std::array<QString, cColumnCount> names = [] {
        std::array<QString, cColumnCount> n;
        // Same order as the enum up to cFinTot. A column added at one place only would shift every
        // name after it to the wrong field.
        const char* fixed[] = {"Discipline", "Klasse",  "LicNr",     "VoorNaam", "AchterNaam",
                               "Adres",      "PostCode", "Plaats",   "VerCode",  "VerNaam",
                               "VerPlaats",  "KorpsNr", "Totaal",    "Totaal2",  "FinTot"};
        for (int c = 0; c < cSerie1; ++c) n[std::size_t(c)] = QString::fromLatin1(fixed[c]);
        for (int i = 0; i < 10; ++i) n[std::size_t(cSerie1 + i)] = QStringLiteral("Serie%1").arg(i + 1);
        for (int i = 0; i < 6; ++i) n[std::size_t(cTot1 + i)] = QStringLiteral("Tot%1").arg(i + 1);
        for (int i = 0; i < 3; ++i) n[std::size_t(cNaam1 + i)] = QStringLiteral("Naam%1").arg(i + 1);
        for (int i = 0; i < 3; ++i) n[std::size_t(cTotaalS1 + i)] = QStringLiteral("TotaalS%1").arg(i + 1);
        for (int i = 0; i < 10; ++i) n[std::size_t(cShot1 + i)] = QStringLiteral("S%1").arg(i + 1);
        return n;
    }();
    return names;
}

// ---------------------------------------------------------------- field values

// The field's text: numbers with the program's decimal separator, NULL empty.
QString Text(const TField& f) {
    // The value is fetched once and used for both the NULL test and the conversion. Either a
    // double value or a floating field type is enough to get the program's own number format.
    const QVariant v = f.Value();
    if (f.IsNull(v)) return QString();
    if (v.typeId() == QMetaType::Double || f.DataType() == TFieldType::ftFloat || f.DataType() == TFieldType::ftBCD)
        return rtl::FloatToStr(DbValues::AsFloat(f.DataType(), v));
    return DbValues::AsString(f.DataType(), v);
}

// The field's number; ifNull when it holds none.
double Number(const TField& f, double ifNull) {
    // Callers pass a negative ifNull, so that a missing value can be told apart from a real score
    // of 0.
    const QVariant v = f.Value();
    return f.IsNull(v) ? ifNull : DbValues::AsFloat(f.DataType(), v);
}

bool HasFraction(double v) {
    return v != std::trunc(v);
}

// The sub-totals of a series field, the lowest (latest shot) group first.
// A value of 10000 or more packs series as 4-digit groups; the series of a
// card counted in tenths are packed in tenths, so a group's fraction spills
// into the thousands of the group below. Reading the value in tenths gives
// every group back whole, in rings and in tenths alike (a series of ten
// shots stays below 1000 tenths).
std::vector<double> SubTotals(double value, bool& packed) {
    // Two series in rings, 97 and 98, are packed as 970098: in tenths 9700980, whose last four
    // digits 0980 give 98.0 and whose rest 970 gives 97.0. Counted in tenths, 101.5 and 102.3 are
    // packed as 1015102.3, and 10151023 splits into 102.3 and 101.5. The isfinite test keeps
    // infinity and NaN away from the rounding.
    packed = std::isfinite(value) && value >= 10000;
    if (!packed) return {value};
    std::vector<double> parts;
    for (long long tenths = std::llround(value * 10); tenths > 0; tenths /= 10000)
        parts.push_back(double(tenths % 10000) / 10.0);
    return parts;
}

// Appends the sub-totals of the fields (most significant first within each
// field) and keeps those worth showing: with keepZero (team series) a plain
// series of 0 is shown, but never an empty slot of a packed value.
std::vector<double> SeriesList(const std::vector<const TField*>& fields, bool keepZero) {
    // The callers pass the fields with the highest number first, and the groups of a packed value
    // are walked from the top down. The last element is therefore the lowest group of field 1,
    // which SetSeries puts in the first place.
    std::vector<double> list;
    for (const TField* field : fields) {
        bool packed = false;
        const std::vector<double> parts = SubTotals(Number(*field, -10), packed);
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            const double v = *it;
            // A NULL field comes in as -10 and fails both tests. The limit of -0.1 lets a plain
            // team series through that is 0 or just under it because of an empty shot.
            const bool keep = (keepZero && !packed) ? v >= -0.1 : v > 0;
            if (keep) list.push_back(v);
        }
    }
    return list;
}

void ShowRunQueryError() {
    MessageDlg(QStringLiteral("Error"), QStringLiteral("Error in RunQuery tijdens Printen"), MsgIcon::Error, mbOK);
}

void ShowReadError() {
    MessageDlg(QStringLiteral("Fout !"), QStringLiteral("Fout in Reading Query ZQTotalen"), MsgIcon::Error, mbOK);
}

// Index counts from 1. The bounds test comes before the array access, so a wrong index raises
// ERangeError instead of reading outside the array.
QString Checked(const QString* texts, int count, int index) {
    if (index < 1 || index > count)
        throw ERangeError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return texts[index - 1];
}

} // namespace

// ================================================================ TZQTotalen

TZQTotalen::TZQTotalen() = default;

TZQTotalen::~TZQTotalen() = default;

// Copies the row as read, not the query, the column positions or the ISSF progress. A copy
// therefore keeps its texts while the source moves on, and the target keeps its own query. A new
// row field has to be added here as well.
void TZQTotalen::Assign(const TZQTotalen& source) {
    if (&source == this) return;
    fDiscipline = source.fDiscipline;
    fKlasse = source.fKlasse;
    fLicNr = source.fLicNr;
    fVoorNaam = source.fVoorNaam;
    fAchterNaam = source.fAchterNaam;
    fAdres = source.fAdres;
    fPostCode = source.fPostCode;
    fPlaats = source.fPlaats;
    fVerCode = source.fVerCode;
    fVerNaam = source.fVerNaam;
    fVerPlaats = source.fVerPlaats;
    fKorpsNr = source.fKorpsNr;
    fTotaal = source.fTotaal;
    fTotaal2 = source.fTotaal2;
    fSerie = source.fSerie;
    fSerieCount = source.fSerieCount;
    fHasDecimals = source.fHasDecimals;
    fMemberName = source.fMemberName;
    fMemberTotal = source.fMemberTotal;
    fHasFinal = source.fHasFinal;
    fFinalShot = source.fFinalShot;
    fFinalSum = source.fFinalSum;
}

// Empties the texts of the row and the final flag; an open query and the place in it stay as they
// are.
void TZQTotalen::Clear() {
    fDiscipline.clear();
    fKlasse.clear();
    fLicNr.clear();
    fVoorNaam.clear();
    fAchterNaam.clear();
    fVerCode.clear();
    fVerNaam.clear();
    fVerPlaats.clear();
    fKorpsNr.clear();
    fTotaal.clear();
    fTotaal2.clear();
    ClearAddress();
    ClearSeries();
    ClearMembers();
    ClearFinal();
}

// Leaves fSerieCount alone, so every reader has to set the count for its own row.
void TZQTotalen::ClearSeries() {
    for (QString& s : fSerie) s.clear();
}

void TZQTotalen::ClearMembers() {
    for (QString& s : fMemberName) s.clear();
    for (QString& s : fMemberTotal) s.clear();
}

void TZQTotalen::ClearAddress() {
    fAdres.clear();
    fPostCode.clear();
    fPlaats.clear();
}

void TZQTotalen::ClearFinal() {
    for (QString& s : fFinalShot) s.clear();
    fFinalSum.clear();
    fHasFinal = false;
}

// ---------------------------------------------------------------- queries

TQuery& TZQTotalen::EnsureQuery() {
    // The query object is made on first need and then kept, but its database is set again at every
    // call. Without a data module it gets none.
    if (!fQuery) {
        fQuery = std::make_unique<TQuery>();
        fQuery->setObjectName(QStringLiteral("qZQTotalen"));
    }
    // The data module's database of the moment (a match may have been reopened).
    fQuery->SetDatabase(dmBasis ? dmBasis->Database1 : nullptr);
    return *fQuery;
}

bool TZQTotalen::QueryOpen() const {
    return fQuery && fQuery->Active();
}

// A failure while binding, opening or finding the columns is shown to the user and not passed on.
// The query is closed then, so Eof answers true and a caller's loop ends at once; code that goes
// on reading must ask QueryOpen first.
void TZQTotalen::OpenQuery(const QStringList& Sql, const QString& Discipline, const QString& Klasse,
                           const QStringList& Licences) {
    TQuery& q = EnsureQuery();
    q.Close();
    // The positions belong to the previous statement. Cleared, they make HasColumn answer false
    // until FindColumns has run on the new one.
    fColumn.clear();
    q.SetSQL(Sql);
    try {
        // Walks the parameters the statement really has, because FilterLine leaves out those of an
        // empty discipline or class. The licence parameters are asked for by name, since
        // RunIssfQuery writes exactly one for each licence in the list.
        for (TParam& p : q.Params()) {
            if (p.Name().compare(QLatin1String("Discipline"), Qt::CaseInsensitive) == 0) p.SetAsString(Discipline);
            else if (p.Name().compare(QLatin1String("Klasse"), Qt::CaseInsensitive) == 0) p.SetAsString(Klasse);
        }
        for (int i = 0; i < Licences.size(); ++i)
            q.ParamByName(QStringLiteral("Lic%1").arg(i + 1)).SetAsString(Licences[i]);
        q.Open();
        FindColumns();
    } catch (const std::exception&) {
        q.Close();
        ShowRunQueryError();
    }
}

void TZQTotalen::FindColumns() {
    // -1 marks a column this statement does not select, which is normal: no kind has them all.
    fColumn.assign(cColumnCount, -1);
    for (int c = 0; c < cColumnCount; ++c)
        if (const TField* f = fQuery->FindField(ColumnNames()[std::size_t(c)])) fColumn[std::size_t(c)] = f->Index();
}

bool TZQTotalen::HasColumn(int column) const {
    return column >= 0 && column < int(fColumn.size()) && fColumn[std::size_t(column)] >= 0;
}

// Needs an existing query, which is why the readers test fQuery before they ask for a column.
const TField& TZQTotalen::Column(int column) const {
    // a column the statement does not have is refused by name, as before
    if (!HasColumn(column)) return fQuery->FieldByName(ColumnNames()[std::size_t(column)]);
    return fQuery->Fields(fColumn[std::size_t(column)]);
}

QString TZQTotalen::ColumnText(int column) const {
    return Text(Column(column));
}

double TZQTotalen::ColumnNumber(int column, double ifNull) const {
    return Number(Column(column), ifNull);
}

// Returns the fields from the highest number to the lowest, so first = cSerie1 with count 6 gives
// Serie6 to Serie1. The pointers refer to fields of the open query and must be used before it is
// opened again.
std::vector<const TField*> TZQTotalen::ColumnsDown(int first, int count) const {
    std::vector<const TField*> fields;
    for (int c = first + count - 1; c >= first; --c) fields.push_back(&Column(c));
    return fields;
}

// Opens the list but does not prepare the walk: the caller goes to the first row with First, which
// also starts the ISSF place count. An empty discipline or class lists all of them.
void TZQTotalen::RunQuery(int Kind, const QString& Discipline, const QString& Klasse) {
    // Licences left from an earlier list would otherwise be excluded from this one's second
    // statement.
    fIssfList.clear();
    QString select;
    QString order;
    switch (Kind) {
    case 0:
        if (IncludingFinal()) {
            select = PersFinalSelect();
            order = kPersFinalOrder;
        } else {
            select = kPersSelect;
            order = kPersOrder;
        }
        // Allows ReadPersonal one second statement for this list.
        fIssfRerun = true;
        break;
    case 1:
        select = TeamSelect();
        order = kTeamOrder;
        break;
    case 2:
        select = FixedLanesSelect();
        order = FixedLanesOrder();
        break;
    case 3:
        select = kChampionshipSelect;
        order = kChampionshipOrder;
        break;
    case 4:
        select = kIntervalSelect;
        order = kIntervalOrder;
        break;
    default:
        // No such kind: nothing to list.
        if (fQuery) fQuery->Close();
        ShowRunQueryError();
        return;
    }
    OpenQuery({select, FilterLine(KindAlias(Kind), Discipline, Klasse), order}, Discipline, Klasse, {});
}

// Discipline and class are fixed conditions here, not optional ones: the remaining places belong
// to one ranking. The statement has no final columns, so these shooters are read as having no
// final.
void TZQTotalen::RunIssfQuery(const QString& Discipline, const QString& Klasse) {
    QString where = QStringLiteral("WHERE tp.Discipline = :Discipline AND tp.Klasse = :Klasse");
    // Numbered from 1 in list order, the way OpenQuery binds them: eight remembered licences give
    // :Lic1 to :Lic8.
    for (int i = 1; i <= fIssfList.size(); ++i) where += QStringLiteral(" AND (tp.LicNr <> :Lic%1)").arg(i);
    // Equal totals alphabetically by last name, whatever its case.
    const QString order = QStringLiteral("ORDER BY tp.Totaal DESC, n.AchterNaam COLLATE NOCASE ASC, tp.LicNr");
    OpenQuery({kPersSelect, where + QLatin1Char(' '), order}, Discipline, Klasse, fIssfList);
}

// ---------------------------------------------------------------- moving

void TZQTotalen::First() {
    // Only the place count restarts here. The remembered licences and the permission for the
    // second statement are reset by RunQuery, so a new pass under ISSF ranking begins there.
    if (IssfSort()) fIssfPlace = 1;
    if (QueryOpen()) fQuery->First();
}

void TZQTotalen::Next() {
    if (!QueryOpen()) return;
    if (IssfSort()) {
        // The licence must be taken before the query moves on. fIssfPlace is the place of the row
        // being left: leaving place 8 stores the eighth licence and makes the place 9, on which
        // the next ReadPersonal opens the second statement. Team rows have no LicNr column and add
        // nothing.
        if (fIssfPlace <= IssfFixedPlaces && !fQuery->Eof())
            if (HasColumn(cLicNr)) fIssfList << Column(cLicNr).AsString();
        fQuery->Next();
        ++fIssfPlace;
    } else {
        fQuery->Next();
    }
}

void TZQTotalen::Last() {
    if (QueryOpen()) fQuery->Last();
}

// A query that is not open counts as finished, so a loop over a failed list does not start.
bool TZQTotalen::Eof() const {
    return !QueryOpen() || fQuery->Eof();
}

int TZQTotalen::RecordCount() const {
    // Counts the rows of the statement now open; after the second ISSF statement that is without
    // the first eight places.
    return QueryOpen() ? fQuery->RecordCount() : 0;
}

// ---------------------------------------------------------------- reading

void TZQTotalen::ReadRow(int Kind) {
    // Kind must be the one given to RunQuery, because a column the open statement lacks raises an
    // error. Every such error ends in a message here, and the fields already read for the row keep
    // their new values.
    try {
        switch (Kind) {
        case 0: ReadPersonal(); break;
        case 1: ReadTeam(); break;
        case 2: ReadFixedLanes(); break;
        case 3: ReadChampionship(); break;
        case 4: ReadIntervalPrize(); break;
        default: throw ERangeError(QStringLiteral("Onbekende soort %1").arg(Kind));
        }
    } catch (const std::exception&) {
        ShowReadError();
    }
}

void TZQTotalen::ReadNames() {
    // Discipline and class also feed the second ISSF statement, which takes them from the last row
    // read.
    fDiscipline = ColumnText(cDiscipline);
    fKlasse = ColumnText(cKlasse);
    fLicNr = ColumnText(cLicNr);
    fVoorNaam = ColumnText(cVoorNaam);
    fAchterNaam = ColumnText(cAchterNaam);
    fAdres = ColumnText(cAdres);
    fPostCode = ColumnText(cPostCode);
    fPlaats = ColumnText(cPlaats);
}

void TZQTotalen::ReadClub() {
    fVerCode = ColumnText(cVerCode);
    fVerNaam = ColumnText(cVerNaam);
    fVerPlaats = ColumnText(cVerPlaats);
}

// Takes the list from its end, so the last element becomes series 1. Dropped values leave no gap:
// fields 1, 2 and 3 holding 95, 0 and 97 arrive as 97, 95 and are shown as series 1 = 95 and
// series 2 = 97. When there are more than MaxSerie values, those at the front of the list are left
// out.
void TZQTotalen::SetSeries(const std::vector<double>& list) {
    ClearSeries();
    const int count = std::min(int(list.size()), MaxSerie);
    fHasDecimals = false;
    // One fraction among the values shown gives all of them a decimal, so 98 beside 101.5 becomes
    // 98.0. The loop therefore has to finish before the first text is made.
    for (int i = 0; i < count; ++i)
        if (HasFraction(list[list.size() - 1 - std::size_t(i)])) fHasDecimals = true;
    fSerieCount = count;
    for (int b = 1; b <= count; ++b) {
        const double v = list[list.size() - std::size_t(b)];
        // without decimals every value shown is whole: its digits are its text
        fSerie[std::size_t(b - 1)] = fHasDecimals           ? rtl::Format(QStringLiteral("%1.1f"), v)
                                     : std::fabs(v) < 1e15 ? rtl::FloatToStr(v)
                                                           : rtl::Format(QStringLiteral("%1.0f"), v);
    }
}

void TZQTotalen::ReadPersonal() {
    ClearFinal();
    fTotaal.clear();
    fTotaal2.clear();

    // Places 9 and lower under ISSF ranking: read again by total and name,
    // leaving out the first eight, in the discipline and class of the 8th.
    if (IssfSort() && fIssfPlace > IssfFixedPlaces && fIssfRerun) {
        // Switched off before the statement runs, so that later rows, or a failure, do not start
        // it again.
        fIssfRerun = false;
        // fDiscipline and fKlasse still hold the row read before this one, as nothing above has
        // cleared them. This relies on the caller having read the eighth place and not merely
        // stepped over it.
        RunIssfQuery(fDiscipline, fKlasse);
        if (!QueryOpen()) return; // the failure was shown
        // Moves the query itself and not through the First method, which would set the place back
        // to 1 and start collecting licences again.
        fQuery->First();
    }
    if (!fQuery) throw EDatabaseError(QStringLiteral("Er is geen query."));

    // The option alone is not enough: the second ISSF statement has no FinTot column even when the
    // final is included.
    const bool withFinal = IncludingFinal() && HasColumn(cFinTot);
    if (withFinal) {
        fHasFinal = !Column(cFinTot).IsNull();
        if (fHasFinal) {
            double sum = 0;
            for (int n = 1; n <= MaxFinalShot; ++n) {
                // A missing shot reads as -10 and is skipped like an empty one, so its text stays
                // blank. A shot of 0 is shown but adds nothing.
                const double shot = ColumnNumber(cShot1 + n - 1, -10);
                if (shot >= 0) {
                    fFinalShot[std::size_t(n - 1)] = rtl::Format(QStringLiteral("%3.1f"), shot / 10);
                    sum += shot;
                }
            }
            sum /= 10;
            fFinalSum = rtl::Format(QStringLiteral("%3.1f"), sum);
            fTotaal = ColumnText(cTotaal);
            // With a final that scored nothing the second total repeats the first. Otherwise it is
            // the sum from the statement, such as 570 and a final of 98.5 giving 668.5.
            fTotaal2 = sum > 0 ? rtl::Format(QStringLiteral("%3.1f"), Column(cFinTot).AsFloat()) : fTotaal;
        }
    }
    ReadNames();
    ReadClub();
    fKorpsNr.clear();
    // A shooter without a final gets only this total; fTotaal2 stays empty as cleared at the
    // start.
    if (!fHasFinal) fTotaal = ColumnText(cTotaal);

    // A series of 0 is not shown for a single shooter, whereas ReadTeam does show it.
    SetSeries(SeriesList(ColumnsDown(cSerie1, 6), false));
    ClearMembers();
}

void TZQTotalen::ReadTeam() {
    if (!fQuery) throw EDatabaseError(QStringLiteral("Er is geen query."));
    // A team has no licence, personal name, address or final; without this the values of a row
    // read earlier would stay visible.
    fLicNr.clear();
    fVoorNaam.clear();
    fAchterNaam.clear();
    ClearAddress();
    fTotaal2.clear();
    ClearFinal();
    fDiscipline = ColumnText(cDiscipline);
    fKlasse = ColumnText(cKlasse);
    fKorpsNr = ColumnText(cKorpsNr);
    ReadClub();
    fTotaal = ColumnText(cTotaal);

    // True keeps a plain series of 0 visible, so a team's scoreless series does not move the later
    // ones forward.
    SetSeries(SeriesList(ColumnsDown(cTot1, 6), true));

    ClearMembers();
    for (int m = 1; m <= 3; ++m) {
        fMemberName[std::size_t(m - 1)] = ColumnText(cNaam1 + m - 1);
        fMemberTotal[std::size_t(m - 1)] = ColumnText(cTotaalS1 + m - 1);
    }
}

void TZQTotalen::ReadFixedLanes() {
    if (!fQuery) throw EDatabaseError(QStringLiteral("Er is geen query."));
    ClearSeries();
    fTotaal2.clear();
    ClearFinal();
    ReadNames();
    ReadClub();
    fKorpsNr.clear();
    // The best card is the total; the next six are shown as series.
    fTotaal = ColumnText(cSerie1);
    int count = 0;
    for (int k = 1; k <= 6; ++k) {
        // Shifted by one: k = 1 reads Serie2, because Serie1 is already the total, and k = 6 reads
        // Serie7.
        const TField& field = Column(cSerie1 + k);
        if (Number(field, -10) >= 0) {
            fSerie[std::size_t(k - 1)] = Text(field);
            // The count is the number of the last filled place, not how many are filled, so an
            // empty place before it is still counted. With only Serie2 and Serie3 present it
            // becomes 2.
            count = k;
        }
    }
    fSerieCount = count;
    ClearMembers();
}

void TZQTotalen::ReadChampionship() {
    if (!fQuery) throw EDatabaseError(QStringLiteral("Er is geen query."));
    // ClearSeries does not reset the count, so it is set to 0 here for a kind that has no series.
    fSerieCount = 0;
    ClearFinal();
    ReadNames();
    ReadClub();
    fTotaal = ColumnText(cTotaal);
    fTotaal2 = ColumnText(cTotaal2);
    fKorpsNr.clear();
    ClearSeries();
    ClearMembers();
}

void TZQTotalen::ReadIntervalPrize() {
    if (!fQuery) throw EDatabaseError(QStringLiteral("Er is geen query."));
    fTotaal2.clear();
    ClearFinal();
    ReadNames();
    ReadClub();
    fKorpsNr.clear();
    fTotaal = ColumnText(cTotaal);
    ClearSeries();
    // the count is this row's own: what a printout shows never depends on
    // the row read before it
    int count = 0;
    // Each value keeps the place of its own column, unlike in SetSeries, where dropped values
    // close up. A series of 0 is shown; NULL reads as -1 and stays blank.
    for (int n = 6; n >= 1; --n) {
        const double v = ColumnNumber(cSerie1 + n - 1, -1);
        if (v >= 0) {
            fSerie[std::size_t(n - 1)] = rtl::Format(QStringLiteral("%1.0f"), v);
            ++count;
        }
    }
    fSerieCount = count;
    ClearMembers();
}

// ---------------------------------------------------------------- texts

QString TZQTotalen::Serie(int Index) const {
    return Checked(fSerie.data(), MaxSerie, Index);
}

void TZQTotalen::SetSerie(int Index, const QString& Value) {
    // Called only for its range check; the text it returns is not used.
    Checked(fSerie.data(), MaxSerie, Index);
    fSerie[std::size_t(Index - 1)] = Value;
}

QString TZQTotalen::MemberName(int Index) const {
    return Checked(fMemberName.data(), MaxMember, Index);
}

QString TZQTotalen::MemberTotal(int Index) const {
    return Checked(fMemberTotal.data(), MaxMember, Index);
}

QString TZQTotalen::FinalShot(int Index) const {
    return Checked(fFinalShot.data(), MaxFinalShot, Index);
}

// The comma is always there, even when one of the two names is empty.
QString TZQTotalen::Naam() const {
    return fAchterNaam + QStringLiteral(", ") + fVoorNaam;
}

// Only the code is trimmed. The separators are always added, so a shooter without a known club
// gives no empty text but just the blanks and the dash.
QString TZQTotalen::Vereniging() const {
    return fVerCode.trimmed() + QLatin1Char(' ') + fVerNaam + QStringLiteral(" - ") + fVerPlaats;
}
