#pragma once
// The on-screen controls of the driving kits, laid out on the 1280x720 reference canvas for
// thumbs in landscape: each is a panel (stretched over `canvas`) that the modes show and hide
// as their controller objects, with hold-buttons that drive the kits' virtual buttons (see
// engine/kits/kit_input.h for the names) and, for the hero, a stick area.

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace kits {

eng::GameObject* MakeBikeControls(eng::World& w, eng::GameObject* canvas);
eng::GameObject* MakeHeroControls(eng::World& w, eng::GameObject* canvas);
// Helicopter and aeroplane; "ENGINE" toggles the engine switch.
eng::GameObject* MakeDroneControls(eng::World& w, eng::GameObject* canvas);
// The car kit's own buttons (GAS, BRK, < and >, HB), for cars and boats outside stunt levels.
eng::GameObject* MakeCarControls(eng::World& w, eng::GameObject* canvas);

}  // namespace kits
