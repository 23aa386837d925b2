/*
 * Moves one value between a table field and a QVariant, picking the accessor from the column type
 * the caller passes; types without a case go through as a raw variant. LoadColumns and SaveColumns
 * run the pair per column, so a type handled in one switch needs its counterpart in the other.
 */
#include "core/store/unit_FieldTable.h"

namespace store {

QVariant ReadColumnValue(const TField& field, TFieldType type) {
    switch (type) {
    case TFieldType::ftString: return field.AsString();
    case TFieldType::ftFloat: return field.AsFloat();
    case TFieldType::ftInteger: return field.AsInteger();
    case TFieldType::ftBoolean: return field.AsBoolean();
    case TFieldType::ftDateTime: return field.AsDateTime();
    default: return field.Value();
    }
}

void WriteColumnValue(TField& field, TFieldType type, const QVariant& value) {
    switch (type) {
    case TFieldType::ftString: field.SetAsString(value.toString()); break;
    case TFieldType::ftFloat: field.SetAsFloat(value.toDouble()); break;
    case TFieldType::ftInteger: field.SetAsInteger(value.toLongLong()); break;
    case TFieldType::ftBoolean: field.SetAsBoolean(value.toBool()); break;
    // A date crosses the QVariant as a double, so a variant that cannot convert is stored as 0.
    case TFieldType::ftDateTime: field.SetAsDateTime(value.toDouble()); break;
    default: field.SetValue(value); break;
    }
}

} // namespace store
