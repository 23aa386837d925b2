/*
 * Lets a long loop handle pending events and see whether Escape is down. The probe, an event
 * filter on the application object, learns of the key only as events are delivered, so a loop must
 * call ProcessMessages between its calls of EscapeHeld to see a change. A function set by a test
 * takes the place of either.
 */
#include "platform/interact/EventLoop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {

std::function<void()> processHook;
std::function<bool()> escapeProbe;

// Follows the Escape key through the whole program. A release that never
// arrives because another program took the keyboard is covered by clearing
// the state when the program loses the focus.
class TEscapeProbe : public QObject {
public:
    bool held = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape)
                held = true;
            break;
        }
        case QEvent::KeyRelease: {
            auto* key = static_cast<QKeyEvent*>(event);
            // A held key can send repeated release and press pairs; those releases are skipped, or
            // held would drop out while the key is still down.
            if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
                held = false;
            break;
        }
        case QEvent::ApplicationDeactivate:
            held = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The application object owns the probe, and QPointer turns null when it is deleted, so a later
// application object gets a new one.
QPointer<TEscapeProbe> probe;

} // namespace

void ProcessMessages() {
    if (processHook)
        processHook();
    else
        QCoreApplication::processEvents();
}

void SetProcessMessagesForTests(std::function<void()> hook) { processHook = std::move(hook); }

void InstallEscapeProbe() {
    if (probe || !QCoreApplication::instance())
        return;
    probe = new TEscapeProbe;
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
}

bool EscapeHeld() {
    if (escapeProbe)
        return escapeProbe();
    InstallEscapeProbe();
    return probe && probe->held;
}

void SetEscapeProbeForTests(std::function<bool()> newProbe) { escapeProbe = std::move(newProbe); }
