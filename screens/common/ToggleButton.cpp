/*
 * Shows the picture that matches a flag: SetIsOn and Clicked change the flag first and then
 * refresh both objects, either of which may be null.
 */
#include "screens/common/ToggleButton.hpp"

#include "engine/scene/GameObject.hpp"

namespace vorlix {

void ToggleButton::SetIsOn(bool value) {
    isOn = value;
    updateActiveImage();
}

void ToggleButton::Clicked() {
    isOn = !isOn;
    updateActiveImage();
}

void ToggleButton::updateActiveImage() {
    if (isOn) {
        toggleImages(OnImage, OffImage);
    } else {
        toggleImages(OffImage, OnImage);
    }
}

void ToggleButton::toggleImages(GameObject* on, GameObject* off) {
    if (on) on->SetActive(true);
    if (off) off->SetActive(false);
}

} // namespace vorlix
