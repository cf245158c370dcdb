// Sections: the page's calls into the game; layout; the frame; start.
#include "platform/web/WebFront.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/automation/Driver.h"
#include "platform/sdl/Desktop.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/web/WebStorage.h"

namespace garden {

namespace {

// The longest real frame the game is stepped with (a tab coming back to the
// front would otherwise make everything jump).
constexpr double kMaxFrameSeconds = 0.1;

// What a page running in real time answers: commands that only read.
constexpr const char* kReadingCommands[] = {"scene", "tree", "store", "log", "sounds"};

// clang-format off
EM_JS(void, ViewportSize, (double* width, double* height), {
    HEAPF64[width >> 3] = window.innerWidth;
    HEAPF64[height >> 3] = window.innerHeight;
});

EM_JS(void, SetPageBackground, (int r, int g, int b), {
    document.documentElement.style.backgroundColor = "rgb(" + r + "," + g + "," + b + ")";
});

EM_JS(void, TellPage, (const char* what), {
    if (Module["gardenEvent"]) Module["gardenEvent"](UTF8ToString(what));
});
// clang-format on

struct Page {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Driver> driver;
    std::unique_ptr<WebStorage> storage;
    WebOptions options;
    SDL_Window* window = nullptr;
    PointerFilter pointer;
    Letterbox box;
    int cssWidth = 0, cssHeight = 0;
    double previous = 0;
    bool hidden = false;
    bool ended = false;
    uint32_t background = 0xffffffff;  // the page colour last set, 0xRRGGBB
    std::string answer;                // the last drive answer, kept for the page to read
};

Page* gPage = nullptr;
std::string gStartFailure;  // why the game did not start, as a drive answer

// ---------------------------------------------------------------- layout

// The canvas is the drawn area itself: the largest box of the game's aspect
// that fits the window, centred by the page on the game's background colour.
// Its drawing buffer is that box at the device's pixel ratio (SDL's high-DPI
// window), and the game's screen is the buffer's pixels.
void Layout(Page& p) {
    double vw = 0, vh = 0;
    ViewportSize(&vw, &vh);
    const ScreenOrientation orientation = p.engine->screen().orientation();
    const Letterbox css = FitAspect(std::max(1, int(vw)), std::max(1, int(vh)), DrawnAspect(orientation));
    if (css.contentWidth != p.cssWidth || css.contentHeight != p.cssHeight) {
        p.cssWidth = css.contentWidth;
        p.cssHeight = css.contentHeight;
        SDL_SetWindowSize(p.window, p.cssWidth, p.cssHeight);
        // SDL sizes the drawing buffer but leaves the canvas's page size alone
        // once the page gave it one (as a 540 x 960 start does), and a canvas
        // wider than a phone would be cut at both sides: set it here.
        emscripten_set_element_css_size("#canvas", p.cssWidth, p.cssHeight);
    }
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(p.window, &ww, &wh);
    SDL_GetRendererOutputSize(SDL_GetRenderer(p.window), &pw, &ph);
    const Letterbox next = DesktopLayout(ww, wh, pw, ph, orientation);
    if (next.contentWidth <= 0 || next.contentHeight <= 0) return;
    p.box = next;
    p.engine->screen().SetSize(p.box.contentWidth, p.box.contentHeight);
}

void ShowBackground(Page& p) {
    const Color c = p.engine->lastFrame().clear;
    auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const uint32_t rgb = uint32_t(byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b));
    if (rgb == p.background) return;
    p.background = rgb;
    SetPageBackground(byte(c.r), byte(c.g), byte(c.b));
}

void End(Page& p) {
    if (p.ended) return;
    p.ended = true;
    p.storage->Sync();
    emscripten_cancel_main_loop();
    TellPage("quit");
}

// ---------------------------------------------------------------- the frame

void Frame(void*) {
    Page& p = *gPage;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A driven page takes input only from the protocol, as headless runs do.
        if (p.options.drive) continue;
        if (auto event = p.pointer.Filter(e, p.box)) p.engine->input().Push(*event);
    }
    Layout(p);
    const double now = emscripten_get_now() / 1000.0;
    const double dt = p.previous > 0 ? now - p.previous : 1.0 / 60.0;
    p.previous = now;
    if (!p.options.drive && !p.hidden) {
        p.engine->Frame(float(std::clamp(dt, 0.0, kMaxFrameSeconds)));
        if (p.engine->quitRequested()) End(p);
    }
    ShowBackground(p);
    p.storage->Sync();
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!gPage || gPage->ended) return EM_FALSE;
    Page& p = *gPage;
    const bool hidden = e->hidden != 0;
    if (hidden == p.hidden) return EM_FALSE;
    p.hidden = hidden;
    // A driven page runs as headless does: nothing happens between steps.
    if (p.options.drive) {
        p.storage->Sync();
        return EM_FALSE;
    }
    // As a desktop focus loss: pause, and save while the page still runs (a
    // hidden page may be closed without another word).
    p.engine->SetPaused(hidden);
    if (hidden) {
        p.engine->store().Save();
        p.storage->Sync();
    }
    p.previous = 0;
    return EM_FALSE;
}

}  // namespace

