/*
 * Opens an SDL window with an OpenGL ES 3.0 context, turns SDL events into the engine's input
 * events and keeps the screen size current. Open starts video, creates the window and the
 * renderer, and then either makes the context at once or leaves that to the renderer for later.
 * Events arrive by two ways: PollEvents drains the queue once per call, while watchEvent hears app
 * state changes as they happen. Sizes are gathered in `drawable` and copied to the engine's screen
 * once SetScreen has named one.
 */
#include "engine/backend/SdlBackend.hpp"

#include "platform/gl/GlContext.hpp"
#include "platform/system/Debug.hpp"

#include <GLES3/gl3.h>
#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace vorlix {

// Undoes Open in reverse. Each step is guarded because Open can fail halfway and leaves its
// cleanup to this destructor. The watch goes first, as it holds a pointer to this object.
SdlBackend::~SdlBackend() {
    if (watching) SDL_DelEventWatch(&SdlBackend::watchEvent, this);
    renderer.reset(); // needs the context
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
constexpr const char* NO_DISPLAY = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or do not "
                                   "answer); run with --headless to play without one";

// A variable set to an empty string counts as unset.
bool isSet(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
}
} // namespace

bool SdlBackend::Open(const WindowConfig& config, std::string& error) {
    // Without a display SDL would fall back to its offscreen driver, and a player would see
    // nothing; a driver named in SDL_VIDEODRIVER is taken as asked for.
    const bool driverChosen = isSet("SDL_VIDEODRIVER");
#if defined(__linux__) && !defined(__ANDROID__)
    // (A desktop's display; a browser page or a phone always has its screen.)
    if (!config.offscreen && !driverChosen && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        error = NO_DISPLAY;
        return false;
    }
#endif
    if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // GLX, not EGL, under X: with the software driver each frame waited about 3 ms longer for
    // the X server through EGL at 540x960 (the same CPU in the game), against some 10 ms that
    // EGL saved once at the start.
    // Touch stays touch: no mouse events made from fingers, no fingers made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Noted only after success, so the destructor shuts down only what was started.
    videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // Catches what the check of the variables cannot: DISPLAY may be set while no server answers,
    // and SDL then settles for a driver that shows nothing. Offscreen runs and a driver chosen by
    // the user are let through.
    if (!config.offscreen && !driverChosen && driver &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = NO_DISPLAY;
        return false;
    }
    // The attributes have to be set before SDL_CreateWindow, since the window's pixel format is
    // chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // ALLOW_HIGHDPI lets the drawable have more pixels than the window has points, which is why
    // updateScreenSize and toDrawable ask for both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                              config.height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    renderer = std::make_unique<GlRenderer>();
    if (!config.programCache.empty()) renderer->KeepProgramsIn(config.programCache);
    if (config.deferContext) {
        // createContext would measure the size, but here it runs later, so the screen needs its
        // size now. The lambda keeps `this`, so the backend must stay at its address.
        updateScreenSize();
        renderer->DeferContext([this](std::string& why) { return createContext(why); }, config.deferredWorkMsPerFrame);
    } else if (!createContext(error)) {
        renderer.reset();
        return false;
    }
    // Added last, so a failed Open never registers it. A watch is called when an event is queued,
    // not when PollEvents reads it, and so works even if no further frame runs.
    SDL_AddEventWatch(&SdlBackend::watchEvent, this);
    watching = true;
    return true;
}

// Runs from Open or later from the renderer. The order matters: the swap interval and the
// renderer's Init both need a current context.
bool SdlBackend::createContext(std::string& error) {
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
#ifdef __EMSCRIPTEN__
    // A browser may drop the WebGL context (memory pressure, a GPU reset). Answering the loss
    // keeps it restorable; the restored one is a new context, whose objects the renderer makes
    // again before its next frame.
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, [](int, const void*, void*) -> EM_BOOL {
        Debug::Log("SdlBackend: the WebGL context was lost");
        return EM_TRUE;
    });
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, [](int, const void*, void*) -> EM_BOOL {
        Debug::Log("SdlBackend: the WebGL context is back");
        GlContext::Replaced();
        return EM_TRUE;
    });
#endif
    // SDL returns 0 on success, so `vsync` is true only if the driver accepted the interval.
    vsync = SDL_GL_SetSwapInterval(1) == 0;
    // Measured again before Init, because with a deferred context the size may have changed since
    // Open.
    updateScreenSize();
    if (!renderer->Init(error)) {
        error = "cannot set up drawing: " + error;
        return false;
    }
    return true;
}

