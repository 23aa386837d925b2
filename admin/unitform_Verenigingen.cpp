/*
 * Lets the user maintain clubs in a list, pick one from a smaller window, edit a club's record and
 * search the clubs by text. The list, the picker and the text search share one query, and its
 * current row is the selected club. Handlers therefore note the code of that row before they open
 * a window or read again, and locate it afterwards. ShowClubList and ChooseClub open the table and
 * the query before they build their window and close them after it is gone. Edits are stored
 * through TVer, outside the query, so the query is reopened to show them.
 */
#include "admin/unitform_Verenigingen.h"

#include "admin/unit_ClubRules.h"
#include "admin/unitform_ScreenExport.h"
#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "core/model/unit_ZQStore.h"
#include "core/store/unitdm_basis.h"
#include "gui/widgets/unit_QXDBGrids.h"
#include "platform/db/DbDataSetModel.h"
#include "platform/db/DbQuery.h"
#include "platform/db/DbTable.h"
#include "platform/rtl/DateTime.h"
#include "platform/interact/EventLoop.h"
#include "platform/ui/FormStorage.h"
#include "platform/ui/Timer.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

TTable& ClubTable() { return *dmBasis->TVER2; }
TQuery& ClubQuery() { return *dmBasis->QVER2; }

// Opens the club table and query for the time it lives, and closes what it
// opened again, also on an error.
class TClubDataOpener {
public:
    // The state is noted before anything is opened. When the query is already open, for instance
    // because the club list is showing, a picker on top of it leaves it open at its end.
    TClubDataOpener() : fTableWasOpen(ClubTable().Active()), fQueryWasOpen(ClubQuery().Active()) {
        if (!fTableWasOpen) ClubTable().Open();
        if (!fQueryWasOpen) ClubQuery().Open();
    }
    // The query closes before the table, the reverse of opening. Errors stop here, because an
    // exception that leaves a destructor ends the program.
    ~TClubDataOpener() {
        try {
            if (!fQueryWasOpen) ClubQuery().Close();
            if (!fTableWasOpen) ClubTable().Close();
        } catch (...) {
        }
    }

private:
    bool fTableWasOpen;
    bool fQueryWasOpen;
};

// Gives an empty string for a closed or empty query and for a missing or null field; callers take
// that as no club selected. The code is trimmed, so it goes through TVer::StoredCode before it is
// compared with the field again.
QString CodeOfCurrentRow() {
    TQuery& q = ClubQuery();
    if (!q.Active() || q.IsEmpty()) return QString();
    TField* f = q.FindField(QStringLiteral("VerCode"));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Re-reads the club query and goes back to a club.
void ReopenClubQuery(const QString& code) {
    TQuery& q = ClubQuery();
    // Attached controls must not follow the close, the open and the jump to the club; they are
    // switched on again when the query stands on its final row.
    q.DisableControls();
    q.Close();
    q.Open();
    // Without a code the query stays on the row where Open put it.
    if (!code.isEmpty()) q.Locate(QStringLiteral("VerCode"), TVer::StoredCode(code));
    q.EnableControls();
}

} // namespace

// ================================================================ editor

