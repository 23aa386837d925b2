/*
 * Gives TJRes and TTargetReaderSettings their edit windows: each installed function runs the form
 * on the object it receives, asks for DialogParent() at that moment, and returns Execute's result.
 */
#include "gui/core/unit_CoreWindows.h"

#include "platform/ui/Dialogs.h"
#include "core/reader/unit_TargetReaderSettings.h"
#include "core/store/unit_JRes.h"
#include "gui/core/unitform_JaarResEdit.h"
#include "gui/core/unitform_TargetReader.h"

#include <QApplication>

void InstallCoreWindows() {
    TJRes::EditWindow().Install(
        [](TJRes& work) { return TJaarResEditForm::Execute(work, DialogParent()); });
    TTargetReaderSettings::EditWindow().Install(
        [](TTargetReaderSettings& copy) { return TTargetReaderOptionsForm::Execute(copy, DialogParent()); });
}
