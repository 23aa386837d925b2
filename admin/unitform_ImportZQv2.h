#pragma once
// "Importeren Zequor gegevens": the folder of another version's data, the
// parts to import and the merge mode; all kept between runs.

#include "exchange/unit_ZQImport.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;

class TImportZQv2Form : public QDialog {
    Q_OBJECT
public:
    explicit TImportZQv2Form(QWidget* parent = nullptr);

    QString DatabaseDir() const;
    // The chosen parts and mode into the import's options.
    void ApplyTo(TZQImport& import) const;

    void BrowseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* deDatabaseDir;
    QCheckBox* CBConvertNaw;
    QCheckBox* CBConvertJRes;
    QCheckBox* CBConvertVer;
    QCheckBox* CBConvertKlasseInfo;
    QRadioButton* RBConvertOverwriteAlways;
    QRadioButton* RBConvertOverwrite;
    QRadioButton* RBConvertCompare;
};
