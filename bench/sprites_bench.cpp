// Workload W2 "sprites": 2,000 scene objects with a SpriteRenderer sharing one
// 32 × 32 texture made in code, each moved by its own per-frame component and
// bounced inside 800 × 600, drawn through the desktop renderer into an
// 800 × 600 window with vsync off. 60 warm-up frames, then 600 measured; one
// JSON line naming the SDL renderer used and the draw calls per frame.
//
// Draw submission is the draw list built (the line's `list_mean_ms` alone)
// and handed to SDL, which queues it;
// the present is SDL running its queue into OpenGL, then the buffer swap (the
// line's `flush_mean_ms` is the first of the two alone). Peers that batch
// their draws are timed the same way: their batch goes to OpenGL in present.
//
// The camera shows world units as pixels with y up, so an object at (x, y) is
// drawn centred on window pixel (x, 600 − y): the same motion, mirrored.
#include <SDL2/SDL.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "BenchClock.h"
#include "Bouncer.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/SpriteRenderer.h"

namespace garden::bench {


// Texel (x, y) is transparent outside the circle of radius 16 about the
// centre, else (1, x/31, y/31, 1).
std::shared_ptr<PixelImage> DiscTexture() {
    auto img = std::make_shared<PixelImage>();
    img->width = img->height = 32;
    img->rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &img->rgba[size_t(y * 32 + x) * 4];
            const float dx = float(x) - 15.5f, dy = float(y) - 15.5f;
            if (dx * dx + dy * dy > 256) continue;  // stays (0, 0, 0, 0)
            p[0] = 255;
            p[1] = uint8_t(std::lround(255.0f * float(x) / 31.0f));
            p[2] = uint8_t(std::lround(255.0f * float(y) / 31.0f));
            p[3] = 255;
        }
    return img;
}

}  // namespace garden::bench

int main(int argc, char** argv) {
    using namespace garden;
    using namespace garden::bench;
    // --whole-quads: every quad goes to SDL whole (the renderer's cut to the
    // clip off), to compare the two in one build.
    const bool clipQuads = !(argc > 1 && std::string_view(argv[1]) == "--whole-quads");
    constexpr int kSprites = 2000, kWarmUp = 60, kMeasured = 600, kWidth = 800, kHeight = 600;

    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sprites_bench: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sprites", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
    auto renderer = SdlRenderer::ForWindow(window, false);
    if (renderer) renderer->SetClipQuads(clipQuads);
    if (!window || !renderer) {
        std::fprintf(stderr, "sprites_bench: %s\n", SDL_GetError());
        return 1;
    }

    EngineSettings settings;
    settings.screenWidth = kWidth;
    settings.screenHeight = kHeight;
    settings.drawEachFrame = false;  // the loop draws, so that drawing is timed on its own
    auto engine = std::make_unique<Engine>(settings, EngineServices::Headless());
    Scene& scene = engine->scenes().active();

    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.SetLocalPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
    cam.AddComponent<Camera>().orthographicSize = kHeight / 2.0f;

    Sprite disc;
    disc.id = "disc";
    disc.pixels = DiscTexture();
    disc.size = {32, 32};
    disc.pixelsPerUnit = 1;
    const Sprite& sprite = engine->assets().AddSprite(std::move(disc));
    for (int i = 0; i < kSprites; ++i) {
        GameObject& o = scene.CreateObject("Sprite");
        o.AddComponent<SpriteRenderer>().sprite = &sprite;
        AddBouncer(o, i);
    }

    std::vector<SteadyClock::time_point> stamps;
    std::vector<double> updates, draws, lists, flushes, presents;
    long long cpuStart = 0;
    size_t drawn = 0;
    long long drawCalls = 0;
    float dt = 1.0f / 60.0f;  // the engine's frame time: the last frame's real length
    DrawList list;  // rebuilt each frame in the same space, as the engine's own frame does
    auto previous = SteadyClock::now();
    for (int k = 0; k < kWarmUp + kMeasured + 1; ++k) {
        const auto top = SteadyClock::now();
        if (k > 0) dt = float(Ms(top - previous) / 1000.0);
        previous = top;
        const bool measured = k >= kWarmUp;
        if (measured) stamps.push_back(top);
        if (k == kWarmUp) cpuStart = MainThreadCpuNs();
        if (k == kWarmUp + kMeasured) break;

        for (SDL_Event e; SDL_PollEvent(&e);) {}
        const auto u0 = SteadyClock::now();
        engine->Frame(dt);
        const auto d0 = SteadyClock::now();
        BuildDrawList(*engine, list);
        const auto s0 = SteadyClock::now();
        renderer->Submit(list);
        const auto p0 = SteadyClock::now();
        renderer->Flush();
        const auto f1 = SteadyClock::now();
        renderer->Flip();
        const auto p1 = SteadyClock::now();
        drawn = list.items.size();
        if (measured) {
            drawCalls += renderer->drawCalls();
            updates.push_back(Ms(d0 - u0));
            draws.push_back(Ms(p0 - d0));
            lists.push_back(Ms(s0 - d0));
            flushes.push_back(Ms(f1 - p0));
            presents.push_back(Ms(p1 - p0));
        }
    }
    const long long cpuEnd = MainThreadCpuNs();
    if (drawn != size_t(kSprites)) {
        std::fprintf(stderr, "sprites_bench: drew %zu sprites, not %d\n", drawn, kSprites);
        return 1;
    }

    std::vector<double> frames;
    for (size_t i = 0; i + 1 < stamps.size(); ++i) frames.push_back(Ms(stamps[i + 1] - stamps[i]));
    std::printf(
        "{\"engine\":\"garden\",\"workload\":\"sprites\",\"frames\":%d,\"mean_ms\":%.4f,\"p95_ms\":%.4f,"
        "\"update_mean_ms\":%.4f,\"draw_mean_ms\":%.4f,\"list_mean_ms\":%.4f,\"present_mean_ms\":%.4f,\"flush_mean_ms\":%.4f,\"main_cpu_ms\":%.4f,"
        "\"draw_calls\":%.1f,\"clip_quads\":%s,"
        "\"renderer\":\"SDL_Renderer %s\",\"vsync\":%s,\"path\":\"scene objects with SpriteRenderer\"}\n",
        int(frames.size()), Mean(frames), P95(frames), Mean(updates), Mean(draws), Mean(lists), Mean(presents), Mean(flushes),
        double(cpuEnd - cpuStart) / 1e6 / kMeasured, double(drawCalls) / kMeasured, clipQuads ? "true" : "false",
        renderer->name().c_str(), renderer->vsync() ? "true" : "false");

    engine.reset();
    renderer.reset();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
