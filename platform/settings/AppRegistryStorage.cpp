/*
 * Stores QVariant values as typed registry values below a root key and reads them back. Each call
 * joins the root and the given path into one key, then looks it up in what RegistryStore::Read
 * returns or changes it inside a RegistryStore::Update callback. On the way in, the variant's own
 * type picks the registry type; on the way out, the caller's default picks the type of the result.
 */
#include "platform/settings/AppRegistryStorage.h"

#include "platform/settings/Registry.h"

#include <limits>

TRegValue ToRegValue(const QString& name, const QVariant& value) {
    TRegValue v;
    v.name = name;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        v.type = TRegDataType::rdBool;
        v.integer = value.toBool() ? 1 : 0;
        return v;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        // An integer that does not fit 32 bits leaves the switch and is stored as text: an
        // unsigned 3000000000 becomes the string "3000000000", while 5 stays an rdInteger.
        if (ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max()) {
            v.type = TRegDataType::rdInteger;
            v.integer = static_cast<qint32>(n);
            return v;
        }
        break;
    }
    case QMetaType::QByteArray:
        v.type = TRegDataType::rdBinary;
        v.binary = value.toByteArray();
        return v;
    default:
        break;
    }
    v.type = TRegDataType::rdString;
    v.text = value.toString();
    return v;
}

QVariant FromRegValue(const TRegValue& v) {
    switch (v.type) {
    case TRegDataType::rdString: return v.text;
    case TRegDataType::rdInteger: return v.integer;
    case TRegDataType::rdBool: return v.integer != 0;
    case TRegDataType::rdBinary: return v.binary;
    case TRegDataType::rdUnknown: break;
    }
    return {};
}

// The value in the type of the default, or the default when it does not convert.
QVariant AsTypeOf(const QVariant& value, const QVariant& defaultValue) {
    if (!defaultValue.isValid() || value.metaType() == defaultValue.metaType())
        return value;
    QVariant converted = value;
    // Blank text counts as missing when another type is wanted. Without this test an empty string
    // would convert to bool as false and hide a default of true.
    if (value.metaType().id() == QMetaType::QString && defaultValue.metaType().id() != QMetaType::QString
        && value.toString().trimmed().isEmpty())
        return defaultValue;
    if (!converted.convert(defaultValue.metaType()))
        return defaultValue;
    return converted;
}


QString TAppRegistryStorage::FullPath(const QString& path) const {
    return TRegistryData::NormalizePath(fRoot + QLatin1Char('\\') + path);
}

bool TAppRegistryStorage::PathExists(const QString& path) const {
    return RegistryStore::Read()->KeyExists(FullPath(path));
}

QVariant TAppRegistryStorage::ReadValue(const QString& path, const QString& name,
                                        const QVariant& defaultValue) const {
    // Value hands out a pointer, so the data it came from is kept in a local until the conversion
    // is done.
    const auto data = RegistryStore::Read();
    const TRegValue* v = data->Value(FullPath(path), name);
    if (!v)
        return defaultValue;
    return AsTypeOf(FromRegValue(*v), defaultValue);
}

void TAppRegistryStorage::WriteValues(const QString& path, const QList<QPair<QString, QVariant>>& values) {
    const QString full = FullPath(path);
    // The whole list goes to one key in a single update; an empty list still runs the update but
    // sets nothing.
    RegistryStore::Update([&](TRegistryData& d) {
        for (const auto& nv : values)
            d.SetValue(full, ToRegValue(nv.first, nv.second));
        return true;
    });
}

void TAppRegistryStorage::WriteValue(const QString& path, const QString& name, const QVariant& value) {
    WriteValues(path, {{name, value}});
}

void TAppRegistryStorage::DeleteSubTree(const QString& path) {
    const QString full = FullPath(path);
    RegistryStore::Update([&](TRegistryData& d) { return d.DeleteKey(full); });
}

