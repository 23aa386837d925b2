/*
 * Exports match results as text, CSV, HTML, Excel or KNSA CSV from one dialog. The engine in
 * fEngine owns the results configuration that the whole form shares: the file field loads it, the
 * order editor changes it and both export routes read it. The chosen type decides the target
 * folder and which check boxes can be used, and the boxes are copied to the engine as they change.
 * SaveClick asks for the extra KNSA data first when that type is chosen, then locks the controls,
 * runs the export, reports the outcome and unlocks them again.
 */
#include "results/unitform_SaveTotalResults.h"

#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "exchange/unit_KNSACSVExport.h"
#include "exchange/unit_SaveTotalResults.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/WaitCursor.h"
#include "platform/ui/Help.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "results/unitform_ResultsFileParts.h"
#include "results/unitform_ResultsOrder.h"
#include "results/unitform_SaveResultsOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The run's steps on the dialog's progress bar; window messages are handled
// between steps so the dialog keeps drawing.
class TBarProgress : public TFormatProgress {
public:
    // The bar is borrowed and must outlive this object; SaveClick passes the dialog's own bar.
    explicit TBarProgress(QProgressBar* bar) : fBar(bar) {}
    void Start(int steps) override
    {
        // A negative count is raised to 0. With a range of 0 to 0, a QProgressBar shows a moving
        // busy sign instead of a percentage.
        fBar->setRange(0, std::max(steps, 0));
        fBar->setValue(0);
    }
    void Step(int done) override
    {
        fBar->setValue(done);
        // Clicks are delivered here as well as repaints. SaveClick has disabled the save button by
        // then, so a second export cannot be started from inside the first.
        QApplication::processEvents();
    }
    void Stop() override
    {
        // Going back to 0..100 also ends the busy sign that a run without steps would show.
        fBar->setRange(0, 100);
        fBar->setValue(0);
    }

private:
    QProgressBar* fBar;
};

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// ---------------------------------------------------------------------------

TfrmAskForInfoToKnsa::TfrmAskForInfoToKnsa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAskForInfoToKnsa"));
    setWindowTitle(QStringLiteral("Opgenomen informatie in het export-bestand"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    eVerCode = new QLineEdit(this);
    eVerCode->setObjectName(QStringLiteral("eVerCode"));
    eVerCode->setMaxLength(8);
    // Up to eight digits can be typed. Empty input is acceptable too, so Info can return an empty
    // code.
    eVerCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), eVerCode));
    eVerName = ReadOnlyEdit(this, "eVerName");
    eVerPlaats = ReadOnlyEdit(this, "eVerPlaats");
    deDatum = new QDateEdit(QDate::currentDate(), this);
    deDatum->setObjectName(QStringLiteral("deDatum"));
    deDatum->setCalendarPopup(true);
    deDatum->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    mOpmerking = new QPlainTextEdit(this);
    mOpmerking->setObjectName(QStringLiteral("mOpmerking"));
    form->addRow(QStringLiteral("Verenigingscode :"), eVerCode);
    form->addRow(QStringLiteral("Verenigingsnaam :"), eVerName);
    form->addRow(QStringLiteral("Verenigingsplaats :"), eVerPlaats);
    form->addRow(QStringLiteral("Datum :"), deDatum);
    form->addRow(QStringLiteral("Opmerking :"), mOpmerking);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Annuleren"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    AttachNewFormStorage(this, {QStringLiteral("eVerCode.text")});
    eVerCode->setFocus();
}

// Reads the controls as they stand, so it is meant for after the dialog was accepted. The two
// read-only fields are not part of the answer.
TKnsaInfo TfrmAskForInfoToKnsa::Info() const
{
    TKnsaInfo info;
    info.verCode = eVerCode->text();
    info.datum = deDatum->date();
    const QString remarks = mOpmerking->toPlainText();
    // Splitting an empty string gives a list with one empty line, so empty remarks leave the list
    // untouched. "A\nB" gives two lines.
    if (!remarks.isEmpty())
        info.opmerking = remarks.split(QLatin1Char('\n'));
    return info;
}