TfrmVerEdit::TfrmVerEdit(const QString& VerCode, int Mode, QWidget* parent) : QDialog(parent), fMode(Mode) {
    setObjectName(QStringLiteral("frmVerEdit"));
    setWindowTitle(QStringLiteral("Bewerk vereniging gegevens"));
    auto* layout = new QVBoxLayout(this);
    fGrid = new QGridLayout;
    layout->addLayout(fGrid);
    // The number is the most characters the user can type. The last argument turns typing into
    // capitals, which is wanted for the code, the district and the region but not for names and
    // addresses.
    EVerCode = AddField("EVerCode", QStringLiteral(" Code"), 8, true);
    EVerNaam = AddField("EVerNaam", QStringLiteral(" Naam"), 30, false);
    EDistrict = AddField("EDistrict", QStringLiteral(" District"), 2, true);
    ERegio = AddField("ERegio", QStringLiteral(" Regio"), 2, true);
    EVerAdres = AddField("EVerAdres", QStringLiteral(" Adres"), 30, false);
    EVerPostCode = AddField("EVerPostCode", QStringLiteral(" Postcode"), 10, false);
    EVerPlaats = AddField("EVerPlaats", QStringLiteral(" Plaats"), 30, false);
    EVerTelNr = AddField("EVerTelNr", QStringLiteral(" Telefoon"), 15, false);
    ESecNaam = AddField("ESecNaam", QStringLiteral(" Secretaris"), 30, false);
    ESecAdres = AddField("ESecAdres", QStringLiteral(" Adres"), 30, false);
    ESecPostCode = AddField("ESecPostCode", QStringLiteral(" Postcode"), 10, false);
    ESecPlaats = AddField("ESecPlaats", QStringLiteral(" Plaats"), 30, false);
    ESecTelNr = AddField("ESecTelNr", QStringLiteral(" Telefoon"), 15, false);
    EINetSite = AddField("EINetSite", QStringLiteral(" Internet adres"), 100, false);
    EEMail = AddField("EEMail", QStringLiteral(" E-mail"), 50, false);
    EOpmerking = AddField("EOpmerking", QStringLiteral(" Opmerking"), 30, false);
    STInvDatum = new QLabel(this);
    STInvDatum->setObjectName(QStringLiteral("STInvDatum"));
    layout->addWidget(STInvDatum);

    // Escape is the dialog's reject: it never stores the edits
    QPushButton* save = AddDialogButtons(this, layout, "But_Opslaan", QStringLiteral("Opslaan"), "But_Annuleren");
    connect(save, &QPushButton::clicked, this, &TfrmVerEdit::But_OpslaanClick);
    FormStorage = AttachNewFormStorage(this);

    // Kept in stored form, so that the save can tell an unchanged code from a changed one even if
    // the two are written differently.
    fCodeAtOpening = TVer::StoredCode(VerCode);
    // Mode 1 is a new club and starts blank, as does a code that does not exist. Modes 0 (edit)
    // and 2 (copy) start from the club's record.
    if (Mode == 1 || !fWork.Exists(VerCode)) {
        fWork.Clear();
    } else {
        QString naamPlaats, district, regio;
        // Lookup is called for its loading of fWork, from which FillFields reads; the three values
        // it hands back are not used here.
        fWork.Lookup(VerCode, naamPlaats, district, regio);
    }
    FillFields();
}

TfrmVerEdit::~TfrmVerEdit() = default;

// Adds one caption and edit line below the previous ones. An empty QGridLayout already counts one
// row, so the first field lands in row 1, the next in row 2, and the order of the calls is the
// order on screen.
QLineEdit* TfrmVerEdit::AddField(const char* name, const QString& caption, int maxLength, bool upper) {
    const int row = fGrid->rowCount();
    fGrid->addWidget(SunkenCaption(caption, this), row, 0);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    // Two widths are enough to keep the column tidy: a telephone number of 15 characters gets 90
    // pixels, a name of 30 gets 280.
    edit->setMinimumWidth(maxLength > 20 ? 280 : 90);
    if (upper)
        connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
            // textEdited comes from typing and not from setText, so the setText below does not
            // call this again, and values set by FillFields keep their case.
            if (t != t.toUpper()) {
                // setText moves the cursor to the end. Without restoring it, a letter typed in the
                // middle of a code would throw the user out of his place.
                const int pos = edit->cursorPosition();
                edit->setText(t.toUpper());
                edit->setCursorPosition(pos);
            }
        });
    fGrid->addWidget(edit, row, 1, Qt::AlignLeft);
    return edit;
}

// Copies the record to the screen; ReadFields is its counterpart. A new field needs a line in
// both, otherwise it is either not shown or not stored.
void TfrmVerEdit::FillFields() {
    EVerCode->setText(fWork.VerCode().trimmed());
    EVerNaam->setText(fWork.VerNaam());
    EDistrict->setText(fWork.District());
    ERegio->setText(fWork.Regio());
    EVerAdres->setText(fWork.VerAdres());
    EVerPostCode->setText(fWork.VerPostCode());
    EVerPlaats->setText(fWork.VerPlaats());
    EVerTelNr->setText(fWork.VerTelNr());
    ESecNaam->setText(fWork.SecNaam());
    ESecAdres->setText(fWork.SecAdres());
    ESecPostCode->setText(fWork.SecPostCode());
    ESecPlaats->setText(fWork.SecPlaats());
    ESecTelNr->setText(fWork.SecTelNr());
    EINetSite->setText(fWork.INetSite());
    EEMail->setText(fWork.EMail());
    EOpmerking->setText(fWork.Opmerking());
    // A date of 0 means that there is none and shows as an empty label. The date is for viewing
    // and ReadFields does not take it back.
    STInvDatum->setText(fWork.InvDatum() != 0 ? rtl::DateTimeToStr(fWork.InvDatum()) : QString());
}

