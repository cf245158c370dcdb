// The animator controller reader fed any JSON: it builds a controller or
// throws its error naming the part at fault, nothing else.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "FuzzSupport.h"
#include "platform/anim/AnimatorJson.h"

using namespace garden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = fuzz::SharedEngine();
    const auto j = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (j.is_discarded()) return 0;
    try {
        ParseAnimatorController(j, "Fuzz", engine.assets());
    } catch (const std::runtime_error&) {
        // A clear error is the right answer to bad data.
    }
    return 0;
}
