#pragma once
// Figures of rigid limbs: a hero or a rider as a hierarchy of bones, one box or ball mesh per
// limb, no skinning. A figure stands with its feet on its root object's origin, facing +Z.
// Build one from a description and place it like any object:
//
//   eng::FigureDesc desc = eng::HeroLook(2);   // one of the six heroes, or fill your own
//   desc.ragdoll = true;                       // limb bodies and joints, off until switched on
//   eng::Figure* hero = eng::MakeFigure(world, desc, &parent->transform());
//   hero->animation()->CrossFade("walk", 0.2f);
//
// The animation player on the root plays the clips AddFigureClips adds ("idle", "walk", "run",
// "jump", "fly", "hover", "ride", and the standing heroes' idles "idle1".."idle4", entered by
// the triggers "1".."4"); a FigureIK on the root pins hands and feet after the animation;
// a Ragdoll on the root switches the limb bodies on and off.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace eng {

class AnimationPlayer;
class GameObject;
class Transform;
class World;

enum class FigureBuild { Slim, Regular, Heavy };

// The limbs, parents before children. The hands and feet are ends of the forearms and shins.
enum class Bone {
    Hips,
    Chest,
    Head,
    UpperArmL,
    LowerArmL,
    UpperArmR,
    LowerArmR,
    UpperLegL,
    LowerLegL,
    UpperLegR,
    LowerLegR,
    HandL,
    HandR,
    FootL,
    FootR,
    Count
};
constexpr int kLimbCount = 11;  // Hips .. LowerLegR: the limbs with a body in a ragdoll

struct FigureDesc {
    std::string name = "Figure";
    float height = 1.8f;  // metres, feet to the top of the head
    FigureBuild build = FigureBuild::Regular;
    float mass = 75;  // kg, shared over the limbs' bodies
    Color skin = Color::FromBytes(224, 180, 140);
    Color suit = Color::FromBytes(40, 80, 200);     // torso and legs
    Color trim = Color::FromBytes(220, 40, 40);     // gloves, boots, belt
    Color emblem = Color::FromBytes(255, 214, 64);  // the chest badge
    bool cape = false;
    Color capeColor = Color::FromBytes(200, 30, 30);
    bool helmet = false;  // a full helmet with a visor (riders) instead of a bare head
    Color helmetColor = Color::FromBytes(30, 30, 36);
    bool mask = false;    // an eye mask in the trim colour
    bool ragdoll = true;  // one body, collider and joint per limb (kinematic until switched on)
    int layer = 0;        // of every limb object
};

// Six heroes a player tells apart by colour, cape, helmet and build (index wraps round).
FigureDesc HeroLook(int index);
constexpr int kHeroLookCount = 6;
// A motorbike rider: leathers and a helmet.
FigureDesc RiderLook(int index = 0);

class Figure : public Component {
public:
    Transform* bone(Bone b) const;
    // The path of a bone below the root ("Hips/Chest/UpperArm.L"), as animation tracks take it.
    static std::string_view BonePath(Bone b);
    static std::string_view BoneName(Bone b);
    AnimationPlayer* animation() const;
    const FigureDesc& desc() const { return desc_; }
    // Metres from a limb's joint to the joint of its child (its length), at the figure's scale.
    float limbLength(Bone b) const;
    // The local positions of the bones as built (what every clip keeps them at).
    Vector3 bindPosition(Bone b) const { return bind_[static_cast<size_t>(b)]; }

private:
    friend Figure* MakeFigure(World&, const FigureDesc&, Transform*);
    std::array<Ref<GameObject>, static_cast<size_t>(Bone::Count)> bones_;
    std::array<Vector3, static_cast<size_t>(Bone::Count)> bind_;
    std::array<float, static_cast<size_t>(Bone::Count)> length_{};
    FigureDesc desc_;
};

// Builds the figure (with its AnimationPlayer, clips, FigureIK and, when asked, Ragdoll) under
// `parent`, at the parent's origin.
Figure* MakeFigure(World& world, const FigureDesc& desc, Transform* parent = nullptr);

// The clips every figure plays (see the top of this file); added by MakeFigure.
void AddFigureClips(AnimationPlayer& player, const Figure& figure);

}  // namespace eng
