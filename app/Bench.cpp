#include "app/Bench.hpp"

#include "content/Content.hpp"
#include "core/events/EventCenter.hpp"
#include "core/main/Main.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "level/LevelScene.hpp"
#include "level/LevelUI.hpp"
#include "level/autoplay/AutoPlayer.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/backend/Presentation.hpp"
#include "platform/backend/SdlBackend.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Picture.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/DataFolderLock.hpp"
#include "platform/system/Debug.hpp"
#include "platform/ui/Button.hpp"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

namespace vorlix {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long DEFAULT_FRAMES = 600;
// Unmeasured frames before the count starts: pictures uploaded, labels rendered, the driver's
// programs compiled, the pieces spread over their fall.
constexpr long WARM_UP_FRAMES = 120;
// Set-up frames run at this fixed step, so the splash and the screen changes take their
// game time whatever the machine.
constexpr float SET_UP_DT = 1.0f / 60.0f;
// Enough for the splash, the title and the level's scene load, many times over.
constexpr long SET_UP_FRAME_LIMIT = 3000;
// A frame longer than this (a stall) counts as this long in the game's own time.
constexpr float MAX_REAL_FRAME = 0.1f;
constexpr int FALLING_PIECES = 20;
// Pieces start above the top of the tower, spread over where the camera looks; one that fell
// this far below the top has left the view and makes room for a new one.
constexpr float PIECE_REACH = 260.0f;
constexpr float PIECE_LOWEST_START = 40.0f;
constexpr float PIECE_HIGHEST_START = 400.0f;
constexpr float PIECE_GONE_BELOW = -900.0f;
constexpr int USAGE_EXIT_CODE = 2;

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Keeps FALLING_PIECES cut pieces in the air above the tower, as a run of cuts would.
class PieceKeeper : public Subsystem {
public:
    PieceKeeper(GameObject& towerObject, std::string blockType) : tower(&towerObject), type(std::move(blockType)) {}

