/*
 * Exports the shooter or club list to files, through an export window and, for CSV, a second
 * dialog that chooses the fields. One window class serves both lists: a flag set at construction
 * picks the query, the titles and the formats offered. Saving takes the folder and format from the
 * window, lets the user choose fields if the format is CSV, and hands an export object to
 * RunFileFormat, whose result decides whether the window closes. The field chooser keeps its
 * working list in fChosen and redraws the destination grid from it after each change, so the grid
 * itself is never the source of the choice.
 */
#include "admin/unitform_ScreenExport.h"

#include "core/model/unit_Wedstrijd.h"
#include "core/store/unitdm_basis.h"
#include "exchange/unit_ScreenExport.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/WaitCursor.h"

#include <QCheckBox>
#include <QDir>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes an empty grid of two columns, used for both sides of the chooser. Whole rows are selected,
// several at a time, and cells cannot be edited, so the texts stay equal to the lists behind them.
QTableWidget* FieldGrid(QWidget* parent, const char* name) {
    auto* g = new QTableWidget(0, 2, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels({QStringLiteral("Veld"), QStringLiteral("Omschrijving")});
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->setMinimumSize(330, 340);
    g->setColumnWidth(0, 110);
    return g;
}

// The row must exist already, so callers set the row count first. The table owns its items and
// deletes the ones replaced here, which lets ShowDestination refill the same rows.
void SetRow(QTableWidget* g, int row, const QString& name, const QString& label) {
    g->setItem(row, 0, new QTableWidgetItem(name));
    g->setItem(row, 1, new QTableWidgetItem(label));
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Empty when no match is open; the folder functions that receive it have to cope with that.
QString MatchFolder() {
    const TWedstrijd* match = TWedstrijd::Current();
    return match ? match->GetMatchDir() : QString();
}

} // namespace

// ================================================================ field chooser

TfrmChooseFields::TfrmChooseFields(TDataSet& list, const QString& section, const TExportFieldChoice& choice,
                                   QWidget* parent)
    : QDialog(parent), fSection(section) {
    setObjectName(QStringLiteral("frmChooseFields"));
    setWindowTitle(QStringLiteral("Kies velden voor export"));
    auto* layout = new QVBoxLayout(this);
    auto* grids = new QGridLayout;
    grids->addWidget(new QLabel(QStringLiteral("Aanwezige velden :"), this), 0, 0);
    grids->addWidget(new QLabel(QStringLiteral("Export velden :"), this), 0, 2);
    sgSource = FieldGrid(this, "sgSource");
    sgDestination = FieldGrid(this, "sgDestination");
    grids->addWidget(sgSource, 1, 0);
    grids->addWidget(sgDestination, 1, 2);
    auto* middle = new QVBoxLayout;
    QPushButton* copy = Button(this, "btnCopy", QStringLiteral("Toevoegen >"));
    QPushButton* remove = Button(this, "btnDelete", QStringLiteral("< Verwijderen"));
    QPushButton* up = Button(this, "btnUp", QStringLiteral("Omhoog"));
    QPushButton* down = Button(this, "btnDown", QStringLiteral("Omlaag"));
    middle->addStretch();
    for (QPushButton* b : {copy, remove, up, down}) middle->addWidget(b);
    middle->addStretch();
    grids->addLayout(middle, 1, 1);
    layout->addLayout(grids, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(new QLabel(QStringLiteral("Scheidingsteken"), this));
    edSeparator = MakeEdit(this, QStringLiteral("edSeparator"), 5);
    edSeparator->setMaximumWidth(60);
    options->addWidget(edSeparator);
    options->addSpacing(20);
    cbIncludeHeader = MakeCheckBox(this, QStringLiteral("cbIncludeHeader"), QStringLiteral("Inclusief kopvelden"));
    options->addWidget(cbIncludeHeader);
    options->addStretch();
    layout->addLayout(options);
    QPushButton* ok = nullptr;
    layout->addLayout(MakeOkCancelRow(this, &ok, nullptr, false));

    // From here the order matters: the names must be known before the stored choice is loaded
    // against them, and the labels before ShowDestination looks them up. Row i of the source grid,
    // fNames[i] and fLabels[i] are the same field, and CopyClick depends on that, so the source
    // grid must not be made sortable.
    fNames = list.FieldNames();
    sgSource->setRowCount(int(fNames.size()));
    for (int i = 0; i < fNames.size(); ++i) {
        fLabels.append(ExportFieldLabel(fNames.at(i), list.DisplayLabel(fNames.at(i))));
        SetRow(sgSource, i, fNames.at(i), fLabels.last());
    }
    // The caller's choice is the starting point that Load works on, using the section of this list
    // in the ini file. It is a copy, so the caller's object stays unchanged until the dialog is
    // accepted.
    TExportFieldChoice start = choice;
    start.Load(ExportFieldsIniFile(), fSection, fNames);
    edSeparator->setText(start.separator);
    cbIncludeHeader->setChecked(start.includeHeaders);
    fChosen.SetFields(start.fields);
    ShowDestination({0});

    connect(copy, &QPushButton::clicked, this, &TfrmChooseFields::CopyClick);
    connect(remove, &QPushButton::clicked, this, &TfrmChooseFields::DeleteClick);
    connect(up, &QPushButton::clicked, this, [this] { MoveClick(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveClick(+1); });
    connect(ok, &QPushButton::clicked, this, &TfrmChooseFields::OkClick);
    // The first click of a double click has already selected the row, so CopyClick finds it as it
    // would after the button.
    connect(sgSource, &QTableWidget::cellDoubleClicked, this, &TfrmChooseFields::CopyClick);
    AttachNewFormStorage(this);
}

// Redraws the destination grid from fChosen and then selects the given rows. Row numbers outside
// the grid are skipped; an empty list leaves nothing selected.
void TfrmChooseFields::ShowDestination(const QList<int>& selected) {
    const QStringList& fields = fChosen.Fields();
    // below the chosen fields one empty row: fields copied onto it are appended
    sgDestination->setRowCount(int(fields.size()) + 1);
    SetRow(sgDestination, int(fields.size()), QString(), QString());
    for (int i = 0; i < fields.size(); ++i) {
        // A field that is not in the list gets its own name as description.
        const int at = int(fNames.indexOf(fields.at(i)));
        SetRow(sgDestination, i, fields.at(i), at >= 0 ? fLabels.at(at) : fields.at(i));
    }
    // The refill keeps the old selection by row number, where other fields may stand now, so it is
    // dropped first. Rows are then selected over their full width, because selectedRows() reports
    // a row only when all its columns are selected.
    sgDestination->clearSelection();
    for (int r : selected)
        if (r >= 0 && r < sgDestination->rowCount())
            sgDestination->selectionModel()->select(sgDestination->model()->index(r, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Moves the keyboard position along with the selection. NoUpdate keeps this from replacing the
    // rows just selected.
    if (!selected.isEmpty())
        sgDestination->setCurrentCell(std::min(selected.first(), sgDestination->rowCount() - 1), 0,
                                      QItemSelectionModel::NoUpdate);
}

// Row numbers from top to bottom. The selection model may give them in the order of clicking: row
// 5 and then row 2 becomes 2, 5, so fields are copied in list order and first() is the topmost
// row. For the destination the result can include the empty bottom row, whose number equals
// fChosen.Count().
QList<int> TfrmChooseFields::SelectedRows(QTableWidget* grid) const {
    QList<int> rows;
    for (const QModelIndex& i : grid->selectionModel()->selectedRows()) rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmChooseFields::CopyClick() {
    QStringList names;
    for (int r : SelectedRows(sgSource)) names.append(fNames.at(r));
    if (names.isEmpty()) return;
    const QList<int> at = SelectedRows(sgDestination);
    // Inserts before the topmost selected row, or at the end when nothing is selected. With three
    // chosen fields the empty row is number 3, which equals Count() and so also means the end.
    const int row = at.isEmpty() ? fChosen.Count() : std::min(at.first(), fChosen.Count());
    fChosen.Insert(names, row);
    // the next copy goes below these
    ShowDestination({row + int(names.size())});
}

void TfrmChooseFields::DeleteClick() {
    const QList<int> rows = SelectedRows(sgDestination);
    fChosen.Remove(rows);
    // Selects what moved up into the first removed place. Of four fields with rows 1 and 2
    // removed, two remain and row 1 is selected, the former fourth field. When the last field
    // goes, Count() is the limit and the empty row is selected.
    ShowDestination(rows.isEmpty() ? QList<int>{} : QList<int>{std::min(rows.first(), fChosen.Count())});
}

// A delta of -1 is up and +1 is down. Move returns the rows to select afterwards, so the selection
// can follow the fields and the button can be pressed repeatedly.
void TfrmChooseFields::MoveClick(int delta) { ShowDestination(fChosen.Move(SelectedRows(sgDestination), delta)); }

TExportFieldChoice TfrmChooseFields::Choice() const {
    return {cbIncludeHeader->isChecked(), edSeparator->text().trimmed(), fChosen.Fields()};
}

// The trimmed text is put back first, so the user sees what is tested and stored. A separator of
// just spaces or a tab is therefore refused as empty. The choice is saved before the dialog
// closes; cancelling does not come through here.
void TfrmChooseFields::OkClick() {
    edSeparator->setText(edSeparator->text().trimmed());
    if (edSeparator->text().isEmpty()) {
        MessageDlg(QStringLiteral("Fout"), QStringLiteral("Scheidingsteken is verplicht!"), MsgIcon::Error);
        edSeparator->setFocus();
        return;
    }
    Choice().Save(ExportFieldsIniFile(), fSection);
    accept();
}

// Changes choice only when the user accepts. The object name of the list serves as ini section, so
// lists with different names keep separate choices.
bool ChooseExportFields(TDataSet& list, TExportFieldChoice& choice, QWidget* parent) {
    TfrmChooseFields form(list, list.objectName(), choice, parent);
    if (form.exec() != QDialog::Accepted) return false;
    choice = form.Choice();
    return true;
}

// ================================================================ export windows

TScreenExportForm::TScreenExportForm(QWidget* parent) : TScreenExportForm(false, parent) {}

// The other constructor passes false here and the clubs window passes true. The flag is set before
// Build runs, which reads it throughout.
TScreenExportForm::TScreenExportForm(bool clubs, QWidget* parent) : QDialog(parent), fClubs(clubs) { Build(); }

void TScreenExportForm::Build() {
    setObjectName(fClubs ? QStringLiteral("frmVerenigingenScreenExport") : QStringLiteral("ScreenExportForm"));
    setWindowTitle(fClubs ? QStringLiteral("Exporteren van zichtbare gegevens verenigingen")
                          : QStringLiteral("Exporteren zichtbare gegevens"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Exporteren van zichtbare gegevens"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Map waarnaar de data geexporteerd wordt :"), this));
    auto* dirRow = new QHBoxLayout;
    deExportDir = MakeEdit(this, QStringLiteral("deExportDir"));
    deExportDir->setMinimumWidth(380);
    dirRow->addWidget(deExportDir, 1);
    fBrowse = new QToolButton(this);
    fBrowse->setObjectName(QStringLiteral("deExportDirButton"));
    fBrowse->setText(QStringLiteral("..."));
    fBrowse->setToolTip(QStringLiteral("Kies de map van de export"));
    dirRow->addWidget(fBrowse);
    layout->addLayout(dirRow);

    QGroupBox* group = MakeGroupBox(this, QStringLiteral("rgExportTo"), QStringLiteral(" Exporteren naar : "));
    auto* radios = new QVBoxLayout(group);
    rbEtiketNaw = MakeRadioButton(group, QStringLiteral("rbEtiketNaw"), QStringLiteral("Etiketnaw.db formaat"));
    rbZQv1x = MakeRadioButton(group, QStringLiteral("rbZQv1x"), QStringLiteral("Zequor v1.x formaat"));
    rbZQv2x = MakeRadioButton(group, QStringLiteral("rbZQv2x"), QStringLiteral("Zequor v2.x formaat"));
    rbCSVExport = MakeRadioButton(group, QStringLiteral("rbCSVExport"), QStringLiteral("CSV formaat ..."));
    // The clubs window offers CSV alone, yet all four buttons are made, since the toggle handler
    // and SaveClick read them without testing for null.
    for (QRadioButton* r : {rbEtiketNaw, rbZQv1x, rbZQv2x, rbCSVExport}) {
        radios->addWidget(r);
        r->setVisible(!fClubs || r == rbCSVExport);
        // A change of format toggles two buttons, one off and one on. Reacting to the one that
        // goes on adapts the folder once per change.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on) FormatClick(CsvChosen());
        });
    }
    (fClubs ? rbCSVExport : rbEtiketNaw)->setChecked(true);
    layout->addWidget(group);
    layout->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSave = Button(this, "btnSave", QStringLiteral("Opslaan"));
    btnSave->setDefault(true);
    btnClose = Button(this, "btnClose", QStringLiteral("Sluiten"));
    buttons->addWidget(btnSave);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(fBrowse, &QToolButton::clicked, this, [this] {
        const QString dir = Dialogs().GetExistingDirectory(QStringLiteral("Map waarnaar de data geexporteerd wordt"),
                                                           deExportDir->text());
        // An empty result means the user cancelled, and the folder stays as it was.
        if (!dir.isEmpty()) deExportDir->setText(QDir::toNativeSeparators(dir));
    });
    connect(btnSave, &QPushButton::clicked, this, &TScreenExportForm::SaveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // The shooter window names the state of its four format buttons for the form storage as well;
    // the clubs window has one fixed format and nothing to add.
    if (fClubs)
        AttachNewFormStorage(this);
    else
        AttachNewFormStorage(this, {QStringLiteral("rbEtiketNaw.checked"), QStringLiteral("rbZQv1x.checked"),
                                    QStringLiteral("rbZQv2x.checked"), QStringLiteral("rbCSVExport.checked")});
}

// Each showing starts with the default folder for the format chosen at that moment, replacing
// whatever the toggles wrote into the edit before. The format must therefore be settled before the
// folder is filled in.
void TScreenExportForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (fClubs) rbCSVExport->setChecked(true);
    deExportDir->setText(DefaultScreenExportFolder(MatchFolder(), CsvChosen()));
}

bool TScreenExportForm::CsvChosen() const { return rbCSVExport->isChecked(); }

// Starts from the text in the edit, unlike showEvent, so the folder function can take into account
// what the user typed.
void TScreenExportForm::FormatClick(bool csv) {
    deExportDir->setText(ToggledScreenExportFolder(deExportDir->text(), MatchFolder(), csv));
}

void TScreenExportForm::SaveClick() {
    // Without the data module or an open list there is nothing to export, and the window closes
    // without a message.
    TQuery* list = dmBasis ? (fClubs ? dmBasis->QVER2 : dmBasis->QNAW2) : nullptr;
    if (!list || !list->Active()) {
        accept();
        return;
    }
    const QString folder = deExportDir->text().trimmed();
    if (folder.isEmpty()) {
        MessageDlg(QStringLiteral("Fout"), QStringLiteral("Er is geen map opgegeven."), MsgIcon::Error);
        return;
    }
    TFormatProgress progress;
    TFormatResult result;
    const QString failure = QStringLiteral("Exporteren zichtbare gegevens mislukt; er is niets geschreven.");
    if (CsvChosen()) {
        TExportFieldChoice choice;   // ";" without a title line, unless the file keeps another choice
        // Cancelling the field choice returns to the export window, with folder and format still
        // set.
        if (!ChooseExportFields(*list, choice, this)) return;
        TScreenCsvExport csv(*list, choice);
        // Made after the field chooser has closed, so it does not cover that dialog, and limited
        // to this branch, so it is gone before an error message appears.
        TWaitCursor wait;
        result = RunFileFormat(csv, FileInExportFolder(folder, fClubs ? kClubsCsvFile : kScreenCsvFile), progress,
                               failure);
    } else {
        // EtiketNaw is the remaining case when neither Zequor format is checked. These table
        // formats receive the folder itself, whereas CSV receives the path of one file in it.
        const TScreenTableFormat format = rbZQv1x->isChecked()   ? TScreenTableFormat::ZQv1x
                                          : rbZQv2x->isChecked() ? TScreenTableFormat::ZQv2x
                                                                 : TScreenTableFormat::EtiketNaw;
        TScreenTableExport tables(*list, format);
        TWaitCursor wait;
        result = RunFileFormat(tables, folder, progress, failure);
    }
    // A failed export leaves the window open, so another folder or format can be tried.
    if (!result.Done()) {
        MessageDlg(QStringLiteral("Fout"), result.Message, MsgIcon::Error);
        return;
    }
    accept();
}

TfrmVerenigingenScreenExport::TfrmVerenigingenScreenExport(QWidget* parent) : TScreenExportForm(true, parent) {}

void ShowScreenExport(QWidget* parent) {
    TScreenExportForm form(parent);
    form.exec();
}

void ShowClubsScreenExport(QWidget* parent) {
    TfrmVerenigingenScreenExport form(parent);
    form.exec();
}
