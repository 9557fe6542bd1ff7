/*
 * Keeps the time in one shared DateTime that each source from followMe reads, so Set and Advance
 * reach this clock and driven engines alike.
 */
#include "engine/testing/FakeClock.hpp"

#include "engine/scene/Engine.hpp"

namespace vorlix {

FakeClock::FakeClock(DateTime start) : now(std::make_shared<DateTime>()) {
    Set(start);
    SetSource(followMe());
}

// Captures the shared pointer, not `this`, so a source can outlive the clock.
Clock::Source FakeClock::followMe() const {
    return [time = now] { return *time; };
}

void FakeClock::Drive(Engine& engine) const { Clock::Of(engine).SetSource(followMe()); }

void FakeClock::Set(DateTime value) {
    *now = value.Kind() == DateTimeKind::Unspecified ? DateTime(value.Ticks(), DateTimeKind::Local) : value;
}

void FakeClock::Advance(double seconds) { *now = now->AddSeconds(seconds); }

} // namespace vorlix
