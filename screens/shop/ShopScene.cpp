/*
 * Runs the shop: it shows gems and stock, sets up the packs and carries out purchases. A click on
 * a ShopItem raises OnShopTransaction, which arrives here and goes out again as two events, one
 * taking the gems and one granting the power-ups. Affordability is judged by the scene's own
 * gemCount, copied from the record in Init and lowered with each purchase, while the stock labels
 * are read from the record each time.
 */
#include "screens/shop/ShopScene.hpp"

#include "core/data/GameData.hpp"
#include "core/data/UserData.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/events/ShopEvents.hpp"
#include "core/main/GameContext.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"
#include "screens/shop/ShopItem.hpp"

#include <string>

namespace vorlix {

void ShopScene::Init() {
    VorlixScene::Init();
    addListeners();
    // Must precede initItems, which hands this count to the packs; without data it keeps its
    // initial 0.
    if (data) gemCount = data->User().GemCount;
    updateGemCount();
    updateStock();
    initItems();

    GameContext* main = GameContext::In(GetEngine());
    const bool advertsAvailable = AppEnvironment::Of(GetEngine()).GetCapabilities().AdvertsAvailable;
    if (main && AdBanner && main->GetIsGemsRewardAvailable() && advertsAvailable) AdBanner->SetActive(true);
}

void ShopScene::addListeners() {
    VorlixScene::addListeners();
    listeners.Add(ShopEvents::Of(*eventCenter).OnShopTransaction, this, &ShopScene::OnShopTransaction);
}

void ShopScene::OnShopTransaction(ShopItemType type, int quantity, int price) {
    // Checked here as well as on the button, before anything is raised, so a refused purchase has
    // no effect at all.
    if (gemCount < price || !IsPowerUp(type)) return;

    ProgressEvents::Of(*eventCenter).TriggerAdjustGemCount(-price);
    if (GameContext* main = GameContext::In(GetEngine())) main->PlaySound(SoundType::SHOP_PURCHASE);
    // Kept in step by hand with the amount just raised: with 50 gems and a price of 30 the count
    // becomes 20, and the repaint below then mutes other packs at 30.
    gemCount -= price;
    updateGemCount();
    updateItemsInteractable();

    ShopEvents::Of(*eventCenter).TriggerUpdatePowerUpCount(type, quantity);
    // Has to follow the event above: the labels are filled from the record, so an earlier call
    // would show the stock from before the grant.
    updateStock();
    showBought(type, quantity, price);
}

void ShopScene::updateStock() {
    if (!data) return;
    const UserData& user = data->User();
    for (const PowerUp& powerUp : POWER_UPS) {
        // Stock is a pointer to a member of UserData, so one loop reads a different field for each
        // row of POWER_UPS.
        if (Text* label = StockTexts[IndexOf(powerUp.Type)]) label->SetText(std::to_string(user.*powerUp.Stock));
    }
}

// Finds the pack by its three values, because the event does not carry the item. If two packs
// share all three, only the first in Items plays.
void ShopScene::showBought(ShopItemType type, int quantity, int price) {
    for (ShopItem* item : Items) {
        if (item && item->Type == type && item->Quantity == quantity && item->Price == price) {
            item->ShowBought();
            break;
        }
    }
    auto play = [](Component* label) {
        if (!label) return;
        if (auto* animator = label->GetComponent<Animator>()) animator->Play(BOUGHT_STATE);
    };
    play(GemCountText);
    const size_t index = IndexOf(type);
    // The bounds check keeps a type without a row in GainTexts from reading past the array.
    if (index < GainTexts.size() && GainTexts[index]) {
        GainTexts[index]->SetText(std::string("+").append(std::to_string(quantity)));
        play(GainTexts[index]);
    }
}

void ShopScene::CloseClicked() { GotoScene(SceneType::Title, false); }

void ShopScene::AdClicked() {
    GameContext* main = GameContext::In(GetEngine());
    if (!main || !AppEnvironment::Of(GetEngine()).GetCapabilities().AdvertsAvailable) return;
    // The rewarded-gems screen records the reward as viewed once its advert has opened.
    GotoScene(SceneType::RewardedGems, false);
}

void ShopScene::updateGemCount() {
    if (!GemCountText) {
        Debug::LogWarning("WARNING: GemCountText is null");
        return;
    }
    GemCountText->SetText(std::to_string(gemCount));
}

void ShopScene::initItems() {
    for (ShopItem* item : Items) {
        if (item) item->Init(gemCount);
    }
}

void ShopScene::updateItemsInteractable() {
    for (ShopItem* item : Items) {
        if (item) item->UpdateInteractable(gemCount);
    }
}

} // namespace vorlix
