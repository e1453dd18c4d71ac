/*
 * Splits a timed text script in two and plays one half of it. Parse keeps the game actions and the
 * repeated lines as ScriptActions and passes all other lines to the engine's input script, which
 * runs them itself. A GameScript then holds the actions in queue_ by due tick; BeginFrame, called
 * once a frame, runs those whose time has come and puts repeating ones back for their next time.
 * Times are real ticks, so a frozen or slowed game does not delay the script.
 */
#include "content/game_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/input/input_system.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"

namespace content {
namespace {

constexpr double kLatestSeconds = 365.0 * 24 * 3600;  // a run's times stay below a year
constexpr double kInputLead = 1.0;  // seconds: repeated input reaches the input script this early

// Seconds of a run: finite, not negative, below a year (the tick count must not overflow).
bool ReadSeconds(const std::string& word, double& t) {
    // The end pointer must reach the end of the word, so "3s" is refused, and so is an empty word
    // from a line that stops early. from_chars also reads "inf" and "nan", hence the finite test.
    auto [p, ec] = std::from_chars(word.data(), word.data() + word.size(), t);
    return ec == std::errc() && p == word.data() + word.size() && std::isfinite(t) && t >= 0 &&
           t <= kLatestSeconds;
}

bool IsGameAction(const std::string& what) {
    return what == "network" || what == "focus" || what == "screenshot" || what == "widgets" ||
           what == "quit";
}

// Reads a game action from the words after its name; the reason when it is malformed.
std::string ReadGameAction(const std::string& what, std::istringstream& words, ScriptAction& a) {
    std::string arg, extra;
    words >> arg;
    std::getline(words, extra);
    // The carriage return counts as blank, so files with Windows line ends pass.
    bool trailing = extra.find_first_not_of(" \t\r") != std::string::npos;
    if (what == "network") {
        if (arg != "on" && arg != "off") return "expected: <time> network on|off";
        a.kind = ScriptAction::Kind::Network;
        a.on = arg == "on";
    } else if (what == "focus") {
        if (arg != "lost" && arg != "gained") return "expected: <time> focus lost|gained";
        a.kind = ScriptAction::Kind::Focus;
        a.on = arg == "gained";
    } else if (what == "screenshot") {
        if (arg.empty() || trailing) return "expected: <time> screenshot <file.png>";
        a.kind = ScriptAction::Kind::Screenshot;
        a.file = arg;
    } else {
        if (!arg.empty()) return what + " takes nothing after it";
        a.kind = what == "widgets" ? ScriptAction::Kind::Widgets : ScriptAction::Kind::Quit;
    }
    if ((what == "network" || what == "focus") && trailing)
        return "unexpected text after \"" + arg + "\"";
    return {};
}

// An input script's "line N: why" without its line number.
std::string WithoutLineNumber(const std::string& why) {
    if (why.rfind("line ", 0) != 0) return why;
    size_t colon = why.find(':');
    return colon == std::string::npos ? why : why.substr(colon + 2);
}

void Deliver(eng::ScriptedInput& script, eng::Ticks at, const eng::ScriptedEvent& e) {
    using K = eng::ScriptedEvent::Kind;
    // The event's own time is an offset from the start of its line. With the line due at 10 s, an
    // event at offset 0.5 s is stamped 10.5 s.
    double t = eng::TicksToSeconds(at + e.at);
    switch (e.kind) {
        case K::KeyDown:
            script.PressKey(t, e.key);
            break;
        case K::KeyUp:
            script.ReleaseKey(t, e.key);
            break;
        case K::PadDown:
            script.PressPad(t, e.pad);
            break;
        case K::PadUp:
            script.ReleasePad(t, e.pad);
            break;
        case K::ButtonDown:
            script.PressButton(t, e.name);
            break;
        case K::ButtonUp:
            script.ReleaseButton(t, e.name);
            break;
        case K::Click:
            script.Click(t, e.name);
            break;
    }
}

}  // namespace

void PrintClickableWidgets(eng::Engine& engine) {
    std::string line = "widgets in " + engine.scenes().GetActiveScene().name + ":";
    if (auto* input = engine.GetSystem<eng::InputSystem>())
        for (const std::string& name : input->ui().ClickableNames()) line += " " + name;
    std::printf("%s\n", line.c_str());
    // Flushed at once so that a program reading the output through a pipe sees the line while the
    // game runs on.
    std::fflush(stdout);
}

// All or nothing: input and actions are touched only after the whole text has been accepted, so a
// false return leaves both as they were. Actions are added to those already in the vector, which
// lets several scripts be read into one list.
bool GameScript::Parse(const std::string& text, const std::string& fileName,
                       eng::ScriptedInput& input, std::vector<ScriptAction>& actions,
                       std::string* error) {
    std::istringstream in(text);
    std::string line, inputText;
    int number = 0;
    std::vector<ScriptAction> found;
    auto fail = [&](int lineNo, const std::string& why) {
        if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    const char* repeatForm = "expected: <time> every <seconds> [until <time>] <action>";
    while (std::getline(in, line)) {
        ++number;
        // Only the copy examined here loses its comment; an input line is passed on whole.
        std::string body = line.substr(0, line.find('#'));
        std::istringstream words(body);
        std::string timeWord, what;
        words >> timeWord >> what;
        const bool repeat = what == "every";
        if (!repeat && !IsGameAction(what)) {
            inputText += line + "\n";  // the input script keeps the line numbers
            continue;
        }
        inputText += "\n";
        double t = 0;
        if (!ReadSeconds(timeWord, t)) return fail(number, "bad time \"" + timeWord + "\"");
        ScriptAction a;
        a.at = eng::SecondsToTicks(t);
        if (repeat) {
            std::string periodWord, untilWord;
            double period = 0, until = 0;
            words >> periodWord;
            if (!ReadSeconds(periodWord, period)) return fail(number, repeatForm);
            // A repeat must also move forward in time: BeginFrame takes a period of 0 for an
            // action that runs once.
            if (period < kShortestPeriod) return fail(number, "repeats at most once a second");
            a.every = eng::SecondsToTicks(period);
            what.clear();
            words >> what;
            if (what == "until") {
                words >> untilWord;
                if (!ReadSeconds(untilWord, until)) return fail(number, repeatForm);
                if (until < t) return fail(number, "repeats until before its first time");
                a.until = eng::SecondsToTicks(until);
                // Reading at the end of the line leaves the word unchanged. Without the clear, "5
                // every 2 until 20" would go on with "until" as its action.
                what.clear();
                words >> what;
            }
            if (what.empty() || what == "every") return fail(number, repeatForm);
        }
        if (IsGameAction(what)) {
            if (std::string why = ReadGameAction(what, words, a); !why.empty())
                return fail(number, why);
        } else {
            // A repeated input line: read once here, handed to the input script at each time.
            std::string rest;
            std::getline(words, rest);
            eng::ScriptedInput once;
            std::string why;
            // Parsed as if at time 0, so the events come out as offsets that Deliver can add to
            // each repeat's time. The scratch script sees a single line, so its own line number is
            // replaced by the file's.
            if (!once.Parse("0 " + what + rest, &why)) return fail(number, WithoutLineNumber(why));
            a.kind = ScriptAction::Kind::Input;
            // One line can yield several events; a limit of a year takes them out together.
            a.input = once.TakeDue(eng::SecondsToTicks(kLatestSeconds));
        }
        found.push_back(std::move(a));
    }
    // A trial parse on a scratch script, so that a bad line never reaches the caller's input.
    // Errors in game actions have already returned by now, so they are reported ahead of input
    // errors on earlier lines.
    eng::ScriptedInput staging;
    std::string why;
    if (!staging.Parse(inputText, &why)) {
        // "line N: ..." from the input script.
        int lineNo = why.rfind("line ", 0) == 0 ? std::atoi(why.c_str() + 5) : 0;
        // The blank lines kept above make this number the file's own; it is 0 when the message
        // carries none.
        return fail(lineNo, WithoutLineNumber(why));
    }
    input.Parse(inputText, nullptr);
    std::stable_sort(found.begin(), found.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    actions.insert(actions.end(), found.begin(), found.end());
    // Merges with actions from earlier calls. Being stable, it keeps file order among equal times,
    // and earlier scripts go first.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    return true;
}

bool GameScript::Load(const std::filesystem::path& file, eng::ScriptedInput& input,
                      std::vector<ScriptAction>& actions, std::string* error) {
    auto text = eng::ReadFile(file);
    if (!text) {
        if (error) *error = file.string() + ": cannot be read";
        return false;
    }
    return Parse(*text, file.string(), input, actions, error);
}

GameScript::GameScript(std::vector<ScriptAction> actions) {
    for (auto& a : actions) Schedule(std::move(a));
}

void GameScript::Schedule(ScriptAction a) {
    eng::Ticks due = a.at;
    // Only the due time moves, not a.at: a repeated line for 10 s is handed over at 9 s with its
    // events still stamped 10 s, so they are there before their moment. A line for 0.5 s is due at
    // 0.
    if (a.kind == ScriptAction::Kind::Input)
        due = std::max<eng::Ticks>(0, due - eng::SecondsToTicks(kInputLead));
    queue_.emplace(due, std::move(a));  // after the actions already due then: file order
}

void GameScript::BeginFrame(eng::Engine& engine) {
    eng::Ticks now = engine.clock().realTicks();
    while (!queue_.empty() && queue_.begin()->first <= now) {
        // Taken out of the queue before it runs, because a repeating action goes back in under a
        // new due time.
        ScriptAction a = std::move(queue_.begin()->second);
        queue_.erase(queue_.begin());
        switch (a.kind) {
            case ScriptAction::Kind::Network:
                engine.platform().SetNetworkOverride(a.on);
                break;
            case ScriptAction::Kind::Focus:
                engine.SetFocus(a.on);
                break;
            case ScriptAction::Kind::Screenshot:
                if (auto* render = engine.GetSystem<eng::RenderSystem>())
                    render->RequestScreenshot(a.file);
                else
                    eng::LogWarning("Script: no renderer for screenshot " + a.file.string());
                break;
            case ScriptAction::Kind::Widgets:
                PrintClickableWidgets(engine);
                break;
            case ScriptAction::Kind::Quit:
                engine.Quit();
                break;
            case ScriptAction::Kind::Input:
                // Without an input system the events are dropped, yet the repeat goes on.
                if (auto* input = engine.GetSystem<eng::InputSystem>())
                    for (const auto& e : a.input) Deliver(input->script(), a.at, e);
                break;
        }
        if (a.every > 0) {
            // Counted from the planned time, not from now, so late frames cause no drift. Missed
            // times are made up: with times 5, 7 and 9, a frame at 9.5 after the one for 5 runs
            // both 7 and 9.
            a.at += a.every;
            // until is inclusive and negative when there is no end; the year's limit then stops
            // the repeat before the tick count can overflow.
            if ((a.until < 0 || a.at <= a.until) && a.at <= eng::SecondsToTicks(kLatestSeconds))
                Schedule(std::move(a));
        }
    }
}

}  // namespace content
