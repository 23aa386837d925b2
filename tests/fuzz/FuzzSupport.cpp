#include "tests/fuzz/FuzzSupport.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace fuzz {
namespace {

class QuietDialogs : public DialogService {
public:
    ModalResult MessageBox(const MessageRequest& request) override {
        switch (request.defaultButton == mbNone ? FirstButton(request.buttons) : request.defaultButton) {
        case mbYes: return ModalResult::Yes;
        case mbNo: return ModalResult::No;
        case mbCancel: return ModalResult::Cancel;
        case mbAbort: return ModalResult::Abort;
        case mbRetry: return ModalResult::Retry;
        case mbIgnore: return ModalResult::Ignore;
        default: return ModalResult::OK;
        }
    }
    QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString GetSaveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString GetExistingDirectory(QWidget*, const QString&, const QString&) override { return {}; }
    bool GetColor(QWidget*, QColor&) override { return false; }
    bool GetFont(QWidget*, QFont&) override { return false; }
};

struct State {
    QTemporaryDir dir;
    QuietDialogs dialogs;
};

State* gState = nullptr;

} // namespace

void Environment() {
    if (gState)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // lives for the whole run
    gState = new State;
    qputenv("ZEQUOR_REGISTRY", QFile::encodeName(gState->dir.filePath(QStringLiteral("registry.ini"))));
    SetDialogs(&gState->dialogs);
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
