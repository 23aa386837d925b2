/*
 * Copies one series between a database row and the arrays of the record, with the key put into the
 * same form for reading, writing and marking. Load starts from the cleared state and fills it from
 * the row, turning NULL into the cleared value. Save sends the fields as named parameters, first
 * as an update and then, if no row had the key, as an insert. MarkPrinted works on the key held in
 * the record, so a Load normally comes before it; it reads the row into a second record and
 * updates only when the two agree.
 */
#include "exchange/unit_SerieData.h"

#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"

#include <QStringList>
#include <QVariantMap>

namespace {

// Each statement that uses this condition must bind both lic and disc. These names differ from the
// column names, so the key can share one value map with the columns in Save.
const QString kKeyCondition = QStringLiteral("\"License\" = :lic AND \"Discipline\" = :disc");

// Column("X", 7) gives "X7", which serves as column name and as parameter name.
QString Column(const char* prefix, int n) { return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n); }

// The shot columns with their values, as named parameters.
void AddShots(QVariantMap& values, QStringList& columns, const std::array<int, TSerieData::ShotCount>& shots,
              const char* prefix) {
    // Column numbers run from 1 and array places from 0: S1 takes shots[0], S60 takes shots[59].
    for (int n = 1; n <= TSerieData::ShotCount; ++n) {
        const QString c = Column(prefix, n);
        columns << c;
        values.insert(c, shots[size_t(n - 1)]);
    }
}

// A value the bridge left empty (NULL) reads as the cleared value.
int IntOr(TField& field, int cleared) { return field.IsNull() ? cleared : field.AsInteger(); }

} // namespace

TSerieData::TSerieData(TDatabase* database) : fDatabase(database) { Clear(); }

// Looked up at each call, so a record without a database of its own follows the one the data
// module holds at that moment.
TDatabase& TSerieData::Database() const { return fDatabase ? *fDatabase : *dmBasis->Database1; }

QString TSerieData::KeyLicense(const QString& licence) {
    // Padding never shortens: "123" gets five blanks in front, while a text of nine characters
    // stays nine long.
    return licence.trimmed().rightJustified(8, QLatin1Char(' '));
}

void TSerieData::Clear() {
    fLicense.clear();
    fDiscipline.clear();
    fComplete = false;
    fPrinted = false;
    fSerieNr = 0;
    fS.fill(NoShot);
    fX.fill(NoOffset);
    fY.fill(NoOffset);
}

bool TSerieData::Load(const QString& licence, const QString& discipline) {
    // Cleared before the query, so a missing row cannot leave the shots of an earlier load behind.
    Clear();
    TQuery q;
    q.SetDatabase(&Database());
    q.SetSQL(QStringLiteral("SELECT * FROM \"SerieData\" WHERE ") + kKeyCondition);
    q.ParamByName(QStringLiteral("lic")).SetAsString(KeyLicense(licence));
    q.ParamByName(QStringLiteral("disc")).SetAsString(discipline.trimmed());
    q.Open();
    const bool found = !q.Eof();
    if (found) {
        fLicense = q.FieldByName(QStringLiteral("License")).AsString();
        fDiscipline = q.FieldByName(QStringLiteral("Discipline")).AsString();
        fComplete = IntOr(q.FieldByName(QStringLiteral("Complete")), 0) != 0;
        fPrinted = IntOr(q.FieldByName(QStringLiteral("Printed")), 0) != 0;
        fSerieNr = IntOr(q.FieldByName(QStringLiteral("SerieNr")), 0);
        for (int n = 1; n <= ShotCount; ++n) {
            fS[size_t(n - 1)] = IntOr(q.FieldByName(Column("S", n)), NoShot);
            fX[size_t(n - 1)] = IntOr(q.FieldByName(Column("X", n)), NoOffset);
            fY[size_t(n - 1)] = IntOr(q.FieldByName(Column("Y", n)), NoOffset);
        }
    }
    q.Close();
    return found;
}

void TSerieData::Save(const QString& licence, const QString& discipline) {
    QVariantMap values{{QStringLiteral("lic"), KeyLicense(licence)},
                       {QStringLiteral("disc"), discipline.trimmed()},
                       {QStringLiteral("Complete"), fComplete ? 1 : 0},
                       {QStringLiteral("Printed"), fPrinted ? 1 : 0},
                       {QStringLiteral("SerieNr"), fSerieNr}};
    // The key columns stay out of this list: the update names them in its condition and the insert
    // writes them out itself.
    QStringList columns{QStringLiteral("Complete"), QStringLiteral("Printed"), QStringLiteral("SerieNr")};
    AddShots(values, columns, fS, "S");
    AddShots(values, columns, fX, "X");
    AddShots(values, columns, fY, "Y");
    QStringList sets, quoted, marks;
    for (const QString& c : columns) {
        // Column S1 becomes "S1" = :S1 here, and "S1" and :S1 in the two lists for the insert,
        // which must keep the same order.
        sets << QStringLiteral("\"%1\" = :%1").arg(c);
        quoted << QStringLiteral("\"%1\"").arg(c);
        marks << QStringLiteral(":") + c;
    }
    // the row of the key is edited, or made with its key
    TDatabase& db = Database();
    TTransaction transaction(db);
    const int changed = db.ExecSQL(QStringLiteral("UPDATE \"SerieData\" SET ") + sets.join(QStringLiteral(", ")) +
                                       QStringLiteral(" WHERE ") + kKeyCondition,
                                   values);
    if (changed == 0)
        db.ExecSQL(QStringLiteral("INSERT INTO \"SerieData\" (\"License\", \"Discipline\", ") +
                       quoted.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (:lic, :disc, ") +
                       marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   values);
    transaction.Commit();
}

bool TSerieData::MarkPrinted() {
    // The row is read again and compared inside one write transaction, with
    // the same reading of empty values as Load, so a bridge that rewrote the
    // row between Load and now keeps its new series unprinted.
    TDatabase& db = Database();
    TTransaction transaction(db);
    // Bound to the same database, so this second read takes part in the transaction opened above.
    TSerieData stored(&db);
    if (!stored.Load(fLicense, fDiscipline) || stored.fSerieNr != fSerieNr || stored.fS != fS ||
        stored.fX != fX || stored.fY != fY || stored.fComplete != fComplete)
        return false;
    db.ExecSQL(QStringLiteral("UPDATE \"SerieData\" SET \"Printed\" = 1 WHERE ") + kKeyCondition,
               {{QStringLiteral("lic"), KeyLicense(fLicense)}, {QStringLiteral("disc"), fDiscipline.trimmed()}});
    transaction.Commit();
    // Set only after the commit, so an update that fails leaves this record unprinted too.
    fPrinted = true;
    return true;
}
