#pragma once
// Binds a window's form storage to the running program's registry storage
// and path (core/model/unit_ZQStore.h); the form storage then loads the
// placement when the window is shown and saves it when it closes.
#include "core/model/unit_ZQStore.h"

class TFormStorage;

void AttachFormStorage(TFormStorage* FormStorage, TStoreScope scope = TStoreScope::ProgramWindow);
