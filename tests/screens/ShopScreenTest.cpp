/*
 * Checks the gem shop from prices to purchase feedback. openShop() stores a gem count, starts a
 * run on a controllable clock and enters the shop. Tests then buy packs through their buttons, or
 * raise the transaction event or call a handler directly to get past a button. Results are read
 * from the labels, from the order of events on the bus, and from both the live and the stored user
 * data.
 */
#include "ScreenFixture.hpp"
#include "core/data/PowerUps.hpp"
#include "core/events/ProgressEvents.hpp"
#include "core/events/ShopEvents.hpp"
#include "core/main/GameContext.hpp"
#include "engine/animation/Animator.hpp"
#include "engine/testing/FakeClock.hpp"
#include "engine/testing/LogCapture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"
#include "screens/shop/ShopItem.hpp"
#include "screens/shop/ShopScene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace vorlix {
namespace {

class ShopTest : public test::ScreenFixture {
protected:
    // Only the gem count is set; the power-up stocks keep the defaults of a new record, which the
    // tests below take to be 3 each.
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
    /// How far a colour is from grey (0 for grey).
    static float saturation(Color c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
    /// Affordable or not, a pack is opaque, so the backdrop never shows through it; one the
    /// player cannot afford is muted instead: a greyer, darker face with its words sunk into it.
    void expectLook(const ShopItem* item, bool affordable) const {
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_NE(item->Face, nullptr);
        EXPECT_FLOAT_EQ(item->Face->GetColor().a, 1.0f);
        for (const Text* text : item->Texts) EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f);
        for (const Image* image : item->Images) EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
        const Color themed = Get<Image>("Gems")->GetColor(); // the theme's control background
        const Color face = item->Face->GetColor();
        if (affordable) {
            EXPECT_EQ(face, themed);
        } else {
            // The comparison is relative to the themed colour, so it does not depend on one
            // theme's exact values.
            EXPECT_LT(saturation(face), saturation(themed) * 0.6f);
            EXPECT_LT(face.r + face.g + face.b, themed.r + themed.g + themed.b);
            const Text* label = item->Texts.front();
            const Color words = label->GetColor();
            // The three channel differences add up to at most 3, for black against white; muted
            // words must stay within half of that.
            EXPECT_LT(std::abs(words.r - face.r) + std::abs(words.g - face.g) + std::abs(words.b - face.b), 1.5f)
                << "the words sink towards the face";
        }
    }

    // Runs before the game starts, so every run of a test takes its time from the fake clock from
    // the beginning.
    void SetUpRun(Engine& run) override { clock.Drive(run); }

