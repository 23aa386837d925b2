/*
 * Lets the user build criteria for the shooter list, or type filter SQL by hand, and runs that
 * list again with the result. The filter window holds the criteria in fList. The editor dialog
 * changes that list through EditFilterItem, and ComposeAndApply turns the current state into SQL
 * lines and parameters for ApplyShooterFilter, which hands them to the query in dmBasis. After a
 * change to fList the list box has to be refilled with ShowList, because a selected row is
 * translated to a criterion by its position. The criteria survive between two openings of the
 * window through default.zqf, read at the first show and written by CloseClick.
 */
#include "admin/unitform_FilterShooters.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "core/model/unit_QXalgemeen.h"
#include "core/model/unit_ZQStore.h"
#include "core/store/unit_BaseSchutter.h"
#include "core/store/unitdm_basis.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormStorage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Read by showEvent and written by CloseClick, so both must use this one path.
QString DefaultFilterFile() { return rtl::BesideProgramFile(QStringLiteral("default.zqf")); }

// Any statement that would write fails while this lives.
class TQueryOnly {
public:
    // With on false no statement is sent at all. dmBasis is used unchecked here, so the caller
    // must have tested it first.
    explicit TQueryOnly(bool on) : fOn(on) {
        if (fOn) dmBasis->ExecSQL(QStringLiteral("PRAGMA query_only = ON"));
    }
    ~TQueryOnly() {
        try {
            if (fOn) dmBasis->ExecSQL(QStringLiteral("PRAGMA query_only = OFF"));
        } catch (...) {
        }
    }

private:
    bool fOn;
};

} // namespace

void ApplyShooterFilter(const QStringList& lines, const QVariantMap& params, bool userLines) {
    // Without the data module or its shooter query there is nothing to filter, and the call does
    // nothing.
    if (!dmBasis || !dmBasis->SQLNAW2()) return;
    TSQLFilter& filter = *dmBasis->SQLNAW2();
    QString message;
    if (userLines && !CheckUserFilterLines(lines, message)) {
        MessageDlg(QStringLiteral(" FOUT "), message, MsgIcon::Error);
        // Lines and parameters are both emptied, so Execute below still runs and shows the list
        // unfiltered instead of keeping the previous filter.
        filter.SetFilterLines({});
        filter.SetFilterParams({});
    } else {
        filter.SetFilterLines(lines);
        filter.SetFilterParams(params);
    }
    TQueryOnly guard(userLines);
    filter.Execute();
}

// ================================================================ criterion editor

