// Sections: layout; the window loop; screenshots.
#include "platform/sdl/Desktop.h"

#include <SDL2/SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Engine.h"
#include "platform/sdl/SdlHost.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"

namespace garden {

namespace {

// The longest real frame the game is stepped with; longer stalls (a dragged
// window, a debugger) would otherwise make everything jump.
constexpr double kMaxFrameSeconds = 0.1;

// CPU time used by the calling thread alone, in milliseconds: sleeping and other threads' work add
// nothing. Only the difference between two calls on the same thread means anything.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One frame of --stats.
struct FrameStat {
    std::string scene;
    double cpuMs;
    int drawCalls;
};

// Called once after the loop ends, so writing never costs time inside a measured frame. A file
// that cannot be opened is reported on stderr only; RunDesktop still returns 0.
void WriteStats(const std::filesystem::path& file, const std::vector<FrameStat>& frames) {
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "garden: cannot write %s\n", file.c_str());
        return;
    }
    for (const FrameStat& f : frames) std::fprintf(out, "%s\t%.4f\t%d\n", f.scene.c_str(), f.cpuMs, f.drawCalls);
    std::fclose(out);
}

bool IsLandscape(ScreenOrientation o) { return o == ScreenOrientation::LandscapeLeft; }

// The window size for an orientation, shrunk to fit the display when it is smaller.
void WindowSize(const DesktopOptions& options, ScreenOrientation o, int display, int& w, int& h) {
    w = std::max(1, options.width);
    h = std::max(1, options.height);
    // The options describe either orientation, so the sides are swapped when they disagree with
    // the wanted one: 540 × 960 becomes 960 × 540 for landscape. A square counts as portrait, and
    // swapping it changes nothing.
    if ((w > h) != IsLandscape(o)) std::swap(w, h);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // One factor for both sides keeps the aspect, and the 1.0 means a window is never
        // enlarged. With 1366 × 728 usable, 540 × 960 gets min(1, 2.40, 0.7204) and becomes 389 ×
        // 691. When the bounds are unknown the size stays as it is.
        const double fit = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
        w = std::max(1, int(w * fit));
        h = std::max(1, int(h * fit));
    }
}

}  // namespace

// ---------------------------------------------------------------- layout

float DrawnAspect(ScreenOrientation orientation) {
    return IsLandscape(orientation) ? 1920.0f / 1080.0f : 1080.0f / 1920.0f;
}

// Fits the same aspect twice because window units and pixels differ on high-density displays. A
// 540 × 960 window with 1080 × 1920 pixels gives an area of 540 × 960 and a content of 1080 ×
// 1920, so scale() is 0.5. Pointer positions come in window units, the draw list is in pixels.
Letterbox DesktopLayout(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight, ScreenOrientation orientation) {
    const float aspect = DrawnAspect(orientation);
    Letterbox box = FitAspect(windowWidth, windowHeight, aspect);
    const Letterbox pixels = FitAspect(pixelWidth, pixelHeight, aspect);
    box.contentWidth = pixels.contentWidth;
    box.contentHeight = pixels.contentHeight;
    return box;
}

// ---------------------------------------------------------------- the window loop

