#pragma once

#include "engine/input/InputEvent.hpp"
#include "engine/scene/Engine.hpp"
#include "platform/system/Result.hpp"

#include <string>
#include <vector>

namespace vorlix {

class Button;
class ScrollRect;
class UiSystem;

/// Turns pointer, wheel and key events into what a player means: a tap on a button presses
/// it when the pointer is released over the same button; a tap elsewhere reaches the tap
/// area under it at once (the game answers in the same frame); a drag that starts in a
/// scroll view scrolls it (and cancels a button press it began on); Space and Enter tap
/// the top-most tap area; Escape (and Android's back) press a shown "CloseButton"; losing the
/// focus presses a shown "PauseButton" (a game in play stands still while the player is away).
/// The top-most raycast target under the pointer takes the tap: decoration that should
/// let taps through sets Graphic::RaycastTarget to false.
class InputSystem : public Subsystem {
public:
    /// Queues an event; queued events are handled at the start of the next frame.
    void Push(const InputEvent& event);
    void FrameStart(Engine& engine) override;

    // --- what a player does, also used by automation; each needs a refreshed UiSystem ---
    /// Taps the top-most shown tap area; false when none is shown.
    bool TapTapArea(Engine& engine);
    /// Presses the top-most shown, pressable button named "CloseButton"; false when there is none.
    bool PressCloseButton(Engine& engine);
    /// Presses the top-most shown, pressable button named "PauseButton"; false when there is none.
    bool PressPauseButton(Engine& engine);
    /// Presses `button` as a finger on its centre would: only when it is shown, pressable and
    /// the top-most thing there. A refusal says why, and nothing is pressed.
    Status PressButton(Engine& engine, Button& button);
    void HandleKey(Engine& engine, Key key);

    /// Canvas units a press may move before it becomes a drag.
    static constexpr float DRAG_THRESHOLD = 20;
    static constexpr const char* CLOSE_BUTTON_NAME = "CloseButton";
    static constexpr const char* PAUSE_BUTTON_NAME = "PauseButton";

private:
    struct Press {
        bool active = false;
        std::int64_t pointer = 0;
        Ref<Button> button;
        Ref<ScrollRect> scroll;
        Vector2 start{0, 0};
        Vector2 last{0, 0};
        Vector2 pendingDrag{0, 0};
        bool dragging = false;
    };

    void handle(Engine& engine, const InputEvent& event);
    void pointerDown(Engine& engine, Vector2 at, std::int64_t pointer);
    void pointerMove(Engine& engine, Vector2 at, std::int64_t pointer);
    void pointerUp(Engine& engine, Vector2 at, std::int64_t pointer);
    void flushDrag(Engine& engine);
    void endPress();
    bool pressTopmostNamed(Engine& engine, const char* name);
    UiSystem* ui(Engine& engine);

    std::vector<InputEvent> queue;
    std::vector<InputEvent> handling;
    Press press;
};

} // namespace vorlix
