#pragma once

#include "app/AppOptions.hpp"
#include "engine/backend/Backend.hpp"
#include "engine/input/InputEvent.hpp"
#include "platform/system/DataFolderLock.hpp"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

class Automation;
class ReplayPlayer;
class RenderSystem;
class Engine;
class InputSystem;

/// One run of the game: the engine, its window and what the frame step carries from one frame
/// to the next. It lives on the heap, so that a host that owns the loop (the browser's frame
/// callback) can step it long after the function that started it has returned.
class GameRun {
public:
    /// Builds the engine and the main scene and opens the window; null when the run cannot
    /// start, with `exitCode` saying why (1: no window, 2: a script or scene that cannot be used).
    static std::unique_ptr<GameRun> Start(const AppOptions& options, int& exitCode);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    /// One frame: input, the engine's tick, the picture shown. False once the run is over
    /// (the window closed, --frames reached, the script ended, start-up failed).
    bool Step();
    /// Waits until the next frame is due (the desktop's loop; the browser paces frames itself).
    void Pace();
    /// What is left to do once the frames are over (the screenshot); the run's exit code.
    int Finish();

    Engine& GetEngine() { return *engine; }
    long FrameCount() const { return frame; }
    bool Paused() const { return paused; }

private:
    using Clock = std::chrono::steady_clock;

    explicit GameRun(const AppOptions& options);
    void onLifecycle(Lifecycle change);

    AppOptions options;
    std::string sceneName;
    // Held for the whole run, and let go only after the engine's last save.
    std::optional<DataFolderLock> dataLock;
    // Declared before the engine: its GL context must outlive the scenes' textures.
    std::unique_ptr<Backend> backend;
    std::unique_ptr<Engine> engine;
    Automation* automation = nullptr;
    ReplayPlayer* replayPlayer = nullptr;
    InputSystem* input = nullptr;
    RenderSystem* render = nullptr;
    std::vector<InputEvent> events;
    Clock::time_point last;
    Clock::time_point deadline;
    long frame = 0;
    int exitCode = 0;
    bool paused = false;
    bool soundsDecoded = false; // the clips loaded before the sound device opened
};

/// Builds the engine and the main scene and runs frames until the game quits; the exit code.
int RunGame(const AppOptions& options);

} // namespace vorlix
