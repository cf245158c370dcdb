// The stored choices of a decoration level ("GD1"), any text at all, loaded
// into the shipped first decoration level: the level sets up without failing,
// and what it stores again is a list in the game's own form (or the text as
// it was, when nothing was applied).
#include <vector>

#include <string>

#include "FuzzSupport.h"
#include "core/GameManager.h"
#include "core/GlobalVariables.h"

using namespace garden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = fuzz::SharedEngine();
    KeyValueStore& store = engine.store();
    store.DeleteAll();
    store.SetString("GD1", fuzz::Text(data, size));
    if (auto error = engine.scenes().LoadScene("GardenDecoration1")) fuzz::Finding("the level does not load: " + *error);
    engine.Frame(1.0f / 60.0f);
    GameManager* gm = GameManager::instance.get();
    if (!gm) fuzz::Finding("no game manager");
    gm->LoadGardenDecorationLevel(1);
    engine.Frame(1.0f / 60.0f);
    if (store.HasKey("GD1")) {
        const std::string stored = store.GetString("GD1");
        std::vector<int> list;
        GlobalVariables::ParseListText(stored, list, "GD1");
        if (GlobalVariables::ListText(list) != stored && stored != std::string(fuzz::Text(data, size)))
            fuzz::Finding("stored again as \"" + stored + "\"");
    }
    engine.log().TakeLines();
    return 0;
}
