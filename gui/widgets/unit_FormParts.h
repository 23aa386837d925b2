#pragma once
// Building blocks the dialogs share: controls made with their component
// name, the OK / "Annuleren" rows under a dialog, a sunken field caption, a
// status bar panel, drop-downs that keep a value they do not offer, a label
// that answers a double-click, and the run of a dialog on a work copy.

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
class QBoxLayout;
class QStatusBar;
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

// A row of an accept button (the default, not connected: the caller decides
// what it does) and a cancel button "Annuleren" that rejects the dialog,
// right-aligned, added to the layout. Returns the accept button.
QPushButton* AddDialogButtons(QDialog* form, QBoxLayout* layout, const char* acceptName, const QString& acceptText,
                              const char* cancelName);
// A button added to a row of buttons, named, never the dialog's default:
// Enter stays with the dialog's own default button or its fields.
QPushButton* AddRowButton(QWidget* parent, QBoxLayout* row, const QString& name, const QString& caption);
// The one "OK" button (the default, accepting the dialog) centred on a row
// under an information box.
void AddCentredOkButton(QDialog* dialog, QBoxLayout* layout, const char* name);
// A caption left of a field.
QLabel* SunkenCaption(const QString& text, QWidget* parent);
// A panel of a status bar.
QLabel* AddStatusPanel(QStatusBar* bar, const char* name, int stretch);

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
