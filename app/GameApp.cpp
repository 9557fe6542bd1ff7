#include "app/GameApp.hpp"

#include "app/Bench.hpp"

#include "content/Content.hpp"
#include "core/data/UserDataJson.hpp"
#include "core/main/Main.hpp"
#include "level/autoplay/AutoPlayer.hpp"
#include "platform/ads/AdsSdk.hpp"
#include "platform/ads/TestAdsProvider.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/automation/Automation.hpp"
#include "platform/backend/HeadlessBackend.hpp"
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
#include "platform/system/UrlOpener.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vorlix {

namespace {
// A frame longer than this (a stall, a breakpoint) counts as this long.
constexpr float MAX_REAL_FRAME = 0.1f;
constexpr float TARGET_FRAME = 1.0f / 60.0f;
// Taken while the program loads, as close to the start of the process as we can get.
const auto PROCESS_START = std::chrono::steady_clock::now();
#ifdef __GLIBC__
constexpr int MMAP_THRESHOLD_BYTES = 1536 * 1024;
#endif
// A script or a command line that cannot be used at all.
constexpr int USAGE_EXIT_CODE = 2;

// The window, or nothing: headless runs that want a picture render offscreen.
std::unique_ptr<Backend> openBackend(const AppOptions& options, bool wantsPicture) {
    if (options.headless && !wantsPicture) {
        return std::make_unique<HeadlessBackend>(options.windowWidth, options.windowHeight);
    }
    auto window = std::make_unique<SdlBackend>();
    WindowConfig config;
    config.width = options.windowWidth;
    config.height = options.windowHeight;
    config.offscreen = options.headless;
    std::string error;
    if (!window->Open(config, error)) {
        Debug::Log("GameApp: " + error);
        return nullptr;
    }
    // Offscreen is still headless: no sound device.
    if (options.headless) AudioSystem::UseRecorder();
    return window;
}

} // namespace

