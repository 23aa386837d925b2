#pragma once
// Binds a window's form storage to the running program's registry storage
// and path (core/model/unit_ZQStore.h); the form storage then loads the
// placement when the window is shown and saves it when it closes.
#include "core/model/unit_ZQStore.h"

#include <QStringList>

class QDialog;
class QWidget;
class TFormStorage;

void AttachFormStorage(TFormStorage* FormStorage, TStoreScope scope = TStoreScope::ProgramWindow);
// The window's form storage with its stored properties, attached.
TFormStorage* AttachNewFormStorage(QWidget* form, const QStringList& storedProps = {});
// The window keeps its placement under the shared windows' root.
void StoreSharedPlacement(QDialog* dialog);
