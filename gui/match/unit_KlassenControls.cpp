/*
 * Builds the group boxes with the settings for shots, prize limits, counting in tenths, ages,
 * comparison date and team size, and keeps pointers to their controls in the members. Make creates
 * the controls and adds the boxes to the caller's layout; it sets no values in them. NumberEdits
 * hands out the digit fields as one list and needs Make to have run, because the pointers are
 * assigned there.
 */
#include "gui/match/unit_KlassenControls.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/match/unit_SettingsRules.h"
#include "core/reader/unit_TargetReaderDefs.h"
#include "core/model/unit_QXalgemeen.h"
#include "platform/ui/KeyFilter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The digit count limits the length, so 2 allows up to 99 and 3 up to 999. The key filter handles
// typed keys.
QLineEdit* NumberEdit(QWidget* parent, const char* name, int digits) {
    QLineEdit* edit = MakeEdit(parent, QLatin1String(name), digits);
    edit->setMaximumWidth(60);
    InstallKeyFilter(edit, FilterDigitKey);
    return edit;
}

// A box with a grey third state steps unchecked, checked, grey, as the
// user knows from the old forms, so one click on an unchecked box checks it.
class TGrayableCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // Qt's own order for three states is unchecked, grey, checked, so the first click would give
    // grey. A box that is not tristate keeps Qt's normal toggle. Make leaves the boxes with two
    // states; the third comes in once a box is made tristate or set to grey.
    void nextCheckState() override {
        if (!isTristate()) {
            QCheckBox::nextCheckState();
            return;
        }
        switch (checkState()) {
        case Qt::Unchecked: setCheckState(Qt::Checked); break;
        case Qt::Checked: setCheckState(Qt::PartiallyChecked); break;
        case Qt::PartiallyChecked: setCheckState(Qt::Unchecked); break;
        }
    }
};

} // namespace

void TKlassenControls::Make(QWidget* parent, QVBoxLayout* layout, const QStringList& kaartItems) {
    QStringList shotCounts;
    FillShotCountList(shotCounts);

    auto* shots = MakeGroupBox(parent, QStringLiteral("gbSchoten"), QStringLiteral(" Aantal schoten "));
    cbSchotenPers = MakeComboBox(shots, QStringLiteral("cbSchotenPers"), shotCounts);
    cbSchotenKorps = MakeComboBox(shots, QStringLiteral("cbSchotenKorps"), shotCounts);
    eSchotenPrest = NumberEdit(shots, "eSchotenPrest", 3);
    cbSchotenKaart = MakeComboBox(shots, QStringLiteral("cbSchotenKaart"), kaartItems);
    auto* shotsGrid = new QGridLayout(shots);
    AddRow(shotsGrid, 0, QStringLiteral(" Persoonlijk : "), cbSchotenPers);
    AddRow(shotsGrid, 1, QStringLiteral(" Korps : "), cbSchotenKorps);
    // The last argument puts this second pair of fields to the right of the first, so both share
    // rows 0 and 1.
    AddRow(shotsGrid, 0, QStringLiteral(" Prestatie : "), eSchotenPrest, 2);
    AddRow(shotsGrid, 1, QStringLiteral(" Per Kaart : "), cbSchotenKaart, 2);

    auto* prizes = MakeGroupBox(parent, QStringLiteral("gbPrijsgrens"), QStringLiteral(" Prijsgrens en tellen op tienden "));
    auto* prizesGrid = new QGridLayout(prizes);
    // Each entry ties a row's names and caption to the addresses of the two members that receive
    // its controls, so the loop below can create the controls and store them. A new prize limit
    // needs one entry here and its two members.
    const struct { const char* edit; const char* box; const char* caption; QLineEdit** e; QCheckBox** c; } rows[] = {
        {"ePrijsPers", "cbTiendePers", " Persoonlijk : ", &ePrijsPers, &cbTiendePers},
        {"ePrijsKorps", "cbTiendeKorps", " Korps : ", &ePrijsKorps, &cbTiendeKorps},
        {"ePrijsVB", "cbTiendeVB", " Vaste baan : ", &ePrijsVB, &cbTiendeVB},
        {"ePrijsKvX", "cbTiendeKvX", " Kampioenschap : ", &ePrijsKvX, &cbTiendeKvX},
    };
    int row = 0;
    for (const auto& r : rows) {
        *r.e = NumberEdit(prizes, r.edit, 2);
        (*r.e)->setToolTip(QStringLiteral("indien 0 ligt er geen grens vast"));
        *r.c = new TGrayableCheckBox(QStringLiteral("1/10"), prizes);
        (*r.c)->setObjectName(QLatin1String(r.box));
        AddRow(prizesGrid, row, QLatin1String(r.caption), *r.e);
        prizesGrid->addWidget(*r.c, row, 2);
        ++row;
    }

    auto* age = MakeGroupBox(parent, QStringLiteral("gbLeeftijd"), QStringLiteral(" Leeftijd "));
    eMinLeeftijd = NumberEdit(age, "eMinLeeftijd", 3);
    eMaxLeeftijd = NumberEdit(age, "eMaxLeeftijd", 3);
    for (QLineEdit* e : {eMinLeeftijd, eMaxLeeftijd})
        e->setToolTip(QStringLiteral("beide 0: er wordt niet op leeftijd gecontroleerd"));
    auto* ageGrid = new QGridLayout(age);
    AddRow(ageGrid, 0, QStringLiteral(" Minimaal :"), eMinLeeftijd);
    AddRow(ageGrid, 1, QStringLiteral(" Maximaal :"), eMaxLeeftijd);

    auto* date = MakeGroupBox(parent, QStringLiteral("gbVergelijkDatum"), QStringLiteral(" vergelijk datum "));
    // Qt makes radio buttons with the same parent exclusive, so choosing one of these dates clears
    // the other.
    rbJanuari = MakeRadioButton(date, QStringLiteral("rbJanuari"), QStringLiteral("1 Januari"));
    rbSeizoen = MakeRadioButton(date, QStringLiteral("rbSeizoen"), QStringLiteral("KNSA seizoen (1 okt. t/m 30 sept.)"));
    auto* dateLayout = new QVBoxLayout(date);
    dateLayout->addWidget(rbJanuari);
    dateLayout->addWidget(rbSeizoen);

    auto* team = MakeGroupBox(parent, QStringLiteral("gbKorps"), QStringLiteral(" Korps "));
    eMaxShootersKorps = NumberEdit(team, "eMaxShootersKorps", 3);
    auto* teamGrid = new QGridLayout(team);
    AddRow(teamGrid, 0, QStringLiteral(" Maximaal aantal schutters :"), eMaxShootersKorps);

    auto* ageRow = new QHBoxLayout;
    ageRow->addWidget(age);
    ageRow->addWidget(date);
    layout->addWidget(shots);
    layout->addWidget(prizes);
    layout->addLayout(ageRow);
    layout->addWidget(team);
}

// Holds the eight fields that Make creates through NumberEdit; the combo boxes and check boxes are
// left out. Nothing links the two functions, so a new number field has to be added here by hand.
QList<QLineEdit*> TKlassenControls::NumberEdits() const {
    return {eSchotenPrest, ePrijsPers, ePrijsKorps, ePrijsVB, ePrijsKvX, eMinLeeftijd, eMaxLeeftijd, eMaxShootersKorps};
}
