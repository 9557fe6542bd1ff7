#include "screens/shop/ShopScene.hpp"

#include "core/data/GameData.hpp"
#include "core/events/EventCenter.hpp"
#include "core/main/Main.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/system/Debug.hpp"
#include "platform/ui/Graphic.hpp"
#include "screens/shop/ShopItem.hpp"

#include <string>

namespace vorlix {

void ShopScene::Init() {
    VorlixScene::Init();
    addListeners();
    if (data) gemCount = data->User().GemCount;
    updateGemCount();
    initItems();

    Main* main = Main::Instance();
    if (main && AdBanner && main->GetIsGemsRewardAvailable() && !main->IsIOS()) AdBanner->SetActive(true);
}

void ShopScene::addListeners() {
    VorlixScene::addListeners();
    eventCenter->OnShopTransaction.Subscribe(this, &ShopScene::OnShopTransaction);
}

void ShopScene::removeListeners() {
    if (eventCenter) eventCenter->OnShopTransaction.Unsubscribe(this, &ShopScene::OnShopTransaction);
}

void ShopScene::OnShopTransaction(ShopItemType type, int quantity, int price) {
    if (gemCount < price) return;

    eventCenter->TriggerAdjustGemCount(-price);
    gemCount -= price;
    updateGemCount();
    updateItemsInteractable();

    switch (type) {
    case ShopItemType::SLOW_SPEED: eventCenter->TriggerUpdateSlowSpeedCount(quantity); break;
    case ShopItemType::INCREASE_SIZE: eventCenter->TriggerUpdateIncreaseSizeCount(quantity); break;
    case ShopItemType::PRECISION: eventCenter->TriggerUpdatePrecisionCount(quantity); break;
    }
}

void ShopScene::CloseClicked() { GotoScene(SceneType::Title, false); }

void ShopScene::AdClicked() {
    Main* main = Main::Instance();
    if (!main || main->IsIOS()) return;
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
