#include "engine/ui/Button.hpp"

#include "engine/ui/Canvas.hpp"

namespace vorlix {

void Button::Click() {
    // A handler may clear or add handlers, or destroy the button (deferred): run a copy.
    const std::vector<Handler> handlers = onClick;
    for (const Handler& h : handlers) {
        if (h) h();
    }
}

bool Button::IsPressable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->Parent()) {
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled()) {
            if (!group->Interactable || !group->BlocksRaycasts || group->Alpha <= 0) return false;
        }
    }
    return true;
}

} // namespace vorlix
