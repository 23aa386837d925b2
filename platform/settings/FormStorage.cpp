/*
 * Keeps a window's geometry, maximized state, chosen properties and named values under a registry
 * path. TFormStorage filters the events of its form: the first Show restores, and a Hide after a
 * Show saves. Named values live in a map in memory that is filled from the registry once and
 * written back only by a save. The placement code takes just the full path from
 * TAppRegistryStorage and talks to RegistryStore itself, so that one save is one update.
 */
#include "FormStorage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace {

// The named values get a subkey of their own, so one called "Left" cannot overwrite the window's
// own Left.
const QString kStoredValues = QStringLiteral("StoredValues");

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
        // Wider integers fall through to text, so 3000000000 is stored as "3000000000" and
        // AsTypeOf turns it back into a number on reading.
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
    // An empty text would convert to bool as false; returning the default here keeps a blank entry
    // from overriding it.
    if (value.metaType().id() == QMetaType::QString && defaultValue.metaType().id() != QMetaType::QString
        && value.toString().trimmed().isEmpty())
        return defaultValue;
    if (!converted.convert(defaultValue.metaType()))
        return defaultValue;
    return converted;
}

// The primary screen comes first because KeepOnScreens falls back to the first area when a window
// is visible on none. The list is empty when there is no screen.
QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

} // namespace

// ---------------------------------------------------------------------------
// TAppRegistryStorage

QString TAppRegistryStorage::FullPath(const QString& path) const {
    return TRegistryData::NormalizePath(root_ + QLatin1Char('\\') + path);
}

bool TAppRegistryStorage::PathExists(const QString& path) const {
    return RegistryStore::Read().KeyExists(FullPath(path));
}

QVariant TAppRegistryStorage::ReadValue(const QString& path, const QString& name,
                                        const QVariant& defaultValue) const {
    const TRegistryData data = RegistryStore::Read();
    const TRegValue* v = data.Value(FullPath(path), name);
    if (!v)
        return defaultValue;
    return AsTypeOf(FromRegValue(*v), defaultValue);
}

