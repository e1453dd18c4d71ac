/*
 * Feeds hand-built SDL events to the engine and checks what the game sees. A table checks the key
 * mapping by itself; the longer test sends keyboard, mouse, touch and controller events through
 * one eng::SdlInputBridge into input_. Handling an event is only half the path: Frame() has to run
 * before the key, button and axis getters, or a widget's click action, show the result.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/sdl_input.h"
#include "engine/ui/button.h"
#include "presentation_fixture.h"

namespace {

using namespace presentation;
using eng::KeyCode;

// The event is zeroed first, so fields not set here read as 0 rather than as stack garbage.
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SdlKeys, MapToTheGamesKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    // Two SDL keys may share one key code, as both Enter keys do, and a key the game has no code
    // for gives None.
    const Case cases[] = {{SDLK_a, KeyCode::A},           {SDLK_z, KeyCode::Z},
                          {SDLK_0, KeyCode::Alpha0},      {SDLK_9, KeyCode::Alpha9},
                          {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return},
                          {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_SPACE, KeyCode::Space},   {SDLK_LEFT, KeyCode::LeftArrow},
                          {SDLK_F12, KeyCode::F12},       {SDLK_PRINTSCREEN, KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(eng::KeyFromSdl(c.sym), c.key) << c.sym;
}

TEST_F(Presentation, WindowEventsReachInputAndWidgets) {
    int clicks = 0;
    Build([&](eng::World& w) {
        auto* canvas = MakeCanvas(w, "Menu");
        // Canvas y runs up from the centre, so the button's middle is 360 - 300 = 60 px below the
        // top edge.
        auto* b = MakeWidget(w, "Play", canvas, {0, 300}, {200, 80});  // near the top
        b->AddComponent<eng::Image>();
        b->AddComponent<eng::Button>()->onClick.AddListener([&] { ++clicks; });
    });
    eng::SdlInputBridge bridge;
    // The window size turns a touch's 0-1 position into pixels: 60/720 of the height 720 is y 60.
    auto feed = [&](const SDL_Event& e) { return bridge.Handle(e, *input_, 1280, 720); };

    EXPECT_TRUE(feed(Key(SDL_KEYDOWN, SDLK_SPACE)));
    EXPECT_TRUE(feed(Key(SDL_KEYDOWN, SDLK_SPACE, true)));  // auto-repeat: not a new press
    Frame();
    EXPECT_TRUE(input_->GetKeyDown(KeyCode::Space));
    feed(Key(SDL_KEYUP, SDLK_SPACE));
    Frame();
    EXPECT_TRUE(input_->GetKeyUp(KeyCode::Space));

    // The window's y runs down: a click 60 px below the top edge hits the button up there.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 640;
    down.button.y = 60;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    feed(down);
    feed(up);
    Frame();
    EXPECT_EQ(clicks, 1);

    // A touch is the same press through its own pointer; the mouse copy SDL makes is skipped.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 60.0f / 720.0f;
    SDL_Event lift = finger;
    lift.type = SDL_FINGERUP;
    SDL_Event mouseCopy = down;
    mouseCopy.button.which = SDL_TOUCH_MOUSEID;
    feed(finger);
    feed(mouseCopy);
    feed(lift);
    Frame();
    EXPECT_EQ(clicks, 2);

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    feed(pad);
    Frame();
    EXPECT_TRUE(input_->GetButtonDown("Cancel"));

    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick y is negative when pushed forward, so the sign flips on the way to "Vertical":
    // -32767 reads as +1.
    stick.caxis.value = -32767;  // pushed forward
    feed(stick);
    Frame();
    EXPECT_FLOAT_EQ(input_->GetAxis("Vertical"), 1.0f);
    stick.caxis.value = 3000;  // inside the dead zone
    feed(stick);
    Frame();
    EXPECT_FLOAT_EQ(input_->GetAxis("Vertical"), 0.0f);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // False leaves the event to the caller.
    EXPECT_FALSE(feed(quit)) << "not input";
}

}  // namespace
