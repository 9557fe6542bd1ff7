#pragma once

#include "content/Content.hpp"
#include "core/data/DataIOController.hpp"
#include "core/data/GameData.hpp"
#include "engine/ads/AdsSdk.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/backend/Presentation.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/testing/ScriptedAdsProvider.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Graphic.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "level/LevelScene.hpp"
#include "level/LevelUI.hpp"
#include "level/autoplay/AutoPlayer.hpp"
#include "platform/system/AppEnvironment.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlix::test {

/// Records the end-of-level reports the level raises.
struct TotalsRecorder {
    std::vector<std::pair<int, int>> totals;
    std::vector<int> highScores;
    std::vector<int> locations;
    int adErrors = 0;
    void OnAddToTotalCount(int total, int matched) { totals.emplace_back(total, matched); }
    void OnNewHighScore(int value) { highScores.push_back(value); }
    void OnChangeCurrentLocation(int current) { locations.push_back(current); }
    void OnAdError() { ++adErrors; }
};

/// The whole game, headless, over a fresh data folder: the real main scene, splash, title and
/// level, with adverts from a scripted provider. Levels are played by calling the level's tap
/// handler at chosen moments, so every stop lands exactly where a test wants it.
class LevelFixture : public ::testing::Test {
protected:
    static constexpr float DT = 0.01f;

    LevelFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-level-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
    }

    ~LevelFixture() override {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Starts the game (a new run of the app, in the same data folder) and waits for the title,
    /// splash and fade included. Adverts come from a scripted provider (`ads`) unless another is given.
    void StartGame(bool isIOS = false, std::unique_ptr<AdsProvider> provider = nullptr);

    /// Changes to the level as the title's start control does and waits until it is ready.
    void EnterLevel();

    /// Runs frames until `done` holds or `seconds` of game time have passed.
    template <class Done>
    bool StepUntil(Done done, double seconds) {
        const double end = engine->Time().time + seconds;
        while (!done()) {
            if (engine->Time().time >= end) return false;
            engine->Tick(DT);
        }
        return true;
    }
    void StepSeconds(double seconds) { engine->RunFor(seconds, DT); }

    SceneType Screen() const;
    UserData& User() const;
    /// The user data as the file on disk holds it.
    UserData Stored() const;

    /// The level's root object, once its sub-scene is loaded and shown.
    GameObject* Level() const {
        if (Screen() != SceneType::Level || !engine->GetLoadedScene("Level")) return nullptr;
        return engine->Find("LevelScene");
    }
    LevelScene& Scene() const { return *Level()->GetComponent<LevelScene>(); }
    LevelUI& Ui() const { return *Level()->GetComponent<LevelUI>(); }
    BlockManager& Blocks() const { return *Level()->GetComponent<BlockManager>(); }
    AutoPlayer::TowerReading Tower() const { return AutoPlayer::ReadTower(Blocks()); }
    /// Whether the named object of the level is shown.
    bool Shown(const std::string& name) const {
        GameObject* object = Level()->FindInDescendants(name);
        return object && object->ActiveInHierarchy();
    }
    std::string TextOf(Text* label) const { return label ? label->GetText() : "<none>"; }

    /// One tap of the level.
    void Tap() { Scene().Clicked(); }

    /// Presses the level's control `name` as a finger would: only if it is shown, enabled and
    /// not covered. Lets the press take effect. False (and `why`) when it cannot be pressed.
    bool PressAsPlayer(const std::string& name, std::string& why) {
        engine->Tick(DT); // the UI as it is drawn now
        GameObject* object = Level()->FindInDescendants(name);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (!button) {
            why = "no button " + name;
            return false;
        }
        const Status pressed = engine->GetSubsystem<InputSystem>()->PressButton(*engine, *button);
        if (!pressed.Ok()) why = pressed.Error();
        return pressed.Ok();
    }
    /// The back key (Escape) as a player presses it.
    void PressBack() {
        engine->Tick(DT);
        engine->GetSubsystem<InputSystem>()->HandleKey(*engine, Key::Escape);
    }

    /// Waits until the moving block is within `within` units of `offset` from the target on its
    /// track (0 is a match), then taps. The block slides about 3 units per frame.
    void StopAt(float offset, float within = 2.0f) {
        const bool reached = StepUntil(
            [&] {
                const auto reading = Tower();
                if (!reading.Moving) return false;
                const float distance = glm::length(reading.Position - reading.Target);
                return std::abs(distance - offset) <= within;
            },
            10);
        ASSERT_TRUE(reached) << "the moving block never came within " << within << " of " << offset;
        Tap();
    }
    void Match() { StopAt(0); }
    /// A stop that misses: a block that has just started is far out on its track. Unless told
    /// not to, waits out the beat after it, until the results show.
    void Miss(bool waitForResults = true) {
        const auto reading = Tower();
        ASSERT_NE(reading.Moving, nullptr);
        ASSERT_GT(glm::length(reading.Position - reading.Target), reading.Reach) << "not far enough out to miss";
        Tap();
        if (waitForResults)
            StepUntil([this] { return !Level() || !Scene().IsEnding(); }, 2 * LevelScene::RESULTS_DELAY);
    }
    /// Starts the first block and lands `matches` blocks on the centre.
    void PlayMatches(int matches) {
        Tap();
        for (int i = 0; i < matches; ++i) Match();
    }

    /// Whether a sound was played through the game's audio source since the game started.
    bool Played(const std::string& clip) const {
        for (const auto& e : AudioSystem::Of(*engine).Events()) {
            if (e.kind == AudioSystem::Event::Kind::Play && e.clip == clip) return true;
        }
        return false;
    }

    std::unique_ptr<Engine> engine;
    ScriptedAdsProvider* ads = nullptr;
    TotalsRecorder recorder;
    std::filesystem::path folder;
};

} // namespace vorlix::test
