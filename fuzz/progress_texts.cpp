// The texts the progress store and the daily reward read back: stored lists
// (the unlocked and finished stops, a decoration's choices), the whole numbers
// in them, and dates in every culture's form and the ISO form. Whatever the
// text, reading it must not fail, and what the game writes must read back as
// itself.
#include <vector>

#include <string>

#include "FuzzSupport.h"
#include "core/GlobalVariables.h"
#include "platform/Clock.h"

using namespace garden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    Engine& engine = fuzz::SharedEngine();

    std::vector<int> list;
    GlobalVariables::ParseListText(text, list, "GD1");
    std::vector<int> again;
    GlobalVariables::ParseListText(GlobalVariables::ListText(list), again, "GD1");
    if (again != list) fuzz::Finding("a written list reads back otherwise");
    engine.log().TakeLines();

    if (auto t = DateTime::ParseIso(text); t && DateTime::ParseIso(t->Iso()) != t) fuzz::Finding("an ISO date reads back otherwise");
    for (const char* name : {"en-US", "en-GB", "de-DE", "sr-Latn-RS", "invariant"}) {
        const Culture& culture = *Culture::Find(name);
        if (auto t = culture.ParseDateTime(text); t && culture.ParseDateTime(culture.DateTimeText(*t)) != t)
            fuzz::Finding(std::string("a date written in ") + name + " reads back otherwise");
        const auto reading = Culture::ReadInAnyCulture(text, culture, engine.clock().Now());
        if (reading && reading->culture->ParseDateTime(text) != reading->time) fuzz::Finding("a reading names the wrong culture");
    }
    return 0;
}