// Runs when the save has been approved, so a refused save leaves fWork as it was loaded.
void TfrmVerEdit::ReadFields() {
    fWork.SetVerCode(EVerCode->text().trimmed());
    fWork.SetVerNaam(EVerNaam->text());
    fWork.SetDistrict(EDistrict->text());
    fWork.SetRegio(ERegio->text());
    fWork.SetVerAdres(EVerAdres->text());
    fWork.SetVerPostCode(EVerPostCode->text());
    fWork.SetVerPlaats(EVerPlaats->text());
    fWork.SetVerTelNr(EVerTelNr->text());
    fWork.SetSecNaam(ESecNaam->text());
    fWork.SetSecAdres(ESecAdres->text());
    fWork.SetSecPostCode(ESecPostCode->text());
    fWork.SetSecPlaats(ESecPlaats->text());
    fWork.SetSecTelNr(ESecTelNr->text());
    fWork.SetINetSite(EINetSite->text());
    fWork.SetEMail(EEMail->text());
    fWork.SetOpmerking(EOpmerking->text());
}

// CheckClubSave decides first, and may look up codes through the function it gets. Any answer but
// Save leaves the window open with what was typed; StayOnCode also puts the cursor back in the
// code.
void TfrmVerEdit::But_OpslaanClick() {
    const TClubSaveResult result =
        CheckClubSave(fMode, fCodeAtOpening, EVerCode->text(), [this](const QString& code) { return fWork.Exists(code); });
    if (result == TClubSaveResult::StayOnCode) EVerCode->setFocus();
    if (result != TClubSaveResult::Save) return;
    ReadFields();
    const QString entered = EVerCode->text();
    // Tells whether the entered code is another one than that of the opened row. A new club and a
    // copy count as such; an edit does so when its stored code changed. Without this test, a plain
    // edit would find its own row and take it for a club to overwrite.
    const bool other = fMode != 0 || TVer::StoredCode(entered) != fCodeAtOpening;
    const bool overwrite = other && fWork.Exists(entered);
    // the overwrite was confirmed: the club under the entered code makes way
    // (edit), or is the row written (new, copy)
    if (fMode == 0) {
        // The delete comes before the save, so the code is free when the edited row takes it.
        // Changing A1 to an existing B2 deletes B2 and then saves the row of A1 with code B2. A
        // separate TVer does the deleting, so the values in fWork are left alone.
        if (overwrite) TVer().Delete(entered);
        // The row is addressed by the code it had at opening, since the table does not know the
        // new code yet.
        fWork.SaveToTable(fCodeAtOpening, true);
    } else {
        // Copying A1 to B2 passes B2 if that club exists, and an empty code if it does not.
        fWork.SaveToTable(overwrite ? entered : QString(), true);
    }
    accept();
}

// Mode is 0 to edit, 1 for a new club and 2 for a copy; with mode 1 the callers pass an empty
// code. The result is true after a save and false after a cancel.
bool EditClub(const QString& VerCode, int Mode, QWidget* parent) {
    TfrmVerEdit form(VerCode, Mode, parent);
    return form.exec() == QDialog::Accepted;
}

// ================================================================ club list

