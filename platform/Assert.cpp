/*
 * Prints the broken rule to stderr, flushing first because abort need not write out buffered text.
 */
#include "platform/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace garden {

void AssertionFailed(const char* condition, const char* whatToDo, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: %s failed: %s\n", file, line, condition, whatToDo);
    std::fflush(stderr);
    std::abort();
}

}  // namespace garden
