#include "level/autoplay/AutoPlayer.hpp"

#include "core/main/GameContext.hpp"
#include "engine/ads/TestAdvertOverlay.hpp"
#include "engine/input/InputSystem.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/ui/Button.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "platform/system/Debug.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

namespace vorlix {

namespace {

// How far beyond the reach of the top a deliberate miss stops the block.
constexpr float MISS_MARGIN = 10.0f;
constexpr const char* START_BUTTON = "StartButton";
constexpr const char* NEXT_BUTTON = "NextButton";
constexpr const char* LEVEL_ROOT = "LevelScene";

Button* shownButton(GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return nullptr;
    return object->GetComponent<Button>();
}

} // namespace

AutoPlayer::AutoPlayer(Settings botSettings) : settings(botSettings) {}

AutoPlayer::TowerReading AutoPlayer::ReadTower(const BlockManager& blockManager) {
    TowerReading reading;
    GameObject* tower = blockManager.gameObject().Find(BlockManager::TOWER_TRANSFORM_PATH);
    if (!tower) return reading;
    // Newest first: the moving block, then the top of the tower. Landed blocks and the
    // foundation are kinematic; falling pieces are not.
    const GameObject* top = nullptr;
    for (size_t i = tower->ChildCount(); i-- > 0;) {
        GameObject* child = tower->GetChild(i);
        if (child->IsDestroyRequested()) continue;
        auto* block = child->GetComponent<Block>();
        const auto* motion = child->GetComponent<PlaneMotion>();
        if (block && motion && motion->IsActive()) {
            if (!reading.Moving) reading.Moving = block;
            continue;
        }
        const auto* body = child->GetComponent<Rigidbody>();
        if (!top && body && body->IsKinematic) top = child;
    }
    // The spot a perfect stop reaches is always at height 0, the height of the tracks.
    if (top) {
        const Vector3 p = top->transform().Position();
        reading.Target = {p.x, 0, p.z};
    }
    if (reading.Moving) {
        reading.Position = reading.Moving->transform().Position();
        const Vector3 size = reading.Moving->Size();
        reading.Reach = std::max(size.x, size.z);
    }
    return reading;
}

void AutoPlayer::FrameStart(Engine& engine) {
    auto* input = engine.GetSubsystem<InputSystem>();
    if (!input) return;

    // An advert in the way is closed as soon as it lets itself be closed.
    if (GameObject* close = engine.Find(TestAdvertOverlay::CLOSE_BUTTON_NAME)) {
        if (Button* button = shownButton(close); button && button->IsPressable()) press(engine, *input, *button, false);
        return;
    }

    const GameContext* main = GameContext::In(engine);
    if (!main) return;
    const SceneType shown = main->CurrentScene();
    if (shown == SceneType::Title) {
        playTitle(engine, *input);
    } else if (shown == SceneType::Level) {
        if (GameObject* level = engine.Find(LEVEL_ROOT)) playLevel(engine, *input, *level);
    }
}

void AutoPlayer::playTitle(Engine& engine, InputSystem& input) {
    hasPrevious = false;
    if (Button* start = shownButton(engine.Find(START_BUTTON))) press(engine, input, *start, true);
}

void AutoPlayer::playLevel(Engine& engine, InputSystem& input, GameObject& level) {
    const auto* blockManager = level.GetComponent<BlockManager>();
    if (!blockManager) return;

    if (Button* next = shownButton(level.FindInDescendants(NEXT_BUTTON))) {
        hasPrevious = false;
        if (finishedLevel.Get() != &level) {
            finishedLevel = &level;
            finishedAt = engine.Time().time;
            leftFinishedLevel = false;
            ++levelsPlayed;
            lastCount = blockManager->Count();
            Debug::Log("AutoPlayer: level " + std::to_string(levelsPlayed) + " over after " +
                       std::to_string(lastCount) + " blocks");
        }
        // Declines the continue offer too: the next control leaves the level.
        if (!leftFinishedLevel && engine.Time().time - finishedAt >= RESULTS_SECONDS) {
            leftFinishedLevel = press(engine, input, *next, true);
        }
        return;
    }

    const TowerReading reading = ReadTower(*blockManager);
    if (!reading.Moving) {
        hasPrevious = false;
        // Nothing slides and no results are shown: the level waits for its first tap.
        GameObject* tower = level.Find(BlockManager::TOWER_TRANSFORM_PATH);
        if (tower && tower->ChildCount() > 0) input.TapTapArea(engine);
        return;
    }

    if (tracked.Get() != reading.Moving) {
        tracked = reading.Moving;
        hasPrevious = false;
    }
    const bool tap = shouldTap(reading, blockManager->Count());
    trackedPosition = reading.Position;
    hasPrevious = true;
    if (tap) {
        input.TapTapArea(engine);
        hasPrevious = false;
    }
}

bool AutoPlayer::shouldTap(const TowerReading& reading, int count) {
    const Vector3 offset = reading.Position - reading.Target;
    const float distance = glm::length(offset);
    if (settings.Until && count >= *settings.Until) return distance > reading.Reach + MISS_MARGIN;
    if (!hasPrevious) return false;
    const Vector3 step = reading.Position - trackedPosition;
    const float half = glm::length(step) * 0.5f;
    // A block too fast to be seen within the accuracy is stopped at its closest instead: the
    // frame after which it would move away again.
    if (half > settings.Accuracy) return distance <= half && glm::length(offset + step) >= distance;
    return distance <= settings.Accuracy;
}

bool AutoPlayer::press(Engine& engine, InputSystem& input, Button& button, bool reportRefusal) {
    const Status pressed = input.PressButton(engine, button);
    if (pressed.Ok()) {
        lastRefusal.clear();
        return true;
    }
    const std::string line = "AutoPlayer: cannot press " + button.gameObject().Name() + ": " + pressed.Error();
    if (reportRefusal && line != lastRefusal) Debug::Log(line);
    lastRefusal = line;
    return false;
}

} // namespace vorlix
