#pragma once
// The driving kits' test ground: a plain with a straight road, a ramp, a slope, a wall, a
// lake (water on layer 4) and a runway, with one kit to play on it, its camera and its
// controls. `skyvaulter --kit-test bike|hero|helicopter|aeroplane|boat` opens it.

#include <optional>
#include <string_view>

#include "engine/core/math.h"

namespace eng {
class Engine;
class GameObject;
class World;
}  // namespace eng

namespace kits {

enum class KitTest { Bike, Hero, Helicopter, Aeroplane, Boat };

std::optional<KitTest> ParseKitTest(std::string_view name);
const char* KitTestName(KitTest kit);

// Where things are on the ground (metres; +Z is along the straight and the runway).
struct KitGround {
    eng::Vector3 roadStart{0, 0, 0};         // the straight runs 500 m along +Z from here
    eng::Vector3 ramp{-30, 0, 60};           // foot of the ramp (4 m high over 16 m, along +Z)
    eng::Vector3 slope{-70, 0, 20};          // foot of the 20-degree slope (along +Z)
    eng::Vector3 wall{30, 0, 80};            // a wall across a side road, to crash into
    eng::Vector3 lakeCentre{200, 0, 150};    // the lake's surface (300 x 300 m)
    eng::Vector3 runwayStart{-200, 0, -50};  // the runway runs 1,200 m along +Z
    eng::Vector3 helipad{-120, 0, 0};
};

// Builds the ground into the world being built.
KitGround BuildKitGround(eng::World& w);

// Adds the test ground with `kit` to the build and opens it.
void StartKitTest(eng::Engine& engine, KitTest kit);

// The scene's player object (the bike, hero, drone or boat), once the scene is loaded.
eng::GameObject* KitTestPlayer(eng::World& w);

}  // namespace kits
