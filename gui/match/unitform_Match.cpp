/*
 * Edits all settings of a match on a work copy. The title is edited here, the other groups each in
 * a dialog of their own that RunOption starts on a part of fCopy, and the Bestand menu loads and
 * saves that same copy. TakeTitle brings the typed title into fCopy before an option dialog, a
 * save or OK; ShowMatch goes the other way after a load. Execute assigns the copy to the caller's
 * match once the dialog was accepted.
 */
#include "gui/match/unitform_Match.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "gui/match/unitform_DatabaseOptions.h"
#include "gui/match/unitform_Disciplines.h"
#include "gui/match/unitform_InputOptions.h"
#include "gui/match/unitform_IntervalPrijsOptions.h"
#include "gui/match/unitform_KvXOptions.h"
#include "gui/match/unitform_PakketOptions.h"
#include "gui/match/unitform_PrintOptions.h"
#include "gui/match/unitform_VBOptions.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "platform/rtl/Exceptions.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

// The extension has to stay equal to the one AskMatchFile appends when saving.
QString MatchFileFilter() { return QStringLiteral("Zequor Configuration File (*.zqc)"); }

namespace {

// Keeps the title of the default match in the registry; an empty title is written when the default
// is undone.
void WriteDefaultTitle(const QString& title) {
    TRegIniFile registry(QString::fromLatin1(WedstrijdRegistryKey));
    registry.WriteString(QStringLiteral("Default"), QStringLiteral("MatchTitle"), title);
}

} // namespace

