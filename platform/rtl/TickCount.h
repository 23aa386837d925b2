#pragma once
// A monotonic millisecond count for waits and time-outs ("wait up to 2000 ms").
// It never goes back when the clock of the machine is set. Tests put in their
// own source (see tests/support/FakeClock.h).

#include <QtGlobal>

#include <functional>

namespace rtl {

qint64 GetTickCount64();
// The low 32 bits, wrapping after about 49.7 days like the old count.
quint32 GetTickCount();

// An empty function restores the real clock.
void SetTickCountForTests(std::function<qint64()> source);

} // namespace rtl
