#pragma once

#include "engine/scene/Engine.hpp"
#include "engine/scene/Object.hpp"

#include <optional>
#include <string>

namespace vorlix {

class Block;
class BlockManager;
class Button;
class GameObject;
class InputSystem;

/// A bot that plays the game the way a player does, through the input system: it starts a
/// level with the title's start control, taps (as the Space key does) as soon as the moving
/// block is within `Accuracy` world units of the spot above the top of the tower (a block too
/// fast for that is stopped at its closest), and once the level is
/// over leaves through the next control, declining the continue offer, closes any advert and
/// plays again. Everything it decides follows the frames, so runs with a fixed frame time repeat
/// exactly. For demos, scenario tests and benchmarks.
///
/// It acts at the start of each frame, after the input system: a tap then stops the block
/// exactly where the bot saw it. Add it to the engine after the UI and input systems.
class AutoPlayer : public Subsystem {
public:
    /// Well inside the match distance, so towers grow long.
    static constexpr float DEFAULT_ACCURACY = 4.0f;
    /// Game seconds the results stay on screen before the bot moves on.
    static constexpr double RESULTS_SECONDS = 1.5;

    struct Settings {
        float Accuracy = DEFAULT_ACCURACY;
        /// Once this many blocks have landed, tap far off target so the level ends there.
        std::optional<int> Until;
    };

    /// Where the moving block is against the spot it should stop on.
    struct TowerReading {
        Block* Moving = nullptr;   ///< null when no block slides
        Vector3 Position{0, 0, 0}; ///< of the moving block, world
        Vector3 Target{0, 0, 0};   ///< centre of the top of the tower at the moving block's height
        /// Distance below which a stop still overlaps the top (the moving block's widest side).
        float Reach = 0;
    };

    explicit AutoPlayer(Settings settings);

    void FrameStart(Engine& engine) override;

    /// Levels that have ended since the bot started.
    int LevelsPlayed() const { return levelsPlayed; }
    /// Blocks landed in the level that ended last.
    int LastCount() const { return lastCount; }

    /// Reads the tower of a level: the moving block and the centre of the tower's top (the last
    /// landed block or the foundation), from the objects below the tower.
    static TowerReading ReadTower(const BlockManager& blockManager);

private:
    void playTitle(Engine& engine, InputSystem& input);
    void playLevel(Engine& engine, InputSystem& input, GameObject& level);
    bool shouldTap(const TowerReading& reading, int count);
    bool press(Engine& engine, InputSystem& input, Button& button, bool reportRefusal);

    Settings settings;
    // The block seen in the previous frame and where it was: its step predicts the next one.
    Ref<Block> tracked;
    Vector3 trackedPosition{0, 0, 0};
    bool hasPrevious = false;
    // The level whose results are on screen, and since when.
    Ref<GameObject> finishedLevel;
    double finishedAt = 0;
    bool leftFinishedLevel = false;
    std::string lastRefusal;
    int levelsPlayed = 0;
    int lastCount = 0;
};

} // namespace vorlix
