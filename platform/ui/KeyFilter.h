#pragma once
// A character filter for edit fields: every character the user types is
// handed to a function first, which returns it, another character to type in
// its place, or QChar(0) to drop it.
//
// Control keys (Backspace 8, Tab 9, Enter 13, Escape 27, Ctrl+letter 1..26)
// are offered too and pass unless the function drops them. The field's
// editing commands (select all, copy, cut, paste, undo, redo) are no typed
// characters: they are never offered and always reach the field. A dropped Tab,
// Enter or Escape is not handled by the field but still reaches its window,
// so focus moves, the default button answers Enter and Cancel answers Escape,
// as they did in the old forms, where the window took those keys before the
// field's filter saw them.

#include <QObject>
#include <functional>

class QWidget;

using TKeyFilterFunction = std::function<QChar(QChar)>;

class TKeyFilter : public QObject {
    Q_OBJECT
public:
    TKeyFilter(TKeyFilterFunction function, QObject* parent = nullptr);

    // On a line edit: its text is selected whenever it gets the focus (also
    // by a click), so what is typed replaces a prefilled value.
    void SetSelectOnFocus(bool value) { fSelectOnFocus = value; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool SelectOnFocus(QObject* watched, QEvent* event);

    TKeyFilterFunction fFunction;
    bool fReplaying = false;
    bool fSelectOnFocus = false;
    bool fSelectAtClick = false;
};

// Installs a filter on a field (a QLineEdit, or any widget that takes typed
// text); the filter belongs to the field. Returns it so it can be removed.
TKeyFilter* InstallKeyFilter(QWidget* field, TKeyFilterFunction function);

// The key filters of the programs' fields (QChar(0) drops the key).
// Digit fields: printable characters other than "0".."9" are dropped;
// control characters pass.
QChar FilterDigitKey(QChar Key);
// Licence and club code fields: only Backspace, Escape, "()*+,-.", digits and
// the letters A-Z, a-z pass; every other character is dropped, Tab and Enter too.
// A code field's text is selected when it gets the focus.
QChar FilterCodeKey(QChar Key);
// Puts those filters on an edit field.
void InstallDigitKeyFilter(QWidget* field);
void InstallCodeKeyFilter(QWidget* field);
