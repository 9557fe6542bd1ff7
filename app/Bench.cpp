#include "app/Bench.hpp"

#include "content/Content.hpp"
#include "core/events/NavigationEvents.hpp"
#include "core/main/Main.hpp"
#include "engine/backend/Presentation.hpp"
#include "engine/backend/SdlBackend.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Coverage.hpp"
#include "engine/render/FloorFrame.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/ui/Button.hpp"
#include "gameplay/blocks/Block.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "level/LevelScene.hpp"
#include "level/LevelUI.hpp"
#include "level/autoplay/AutoPlayer.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/DataFolderLock.hpp"
#include "platform/system/Debug.hpp"

#include <sys/resource.h>
#include <time.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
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
constexpr long TITLE_FRAMES = 30;
// Frames after the measured ones whose pixels are counted per pass (each drawn off the screen,
// with a read-back per pass: not frames to time).
constexpr long COUNTED_FRAMES = 30;
constexpr int FALLING_PIECES = 20;
// Pieces start above the top of the tower, spread over where the camera looks; one that fell
// this far below the top has left the view and makes room for a new one.
constexpr float PIECE_REACH = 260.0f;
constexpr float PIECE_LOWEST_START = 40.0f;
constexpr float PIECE_HIGHEST_START = 400.0f;
constexpr float PIECE_GONE_BELOW = -900.0f;
constexpr int USAGE_EXIT_CODE = 2;
#ifdef __EMSCRIPTEN__
// No threads in a page: pictures decode when first drawn, and the frame waits for the browser's
// GPU process to draw it.
constexpr bool BACKGROUND_DECODING = false;
#else
constexpr bool BACKGROUND_DECODING = true;
#endif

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
    std::vector<double> frameSeconds; // present to present (in a browser: drawn to drawn)
    double cpu = 0;
    double mainThread = 0;
    double stepSeconds = 0; // the frames' own time, until their drawing was sent
    long drawCalls = 0;
    long triangles = 0;
    PassPixels pixels{};  // shaded, summed over the counted frames
    PassPixels covered{}; // covered by the draws' geometry, likewise
    long countedFrames = 0;
    double screenPixels = 0;
    // The floor's frames, by turns in the same window after the game's.
    std::vector<double> floorSeconds;
    double floorCpu = 0;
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
#ifdef __EMSCRIPTEN__
    // A page has no CPU clocks and one thread: both are the frames' own time; its memory is the
    // module's heap.
    const double cpu = f.stepSeconds;
    const double mainThread = f.stepSeconds;
    const double peakMiB = static_cast<double>(emscripten_get_heap_size()) / (1024.0 * 1024.0);
#else
    const double cpu = f.cpu;
    const double mainThread = f.mainThread;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
