#pragma once

#include "platform/system/Debug.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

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