// info is written only after OK; on a cancel it keeps what the caller had in it.
bool AskForInfoToKnsa(TKnsaInfo& info, QWidget* parent)
{
    TfrmAskForInfoToKnsa form(parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    info = form.Info();
    return true;
}

// ---------------------------------------------------------------------------

TSaveTotalResultsForm::TSaveTotalResultsForm(QWidget* parent)
    : QDialog(parent), fEngine(std::make_unique<TSaveTotalResults>())
{
    setObjectName(QStringLiteral("SaveTotalResultsForm"));
    setWindowTitle(QStringLiteral("Uitslagen opslaan in bestand(en)"));
    SetHelpKeyword(this, QStringLiteral("exporteren uitslagen"));

    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* extra = menuBar->addMenu(QStringLiteral("Extra"));
    QAction* options = extra->addAction(QStringLiteral("Opties..."));
    options->setObjectName(QStringLiteral("miOptions"));
    connect(options, &QAction::triggered, this, &TSaveTotalResultsForm::OptionsClick);
    // A QDialog has no menu bar of its own, so the layout reserves the space above the other
    // controls.
    layout->setMenuBar(menuBar);
    const TResultsFileParts file = AddResultsFileParts(this, layout, "feResultsFile");
    feResultsFile = file.field;
    fBrowse = file.browse;
    but_EditUitslagen = file.editOrder;

    auto* groups = new QHBoxLayout;
    auto* pages = new QGroupBox(QStringLiteral(" Nieuwe pagina bij afdrukken van nieuwe : "), this);
    auto* pagesLayout = new QVBoxLayout(pages);
    // Sets the tick before any signal is connected, so building the form does not run the rules.
    // The lambda captures locals by reference and is used only inside this constructor.
    auto box = [&](const char* name, const QString& text, bool checked) {
        auto* b = new QCheckBox(text, pages);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(checked);
        pagesLayout->addWidget(b);
        return b;
    };
    CBNewPageByDisciplineVorm = box("CBNewPageByDisciplineVorm", QStringLiteral("Discipline vorm"), true);
    CBNewPageByDiscipline = box("CBNewPageByDiscipline", QStringLiteral("Discipline"), false);
    CBNewPageByKlasse = box("CBNewPageByKlasse", QStringLiteral("Klasse"), false);
    // Starts greyed; KlasseRule enables it once the type and the two boxes above allow it.
    CBNewPageByKlasse->setEnabled(false);
    CBBuildVormenFiles = box("CBBuildVormenFiles", QStringLiteral("Inclusief discipline vormen pagina's"), true);
    CBBuildDisciplineFiles = box("CBBuildDisciplineFiles", QStringLiteral("Inclusief discipline pagina's"), true);
    groups->addWidget(pages, 1);

    auto* types = new QGroupBox(QStringLiteral(" Bestands type : "), this);
    auto* typesLayout = new QVBoxLayout(types);
    auto radio = [&](const char* name, const QString& text) {
        auto* r = new QRadioButton(text, types);
        r->setObjectName(QString::fromLatin1(name));
        typesLayout->addWidget(r);
        return r;
    };
    rbText = radio("rbText", QStringLiteral("Tekst bestand"));
    rbCsv = radio("rbCsv", QStringLiteral("CSV"));
    rbHtml = radio("rbHtml", QStringLiteral("HTML"));
    rbExcel = radio("rbExcel", QStringLiteral("Excel"));
    rbKnsa = radio("rbKnsa", QStringLiteral("KNSA CSV formaat"));
    // The toggled signals are connected further down, so this does not call TypeClick yet;
    // showEvent does that.
    rbText->setChecked(true);
    groups->addWidget(types);
    layout->addLayout(groups);

    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(new QLabel(QStringLiteral("Basis map van export : "), this));
    deExportDir = new QLineEdit(this);
    deExportDir->setObjectName(QStringLiteral("deExportDir"));
    dirRow->addWidget(deExportDir, 1);
    fExportDirButton = new QToolButton(this);
    fExportDirButton->setObjectName(QStringLiteral("deExportDirButton"));
    fExportDirButton->setText(QStringLiteral("..."));
    fExportDirButton->setToolTip(QStringLiteral("Kies de map van de export"));
    dirRow->addWidget(fExportDirButton);
    layout->addLayout(dirRow);

    layout->addWidget(new QLabel(QStringLiteral("Tekst bovenaan bestand :"), this));
    MemoTopText = new QPlainTextEdit(this);
    MemoTopText->setObjectName(QStringLiteral("MemoTopText"));
    MemoTopText->setMinimumHeight(60);
    layout->addWidget(MemoTopText, 1);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    layout->addWidget(ProgressBar);

    const TResultsFormFoot foot = AddResultsFormFoot(this, layout, "but_Save", QStringLiteral("Opslaan"));
    but_Save = foot.action;
    but_Close = foot.close;
    fStatusBar = foot.statusBar;
    fStatus = foot.status;

    // editingFinished comes from Enter or from losing the focus, not from setText. Code that fills
    // this field itself has to call ResultsFileExit when the file must be loaded.
    connect(feResultsFile, &QLineEdit::editingFinished, this, &TSaveTotalResultsForm::ResultsFileExit);
    connect(fBrowse, &QToolButton::clicked, this, &TSaveTotalResultsForm::BrowseClick);
    // An empty answer means no folder was chosen and keeps the field. A chosen folder lasts until
    // the user picks another type, because TypeClick then fills in that type's own folder.
    connect(fExportDirButton, &QToolButton::clicked, this, [this] {
        const QString dir = Dialogs().GetExistingDirectory(QStringLiteral("Basis map van export"), deExportDir->text());
        if (!dir.isEmpty())
            deExportDir->setText(QDir::toNativeSeparators(dir));
    });
    connect(but_EditUitslagen, &QPushButton::clicked, this, &TSaveTotalResultsForm::EditUitslagenClick);
    connect(but_Save, &QPushButton::clicked, this, &TSaveTotalResultsForm::SaveClick);
    connect(but_Close, &QPushButton::clicked, this, &QDialog::reject);
    // A switch of type toggles two buttons, one off and one on. Reacting only to the one going on
    // runs TypeClick once, with the new type already checked.
    for (QRadioButton* r : {rbText, rbCsv, rbHtml, rbExcel, rbKnsa})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                TypeClick();
        });
    // Connected before CopyCheckBoxes on purpose: slots run in the order of connection, so the
    // class box is settled before the ticks are copied to the engine.
    for (QCheckBox* b : {CBNewPageByDisciplineVorm, CBNewPageByDiscipline})
        connect(b, &QCheckBox::toggled, this, &TSaveTotalResultsForm::KlasseRule);
    for (QCheckBox* b : {CBNewPageByDisciplineVorm, CBNewPageByDiscipline, CBNewPageByKlasse, CBBuildVormenFiles,
                         CBBuildDisciplineFiles})
        connect(b, &QCheckBox::toggled, this, &TSaveTotalResultsForm::CopyCheckBoxes);

    // The export folder is not in this list, since TypeClick works it out from the current match.
    AttachNewFormStorage(this, {QStringLiteral("CBNewPageByDisciplineVorm.checked"),
                                QStringLiteral("CBNewPageByDiscipline.checked"),
                                QStringLiteral("CBNewPageByKlasse.checked"),
                                QStringLiteral("CBBuildVormenFiles.checked"),
                                QStringLiteral("CBBuildDisciplineFiles.checked"), QStringLiteral("rbText.checked"),
                                QStringLiteral("rbCsv.checked"), QStringLiteral("rbHtml.checked"),
                                QStringLiteral("rbExcel.checked"), QStringLiteral("rbKnsa.checked"),
                                QStringLiteral("MemoTopText.plainText")});
}

