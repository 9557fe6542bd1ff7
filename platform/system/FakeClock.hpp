#pragma once

#include "platform/system/Clock.hpp"
#include "platform/system/DateTime.hpp"

namespace vorlix {

/// A clock for tests: while it lives, Clock::Now() gives its time, which moves only when told.
/// Restores the previous source when destroyed.
class FakeClock {
public:
    /// Starts at `start` (a local time; Unspecified is taken as local).
    explicit FakeClock(DateTime start = DateTime::FromCalendar(2020, 1, 1, 12, 0, 0, DateTimeKind::Local));
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Set(DateTime now);
    void Advance(double seconds);
    DateTime Now() const { return now; }

private:
    DateTime now;
    Clock::Source previous;
};

} // namespace vorlix
