#include "exchange/unit_ZQImport.h"

TZQImport::TZQImport(TTable* nawTable, TTable* disciplinesTable, TTable* jresTable, TTable* verTable)
    : fNaw(nawTable, disciplinesTable), fJRes(jresTable), fVer(verTable) {}

void TZQImport::ClearShooter() {
    fNaw.Clear();
    fNaw.SetINetSite(QString());
    fNaw.SetTussenvoegsel(QString());
}
