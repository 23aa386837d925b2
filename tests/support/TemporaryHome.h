#pragma once
// HOME (and the settings folder below it) pointing at a folder of the test
// while the object lives: a first start on a fresh machine.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QtGlobal>

class TemporaryHome {
public:
    explicit TemporaryHome(const QString& home) : fOldHome(qgetenv("HOME")), fOldConfig(qgetenv("XDG_CONFIG_HOME")) {
        QDir().mkpath(home);
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    }
    ~TemporaryHome() {
        qputenv("HOME", fOldHome);
        if (fOldConfig.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", fOldConfig);
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

private:
    QByteArray fOldHome, fOldConfig;
};
