/*
 * Keeps one picture per shooter and discipline, reads the recorded shots of a final, and looks up
 * candidates and clubs. Pictures go through a table cursor: the licence and discipline find the
 * record, and a pair of functions converts between the picture and its blob. Shots come from a
 * query into arrays, where fixed values stand for whatever the database does not hold. Where the
 * caller passes no database or data set, the one of the shared dmBasis is used, and without that
 * the calls end with an empty result.
 */
#include "core/finals/unit_FinaleData.h"

#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbDatabase.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"

using store::TIndexSwitch;
using store::TTableOpener;

namespace {
const QString kNone = QStringLiteral("NONE");

// Trims first, so a licence of blanks gives the empty key that Load and Store refuse. Both use
// this form, so a picture is found under the key it was stored with.
QString LicenceKey(const QString& license) {
    const QString t = license.trimmed();
    return t.isEmpty() ? QString() : TBaseSchutter::KeyForm(t);
}

// Can still be nullptr when dmBasis does not exist, so callers test the result.
TDatabase* DatabaseOr(TDatabase* db) { return db ? db : (dmBasis ? dmBasis->Database1 : nullptr); }
} // namespace

// ================================================================ pictures

QString PictureKindOf(const QByteArray& b) {
    // The kind is judged by the leading bytes alone, not by a file name; content that matches none
    // of the tests gives NONE.
    if (b.startsWith("BM")) return QStringLiteral("BMP");
    if (b.startsWith("\xFF\xD8")) return QStringLiteral("JPG");
    if (b.startsWith("GIF8")) return QStringLiteral("GIF");
    // The length is given because the pattern holds zero bytes: without it the array would end at
    // the first zero, and every content starts with an empty array.
    if (b.size() >= 4 && b.startsWith(QByteArray("\x00\x00\x01\x00", 4))) return QStringLiteral("ICO");
    // The first four bytes alone say little, so the mark at offset 40 must match too; it ends at
    // byte 44, hence the size test.
    if (b.size() >= 44 && b.mid(0, 4) == QByteArray("\x01\x00\x00\x00", 4) && b.mid(40, 4) == " EMF")
        return QStringLiteral("EMF");
    return kNone;
}

QString StorablePictureFilter() {
    return QStringLiteral("Afbeeldingen (*.bmp *.jpg *.jpeg *.gif *.ico *.emf);;Alle bestanden (*)");
}

// Layout: the byte 6, one byte with the length of the kind, the kind in Latin-1, then the picture
// bytes. A BMP starts with 6, 3, "BMP"; no picture is 6, 4, "NONE" and nothing more. The kind must
// fit the single length byte.
QByteArray PictureBlob(const TFinalPicture& picture) {
    const QString kind = picture.IsEmpty() ? kNone : picture.Kind;
    QByteArray blob;
    blob.append(char(6));
    blob.append(char(kind.size()));
    blob.append(kind.toLatin1());
    if (kind != kNone) blob.append(picture.Bytes);
    return blob;
}

// The reverse of PictureBlob. A blob that is too short or starts with another byte gives an empty
// picture, not an error.
TFinalPicture PictureFromBlob(const QByteArray& blob) {
    TFinalPicture p;
    if (blob.size() < 2 || blob.at(0) != char(6)) return p;
    // Read as unsigned, since a plain char above 127 may be negative. With a length of 3 the blob
    // needs at least 5 bytes.
    const int n = quint8(blob.at(1));
    if (blob.size() < 2 + n) return p;
    const QString kind = QString::fromLatin1(blob.mid(2, n));
    if (kind == kNone) return p;
    p.Kind = kind;
    p.Bytes = blob.mid(2 + n);
    return p;
}

// ================================================================ TFinalShooterData

TFinalShooterData::TFinalShooterData(TDataSet* DataSource)
    : fDataSource(DataSource ? DataSource : (dmBasis ? dmBasis->tblFinalShootersData : nullptr)) {}

// Gives nullptr also for a data set that is not a TTable, such as a query; the methods below test
// for that.
TTable* TFinalShooterData::Table() const { return qobject_cast<TTable*>(fDataSource); }

void TFinalShooterData::CreateTable(bool Force) {
    TTable* t = Table();
    if (!t) return;
    t->SetTableName(QStringLiteral("FinalShooterData"));
    // Without Force an existing table keeps its structure and its pictures.
    if (!Force && t->Exists()) return;
    t->Close();
    TFieldDefs& f = t->FieldDefs();
    f.Clear();
    f.Add(QStringLiteral("License"), TFieldType::ftString, 8, true);
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    f.Add(QStringLiteral("Picture"), TFieldType::ftBlob);
    TIndexDefs& ix = t->IndexDefs();
    ix.Clear();
    // The key allows one record per licence and discipline. FindKey in Load and Store passes its
    // values in this same field order.
    ix.Add(QString(), QStringLiteral("License;Discipline"), ixPrimary | ixUnique);
    t->CreateTable();
}

