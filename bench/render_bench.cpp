// Offscreen drawing cost: one frame of a scene with 200 images and 50 text
// labels at 1080 × 1920, through the SDL software renderer that screenshots use.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace garden::bench {
namespace {

// Builds a canvas scene in a headless engine, runs one engine frame, then presents the same draw
// list over and over. Scene setup, the engine's frame and the building of the list stay outside
// the timed loop, so the result covers the renderer's Present alone.
void BM_OffscreenFrame200Images50Labels(benchmark::State& state) {
    EngineSettings settings;
    settings.assetsDir = GARDEN_ASSETS_DIR;
    Engine engine(settings, EngineServices::Headless());
    auto renderer = SdlRenderer::Offscreen(1080, 1920);
    if (!renderer) {
        // SkipWithError only marks the run as failed; the return is what keeps the null renderer
        // from being used below.
        state.SkipWithError("no offscreen renderer");
        return;
    }
    auto& scene = engine.scenes().active();
    auto& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetLocalPosition({0, 0, -10});
    camera.AddComponent(*Registry::Global().Find("Camera"));
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    const char* pictures[] = {"cleaning/trash-bottle", "cleaning/leaves", "ui/star", "map/stop-next", "ui/button-green"};
    for (int i = 0; i < 200; ++i) {
        auto& o = scene.CreateObject("Image" + std::to_string(i));
        o.SetParent(&canvas, false);
        o.rect().sizeDelta = {120, 120};
        // Ten columns by twenty rows: i = 57 gives column 7, row 5, so (250, -410). Steps of 100
        // and 90 are smaller than the 120 side, so neighbours overlap.
        o.rect().anchoredPosition = {float((i % 10) * 100 - 450), float((i / 10) * 90 - 860)};
        o.AddComponent<Image>().sprite = engine.assets().FindSprite(pictures[i % 5]);
    }
    for (int i = 0; i < 50; ++i) {
        auto& o = scene.CreateObject("Label" + std::to_string(i));
        o.SetParent(&canvas, false);
        o.rect().sizeDelta = {400, 60};
        // Two columns, 25 rows: i = 49 lands at (210, 820).
        o.rect().anchoredPosition = {float((i % 2) * 420 - 210), float((i / 2) * 70 - 860)};
        auto& t = o.AddComponent<Text>();
        t.text = "Label number " + std::to_string(i);
        t.fontSize = 40;
    }
    engine.Frame(1.0f / 60);
    const DrawList frame = engine.BuildDrawList();
    renderer->Present(frame);  // warm the picture and text caches
    for (auto _ : state) renderer->Present(frame);
    // Counts what the list really holds, not the 250 objects created.
    state.counters["items"] = double(frame.items.size());
}
BENCHMARK(BM_OffscreenFrame200Images50Labels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace garden::bench

BENCHMARK_MAIN();
