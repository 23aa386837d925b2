/*
 * Edits one shooter record in a window with two pages and stores the result. EditShooter() is the
 * way in: it gives the window a working copy, and after acceptance moves the controls into that
 * copy, then into the caller's record and the table. Until then the controls hold the state,
 * filled once at the first show and kept consistent by handlers that derive shot counts, end card,
 * advice and club data from each other. The match's input settings, held in fInput, decide which
 * fields can be edited.
 */
#include "admin/unitform_NawOptions.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "admin/unit_PrintStartkaart.h"
#include "admin/unitform_Verenigingen.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Options.h"
#include "core/model/unit_PrintOptions.h"
#include "core/model/unit_QXalgemeen.h"
#include "core/model/unit_Wedstrijd.h"
#include "core/model/unit_ZQStore.h"
#include "core/reader/unit_TargetReaderDefs.h"
#include "core/scoring/unit_Schutter.h"
#include "core/store/unit_Ver.h"
#include "gui/widgets/unit_QXDateEdit.h"
#include "platform/rtl/Graphics.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormStorage.h"
#include "platform/ui/KeyFilter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The start card prints the shooter of the totals facade: the new shooter is
// put there first when the caller passed a record of its own.
void PrintStartCard(const TNaw& naw) {
    // Schutter can be null, in which case no card is printed.
    if (!Schutter) return;
    if (&Schutter->Naw() != &naw) Schutter->Naw().Assign(naw);
    TPrintStartKaart card;
    card.Print();
}

// Both ends are included: Numbers(0, 9) gives ten entries. If from is larger than to, the list is
// empty.
QStringList Numbers(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i) list << QString::number(i);
    return list;
}

// Blank or non-numeric text gives the default, which lets each caller choose its own fallback,
// such as 0 for a lane or 10 for a shot count.
int ReadNumber(const QString& text, int defaultValue) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

// Selects the entry of that text, else the first entry.
void SelectText(QComboBox* combo, const QString& text) {
    // The match is exact. Against the list "10", "15" a value of "12" selects "10"; an empty list
    // gives index -1. Selecting this way does not emit activated, so no change handler runs.
    const int index = combo->findText(text);
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
}

void SetUpperCase(QLineEdit* edit) {
    // textEdited is emitted for typing but not for setText(), so the replacement below does not
    // call this handler again, and values set by code keep their case.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        if (t == t.toUpper()) return;
        // setText() puts the cursor at the end; without restoring it, typing in the middle of a
        // code would jump there after each lower-case letter.
        const int pos = edit->cursorPosition();
        edit->setText(t.toUpper());
        edit->setCursorPosition(pos);
    });
}

// Shows 0 as a blank field. ReadControls() reads a blank number field back as 0, so the value
// survives the round trip.
QString NumberOrEmpty(int value) { return value > 0 ? QString::number(value) : QString(); }

} // namespace

// ================================================================ construction

