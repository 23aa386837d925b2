/*
 * Lets the user put together a home and an away team of shooters, correct their scores by hand and
 * print the match. The team window works on one TSpecialTeams object: members and club codes
 * change in it directly, while the names, the shot count and the print method stay in their
 * controls until Teams() merges them into a copy for printing or saving. The first show loads the
 * object from file and done() writes it back. AddMember gets a licence and discipline from the
 * shooter picker, and EditMember opens the score dialog on one member; both then redraw the list
 * through Fill.
 */
#include "results/unitform_SpecialTeams.h"

#include "core/model/unit_QXalgemeen.h"
#include "core/store/unit_Naw.h"
#include "core/store/unitdm_basis.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "gui/widgets/unit_QXDBGrids.h"
#include "platform/db/DbQuery.h"
#include "platform/interact/Dialogs.h"
#include "platform/ui/KeyFilter.h"
#include "results/unit_SpecialTeams.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// ChooseClub reaches the club window through this hook, so this code needs no knowledge of that
// window. The static is built on the first call, which makes it usable whatever the order in which
// start-up code asks for it.
TWindowHook<bool(QString&, QWidget*)>& SpecialTeamsClubPicker()
{
    static TWindowHook<bool(QString&, QWidget*)> hook(QStringLiteral("Kies vereniging"));
    return hook;
}

// ================================================================ Kies schutter

TfrmChooseShooter::TfrmChooseShooter(bool WithShots, const QString& ClubCode, QWidget* parent)
    : QDialog(parent), fQuery(std::make_unique<TQuery>())
{
    setObjectName(QStringLiteral("frmChooseShooters"));
    setWindowTitle(QStringLiteral("Kies schutter"));
    resize(720, 420);
    // The dialog runs its own query on a copy of the data module's SQL text, so the clauses added
    // below never end up in the shared query. That text has to call the shooter table n and leave
    // room for a WHERE at its end.
    TQuery* source = WithShots ? dmBasis->qryChooseShooter : dmBasis->qryChooseShooter2;
    fQuery->SetDatabase(dmBasis->Database1);
    QStringList sql = source->SQL();
    // one club's shooters: the code as every table keeps it
    if (!ClubCode.trimmed().isEmpty())
        sql << QStringLiteral("WHERE n.VerCode = :VerCode");
    sql << QStringLiteral("ORDER BY n.Achternaam");
    fQuery->SetSQL(sql);
    // The parameter exists only if the WHERE clause was added, so this test must stay the same as
    // the one above. A code of blanks alone counts as no club and lists the shooters of all clubs.
    if (!ClubCode.trimmed().isEmpty())
        fQuery->ParamByName(QStringLiteral("VerCode")).SetAsString(TBaseSchutter::KeyForm(ClubCode));
    const std::pair<const char*, const char*> labels[] = {{"LicNr", "Licentie"},     {"Achternaam", "Achternaam"}, {"Naam", "Voornaam"},
                                                          {"VerCode", "Code"},       {"VerNaam", "Vereniging"},
                                                          {"KlPers", "Kl. Pers."},   {"KlKorps", "Kl. Korps"}};
    for (const auto& [field, label] : labels)
        fQuery->SetDisplayLabel(QString::fromLatin1(field), QString::fromLatin1(label));

    auto* layout = new QVBoxLayout(this);
    grdShooters = new TQXDBGrid(this);
    grdShooters->setObjectName(QStringLiteral("grdShooters"));
    grdShooters->SetRegRootKey(QStringLiteral("SOFTWARE\\Zequor\\frmChooseShooters"));
    grdShooters->SetRegSection(QStringLiteral("dsChooseShooters"));
    grdShooters->SetLocateFields(QStringLiteral("LicNr;Discipline"));
    grdShooters->SetOnDblClick([this](TQXDBGrid*) { accept(); });
    grdShooters->installEventFilter(this);
    layout->addWidget(grdShooters, 1);
    layout->addLayout(MakeOkCancelRow(this));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    AttachNewFormStorage(this);
}

