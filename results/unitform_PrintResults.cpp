/*
 * Builds the print dialog for a results list and runs the print from it. The dialog owns one
 * TPrintUitslagen; the file field, the order editor and the page-break boxes write their choices
 * into that object, and the print button starts it. Setting the field by code emits no
 * editingFinished, so browsing and the first show call ResultsFileExit themselves. When the order
 * editor ends with OK, the program's own results configuration is brought in line too, if it
 * belongs to the same file or has none.
 */
#include "results/unitform_PrintResults.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/WaitCursor.h"
#include "platform/print/Printer.h"
#include "platform/rtl/Exceptions.h"
#include "results/unit_PrintUitslagen.h"
#include "results/unitform_ResultsFileParts.h"
#include "results/unitform_ResultsOrder.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>


TfrmPrintResults::TfrmPrintResults(QWidget* parent)
    : QDialog(parent), fPrint(std::make_unique<TPrintUitslagen>())
{
    setObjectName(QStringLiteral("frmPrintResults"));
    setWindowTitle(QStringLiteral("Afdrukken uitslagen"));
    SetHelpKeyword(this, QStringLiteral("afdrukken uitslagen"));

    auto* layout = new QVBoxLayout(this);
    const TResultsFileParts file = AddResultsFileParts(this, layout, "feResultsFileName");
    feResultsFileName = file.field;
    fBrowse = file.browse;
    but_EditUitslagen = file.editOrder;

    auto* group = new QGroupBox(QStringLiteral(" Nieuwe pagina bij afdrukken van nieuwe : "), this);
    auto* groupLayout = new QVBoxLayout(group);
    // Makes one page-break box. Its object name returns in the storage entries below, so a renamed
    // box needs its entry renamed as well.
    auto box = [&](const char* name, const QString& text, bool checked) {
        auto* b = new QCheckBox(text, group);
        b->setObjectName(QString::fromLatin1(name));
        b->setChecked(checked);
        groupLayout->addWidget(b);
        return b;
    };
    CBNewPageByDisciplineVorm = box("CBNewPageByDisciplineVorm", QStringLiteral("Discipline vorm"), true);
    CBNewPageByDiscipline = box("CBNewPageByDiscipline", QStringLiteral("Discipline"), false);
    CBNewPageByKlasse = box("CBNewPageByKlasse", QStringLiteral("Klasse"), false);
    layout->addWidget(group);

    const TResultsFormFoot foot = AddResultsFormFoot(this, layout, "but_Printen", QStringLiteral("Afdrukken"));
    but_Printen = foot.action;
    but_Close = foot.close;
    fStatusBar = foot.statusBar;
    fStatus = foot.status;

    connect(feResultsFileName, &QLineEdit::editingFinished, this, &TfrmPrintResults::ResultsFileExit);
    connect(fBrowse, &QToolButton::clicked, this, &TfrmPrintResults::BrowseClick);
    connect(but_EditUitslagen, &QPushButton::clicked, this, &TfrmPrintResults::EditUitslagenClick);
    connect(but_Printen, &QPushButton::clicked, this, &TfrmPrintResults::PrintenClick);
    connect(but_Close, &QPushButton::clicked, this, &QDialog::reject);
    for (QCheckBox* b : {CBNewPageByDisciplineVorm, CBNewPageByDiscipline, CBNewPageByKlasse})
        connect(b, &QCheckBox::toggled, this, &TfrmPrintResults::CopyCheckBoxes);

    AttachNewFormStorage(this, {QStringLiteral("CBNewPageByDisciplineVorm.checked"),
                                QStringLiteral("CBNewPageByDiscipline.checked"),
                                QStringLiteral("CBNewPageByKlasse.checked")});
    // The boxes got their start values before toggled was connected, so the printout has not heard
    // of them yet; this first copy brings it level.
    CopyCheckBoxes();
}

TfrmPrintResults::~TfrmPrintResults()
{
    // A window still shown is hidden by the dialog's own destructor, when the
    // printout is gone already: the file field losing its focus then must
    // not reach it.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void TfrmPrintResults::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    SetStatus(TStatusWhile::Idle());
    CopyCheckBoxes();
    // A window shown again keeps the file that is in its field; the start file is looked up just
    // for an empty field.
    if (!feResultsFileName->text().isEmpty())
        return;
    // The program's results file, as the order editor's OK stored it.
    const QString file = StartResultsFile();
    if (file.isEmpty())
        return;
    feResultsFileName->setText(file);
    ResultsFileExit();
}

void TfrmPrintResults::ResultsFileExit() { LoadResultsFileOf(*feResultsFileName, fPrint->Uitslagen()); }

void TfrmPrintResults::BrowseClick()
{
    const QString file = ChooseResultsFile(*feResultsFileName);
    if (file.isEmpty())
        return;
    feResultsFileName->setText(file);
    ResultsFileExit();
}

void TfrmPrintResults::EditUitslagenClick()
{
    TStatusWhile status(fStatus, QStringLiteral(" Bewerken uitslagen"));
    // The editor works on the dialog's own printout, so after OK the new order is in place without
    // loading the file again.
    TUitslagen& printed = fPrint->Uitslagen();
    if (!ShowResultsOrder(printed, todPrinter, this))
        return;
    // OK stored the order in its file: the field names it, and the program's
    // configuration of that file (or of none yet) takes it too.
    feResultsFileName->setText(printed.FileName());
    // A program configuration tied to another file stays as it is: with b.zqr edited here and
    // a.zqr in the program, nothing is copied.
    if (TUitslagen* global = GlobalUitslagen();
        global && (global->FileName().isEmpty() || global->FileName() == printed.FileName())) {
        // The program's own output device is kept aside and put back, so it does not turn into the
        // printer of this dialog.
        const TQXOutputDevice device = global->OutputDevice();
        global->Assign(printed);
        global->SetOutputDevice(device);
    }
}

void TfrmPrintResults::CopyCheckBoxes()
{
    fPrint->SetNewPageByDisciplineVorm(CBNewPageByDisciplineVorm->isChecked());
    fPrint->SetNewPageByDiscipline(CBNewPageByDiscipline->isChecked());
    fPrint->SetNewPageByKlasse(CBNewPageByKlasse->isChecked());
}

void TfrmPrintResults::PrintenClick()
{
    // The cursor and the status come back however the print ends.
    TStatusWhile status(fStatus, QStringLiteral(" Bezig met afdrukken"));
    TWaitCursor wait;
    // The toggles have copied the boxes before; this copy makes the print follow the boxes as they
    // stand now.
    CopyCheckBoxes();
    // Where a print kept as a file went is told after the status says how
    // the print ended, not behind a status that still reads busy.
    TExportNotices notices(fPrint->OutputPrinter());
    try {
        const bool printed = fPrint->Print();
        // The normal cursor returns before a notice or message box can open; the catch branch
        // keeps the same order of cursor, status and notices, and shows the error last.
        wait.Restore();
        SetStatus(printed ? QStringLiteral(" Afdrukken gereed") : QStringLiteral(" Afdrukken afgebroken"));
        notices.Tell();
    } catch (const Exception& e) {
        wait.Restore();
        SetStatus(QStringLiteral(" Afdrukken mislukt"));
        notices.Tell();
        MessageDlg(QStringLiteral("Fout !"), e.Message(), MsgIcon::Error);
    }
}

void TfrmPrintResults::SetStatus(const QString& text) { fStatus->setText(text); }

void ShowPrintResults(QWidget* parent)
{
    TfrmPrintResults form(parent);
    form.exec();
}
