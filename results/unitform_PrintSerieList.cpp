/*
 * Asks for one series, remembers the choice and prints its list. The constructor fills the combo
 * box and selects the series kept from the last time; Run shows the window, stores the choice and
 * prints after OK. The selected text, not its index, is what is stored and printed.
 */
#include "results/unitform_PrintSerieList.h"

#include "gui/core/unit_ZQFormStorage.h"
#include "gui/widgets/unit_FormParts.h"
#include "platform/ui/FormStorage.h"
#include "results/unit_PrintSerieList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPrintSerieList::TfrmPrintSerieList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintSerieList"));
    setWindowTitle(QStringLiteral("Afdrukken serie lijst"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    cbSeries = MakeComboBox(this, QStringLiteral("cbSeries"), SerieNumbers());
    cbSeries->setMinimumWidth(120);
    AddRow(grid, 0, QStringLiteral("Serie"), cbSeries);
    layout->addLayout(grid);
    btnPrint = AddDialogButtons(this, layout, "btnPrint", QStringLiteral("Afdrukken"), "btnCancel");
    btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPrintSerieList::btnPrintClick);
    fStorage = AttachNewFormStorage(this);
    if (cbSeries->count() > 0)
        cbSeries->setCurrentIndex(0);
    // findText gives -1 when the stored series is no longer offered; the first entry selected
    // above then stays.
    const int stored = cbSeries->findText(fStorage->StoredValue(QStringLiteral("SerieNr"), QString()).toString());
    if (stored >= 0)
        cbSeries->setCurrentIndex(stored);
}

void TfrmPrintSerieList::btnPrintClick() { accept(); }

int TfrmPrintSerieList::Run()
{
    const int result = exec();
    // Kept after Cancel as well, and before the print starts, so a print that fails does not lose
    // the choice.
    fStorage->SetStoredValue(QStringLiteral("SerieNr"), cbSeries->currentText());
    fStorage->SaveFormPlacement();
    if (result == QDialog::Accepted)
        TPrintSerieList().Print(cbSeries->currentText());
    return result;
}

void ShowPrintSerieList(QWidget* parent)
{
    TfrmPrintSerieList form(parent);
    form.Run();
}
