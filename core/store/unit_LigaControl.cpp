/*
 * Keeps key/value settings and the lanes of a final in database tables, with one object holding
 * one row at a time. Each object works on the dataset it is given or on one from the data module,
 * and acts only when that is a table. Both key/value classes share one routine that creates the
 * layout and one that writes a row. A read or write opens the table, picks the index, searches the
 * key and moves values between fields and members. League settings can also be answered from rows
 * read ahead, which a write drops.
 */
#include "core/store/unit_LigaControl.h"

#include "platform/rtl/NumberText.h"
#include "core/store/unit_BaseSchutter.h"
#include "core/store/unit_StoreSupport.h"
#include "core/store/unitdm_basis.h"
#include "platform/db/DbQuery.h"

using store::TIndexSwitch;
using store::TTableOpener;

namespace {

const QString kSection = QStringLiteral("Section");
const QString kKey = QStringLiteral("Key");
const QString kValue = QStringLiteral("Value");

// The given dataset wins. Otherwise the member pointer picks the table from dmBasis, and without a
// data module the result is null, which the methods later treat as no table.
TDataSet* Bound(TDataSet* given, TTable* TdmBasis::*component) {
    if (given) return given;
    return dmBasis ? dmBasis->*component : nullptr;
}

// Writes `value` under (section, key) of a key-value table: the row is
// changed when it is there, else made.
void StoreKeyValue(TTable& t, const QString& Section, const QString& Key, const QString& value) {
    // The opener comes first and so is destroyed last: the index is put back while the table is
    // still open.
    TTableOpener open(t);
    // FindKey compares its values with the fields of the active index, so the index on Section;Key
    // has to be chosen before the search.
    TIndexSwitch index(t, QString());
    const QString section = Section.trimmed();
    const QString key = Key.trimmed();
    if (!t.IsEmpty() && t.FindKey({section, key})) {
        t.Edit();
    } else {
        t.Insert();
        t.FieldByName(kSection).SetAsString(section);
        t.FieldByName(kKey).SetAsString(key);
    }
    t.FieldByName(kValue).SetAsString(value);
    t.Post();
}

} // namespace

void CreateKeyValueTable(TTable& table, const QString& name, bool Force) {
    table.SetTableName(name);
    // The name is set before this test because Exists asks about the table of that name. It
    // therefore stays changed even when nothing is created.
    if (!Force && table.Exists()) return;
    table.Close();
    TFieldDefs& f = table.FieldDefs();
    f.Clear();
    f.Add(kSection, TFieldType::ftString, 30, true);
    f.Add(kKey, TFieldType::ftString, 30, true);
    f.Add(kValue, TFieldType::ftString, 100);
    TIndexDefs& ix = table.IndexDefs();
    ix.Clear();
    ix.Add(QString(), QStringLiteral("Section;Key"), ixPrimary | ixUnique);
    table.CreateTable();
}

// ================================================================ TLigaControl

TLigaControl::TLigaControl(TDataSet* DataSource) : fDataSource(Bound(DataSource, &TdmBasis::tblLigaControl)) {}

TLigaControl::~TLigaControl() = default;

// Null when no dataset was bound, when the dataset has been destroyed (QPointer resets itself) or
// when it is of another kind than TTable. That can change during the object's life, so callers
// test it on each use.
TTable* TLigaControl::Table() const { return qobject_cast<TTable*>(fDataSource.data()); }

void TLigaControl::CreateTable(bool Force) {
    if (TTable* t = Table()) CreateKeyValueTable(*t, QStringLiteral("LigaControl"), Force);
}

void TLigaControl::OpenTable() {
    if (TTable* t = Table()) t->Open();
}

void TLigaControl::CloseTable() {
    if (TTable* t = Table()) t->Close();
}

// The line break keeps the two parts apart: section "ab" with key "c" gives another text than "a"
// with "bc". The length 30 has to follow the field sizes in CreateKeyValueTable.
QString TLigaControl::RowKey(const QString& Section, const QString& Key) {
    // as the key field stores it, and its look-up compares it
    return DbValues::StoredText(Section.trimmed(), 30) + QLatin1Char('\n') + DbValues::StoredText(Key.trimmed(), 30);
}