TfrmFilterShooterEdit::TfrmFilterShooterEdit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFilterShooterEdit"));
    setWindowTitle(QStringLiteral("Filter criteria"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("FILTER CRITERIA SAMENSTELLEN"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto* row = new QHBoxLayout;
    cbFilterType = new QComboBox(this);
    cbFilterType->setObjectName(QStringLiteral("cbFilterType"));
    cbFilterType->addItems(LinkNames());
    cbFieldName = new QComboBox(this);
    cbFieldName->setObjectName(QStringLiteral("cbFieldName"));
    // Added in the order of FilterFields(), because Field() uses the combo index directly as index
    // in that list. Sorting this combo would pair names with the wrong fields.
    for (const TFilterField& f : FilterFields()) cbFieldName->addItem(f.DisplayName);
    cbMatchSign = new QComboBox(this);
    cbMatchSign->setObjectName(QStringLiteral("cbMatchSign"));
    cbMatchSign->addItems(OperatorNames());
    eValue = new QLineEdit(this);
    eValue->setObjectName(QStringLiteral("eValue"));
    eValue->setMinimumWidth(160);
    deValue = new QDateEdit(this);
    deValue->setObjectName(QStringLiteral("deValue"));
    deValue->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    deValue->setCalendarPopup(true);
    for (QWidget* w : std::initializer_list<QWidget*>{cbFilterType, cbFieldName, cbMatchSign, eValue, deValue})
        row->addWidget(w);
    layout->addLayout(row);
    connect(AddDialogButtons(this, layout, "btnOk", QStringLiteral("OK"), "btnCancel"), &QPushButton::clicked, this,
            &QDialog::accept);
    // Connected after the combo is filled and both value editors exist, so filling it does not
    // trigger FieldChanged on a half-built dialog.
    connect(cbFieldName, &QComboBox::currentIndexChanged, this, [this] { FieldChanged(); });
    FormStorage =
        AttachNewFormStorage(this, {QStringLiteral("cbFieldName.currentText"), QStringLiteral("cbFilterType.currentText")});
    // the last field and link now, so a criterion shown afterwards keeps its own
    FormStorage->RestoreFormPlacement();
    // Called by hand because the combo sends no signal when the restored field is the one that was
    // already current, for example the first.
    FieldChanged();
}

const TFilterField& TfrmFilterShooterEdit::Field() const {
    // An index of -1 (nothing chosen) becomes 0, so the first field is returned; FilterFields()
    // must therefore not be empty.
    const int index = qMax(0, cbFieldName->currentIndex());
    return FilterFields()[index];
}

// Adapts the value editor to the chosen field. It resets the date to today and may shorten or
// clear the text, so a value to be shown has to be set after this call.
void TfrmFilterShooterEdit::FieldChanged() {
    const TFilterField& f = Field();
    const bool date = f.Input == TFilterInput::Date;
    eValue->setVisible(!date);
    deValue->setVisible(date);
    if (date) deValue->setDate(rtl::DateTimeToQDate(rtl::Date()));
    // A text longer than the new limit is cut off by Qt at once, not just at the next key.
    eValue->setMaxLength(f.MaxLength);
    // fDigitFilter is a QPointer and becomes null when its object is deleted, so this also works
    // when no filter is installed. Removing the old one first prevents filters from piling up and
    // frees the editor for text fields.
    delete fDigitFilter;
    if (f.Input == TFilterInput::Digits) {
        fDigitFilter = InstallKeyFilter(eValue, FilterDigitKey);
        bool ok = false;
        // Text left from the previous field is kept if it is a number: "12" stays, "abc" is
        // cleared.
        eValue->text().toInt(&ok);
        if (!ok) eValue->clear();
    }
}

// The combo position is itself the link code, unlike the operator below, whose position is
// translated to a code.
int TfrmFilterShooterEdit::FilterType() const { return qMax(0, cbFilterType->currentIndex()); }
int TfrmFilterShooterEdit::MatchSign() const { return OperatorPositionToCode(qMax(0, cbMatchSign->currentIndex())); }

// The variant type follows the input kind of the field, so the value always fits the field that
// Field() returns at the same moment.
TQXVariant TfrmFilterShooterEdit::Value() const {
    const TFilterField& f = Field();
    switch (f.Input) {
    case TFilterInput::Digits: {
        bool ok = false;
        // Empty text and numbers beyond the int range fail to convert and give 0; " 12 " gives 12.
        const int v = eValue->text().trimmed().toInt(&ok);
        return {varInteger, ok ? v : 0};
    }
    case TFilterInput::Date:
        return {varDate, double(rtl::QDateToDateTime(deValue->date()))};
    default:
        // Fields marked KeyFormValue are trimmed and passed through KeyForm; for the other text
        // fields the input is kept as typed, spaces included.
        return {varString, f.KeyFormValue ? TBaseSchutter::KeyForm(eValue->text().trimmed()) : eValue->text()};
    }
}

// Loads a criterion into the widgets without changing it. A display name that is not in the combo
// falls back to the first field.
void TfrmFilterShooterEdit::ShowItem(const TQXFilterItem& item) {
    const int field = cbFieldName->findText(item.DisplayName);
    cbFieldName->setCurrentIndex(field >= 0 ? field : 0);
    cbFilterType->setCurrentIndex(item.FilterType == 1 ? 1 : 0);
    // Codes outside 0 to 8 are not given to the conversion but select the first operator.
    const int sign = item.MatchSign >= 0 && item.MatchSign <= 8 ? OperatorCodeToPosition(item.MatchSign) : 0;
    cbMatchSign->setCurrentIndex(sign);
    // Needed when the criterion has the field that was already selected, since then no signal is
    // sent. It must come before the value is filled in, because it would replace a date by today.
    FieldChanged();
    if (Field().Input == TFilterInput::Date)
        deValue->setDate(rtl::DateTimeToQDate(item.Value.Value.toDouble()));
    else
        eValue->setText(FilterValueText(item).trimmed());
}

bool EditFilterItem(TQXFilterList& list, TQXFilterItem* item, QWidget* parent) {
    TfrmFilterShooterEdit form(parent);
    if (item) {
        form.ShowItem(*item);
    } else {
        // a new criterion: the first link, the stored or first field, "gelijk aan", no value
        form.cbMatchSign->setCurrentIndex(0);
        form.eValue->clear();
    }
    // Cancel returns before the list is touched, so an edited criterion stays where it was.
    if (form.exec() != QDialog::Accepted) return false;
    // The new criterion is read from the form and not from item, so item is not used any more
    // after its removal.
    if (item) list.Remove(item);
    AddCriterion(list, form.Field(), form.FilterType(), form.MatchSign(), form.Value());
    return true;
}

// ================================================================ filter window

TfrmFilterShooters::TfrmFilterShooters(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFilterShooters"));
    setWindowTitle(QStringLiteral("Filter schutters "));
    auto* outer = new QHBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    outer->setMenuBar(menuBar);

    auto* left = new QVBoxLayout;
    outer->addLayout(left);
    lbFilteredItems = new QListWidget(this);
    lbFilteredItems->setObjectName(QStringLiteral("lbFilteredItems"));
    lbFilteredItems->setMinimumSize(420, 220);
    left->addWidget(lbFilteredItems, 1);
    cbFilterActive = new QCheckBox(QStringLiteral("Filter aktief"), this);
    cbFilterActive->setObjectName(QStringLiteral("cbFilterActive"));
    // The state before a stored one is known; the form storage attached at the end keeps this
    // check box between sessions.
    cbFilterActive->setChecked(true);
    left->addWidget(cbFilterActive);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button("btnAdd", QStringLiteral("&Toevoegen"), &TfrmFilterShooters::AddClick));
    buttons->addWidget(Button("btnEdit", QStringLiteral("&Bewerken"), &TfrmFilterShooters::EditClick));
    buttons->addWidget(Button("btnDelete", QStringLiteral("&Verwijderen"), &TfrmFilterShooters::DeleteClick));
    QPushButton* advanced = new QPushButton(QStringLiteral("Geavanceerd"), this);
    advanced->setObjectName(QStringLiteral("btnAdvanced"));
    connect(advanced, &QPushButton::clicked, this, [this] { SetAdvanced(!fAdvanced); });
    buttons->addWidget(advanced);
    buttons->addStretch();
    buttons->addWidget(Button("btnClose", QStringLiteral("Sluiten"), &TfrmFilterShooters::CloseClick));
    left->addLayout(buttons);

    pnlAdvanced = new QWidget(this);
    pnlAdvanced->setObjectName(QStringLiteral("pnlAdvanced"));
    // SetAdvanced widens and narrows the window by this width, so a fixed value makes both steps
    // cancel out.
    pnlAdvanced->setFixedWidth(380);
    auto* right = new QVBoxLayout(pnlAdvanced);
    right->setContentsMargins(0, 0, 0, 0);
    mmSQL = new QPlainTextEdit(pnlAdvanced);
    mmSQL->setObjectName(QStringLiteral("mmSQL"));
    mmSQL->setFont(QFont(QStringLiteral("Courier New"), 9));
    right->addWidget(mmSQL, 1);
    auto* advButtons = new QHBoxLayout;
    advButtons->addWidget(Button("btnMakeFilter", QStringLiteral("Maak Filter"), &TfrmFilterShooters::MakeFilterClick));
    advButtons->addWidget(Button("btnApplyFilter", QStringLiteral("Filter Toepassen"), &TfrmFilterShooters::ComposeAndApply));
    right->addLayout(advButtons);
    outer->addWidget(pnlAdvanced);

    QMenu* filter = menuBar->addMenu(QStringLiteral("&Filter"));
    filter->addAction(Action("miLoadFilter", QStringLiteral("&Laden..."), &TfrmFilterShooters::LoadFilterClick));
    filter->addAction(Action("miSaveFilter", QStringLiteral("&Opslaan..."), &TfrmFilterShooters::SaveFilterClick));
    QMenu* item = menuBar->addMenu(QStringLiteral("&Onderdeel"));
    // The same action objects serve the menu and the context menu of the list, so a change to one
    // shows in both.
    QList<QAction*> itemActions{Action("miAdd", QStringLiteral("&Toevoegen"), &TfrmFilterShooters::AddClick),
                                Action("miEdit", QStringLiteral("&Bewerken"), &TfrmFilterShooters::EditClick),
                                Action("miDelete", QStringLiteral("&Verwijderen"), &TfrmFilterShooters::DeleteClick)};
    item->addActions(itemActions);
    lbFilteredItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    lbFilteredItems->addActions(itemActions);
    fAdvancedMenu = menuBar->addMenu(QStringLiteral("&Geavanceerd"));
    fAdvancedMenu->setObjectName(QStringLiteral("mnuAdvanced"));
    fAdvancedLoad = Action("miLoadSql", QStringLiteral("&Laden..."), &TfrmFilterShooters::LoadSqlClick);
    fAdvancedSave = Action("miSaveSql", QStringLiteral("&Opslaan..."), &TfrmFilterShooters::SaveSqlClick);
    fAdvancedMenu->addActions({fAdvancedLoad, fAdvancedSave});

    // clicked comes from the user and not from setChecked, so restoring the stored state does not
    // run the filter.
    connect(cbFilterActive, &QCheckBox::clicked, this, &TfrmFilterShooters::ComposeAndApply);
    connect(lbFilteredItems, &QListWidget::itemDoubleClicked, this, [this] { EditClick(); });

    // The same storage also keeps the last used folders, see Folder and RememberFolder.
    FormStorage = AttachNewFormStorage(this, {QStringLiteral("cbFilterActive.checked")});
}

TfrmFilterShooters::~TfrmFilterShooters() = default;

QPushButton* TfrmFilterShooters::Button(const char* name, const QString& text, void (TfrmFilterShooters::*slot)()) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QString::fromLatin1(name));
    // In a dialog push buttons are auto-default, and Enter could then press one of them
    // unintentionally.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
    return button;
}