void TFinalShooterData::Clear() {
    fLicense.clear();
    fDiscipline.clear();
    fPicture = TFinalPicture();
}

// Each return of false clears the object first, so the picture of the shooter loaded before cannot
// be taken for this one.
bool TFinalShooterData::Load(const QString& License, const QString& Discipline) {
    TTable* t = Table();
    const QString lic = LicenceKey(License);
    const QString disc = Discipline.trimmed();
    if (!t || lic.isEmpty() || disc.isEmpty()) {
        Clear();
        return false;
    }
    TTableOpener open(*t);
    TIndexSwitch index(*t, QString());
    if (t->IsEmpty() || !t->FindKey({lic, disc})) {
        Clear();
        return false;
    }
    fLicense = t->FieldByName(QStringLiteral("License")).AsString();
    fDiscipline = t->FieldByName(QStringLiteral("Discipline")).AsString();
    fPicture = PictureFromBlob(t->FieldByName(QStringLiteral("Picture")).AsBytes());
    return true;
}

// Stores the picture the object holds at this moment, so it must be set before the call. An empty
// picture is stored too, as a NONE blob.
bool TFinalShooterData::Store(const QString& License, const QString& Discipline) {
    TTable* t = Table();
    const QString lic = LicenceKey(License);
    const QString disc = Discipline.trimmed();
    // an empty lane has no key to store a picture under
    if (!t || lic.isEmpty() || disc.isEmpty()) return false;
    TTableOpener open(*t);
    TIndexSwitch index(*t, QString());
    // An existing record is edited, so storing again replaces the picture and does not collide
    // with the unique key.
    if (!t->IsEmpty() && t->FindKey({lic, disc})) {
        t->Edit();
    } else {
        t->Insert();
        t->FieldByName(QStringLiteral("License")).SetAsString(lic);
        t->FieldByName(QStringLiteral("Discipline")).SetAsString(disc);
    }
    t->FieldByName(QStringLiteral("Picture")).SetAsBytes(PictureBlob(fPicture));
    t->Post();
    // The object takes over the new key only after Post has succeeded.
    fLicense = lic;
    fDiscipline = disc;
    return true;
}

// ================================================================ TFinalData

void TFinalData::Clear() {
    fLicense.clear();
    fDiscipline.clear();
    fSerieNr = 0;
    // -1 and 32700 mark a shot without a value; Load falls back to the same numbers, so keep them
    // equal in both places.
    fS.fill(-1);
    fX.fill(32700);
    fY.fill(32700);
}

// Shots are numbered from 1 and the arrays from 0: S(1) reads fS[0]. The check comes before the
// subtraction, as 0 would turn into a huge size_t.
int TFinalData::S(int i) const {
    store::CheckIndex("S", i, 1, ShotCount);
    return fS[size_t(i - 1)];
}
int TFinalData::X(int i) const {
    store::CheckIndex("X", i, 1, ShotCount);
    return fX[size_t(i - 1)];
}
int TFinalData::Y(int i) const {
    store::CheckIndex("Y", i, 1, ShotCount);
    return fY[size_t(i - 1)];
}
void TFinalData::SetShot(int i, int s, int x, int y) {
    store::CheckIndex("S", i, 1, ShotCount);
    fS[size_t(i - 1)] = s;
    fX[size_t(i - 1)] = x;
    fY[size_t(i - 1)] = y;
}

bool FinalDataTableExists(TDatabase* db) {
    db = DatabaseOr(db);
    if (!db) return false;
    TTable t;
    t.SetDatabase(db);
    t.SetTableName(QStringLiteral("FinalData"));
    return t.Exists();
}