TfrmNawOptions::TfrmNawOptions(TNaw& work, int mode, QWidget* parent)
    : QDialog(parent), fWork(work), fMode(mode), fMatch(*TWedstrijd::Current()) {
    // The initialiser list has already dereferenced the current match, so one must exist before
    // this window is constructed; EditShooter() checks that.
    setObjectName(QStringLiteral("frmNawOptions"));
    setWindowTitle(QStringLiteral("Bewerk schutter gegevens"));
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    // ------------------------------------------------------------ page 1
    tsShooterNaw = new QWidget;
    tsShooterNaw->setObjectName(QStringLiteral("tsShooterNaw"));
    PageControl1->addTab(tsShooterNaw, QStringLiteral("Persoonlijke gegevens "));
    auto* naw = new QGridLayout(tsShooterNaw);
    ELicentie = AddEdit(naw, "ELicentie", QStringLiteral("Licentie "), 8);
    SetUpperCase(ELicentie);
    InstallCodeKeyFilter(ELicentie);
    {
        const int row = naw->rowCount();
        CBDiscipline = new QComboBox(tsShooterNaw);
        CBDiscipline->setObjectName(QStringLiteral("CBDiscipline"));
        CBDiscipline->setMinimumWidth(220);
        naw->addWidget(CaptionFor(CBDiscipline, QStringLiteral("Discipline ")), row, 0);
        naw->addWidget(CBDiscipline, row, 1, Qt::AlignLeft);
    }
    ENaam = AddEdit(naw, "ENaam", QStringLiteral("Voornaam "), 30);
    EAchterNaam = AddEdit(naw, "EAchterNaam", QStringLiteral("Achternaam "), 30);
    EAdres = AddEdit(naw, "EAdres", QStringLiteral("Adres "), 30);
    EPostCode = AddEdit(naw, "EPostCode", QStringLiteral("Postcode "), 10);
    SetUpperCase(EPostCode);
    EPlaats = AddEdit(naw, "EPlaats", QStringLiteral("Woonplaats "), 30);
    ETelNr = AddEdit(naw, "ETelNr", QStringLiteral("Telefoonnr. "), 14);
    EBankRekNr = AddEdit(naw, "EBankRekNr", QStringLiteral("Banknr. "), 15);
    SetUpperCase(EBankRekNr);
    {
        const int row = naw->rowCount();
        cbGeslacht = new QComboBox(tsShooterNaw);
        cbGeslacht->setObjectName(QStringLiteral("cbGeslacht"));
        // The order must follow the numeric values of TGeslacht: FillControls() uses the value as
        // index and ReadControls() casts the index back.
        cbGeslacht->addItems({QStringLiteral("Onbekend"), QStringLiteral("Man"), QStringLiteral("Vrouw")});
        naw->addWidget(CaptionFor(cbGeslacht, QStringLiteral("Geslacht ")), row, 0);
        naw->addWidget(cbGeslacht, row, 1, Qt::AlignLeft);
        deGebDatum = new TQXDateEdit(tsShooterNaw);
        deGebDatum->setObjectName(QStringLiteral("deGebDatum"));
        deGebDatum->setMinimumWidth(120);
        naw->addWidget(CaptionFor(deGebDatum, QStringLiteral("Geb. datum ")), row + 1, 0);
        auto* dateRow = new QHBoxLayout;
        dateRow->addWidget(deGebDatum);
        STDate = new QLabel(tsShooterNaw);
        STDate->setObjectName(QStringLiteral("STDate"));
        dateRow->addWidget(STDate, 1);
        naw->addLayout(dateRow, row + 1, 1);
    }
    {
        const int row = naw->rowCount();
        EVerCode = new QLineEdit(tsShooterNaw);
        EVerCode->setObjectName(QStringLiteral("EVerCode"));
        EVerCode->setMaxLength(8);
        EVerCode->setMaximumWidth(100);
        InstallCodeKeyFilter(EVerCode);
        btnVerCode = new QPushButton(QStringLiteral("..."), tsShooterNaw);
        btnVerCode->setObjectName(QStringLiteral("btnVerCode"));
        btnVerCode->setMaximumWidth(30);
        // Pressing the button leaves the focus in the code field, and Tab passes it by.
        btnVerCode->setFocusPolicy(Qt::NoFocus);
        auto* codeRow = new QHBoxLayout;
        codeRow->addWidget(EVerCode);
        codeRow->addWidget(btnVerCode);
        codeRow->addStretch();
        naw->addWidget(CaptionFor(EVerCode, QStringLiteral("VerCode ")), row, 0);
        naw->addLayout(codeRow, row, 1);
        STVerNaam = new QLabel(tsShooterNaw);
        STVerNaam->setObjectName(QStringLiteral("STVerNaam"));
        STVerNaam->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        STVerNaam->setMinimumWidth(300);
        STVerNaam->setMinimumHeight(EVerCode->sizeHint().height());
        naw->addWidget(CaptionFor(STVerNaam, QStringLiteral("Vereniging ")), row + 1, 0);
        naw->addWidget(STVerNaam, row + 1, 1);
        connect(btnVerCode, &QPushButton::clicked, this, &TfrmNawOptions::ChooseClubClick);
    }
    ERegio = AddEdit(naw, "ERegio", QStringLiteral("Regio "), 2);
    EDistrict = AddEdit(naw, "EDistrict", QStringLiteral("District "), 2);
    for (QLineEdit* e : {ERegio, EDistrict}) {
        InstallDigitKeyFilter(e);
        SetUpperCase(e);
    }
    EOpmerking = AddEdit(naw, "EOpmerking", QStringLiteral("Opmerking "), 40);
    EEmail = AddEdit(naw, "EEmail", QStringLiteral("E-Mail "), 50);
    EINetSite = AddEdit(naw, "EINetSite", QStringLiteral("Internet adres "), 100);
    stInvDatumNaw = new QLabel(tsShooterNaw);
    stInvDatumNaw->setObjectName(QStringLiteral("stInvDatumNaw"));
    naw->addWidget(stInvDatumNaw, naw->rowCount(), 1);

    // ------------------------------------------------------------ page 2
    tsShooterDiscipline = new QWidget;
    tsShooterDiscipline->setObjectName(QStringLiteral("tsShooterDiscipline"));
    PageControl1->addTab(tsShooterDiscipline, QStringLiteral("Klasse gegevens"));
    auto* page2 = new QVBoxLayout(tsShooterDiscipline);
    lblShooterName = new QLabel(tsShooterDiscipline);
    lblShooterName->setObjectName(QStringLiteral("lblShooterName"));
    QFont bold = lblShooterName->font();
    bold.setBold(true);
    lblShooterName->setFont(bold);
    page2->addWidget(lblShooterName);
    auto* cls = new QGridLayout;
    // The grid is attached to the page before it is filled, because AddCombo() takes the parent
    // for its widgets from the grid, and a loose layout has none. The same holds for the numbers
    // grid further down.
    page2->addLayout(cls);
    auto* klasse = new QLabel(QStringLiteral("KLASSE"), tsShooterDiscipline);
    auto* schoten = new QLabel(QStringLiteral("SCHOTEN"), tsShooterDiscipline);
    klasse->setFont(bold);
    schoten->setFont(bold);
    cls->addWidget(klasse, 0, 1);
    cls->addWidget(schoten, 0, 3);
    QStringList shotCounts;
    FillShotCountList(shotCounts);
    CBKlPers = AddCombo(cls, 1, 0, "CBKlPers", QStringLiteral("Persoonlijk "), {});
    CBSchotPers = AddCombo(cls, 1, 2, "CBSchotPers", QStringLiteral("Persoonlijk "), shotCounts);
    CBKlKorps = AddCombo(cls, 2, 0, "CBKlKorps", QStringLiteral("Korps "), {});
    CBSchotKorps = AddCombo(cls, 2, 2, "CBSchotKorps", QStringLiteral("Korps "), shotCounts);
    CBKlVB = AddCombo(cls, 3, 0, "CBKlVB", QStringLiteral("Vaste banen "), {});
    CBSchotVB = AddCombo(cls, 3, 2, "CBSchotVB", QStringLiteral("Vaste baan "), {"10", "15"});
    CBKorpsNr = AddCombo(cls, 4, 0, "CBKorpsNr", QStringLiteral("Korpsnr. "), Numbers(1, 30));
    // The combo has a line edit only once it is editable; before this call lineEdit() returns null
    // and the key filter would have nothing to attach to.
    CBKorpsNr->setEditable(true);
    InstallDigitKeyFilter(CBKorpsNr->lineEdit());
    CBVBPers = AddCombo(cls, 4, 2, "CBVBPers", QStringLiteral("vaste banen "), Numbers(0, 9));
    CBVBPers->setToolTip(QStringLiteral("LET OP !! geld alleen voor de persoonlijke serie"));
    CBVBExtra = AddCombo(cls, 5, 2, "CBVBExtra", QStringLiteral("extra vaste banen "), Numbers(0, 14));
    // Shown only: the editor does not store it. The extra cards, and with
    // them this number, are made on the fixed-lane card.
    const QString extraHint = QStringLiteral("Extra kaarten maakt u op de vaste-baan kaart (F6).");
    CBVBExtra->setToolTip(QStringLiteral("aantal extra banen dat in totaal wordt geschoten.\n") + extraHint);
    SetEnabledWithCaption(CBVBExtra, false);
    lblVBExtraHint = new QLabel(extraHint, tsShooterDiscipline);
    lblVBExtraHint->setObjectName(QStringLiteral("lblVBExtraHint"));
    cls->addWidget(lblVBExtraHint, 6, 2, 1, 2);
    auto* numbers = new QGridLayout;
    numbers->setColumnStretch(2, 1);
    page2->addLayout(numbers);
    EBaanNr = AddEdit(numbers, "EBaanNr", QStringLiteral("Baannummer "), 3);
    ESerieNr = AddEdit(numbers, "ESerieNr", QStringLiteral("Serienummer "), 3);
    ERugNr = AddEdit(numbers, "ERugNr", QStringLiteral("Rugnummer "), 6);
    EStartKaart = AddEdit(numbers, "EStartKaart", QStringLiteral("Startkaart "), 9);
    for (QLineEdit* e : {EBaanNr, ESerieNr, ERugNr, EStartKaart}) {
        InstallDigitKeyFilter(e);
        e->setMaximumWidth(100);
    }
    {
        const int row = numbers->rowCount();
        STEindKaart = new QLabel(tsShooterDiscipline);
        STEindKaart->setObjectName(QStringLiteral("STEindKaart"));
        STEindKaart->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        STEindKaart->setMinimumWidth(100);
        STEindKaart->setMinimumHeight(EStartKaart->sizeHint().height());
        numbers->addWidget(CaptionFor(STEindKaart, QStringLiteral("Eindkaart ")), row, 0);
        numbers->addWidget(STEindKaart, row, 1, Qt::AlignLeft);
    }
    auto* checks = new QHBoxLayout;
    CBPersoonlijk = AddCheck("CBPersoonlijk", QStringLiteral("Persoonlijk"));
    CBPrestatie = AddCheck("CBPrestatie", QStringLiteral("Prestatie prijs"));
    CBRecMed = AddCheck("CBRecMed", QStringLiteral("Record medaille"));
    CBKvX = AddCheck("CBKvX", QStringLiteral("Kampioenschap"));
    cbIntervalPrijs = AddCheck("cbIntervalPrijs", QStringLiteral("Interval prijs"));
    for (QCheckBox* c : {CBPersoonlijk, CBPrestatie, CBRecMed, CBKvX, cbIntervalPrijs}) checks->addWidget(c);
    page2->addLayout(checks);
    auto* packages = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        SBPakket[i] = new QPushButton(QStringLiteral("pakket"), tsShooterDiscipline);
        SBPakket[i]->setObjectName(QStringLiteral("SBPakket%1").arg(i + 1));
        SBPakket[i]->setToolTip(QStringLiteral("keuze pakket %1").arg(i + 1));
        SBPakket[i]->setFocusPolicy(Qt::NoFocus);
        // i is captured by value, so each button keeps its own number. Packages count from 1:
        // SBPakket[0] passes 1.
        connect(SBPakket[i], &QPushButton::clicked, this, [this, i] { PakketClick(i + 1); });
        packages->addWidget(SBPakket[i]);
    }
    packages->addStretch();
    page2->addLayout(packages);
    stInvDatum = new QLabel(tsShooterDiscipline);
    stInvDatum->setObjectName(QStringLiteral("stInvDatum"));
    page2->addWidget(stInvDatum);
    page2->addStretch();

    // ------------------------------------------------------------ buttons
    QPushButton* save = AddDialogButtons(this, layout, "But_Opslaan", QStringLiteral("Opslaan"), "But_Annuleren");
    connect(save, &QPushButton::clicked, this, &TfrmNawOptions::But_OpslaanClick);

    // ------------------------------------------------------------ handlers
    connect(CBDiscipline, &QComboBox::activated, this, [this] { DisciplineChanged(); });
    connect(CBKlPers, &QComboBox::activated, this, [this] { KlPersChanged(); });
    connect(CBKlKorps, &QComboBox::activated, this, [this] { KlKorpsChanged(); });
    for (QComboBox* c : {CBSchotPers, CBSchotKorps, CBKlVB})
        connect(c, &QComboBox::activated, this, [this] { CalcEindKaart(); });
    // Page 2 has no name fields of its own, so its heading is refreshed from page 1 as typed so
    // far.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { UpdateShooterName(); });
    // findChildren() returns only widgets that exist now, so this has to follow the building of
    // both pages. It also reaches the line edit inside an editable combo, which eventFilter()
    // allows for.
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            w->installEventFilter(this);
    EVerCode->installEventFilter(this);

    FormStorage = AttachNewFormStorage(this);
    // Read once per window; ApplyInputOptions() and the later rule checks all work from this
    // result.
    fInput = InputFieldsOf(fMatch.Invoer());
}