int RunDesktop(Engine& engine, const DesktopOptions& options) {
    // The game asks for the screen to stay awake; without that, the system decides.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Makes Android deliver the back button as a key event instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "garden: no window: %s\n", SDL_GetError());
        return 1;
    }
    // The orientation the window is currently laid out for; the loop compares it with the engine's
    // after each frame to notice a turn.
    ScreenOrientation orientation = engine.screen().orientation();
    int w = 0, h = 0;
    WindowSize(options, orientation, 0, w, h);
    const Uint32 flags = Uint32(SDL_WINDOW_RESIZABLE) | (options.fullscreen ? Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        std::fprintf(stderr, "garden: no window: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 120, 120);
    auto owned = SdlRenderer::ForWindow(window, true);
    if (!owned) {
        std::fprintf(stderr, "garden: no renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    // The engine owns the renderer from the next line on. This plain pointer is kept for reading
    // draw calls and is valid only until SetRenderer(nullptr) after the loop.
    SdlRenderer* renderer = owned.get();
    engine.SetRenderer(std::move(owned));
    // A choice made before the video subsystem was running could not take effect then, so it is
    // applied now. Other kinds of host are left alone.
    if (auto* host = dynamic_cast<SdlHost*>(&engine.host())) host->ApplyScreenSaver();

    bool fullscreen = options.fullscreen;
    bool paused = false;
    PointerFilter pointer;
    Letterbox box;
    auto layout = [&] {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(SDL_GetRenderer(window), &pw, &ph);
        const Letterbox next = DesktopLayout(ww, wh, pw, ph, orientation);
        // A minimised window can report no size: keep the last drawn area then.
        if (next.contentWidth <= 0 || next.contentHeight <= 0 || next.area.w <= 0 || next.area.h <= 0) return;
        box = next;
        engine.screen().SetSize(box.contentWidth, box.contentHeight);
    };
    // Gives the screen its size and `box` its area before the first events are filtered through
    // it.
    layout();

    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    bool first = true;
    bool running = true;
    std::vector<FrameStat> stats;
    while (running) {
        const Uint64 top = SDL_GetPerformanceCounter();
        const double cpuTop = options.stats.empty() ? 0 : ThreadCpuMs();
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window);
        // Asked again each frame, so a window dragged to another monitor takes on that one's rate.
        // An unknown rate counts as 60 Hz.
        const int hz = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        const double budget = 1.0 / hz;

        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                running = false;
            } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)) {
                const bool lost = e.window.event == SDL_WINDOWEVENT_FOCUS_LOST;
                // Only a change is passed on, so repeated focus events do not pause or resume the
                // engine twice.
                if (lost != paused) engine.SetPaused(paused = lost);
            } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
                if (!e.key.repeat) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    layout();
                }
            } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3) {
                if (!e.key.repeat) engine.SetFrameRateShown(!engine.frameRateShown());
            } else if (auto event = pointer.Filter(e, box)) {
                engine.input().Push(*event);
            }
        }
        // The queue is drained first, then the loop ends without drawing another frame.
        if (!running) {
            engine.Quit();
            break;
        }

        // Resizing has no event branch of its own: measuring the window before every frame picks
        // it up.
        layout();
        // The first frame has no predecessor to measure from, so it gets one refresh period, 1/60
        // s at 60 Hz. Later ones get the time between loop tops, sleep included; a 3 s stall is
        // cut to 0.1 s below.
        double dt = first ? budget : double(top - previous) / ticksPerSecond;
        first = false;
        previous = top;
        engine.Frame(float(std::clamp(dt, 0.0, kMaxFrameSeconds)));
        if (engine.quitRequested()) break;

        // The game turned the screen: turn the window with it.
        if (engine.screen().orientation() != orientation) {
            orientation = engine.screen().orientation();
            if (!fullscreen) {
                int nw = 0, nh = 0;
                SDL_GetWindowSize(window, &nw, &nh);
                // Starts from the window's present size, not the configured one, so a size the
                // player chose survives the turn: 600 × 1000 becomes 1000 × 600, shrunk if the
                // display is too small. A fullscreen window keeps its size and only the layout
                // changes.
                DesktopOptions turned = options;
                turned.width = nw;
                turned.height = nh;
                WindowSize(turned, orientation, display < 0 ? 0 : display, nw, nh);
                SDL_SetWindowSize(window, nw, nh);
                SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            }
            layout();
        }

        // Taken before the delay below, with the draw calls of the frame just presented.
        if (!options.stats.empty())
            stats.push_back({engine.scenes().activeSceneName(), ThreadCpuMs() - cpuTop, renderer->drawCalls()});

        // Vsync normally waits in the present; when it does not (no vsync, a
        // hidden window), sleep out the rest of the frame instead of spinning.
        const double spent = double(SDL_GetPerformanceCounter() - top) / ticksPerSecond;
        // The delay is cut to whole milliseconds and may overrun, so a remainder of 2 ms or less
        // is not slept. At 60 Hz with 5.2 ms spent, 11.46 ms are left and 11 are slept.
        if (budget - spent > 0.002) SDL_Delay(Uint32((budget - spent) * 1000.0));
    }

    if (!options.stats.empty()) WriteStats(options.stats, stats);
    // Must come before the window is destroyed, since the renderer being released draws into that
    // window.
    engine.SetRenderer(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

// ---------------------------------------------------------------- screenshots

bool RenderScreenshot(Engine& engine, const std::filesystem::path& png) {
    // Works on a copy of the frame. The offscreen target takes the frame's own size, so the
    // picture has no letterbox bars and does not depend on the window.
    DrawList frame = engine.lastFrame();
    if (frame.width <= 0 || frame.height <= 0) frame = engine.BuildDrawList();
    auto renderer = SdlRenderer::Offscreen(frame.width, frame.height);
    if (!renderer) return false;
    renderer->Present(frame);
    return renderer->SavePng(png);
}

}  // namespace garden
