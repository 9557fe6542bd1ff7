#pragma once

#include "core/types/SceneType.hpp"

#include <vector>

namespace vorlix {

/// The way the player came: the screens opened one over another, the shown one on top, so that
/// going back returns to the screen that opened the shown one at any depth.
class ScreenStack {
public:
    /// Shows `screen` over the shown one. When `screen` is already in the stack, the screens above
    /// it are taken off instead: going to a screen the player came through is a return to it, and
    /// no screen is ever in the stack twice (title, map, title, map, ... stays two deep).
    void Push(SceneType screen);
    /// Takes the shown screen off, showing the one below; false, changing nothing, when there is
    /// no screen below to go back to.
    bool Pop();
    /// Shows `screen` in place of the shown one (or as the first, on an empty stack); a screen
    /// further down of the same name is taken off, as with Push.
    void Replace(SceneType screen);

    /// The shown screen; None when there is none.
    SceneType Top() const;
    /// The screen Pop would show; None when there is none.
    SceneType Below() const;
    /// From the first screen to the shown one.
    const std::vector<SceneType>& Screens() const { return screens; }

private:
    std::vector<SceneType> screens;
};

} // namespace vorlix
