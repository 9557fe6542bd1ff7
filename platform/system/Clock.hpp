#pragma once

#include "platform/system/DateTime.hpp"

#include <functional>

namespace vorlix {

/// The device clock. Tests replace its source (see FakeClock) to make time-dependent rules exact.
class Clock {
public:
    using Source = std::function<DateTime()>;

    /// The current local date and time (kind Local).
    static DateTime Now();
    /// The current date and time in UTC (kind Utc).
    static DateTime UtcNow();

    /// Replaces where Now and UtcNow come from; the source returns local time. An empty source
    /// restores the system clock. Returns the previous source.
    static Source SetSource(Source source);
};

} // namespace vorlix
