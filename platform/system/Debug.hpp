#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorlix {

/// The platform's debug log: one plain text line per call, to standard error by default. One
/// for the process, as standard error is.
class Debug {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void Log(std::string_view line);
    static void LogWarning(std::string_view line);

    /// Replaces where lines go; an empty sink restores standard error. Returns the previous sink.
    static Sink SetSink(Sink sink);
};

} // namespace vorlix
