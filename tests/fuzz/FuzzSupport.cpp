/*
 * Holds the setup shared by a whole fuzz run. Folder and InputFile both go through Environment,
 * which builds the application and the State on the first call and returns at once after that.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "platform/interact/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {
namespace {

struct State {
    QTemporaryDir dir;
    TSilentDialogs dialogs; // every box gets its default button
};

State* gState = nullptr;

} // namespace

void Environment() {
    if (gState)
        return;
    // Must come before the QApplication, which picks its platform while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QApplication keeps using argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives for the whole run
    gState = new State;
    qputenv("ZEQUOR_REGISTRY", QFile::encodeName(gState->dir.filePath(QStringLiteral("registry.ini"))));
}

QString Folder() {
    Environment();
    return gState->dir.path();
}

QString InputFile(const std::uint8_t* data, std::size_t size, const QString& suffix) {
    Environment();
    const QString name = gState->dir.filePath(QStringLiteral("input") + suffix);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("fuzz: cannot write %s", qPrintable(name));
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    return name;
}

} // namespace fuzz