TfrmNawOptions::~TfrmNawOptions() = default;

// Creates the caption and records it under its field, so that SetEnabledWithCaption() and
// Highlight() can find it. The field needs its parent and object name beforehand, since the label
// takes both from it.
QLabel* TfrmNawOptions::CaptionFor(QWidget* field, const QString& text) {
    QLabel* label = SunkenCaption(text, field->parentWidget());
    label->setObjectName(QStringLiteral("lbl") + field->objectName());
    // Without a filled background, the colour Highlight() puts in the palette would not be
    // visible.
    label->setAutoFillBackground(true);
    // A temporary line edit supplies the height, so captions are at least as tall as the edits
    // beside them.
    label->setMinimumHeight(QLineEdit().sizeHint().height());
    fCaptions.insert(field, label);
    return label;
}

// Appends a row with caption and edit at the bottom of the grid, so the order of the calls is the
// order on screen. The grid must already belong to a widget.
QLineEdit* TfrmNawOptions::AddEdit(QGridLayout* grid, const char* name, const QString& caption, int maxLength) {
    auto* edit = new QLineEdit(grid->parentWidget());
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    // Length 30 or more gives a wide field of 300 pixels; a 14-character telephone number gets
    // 100.
    edit->setMinimumWidth(maxLength >= 30 ? 300 : 100);
    // Read before anything is added, because adding the caption raises the count and would put the
    // edit one row lower.
    const int row = grid->rowCount();
    grid->addWidget(CaptionFor(edit, caption), row, 0);
    grid->addWidget(edit, row, 1, Qt::AlignLeft);
    return edit;
}

