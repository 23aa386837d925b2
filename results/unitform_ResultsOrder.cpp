/*
 * Lets the user edit one results configuration: the match it reads, the order of kinds,
 * disciplines and classes, and the layout and slides of the screen. The pages write into fWork, a
 * copy that ShowResultsOrder hands back after OK; fMatch is a private match that supplies names
 * and classes. Order edits, fonts and colours go into fWork at once, while a delay that is no
 * number is refused when its page, slide or window is left. fFilling is set while code fills
 * controls, so their signals store nothing; it is a plain flag, not a counter, so such blocks must
 * not be nested.
 */
#include "results/unitform_ResultsOrder.h"

#include "core/ranking/unit_ResultsScreenRules.h"
#include "results/unitform_ScreenFont.h"
#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_Wedstrijd.h"
#include "gui/match/unitform_Match.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/TextWriter.h"
#include "platform/settings/Registry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormStorage.h"
#include "platform/ui/KeyFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kResultsFilter = QStringLiteral("Zequor Results File (*.zqr)");
const QString kPictureFilter = QStringLiteral(
    "All (*.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf);;CompuServe GIF Image (*.gif);;JPEG Image File (*.jpg);;"
    "JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;Icons (*.ico);;Enhanced Metafiles (*.emf);;Metafiles (*.wmf)");
// By this formula 20 shooters at 500 ms and a fixed delay of 3000 ms keep a screen up for 13000
// ms.
const QString kDelayHintTail = QStringLiteral("\nTotale vertraging scherm = aantal * vertraging schutter + vaste vertraging");

// The tab captions the editor knows its pages by.
const QString kMatchPage = QStringLiteral("Wedstrijd");
const QString kVormenPage = QStringLiteral("Vormen");
const QString kDisciplinePage = QStringLiteral("Discipline");
const QString kKlassenPage = QStringLiteral("Klassen");
const QString kScreen1Page = QStringLiteral("Beeldscherm 1");
const QString kScreen2Page = QStringLiteral("Beeldscherm 2");

// The shadow check boxes in the order of a 3 x 3 square around the text.
struct ShadowBox {
    const char* name;
    const char* caption;
    int row, column;
    // Member pointers, so that one loop over kShadows can read, store or connect the eight boxes.
    bool (TUitslagenLayout::*get)() const;
    void (TUitslagenLayout::*set)(bool);
};
// The square has eight entries because the middle cell, row 1 column 1, is the text itself. The
// index is shared with cbShadow, so box s belongs to kShadows[s].
const ShadowBox kShadows[8] = {
    {"cbUpperLeft", "Links boven", 0, 0, &TUitslagenLayout::ShadowUpperLeft, &TUitslagenLayout::SetShadowUpperLeft},
    {"cbUpperMid", "Midden boven", 0, 1, &TUitslagenLayout::ShadowUpperMid, &TUitslagenLayout::SetShadowUpperMid},
    {"cbUpperRight", "Rechts boven", 0, 2, &TUitslagenLayout::ShadowUpperRight,
     &TUitslagenLayout::SetShadowUpperRight},
    {"cbMidLeft", "Links midden", 1, 0, &TUitslagenLayout::ShadowMidLeft, &TUitslagenLayout::SetShadowMidLeft},
    {"cbMidRight", "Rechts midden", 1, 2, &TUitslagenLayout::ShadowMidRight, &TUitslagenLayout::SetShadowMidRight},
    {"cbLowerLeft", "Links onder", 2, 0, &TUitslagenLayout::ShadowLowerLeft, &TUitslagenLayout::SetShadowLowerLeft},
    {"cbLowerMid", "Midden onder", 2, 1, &TUitslagenLayout::ShadowLowerMid, &TUitslagenLayout::SetShadowLowerMid},
    {"cbLowerRight", "Rechts onder", 2, 2, &TUitslagenLayout::ShadowLowerRight,
     &TUitslagenLayout::SetShadowLowerRight},
};

// The index is the mode number stored in the slide, so the order must stay as it is. The double
// ampersand shows as a single one, since Qt takes a lone one as a shortcut mark.
const char* const kModeCaptions[3] = {"Vaste kleur", "Plaatje", "Plaatje && Transparent"};
// The index is the position number stored in the slide; a caption moved to another place would
// give existing files another position.
const char* const kPositionCaptions[6] = {"Midden", "Links boven", "Links onder", "Rechts boven", "Rechts onder",
                                          "Volledig"};

