#include "DbDataSet.h"

#include "DbDatabase.h"
#include "Exceptions.h"

#include <cmath>

// ================================================================ display

namespace {

TDisplayFormatter& Formatter() {
    static TDisplayFormatter formatter;
    return formatter;
}

QString DefaultDisplayText(const TFieldDef& def, const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) return QString();
    switch (def.DataType) {
    case TFieldType::ftDate:
        return DbValues::FromDayNumber(DbValues::AsDateTime(def.DataType, stored)).toString(QStringLiteral("dd-MM-yyyy"));
    case TFieldType::ftDateTime:
        return DbValues::FromDayNumber(DbValues::AsDateTime(def.DataType, stored))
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

QString FormatDisplayText(const TFieldDef& def, const QVariant& stored) {
    try {
        if (Formatter()) return Formatter()(def, stored);
        return DefaultDisplayText(def, stored);
    } catch (const Exception&) {
        return stored.toString();
    }
}

// ================================================================ TField

QString TField::DisplayLabel() const { return ds_->DisplayLabel(def_.Name); }
void TField::SetDisplayLabel(const QString& label) { ds_->SetDisplayLabel(def_.Name, label); }
bool TField::Visible() const { return ds_->FieldVisible(def_.Name); }
void TField::SetVisible(bool visible) { ds_->SetFieldVisible(def_.Name, visible); }

QVariant TField::Value() const { return ds_->FieldValue(index_); }

bool TField::IsNull() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return true;
    return def_.IsText() && v.typeId() == QMetaType::QString && v.toString().isEmpty();
}

QString TField::AsString() const { return DbValues::AsString(def_.DataType, Value()); }
int TField::AsInteger() const { return int(DbValues::AsInteger(def_.DataType, Value())); }
qint64 TField::AsLargeInt() const { return DbValues::AsInteger(def_.DataType, Value()); }
double TField::AsFloat() const { return DbValues::AsFloat(def_.DataType, Value()); }
bool TField::AsBoolean() const { return DbValues::AsBoolean(def_.DataType, Value()); }
double TField::AsDateTime() const { return DbValues::AsDateTime(def_.DataType, Value()); }

QByteArray TField::AsBytes() const {
    const QVariant v = Value();
    if (!v.isValid() || v.isNull()) return QByteArray();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return v.toString().toUtf8();
}

QString TField::DisplayText() const { return FormatDisplayText(def_, Value()); }

void TField::SetValue(const QVariant& value) { ds_->SetFieldValue(index_, DbValues::ToStored(def_, value)); }
void TField::SetAsString(const QString& value) { SetValue(QVariant(value)); }
void TField::SetAsInteger(qint64 value) { SetValue(QVariant(value)); }
void TField::SetAsFloat(double value) { SetValue(QVariant(value)); }
void TField::SetAsBoolean(bool value) { SetValue(QVariant(value)); }

void TField::SetAsDateTime(double dayNumber) {
    switch (def_.DataType) {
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

TDataSet::~TDataSet() {
    if (database_) database_->Unregister(this);
}

void TDataSet::SetDatabase(TDatabase* db) {
    if (db == database_) return;
    Close();
    if (database_) database_->Unregister(this);
    database_ = db;
    if (database_) database_->Register(this);
}

void TDataSet::Open() {
    if (Active()) return;
    if (!database_) throw EDatabaseError(QStringLiteral("%1: er is geen database opgegeven.").arg(DataSetName()));
    if (!database_->Connected()) database_->Open();
    DoOpen();
    NotifyChanged();
}

void TDataSet::Close() {
    if (!Active()) return;
    DoClose();
    ClearFields();
    state_ = TDataSetState::dsInactive;
    eof_ = bof_ = true;
    NotifyChanged();
}

void TDataSet::CheckActive() const {
    if (!Active()) throw EDatabaseError(QStringLiteral("%1 is niet geopend.").arg(DataSetName()));
}

TField& TDataSet::Fields(int i) {
    if (i < 0 || i >= int(fields_.size()))
        throw ERangeError(QStringLiteral("Veldnummer %1 bestaat niet in %2.").arg(i).arg(DataSetName()));
    return *fields_[size_t(i)];
}

TField& TDataSet::FieldByName(const QString& name) {
    TField* f = FindField(name);
    if (!f) throw EDatabaseError(QStringLiteral("%1: veld '%2' niet gevonden.").arg(DataSetName(), name));
    return *f;
}

TField* TDataSet::FindField(const QString& name) {
    const auto it = fieldIndex_.constFind(name.toLower());
    return it == fieldIndex_.constEnd() ? nullptr : fields_[size_t(it.value())].get();
}

QStringList TDataSet::FieldNames() const {
    QStringList names;
    for (const auto& f : fields_) names << f->FieldName();
    return names;
}

void TDataSet::SetDisplayLabel(const QString& field, const QString& label) {
    labels_.insert(field.toLower(), label);
    NotifyChanged();
}

QString TDataSet::DisplayLabel(const QString& field) const {
    return labels_.value(field.toLower(), field);
}

void TDataSet::SetFieldVisible(const QString& field, bool visible) {
    visible_.insert(field.toLower(), visible);
    NotifyChanged();
}

bool TDataSet::FieldVisible(const QString& field) const {
    return visible_.value(field.toLower(), true);
}

void TDataSet::SetFieldValue(int, const QVariant&) {
    throw EDatabaseError(QStringLiteral("%1 kan niet worden gewijzigd.").arg(DataSetName()));
}

void TDataSet::SetupFields(const TFieldDefs& defs) {
    ClearFields();
    for (int i = 0; i < defs.Count(); ++i) {
        fields_.push_back(std::make_unique<TField>(this, i, defs[i]));
        fieldIndex_.insert(defs[i].Name.toLower(), i);
    }
}

void TDataSet::ClearFields() {
    fields_.clear();
    fieldIndex_.clear();
}

void TDataSet::EnableControls() {
    if (disableCount_ > 0) --disableCount_;
    if (disableCount_ == 0 && changePending_) {
        changePending_ = false;
        emit DataChanged();
        emit RowChanged();
    }
}

void TDataSet::NotifyChanged() {
    if (disableCount_ > 0) {
        changePending_ = true;
        return;
    }
    emit DataChanged();
}

void TDataSet::NotifyRow() {
    if (disableCount_ > 0) {
        changePending_ = true;
        return;
    }
    emit RowChanged();
}
