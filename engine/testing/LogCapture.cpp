/*
 * Swaps in a sink that copies each line and restores the previous one on destruction, so nested
 * captures must end in reverse order.
 */
#include "engine/testing/LogCapture.hpp"

namespace vorlix {

LogCapture::LogCapture() {
    previous = Debug::SetSink([this](std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() { Debug::SetSink(std::move(previous)); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

} // namespace vorlix
