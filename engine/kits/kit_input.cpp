/*
 * Turns keyboard, game controller and on-screen buttons into the inputs of four kits, one
 * component for each. Every Update finds its target, merges the devices into one set of values and
 * hands them over; with no target or no input system it returns early and sends nothing that
 * frame. The motorbike, hero and drone readers fall back to what a camera follows, while the
 * vehicle reader needs its own reference. Held controls are sent as values each frame, whereas
 * jump, fly and the engine switch act only on the frame of the press.
 */
#include "engine/kits/kit_input.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/kits/bike_camera.h"
#include "engine/kits/drone_camera.h"
#include "engine/kits/drone_controller.h"
#include "engine/kits/hero_camera.h"
#include "engine/kits/hero_controller.h"
#include "engine/kits/motorbike.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/kits/virtual_stick.h"

namespace eng {

namespace {
using K = KeyCode;
using P = PadButton;
// Opposite keys cancel to 0, and two keys on the same side still count as 1. A caller with a
// single key per side passes it twice.
float Axis(const InputSystem& in, K neg1, K neg2, K pos1, K pos2) {
    float v = 0;
    if (in.GetKey(neg1) || in.GetKey(neg2)) v -= 1;
    if (in.GetKey(pos1) || in.GetKey(pos2)) v += 1;
    return v;
}
}  // namespace

void VehicleInput::Update() {
    VehicleController* v = vehicle.get();
    auto* in = engine().GetSystem<InputSystem>();
    if (!v || !in) return;
    float vertical = in->GetAxis("Vertical");
    // One signed axis is split in two: -0.4 gives throttle 0 and brake 0.4. The buttons below then
    // override either side with a full 1.
    float throttle = std::max(vertical, 0.0f), brake = std::max(-vertical, 0.0f);
    float steer = in->GetAxis("Horizontal");
    if (in->GetButton("Throttle") || in->GetPadButton(P::A)) throttle = 1;
    if (in->GetButton("Brake") || in->GetPadButton(P::B)) brake = 1;
    if (in->GetButton("SteerLeft")) steer -= 1;
    if (in->GetButton("SteerRight")) steer += 1;
    float handbrake =
        in->GetButton("Handbrake") || in->GetKey(K::Space) || in->GetPadButton(P::X) ? 1.0f : 0.0f;
    // Stick and buttons add up, so a full stick with SteerRight gives 2, which the clamp brings
    // back to 1.
    v->SetPlayerInputs(throttle, brake, std::clamp(steer, -1.0f, 1.0f), handbrake);
}

// With no vehicle of their own, the controls drive what the kit's camera follows (the modes
// point the camera at the vehicle the player takes over).
namespace {
// Asks each camera in turn and returns the first kit that `get` finds, or null when no camera
// leads to one. Kit and Cam are named by the caller; Get is deduced from the lambda.
template <class Kit, class Cam, class Get>
Kit* Followed(World& w, Get get) {
    for (Cam* c : w.FindObjectsOfType<Cam>())
        if (Kit* k = get(*c)) return k;
    return nullptr;
}
}  // namespace

// The camera's bike is held only in the local pointer and never stored in `bike`, so it is looked
// up again each frame and changes as soon as the camera's target does.
void MotorbikeInput::Update() {
    Motorbike* b = bike.get();
    if (!b)
        b = Followed<Motorbike, BikeCamera>(world(), [](BikeCamera& c) {
            return c.target ? c.target->GetComponent<Motorbike>() : nullptr;
        });
    auto* in = engine().GetSystem<InputSystem>();
    if (!b || !in) return;
    float vertical = in->GetAxis("Vertical");
    float throttle = std::max(vertical, 0.0f), brake = std::max(-vertical, 0.0f);
    float steer = in->GetAxis("Horizontal");
    // Pitch comes from the buttons alone: +1 asks for a wheelie, -1 for a stoppie, and both
    // together cancel.
    float pitch = 0;
    if (in->GetButton("BikeThrottle") || in->GetPadButton(P::A)) throttle = 1;
    if (in->GetButton("BikeBrake") || in->GetPadButton(P::B)) brake = 1;
    if (in->GetButton("BikeLeft")) steer -= 1;
    if (in->GetButton("BikeRight")) steer += 1;
    if (in->GetButton("BikeWheelie") || in->GetKey(K::LeftShift) ||
        in->GetPadButton(P::RightShoulder))
        pitch += 1;
    if (in->GetButton("BikeStoppie") || in->GetKey(K::LeftControl) ||
        in->GetPadButton(P::LeftShoulder))
        pitch -= 1;
    b->SetPlayerInputs(throttle, brake, std::clamp(steer, -1.0f, 1.0f),
                       std::clamp(pitch, -1.0f, 1.0f));
}

void HeroInput::Update() {
    HeroController* h = hero.get();
    if (!h)
        h = Followed<HeroController, HeroCamera>(world(), [](HeroCamera& c) {
            return c.target ? c.target->GetComponent<HeroController>() : nullptr;
        });
    auto* in = engine().GetSystem<InputSystem>();
    if (!h || !in) return;
    Vector2 move{in->GetAxis("Horizontal"), in->GetAxis("Vertical")};
    Vector2 stick = VirtualStick::Read("HeroStick");
    // The sum may be longer than 1, as when the keys and the on-screen stick both push ahead;
    // SetMove scales it back.
    move = move + stick;
    bool run = in->GetKey(K::LeftShift) || in->GetPadButton(P::X) || in->GetButton("HeroRun");
    h->SetMove(move, run);
    // Space and pad A serve two purposes: held, they are the climb value used in flight, and on
    // the press they also queue a jump, which counts only on the ground.
    bool up = in->GetKey(K::Space) || in->GetPadButton(P::A) || in->GetButton("HeroJump");
    bool down = in->GetKey(K::C) || in->GetPadButton(P::B) || in->GetButton("HeroDown");
    h->SetVertical((up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f));
    if (in->GetKeyDown(K::Space) || in->GetPadButtonDown(P::A) || in->GetButtonDown("HeroJump"))
        h->Jump();
    if (in->GetKeyDown(K::F) || in->GetPadButtonDown(P::Y) || in->GetButtonDown("HeroFly"))
        h->ToggleFly();
    // The camera orbits on J/L, the shoulders or the on-screen arrows; moves follow its yaw.
    HeroCamera* cam = nullptr;
    // Only a camera that targets this very hero is turned; if several do, the last one found is
    // used.
    for (HeroCamera* c : world().FindObjectsOfType<HeroCamera>())
        if (c->target.get() == &h->gameObject()) cam = c;
    if (cam) {
        float turn = Axis(*in, K::J, K::J, K::L, K::L);
        if (in->GetPadButton(P::LeftShoulder) || in->GetButton("HeroCamLeft")) turn -= 1;
        if (in->GetPadButton(P::RightShoulder) || in->GetButton("HeroCamRight")) turn += 1;
        // Unscaled time keeps the orbit rate the same when game time is slowed or paused.
        cam->Orbit(turn * 120 * engine().clock().unscaledDeltaTime(), 0);
        // Without a matching camera the hero keeps its last viewYaw. SetMove stored the move
        // unrotated, so this frame's turn still applies to it at the next physics step.
        h->viewYaw = cam->yaw;
    }
}

void DroneInput::Update() {
    DroneController* d = drone.get();
    if (!d)
        d = Followed<DroneController, DroneCamera>(
            world(), [](DroneCamera& c) { return c.controlledDrone.get(); });
    auto* in = engine().GetSystem<InputSystem>();
    if (!d || !in) return;
    // Sources for one axis are summed and not limited here, so W held with "DroneFwd" gives
    // forward 2.
    DroneInputs x;
    x.forward = Axis(*in, K::S, K::S, K::W, K::W);
    x.side = Axis(*in, K::A, K::A, K::D, K::D);
    x.yaw = Axis(*in, K::Q, K::Q, K::E, K::E);
    x.vertical = Axis(*in, K::C, K::C, K::Space, K::Space);
    x.pitch = Axis(*in, K::UpArrow, K::UpArrow, K::DownArrow, K::DownArrow);
    x.roll = Axis(*in, K::LeftArrow, K::LeftArrow, K::RightArrow, K::RightArrow);
    if (in->GetButton("DroneFwd")) x.forward += 1;
    if (in->GetButton("DroneBack")) x.forward -= 1;
    if (in->GetButton("DroneLeft")) x.side -= 1;
    if (in->GetButton("DroneRight")) x.side += 1;
    if (in->GetButton("DroneYawL") || in->GetPadButton(P::LeftShoulder)) x.yaw -= 1;
    if (in->GetButton("DroneYawR") || in->GetPadButton(P::RightShoulder)) x.yaw += 1;
    if (in->GetButton("DroneUp") || in->GetPadButton(P::A)) x.vertical += 1;
    if (in->GetButton("DroneDown") || in->GetPadButton(P::B)) x.vertical -= 1;
    // The stick: ahead/back and sideways for the helicopter, pitch and roll for the aeroplane.
    float sx = in->GetAxis("Horizontal"), sy = in->GetAxis("Vertical");
    // For the helicopter the Up arrow makes pitch -1, which adds 1 to forward. For the aeroplane
    // the exchange runs the other way: W makes forward 1, which takes 1 off pitch, and A/D feed
    // the roll.
    if (d->model == FlightModel::Helicopter) {
        x.forward += sy - x.pitch;  // the arrows move it too (pitch +1 is Down: back)
        x.side += sx + x.roll;
    } else {
        x.pitch -= sy + x.forward;  // stick or W ahead: nose down
        x.roll += sx + x.side;
    }
    d->SetInputs(x);
    if (in->GetPadButtonDown(P::Start) || in->GetButtonDown("DroneEngine") || in->GetKeyDown(K::G))
        d->ToggleEngine();
}

}  // namespace eng
