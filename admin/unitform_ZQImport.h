#pragma once
// The imports of the main window's menu "Importeren": the CSV import of
// shooters and the import of another version's data folder. Each run makes
// its own import object, asks its dialog, shows the progress and tells how
// it ended; a failed run has changed nothing.

#include <QString>

#include <functional>

class QWidget;

class TZQImportForm {
public:
    explicit TZQImportForm(QWidget* parent = nullptr) : fParent(parent) {}

    // Fired after a successful import of another data folder (the main
    // window reads its shooter list anew).
    std::function<void()> OnAfterImport;

    // "CSV formaat...": true when shooters were imported.
    bool ImportCSV();
    // "Zequorix v2.x ...": true when the import ran.
    bool ImportZQv2();

private:
    QWidget* fParent;
};
