/*
 * Finds the entry fields and total labels of a form by their object names, so that callers can
 * work with lane and shot numbers. Register must run first and takes a snapshot: widgets made or
 * renamed later stay unknown until it runs again. Lookups build a lower-case name from the numbers
 * and throw when no fitting widget is stored; the reverse lookups give zeros instead.
 */
#include "finals/unit_ShotComponentList.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {
// Expects a lower-cased name. The anchors refuse extra text around it, and the captures are kind,
// number and lane: "edshot12shooter3" gives "shot", 12, 3.
const QRegularExpression kField(QStringLiteral("^ed(shot|equal)(\\d+)shooter(\\d+)$"));
} // namespace

void TShotComponentList::Register(QWidget* form) {
    fControls.clear();
    // The search is recursive, so fields nested in panels are found too.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        const QString name = w->objectName().toLower();
        // Only the prefix is tested here; the widget's type is checked at lookup.
        if (name.startsWith(QLatin1String("edshot")) || name.startsWith(QLatin1String("edequal")) ||
            name.startsWith(QLatin1String("edpretotalshooter")) || name.startsWith(QLatin1String("stsubtotalshooter")) ||
            name.startsWith(QLatin1String("sttotalshooter")))
            fControls.insert(name, w);
    }
}

void TShotComponentList::Clear() { fControls.clear(); }

QLineEdit* TShotComponentList::Shot(int shot, int lane) const {
    // An unknown name and a widget of another type both end as null, hence one check for both.
    auto* e = qobject_cast<QLineEdit*>(fControls.value(QStringLiteral("edshot%1shooter%2").arg(shot).arg(lane)));
    if (!e)
        throw EShotComponentListError(
            QStringLiteral("Shot Component nr. %1 van schutter %2 bestaat niet").arg(shot).arg(lane));
    return e;
}

QLineEdit* TShotComponentList::Equal(int number, int lane) const {
    auto* e = qobject_cast<QLineEdit*>(fControls.value(QStringLiteral("edequal%1shooter%2").arg(number).arg(lane)));
    if (!e)
        throw EShotComponentListError(
            QStringLiteral("Equal Component nr. %1 van schutter %2 bestaat niet").arg(number).arg(lane));
    return e;
}

QLineEdit* TShotComponentList::PreTotal(int lane) const {
    auto* e = qobject_cast<QLineEdit*>(fControls.value(QStringLiteral("edpretotalshooter%1").arg(lane)));
    if (!e) throw EShotComponentListError(QStringLiteral("PreTotal Component nr. %1 bestaat niet").arg(lane));
    return e;
}

QLabel* TShotComponentList::SubTotal(int lane) const {
    auto* l = qobject_cast<QLabel*>(fControls.value(QStringLiteral("stsubtotalshooter%1").arg(lane)));
    if (!l) throw EShotComponentListError(QStringLiteral("SubTotal Component nr. %1 bestaat niet").arg(lane));
    return l;
}

QLabel* TShotComponentList::Total(int lane) const {
    auto* l = qobject_cast<QLabel*>(fControls.value(QStringLiteral("sttotalshooter%1").arg(lane)));
    if (!l) throw EShotComponentListError(QStringLiteral("Total Component nr. %1 bestaat niet").arg(lane));
    return l;
}

void TShotComponentList::ShotOf(const QString& name, int& lane, int& shot) const {
    // Zeroed first, so lane 0 tells the caller that the name is no registered shot field.
    lane = shot = 0;
    const auto m = kField.match(name.toLower());
    if (!m.hasMatch() || m.captured(1) != QLatin1String("shot") || !fControls.contains(name.toLower())) return;
    shot = m.captured(2).toInt();
    lane = m.captured(3).toInt();
}

// The counterpart of ShotOf: "edEqual2Shooter5" gives number 2 and lane 5, if registered.
void TShotComponentList::EqualOf(const QString& name, int& lane, int& number) const {
    lane = number = 0;
    const auto m = kField.match(name.toLower());
    if (!m.hasMatch() || m.captured(1) != QLatin1String("equal") || !fControls.contains(name.toLower())) return;
    number = m.captured(2).toInt();
    lane = m.captured(3).toInt();
}