// Clears first, so a missing database, table or record leaves the empty state. The table is looked
// for beforehand, as the SELECT would fail without it.
void TFinalData::Load(const QString& License, const QString& Discipline, TDatabase* db) {
    Clear();
    db = DatabaseOr(db);
    if (!db || !FinalDataTableExists(db)) return;
    TQuery q;
    q.SetDatabase(db);
    q.SetSQL(QStringLiteral("SELECT * FROM FinalData WHERE License = :License AND Discipline = :Discipline"));
    q.ParamByName(QStringLiteral("License")).SetAsString(LicenceKey(License));
    q.ParamByName(QStringLiteral("Discipline")).SetAsString(Discipline.trimmed());
    q.Open();
    if (!q.IsEmpty()) {
        fLicense = q.FieldByName(QStringLiteral("License")).AsString();
        fDiscipline = q.FieldByName(QStringLiteral("Discipline")).AsString();
        fSerieNr = q.FieldByName(QStringLiteral("SerieNr")).AsInteger();
        // A column that is absent and one that is null both give the fallback, so a table with
        // fewer shot columns can still be read.
        auto read = [&q](const QString& name, int fallback) {
            TField* f = q.FindField(name);
            return f && !f->IsNull() ? f->AsInteger() : fallback;
        };
        for (int i = 1; i <= ShotCount; ++i)
            SetShot(i, read(QStringLiteral("S%1").arg(i), -1), read(QStringLiteral("X%1").arg(i), 32700),
                    read(QStringLiteral("Y%1").arg(i), 32700));
    }
    q.Close();
}

// ================================================================ lookups

void SelectCandidates(TQuery& query, const QString& Discipline, const QString& Klasse) {
    query.Close();
    // The inner join leaves out totals whose licence has no record in SNaw. Naam is surname, comma
    // and first part, cut at 36 characters.
    QStringList sql{QStringLiteral(
        "select   tp.LicNr As Licentie,   tp.Discipline,   tp.Klasse,   tp.Totaal,   "
        "substr(sn.AchterNaam || ', ' || sn.Naam, 1, 36) As Naam,   sn.VerNaam,   sn.VerCode,   sn.Plaats,   "
        "tp.Serie6, tp.Serie5, tp.Serie4, tp.Serie3, tp.Serie2, tp.Serie1 from   TotPers tp   "
        "JOIN SNaw sn ON (tp.LicNr = sn.LicNr) ")};
    // the codes are bound, never pasted: a quote in a code is only a character
    QStringList conditions;
    // An empty argument drops its condition: with only a Discipline every Klasse is listed, and
    // with neither there is no WHERE at all.
    if (!Discipline.isEmpty()) conditions << QStringLiteral("  ( tp.Discipline = :Discipline )");
    if (!Klasse.isEmpty()) conditions << QStringLiteral("  ( tp.Klasse = :Klasse )");
    if (!conditions.isEmpty()) sql << QStringLiteral("WHERE ");
    // Equal totals are decided by Serie6, then Serie5, and so on down to Serie1.
    sql << conditions.join(QStringLiteral(" and ")) +
               QStringLiteral(" ORDER BY tp.Totaal DESC, tp.Serie6 DESC, tp.Serie5 DESC, tp.Serie4 DESC,") +
               QStringLiteral(" tp.Serie3 DESC, tp.Serie2 DESC, tp.Serie1 DESC");
    query.SetSQL(sql);
    // A parameter is set only when its condition is in the SQL, so these tests must match those
    // above.
    if (!Discipline.isEmpty()) query.ParamByName(QStringLiteral("Discipline")).SetAsString(Discipline);
    if (!Klasse.isEmpty()) query.ParamByName(QStringLiteral("Klasse")).SetAsString(Klasse);
    query.Open();
}

void SelectCandidates(const QString& Discipline, const QString& Klasse) {
    if (dmBasis) SelectCandidates(*dmBasis->qFinalShooters, Discipline, Klasse);
}

bool FindShooterClub(const QString& License, QString& ClubCode, QString& ClubPlace, QString& ClubName) {
    ClubCode.clear();
    ClubPlace.clear();
    ClubName.clear();
    if (!dmBasis) return false;
    // This query is shared: the call closes whatever result it held, so no caller may keep reading
    // from it across this call.
    TQuery* q = dmBasis->qGetTemporary;
    q->Close();
    // The outer join still finds a shooter whose club code has no record in VER2; then only the
    // code is known. The result therefore tells that the shooter exists, not that the club does.
    q->SetSQL(QStringList{QStringLiteral("SELECT  sn.LicNr As License,  sn.VerCode As ClubCode,  v.VerNaam As ClubName,  "
                                         "v.VerPlaats As ClubPlace FROM  SNaw sn  LEFT OUTER JOIN VER2 v ON "
                                         "(sn.VerCode = v.VerCode) WHERE  sn.LicNr = :License ")});
    q->ParamByName(QStringLiteral("License")).SetAsString(License);
    q->Open();
    const bool found = !q->IsEmpty();
    if (found) {
        ClubCode = q->FieldByName(QStringLiteral("ClubCode")).AsString();
        ClubName = q->FieldByName(QStringLiteral("ClubName")).AsString();
        ClubPlace = q->FieldByName(QStringLiteral("ClubPlace")).AsString();
    }
    q->Close();
    return found;
}
