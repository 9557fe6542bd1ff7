#pragma once

#include "core/data/PowerUps.hpp"
#include "core/scenes/VorlixScene.hpp"
#include "core/types/ShopItemType.hpp"

#include <array>
#include <vector>

namespace vorlix {

class GameObject;
class ShopItem;
class Text;

/// The shop: packs of power-ups bought with gems, and the way to the rewarded-gems screen.
/// Keeps its own running gem count for display; the game controller keeps the stored one.
class ShopScene : public VorlixScene {
public:
    /// The Animator state of the gem label and of a gain label when a purchase is made.
    static constexpr const char* BOUGHT_STATE = "Bought";

    Text* GemCountText = nullptr;
    std::vector<ShopItem*> Items;
    /// The player's stock of each power-up, one per row of POWER_UPS (scene setup; may be missing).
    std::array<Text*, POWER_UP_COUNT> StockTexts{};
    /// A label beside each stock that shows what a purchase added ("+3") as it plays its
    /// "Bought" animation (scene setup; may be missing).
    std::array<Text*, POWER_UP_COUNT> GainTexts{};
    /// Shown by the screen only when a gem reward is on offer; otherwise as the setup left it.
    GameObject* AdBanner = nullptr;

    void Init() override;
    /// A purchase: refused when it costs more than the shop's count or names no power-up;
    /// otherwise takes the gems (OnAdjustGemCount), updates the label and packs, grants the
    /// power-ups (OnUpdatePowerUpCount), then shows the new stock and plays the purchase's
    /// answer (the pack, the gem label and the gain).
    void OnShopTransaction(ShopItemType type, int quantity, int price);
    void CloseClicked();
    /// To the rewarded-gems screen (not on iOS), which records the reward as viewed once its
    /// advert has opened.
    void AdClicked();

protected:
    void addListeners() override;

private:
    void updateGemCount();
    void updateStock();
    void initItems();
    void updateItemsInteractable();
    void showBought(ShopItemType type, int quantity, int price);

    int gemCount = 0;
};

} // namespace vorlix
