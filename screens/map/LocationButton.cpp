#include "screens/map/LocationButton.hpp"

#include "core/theme/UIColorManager.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/system/Debug.hpp"
#include "platform/ui/Graphic.hpp"

#include <string>
#include <utility>

namespace vorlix {

namespace {
template <class T>
T* childComponent(const GameObject& owner, const std::string& name) {
    GameObject* child = owner.Find(name);
    return child ? child->GetComponent<T>() : nullptr;
}
} // namespace

void LocationButton::Init(const std::string& dark, const std::string& light, bool isLocked, int blockCountToUnlock) {
    darkColor = dark;
    lightColor = light;
    background = GetComponent<Image>();

    Debug::Log("setting background color to " + darkColor);
    updateColors();

    locationThumbnail = childComponent<Image>(gameObject(), THUMBNAIL_IMAGE_PATH);
    lockIcon = childComponent<Image>(gameObject(), LOCK_ICON_PATH);
    totalToUnlock = childComponent<Text>(gameObject(), TOTAL_TO_UNLOCK_PATH);
    totalCaption = childComponent<Text>(gameObject(), TOTAL_CAPTION_PATH);
    if (lockIcon) UIColorManager::SetImageColor(lockIcon, lightColor);
    if (totalToUnlock) UIColorManager::SetTextColor(totalToUnlock, lightColor);
    if (totalCaption) UIColorManager::SetTextColor(totalCaption, lightColor);

    updateLockedUI(isLocked);
    setBlockCountToUnlockText(blockCountToUnlock);
}

void LocationButton::ToggleSelected() {
    std::swap(darkColor, lightColor);
    updateColors();
    isSelected = !isSelected;
    const float scale = isSelected ? SELECTED_SCALE : 1.0f;
    transform().SetLocalScale({scale, scale, 1});
}

void LocationButton::updateColors() {
    if (background) UIColorManager::SetImageColor(background, darkColor);
}

void LocationButton::updateLockedUI(bool isLocked) {
    setThumbnailAlpha(isLocked);
    if (lockIcon) lockIcon->gameObject().SetActive(isLocked);
}

void LocationButton::setThumbnailAlpha(bool isLocked) {
    if (!locationThumbnail) return;
    Color color = locationThumbnail->GetColor();
    color.a = isLocked ? LOCKED_ALPHA : NORMAL_ALPHA;
    locationThumbnail->SetColor(color);
}

void LocationButton::setBlockCountToUnlockText(int blockCountToUnlock) {
    if (blockCountToUnlock == 0) {
        if (totalToUnlock) totalToUnlock->gameObject().SetActive(false);
        if (totalCaption) totalCaption->gameObject().SetActive(false);
        return;
    }
    if (totalToUnlock) totalToUnlock->SetText(std::to_string(blockCountToUnlock));
}

} // namespace vorlix
