/*
 * Gives tables and queries their common behaviour: opening and closing, fields found by name,
 * display settings and change notices. A field holds no data itself. A read asks the dataset for
 * the stored value by index and converts it, and a write is converted first and then handed to
 * SetFieldValue. Derived classes supply the real work through DoOpen, DoClose and FieldValue, and
 * build their fields with SetupFields. Signals pass through NotifyChanged and NotifyRow, which
 * hold them back while controls are disabled.
 */
#include "platform/db/DbDataSet.h"

#include "platform/db/DbDatabase.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>

// ================================================================ display

namespace {

// A local static is built on first use, so a formatter can be installed even while other globals
// are still being initialised. It starts as an empty function, which means the default text.
TDisplayFormatter& Formatter() {
    static TDisplayFormatter formatter;
    return formatter;
}

QString DefaultDisplayText(const TFieldDef& def, const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) return QString();
    switch (def.DataType) {
    case TFieldType::ftDate:
        return DbValues::WallClock(DbValues::AsDateTime(def.DataType, stored)).toString(QStringLiteral("dd-MM-yyyy"));
    case TFieldType::ftDateTime:
        return DbValues::WallClock(DbValues::AsDateTime(def.DataType, stored))
            .toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    case TFieldType::ftBlob:
        return QStringLiteral("(BLOB)");
    default:
        return DbValues::AsString(def.DataType, stored);
    }
}

} // namespace

void SetDisplayFormatter(TDisplayFormatter formatter) {
    Formatter() = std::move(formatter);
}

// A value that cannot be converted falls back to its raw text, so one bad cell does not stop a
// grid from drawing. Installing an empty formatter brings the default back.
QString FormatDisplayText(const TFieldDef& def, const QVariant& stored) {
    try {
        if (Formatter()) return Formatter()(def, stored);
        return DefaultDisplayText(def, stored);
    } catch (const Exception&) {
        return stored.toString();
    }
}

// ================================================================ TField

QString TField::DisplayLabel() const { return fDs->DisplayLabel(fDef.Name); }
void TField::SetDisplayLabel(const QString& label) { fDs->SetDisplayLabel(fDef.Name, label); }
bool TField::Visible() const { return fDs->FieldVisible(fDef.Name); }
void TField::SetVisible(bool visible) { fDs->SetFieldVisible(fDef.Name, visible); }

QVariant TField::Value() const { return fDs->FieldValue(fIndex); }

bool TField::IsNull() const { return IsNull(Value()); }

// The type test must come before the cast, which reads the string in place without copying it. A
// stored 0 or False is not NULL.
bool TField::IsNull(const QVariant& v) const {
    if (!v.isValid() || v.isNull()) return true;
    return fDef.IsText() && v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->isEmpty();
}

QString TField::AsString() const { return DbValues::AsString(fDef.DataType, Value()); }
int TField::AsInteger() const { return int(DbValues::AsInteger(fDef.DataType, Value())); }
qint64 TField::AsLargeInt() const { return DbValues::AsInteger(fDef.DataType, Value()); }
double TField::AsFloat() const { return DbValues::AsFloat(fDef.DataType, Value()); }
bool TField::AsBoolean() const { return DbValues::AsBoolean(fDef.DataType, Value()); }
double TField::AsDateTime() const { return DbValues::AsDateTime(fDef.DataType, Value()); }

// Anything but a byte array goes out as UTF-8 text: the number 12 gives the two bytes of "12".
QByteArray TField::AsBytes() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return QByteArray();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return v.toString().toUtf8();
}

QString TField::DisplayText() const { return FormatDisplayText(fDef, Value()); }

// The other setters end here, so an override of SetFieldValue receives values already in stored
// form.
void TField::SetValue(const QVariant& value) { fDs->SetFieldValue(fIndex, DbValues::ToStored(fDef, value)); }
void TField::SetAsString(const QString& value) { SetValue(QVariant(value)); }
void TField::SetAsInteger(qint64 value) { SetValue(QVariant(value)); }
void TField::SetAsFloat(double value) { SetValue(QVariant(value)); }
void TField::SetAsBoolean(bool value) { SetValue(QVariant(value)); }

// Day number 0 stands for no date, so outside the date and number types it is written as empty
// text, not as a date in 1899.
void TField::SetAsDateTime(double dayNumber) {
    switch (fDef.DataType) {
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
    case TFieldType::ftFloat:
    case TFieldType::ftBCD:
        SetValue(QVariant(dayNumber));
        break;
    default:
        // a text field receives the date-time text
        SetValue(dayNumber == 0 ? QVariant(QString()) : QVariant(DbValues::DateTimeText(dayNumber)));
        break;
    }
}

void TField::SetAsBytes(const QByteArray& value) { SetValue(QVariant(value)); }
void TField::Clear() { SetValue(QVariant()); }

// ================================================================ TDataSet

TDataSet::TDataSet(QObject* parent) : QObject(parent) {}

// The derived part is already gone at this point, so DoClose can't be called here; a derived class
// has to release its own resources.
TDataSet::~TDataSet() {
    if (fDatabase) fDatabase->Unregister(this);
}

// Closes while fDatabase still points to the old database, so that DoClose can use it. Setting the
// same database again leaves the dataset open.
void TDataSet::SetDatabase(TDatabase* db) {
    if (db == fDatabase) return;
    Close();
    if (fDatabase) fDatabase->Unregister(this);
    fDatabase = db;
    if (fDatabase) fDatabase->Register(this);
}

