/*
 * Fits a sprite to a camera's orthographic view and moves it to a named place on the screen.
 * GetScaledSize computes the factors and sets the object's scale to 1 on the way;
 * ResizeSpriteToScreen then applies them. Positioning is independent of this and leaves the scale
 * alone.
 */
#include "screens/animation/SpriteUtils.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/GameObject.hpp"

#include <algorithm>

namespace vorlix {

Vector2 SpriteUtils::GetScaledSize(GameObject& object, const Camera& camera, bool isPreserveAspectRatio,
                                   float xMultiplier, float yMultiplier) {
    object.transform().SetLocalScale({1, 1, 1});

    Vector3 spriteSize{0, 0, 0};
    if (const auto* renderer = object.GetComponent<SpriteRenderer>()) spriteSize = renderer->SpriteSize();

    const float worldHeight = camera.OrthographicSize * 2.0f;
    const Screen& screen = camera.GetEngine().GetScreen();
    // An orthographic size of 5 on a 1080 by 1920 screen gives a view 10 high and 5.625 wide.
    const float worldWidth = worldHeight / static_cast<float>(screen.Height()) * static_cast<float>(screen.Width());

    // With that width, a sprite 2 wide and a multiplier of 0.5 give 5.625 / 4 = 1.40625, so the
    // sprite becomes 2.8125 wide, half the view.
    const float scaleX = worldWidth / (spriteSize.x / xMultiplier);
    const float scaleY = worldHeight / (spriteSize.y / yMultiplier);
    if (isPreserveAspectRatio) {
        // The axis with the smaller factor then overhangs its target size.
        const float cover = std::max(scaleX, scaleY);
        return {cover, cover};
    }
    return {scaleX, scaleY};
}

void SpriteUtils::ResizeSpriteToScreen(GameObject& object, const Camera& camera, bool isPreserveAspectRatio,
                                       float xMultiplier, float yMultiplier) {
    const Vector2 scale = GetScaledSize(object, camera, isPreserveAspectRatio, xMultiplier, yMultiplier);
    object.transform().SetLocalScale({scale.x, scale.y, 0});
}

void SpriteUtils::PositionSpriteToScreen(GameObject& sprite, const Camera& camera, ScreenPositioning position) {
    Vector2 fraction{0, 0};
    switch (position) {
    case ScreenPositioning::TOP_LEFT: fraction = {0, 0}; break;
    case ScreenPositioning::TOP_CENTER: fraction = {0.5f, 0}; break;
    case ScreenPositioning::TOP_RIGHT: fraction = {1, 0}; break;
    case ScreenPositioning::CENTER_LEFT: fraction = {0, 0.5f}; break;
    case ScreenPositioning::CENTER: fraction = {0.5f, 0.5f}; break;
    case ScreenPositioning::CENTRE_RIGHT: fraction = {1, 0.5f}; break;
    case ScreenPositioning::BOTTOM_LEFT: fraction = {0, 1}; break;
    case ScreenPositioning::BOTTOM_CENTER: fraction = {0.5f, 1}; break;
    case ScreenPositioning::BOTTOM_RIGHT: fraction = {1, 1}; break;
    }
    const Vector3 cameraPosition = camera.transform().Position();
    const Vector3 viewport{fraction.x + cameraPosition.x, fraction.y + cameraPosition.y, 0};
    // This replaces the whole position, so the sprite's earlier z is lost as well.
    sprite.transform().SetPosition(camera.ViewportToWorldPoint(viewport));
}

} // namespace vorlix
