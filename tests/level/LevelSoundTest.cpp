/*
 * Plays a level through the fixture and reads back what the audio system did. Clips are checked in
 * its log of play and stop events, the music by the path of the track the audio manager holds.
 * Both tests enter the level before they clear the log, so the clips they look for come from the
 * power-ups or the miss and not from getting there.
 */
#include "LevelFixture.hpp"
#include "core/main/Main.hpp"

#include "core/audio/AudioManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorlix::test {
namespace {

class LevelSoundTest : public LevelFixture {
protected:
    AudioManager& audio() const { return *Main::In(*engine)->GetComponent<AudioManager>(); }
    // An empty path stands for no music, so a silent level fails the comparison with a readable
    // value and no null is dereferenced.
    std::string music() const { return audio().PlayingMusic() ? audio().PlayingMusic()->Path() : ""; }
    std::vector<std::string> plays() const {
        std::vector<std::string> out;
        for (const auto& e : AudioSystem::Of(*engine).Events()) {
            if (e.kind == AudioSystem::Event::Kind::Play) out.push_back(e.clip);
        }
        return out;
    }
};

// The location's track comes in with the level and loops under the stops and the power-ups.
TEST_F(LevelSoundTest, TheLocationsTrackPlaysUnderTheLevelAndEachPowerUpSoundsOverIt) {
    StartGame();
    EnterLevel();
    StepSeconds(1);
    EXPECT_EQ(music(), "locations/meadow/music");
    AudioSystem::Of(*engine).ClearEvents();
    Tap();
    Scene().SlowSpeedClicked();
    Scene().IncreaseSizeClicked();
    Scene().PrecisionClicked();
    const std::vector<std::string> powerUps = plays();
    for (const char* clip : {"audio/power-up-slow-speed", "audio/power-up-increase-size", "audio/power-up-precision"}) {
        EXPECT_NE(std::find(powerUps.begin(), powerUps.end(), clip), powerUps.end()) << clip;
    }
    StepSeconds(40);
    EXPECT_EQ(music(), "locations/meadow/music") << "longer than the track: it loops";
}

// The fanfare of a new best takes over from the track while the miss plays out.
TEST_F(LevelSoundTest, TheFanfareOfANewBestTakesTheMusicAndTheMissPlaysOut) {
    StartGame();
    EnterLevel();
    PlayMatches(2);
    AudioSystem::Of(*engine).ClearEvents();
    Miss();
    StepSeconds(1.5);
    EXPECT_TRUE(Played("audio/block-fall"));
    EXPECT_TRUE(Played("audio/new-high-score"));
    EXPECT_EQ(music(), "audio/new-high-score");
    // Having started is not enough: a Stop event for this clip would mean that the fanfare, or
    // something else, cut it off.
    for (const auto& e : AudioSystem::Of(*engine).Events()) {
        EXPECT_FALSE(e.kind == AudioSystem::Event::Kind::Stop && e.clip == "audio/block-fall") << "the miss plays out";
    }
}

} // namespace
} // namespace vorlix::test