TVerMainForm::TVerMainForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VerMainForm"));
    setWindowTitle(QStringLiteral("Verenigingen"));
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    layout->addWidget(toolBar);

    // Each action is made once and then shared by the menus, the tool bar and the grid, so its
    // text and handler are set in one place.
    QAction* nieuw = MakeAction("miNieuw", QStringLiteral("&Nieuw"), QStringLiteral("nieuwe vereniging"),
                                &TVerMainForm::NieuwClick);
    QAction* bewerken = MakeAction("miBewerken", QStringLiteral("&Bewerken"), QStringLiteral("bewerken vereniging"),
                                   &TVerMainForm::BewerkenClick);
    QAction* kopieren = MakeAction("miKopieren", QStringLiteral("&Kopieëren"), QStringLiteral("vereniging kopieëren"),
                                   &TVerMainForm::KopierenClick);
    QAction* verwijderen = MakeAction("miVerwijderen", QStringLiteral("&Verwijderen"),
                                      QStringLiteral("vereniging verwijderen"), &TVerMainForm::VerwijderenClick);
    QAction* filter = MakeAction("miFilter", QStringLiteral("&Filter..."), QString(), &TVerMainForm::FilterClick);
    QAction* printList = MakeAction("miPrintList", QStringLiteral("&Verenigingen lijst..."),
                                    QStringLiteral("Afdrukken alle zichtbare verenigingen"),
                                    &TVerMainForm::PrintListClick);
    QAction* printClub = MakeAction("miPrintClub", QStringLiteral("V&ereniging"),
                                    QStringLiteral("Vereniging gegevens afdrukken"), &TVerMainForm::PrintClubClick);

    QMenu* club = menuBar->addMenu(QStringLiteral("&Vereniging"));
    club->addActions({nieuw, bewerken, kopieren, verwijderen});
    menuBar->addMenu(QStringLiteral("&Beeld"))->addAction(filter);
    QMenu* print = menuBar->addMenu(QStringLiteral("&Afdrukken"));
    print->addActions({printList, printClub});
    QAction* exportVisible = MakeAction("miExportScreen", QStringLiteral("Zichtbare gegevens..."), QString(),
                                        &TVerMainForm::ExportClick);
    menuBar->addMenu(QStringLiteral("&Exporteren"))->addAction(exportVisible);
    toolBar->addActions({nieuw, bewerken, printClub, kopieren, verwijderen, printList});

    DBGrid_Ver2 = new TQXDBGrid(this);
    DBGrid_Ver2->setObjectName(QStringLiteral("DBGrid_Ver2"));
    DBGrid_Ver2->SetRegRootKey(QStringLiteral("SOFTWARE\\Zequor\\frmVerMain"));
    DBGrid_Ver2->SetRegSection(QStringLiteral("dbGrid"));
    DBGrid_Ver2->SetLocateFields(QStringLiteral("VerCode"));
    // With this policy Qt builds the context menu from the grid's own actions, in the order in
    // which they are added below.
    DBGrid_Ver2->setContextMenuPolicy(Qt::ActionsContextMenu);
    DBGrid_Ver2->addActions({nieuw, bewerken, kopieren, verwijderen});
    DBGrid_Ver2->SetOnDblClick([this](TQXDBGrid*) { BewerkenClick(); });
    DBGrid_Ver2->SetOnSearchText([](TQXDBGrid* grid, TField*, const QString&, QChar key, QString& text) {
        // The search text is adapted only when an ASCII letter or digit was typed and the list is
        // ordered by code. In a list ordered by name the text must stay as it was typed.
        const bool typed = key.unicode() < 128 && key.isLetterOrNumber();
        // the order may come with the quotes of the statement
        const QString order = grid->OrderBy().remove(QLatin1Char('"'));
        if (typed && order.compare(QLatin1String("VerCode"), Qt::CaseInsensitive) == 0)
            text = ClubCodeSearchText(text);
    });
    // Return has to be caught at the grid, which has the focus, before the grid or the dialog
    // handles it.
    DBGrid_Ver2->installEventFilter(this);
    layout->addWidget(DBGrid_Ver2, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    fPanel0 = AddStatusPanel(StatusBar1, "StatusPanel0", 1);
    fPanel1 = AddStatusPanel(StatusBar1, "StatusPanel1", 2);
    layout->addWidget(StatusBar1);

    DataRefreshTimer = new TTimer(this);
    DataRefreshTimer->setObjectName(QStringLiteral("DataRefreshTimer"));
    DataRefreshTimer->SetInterval(10000);
    // The list is read again at an interval of ten seconds (10000 ms), so that changes made
    // outside this window show up as well. RefreshData keeps the selected club.
    DataRefreshTimer->SetOnTimer([this] { RefreshData(); });
    FormStorage = AttachNewFormStorage(this);
}

TVerMainForm::~TVerMainForm() = default;

// The action is a child of the form and is deleted with it. An empty hint leaves the tooltip that
// Qt derives from the text.
QAction* TVerMainForm::MakeAction(const char* name, const QString& text, const QString& hint,
                                  void (TVerMainForm::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) action->setToolTip(hint);
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return action;
}

void TVerMainForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The grid gets its query at the first show. Later shows skip this, so column widths the user
    // changed meanwhile are not reset.
    if (DBGrid_Ver2->DataSet() != &ClubQuery()) {
        DBGrid_Ver2->SetDataSet(&ClubQuery());
        // widths that fit the clubs, unless the user stored his own
        DBGrid_Ver2->resizeColumnsToContents();
        // Has to follow resizeColumnsToContents, which would otherwise replace the stored widths.
        DBGrid_Ver2->LoadLayout();
    }
    RefreshData();
    DBGrid_Ver2->SetSearchDisplay(fPanel0);
}

// OK, Escape and the close button of a QDialog all end here, which makes it the one place to clean
// up. The timer stops, and a filter that is on is taken off, because it is set in dmBasis and
// would outlive this window.
void TVerMainForm::done(int result) {
    DataRefreshTimer->SetEnabled(false);
    if (fInShooters || fInTotals) dmBasis->SetClubFilter(false, false);
    QDialog::done(result);
}

bool TVerMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid_Ver2 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return is the main keyboard's key and Enter that of the numeric pad. Returning true ends
        // the handling, so the key does not reach the grid.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            BewerkenClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TVerMainForm::CurrentCode() const { return CodeOfCurrentRow(); }

void TVerMainForm::ShowCount() {
    fPanel1->setText(QStringLiteral(" Aantal getoonde verenigingen = %1").arg(ClubQuery().Active() ? ClubQuery().RecordCount() : 0));
}

// Reads the table again as well as the query, where ReopenClubQuery reads only the query. With a
// closed query nothing is opened, and the count shows 0.
void TVerMainForm::RefreshData() {
    TQuery& q = ClubQuery();
    if (q.Active()) {
        // Must be read before the close, since a closed query has no current row.
        const QString code = CurrentCode();
        q.DisableControls();
        q.Close();
        // The table is reopened while the query is closed, so the query is opened on the fresh
        // table.
        ClubTable().Close();
        ClubTable().Open();
        q.Open();
        if (!code.isEmpty()) q.Locate(QStringLiteral("VerCode"), TVer::StoredCode(code));
        q.EnableControls();
    }
    ShowCount();
}

void TVerMainForm::ReopenAt(const QString& code) {
    ReopenClubQuery(code);
    ShowCount();
}

// The list is read again after a cancel too, as the result of EditClub is not looked at.
void TVerMainForm::BewerkenClick() {
    const QString code = CurrentCode();
    if (code.isEmpty()) return;
    EditClub(code, 0, this);
    ReopenAt(code);
}

void TVerMainForm::NieuwClick() {
    const QString code = CurrentCode();
    EditClub(QString(), 1, this);
    // The code noted before the editor opened is used, so the selection returns to the club where
    // the user was and does not move to the new one.
    ReopenAt(code);
}

void TVerMainForm::KopierenClick() {
    const QString code = CurrentCode();
    if (code.isEmpty()) return;
    EditClub(code, 2, this);
    ReopenAt(code);
}

void TVerMainForm::VerwijderenClick() {
    const QString code = CurrentCode();
    // With no club selected the test stops at once, and the user is not asked to confirm anything.
    if (code.isEmpty() || !ConfirmClubDelete(code)) return;
    TVer().Delete(code);
    RefreshData();
}

void TVerMainForm::FilterClick() {
    // The two flags are both the starting values of the window and its result. A cancel leaves
    // them unchanged, and they are kept for the next time and for done().
    if (!FilterClubs(fInShooters, fInTotals, this)) return;
    dmBasis->SetClubFilter(fInShooters, fInTotals);
    // The query may be closed after the filter is set; the list needs it open to show and count
    // the clubs.
    if (!ClubQuery().Active()) ClubQuery().Open();
    ShowCount();
}

void TVerMainForm::PrintClubClick() {
    const QString code = CurrentCode();
    if (code.isEmpty()) return;
    PrintClub(code);
    ReopenAt(code);
}

namespace {

// The report and the export walk the club query; the grid stays where it is meanwhile.
struct TClubControlsOff {
    // Switching off and on is paired through the object's lifetime, so the grid also comes back
    // after an early return or an error.
    TClubControlsOff() { ClubQuery().DisableControls(); }
    ~TClubControlsOff() {
        try {
            ClubQuery().EnableControls();
        } catch (...) {
        }
    }
};

} // namespace

void TVerMainForm::ExportClick() {
    const QString code = CurrentCode();
    {
        // The inner block ends before ReopenAt, so this switch-off is undone first and the grid is
        // live when the club is selected again.
        TClubControlsOff off;
        ShowClubsScreenExport(this);
    }
    ReopenAt(code);
}

