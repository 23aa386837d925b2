#pragma once
// The shooter filter windows: "Filter schutters " with its list of criteria,
// the advanced memo and the filter files, and the criterion editor "Filter
// criteria". The filter itself (criteria, SQL lines, files) is unit_Filter.

#include "admin/unit_Filter.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TFormStorage;

// Runs the filter window modally; returns false.
bool ShowShooterFilter(QWidget* parent = nullptr);

// Hands filter lines to the shooter list and runs it again. Lines typed by
// the user are refused when they would change data (message, unfiltered list).
void ApplyShooterFilter(const QStringList& lines, const QVariantMap& params, bool userLines);

class TfrmFilterShooterEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilterShooterEdit(QWidget* parent = nullptr);
    // Shows an existing criterion.
    void ShowItem(const TQXFilterItem& item);
    // The chosen field, link, operator code and value.
    const TFilterField& Field() const;
    int FilterType() const;
    int MatchSign() const;
    TQXVariant Value() const;

    QComboBox* cbFilterType = nullptr;
    QComboBox* cbFieldName = nullptr;
    QComboBox* cbMatchSign = nullptr;
    QLineEdit* eValue = nullptr;
    QDateEdit* deValue = nullptr;

private:
    void FieldChanged();
    QPointer<QObject> fDigitFilter;
    TFormStorage* FormStorage = nullptr;
};

// The criterion editor for a new criterion (item nullptr) or an existing one;
// on OK the criterion is (re)placed at the end of its table. True on OK.
bool EditFilterItem(TQXFilterList& list, TQXFilterItem* item, QWidget* parent = nullptr);

class TfrmFilterShooters : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilterShooters(QWidget* parent = nullptr);
    ~TfrmFilterShooters() override;

    TQXFilterList& List() { return fList; }
    bool Advanced() const { return fAdvanced; }
    void ShowList();
    // The lines in force and hands them to the shooter list.
    void ComposeAndApply();
    void SetAdvanced(bool on);

    void AddClick();
    void EditClick();
    void DeleteClick();
    void CloseClick();
    void LoadFilterClick();
    void SaveFilterClick();
    void LoadSqlClick();
    void SaveSqlClick();
    void MakeFilterClick();

    QListWidget* lbFilteredItems = nullptr;
    QCheckBox* cbFilterActive = nullptr;
    QPlainTextEdit* mmSQL = nullptr;
    QWidget* pnlAdvanced = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* Button(const char* name, const QString& text, void (TfrmFilterShooters::*slot)());
    QAction* Action(const char* name, const QString& text, void (TfrmFilterShooters::*slot)());
    TQXFilterItem* SelectedItem() const;
    // Loads a filter file into the list; an error is shown, the list keeps
    // what the load left (nothing of a refused file).
    void LoadFilterFileShown(const QString& file);
    QString Folder(const char* name) const;
    void RememberFolder(const char* name, const QString& file);

    TQXFilterList fList;
    QStringList fFilterLines;
    bool fAdvanced = false;
    bool fShown = false;
    QAction* fAdvancedLoad = nullptr;
    QAction* fAdvancedSave = nullptr;
    class QMenu* fAdvancedMenu = nullptr;
    TFormStorage* FormStorage = nullptr;
};