QAction* TfrmFilterShooters::Action(const char* name, const QString& text, void (TfrmFilterShooters::*slot)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return action;
}

// Does its work at the first show only. The flag is set before loading, because an error message
// there runs its own event loop.
void TfrmFilterShooters::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (fShown) return;
    fShown = true;
    // a damaged or refused default.zqf is said, and the window opens all the same
    if (QFileInfo::exists(DefaultFilterFile())) LoadFilterFileShown(DefaultFilterFile());
    ShowList();
    // Hidden directly and not through SetAdvanced, which returns at once while fAdvanced is false
    // and would otherwise also shrink the window.
    pnlAdvanced->hide();
    fAdvanced = false;
    fAdvancedMenu->setEnabled(false);
    ComposeAndApply();
}

void TfrmFilterShooters::SetAdvanced(bool on) {
    // Without this test a repeated call would resize the window a second time.
    if (on == fAdvanced) return;
    fAdvanced = on;
    // With a spacing of 6 this is 380 + 6 = 386: a window of 500 wide becomes 886 and returns to
    // 500. The filter is not run here; the new mode counts from the next ComposeAndApply.
    const int width = pnlAdvanced->width() + layout()->spacing();
    pnlAdvanced->setVisible(on);
    pnlAdvanced->setEnabled(on);
    fAdvancedMenu->setEnabled(on);
    resize(this->width() + (on ? width : -width), height());
}