// This body runs while fEngine still exists. After it the members are destroyed, and only then
// does the QDialog base delete the child controls, which can still send signals while they go.
TSaveTotalResultsForm::~TSaveTotalResultsForm()
{
    // The file field losing its focus while the dialog is torn down must not
    // reach the engine that is gone by then.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void TSaveTotalResultsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A file already in the field is left alone. Only an empty field gets a starting file, which
    // is then loaded by hand because setText does not trigger the load.
    if (feResultsFile->text().isEmpty()) {
        const QString file = StartResultsFile();
        if (!file.isEmpty()) {
            feResultsFile->setText(file);
            ResultsFileExit();
        }
    }
    // TypeClick goes first because KlasseRule looks at whether the page boxes are enabled, and
    // that depends on the type.
    TypeClick();
    KlasseRule();
    // toggled fires only on a change, so a box still in its starting state would otherwise not
    // have reached the engine.
    CopyCheckBoxes();
    fStatus->setText(TStatusWhile::Idle());
}

// Text is also the answer when none of the other four buttons is checked.
TSaveTotalResultsForm::TType TSaveTotalResultsForm::ChosenType() const
{
    if (rbCsv->isChecked()) return TType::Csv;
    if (rbHtml->isChecked()) return TType::Html;
    if (rbExcel->isChecked()) return TType::Excel;
    if (rbKnsa->isChecked()) return TType::Knsa;
    return TType::Text;
}

