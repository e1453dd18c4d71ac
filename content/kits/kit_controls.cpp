/*
 * Builds one panel of touch controls per kind of vehicle or figure and returns it, so the caller
 * can show or hide the whole set through a single object. The buttons go through Hold, which ties
 * each one to a virtual button of the same name; the hero panel adds a stick. The panels hold no
 * game logic: the names are the only link to the code that reads the input.
 */
#include "content/kits/kit_controls.h"

#include <string>

#include "content/ui/menu_widgets.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/virtual_button.h"
#include "engine/kits/virtual_stick.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace kits {

namespace {
namespace pal = menu_ui::palette;
using eng::GameObject;
using eng::Vector2;

// The name serves both as the object's name and as the virtual button's, so renaming a button here
// also changes the input it drives. The caption is only what the player sees.
GameObject* Hold(eng::World& w, GameObject* parent, const std::string& name, Vector2 pos,
                 Vector2 size, const std::string& caption, eng::Color color) {
    auto* b = menu_ui::MakeButton(w, name, parent, pos, size, caption, color, {}, 26);
    b->gameObject().AddComponent<eng::VirtualButton>()->buttonName = name;
    return &b->gameObject();
}
}  // namespace

// Steering sits on the left and the pedals on the right. Neighbours are 160 apart and 130 wide,
// which leaves a gap of 30.
GameObject* MakeBikeControls(eng::World& w, GameObject* canvas) {
    auto* p = menu_ui::MakeStretched(w, "Bike_Controller", canvas);
    Hold(w, p, "BikeLeft", {-560, -250}, {130, 130}, "<", pal::kNeutral);
    Hold(w, p, "BikeRight", {-400, -250}, {130, 130}, ">", pal::kNeutral);
    Hold(w, p, "BikeThrottle", {560, -250}, {130, 130}, "GAS", pal::kGo);
    Hold(w, p, "BikeBrake", {400, -250}, {130, 130}, "BRK", pal::kStop);
    Hold(w, p, "BikeWheelie", {560, -100}, {130, 90}, "WHEELIE", pal::kAccent);
    Hold(w, p, "BikeStoppie", {400, -100}, {130, 90}, "STOPPIE", pal::kNeutral);
    return p;
}

GameObject* MakeHeroControls(eng::World& w, GameObject* canvas) {
    auto* p = menu_ui::MakeStretched(w, "SuperHero_Controller", canvas);
    auto* stick = menu_ui::MakePanel(w, "HeroStick", p, {-470, -200}, {260, 260},
                                     eng::Color::FromBytes(255, 255, 255, 60));
    // The stick and its grip share one object, so the whole 260 by 260 panel belongs to the stick.
    stick->gameObject().AddComponent<eng::VirtualStick>()->stickName = "HeroStick";
    stick->gameObject().AddComponent<eng::VirtualStickGrip>();
    // The knob is a child centred on the stick's panel.
    menu_ui::MakePanel(w, "Knob", &stick->gameObject(), {0, 0}, {70, 70},
                       eng::Color::FromBytes(255, 255, 255, 120));
    Hold(w, p, "HeroJump", {560, -250}, {130, 130}, "JUMP", pal::kGo);
    Hold(w, p, "HeroFly", {400, -250}, {130, 130}, "FLY", pal::kAccent);
    Hold(w, p, "HeroRun", {560, -100}, {130, 90}, "RUN", pal::kNeutral);
    Hold(w, p, "HeroDown", {400, -100}, {130, 90}, "DOWN", pal::kNeutral);
    Hold(w, p, "HeroCamLeft", {-140, -300}, {100, 70}, "<<", pal::kNeutral);
    Hold(w, p, "HeroCamRight", {-30, -300}, {100, 70}, ">>", pal::kNeutral);
    return p;
}

// The four movement buttons form a cross around (-480, -220): 60 up and down, 120 to each side.
GameObject* MakeDroneControls(eng::World& w, GameObject* canvas) {
    auto* p = menu_ui::MakeStretched(w, "Drone_Controller", canvas);
    Hold(w, p, "DroneFwd", {-480, -160}, {110, 100}, "^", pal::kNeutral);
    Hold(w, p, "DroneBack", {-480, -280}, {110, 100}, "v", pal::kNeutral);
    Hold(w, p, "DroneLeft", {-600, -220}, {110, 100}, "<", pal::kNeutral);
    Hold(w, p, "DroneRight", {-360, -220}, {110, 100}, ">", pal::kNeutral);
    Hold(w, p, "DroneUp", {560, -160}, {130, 100}, "UP", pal::kGo);
    Hold(w, p, "DroneDown", {560, -280}, {130, 100}, "DOWN", pal::kStop);
    Hold(w, p, "DroneYawL", {400, -280}, {110, 100}, "YAW<", pal::kNeutral);
    Hold(w, p, "DroneYawR", {400, -160}, {110, 100}, "YAW>", pal::kNeutral);
    Hold(w, p, "DroneEngine", {560, -30}, {130, 80}, "ENGINE", pal::kAccent);
    return p;
}

// The handbrake sits above the pedals at x 480, midway between 400 and 560.
GameObject* MakeCarControls(eng::World& w, GameObject* canvas) {
    auto* p = menu_ui::MakeStretched(w, "Car_Controller", canvas);
    Hold(w, p, "SteerLeft", {-560, -250}, {130, 130}, "<", pal::kNeutral);
    Hold(w, p, "SteerRight", {-400, -250}, {130, 130}, ">", pal::kNeutral);
    Hold(w, p, "Throttle", {560, -250}, {130, 130}, "GAS", pal::kGo);
    Hold(w, p, "Brake", {400, -250}, {130, 130}, "BRK", pal::kStop);
    Hold(w, p, "Handbrake", {480, -110}, {130, 90}, "HB", pal::kNeutral);
    return p;
}

}  // namespace kits