    FakeClock clock;
    // Set by openShop() and owned by the scene; it refers to the screen of that visit.
    ShopScene* screen = nullptr;
};

TEST_F(ShopTest, EveryPowerUpHasAtLeastTwoPacksWithinReachOfTheGemRewards) {
    openShop(0);
    // The braces start every counter at zero, so a power-up without packs fails the check at the
    // end.
    std::array<int, POWER_UP_COUNT> perType{};
    for (const ShopItem* item : screen->Items) {
        // This must stop the test before IndexOf is used, because the result indexes the array.
        ASSERT_TRUE(IsPowerUp(item->Type));
        ++perType[IndexOf(item->Type)];
        EXPECT_GT(item->Quantity, 0);
        // Never more than one rewarded video's gems, so every pack is reachable.
        EXPECT_GT(item->Price, 0);
        EXPECT_LE(item->Price, GameContext::GEMS_PER_REWARDED_AD);
    }
    for (int count : perType) EXPECT_GE(count, 2);
}

TEST_F(ShopTest, ExactlyThePriceIsAffordableAndBuyingItDisablesEveryPack) {
    openShop(45);
    ShopItem* small = pack("SlowSpeed3Button");
    ASSERT_NE(small, nullptr);
    // The gem count equals the price, which tests the boundary: a pack is affordable when the gems
    // are equal, not just greater.
    ASSERT_EQ(small->Price, 45);
    EXPECT_TRUE(enabled(small));
    expectLook(small, true);
    ShopItem* large = pack("SlowSpeed10Button");
    EXPECT_FALSE(enabled(large));
    expectLook(large, false);
    EXPECT_EQ(TextOf("GemCount"), "45");

    Click("SlowSpeed3Button");
    EXPECT_EQ(TextOf("GemCount"), "0");
    for (const ShopItem* item : screen->Items) {
        EXPECT_FALSE(enabled(item));
        expectLook(item, false);
    }
    EXPECT_EQ(stored().GemCount, 0);
    // Three from the new record plus the three in the pack.
    EXPECT_EQ(stored().SlowSpeedCount, 3 + 3);
}

TEST_F(ShopTest, APurchaseUpdatesLabelAndPacksBeforeThePowerUpEvent) {
    openShop(200);
    // Declared before the probes, whose callbacks hold a reference to it, so it outlives them.
    std::vector<std::string> order;
    test::EventProbe<int> gems(ProgressEvents::Of(*engine).OnAdjustGemCount,
                               [&](int value) { order.push_back("gems " + std::to_string(value)); });
    test::EventProbe<ShopItemType, int> precision(ShopEvents::Of(*engine).OnUpdatePowerUpCount, [&](ShopItemType type,
                                                                                                    int value) {
        // The label and the large pack are read inside the callback, because a check after the
        // click could not tell whether they changed before or after the event.
        order.push_back(std::string(ToString(type)) + " " + std::to_string(value) + " shown " + TextOf("GemCount") +
                        (enabled(pack("Precision10Button")) ? " large on" : " large off"));
    });
    Click("Precision3Button");
    // The gem event carries the change, -75, and the label then shows 200 - 75 = 125. The power-up
    // event carries the quantity bought, 3, while the stored stock is 6.
    EXPECT_EQ(order, (std::vector<std::string>{"gems -75", "PRECISION 3 shown 125 large off"}));
    EXPECT_EQ(stored().PrecisionCount, 6);
    EXPECT_EQ(stored().GemCount, 125);
}

// Every pack of every power-up grants its own power-up, its own quantity, and no other.
TEST_F(ShopTest, EveryPackGrantsItsOwnPowerUp) {
    // Enough gems for every pack in turn, so no purchase is refused halfway through the loops.
    openShop(100000);
    std::vector<std::pair<ShopItemType, int>> granted;
    test::EventProbe<ShopItemType, int> probe(ShopEvents::Of(*engine).OnUpdatePowerUpCount,
                                              [&](ShopItemType type, int count) { granted.emplace_back(type, count); });
    for (const PowerUp& powerUp : POWER_UPS) {
        for (const PowerUpPack& offer : powerUp.Packs) {
            SCOPED_TRACE(std::string(powerUp.Id) + std::to_string(offer.Quantity));
            // Copied before each purchase, since stocks and gems add up over the loop and only the
            // differences are checked.
            const UserData before = user();
            granted.clear();
            Click(std::string(powerUp.Id) + std::to_string(offer.Quantity) + "Button");
            EXPECT_EQ(granted, (std::vector<std::pair<ShopItemType, int>>{{powerUp.Type, offer.Quantity}}));
            // Stock is a pointer to a member of the user data, so the same check reads the right
            // counter for each power-up.
            EXPECT_EQ(stored().*powerUp.Stock, before.*powerUp.Stock + offer.Quantity);
            EXPECT_EQ(stored().GemCount, before.GemCount - offer.Price);
            for (const PowerUp& other : POWER_UPS) {
                if (other.Type != powerUp.Type) {
                    EXPECT_EQ(stored().*other.Stock, before.*other.Stock);
                }
            }
        }
    }
}

TEST_F(ShopTest, ATransactionAboveTheShopsCountChangesNothing) {
    openShop(50);
    test::EventProbe<int> gems(ProgressEvents::Of(*engine).OnAdjustGemCount);
    // The event is raised directly, past the disabled buttons, with a price one above the 50 gems
    // held. The shop has to check the price itself.
    ShopEvents::Of(*engine).TriggerShopTransaction(ShopItemType::PRECISION, 10, 51);
    EXPECT_EQ(gems.count, 0);
    EXPECT_EQ(TextOf("GemCount"), "50");
    EXPECT_EQ(user().PrecisionCount, 3);

    // A disabled pack refuses its tap outright.
    ShopItem* large = pack("Precision10Button");
    ASSERT_FALSE(enabled(large));
    // Calls the handler without going through the button, so the item's own refusal is tested and
    // not the button's.
    large->Clicked();
    EXPECT_EQ(gems.count, 0);
}

TEST_F(ShopTest, AMissingGemLabelOnlyWarnsAndPurchasesStillWork) {
    openShop(100);
    screen->GemCountText = nullptr;
    // Capturing starts after the shop has opened, so the warning must come from the purchase.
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
    // After exactly 1200 seconds the reward is still withheld; one more second makes it available.
    // The shop is left and entered again each time, so the banner is judged on a new visit.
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
    // Must be set before openShop(), which starts the run that uses it.
    isIOS = true;
    openShop(0);
    EXPECT_FALSE(Shown("AdBanner"));
    screen->AdClicked();
    Settle();
    EXPECT_EQ(CurrentScreen(), SceneType::Shop);
    // The reward itself is available, so it is the platform that hides the banner.
    EXPECT_TRUE(main()->GetIsGemsRewardAvailable());
}

TEST_F(ShopTest, TappingTheBannerLeavesForTheAdvertWithoutTakingTheOfferYet) {
    openShop(0);
    Press("AdButton");
    // Press steps no frame, so the current screen has changed as part of the press itself.
    EXPECT_EQ(CurrentScreen(), SceneType::RewardedGems);
    // Only an advert that opens counts as the offer taken (the rewarded-gems screen records it).
    EXPECT_TRUE(main()->GetIsGemsRewardAvailable());
}

// The stock owned shows beside each power-up, and a purchase answers at once: the new stock,
// a "+N" that floats up from it, the pack and the gem count swelling once.
TEST_F(ShopTest, EachPowerUpShowsItsStockAndAPurchaseAnswersVisibly) {
    // Three different stocks, one of them zero, so that a label showing another power-up's count
    // would be noticed.
    UserData record;
    record.GemCount = 300;
    record.SlowSpeedCount = 2;
    record.IncreaseSizeCount = 0;
    record.PrecisionCount = 7;
    StoreUserData(record);
    StartGame();
    Click("ShopButton");
    EXPECT_EQ(TextOf("SlowSpeedCount"), "2");
    EXPECT_EQ(TextOf("IncreaseSizeCount"), "0");
    EXPECT_EQ(TextOf("PrecisionCount"), "7");
    auto* gain = Get<CanvasGroup>("IncreaseSizeGain");
    ASSERT_NE(gain, nullptr);
    EXPECT_FLOAT_EQ(gain->Alpha, 0.0f) << "nothing to tell before a purchase";

    Click("IncreaseSize10Button");
    EXPECT_EQ(TextOf("IncreaseSizeCount"), "10");
    EXPECT_EQ(TextOf("IncreaseSizeGain"), "+10");
    // Click has already run five frames, 0.1 s, and the gain must still be clearly visible then.
    EXPECT_GT(gain->Alpha, 0.5f);
    EXPECT_EQ(Get<Animator>("IncreaseSize10Button")->CurrentState(), ShopItem::BOUGHT_STATE);
    EXPECT_EQ(Get<Animator>("GemCount")->CurrentState(), ShopScene::BOUGHT_STATE);
    EXPECT_FLOAT_EQ(Get<CanvasGroup>("SlowSpeedGain")->Alpha, 0.0f) << "only the power-up bought";
    engine->RunFor(1.5, DT);
    EXPECT_FLOAT_EQ(gain->Alpha, 0.0f) << "and then it is gone";
}

// The "+N" of a purchase rises over its own power-up, never into the row above it.
TEST_F(ShopTest, APurchasesGainRisesInsideItsOwnRow) {
    openShop(1000);
    for (const char* id : {"SlowSpeed", "IncreaseSize", "Precision"}) {
        SCOPED_TRACE(id);
        const std::string name = id;
        // Measured before the purchase, so the feedback animation cannot affect the limits.
        const Rect row = Get<RectTransform>(name + "Row")->WorldRect();
        Click(name + "3Button");
        const auto* gain = Get<RectTransform>(name + "Gain");
        ASSERT_NE(gain, nullptr);
        int framesShown = 0;
        // 80 frames of 0.02 s cover 1.6 s, longer than the 1.5 s after which the test above
        // expects the gain to be gone.
        for (int frame = 0; frame < 80; ++frame) {
            // The position matters only while something can be seen; a fully faded gain may rest
            // anywhere.
            if (gain->GetComponent<CanvasGroup>()->Alpha > 0) {
                ++framesShown;
                const Rect shown = gain->WorldRect();
                EXPECT_GE(shown.y, row.y) << "frame " << frame;
                EXPECT_LE(shown.yMax(), row.yMax()) << "frame " << frame;
            }
            engine->Step(1, DT);
        }
        // Without this the test would pass if the gain never appeared, since no position would
        // have been checked. More than 20 frames means over 0.4 s in view.
        EXPECT_GT(framesShown, 20) << "it was seen";
    }
}

TEST_F(ShopTest, CloseReturnsToTheTitle) {
    openShop(0);
    Click("CloseButton");
    EXPECT_EQ(CurrentScreen(), SceneType::Title);
}

} // namespace
} // namespace vorlix
