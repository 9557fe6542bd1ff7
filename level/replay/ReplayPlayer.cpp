#include "level/replay/ReplayPlayer.hpp"

#include "core/events/EventCenter.hpp"
#include "core/main/Main.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/blocks/PlaneMotion.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "level/LevelScene.hpp"
#include "level/replay/ReplayWatch.hpp"
#include "platform/system/Debug.hpp"

namespace vorlix {

namespace {
constexpr const char* LEVEL_ROOT = "LevelScene";
} // namespace

void ReplayPlayer::FrameStart(Engine& engine) {
    if (finished || !ReplayWatch::Of(engine).IsWatching()) return;
    const Main* main = Main::In(engine);
    if (!main) return;
    if (main->CurrentScene() == SceneType::Title && !levelAsked) {
        levelAsked = true;
        EventCenter::Of(engine).TriggerChangeScene(SceneType::Level, false);
        return;
    }
    if (main->CurrentScene() != SceneType::Level) return;
    GameObject* root = engine.Find(LEVEL_ROOT);
    LevelScene* level = root ? root->GetComponent<LevelScene>() : nullptr;
    if (level && level->IsWatching()) playLevel(engine, *level);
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
            level.Clicked();
        } else if (event.action == ReplayAction::Continue) {
            if (!level.OffersContinue()) {
                // Over without the offer: the playback has parted from the recording.
                if (level.ShowsResults()) finish(engine, level);
                return;
            }
            level.ContinueLevelWithAdClicked();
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
            switch (event.action) {
            case ReplayAction::Stop: level.Clicked(); break;
            case ReplayAction::SlowSpeed: level.SlowSpeedClicked(); break;
            case ReplayAction::IncreaseSize: level.IncreaseSizeClicked(); break;
            case ReplayAction::Precision: level.PrecisionClicked(); break;
            default: break;
            }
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
