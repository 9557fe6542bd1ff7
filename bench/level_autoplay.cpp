// CPU cost of one frame of the whole game while the bot plays a level, headless with the draw
// list recorded: the HUD, a tower of N blocks, the moving block, the falling pieces. The bot
// builds the tower first (not timed) and goes on playing while the frames are measured.

#include "content/Content.hpp"
#include "core/main/GameContext.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/backend/Presentation.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/scene/Engine.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "level/autoplay/AutoPlayer.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/Debug.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace vorlix;

namespace {

constexpr float DT = 1.0f / 60.0f;
// Long enough for the bot to build the tallest tower measured here.
constexpr double BUILD_SECONDS_LIMIT = 600;

class Game {
public:
    Game() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
        previousSink = Debug::SetSink([](std::string_view) {});
        engine = std::make_unique<Engine>();
        AppEnvironment::Of(*engine).SetPersistentDataPath(folder.string());
        content::RegisterContent(*engine);
        Presentation::InstallHeadless(*engine);
        PhysicsWorld::Install(*engine);
        engine->LoadMainScene(content::MAIN_SCENE);
        engine->AddSubsystem(std::make_unique<AutoPlayer>(AutoPlayer::Settings{}));
    }
    ~Game() {
        engine.reset();
        Debug::SetSink(std::move(previousSink));
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    /// Blocks landed in the level being played, or -1 outside a level.
    int Count() const {
        const GameContext* main = GameContext::In(*engine);
        if (!main || main->CurrentScene() != SceneType::Level) return -1;
        GameObject* level = engine->Find("LevelScene");
        const auto* blocks = level ? level->GetComponent<BlockManager>() : nullptr;
        return blocks ? blocks->Count() : -1;
    }

    bool BuildTower(int blocks) {
        while (Count() < blocks) {
            if (engine->Time().time > BUILD_SECONDS_LIMIT) return false;
            engine->Tick(DT);
        }
        return true;
    }

    std::unique_ptr<Engine> engine;

private:
    std::filesystem::path folder;
    Debug::Sink previousSink;
};

void BM_LevelFrameWhileTheBotPlays(benchmark::State& state) {
    Game game;
    if (!game.BuildTower(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the bot did not build the tower in time");
        return;
    }
    for (auto _ : state) game.engine->Tick(DT);
    state.counters["blocks_at_end"] = game.Count();
}
BENCHMARK(BM_LevelFrameWhileTheBotPlays)->Arg(10)->Arg(50)->Arg(150)->Unit(benchmark::kMicrosecond);

} // namespace
