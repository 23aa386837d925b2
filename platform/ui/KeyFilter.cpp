#include "platform/ui/KeyFilter.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QWidget>

namespace {

// The character of a key press, as the old key-press event gave it; QChar(0)
// for keys that type nothing (arrows, function keys, Shift ...).
QChar CharOf(const QKeyEvent* key) {
    const QString text = key->text();
    if (!text.isEmpty())
        return text.front();
    switch (key->key()) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QChar(9);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    default: return QChar(0);
    }
}

// The key code that goes with a typed character.
int KeyOf(QChar c) {
    switch (c.unicode()) {
    case 8: return Qt::Key_Backspace;
    case 9: return Qt::Key_Tab;
    case 13: return Qt::Key_Return;
    case 27: return Qt::Key_Escape;
    default: break;
    }
    const QChar upper = c.toUpper();
    if (upper.unicode() >= 0x20 && upper.unicode() < 0x7F)
        return upper.unicode();
    return Qt::Key_unknown;
}

// The editing commands of a field (select all, copy, cut, paste, undo,
// redo): never a typed character, whatever text the platform gives them
// (Ctrl+A comes as character 1), so no filter refuses them.
bool IsEditingCommand(const QKeyEvent* key) {
    for (QKeySequence::StandardKey command : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                              QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
        if (key->matches(command))
            return true;
    return false;
}

bool IsWindowKey(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
           key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

TKeyFilter::TKeyFilter(TKeyFilterFunction function, QObject* parent)
    : QObject(parent), fFunction(std::move(function)) {}

bool TKeyFilter::SelectOnFocus(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        fSelectAtClick = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
        if (!edit->text().isEmpty())
            edit->selectAll();
        return false;
    case QEvent::FocusOut:
        fSelectAtClick = false;
        return false;
    case QEvent::MouseButtonPress:
        // the click that gave the focus would put the cursor in the text
        if (!fSelectAtClick)
            return false;
        fSelectAtClick = false;
        if (edit->text().isEmpty())
            return false;
        edit->selectAll();
        return true;
    default:
        return false;
    }
}

bool TKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (fSelectOnFocus && SelectOnFocus(watched, event))
        return true;
    if (event->type() != QEvent::KeyPress || fReplaying || !fFunction)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEditingCommand(key))
        return false;
    const QChar typed = CharOf(key);
    if (typed.isNull())
        return false;
    const QChar result = fFunction(typed);
    if (result == typed)
        return false;
    if (result.isNull()) {
        if (IsWindowKey(key->key())) {
            // Not for the field, but the window still acts on it.
            event->ignore();
            return true;
        }
        return true;
    }
    // Another character: the field gets that one instead.
    const int newKey = KeyOf(result);
    Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::ControlModifier;
    QKeyEvent replaced(QEvent::KeyPress, newKey, modifiers, QString(result), key->isAutoRepeat(),
                       key->count());
    fReplaying = true;
    QCoreApplication::sendEvent(watched, &replaced);
    fReplaying = false;
    // The replacement went its own way (also to the window when the field
    // ignored it); the original key is done with.
    event->accept();
    return true;
}

TKeyFilter* InstallKeyFilter(QWidget* field, TKeyFilterFunction function) {
    auto* filter = new TKeyFilter(std::move(function), field);
    field->installEventFilter(filter);
    return filter;
}

QChar FilterDigitKey(QChar Key) {
    if (Key.unicode() > 31 && !(Key >= QLatin1Char('0') && Key <= QLatin1Char('9')))
        return QChar(0);
    return Key;
}

QChar FilterCodeKey(QChar Key) {
    const char16_t c = Key.unicode();
    const bool passes = c == 8 || c == 27 || (c >= '(' && c <= '.') || (c >= '0' && c <= '9') ||
                        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return passes ? Key : QChar(0);
}

void InstallDigitKeyFilter(QWidget* field) { InstallKeyFilter(field, FilterDigitKey); }

void InstallCodeKeyFilter(QWidget* field) { InstallKeyFilter(field, FilterCodeKey)->SetSelectOnFocus(true); }