// Unlike AddEdit(), the place is given by the caller, and the combo lands one column right of its
// caption: column 2 puts the combo in column 3, under the "SCHOTEN" heading.
QComboBox* TfrmNawOptions::AddCombo(QGridLayout* grid, int row, int col, const char* name, const QString& caption,
                                    const QStringList& items) {
    auto* combo = new QComboBox(grid->parentWidget());
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    combo->setMinimumWidth(90);
    grid->addWidget(CaptionFor(combo, caption), row, col);
    grid->addWidget(combo, row, col + 1);
    return combo;
}

QCheckBox* TfrmNawOptions::AddCheck(const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, tsShooterDiscipline);
    box->setObjectName(QString::fromLatin1(name));
    // A checkbox is its own caption, so it needs the filled background for Highlight() itself.
    box->setAutoFillBackground(true);
    return box;
}

// ================================================================ filling

QString TfrmNawOptions::DisciplineCode() const { return fMatch.Klassen().NaamToCode(CBDiscipline->currentText()); }

// Looks the class up within the discipline now selected and returns its corps or personal shot
// count. An unknown discipline or class gives 0.
int TfrmNawOptions::ClassShots(const QString& code, bool korps) const {
    const TKlassenList* d = fMatch.Klassen().DisciplineByCode(DisciplineCode());
    const TKlassenItem* k = d ? d->KlasseByCode(code) : nullptr;
    if (!k) return 0;
    return korps ? k->SchotenKorps() : k->SchotenPers();
}

// Refills the three class lists with the codes of the selected discipline. With keep set, a class
// is reselected by its text: "A" stays chosen if the new discipline also has "A", otherwise the
// first entry is taken. All three lists get the same codes in the same order, which
// KlPersChanged() relies on.
void TfrmNawOptions::FillClassLists(bool keep) {
    const QStringList codes = fMatch.Klassen().GetKlasseCodes(DisciplineCode());
    for (QComboBox* c : {CBKlPers, CBKlKorps, CBKlVB}) {
        // Has to be read before clear(), which empties the current text.
        const QString kept = c->currentText();
        c->clear();
        c->addItems(codes);
        SelectText(c, keep ? kept : QString());
    }
}

// Copies the working record into the controls. A value that its list does not contain falls back
// to the first entry through SelectText().
void TfrmNawOptions::FillControls() {
    CBDiscipline->clear();
    CBDiscipline->addItems(fMatch.Klassen().GetDisciplineNamen());
    SelectText(CBDiscipline, fMatch.Klassen().CodeToNaam(fWork.Discipline()));
    // The discipline must be selected first, because the class codes are looked up from the
    // combo's text; only after this can the record's classes be found in the lists.
    FillClassLists(false);
    SelectText(CBKlPers, fWork.KlPers());
    SelectText(CBKlKorps, fWork.KlKorps());
    SelectText(CBKlVB, fWork.KlVB());
    SelectText(CBSchotPers, QString::number(fWork.SchotPers()));
    SelectText(CBSchotKorps, QString::number(fWork.SchotKorps()));
    SelectText(CBSchotVB, QString::number(fWork.SchotVB()));
    SelectText(CBVBPers, QString::number(fWork.VBPers()));
    SelectText(CBVBExtra, QString::number(fWork.VBExtra()));
    SelectText(CBKorpsNr, QString::number(fWork.KorpsNr()));

    ELicentie->setText(fWork.Licentie());
    ENaam->setText(fWork.Naam());
    EAchterNaam->setText(fWork.AchterNaam());
    EAdres->setText(fWork.Adres());
    EPostCode->setText(fWork.PostCode());
    EPlaats->setText(fWork.Plaats());
    ETelNr->setText(fWork.TelNr());
    EBankRekNr->setText(fWork.BankRekNr());
    cbGeslacht->setCurrentIndex(int(fWork.Geslacht()));
    deGebDatum->SetDate(fWork.GebDatum());
    EVerCode->setText(fWork.VerCode().trimmed());
    STVerNaam->setText(fWork.VerNaam());
    ERegio->setText(fWork.Regio());
    EDistrict->setText(fWork.District());
    EOpmerking->setText(fWork.Opm());
    EEmail->setText(fWork.EMail());
    EINetSite->setText(fWork.INetSite());
    stInvDatumNaw->setText(fWork.InvDatumNaw() != 0 ? rtl::DateTimeToStr(fWork.InvDatumNaw()) : QString());

    EBaanNr->setText(NumberOrEmpty(fWork.BaanNr()));
    ESerieNr->setText(NumberOrEmpty(fWork.SerieNr()));
    ERugNr->setText(NumberOrEmpty(fWork.RugNr()));
    // Unlike the numbers above, a start card of 0 is shown as "0", the same text CalcEindKaart()
    // puts into a blank field.
    EStartKaart->setText(QString::number(fWork.StartKaart()));
    STEindKaart->setText(QString::number(fWork.EindKaart()));
    CBPersoonlijk->setChecked(fWork.Persoonlijk());
    CBPrestatie->setChecked(fWork.PrestPrijs());
    CBRecMed->setChecked(fWork.RecMed());
    CBKvX->setChecked(fWork.KvX());
    cbIntervalPrijs->setChecked(fWork.IntervalPrijs());
    stInvDatum->setText(fWork.InvDatum() != 0 ? rtl::DateTimeToStr(fWork.InvDatum()) : QString());
}