// Only builds the path and creates nothing. For a match in D:/Cup, CSV and KNSA both give
// D:/Cup/Export/Csv, written with the platform's separators. Without a current match, or with one
// that has no folder, the result is empty, and SaveClick refuses to run until a folder is filled
// in.
QString TSaveTotalResultsForm::ExportFolderOf(TType type)
{
    const TWedstrijd* match = TWedstrijd::Current();
    if (!match || match->GetMatchDir().isEmpty())
        return {};
    QString sub;
    switch (type) {
    case TType::Text: sub = QStringLiteral("Text"); break;
    case TType::Csv:
    case TType::Knsa: sub = QStringLiteral("Csv"); break;
    case TType::Html: sub = QStringLiteral("Html"); break;
    case TType::Excel: sub = QStringLiteral("Excel"); break;
    }
    return QDir::toNativeSeparators(QDir(match->GetMatchDir()).absoluteFilePath(QStringLiteral("Export/") + sub));
}

// Replaces whatever folder is in the field, so a caller that wants to keep the user's folder must
// put it back afterwards. The page-break boxes apply to text, CSV and Excel, the two file boxes to
// HTML only, and KNSA uses none of them.
void TSaveTotalResultsForm::TypeClick()
{
    const TType type = ChosenType();
    deExportDir->setText(ExportFolderOf(type));
    const bool pages = type == TType::Text || type == TType::Csv || type == TType::Excel;
    const bool html = type == TType::Html;
    CBNewPageByDisciplineVorm->setEnabled(pages);
    CBNewPageByDiscipline->setEnabled(pages);
    CBBuildVormenFiles->setEnabled(html);
    CBBuildDisciplineFiles->setEnabled(html);
    // Has to come last, because it reads the enabled state set just above.
    KlasseRule();
}

// A page break per class needs a break per discipline or per discipline form as well. The tick is
// removed only when both of those are off. A type without page breaks merely greys the box, so
// going from text to HTML and back brings a ticked class box back as it was.
void TSaveTotalResultsForm::KlasseRule()
{
    const bool allowed = CBNewPageByDisciplineVorm->isEnabled() &&
                         (CBNewPageByDisciplineVorm->isChecked() || CBNewPageByDiscipline->isChecked());
    if (!(CBNewPageByDisciplineVorm->isChecked() || CBNewPageByDiscipline->isChecked()))
        CBNewPageByKlasse->setChecked(false);
    CBNewPageByKlasse->setEnabled(allowed);
}

