/*
 * Runs two imports by the same steps: a dialog collects the choices, a run object does the work
 * through RunFileFormat with a progress window, and a message box tells the end. Each call makes
 * its own import object, so nothing set in it carries over to the next call.
 */
#include "admin/unitform_ZQImport.h"

#include "admin/unitform_ImportCSVFile.h"
#include "admin/unitform_ImportZQv2.h"
#include "admin/unitform_ShowConvertProgress.h"
#include "core/model/unit_Klassen.h"
#include "core/model/unit_Wedstrijd.h"
#include "exchange/unit_ZQCSVImport.h"
#include "exchange/unit_ZQv2Import.h"
#include "platform/interact/Dialogs.h"

bool TZQImportForm::ImportCSV() {
    TWedstrijd* match = TWedstrijd::Current();
    // The class list belongs to the current match, so without one the import ends before any
    // dialog.
    if (!match) return false;
    TZQImport import;
    TZQCSVImport reader;
    TKlassen& klassen = match->Klassen();
    QString discipline;
    {
        // The dialog gets the same reader the run uses later. Its block destroys it before the
        // progress window is made, so the discipline code is copied out first.
        TfrmImportCSVFile dialog(reader, klassen.GetDisciplineNamen(),
                                 [&klassen](const QString& naam) { return klassen.NaamToCode(naam); }, fParent);
        if (dialog.exec() != QDialog::Accepted) return false;
        discipline = dialog.DisciplineCode();
    }
    TShowConvertProgress progress(fParent);
    TZQCSVShooterImport run(reader, discipline, import);
    const TFormatResult result = RunFileFormat(
        run, reader.FileName, progress,
        QStringLiteral("Het importeren van het CSV bestand is mislukt; er is niets geïmporteerd."));
    if (!result.Done()) {
        // Without a message the failure shows no box; the caller only gets false.
        if (!result.Message.isEmpty()) MessageDlg(QStringLiteral("Fout"), result.Message, MsgIcon::Error, mbOK);
        return false;
    }
    MessageDlg(QStringLiteral("Importeren CSV bestand"), run.EndText(), MsgIcon::Information, mbOK);
    return true;
}

bool TZQImportForm::ImportZQv2() {
    TZQImport import;
    QString folder;
    {
        TImportZQv2Form dialog(fParent);
        if (dialog.exec() != QDialog::Accepted) {
            if (OnAfterImport) OnAfterImport();
            return false;
        }
        // Must come before the dialog goes and before the run is built on import.
        dialog.ApplyTo(import);
        folder = dialog.DatabaseDir();
    }
    TShowConvertProgress progress(fParent);
    TZQv2Import run(import);
    const TFormatResult result =
        RunFileFormat(run, folder, progress, QStringLiteral("Het importeren is mislukt; er is niets geïmporteerd."));
    if (!result.Done()) {
        if (!result.Message.isEmpty()) MessageDlg(QStringLiteral("Fout"), result.Message, MsgIcon::Error, mbOK);
        return false;
    }
    if (!run.EndText().isEmpty())
        MessageDlg(QStringLiteral("Importeren Zequor gegevens"), run.EndText(), MsgIcon::Information, mbOK);
    if (OnAfterImport) OnAfterImport();
    return true;
}
