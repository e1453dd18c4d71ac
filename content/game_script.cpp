#include "content/game_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"

namespace content {

bool GameScript::Parse(const std::string& text, const std::string& fileName, eng::ScriptedInput& input,
                       std::vector<ScriptAction>& actions, std::string* error) {
    std::istringstream in(text);
    std::string line, inputText;
    int number = 0;
    std::vector<ScriptAction> found;
    auto fail = [&](int lineNo, const std::string& why) {
        if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::string body = line.substr(0, line.find('#'));
        std::istringstream words(body);
        std::string timeWord, what;
        words >> timeWord >> what;
        bool gameLine = what == "network" || what == "focus" || what == "screenshot" || what == "quit";
        if (!gameLine) {
            inputText += line + "\n";  // the input script keeps the line numbers
            continue;
        }
        inputText += "\n";
        double t = 0;
        auto [p, ec] = std::from_chars(timeWord.data(), timeWord.data() + timeWord.size(), t);
        if (ec != std::errc() || p != timeWord.data() + timeWord.size() || !std::isfinite(t) || t < 0 ||
            t > 365.0 * 24 * 3600)
            return fail(number, "bad time \"" + timeWord + "\"");
        ScriptAction a;
        a.at = eng::SecondsToTicks(t);
        std::string arg, extra;
        words >> arg;
        std::getline(words, extra);
        bool trailing = extra.find_first_not_of(" \t\r") != std::string::npos;
        if (what == "network") {
            if (arg != "on" && arg != "off") return fail(number, "expected: <time> network on|off");
            a.kind = ScriptAction::Kind::Network;
            a.on = arg == "on";
        } else if (what == "focus") {
            if (arg != "lost" && arg != "gained") return fail(number, "expected: <time> focus lost|gained");
            a.kind = ScriptAction::Kind::Focus;
            a.on = arg == "gained";
        } else if (what == "screenshot") {
            if (arg.empty() || trailing) return fail(number, "expected: <time> screenshot <file.png>");
            a.kind = ScriptAction::Kind::Screenshot;
            a.file = arg;
        } else {
            if (!arg.empty()) return fail(number, "quit takes nothing after it");
            a.kind = ScriptAction::Kind::Quit;
        }
        if ((what == "network" || what == "focus") && trailing) return fail(number, "unexpected text after \"" + arg + "\"");
        found.push_back(std::move(a));
    }
    eng::ScriptedInput staging;
    std::string why;
    if (!staging.Parse(inputText, &why)) {
        // "line N: ..." from the input script.
        int lineNo = 0;
        std::string rest = why;
        if (why.rfind("line ", 0) == 0) {
            size_t colon = why.find(':');
            lineNo = std::atoi(why.substr(5, colon - 5).c_str());
            rest = colon == std::string::npos ? why : why.substr(colon + 2);
        }
        return fail(lineNo, rest);
    }
    input.Parse(inputText, nullptr);
    std::stable_sort(found.begin(), found.end(), [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    actions.insert(actions.end(), found.begin(), found.end());
    std::stable_sort(actions.begin(), actions.end(), [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    return true;
}

bool GameScript::Load(const std::filesystem::path& file, eng::ScriptedInput& input, std::vector<ScriptAction>& actions,
                      std::string* error) {
    auto text = eng::ReadFile(file);
    if (!text) {
        if (error) *error = file.string() + ": cannot be read";
        return false;
    }
    return Parse(*text, file.string(), input, actions, error);
}

void GameScript::BeginFrame(eng::Engine& engine) {
    eng::Ticks now = engine.clock().realTicks();
    while (next_ < actions_.size() && actions_[next_].at <= now) {
        const ScriptAction& a = actions_[next_++];
        switch (a.kind) {
            case ScriptAction::Kind::Network: engine.platform().SetNetworkOverride(a.on); break;
            case ScriptAction::Kind::Focus: engine.SetFocus(a.on); break;
            case ScriptAction::Kind::Screenshot:
                if (auto* render = engine.GetSystem<eng::RenderSystem>())
                    render->RequestScreenshot(a.file);
                else
                    eng::LogWarning("Script: no renderer for screenshot " + a.file.string());
                break;
            case ScriptAction::Kind::Quit: engine.Quit(); break;
        }
    }
}

}  // namespace content
