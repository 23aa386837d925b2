#pragma once
// "Opnieuw opzetten databestanden": the system manager's rebuild of chosen
// data files of the open match (ZQ's maintenance command).

#include "admin/unit_Rebuild.h"

#include <QDialog>

class QCheckBox;

class TRebuildForm : public QDialog {
    Q_OBJECT
public:
    // tables: the rebuilds the check boxes run (the real ones by default).
    explicit TRebuildForm(QWidget* parent = nullptr, QList<TRebuildTable> tables = RebuildTables());

    // Shows the dialog modally; true when a rebuild ran without error.
    static bool Execute(QWidget* parent = nullptr);

    void OkClick();

private:
    QList<TRebuildTable> fTables;
    QList<QCheckBox*> fBoxes;
    QCheckBox* fForwards;
    bool fRunning = false;
};
