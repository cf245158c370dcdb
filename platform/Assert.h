// Programmer mistakes, checked in every build (tests run an optimised build,
// where the standard assert is gone): the program stops with the broken rule
// and what to do instead, rather than running on into undefined behaviour.
#pragma once

namespace garden {

[[noreturn]] void AssertionFailed(const char* condition, const char* whatToDo, const char* file, int line);

}  // namespace garden

#define GARDEN_ASSERT(condition, whatToDo)                                                \
    do {                                                                                  \
        if (!(condition)) ::garden::AssertionFailed(#condition, whatToDo, __FILE__, __LINE__); \
    } while (false)
