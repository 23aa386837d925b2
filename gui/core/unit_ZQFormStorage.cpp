#include "gui/core/unit_ZQFormStorage.h"

#include "platform/ui/FormStorage.h"

void AttachFormStorage(TFormStorage* FormStorage, TStoreScope scope) {
    if (!FormStorage)
        return;
    FormStorage->SetAppStorage(GetRegistryStorage(scope));
    FormStorage->SetAppStoragePath(FormStoragePath(scope));
}
