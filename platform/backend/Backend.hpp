#pragma once

#include "platform/input/InputEvent.hpp"
#include "platform/render/RenderDevice.hpp"

#include <vector>

namespace vorlix {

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
    /// Shows the frame drawn since the last call.
    virtual void Present() = 0;
    virtual RenderDevice& Device() = 0;
};

} // namespace vorlix
