// The floor of a frame on this machine, on its own: an SDL window with a GL ES 3 context, the
// screen cleared and one full-screen textured quad, presented, unpaced. Prints one JSON line:
//   bench_floor_frame [WIDTHxHEIGHT] [FRAMES]
#include "engine/render/FloorFrame.hpp"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Frames drawn before timing starts: both clocks start at the top of frame 120, so with the
// default 600 the loop runs 720 times while the averages divide by 600.
constexpr int WARM_UP_FRAMES = 120;

// Counts the processor time of all the process's threads, so a driver's own threads are included
// and the figure can exceed the wall time. Only the difference between two calls is used.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    int width = 540;
    int height = 960;
    int frames = 600;
    // Both numbers must be read: "720x1280" gives 2 and goes on, while "720" gives 1 and ends with
    // the usage line.
    if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT] [FRAMES]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is no number; raising it to 1 keeps the divisions by frames
    // defined.
    if (argc > 2) frames = std::max(1, std::atoi(argv[2]));
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    // As the game's window asks for it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // SDL applies these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window leaves the context null too, so one check covers both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    int drawableWidth = 0;
    int drawableHeight = 0;
    // On a high-density display the drawable has more pixels than the window's size says; drawing
    // and the report use the pixels.
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    int code = 0;
    {
        // The enclosing block destroys this before the context it was made in is deleted.
        vorlix::FloorFrame floor;
        if (!floor.Ready()) {
            std::fprintf(stderr, "floor: the driver refused the program\n");
            code = 1;
        } else {
            using Clock = std::chrono::steady_clock;
            double cpuStart = 0;
            Clock::time_point start;
            for (int i = 0; i < WARM_UP_FRAMES + frames; ++i) {
                if (i == WARM_UP_FRAMES) {
                    start = Clock::now();
                    cpuStart = cpuSeconds();
                }
                SDL_Event e;
                // Events are drained and dropped, so a request to close the window does not
                // shorten the run.
                while (SDL_PollEvent(&e)) {}
                floor.Draw(drawableWidth, drawableHeight);
                SDL_GL_SwapWindow(window);
            }
            // Read after the last swap returns: 6 seconds over 600 frames prints a floor_ms of
            // 10.000.
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            std::printf("{\"bench\":\"floor\",\"width\":%d,\"height\":%d,\"frames\":%d,\"floor_ms\":%.3f,"
                        "\"floor_cpu_ms\":%.3f}\n",
                        drawableWidth, drawableHeight, frames, seconds / frames * 1e3,
                        (cpuSeconds() - cpuStart) / frames * 1e3);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}
