/*
 * Hands out a stored time that moves only through Set and Advance.
 */
#include "platform/system/FakeClock.hpp"

namespace vorlix {

FakeClock::FakeClock(DateTime start) {
    Set(start);
    previous = Clock::SetSource([this] { return now; });
}

FakeClock::~FakeClock() { Clock::SetSource(std::move(previous)); }

void FakeClock::Set(DateTime value) {
    // Retagging keeps the ticks; left Unspecified, the time would be taken as UTC by ToLocalTime
    // and shifted.
    now = value.Kind() == DateTimeKind::Unspecified ? DateTime(value.Ticks(), DateTimeKind::Local) : value;
}

void FakeClock::Advance(double seconds) { now = now.AddSeconds(seconds); }

} // namespace vorlix
