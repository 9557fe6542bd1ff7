#ifdef __EMSCRIPTEN__

#include "app/WebMain.hpp"

#include "app/AppOptions.hpp"
#include "app/Bench.hpp"
#include "app/GameApp.hpp"
#include "app/WebOptions.hpp"
#include "content/LocationPacks.hpp"
#include "core/data/GameData.hpp"
#include "core/data/UserDataJson.hpp"
#include "core/main/Main.hpp"
#include "engine/automation/Automation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiSystem.hpp"
#include "gameplay/tower/BlockManager.hpp"
#include "level/autoplay/AutoPlayer.hpp"
#include "platform/system/AtomicFile.hpp"
#include "platform/system/Debug.hpp"
#include "platform/system/PersistentStorage.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {

namespace {

// A shared link carries its run after '#' (SITE#replay=CODE), which no server sees: read with
// the query, by the same checks.
EM_JS(char*, pageQuery, (), {
    var query = location.search || "";
    var hash = location.hash || "";
    if (hash.indexOf("#replay=") == 0) query += "&" + hash.substring(1);
    var size = lengthBytesUTF8(query) + 1;
    var out = _malloc(size);
    stringToUTF8(query, out, size);
    return out;
});

EM_JS(void, tellPageExit, (int code), {
    if (Module["vorlixExited"]) Module["vorlixExited"](code);
});

// The page starts what waits for the title (app/web/pre.js).
EM_JS(void, tellPageTitleShown, (), {
    if (Module["vorlixTitleShown"]) Module["vorlixTitleShown"]();
});

// The page takes its boot screen away once the frame drawn now reaches the screen.
EM_JS(void, tellPageFirstFrame, (), {
    if (Module["vorlixFirstFrame"]) Module["vorlixFirstFrame"]();
});

// The page shows the refusal as a card with a way back to the address without parameters.
EM_JS(void, tellPageRefused, (const char* parameter, const char* problem, const char* allowed), {
    if (Module["vorlixRefused"])
        Module["vorlixRefused"](UTF8ToString(parameter), UTF8ToString(problem), UTF8ToString(allowed));
});

// Inline scripts and a page's replay are written here, outside the persistent data folder.
constexpr const char* INLINE_SCRIPT_FILE = "/tmp/vorlix-inline-script.txt";
constexpr const char* PAGE_REPLAY_FILE = "/tmp/page.vorlix-replay";
// A page address that cannot be used, as a command line that cannot.
constexpr int USAGE_EXIT_CODE = 2;
// Frames whose costs the status averages.
constexpr int COST_WINDOW = 120;

// The run the browser steps, and the figures the page can ask for.
struct BrowserRun {
    std::unique_ptr<GameRun> run;
    std::unique_ptr<Bench> bench;
    double lastStepAt = 0;
    double costs[COST_WINDOW] = {};
    double intervals[COST_WINDOW] = {};
    long measured = 0;
    bool firstFrameTold = false;
    bool titleTold = false;
    std::unique_ptr<AppOptions> options; // from the page's address until the run starts
};

BrowserRun& current() {
    static BrowserRun state;
    return state;
}

void end(int code) {
    emscripten_cancel_main_loop();
    content::SetPageEngine(nullptr);
    current().run.reset();
    Debug::Log("GameApp: the run ended with exit code " + std::to_string(code));
    tellPageExit(code);
}

// The first step that drew made the WebGL context (the renderer makes it once the first
// frame's own work is done).
void tellFirstFrameOnce(BrowserRun& state) {
    if (state.firstFrameTold || emscripten_webgl_get_current_context() == 0) return;
    state.firstFrameTold = true;
    tellPageFirstFrame();
}

void step() {
    BrowserRun& state = current();
    if (!state.run) return;
    const double started = emscripten_get_now();
    const bool going = state.run->Step();
    const double finished = emscripten_get_now();
    const int slot = static_cast<int>(state.measured % COST_WINDOW);
    state.costs[slot] = finished - started;
    state.intervals[slot] = state.lastStepAt > 0 ? started - state.lastStepAt : 0;
    state.lastStepAt = started;
    ++state.measured;
    tellFirstFrameOnce(state);
    if (!state.titleTold) {
        // The first screen after the splash (a script may go straight on from the title).
        const Main* main = Main::In(state.run->GetEngine());
        const SceneType scene = main ? main->CurrentScene() : SceneType::None;
        if (scene != SceneType::None && scene != SceneType::Splash) {
            state.titleTold = true;
            tellPageTitleShown();
        }
    }
    if (!going) end(state.run->Finish());
}

// The first step runs in a task of its own after the start's: a phone's main thread gives the
// page a turn between them.
void firstStep(void*) {
    step();
    if (current().run) emscripten_set_main_loop(step, 0, 0);
}

void startRun(void*) {
    BrowserRun& state = current();
    const std::unique_ptr<AppOptions> options = std::move(state.options);
    int exitCode = 0;
    state.run = GameRun::Start(*options, exitCode);
    if (!state.run) {
        tellPageExit(exitCode);
        return;
    }
    // The page's hooks between frames read this game (content/LocationPacks).
    content::SetPageEngine(&state.run->GetEngine());
    // The first step at once after this task, not at the first display frame: a browser that
    // has just started shows none until its GPU process is ready, and the game's start without
    // GL (its scene, its pictures and labels) is done meanwhile. Then the browser calls the
    // step once per displayed frame.
    emscripten_async_call(firstStep, nullptr, 0);
}

// The measuring run: its set-up frames at the display's pace, the measured ones as fast as the
// browser runs them (as the desktop's run them unpaced).
void benchStep() {
    BrowserRun& state = current();
    if (!state.bench) return;
    const bool wasMeasuring = state.bench->Measuring();
    const bool going = state.bench->Step();
    tellFirstFrameOnce(state);
    if (going && !wasMeasuring && state.bench->Measuring()) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    if (going) return;
    const int code = state.bench->Finish();
    emscripten_cancel_main_loop();
    state.bench.reset();
    Debug::Log("GameApp: the run ended with exit code " + std::to_string(code));
    tellPageExit(code);
}

double average(const double* values, long count) {
    const long n = std::min<long>(count, COST_WINDOW);
    double sum = 0;
    for (long i = 0; i < n; ++i) sum += values[i];
    return n > 0 ? sum / static_cast<double>(n) : 0;
}

// The JSON the page's hooks return; kept alive until the next call.
const char* answer(const nlohmann::json& value) {
    static std::string text;
    text = value.dump();
    return text.c_str();
}

} // namespace

