/*
 * Lets the user open a CSV file, look through its records and couple columns to shooter fields
 * before an import. The dialog works on a reader owned by the caller: OpenClick gives it the file
 * settings and opens it, BuildMaps makes one row of widgets for each column, and the navigation
 * buttons move the reader and show its current values. ImportClick writes the chosen field types
 * back into the reader and accepts the dialog, after which the caller finds the mapping there and
 * the discipline in DisciplineCode. The import of the records itself is not done here.
 */
#include "admin/unitform_ImportCSVFile.h"

#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "platform/interact/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Keeps Enter in an edit field from pressing one of these buttons.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The reader is kept by reference, so it must outlive the dialog.
TfrmImportCSVFile::TfrmImportCSVFile(TZQCSVImport& reader, const QStringList& disciplineNames,
                                     std::function<QString(const QString&)> nameToCode, QWidget* parent)
    : QDialog(parent), fReader(reader), fNameToCode(std::move(nameToCode)) {
    setObjectName(QStringLiteral("frmImportCSVFile"));
    setWindowTitle(QStringLiteral("Importeren CSV bestand"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* file = new QGridLayout;
    feCSVFile = MakeEdit(this, QStringLiteral("feCSVFile"));
    feCSVFile->setMinimumWidth(360);
    auto* browse = MakeButton(this, "btnBrowse", QStringLiteral("..."));
    browse->setFixedWidth(32);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(feCSVFile, 1);
    fileRow->addWidget(browse);
    file->addWidget(new QLabel(QStringLiteral("CSV bestand"), this), 0, 0);
    file->addLayout(fileRow, 0, 1, 1, 3);
    cbSeparator = MakeComboBox(this, QStringLiteral("cbSeparator"), {QStringLiteral(";"), QStringLiteral(",")});
    AddRow(file, 1, QStringLiteral("Scheidingsteken"), cbSeparator);
    cbHeader = MakeCheckBox(this, QStringLiteral("cbHeader"), QStringLiteral("Kopvelden"));
    file->addWidget(cbHeader, 1, 2);
    btnOpen = MakeButton(this, "btnOpen", QStringLiteral("Open"));
    file->addWidget(btnOpen, 1, 3, Qt::AlignRight);
    file->setColumnStretch(2, 1);
    layout->addLayout(file);

    auto* maps = MakeGroupBox(this, QStringLiteral("gbMaps"), QStringLiteral("Koppelingen"));
    auto* mapsLayout = new QVBoxLayout(maps);
    sbMaps = new QScrollArea(maps);
    sbMaps->setObjectName(QStringLiteral("sbMaps"));
    sbMaps->setWidgetResizable(true);
    sbMaps->setMinimumHeight(240);
    mapsLayout->addWidget(sbMaps);
    auto* nav = new QHBoxLayout;
    btnFirst = MakeButton(maps, "btnFirst", QStringLiteral("|<<"));
    btnPrior = MakeButton(maps, "btnPrior", QStringLiteral("<"));
    btnNext = MakeButton(maps, "btnNext", QStringLiteral(">"));
    btnLast = MakeButton(maps, "btnLast", QStringLiteral(">>|"));
    nav->addStretch();
    for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast}) {
        // There is no record to move to until OpenClick has loaded a file; ShowValues then sets
        // their state.
        b->setEnabled(false);
        nav->addWidget(b);
    }
    mapsLayout->addLayout(nav);
    layout->addWidget(maps, 1);

    auto* disc = new QGridLayout;
    cbDiscipline = MakeComboBox(this, QStringLiteral("cbDiscipline"), disciplineNames);
    // Starts on the first name, which ImportClick refuses, so the user has to make a choice. With
    // no names the index is -1, which is refused as well.
    cbDiscipline->setCurrentIndex(disciplineNames.isEmpty() ? -1 : 0);
    AddRow(disc, 0, QStringLiteral("Discipline"), cbDiscipline);
    disc->setColumnStretch(1, 1);
    layout->addLayout(disc);

    btnImport = AddDialogButtons(this, layout, "btnImport", QStringLiteral("Importeren"), "btnCancel");
    btnImport->setEnabled(false);

    connect(browse, &QPushButton::clicked, this, &TfrmImportCSVFile::BrowseClick);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmImportCSVFile::OpenClick);
    connect(btnImport, &QPushButton::clicked, this, &TfrmImportCSVFile::ImportClick);
    // The four buttons share Navigate and differ just in the reader method they pass.
    connect(btnFirst, &QPushButton::clicked, this, [this] { Navigate(&TZQCSVImport::First); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { Navigate(&TZQCSVImport::Prior); });
    connect(btnNext, &QPushButton::clicked, this, [this] { Navigate(&TZQCSVImport::Next); });
    connect(btnLast, &QPushButton::clicked, this, [this] { Navigate(&TZQCSVImport::Last); });
    AttachNewFormStorage(this);
}

void TfrmImportCSVFile::BrowseClick() {
    // Browsing starts in the folder of the file already entered; with an empty field no folder is
    // passed.
    const QString dir = feCSVFile->text().isEmpty() ? QString() : QFileInfo(feCSVFile->text()).absolutePath();
    const QString name = Dialogs().GetOpenFileName(QStringLiteral("CSV bestand"), dir,
                                                   QStringLiteral("CSV bestanden (*.csv);;All files (*.*)"));
    if (!name.isEmpty()) feCSVFile->setText(name);
}