// The grid starts with one empty row, in line with FillGrid, and its cells cannot be typed in;
// changes come from the buttons beside it. The first column of 60 pixels is for codes, so a
// one-column grid skips it and lets the name take the full width.
QTableWidget* MakeGrid(QWidget* parent, const QString& name, const QStringList& titles, const QString& hint)
{
    auto* grid = new QTableWidget(1, int(titles.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->horizontalHeader()->setStretchLastSection(true);
    if (titles.size() > 1)
        grid->setColumnWidth(0, 60);
    grid->setToolTip(hint);
    return grid;
}

// Fills a grid with rows of (code[, name]); an empty list keeps one empty
// row, so there is always a row to select and to insert at.
void FillGrid(QTableWidget* grid, const QList<QStringList>& rows)
{
    // Cells without a text stay without an item, which CellText reads as an empty string. Values
    // beyond the grid's columns are dropped. The table owns the new items and deletes them at the
    // next clearContents.
    grid->clearContents();
    grid->setRowCount(std::max<int>(1, int(rows.size())));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

TRowSelection SelectionOf(const QTableWidget* grid)
{
    // Joins the selected ranges to one span: rows 2 to 3 and row 5 give 2 to 5, row 4 included.
    // Without a selection the current row counts, and without a current row (-1) row 0.
    const QList<QTableWidgetSelectionRange> ranges = grid->selectedRanges();
    if (!ranges.isEmpty()) {
        TRowSelection selection{ranges.first().topRow(), ranges.first().bottomRow()};
        for (const QTableWidgetSelectionRange& r : ranges) {
            selection.Top = std::min(selection.Top, r.topRow());
            selection.Bottom = std::max(selection.Bottom, r.bottomRow());
        }
        return selection;
    }
    const int row = std::max(grid->currentRow(), 0);
    return {row, row};
}

QString CellText(const QTableWidget* grid, int row, int column = 0)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

QString FolderOf(const QString& file)
{
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
}

QLabel* Caption(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    return label;
}

QLineEdit* DigitEdit(QWidget* parent, const QString& name, const QString& hint)
{
    QLineEdit* edit = MakeEdit(parent, name, 9);
    edit->setToolTip(hint);
    edit->setFixedWidth(70);
    InstallDigitKeyFilter(edit);
    return edit;
}

} // namespace

// ================================================================ entry point

QString DefaultResultsFileStart()
{
    // For a match in /club/may.zqc the start is /club/default.zqr. The file need not exist, as
    // this is just the name a file dialog opens with.
    const TWedstrijd* match = TWedstrijd::Current();
    const QString folder = match && !match->FileName().isEmpty() ? FolderOf(match->FileName()) : QString();
    // without a match the dialog chooses its own folder for the name
    return folder.isEmpty() ? QStringLiteral("default.zqr") : QDir(folder).filePath(QStringLiteral("default.zqr"));
}

QString ResultsFileForOk(const TUitslagen& results)
{
    // Tries three places in turn: the file the configuration has, Config/default.zqr in the folder
    // of the program's match, and default.zqr beside the match the results name. An empty answer
    // makes accept() close the window without writing a file.
    if (!results.FileName().isEmpty())
        return results.FileName();
    if (const TWedstrijd* match = TWedstrijd::Current(); match && !match->FileName().isEmpty())
        return match->GetMatchDir() + QStringLiteral("Config/default.zqr");
    // no program match: the match the results come from, when it is there
    const QString matchFile = results.WedstrijdFileName();
    if (!results.StoredWedstrijdFileName().isEmpty() && QFileInfo(matchFile).isFile())
        return QDir(FolderOf(matchFile)).filePath(QStringLiteral("default.zqr"));
    return QString();
}

bool ShowResultsOrder(TUitslagen& Results, TQXOutputDevice OutputDevice, QWidget* parent)
{
    // The window edits this copy, so Cancel leaves Results as it was, although files saved from
    // the menu meanwhile remain. The device is set after Assign, because it must be the one asked
    // for; it decides whether the screen pages are visible.
    TUitslagen work;
    work.Assign(Results);
    work.SetOutputDevice(OutputDevice);
    TfrmResultsOrder form(work, parent);
    if (form.exec() != QDialog::Accepted)
        return false;
    Results.Assign(work);
    return true;
}

// ================================================================ construction

TfrmResultsOrder::TfrmResultsOrder(TUitslagen& work, QWidget* parent) : QDialog(parent), fWork(work)
{
    {
        // Making a match sets the process's date and number formats; the
        // private match must leave the program as it was.
        const rtl::FormatSettingsGuard formats;
        fMatch = std::make_unique<TWedstrijd>();
    }
    setObjectName(QStringLiteral("frmResultsOrder"));
    setWindowTitle(QStringLiteral("Uitslagen"));
    SetHelpKeyword(this, QStringLiteral("uitslagen volgorde bewerken"));
    setMaximumSize(640, 470);

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* bestand = menu->addMenu(QStringLiteral("&Bestand"));
    bestand->setObjectName(QStringLiteral("Bestand1"));
    auto item = [&](const char* name, const QString& caption, void (TfrmResultsOrder::*slot)()) {
        QAction* action = bestand->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    item("Laden1", QStringLiteral("&Laden"), &TfrmResultsOrder::LadenClick);
    item("Opslaan1", QStringLiteral("&Opslaan"), &TfrmResultsOrder::OpslaanClick);
    item("OpslaanAls1", QStringLiteral("Opslaan &Als ..."), &TfrmResultsOrder::OpslaanAlsClick);
    bestand->addSeparator();
    item("StandaardLaden1", QStringLiteral("Standaard Laden"), &TfrmResultsOrder::StandaardLadenClick);
    item("StandaardOngedaan1", QStringLiteral("Standaard ongedaan maken"),
         &TfrmResultsOrder::StandaardOngedaanClick);
    bestand->addSeparator();
    QAction* close = bestand->addAction(QStringLiteral("Afsluiten"));
    close->setObjectName(QStringLiteral("Afsluiten1"));
    connect(close, &QAction::triggered, this, &QDialog::reject);
    layout->setMenuBar(menu);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    tsWedstrijd = BuildMatchPage();
    tsVormen = BuildOrderPage(TOrderPart::Vormen);
    tsDiscipline = BuildOrderPage(TOrderPart::Disciplines);
    tsKlassen = BuildOrderPage(TOrderPart::Klassen);
    tsBeeldscherm1 = BuildScreenPage1();
    tsBeeldscherm2 = BuildScreenPage2();
    PageControl1->addTab(tsWedstrijd, kMatchPage);
    PageControl1->addTab(tsVormen, kVormenPage);
    PageControl1->addTab(tsDiscipline, kDisciplinePage);
    PageControl1->addTab(tsKlassen, kKlassenPage);
    PageControl1->addTab(tsBeeldscherm1, kScreen1Page);
    PageControl1->addTab(tsBeeldscherm2, kScreen2Page);
    // For another device than the screen the two pages are hidden but still built, so RefreshAll
    // can fill their controls without a test.
    const bool screen = fWork.OutputDevice() == todScreen;
    PageControl1->setTabVisible(4, screen);
    PageControl1->setTabVisible(5, screen);
    layout->addWidget(PageControl1, 1);
    // Connected after the tabs are added: the first tab added to an empty QTabWidget emits
    // currentChanged, and PageChanged would then store and refill pages of a window still being
    // built.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfrmResultsOrder::PageChanged);

    QHBoxLayout* buttons = MakeOkCancelRow(this, &btnOK, &btnCancel);
    layout->addLayout(buttons);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = AddStatusPanel(StatusBar1, "StatusPanel0", 1);
    layout->addWidget(StatusBar1);

    FormStorage = AttachNewFormStorage(this);
    resize(620, 450);
    // Comes last, since it writes to the status panel as well as to the controls of the six pages.
    RefreshAll();
}

TfrmResultsOrder::~TfrmResultsOrder() = default;

QWidget* TfrmResultsOrder::BuildMatchPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsWedstrijd"));
    auto* grid = new QGridLayout(page);
    grid->addWidget(Caption(page, QStringLiteral("Gebruik wedstrijd bestand :")), 0, 0, 1, 2);
    deMatchFileName = MakeEdit(page, QStringLiteral("deMatchFileName"));
    deMatchFileName->setToolTip(QStringLiteral("Verwijs hier naar het wedstrijd bestand."));
    grid->addWidget(deMatchFileName, 1, 0);
    auto* browse = new QToolButton(page);
    browse->setObjectName(QStringLiteral("btnMatchFileName"));
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(deMatchFileName->toolTip());
    grid->addWidget(browse, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    // editingFinished comes with Enter and with a loss of focus. Comparing with the stored name
    // keeps a mere pass through the field from reading the match again.
    connect(deMatchFileName, &QLineEdit::editingFinished, this, [this] {
        if (fFilling || StripMatchFileQuotes(deMatchFileName->text()) == fWork.StoredWedstrijdFileName())
            return;
        StoreMatchFileName();
        RefreshAll();
    });
    connect(browse, &QToolButton::clicked, this, [this] {
        QString name = Dialogs().GetOpenFileName(QString(), fWork.WedstrijdFileName(), MatchFileFilter());
        if (name.isEmpty())
            return;
        // A chosen name without extension gets the one of a match file: may becomes may.zqc.
        // setText emits no editingFinished, so the store and the refresh follow here by hand.
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".zqc");
        deMatchFileName->setText(QDir::toNativeSeparators(name));
        StoreMatchFileName();
        RefreshAll();
        deMatchFileName->setFocus();
    });
    return page;
}

QWidget* TfrmResultsOrder::BuildOrderPage(TOrderPart part)
{
    static const char* const kPageNames[] = {"tsVormen", "tsDiscipline", "tsKlassen"};
    static const char* const kStems[] = {"Vorm", "Discipline", "Klasse"};
    static const char* const kWhat[] = {"vormen", "disciplines", "klassen"};
    // The part doubles as index into the three tables above, so TOrderPart must keep the order
    // Vormen, Disciplines, Klassen.
    const int n = int(part);
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(kPageNames[n]));
    auto* grid = new QGridLayout(page);
    int top = 0;
    // The class page has an extra row for its discipline. It moves the rest one down: top becomes
    // 1, so the captions stand in row 1 and the grids in row 2, against 0 and 1 on the other
    // pages.
    if (part == TOrderPart::Klassen) {
        auto* row = new QHBoxLayout;
        row->addWidget(Caption(page, QStringLiteral("Discipline")));
        cbDiscipline = MakeComboBox(page, QStringLiteral("cbDiscipline"), {});
        cbDiscipline->setMinimumWidth(240);
        row->addWidget(cbDiscipline);
        row->addStretch(1);
        grid->addLayout(row, top++, 0, 1, 4);
        // FillDisciplineChoice empties and refills this box with fFilling set; without the test
        // the class lists would be rebuilt for passing selections.
        connect(cbDiscipline, &QComboBox::currentIndexChanged, this, [this] {
            if (!fFilling)
                FillClassLists();
        });
    }
    const QStringList titles = part == TOrderPart::Vormen ? QStringList{QStringLiteral("Vorm")}
                                                          : QStringList{QStringLiteral("Code"), QStringLiteral("Naam")};
    const QString stem = QString::fromLatin1(kStems[n]);
    QTableWidget* source = MakeGrid(page, QStringLiteral("sg%1Bron").arg(stem), titles, QStringLiteral("Bron"));
    QTableWidget* destination = MakeGrid(page, QStringLiteral("sg%1Doel").arg(stem), titles, QStringLiteral("Doel"));
    // Source and Destination return the member pointers by reference, so this assignment sets
    // sgVormBron and its fellows for later calls.
    Source(part) = source;
    Destination(part) = destination;
    grid->addWidget(Caption(page, QStringLiteral("Mogelijke %1 [BRON] :").arg(QString::fromLatin1(kWhat[n]))), top,
                    0);
    grid->addWidget(
        Caption(page, QStringLiteral("Volgorde getoonde %1 [DOEL] :").arg(QString::fromLatin1(kWhat[n]))), top, 2);
    grid->addWidget(source, top + 1, 0);
    grid->addWidget(destination, top + 1, 2);

    auto* middle = new QVBoxLayout;
    auto* assign = new QPushButton(QStringLiteral(">>"), page);
    assign->setObjectName(QStringLiteral("btn%1Toevoegen").arg(stem));
    assign->setToolTip(QStringLiteral("kopieër bron-selectie naar doel"));
    auto* remove = new QPushButton(QStringLiteral("<<"), page);
    remove->setObjectName(QStringLiteral("btn%1Verwijderen").arg(stem));
    remove->setToolTip(QStringLiteral("verwijder doel-selectie"));
    for (QPushButton* b : {assign, remove}) {
        b->setFixedWidth(40);
        // In a dialog a push button is autoDefault unless told otherwise, and Enter could then
        // press it instead of the default button.
        b->setAutoDefault(false);
    }
    middle->addStretch(1);
    middle->addWidget(assign);
    middle->addWidget(remove);
    middle->addStretch(1);
    grid->addLayout(middle, top + 1, 1);

    auto* arrows = new QVBoxLayout;
    auto* up = new QToolButton(page);
    up->setObjectName(QStringLiteral("btn%1Op").arg(stem));
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(page);
    down->setObjectName(QStringLiteral("btn%1Neer").arg(stem));
    down->setArrowType(Qt::DownArrow);
    arrows->addStretch(1);
    arrows->addWidget(up);
    arrows->addWidget(down);
    arrows->addStretch(1);
    grid->addLayout(arrows, top + 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(top + 1, 1);

    connect(assign, &QPushButton::clicked, this, [this, part] { AssignClick(part); });
    connect(remove, &QPushButton::clicked, this, [this, part] { RemoveClick(part); });
    connect(up, &QToolButton::clicked, this, [this, part] { MoveClick(part, true); });
    connect(down, &QToolButton::clicked, this, [this, part] { MoveClick(part, false); });
    return page;
}

QWidget* TfrmResultsOrder::BuildScreenPage1()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsBeeldscherm1"));
    auto* grid = new QGridLayout(page);
    const QString maxHint = QStringLiteral("Maximaal aantal schutters tergelijkertijd zichtbaar op het beeldscherm.")
        + kDelayHintTail;

    grid->addWidget(Caption(page, QStringLiteral("Vertraging per getoonde schutter :")), 0, 0);
    eDelayShooters = DigitEdit(page, QStringLiteral("eDelayShooters"),
                               QStringLiteral("Vertraging per schutter op het beeldscherm in milliseconden."));
    grid->addWidget(eDelayShooters, 0, 1);
    grid->addWidget(Caption(page, QStringLiteral("( in mSec. )")), 0, 2);
    grid->addWidget(Caption(page, QStringLiteral("Maximaal getoonde schutters per scherm :")), 1, 0);
    eMaxShooters = DigitEdit(page, QStringLiteral("eMaxShooters"), maxHint);
    grid->addWidget(eMaxShooters, 1, 1);
    grid->addWidget(Caption(page, QStringLiteral("( 10..30 )")), 1, 2);
    connect(eDelayShooters, &QLineEdit::editingFinished, this, [this] { DelayExit(eDelayShooters); });
    connect(eMaxShooters, &QLineEdit::editingFinished, this, &TfrmResultsOrder::MaxShootersExit);

    auto* fonts = new QGridLayout;
    const QString fontHint = QStringLiteral("dubbelklik om lettertype , kleur te wijzigen");
    // The label field points to the member that the loop below fills, so one table entry ties
    // together the member, its name, its caption and its font.
    struct FontLabel {
        TClickLabel** label;
        const char* name;
        const char* caption;
        TScreenFont which;
    } labels[] = {
        {&lblPriceHolderFont, "lblPriceHolderFont", " Lettertype winnaars", TScreenFont::Winners},
        {&lblDefaultFont, "lblDefaultFont", " Lettertype standaard", TScreenFont::Standard},
        {&lblShadowDFFont, "lblShadowDFFont", " Lettertype schaduw standaard", TScreenFont::ShadowStandard},
        {&lblShadowPHFont, "lblShadowPHFont", " Lettertype schaduw winnaars", TScreenFont::ShadowWinners},
    };
    int i = 0;
    for (const FontLabel& l : labels) {
        *l.label = new TClickLabel(QString::fromLatin1(l.name), QString::fromLatin1(l.caption), page);
        (*l.label)->setToolTip(fontHint);
        (*l.label)->setFrameShape(QFrame::Panel);
        (*l.label)->setFrameShadow(QFrame::Sunken);
        fonts->addWidget(*l.label, i / 2, i % 2);
        // Copied out of the table, which is gone by the time of a double click.
        const TScreenFont which = l.which;
        connect(*l.label, &TClickLabel::doubleClicked, this, [this, which] { EditFont(which); });
        ++i;
    }
    grid->addLayout(fonts, 2, 0, 1, 4);

    QGroupBox* shadow = MakeGroupBox(page, QStringLiteral("gbSchaduw"), QStringLiteral(" Schaduw "));
    auto* square = new QGridLayout(shadow);
    for (int s = 0; s < 8; ++s) {
        cbShadow[s] = MakeCheckBox(shadow, QString::fromLatin1(kShadows[s].name),
                                   QString::fromLatin1(kShadows[s].caption));
        square->addWidget(cbShadow[s], kShadows[s].row, kShadows[s].column);
        // clicked comes from the user and not from setChecked, so ShowLayout can set the boxes
        // without storing them back. A click goes into the layout at once, because the example is
        // drawn from the layout and not from the boxes.
        connect(cbShadow[s], &QCheckBox::clicked, this, [this, s](bool checked) {
            (fWork.Layout().*kShadows[s].set)(checked);
            ShowFontExample();
        });
    }
    grid->addWidget(shadow, 3, 0, 1, 4);

    imgFontExample = new QLabel(page);
    imgFontExample->setObjectName(QStringLiteral("imgFontExample"));
    imgFontExample->setFixedSize(560, 72);
    imgFontExample->setFrameShape(QFrame::Box);
    grid->addWidget(imgFontExample, 4, 0, 1, 4);

    // The text under the results screens is kept, but not offered here.
    eBottomText = MakeEdit(page, QStringLiteral("eBottomText"));
    eBottomText->setToolTip(QStringLiteral("Tekst die onderaan het scherm verschijnt."));
    eBottomText->hide();
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* TfrmResultsOrder::BuildScreenPage2()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsBeeldscherm2"));
    auto* grid = new QGridLayout(page);

    // Left: the slide's title, its preview and the bar that chooses it.
    auto* left = new QVBoxLayout;
    lblSlideTitle = new QLabel(QStringLiteral("Reclame voorbeeld"), page);
    lblSlideTitle->setObjectName(QStringLiteral("lblSlideTitle"));
    QFont bold = lblSlideTitle->font();
    bold.setBold(true);
    lblSlideTitle->setFont(bold);
    left->addWidget(lblSlideTitle);
    imgPreview = new TClickLabel(QStringLiteral("imgPreview"), QString(), page);
    imgPreview->setToolTip(QStringLiteral("dubbelklik hierop om kleur te kiezen"));
    imgPreview->setFixedSize(272, 170);
    // The filter is needed because the place of the double click decides between picture and
    // colour; see eventFilter.
    imgPreview->installEventFilter(this);
    left->addWidget(imgPreview);
    sbSlide = new QScrollBar(Qt::Horizontal, page);
    sbSlide->setObjectName(QStringLiteral("sbSlide"));
    sbSlide->setRange(0, TPirPictureList::PictureCount - 1);
    sbSlide->setPageStep(1);
    sbSlide->setFixedWidth(imgPreview->width());
    left->addWidget(sbSlide);
    left->addStretch(1);
    grid->addLayout(left, 0, 0);
    connect(sbSlide, &QScrollBar::valueChanged, this, &TfrmResultsOrder::SlideChanged);

    // Right: mode, position and delay of the slide.
    auto* right = new QVBoxLayout;
    QGroupBox* mode = MakeGroupBox(page, QStringLiteral("gbMode"), QStringLiteral(" Mode "));
    auto* modeBox = new QVBoxLayout(mode);
    for (int m = 0; m < 3; ++m) {
        rbMode[m] = MakeRadioButton(mode, QStringLiteral("rbMode%1").arg(m), QString::fromLatin1(kModeCaptions[m]));
        modeBox->addWidget(rbMode[m]);
    }
    lblBackgroundColor = new TClickLabel(QStringLiteral("lblBackgroundColor"), QStringLiteral(" Achtergrond kleur "),
                                         mode);
    lblBackgroundColor->setFrameShape(QFrame::Panel);
    lblBackgroundColor->setToolTip(QStringLiteral("dubbelklik hierop om kleur te kiezen"));
    modeBox->addWidget(lblBackgroundColor);
    connect(lblBackgroundColor, &TClickLabel::doubleClicked, this, &TfrmResultsOrder::ColorClick);
    right->addWidget(mode);

    QGroupBox* position = MakeGroupBox(page, QStringLiteral("gbPosition"), QStringLiteral(" Positie plaatje "));
    auto* positionBox = new QGridLayout(position);
    for (int p = 0; p < 6; ++p) {
        rbPosition[p] = MakeRadioButton(position, QStringLiteral("rbPosition%1").arg(p),
                                        QString::fromLatin1(kPositionCaptions[p]));
        positionBox->addWidget(rbPosition[p], p / 2, p % 2);
    }
    right->addWidget(position);

    auto* delay = new QHBoxLayout;
    delay->addWidget(Caption(page, QStringLiteral("Vertraging :")));
    eSlideDelay = DigitEdit(page, QStringLiteral("eSlideDelay"),
                            QStringLiteral("Vaste vertraging van een scorelijst op het beeldscherm.") + kDelayHintTail);
    delay->addWidget(eSlideDelay);
    delay->addWidget(Caption(page, QStringLiteral("( in mSec. )")));
    delay->addStretch(1);
    left->insertLayout(left->count() - 1, delay);  // under the bar, above the stretch
    right->addStretch(1);
    grid->addLayout(right, 0, 1);
    connect(eSlideDelay, &QLineEdit::editingFinished, this, [this] { DelayExit(eSlideDelay); });

    grid->addWidget(Caption(page, QStringLiteral("Bestandslokatie figuur :")), 1, 0, 1, 2);
    auto* file = new QHBoxLayout;
    ePictureFile = MakeEdit(page, QStringLiteral("ePictureFile"));
    ePictureFile->setToolTip(QStringLiteral("Verwijs naar het bestand dat het figuur bevat."));
    file->addWidget(ePictureFile, 1);
    btnOpenPicture = new QPushButton(QStringLiteral("..."), page);
    btnOpenPicture->setObjectName(QStringLiteral("btnOpenPicture"));
    btnOpenPicture->setAutoDefault(false);
    btnOpenPicture->setFixedWidth(32);
    file->addWidget(btnOpenPicture);
    grid->addLayout(file, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // Stores file, mode and position and redraws. The fFilling test matters in ShowSlide: its
    // setText on the file name would otherwise store the radio buttons of the previous slide in
    // the new one before they are set.
    auto storeChoices = [this] {
        if (fFilling)
            return;
        StoreSlideChoices();
        ShowSlidePreview();
    };
    connect(ePictureFile, &QLineEdit::textChanged, this, storeChoices);
    // One choice toggles two buttons, the old one and the new one, so storeChoices runs twice.
    // That gives the same result, as it reads the state of the buttons and ignores the signal's
    // value.
    for (QRadioButton* b : rbMode)
        connect(b, &QRadioButton::toggled, this, storeChoices);
    for (QRadioButton* b : rbPosition)
        connect(b, &QRadioButton::toggled, this, storeChoices);
    connect(btnOpenPicture, &QPushButton::clicked, this, &TfrmResultsOrder::PictureClick);
    return page;
}

QTableWidget*& TfrmResultsOrder::Source(TOrderPart part)
{
    return part == TOrderPart::Vormen ? sgVormBron : part == TOrderPart::Disciplines ? sgDisciplineBron : sgKlasseBron;
}

QTableWidget*& TfrmResultsOrder::Destination(TOrderPart part)
{
    return part == TOrderPart::Vormen ? sgVormDoel : part == TOrderPart::Disciplines ? sgDisciplineDoel : sgKlasseDoel;
}

// ================================================================ showing

void TfrmResultsOrder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    ShowFileName();
}

void TfrmResultsOrder::ShowFileName()
{
    StatusPanel0->setText(QDir::toNativeSeparators(fWork.FileName()));
}

void TfrmResultsOrder::LoadMatch()
{
    const QString name = fWork.WedstrijdFileName();
    // Cleared first: without a match file to read, FillSources then leaves the kinds and
    // disciplines on offer empty.
    fMatchLoaded = false;
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return;
    // Reading a match may touch the process's formats; the program's own
    // match and formats stay as they were.
    const rtl::FormatSettingsGuard formats;
    fMatchLoaded = fMatch->LoadFromFile(name);
}

void TfrmResultsOrder::FillSources()
{
    QList<QStringList> kinds;
    QList<QStringList> disciplines;
    if (fMatchLoaded) {
        QStringList names;
        GetDisciplineVormNames(names);
        for (const QString& name : names)
            kinds.append({name});
        const TKlassen& klassen = fMatch->Klassen();
        // Starts at 1, so discipline 0 is not offered: with a Count() of 4 the rows are
        // disciplines 1, 2 and 3.
        for (int i = 1; i < klassen.Count(); ++i)
            disciplines.append({klassen.GetDiscipline(i)->Code(), klassen.GetDiscipline(i)->Naam()});
    }
    FillGrid(sgVormBron, kinds);
    FillGrid(sgDisciplineBron, disciplines);
}

void TfrmResultsOrder::FillDestination(TOrderPart part)
{
    // The class order belongs to the discipline chosen in the combo box, and FillClassLists
    // refills the source list along with it.
    if (part == TOrderPart::Klassen) {
        FillClassLists();
        return;
    }
    QList<QStringList> rows;
    const TVolgordeList& order = fWork.Volgorde();
    if (part == TOrderPart::Vormen) {
        for (const QString& name : order.Vormen())
            rows.append({name});
    } else {
        // The order holds codes; the names are looked up in the private match for display.
        for (const QString& code : order.Disciplines())
            rows.append({code, code.isEmpty() ? QString() : fMatch->Klassen().CodeToNaam(code)});
    }
    FillGrid(Destination(part), rows);
}

void TfrmResultsOrder::FillDisciplineChoice()
{
    // Taken before clear() empties the box. The choice is found again by code, because its place
    // may have changed: a discipline moved from row 3 to row 1 stays chosen. When the code is gone
    // the first entry is taken, and -1 when the order is empty.
    const QString chosen = ChosenDisciplineCode();
    fFilling = true;
    cbDiscipline->clear();
    for (const QString& code : fWork.Volgorde().Disciplines())
        cbDiscipline->addItem(fMatch->Klassen().CodeToNaam(code), code);
    const int keep = cbDiscipline->findData(chosen);
    cbDiscipline->setCurrentIndex(keep >= 0 ? keep : (cbDiscipline->count() > 0 ? 0 : -1));
    // The signals were held back, so the callers run FillClassLists next to show the classes of
    // the final choice.
    fFilling = false;
}

QString TfrmResultsOrder::ChosenDisciplineCode() const
{
    // An empty string stands for no choice, which FillClassLists turns into two empty lists.
    return cbDiscipline->currentIndex() >= 0 ? cbDiscipline->currentData().toString() : QString();
}

void TfrmResultsOrder::FillClassLists()
{
    QList<QStringList> source;
    QList<QStringList> destination;
    const QString code = ChosenDisciplineCode();
    const TKlassen& klassen = fMatch->Klassen();
    // Without a chosen discipline, or with one the match does not know, the index is negative and
    // both grids get nothing but their empty row.
    const int index = code.isEmpty() ? -1 : klassen.IndexOfCode(code.toUpper());
    if (index >= 0) {
        const TKlassenList* discipline = klassen.GetDiscipline(index);
        // Class 0 is the "unknown" class: never a results list of its own.
        for (int i = 1; i < discipline->Count(); ++i)
            source.append({discipline->GetKlasse(i)->Code(), discipline->GetKlasse(i)->Naam()});
        // a championship of one common class lists its shooters in that class
        const bool eenKlasse = fMatch->KvX().EenKlasse();
        const QString kvx = TKvXOptions::EenKlasseCode();
        const QString kvxName = TKvXOptions::EenKlasseNaam();
        if (eenKlasse)
            source.append({kvx, kvxName});
        // GetKlassenList can return null, so a discipline without a class order leaves the
        // destination empty.
        if (const QStringList* ordered = fWork.Volgorde().GetKlassenList(code))
            for (const QString& klasse : *ordered) {
                // A class the match does not know still gets its row, with the name left blank, so
                // it can be seen and removed. The name comes from the match first, then from the
                // common class if that is in use.
                const int k = discipline->IndexOfKlasse(klasse);
                const bool isKvx = eenKlasse && klasse.compare(kvx, Qt::CaseInsensitive) == 0;
                destination.append({klasse, k >= 0 ? discipline->GetKlasse(k)->Naam() : isKvx ? kvxName : QString()});
            }
    }
    FillGrid(sgKlasseBron, source);
    FillGrid(sgKlasseDoel, destination);
}

void TfrmResultsOrder::RefreshAll()
{
    fFilling = true;
    deMatchFileName->setText(QDir::toNativeSeparators(fWork.StoredWedstrijdFileName()));
    fFilling = false;
    ShowFileName();
    // The order counts from here. LoadMatch goes before the fills, which take names and classes
    // from fMatch, and FillDisciplineChoice before FillClassLists, which reads the chosen
    // discipline from the combo box.
    LoadMatch();
    FillSources();
    FillDestination(TOrderPart::Vormen);
    FillDestination(TOrderPart::Disciplines);
    FillDisciplineChoice();
    FillClassLists();
    ShowLayout();
    ShowSlide();
}

void TfrmResultsOrder::ShowLayout()
{
    const TUitslagenLayout& layout = fWork.Layout();
    fFilling = true;
    eDelayShooters->setText(QString::number(layout.DelayShooters()));
    eMaxShooters->setText(QString::number(layout.MaxShooters()));
    eBottomText->setText(layout.BottomText());
    for (int s = 0; s < 8; ++s)
        cbShadow[s]->setChecked((layout.*kShadows[s].get)());
    // Each label shows its font as the results screen does: on its background.
    const std::pair<TClickLabel*, const TFont*> labels[] = {{lblPriceHolderFont, &layout.PriceHolderFont()},
                                                            {lblDefaultFont, &layout.DefaultFont()},
                                                            {lblShadowDFFont, &layout.ShadowDFFont()},
                                                            {lblShadowPHFont, &layout.ShadowPHFont()}};
    for (const auto& [label, font] : labels) {
        QFont shown = font->ToQFont();
        // The label shows its font in a size that fits: 24 is shown as 14, and 8 as 10. Just the
        // label's copy changes, not the font in the layout.
        shown.setPointSize(std::clamp(font->Size(), 10, 14));
        label->setFont(shown);
        // Black behind a light colour and white behind a dark one, so every
        // font can be read, also a shadow as dark as the screen.
        label->SetColors(ColorToQColor(ContrastTextColor(font->Color())), ColorToQColor(font->Color()));
    }
    fFilling = false;
    ShowFontExample();
}

void TfrmResultsOrder::ShowFontExample()
{
    const QImage example = RenderFontExample(imgFontExample->size(), fWork.Layout(), fWork.Reclame()[0].Color());
    imgFontExample->setPixmap(QPixmap::fromImage(example));
}

void TfrmResultsOrder::ShowSlide()
{
    fFilling = true;
    sbSlide->setValue(fShownSlide);
    const TPirPicture& slide = fWork.Reclame()[fShownSlide];
    lblSlideTitle->setText(SlideTitle(fShownSlide));
    ePictureFile->setText(slide.FileName());
    // A stored mode or position outside the range of the buttons is shown as the nearest one:
    // position 9 checks button 5. The next StoreSlideChoices writes that number back to the slide.
    rbMode[std::clamp(slide.Mode(), 0, 2)]->setChecked(true);
    rbPosition[std::clamp(slide.Position(), 0, 5)]->setChecked(true);
    eSlideDelay->setText(QString::number(slide.Delay()));
    fFilling = false;
    ShowSlidePreview();
}

void TfrmResultsOrder::ShowSlidePreview()
{
    // Draws from the slide in fWork, not from the controls, so a change must be stored before this
    // is called.
    const TPirPicture& slide = fWork.Reclame()[fShownSlide];
    lblSlideTitle->setText(SlideTitle(fShownSlide));
    imgPreview->setPixmap(QPixmap::fromImage(RenderSlidePreview(imgPreview->size(), slide, rtl::BesideProgramFolder())));
    lblBackgroundColor->SetColors(ColorToQColor(slide.Color()), ColorToQColor(ContrastTextColor(slide.Color())));
}

// ================================================================ pages

void TfrmResultsOrder::PageChanged(int index)
{
    if (fFilling)
        return;
    // currentChanged comes when the new page is already in front, so fLastPage tells which page
    // was left and has to be stored.
    if (!StorePage(fLastPage)) {
        // The page keeps its refused value in front of the user.
        fFilling = true;
        PageControl1->setCurrentIndex(fLastPage);
        fFilling = false;
        return;
    }
    fLastPage = index;
    QWidget* page = PageControl1->widget(index);
    // Pages are refilled on arrival, because another page may have changed what they show: the
    // disciplines put in order on one page are the choices on the class page.
    if (page == tsVormen) {
        FillDestination(TOrderPart::Vormen);
    } else if (page == tsDiscipline) {
        FillDestination(TOrderPart::Disciplines);
    } else if (page == tsKlassen) {
        FillDisciplineChoice();
        FillClassLists();
        sgKlasseDoel->setFocus();
    } else if (page == tsBeeldscherm1) {
        ShowLayout();
    } else if (page == tsBeeldscherm2) {
        ShowSlide();
    }
}

bool TfrmResultsOrder::StorePage(int index)
{
    QWidget* page = PageControl1->widget(index);
    if (page == tsWedstrijd) {
        // Compared before the store, which makes both sides equal. A new name means another match,
        // so names, classes and lists have to be read again.
        const bool changed = StripMatchFileQuotes(deMatchFileName->text()) != fWork.StoredWedstrijdFileName();
        StoreMatchFileName();
        if (changed)
            RefreshAll();
        return true;
    }
    if (page == tsBeeldscherm1)
        return StoreLayout();
    if (page == tsBeeldscherm2)
        return StoreSlide();
    // The order pages have nothing to store, as their buttons edit fWork directly.
    return true;
}

bool TfrmResultsOrder::StoreCurrentPage()
{
    return StorePage(PageControl1->currentIndex());
}

void TfrmResultsOrder::StoreMatchFileName()
{
    fWork.SetStoredWedstrijdFileName(StripMatchFileQuotes(deMatchFileName->text()));
}

bool TfrmResultsOrder::ReadDelayField(QLineEdit* edit, int& value)
{
    // The checked text is put back in the field first, so the user sees what is stored or refused.
    // After a refusal the text is selected, ready to be typed over; bringing the right page or
    // slide back is left to the callers.
    edit->setText(CheckedDelayText(edit->text()));
    if (ReadDelay(edit->text(), value))
        return true;
    MessageDlg(QStringLiteral("Fout !"), InvalidDelayMessage(edit->text()), MsgIcon::Error);
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool TfrmResultsOrder::StoreLayout()
{
    TUitslagenLayout& layout = fWork.Layout();
    int delay = layout.DelayShooters();
    // The delay is the one value here that can be refused, so it is tested before the setters run:
    // after a refusal the layout is unchanged.
    if (!ReadDelayField(eDelayShooters, delay))
        return false;
    // This number is corrected and not refused, and toInt below reads the corrected text.
    eMaxShooters->setText(CheckedMaxShootersText(eMaxShooters->text()));
    layout.SetDelayShooters(delay);
    layout.SetMaxShooters(eMaxShooters->text().toInt());
    layout.SetBottomText(eBottomText->text());
    for (int s = 0; s < 8; ++s)
        (layout.*kShadows[s].set)(cbShadow[s]->isChecked());
    return true;
}

bool TfrmResultsOrder::StoreSlide()
{
    TPirPicture& slide = fWork.Reclame()[fShownSlide];
    int delay = slide.Delay();
    if (!ReadDelayField(eSlideDelay, delay))
        return false;
    slide.SetDelay(delay);
    StoreSlideChoices();
    return true;
}

// The file, mode and position of the slide shown: they can always be taken.
void TfrmResultsOrder::StoreSlideChoices()
{
    TPirPicture& slide = fWork.Reclame()[fShownSlide];
    slide.SetFileName(ePictureFile->text());
    // The button index is the number stored. If no button is checked the slide keeps its mode, and
    // the same holds for the position below.
    for (int m = 0; m < 3; ++m)
        if (rbMode[m]->isChecked())
            slide.SetMode(m);
    for (int p = 0; p < 6; ++p)
        if (rbPosition[p]->isChecked())
            slide.SetPosition(p);
}

// Leaving a delay field fills in an empty one and keeps a valid number; a
// text that is no number is refused once, when the page, the slide or the
// window is left, so the user is not told twice.
void TfrmResultsOrder::DelayExit(QLineEdit* edit)
{
    if (fFilling)
        return;
    edit->setText(CheckedDelayText(edit->text()));
    int value = 0;
    // A text that is no number stays in the field while the stored delay keeps its last valid
    // value.
    if (!ReadDelay(edit->text(), value))
        return;
    if (edit == eSlideDelay)
        fWork.Reclame()[fShownSlide].SetDelay(value);
    else
        fWork.Layout().SetDelayShooters(value);
}

void TfrmResultsOrder::MaxShootersExit()
{
    if (fFilling)
        return;
    eMaxShooters->setText(CheckedMaxShootersText(eMaxShooters->text()));
    fWork.Layout().SetMaxShooters(eMaxShooters->text().toInt());
}

void TfrmResultsOrder::SlideChanged(int slide)
{
    // ShowSlide and the refusal below move the bar themselves with fFilling set, so those changes
    // end here.
    if (fFilling || slide == fShownSlide)
        return;
    // Still stores the slide being left, so fShownSlide may move on just after it. When the delay
    // of slide 2 is refused on the way to 3, the bar goes back to 2.
    if (!StoreSlide()) {
        fFilling = true;
        sbSlide->setValue(fShownSlide);
        fFilling = false;
        return;
    }
    fShownSlide = slide;
    ShowSlide();
}

bool TfrmResultsOrder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgPreview && event->type() == QEvent::MouseButtonDblClick) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const TPirPicture& slide = fWork.Reclame()[fShownSlide];
        // A full-size picture leaves no background beside it to click on, so there a double click
        // asks for the colour, as it does in plain colour mode; the picture can then be chosen
        // with the button.
        const bool onPicture = slide.Mode() != smColor && slide.Position() != spFull
            && SlidePictureBox(imgPreview->size(), slide.Position()).contains(at);
        if (onPicture)
            PictureClick();
        else
            ColorClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmResultsOrder::PictureClick()
{
    const QString current = ePictureFile->text().trimmed();
    const QString start = current.isEmpty() ? rtl::BesideProgramFolder() : current;
    const QString name = Dialogs().GetOpenFileName(QString(), start, kPictureFilter);
    if (name.isEmpty())
        return;
    // setText emits textChanged, which stores the name and redraws the preview through
    // storeChoices.
    ePictureFile->setText(QDir::toNativeSeparators(name));
    ePictureFile->setFocus();
}

void TfrmResultsOrder::ColorClick()
{
    TPirPicture& slide = fWork.Reclame()[fShownSlide];
    QColor color = ColorToQColor(slide.Color());
    if (!Dialogs().GetColor(color))
        return;
    // The colour has no input control that StoreSlide could read, so it goes straight into the
    // slide.
    slide.SetColor(QColorToColor(color));
    ShowSlidePreview();
}

void TfrmResultsOrder::EditFont(TScreenFont which)
{
    TUitslagenLayout& layout = fWork.Layout();
    TFont* font = which == TScreenFont::Winners         ? &layout.PriceHolderFont()
                  : which == TScreenFont::Standard      ? &layout.DefaultFont()
                  : which == TScreenFont::ShadowStandard ? &layout.ShadowDFFont()
                                                         : &layout.ShadowPHFont();
    // Edits a copy, so a cancelled font dialog leaves the layout's font alone.
    TFont edited = *font;
    if (!EditScreenFont(edited, this))
        return;
    font->Assign(edited);
    ShowLayout();
}

// ================================================================ order editing

TResultsOrderEditing TfrmResultsOrder::Editing(TOrderPart part)
{
    // The helper works on fWork's order itself, so its changes count without a store step. For
    // classes it needs the discipline code, which is read from the combo box at each call and so
    // follows the user's choice.
    return TResultsOrderEditing(fWork.Volgorde(), part, part == TOrderPart::Klassen ? ChosenDisciplineCode() : QString());
}

void TfrmResultsOrder::SelectRows(QTableWidget* grid, TRowSelection selection)
{
    grid->clearSelection();
    // A span whose bottom lies before its top is an empty one; it and a span past the last row
    // leave nothing selected.
    if (selection.Bottom < selection.Top || selection.Top >= grid->rowCount())
        return;
    // For rows 3 to 6 in a grid of 5 rows, bottom becomes 4.
    const int bottom = std::min(selection.Bottom, grid->rowCount() - 1);
    // setCurrentCell selects as well and would undo a range set before it, so it comes first.
    grid->setCurrentCell(selection.Top, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(selection.Top, 0, bottom, grid->columnCount() - 1), true);
}

void TfrmResultsOrder::AssignClick(TOrderPart part)
{
    QTableWidget* source = Source(part);
    const TRowSelection from = SelectionOf(source);
    QStringList entries;
    // An empty source list still has its one empty row, so entries then holds one empty text.
    for (int row = from.Top; row <= from.Bottom; ++row)
        entries << CellText(source, row);
    // New rows go in at the top of the destination's selection, read before the refill below.
    const int at = SelectionOf(Destination(part)).Top;
    TResultsOrderEditing editing = Editing(part);
    const int before = editing.Count();
    editing.Assign(entries, at);
    FillDestination(part);
    // Counted from the list and not from entries, so that the selection covers the rows that came
    // in. With 4 rows before, an insert at 1 and a count of 6 afterwards, added is 2 and rows 1 to
    // 2 are selected.
    const int added = editing.Count() - before;
    if (added > 0) {
        const int top = std::clamp(at, 0, before);
        SelectRows(Destination(part), {top, top + added - 1});
    }
}

void TfrmResultsOrder::RemoveClick(TOrderPart part)
{
    // Remove tells which rows to select next; they are used after the refill and so count in the
    // shortened list.
    const TRowSelection left = Editing(part).Remove(SelectionOf(Destination(part)));
    FillDestination(part);
    SelectRows(Destination(part), left);
}

void TfrmResultsOrder::MoveClick(TOrderPart part, bool up)
{
    TResultsOrderEditing editing = Editing(part);
    const TRowSelection selection = SelectionOf(Destination(part));
    // The returned rows are where the block now stands, so the selection travels with it and a
    // second click moves the same entries on.
    const TRowSelection moved = up ? editing.Up(selection) : editing.Down(selection);
    FillDestination(part);
    SelectRows(Destination(part), moved);
}

// ================================================================ files

QString TfrmResultsOrder::AskResultsFile(bool save, const QString& start)
{
    if (!save)
        return Dialogs().GetOpenFileName(QString(), start, kResultsFilter);
    // A name to save is completed: spring becomes spring.zqr. A name to open, above, comes back as
    // chosen.
    QString name = Dialogs().GetSaveFileName(QString(), start, kResultsFilter);
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".zqr");
    return name;
}

