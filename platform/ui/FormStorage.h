#pragma once
// Window placement and stored values of a window, kept in the registry.
//
// A TAppRegistryStorage is a root key of the registry ("Software\Quenvix\Zequor\").
// A TFormStorage belongs to one window; it is bound to a storage and a path
// below its root ("Forms\%FORM_NAME%\", %FORM_NAME% being the window's
// objectName). Under root + path it keeps:
//   Left, Top, Width, Height   integers, the window's normal (not maximised) geometry
//   Maximized                  boolean
//   <object>.<property>        each stored property ("DBGrid_Naw2.OrderBy"; a
//                              name without '.' is a property of the window)
//   StoredValues\<name>        each stored value (string, integer or boolean)
// The placement is restored when the window is shown for the first time and
// saved when it is hidden (which every accepted close does).

#include "platform/settings/AppRegistryStorage.h"
#include "platform/settings/Registry.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QWidget>


// Where a placement can go: the window is kept on one of the screen areas.
// A rectangle that shows at least a strip of its top (its title bar) on some
// area is left as it is, shrunk when it is larger than that area; otherwise
// it is moved onto the first area (the primary screen).
QRect KeepOnScreens(const QRect& rect, const QList<QRect>& areas);

class TFormStorage : public QObject {
    Q_OBJECT
public:
    enum Option { fpState = 1, fpSize = 2, fpLocation = 4 };
    // The window becomes the parent; its Show and Hide events are watched.
    explicit TFormStorage(QWidget* form);

    QWidget* Form() const { return fForm; }

    TAppRegistryStorage* AppStorage() const { return fStorage; }
    void SetAppStorage(TAppRegistryStorage* storage) { fStorage = storage; }
    QString AppStoragePath() const { return fPath; }
    void SetAppStoragePath(const QString& path) { fPath = path; }
    // The path with %FORM_NAME% replaced by the window's objectName.
    QString ResolvedPath() const;

    int Options() const { return fOptions; }
    void SetOptions(int options) { fOptions = options; }

    // "Object.Property" entries (object found by objectName below the window)
    // or "Property" of the window itself; Qt properties are read and written.
    QStringList& StoredProps() { return fStoredProps; }

    // A named value the window keeps between runs. Reading one loads the
    // stored values first when that has not happened yet.
    QVariant StoredValue(const QString& name, const QVariant& defaultValue = {});
    void SetStoredValue(const QString& name, const QVariant& value);

    // The stored normal geometry (Left, Top, Width, Height) as it was saved;
    // an invalid rectangle when none is stored.
    QRect StoredGeometry() const;
    // Restores placement, stored properties and stored values now.
    void RestoreFormPlacement();
    // Saves them now.
    void SaveFormPlacement();
    bool Restored() const { return fRestored; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadStoredValues();
    QObject* FindPropOwner(const QString& entry, QString& property) const;

    QPointer<QWidget> fForm;
    TAppRegistryStorage* fStorage = nullptr;
    QString fPath = QStringLiteral("Forms\\%FORM_NAME%\\");
    int fOptions = fpState | fpSize | fpLocation;
    QStringList fStoredProps;
    QMap<QString, QVariant> fValues;    // keyed by lower-case name
    QMap<QString, QString> fValueNames; // lower-case -> name as given
    bool fValuesLoaded = false;
    bool fRestored = false;
    bool fShownSinceSave = false;
};
