#pragma once
// "Algemene instellingen": how names appear in results, the ISSF sort and
// results including the final.

#include <QDialog>

class QCheckBox;
class QRadioButton;
class TDBOptions;

class TfrmDatabaseOptions : public QDialog {
    Q_OBJECT
public:
    TfrmDatabaseOptions(TDBOptions& copy, QWidget* parent = nullptr);
    // Edits a work copy of `options`; true (and the options changed) on OK.
    static bool Execute(TDBOptions& options, QWidget* parent = nullptr);

    void accept() override;

private:
    TDBOptions& fCopy;
    QRadioButton* rbNameType[5] = {};
    QCheckBox* cbISSFSort = nullptr;
    QCheckBox* cbIncludingFinal = nullptr;
};
