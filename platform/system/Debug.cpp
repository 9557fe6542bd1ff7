#include "platform/system/Debug.hpp"

#include <cerrno>
#include <string>
#include <unistd.h>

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
    // One write, so that lines of two threads do not mix. A write that fails (a closed pipe, a
    // full disk) loses the line and nothing else.
    std::string text;
    text.reserve(line.size() + 1);
    text.append(line);
    text.push_back('\n');
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

void Debug::LogWarning(std::string_view line) { Log(line); }

Debug::Sink Debug::SetSink(Sink sink) {
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace vorlix
