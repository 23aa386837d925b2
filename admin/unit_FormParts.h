#pragma once
// Small pieces the administration windows share: the button row under a
// dialog, a sunken field caption, a status bar panel and the form storage.

#include <QString>
#include <QStringList>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QStatusBar;
class QWidget;
class TFormStorage;

// A row of an accept button (the default, not connected: the caller decides
// what it does) and a cancel button "Annuleren" that rejects the dialog,
// right-aligned, added to the layout. Returns the accept button.
QPushButton* AddDialogButtons(QDialog* form, QBoxLayout* layout, const char* acceptName, const QString& acceptText,
                              const char* cancelName);
// A caption left of a field.
QLabel* SunkenCaption(const QString& text, QWidget* parent);
// A panel of a status bar.
QLabel* AddStatusPanel(QStatusBar* bar, const char* name, int stretch);
// The window's form storage with its stored properties, attached.
TFormStorage* AttachNewFormStorage(QWidget* form, const QStringList& storedProps = {});
