/*
 * Small building blocks that dialogs use to create named controls, caption rows and button rows in
 * a uniform way, plus helpers for combo boxes and a label that reports double clicks. Controls get
 * a parent or end up in a layout, so Qt's ownership frees them and callers need not delete
 * anything. The button helpers differ in what they connect, so check whether the accepting button
 * still needs a handler.
 */
#include "gui/widgets/unit_FormParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVariant>

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QRadioButton* MakeRadioButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Zero or a negative length leaves the default limit of QLineEdit in place.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* MakeComboBox(QWidget* parent, const QString& name, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

QGroupBox* MakeGroupBox(QWidget* parent, const QString& name, const QString& caption) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    return group;
}

// The label gets no parent here; the layout adopts it together with the control, at the latest
// when the grid itself is added to a widget's layout. Each row takes two columns, so a second pair
// beside it starts at column + 2.
QLabel* AddRow(QGridLayout* grid, int row, const QString& caption, QWidget* control, int column) {
    auto* label = new QLabel(caption);
    label->setBuddy(control);
    grid->addWidget(label, row, column);
    grid->addWidget(control, row, column + 1);
    return label;
}

// The returned row has no parent yet, so the caller must add it to a layout. With connectOk false
// the Ok button does nothing until the caller connects it; ok and cancel may be null if the
// buttons are not needed.
QHBoxLayout* MakeOkCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel, bool connectOk) {
    auto* okButton = new QPushButton(QStringLiteral("Ok"), dialog);
    okButton->setObjectName(QStringLiteral("btnOK"));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("Annuleren"), dialog);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    if (connectOk)
        QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
    // Both accept and reject are virtual, so the buttons reach the override of a derived dialog,
    // such as the accept that stores its settings.
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(okButton);
    row->addWidget(cancelButton);
    if (ok)
        *ok = okButton;
    if (cancel)
        *cancel = cancelButton;
    return row;
}

// Adds the row to the layout itself, but connects just the cancel button. The caller has to
// connect the returned button, for instance to check the input before closing.
QPushButton* AddDialogButtons(QDialog* form, QBoxLayout* layout, const char* acceptName, const QString& acceptText,
                              const char* cancelName) {
    auto* row = new QHBoxLayout;
    auto* accept = new QPushButton(acceptText, form);
    accept->setObjectName(QString::fromLatin1(acceptName));
    accept->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), form);
    cancel->setObjectName(QString::fromLatin1(cancelName));
    row->addStretch();
    row->addWidget(accept);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, form, &QDialog::reject);
    return accept;
}

QPushButton* AddRowButton(QWidget* parent, QBoxLayout* row, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Keeps Enter for the dialog's default button, even when this one has the focus.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

void AddCentredOkButton(QDialog* dialog, QBoxLayout* layout, const char* name) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QString::fromLatin1(name));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    // A stretch on either side keeps the button in the middle.
    row->addStretch();
    layout->addLayout(row);
}

QLabel* SunkenCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(110);
    return label;
}

QLabel* AddStatusPanel(QStatusBar* bar, const char* name, int stretch) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString::fromLatin1(name));
    bar->addWidget(panel, stretch);
    return panel;
}

// Selects the text and adds it at the end if it is missing: with 10 and 15 in the list, 12 becomes
// index 2. The match is exact and case-sensitive, so "a" does not find "A".
void SelectOrKeep(QComboBox* combo, const QString& text) {
    int index = combo->findText(text);
    if (index < 0) {
        combo->addItem(text);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

// Spaces around the number are ignored, so " 15 " gives 15. Empty text, other characters or a
// number too large for an int give the fallback.
int ComboNumber(const QComboBox* combo, int fallback) {
    bool ok = false;
    const int value = combo->currentText().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

TClickLabel::TClickLabel(const QString& name, const QString& text, QWidget* parent) : QLabel(text, parent) {
    setObjectName(name);
    // Without this the label would not paint its own background, and the colour from SetColors
    // would not show.
    setAutoFillBackground(true);
}

void TClickLabel::SetColors(const QColor& background, const QColor& text) {
    // Changes a copy of the present palette, so the other colour roles keep their values.
    QPalette colors = palette();
    colors.setColor(QPalette::Window, background);
    colors.setColor(QPalette::WindowText, text);
    setPalette(colors);
}

QColor TClickLabel::Background() const { return palette().color(QPalette::Window); }

void TClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class handles the event first; the signal comes last, since a connected slot may
    // open a modal dialog and return much later.
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}