// Connects the database when needed. The state is not set here: DoOpen has to move fState off
// dsInactive, or Active stays false. When it throws, no notice goes out.
void TDataSet::Open() {
    if (Active()) return;
    if (!fDatabase) throw EDatabaseError(QStringLiteral("%1: er is geen database opgegeven.").arg(DataSetName()));
    if (!fDatabase->Connected()) fDatabase->Open();
    DoOpen();
    NotifyChanged();
}

// DoClose still finds the fields and the old state. The notice comes last, so that views see a
// closed dataset with Eof and Bof both true.
void TDataSet::Close() {
    if (!Active()) return;
    DoClose();
    ClearFields();
    fState = TDataSetState::dsInactive;
    fEof = fBof = true;
    NotifyChanged();
}

void TDataSet::CheckActive() const {
    if (!Active()) throw EDatabaseError(QStringLiteral("%1 is niet geopend.").arg(DataSetName()));
}

TField& TDataSet::Fields(int i) {
    if (i < 0 || i >= int(fFields.size()))
        throw ERangeError(QStringLiteral("Veldnummer %1 bestaat niet in %2.").arg(i).arg(DataSetName()));
    return *fFields[size_t(i)];
}

TField& TDataSet::FieldByName(const QString& name) {
    TField* f = FindField(name);
    if (!f) throw EDatabaseError(QStringLiteral("%1: veld '%2' niet gevonden.").arg(DataSetName(), name));
    return *f;
}

TField* TDataSet::FindField(const QString& name) {
    // The name caches outlive Close, so a cached index could otherwise reach into an empty list.
    if (fFields.empty()) return nullptr;
    auto spelled = fFieldBySpelling.constFind(name);
    if (spelled == fFieldBySpelling.constEnd()) {
        // Each spelling gets its own entry: "Naam" and "NAAM" lead to the same index. With 10
        // fields the cache is emptied at 104 spellings; the insert below then renews the iterator
        // that clearing made invalid.
        const auto it = fFieldIndex.constFind(name.toLower());
        // names come from the program's code: a handful per table, but keep it bounded
        if (fFieldBySpelling.size() >= 4 * fFieldIndex.size() + 64) fFieldBySpelling.clear();
        spelled = fFieldBySpelling.insert(name, it == fFieldIndex.constEnd() ? -1 : it.value());
    }
    return spelled.value() < 0 ? nullptr : fFields[size_t(spelled.value())].get();
}

QStringList TDataSet::FieldNames() const {
    QStringList names;
    for (const auto& f : fFields) names << f->FieldName();
    return names;
}

void TDataSet::SetDisplayLabel(const QString& field, const QString& label) {
    fLabels.insert(field.toLower(), label);
    NotifyChanged();
}

QString TDataSet::DisplayLabel(const QString& field) const {
    return fLabels.value(field.toLower(), field);
}

void TDataSet::SetFieldVisible(const QString& field, bool visible) {
    fVisible.insert(field.toLower(), visible);
    NotifyChanged();
}

bool TDataSet::FieldVisible(const QString& field) const {
    return fVisible.value(field.toLower(), true);
}

// Datasets refuse writes unless a derived class overrides this.
void TDataSet::SetFieldValue(int, const QVariant&) {
    throw EDatabaseError(QStringLiteral("%1 kan niet worden gewijzigd.").arg(DataSetName()));
}

// The field objects are rebuilt even when the names match, because type or size may differ. The
// name caches hold positions, so they stay valid only for the same names in the same order.
void TDataSet::SetupFields(const TFieldDefs& defs) {
    ClearFields();
    bool sameNames = fSpellingFields.size() == defs.Count();
    for (int i = 0; i < defs.Count() && sameNames; ++i) sameNames = fSpellingFields[i] == defs[i].Name;
    fFields.reserve(size_t(defs.Count()));
    for (int i = 0; i < defs.Count(); ++i) fFields.push_back(std::make_unique<TField>(this, i, defs[i]));
    // a table opened again has the same fields: its names are not lower-cased again
    if (sameNames) return;
    // Both caches go together: a spelling remembered as -1 may exist among the new fields.
    fFieldIndex.clear();
    fFieldBySpelling.clear();
    for (int i = 0; i < defs.Count(); ++i) fFieldIndex.insert(defs[i].Name.toLower(), i);
    fSpellingFields = defs.Names();
}

void TDataSet::ClearFields() {
    fFields.clear();
}

// Calls nest: after two disables and a change, the first enable sends nothing and the second sends
// the notices. The flag is reset before the signals, so a slot that disables and enables again
// does not repeat them.
void TDataSet::EnableControls() {
    if (fDisableCount > 0) --fDisableCount;
    if (fDisableCount == 0 && fChangePending) {
        fChangePending = false;
        emit DataChanged();
        emit RowChanged();
    }
}

void TDataSet::NotifyChanged() {
    if (fDisableCount > 0) {
        fChangePending = true;
        return;
    }
    emit DataChanged();
}

// Shares its pending flag with NotifyChanged, so a mere row move while disabled later sends
// DataChanged as well.
void TDataSet::NotifyRow() {
    if (fDisableCount > 0) {
        fChangePending = true;
        return;
    }
    emit RowChanged();
}