// Copies the ticks of greyed boxes too; being disabled does not count as being off.
void TSaveTotalResultsForm::CopyCheckBoxes()
{
    fEngine->SetNewPageByDisciplineVorm(CBNewPageByDisciplineVorm->isChecked());
    fEngine->SetNewPageByDiscipline(CBNewPageByDiscipline->isChecked());
    fEngine->SetNewPageByKlasse(CBNewPageByKlasse->isChecked());
    fEngine->SetBuildVormenFiles(CBBuildVormenFiles->isChecked());
    fEngine->SetBuildDisciplineFiles(CBBuildDisciplineFiles->isChecked());
}

// Loads straight into the engine's configuration, so the next export uses the file named in the
// field.
void TSaveTotalResultsForm::ResultsFileExit() { LoadResultsFileOf(*feResultsFile, fEngine->Uitslagen()); }

void TSaveTotalResultsForm::BrowseClick()
{
    const QString file = ChooseResultsFile(*feResultsFile);
    if (file.isEmpty())
        return;
    feResultsFile->setText(file);
    ResultsFileExit();
}

void TSaveTotalResultsForm::EditUitslagenClick()
{
    TStatusWhile status(fStatus, QStringLiteral(" Bewerken uitslagen"));
    // A reference to the engine's own configuration: after OK in the editor the new order is in
    // force for the next export, without loading the file again.
    TUitslagen& exported = fEngine->Uitslagen();
    // OK can have given the configuration another file, so the field follows it. setText does not
    // start a reload, which would be needless since the configuration is already up to date.
    if (ShowResultsOrder(exported, todPrinter, this) && !exported.FileName().isEmpty())
        feResultsFile->setText(exported.FileName());
}

// The options dialog loads and writes its own ini file, so there is nothing to take over here and
// the answer is not used.
void TSaveTotalResultsForm::OptionsClick() { ShowSaveResultsOptions(this); }

// Locks the controls for a run and frees them afterwards. Freeing also resets the export folder,
// because it passes through TypeClick.
void TSaveTotalResultsForm::SetBusy(bool busy)
{
    feResultsFile->setEnabled(!busy);
    fBrowse->setEnabled(!busy);
    but_EditUitslagen->setEnabled(!busy);
    for (QRadioButton* r : {rbText, rbCsv, rbHtml, rbExcel, rbKnsa})
        r->setEnabled(!busy);
    deExportDir->setEnabled(!busy);
    fExportDirButton->setEnabled(!busy);
    MemoTopText->setEnabled(!busy);
    but_Save->setEnabled(!busy);
    but_Close->setEnabled(!busy);
    if (busy) {
        for (QCheckBox* b : {CBNewPageByDisciplineVorm, CBNewPageByDiscipline, CBNewPageByKlasse,
                             CBBuildVormenFiles, CBBuildDisciplineFiles})
            b->setEnabled(false);
    } else {
        // The boxes are not simply enabled again: which of them may be used depends on the type,
        // so the rules decide.
        TypeClick();
    }
}

