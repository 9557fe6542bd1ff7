#pragma once

#include "engine/backend/Backend.hpp"
#include "engine/render/GlRenderer.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

struct SDL_Window;
union SDL_Event;

namespace vorlix {

/// How the window opens.
struct WindowConfig {
    int width = 540; ///< window size in screen points (portrait by default)
    int height = 960;
    std::string title = "Vorlix";
    /// Render with no display at all (SDL's offscreen driver): headless runs that still
    /// want a picture, and drawing tests.
    bool offscreen = false;
    bool hidden = false;
    /// The GL context is made when the first frame is drawn, after that frame's work without
    /// GL (a browser readies its GPU process meanwhile, in another process).
    bool deferContext = false;
    /// With a deferred context: the milliseconds each frame before it may spend on that work
    /// (at least one picture or label a frame); 0 does it all in the first frame.
    double deferredWorkMsPerFrame = 0;
    /// Where the renderer keeps its linked programs for the next start; empty: nowhere.
    std::filesystem::path programCache;
};

/// An SDL2 window with an OpenGL ES 3.0 context: resizable, high-DPI aware (the screen size
/// is the drawable's pixels), F11 toggles full screen. Mouse and touch become pointer events
/// in drawable pixels. Vsync is asked for; the game paces its own frames anyway, since some
/// drivers refuse it (Xvfb) and some accept it without waiting (the offscreen one).
class SdlBackend : public Backend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Opens the window and the context; false with a message naming what failed.
    bool Open(const WindowConfig& config, std::string& error);

    bool IsHeadless() const override { return false; }
    void PollEvents(std::vector<InputEvent>& out) override;
    bool QuitRequested() const override { return quit || (renderer && renderer->Failed()); }
    bool Failed() const override { return renderer && renderer->Failed(); }
    void Present() override;
    bool TakeContentsLost() override { return std::exchange(contentsLost, false); }
    /// The driver took vsync (Xvfb refuses it; the game paces its frames either way).
    bool Vsync() const { return vsync; }
    RenderDevice& Device() override { return *renderer; }
    void SetScreen(Screen& target) override;
    GlRenderer& Renderer() { return *renderer; }

    void SetLifecycleHandler(const LifecycleHandler& handler) override { lifecycle = handler; }

    void ToggleFullscreen();

private:
    /// Sees every event as SDL queues it: lifecycle changes must be answered before the app stops.
    static int watchEvent(void* self, SDL_Event* event);
    bool createContext(std::string& error);
    void updateScreenSize();
    Vector2 toDrawable(float x, float y) const;

    SDL_Window* window = nullptr;
    Screen drawable;          // the drawable's size, as last seen
    Screen* screen = nullptr; // the engine's, kept at that size
    void* context = nullptr;
    std::unique_ptr<GlRenderer> renderer;
    LifecycleHandler lifecycle;
    bool watching = false;
    bool contentsLost = false;
    bool quit = false;
    bool vsync = false;
    bool fullscreen = false;
    bool videoStarted = false;
};

} // namespace vorlix
