// make-demo-match FOLDER [SHOOTERS] [--last]
// Makes a demo match of SHOOTERS shooters (default 300) in FOLDER. With
// --last ZQ, Score, finale and Stelvane show it at their next start.
#include "tools/unit_DemoMatch.h"

#include "platform/rtl/Exceptions.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    const bool last = args.removeAll(QStringLiteral("--last")) > 0;
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "gebruik: make-demo-match MAP [AANTAL-SCHUTTERS] [--last]\n");
        return 2;
    }
    bool ok = true;
    const int shooters = args.size() > 1 ? args[1].toInt(&ok) : 300;
    if (!ok || shooters < 0) {
        std::fprintf(stderr, "make-demo-match: '%s' is geen aantal\n", qPrintable(args[1]));
        return 2;
    }
    try {
        const QString file = DemoMatch::Make(args[0], shooters);
        if (last) {
            DemoMatch::RecordAsLastMatch(file);
            DemoMatch::RecordFinal();
        }
        std::printf("%s\n", qPrintable(file));
    } catch (const Exception& e) {
        std::fprintf(stderr, "make-demo-match: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
