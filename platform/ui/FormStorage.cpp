/*
 * Remembers a window's placement, chosen Qt properties and named values in the registry and puts
 * them back. The object filters its window's events: the first Show leads to a restore, and a Hide
 * that follows a Show leads to a save, both under the same resolved path. Named values live in
 * memory under lower-case keys, are filled in from the registry once, and go back to it only with
 * a save. The storage has to be set before the first Show, because without one nothing is
 * restored.
 */
#include "platform/ui/FormStorage.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace {

const QString kStoredValues = QStringLiteral("StoredValues");

// The primary screen goes first because KeepOnScreens falls back to the first area when a window
// is out of sight everywhere.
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

QRect KeepOnScreens(const QRect& rect, const QList<QRect>& areas) {
    // With no screen known or an empty rectangle there is nothing to fit to, so the input comes
    // back unchanged.
    if (areas.isEmpty() || !rect.isValid())
        return rect;
    // Only the top 30 pixels count, because the user needs the title bar to drag the window. At
    // least 50 by 10 pixels of that strip must lie within one single area; a smaller window needs
    // no more than its own width or height.
    const QRect strip(rect.left(), rect.top(), rect.width(), std::min(rect.height(), 30));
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
    const bool tooLarge = rect.width() > area.width() || rect.height() > area.height();
    if (visible && !tooLarge)
        return rect;
    // Shrinking comes before moving: once the size fits, the upper bound of each clamp below
    // cannot fall under its lower bound, which std::clamp requires.
    QRect r(rect.topLeft(), QSize(std::min(rect.width(), area.width()), std::min(rect.height(), area.height())));
    // QRect::right() is left + width - 1, hence the + 1. A window of 800 by 600 at (1900, 100)
    // shows only 20 pixels on an area of 1920 by 1040 at (0, 0), so its left edge is clamped to
    // 1919 - 800 + 1 = 1120 and its top stays 100.
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    return r;
}

// ---------------------------------------------------------------------------
// TFormStorage

TFormStorage::TFormStorage(QWidget* form) : QObject(form), fForm(form) {
    if (form)
        form->installEventFilter(this);
}

// A window without an objectName is filed under its class name, so two unnamed windows of one
// class share a key. The name is looked up at each call: renaming the window between restore and
// save makes them use different keys. With the name "Main", "Forms\%FORM_NAME%\" gives
// "Forms\Main\".
QString TFormStorage::ResolvedPath() const {
    QString name;
    if (fForm)
        name = fForm->objectName().isEmpty() ? QString::fromLatin1(fForm->metaObject()->className())
                                             : fForm->objectName();
    QString path = fPath;
    path.replace(QStringLiteral("%FORM_NAME%"), name, Qt::CaseInsensitive);
    return path;
}

