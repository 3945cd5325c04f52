/*
 * Serves the time from one atomic value that holds either a fixed moment or a marker for "not
 * set". The other readers go through now(), so they all follow setClock.
 */
#include "platform/sys/Clock.h"

#include <atomic>
#include <limits>

namespace zav::sys {

namespace {

constexpr qint64 kUnset = std::numeric_limits<qint64>::min();

// Milliseconds since the epoch of the set moment; read from any thread.
std::atomic<qint64> setAt{kUnset};

}  // namespace

QDateTime now()
{
    // Loaded once, so a reset between test and use cannot pass the marker off as a time.
    const qint64 at = setAt.load(std::memory_order_relaxed);
    return at == kUnset ? QDateTime::currentDateTime() : QDateTime::fromMSecsSinceEpoch(at);
}

QDate today()
{
    return now().date();
}

QTime timeNow()
{
    return now().time();
}

QDateTime nowUtc()
{
    return now().toUTC();
}

void setClock(const QDateTime& at)
{
    setAt.store(at.isValid() ? at.toMSecsSinceEpoch() : kUnset, std::memory_order_relaxed);
}

void resetClock()
{
    setClock(QDateTime());
}

bool isClockSet()
{
    return setAt.load(std::memory_order_relaxed) != kUnset;
}

// An invalid previous_ means the clock was not set, and setClock turns it back into a reset.
// Nested objects must end in reverse order.
FixedClock::FixedClock(const QDateTime& at)
    : previous_(isClockSet() ? now() : QDateTime())
{
    setClock(at);
}

FixedClock::FixedClock(const QDate& day, const QTime& time)
    : FixedClock(QDateTime(day, time))
{
}

FixedClock::~FixedClock()
{
    setClock(previous_);
}

}  // namespace zav::sys
