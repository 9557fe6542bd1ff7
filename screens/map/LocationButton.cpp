/*
 * Drives one card of the map. Init finds the optional children by name, colours them and sets the
 * lock state; after that Update runs updatePack, which polls the pack's status and brings the
 * ring, the thumbnail and the note in line with it. ToggleSelected swaps the colours that Init
 * stored, so it has to come after Init.
 */
#include "screens/map/LocationButton.hpp"

#include "core/theme/ColorUtils.hpp"
#include "core/theme/UIColorManager.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/resources/ResourcePacks.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "platform/system/Debug.hpp"

#include <algorithm>
#include <cmath>

#include <string>
#include <utility>

namespace vorlix {

namespace {
// A missing child and a child without the component both give null, so callers test one pointer.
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

    // Has to follow the lookups above, since it works on locationThumbnail and lockIcon.
    updateLockedUI(isLocked);
    setBlockCountToUnlockText(blockCountToUnlock);

    locked = isLocked;
    packRing = gameObject().Find(PACK_RING_PATH);
    // MapUI runs Init again when the location changes; without the clear, each dot would be listed
    // twice and the lit count would be wrong.
    ringDots.clear();
    if (packRing) {
        for (size_t i = 0; i < packRing->ChildCount(); ++i) {
            if (auto* image = packRing->GetChild(i)->GetComponent<Image>()) ringDots.push_back(image);
        }
    }
    packNote = childComponent<Text>(gameObject(), PACK_NOTE_PATH);
    if (packNote) {
        packNote->SetText(NEEDS_CONNECTION);
        UIColorManager::SetTextColor(packNote, lightColor);
    }
    // Run once here so that the ring, thumbnail and note are right at once instead of after the
    // next Update.
    updatePack();
}

bool LocationButton::PackReady() const { return ResourcePacks::Ready(Pack); }

void LocationButton::Update() { updatePack(); }

bool LocationButton::inView() const {
    const auto* own = GetComponent<RectTransform>();
    if (!own || !Viewport) return false;
    const Rect card = own->WorldRect();
    const Rect view = Viewport->WorldRect();
    // The comparisons are strict, so a card that only touches the edge is out: in a view from 0 to
    // 300, a card starting at 300 does not count, one starting at 299 does.
    return card.x < view.xMax() && card.xMax() > view.x && card.y < view.yMax() && card.yMax() > view.y;
}

void LocationButton::updatePack() {
    ResourcePacks::Status status = ResourcePacks::Of(Pack);
    // An unlocked location asks for its pack straight away, a locked one only once its card is in
    // view. Only the Missing state leads to a request, so a fetch under way is not asked for
    // again.
    if (status.state == ResourcePacks::State::Missing && (!locked || inView())) {
        ResourcePacks::Request(Pack);
        // Read again so that the rest of this pass shows the state after the request, not the old
        // Missing.
        status = ResourcePacks::Of(Pack);
    }
    const bool fetching = status.state == ResourcePacks::State::Fetching;
    if (packRing && packRing->ActiveSelf() != fetching) packRing->SetActive(fetching);
    Color light;
    if (fetching && !ringDots.empty() && ColorUtils::TryParseHtmlString(lightColor, light)) {
        // Rounded down: with 8 dots, a progress of 0.5 lights dots 0 to 3, and the last dot lights
        // only when progress reaches 1.
        const auto lit = static_cast<size_t>(std::floor(status.progress * static_cast<float>(ringDots.size())));
        for (size_t i = 0; i < ringDots.size(); ++i) {
            Color color = light;
            color.a = i < lit ? 1.0f : RING_TRACK_ALPHA;
            if (ringDots[i]->GetColor() != color) ringDots[i]->SetColor(color);
        }
    }
    // A thumbnail whose picture has not arrived is not drawn at all (an image without a
    // picture would be a plain rectangle).
    if (locationThumbnail && !thumbnailShown) {
        // A sprite that is already set is kept, and the path is not loaded before the pack is
        // Ready.
        if (status.state == ResourcePacks::State::Ready && !locationThumbnail->GetSprite() && !ThumbnailPath.empty())
            locationThumbnail->SetSprite(Picture::Load(GetEngine(), ThumbnailPath));
        // Once a sprite is there the flag stays true and this block is skipped; until then later
        // passes try again.
        thumbnailShown = locationThumbnail->GetSprite() != nullptr;
        if (locationThumbnail->Enabled() != thumbnailShown) locationThumbnail->SetEnabled(thumbnailShown);
    }
    const bool unavailable = status.state == ResourcePacks::State::Failed;
    if (packNote && packNote->gameObject().ActiveSelf() != unavailable) packNote->gameObject().SetActive(unavailable);
}

void LocationButton::ToggleSelected() {
    // The swap undoes itself on a second call. The ring's dots follow it, because updatePack reads
    // lightColor.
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
    // Only the opacity changes; the thumbnail's own red, green and blue are kept.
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
