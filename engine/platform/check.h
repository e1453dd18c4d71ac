#pragma once
// SKV_CHECK(condition, rule): a rule of our own engine that the code after it relies on (an
// engine is running, the physics system is installed, an index is in range). A broken rule is
// a programming error, never bad data: the check prints the rule with the file and line to
// stderr and aborts, in every build, the -DNDEBUG one included, so the fault shows where it
// happens instead of as a null dereference later. Misuse a caller can recover from is no
// check: it warns through the log and returns a safe value.

namespace eng {

[[noreturn]] void CheckFailed(const char* condition, const char* rule, const char* file, int line);

}  // namespace eng

#define SKV_CHECK(condition, rule)                                    \
    do {                                                              \
        if (!(condition)) [[unlikely]]                                \
            ::eng::CheckFailed(#condition, rule, __FILE__, __LINE__); \
    } while (false)