int StartInBrowser(const char* programName) {
    char* query = pageQuery();
    WebArguments web = ParseWebQuery(query);
    std::free(query);
    for (const std::string& name : web.ignored)
        Debug::Log("GameApp: the page parameter '" + name + "' is no option here");
    if (web.refused) {
        const WebRefusal& r = *web.refused;
        Debug::Log("GameApp: the page parameter '" + r.parameter + "' " + r.problem + "; it takes " + r.allowed);
        tellPageRefused(r.parameter.c_str(), r.problem.c_str(), r.allowed.c_str());
        tellPageExit(USAGE_EXIT_CODE);
        return USAGE_EXIT_CODE;
    }
    // A script's relative outputs land in the scratch folder, never beside the saves.
    std::error_code scratch;
    std::filesystem::create_directories(WEB_SCRATCH_FOLDER, scratch);
    std::filesystem::current_path(WEB_SCRATCH_FOLDER, scratch);
    if (web.inlineScript) {
        if (const Status written = AtomicFile::Write(INLINE_SCRIPT_FILE, *web.inlineScript); !written.Ok()) {
            Debug::Log("GameApp: cannot keep the page's script: " + written.Error());
            tellPageExit(1);
            return 1;
        }
        web.options.push_back(std::string("--script=") + INLINE_SCRIPT_FILE);
    }
    if (web.inlineReplay) {
        if (const Status written = AtomicFile::Write(PAGE_REPLAY_FILE, *web.inlineReplay); !written.Ok()) {
            Debug::Log("GameApp: cannot keep the page's replay: " + written.Error());
            tellPageExit(1);
            return 1;
        }
        web.options.push_back(std::string("--replay=") + PAGE_REPLAY_FILE);
    }
    std::vector<char*> argv;
    std::string program(programName ? programName : "vorlix");
    argv.push_back(program.data());
    for (std::string& option : web.options) argv.push_back(option.data());
    AppOptions options;
    if (auto exitCode = ParseAppOptions(static_cast<int>(argv.size()), argv.data(), options)) {
        tellPageExit(*exitCode);
        return *exitCode;
    }
    int exitCode = 0;
    if (options.bench) {
        current().bench = Bench::Start(options, exitCode);
        if (!current().bench) {
            tellPageExit(exitCode);
            return exitCode;
        }
        emscripten_set_main_loop(benchStep, 0, 0);
        return 0;
    }
    // The run starts in a task after this one: a phone's main thread gives the page a turn
    // between them. Main returns and the run lives on.
    current().options = std::make_unique<AppOptions>(std::move(options));
    emscripten_async_call(startRun, nullptr, 0);
    return 0;
}

} // namespace vorlix

