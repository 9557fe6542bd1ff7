#pragma once

#include "platform/system/Clock.hpp"
#include "platform/system/DateTime.hpp"

#include <memory>

namespace vorlix {

class Engine;

/// A clock for tests whose time moves only when told. Pass it where a Clock is asked for, or
/// make an engine's clock tell its time (Drive).
class FakeClock : public Clock {
public:
    /// Starts at `start` (a local time; Unspecified is taken as local).
    explicit FakeClock(DateTime start = DateTime::FromCalendar(2020, 1, 1, 12, 0, 0, DateTimeKind::Local));

    /// From now on `engine`'s clock tells this clock's time (the last one it was told, should
    /// this clock go first).
    void Drive(Engine& engine) const;

    void Set(DateTime value);
    void Advance(double seconds);

private:
    Source followMe() const;

    std::shared_ptr<DateTime> now;
};

} // namespace vorlix