void TAppRegistryStorage::WriteValues(const QString& path, const QList<QPair<QString, QVariant>>& values) {
    const QString full = FullPath(path);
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

// ---------------------------------------------------------------------------

QRect KeepOnScreens(const QRect& rect, const QList<QRect>& areas) {
    // With no screen to fit to, or an empty rectangle, the input goes back unchanged.
    if (areas.isEmpty() || !rect.isValid())
        return rect;
    // Only the top 30 pixels decide whether the window can be seen. One whose lower half reaches
    // into a screen while its top lies above it counts as not visible and is moved.
    const QRect strip(rect.left(), rect.top(), rect.width(), std::min(rect.height(), 30));
    // The overlap asked for shrinks with the window, or a tiny one could never pass: a width of
    // 800 needs 50 visible pixels, a width of 40 needs all 40.
    const int needWidth = std::min(50, rect.width());
    const int needHeight = std::min(10, strip.height());
    QRect area = areas.first();
    bool visible = false;
    for (const QRect& a : areas) {
        const QRect seen = strip.intersected(a);
        if (seen.width() >= needWidth && seen.height() >= needHeight) {
            area = a;
            visible = true;
            break;
        }
    }
    // A visible window that is larger than its screen is still shrunk, to the area that matched
    // above and not to the primary one.
    const bool tooLarge = rect.width() > area.width() || rect.height() > area.height();
    if (visible && !tooLarge)
        return rect;
    // Shrinking comes first so that the upper bound of each clamp is not below the lower one. On
    // an area of 1920 x 1040 at 0,0, a window of 800 x 600 at 2500,100 keeps its size; its left is
    // limited to 1919 - 800 + 1 = 1120 and its top stays 100. The + 1 is there because QRect's
    // right and bottom are the last pixels inside.
    QRect r(rect.topLeft(), QSize(std::min(rect.width(), area.width()), std::min(rect.height(), area.height())));
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

// ---------------------------------------------------------------------------
// TFormStorage

TFormStorage::TFormStorage(QWidget* form) : QObject(form), form_(form) {
    // The form is also the QObject parent, so this object is deleted along with it.
    if (form)
        form->installEventFilter(this);
}

// The name is looked up at each call, so renaming the form between restore and save changes the
// key. Forms of one class without an object name share a key if the path has no other difference.
QString TFormStorage::ResolvedPath() const {
    QString name;
    if (form_)
        name = form_->objectName().isEmpty() ? QString::fromLatin1(form_->metaObject()->className())
                                             : form_->objectName();
    QString path = path_;
    path.replace(QStringLiteral("%FORM_NAME%"), name, Qt::CaseInsensitive);
    return path;
}

// Splits at the last dot: "Panel.Edit.text" means property "text" of a child named "Panel.Edit",
// and an entry without a dot is a property of the form. The property is filled in even when no
// such child is found, so callers have to test the returned owner as well.
QObject* TFormStorage::FindPropOwner(const QString& entry, QString& property) const {
    if (!form_)
        return nullptr;
    const int dot = entry.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        property = entry.trimmed();
        return form_;
    }
    property = entry.mid(dot + 1).trimmed();
    const QString objectName = entry.left(dot).trimmed();
    if (objectName.compare(form_->objectName(), Qt::CaseInsensitive) == 0)
        return form_;
    for (QObject* child : form_->findChildren<QObject*>())
        if (child->objectName().compare(objectName, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

void TFormStorage::LoadStoredValues() {
    // Set even when there is no storage, so StoredValue does not start the load again at each
    // call.
    valuesLoaded_ = true;
    if (!storage_)
        return;
    const QString path = storage_->FullPath(ResolvedPath()) + QLatin1Char('\\') + kStoredValues;
    const TRegistryData data = RegistryStore::Read();
    for (const QString& name : data.ValueNames(path)) {
        const QString lower = name.toLower();
        if (values_.contains(lower))
            continue; // set by the window before the stored ones were read
        // Keys are lower case so that lookups ignore case, while valueNames_ keeps the spelling
        // for writing back: "LastDir" is found under "lastdir". The pointer is used untested
        // because the name was just listed from the same data.
        values_[lower] = FromRegValue(*data.Value(path, name));
        valueNames_[lower] = name;
    }
}

QVariant TFormStorage::StoredValue(const QString& name, const QVariant& defaultValue) {
    if (!valuesLoaded_)
        LoadStoredValues();
    const auto it = values_.constFind(name.toLower());
    if (it == values_.constEnd())
        return defaultValue;
    // The map keeps the value as it was stored and only the result is converted: text "12" read
    // with a default of 5 gives the integer 12.
    return AsTypeOf(*it, defaultValue);
}

// Changes memory only; the registry gets the value with the next SaveFormPlacement. A value set
// before the load wins over the stored one.
void TFormStorage::SetStoredValue(const QString& name, const QVariant& value) {
    values_[name.toLower()] = value;
    valueNames_[name.toLower()] = name;
}

void TFormStorage::RestoreFormPlacement() {
    // Raised before anything can return or throw, so a call made ahead of the first Show keeps the
    // event filter from restoring a second time.
    restored_ = true;
    if (!storage_ || !form_)
        return;
    const QString path = storage_->FullPath(ResolvedPath());
    const TRegistryData data = RegistryStore::Read();
    // Booleans are accepted too, because SaveFormPlacement writes Maximized from a bool. A missing
    // or text value gives false and leaves the output as it was.
    auto integer = [&](const QString& name, int& out) {
        const TRegValue* v = data.Value(path, name);
        if (!v || (v->type != TRegDataType::rdInteger && v->type != TRegDataType::rdBool))
            return false;
        out = v->integer;
        return true;
    };

    // The rectangle is used only when all four numbers are there and the size is positive; a
    // partly stored placement leaves the geometry alone.
    int left = 0, top = 0, width = 0, height = 0;
    if (integer(QStringLiteral("Left"), left) && integer(QStringLiteral("Top"), top)
        && integer(QStringLiteral("Width"), width) && integer(QStringLiteral("Height"), height)
        && width > 0 && height > 0 && (options_ & (fpLocation | fpSize))) {
        // The part that the options leave out comes from the current geometry, and the mix is then
        // fitted to the screens as a whole.
        const QRect current = form_->geometry();
        QRect rect(options_ & fpLocation ? QPoint(left, top) : current.topLeft(),
                   options_ & fpSize ? QSize(width, height) : current.size());
        rect = KeepOnScreens(rect, ScreenAreas());
        form_->setGeometry(rect);
    }
    // Comes after the geometry, which holds the unmaximized rectangle. Only the maximized bit
    // changes; other window states stay.
    int maximized = 0;
    if ((options_ & fpState) && integer(QStringLiteral("Maximized"), maximized)) {
        if (maximized)
            form_->setWindowState(form_->windowState() | Qt::WindowMaximized);
        else
            form_->setWindowState(form_->windowState() & ~Qt::WindowMaximized);
    }

    for (const QString& entry : storedProps_) {
        const TRegValue* v = data.Value(path, entry);
        QString property;
        QObject* owner = FindPropOwner(entry, property);
        if (!v || !owner || property.isEmpty())
            continue;
        // The current value supplies the type to convert to and is also the fallback, so blank or
        // unconvertible text leaves a property of another type as it is.
        const QVariant current = owner->property(property.toLatin1().constData());
        owner->setProperty(property.toLatin1().constData(), AsTypeOf(FromRegValue(*v), current));
    }

    if (!valuesLoaded_)
        LoadStoredValues();
}

void TFormStorage::SaveFormPlacement() {
    if (!storage_ || !form_)
        return;
    const QString path = storage_->FullPath(ResolvedPath());
    const bool maximized = form_->windowState() & Qt::WindowMaximized;
    // A maximized window's own geometry fills the screen, so the rectangle it returns to is saved
    // in its place.
    const QRect rect = maximized ? form_->normalGeometry() : form_->geometry();

    QList<TRegValue> values;
    auto add = [&](const QString& name, const QVariant& value) { values << ToRegValue(name, value); };
    // Without a valid rectangle the four numbers are not written, and those from an earlier save
    // stay in the registry.
    if (rect.isValid()) {
        add(QStringLiteral("Left"), rect.left());
        add(QStringLiteral("Top"), rect.top());
        add(QStringLiteral("Width"), rect.width());
        add(QStringLiteral("Height"), rect.height());
    }
    add(QStringLiteral("Maximized"), maximized);
    for (const QString& entry : storedProps_) {
        QString property;
        QObject* owner = FindPropOwner(entry, property);
        if (!owner || property.isEmpty())
            continue;
        const QVariant value = owner->property(property.toLatin1().constData());
        if (value.isValid())
            add(entry, value);
    }
    QList<TRegValue> stored;
    for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
        stored << ToRegValue(valueNames_.value(it.key()), it.value());

    const QString valuesPath = path + QLatin1Char('\\') + kStoredValues;
    // Everything is gathered beforehand, so the callback only sets values and the placement and
    // named values change in one update. Nothing is deleted: stored names that are not in the map
    // keep their old values.
    RegistryStore::Update([&](TRegistryData& d) {
        for (const TRegValue& v : values)
            d.SetValue(path, v);
        for (const TRegValue& v : stored)
            d.SetValue(valuesPath, v);
        if (values.isEmpty())
            d.CreateKey(path);
        return true;
    });
    // Reached only when the update did not throw, so after a failed save the next Hide tries
    // again.
    shownSinceSave_ = false;
}

bool TFormStorage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_) {
        // A placement that cannot be read or written is not worth stopping the window for.
        try {
            switch (event->type()) {
            case QEvent::Show:
                // Later shows skip this, so a window hidden and shown again stays where the user
                // left it.
                if (!restored_)
                    RestoreFormPlacement();
                shownSinceSave_ = true;
                break;
            case QEvent::Hide: // follows every accepted close, also of a dialog

                // Skips a Hide with no Show since the last save, so a direct call of
                // SaveFormPlacement is not repeated when the window closes.
                if (shownSinceSave_)
                    SaveFormPlacement();
                break;
            default:
                break;
            }
        } catch (const Exception& e) {
            qWarning() << "Window placement of" << ResolvedPath() << ":" << e.Message();
        }
    }
    // The event is passed on in every case, so the form still handles its own Show and Hide.
    return QObject::eventFilter(watched, event);
}
