#include "ScreenFixture.hpp"
#include "core/events/ShopEvents.hpp"
#include "engine/audio/AudioSystem.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

class ShopSoundTest : public test::ScreenFixture {};

// A purchase answers with its sound, over whatever else plays; one refused for want of gems is silent.
TEST_F(ShopSoundTest, APurchaseSoundsOnAnEffectVoiceAndARefusedOneIsSilent) {
    UserData record;
    record.GemCount = 75;
    StoreUserData(record);
    StartGame();
    Click("ShopButton");
    ASSERT_EQ(CurrentScreen(), SceneType::Shop);
    AudioSystem::Of(*engine).ClearEvents();
    Click("Precision3Button");
    ShopEvents::Of(*engine).TriggerShopTransaction(ShopItemType::PRECISION, 3, 75); // nothing left to pay with
    std::vector<std::string> plays;
    for (const auto& e : AudioSystem::Of(*engine).Events()) {
        if (e.kind == AudioSystem::Event::Kind::Play) plays.push_back(e.clip + " on " + e.source);
    }
    EXPECT_EQ(plays, std::vector<std::string>{"audio/shop-purchase on Effect 1"});
}

} // namespace
} // namespace vorlix
