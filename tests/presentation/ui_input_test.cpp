/*
 * Drives the input system and the UI widgets through queued pointer, key and pad events, virtual
 * buttons and timed scripts. The tests share one pattern: Build() makes the scene, events are
 * queued on input_, Frame() or RunFor() applies them, and only then are getters, widgets and
 * listener counts read. Events queued before the same Frame() are handled in the order they were
 * queued, so a whole press and release can fit in one frame. Script parsing is tested apart,
 * without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/virtual_button.h"
#include "engine/platform/log.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "presentation_fixture.h"

namespace {

using namespace presentation;
using eng::GameObject;
using eng::KeyCode;

// --- button clicks through scripted input ---

struct ClickCase {
    const char* name;
    // The defaults describe a live, uncovered button, so a row that gives only a name expects one
    // click.
    bool interactable = true;
    bool active = true;
    bool enabled = true;
    bool coveredByOverlay = false;
    // Read only when coveredByOverlay is set.
    bool overlayPassesClicks = false;
    int expectedClicks = 1;
};

class ScriptedClicks : public Presentation, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ScriptedClicks, ReachActionsOnlyWhileInteractableAndActive) {
    const ClickCase& c = GetParam();
    int clicks = 0;
    eng::Button* button = nullptr;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "Menu");
        auto* go = MakeWidget(w, "PlayButton", canvas, {0, 0}, {200, 80});
        go->AddComponent<eng::Image>();
        button = go->AddComponent<eng::Button>();
        button->onClick.AddListener([&] { ++clicks; });
        button->interactable = c.interactable;
        button->SetEnabled(c.enabled);
        if (c.coveredByOverlay) {
            // Order 10 puts this canvas in front of the menu, so its image is met by the pointer
            // first.
            auto* over = MakeCanvas(w, "Fader", 10);
            auto* img = MakeWidget(w, "Overlay", over, {0, 0}, {0, 0});
            // The widget is made with zero size; stretching it to its parent is what makes it
            // cover the button.
            img->GetComponent<eng::RectTransform>()->Stretch();
            // An image that is no raycast target lets the pointer through to the button
            // underneath.
            img->AddComponent<eng::Image>()->raycastTarget = !c.overlayPassesClicks;
        }
        if (!c.active) go->SetActive(false);
    });
    eng::LogCapture quiet;
    // The script finds its target by object name when the time comes. 0.2 s of running leaves room
    // for the click at 0.05 s to be handled.
    input_->script().Click(0.05, "PlayButton");
    engine_->RunFor(0.2);
    EXPECT_EQ(clicks, c.expectedClicks);
}

// Values after the name follow ClickCase's field order: interactable, active, enabled,
// coveredByOverlay, overlayPassesClicks, expectedClicks. A field inserted in the middle of the
// struct would shift each row. The last argument turns the row's name into the test's name, which
// gtest wants unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptedClicks,
    ::testing::Values(ClickCase{"live"},
                      ClickCase{"notInteractable", false, true, true, false, false, 0},
                      ClickCase{"inactive", true, false, true, false, false, 0},
                      ClickCase{"componentDisabled", true, true, false, false, false, 0},
                      ClickCase{"underOverlay", true, true, true, true, false, 0},
                      ClickCase{"underClickThroughOverlay", true, true, true, true, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Presentation, ClickCountsOnlyWhenReleasedOverThePressedButton) {
    int a = 0, b = 0;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "Menu");
        auto* left = MakeWidget(w, "A", canvas, {-300, 0}, {100, 100});
        left->AddComponent<eng::Image>();
        left->AddComponent<eng::Button>()->onClick.AddListener([&] { ++a; });
        auto* right = MakeWidget(w, "B", canvas, {300, 0}, {100, 100});
        right->AddComponent<eng::Image>();
        right->AddComponent<eng::Button>()->onClick.AddListener([&] { ++b; });
    });
    // Screen 1280x720 = canvas units: A is centred at (340, 360), B at (940, 360).
    input_->QueuePointer(eng::InputSystem::kPointerDown, {340, 360});
    // Press on A and release on B arrive in one frame, and neither may count: the release must
    // find the button that took the press.
    input_->QueuePointer(eng::InputSystem::kPointerUp, {940, 360});
    Frame();
    EXPECT_EQ(a + b, 0) << "dragged off: no click";
    // B covers x 890..990 and y 310..410, so the pointer moves 10 units each way between press and
    // release yet stays on B, which still counts as a click.
    input_->QueuePointer(eng::InputSystem::kPointerDown, {945, 365});
    input_->QueuePointer(eng::InputSystem::kPointerUp, {935, 355});
    Frame();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
}

TEST_F(Presentation, ScriptedClickOnUnknownObjectWarns) {
    Build([&](eng::World& w) { MakeCanvas(w, "Menu"); });
    eng::LogCapture log;
    // Time 0 is due in the very first frame, so one Frame() is enough to get the warning, which
    // must name the missing object.
    input_->script().Click(0, "Nope");
    Frame();
    EXPECT_TRUE(log.Contains("Nope"));
}

// --- virtual buttons ---

struct Phase {
    const char* event;  // "down", "up", "tap" (down and up in one frame) or "" (nothing)
    // What GetButtonDown, GetButton and GetButtonUp must return after the phase's frame.
    bool down, held, up;
};

TEST_F(Presentation, VirtualButtonPressedHeldReleasedSequence) {
    Build([](eng::World&) {});
    // Only changes make edges: a second "down" while held gives no new press, and an "up" while
    // already released gives no release. A "tap" shows both edges in its frame although the button
    // is not held when the frame is over.
    const Phase phases[] = {
        {"", false, false, false},    {"down", true, true, false}, {"", false, true, false},
        {"down", false, true, false}, {"up", false, false, true},  {"", false, false, false},
        {"up", false, false, false},  {"tap", true, false, true},  {"", false, false, false},
    };
    int frame = 0;
    for (const Phase& p : phases) {
        std::string e = p.event;
        // Two separate ifs, not an else, so that "tap" sets the button and then clears it before
        // the frame runs.
        if (e == "down" || e == "tap") input_->SetVirtualButton("NOS", true);
        if (e == "up" || e == "tap") input_->SetVirtualButton("NOS", false);
        Frame();
        EXPECT_EQ(input_->GetButtonDown("NOS"), p.down) << "frame " << frame;
        EXPECT_EQ(input_->GetButton("NOS"), p.held) << "frame " << frame;
        EXPECT_EQ(input_->GetButtonUp("NOS"), p.up) << "frame " << frame;
        EXPECT_FALSE(input_->GetButton("LEFT")) << "buttons are separate";
        ++frame;
    }
}

TEST_F(Presentation, OnScreenButtonHoldsVirtualButtonWhileFingerIsDown) {
    GameObject* pad = nullptr;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "Controls");
        pad = MakeWidget(w, "RightPad", canvas, {500, -250}, {160, 160});
        pad->AddComponent<eng::Image>();
        pad->AddComponent<eng::VirtualButton>()->buttonName = "RIGHT";
    });
    // The pad's centre in screen units: 640 + 500 = 1140 across and 360 - 250 = 110 up.
    eng::Vector2 at{1140, 110};
    // Id 101 stands for a finger, kept apart from the pointer used when no id is given.
    input_->QueuePointer(eng::InputSystem::kPointerDown, at, 101);
    Frame();
    EXPECT_TRUE(input_->GetButtonDown("RIGHT"));
    Frame();
    EXPECT_TRUE(input_->GetButton("RIGHT"));
    EXPECT_FALSE(input_->GetButtonDown("RIGHT"));
    // The panel hides under the finger: the button must not stay held.
    pad->SetActive(false);
    // No pointer-up was queued, so the release seen here comes from the hiding alone.
    Frame();
    EXPECT_FALSE(input_->GetButton("RIGHT"));
    EXPECT_TRUE(input_->GetButtonUp("RIGHT"));
}

TEST_F(Presentation, ScriptedVirtualButtonTimesFollowRealTime) {
    Build([](eng::World&) {});
    input_->script().PressButton(0.1, "LEFT");
    input_->script().ReleaseButton(0.3, "LEFT");
    engine_->clock().SetTimeScale(0);  // script times are real time, not game time
    // -1 stays if the edge is never seen, which fails the checks below.
    int downFrame = -1, upFrame = -1;
    for (int f = 1; f <= 30; ++f) {
        Frame();
        if (input_->GetButtonDown("LEFT")) downFrame = f;
        if (input_->GetButtonUp("LEFT")) upFrame = f;
    }
    // Frames last 1/60 s here: 6/60 = 0.1 s for the press and 18/60 = 0.3 s for the release. The
    // 30 frames cover 0.5 s, enough for both.
    EXPECT_EQ(downFrame, 6);  // first frame ending at or after 0.1 s
    EXPECT_EQ(upFrame, 18);
}

// --- keys and named inputs ---

struct NamedCase {
    const char* button;
    // Chooses which of the two fields below is used; the other is left at its zero value.
    bool isKey;
    KeyCode key;
    eng::PadButton pad;
};

class NamedInputs : public Presentation, public ::testing::WithParamInterface<NamedCase> {};

TEST_P(NamedInputs, FollowTheirKeysAndPadButtons) {
    const NamedCase& c = GetParam();
    Build([](eng::World&) {});
    // Sends the same press or release through the keyboard or the pad, so one test body serves
    // both kinds of row.
    auto press = [&](bool down) {
        if (c.isKey)
            input_->QueueKey(c.key, down);
        else
            input_->QueuePad(c.pad, down);
    };
    press(true);
    Frame();
    EXPECT_TRUE(input_->GetButtonDown(c.button));
    EXPECT_TRUE(input_->GetButton(c.button));
    // The named input not under test, to show that a key bound to one does not set off the other
    // as well.
    std::string other = std::string(c.button) == "Submit" ? "Cancel" : "Submit";
    EXPECT_FALSE(input_->GetButton(other));
    Frame();
    EXPECT_FALSE(input_->GetButtonDown(c.button));
    EXPECT_TRUE(input_->GetButton(c.button));
    press(false);
    Frame();
    EXPECT_TRUE(input_->GetButtonUp(c.button));
    EXPECT_FALSE(input_->GetButton(c.button));
}

INSTANTIATE_TEST_SUITE_P(Table, NamedInputs,
                         ::testing::Values(NamedCase{"Submit", true, KeyCode::Return, {}},
                                           NamedCase{"Submit", true, KeyCode::Space, {}},
                                           NamedCase{"Submit", false, {}, eng::PadButton::A},
                                           NamedCase{"Cancel", true, KeyCode::Escape, {}},
                                           NamedCase{"Cancel", false, {}, eng::PadButton::B}),
                         [](const auto& info) {
                             // The button name alone would repeat, since Submit has three rows, so
                             // the key's name or the pad button's number is added to keep test
                             // names unique.
                             const NamedCase& c = info.param;
                             return std::string(c.button) + "_" +
                                    (c.isKey ? std::string(eng::KeyCodeName(c.key))
                                             : "Pad" + std::to_string(static_cast<int>(c.pad)));
                         });

// Both edges must survive a press shorter than a frame, or quick taps would be lost; the key
// itself reads as not held. One frame later the edges are gone.
TEST_F(Presentation, KeyPressedAndReleasedInOneFrameIsSeenDownAndUp) {
    Build([](eng::World&) {});
    input_->QueueKey(KeyCode::N, true);
    input_->QueueKey(KeyCode::N, false);
    Frame();
    EXPECT_TRUE(input_->GetKeyDown(KeyCode::N));
    EXPECT_TRUE(input_->GetKeyUp(KeyCode::N));
    EXPECT_FALSE(input_->GetKey(KeyCode::N));
    Frame();
    EXPECT_FALSE(input_->GetKeyDown(KeyCode::N));
    EXPECT_FALSE(input_->GetKeyUp(KeyCode::N));
}

TEST_F(Presentation, LosingFocusReleasesWhatIsHeld) {
    Build([](eng::World&) {});
    input_->QueueKey(KeyCode::UpArrow, true);
    input_->QueuePad(eng::PadButton::A, true);
    Frame();
    // Stops the test if the key was never down, since the release checks below would then mean
    // nothing.
    ASSERT_TRUE(input_->GetKey(KeyCode::UpArrow));
    // One call lets go of keys and pad buttons alike. Pad A is checked through "Submit", which it
    // drives, and the axis must fall back to 0.
    input_->QueueReleaseAll();
    Frame();
    EXPECT_TRUE(input_->GetKeyUp(KeyCode::UpArrow));
    EXPECT_FALSE(input_->GetKey(KeyCode::UpArrow));
    EXPECT_FALSE(input_->GetButton("Submit"));
    EXPECT_EQ(input_->GetAxis("Vertical"), 0.0f);
}

TEST_F(Presentation, AnyPressStartsAndTheShorthandsReadTheRunningEngine) {
    Build([](eng::World&) {});
    Frame();
    EXPECT_FALSE(eng::Input::anyKeyDown());
    // With no id given, the pointer acts as mouse button 0, which is why button 1 stays up below.
    input_->QueuePointer(eng::InputSystem::kPointerDown, {10, 10});
    Frame();
    EXPECT_TRUE(eng::Input::anyKeyDown()) << "a tap counts, as on a phone";
    EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
    EXPECT_FALSE(eng::Input::GetMouseButtonDown(1));
    // Holding is not a new press: the button still reads as held, but anyKeyDown is true only in
    // the frame of the press.
    Frame();
    EXPECT_TRUE(eng::Input::GetMouseButton(0));
    EXPECT_FALSE(eng::Input::anyKeyDown());
    input_->QueuePad(eng::PadButton::Start, true);
    Frame();
    EXPECT_TRUE(eng::Input::anyKeyDown());
}

TEST_F(Presentation, EscapeIsTheBackKey) {
    Build([](eng::World&) {});
    input_->QueueKey(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(engine_->IsBackKeyHeld());
    input_->QueueKey(KeyCode::Escape, false);
    Frame();
    EXPECT_FALSE(engine_->IsBackKeyHeld());
}

TEST_F(Presentation, SubmitClicksTheSelectionAndArrowsMoveIt) {
    int play = 0, quit = 0;
    GameObject *playGo = nullptr, *quitGo = nullptr;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "Menu");
        playGo = MakeWidget(w, "Play", canvas, {0, 100}, {200, 60});
        playGo->AddComponent<eng::Image>();
        playGo->AddComponent<eng::Button>()->onClick.AddListener([&] { ++play; });
        quitGo = MakeWidget(w, "Quit", canvas, {0, -100}, {200, 60});
        quitGo->AddComponent<eng::Image>();
        quitGo->AddComponent<eng::Button>()->onClick.AddListener([&] { ++quit; });
    });
    input_->QueueKey(KeyCode::Return, true);
    Frame();
    EXPECT_EQ(play + quit, 0) << "nothing selected: Submit reaches no button";
    input_->ui().SetSelectedGameObject(playGo);
    // Return is still held from the first part, so it has to go up before it can make a new press.
    input_->QueueKey(KeyCode::Return, false);
    input_->QueueKey(KeyCode::DownArrow, true);
    // Queued after the arrow, so the selection has already moved from Play down to Quit when
    // Submit fires; Quit gets the click and Play none.
    input_->QueueKey(KeyCode::Return, true);
    Frame();
    EXPECT_EQ(input_->ui().selected(), quitGo);
    EXPECT_EQ(quit, 1);
    EXPECT_EQ(play, 0);
}

TEST(ScriptParsing, ReportsTheBadLine) {
    struct Case {
        const char* text;
        // Only a part of the message is given; the test looks for it anywhere in the error text.
        const char* error;  // "" when it parses
    };
    // Comments and blank lines are accepted, and object names may contain spaces. A time must be a
    // number that is finite, not negative and not too large, so "nan", "-1" and "1e300" are all
    // refused.
    const Case cases[] = {
        {"1 key down Space\n2 key up Space\n", ""},
        {"# comment only\n\n0.5 click Play Button   \n", ""},
        {"1 button tap NOS", ""},
        {"1 pad tap A", ""},
        {"x key down Space", "line 1: bad time"},
        {"1 key down Space\n2 key down Spaceship", "line 2: unknown key"},
        {"1 key hold Space", "line 1: unknown action"},
        {"1 jump", "line 1: expected"},
        {"1 click", "line 1: click needs an object name"},
        {"-1 key down A", "line 1: bad time"},
        {"nan key down A", "line 1: bad time"},
        {"1e300 key down A", "line 1: bad time"},
    };
    for (const Case& c : cases) {
        // A new script for each case, so the emptiness check below sees this text alone. It
        // matters for the "Spaceship" case, whose first line is valid and must still be dropped.
        eng::ScriptedInput s;
        std::string error;
        bool ok = s.Parse(c.text, &error);
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.text;
        if (!ok) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            EXPECT_TRUE(s.empty()) << "a bad script adds nothing";
        }
    }
    eng::ScriptedInput s;
    // The lines are out of time order on purpose, and a tap becomes two events, a press at 0.2 s
    // and a release 0.1 s later. The error pointer may be null.
    ASSERT_TRUE(s.Parse("0.5 click Play Button\n0.2 key tap Return", nullptr));
    auto due = s.TakeDue(eng::SecondsToTicks(0.25));
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].kind, eng::ScriptedEvent::Kind::KeyDown);
    EXPECT_EQ(s.pending(), 2u) << "the tap's release at 0.3 s and the click are still due";
    // Events come out by time, not by line: the release at 0.3 s, then the click at 0.5 s, which
    // is due at exactly the time asked for.
    due = s.TakeDue(eng::SecondsToTicks(0.5));
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].kind, eng::ScriptedEvent::Kind::KeyUp);
    EXPECT_EQ(due[1].name, "Play Button");
}

// --- toggles and sliders ---

TEST_F(Presentation, ToggleGroupKeepsOneOnAndRunsChangeActions) {
    std::vector<eng::Toggle*> t;
    std::vector<std::string> log;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "Settings");
        auto* group = canvas->AddComponent<eng::ToggleGroup>();
        const char* names[] = {"low", "medium", "high"};
        for (int i = 0; i < 3; ++i) {
            auto* go = MakeWidget(w, names[i], canvas, {-200.0f + 200 * i, 0}, {100, 50});
            go->AddComponent<eng::Image>();
            auto* tog = go->AddComponent<eng::Toggle>();
            // Set directly before any listener is added, so the starting state leaves nothing in
            // the log.
            tog->isOn = i == 0;
            tog->SetGroup(group);
            // The listener runs after the loop is over, so it keeps its own copy of the name; the
            // log is held by reference and outlives the clicks.
            std::string n = names[i];
            tog->onValueChanged.AddListener(
                [&log, n](bool on) { log.push_back(n + (on ? "+" : "-")); });
            t.push_back(tog);
        }
    });
    input_->script().Click(0, "high");
    Frame();
    // The toggle that goes off reports before the one that goes on.
    EXPECT_EQ(log, (std::vector<std::string>{"low-", "high+"}));
    EXPECT_FALSE(t[0]->isOn);
    EXPECT_TRUE(t[2]->isOn);
    log.clear();
    input_->script().Click(0, "high");
    Frame();
    EXPECT_TRUE(t[2]->isOn) << "a group without switch-off keeps its one toggle on";
    EXPECT_TRUE(log.empty());
    // A change made from code switches the others off too, and its listeners run inside the call,
    // with no Frame() needed.
    t[1]->SetIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"high-", "medium+"}));
}

TEST_F(Presentation, SliderFollowsThePointerAndClamps) {
    eng::Slider* slider = nullptr;
    std::vector<float> values;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "Settings");
        auto* go = MakeWidget(w, "Volume", canvas, {0, 0}, {400, 40});
        go->AddComponent<eng::Image>();
        slider = go->AddComponent<eng::Slider>();
        slider->value = 1;
        slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    });
    // The slider spans x 440..840 on a 1280x720 screen.
    input_->QueuePointer(eng::InputSystem::kPointerDown, {540, 360});
    // Far outside the slider, yet the press that began on it keeps it following. The position
    // clamps to the right end, value 1.
    input_->QueuePointer(eng::InputSystem::kPointerMove, {2000, 360});
    input_->QueuePointer(eng::InputSystem::kPointerUp, {2000, 360});
    Frame();
    // One value for the press and one for the move; the release at the same place changes nothing
    // and reports nothing.
    ASSERT_EQ(values.size(), 2u);
    // (540 - 440) / 400 = 0.25.
    EXPECT_NEAR(values[0], 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(values[1], 1.0f);
    slider->interactable = false;
    // The left end would give 0, so a slider that wrongly moved would show up as a third value.
    input_->QueuePointer(eng::InputSystem::kPointerDown, {440, 360});
    input_->QueuePointer(eng::InputSystem::kPointerUp, {440, 360});
    Frame();
    EXPECT_EQ(values.size(), 2u) << "a slider that is not interactable does not move";
    // NaN fails every ordered comparison, so it needs handling of its own beside the range limits;
    // the listener must not hear of it either.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->value, 1.0f) << "not a number leaves the value as it was";
    EXPECT_EQ(values.size(), 2u);
}

}  // namespace