TfrmChooseShooter::~TfrmChooseShooter()
{
    // The grid is a child widget and is deleted by the base class, after fQuery has already gone.
    // Detaching here keeps it from holding a destroyed data set.
    grdShooters->SetDataSet(nullptr);
}

void TfrmChooseShooter::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The query opens on the first show only; a later show finds it already attached. The columns
    // are fitted to their contents before LoadLayout, so that a stored layout has the last word on
    // the widths.
    if (grdShooters->DataSet() != fQuery.get()) {
        fQuery->Open();
        grdShooters->SetDataSet(fQuery.get());
        grdShooters->resizeColumnsToContents();
        grdShooters->LoadLayout();
        grdShooters->SetSearchDisplay(StatusBar1);
        grdShooters->setFocus();
    }
}

bool TfrmChooseShooter::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the list chooses the shooter
    if (watched == grdShooters && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true ends the key press here, so the grid does not handle the same Enter
            // after the dialog has been accepted.
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmChooseShooter::done(int result)
{
    // Both OK and cancel come through here, so the layout is saved either way. Without a data set
    // the window was never shown and there is no layout to save.
    if (grdShooters->DataSet())
        grdShooters->SaveLayout();
    QDialog::done(result);
}

bool TfrmChooseShooter::Current(QString& Licence, QString& Discipline) const
{
    // Enter or OK on an empty list still accepts the dialog; this test turns that into false,
    // which ChooseShooter's caller treats like a cancel.
    if (!fQuery->Active() || fQuery->IsEmpty() || fQuery->Eof())
        return false;
    // The licence is stored in key form and is turned back here, the reverse of what the
    // constructor does with the club code.
    Licence = TBaseSchutter::FromKeyForm(fQuery->FieldByName(QStringLiteral("LicNr")).AsString()).trimmed();
    Discipline = fQuery->FieldByName(QStringLiteral("Discipline")).AsString().trimmed();
    return true;
}

bool ChooseShooter(QString& Licence, QString& Discipline, bool WithShots, const QString& ClubCode, QWidget* parent)
{
    TfrmChooseShooter form(WithShots, ClubCode, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    // The form is still alive after exec, so its query still stands on the chosen row.
    return form.Current(Licence, Discipline);
}

// ================================================================ Team schutter gegevens

namespace {

// Digits, control keys and one decimal mark (a comma, whichever was typed).
QChar TieShotKey(const QLineEdit* field, QChar key)
{
    if (key.unicode() < 32 || key.isDigit())
        return key;
    // Typing 10.4 gives 10,4. Once the comma is there, a second mark of either kind falls through
    // to QChar(0), the answer for a refused key.
    if ((key == u',' || key == u'.') && !field->text().contains(QLatin1Char(',')))
        return QLatin1Char(',');
    return QChar(0);
}

QLineEdit* AddEdit(QDialog* form, QGridLayout* grid, int row, const char* name, const QString& caption, int length)
{
    QLineEdit* edit = MakeEdit(form, QString::fromLatin1(name), length);
    AddRow(grid, row, caption, edit);
    return edit;
}

} // namespace

// The dialog edits the caller's item itself, but writes to it only in OkClick; until then the
// values live in the edit fields, so cancelling needs no undo.
TfrmSpecialTeamsShooter::TfrmSpecialTeamsShooter(TTeamShooterItem& item, QWidget* parent)
    : QDialog(parent), fItem(item)
{
    setObjectName(QStringLiteral("frmSpecialTeamsShooter"));
    setWindowTitle(QStringLiteral("Team schutter gegevens"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edName = AddEdit(this, grid, 0, "edName", QStringLiteral("Naam"), 50);
    edName->setMinimumWidth(260);
    edLicense = AddEdit(this, grid, 1, "edLicense", QStringLiteral("Licentie"), 8);
    // The six series take rows 2 to 7, which is why the total and the tie shot are placed at 8 and
    // 9. The object names count from 1, edSerie1 to edSerie6.
    for (int s = 0; s < 6; ++s) {
        edSerie[s] = AddEdit(this, grid, 2 + s, QStringLiteral("edSerie%1").arg(s + 1).toLatin1().constData(),
                             QStringLiteral("Serie %1").arg(s + 1), 3);
        InstallDigitKeyFilter(edSerie[s]);
        // The handler runs long after the loop has ended, so it captures the pointer by value and
        // not the loop counter.
        QLineEdit* edit = edSerie[s];
        connect(edit, &QLineEdit::editingFinished, this, [edit] { edit->setText(ClipSerieText(edit->text())); });
    }
    edTotaal = AddEdit(this, grid, 8, "edTotaal", QStringLiteral("Totaal"), 3);
    InstallDigitKeyFilter(edTotaal);
    connect(edTotaal, &QLineEdit::editingFinished, this, [this] { edTotaal->setText(ClipTotalText(edTotaal->text())); });
    edTieShot = AddEdit(this, grid, 9, "edTieShot", QStringLiteral("Barrage"), 4);
    InstallKeyFilter(edTieShot, [this](QChar key) { return TieShotKey(edTieShot, key); });
    connect(edTieShot, &QLineEdit::editingFinished, this,
            [this] { edTieShot->setText(ClipTieShotText(edTieShot->text())); });
    layout->addLayout(grid);
    layout->addLayout(MakeOkCancelRow(this, &btnOK, nullptr, false));
    connect(btnOK, &QPushButton::clicked, this, &TfrmSpecialTeamsShooter::OkClick);

    edName->setText(item.Name);
    edLicense->setText(item.License.trimmed());
    for (int s = 0; s < 6; ++s)
        edSerie[s]->setText(QString::number(item.Serie[size_t(s)]));
    edTotaal->setText(QString::number(item.Total));
    edTieShot->setText(TieShotText(item.TieShot));
    AttachNewFormStorage(this);
}

void TfrmSpecialTeamsShooter::OkClick()
{
    // An empty field or a text that is no whole number counts as 0, so a series left blank is
    // stored as 0.
    auto number = [](const QLineEdit* edit) {
        bool ok = false;
        const int value = edit->text().trimmed().toInt(&ok);
        return ok ? value : 0;
    };
    // the limits hold also for a field left with Enter
    for (QLineEdit* edit : edSerie)
        edit->setText(ClipSerieText(edit->text()));
    edTotaal->setText(ClipTotalText(edTotaal->text()));
    edTieShot->setText(ClipTieShotText(edTieShot->text()));
    fItem.Name = edName->text();
    fItem.License = edLicense->text().trimmed();
    for (int s = 0; s < 6; ++s)
        fItem.Serie[size_t(s)] = number(edSerie[s]);
    // The total is taken from its own field and not added up from the series, so changing a series
    // here leaves it alone.
    fItem.Total = number(edTotaal);
    fItem.TieShot = TieShotValue(edTieShot->text());
    // Accepting comes last, so the item is complete by the time EditTeamShooter returns true.
    accept();
}

bool EditTeamShooter(TTeamShooterItem& Item, QWidget* parent)
{
    TfrmSpecialTeamsShooter form(Item, parent);
    return form.exec() == QDialog::Accepted;
}

// ================================================================ Uitzondering teams

TfrmSpecialTeams::TfrmSpecialTeams(QWidget* parent) : QDialog(parent), fTeams(std::make_unique<TSpecialTeams>())
{
    setObjectName(QStringLiteral("frmSpecialTeams"));
    setWindowTitle(QStringLiteral("Uitzondering teams"));
    resize(820, 460);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    Home = MakeSide(true, grid, 0);
    Out = MakeSide(false, grid, 1);
    layout->addLayout(grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Aantal schoten"), this));
    cbShots = MakeComboBox(this, QStringLiteral("cbShots"), {"20", "40", "60"});
    bottom->addWidget(cbShots);
    QGroupBox* method = MakeGroupBox(this, QStringLiteral("gbPrintMethod"), QStringLiteral(" Afdruk methode "));
    auto* methodLayout = new QHBoxLayout(method);
    rbSumList = MakeRadioButton(method, QStringLiteral("rbSumList"), QStringLiteral("Optellen"));
    rbLigaList = MakeRadioButton(method, QStringLiteral("rbLigaList"), QStringLiteral("Schutter tegen Schutter"));
    methodLayout->addWidget(rbSumList);
    methodLayout->addWidget(rbLigaList);
    bottom->addWidget(method);
    bottom->addStretch(1);
    btnPrint = new QPushButton(QStringLiteral("Afdrukken"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setAutoDefault(false);
    bottom->addWidget(btnPrint);
    layout->addLayout(bottom);
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        // Prints what the window shows now, saved or not. The merged copy keeps the printing away
        // from fTeams.
        TSpecialTeams teams = Teams();
        PrintSpecialTeams(teams);
    });
    AttachNewFormStorage(this);
}

TfrmSpecialTeams::~TfrmSpecialTeams() = default;

// Builds one team's box for either side. The handlers capture only the home flag: s is a local
// that is returned by value, so they look up Home or Out when they run.
TfrmSpecialTeams::TSide TfrmSpecialTeams::MakeSide(bool home, QGridLayout* grid, int column)
{
    const QString side = home ? QStringLiteral("Home") : QStringLiteral("Out");
    TSide s;
    auto* box = MakeGroupBox(this, QStringLiteral("gb") + side, home ? QStringLiteral("Thuis") : QStringLiteral("Uit"));
    auto* layout = new QVBoxLayout(box);
    auto* nameRow = new QHBoxLayout;
    s.edTeamName = MakeEdit(box, QStringLiteral("edTeamName") + side);
    s.btnClub = new QToolButton(box);
    s.btnClub->setObjectName(QStringLiteral("btnClub") + side);
    s.btnClub->setText(QStringLiteral("..."));
    nameRow->addWidget(s.edTeamName, 1);
    nameRow->addWidget(s.btnClub);
    layout->addLayout(nameRow);

    s.lv = new QTreeWidget(box);
    s.lv->setObjectName(QStringLiteral("lv") + side);
    s.lv->setRootIsDecorated(false);
    s.lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    s.lv->setHeaderLabels({QStringLiteral("Naam"), QStringLiteral("Licentie"), QStringLiteral("Totaal")});
    s.lv->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    s.lv->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    s.lv->header()->setStretchLastSection(false);
    s.lv->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    s.lv->setColumnWidth(1, 80);
    s.lv->setColumnWidth(2, 45);
    s.lv->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The context menu consists of the list's own actions, so adding an action to the list is
    // enough to make it appear there.
    auto action = [&](const char* name, const QString& text, auto slot) {
        auto* a = new QAction(text, s.lv);
        a->setObjectName(QString::fromLatin1(name) + side);
        connect(a, &QAction::triggered, this, slot);
        s.lv->addAction(a);
    };
    action("miEdit", QStringLiteral("&Bewerken"), [this, home] { EditMember(home); });
    action("miAdd", QStringLiteral("&Toevoegen"), [this, home] { AddMember(home); });
    action("miDelete", QStringLiteral("&Verwijderen"), [this, home] { DeleteMembers(home); });
    connect(s.lv, &QTreeWidget::itemDoubleClicked, this, [this, home] { EditMember(home); });
    layout->addWidget(s.lv, 1);

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        return AddRowButton(box, buttons, QString::fromLatin1(name) + side, caption);
    };
    s.btnAdd = button("btnAdd", QStringLiteral("Toevoegen"));
    s.btnDelete = button("btnDelete", QStringLiteral("Verwijderen"));
    s.btnUp = button("btnUp", QStringLiteral("▲"));
    s.btnDown = button("btnDown", QStringLiteral("▼"));
    s.btnEdit = button("btnEdit", QStringLiteral("..."));
    s.btnUp->setToolTip(QStringLiteral("omhoog"));
    s.btnDown->setToolTip(QStringLiteral("omlaag"));
    s.btnEdit->setToolTip(QStringLiteral("bewerken"));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(s.btnAdd, &QPushButton::clicked, this, [this, home] { AddMember(home); });
    connect(s.btnDelete, &QPushButton::clicked, this, [this, home] { DeleteMembers(home); });
    connect(s.btnUp, &QPushButton::clicked, this, [this, home] { MoveMembers(home, true); });
    connect(s.btnDown, &QPushButton::clicked, this, [this, home] { MoveMembers(home, false); });
    connect(s.btnEdit, &QPushButton::clicked, this, [this, home] { EditMember(home); });
    connect(s.btnClub, &QToolButton::clicked, this, [this, home] { ChooseClub(home); });
    // only a name typed by hand drops the team's club
    connect(s.edTeamName, &QLineEdit::textEdited, this,
            [this, home] { (home ? fTeams->Home : fTeams->Out).VerCode.clear(); });
    grid->addWidget(box, 0, column);
    return s;
}

void TfrmSpecialTeams::Fill(bool home)
{
    // Rebuilds the list so that row n shows Members[n]. The other methods use row numbers as
    // member indexes, so each change to the order or number of members must be followed by a Fill.
    const TSide& s = home ? Home : Out;
    const auto& members = (home ? fTeams->Home : fTeams->Out).Members;
    s.lv->clear();
    for (const TTeamShooterItem& m : members) {
        auto* item = new QTreeWidgetItem(s.lv, {m.Name, m.License.trimmed(), QString::number(m.Total)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        // Clearing the list lost its selection; the Selected flags bring it back.
        item->setSelected(m.Selected);
    }
}

void TfrmSpecialTeams::Load()
{
    *fTeams = LoadSpecialTeams(SpecialTeamsFileName());
    // the names first: a name set by the program keeps the stored club
    Home.edTeamName->setText(fTeams->Home.TeamName);
    Out.edTeamName->setText(fTeams->Out.TeamName);
    const int shots = cbShots->findText(QString::number(fTeams->Shots));
    // A stored count that is not in the list, such as 30, falls back to index 1, which is 40, the
    // same default the ComboNumber calls use.
    cbShots->setCurrentIndex(shots >= 0 ? shots : 1);
    (fTeams->LigaMethod ? rbLigaList : rbSumList)->setChecked(true);
    Fill(true);
    Fill(false);
    // Set last, because done() saves only when this is true: a window whose loading failed must
    // not write empty teams over the file.
    fLoaded = true;
}

TSpecialTeams TfrmSpecialTeams::Teams() const
{
    // The copy already holds the members and club codes. The four values below come from the
    // controls because fTeams is not updated while the user changes them.
    TSpecialTeams teams = *fTeams;
    teams.Home.TeamName = Home.edTeamName->text();
    teams.Out.TeamName = Out.edTeamName->text();
    teams.Shots = ComboNumber(cbShots, 40);
    teams.LigaMethod = rbLigaList->isChecked();
    return teams;
}

bool TfrmSpecialTeams::Save()
{
    try {
        // A failed write is reported here and returned as false, which done() uses to stay open.
        SaveSpecialTeams(Teams(), SpecialTeamsFileName());
        return true;
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout"),
                   QStringLiteral("De uitzondering teams zijn niet bewaard:") + QStringLiteral("\n") + e.Message(),
                   MsgIcon::Error);
        return false;
    }
}

void TfrmSpecialTeams::showEvent(QShowEvent* event)
{
    // A second show of the same window keeps the edits instead of reading the file again.
    if (!fLoaded)
        Load();
    QDialog::showEvent(event);
}

// Accepting and rejecting both end here, so closing with Escape saves the teams too.
void TfrmSpecialTeams::done(int result)
{
    // a file that cannot be written keeps the window open with what was entered
    if (fLoaded && !Save())
        return;
    QDialog::done(result);
}

void TfrmSpecialTeams::AddMember(bool home)
{
    TSpecialTeam& team = home ? fTeams->Home : fTeams->Out;
    QString licence, discipline;
    // The list is limited to the team's club only while VerCode is filled; after a name typed by
    // hand it offers all shooters.
    if (!ChooseShooter(licence, discipline, true, team.VerCode, this))
        return;
    TTeamShooterItem item;
    item.License = licence;
    item.Discipline = discipline;
    // The fill gets only the item and the shot count, so licence and discipline must be set first.
    // Changing the count later does not touch members already in the team.
    FillTeamShooterFromShots(item, ComboNumber(cbShots, 40));
    QString first, last;
    dmBasis->FindShooterName(licence, first, last);
    item.Name = last + QStringLiteral(", ") + first;
    // Old marks are cleared so that Fill does not bring back an earlier selection.
    for (TTeamShooterItem& m : team.Members)
        m.Selected = false;
    team.Members.push_back(item);
    Fill(home);
}

void TfrmSpecialTeams::DeleteMembers(bool home)
{
    const TSide& s = home ? Home : Out;
    auto& members = (home ? fTeams->Home : fTeams->Out).Members;
    // Counting down keeps the remaining indexes valid: with rows 1 and 3 marked, 3 goes first and
    // 1 is still in place. The list itself stays unchanged until Fill, so its rows keep their old
    // numbers during the loop.
    for (int n = s.lv->topLevelItemCount() - 1; n >= 0; --n)
        if (s.lv->topLevelItem(n)->isSelected() && n < int(members.size()))
            members.erase(members.begin() + n);
    Fill(home);
}

void TfrmSpecialTeams::MoveMembers(bool home, bool up)
{
    const TSide& s = home ? Home : Out;
    auto& members = (home ? fTeams->Home : fTeams->Out).Members;
    // MoveSelected sees only the members, so the list's selection is first copied into their
    // flags. Fill then selects the moved rows again, and the next click moves the same shooters
    // on.
    for (int n = 0; n < int(members.size()) && n < s.lv->topLevelItemCount(); ++n)
        members[size_t(n)].Selected = s.lv->topLevelItem(n)->isSelected();
    MoveSelected(members, up);
    Fill(home);
}

void TfrmSpecialTeams::EditMember(bool home)
{
    const TSide& s = home ? Home : Out;
    auto& members = (home ? fTeams->Home : fTeams->Out).Members;
    // Works on the current row, not on the whole selection. Without a current row the index is -1
    // and nothing opens.
    const int n = s.lv->indexOfTopLevelItem(s.lv->currentItem());
    if (n < 0 || n >= int(members.size()))
        return;
    for (TTeamShooterItem& m : members)
        m.Selected = false;
    // Marks the edited member as the only one, so the redraw after OK leaves just that row
    // selected. A cancel skips Fill and the list stays as it stood.
    members[size_t(n)].Selected = true;
    if (EditTeamShooter(members[size_t(n)], this))
        Fill(home);
}

void TfrmSpecialTeams::ChooseClub(bool home)
{
    QString code;
    if (!SpecialTeamsClubPicker()(code, this))
        return;
    // The code is filled up with blanks to 8 places before the lookup, so a code of 5 characters
    // gets 3. That padded form is also what VerCode keeps; the shooter picker trims it only to
    // test for empty.
    PadBlanks(code, 8, true);
    QString name, place;
    dmBasis->FindClub(code, name, place);
    // the name before the code: setting the name never drops a club
    (home ? Home : Out).edTeamName->setText(name);
    (home ? fTeams->Home : fTeams->Out).VerCode = code;
}

void ShowSpecialTeams(QWidget* parent)
{
    TfrmSpecialTeams form(parent);
    // The result is not needed, since done() has saved the teams before exec returns.
    form.exec();
}
