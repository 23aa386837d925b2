#pragma once
// Building blocks the match settings windows share: controls made with their
// component name, the OK / "Annuleren" row, the placement storage of a shared
// window, drop-downs that keep a value they do not offer, and the help
// keyword of a window.

#include "platform/ui/Help.h"
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& caption);
QRadioButton* MakeRadioButton(QWidget* parent, const QString& name, const QString& caption);
// maxLength 0: no limit.
QLineEdit* MakeEdit(QWidget* parent, const QString& name, int maxLength = 0);
QComboBox* MakeComboBox(QWidget* parent, const QString& name, const QStringList& items);
QGroupBox* MakeGroupBox(QWidget* parent, const QString& name, const QString& caption);
// Adds "caption | control" as a row of a grid layout; the label is the control's buddy.
QLabel* AddRow(QGridLayout* grid, int row, const QString& caption, QWidget* control, int column = 0);

// The OK button (btnOK, "Ok", default) and btnCancel ("Annuleren") on a row,
// OK accepting and Cancel rejecting the dialog unless `connectOk` is false.
QHBoxLayout* MakeOkCancelRow(QDialog* dialog, QPushButton** ok = nullptr, QPushButton** cancel = nullptr,
                             bool connectOk = true);

// The window keeps its placement under the shared windows' root.
void StoreSharedPlacement(QDialog* dialog);

// The help keyword of a window: SetHelpKeyword and HelpKeyword of platform/ui/Help.h.

// Selects the item whose text is `text`; a value the list does not offer is
// added as an extra item and selected, so an untouched OK writes it back.
void SelectOrKeep(QComboBox* combo, const QString& text);
// The whole number of the drop-down's text; `fallback` when it is none.
int ComboNumber(const QComboBox* combo, int fallback);

#include <QDialog>
#include <QLabel>

// A label that answers a double-click (the colour and picture fields).
class TClickLabel : public QLabel {
    Q_OBJECT
public:
    TClickLabel(const QString& name, const QString& text, QWidget* parent);
    // Fills the label with `background`, its text in `text`.
    void SetColors(const QColor& background, const QColor& text);
    QColor Background() const;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The run of every settings dialog: a work copy of the target is made with
// Assign, the dialog shows and edits it (taking its controls into it when
// OK is pressed), and only a confirmed dialog assigns it back.
template <class Form, class Target>
bool ExecuteOnCopy(Target& target, QWidget* parent) {
    Target copy;
    copy.Assign(target);
    Form form(copy, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    target.Assign(copy);
    return true;
}
