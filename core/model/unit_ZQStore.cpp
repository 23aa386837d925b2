/*
 * Maps the running program and the scope of a window to a cached registry storage and to the path
 * below its root. Both answers are worked out afresh at each call from the program set last, so a
 * storage fetched before SetStoreProgram keeps the root it was made with.
 */
#include "core/model/unit_ZQStore.h"

#include "platform/settings/AppRegistryStorage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <map>
#include <memory>

namespace {

const QString kZequorRoot = QStringLiteral("Software\\Quenvix\\Zequor\\");
const QString kFormsPath = QStringLiteral("Forms\\%FORM_NAME%\\");

TStoreProgram program = TStoreProgram::ZQ;
QString programFileName;

QString RootOf(TStoreScope scope) {
    // Score is excluded here, so its shared windows go on to the switch and stay under its own
    // root.
    if (scope == TStoreScope::SharedWindow && program != TStoreProgram::Score)
        return kZequorRoot;
    switch (program) {
    case TStoreProgram::Finale: return kZequorRoot + QStringLiteral("Finale\\");
    case TStoreProgram::Score: return kZequorRoot + QStringLiteral("Score\\");
    case TStoreProgram::ZQ:
    case TStoreProgram::Stelvane: break;
    }
    return kZequorRoot;
}

QString ProgramFileName() {
    if (!programFileName.isEmpty())
        return programFileName;
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

void SetStoreProgram(TStoreProgram value, const QString& fileName) {
    program = value;
    programFileName = fileName;
}

TStoreProgram StoreProgram() { return program; }

TAppRegistryStorage* GetRegistryStorage(TStoreScope scope) {
    // One storage per root, alive until the program ends.
    static std::map<QString, std::unique_ptr<TAppRegistryStorage>> storages;
    const QString root = RootOf(scope);
    auto& storage = storages[root];
    // A root asked for the first time has an empty pointer here; scopes with equal roots, such as
    // both of ZQ, share one storage.
    if (!storage)
        storage = std::make_unique<TAppRegistryStorage>(root);
    return storage.get();
}

QString FormStoragePath(TStoreScope scope) {
    if (program == TStoreProgram::Stelvane && scope == TStoreScope::ProgramWindow)
        return QStringLiteral("Stelvane\\") + ProgramFileName() + kFormsPath;
    return kFormsPath;
}
