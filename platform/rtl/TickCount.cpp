/*
 * Gives milliseconds from the monotonic clock, so 2 s and 500000000 ns make 2500, unless a source
 * was set; that source then serves both the 64-bit and the 32-bit count.
 */
#include "platform/rtl/TickCount.h"

#include <ctime>

namespace rtl {

namespace {

std::function<qint64()>& Source()
{
    static std::function<qint64()> source;
    return source;
}

} // namespace

qint64 GetTickCount64()
{
    if (Source())
        return Source()();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

quint32 GetTickCount() { return static_cast<quint32>(GetTickCount64()); }

void SetTickCountForTests(std::function<qint64()> source) { Source() = std::move(source); }

} // namespace rtl
