#pragma once
// What the results print and the results export dialogs share: the results
// file field with its browse button and "Bewerk uitslagen lijst", the
// results file a dialog starts with, loading and choosing a file, and the
// status text of a running action.

#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;
class TUitslagen;

struct TResultsFileParts {
    QLineEdit* field = nullptr;
    QToolButton* browse = nullptr;
    QPushButton* editOrder = nullptr;
};

// "Gebruik uitslagen bestand : ", the field (fieldName), its "..." button
// (fieldName + "Button") and "Bewerk uitslagen lijst" below, added to layout.
TResultsFileParts AddResultsFileParts(QWidget* form, QBoxLayout* layout, const char* fieldName);

struct TResultsFormFoot {
    QPushButton* action = nullptr;
    QPushButton* close = nullptr;
    QStatusBar* statusBar = nullptr;
    QLabel* status = nullptr;
};

// The dialog's default button (actionName, caption), "Sluiten" (but_Close)
// beside it, and the status bar with its panel (StatusPanel, " geen actie").
TResultsFormFoot AddResultsFormFoot(QWidget* form, QBoxLayout* layout, const char* actionName,
                                    const QString& caption);

// The program's results file when it has one, else default.zqr in the match
// file's folder when that exists; empty otherwise.
QString StartResultsFile();

// Loads the file named in the field into results when it exists; a file that
// cannot be read is told ("Fout !") and leaves the order as it was.
void LoadResultsFileOf(const QLineEdit& field, TUitslagen& results);

// Asks for a results file starting at the field's file (or the match's
// folder); the chosen name, with ".zqr" when it has no extension, or empty.
QString ChooseResultsFile(const QLineEdit& field);

// Shows a status text while it lives and " geen actie" after, on every path.
class TStatusWhile {
public:
    static QString Idle();
    TStatusWhile(QLabel* panel, const QString& text);
    ~TStatusWhile();
    TStatusWhile(const TStatusWhile&) = delete;
    TStatusWhile& operator=(const TStatusWhile&) = delete;

private:
    QLabel* fPanel;
};
