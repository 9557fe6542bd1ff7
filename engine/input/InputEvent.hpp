#pragma once

#include "engine/scene/Math.hpp"

#include <cstdint>
#include <string_view>

namespace vorlix {

/// Keys the game answers; everything else is Other.
enum class Key { Other, Space, Enter, Escape, Back, F11 };

/// One input happening, in drawable pixels (origin top left, y down), as a backend or a test delivers it.
struct InputEvent {
    /// FocusLost: the window or the app went to the background (another window, the home key).
    enum class Type { PointerDown, PointerMove, PointerUp, Wheel, KeyDown, FocusLost };
    Type type = Type::PointerDown;
    Vector2 position{0, 0}; ///< pointer events
    Vector2 wheel{0, 0};    ///< notches; y up = away from the user
    Key key = Key::Other;
    std::int64_t pointer = 0; ///< which finger (or the mouse): presses follow one pointer

    static InputEvent Down(Vector2 at, std::int64_t id = 0) { return {Type::PointerDown, at, {0, 0}, Key::Other, id}; }
    static InputEvent Move(Vector2 at, std::int64_t id = 0) { return {Type::PointerMove, at, {0, 0}, Key::Other, id}; }
    static InputEvent Up(Vector2 at, std::int64_t id = 0) { return {Type::PointerUp, at, {0, 0}, Key::Other, id}; }
    static InputEvent Scroll(Vector2 at, Vector2 notches) { return {Type::Wheel, at, notches, Key::Other, 0}; }
    static InputEvent Press(Key k) { return {Type::KeyDown, {0, 0}, {0, 0}, k, 0}; }
    static InputEvent LostFocus() { return {Type::FocusLost, {0, 0}, {0, 0}, Key::Other, 0}; }

    /// "Space", "Enter" (or "Return"), "Escape", "Back", "F11", case-insensitive; Other for the rest.
    static Key KeyFromName(std::string_view name);
};

} // namespace vorlix
