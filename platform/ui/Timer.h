#pragma once
// A timer as the programs use it: it runs while it is enabled, has an interval
// above 0 and a handler. An interval of 0 or less never fires (a Qt timer would
// fire without pause). An exception from the handler is shown as the
// application error handler shows it; the timer fires again only after that
// message was answered. The handler is not entered again while it runs (when
// it shows a box or processes messages, ticks that fall due meanwhile are skipped).

#include <QObject>
#include <QTimer>
#include <functional>

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Milliseconds; 1000 for a new timer.
    int Interval() const { return interval_; }
    void SetInterval(int value);
    const std::function<void()>& OnTimer() const { return onTimer_; }
    void SetOnTimer(std::function<void()> handler);

    // True while the timer is counting towards its next tick.
    bool IsRunning() const { return timer_.isActive(); }

private:
    void Update();
    void Tick();

    QTimer timer_;
    bool enabled_ = true;
    int interval_ = 1000;
    std::function<void()> onTimer_;
    bool inHandler_ = false;
};
