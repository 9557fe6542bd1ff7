#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

/// The platform's debug log: one plain text line per call, to standard error by default.
class Debug {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Log(std::string_view line);
    static void LogWarning(std::string_view line);

    /// Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

/// Collects every log line while it lives (tests use it to check the game's log lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    Debug::Sink previous;
};

} // namespace vorlix