#endif
    std::printf("{\"bench\":\"%s\",\"blocks\":%d,\"frames\":%zu,\"mean_ms\":%.3f,\"median_ms\":%.3f,\"p95_ms\":%.3f,"
                "\"cpu_ms\":%.3f,\"main_thread_ms\":%.3f,\"draw_calls\":%.1f,\"triangles\":%.1f,\"peak_rss_mib\":%.1f",
                target.kind == BenchTarget::Kind::Tower ? "tower" : "level", target.blocks, f.frameSeconds.size(),
                mean * 1e3, percentile(f.frameSeconds, 0.5) * 1e3, percentile(f.frameSeconds, 0.95) * 1e3,
                cpu / n * 1e3, mainThread / n * 1e3, static_cast<double>(f.drawCalls) / n,
                static_cast<double>(f.triangles) / n, peakMiB);
    // Pixels a frame shades by pass, and all of them over the screen's; the same for what the
    // draws cover before the depth test turns pixels away.
    const double counted = std::max<double>(1, static_cast<double>(f.countedFrames));
    const auto passes = [&](const char* name, const PassPixels& pixels) {
        std::printf(",\"%s\":{", name);
        double sum = 0;
        for (size_t pass = 0; pass < pixels.size(); ++pass) {
            std::printf("%s\"%s\":%.0f", pass ? "," : "", PIXEL_PASS_NAMES[pass], pixels[pass] / counted);
            sum += pixels[pass] / counted;
        }
        std::printf("}");
        return f.screenPixels > 0 ? sum / f.screenPixels : 0.0;
    };
    const double overdraw = passes("pixels", f.pixels);
    const double coveredOverdraw = passes("covered", f.covered);
    std::printf(",\"screen_pixels\":%.0f,\"overdraw\":%.3f,\"covered_overdraw\":%.3f", f.screenPixels, overdraw,
                coveredOverdraw);
    if (!f.floorSeconds.empty()) {
        const double floorFrames = static_cast<double>(f.floorSeconds.size());
        const double floorMean = std::accumulate(f.floorSeconds.begin(), f.floorSeconds.end(), 0.0) / floorFrames;
        std::printf(",\"floor_ms\":%.3f,\"floor_cpu_ms\":%.3f,\"mean_over_floor\":%.2f,\"cpu_over_floor\":%.2f",
                    floorMean * 1e3, f.floorCpu / floorFrames * 1e3, floorMean > 0 ? mean / floorMean : 0.0,
                    f.floorCpu > 0 ? (cpu / n) / (f.floorCpu / floorFrames) : 0.0);
    }
    std::printf("}\n");
    std::fflush(stdout);
}

} // namespace