// Splits at the last dot, so "A.B.C" means property "C" of object "A.B". Names compare without
// regard to case, the window itself goes before its descendants, and the first match wins. A null
// result means no such object, and callers skip the entry.
QObject* TFormStorage::FindPropOwner(const QString& entry, QString& property) const {
    if (!fForm)
        return nullptr;
    const int dot = entry.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        property = entry.trimmed();
        return fForm;
    }
    property = entry.mid(dot + 1).trimmed();
    const QString objectName = entry.left(dot).trimmed();
    if (objectName.compare(fForm->objectName(), Qt::CaseInsensitive) == 0)
        return fForm;
    for (QObject* child : fForm->findChildren<QObject*>())
        if (child->objectName().compare(objectName, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

void TFormStorage::LoadStoredValues() {
    // Set before the storage is checked, so a call without a storage also counts as the one load;
    // StoredValue and RestoreFormPlacement do not load again afterwards.
    fValuesLoaded = true;
    if (!fStorage)
        return;
    const QString path = fStorage->FullPath(ResolvedPath()) + QLatin1Char('\\') + kStoredValues;
    const auto data = RegistryStore::Read();
    for (const QString& name : data->ValueNames(path)) {
        const QString lower = name.toLower();
        if (fValues.contains(lower))
            continue; // set by the window before the stored ones were read
        fValues[lower] = FromRegValue(*data->Value(path, name));
        fValueNames[lower] = name;
    }
}

// The default also guides the type of a value that was found, through AsTypeOf. A default that is
// handed back is not remembered, so a later save does not write it.
QVariant TFormStorage::StoredValue(const QString& name, const QVariant& defaultValue) {
    if (!fValuesLoaded)
        LoadStoredValues();
    const auto it = fValues.constFind(name.toLower());
    if (it == fValues.constEnd())
        return defaultValue;
    return AsTypeOf(*it, defaultValue);
}

// Changes memory only; SaveFormPlacement writes it out. Names that differ only in case are one
// value, saved under the spelling given last.
void TFormStorage::SetStoredValue(const QString& name, const QVariant& value) {
    fValues[name.toLower()] = value;
    fValueNames[name.toLower()] = name;
}

// All or nothing: one missing or non-integer value, or a width or height of zero or less, gives an
// invalid rectangle. The result is not fitted to the present screens.
QRect TFormStorage::StoredGeometry() const {
    if (!fStorage || !fForm)
        return {};
    const QString path = fStorage->FullPath(ResolvedPath());
    const auto data = RegistryStore::Read();
    int values[4] = {};
    const char* names[4] = {"Left", "Top", "Width", "Height"};
    for (int i = 0; i < 4; ++i) {
        const TRegValue* v = data->Value(path, QString::fromLatin1(names[i]));
        if (!v || v->type != TRegDataType::rdInteger)
            return {};
        values[i] = v->integer;
    }
    if (values[2] <= 0 || values[3] <= 0)
        return {};
    return {values[0], values[1], values[2], values[3]};
}

void TFormStorage::RestoreFormPlacement() {
    // Set first, so a restore that throws is not tried again at the next Show, and a restore
    // called by hand before the first Show replaces the automatic one.
    fRestored = true;
    if (!fStorage || !fForm)
        return;
    const QString path = fStorage->FullPath(ResolvedPath());
    const auto data = RegistryStore::Read();
    auto integer = [&](const QString& name, int& out) {
        const TRegValue* v = data->Value(path, name);
        // Booleans are accepted because the same helper reads Maximized, which SaveFormPlacement
        // hands over as a bool.
        if (!v || (v->type != TRegDataType::rdInteger && v->type != TRegDataType::rdBool))
            return false;
        out = v->integer;
        return true;
    };

    int left = 0, top = 0, width = 0, height = 0;
    if (integer(QStringLiteral("Left"), left) && integer(QStringLiteral("Top"), top)
        && integer(QStringLiteral("Width"), width) && integer(QStringLiteral("Height"), height)
        && width > 0 && height > 0 && (fOptions & (fpLocation | fpSize))) {
        const QRect current = fForm->geometry();
        // Position and size are separate options; the part that is switched off keeps the window's
        // present value. All four numbers must still be stored, even when only one part is used.
        QRect rect(fOptions & fpLocation ? QPoint(left, top) : current.topLeft(),
                   fOptions & fpSize ? QSize(width, height) : current.size());
        rect = KeepOnScreens(rect, ScreenAreas());
        fForm->setGeometry(rect);
    }
    int maximized = 0;
    if ((fOptions & fpState) && integer(QStringLiteral("Maximized"), maximized)) {
        // Only the maximised bit changes, so other window states stay as they are. It follows
        // setGeometry, so the normal rectangle is in place before the window is maximised.
        if (maximized)
            fForm->setWindowState(fForm->windowState() | Qt::WindowMaximized);
        else
            fForm->setWindowState(fForm->windowState() & ~Qt::WindowMaximized);
    }

    for (const QString& entry : fStoredProps) {
        const TRegValue* v = data->Value(path, entry);
        QString property;
        QObject* owner = FindPropOwner(entry, property);
        if (!v || !owner || property.isEmpty())
            continue;
        // The property's present value is read first because AsTypeOf takes it along with the
        // stored one to settle the type.
        const QVariant current = owner->property(property.toLatin1().constData());
        owner->setProperty(property.toLatin1().constData(), AsTypeOf(FromRegValue(*v), current));
    }

    if (!fValuesLoaded)
        LoadStoredValues();
}

void TFormStorage::SaveFormPlacement() {
    if (!fStorage || !fForm)
        return;
    const QString path = fStorage->FullPath(ResolvedPath());
    const bool maximized = fForm->windowState() & Qt::WindowMaximized;
    // A maximised window reports the full screen as its geometry; saving the normal one keeps the
    // size it returns to.
    const QRect rect = maximized ? fForm->normalGeometry() : fForm->geometry();

    QList<TRegValue> values;
    auto add = [&](const QString& name, const QVariant& value) { values << ToRegValue(name, value); };
    // An invalid rectangle is left out, so it does not overwrite the placement stored earlier.
    if (rect.isValid()) {
        add(QStringLiteral("Left"), rect.left());
        add(QStringLiteral("Top"), rect.top());
        add(QStringLiteral("Width"), rect.width());
        add(QStringLiteral("Height"), rect.height());
    }
    add(QStringLiteral("Maximized"), maximized);
    for (const QString& entry : fStoredProps) {
        QString property;
        QObject* owner = FindPropOwner(entry, property);
        if (!owner || property.isEmpty())
            continue;
        const QVariant value = owner->property(property.toLatin1().constData());
        if (value.isValid())
            add(entry, value);
    }
    QList<TRegValue> stored;
    for (auto it = fValues.constBegin(); it != fValues.constEnd(); ++it)
        stored << ToRegValue(fValueNames.value(it.key()), it.value());

    const QString valuesPath = path + QLatin1Char('\\') + kStoredValues;
    // Everything was gathered from the window beforehand, so the update does nothing but write,
    // and placement and values go out in a single update.
    RegistryStore::Update([&](TRegistryData& d) {
        for (const TRegValue& v : values)
            d.SetValue(path, v);
        for (const TRegValue& v : stored)
            d.SetValue(valuesPath, v);
        if (values.isEmpty())
            d.CreateKey(path);
        return true;
    });
    fShownSinceSave = false;
}

bool TFormStorage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fForm) {
        // A placement that cannot be read or written is not worth stopping the window for.
        try {
            switch (event->type()) {
            case QEvent::Show:
                // Later Shows leave the window where the user put it.
                if (!fRestored)
                    RestoreFormPlacement();
                fShownSinceSave = true;
                break;
            case QEvent::Hide: // follows every accepted close, also of a dialog

                // Two Hides in a row save once, and a window that was never shown does not
                // overwrite its stored placement.
                if (fShownSinceSave)
                    SaveFormPlacement();
                break;
            default:
                break;
            }
        } catch (const Exception& e) {
            qWarning() << "Window placement of" << ResolvedPath() << ":" << e.Message();
        }
    }
    return QObject::eventFilter(watched, event);
}
