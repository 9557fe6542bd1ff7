#pragma once

#include "core/scenes/VorlixScene.hpp"
#include "core/types/ShopItemType.hpp"

#include <vector>

namespace vorlix {

class GameObject;
class ShopItem;
class Text;

/// The shop: packs of power-ups bought with gems, and the way to the rewarded-gems screen.
/// Keeps its own running gem count for display; the game controller keeps the stored one.
class ShopScene : public VorlixScene {
public:
    Text* GemCountText = nullptr;
    std::vector<ShopItem*> Items;
    /// Shown by the screen only when a gem reward is on offer; otherwise as the setup left it.
    GameObject* AdBanner = nullptr;

    void Init() override;
    /// A purchase: refused when it costs more than the shop's count; otherwise takes the gems
    /// (OnAdjustGemCount), updates the label and packs, then grants the power-ups.
    void OnShopTransaction(ShopItemType type, int quantity, int price);
    void CloseClicked();
    /// To the rewarded-gems screen (not on iOS), which records the reward as viewed once its
    /// advert has opened.
    void AdClicked();

protected:
    void addListeners() override;
    void removeListeners() override;

private:
    void updateGemCount();
    void initItems();
    void updateItemsInteractable();

    int gemCount = 0;
};

} // namespace vorlix
