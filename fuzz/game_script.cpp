// The --script file: a script is either refused whole with "FILE:LINE: why", adding nothing,
// or accepted with its game actions in time order, none before the start or past a year.

#include "content/game_script.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/log.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::LogCapture quiet;
    const std::string text = fuzz::AsText(data, size);
    const std::string name = "fuzz.script";
    eng::ScriptedInput input;
    std::vector<content::ScriptAction> actions;
    std::string error;
    const bool ok = content::GameScript::Parse(text, name, input, actions, &error);
    if (!ok) {
        FUZZ_CHECK(error.rfind(name + ":", 0) == 0);
        FUZZ_CHECK(actions.empty());
        return 0;
    }
    FUZZ_CHECK(error.empty());
    const eng::Ticks year = eng::SecondsToTicks(365.0 * 24 * 3600);
    for (size_t i = 0; i < actions.size(); ++i) {
        FUZZ_CHECK(actions[i].at >= 0 && actions[i].at <= year);
        if (i > 0) FUZZ_CHECK(actions[i - 1].at <= actions[i].at);
        if (actions[i].kind == content::ScriptAction::Kind::Screenshot)
            FUZZ_CHECK(!actions[i].file.empty());
    }
    // The input lines come out once each, in time order, whatever order the file had.
    const size_t pending = input.pending();
    const auto events = input.TakeDue(year);
    FUZZ_CHECK(events.size() == pending && input.empty());
    for (size_t i = 1; i < events.size(); ++i) FUZZ_CHECK(events[i - 1].at <= events[i].at);
    return 0;
}