void TVerMainForm::PrintListClick() {
    const QString code = CurrentCode();
    {
        TClubControlsOff off;
        TfrmPrintClubsOptions options(this);
        // A cancel returns without ReopenAt, because the query has not been walked yet; the
        // destructor still switches the controls on.
        if (options.exec() != QDialog::Accepted) return;
        PrintClubList(options.cbSecretary->isChecked(), options.cbInternet->isChecked());
    }
    ReopenAt(code);
}

void ShowClubList(QWidget* parent) {
    // Declared before the form and therefore destroyed after it: the grid is gone before the query
    // is closed.
    TClubDataOpener open;
    TVerMainForm form(parent);
    ClubQuery().First();
    try {
        form.exec();
    } catch (...) {
        // The grid layout is stored on an error as well as on a normal end, and the error then
        // goes on to the caller.
        form.Grid()->SaveLayout();
        throw;
    }
    form.Grid()->SaveLayout();
}

// ================================================================ picker

TfrmVerSearch::TfrmVerSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVerSearch"));
    setWindowTitle(QStringLiteral("Zoek vereniging"));
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model reads the shared query directly, which is why ChooseClub opens the query before it
    // builds this window.
    fModel = new TDataSetModel(&ClubQuery(), DBGrid1);
    DBGrid1->setModel(fModel);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setWordWrap(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // Choose reads the query's current row and not the grid's selection, so the query is first
        // moved to the clicked row.
        fModel->MoveDataSetTo(index.row());
        Choose();
    });
    // Selecting a row moves the query along; SyncGridToQuery does the opposite. The connection
    // must come after setModel, which gives the view a new selection model.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) fModel->MoveDataSetTo(current.row());
            });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        TField* field = fModel->ColumnField(column);
        if (!field || !dmBasis->SQLVER2()) return;
        // Sorting can move the query to another row, so the club is noted first and located again
        // in the new order.
        const QString code = CodeOfCurrentRow();
        dmBasis->SQLVER2()->SortOn(field->FieldName());
        if (!code.isEmpty()) ClubQuery().Locate(QStringLiteral("VerCode"), TVer::StoredCode(code));
        SyncGridToQuery();
    });
    layout->addWidget(DBGrid1, 1);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        const char* name;
        const char* text;
        int mode;
    } items[] = {{"miNieuw", "Nieuw", 1}, {"miBewerken", "Bewerken", 0}, {"miKopieren", "Kopieëren", 2}};
    for (const auto& item : items) {
        QAction* a = menu->addAction(QString::fromUtf8(item.text));
        a->setObjectName(QString::fromLatin1(item.name));
        // The lambda runs long after this array is gone, so it captures a copy of the number and
        // no reference to the item.
        const int mode = item.mode;
        connect(a, &QAction::triggered, this, [this, mode] { PopupEdit(mode); });
    }
    QAction* search = menu->addAction(QStringLiteral("Zoeken"));
    search->setObjectName(QStringLiteral("miZoeken"));
    connect(search, &QAction::triggered, this, [this] {
        SearchClubText(QString(), this);
        SyncGridToQuery();
    });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(DBGrid1->viewport()->mapToGlobal(p)); });
    addActions(menu->actions());

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    fPanel0 = AddStatusPanel(StatusBar1, "StatusPanel0", 1);
    layout->addWidget(StatusBar1);

    fSearchTimer = new TTimer(this);
    fSearchTimer->setObjectName(QStringLiteral("SearchTimer"));
    // The typed text is forgotten four seconds (4000 ms) after the last key, and the next key
    // starts a new search.
    fSearchTimer->SetInterval(4000);
    fSearchTimer->SetEnabled(false);
    fSearchTimer->SetOnTimer([this] {
        // Switched off at its first tick, so the timer works as a single shot until TypeAhead
        // starts it again.
        fSearchTimer->SetEnabled(false);
        fSearchText.clear();
        fPanel0->setText(fSearchText);
    });
    FormStorage = AttachNewFormStorage(this);
    DBGrid1->resizeColumnsToContents();
    SyncGridToQuery();
}

TfrmVerSearch::~TfrmVerSearch() = default;

// RecNo counts from 1 and the model from 0, so record 5 is row 4. A closed query gives -1 and
// leaves the selection alone.
void TfrmVerSearch::SyncGridToQuery() {
    const int row = ClubQuery().Active() ? ClubQuery().RecNo() - 1 : -1;
    if (row >= 0) DBGrid1->setCurrentIndex(fModel->index(row, 0));
}