int SdlBackend::watchEvent(void* self, SDL_Event* event) {
    auto* backend = static_cast<SdlBackend*>(self);
    // Until a handler is set there is nobody to tell. SDL ignores what a watch returns, so the
    // event reaches the queue in any case.
    if (!backend->lifecycle) return 1;
    switch (event->type) {
    case SDL_APP_WILLENTERBACKGROUND: backend->lifecycle(Lifecycle::Background); break;
    case SDL_APP_DIDENTERFOREGROUND: backend->lifecycle(Lifecycle::Foreground); break;
    case SDL_APP_TERMINATING: backend->lifecycle(Lifecycle::Terminating); break;
#ifdef __EMSCRIPTEN__
    // The browser's tab being hidden or shown is what a phone's app switcher is to an app.
    case SDL_WINDOWEVENT:
        if (event->window.event == SDL_WINDOWEVENT_HIDDEN) backend->lifecycle(Lifecycle::Background);
        if (event->window.event == SDL_WINDOWEVENT_SHOWN) backend->lifecycle(Lifecycle::Foreground);
        break;
#endif
    default: break;
    }
    return 1;
}

// Reads the size in pixels and in window points. A window 800 points wide with a drawable of 1600
// pixels has a pixel ratio of 2; a width of 0 gives 1 instead of a division by zero.
void SdlBackend::updateScreenSize() {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    drawable.SetSize(w, h);
    int pointsWide = 0;
    int pointsHigh = 0;
    SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
    drawable.SetPixelRatio(pointsWide > 0 ? static_cast<float>(w) / static_cast<float>(pointsWide) : 1.0f);
    // Copies the whole Screen, so the engine's object takes on the size and the pixel ratio
    // together.
    if (screen) *screen = drawable;
}

void SdlBackend::SetScreen(Screen& target) {
    // The pointer is kept for later size changes, and the copy is made at once because earlier
    // ones reached only `drawable`.
    screen = &target;
    *screen = drawable;
}

// SDL reports the mouse in window points, while the engine works in drawable pixels: at 800 points
// and 1600 pixels, x = 100 becomes 200.
Vector2 SdlBackend::toDrawable(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return {x * static_cast<float>(dw) / static_cast<float>(ww), y * static_cast<float>(dh) / static_cast<float>(wh)};
}

void SdlBackend::ToggleFullscreen() {
    fullscreen = !fullscreen;
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Measured at once, so the new size does not have to wait for SDL's size event.
    updateScreenSize();
}

void SdlBackend::PollEvents(std::vector<InputEvent>& out) {
    // Marks the mouse's events, so they can be told from a finger's, which carry SDL's finger id.
    constexpr std::int64_t MOUSE = -1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateScreenSize();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) contentsLost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // The release of a held button or finger may go elsewhere once focus is lost, so
                // the input side is told here.
                out.push_back(InputEvent::LostFocus());
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: out.push_back(InputEvent::LostFocus()); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button counts. Events SDL made from a touch are dropped, as the finger
            // cases below already report that touch.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            out.push_back(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Down(toDrawable(e.button.x, e.button.y), MOUSE)
                                                        : InputEvent::Up(toDrawable(e.button.x, e.button.y), MOUSE));
            break;
        case SDL_MOUSEMOTION:
            // Moves are passed on only while the left button is held, so plain hovering produces
            // no events.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            out.push_back(InputEvent::Move(toDrawable(e.motion.x, e.motion.y), MOUSE));
            break;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            // The pointer position is asked for separately and is in window points, so it goes
            // through toDrawable like the other mouse positions.
            SDL_GetMouseState(&mx, &my);
            Vector2 notches(e.wheel.preciseX, e.wheel.preciseY);
            // A flipped wheel reports opposite signs; negating them gives one direction the same
            // sign on either setting.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            out.push_back(InputEvent::Scroll(toDrawable(static_cast<float>(mx), static_cast<float>(my)), notches));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, not in points, so they are
            // scaled by the drawable size directly: 0.5 of 1080 pixels is 540.
            const Vector2 at(e.tfinger.x * static_cast<float>(drawable.Width()),
                             e.tfinger.y * static_cast<float>(drawable.Height()));
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                out.push_back(InputEvent::Down(at, id));
            } else if (e.type == SDL_FINGERUP) {
                out.push_back(InputEvent::Up(at, id));
            } else {
                out.push_back(InputEvent::Move(at, id));
            }
            break;
        }
        case SDL_KEYDOWN:
            // A held key counts as one press; without this, holding F11 would keep switching
            // fullscreen on and off.
            if (e.key.repeat) break;
            switch (e.key.keysym.sym) {
            // Handled here and not passed on. Other keys without a case are dropped.
            case SDLK_F11: ToggleFullscreen(); break;
            case SDLK_SPACE: out.push_back(InputEvent::Press(Key::Space)); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: out.push_back(InputEvent::Press(Key::Enter)); break;
            case SDLK_ESCAPE: out.push_back(InputEvent::Press(Key::Escape)); break;
            case SDLK_AC_BACK: out.push_back(InputEvent::Press(Key::Back)); break;
            default: break;
            }
            break;
        default: break;
        }
    }
}

void SdlBackend::Present() {
    // With a deferred context there may be frames before it exists, and then there is nothing to
    // swap.
    if (context) SDL_GL_SwapWindow(window);
}

} // namespace vorlix