void TfrmFilterShooters::ShowList() {
    const int row = lbFilteredItems->currentRow();
    lbFilteredItems->clear();
    lbFilteredItems->addItems(CriteriaDisplayLines(fList));
    // Keeps the row number, not the criterion. After deleting row 2 of three items, two remain and
    // qBound(0, 2, 1) selects row 1; without a selection -1 becomes 0.
    if (lbFilteredItems->count() > 0) lbFilteredItems->setCurrentRow(qBound(0, row, lbFilteredItems->count() - 1));
}

// The check box goes first: when it is off, an empty filter is applied in either mode. The memo
// counts only in advanced mode, and its lines alone are passed as user lines, which brings the
// check and the write block into play.
void TfrmFilterShooters::ComposeAndApply() {
    if (!cbFilterActive->isChecked()) {
        ApplyShooterFilter({}, {}, false);
    } else if (fAdvanced) {
        ApplyShooterFilter(mmSQL->toPlainText().split(QLatin1Char('\n')), {}, true);
    } else {
        const TFilterSQL sql = BuildFilterSQL(fList);
        ApplyShooterFilter(sql.Lines, sql.Params, false);
    }
}

// Translates the list row to a criterion by position. This holds as long as CriteriaDisplayLines
// gives one line per item in the order of AllItems. Gives nullptr when no row is selected.
TQXFilterItem* TfrmFilterShooters::SelectedItem() const {
    const int row = lbFilteredItems->currentRow();
    const QList<TQXFilterItem*> items = fList.AllItems();
    return row >= 0 && row < items.size() ? items[row] : nullptr;
}

void TfrmFilterShooters::AddClick() {
    if (!EditFilterItem(fList, nullptr, this)) return;
    ShowList();
    ComposeAndApply();
}

// Also reached by a double click on the list. Without a selection, or after Cancel, nothing is
// applied again.
void TfrmFilterShooters::EditClick() {
    TQXFilterItem* item = SelectedItem();
    if (!item || !EditFilterItem(fList, item, this)) return;
    ShowList();
    ComposeAndApply();
}

void TfrmFilterShooters::DeleteClick() {
    TQXFilterItem* item = SelectedItem();
    if (!item) return;
    fList.Remove(item);
    ComposeAndApply();
    ShowList();
}