// ---------------------------------------------------------------- the page's calls into the game

// One protocol line in, its answer out (valid until the next call).
extern "C" EMSCRIPTEN_KEEPALIVE const char* garden_drive(const char* line) {
    if (!gPage) {
        if (gStartFailure.empty()) gStartFailure = nlohmann::json{{"ok", false}, {"error", "the game has not started"}}.dump();
        return gStartFailure.c_str();
    }
    Page& p = *gPage;
    using json = nlohmann::json;
    std::string cmd;
    bool waits = false;
    try {
        const json command = json::parse(line ? line : "");
        if (command.is_object() && command.contains("cmd") && command["cmd"].is_string()) cmd = command["cmd"].get<std::string>();
        waits = cmd == "probe" && command.contains("wait") && command["wait"].is_number() && command["wait"].get<double>() > 0;
    } catch (const std::exception&) {
        // The driver answers a line that does not parse.
    }
    // The browser's answer to a request arrives between calls, never inside one.
    if (waits) {
        p.answer = json{{"ok", false}, {"error", "in the page a probe cannot be waited for: start it, then ask again with {\"cmd\":\"probe\"}"}}.dump();
        return p.answer.c_str();
    }
    if (!p.options.drive && !cmd.empty() &&
        std::none_of(std::begin(kReadingCommands), std::end(kReadingCommands), [&](const char* c) { return cmd == c; })) {
        p.answer = json{{"ok", false},
                        {"error", "\"" + cmd + "\" needs the page opened with ?drive; a page running in real time answers "
                                              "only scene, tree, store, log and sounds"}}
                       .dump();
        return p.answer.c_str();
    }
    p.answer = p.driver->HandleLine(line ? line : "");
    if (cmd == "store") {
        // Whether every save so far is in the browser's storage.
        try {
            json answer = json::parse(p.answer);
            answer["flushed"] = p.storage->flushed();
            answer["kept"] = p.storage->kept() == WebStorage::Kept::Yes;
            p.answer = answer.dump();
        } catch (const std::exception&) {
        }
    }
    if (p.engine->quitRequested()) End(p);
    ShowBackground(p);
    p.storage->Sync();
    return p.answer.c_str();
}

// The browser's back gesture (the page turns it into this call).
extern "C" EMSCRIPTEN_KEEPALIVE void garden_web_back() {
    if (!gPage || gPage->ended || gPage->options.drive) return;
    gPage->engine->input().Push({InputEvent::Type::BackDown, {}});
    gPage->engine->input().Push({InputEvent::Type::BackUp, {}});
}

// The page is going away (closed, reloaded, sent to another address).
extern "C" EMSCRIPTEN_KEEPALIVE void garden_web_leaving() {
    if (!gPage || gPage->ended) return;
    gPage->engine->store().Save();
    gPage->storage->Sync();
}

// ---------------------------------------------------------------- start

void WebStartFailed(const std::string& why) {
    std::fprintf(stderr, "garden: %s\n", why.c_str());
    gStartFailure = nlohmann::json{{"ok", false}, {"error", "the game did not start: " + why}}.dump();
    TellPage("failed");
}

bool RunWeb(std::unique_ptr<Engine> engine, WebOptions options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        WebStartFailed(std::string("no canvas: ") + SDL_GetError());
        return false;
    }
    auto* page = new Page;  // lives as long as the page
    page->engine = std::move(engine);
    page->options = std::move(options);
    page->window = SDL_CreateWindow("Garden", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, SDL_WINDOW_ALLOW_HIGHDPI);
    auto renderer = page->window ? SdlRenderer::ForWindow(page->window, false) : nullptr;
    if (!renderer) {
        WebStartFailed(std::string("no renderer: ") + SDL_GetError());
        return false;
    }
    page->engine->SetRenderer(std::move(renderer));
    page->storage = std::make_unique<WebStorage>(page->engine->store(), page->options.storeNote);
    page->driver = std::make_unique<Driver>(*page->engine);
    Engine* drawn = page->engine.get();
    page->driver->screenshot = [drawn](const std::filesystem::path& png) { return RenderScreenshot(*drawn, png); };
    gPage = page;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    Layout(*page);
    // The first scene becomes active at the end of the first frame.
    if (page->options.drive) page->driver->Step(1);
    ShowBackground(*page);
    TellPage(page->options.drive ? "ready-drive" : "ready");
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
    return true;
}

}  // namespace garden