void TfrmResultsOrder::LoadResultsFile(const QString& name)
{
    // After a failed load the message is followed by the same refresh, so the window shows what
    // fWork holds.
    try {
        fWork.LoadFromFile(name);
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout !"), e.Message(), MsgIcon::Error);
    }
    ShowFileName();
    // The page turn must not reach PageChanged, which would store the old page's controls over the
    // values just loaded. As it returns early, fLastPage is set by hand.
    fFilling = true;
    PageControl1->setCurrentWidget(tsWedstrijd);
    fFilling = false;
    fLastPage = PageControl1->currentIndex();
    RefreshAll();
}

bool TfrmResultsOrder::SaveResultsFile(const QString& name)
{
    // An empty name comes from Opslaan, when fWork has a file of its own. The status panel is
    // updated just after a save that succeeded.
    try {
        if (!fWork.SaveToFile(name))
            return false;
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout !"), e.Message(), MsgIcon::Error);
        return false;
    }
    ShowFileName();
    return true;
}

void TfrmResultsOrder::LadenClick()
{
    const QString current = fWork.FileName();
    const QString start = !current.isEmpty() && QFileInfo(current).isFile() ? current : DefaultResultsFileStart();
    const QString name = AskResultsFile(false, start);
    if (!name.isEmpty())
        LoadResultsFile(name);
}

