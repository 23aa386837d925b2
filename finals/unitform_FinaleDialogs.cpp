/*
 * Holds three modal dialogs of the finals program. The configuration dialog fills its controls
 * from a TFinaleConfig and writes back only on OK, through TakeFinaleSettings, which supplies the
 * defaults. The search dialog shows the shared query dmBasis->qFinalShooters, which its static
 * Execute opens, labels and closes around the dialog's life; a double-click copies the current row
 * into the form and Execute hands it to the caller. The information box only shows a version text.
 */
#include "finals/unitform_FinaleDialogs.h"

#include "core/finals/unit_FinaleData.h"
#include "core/finals/unit_FinaleModel.h"
#include "core/model/unit_Klassen.h"
#include "core/store/unitdm_basis.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "gui/widgets/unit_QXDBGrids.h"
#include "platform/db/DbQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void TakeFinaleSettings(TFinaleConfig& config, const QString& title, const QString& discipline,
                        const QString& klasse, bool fullSearch, bool autoSave, int direction) {
    config.SetTitle(title);
    // Both codes start at the default and are replaced only by a non-empty choice, so an empty
    // argument never reaches the configuration.
    config.SetDiscipline(QStringLiteral("NB"));
    config.SetKlasse(QStringLiteral("NB"));
    if (!discipline.isEmpty()) config.SetDiscipline(discipline);
    if (!klasse.isEmpty()) config.SetKlasse(klasse);
    config.SetFullSearch(fullSearch);
    config.SetAutoSave(autoSave);
    // Accepts 0 to 3. A combo box without a selection gives -1, which becomes irBovenBeneden, as 4
    // would; 3 is kept.
    config.SetInvoerRichting(direction < 0 || direction > 3 ? irBovenBeneden : direction);
}

// ================================================================ TfrmConfigureFinale