/// One engine and window for the run, and its frames without pacing, one Step at a time.
class BenchRun {
public:
    BenchRun(const AppOptions& options, const BenchTarget& benchTarget)
        : target(benchTarget), measuredFrames(options.frames.value_or(DEFAULT_FRAMES)), screenshot(options.screenshot) {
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
        if (lock->GetState() != DataFolderLock::State::Held) return;
        content::RegisterContent(*engine);
        engine->GetScreen().SetSize(options.windowWidth, options.windowHeight);
        PictureCache::Of(*engine).SetBackgroundDecoding(BACKGROUND_DECODING);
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
        if (options.renderScale) engine->GetSubsystem<RenderSystem>()->SceneScale().Hold(*options.renderScale);
        if (target.kind == BenchTarget::Kind::Level)
            engine->AddSubsystem(std::make_unique<AutoPlayer>(AutoPlayer::Settings{}));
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
    bool Measuring() const {
        return phase == Phase::WarmUp || phase == Phase::Measure || phase == Phase::Count || phase == Phase::Floor;
    }
    bool Succeeded() const { return phase == Phase::Done; }

    /// One frame of the run; false once it is over, measured or failed.
    bool Step() {
        switch (phase) {
        case Phase::Title:
            if (shows(SceneType::Title)) {
                // The bot plays through the title itself.
                if (target.kind == BenchTarget::Kind::Level) {
                    phase = Phase::Play;
                    return true;
                }
                // A few frames on the title first: it takes the splash's black away in its own
                // first frames, and a level entered before that is measured under a black screen.
                if (++titleFrames > TITLE_FRAMES) {
                    NavigationEvents::Of(*engine).TriggerChangeScene(SceneType::Level, false);
                    phase = Phase::Level;
                    return true;
                }
            }
            return setUpFrame("the title never showed");
        case Phase::Level:
            if (levelShown()) {
                // The level's first frame runs its Start calls; the tower is built after it.
                phase = Phase::Build;
                return setUpFrame("the level never showed");
            }
            return setUpFrame("the level never showed");
        case Phase::Build:
            if (!buildTower()) return fail("the level has no tower to build");
            startWarmUp();
            return true;
        case Phase::Play:
            if (shows(SceneType::Level)) {
                startWarmUp();
                return true;
            }
            return setUpFrame("the bot never reached a level");
        case Phase::WarmUp:
            if (!Frame(0)) return fail("the window was closed");
            if (++counted >= WARM_UP_FRAMES) startMeasure();
            return true;
        case Phase::Measure: return measureFrame();
        case Phase::Count: return countFrame();
        case Phase::Floor: return floorFrame();
        case Phase::Done:
        case Phase::Failed: return false;
        }
        return false;
    }

    /// Prints the figures (and takes the screenshot); the exit code.
    int Finish() {
        if (phase != Phase::Done) return 1;
        printFigures(target, figures);
        if (screenshot && !Screenshot(*screenshot)) return 1;
        return 0;
    }

private:
    enum class Phase { Title, Level, Build, Play, WarmUp, Measure, Count, Floor, Done, Failed };

    /// One frame of `dt` (real time when 0), drawn and shown; false when the window was closed.
    bool Frame(float dt) {
        events.clear();
        window->PollEvents(events);
        if (window->QuitRequested()) return false;
        if (dt <= 0) {
            const auto now = Clock::now();
            dt = std::min(std::chrono::duration<float>(now - lastTick).count(), MAX_FRAME_STEP);
            lastTick = now;
        } else {
            lastTick = Clock::now();
        }
        engine->Tick(dt);
        if (engine->GetSubsystem<RenderSystem>()->DrewLastFrame()) window->Present();
        return true;
    }

    /// A fixed set-up frame; false (the run failed with `why`) once the set-up took too long.
    bool setUpFrame(const char* why) {
        if (++setUpFrames > SET_UP_FRAME_LIMIT) return fail(why);
        if (!Frame(SET_UP_DT)) return fail("the window was closed");
        return true;
    }

    bool fail(const std::string& why) {
        Debug::Log("Bench: " + why);
        phase = Phase::Failed;
        return false;
    }

    bool shows(SceneType screen) const {
        const Main* main = Main::In(*engine);
        return main && main->CurrentScene() == screen;
    }

    bool levelShown() {
        GameObject* object = engine->Find("LevelScene");
        level = object ? object->GetComponent<LevelScene>() : nullptr;
        return level && shows(SceneType::Level);
    }

    /// The first block sliding and the tower built at once.
    bool buildTower() {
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

    void startWarmUp() {
        phase = Phase::WarmUp;
        counted = 0;
        lastTick = Clock::now();
    }

    void startMeasure() {
#ifdef __EMSCRIPTEN__
        // The warm-up's frames were paced by the display, not waited for: the browser's GPU
        // process may still be drawing them, which is no measured frame's cost.
        window->Device().WaitUntilDrawn();
#endif
        phase = Phase::Measure;
        counted = 0;
        figures.frameSeconds.reserve(static_cast<size_t>(measuredFrames));
        cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        threadStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        lastPresent = Clock::now();
    }

    bool measureFrame() {
        const auto started = Clock::now();
        if (!Frame(0)) return fail("the window was closed");
        const auto sent = Clock::now();
#ifdef __EMSCRIPTEN__
        // The browser draws in another process: a frame has cost its time once it is drawn.
        window->Device().WaitUntilDrawn();
#endif
        const auto now = Clock::now();
        figures.frameSeconds.push_back(std::chrono::duration<double>(now - lastPresent).count());
        figures.stepSeconds += std::chrono::duration<double>(sent - started).count();
        lastPresent = now;
        const RenderDevice::DrawStats stats = window->Device().LastDrawStats();
        figures.drawCalls += stats.drawCalls;
        figures.triangles += stats.triangles;
        if (++counted < measuredFrames) return true;
        figures.cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        figures.mainThread = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
        const Screen& screen = engine->GetScreen();
        figures.screenPixels = static_cast<double>(screen.Width()) * screen.Height();
        phase = Phase::Count;
        counted = 0;
        window->Device().CountPixels(true);
        return true;
    }

    bool countFrame() {
        if (!Frame(0)) return fail("the window was closed");
        const RenderDevice::DrawStats stats = window->Device().LastDrawStats();
        for (size_t pass = 0; pass < stats.pixels.size(); ++pass) {
            figures.pixels[pass] += stats.pixels[pass];
            figures.covered[pass] += stats.covered[pass];
        }
        ++figures.countedFrames;
        if (++counted < COUNTED_FRAMES) return true;
        window->Device().CountPixels(false);
        return startFloor();
    }

    /// The floor's frames in the same window, as many as the game's after a warm-up of its own.
    bool startFloor() {
        floor = std::make_unique<FloorFrame>();
        if (!floor->Ready()) {
            Debug::Log("Bench: the floor frame's program was refused; no floor_ms");
            floor.reset();
            phase = Phase::Done;
            return false;
        }
        phase = Phase::Floor;
        counted = -WARM_UP_FRAMES;
        figures.floorSeconds.reserve(static_cast<size_t>(measuredFrames));
        return true;
    }

    bool floorFrame() {
        events.clear();
        window->PollEvents(events);
        if (window->QuitRequested()) return fail("the window was closed");
        if (counted == 0) {
            cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            lastPresent = Clock::now();
        }
        const Screen& screen = engine->GetScreen();
        floor->Draw(screen.Width(), screen.Height());
        window->Present();
#ifdef __EMSCRIPTEN__
        window->Device().WaitUntilDrawn();
#endif
        const auto now = Clock::now();
        if (counted >= 0) figures.floorSeconds.push_back(std::chrono::duration<double>(now - lastPresent).count());
        lastPresent = now;
        if (++counted < measuredFrames) return true;
        figures.floorCpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
        floor.reset();
        // What the game drew is gone from the window: the screenshot draws it again.
        engine->GetSubsystem<RenderSystem>()->Invalidate();
        phase = Phase::Done;
        return false;
    }

    /// The last frame as a PNG, to see what was measured.
    bool Screenshot(const std::string& path) {
        const Status saved = engine->GetSubsystem<RenderSystem>()->SaveScreenshot(*engine, path);
        if (saved.Ok()) return true;
        Debug::Log("Bench: no screenshot: " + saved.Error());
        return false;
    }

    BenchTarget target;
    long measuredFrames;
    std::optional<std::string> screenshot;
    fs::path ownFolder;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlBackend> window;
    std::optional<DataFolderLock> lock;
    std::vector<InputEvent> events;
    Clock::time_point lastTick = Clock::now();
    Phase phase = Phase::Title;
    LevelScene* level = nullptr;
    long setUpFrames = 0;
    long titleFrames = 0;
    long counted = 0;
    Figures figures;
    double cpuStart = 0;
    double threadStart = 0;
    Clock::time_point lastPresent;
    std::unique_ptr<FloorFrame> floor;
};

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
        if (failure == std::errc() && end == last && first != last && target.blocks >= 0 &&
            target.blocks <= MAX_BENCH_BLOCKS) {
            return target;
        }
    }
    error = "expected tower:N (N from 0 to " + std::to_string(MAX_BENCH_BLOCKS) + ") or level, not '" + text + "'";
    return std::nullopt;
}

Bench::Bench(std::unique_ptr<BenchRun> benchRun) : run(std::move(benchRun)) {}
Bench::~Bench() = default;

std::unique_ptr<Bench> Bench::Start(const AppOptions& options, int& exitCode) {
    std::string error;
    const std::optional<BenchTarget> target = ParseBenchTarget(options.bench.value_or(""), error);
    if (!target) {
        Debug::Log("Bench: " + error);
        exitCode = USAGE_EXIT_CODE;
        return nullptr;
    }
    auto run = std::make_unique<BenchRun>(options, *target);
    if (!run->Opened()) {
        exitCode = 1;
        return nullptr;
    }
    exitCode = 0;
    return std::unique_ptr<Bench>(new Bench(std::move(run)));
}

bool Bench::Step() { return run->Step(); }
bool Bench::Measuring() const { return run->Measuring(); }
int Bench::Finish() { return run->Finish(); }

int RunBench(const AppOptions& options) {
    int exitCode = 0;
    std::unique_ptr<Bench> bench = Bench::Start(options, exitCode);
    if (!bench) return exitCode;
    while (bench->Step()) {}
    return bench->Finish();
}

} // namespace vorlix