    void FrameStart(Engine& engine) override {
        if (!tower) return;
        for (Ref<GameObject>& piece : pieces) {
            GameObject* object = piece.Get();
            if (object && object->transform().LocalPosition().y < PIECE_GONE_BELOW) {
                engine.Destroy(object);
                piece = nullptr;
            }
        }
        std::erase_if(pieces, [](const Ref<GameObject>& p) { return !p; });
        std::uniform_real_distribution<float> across(-PIECE_REACH, PIECE_REACH);
        std::uniform_real_distribution<float> height(PIECE_LOWEST_START, PIECE_HIGHEST_START);
        std::uniform_real_distribution<float> width(0.1f, 0.6f);
        while (pieces.size() < static_cast<size_t>(FALLING_PIECES)) {
            GameObject* object = engine.Instantiate(std::string(Block::TEMPLATE_PATH_PREFIX) + type, tower.Get());
            auto* piece = object ? object->GetComponent<Block>() : nullptr;
            if (!piece) return;
            object->SetName("piece");
            const bool alongX = random() % 2 == 0;
            piece->SetScale(alongX ? Vector3(width(random), 1, 1) : Vector3(1, 1, width(random)));
            piece->Move({across(random), height(random), across(random)});
            piece->Fall();
            pieces.emplace_back(object);
        }
    }

private:
    Ref<GameObject> tower;
    std::string type;
    std::vector<Ref<GameObject>> pieces;
    std::mt19937 random{7};
};

struct Figures {
    std::vector<double> frameSeconds; // present to present
    double cpu = 0;
    double mainThread = 0;
    long drawCalls = 0;
    long triangles = 0;
};

double percentile(std::vector<double> sorted, double fraction) {
    if (sorted.empty()) return 0;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

void printFigures(const BenchTarget& target, const Figures& f) {
    const double n = std::max<double>(1, static_cast<double>(f.frameSeconds.size()));
    const double mean = std::accumulate(f.frameSeconds.begin(), f.frameSeconds.end(), 0.0) / n;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("{\"bench\":\"%s\",\"blocks\":%d,\"frames\":%zu,\"mean_ms\":%.3f,\"median_ms\":%.3f,\"p95_ms\":%.3f,"
                "\"cpu_ms\":%.3f,\"main_thread_ms\":%.3f,\"draw_calls\":%.1f,\"triangles\":%.1f,\"peak_rss_mib\":%.1f}\n",
                target.kind == BenchTarget::Kind::Tower ? "tower" : "level", target.blocks, f.frameSeconds.size(), mean * 1e3,
                percentile(f.frameSeconds, 0.5) * 1e3, percentile(f.frameSeconds, 0.95) * 1e3, f.cpu / n * 1e3,
                f.mainThread / n * 1e3, static_cast<double>(f.drawCalls) / n, static_cast<double>(f.triangles) / n,
                static_cast<double>(usage.ru_maxrss) / 1024.0);
    std::fflush(stdout);
}

/// One engine and window for the run, and the frame loop without pacing.
class BenchRun {
public:
    BenchRun(const AppOptions& options, const BenchTarget& benchTarget) : target(benchTarget) {
        engine = std::make_unique<Engine>();
        AppEnvironment& environment = AppEnvironment::Of(*engine);
        if (options.dataDir) {
            environment.SetPersistentDataPath(*options.dataDir);
        } else {
            // A new player every run, and nothing left behind.
            std::string pattern = (fs::temp_directory_path() / "vorlix-bench-XXXXXX").string();
            if (::mkdtemp(pattern.data())) ownFolder = pattern;
            environment.SetPersistentDataPath(ownFolder.string());
        }
        // As the game: one run per data folder.
        lock.emplace(DataFolderLock::Acquire(environment.PersistentDataPath()));
        if (lock->GetState() == DataFolderLock::State::HeldByAnother) return;
        AudioSystem::UseRecorder();
        content::RegisterContent(*engine);
        engine->GetScreen().SetSize(options.windowWidth, options.windowHeight);
        Picture::SetBackgroundDecoding(true);
        PhysicsWorld::Install(*engine);
        engine->LoadMainScene(content::MAIN_SCENE);
        window = std::make_unique<SdlBackend>();
        WindowConfig config;
        config.width = options.windowWidth;
        config.height = options.windowHeight;
        std::string error;
        if (!window->Open(config, error)) {
            Debug::Log("Bench: " + error);
            window.reset();
            return;
        }
        window->SetScreen(engine->GetScreen());
        Presentation::Install(*engine, window->Device());
        if (target.kind == BenchTarget::Kind::Level) engine->AddSubsystem(std::make_unique<AutoPlayer>(AutoPlayer::Settings{}));
    }

    ~BenchRun() {
        engine.reset();
        window.reset();
        lock.reset();
        if (!ownFolder.empty()) {
            std::error_code ignored;
            fs::remove_all(ownFolder, ignored);
        }
    }

    bool Opened() const { return window != nullptr; }

    /// One frame of `dt` (real time when 0), drawn and shown; false when the window was closed.
    bool Frame(float dt) {
        events.clear();
        window->PollEvents(events);
        if (window->QuitRequested()) return false;
        if (dt <= 0) {
            const auto now = Clock::now();
            dt = std::min(std::chrono::duration<float>(now - lastTick).count(), MAX_REAL_FRAME);
            lastTick = now;
        } else {
            lastTick = Clock::now();
        }
        engine->Tick(dt);
        window->Present();
        return true;
    }

    /// Plays fixed frames until `ready` says so; false when it never does.
    template <class Ready>
    bool SetUpUntil(Ready ready) {
        for (long i = 0; i < SET_UP_FRAME_LIMIT; ++i) {
            if (ready()) return true;
            if (!Frame(SET_UP_DT)) return false;
        }
        return ready();
    }

    /// The level shown now, its first block sliding, the tower built at once.
    bool BuildTower() {
        if (!SetUpUntil([] { return Main::Instance() && Main::Instance()->CurrentScene() == SceneType::Title; })) {
            Debug::Log("Bench: the title never showed");
            return false;
        }
        EventCenter::Instance().TriggerChangeScene(SceneType::Level, false);
        LevelScene* level = nullptr;
        if (!SetUpUntil([&] {
                GameObject* object = engine->Find("LevelScene");
                level = object ? object->GetComponent<LevelScene>() : nullptr;
                return level && Main::Instance()->CurrentScene() == SceneType::Level;
            })) {
            Debug::Log("Bench: the level never showed");
            return false;
        }
        Frame(SET_UP_DT); // the level's first frame has run its Start calls
        auto* blocks = level->GetComponent<BlockManager>();
        GameObject* tower = level->gameObject().Find(BlockManager::TOWER_TRANSFORM_PATH);
        if (!blocks || !tower) return false;
        // The first tap, as the level's tap area takes it: the hint goes, the first block starts.
        auto* tapArea = level->gameObject().GetComponentInChildren<TapArea>();
        if (!tapArea || !tapArea->OnTap) return false;
        tapArea->OnTap();
        blocks->LandAtOnce(target.blocks);
        if (auto* ui = level->GetComponent<LevelUI>()) ui->UpdateCount(blocks->Count());
        engine->AddSubsystem(std::make_unique<PieceKeeper>(*tower, blocks->BlockType()));
        return true;
    }

    bool WaitForPlay() {
        return SetUpUntil([] { return Main::Instance() && Main::Instance()->CurrentScene() == SceneType::Level; });
    }

    /// Unpaced frames: a warm-up, then `count` measured ones.
    bool Measure(long count, Figures& out) {
        lastTick = Clock::now();
        for (long i = 0; i < WARM_UP_FRAMES; ++i) {
            if (!Frame(0)) return false;
        }
        out.frameSeconds.reserve(static_cast<size_t>(count));
        const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        auto lastPresent = Clock::now();
        for (long i = 0; i < count; ++i) {
            if (!Frame(0)) return false;
            const auto now = Clock::now();
            out.frameSeconds.push_back(std::chrono::duration<double>(now - lastPresent).count());
            lastPresent = now;
            const RenderDevice::DrawStats stats = window->Device().LastDrawStats();
            out.drawCalls += stats.drawCalls;
            out.triangles += stats.triangles;
        }
        out.cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        out.mainThread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
        return true;
    }

    /// The last frame as a PNG, to see what was measured.
    bool Screenshot(const std::string& path) {
        std::string error;
        if (engine->GetSubsystem<RenderSystem>()->SaveScreenshot(*engine, path, error)) return true;
        Debug::Log("Bench: no screenshot: " + error);
        return false;
    }

private:
    BenchTarget target;
    fs::path ownFolder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlBackend> window;
    std::optional<DataFolderLock> lock;
    std::vector<InputEvent> events;
    Clock::time_point lastTick = Clock::now();
};

} // namespace

std::optional<BenchTarget> ParseBenchTarget(const std::string& text, std::string& error) {
    BenchTarget target;
    if (text == "level") {
        target.kind = BenchTarget::Kind::Level;
        return target;
    }
    constexpr std::string_view TOWER = "tower:";
    if (text.rfind(TOWER, 0) == 0) {
        const char* first = text.data() + TOWER.size();
        const char* last = text.data() + text.size();
        const auto [end, failure] = std::from_chars(first, last, target.blocks);
        if (failure == std::errc() && end == last && first != last && target.blocks >= 0 && target.blocks <= MAX_BENCH_BLOCKS) {
            return target;
        }
    }
    error = "expected tower:N (N from 0 to " + std::to_string(MAX_BENCH_BLOCKS) + ") or level, not '" + text + "'";
    return std::nullopt;
}

int RunBench(const AppOptions& options) {
    std::string error;
    const std::optional<BenchTarget> target = ParseBenchTarget(options.bench.value_or(""), error);
    if (!target) {
        Debug::Log("Bench: " + error);
        return USAGE_EXIT_CODE;
    }
    BenchRun run(options, *target);
    if (!run.Opened()) return 1;
    const bool ready = target->kind == BenchTarget::Kind::Tower ? run.BuildTower() : run.WaitForPlay();
    if (!ready) return 1;
    Figures figures;
    if (!run.Measure(options.frames.value_or(DEFAULT_FRAMES), figures)) return 1;
    printFigures(*target, figures);
    if (options.screenshot && !run.Screenshot(*options.screenshot)) return 1;
    return 0;
}

} // namespace vorlix