TfrmConfigureFinale::TfrmConfigureFinale(TFinaleConfig& config, const TKlassen& klassen, QWidget* parent)
    : QDialog(parent), fConfig(config), fKlassen(klassen) {
    setObjectName(QStringLiteral("frmConfigureFinale"));
    setWindowTitle(QStringLiteral("Finale instellingen"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edTitle = MakeEdit(this, QStringLiteral("edTitle"));
    edTitle->setMinimumWidth(320);
    cbDiscipline = MakeComboBox(this, QStringLiteral("cbDiscipline"), {});
    cbKlasse = MakeComboBox(this, QStringLiteral("cbKlasse"), {});
    // The position of a caption is the value stored as direction, 0 to 3, so the order here must
    // not change: "links naar rechts" is 0 and "beneden naar boven" is 3.
    cbInvoerRichting = MakeComboBox(this, QStringLiteral("cbInvoerRichting"),
                                    {QStringLiteral("links naar rechts"), QStringLiteral("rechts naar links"),
                                     QStringLiteral("boven naar beneden"), QStringLiteral("beneden naar boven")});
    AddRow(grid, 0, QStringLiteral("Titel"), edTitle);
    AddRow(grid, 1, QStringLiteral("Discipline"), cbDiscipline);
    AddRow(grid, 2, QStringLiteral("Klasse"), cbKlasse);
    AddRow(grid, 3, QStringLiteral("Invoer richting"), cbInvoerRichting);
    layout->addLayout(grid);
    cbFullSearch = MakeCheckBox(this, QStringLiteral("cbFullSearch"), QStringLiteral("Toon alle schutters in zoekscherm"));
    cbAutoSave = MakeCheckBox(this, QStringLiteral("cbAutoSave"), QStringLiteral("Automatisch opslaan data"));
    layout->addWidget(cbFullSearch);
    layout->addWidget(cbAutoSave);
    layout->addLayout(MakeOkCancelRow(this));

    edTitle->setText(config.Title());
    // The list is read from index 1, so combo entry 0 stands for discipline 1, entry 1 for
    // discipline 2, and so on. FillKlassen counts back with i + 1, which means entries may not be
    // sorted, skipped or inserted here. The code travels as item data, since the visible text may
    // be the name.
    for (int i = 1; i < klassen.Count(); ++i) {
        const TKlassenList* d = klassen.GetDiscipline(i);
        cbDiscipline->addItem(d->Naam().isEmpty() ? d->Code() : d->Naam(), d->Code());
    }
    // The first entry is the fallback: a configured code that is not in the list leaves it
    // selected.
    if (cbDiscipline->count() > 0) cbDiscipline->setCurrentIndex(0);
    for (int i = 0; i < cbDiscipline->count(); ++i)
        if (cbDiscipline->itemData(i).toString() == config.Discipline()) cbDiscipline->setCurrentIndex(i);
    // Called by hand because currentIndexChanged is not connected yet. The class can be
    // preselected only once the list for the chosen discipline is filled.
    FillKlassen();
    for (int i = 0; i < cbKlasse->count(); ++i)
        if (cbKlasse->itemData(i).toString() == config.Klasse()) cbKlasse->setCurrentIndex(i);
    cbFullSearch->setChecked(config.FullSearch());
    cbAutoSave->setChecked(config.AutoSave());
    const int dir = config.InvoerRichting();
    cbInvoerRichting->setCurrentIndex(dir < 0 || dir > 3 ? irBovenBeneden : dir);
    // Connected after the preselection, because FillKlassen resets the class to the first entry
    // and would otherwise compete with the configured one. From here on each change of discipline
    // starts again at its first class.
    connect(cbDiscipline, &QComboBox::currentIndexChanged, this, [this] {
        FillKlassen();
        if (cbKlasse->count() > 0 && cbKlasse->currentIndex() < 0) cbKlasse->setCurrentIndex(0);
    });
    AttachNewFormStorage(this);
}

void TfrmConfigureFinale::FillKlassen() {
    // Clearing comes first, so without a selected discipline the class list ends up empty and
    // accept passes an empty class on.
    cbKlasse->clear();
    const int i = cbDiscipline->currentIndex();
    if (i < 0) return;
    const TKlassenList* d = fKlassen.GetDiscipline(i + 1);
    // Classes are read from index 1 too. A discipline whose Count() is 1 gives no entries, and the
    // current index then stays at -1.
    for (int k = 1; k < d->Count(); ++k) {
        const TKlassenItem* item = d->GetKlasse(k);
        cbKlasse->addItem(item->Naam().isEmpty() ? item->Code() : item->Naam(), item->Code());
    }
    if (cbKlasse->count() > 0) cbKlasse->setCurrentIndex(0);
}

void TfrmConfigureFinale::accept() {
    // The one place where the dialog writes to the configuration; cancelling leaves it as it was.
    // Without a selection an empty code is passed, which TakeFinaleSettings turns into "NB".
    TakeFinaleSettings(fConfig, edTitle->text(),
                       cbDiscipline->currentIndex() >= 0 ? cbDiscipline->currentData().toString() : QString(),
                       cbKlasse->currentIndex() >= 0 ? cbKlasse->currentData().toString() : QString(),
                       cbFullSearch->isChecked(), cbAutoSave->isChecked(), cbInvoerRichting->currentIndex());
    QDialog::accept();
}

bool TfrmConfigureFinale::Execute(TFinaleConfig& config, const TKlassen& klassen, QWidget* parent) {
    TfrmConfigureFinale form(config, klassen, parent);
    return form.exec() == QDialog::Accepted;
}

// ================================================================ TfrmSearchShooter

TfrmSearchShooter::TfrmSearchShooter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSearchShooter"));
    setWindowTitle(QStringLiteral("Kies een schutter uit de lijst"));
    resize(1180, 460);
    auto* layout = new QVBoxLayout(this);
    grdShooters = new TQXDBGrid(this);
    grdShooters->setObjectName(QStringLiteral("grdShooters"));
    layout->addWidget(grdShooters);
    auto* hint = new QLabel(QStringLiteral("Dubbelklik op een schutter om hem te kiezen."), this);
    layout->addWidget(hint);
    grdShooters->SetOnDblClick([this](TQXDBGrid*) {
        // The values come from the query's current record, not from the grid's cells. A
        // double-click on an empty list, or with the query closed, does nothing and leaves the
        // dialog open.
        TDataSet* ds = dmBasis ? dmBasis->qFinalShooters : nullptr;
        if (!ds || !ds->Active() || ds->IsEmpty()) return;
        License = ds->FieldByName(QStringLiteral("Licentie")).AsString();
        Discipline = ds->FieldByName(QStringLiteral("Discipline")).AsString();
        Klasse = ds->FieldByName(QStringLiteral("Klasse")).AsString();
        accept();
    });
    AttachNewFormStorage(this);
}

TfrmSearchShooter::~TfrmSearchShooter() = default;

bool TfrmSearchShooter::Execute(const QString& discipline, const QString& klasse, QString& license,
                                QString& chosenDiscipline, QString& chosenKlasse, QWidget* parent) {
    // On each path that returns false the three output strings keep the caller's values.
    if (!dmBasis) return false;
    TQuery& q = *dmBasis->qFinalShooters;
    // Closes the shared query on every way out, exceptions included. It is declared before the
    // form, and locals are destroyed in reverse order, so the form and its grid are gone before
    // the query closes.
    struct Closer {
        TQuery& q;
        ~Closer() { q.Close(); }
    } closer{q};
    SelectCandidates(q, discipline, klasse);
    const std::pair<const char*, const char*> labels[] = {
        {"VerNaam", "Vereniging"}, {"VerCode", "Code"}, {"Serie6", "Serie 6"}, {"Serie5", "Serie 5"},
        {"Serie4", "Serie 4"},     {"Serie3", "Serie 3"}, {"Serie2", "Serie 2"}, {"Serie1", "Serie 1"}};
    for (const auto& [field, label] : labels) q.SetDisplayLabel(QString::fromLatin1(field), QString::fromLatin1(label));
    TfrmSearchShooter form(parent);
    form.grdShooters->SetDataSet(&q);
    // the name and the club whole, the numbers narrow
    const std::pair<const char*, int> widths[] = {{"Licentie", 80}, {"Discipline", 70}, {"Klasse", 55},
                                                  {"Totaal", 60},   {"Naam", 210},      {"VerNaam", 230},
                                                  {"VerCode", 60},  {"Plaats", 120}};
    // Takes grid column c to be field c of the query, and so runs after SetDataSet. A field
    // missing from the table gets 55: "VerNaam" becomes 230 wide, "Serie1" stays at 55. Case is
    // ignored when names are compared.
    for (int c = 0; c < q.FieldCount(); ++c) {
        int width = 55;
        for (const auto& [field, w] : widths)
            if (q.Fields(c).FieldName().compare(QLatin1String(field), Qt::CaseInsensitive) == 0) width = w;
        form.grdShooters->setColumnWidth(c, width);
    }
    if (form.exec() != QDialog::Accepted) return false;
    license = form.License;
    chosenDiscipline = form.Discipline;
    chosenKlasse = form.Klasse;
    return true;
}

// ================================================================ TfrmZQFinaleInfo

TfrmZQFinaleInfo::TfrmZQFinaleInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmZQFinaleInfo"));
    setWindowTitle(QStringLiteral("Informatie"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral("Zequor - Finale versie 1.3c"), this);
    text->setObjectName(QStringLiteral("lblVersion"));
    // The size is raised relative to the label's own font, so it follows the application font: 9
    // points become 13.
    QFont f = text->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    text->setFont(f);
    text->setAlignment(Qt::AlignCenter);
    text->setMargin(16);
    layout->addWidget(text);
    AddCentredOkButton(this, layout, "btnOK");
}