void TSaveTotalResultsForm::SaveClick()
{
    // Trimmed, so a field with only spaces counts as empty.
    const QString folder = deExportDir->text().trimmed();
    if (folder.isEmpty()) {
        MessageDlg(QStringLiteral("Waarschuwing !"), QStringLiteral("Basis map van export is vereist !"),
                   MsgIcon::Error);
        return;
    }
    const TType type = ChosenType();
    TKnsaInfo info;
    // Asked before anything is locked, so a cancel can return with nothing to put back.
    if (type == TType::Knsa && !AskForInfoToKnsa(info, this))
        return;

    // The status, the cursor and the controls come back however the run ends.
    const QString keptFolder = deExportDir->text();
    TStatusWhile status(fStatus, QStringLiteral(" Bezig met opslaan"));
    TWaitCursor wait;
    SetBusy(true);
    // Its destructor undoes the lock on every way out of this method, an exception included. It is
    // declared after the status and the cursor objects and is therefore destroyed before them.
    struct TReenable {
        TSaveTotalResultsForm* form;
        QString folder;
        QLineEdit* field;
        ~TReenable()
        {
            // Must come before the folder is set. If the user chose D:/Uit for a text export, this
            // call puts the match's Export/Text in the field, and the last statement brings D:/Uit
            // back.
            form->SetBusy(false);
            form->ProgressBar->setValue(0);
            field->setText(folder); // the type rules must not undo a folder the user chose
        }
    } reenable{this, keptFolder, deExportDir};

    TBarProgress progress(ProgressBar);
    TFormatResult result;
    int written = 0;
    if (type == TType::Knsa) {
        TKNSACSVExport knsa;
        knsa.SetVerCode(info.verCode);
        knsa.SetDatum(rtl::QDateToDateTime(info.datum));
        knsa.SetOpmerking(info.opmerking);
        // Passes a pointer to the engine's configuration, so the KNSA export follows the same file
        // and order as the other types. The engine outlives this local exporter.
        knsa.SetResults(&fEngine->Uitslagen());
        // the type's folder is made when it is not there yet; failing that, the
        // file's own save tells why
        QDir().mkpath(QDir::fromNativeSeparators(folder));
        // The file name is fixed, so each KNSA export to the same folder targets the same file.
        result = RunFileFormat(knsa, QDir(QDir::fromNativeSeparators(folder)).filePath(QStringLiteral("knsa.csv")),
                               progress, QStringLiteral("Exporteren KNSA CSV bestand mislukt !"));
        // This route makes a single file; the number is used only in the message after a
        // successful run.
        written = 1;
    } else {
        // Locking greyed the boxes but left their ticks alone, so the engine gets the user's
        // choices here.
        CopyCheckBoxes();
        TResultsFileType fileType = TResultsFileType::Text;
        if (type == TType::Csv) fileType = TResultsFileType::Csv;
        if (type == TType::Html) fileType = TResultsFileType::Html;
        if (type == TType::Excel) fileType = TResultsFileType::Excel;
        fEngine->SetFileType(fileType);
        fEngine->SetOutPutDir(QDir::fromNativeSeparators(folder));
        QString top = MemoTopText->toPlainText();
        // An empty memo must give an empty list: splitting an empty string would give one blank
        // line at the top of the export.
        fEngine->SetTopText(top.isEmpty() ? QStringList() : top.split(QLatin1Char('\n')));
        const QString failure = type == TType::Excel ? QStringLiteral("Exporteren Excel bestand mislukt !")
                                                     : QStringLiteral("Exporteren uitslagen mislukt !");
        result = RunFileFormat(*fEngine, QDir::fromNativeSeparators(folder), progress, failure);
        // The engine can write several files in one run, so the count comes from its own list.
        written = int(fEngine->WrittenFiles().size());
    }
    // Done before the message boxes below, so that they do not open under a wait cursor.
    wait.Restore();
    // the dialog behind the closing message shows how the run ended
    ProgressBar->setRange(0, 100);
    // The bar stays full while the closing message is open; TReenable empties it when this method
    // returns. A cancelled or failed run shows it empty at once.
    ProgressBar->setValue(result.Done() ? 100 : 0);
    if (result.Done()) {
        fStatus->setText(QStringLiteral(" Opslaan gereed"));
        MessageDlg(QStringLiteral("Exporteren"), ExportedFilesText(folder, written), MsgIcon::Information);
    } else if (result.State == TFormatResult::TState::Cancelled) {
        // A cancelled run gets only this status text and no message box.
        fStatus->setText(QStringLiteral(" Opslaan afgebroken"));
    } else {
        fStatus->setText(QStringLiteral(" Opslaan mislukt"));
        // Without a message from the run, the status text is the only sign of the failure.
        if (!result.Message.isEmpty()) MessageDlg(QStringLiteral("Fout !"), result.Message, MsgIcon::Error);
    }
}

void ShowSaveTotalResults(QWidget* parent)
{
    // Each call makes a new form with its own engine, so changes to the results configuration that
    // were not saved to a file end with the dialog.
    TSaveTotalResultsForm form(parent);
    form.exec();
}