// The lists are emptied first because their pointers belong to widgets on the page. takeWidget
// hands the page over to the caller, and deleting it removes its labels, edits and combos too.
// When there is no page it gives null and the delete does nothing.
void TfrmImportCSVFile::ClearMaps() {
    fCells.clear();
    fTypes.clear();
    delete sbMaps->takeWidget();
    fMapsPage = nullptr;
}

void TfrmImportCSVFile::OpenClick() {
    // Everything is switched off and cleared before the attempt, so after a failed open no columns
    // of the previous file can be imported.
    for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast, btnImport}) b->setEnabled(false);
    ClearMaps();
    QString name = feCSVFile->text().trimmed();
    // the default extension
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty() && !QFileInfo::exists(name)) name += QStringLiteral(".csv");
    // Open takes no arguments, so name, separator and start row must be set before it is called.
    fReader.FileName = name;
    fReader.Separator = cbSeparator->currentText().isEmpty() ? QLatin1Char(';') : cbSeparator->currentText()[0];
    // With a header the reader starts at row 1 instead of row 0, which keeps the column titles out
    // of the records.
    fReader.StartRow = cbHeader->isChecked() ? 1 : 0;
    try {
        fReader.Open();
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout"), e.Message(), MsgIcon::Error, mbOK);
        return;
    }
    // Open can also end without an exception and without a loaded file; the buttons then stay
    // disabled.
    if (!fReader.Loaded) return;
    BuildMaps();
    btnImport->setEnabled(true);
}

void TfrmImportCSVFile::BuildMaps() {
    // Made without a parent; the scroll area becomes its owner in setWidget below.
    fMapsPage = new QWidget;
    fMapsPage->setObjectName(QStringLiteral("MapsPage"));
    auto* grid = new QGridLayout(fMapsPage);
    grid->setVerticalSpacing(4);
    // Column i gets grid row i and index i in fCells and fTypes, while its label and object names
    // count from 1. ShowValues and ImportClick rely on these equal indexes.
    for (size_t i = 0; i < fReader.FieldMaps.size(); ++i) {
        const QString n = QString::number(i + 1);
        auto* label = new QLabel(n, fMapsPage);
        label->setObjectName(QStringLiteral("lblPosition") + n);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* cell = new QLineEdit(fMapsPage);
        cell->setObjectName(QStringLiteral("edCellData") + n);
        cell->setReadOnly(true);
        auto* type = new QComboBox(fMapsPage);
        type->setObjectName(QStringLiteral("cbFieldType") + n);
        // The position of the caption is stored as item data, and ImportClick reads that number
        // back as the field type.
        for (int t = 0; t < CSVFieldTypeCaptions().size(); ++t) type->addItem(CSVFieldTypeCaptions()[t], t);
        type->setCurrentIndex(0);
        grid->addWidget(label, int(i), 0);
        grid->addWidget(cell, int(i), 1);
        grid->addWidget(type, int(i), 2);
        fCells << cell;
        fTypes << type;
    }
    grid->setColumnStretch(1, 1);
    // The empty row after the last column takes the spare height, so the rows stay together at the
    // top.
    grid->setRowStretch(int(fReader.FieldMaps.size()), 1);
    // Called once the layout is complete, as QScrollArea needs the layout in place before it gets
    // the widget.
    sbMaps->setWidget(fMapsPage);
    fReader.First();
    ShowValues();
}

void TfrmImportCSVFile::ShowValues() {
    // Bounded by both lists, so a difference in length cannot lead to an index outside either of
    // them.
    for (qsizetype i = 0; i < fCells.size() && size_t(i) < fReader.FieldMaps.size(); ++i) {
        fCells[i]->setText(fReader.FieldMaps[size_t(i)]->Value);
        // Shows the start of a long value; setText leaves the cursor, and so the visible part, at
        // the end.
        fCells[i]->setCursorPosition(0);
    }
    // Asked again after every move, so the buttons follow the position of the reader.
    const bool before = fReader.IsBeforeFirst(), past = fReader.IsPastEnd();
    btnFirst->setEnabled(!before);
    btnPrior->setEnabled(!before);
    btnNext->setEnabled(!past);
    btnLast->setEnabled(!past);
}

void TfrmImportCSVFile::Navigate(void (TZQCSVImport::*step)()) {
    if (!fReader.Loaded) return;
    (fReader.*step)();
    ShowValues();
}

void TfrmImportCSVFile::ImportClick() {
    // Written before the checks, so that LicenceColumn below is asked with the current choices.
    // After a refusal the dialog stays open and the next attempt writes them all again.
    for (size_t i = 0; i < fReader.FieldMaps.size(); ++i)
        fReader.FieldMaps[i]->FieldType = qsizetype(i) < fTypes.size() ? fTypes[qsizetype(i)]->currentData().toInt() : 0;
    // Index 0 is the entry that stands for no discipline and -1 means an empty list.
    if (cbDiscipline->currentIndex() <= 0) {
        MessageDlg(QStringLiteral("Fout"), QStringLiteral("Er moet een discipline gekozen worden!"), MsgIcon::Error, mbOK);
        return;
    }
    // A negative column means that no column is coupled to the licence field.
    if (fReader.LicenceColumn() < 0) {
        MessageDlg(QStringLiteral("Fout"), QStringLiteral("Het licentie veld moet gekoppeld worden!"), MsgIcon::Error,
                   mbOK);
        return;
    }
    // Without a translation function the name itself serves as the code. It is set just before
    // accept, so after Cancel DisciplineCode is still empty.
    fDiscipline = fNameToCode ? fNameToCode(cbDiscipline->currentText()) : cbDiscipline->currentText();
    accept();
}