// value() returns null for a field without a recorded caption, and then only the field changes.
void TfrmNawOptions::SetEnabledWithCaption(QWidget* field, bool enabled) {
    field->setEnabled(enabled);
    if (QLabel* caption = fCaptions.value(field)) caption->setEnabled(enabled);
}

// A box can be changed by the user only under the Settable rule; ParticipationValue() turns the
// rule and the present state into the state to show. This runs at the first show and again before
// reading, because PakketClick() sets the boxes without looking at the rules.
void TfrmNawOptions::ApplyParticipationRules() {
    const std::pair<QCheckBox*, TParticipation> boxes[] = {{CBPersoonlijk, fInput.Persoonlijk},
                                                           {CBKvX, fInput.KvX},
                                                           {cbIntervalPrijs, fInput.IntervalPrijs},
                                                           {CBRecMed, fInput.RecMed},
                                                           {CBPrestatie, fInput.Prestatie}};
    for (const auto& [box, rule] : boxes) {
        box->setEnabled(rule == TParticipation::Settable);
        box->setChecked(ParticipationValue(rule, box->isChecked()));
    }
}

// When fixed lanes are switched off, their three fields go back to the first entry and are
// disabled. It is repeated after handlers that may have filled them: KlPersChanged() can copy a
// class into CBKlVB, and PakketClick() can set CBVBPers.
void TfrmNawOptions::ApplyVBUit() {
    if (!fInput.VBUit) return;
    for (QComboBox* c : {CBKlVB, CBSchotVB, CBVBPers}) {
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        SetEnabledWithCaption(c, false);
    }
}

void TfrmNawOptions::ApplyInputOptions() {
    SetEnabledWithCaption(ETelNr, fInput.Telefoon);
    SetEnabledWithCaption(EBankRekNr, fInput.BankRekNr);
    SetEnabledWithCaption(cbGeslacht, fInput.Geslacht);
    SetEnabledWithCaption(deGebDatum, fInput.GebDatum);
    SetEnabledWithCaption(ERegio, fInput.Regio);
    SetEnabledWithCaption(EDistrict, fInput.District);
    SetEnabledWithCaption(CBKlVB, fInput.KlasseVB);
    SetEnabledWithCaption(CBSchotPers, fInput.SchotPers);
    SetEnabledWithCaption(CBSchotKorps, fInput.SchotKorps);
    SetEnabledWithCaption(CBSchotVB, fInput.SchotVB);
    SetEnabledWithCaption(EBaanNr, fInput.BaanNr);
    SetEnabledWithCaption(ESerieNr, fInput.SerieNr);
    SetEnabledWithCaption(ERugNr, fInput.RugNr);
    SetEnabledWithCaption(EStartKaart, fInput.StartKaart);
    // The setting is a count: 2 enables the first two buttons and disables the other two.
    for (int i = 0; i < 4; ++i) SBPakket[i]->setEnabled(i < fInput.Pakketten);
    ApplyParticipationRules();
    // A shot count the user cannot edit comes from the match instead of the record. The list holds
    // 10 and 15, so another number would select 10.
    if (!fInput.SchotVB) SelectText(CBSchotVB, QString::number(fMatch.VB().VBSchoten()));
    // Goes last because it overrules the enabling of CBKlVB and CBSchotVB done above.
    ApplyVBUit();
}

void TfrmNawOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can receive more than one show event; filling it again would overwrite what the
    // user has typed. Until the first show the controls hold none of the record's values.
    if (fShown) return;
    fShown = true;
    PageControl1->setCurrentWidget(tsShooterNaw);
    FillControls();
    ApplyInputOptions();
    CalcEindKaart();
    // Mode 1 is a new shooter, whose record starts cleared. The discipline stored after the
    // previous new shooter is proposed, provided the match still has one of that name.
    if (fMode == 1) {
        const QString last = FormStorage->StoredValue(QStringLiteral("LastDisiciplineName"), QString()).toString();
        if (!last.isEmpty() && CBDiscipline->findText(last) >= 0) {
            CBDiscipline->setCurrentIndex(CBDiscipline->findText(last));
            // Setting the index does not trigger the handler, so the class lists are refilled by
            // hand.
            DisciplineChanged();
        }
    }
    // Comes after the discipline has settled, since the advice is looked up within it. A birth
    // date of 0 means none is known.
    if (fWork.GebDatum() != 0) CalcAdvice();
    ELicentie->setFocus();
}

// ================================================================ handlers

void TfrmNawOptions::DisciplineChanged() {
    FillClassLists(true);
    // The end card depends on the class item, which is now looked up in another discipline.
    CalcEindKaart();
}

