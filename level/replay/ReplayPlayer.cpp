#include "level/replay/ReplayPlayer.hpp"

#include "core/events/NavigationEvents.hpp"
#include "core/main/GameContext.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "level/LevelScene.hpp"
#include "level/replay/ReplayWatch.hpp"
#include "platform/system/Debug.hpp"

namespace vorlix {

namespace {
constexpr const char* LEVEL_ROOT = "LevelScene";
constexpr const char* TITLE_SCENE = "Title";
constexpr const char* TAP_HINT = "TapHint";
} // namespace

void ReplayPlayer::FrameStart(Engine& engine) {
    const ReplayWatch& watch = ReplayWatch::Of(engine);
    if (finished || !(watch.IsWatching() || watch.IsOffered())) return;
    const GameContext* main = GameContext::In(engine);
    if (!main) return;
    // Once the title stands: asked for while the change to it is under way, the level would
    // come over the splash's last dark frame.
    if (main->CurrentScene() == SceneType::Title && !levelAsked && engine.GetLoadedScene(TITLE_SCENE)) {
        levelAsked = true;
        NavigationEvents::Of(engine).TriggerChangeScene(SceneType::Level, false);
        return;
    }
    if (main->CurrentScene() != SceneType::Level) return;
    GameObject* root = engine.Find(LEVEL_ROOT);
    LevelScene* level = root ? root->GetComponent<LevelScene>() : nullptr;
    if (level && level->IsWatching() && watch.IsWatching()) playLevel(engine, *level);
}

void ReplayPlayer::playLevel(Engine& engine, LevelScene& level) {
    BlockManager* blocks = level.Blocks();
    if (!blocks) return;
    const auto& events = ReplayWatch::Of(engine).Record().events;
    // Several actions may come in one frame: a tap and a power-up on the block it started.
    while (next < events.size()) {
        const ReplayEvent& event = events[next];
        if (event.action == ReplayAction::Start) {
            if (!level.AwaitsFirstTap()) return;
            // The level's "tap to start" goes with the first tap, which here is the run's.
            if (GameObject* hint = level.gameObject().FindInDescendants(TAP_HINT)) hint->SetActive(false);
            level.PlayWatched(event.action);
        } else if (event.action == ReplayAction::Continue) {
            if (!level.OffersContinue()) {
                // Over without the offer, or still building: the playback has parted from the
                // recording (its stop landed where the recorded one missed).
                if (level.ShowsResults() || blocks->SlidingBlock()) finish(engine, level);
                return;
            }
            level.PlayWatched(event.action);
        } else {
            Block* block = blocks->SlidingBlock();
            PlaneMotion* motion = block ? block->Motion() : nullptr;
            if (!motion) {
                if (level.ShowsResults()) finish(engine, level);
                return;
            }
            motion->HoldAt(event.step);
            if (motion->Steps() < event.step) return;
            motion->HoldAt(std::nullopt);
            level.PlayWatched(event.action);
        }
        ++next;
    }
    // Every action is done: the run is over once its results show, or at once if the playback
    // built on where the recording had ended.
    if (level.ShowsResults() || blocks->SlidingBlock()) finish(engine, level);
}

void ReplayPlayer::finish(Engine& engine, LevelScene& level) {
    finished = true;
    ReplayWatch& watch = ReplayWatch::Of(engine);
    ReplayWatch::Outcome outcome = ReplayWatch::Compare(watch.Record(), level.Recorder().Record());
    Debug::Log(outcome.line);
    watch.SetPlayed(level.Recorder());
    watch.SetOutcome(std::move(outcome));
    watch.End();
}

} // namespace vorlix
