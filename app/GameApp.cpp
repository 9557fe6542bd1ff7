#include "app/GameApp.hpp"

#include "app/Bench.hpp"

#include "content/Content.hpp"
#include "core/data/GameData.hpp"
#include "core/data/UserDataJson.hpp"
#include "core/main/Main.hpp"
#include "core/main/ProgressTransfer.hpp"
#include "engine/ads/AdsSdk.hpp"
#include "engine/ads/TestAdsProvider.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/automation/Automation.hpp"
#include "engine/automation/OutputGuard.hpp"
#include "engine/backend/HeadlessBackend.hpp"
#include "engine/backend/Presentation.hpp"
#include "engine/backend/SdlBackend.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/pictures/Picture.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/scene/Engine.hpp"
#include "level/autoplay/AutoPlayer.hpp"
#include "level/replay/ReplayFiles.hpp"
#include "level/replay/ReplayPlayer.hpp"
#include "level/replay/ReplayWatch.hpp"
#include "platform/system/AppEnvironment.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Clock.hpp"
#include "platform/system/DataFolderLock.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/OutOfMemory.hpp"
#include "platform/system/PersistentStorage.hpp"
#include "platform/system/StandardStreams.hpp"
#include "platform/system/StopSignals.hpp"
#include "platform/system/UrlOpener.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <optional>
#include <thread>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace vorlix {

namespace {
constexpr float TARGET_FRAME = 1.0f / 60.0f;
#ifndef __EMSCRIPTEN__
// Taken while the program loads, as close to the start of the process as we can get.
const auto PROCESS_START = std::chrono::steady_clock::now();
#endif
#ifdef __GLIBC__
constexpr int MMAP_THRESHOLD_BYTES = 1536 * 1024;
#endif
// Beside the saves in the data folder: the renderer's linked shader programs.
constexpr const char* PROGRAM_CACHE_FOLDER = "programs";
// A script or a command line that cannot be used at all.
constexpr int USAGE_EXIT_CODE = 2;
#ifdef __EMSCRIPTEN__
// No threads in the browser build (they would need cross-origin isolation): pictures decode
// when first drawn.
constexpr bool BACKGROUND_DECODING = false;
constexpr bool DEFERRED_CONTEXT = true;
// The first frame's pictures and labels are prepared a share a frame behind the page's boot
// screen, so that no step holds the page for long (a phone's main thread does the page's
// work too).
constexpr double DEFERRED_WORK_MS_PER_FRAME = 8;
// The browser shows a frame only once the step that drew it has returned: opening the sound
// (an AudioContext, about 70 ms in all in headless chromium at a phone's speed) waits for a
// step of its own after the first frames, whose first physics step and shaders make them long
// already; no sound could use it earlier anyway (the browser holds audio back until the first
// touch).
constexpr long SOUND_DEVICE_FRAME = 4;
// The sounds loaded by then (all of them on a visit that has had them) are decoded one a frame
// after it: all at once held one frame for a third of a second on a slow phone.
constexpr bool DECODE_SOUNDS_AT_OPEN = false;
#else
constexpr bool BACKGROUND_DECODING = true;
// The desktop's driver starts on this thread either way.
constexpr bool DEFERRED_CONTEXT = false;
constexpr double DEFERRED_WORK_MS_PER_FRAME = 0;
// Presented already: the sound device opens right after it.
constexpr long SOUND_DEVICE_FRAME = 0;
constexpr bool DECODE_SOUNDS_AT_OPEN = true;
#endif

#ifndef __EMSCRIPTEN__
long millisecondsSinceStart() {
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - PROCESS_START)
            .count());
}
#endif

// The window, or nothing: headless runs that want a picture render offscreen.
std::unique_ptr<Backend> openBackend(const AppOptions& options, bool wantsPicture, const AppEnvironment& environment) {
    if (options.headless && !wantsPicture) {
        return std::make_unique<HeadlessBackend>(options.windowWidth, options.windowHeight);
    }
    auto window = std::make_unique<SdlBackend>();
    WindowConfig config;
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    config.offscreen = options.headless;
    // A browser's first WebGL context waits for its GPU process to start; the first frame's
    // own work is done before it is asked for.
    config.deferContext = DEFERRED_CONTEXT;
    config.deferredWorkMsPerFrame = DEFERRED_WORK_MS_PER_FRAME;
    // A player's window compiles its shaders once; a browser has no program binaries to keep.
    if (!options.headless && !DEFERRED_CONTEXT) {
        config.programCache = std::filesystem::path(environment.PersistentDataPath()) / PROGRAM_CACHE_FOLDER;
        // Left by a run that died mid-write; the data folder's lock is ours.
        AtomicFile::RemoveTemporaries(config.programCache);
    }
    std::string error;
    if (!window->Open(config, error)) {
        Debug::Log("GameApp: " + error);
        return nullptr;
    }
    return window;
}

} // namespace