void TfrmNawOptions::KlPersChanged() {
    // A newly chosen class brings its own personal shot count, replacing the one selected before.
    // A class without a usable count gives 0 and so selects the first entry unless 0 is listed.
    SelectText(CBSchotPers, QString::number(ClassShots(CBKlPers->currentText(), false)));
    // The fixed-lane class follows the personal class if the user cannot edit it or has left it at
    // the first entry; another choice is respected. Copying the index works because both lists
    // hold the same codes.
    if (!fInput.KlasseVB || CBKlVB->currentIndex() == 0) CBKlVB->setCurrentIndex(CBKlPers->currentIndex());
    // Undoes the copy above when fixed lanes are switched off.
    ApplyVBUit();
    CalcEindKaart();
}

void TfrmNawOptions::KlKorpsChanged() {
    SelectText(CBSchotKorps, QString::number(ClassShots(CBKlKorps->currentText(), true)));
    // A blank or zero corps number becomes 1 once a corps class is chosen; a number already filled
    // in is kept.
    if (ReadNumber(CBKorpsNr->currentText(), 0) == 0) SelectText(CBKorpsNr, QStringLiteral("1"));
    CalcEindKaart();
}

// Derives the end card from the start card, both shot counts and the personal class. The class
// pointer handed over is null if the discipline or class is unknown. When the computation fails, a
// message appears and the label keeps its previous number.
void TfrmNawOptions::CalcEindKaart() {
    // A blank start card counts as 0, so clearing the field does not end in the error message
    // below.
    if (EStartKaart->text().trimmed().isEmpty()) EStartKaart->setText(QStringLiteral("0"));
    const TKlassenList* d = fMatch.Klassen().DisciplineByCode(DisciplineCode());
    const TKlassenItem* k = d ? d->KlasseByCode(CBKlPers->currentText()) : nullptr;
    int eind = 0;
    if (ComputeEindKaart(EStartKaart->text(), CBSchotPers->currentText(), CBSchotKorps->currentText(), k, eind))
        STEindKaart->setText(QString::number(eind));
    else
        MessageDlg(QStringLiteral("Error"), QStringLiteral(" Fout tijdens berekenen EindKaart !! "), MsgIcon::Error);
}

void TfrmNawOptions::CalcAdvice() {
    // Cleared before the checks, so that advice for an earlier date or discipline does not remain
    // when one of them returns.
    STDate->clear();
    STDate->setToolTip(QString());
    if (deGebDatum->IsEmptyDate()) return;
    const TKlassenList* d = fMatch.Klassen().DisciplineByCode(DisciplineCode());
    if (!d) return;
    const QString advice = ClassAdvice(*d, deGebDatum->Date(), rtl::Date());
    if (advice.isEmpty()) return;
    STDate->setText(QStringLiteral("Advies : ") + advice);
    STDate->setToolTip(STDate->text());
}

// Fills in the choices of package 1 to 4. Only controls change here; the record gets them in
// ReadControls(), after the participation and fixed-lane rules have been applied once more.
void TfrmNawOptions::PakketClick(int number) {
    const QString nb = QStringLiteral("NB");
    // A class "NB" counts as 0 shots whatever the class list says, and so does a class that cannot
    // be found.
    const int pers = CBKlPers->currentText() != nb ? ClassShots(CBKlPers->currentText(), false) : 0;
    const int korps = CBKlKorps->currentText() != nb ? ClassShots(CBKlKorps->currentText(), true) : 0;
    const TPakketFill fill = FillPakket(fMatch.Pakket().Pakket(number), fMatch.VB().VBSchoten(), pers, korps);
    CBPersoonlijk->setChecked(fill.Persoonlijk);
    CBRecMed->setChecked(fill.RecMed);
    CBPrestatie->setChecked(fill.PrestPrijs);
    CBKvX->setChecked(fill.KvX);
    cbIntervalPrijs->setChecked(fill.IntervalPrijs);
    SelectText(CBVBPers, QString::number(fill.VBPers));
    SelectText(CBVBExtra, QString::number(fill.VBExtra));
}

// Looks up the club once the user has left the code field. Name, district and region are replaced
// together, so they belong to the same club.
void TfrmNawOptions::VerCodeExit() {
    const QString code = TVer::StoredCode(EVerCode->text());
    // An unchanged code with a club name on screen needs no lookup, and a district or region typed
    // by hand is kept. A blank name forces the lookup even for the same code.
    if (code == fVerCodeOnEnter && !STVerNaam->text().isEmpty()) return;
    QString naamPlaats, district, regio;
    TVer club;
    // An unknown code keeps its typed text, but name, district and region become blank, so nothing
    // of the previous club stays behind.
    if (club.Lookup(EVerCode->text(), naamPlaats, district, regio))
        EVerCode->setText(club.VerCode().trimmed());   // the club's own form of the code ("0123" is "123")
    else
        naamPlaats = district = regio = QString();
    STVerNaam->setText(naamPlaats);
    EDistrict->setText(district);
    ERegio->setText(regio);
    // Remembered so that a second call for the same code stops at the check above as long as a
    // name is shown.
    fVerCodeOnEnter = code;
    // Moves on past the fields the lookup has just filled.
    EEmail->setFocus();
}

void TfrmNawOptions::ChooseClubClick() {
    QString code = EVerCode->text();
    // The chooser receives the present code and puts the chosen one in the same variable.
    // Cancelling leaves the fields as they were.
    if (!ChooseClub(code, this)) return;
    EVerCode->setText(code);
    // Clearing the remembered code and the name gets past the shortcut in VerCodeExit(), so the
    // club's data is fetched even if the same club was chosen again.
    fVerCodeOnEnter.clear();
    STVerNaam->clear();
    VerCodeExit();
}

void TfrmNawOptions::UpdateShooterName() {
    lblShooterName->setText(EAchterNaam->text().trimmed() + QStringLiteral(", ") + ENaam->text().trimmed());
}

