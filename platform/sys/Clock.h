#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The program's one clock: every "today" and "now" is read here, so that a
// test can stand the whole program on a chosen day. Unset, it is the
// machine's clock; set, it stays at the set moment until reset. Elapsed
// times (timers, timeouts) are not read here.
namespace zav::sys {

// The current local date-time, date, time and UTC date-time.
QDateTime now();
QDate today();
QTime timeNow();
QDateTime nowUtc();

// Stands the clock still at `at` (local time when it carries no zone); an
// invalid date-time resets it.
void setClock(const QDateTime& at);
// Back to the machine's clock.
void resetClock();
// True while the clock is set.
bool isClockSet();

// Sets the clock for its lifetime and puts back what was there before.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime& at);
    explicit FixedClock(const QDate& day, const QTime& time = QTime(12, 0));
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    QDateTime previous_;
};

}  // namespace zav::sys
