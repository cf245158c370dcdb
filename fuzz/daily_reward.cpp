// The daily reward's start-up check on the shipped home screen, fed a stored
// quit time and streak day that may be anything at all: it must start without
// failing and leave a streak day the reward table can pay.
#include "FuzzSupport.h"
#include "extras/DailyRewards.h"

using namespace garden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Engine& engine = fuzz::SharedEngine();
    KeyValueStore& store = engine.store();
    store.DeleteAll();
    // First byte: the stored streak day (or none); the rest: the quit time text.
    if (data[0] != 0xFF) store.SetInt("LevelReward", int(int8_t(data[0])) % 8);
    if (data[1] != 0xFF) store.SetString("VremeQuit", fuzz::Text(data + 2, size - 2));
    if (engine.scenes().LoadScene("Home")) fuzz::Finding();
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    const int day = store.GetInt("LevelReward", 0);
    if (store.HasKey("VremeQuit") && (DailyRewards::LevelReward < -8 || DailyRewards::LevelReward > 8 || day != DailyRewards::LevelReward))
        fuzz::Finding();
    engine.log().TakeLines();
    return 0;
}
