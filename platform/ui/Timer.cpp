#include "platform/ui/Timer.h"

#include "platform/ui/Application.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {
    fTimer.setSingleShot(false);
    connect(&fTimer, &QTimer::timeout, this, &TTimer::Tick);
}

void TTimer::SetEnabled(bool value) {
    if (fEnabled == value)
        return;
    fEnabled = value;
    Update();
}

void TTimer::SetInterval(int value) {
    if (fInterval == value)
        return;
    fInterval = value;
    Update();
}

void TTimer::SetOnTimer(std::function<void()> handler) {
    fOnTimer = std::move(handler);
    Update();
}

void TTimer::Update() {
    // Changing the interval or switching on starts counting anew.
    fTimer.stop();
    if (fEnabled && fInterval > 0 && fOnTimer && !fInHandler)
        fTimer.start(fInterval);
}

void TTimer::Tick() {
    if (fInHandler)
        return;
    fInHandler = true;
    bool failed = false;
    try {
        // A copy: the handler may replace itself.
        const std::function<void()> handler = fOnTimer;
        if (handler)
            handler();
    } catch (...) {
        failed = true;
        fTimer.stop();
        HandleCurrentException();
    }
    fInHandler = false;
    // Re-armed after a failure (its message has been answered by now), and
    // after the handler changed the timer, which stopped it meanwhile.
    if (failed || !fTimer.isActive())
        Update();
}
