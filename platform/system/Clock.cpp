/*
 * Answers the time from a replaceable source when one is set and from the device's system clock
 * otherwise, converted to the kind that each method promises.
 */
#include "platform/system/Clock.hpp"

#include <chrono>

namespace vorlix {

namespace {
DateTime systemUtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // A tick is 100 ns, so one second after the epoch counts 10,000,000 and gives
    // 621,355,968,010,000,000.
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        sinceEpoch);
    return DateTime(DateTime::UNIX_EPOCH_TICKS + ticks.count(), DateTimeKind::Utc);
}
} // namespace

const Clock& Clock::System() {
    // Read-only: the device's clock, the same for every engine.
    static const Clock device;
    return device;
}

DateTime Clock::Now() const {
    if (source) return source().ToLocalTime();
    return systemUtcNow().ToLocalTime();
}

DateTime Clock::UtcNow() const {
    if (source) return source().ToUniversalTime();
    return systemUtcNow();
}

Clock::Source Clock::SetSource(Source newSource) {
    Source previous = std::move(source);
    source = std::move(newSource);
    return previous;
}

} // namespace vorlix
