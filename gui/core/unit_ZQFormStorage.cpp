/*
 * Points a form storage at the registry storage and path of one scope, and creates such storages
 * for windows that have none, setting their properties or options before they are attached.
 */
#include "gui/core/unit_ZQFormStorage.h"

#include "platform/ui/FormStorage.h"

#include <QDialog>

void AttachFormStorage(TFormStorage* FormStorage, TStoreScope scope) {
    if (!FormStorage)
        return;
    FormStorage->SetAppStorage(GetRegistryStorage(scope));
    FormStorage->SetAppStoragePath(FormStoragePath(scope));
}

TFormStorage* AttachNewFormStorage(QWidget* form, const QStringList& storedProps) {
    auto* storage = new TFormStorage(form);
    storage->StoredProps() << storedProps;
    AttachFormStorage(storage);
    return storage;
}

void StoreSharedPlacement(QDialog* dialog) {
    auto* storage = new TFormStorage(dialog);
    storage->SetOptions(TFormStorage::fpLocation);
    AttachFormStorage(storage, TStoreScope::SharedWindow);
}
