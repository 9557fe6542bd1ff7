#pragma once

#include "core/types/ShopItemType.hpp"
#include "engine/scene/Component.hpp"

#include <vector>

#include "engine/scene/Math.hpp"

namespace vorlix {

class Button;
class Image;
class Text;

/// One pack of a power-up on offer in the shop, on the pack's button. A pack the player
/// cannot afford is not interactable and drawn muted: opaque, in greyed colours, so the
/// backdrop never shows through it.
class ShopItem : public Component {
public:
    /// Opacity of a pack's texts and images, affordable or not.
    static constexpr float ENABLED_ALPHA = 1.0f;
    static constexpr float DISABLED_ALPHA = 1.0f;
    /// How far an unaffordable pack's face turns grey and darkens, and how far its texts and
    /// images sink into that face.
    static constexpr float DISABLED_GREY = 0.6f;
    static constexpr float DISABLED_DARKEN = 0.8f;
    static constexpr float DISABLED_SINK = 0.55f;
    /// The Animator state a pack plays when it is bought.
    static constexpr const char* BOUGHT_STATE = "Bought";

    ShopItemType Type = ShopItemType::SLOW_SPEED;
    int Quantity = 0;
    int Price = 0;
    std::vector<Text*> Texts;
    std::vector<Image*> Images;
    /// The pack's face, muted with the rest while unaffordable (scene setup; may be missing).
    Image* Face = nullptr;

    /// Takes the button of its own object, then shows whether `gemCount` affords the pack.
    void Init(int gemCount);
    void UpdateInteractable(int gemCount);
    /// Raises OnShopTransaction(Type, Quantity, Price) when the button is interactable;
    /// bound to the pack's button.
    void Clicked();
    /// The pack answers a purchase of it (its "Bought" animation, when it has one).
    void ShowBought();

private:
    void updateInteractable(int gemCount);
    void updateImageAndTextAlphas();

    Button* button = nullptr;
    // The colours the screen's theme gave, taken at Init: the affordable look.
    std::vector<Color> themedColors;
    Color themedFace = Color::White();
};

} // namespace vorlix
