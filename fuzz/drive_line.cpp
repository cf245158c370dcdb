// The drive protocol's line handler fed any line: one JSON answer, never a
// failure, whatever the numbers and texts in it.
#include <nlohmann/json.hpp>

#include <string>

#include "FuzzSupport.h"
#include "platform/automation/Driver.h"

using namespace garden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = fuzz::SharedEngine();
    static Driver driver(engine);
    const std::string answer = driver.HandleLine(std::string(fuzz::Text(data, size)));
    const auto j = nlohmann::json::parse(answer, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("ok") || answer.find('\n') != std::string::npos)
        fuzz::Finding("not one JSON answer: " + answer);
    engine.log().TakeLines();
    return 0;
}
