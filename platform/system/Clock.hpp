#pragma once

#include "platform/system/DateTime.hpp"

#include <functional>

namespace vorlix {

/// A clock: the device's, or one whose source a test replaces (FakeClock) to make
/// time-dependent rules exact. Each engine has its own (Of); code without an engine at hand
/// takes the device's (System) unless it is given another.
class Clock {
public:
    using Source = std::function<DateTime()>;

    /// `engine`'s clock: the one the game's rules ask for the time. Any keeper of services
    /// will do, so that this layer needs no engine of its own.
    template <class Keeper>
    static Clock& Of(Keeper& engine) {
        return engine.template Service<Clock>();
    }
    /// The device's clock, never replaced.
    static const Clock& System();

    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    /// The current local date and time (kind Local).
    DateTime Now() const;
    /// The current date and time in UTC (kind Utc).
    DateTime UtcNow() const;

    /// Replaces where Now and UtcNow come from; the source returns local time. An empty source
    /// restores the device's clock. Returns the previous source.
    Source SetSource(Source source);

private:
    Source source;
};

} // namespace vorlix
