#include "Timer.h"

#include "Application.h"

TTimer::TTimer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, &TTimer::Tick);
}

void TTimer::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    Update();
}

void TTimer::SetInterval(int value) {
    if (interval_ == value)
        return;
    interval_ = value;
    Update();
}

void TTimer::SetOnTimer(std::function<void()> handler) {
    onTimer_ = std::move(handler);
    Update();
}

void TTimer::Update() {
    // Changing the interval or switching on starts counting anew.
    timer_.stop();
    if (enabled_ && interval_ > 0 && onTimer_ && !inHandler_)
        timer_.start(interval_);
}

void TTimer::Tick() {
    if (inHandler_)
        return;
    inHandler_ = true;
    bool failed = false;
    try {
        // A copy: the handler may replace itself.
        const std::function<void()> handler = onTimer_;
        if (handler)
            handler();
    } catch (...) {
        failed = true;
        timer_.stop();
        HandleCurrentException();
    }
    inHandler_ = false;
    // Re-armed after a failure (its message has been answered by now), and
    // after the handler changed the timer, which stopped it meanwhile.
    if (failed || !timer_.isActive())
        Update();
}