using namespace vorlix;

// Read-only hooks for the page and its tests.
extern "C" {

/// The run as JSON: frames, game time, the screen shown, the user data, the average cost of a
/// frame step and the time between steps (milliseconds, over the last 120 frames).
EMSCRIPTEN_KEEPALIVE const char* vorlix_status() {
    BrowserRun& state = current();
    nlohmann::json out;
    out["running"] = state.run != nullptr;
    if (state.run) {
        out["frame"] = state.run->FrameCount();
        out["time"] = state.run->GetEngine().Time().time;
        out["paused"] = state.run->Paused();
    }
    const Main* main = state.run ? Main::In(state.run->GetEngine()) : nullptr;
    out["scene"] = main ? std::string(ToString(main->CurrentScene())) : std::string();
    out["userData"] = main && main->HasData() && main->Data().UserPtr()
                          ? UserDataToJson<nlohmann::json>(main->Data().User())
                          : nlohmann::json();
    out["storage"] = PersistentStorage::Available();
    out["stepMs"] = average(state.costs, state.measured);
    out["intervalMs"] = average(state.intervals, state.measured);
    const Screen screen = state.run ? state.run->GetEngine().GetScreen() : Screen();
    out["screen"] = {screen.Width(), screen.Height()};
    // The level as a player sees it: how far the sliding block is from the top of the tower,
    // how many blocks landed, and whether the results are up.
    GameObject* level = state.run ? state.run->GetEngine().Find("LevelScene") : nullptr;
    if (const auto* blocks = level ? level->GetComponent<BlockManager>() : nullptr) {
        const AutoPlayer::TowerReading reading = AutoPlayer::ReadTower(*blocks);
        const Vector3 d = reading.Position - reading.Target;
        GameObject* next = level->FindInDescendants("NextButton");
        out["level"] = {{"count", blocks->Count()},
                        {"moving", reading.Moving != nullptr},
                        {"offset", reading.Moving ? std::sqrt(d.x * d.x + d.z * d.z) : 0.0f},
                        {"reach", reading.Reach},
                        {"results", next && next->ActiveInHierarchy()}};
    }
    return answer(out);
}

/// Where a shown button's centre is, as fractions of the canvas from its top left corner
/// ({"x":0.5,"y":0.4}), or null: tests touch it there like a player would.
EMSCRIPTEN_KEEPALIVE const char* vorlix_button_point(const char* name) {
    BrowserRun& state = current();
    if (!state.run || !name) return answer(nullptr);
    Engine& engine = state.run->GetEngine();
    GameObject* object = Automation::FindObject(engine, name);
    UiSystem* ui = engine.GetSubsystem<UiSystem>();
    if (!object || !ui || !object->GetComponent<Button>() || !object->ActiveInHierarchy()) return answer(nullptr);
    for (const UiElement& e : ui->Elements()) {
        if (e.object != object) continue;
        const Vector2 centre(e.toCanvas * Vector4(e.rect.center(), 0, 1));
        const Screen& size = engine.GetScreen();
        const Vector2 screen = UiSystem::CanvasToScreen(size, centre);
        return answer(
            {{"x", screen.x / static_cast<float>(size.Width())}, {"y", screen.y / static_cast<float>(size.Height())}});
    }
    return answer(nullptr);
}

} // extern "C"

#endif
