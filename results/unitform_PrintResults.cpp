#include "results/unitform_PrintResults.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "core/model/unit_Uitslagen.h"
#include "core/model/unit_Wedstrijd.h"
#include "platform/interact/Dialogs.h"
#include "platform/interact/WaitCursor.h"
#include "platform/rtl/Exceptions.h"
#include "results/unit_PrintUitslagen.h"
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

namespace {

const QString kIdle = QStringLiteral(" geen actie");

QString ResultsFileFilter()
{
    return QStringLiteral("Zequor Results File (*.zqr);;Alle Bestanden (*.*)");
}

// Shows a status text while it lives and " geen actie" after, on every path.
class TStatusWhile {
public:
    TStatusWhile(QLabel* panel, const QString& text) : fPanel(panel) { fPanel->setText(text); }
    ~TStatusWhile() { fPanel->setText(kIdle); }
    TStatusWhile(const TStatusWhile&) = delete;
    TStatusWhile& operator=(const TStatusWhile&) = delete;

private:
    QLabel* fPanel;
};

} // namespace

TfrmPrintResults::TfrmPrintResults(QWidget* parent)
    : QDialog(parent), fPrint(std::make_unique<TPrintUitslagen>())
{
    setObjectName(QStringLiteral("frmPrintResults"));
    setWindowTitle(QStringLiteral("Afdrukken uitslagen"));
    SetHelpKeyword(this, QStringLiteral("afdrukken uitslagen"));

    auto* layout = new QVBoxLayout(this);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Gebruik uitslagen bestand : "), this));
    feResultsFileName = new QLineEdit(this);
    feResultsFileName->setObjectName(QStringLiteral("feResultsFileName"));
    feResultsFileName->setMinimumWidth(320);
    fileRow->addWidget(feResultsFileName, 1);
    fBrowse = new QToolButton(this);
    fBrowse->setObjectName(QStringLiteral("feResultsFileNameButton"));
    fBrowse->setText(QStringLiteral("..."));
    fBrowse->setToolTip(QStringLiteral("Kies een uitslagen bestand"));
    fileRow->addWidget(fBrowse);
    layout->addLayout(fileRow);

    but_EditUitslagen = new QPushButton(QStringLiteral("Bewerk uitslagen lijst"), this);
    but_EditUitslagen->setObjectName(QStringLiteral("but_EditUitslagen"));
    auto* editRow = new QHBoxLayout;
    editRow->addWidget(but_EditUitslagen);
    editRow->addStretch();
    layout->addLayout(editRow);

    auto* group = new QGroupBox(QStringLiteral(" Nieuwe pagina bij afdrukken van nieuwe : "), this);
    auto* groupLayout = new QVBoxLayout(group);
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

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    but_Printen = new QPushButton(QStringLiteral("Afdrukken"), this);
    but_Printen->setObjectName(QStringLiteral("but_Printen"));
    but_Printen->setDefault(true);
    but_Close = new QPushButton(QStringLiteral("Sluiten"), this);
    but_Close->setObjectName(QStringLiteral("but_Close"));
    buttons->addWidget(but_Printen);
    buttons->addWidget(but_Close);
    layout->addLayout(buttons);

    fStatusBar = new QStatusBar(this);
    fStatusBar->setObjectName(QStringLiteral("StatusBar"));
    fStatusBar->setSizeGripEnabled(false);
    fStatus = AddStatusPanel(fStatusBar, "StatusPanel", 1);
    layout->addWidget(fStatusBar);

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
    SetStatus(kIdle);
    CopyCheckBoxes();
    if (!feResultsFileName->text().isEmpty())
        return;
    // The program's results file, as the order editor's OK stored it.
    QString file;
    if (const TUitslagen* global = GlobalUitslagen(); global && !global->FileName().isEmpty()) {
        file = global->FileName();
    } else if (const TWedstrijd* match = TWedstrijd::Current(); match && !match->FileName().isEmpty()) {
        const QString beside = QFileInfo(match->FileName()).absolutePath() + QStringLiteral("/default.zqr");
        if (QFileInfo::exists(beside))
            file = beside;
    }
    if (file.isEmpty())
        return;
    feResultsFileName->setText(file);
    ResultsFileExit();
}

void TfrmPrintResults::ResultsFileExit()
{
    const QString file = feResultsFileName->text().trimmed();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    try {
        fPrint->Uitslagen().LoadFromFile(file);
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout !"), e.Message(), MsgIcon::Error);
    }
}

void TfrmPrintResults::BrowseClick()
{
    QString start = feResultsFileName->text().trimmed();
    if (start.isEmpty())
        if (const TWedstrijd* match = TWedstrijd::Current())
            start = QFileInfo(match->FileName()).absolutePath();
    QString file = Dialogs().GetOpenFileName(QString(), start, ResultsFileFilter());
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".zqr");
    feResultsFileName->setText(file);
    ResultsFileExit();
}

void TfrmPrintResults::EditUitslagenClick()
{
    TStatusWhile status(fStatus, QStringLiteral(" Bewerken uitslagen"));
    TUitslagen& printed = fPrint->Uitslagen();
    if (!ShowResultsOrder(printed, todPrinter, this))
        return;
    // OK stored the order in its file: the field names it, and the program's
    // configuration of that file (or of none yet) takes it too.
    feResultsFileName->setText(printed.FileName());
    if (TUitslagen* global = GlobalUitslagen();
        global && (global->FileName().isEmpty() || global->FileName() == printed.FileName())) {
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
    CopyCheckBoxes();
    try {
        fPrint->Print();
    } catch (const Exception& e) {
        wait.Restore();
        MessageDlg(QStringLiteral("Fout !"), e.Message(), MsgIcon::Error);
    }
}

void TfrmPrintResults::SetStatus(const QString& text) { fStatus->setText(text); }

void ShowPrintResults(QWidget* parent)
{
    TfrmPrintResults form(parent);
    form.exec();
}
