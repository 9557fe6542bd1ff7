#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/FakeClock.hpp"
#include "screens/shop/ShopItem.hpp"
#include "screens/shop/ShopScene.hpp"
#include "ScreenFixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

class ShopTest : public test::ScreenFixture {
protected:
    void openShop(int gems) {
        UserData record;
        record.GemCount = gems;
        StoreUserData(record);
        StartGame();
        Click("ShopButton");
        ASSERT_EQ(CurrentScreen(), SceneType::Shop);
        screen = Get<ShopScene>("ShopScene");
        ASSERT_NE(screen, nullptr);
    }
    bool enabled(const ShopItem* item) const { return item->GetComponent<Button>()->IsInteractable(); }
    ShopItem* pack(const std::string& name) const { return Get<ShopItem>(name); }
    static void expectAlpha(const ShopItem* item, float alpha) {
        for (const Text* text : item->Texts) EXPECT_FLOAT_EQ(text->GetColor().a, alpha);
        for (const Image* image : item->Images) EXPECT_FLOAT_EQ(image->GetColor().a, alpha);
    }

    FakeClock clock;
    ShopScene* screen = nullptr;
};

TEST_F(ShopTest, EveryPowerUpHasAtLeastTwoPacksWithinReachOfTheGemRewards) {
    openShop(0);
    int perType[3] = {0, 0, 0};
    for (const ShopItem* item : screen->Items) {
        ++perType[static_cast<int>(item->Type)];
        EXPECT_GT(item->Quantity, 0);
        // Never more than one rewarded video's gems, so every pack is reachable.
        EXPECT_GT(item->Price, 0);
        EXPECT_LE(item->Price, Main::GEMS_PER_REWARDED_AD);
    }
    for (int count : perType) EXPECT_GE(count, 2);
}

TEST_F(ShopTest, ExactlyThePriceIsAffordableAndBuyingItDisablesEveryPack) {
    openShop(45);
    ShopItem* small = pack("SlowSpeed3Button");
    ASSERT_NE(small, nullptr);
    ASSERT_EQ(small->Price, 45);
    EXPECT_TRUE(enabled(small));
    expectAlpha(small, ShopItem::ENABLED_ALPHA);
    ShopItem* large = pack("SlowSpeed10Button");
    EXPECT_FALSE(enabled(large));
    expectAlpha(large, ShopItem::DISABLED_ALPHA);
    EXPECT_EQ(TextOf("GemCount"), "45");

    Click("SlowSpeed3Button");
    EXPECT_EQ(TextOf("GemCount"), "0");
    for (const ShopItem* item : screen->Items) {
        EXPECT_FALSE(enabled(item));
        expectAlpha(item, ShopItem::DISABLED_ALPHA);
    }
    EXPECT_EQ(stored().GemCount, 0);
    EXPECT_EQ(stored().SlowSpeedCount, 3 + 3);
}

TEST_F(ShopTest, APurchaseUpdatesLabelAndPacksBeforeThePowerUpEvent) {
    openShop(200);
    std::vector<std::string> order;
    test::EventProbe<int> gems(EventCenter::Instance().OnAdjustGemCount,
                               [&](int value) { order.push_back("gems " + std::to_string(value)); });
    test::EventProbe<int> precision(EventCenter::Instance().OnUpdatePrecisionCount, [&](int value) {
        order.push_back("precision " + std::to_string(value) + " shown " + TextOf("GemCount") +
                        (enabled(pack("Precision10Button")) ? " large on" : " large off"));
    });
    Click("Precision3Button");
    EXPECT_EQ(order, (std::vector<std::string>{"gems -75", "precision 3 shown 125 large off"}));
    EXPECT_EQ(stored().PrecisionCount, 6);
    EXPECT_EQ(stored().GemCount, 125);
}

TEST_F(ShopTest, EachTypeRaisesItsOwnPowerUpEvent) {
    openShop(1000);
    test::EventProbe<int> slow(EventCenter::Instance().OnUpdateSlowSpeedCount);
    test::EventProbe<int> size(EventCenter::Instance().OnUpdateIncreaseSizeCount);
    test::EventProbe<int> precision(EventCenter::Instance().OnUpdatePrecisionCount);
    Click("IncreaseSize10Button");
    EXPECT_EQ(size.count, 1);
    EXPECT_EQ(slow.count + precision.count, 0);
    EXPECT_EQ(stored().IncreaseSizeCount, 13);
}

TEST_F(ShopTest, ATransactionAboveTheShopsCountChangesNothing) {
    openShop(50);
    test::EventProbe<int> gems(EventCenter::Instance().OnAdjustGemCount);
    EventCenter::Instance().TriggerShopTransaction(ShopItemType::PRECISION, 10, 51);
    EXPECT_EQ(gems.count, 0);
    EXPECT_EQ(TextOf("GemCount"), "50");
    EXPECT_EQ(user().PrecisionCount, 3);

    // A disabled pack refuses its tap outright.
    ShopItem* large = pack("Precision10Button");
    ASSERT_FALSE(enabled(large));
    large->Clicked();
    EXPECT_EQ(gems.count, 0);
}

TEST_F(ShopTest, AMissingGemLabelOnlyWarnsAndPurchasesStillWork) {
    openShop(100);
    screen->GemCountText = nullptr;
    LogCapture log;
    Click("SlowSpeed3Button");
    EXPECT_TRUE(log.Contains("WARNING: GemCountText is null"));
    EXPECT_EQ(stored().GemCount, 55);
    EXPECT_EQ(stored().SlowSpeedCount, 6);
}

TEST_F(ShopTest, TheBannerIsShownOnlyWhenARewardIsAvailableAndNotOnIos) {
    openShop(0);
    EXPECT_TRUE(Shown("AdBanner")) << "nothing viewed yet";

    main()->SetGemsRewardViewed();
    clock.Advance(1200);
    Go(SceneType::Title);
    Go(SceneType::Shop);
    EXPECT_FALSE(Shown("AdBanner"));
    clock.Advance(1);
    Go(SceneType::Title);
    Go(SceneType::Shop);
    EXPECT_TRUE(Shown("AdBanner"));
}

TEST_F(ShopTest, OnIosTheBannerStaysHiddenAndItsHandlerDoesNothing) {
    AppEnvironment::SetIsIOS(true);
    openShop(0);
    EXPECT_FALSE(Shown("AdBanner"));
    screen->AdClicked();
    Settle();
    EXPECT_EQ(CurrentScreen(), SceneType::Shop);
    EXPECT_TRUE(main()->GetIsGemsRewardAvailable());
}

TEST_F(ShopTest, TappingTheBannerLeavesForTheAdvertWithoutTakingTheOfferYet) {
    openShop(0);
    Press("AdButton");
    EXPECT_EQ(CurrentScreen(), SceneType::RewardedGems);
    // Only an advert that opens counts as the offer taken (the rewarded-gems screen records it).
    EXPECT_TRUE(main()->GetIsGemsRewardAvailable());
}

TEST_F(ShopTest, CloseReturnsToTheTitle) {
    openShop(0);
    Click("CloseButton");
    EXPECT_EQ(CurrentScreen(), SceneType::Title);
}

} // namespace
} // namespace vorlix
