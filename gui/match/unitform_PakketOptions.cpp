/*
 * Edits the four packages of a TPakketOptions object, one tab page for each. The constructor
 * builds the pages and fills them from fCopy; fPages keeps the controls so that accept can read
 * them back. Nothing is written to fCopy before accept, so a cancelled dialog leaves it as it was.
 */
#include "gui/match/unitform_PakketOptions.h"

#include "gui/widgets/unit_FormParts.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "gui/match/unit_SettingsForms.h"
#include "core/model/unit_Options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The last number is included: Numbers(6) gives the seven texts "0" to "6". A negative number
// gives an empty list.
QStringList Numbers(int last) {
    QStringList list;
    for (int i = 0; i <= last; ++i)
        list << QString::number(i);
    return list;
}

// Keeps the object names of the four pages apart: Named("cbRecMed", 2) gives "cbRecMed2".
QString Named(const char* name, int number) { return QLatin1String(name) + QString::number(number); }

} // namespace

// The dialog keeps a reference to the options, so that object must outlive it.
TfrmPakketOptions::TfrmPakketOptions(TPakketOptions& copy, QWidget* parent) : QDialog(parent), fCopy(copy) {
    setObjectName(QStringLiteral("frmPakketOptions"));
    setWindowTitle(QStringLiteral("Pakket keuze"));
    SetHelpKeyword(this, QStringLiteral("pakket instellingen"));

    pcPakketten = new QTabWidget(this);
    pcPakketten->setObjectName(QStringLiteral("pcPakketten"));
    for (int n = 1; n <= 4; ++n) {
        // Made without a parent; addTab hands the page to the tab widget, which then owns it.
        auto* page = new QWidget;
        page->setObjectName(Named("tsPakket", n));
        // Packages count from 1 and the array from 0: package 4 has its controls in fPages[3]. The
        // loop in accept uses the same step.
        TPage& p = fPages[n - 1];
        auto* heading = new QLabel(QStringLiteral("KEUZE PAKKET %1").arg(n), page);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        p.cbPersoonlijk = MakeCheckBox(page, Named("cbPersoonlijk", n), QStringLiteral("Persoonlijk"));
        p.cbRecMed = MakeCheckBox(page, Named("cbRecMed", n), QStringLiteral("Record medaille"));
        p.cbPrestPrijs = MakeCheckBox(page, Named("cbPrestPrijs", n), QStringLiteral("Prestatie prijs"));
        p.cbKvX = MakeCheckBox(page, Named("cbKvX", n), QStringLiteral("Kampioenschap"));
        p.cbIntervalPrijs = MakeCheckBox(page, Named("cbIntervalPrijs", n), QStringLiteral("Interval prijs"));
        auto* group = MakeGroupBox(page, Named("gbVasteBanen", n), QStringLiteral(" Aantal vaste banen "));
        p.cbVBPers = MakeComboBox(group, Named("cbVBPers", n), Numbers(6));
        p.cbVBExtra = MakeComboBox(group, Named("cbVBExtra", n), Numbers(10));
        auto* groupGrid = new QGridLayout(group);
        AddRow(groupGrid, 0, QStringLiteral("Persoonlijk"), p.cbVBPers);
        AddRow(groupGrid, 1, QStringLiteral("Extra"), p.cbVBExtra);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(heading);
        // The casts give the list one element type, which a braced list in a range-based for
        // needs. The order here is the order on the page.
        for (QWidget* w : {static_cast<QWidget*>(p.cbPersoonlijk), static_cast<QWidget*>(p.cbRecMed),
                           static_cast<QWidget*>(p.cbPrestPrijs), static_cast<QWidget*>(p.cbKvX),
                           static_cast<QWidget*>(p.cbIntervalPrijs), static_cast<QWidget*>(group)})
            pageLayout->addWidget(w);
        pageLayout->addStretch();
        pcPakketten->addTab(page, QStringLiteral("Pakket %1").arg(n));

        const TPakketItem& item = fCopy.Pakket(n);
        p.cbPersoonlijk->setChecked(item.Persoonlijk());
        p.cbRecMed->setChecked(item.RecMed());
        p.cbPrestPrijs->setChecked(item.PrestPrijs());
        p.cbKvX->setChecked(item.KvX());
        p.cbIntervalPrijs->setChecked(item.IntervalPrijs());
        // The entries are texts, so the number is looked up as text.
        SelectOrKeep(p.cbVBPers, QString::number(item.VBPers()));
        SelectOrKeep(p.cbVBExtra, QString::number(item.VBExtra()));
    }

    // Wide enough for the four page tabs side by side.
    pcPakketten->setMinimumWidth(pcPakketten->tabBar()->sizeHint().width() + 24);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcPakketten);
    layout->addLayout(MakeOkCancelRow(this));
    StoreSharedPlacement(this);
}

// Writes all four pages, also those the user did not open; this works because the constructor
// filled each of them. The values must be in fCopy before QDialog::accept ends the dialog with a
// confirmed result.
void TfrmPakketOptions::accept() {
    for (int n = 1; n <= 4; ++n) {
        const TPage& p = fPages[n - 1];
        TPakketItem& item = fCopy.Pakket(n);
        item.SetPersoonlijk(p.cbPersoonlijk->isChecked());
        item.SetRecMed(p.cbRecMed->isChecked());
        item.SetPrestPrijs(p.cbPrestPrijs->isChecked());
        item.SetKvX(p.cbKvX->isChecked());
        item.SetIntervalPrijs(p.cbIntervalPrijs->isChecked());
        // The present value goes along as second argument, so each number must be read from the
        // item before it is set.
        item.SetVBPers(ComboNumber(p.cbVBPers, item.VBPers()));
        item.SetVBExtra(ComboNumber(p.cbVBExtra, item.VBExtra()));
    }
    QDialog::accept();
}

bool TfrmPakketOptions::Execute(TPakketOptions& options, QWidget* parent) {
    return ExecuteOnCopy<TfrmPakketOptions>(options, parent);
}
