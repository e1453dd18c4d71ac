#include "engine/platform/check.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

void CheckFailed(const char* condition, const char* rule, const char* file, int line) {
    // Straight to stderr, past any log capture, so the reason survives the abort.
    std::fprintf(stderr, "[error] broken rule at %s:%d: %s (%s)\n", file, line, rule, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace eng
