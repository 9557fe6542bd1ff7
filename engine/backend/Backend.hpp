#pragma once

#include "engine/input/InputEvent.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/scene/Screen.hpp"

#include <functional>
#include <vector>

namespace vorlix {

/// The app leaving the screen, coming back, or being closed (a phone's app switcher, a hidden
/// browser tab, a page being left).
enum class Lifecycle { Background, Foreground, Terminating };

/// Where frames go and input comes from: a real window with a GL context, or nothing at all.
class Backend {
public:
    virtual ~Backend() = default;
    /// True for the backend without window, GPU or sound.
    virtual bool IsHeadless() const = 0;
    /// Appends the input that arrived since the last call; the window's own keys (F11) are handled here.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    /// The window was closed (or the system asked the app to quit).
    virtual bool QuitRequested() const = 0;
    /// The window cannot be drawn in after all (a context made late could not be made).
    virtual bool Failed() const { return false; }
    /// Shows the frame drawn since the last call.
    virtual void Present() = 0;
    /// True once after the window lost what it showed (uncovered, redrawn by the system): the
    /// next frame must be drawn even if nothing in it changed.
    virtual bool TakeContentsLost() { return false; }
    virtual RenderDevice& Device() = 0;
    /// From now on keeps `screen` (an engine's, which outlives the backend's use of it) at the
    /// size of what this backend draws on.
    virtual void SetScreen(Screen& screen) = 0;
    /// Called the moment the app changes state, even when no more frames will run (a phone
    /// may stop the app, a hidden tab runs no frames); a backend that has no such changes
    /// never calls it.
    using LifecycleHandler = std::function<void(Lifecycle)>;
    virtual void SetLifecycleHandler(const LifecycleHandler& /*handler*/) {}
};

} // namespace vorlix