int RunGame(const AppOptions& options) {
#ifdef __GLIBC__
    // Big buffers (decoded pictures, 2 MiB and more) go straight back to the system when freed;
    // glibc would otherwise raise this threshold after the first one and keep later ones in its
    // heap. Below it stay the driver's per-frame buffers (uniform uploads of about 1 MiB), which
    // mapped afresh each time would cost hundreds of page faults a frame.
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD_BYTES);
#endif
    // A file-size limit (ulimit -f) makes a write fail, as a full disk does, instead of killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    if (options.bench) return RunBench(options);
    if (options.dataDir) AppEnvironment::SetPersistentDataPath(*options.dataDir);
    // One game per data folder; a refused one has told the player why.
    const DataFolderLock dataLock = DataFolderLock::Acquire(AppEnvironment::PersistentDataPath());
    if (dataLock.GetState() == DataFolderLock::State::HeldByAnother) return 1;
    AppEnvironment::SetIsIOS(options.platform == "ios");
    if (options.headless) {
        // No browser for a run without a window: the link is only reported.
        UrlOpener::SetLauncher([](const std::string& url) {
            Debug::Log("UrlOpener: headless run, not opening " + url);
            return true;
        });
    }
    content::RegisterContent();
    // What scripts see of the game: the screen shown and the live user record.
    Automation::SetSceneNameProvider([] {
        const Main* main = Main::Instance();
        return main ? std::string(ToString(main->CurrentScene())) : std::string();
    });
    Automation::SetUserDataDumper([] {
        const Main* main = Main::Instance();
        return main && main->HasData() && main->Data().UserPtr() ? UserDataToJson<nlohmann::json>(main->Data().User())
                                                                  : nlohmann::json();
    });
    // The desktop's adverts are our visible test adverts; the iOS build shows none at all.
    if (options.platform != "ios") {
        AdsSdk::Instance().SetProvider(
            std::make_unique<TestAdsProvider>(ParseTestAdsOutcome(options.ads).value_or(TestAdsOutcome::Fill)));
    }
    std::optional<AutomationScript> script;
    if (options.script) {
        std::string error;
        script = AutomationScript::Load(*options.script, error);
        if (!script) {
            Debug::Log("vorlix: --script " + error);
            return USAGE_EXIT_CODE;
        }
    }
    const std::string sceneName = options.scene.value_or(content::MAIN_SCENE);
    if (!Engine::HasScene(sceneName)) {
        Debug::Log("GameApp: there is no scene named '" + sceneName + "'");
        return USAGE_EXIT_CODE;
    }
    const bool wantsPicture = options.screenshot.has_value() || (script && script->TakesScreenshots());
    // Declared before the engine: its GL context must outlive the scenes' textures.
    std::unique_ptr<Backend> backend;
    int exitCode = 0;
    {
        // The scene is built before the window opens, so that its pictures decode in the
        // background meanwhile; the window's real size arrives with the first frame.
        Screen::SetSize(options.windowWidth, options.windowHeight);
        if (!options.headless) Picture::SetBackgroundDecoding(true);
        Engine engine;
        // Cut pieces and missed blocks fall and land under gravity.
        PhysicsWorld::Install(engine);
        engine.LoadMainScene(sceneName);
        backend = openBackend(options, wantsPicture);
        if (!backend) return 1;
        Presentation::Install(engine, backend->Device());
        // Offscreen there is nothing to show between the pictures a headless run takes.
        if (options.headless && wantsPicture) engine.GetSubsystem<RenderSystem>()->DrawsEveryFrame = false;
        Automation* automation = script ? &engine.AddSubsystem(std::make_unique<Automation>(std::move(*script))) : nullptr;
        if (options.autoplay) {
            // Last of the subsystems, so it acts after the input of each frame.
            AutoPlayer::Settings bot;
            if (options.autoplayAccuracy) bot.Accuracy = *options.autoplayAccuracy;
            bot.Until = options.autoplayUntil;
            engine.AddSubsystem(std::make_unique<AutoPlayer>(bot));
        }
        auto* input = engine.GetSubsystem<InputSystem>();
        std::vector<InputEvent> events;

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        auto deadline = last;
        for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
            events.clear();
            backend->PollEvents(events);
            if (backend->QuitRequested()) break;
            for (const InputEvent& e : events) input->Push(e);
            float dt;
            if (options.fixedDt) {
                dt = *options.fixedDt;
            } else {
                auto now = Clock::now();
                dt = std::min(std::chrono::duration<float>(now - last).count(), MAX_REAL_FRAME);
                last = now;
            }
            engine.Tick(dt);
            backend->Present();
            if (frame == 0) {
                if (!backend->IsHeadless()) {
                    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - PROCESS_START);
                    Debug::Log("GameApp: first frame presented " + std::to_string(ms.count()) + " ms after start");
                }
                // What can wait for the first frame: opening the sound device.
                if (AudioSystem::CurrentMode() == AudioSystem::Mode::Device) AudioSystem::OpenDevice();
                // Start-up ran in the first frame; a configuration it could not read ends the run
                // (Main has logged which file and which key).
                if (sceneName == content::MAIN_SCENE) {
                    const Main* main = Main::Instance();
                    if (!main || main->HasFatalError()) {
                        if (!main) Debug::Log("GameApp: the main scene has no game controller");
                        exitCode = 1;
                        break;
                    }
                }
            }
            if (automation && automation->Finished()) {
                // A headless run has nothing left to do; a window stays open for the player.
                if (automation->Failed() || automation->QuitRequested() || options.headless) break;
            }
            // Paced here even with vsync: some drivers accept it and never wait (the offscreen one).
            if (!options.fixedDt || !options.headless) {
                // A late frame moves the schedule on rather than rushing the next ones.
                deadline = std::max(deadline + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<float>(TARGET_FRAME)),
                                    Clock::now());
                std::this_thread::sleep_until(deadline);
            }
        }
        if (options.screenshot && exitCode == 0) {
            std::string error;
            if (!engine.GetSubsystem<RenderSystem>()->SaveScreenshot(engine, *options.screenshot, error)) {
                Debug::Log("GameApp: no screenshot: " + error);
                exitCode = 1;
            }
        }
        if (automation && automation->Failed()) exitCode = automation->ExitCode();
    }
    AudioSystem::CloseDevice();
    return exitCode;
}

} // namespace vorlix