TfrmMatch::TfrmMatch(TWedstrijd& copy, QWidget* parent) : QDialog(parent), fCopy(copy) {
    setObjectName(QStringLiteral("frmMatch"));
    setWindowTitle(QStringLiteral("Wedstrijd instellingen"));
    SetHelpKeyword(this, QStringLiteral("wedstrijden"));

    fMenu = new QMenuBar(this);
    fMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* bestand = fMenu->addMenu(QStringLiteral("&Bestand"));
    bestand->setObjectName(QStringLiteral("miBestand"));
    // Takes the handler as a member pointer, so one connect serves each menu item that has its own
    // method here.
    auto addItem = [&](const char* name, const QString& caption, void (TfrmMatch::*handler)()) {
        QAction* action = bestand->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    addItem("miLaden", QStringLiteral("&Laden..."), &TfrmMatch::LadenClick);
    addItem("miOpslaan", QStringLiteral("&Opslaan"), &TfrmMatch::OpslaanClick);
    addItem("miOpslaanAls", QStringLiteral("Opslaan &Als..."), &TfrmMatch::OpslaanAlsClick);
    bestand->addSeparator();
    addItem("miStandaardLaden", QStringLiteral("Standaard Laden..."), &TfrmMatch::StandaardLadenClick);
    addItem("miStandaardOngedaan", QStringLiteral("Standaard ongedaan maken"), &TfrmMatch::StandaardOngedaanClick);
    bestand->addSeparator();
    QAction* close = bestand->addAction(QStringLiteral("Afsluiten"));
    close->setObjectName(QStringLiteral("miAfsluiten"));
    // Closing from the menu is a Cancel: changes in fCopy are dropped, files already saved remain.
    connect(close, &QAction::triggered, this, &QDialog::reject);

    eMatchTitle = MakeEdit(this, QStringLiteral("eMatchTitle"), 50);
    eMatchTitle->setToolTip(QStringLiteral("omschrijving naam wedstrijd"));
    eMatchTitle->setMinimumWidth(330);
    auto* titleRow = new QHBoxLayout;
    auto* titleLabel = new QLabel(QStringLiteral("Omschrijving"), this);
    titleLabel->setBuddy(eMatchTitle);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(eMatchTitle, 1);

    auto* group = MakeGroupBox(this, QStringLiteral("gbInstellingen"), QStringLiteral(" Instellingen "));
    auto* buttons = new QGridLayout(group);
    int place = 0;
    // Fills the grid two buttons to a row: place 5 goes to row 2, column 1. The order of the calls
    // is therefore the order on screen.
    auto addButton = [&](const char* name, const QString& caption, auto edit) {
        auto* button = new QPushButton(caption, group);
        button->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default in Qt, so without this Enter could open a
        // settings dialog instead of pressing OK.
        button->setAutoDefault(false);
        buttons->addWidget(button, place / 2, place % 2);
        ++place;
        // edit is captured by value because the click comes long after the constructor has ended.
        connect(button, &QPushButton::clicked, this, [this, edit] { RunOption(edit); });
        return button;
    };
    // The results of these Execute calls are not used: the dialog itself works on the part of
    // fCopy it is given.
    addButton("btnVoorkeuren", QStringLiteral("Voorkeuren"),
              [](TWedstrijd& m, QWidget* p) { TfrmInputOptions::Execute(m.Invoer(), p); });
    addButton("btnKlassen", QStringLiteral("Klassen"),
              [](TWedstrijd& m, QWidget* p) { TfrmDisciplines::Execute(m.Klassen(), p); });
    addButton("btnPakketten", QStringLiteral("Pakketten"),
              [](TWedstrijd& m, QWidget* p) { TfrmPakketOptions::Execute(m.Pakket(), p); });
    addButton("btnAfdrukken", QStringLiteral("Afdrukken"),
              [](TWedstrijd& m, QWidget* p) { TfrmPrintOptions::Execute(m.Print(), p); });
    addButton("btnKampioenschap", QStringLiteral("Kampioenschap"),
              [](TWedstrijd& m, QWidget* p) { TfrmKvXOptions::Execute(m.KvX(), p); });
    addButton("btnVasteBanen", QStringLiteral("Vaste banen "),
              [](TWedstrijd& m, QWidget* p) { TfrmVBOptions::Execute(m.VB(), p); });
    addButton("btnAlgemeen", QStringLiteral("Algemeen"),
              [](TWedstrijd& m, QWidget* p) { TfrmDatabaseOptions::Execute(m.DB(), p); });
    addButton("btnIntervalPrijs", QStringLiteral("Interval prijs"),
              [](TWedstrijd& m, QWidget* p) { TfrmIntervalPrijsOptions::Execute(m.IntervalPrijs(), p); });

    fStatusBar = new QStatusBar(this);
    fStatusBar->setObjectName(QStringLiteral("StatusBar"));
    fStatusBar->setSizeGripEnabled(false);
    lblBestand = new QLabel(fStatusBar);
    lblBestand->setObjectName(QStringLiteral("lblBestand"));
    fStatusBar->addWidget(lblBestand, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(fMenu);
    layout->addLayout(titleRow);
    layout->addWidget(group);
    layout->addStretch();
    layout->addLayout(MakeOkCancelRow(this));
    layout->addWidget(fStatusBar);
    StoreSharedPlacement(this);

    // Last, as it needs both the title edit and the file label.
    ShowMatch();
}

TfrmMatch::~TfrmMatch() = default;

// Runs one option dialog with the typed title already in fCopy. An Exception is caught here and
// shown, so the match form stays open and nothing is thrown through Qt's event loop.
template <class Edit> void TfrmMatch::RunOption(Edit edit) {
    TakeTitle();
    try {
        edit(fCopy, this);
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout"), e.Message(), MsgIcon::Error);
    }
}

void TfrmMatch::ShowMatch() {
    eMatchTitle->setText(fCopy.Titel());
    lblBestand->setText(QStringLiteral("Bestand : ") + fCopy.FileName());
}

void TfrmMatch::TakeTitle() { fCopy.SetTitel(eMatchTitle->text()); }

void TfrmMatch::accept() {
    TakeTitle();
    QDialog::accept();
}

// Gives the chosen file name, or an empty text when the user cancels, which the callers take as a
// sign to stop.
QString TfrmMatch::AskMatchFile(bool save) {
    // without a file the dialog opens in the last folder used, else the documents
    const QString start = fCopy.FileName();
    if (!save)
        return Dialogs().GetOpenFileName(QString(), start, MatchFileFilter());
    QString name = Dialogs().GetSaveFileName(QString(), start, MatchFileFilter());
    // A typed "cup" becomes "cup.zqc", while "cup.txt" keeps its own extension.
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".zqc");
    return name;
}

// The typed title is not taken first, since the loaded one replaces it. The file goes into the
// copy, so the caller's match changes only on OK.
void TfrmMatch::LadenClick() {
    const QString name = AskMatchFile(false);
    if (name.isEmpty())
        return;
    fCopy.LoadFromFile(name);
    ShowMatch();
}

void TfrmMatch::OpslaanClick() {
    // Without a file name this becomes Save As, which takes the title itself.
    if (fCopy.FileName().isEmpty()) {
        OpslaanAlsClick();
        return;
    }
    TakeTitle();
    try {
        // Reached only when fCopy has a file name, so no new one is passed.
        fCopy.SaveToFile(QString());
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout"), e.Message(), MsgIcon::Error);
    }
}

void TfrmMatch::OpslaanAlsClick() {
    // Taken before the file is asked for: the saved file gets the typed title, and ShowMatch at
    // the end does not put the old one back in the edit.
    TakeTitle();
    const QString name = AskMatchFile(true);
    if (name.isEmpty())
        return;
    try {
        fCopy.SaveToFile(name);
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout"), e.Message(), MsgIcon::Error);
    }
    ShowMatch();
}

// Makes the chosen file the default and loads it as well. This takes effect at once and is not
// undone by Cancel.
void TfrmMatch::StandaardLadenClick() {
    const QString name = AskMatchFile(false);
    if (name.isEmpty())
        return;
    TWedstrijd::WriteDefaultMatchFile(name, QString());
    fCopy.LoadFromFile(name);
    // Has to follow the load, because only then is Titel() the title of the chosen file.
    WriteDefaultTitle(fCopy.Titel());
    ShowMatch();
}

// Removes the default only; fCopy and what the form shows stay as they are.
void TfrmMatch::StandaardOngedaanClick() {
    TWedstrijd::ClearDefault();
    WriteDefaultTitle(QString());
}

// Cancel leaves match as it was, but files saved and defaults changed from the menu remain. copy
// is declared before the form because the form refers to it.
bool TfrmMatch::Execute(TWedstrijd& match, QWidget* parent) {
    TWedstrijd copy;
    copy.Assign(match);
    TfrmMatch form(copy, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    match.Assign(copy);
    return true;
}
