// What the fuzz targets share: one quiet headless engine over the shipped
// assets, made on first use and kept for the whole run (making one per input
// would spend the run reading the assets folder).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/Engine.h"

namespace garden::fuzz {

// The engine of the run; `firstScene` (if any) is loaded into it once.
Engine& SharedEngine();

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A broken promise of the code under test: say which, and stop here, so the
// fuzzer keeps the input.
[[noreturn]] inline void Finding(std::string_view why = "a promise of the code under test was broken") {
    std::fprintf(stderr, "fuzz finding: %.*s\n", int(why.size()), why.data());
    std::abort();
}

}  // namespace garden::fuzz