void TfrmResultsOrder::OpslaanClick()
{
    // Without a file name there is nothing to write to, so the name is asked for first.
    if (fWork.FileName().isEmpty()) {
        OpslaanAlsClick();
        return;
    }
    if (StoreAllControls())
        SaveResultsFile(QString());
}

void TfrmResultsOrder::OpslaanAlsClick()
{
    // The controls are checked before a name is asked for, so a refused delay does not come up
    // after the user has chosen a file.
    if (!StoreAllControls())
        return;
    const QString current = fWork.FileName();
    const QString name = AskResultsFile(true, current.isEmpty() ? DefaultResultsFileStart() : current);
    if (!name.isEmpty())
        SaveResultsFile(name);
}

void TfrmResultsOrder::StandaardLadenClick()
{
    const QString match = fWork.WedstrijdFileName();
    const QString name = AskResultsFile(false, match.isEmpty() ? QString() : FolderOf(match));
    if (name.isEmpty())
        return;
    WriteDefaultResultsFile(name);
    LoadResultsFile(name);
}

void TfrmResultsOrder::StandaardOngedaanClick()
{
    // An empty name takes the place of the default; the configuration in the window stays as it
    // is.
    WriteDefaultResultsFile(QString());
}

void TfrmResultsOrder::WriteDefaultResultsFile(const QString& name)
{
    // A registry that refuses the write brings a message, and the callers carry on.
    try {
        TRegIniFile registry(QString::fromLatin1(ResultsRegistryKey));
        registry.WriteString(QStringLiteral("Default"), QStringLiteral("ResultsFile"), name);
    } catch (const Exception& e) {
        MessageDlg(QStringLiteral("Fout !"), e.Message(), MsgIcon::Error);
    }
}

