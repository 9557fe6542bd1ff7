#include "platform/system/Clock.hpp"

#include <chrono>

namespace vorlix {

namespace {
Clock::Source& currentSource() {
    static Clock::Source source;
    return source;
}

DateTime systemUtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime(DateTime::UNIX_EPOCH_TICKS + ticks.count(), DateTimeKind::Utc);
}
} // namespace

DateTime Clock::Now() {
    if (const auto& source = currentSource()) return source().ToLocalTime();
    return systemUtcNow().ToLocalTime();
}

DateTime Clock::UtcNow() {
    if (const auto& source = currentSource()) return source().ToUniversalTime();
    return systemUtcNow();
}

Clock::Source Clock::SetSource(Source source) {
    Source previous = std::move(currentSource());
    currentSource() = std::move(source);
    return previous;
}

} // namespace vorlix
