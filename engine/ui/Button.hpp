#pragma once

#include "engine/scene/Component.hpp"

#include <functional>
#include <vector>

namespace vorlix {

/// A pressable control: a tap inside its rectangle (on an active, interactable button that
/// is not hidden by a canvas group) calls its click handlers in order. Pressed look: scale
/// 0.95 and slightly darker; disabled look: half transparent.
class Button : public Component {
public:
    Button() : Component(EngineKind::Button) {}
    using Handler = std::function<void()>;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    void AddOnClick(Handler handler) { onClick.push_back(std::move(handler)); }
    /// Runs the handlers as a press would (the caller has checked that it may be pressed).
    void Click();
    /// Shown (active in the hierarchy), interactable, and not inside a group that refuses it.
    bool IsPressable() const;

    bool pressedLook = false; ///< set by input while a press is held
    /// Its face stays opaque while it is not interactable: the control shows its disabled look
    /// itself (muted colours), where see-through would let what lies behind show through.
    bool DrawsOwnDisabledLook = false;

private:
    bool interactable = true;
    std::vector<Handler> onClick;
};

/// A full-screen (or any rectangle) area that turns taps into calls, behind the buttons.
class TapArea : public Component {
public:
    TapArea() : Component(EngineKind::TapArea) {}
    std::function<void()> OnTap;
};

} // namespace vorlix