// The destructor empties the control's fRows, so the control must outlive this object. Without a
// table fRows stays null and Locate takes its usual path. A second reader on the same control
// replaces the first one's rows and drops them at its own end.
TLigaControl::TRowsRead::TRowsRead(TLigaControl& control) : fControl(control) {
    fControl.fRows.reset();
    TTable* t = control.Table();
    if (!t) return;
    TQuery query;
    query.SetDatabase(&store::DatabaseOf(*t));
    query.SetSQL(QStringLiteral("SELECT %1, %2, %3 FROM %4")
                     .arg(DbValues::QuoteIdent(kSection), DbValues::QuoteIdent(kKey), DbValues::QuoteIdent(kValue),
                          DbValues::QuoteIdent(t->TableName())));
    query.Open();
    // The rows are gathered in a local map and handed over only when the loop is done, so an
    // exception on the way leaves fRows null instead of half filled.
    auto rows = std::make_unique<QHash<QString, std::array<QString, 3>>>();
    for (; !query.Eof(); query.Next()) {
        const std::array<QString, 3> row{query.Fields(0).AsString(), query.Fields(1).AsString(), query.Fields(2).AsString()};
        rows->insert(row[0] + QLatin1Char('\n') + row[1], row);
    }
    fControl.fRows = std::move(rows);
}

bool TLigaControl::Locate(const QString& Section, const QString& Key) {
    // An empty map still answers: the row then counts as not found and the table is not asked.
    if (fRows) {
        const auto it = fRows->constFind(RowKey(Section, Key));
        if (it == fRows->constEnd()) {
            Clear();
            return false;
        }
        fSection = (*it)[0];
        fKey = (*it)[1];
        fValue = (*it)[2];
        return true;
    }
    TTable* t = Table();
    // Unlike a failed search, this leaves Section, Key and Value as they were.
    if (!t) return false;
    TTableOpener open(*t);
    TIndexSwitch index(*t, QString());
    if (!t->IsEmpty() && t->FindKey({Section.trimmed(), Key.trimmed()})) {
        fSection = t->FieldByName(kSection).AsString();
        fKey = t->FieldByName(kKey).AsString();
        fValue = t->FieldByName(kValue).AsString();
        return true;
    }
    Clear();
    return false;
}

void TLigaControl::Clear() {
    fValue.clear();
    fSection.clear();
    fKey.clear();
}

void TLigaControl::SetAsInteger(int Value) { fValue = QString::number(Value); }

int TLigaControl::GetAsInteger() const { return rtl::StrToInt(fValue); }

// Default stands in only for a missing row; a row that holds an empty text returns that empty
// text.
QString TLigaControl::ReadString(const QString& Section, const QString& Key, const QString& Default) {
    return Locate(Section, Key) ? fValue : Default;
}

// A row whose text is no number raises the conversion error instead of giving Default.
int TLigaControl::ReadInteger(const QString& Section, const QString& Key, int Default) {
    return Locate(Section, Key) ? GetAsInteger() : Default;
}

void TLigaControl::Store(const QString& Section, const QString& Key) {
    // Rows read ahead would be out of date after this write, so they are dropped and the next
    // Locate searches the table.
    fRows.reset();
    if (TTable* t = Table()) StoreKeyValue(*t, Section, Key, fValue);
}

void TLigaControl::WriteString(const QString& Section, const QString& Key, const QString& Value) {
    SetAsString(Value);
    Store(Section, Key);
}

void TLigaControl::WriteInteger(const QString& Section, const QString& Key, int Value) {
    SetAsInteger(Value);
    Store(Section, Key);
}

// ================================================================ TFinalControl

TFinalControl::TFinalControl(TDataSet* DataSource)
    : fDataSource(Bound(DataSource, &TdmBasis::tblFinalControl)) {}

TFinalControl::~TFinalControl() = default;

void TFinalControl::CreateTable(bool Force) {
    if (auto* t = qobject_cast<TTable*>(fDataSource.data())) CreateKeyValueTable(*t, QStringLiteral("FinalControl"), Force);
}

void TFinalControl::Open() {
    if (auto* t = qobject_cast<TTable*>(fDataSource.data())) t->Open();
}

void TFinalControl::Close() {
    if (auto* t = qobject_cast<TTable*>(fDataSource.data())) t->Close();
}

// fValue is not cleared, so one pending value can be written under several keys.
void TFinalControl::Write(const QString& Section, const QString& Key) {
    if (auto* t = qobject_cast<TTable*>(fDataSource.data())) StoreKeyValue(*t, Section, Key, fValue);
}

void TFinalControl::WriteBool(const QString& Section, const QString& Key, bool Value) {
    SetValue(Value);
    Write(Section, Key);
}

void TFinalControl::WriteInt(const QString& Section, const QString& Key, int Value) {
    SetValue(Value);
    Write(Section, Key);
}

void TFinalControl::WriteString(const QString& Section, const QString& Key, const QString& Value) {
    SetValue(Value);
    Write(Section, Key);
}

// ================================================================ TZQFinale

TZQFinale::TZQFinale(TDataSet* DataSource) : fDataSource(Bound(DataSource, &TdmBasis::tblFinale)) {}

TZQFinale::~TZQFinale() = default;

