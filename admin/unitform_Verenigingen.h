#pragma once
// The club windows of ZQ: the club list ("Verenigingen") with its menus and
// tool bar, the club editor, the club picker used by the shooter editor, the
// free-text search, the filter dialog and the print options. The rules they
// follow are in unit_ClubRules.

#include "core/store/unit_Ver.h"

#include <QDialog>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class TDataSetModel;
class TFormStorage;
class TQXDBGrid;
class TTimer;

// ---------------------------------------------------------------- API

// The club list window, modal. Opens the club table and query where needed
// and closes them again afterwards.
void ShowClubList(QWidget* parent = nullptr);
// The club editor. Mode 0 edit, 1 new, 2 copy. True when saved.
bool EditClub(const QString& VerCode, int Mode, QWidget* parent = nullptr);
// The club picker; true with the chosen code (without leading blanks).
bool ChooseClub(QString& VerCode, QWidget* parent = nullptr);
// The free-text search over the visible clubs (the club query).
void SearchClubText(const QString& StartText, QWidget* parent = nullptr);
// The filter dialog; true on OK with the two flags.
bool FilterClubs(bool& InShooters, bool& InTotals, QWidget* parent = nullptr);

// ---------------------------------------------------------------- editor

class TfrmVerEdit : public QDialog {
    Q_OBJECT
public:
    TfrmVerEdit(const QString& VerCode, int Mode, QWidget* parent = nullptr);
    ~TfrmVerEdit() override;

    TVer& Work() { return fWork; }
    // The fields into the work record.
    void ReadFields();
    void FillFields();
    void But_OpslaanClick();

private:
    QLineEdit* AddField(const char* name, const QString& caption, int maxLength, bool upper);

    int fMode;
    QString fCodeAtOpening;
    TVer fWork;
    QLineEdit* EVerCode = nullptr;
    QLineEdit* EVerNaam = nullptr;
    QLineEdit* EDistrict = nullptr;
    QLineEdit* ERegio = nullptr;
    QLineEdit* EVerAdres = nullptr;
    QLineEdit* EVerPostCode = nullptr;
    QLineEdit* EVerPlaats = nullptr;
    QLineEdit* EVerTelNr = nullptr;
    QLineEdit* ESecNaam = nullptr;
    QLineEdit* ESecAdres = nullptr;
    QLineEdit* ESecPostCode = nullptr;
    QLineEdit* ESecPlaats = nullptr;
    QLineEdit* ESecTelNr = nullptr;
    QLineEdit* EINetSite = nullptr;
    QLineEdit* EEMail = nullptr;
    QLineEdit* EOpmerking = nullptr;
    QLabel* STInvDatum = nullptr;
    class QGridLayout* fGrid = nullptr;
    TFormStorage* FormStorage = nullptr;
};

// ---------------------------------------------------------------- club list

class TVerMainForm : public QDialog {
    Q_OBJECT
public:
    explicit TVerMainForm(QWidget* parent = nullptr);
    ~TVerMainForm() override;

    TQXDBGrid* Grid() const { return DBGrid_Ver2; }
    // The code of the current row (empty without one).
    QString CurrentCode() const;
    void RefreshData();

    void NieuwClick();
    void BewerkenClick();
    void KopierenClick();
    void VerwijderenClick();
    void FilterClick();
    void PrintClubClick();
    void PrintListClick();
    void ExportClick();

    bool InShooters() const { return fInShooters; }
    bool InTotals() const { return fInTotals; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* MakeAction(const char* name, const QString& text, const QString& hint, void (TVerMainForm::*slot)());
    void ShowCount();
    void ReopenAt(const QString& code);

    TQXDBGrid* DBGrid_Ver2 = nullptr;
    TTimer* DataRefreshTimer = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* fPanel0 = nullptr;
    QLabel* fPanel1 = nullptr;
    bool fInShooters = false;
    bool fInTotals = false;
    TFormStorage* FormStorage = nullptr;
};

// ---------------------------------------------------------------- picker

class TfrmVerSearch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVerSearch(QWidget* parent = nullptr);
    ~TfrmVerSearch() override;

    QString ChosenCode() const { return fChosen; }
    QString SearchText() const { return fSearchText; }
    QTableView* Grid() const { return DBGrid1; }
    void Choose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TypeAhead(QChar key);
    void SyncGridToQuery();
    void PopupEdit(int mode);

    QTableView* DBGrid1 = nullptr;
    TDataSetModel* fModel = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* fPanel0 = nullptr;
    TTimer* fSearchTimer = nullptr;
    QString fSearchText;
    QString fChosen;
    TFormStorage* FormStorage = nullptr;
};

// ---------------------------------------------------------------- search

class TSearchTextForm : public QDialog {
    Q_OBJECT
public:
    explicit TSearchTextForm(const QString& startText, QWidget* parent = nullptr);
    // "Zoeken": from the current club (the next one after a hit) onwards.
    void SearchClick();
    QString Status() const;

private:
    QLineEdit* eSearchText = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* fPanel0 = nullptr;
    bool fFound = false;
    TFormStorage* FormStorage = nullptr;
};

// ---------------------------------------------------------------- filter and print options

class TfrmFilterVerenigingen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFilterVerenigingen(QWidget* parent = nullptr);
    QCheckBox* cbInShooters = nullptr;
    QCheckBox* cbInTotals = nullptr;

private:
    TFormStorage* FormStorage = nullptr;
};

class TfrmPrintClubsOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintClubsOptions(QWidget* parent = nullptr);
    QCheckBox* cbSecretary = nullptr;
    QCheckBox* cbInternet = nullptr;

private:
    TFormStorage* FormStorage = nullptr;
};

// The printouts (unit_PrintClubs): the visible clubs as a report shown in
// the preview, and one club drawn on the printer.
void PrintClubList(bool Secretary, bool Internet);
void PrintClub(const QString& VerCode);