GameRun::GameRun(const AppOptions& runOptions) : options(runOptions) {}

GameRun::~GameRun() { engine.reset(); }

std::unique_ptr<GameRun> GameRun::Start(const AppOptions& options, int& exitCode) {
#ifdef __GLIBC__
    // Big buffers (decoded pictures, 2 MiB and more) go straight back to the system when freed;
    // glibc would otherwise raise this threshold after the first one and keep later ones in its
    // heap. Below it stay the driver's per-frame buffers (uniform uploads of about 1 MiB), which
    // mapped afresh each time would cost hundreds of page faults a frame.
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD_BYTES);
#endif
    exitCode = 0;
    StandardStreams::IgnoreWriteSignals();
    OutOfMemory::InstallNewHandler();
    if (options.bench) {
        // The measuring run has a loop of its own.
        exitCode = RunBench(options);
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    // Before the window opens: its library installs its own handlers only where none is set.
    StopSignals::Catch();
#endif
    std::unique_ptr<GameRun> run(new GameRun(options));
    run->engine = std::make_unique<Engine>();
    Engine& engine = *run->engine;
    AppEnvironment& environment = AppEnvironment::Of(engine);
    if (options.dataDir) environment.SetPersistentDataPath(*options.dataDir);
    // One game per data folder; a refused one has told the player why, and so has one that
    // cannot lock the folder, as nothing would keep a second one out.
    DataFolderLock dataLock = DataFolderLock::Acquire(environment.PersistentDataPath());
    if (dataLock.GetState() != DataFolderLock::State::Held) {
        exitCode = 1;
        return nullptr;
    }
    run->dataLock.emplace(std::move(dataLock));
    // Before anything reads the data folder, with its lock held.
    if (options.restore) {
        const ProgressTransfer::Outcome restored = ProgressTransfer::Restore(engine, *options.restore);
        if (!restored.Restored) {
            Debug::Log("vorlix: --restore " + *options.restore + ": " + restored.Line);
            exitCode = 1;
            return nullptr;
        }
    }
    environment.SetIsIOS(options.platform == "ios");
    // The desktop has no advertising service: its adverts are our test adverts, which a player
    // of the release never sees.
    environment.SetAdvertsAllowed(options.ads.has_value());
    if (options.headless) {
        // No browser for a run without a window: the link is only reported.
        UrlOpener::Of(engine).SetLauncher([](const std::string& url) {
            Debug::Log("UrlOpener: headless run, not opening " + url);
            return true;
        });
    }
    content::RegisterContent(engine);
    if (environment.GetCapabilities().AdvertsAvailable) {
        AdsSdk::Of(engine).SetProvider(
            std::make_unique<TestAdsProvider>(ParseTestAdsOutcome(*options.ads).value_or(TestAdsOutcome::Fill)));
    }
    std::optional<AutomationScript> script;
    if (options.script) {
        Result<AutomationScript> loaded = AutomationScript::Load(*options.script);
        if (!loaded) {
            Debug::Log("vorlix: --script " + loaded.Error());
            exitCode = USAGE_EXIT_CODE;
            return nullptr;
        }
        script = std::move(loaded).Value();
        const Status allowed = OutputGuard::ForDataFolder(environment.PersistentDataPath()).Check(*script);
        if (!allowed.Ok()) {
            Debug::Log("vorlix: --script " + *options.script + ": " + allowed.Error());
            exitCode = USAGE_EXIT_CODE;
            return nullptr;
        }
    }
    run->sceneName = options.scene.value_or(content::MAIN_SCENE);
    if (!engine.HasScene(run->sceneName)) {
        Debug::Log("GameApp: there is no scene named '" + run->sceneName + "'");
        exitCode = USAGE_EXIT_CODE;
        return nullptr;
    }
    const bool wantsPicture = options.screenshot.has_value() || (script && script->TakesScreenshots());
    // The scene is built before the window opens, so that its pictures decode in the
    // background meanwhile; the window's real size arrives with the first frame.
    engine.GetScreen().SetSize(options.windowWidth, options.windowHeight);
    if (!options.headless && BACKGROUND_DECODING) PictureCache::Of(engine).SetBackgroundDecoding(true);
    // Cut pieces and missed blocks fall and land under gravity.
    PhysicsWorld::Install(engine);
    engine.LoadMainScene(run->sceneName);
    run->backend = openBackend(options, wantsPicture, environment);
    if (!run->backend) {
        exitCode = 1;
        return nullptr;
    }
    run->backend->SetScreen(engine.GetScreen());
    // Offscreen is still headless: no sound device.
    if (!options.headless) AudioSystem::Of(engine).UseDevice();
    Presentation::Install(engine, run->backend->Device());
    if (options.renderScale) engine.GetSubsystem<RenderSystem>()->SceneScale().Hold(*options.renderScale);
    if (options.today) {
        const std::string& day = *options.today;
        const DateTime midnight = DateTime::FromCalendar(std::stoi(day.substr(0, 4)), std::stoi(day.substr(5, 2)),
                                                         std::stoi(day.substr(8, 2)), 0, 0, 0, DateTimeKind::Local);
        const auto start = std::chrono::steady_clock::now();
        vorlix::Clock::Of(engine).SetSource([midnight, start] {
            return midnight.AddSeconds(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        });
    }
    // Offscreen there is nothing to show between the pictures a headless run takes.
    if (options.headless && wantsPicture) engine.GetSubsystem<RenderSystem>()->DrawsEveryFrame = false;
    if (script) {
        Automation& automation = engine.AddSubsystem(std::make_unique<Automation>(std::move(*script), engine));
        // What scripts see of the game: the screen shown and the live user record.
        automation.SetSceneNameProvider([&engine] {
            const Main* main = Main::In(engine);
            return main ? std::string(ToString(main->CurrentScene())) : std::string();
        });
        automation.SetUserDataDumper([&engine] {
            const Main* main = Main::In(engine);
            return main && main->HasData() && main->Data().UserPtr()
                       ? UserDataToJson<nlohmann::json>(main->Data().User())
                       : nlohmann::json();
        });
        run->automation = &automation;
    }
    if (options.autoplay) {
        // Last of the subsystems, so it acts after the input of each frame.
        AutoPlayer::Settings bot;
        if (options.autoplayAccuracy) bot.Accuracy = *options.autoplayAccuracy;
        bot.Until = options.autoplayUntil;
        engine.AddSubsystem(std::make_unique<AutoPlayer>(bot));
    }
    if (options.replay) {
        ReplayCode::Decoded replay = ReplayFiles::Read(*options.replay);
        if (!replay.record) {
            Debug::Log("replay: refused " + *options.replay + ": " + replay.refusal);
            exitCode = 1;
            return nullptr;
        }
        // Without a window the run is watched; in one, the player chooses to watch it or beat it.
        if (options.headless) {
            ReplayWatch::Of(engine).Watch(std::move(*replay.record));
        } else {
            ReplayWatch::Of(engine).Offer(std::move(*replay.record));
        }
        // Like the bot, after the input of each frame.
        run->replayPlayer = &engine.AddSubsystem(std::make_unique<ReplayPlayer>());
        // Without a window nobody watches: the run plays as fast as it can, in steps of the
        // physics (the stops do not depend on them).
        if (options.headless && !options.fixedDt) run->options.fixedDt = FrameTime::FIXED_DELTA_TIME;
    }
    run->input = engine.GetSubsystem<InputSystem>();
    run->render = engine.GetSubsystem<RenderSystem>();
    GameRun* self = run.get();
    run->backend->SetLifecycleHandler([self](Lifecycle change) { self->onLifecycle(change); });
    run->last = Clock::now();
    run->deadline = run->last;
    return run;
}

void GameRun::onLifecycle(Lifecycle change) {
    // Called at once, not at the next frame: a phone or a hidden browser tab may run no more
    // frames before it stops the app. Progress is already written after every change; this
    // makes sure it has reached lasting storage.
    switch (change) {
    case Lifecycle::Background:
        if (paused) return;
        paused = true;
        AudioSystem::Of(*engine).SetPaused(true);
        PersistentStorage::Flush();
        Debug::Log("GameApp: in the background: paused, muted and saved");
        break;
    case Lifecycle::Foreground:
        if (!paused) return;
        paused = false;
        AudioSystem::Of(*engine).SetPaused(false);
        // The time away is not game time.
        last = Clock::now();
        deadline = last;
        Debug::Log("GameApp: back in the foreground");
        break;
    case Lifecycle::Terminating: PersistentStorage::Flush(); break;
    }
}

bool GameRun::Step() {
    // Between frames, so that whatever a signal interrupted (a save) has finished.
    if (const int signal = StopSignals::Received()) {
        Debug::Log(std::string("GameApp: ") + StopSignals::Name(signal) + " received: the game ends here");
        exitCode = StopSignals::ExitCode();
        return false;
    }
    if (options.frames && frame >= *options.frames) return false;
    events.clear();
    backend->PollEvents(events);
    if (backend->QuitRequested()) return false;
    // Nothing moves while the app is away; the input of that time is dropped with it.
    if (paused) return true;
    for (const InputEvent& e : events) input->Push(e);
    float dt;
    if (options.fixedDt) {
        dt = *options.fixedDt;
    } else {
        auto now = Clock::now();
        dt = std::min(std::chrono::duration<float>(now - last).count(), MAX_FRAME_STEP);
        last = now;
    }
    if (backend->TakeContentsLost()) render->Invalidate();
    engine->Tick(dt);
    // A frame that would show the same picture was not drawn: the window keeps the last one.
    if (render->DrewLastFrame()) backend->Present();
    if (backend->Failed()) {
        exitCode = 1;
        return false;
    }
    if (frame == 0) {
#ifndef __EMSCRIPTEN__
        // In the browser the page writes this line at the next animation frame, when the frame
        // has reached the screen (index.html).
        if (!backend->IsHeadless()) {
            Debug::Log("GameApp: first frame presented " + std::to_string(millisecondsSinceStart()) +
                       " ms after start");
        }
#endif
        // Start-up ran in the first frame; a configuration it could not read ends the run
        // (Main has logged which file and which key).
        if (sceneName == content::MAIN_SCENE) {
            const Main* main = Main::In(*engine);
            if (!main || main->HasFatalError()) {
                if (!main) Debug::Log("GameApp: the main scene has no game controller");
                exitCode = 1;
                return false;
            }
        }
    }
    // What can wait for the first frame: opening the sound device.
    if (frame == SOUND_DEVICE_FRAME) AudioSystem::Of(*engine).OpenDevice(DECODE_SOUNDS_AT_OPEN);
    if (!DECODE_SOUNDS_AT_OPEN && frame > SOUND_DEVICE_FRAME && !soundsDecoded)
        soundsDecoded = !AudioSystem::Of(*engine).DecodeNextClip();
    ++frame;
    if (replayPlayer && replayPlayer->Finished() && options.headless && !automation) {
        const auto& outcome = ReplayWatch::Of(*engine).LastOutcome();
        exitCode = outcome && outcome->asRecorded ? 0 : 1;
        return false;
    }
    if (automation && automation->Finished()) {
        // A headless run has nothing left to do; a window stays open for the player.
        if (automation->Failed() || automation->QuitRequested() || options.headless) return false;
    }
    return true;
}

void GameRun::Pace() {
    // Paced here even with vsync: some drivers accept it and never wait (the offscreen one).
    if (!options.fixedDt || !options.headless) {
        // A late frame moves the schedule on rather than rushing the next ones.
        deadline = std::max(deadline +
                                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(TARGET_FRAME)),
                            Clock::now());
        std::this_thread::sleep_until(deadline);
    }
}

int GameRun::Finish() {
    if (options.screenshot && exitCode == 0) {
        const Status saved = engine->GetSubsystem<RenderSystem>()->SaveScreenshot(*engine, *options.screenshot);
        if (!saved.Ok()) {
            Debug::Log("GameApp: no screenshot: " + saved.Error());
            exitCode = 1;
        }
    }
    if (automation && automation->Failed() && StopSignals::Received() == 0) exitCode = automation->ExitCode();
    return exitCode;
}

int RunGame(const AppOptions& options) {
    int exitCode = 0;
    std::unique_ptr<GameRun> run = GameRun::Start(options, exitCode);
    if (!run) return exitCode;
    while (run->Step()) run->Pace();
    return run->Finish();
}

} // namespace vorlix
