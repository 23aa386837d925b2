#pragma once
// The windows of the exports of what the lists show: the visible shooters
// (TScreenExportForm: a label table, the older or today's shooter tables,
// or CSV), the visible clubs (TfrmVerenigingenScreenExport: CSV only), and
// the field chooser of the CSV files (TfrmChooseFields). The formats
// themselves are exchange/unit_ScreenExport.h.

#include "exchange/unit_ExportFields.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class TDataSet;

class TfrmChooseFields : public QDialog {
    Q_OBJECT
public:
    // The list's fields are offered; the choice shows first what `choice`
    // holds, then what ExportFields.ini keeps for `section`.
    TfrmChooseFields(TDataSet& list, const QString& section, const TExportFieldChoice& choice,
                     QWidget* parent = nullptr);
    // The choice as it stands.
    TExportFieldChoice Choice() const;

private:
    void ShowDestination(const QList<int>& selected);
    QList<int> SelectedRows(QTableWidget* grid) const;
    void CopyClick();
    void DeleteClick();
    void MoveClick(int delta);
    void OkClick();

    QString fSection;
    TChosenFields fChosen;
    QTableWidget* sgSource = nullptr;
    QTableWidget* sgDestination = nullptr;
    QLineEdit* edSeparator = nullptr;
    QCheckBox* cbIncludeHeader = nullptr;
    QStringList fNames, fLabels;
};

// The field chooser on the list; on OK `choice` holds the chosen fields (and
// ExportFields.ini keeps them under the list's name). False when cancelled.
bool ChooseExportFields(TDataSet& list, TExportFieldChoice& choice, QWidget* parent = nullptr);

class TScreenExportForm : public QDialog {
    Q_OBJECT
public:
    explicit TScreenExportForm(QWidget* parent = nullptr);

protected:
    // The clubs' window: CSV only.
    TScreenExportForm(bool clubs, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void Build();
    bool CsvChosen() const;
    void FormatClick(bool csv);
    void SaveClick();

    bool fClubs = false;
    QLineEdit* deExportDir = nullptr;
    QToolButton* fBrowse = nullptr;
    QRadioButton* rbEtiketNaw = nullptr;
    QRadioButton* rbZQv1x = nullptr;
    QRadioButton* rbZQv2x = nullptr;
    QRadioButton* rbCSVExport = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnClose = nullptr;
};

class TfrmVerenigingenScreenExport : public TScreenExportForm {
    Q_OBJECT
public:
    explicit TfrmVerenigingenScreenExport(QWidget* parent = nullptr);
};

// Runs the windows modally.
void ShowScreenExport(QWidget* parent = nullptr);
void ShowClubsScreenExport(QWidget* parent = nullptr);
