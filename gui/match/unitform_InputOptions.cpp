/*
 * Shows the options of the entry form on two tab pages and writes them back through tables of
 * member pointers. The page builders fill fFields and fRules, which tie each control to its getter
 * and setter; ShowControls and TakeControls then walk these tables to load and store the values.
 * Both pages must therefore be built before ShowControls runs. Boxes and rules reach fCopy on OK
 * or when a colour is chosen, since choosing a colour stores and reloads all controls.
 */
#include "gui/match/unitform_InputOptions.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "gui/match/unit_SettingsRules.h"
#include "core/model/unit_Options.h"
#include "platform/rtl/Graphics.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/KeyFilter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The package limit: 0..4 with arrows; an emptied field becomes "0" when left.
class TPakketSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    // lineEdit() is protected in the base class; this opens it for the length limit and the key
    // filter.
    QLineEdit* Edit() const { return lineEdit(); }

protected:
    // Qt calls this when the text is not valid at the end of editing. Without it an emptied field
    // would go back to its previous value instead of 0.
    void fixup(QString& input) const override {
        if (input.trimmed().isEmpty())
            input = QStringLiteral("0");
    }
};

} // namespace

TfrmInputOptions::TfrmInputOptions(TInvoerOpties& copy, QWidget* parent) : QDialog(parent), fCopy(copy) {
    setObjectName(QStringLiteral("frmInputOptions"));
    setWindowTitle(QStringLiteral("Instellingen schutter-gegevens invoer formulier"));
    SetHelpKeyword(this, QStringLiteral("voorkeur instellingen"));

    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcInvoer"));
    pages->addTab(MakeFieldsPage(), QStringLiteral("Invoer 1"));
    pages->addTab(MakeRulesPage(), QStringLiteral("Invoer 2"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(MakeOkCancelRow(this));
    StoreSharedPlacement(this);
    ShowControls();
}

// Builds the first page. Each add call makes a check box and records it with its getter and
// setter, so a new yes/no option needs just one more call here.
QWidget* TfrmInputOptions::MakeFieldsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsInvoer1"));
    auto* note = new QLabel(QStringLiteral("aangevinkt = zichtbaar / instelbaar in formulier"), page);
    auto add = [&](const char* name, const QString& caption, bool (TInvoerOpties::*get)() const,
                   void (TInvoerOpties::*set)(const bool&)) {
        fFields.push_back({MakeCheckBox(page, QLatin1String(name), caption), get, set});
    };
    using T = TInvoerOpties;
    add("cbGebDatum", QStringLiteral("Geboorte datum"), &T::GebDatum, &T::SetGebDatum);
    add("cbDistrict", QStringLiteral("District"), &T::District, &T::SetDistrict);
    add("cbRegio", QStringLiteral("Regio"), &T::Regio, &T::SetRegio);
    add("cbSchotenPers", QStringLiteral("Schoten persoonlijk"), &T::SchotenPers, &T::SetSchotenPers);
    add("cbSchotenKorps", QStringLiteral("Schoten korps"), &T::SchotenKorps, &T::SetSchotenKorps);
    add("cbSchotenVB", QStringLiteral("Schoten vaste baan"), &T::SchotenVB, &T::SetSchotenVB);
    add("cbBaanNr", QStringLiteral("Baannummer"), &T::BaanNr, &T::SetBaanNr);
    add("cbSerieNr", QStringLiteral("Serienummer"), &T::SerieNr, &T::SetSerieNr);
    add("cbStartKaart", QStringLiteral("Startkaart"), &T::StartKaart, &T::SetStartKaart);
    add("cbRugNr", QStringLiteral("Rugnummer"), &T::RugNr, &T::SetRugNr);
    add("cbBankRekNr", QStringLiteral("Rekeningnummer"), &T::BankRekNr, &T::SetBankRekNr);
    add("cbGeslacht", QStringLiteral("Geslacht"), &T::Geslacht, &T::SetGeslacht);
    add("cbTelefoonnummer", QStringLiteral("Telefoonnummer"), &T::Telefoonnummer, &T::SetTelefoonnummer);
    // This one must stay the last add call, because the layout below treats the last entry apart
    // from the others.
    add("cbAutoFirstUpCase", QStringLiteral("Automatische hoofdletters genereren"), &T::AutoFirstUpCase,
        &T::SetAutoFirstUpCase);

    auto* grid = new QGridLayout;
    // Fills columns of seven and leaves out the last box. Of the 14 boxes, 0 to 6 go in the first
    // column and 7 to 12 in the second, so box 7 sits at row 0, column 1.
    for (size_t i = 0; i + 1 < fFields.size(); ++i)
        grid->addWidget(fFields[i].box, int(i) % 7, int(i) / 7);
    lblKleur = new TClickLabel(QStringLiteral("lblKleur"), QStringLiteral("Kleur van geselecteerd invoerveld"), page);
    lblTekst = new TClickLabel(QStringLiteral("lblTekst"), QStringLiteral("Tekst"), page);
    lblAchtergrond = new TClickLabel(QStringLiteral("lblAchtergrond"), QStringLiteral("Achtergrond"), page);
    for (TClickLabel* label : {lblKleur, lblTekst, lblAchtergrond}) {
        label->setMargin(3);
        label->setAlignment(Qt::AlignCenter);
    }
    lblTekst->setToolTip(QStringLiteral("dubbelklik om de kleur te kiezen"));
    lblAchtergrond->setToolTip(QStringLiteral("dubbelklik om de kleur te kiezen"));
    // The flag tells ChooseColor which colour to change: true for the text, false for the
    // background. lblKleur has no handler and only shows the two colours together.
    connect(lblTekst, &TClickLabel::doubleClicked, this, [this] { ChooseColor(true); });
    connect(lblAchtergrond, &TClickLabel::doubleClicked, this, [this] { ChooseColor(false); });
    auto* colours = new QHBoxLayout;
    colours->addWidget(lblKleur, 2);
    colours->addWidget(lblTekst, 1);
    colours->addWidget(lblAchtergrond, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(note);
    layout->addLayout(grid);
    // The last box gets a row of its own below the grid.
    layout->addWidget(fFields.back().box);
    layout->addLayout(colours);
    layout->addStretch();
    return page;
}

// Builds the second page: groups of three radio buttons that each stand for one rule, then the
// fixed-lane options and the package limit.
QWidget* TfrmInputOptions::MakeRulesPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsInvoer2"));
    auto* groups = new QGridLayout;
    using T = TInvoerOpties;
    // The rule comes in with its getters and setters filled and its buttons empty; the lambda
    // makes the buttons and stores the finished rule.
    auto add = [&](const char* name, const QString& caption, TRuleGroup rule) {
        auto* group = MakeGroupBox(page, QStringLiteral("gb") + QLatin1String(name), caption);
        auto* groupLayout = new QVBoxLayout(group);
        // The order is fixed: index 0 is "Instelbaar", 1 is on and 2 is off, both here and in the
        // getter and setter lists of every rule below.
        const char* suffixes[3] = {"Instelbaar", "Aan", "Uit"};
        const QString captions[3] = {QStringLiteral("Instelbaar"), QStringLiteral("Definitief aan"),
                                     QStringLiteral("Definitief uit")};
        for (int i = 0; i < 3; ++i) {
            // Radio buttons exclude each other within one parent, so each set needs its own group
            // box as parent.
            rule.buttons[i] = MakeRadioButton(
                group, QStringLiteral("rb") + QLatin1String(name) + QLatin1String(suffixes[i]), captions[i]);
            groupLayout->addWidget(rule.buttons[i]);
        }
        // The number of rules stored so far gives the place, three to a row: the fifth group has
        // place 4 and lands at row 1, column 1.
        const int place = int(fRules.size());
        groups->addWidget(group, place / 3, place % 3);
        fRules.push_back(rule);
    };
    add("Persoonlijk", QStringLiteral(" Persoonlijk "),
        {{}, {&T::PersoonlijkInstelbaar, &T::OverRulePersoonlijkOn, &T::OverRulePersoonlijkOff},
         {&T::SetPersoonlijkInstelbaar, &T::SetOverRulePersoonlijkOn, &T::SetOverRulePersoonlijkOff}});
    add("KvX", QStringLiteral(" Kampioenschap "),
        {{}, {&T::KvXInstelbaar, &T::OverRuleKvXOn, &T::OverRuleKvXOff},
         {&T::SetKvXInstelbaar, &T::SetOverRuleKvXOn, &T::SetOverRuleKvXOff}});
    add("RecMed", QStringLiteral(" Record Medaille "),
        {{}, {&T::RecMedInstelbaar, &T::OverRuleRecMedOn, &T::OverRuleRecMedOff},
         {&T::SetRecMedInstelbaar, &T::SetOverRuleRecMedOn, &T::SetOverRuleRecMedOff}});
    add("Prestatie", QStringLiteral(" Prestatie "),
        {{}, {&T::PrestatieInstelbaar, &T::OverRulePrestatieOn, &T::OverRulePrestatieOff},
         {&T::SetPrestatieInstelbaar, &T::SetOverRulePrestatieOn, &T::SetOverRulePrestatieOff}});
    add("IntervalPrijs", QStringLiteral(" Interval prijs "),
        {{}, {&T::IntervalPrijsInstelbaar, &T::OverRuleIntervalPrijsOn, &T::OverRuleIntervalPrijsOff},
         {&T::SetIntervalPrijsInstelbaar, &T::SetOverRuleIntervalPrijsOn, &T::SetOverRuleIntervalPrijsOff}});

    cbVBUit = MakeCheckBox(page, QStringLiteral("cbVBUit"), QStringLiteral("Vaste baan totaal UITGESCHAKELD"));
    cbKlasseVB = MakeCheckBox(page, QStringLiteral("cbKlasseVB"), QStringLiteral("Klasse Vaste baan afzonderlijk instelbaar"));
    connect(cbVBUit, &QCheckBox::toggled, this, &TfrmInputOptions::VBUitToggled);
    auto* spin = new TPakketSpinBox(page);
    spin->setObjectName(QStringLiteral("eMaxPakket"));
    spin->setRange(0, 4);
    // One character is enough for 0 to 4.
    spin->Edit()->setMaxLength(1);
    InstallKeyFilter(spin->Edit(), FilterPakketKey);
    eMaxPakket = spin;
    auto* pakketRow = new QHBoxLayout;
    auto* pakketLabel = new QLabel(QStringLiteral("Maximaal aantal pakketten"), page);
    pakketLabel->setBuddy(eMaxPakket);
    pakketRow->addWidget(pakketLabel);
    pakketRow->addWidget(eMaxPakket);
    pakketRow->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(groups);
    layout->addWidget(cbVBUit);
    layout->addWidget(cbKlasseVB);
    layout->addLayout(pakketRow);
    layout->addStretch();
    return page;
}

// Loads all controls from fCopy and overwrites what they showed, so unsaved input must be stored
// with TakeControls first.
void TfrmInputOptions::ShowControls() {
    for (const TFieldBox& field : fFields)
        field.box->setChecked((fCopy.*field.get)());
    // The first getter that gives true decides the button, so with both the first and second flag
    // set "Instelbaar" wins. With none set no button is checked.
    for (const TRuleGroup& rule : fRules)
        for (int i = 0; i < 3; ++i)
            if ((fCopy.*rule.get[i])()) {
                rule.buttons[i]->setChecked(true);
                break;
            }
    const QColor text = ColorToQColor(fCopy.TekstKleur());
    const QColor background = ColorToQColor(fCopy.AchtergrondKleur());
    for (TClickLabel* label : {lblKleur, lblTekst, lblAchtergrond})
        label->SetColors(background, text);
    cbVBUit->setChecked(fCopy.VBUit());
    cbKlasseVB->setChecked(fCopy.KlasseVB());
    // Called by hand because setChecked emits nothing when the state stays the same. It also comes
    // after cbKlasseVB is loaded, so a stored tick there is cleared again when cbVBUit is on.
    VBUitToggled();
    eMaxPakket->setValue(fCopy.MaxPakket());
}

// Stores all controls except the colours, which ChooseColor writes itself.
void TfrmInputOptions::TakeControls() {
    for (const TFieldBox& field : fFields)
        (fCopy.*field.set)(field.box->isChecked());
    for (const TRuleGroup& rule : fRules) {
        // A group without a checked button keeps its stored rule.
        if (!rule.buttons[0]->isChecked() && !rule.buttons[1]->isChecked() && !rule.buttons[2]->isChecked())
            continue;
        // All three flags are written, so exactly one ends up true: with "Definitief aan" checked
        // they become false, true, false.
        for (int i = 0; i < 3; ++i)
            (fCopy.*rule.set[i])(rule.buttons[i]->isChecked());
    }
    fCopy.SetVBUit(cbVBUit->isChecked());
    fCopy.SetKlasseVB(cbVBUit->isChecked() ? false : cbKlasseVB->isChecked());
    // Turns the typed text into a value first; a field emptied just before Enter passes through
    // fixup and is stored as 0.
    eMaxPakket->interpretText();
    fCopy.SetMaxPakket(eMaxPakket->value());
}

// Switching the fixed lane off clears and disables the separate class option. Switching it on
// again enables the box but does not bring an earlier tick back.
void TfrmInputOptions::VBUitToggled() {
    if (cbVBUit->isChecked())
        cbKlasseVB->setChecked(false);
    cbKlasseVB->setEnabled(!cbVBUit->isChecked());
}

// Lets the user pick the text or background colour, starting from the current one; a cancelled
// choice changes nothing.
void TfrmInputOptions::ChooseColor(bool text) {
    QColor color = ColorToQColor(text ? fCopy.TekstKleur() : fCopy.AchtergrondKleur());
    if (!Dialogs().GetColor(color))
        return;
    // ShowControls below reloads every control, so without this step ticks and rules changed since
    // the last load would be lost.
    TakeControls();
    if (text)
        fCopy.SetTekstKleur(QColorToColor(color));
    else
        fCopy.SetAchtergrondKleur(QColorToColor(color));
    ShowControls();
}

// On Cancel this does not run, so boxes and rules changed since the last colour choice never reach
// fCopy.
void TfrmInputOptions::accept() {
    TakeControls();
    QDialog::accept();
}

bool TfrmInputOptions::Execute(TInvoerOpties& options, QWidget* parent) {
    return ExecuteOnCopy<TfrmInputOptions>(options, parent);
}
