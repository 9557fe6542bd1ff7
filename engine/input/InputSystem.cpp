/*
 * Collects input events between frames and plays them in order at the start of the next one, hit
 * testing each pointer position in canvas units. One press is followed at a time: it starts on
 * pointer down, may turn from a button press into a drag, and ends on release or loss of focus.
 * Keys and automation skip the press and act on the shown elements directly. After a tap or click
 * the UiSystem is refreshed, so the next event in the same frame is tested against the updated UI.
 */
#include "engine/input/InputSystem.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/UiSystem.hpp"

namespace vorlix {

UiSystem* InputSystem::ui(Engine& engine) { return engine.GetSubsystem<UiSystem>(); }

void InputSystem::Push(const InputEvent& event) { queue.push_back(event); }

void InputSystem::FrameStart(Engine& engine) {
    // An event pushed by a callback during handling lands in the other vector and waits for the
    // next frame, so the loop never walks a vector that is growing.
    handling.swap(queue);
    for (const InputEvent& e : handling) handle(engine, e);
    handling.clear();
    // Moves are summed while events are handled and applied once here: moves of 5, 7 and 3 units
    // reach the scroll view as one drag of 15 with the frame's time.
    flushDrag(engine);
    if (UiSystem* system = ui(engine)) {
        ScrollRect* held = press.dragging ? press.scroll.Get() : nullptr;
        for (ScrollRect* s : system->ScrollRects()) {
            // The view under a dragging finger is moved by the drag alone; inertia would add to
            // it.
            if (s != held) s->StepInertia(engine.DeltaTime());
        }
    }
}

void InputSystem::handle(Engine& engine, const InputEvent& e) {
    switch (e.type) {
    case InputEvent::Type::PointerDown: pointerDown(engine, e.position, e.pointer); break;
    case InputEvent::Type::PointerMove: pointerMove(engine, e.position, e.pointer); break;
    case InputEvent::Type::PointerUp: pointerUp(engine, e.position, e.pointer); break;
    case InputEvent::Type::Wheel:
        if (UiSystem* system = ui(engine)) {
            const UiHit hit = system->Raycast(UiSystem::ScreenToCanvas(engine.GetScreen(), e.position));
            if (hit.scroll) hit.scroll->Scroll(e.wheel);
        }
        break;
    case InputEvent::Type::KeyDown: HandleKey(engine, e.key); break;
    case InputEvent::Type::FocusLost:
        // A finger held when the focus went will not be lifted here.
        endPress();
        PressPauseButton(engine);
        break;
    }
}

void InputSystem::HandleKey(Engine& engine, Key key) {
    switch (key) {
    case Key::Space:
    case Key::Enter: TapTapArea(engine); break;
    case Key::Escape:
    case Key::Back: PressCloseButton(engine); break;
    default: break;
    }
}

void InputSystem::pointerDown(Engine& engine, Vector2 at, std::int64_t pointer) {
    UiSystem* system = ui(engine);
    if (!system) return;
    const Vector2 p = UiSystem::ScreenToCanvas(engine.GetScreen(), at);
    const UiHit hit = system->Raycast(p);
    if (press.active) {
        // A second finger while one is held: fast alternating thumbs still tap.
        if (hit.tapArea && hit.tapArea->OnTap) {
            hit.tapArea->OnTap();
            system->Refresh(engine);
        }
        // The second finger is not recorded, so its moves and release fail the pointer check and
        // cannot disturb the held press.
        return;
    }
    press = Press{};
    press.active = true;
    press.pointer = pointer;
    press.start = press.last = p;
    // Set before the tap area returns early, so a press that has already tapped can still become a
    // drag.
    press.scroll = hit.scroll;
    if (hit.tapArea) {
        if (hit.tapArea->OnTap) hit.tapArea->OnTap();
        system->Refresh(engine);
        return;
    }
    if (hit.button && hit.button->IsPressable()) {
        press.button = hit.button;
        hit.button->pressedLook = true;
    }
}

void InputSystem::pointerMove(Engine& engine, Vector2 at, std::int64_t pointer) {
    if (!press.active || pointer != press.pointer) return;
    UiSystem* system = ui(engine);
    if (!system) return;
    const Vector2 p = UiSystem::ScreenToCanvas(engine.GetScreen(), at);
    if (press.dragging) {
        press.pendingDrag += p - press.last;
    } else if (press.scroll && glm::length(p - press.start) > DRAG_THRESHOLD) {
        press.dragging = true;
        // The distance is measured from the start, so slow movement adds up too. The first drag
        // covers all of it: a press at y 100 that reaches 130 drags by 30, and a next move to 135
        // adds 5.
        press.pendingDrag += p - press.start;
        if (Button* b = press.button.Get()) b->pressedLook = false;
        // Forgetting the button keeps the release from clicking it.
        press.button = nullptr;
    } else if (Button* b = press.button.Get()) {
        // The pressed look follows the finger in and out of the button.
        b->pressedLook = system->Raycast(p).button == b;
    }
    press.last = p;
}

void InputSystem::flushDrag(Engine& engine) {
    if (!press.dragging) return;
    // Runs each frame of a drag, with a zero movement when the finger rests.
    if (ScrollRect* s = press.scroll.Get()) s->Drag(press.pendingDrag, engine.DeltaTime());
    press.pendingDrag = {0, 0};
}

void InputSystem::pointerUp(Engine& engine, Vector2 at, std::int64_t pointer) {
    if (!press.active || pointer != press.pointer) return;
    UiSystem* system = ui(engine);
    const Vector2 p = UiSystem::ScreenToCanvas(engine.GetScreen(), at);
    if (press.dragging) {
        press.pendingDrag += p - press.last;
        // The last movement must reach the view before the drag ends, as endPress discards
        // whatever is pending.
        flushDrag(engine);
        if (ScrollRect* s = press.scroll.Get()) s->EndDrag();
    } else if (Button* b = press.button.Get(); b && system) {
        const bool over = system->Raycast(p).button == b;
        b->pressedLook = false;
        if (over && b->IsPressable()) {
            b->Click();
            system->Refresh(engine);
        }
    }
    endPress();
}

void InputSystem::endPress() {
    // Must come before the reset, which drops the reference and would leave the button looking
    // pressed.
    if (Button* b = press.button.Get()) b->pressedLook = false;
    press = Press{};
}

namespace {
// The top-most shown raycast target for which `act` returns true (it has acted on it).
template <class Act>
bool actOnTopmost(UiSystem& system, Act act) {
    const auto& canvases = system.Canvases();
    const auto& elements = system.Elements();
    for (size_t ci = canvases.size(); ci-- > 0;) {
        // Later elements lie on top, so both loops run backwards. The test comes before the
        // decrement, which keeps the unsigned index from wrapping: first 4 and count 3 visits 6,
        // 5, 4.
        for (size_t ei = canvases[ci].first + canvases[ci].count; ei-- > canvases[ci].first;) {
            const UiElement& e = elements[ei];
            if (e.raycast && act(e)) return true;
        }
    }
    return false;
}
} // namespace

bool InputSystem::TapTapArea(Engine& engine) {
    UiSystem* system = ui(engine);
    if (!system) return false;
    const bool tapped = actOnTopmost(*system, [](const UiElement& e) {
        auto* area = e.object->GetComponent<TapArea>();
        if (!area || !area->Enabled()) return false;
        // An enabled area without a callback still takes the tap, so nothing beneath it is tried.
        if (area->OnTap) area->OnTap();
        return true;
    });
    if (tapped) system->Refresh(engine);
    return tapped;
}

bool InputSystem::PressCloseButton(Engine& engine) { return pressTopmostNamed(engine, CLOSE_BUTTON_NAME); }

bool InputSystem::PressPauseButton(Engine& engine) { return pressTopmostNamed(engine, PAUSE_BUTTON_NAME); }

bool InputSystem::pressTopmostNamed(Engine& engine, const char* name) {
    UiSystem* system = ui(engine);
    if (!system) return false;
    const bool pressed = actOnTopmost(*system, [name](const UiElement& e) {
        if (e.object->Name() != name) return false;
        auto* button = e.object->GetComponent<Button>();
        // An unpressable button is passed over, and the search goes on to one of the same name
        // below.
        if (!button || !button->IsPressable()) return false;
        button->Click();
        return true;
    });
    if (pressed) system->Refresh(engine);
    return pressed;
}

// The order of the checks decides the reason given: a button both inactive and not interactable is
// reported as inactive.
Status InputSystem::PressButton(Engine& engine, Button& button) {
    UiSystem* system = ui(engine);
    if (!system) {
        return Fail("there is no UI to press it in");
    }
    if (!button.gameObject().ActiveInHierarchy()) {
        return Fail("it is not shown (inactive)");
    }
    if (!button.IsInteractable()) {
        return Fail("it is not interactable");
    }
    if (!button.IsPressable()) {
        return Fail("it is disabled or inside a group that hides it or refuses presses");
    }
    const UiElement* found = nullptr;
    for (const UiElement& e : system->Elements()) {
        if (e.object == &button.gameObject()) {
            found = &e;
            break;
        }
    }
    if (!found) {
        return Fail("it is not on any shown canvas");
    }
    // Taken into canvas units, the space that the screen bounds, the clip and Raycast share.
    const Vector2 centre(found->toCanvas * Vector4(found->rect.center(), 0, 1));
    const Vector2 size = Canvas::Size(engine.GetScreen());
    if (centre.x < 0 || centre.y < 0 || centre.x > size.x || centre.y > size.y) {
        return Fail("its centre is off the screen");
    }
    // Tested before the raycast, so a button scrolled away gets its own reason instead of being
    // called covered.
    if (found->clipped && !found->clip.Contains(centre)) {
        return Fail("it is scrolled out of its view");
    }
    const UiHit hit = system->Raycast(centre);
    if (hit.button != &button) {
        return Fail("it is covered by '" + (hit.target ? hit.target->Name() : std::string("nothing")) + "'");
    }
    // Clicks without touching the press state, so a finger held elsewhere keeps its press.
    button.Click();
    system->Refresh(engine);
    return {};
}

} // namespace vorlix