void TZQFinale::CreateTable(bool Force) {
    auto* t = qobject_cast<TTable*>(fDataSource.data());
    if (!t) return;
    t->SetTableName(QStringLiteral("Finale"));
    if (!Force && t->Exists()) return;
    t->Close();
    TFieldDefs& f = t->FieldDefs();
    f.Clear();
    f.Add(QStringLiteral("Discipline"), TFieldType::ftString, 6, true);
    f.Add(QStringLiteral("Klasse"), TFieldType::ftString, 8, true);
    f.Add(QStringLiteral("Baan"), TFieldType::ftInteger, 0, true);
    f.Add(QStringLiteral("License"), TFieldType::ftString, 8);
    f.Add(QStringLiteral("PreTotal"), TFieldType::ftFloat);
    // Adds three columns for each shot, so the table has 5 + 15 * 3 = 50 columns. Load and Store
    // must pass the same X and Y names to find them.
    store::AddShotFieldDefs(f, ShotCount, QStringLiteral("X"), QStringLiteral("Y"));
    TIndexDefs& ix = t->IndexDefs();
    ix.Clear();
    ix.Add(QString(), QStringLiteral("Discipline;Klasse;Baan"), ixPrimary | ixUnique);
    t->CreateTable();
}

TShotItem& TZQFinale::Shot(int n) {
    // Shots count from 1 and the array from 0: Shot(1) is fShots[0], Shot(15) is fShots[14].
    store::CheckIndex("Shot", n, 1, ShotCount);
    return fShots[size_t(n - 1)];
}

const TShotItem& TZQFinale::Shot(int n) const {
    store::CheckIndex("Shot", n, 1, ShotCount);
    return fShots[size_t(n - 1)];
}

TTable* TZQFinale::Table() const { return qobject_cast<TTable*>(fDataSource.data()); }

void TZQFinale::Clear() {
    fLicense.clear();
    fDiscipline.clear();
    fKlasse.clear();
    fBaan = 0;
    fPreTotal = -10.0;
    fShots.fill(TShotItem());
}

bool TZQFinale::Load(const QString& Discipline, const QString& Klasse, int Baan) {
    TTable* t = Table();
    if (!t) {
        Clear();
        return false;
    }
    TTableOpener open(*t);
    TIndexSwitch index(*t, QString());
    // A miss empties the object, so no values of a lane loaded earlier remain.
    if (t->IsEmpty() || !t->FindKey({Discipline, Klasse, Baan})) {
        Clear();
        return false;
    }
    fDiscipline = t->FieldByName(QStringLiteral("Discipline")).AsString();
    fKlasse = t->FieldByName(QStringLiteral("Klasse")).AsString();
    fBaan = t->FieldByName(QStringLiteral("Baan")).AsInteger();
    fLicense = t->FieldByName(QStringLiteral("License")).AsString();
    fPreTotal = t->FieldByName(QStringLiteral("PreTotal")).AsFloat();
    for (int n = 1; n <= ShotCount; ++n)
        store::ReadShot(*t, n, fShots[size_t(n - 1)], QStringLiteral("X"), QStringLiteral("Y"));
    return true;
}

// The arguments alone decide the row; fDiscipline, fKlasse and fBaan are neither written nor
// changed, so an object loaded from one lane can be stored under another.
void TZQFinale::Store(const QString& Discipline, const QString& Klasse, int Baan) {
    TTable* t = Table();
    if (!t) return;
    TTableOpener open(*t);
    TIndexSwitch index(*t, QString());
    // right-aligned in 8 as every licence key, so the ranking with the final
    // finds it; an empty lane stays empty and is read back empty
    fLicense = fLicense.trimmed().isEmpty() ? QString() : TBaseSchutter::KeyForm(fLicense);
    const bool found = !t->IsEmpty() && t->FindKey({Discipline, Klasse, Baan});
    if (found) {
        t->Edit();
    } else {
        t->Insert();
        t->FieldByName(QStringLiteral("Discipline")).SetAsString(Discipline);
        t->FieldByName(QStringLiteral("Klasse")).SetAsString(Klasse);
        t->FieldByName(QStringLiteral("Baan")).SetAsInteger(Baan);
    }
    // a row that is there gets only what differs from it: a new shot writes
    // its own three columns, and a lane without news is not written at all
    TField& preTotal = t->FieldByName(QStringLiteral("PreTotal"));
    // The null test makes sure that an empty column is filled even when its AsFloat happens to
    // equal fPreTotal.
    if (!found || preTotal.Value().isNull() || preTotal.AsFloat() != fPreTotal) preTotal.SetAsFloat(fPreTotal);
    TField& license = t->FieldByName(QStringLiteral("License"));
    if (!found || license.AsString() != fLicense) license.SetAsString(fLicense);
    for (int n = 1; n <= ShotCount; ++n)
        store::WriteShot(*t, n, fShots[size_t(n - 1)], QStringLiteral("X"), QStringLiteral("Y"));
    t->Post();
}
