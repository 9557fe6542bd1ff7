/*
 * Turns a key's written name into a Key by exact comparison on a lowercased copy, so "ESC" gives
 * Key::Escape while " esc" gives Key::Other.
 */
#include "engine/input/InputEvent.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace vorlix {

Key InputEvent::KeyFromName(std::string_view name) {
    std::string lower(name);
    // std::tolower is undefined for negative values, hence unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "space") return Key::Space;
    if (lower == "enter" || lower == "return") return Key::Enter;
    if (lower == "escape" || lower == "esc") return Key::Escape;
    if (lower == "back") return Key::Back;
    if (lower == "f11") return Key::F11;
    return Key::Other;
}

} // namespace vorlix
