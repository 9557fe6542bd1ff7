#pragma once

#include "engine/scene/Component.hpp"

namespace vorlix {

class GameObject;

/// Shows one of two pictures for an on/off state. Keeps its own state only: a screen that
/// stores the setting binds its own handler to the same tap.
class ToggleButton : public Component {
public:
    GameObject* OnImage = nullptr;
    GameObject* OffImage = nullptr;

    void SetIsOn(bool value);
    /// Flips the state; bound to the button's tap.
    void Clicked();
    bool IsOn() const { return isOn; }

private:
    void updateActiveImage();
    void toggleImages(GameObject* on, GameObject* off);

    bool isOn = true;
};

} // namespace vorlix
