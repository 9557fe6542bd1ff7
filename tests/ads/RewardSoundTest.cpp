#include "core/events/NavigationEvents.hpp"
#include "core/main/GameContext.hpp"
#include "level/LevelFixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vorlix::test {
namespace {

constexpr const char* GEMS = "vorlix-gems";

// The whole game (its audio manager included) with scripted adverts.
class RewardSoundTest : public LevelFixture {
protected:
    int plays(const std::string& clip) const {
        int count = 0;
        for (const auto& e : AudioSystem::Of(*engine).Events()) {
            count += e.kind == AudioSystem::Event::Kind::Play && e.clip == clip;
        }
        return count;
    }
    // Watches the gem advert to its end, with or without the reward.
    void watch(bool rewarded) {
        NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::RewardedGems, false);
        StepSeconds(0.2);
        ASSERT_TRUE(ads->LoadNow(GEMS));
        StepSeconds(0.1);
        ASSERT_TRUE(ads->Open(GEMS));
        StepSeconds(0.1);
        if (rewarded) ads->Reward(GEMS, 1.0);
        ads->Close(GEMS);
        StepSeconds(1.5);
    }
};

// The gems of the reward arrive with their own sound; no gems, no sound.
TEST_F(RewardSoundTest, TheGemRewardSoundsOnceWithTheGemsAndNotWithoutThem) {
    StartGame();
    if (ads->IsInitializeRequested()) ads->CompleteInitialization();
    const int gems = GameContext::In(*engine)->Data().User().GemCount;
    watch(false);
    EXPECT_EQ(plays("audio/gems-rewarded"), 0);
    watch(true);
    EXPECT_EQ(GameContext::In(*engine)->Data().User().GemCount, gems + GameContext::GEMS_PER_REWARDED_AD);
    EXPECT_EQ(plays("audio/gems-rewarded"), 1);
}

} // namespace
} // namespace vorlix::test
