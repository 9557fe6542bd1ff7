#include "platform/system/Debug.hpp"

#include <cstdio>

namespace vorlix {

namespace {
// Process-wide, as standard error is: the log of every engine goes the same way.
Debug::Sink& currentSink() {
    static Debug::Sink sink;
    return sink;
}
} // namespace

void Debug::Log(std::string_view line) {
    if (auto& sink = currentSink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Debug::LogWarning(std::string_view line) { Log(line); }

Debug::Sink Debug::SetSink(Sink sink) {
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace vorlix