// The criteria are written to the default file here; leaving with Escape skips that, while a
// filter already applied stays in force. The memo text is not part of the file.
void TfrmFilterShooters::CloseClick() {
    ComposeAndApply();
    SaveFilterFile(fList, DefaultFilterFile());
    accept();
}

// An empty string when nothing was stored under the name. The four dialogs use different names, so
// each starts in its own last folder.
QString TfrmFilterShooters::Folder(const char* name) const {
    return FormStorage->StoredValue(QString::fromLatin1(name), QString()).toString();
}

void TfrmFilterShooters::RememberFolder(const char* name, const QString& file) {
    FormStorage->SetStoredValue(QString::fromLatin1(name), QFileInfo(file).absolutePath());
}

void TfrmFilterShooters::LoadFilterClick() {
    const QString file = Dialogs().GetOpenFileName(QStringLiteral("Laden filter"), Folder("OpenFilterDir"),
                                                   QStringLiteral("Zequor Filter (*.zqf)"));
    if (file.isEmpty()) return;
    // Remembered before loading, so the folder is kept even when the file is refused.
    RememberFolder("OpenFilterDir", file);
    LoadFilterFileShown(file);
    ShowList();
    ComposeAndApply();
}

void TfrmFilterShooters::LoadFilterFileShown(const QString& file) {
    // The error ends here, so showEvent and LoadFilterClick go on to refresh the list and apply
    // what it holds.
    try {
        LoadFilterFile(fList, file);
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral(" FOUT "), e.Message(), MsgIcon::Error);
    }
}

void TfrmFilterShooters::SaveFilterClick() {
    QString file = Dialogs().GetSaveFileName(QStringLiteral("Opslaan filter"), Folder("SaveFilterDir"),
                                             QStringLiteral("Zequor Filter (*.zqf)"));
    if (file.isEmpty()) return;
    // "leden" becomes "leden.zqf"; a name with an extension of its own, such as "leden.txt", is
    // left alone.
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".zqf");
    RememberFolder("SaveFilterDir", file);
    SaveFilterFile(fList, file);
}

// Only fills the memo; the SQL is run when the user applies it.
void TfrmFilterShooters::LoadSqlClick() {
    const QString file = Dialogs().GetOpenFileName(QStringLiteral("Laden SQL"), Folder("OpenSqlDir"),
                                                   QStringLiteral("SQL voor naw2.db (*.sql)"));
    if (file.isEmpty()) return;
    RememberFolder("OpenSqlDir", file);
    mmSQL->clear();
    mmSQL->setPlainText(LoadSqlFile(file).join(QLatin1Char('\n')));
}

void TfrmFilterShooters::SaveSqlClick() {
    QString file = Dialogs().GetSaveFileName(QStringLiteral("Opslaan SQL"), Folder("SaveSqlDir"),
                                             QStringLiteral("SQL voor naw2.db (*.sql)"));
    if (file.isEmpty()) return;
    if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".sql");
    RememberFolder("SaveSqlDir", file);
    // Split on the same character that LoadSqlClick joins with, so the lines survive a round trip.
    // An empty memo gives one empty line, not an empty list.
    SaveSqlFile(file, mmSQL->toPlainText().split(QLatin1Char('\n')));
}

void TfrmFilterShooters::MakeFilterClick() {
    // the values are bound in the list's own filter; the memo shows them as
    // the user would type them
    const TFilterSQL sql = BuildFilterSQL(fList);
    QStringList lines;
    for (QString line : sql.Lines) {
        for (auto it = sql.Params.begin(); it != sql.Params.end(); ++it) {
            // Strings are quoted with inner quotes doubled, so d'Or becomes 'd''Or'; other values
            // are written bare, such as 12.
            const QVariant& v = it.value();
            const QString literal = v.typeId() == QMetaType::QString
                                        ? QStringLiteral("'") + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("'")
                                        : v.toString();
            // The space after the name is part of the search, so ":p1 " does not match the start
            // of ":p10 ". A placeholder is therefore replaced only where BuildFilterSQL puts a
            // space behind it.
            line.replace(QStringLiteral(":") + it.key() + QStringLiteral(" "), literal + QStringLiteral(" "));
        }
        lines << line;
    }
    // Replaces whatever stood in the memo, and does not apply it.
    mmSQL->setPlainText(lines.join(QLatin1Char('\n')));
}

bool ShowShooterFilter(QWidget* parent) {
    // A new window for every call, so unsaved criteria end with it. The result of exec is not
    // needed, because the filter was already applied from within the window.
    TfrmFilterShooters form(parent);
    form.exec();
    return false;
}