bool TfrmResultsOrder::ScreenPagesShown() const
{
    // One page speaks for both, since the constructor shows or hides them together.
    return PageControl1->isTabVisible(PageControl1->indexOf(tsBeeldscherm1));
}

// Before a save: the match file name and, when the screen pages are there,
// the layout and the slide shown. Hidden pages keep the values as they came.
bool TfrmResultsOrder::StoreAllControls()
{
    StoreMatchFileName();
    if (!ScreenPagesShown())
        return true;
    for (QWidget* page : {tsBeeldscherm1, tsBeeldscherm2}) {
        // Stops at the first refusal. The message has been shown by then; what is left is to bring
        // the page with the field to the front.
        if (page == tsBeeldscherm1 ? StoreLayout() : StoreSlide())
            continue;
        // The refused value is shown on its page.
        fFilling = true;
        PageControl1->setCurrentWidget(page);
        fFilling = false;
        fLastPage = PageControl1->currentIndex();
        return false;
    }
    return true;
}

void TfrmResultsOrder::accept()
{
    // StoreCurrentPage goes first because it reloads the lists when the match file name was
    // changed; StoreAllControls then covers the screen page that is not in front. A refusal in
    // either keeps the window open.
    if (!StoreCurrentPage() || !StoreAllControls())
        return;
    // What OK leaves is what every later print, export and show uses and
    // what the next start reads: it is stored in the file it came from.
    const QString file = ResultsFileForOk(fWork);
    // With no place to store, OK still hands the settings to the caller; they are then in memory
    // and not in a file.
    if (!file.isEmpty()) {
        try {
            fWork.SaveToFile(file);
        } catch (const Exception& e) {
            MessageDlg(QStringLiteral("Fout !"),
                       QStringLiteral("De uitslagen instellingen kunnen niet worden opgeslagen in [%1] !")
                               .arg(QDir::toNativeSeparators(file)) +
                           kCrLf + e.Message(),
                       MsgIcon::Error);
            // Returning before QDialog::accept keeps the window open, so the user can try again or
            // cancel.
            return;
        }
        ShowFileName();
    }
    QDialog::accept();
}
