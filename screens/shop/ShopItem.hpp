#pragma once

#include "core/types/ShopItemType.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace vorlix {

class Button;
class Image;
class Text;

/// One pack of a power-up on offer in the shop, on the pack's button. A pack the player
/// cannot afford is not interactable and drawn half transparent.
class ShopItem : public Component {
public:
    static constexpr float ENABLED_ALPHA = 1.0f;
    static constexpr float DISABLED_ALPHA = 0.5f;

    ShopItemType Type = ShopItemType::SLOW_SPEED;
    int Quantity = 0;
    int Price = 0;
    std::vector<Text*> Texts;
    std::vector<Image*> Images;

    /// Takes the button of its own object, then shows whether `gemCount` affords the pack.
    void Init(int gemCount);
    void UpdateInteractable(int gemCount);
    /// Raises OnShopTransaction(Type, Quantity, Price) when the button is interactable;
    /// bound to the pack's button.
    void Clicked();

private:
    void updateInteractable(int gemCount);
    void updateImageAndTextAlphas();

    Button* button = nullptr;
};

} // namespace vorlix