// Marks the caption of the focused field in the match's colours. Every caption and checkbox is
// repainted on each call, so the previously marked one returns to the application's colours
// without being remembered.
void TfrmNawOptions::Highlight(QWidget* field) {
    const QColor text = ColorToQColor(fMatch.Invoer().TekstKleur());
    const QColor back = ColorToQColor(fMatch.Invoer().AchtergrondKleur());
    auto paint = [&](QWidget* w, bool selected) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, selected ? text : QApplication::palette().color(QPalette::WindowText));
        p.setColor(QPalette::Window, selected ? back : QApplication::palette().color(QPalette::Button));
        w->setPalette(p);
    };
    for (auto it = fCaptions.begin(); it != fCaptions.end(); ++it) paint(it.value(), it.key() == field);
    for (QCheckBox* c : {CBPersoonlijk, CBPrestatie, CBRecMed, CBKvX, cbIntervalPrijs}) paint(c, c == field);
}

// Handles focus for the fields in one place: entering marks the caption, leaving checks or
// completes the value. A popup, such as a combo's list, does not count as leaving. Only the
// double-click on the club code is consumed; other events go on to their widget.
bool TfrmNawOptions::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::FocusIn && widget) {
        QWidget* field = widget;
        // In an editable combo the inner line edit has the focus, but the caption is recorded
        // under the combo, so the search steps up to the parent.
        if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget())) field = combo;
        Highlight(field);
        // Kept in stored form, because VerCodeExit() compares it with the stored form of the text
        // on leaving.
        if (field == EVerCode) fVerCodeOnEnter = TVer::StoredCode(EVerCode->text());
        // Queued, so that the selection is made after the edit has dealt with the focus event and
        // is not undone by it.
        if (field == ELicentie) QMetaObject::invokeMethod(ELicentie, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut && widget && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (widget == EStartKaart) {
            CalcEindKaart();
        } else if (widget == deGebDatum) {
            // A wrong date brings the user back to the field after the warning; a correct one
            // refreshes the class advice. A blank date is accepted without advice.
            if (!deGebDatum->ValidateDate()) {
                MessageDlg(QStringLiteral("Waarschuwing"),
                           QStringLiteral("'") + deGebDatum->DateText() + QStringLiteral("' is een onjuiste datum.\r\n\r\n") +
                               QStringLiteral("Voer een juiste datum in !"),
                           MsgIcon::Warning);
                // Queued because the focus is still moving to the next field at this point.
                QMetaObject::invokeMethod(deGebDatum, [this] { deGebDatum->setFocus(); }, Qt::QueuedConnection);
            } else if (!deGebDatum->IsEmptyDate()) {
                CalcAdvice();
            }
        } else if (widget == EVerCode) {
            // The lookup moves the focus to EEmail, which has to wait until the present focus
            // change is complete.
            QMetaObject::invokeMethod(this, [this] { VerCodeExit(); }, Qt::QueuedConnection);
        } else if (fMatch.Invoer().AutoFirstUpCase()) {
            // Capitals are adjusted only when the match asks for it. The flags differ per field,
            // so surname and address must not be merged into this first branch. Both widgets
            // tested here are line edits, which makes the cast valid.
            if (widget == ENaam || widget == EPlaats)
                static_cast<QLineEdit*>(widget)->setText(UpCaseParts(static_cast<QLineEdit*>(widget)->text(), false, false));
            else if (widget == EAchterNaam)
                EAchterNaam->setText(UpCaseParts(EAchterNaam->text(), false, true));
            else if (widget == EAdres)
                EAdres->setText(UpCaseParts(EAdres->text(), true, false));
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && widget == EVerCode) {
        // The chooser is modal, so it is opened after the mouse event has been handled. Returning
        // true keeps the edit from selecting a word on the double-click.
        QMetaObject::invokeMethod(this, [this] { ChooseClubClick(); }, Qt::QueuedConnection);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ================================================================ saving

void TfrmNawOptions::ReadControls() {
    // Copies the controls into the working record. It is called after the window has been
    // accepted, while the window object still exists; disabled fields are read too, so their
    // values have to be right as well.
    const TKvXOptions& kvx = fMatch.KvX();
    fWork.SetLicentie(ELicentie->text().trimmed());
    fWork.SetDiscipline(DisciplineCode());
    fWork.SetNaam(ENaam->text());
    fWork.SetAchterNaam(EAchterNaam->text());
    fWork.SetAdres(EAdres->text());
    fWork.SetPostCode(EPostCode->text());
    fWork.SetPlaats(EPlaats->text());
    fWork.SetTelNr(ETelNr->text());
    fWork.SetBankRekNr(EBankRekNr->text());
    // With nothing selected the index is -1, which is no valid value; qMax turns it into 0, the
    // first entry.
    fWork.SetGeslacht(TGeslacht(qMax(0, cbGeslacht->currentIndex())));
    fWork.SetGebDatum(deGebDatum->Date());
    fWork.SetVerCode(EVerCode->text());
    fWork.SetVerNaam(STVerNaam->text());
    fWork.SetRegio(ERegio->text());
    fWork.SetDistrict(EDistrict->text());
    fWork.SetOpm(EOpmerking->text());
    fWork.SetEMail(EEmail->text());
    fWork.SetINetSite(EINetSite->text());

    // A package button may have set boxes or fixed lanes that the match does not allow, so both
    // rules are applied before the values are read.
    ApplyParticipationRules();
    ApplyVBUit();
    fWork.SetKlPers(CBKlPers->currentText());
    // An unreadable shot count becomes 10, while lane numbers and cards fall back to 0 and the
    // corps number to 1.
    fWork.SetSchotPers(ReadNumber(CBSchotPers->currentText(), 10));
    fWork.SetVBPers(ReadNumber(CBVBPers->currentText(), 0));
    fWork.SetKlKorps(CBKlKorps->currentText());
    fWork.SetSchotKorps(ReadNumber(CBSchotKorps->currentText(), 10));
    fWork.SetKorpsNr(ReadNumber(CBKorpsNr->currentText(), 1));
    fWork.SetKlVB(CBKlVB->currentText());
    fWork.SetSchotVB(ReadNumber(CBSchotVB->currentText(), 10));
    // With a single championship class everyone gets the fixed code "KvX"; otherwise this class
    // equals the personal class.
    fWork.SetKlKvX(kvx.EenKlasse() ? QStringLiteral("KvX") : CBKlPers->currentText());
    fWork.SetBaanNr(ReadNumber(EBaanNr->text(), 0));
    fWork.SetSerieNr(ReadNumber(ESerieNr->text(), 0));
    fWork.SetRugNr(ReadNumber(ERugNr->text(), 0));
    fWork.SetStartKaart(ReadNumber(EStartKaart->text(), 0));
    // Taken from the label as CalcEindKaart() last set it, not computed again here.
    fWork.SetEindKaart(ReadNumber(STEindKaart->text(), 0));
    fWork.SetPersoonlijk(CBPersoonlijk->isChecked());
    fWork.SetPrestPrijs(CBPrestatie->isChecked());
    fWork.SetRecMed(CBRecMed->isChecked());
    fWork.SetKvX(CBKvX->isChecked());
    fWork.SetIntervalPrijs(cbIntervalPrijs->isChecked());
}

void TfrmNawOptions::But_OpslaanClick() {
    // The check works on what the controls show, because the working record is not updated until
    // the window has been accepted.
    TShooterSaveInput in;
    in.Mode = fMode;
    // Dynamic properties set by EditShooter() before the window runs. They carry the key the
    // record had at opening, for comparison with the key now entered.
    in.LicentieAtOpening = property("LicentieAtOpening").toString();
    in.DisciplineAtOpening = property("DisciplineAtOpening").toString();
    in.Licentie = ELicentie->text();
    in.Discipline = DisciplineCode();
    in.KlPers = CBKlPers->currentText();
    in.KlKorps = CBKlKorps->currentText();
    in.KlVB = CBKlVB->currentText();
    in.SerieText = ESerieNr->text();
    in.BaanText = EBaanNr->text();
    TShooterLookups lookups;
    // The lookups use temporary TNaw objects, so searching the table leaves the working record
    // untouched.
    lookups.Exists = [](const QString& lic, const QString& disc) { return TNaw().Find(lic, disc); };
    lookups.LaneTaken = [](const QString& lic, const QString& disc, int serie, int baan) {
        return TNaw().IsBaanNrTaken(lic, disc, serie, baan);
    };
    // Only Save closes the window. StayOnClassPage also brings page 2 forward, since Opslaan can
    // be pressed from either page.
    switch (CheckShooterSave(in, lookups)) {
    case TShooterSaveResult::StayOnClassPage:
        PageControl1->setCurrentWidget(tsShooterDiscipline);
        return;
    case TShooterSaveResult::Stay:
        return;
    case TShooterSaveResult::Save:
        accept();
        return;
    }
}

// Returns true only after the record has been handed to SaveToTable(); without a current match or
// after cancelling it returns false. Mode 0 changes an existing shooter, another mode adds one,
// and mode 1 starts from an empty record.
bool EditShooter(TNaw& Naw, int Mode, QWidget* parent) {
    if (!TWedstrijd::Current()) return false;
    // The window edits this copy, so cancelling writes none of the entries into the caller's
    // record.
    TNaw work;
    const QString licAtOpening = Naw.LicentieFilled();
    const QString discAtOpening = Naw.Discipline();
    work.Assign(Naw);
    if (Mode == 1) work.Clear();
    // The former key and corps data are set aside because Naw is overwritten below, while saving
    // and updating the totals still need them.
    const QString oldLic = Naw.Licentie();
    const QString oldDisc = Naw.Discipline();
    const QString oldVerCode = Naw.VerCode();
    const QString oldKlKorps = Naw.KlKorps();
    const int oldKorpsNr = Naw.KorpsNr();
    // Comes after the copies above, since Naw may be the facade's own record, a case
    // PrintStartCard() allows for.
    if (Schutter) Schutter->Clear();

    TfrmNawOptions form(work, Mode, parent);
    // Must be set before exec(), because the save button's handler reads both during the run.
    form.setProperty("LicentieAtOpening", licAtOpening);
    form.setProperty("DisciplineAtOpening", discAtOpening);
    if (form.exec() != QDialog::Accepted) return false;
    form.ReadControls();
    Naw.Assign(work);
    if (Mode == 0) {
        // The row is addressed by its former key, since the user may have changed the licence or
        // discipline. If only the discipline changed, the old licence and old discipline still
        // identify the row.
        work.SaveToTable(oldLic, oldDisc, true);
        if (Schutter) {
            // The facade gets the new record first, then the former key, corps and club so that it
            // can work out what changed.
            Schutter->Naw().Assign(work);
            Schutter->ApplyShooterChange(oldLic, oldDisc, oldKorpsNr, oldKlKorps, oldVerCode);
        }
    } else {
        // A new shooter has no former key, so both parts are passed empty.
        work.SaveToTable(QString(), QString(), true);
        // The window's values were saved as it closed: the discipline the next
        // new shooter starts on is stored with the shooter.
        form.Storage()->SetStoredValue(QStringLiteral("LastDisiciplineName"),
                                       TWedstrijd::Current()->Klassen().CodeToNaam(work.Discipline()));
        form.Storage()->SaveFormPlacement();
        // Only added shooters get an automatic card, and only if the match has this switched on.
        // Naw already holds the entered values at this point.
        if (TWedstrijd::Current()->Print().StartKaart().AutoPrint()) PrintStartCard(Naw);
    }
    return true;
}
