#pragma once
// The league monitor Stelvane run as a program of its own beside a writer of
// the same match: its launcher set up to start it on the match by itself, and
// the pages it shows read from its log (ZEQUOR_MONITOR_LOG).
#include "core/model/unit_Wedstrijd.h"
#include "core/model/unit_ZQStore.h"
#include "gui/core/unit_ZQFormStorage.h"
#include "platform/ui/FormStorage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>

// Makes `match`, stored as `configFile`, the monitor's default match, and
// leaves its launcher starting the monitor by itself in a window, as a user
// leaves it after ticking "Automatisch starten" once. False when the match
// could not be stored.
inline bool PrepareMonitorLauncher(TWedstrijd& match, const QString& configFile) {
    QDir().mkpath(QFileInfo(configFile).absolutePath());
    if (!match.SaveToFile(configFile)) return false;
    TWedstrijd::WriteDefaultMatchFile(configFile, QStringLiteral("Stelvane"));

    SetStoreProgram(TStoreProgram::Stelvane, QStringLiteral("Stelvane"));
    QMainWindow launcher;
    launcher.setObjectName(QStringLiteral("frmMain"));
    auto* autoExecute = new QCheckBox(&launcher);
    autoExecute->setObjectName(QStringLiteral("cbAutoExecute"));
    autoExecute->setChecked(true);
    auto* fullScreen = new QCheckBox(&launcher);
    fullScreen->setObjectName(QStringLiteral("cbFullScreen"));
    fullScreen->setChecked(false);
    AttachNewFormStorage(&launcher, {QStringLiteral("cbAutoExecute.checked"), QStringLiteral("cbFullScreen.checked")})
        ->SaveFormPlacement();
    SetStoreProgram(TStoreProgram::ZQ);
    return true;
}

// The monitor's process, killed when the test ends.
class TMonitorProcess {
public:
    ~TMonitorProcess() { Stop(); }
    // Ends the monitor (before its match goes).
    void Stop() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    static QString Program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/Stelvane"); }
    static bool Built() { return QFileInfo(Program()).isExecutable(); }

    // Starts the monitor headless with its page log on.
    bool Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZEQUOR_MONITOR_LOG"), QStringLiteral("1"));
        process.setProcessEnvironment(env);
        process.start(Program(), {});
        return process.waitForStarted(10000);
    }

    // The next page line of the monitor's log, within `ms`; empty when none.
    QString NextPage(int ms) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                if (line.startsWith(QStringLiteral("page "))) return line;
            }
            if (process.state() == QProcess::NotRunning) return QString();
            process.waitForReadyRead(200);
        }
        return QString();
    }

    QString Errors() { return QString::fromUtf8(process.readAllStandardError()); }
    bool Running() const { return process.state() == QProcess::Running; }

private:
    QProcess process;
};
