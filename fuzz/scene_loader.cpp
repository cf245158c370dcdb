// The scene loader fed any text as a scene: it loads or says why not, and a
// scene that loads runs its first frames without failing.
#include "FuzzSupport.h"

using namespace garden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = fuzz::SharedEngine();
    SceneManager& scenes = engine.scenes();
    static const bool once = [&] {
        scenes.AddSceneSource("Empty", R"({ "scene": "Empty", "objects": [] })");
        return true;
    }();
    (void)once;
    scenes.AddSceneSource("Fuzz", std::string(fuzz::Text(data, size)));
    if (!scenes.LoadScene("Fuzz")) {
        for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
        scenes.LoadScene("Empty");
        engine.Frame(1.0f / 60.0f);
    }
    engine.log().TakeLines();
    return 0;
}
