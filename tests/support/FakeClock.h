#pragma once
// A clock the test moves by hand. While it lives, rtl::GetTickCount64() and
// rtl::Now() read it; the real clocks come back when it goes out of scope.
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TickCount.h"

class FakeClock {
public:
    explicit FakeClock(qint64 startTicks = 1000000, rtl::TDateTime now = 45356.5 /* 5-3-2024 12:00 */)
        : fTicks(startTicks), fNow(now)
    {
        rtl::SetTickCountForTests([this] { return fTicks; });
        rtl::SetNowForTests([this] { return fNow; });
    }
    ~FakeClock()
    {
        rtl::SetTickCountForTests({});
        rtl::SetNowForTests({});
    }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Moves the tick count and the date-time on by `msec` milliseconds.
    void Advance(qint64 msec)
    {
        fTicks += msec;
        fNow += static_cast<double>(msec) / 86400000.0;
    }
    void SetNow(rtl::TDateTime now) { fNow = now; }
    qint64 Ticks() const { return fTicks; }

private:
    qint64 fTicks;
    rtl::TDateTime fNow;
};
