#pragma once
// A clock the test moves by hand. While it lives, rtl::GetTickCount64() and
// rtl::Now() read it; the real clocks come back when it goes out of scope.
#include "DateTime.h"
#include "TickCount.h"

class FakeClock {
public:
    explicit FakeClock(qint64 startTicks = 1000000, rtl::TDateTime now = 45356.5 /* 5-3-2024 12:00 */)
        : ticks_(startTicks), now_(now)
    {
        rtl::SetTickSource([this] { return ticks_; });
        rtl::SetNowSource([this] { return now_; });
    }
    ~FakeClock()
    {
        rtl::SetTickSource({});
        rtl::SetNowSource({});
    }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Moves the tick count and the date-time on by `msec` milliseconds.
    void Advance(qint64 msec)
    {
        ticks_ += msec;
        now_ += static_cast<double>(msec) / 86400000.0;
    }
    void SetNow(rtl::TDateTime now) { now_ = now; }
    qint64 Ticks() const { return ticks_; }

private:
    qint64 ticks_;
    rtl::TDateTime now_;
};
