// The daily reward's start-up check on the shipped home screen, fed a stored
// quit time and streak day that may be anything at all: it must start without
// failing and leave a streak day the reward table can pay.
#include "FuzzSupport.h"
#include <string>

#include "extras/DailyRewards.h"

using namespace garden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    Engine& engine = fuzz::SharedEngine();
    KeyValueStore& store = engine.store();
    store.DeleteAll();
    // Every input starts from the same morning, whatever the inputs before it did.
    dynamic_cast<ManualClock&>(engine.clock()).Set(*DateTime::ParseIso("2026-03-10T10:00:00"));
    DailyRewards::LevelReward = -99;  // the start-up check must set it
    // First byte: the stored streak day (or none); the rest: the quit time text.
    if (data[0] != 0xFF) store.SetInt("LevelReward", int(int8_t(data[0])) % 8);
    if (data[1] != 0xFF) store.SetString("VremeQuit", fuzz::Text(data + 2, size - 2));
    if (auto error = engine.scenes().LoadScene("Home")) fuzz::Finding("Home does not load: " + *error);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    if (engine.scenes().activeSceneName() != "Home") fuzz::Finding("Home is not the active scene");
    if (DailyRewards::LevelReward == -99) fuzz::Finding("the start-up check did not run");
    if (DailyRewards::LevelReward != store.GetInt("LevelReward", 0))
        fuzz::Finding("the streak day in memory (" + std::to_string(DailyRewards::LevelReward) +
                      ") is not the stored one (" + std::to_string(store.GetInt("LevelReward", 0)) + ")");
    engine.log().TakeLines();
    return 0;
}
