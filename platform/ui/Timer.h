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

    bool Enabled() const { return fEnabled; }
    void SetEnabled(bool value);
    // Milliseconds; 1000 for a new timer.
    int Interval() const { return fInterval; }
    void SetInterval(int value);
    const std::function<void()>& OnTimer() const { return fOnTimer; }
    void SetOnTimer(std::function<void()> handler);

    // True while the timer is counting towards its next tick.
    bool IsRunning() const { return fTimer.isActive(); }

private:
    void Update();
    void Tick();

    QTimer fTimer;
    bool fEnabled = true;
    int fInterval = 1000;
    std::function<void()> fOnTimer;
    bool fInHandler = false;
};