void TfrmVerSearch::Choose() {
    const QString code = CodeOfCurrentRow();
    if (code.isEmpty()) return;
    TVer club;
    QString naamPlaats, district, regio;
    // The club is looked up again, because it may have been deleted since the query was read. If
    // it is gone, the picker stays open.
    if (!club.Lookup(code, naamPlaats, district, regio)) return;
    fChosen = club.VerCode().trimmed();
    accept();
}

// Takes one key of the running search. Character 27 (Escape) empties the text; for others
// PickerTypeAhead updates it, and when it returns false nothing in the window changes.
void TfrmVerSearch::TypeAhead(QChar key) {
    if (key == QChar(27)) {
        fSearchText.clear();
    } else if (!PickerTypeAhead(fSearchText, key)) {
        return;
    }
    if (!fSearchText.isEmpty() && dmBasis->SQLVER2()) dmBasis->SQLVER2()->LocateText(fSearchText);
    SyncGridToQuery();
    fPanel0->setText(fSearchText);
    // Switched off and on again, so the four seconds count from this key. With an empty text there
    // is nothing to forget and the timer stays off.
    fSearchTimer->SetEnabled(false);
    fSearchTimer->SetEnabled(!fSearchText.isEmpty());
}

bool TfrmVerSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Choose();
            return true;
        }
        // The first Escape only clears the search text. With no text left the key passes on, and a
        // second Escape closes the picker.
        if (key->key() == Qt::Key_Escape && !fSearchText.isEmpty()) {
            TypeAhead(QChar(27));
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            TypeAhead(QChar(8));
            return true;
        }
        const QString text = key->text();
        // Arrow and function keys carry no printable text and go on to the table. Printable keys
        // stop here, as the table would otherwise run its own keyboard search on them.
        if (text.size() == 1 && text[0].isPrint()) {
            TypeAhead(text[0]);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmVerSearch::PopupEdit(int mode) {
    // Noted before the editor opens; after a new club or a copy the picker returns to this row and
    // not to the added one.
    const QString code = CodeOfCurrentRow();
    EditClub(mode == 1 ? QString() : code, mode, this);
    ReopenClubQuery(code);
    SyncGridToQuery();
}

// VerCode changes only when a club was chosen; after a cancel it keeps the caller's value.
bool ChooseClub(QString& VerCode, QWidget* parent) {
    TClubDataOpener open;
    TfrmVerSearch form(parent);
    if (form.exec() != QDialog::Accepted) return false;
    VerCode = form.ChosenCode();
    return true;
}

// ================================================================ free-text search

TSearchTextForm::TSearchTextForm(const QString& startText, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SearchTextForm"));
    setWindowTitle(QStringLiteral("Zoeken in verenigingen"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Zoek met de tekst : "), this));
    eSearchText = new QLineEdit(startText, this);
    eSearchText->setObjectName(QStringLiteral("eSearchText"));
    eSearchText->setMinimumWidth(260);
    row->addWidget(eSearchText, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* search = new QPushButton(QStringLiteral("Zoeken"), this);
    search->setObjectName(QStringLiteral("btnSearch"));
    // Return in the text field searches and does not close the window, so pressing it again looks
    // for the next club.
    search->setDefault(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(search);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    fPanel0 = AddStatusPanel(StatusBar1, "StatusPanel0", 1);
    layout->addWidget(StatusBar1);
    connect(search, &QPushButton::clicked, this, &TSearchTextForm::SearchClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FormStorage = AttachNewFormStorage(this);
}

QString TSearchTextForm::Status() const { return fPanel0->text(); }

// Searches from the query's current row to the end. The query's position is the result: on a hit
// it stands on the club, without one it stands at its end.
void TSearchTextForm::SearchClick() {
    TQuery& q = ClubQuery();
    if (!q.Active()) return;
    // A filled status panel means that this window has searched before. The step forward keeps a
    // repeated search from finding the same club again.
    if (!fPanel0->text().isEmpty() && !q.Eof()) q.Next();
    fPanel0->setText(QStringLiteral("Bezig met Zoeken : ") + eSearchText->text());
    // The search blocks the window, so pending events are handled first to get the status text on
    // screen.
    ProcessMessages();
    QStringList lines;
    // After a hit on row 3 the query stands on record 4. The next click moves it to record 5, and
    // the search starts at row 4.
    const int from = q.RecNo() - 1;
    for (int row = 0; row < q.RecordCount(); ++row) {
        // Reads a value by row number without moving the query, whose position is still needed as
        // the starting point.
        auto text = [&q, row](const char* name) {
            const int field = q.FieldByName(QString::fromLatin1(name)).Index();
            return q.RowValue(row, field).toString().trimmed();
        };
        lines << ClubSearchLine(text("VerCode"), text("VerNaam"), text("VerPlaats"));
    }
    const int hit = q.Eof() ? -1 : FindClubText(lines, qMax(0, from), eSearchText->text());
    if (hit >= 0) {
        // Back from the row number, which counts from 0, to the record number, which counts from
        // 1.
        q.SetRecNo(hit + 1);
        fFound = true;
        fPanel0->setText(QStringLiteral("Tekst gevonden"));
    } else {
        q.Last();
        // Next after the last record sets Eof, by which SearchClubText sees that nothing was
        // found.
        q.Next();
        fFound = false;
        fPanel0->setText(QStringLiteral("Tekst NIET gevonden"));
    }
}

void SearchClubText(const QString& StartText, QWidget* parent) {
    TQuery& q = ClubQuery();
    if (!q.Active()) return;
    const QString before = CodeOfCurrentRow();
    // A search starts at the first club, whichever was selected; that one is kept in `before`.
    q.First();
    TSearchTextForm form(StartText, parent);
    const bool ok = form.exec() == QDialog::Accepted;
    const QString found = q.Eof() ? QString() : CodeOfCurrentRow();
    // OK goes to the club the query stands on. After a cancel, or when the query is at its end,
    // the earlier club is selected again.
    ReopenClubQuery(ok && !found.isEmpty() ? found : before);
}

// ================================================================ filter and print options

TfrmFilterVerenigingen::TfrmFilterVerenigingen(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFilterVerenigingen"));
    setWindowTitle(QStringLiteral("Verenigingen filter"));
    auto* layout = new QVBoxLayout(this);
    cbInShooters = new QCheckBox(QStringLiteral("Filter verenigingen van ingevoerde schutters"), this);
    cbInShooters->setObjectName(QStringLiteral("cbInShooters"));
    cbInTotals = new QCheckBox(QStringLiteral("Filter verenigingen van resultaten"), this);
    cbInTotals->setObjectName(QStringLiteral("cbInTotals"));
    layout->addWidget(cbInShooters);
    layout->addWidget(cbInTotals);
    connect(AddDialogButtons(this, layout, "btnOk", QStringLiteral("OK"), "btnCancel"), &QPushButton::clicked, this,
            &QDialog::accept);
    FormStorage = AttachNewFormStorage(this);
}

bool FilterClubs(bool& InShooters, bool& InTotals, QWidget* parent) {
    TfrmFilterVerenigingen form(parent);
    // The boxes are set after the constructor, so the window opens with the caller's filter.
    form.cbInShooters->setChecked(InShooters);
    form.cbInTotals->setChecked(InTotals);
    if (form.exec() != QDialog::Accepted) return false;
    InShooters = form.cbInShooters->isChecked();
    InTotals = form.cbInTotals->isChecked();
    return true;
}

TfrmPrintClubsOptions::TfrmPrintClubsOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPrintClubsOptions"));
    setWindowTitle(QStringLiteral("Afdrukken verenigingen"));
    auto* layout = new QVBoxLayout(this);
    cbSecretary = new QCheckBox(QStringLiteral("Afdrukken secretaris gegevens"), this);
    cbSecretary->setObjectName(QStringLiteral("cbSecretary"));
    cbInternet = new QCheckBox(QStringLiteral("Afdrukken internet gegevens"), this);
    cbInternet->setObjectName(QStringLiteral("cbInternet"));
    layout->addWidget(cbSecretary);
    layout->addWidget(cbInternet);
    connect(AddDialogButtons(this, layout, "btnPrint", QStringLiteral("Afdrukken"), "btnCancel"),
            &QPushButton::clicked, this, &QDialog::accept);
    // The states of the two boxes are handed to the form storage by name. The filter window does
    // without this, as FilterClubs fills its boxes from the caller's values.
    FormStorage = AttachNewFormStorage(this, {QStringLiteral("cbSecretary.checked"), QStringLiteral("cbInternet.checked")});
}
