// Engine micro-benchmarks: loading a 2,000-object scene file, and pointer
// dispatch over 1,000 interface elements.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

namespace garden::bench {

// Counts the clicks that reach it, giving the dispatch benchmark a receiver on each element. It
// stands outside the unnamed namespace, together with its registration.
class ClickCounter : public Component {
    GARDEN_COMPONENT(ClickCounter)
public:
    int clicks = 0;
    PointerEvent HandledPointerEvents() const override { return PointerEvent::Click | PointerEvent::Down; }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
};
GARDEN_REGISTER(ClickCounter) {}

namespace {

// Builds the scene text: a camera and a canvas with `count` images in rows of 40, 25 units apart.
// Item 41 falls in column 1 of row 1, at (25 - 500, 25 - 900) = (-475, -875).
std::string SceneWithObjects(int count) {
    std::string objects;
    for (int i = 0; i < count; ++i) {
        // The comma goes before every item but the first, since JSON allows none after the last.
        if (i) objects += ",";
        objects += "{\"name\":\"Item" + std::to_string(i) + "\",\"rect\":{\"position\":[" + std::to_string((i % 40) * 25 - 500) +
                   "," + std::to_string((i / 40) * 25 - 900) + "],\"size\":[20,20]},\"components\":[{\"kind\":\"Image\",\"color\":[1,0.5,0,1]}]}";
    }
    return "{\"objects\":[{\"name\":\"Main Camera\",\"tag\":\"MainCamera\",\"position\":[0,0,-10],\"components\":[{\"kind\":\"Camera\"}]},"
           "{\"name\":\"Canvas\",\"rect\":{\"size\":[1080,1920]},\"components\":[{\"kind\":\"Canvas\"}],\"children\":[" +
           objects + "]}]}";
}

void BM_LoadScene2000(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "garden-bench-scenes";
    std::filesystem::create_directories(dir / "scenes");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the engine reads it.
    std::ofstream(dir / "scenes" / "Big.json") << SceneWithObjects(2000);
    EngineSettings settings;
    settings.assetsDir = dir;
    Engine engine(settings, EngineServices::Headless());
    for (auto _ : state) {
        // One timed iteration is the load plus the frame that switches scenes; writing the file
        // and making the engine stay outside the loop and are not measured.
        if (auto error = engine.scenes().LoadScene("Big")) state.SkipWithError(error->c_str());
        engine.Frame(1.0f / 60);  // the switch at the end of the frame
    }
    state.SetItemsProcessed(state.iterations() * 2000);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene2000)->Unit(benchmark::kMillisecond);

// Pointer down and up over a canvas of state.range(0) interface elements.
void BM_PointerDispatch(benchmark::State& state) {
    Engine engine(EngineSettings{}, EngineServices::Headless());
    auto& scene = engine.scenes().active();
    auto& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.SetLocalPosition({0, 0, -10});
    camera.AddComponent(*Registry::Global().Find("Camera"));
    auto& canvas = scene.CreateObject("Canvas");
    canvas.rect().sizeDelta = {1080, 1920};
    canvas.AddComponent<Canvas>();
    const int elements = int(state.range(0));
    for (int i = 0; i < elements; ++i) {
        auto& o = scene.CreateObject("Item");
        o.SetParent(&canvas, false);
        o.rect().sizeDelta = {24, 24};
        // A step of 26 for elements 24 wide leaves gaps of 2, so neighbours never overlap. With
        // 1,000 elements there are 25 rows, from y = -650 to -26.
        o.rect().anchoredPosition = {float((i % 40) * 26 - 520), float((i / 40) * 26 - 650)};
        o.AddComponent<Image>();
        o.AddComponent<ClickCounter>();
    }
    // An untimed frame takes the new objects through their first frame before measuring starts.
    engine.Frame(1.0f / 60);
    int i = 0;
    for (auto _ : state) {
        // The multipliers spread the points over x 20 to 1059 and y 300 to 1599, the same sequence
        // in each run. For i = 30 the point is (20 + 70, 300 + 290) = (90, 590).
        const Vec2 p{float(20 + (i * 37) % 1040), float(300 + (i * 53) % 1300)};
        engine.events().Process({{InputEvent::Type::PointerDown, p}, {InputEvent::Type::PointerUp, p}});
        ++i;
    }
    // Each iteration sends two events, a down and an up at the same point, so the reported rate is
    // events per second, not clicks.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_PointerDispatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace garden::bench

// Expands to main, so it has to stand outside the namespaces.
BENCHMARK_MAIN();
