/*
 * Keeps commands, entries and built actions in lists in the order they arrive and finds them by
 * linear search. An entry knows its command by name alone, so an item may be added before its
 * command. Place and Position are plain data until EntriesOf filters and sorts them; the small
 * functions around the class fill in items, compare captions and draw icons.
 */
#include "platform/ui/CommandRegistry.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

TCommandItem MenuItem(const QString& place, int position, const QString& name, const QString& caption,
                      bool followsOpen, const QKeySequence& shortcut) {
    TCommandItem item{place, position, name, caption, shortcut};
    item.FollowsOpen = followsOpen;
    return item;
}

TCommandItem ToolButton(const QString& place, int position, const QString& name, const QString& hint,
                        const QIcon& icon) {
    // Filled by position, in the field order of TCommandItem: hint goes in as Caption and again as
    // Hint, with an empty Shortcut between them.
    TCommandItem item{place, position, name, hint, {}, hint, icon};
    item.FollowsOpen = true;
    return item;
}

void TCommandRegistry::AddCommand(const TCommand& command) {
    for (TCommand& c : fCommands)
        if (c.Name == command.Name) {
            c = command;
            return;
        }
    fCommands.append(command);
}

void TCommandRegistry::AddItem(const QString& command, const TCommandItem& item) {
    TEntry entry{TEntry::TKind::Item, {}, item, command};
    fEntries.append(entry);
}

bool TCommandRegistry::AddMenu(const TCommandMenu& menu) {
    // Only a place that is not empty and holds no '/' is compared: "&Print" is refused in
    // "MainMenu1" when "print" sits there, but not in "MainMenu1/mnuFile".
    for (const TEntry& e : fEntries)
        if (e.Kind == TEntry::TKind::Menu && e.Menu.Place == menu.Place && !menu.Place.isEmpty() &&
            !menu.Place.contains(QLatin1Char('/')) && SameMenuCaption(e.Menu.Caption, menu.Caption))
            return false;
    fEntries.append({TEntry::TKind::Menu, menu, {}, {}});
    return true;
}

void TCommandRegistry::AddSeparator(const QString& place, int position) {
    TEntry entry{TEntry::TKind::Separator, {}, {}, {}};
    // A separator borrows Item for its place and position, so EntriesOf reads it as it reads an
    // item.
    entry.Item.Place = place;
    entry.Item.Position = position;
    fEntries.append(entry);
}

const TCommand* TCommandRegistry::Command(const QString& name) const {
    // The pointer leads into fCommands; a later AddCommand can move or overwrite what it points
    // to.
    for (const TCommand& c : fCommands)
        if (c.Name == name) return &c;
    return nullptr;
}

QList<TCommandRegistry::TEntry> TCommandRegistry::EntriesOf(const QString& place) const {
    QList<TEntry> found;
    for (const TEntry& e : fEntries) {
        const QString& p = e.Kind == TEntry::TKind::Menu ? e.Menu.Place : e.Item.Place;
        if (p == place) found.append(e);
    }
    // Menus, items and separators share one numbering. Positions 30, 10, 30 give 10, then the
    // first 30, then the second.
    std::stable_sort(found.begin(), found.end(), [](const TEntry& a, const TEntry& b) {
        const int pa = a.Kind == TEntry::TKind::Menu ? a.Menu.Position : a.Item.Position;
        const int pb = b.Kind == TEntry::TKind::Menu ? b.Menu.Position : b.Item.Position;
        return pa < pb;
    });
    return found;
}

QList<TCommandMenu> TCommandRegistry::FreeMenus() const {
    QList<TCommandMenu> menus;
    for (const TEntry& e : fEntries)
        if (e.Kind == TEntry::TKind::Menu && e.Menu.Place.isEmpty()) menus.append(e.Menu);
    return menus;
}

QAction* TCommandRegistry::Action(const QString& itemName) const {
    for (const auto& a : fActions)
        if (a.first == itemName) return a.second;
    return nullptr;
}

void TCommandRegistry::SetAction(const QString& itemName, QAction* action) { fActions.append({itemName, action}); }

bool SameMenuCaption(const QString& a, const QString& b) {
    QString x = a, y = b;
    x.remove(QLatin1Char('&'));
    y.remove(QLatin1Char('&'));
    return x.compare(y, Qt::CaseInsensitive) == 0;
}

QIcon CommandTextIcon(const QString& text, const QColor& colour) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    // The one-pixel margin keeps the smoothed outline inside the 24-pixel picture.
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(text.size() > 2 ? 8 : 11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, text);
    return QIcon(pm);
}
