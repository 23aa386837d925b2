#pragma once
// A root key of the registry ("Software\Quenvix\Zequor\") under which the
// windows of a program keep their placement and stored values (see
// platform/ui/FormStorage.h); values are read and written below a path of it.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

struct TRegValue;

// A value as the registry keeps it: booleans, 32-bit integers and binary
// data in their own types, everything else as text.
TRegValue ToRegValue(const QString& name, const QVariant& value);
QVariant FromRegValue(const TRegValue& v);
// The value in the type of the default, or the default when it does not convert.
QVariant AsTypeOf(const QVariant& value, const QVariant& defaultValue);

class TAppRegistryStorage {
public:
    explicit TAppRegistryStorage(const QString& root = QString()) : fRoot(root) {}

    QString Root() const { return fRoot; }
    void SetRoot(const QString& root) { fRoot = root; }
    // Root and path joined into one registry path.
    QString FullPath(const QString& path) const;

    bool PathExists(const QString& path) const;
    // The value of a name below the root, or the default when it is missing;
    // a stored value is converted to the default's type when it has one.
    QVariant ReadValue(const QString& path, const QString& name, const QVariant& defaultValue = {}) const;
    // Writes several values in one go (bool, integer types and the rest as text).
    void WriteValues(const QString& path, const QList<QPair<QString, QVariant>>& values);
    void WriteValue(const QString& path, const QString& name, const QVariant& value);
    // Erases the path with everything below it.
    void DeleteSubTree(const QString& path);

private:
    QString fRoot;
};
