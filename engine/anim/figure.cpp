/*
 * Builds a jointed figure from boxes and spheres, and the clips that move it. MakeFigure creates
 * the bones from a table, hangs the looks on them, adds an AnimationPlayer with the clips from
 * AddFigureClips and, if asked, gives the limbs bodies, colliders and joints. The order matters:
 * the clips read the bind positions stored while the bones are made, and a joint needs the bodies
 * of both its limbs. The bone table is shared by the build, the joints and the clip tracks, which
 * find their bones by path. HeroLook and RiderLook fill in descriptions for MakeFigure.
 */
#include "engine/anim/figure.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <vector>

#include "engine/anim/animation_player.h"
#include "engine/anim/figure_ik.h"
#include "engine/anim/ragdoll.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"

namespace eng {

namespace {

constexpr size_t kBones = static_cast<size_t>(Bone::Count);

// One row of the bone table. Rows are fetched by the bone's number, so they have to stand in enum
// order, and a parent has to come before its children because MakeFigure builds in table order.
// The path must spell the chain of names from the root down, or the clip tracks will not find the
// bone.
struct BoneSpec {
    Bone bone;
    Bone parent;  // Count: the figure's root
    const char* name;
    const char* path;
};

// clang-format off
constexpr BoneSpec kSpecs[kBones] = {
    {Bone::Hips, Bone::Count, "Hips", "Hips"},
    {Bone::Chest, Bone::Hips, "Chest", "Hips/Chest"},
    {Bone::Head, Bone::Chest, "Head", "Hips/Chest/Head"},
    {Bone::UpperArmL, Bone::Chest, "UpperArm.L", "Hips/Chest/UpperArm.L"},
    {Bone::LowerArmL, Bone::UpperArmL, "LowerArm.L", "Hips/Chest/UpperArm.L/LowerArm.L"},
    {Bone::UpperArmR, Bone::Chest, "UpperArm.R", "Hips/Chest/UpperArm.R"},
    {Bone::LowerArmR, Bone::UpperArmR, "LowerArm.R", "Hips/Chest/UpperArm.R/LowerArm.R"},
    {Bone::UpperLegL, Bone::Hips, "UpperLeg.L", "Hips/UpperLeg.L"},
    {Bone::LowerLegL, Bone::UpperLegL, "LowerLeg.L", "Hips/UpperLeg.L/LowerLeg.L"},
    {Bone::UpperLegR, Bone::Hips, "UpperLeg.R", "Hips/UpperLeg.R"},
    {Bone::LowerLegR, Bone::UpperLegR, "LowerLeg.R", "Hips/UpperLeg.R/LowerLeg.R"},
    {Bone::HandL, Bone::LowerArmL, "Hand.L", "Hips/Chest/UpperArm.L/LowerArm.L/Hand.L"},
    {Bone::HandR, Bone::LowerArmR, "Hand.R", "Hips/Chest/UpperArm.R/LowerArm.R/Hand.R"},
    {Bone::FootL, Bone::LowerLegL, "Foot.L", "Hips/UpperLeg.L/LowerLeg.L/Foot.L"},
    {Bone::FootR, Bone::LowerLegR, "Foot.R", "Hips/UpperLeg.R/LowerLeg.R/Foot.R"},
};
// clang-format on

// Shares of the figure's mass per limb (hands and feet ride on the forearms and shins).
constexpr float kMassShare[kLimbCount] = {0.15f,  0.30f, 0.08f, 0.03f, 0.025f, 0.03f,
                                          0.025f, 0.10f, 0.06f, 0.10f, 0.06f};
// A ragdoll's limbs fall asleep once all are slower than these (m/s, rad/s) for this long
// (s): a thrown rider that has come to rest sleeps a tenth of a second later (awake, it costs
// the physics several cars).
constexpr float kLimbSleepSpeed = 0.5f, kLimbSleepSpin = 1.5f, kLimbSleepDelay = 0.1f;
// A round limb (the capsules and the head) on the ground resists rolling and spinning:
// without it a thrown rider's capsules rock on for a second after the fall, awake and costing
// the solver. The hips and chest are boxes, which do not roll: on them the friction's three
// solver rows per touch bought nothing but work (6% of a thrown rider's tumble).
constexpr float kLimbRollingFriction = 0.2f;
// Cloth and skin grip the ground (0.6 against the level's 0.6): a thrown rider skids a few
// metres, not ten as on ice.
constexpr float kLimbFriction = 1.0f;

float WidthOf(FigureBuild b) {
    switch (b) {
        case FigureBuild::Slim:
            return 0.85f;
        case FigureBuild::Heavy:
            return 1.3f;
        case FigureBuild::Regular:
            break;
    }
    return 1.0f;
}

// The mesh sits on a child object of its own, so it can be offset from the joint while the bone's
// transform is left to the clips. The child copies the bone's layer as it is now, so that layer
// must be set first.
void AddMesh(World& w, GameObject* bone, const char* name, MeshPtr mesh, Vector3 offset,
             Color color, Quaternion rot = Quaternion::identity()) {
    auto* go = w.Create(name, &bone->transform());
    go->SetLayer(bone->layer());
    go->transform().SetLocalPosition(offset);
    go->transform().SetLocalRotation(rot);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->color = color;
}

}  // namespace

std::string_view Figure::BonePath(Bone b) {
    return kSpecs[static_cast<size_t>(b)].path;
}

std::string_view Figure::BoneName(Bone b) {
    return kSpecs[static_cast<size_t>(b)].name;
}

Transform* Figure::bone(Bone b) const {
    GameObject* go = bones_[static_cast<size_t>(b)].get();
    return go ? &go->transform() : nullptr;
}

AnimationPlayer* Figure::animation() const {
    return GetComponent<AnimationPlayer>();
}

// The length stored at build time, stretched by the figure's present world scale along Y. A 0.3 m
// upper arm on a figure scaled by 2 gives 0.6.
float Figure::limbLength(Bone b) const {
    return length_[static_cast<size_t>(b)] * transform().lossyScale().y;
}

FigureDesc HeroLook(int index) {
    FigureDesc d;
    // The double modulo brings negative numbers into range too: -1 becomes the last look. Fields
    // that a case leaves alone keep the defaults of FigureDesc.
    switch (((index % kHeroLookCount) + kHeroLookCount) % kHeroLookCount) {
        case 0:  // blue suit, red cape and boots
            d.name = "Hero_Comet";
            d.suit = Color::FromBytes(35, 75, 200);
            d.trim = Color::FromBytes(210, 35, 40);
            d.cape = true;
            d.capeColor = Color::FromBytes(210, 35, 40);
            break;
        case 1:  // heavy green brawler, no cape
            d.name = "Hero_Boulder";
            d.build = FigureBuild::Heavy;
            d.mass = 110;
            d.height = 1.95f;
            d.suit = Color::FromBytes(60, 150, 60);
            d.trim = Color::FromBytes(70, 40, 110);
            d.emblem = Color::FromBytes(70, 40, 110);
            break;
        case 2:  // slim black and gold with a mask and a gold cape
            d.name = "Hero_Night";
            d.build = FigureBuild::Slim;
            d.suit = Color::FromBytes(25, 25, 32);
            d.trim = Color::FromBytes(230, 190, 40);
            d.cape = true;
            d.capeColor = Color::FromBytes(230, 190, 40);
            d.mask = true;
            break;
        case 3:  // red and gold armour with a helmet
            d.name = "Hero_Forge";
            d.suit = Color::FromBytes(170, 25, 25);
            d.trim = Color::FromBytes(230, 180, 40);
            d.helmet = true;
            d.helmetColor = Color::FromBytes(170, 25, 25);
            d.emblem = Color::FromBytes(120, 220, 255);
            break;
        case 4:  // white and cyan, short and slim, purple cape
            d.name = "Hero_Frost";
            d.build = FigureBuild::Slim;
            d.height = 1.65f;
            d.mass = 60;
            d.suit = Color::FromBytes(235, 240, 250);
            d.trim = Color::FromBytes(40, 200, 230);
            d.cape = true;
            d.capeColor = Color::FromBytes(120, 50, 170);
            break;
        default:  // orange and black, a white helmet
            d.name = "Hero_Blaze";
            d.suit = Color::FromBytes(240, 120, 20);
            d.trim = Color::FromBytes(30, 30, 30);
            d.helmet = true;
            d.helmetColor = Color::FromBytes(245, 245, 245);
            d.emblem = Color::FromBytes(30, 30, 30);
            break;
    }
    return d;
}

FigureDesc RiderLook(int index) {
    FigureDesc d;
    d.name = "Rider";
    d.helmet = true;
    const Color leathers[] = {Color::FromBytes(30, 30, 36), Color::FromBytes(200, 30, 30),
                              Color::FromBytes(30, 90, 200)};
    d.suit = leathers[((index % 3) + 3) % 3];
    d.trim = Color::FromBytes(235, 235, 235);
    d.helmetColor = Color::FromBytes(250, 200, 30);
    return d;
}

Figure* MakeFigure(World& w, const FigureDesc& desc, Transform* parent) {
    // The sizes below are drawn for a 1.8 m figure, so a height of 1.95 m gives a factor of 1.083.
    // The floor of 0.5 m keeps a zero or negative height from flattening the figure or turning it
    // over.
    const float s = std::max(desc.height, 0.5f) / 1.8f;  // lengths
    const float k = WidthOf(desc.build);                 // girths
    auto* root = w.Create(desc.name, parent);
    root->SetLayer(desc.layer);
    auto* fig = root->AddComponent<Figure>();
    fig->desc_ = desc;

    // Joint positions of the bind pose, each local to its parent bone (metres).
    std::array<Vector3, kBones> at;
    // Down the leg this adds up to 0.98 - 0.06 - 0.45 - 0.43 = 0.04 m for the ankle at factor 1,
    // so the root's origin lies about level with the soles. -X is the figure's left and +Z its
    // front.
    at[static_cast<size_t>(Bone::Hips)] = {0, 0.98f * s, 0};
    at[static_cast<size_t>(Bone::Chest)] = {0, 0.1f * s, 0};
    at[static_cast<size_t>(Bone::Head)] = {0, 0.52f * s, 0};
    at[static_cast<size_t>(Bone::UpperArmL)] = {-0.23f * s * k, 0.46f * s, 0};
    at[static_cast<size_t>(Bone::UpperArmR)] = {0.23f * s * k, 0.46f * s, 0};
    at[static_cast<size_t>(Bone::LowerArmL)] =
        at[static_cast<size_t>(Bone::LowerArmR)] = {0, -0.3f * s, 0};
    at[static_cast<size_t>(Bone::HandL)] =
        at[static_cast<size_t>(Bone::HandR)] = {0, -0.27f * s, 0};
    at[static_cast<size_t>(Bone::UpperLegL)] = {-0.1f * s * k, -0.06f * s, 0};
    at[static_cast<size_t>(Bone::UpperLegR)] = {0.1f * s * k, -0.06f * s, 0};
    at[static_cast<size_t>(Bone::LowerLegL)] =
        at[static_cast<size_t>(Bone::LowerLegR)] = {0, -0.45f * s, 0};
    at[static_cast<size_t>(Bone::FootL)] =
        at[static_cast<size_t>(Bone::FootR)] = {0, -0.43f * s, 0};

    // Going in table order means that the parent asked for here has been created by now. bind_
    // keeps the place of each joint because the clips write it back later.
    for (const BoneSpec& spec : kSpecs) {
        Transform* p = spec.parent == Bone::Count ? &root->transform() : fig->bone(spec.parent);
        auto* go = w.Create(spec.name, p);
        go->SetLayer(desc.layer);
        go->transform().SetLocalPosition(at[static_cast<size_t>(spec.bone)]);
        fig->bones_[static_cast<size_t>(spec.bone)] = go;
        fig->bind_[static_cast<size_t>(spec.bone)] = at[static_cast<size_t>(spec.bone)];
    }
    auto len = [&](Bone b, Bone child) {
        fig->length_[static_cast<size_t>(b)] = at[static_cast<size_t>(child)].magnitude();
    };
    len(Bone::Chest, Bone::Head);
    len(Bone::UpperArmL, Bone::LowerArmL);
    len(Bone::UpperArmR, Bone::LowerArmR);
    len(Bone::LowerArmL, Bone::HandL);
    len(Bone::LowerArmR, Bone::HandR);
    len(Bone::UpperLegL, Bone::LowerLegL);
    len(Bone::UpperLegR, Bone::LowerLegR);
    len(Bone::LowerLegL, Bone::FootL);
    len(Bone::LowerLegR, Bone::FootR);
    // The hips have several children and the head has none, so their lengths are given directly,
    // not measured from joint to joint.
    fig->length_[static_cast<size_t>(Bone::Hips)] = 0.1f * s;
    fig->length_[static_cast<size_t>(Bone::Head)] = 0.26f * s;

    auto B = [&](Bone b) { return fig->bones_[static_cast<size_t>(b)].get(); };
    // Looks.
    AddMesh(w, B(Bone::Hips), "Mesh", Primitives::Box({0.32f * s * k, 0.2f * s, 0.2f * s * k}),
            {0, -0.02f * s, 0}, desc.suit);
    AddMesh(w, B(Bone::Hips), "Belt", Primitives::Box({0.34f * s * k, 0.05f * s, 0.22f * s * k}),
            {0, 0.07f * s, 0}, desc.trim);
    AddMesh(w, B(Bone::Chest), "Mesh", Primitives::Box({0.4f * s * k, 0.44f * s, 0.24f * s * k}),
            {0, 0.24f * s, 0}, desc.suit);
    // The offset grows with the girth as the chest's depth does. At factor 1 the chest's front is
    // at 0.12 m and the emblem reaches from 0.115 to 0.135, so it shows on each build.
    AddMesh(w, B(Bone::Chest), "Emblem", Primitives::Box({0.14f * s, 0.12f * s, 0.02f * s}),
            {0, 0.3f * s, 0.125f * s * k}, desc.emblem);
    AddMesh(w, B(Bone::Head), "Mesh", Primitives::Sphere(0.115f * s), {0, 0.13f * s, 0}, desc.skin);
    AddMesh(w, B(Bone::Head), "Neck", Primitives::Box({0.09f * s, 0.08f * s, 0.09f * s}),
            {0, 0.02f * s, 0}, desc.skin);
    if (desc.helmet) {
        // The helmet covers the head, it does not replace it: the head reaches 0.01 + 0.115 =
        // 0.125 m from the helmet's centre, inside its 0.135 m radius.
        AddMesh(w, B(Bone::Head), "Helmet", Primitives::Sphere(0.135f * s), {0, 0.14f * s, 0},
                desc.helmetColor);
        AddMesh(w, B(Bone::Head), "Visor", Primitives::Box({0.18f * s, 0.06f * s, 0.04f * s}),
                {0, 0.14f * s, 0.115f * s}, Color::FromBytes(20, 20, 24));
    } else {
        AddMesh(w, B(Bone::Head), "Hair", Primitives::Box({0.22f * s, 0.06f * s, 0.22f * s}),
                {0, 0.23f * s, -0.01f * s}, Color::FromBytes(50, 35, 25));
    }
    if (desc.mask)
        AddMesh(w, B(Bone::Head), "Mask", Primitives::Box({0.21f * s, 0.05f * s, 0.04f * s}),
                {0, 0.15f * s, 0.1f * s}, desc.trim);
    if (desc.cape) {
        // The cape object stands at the shoulders behind the chest, and its mesh hangs half its
        // length below, so turning the object swings the cape about its top edge.
        auto* cape = w.Create("Cape", &B(Bone::Chest)->transform());
        cape->SetLayer(desc.layer);
        cape->transform().SetLocalPosition({0, 0.44f * s, -0.13f * s * k});
        AddMesh(w, cape, "Mesh", Primitives::Box({0.44f * s * k, 0.9f * s, 0.02f}),
                {0, -0.45f * s, -0.02f}, desc.capeColor);
    }
    // Arm and leg meshes are centred half their length below the joint, so their top stays at the
    // joint when the bone turns.
    for (Bone b : {Bone::UpperArmL, Bone::UpperArmR})
        AddMesh(w, B(b), "Mesh", Primitives::Box({0.1f * s * k, 0.3f * s, 0.1f * s * k}),
                {0, -0.15f * s, 0}, desc.suit);
    for (Bone b : {Bone::LowerArmL, Bone::LowerArmR})
        AddMesh(w, B(b), "Mesh", Primitives::Box({0.09f * s * k, 0.27f * s, 0.09f * s * k}),
                {0, -0.135f * s, 0}, desc.trim);
    for (Bone b : {Bone::HandL, Bone::HandR})
        AddMesh(w, B(b), "Mesh", Primitives::Box({0.08f * s, 0.1f * s, 0.05f * s}),
                {0, -0.04f * s, 0}, desc.helmet ? desc.trim : desc.skin);
    for (Bone b : {Bone::UpperLegL, Bone::UpperLegR})
        AddMesh(w, B(b), "Mesh", Primitives::Box({0.14f * s * k, 0.45f * s, 0.15f * s * k}),
                {0, -0.225f * s, 0}, desc.suit);
    for (Bone b : {Bone::LowerLegL, Bone::LowerLegR})
        AddMesh(w, B(b), "Mesh", Primitives::Box({0.11f * s * k, 0.43f * s, 0.12f * s * k}),
                {0, -0.215f * s, 0}, desc.trim);
    for (Bone b : {Bone::FootL, Bone::FootR})
        AddMesh(w, B(b), "Mesh", Primitives::Box({0.1f * s * k, 0.07f * s, 0.24f * s}),
                {0, -0.02f * s, 0.05f * s}, desc.trim);

    auto* player = root->AddComponent<AnimationPlayer>();
    player->keepStateOnDisable = true;  // a ragdoll's rest resumes the clip it left
    // The bones are in place by now, which the clips need for their bind positions. If the player
    // was enabled before it had states, AnimateStep starts the default state later.
    AddFigureClips(*player, *fig);
    root->AddComponent<FigureIK>();

    if (desc.ragdoll) {
        // Bodies and colliders of the limbs; joints to the parent limbs.
        static std::atomic<uint32_t> families{0};
        // Each figure draws a number of its own, shared by all its limbs. Zero is passed over when
        // the counter wraps round, and the atomic counter keeps two threads from drawing the same
        // number.
        uint32_t family = ++families;
        if (family == 0) family = ++families;
        // The limbs are the first kLimbCount bones of the enum; hands and feet get no body of
        // their own.
        for (size_t i = 0; i < kLimbCount; ++i) {
            GameObject* go = B(static_cast<Bone>(i));
            auto* rb = go->AddComponent<Rigidbody>();
            rb->SetMass(std::max(desc.mass, 1.0f) * kMassShare[i]);
            // Kinematic bodies and, further down, disabled colliders are the starting state: the
            // clips move the limbs until both are switched over.
            rb->SetIsKinematic(true);
            rb->SetAngularDrag(1.5f);
            rb->SetDrag(0.1f);
            // The joints keep the limbs apart: no contact tests between them.
            rb->SetCollisionFamily(family);
            // A thrown rider lies still within a couple of seconds; asleep, it costs nothing.
            rb->SetSleepThresholds(kLimbSleepSpeed, kLimbSleepSpin, kLimbSleepDelay);
            rb->SetFriction(kLimbFriction);
        }
        // Adds a limb's capsule, reaching down from the joint. The height is kept at two radii or
        // more, the least a capsule can have. It needs the limb's Rigidbody, so the loop above has
        // to run first. The forearm capsules are 0.34 m long for a 0.27 m bone at factor 1 and so
        // reach over the hands, which have no collider.
        auto capsule = [&](Bone b, float radius, float length) {
            auto* c = B(b)->AddComponent<CapsuleCollider>();
            c->radius = radius;
            c->height = std::max(length, 2 * radius);
            c->center = {0, -length * 0.5f, 0};
            c->SetEnabled(false);
            B(b)->GetComponent<Rigidbody>()->SetRollingFriction(kLimbRollingFriction);
        };
        auto* hipsBox = B(Bone::Hips)->AddComponent<BoxCollider>();
        hipsBox->size = {0.3f * s * k, 0.18f * s, 0.2f * s * k};
        hipsBox->center = {0, -0.02f * s, 0};
        hipsBox->SetEnabled(false);
        auto* chestBox = B(Bone::Chest)->AddComponent<BoxCollider>();
        chestBox->size = {0.36f * s * k, 0.4f * s, 0.22f * s * k};
        chestBox->center = {0, 0.26f * s, 0};
        chestBox->SetEnabled(false);
        auto* head = B(Bone::Head)->AddComponent<SphereCollider>();
        head->radius = 0.12f * s;
        head->center = {0, 0.13f * s, 0};
        head->SetEnabled(false);
        B(Bone::Head)->GetComponent<Rigidbody>()->SetRollingFriction(kLimbRollingFriction);
        capsule(Bone::UpperArmL, 0.05f * s * k, 0.28f * s);
        capsule(Bone::UpperArmR, 0.05f * s * k, 0.28f * s);
        capsule(Bone::LowerArmL, 0.045f * s * k, 0.34f * s);
        capsule(Bone::LowerArmR, 0.045f * s * k, 0.34f * s);
        capsule(Bone::UpperLegL, 0.065f * s * k, 0.43f * s);
        capsule(Bone::UpperLegR, 0.065f * s * k, 0.43f * s);
        capsule(Bone::LowerLegL, 0.055f * s * k, 0.46f * s);
        capsule(Bone::LowerLegR, 0.055f * s * k, 0.46f * s);

        struct JointSpec {
            Bone bone;
            JointType type;
            Vector3 axis;
            float a, b;  // cone: swing, twist; hinge: lower, upper (degrees)
        };
        // Each limb but the hips gets one joint, to its parent limb, so the hips are the root of
        // the chain. The cone axes lie along the limb: up for chest and head, down for upper arms
        // and thighs. A hinge opens one way only: the elbow goes from -140 to 0 degrees, so it
        // does not bend backwards.
        const JointSpec joints[] = {
            {Bone::Chest, JointType::ConeTwist, {0, 1, 0}, 30, 25},
            {Bone::Head, JointType::ConeTwist, {0, 1, 0}, 40, 50},
            {Bone::UpperArmL, JointType::ConeTwist, {0, -1, 0}, 80, 45},
            {Bone::UpperArmR, JointType::ConeTwist, {0, -1, 0}, 80, 45},
            // The elbows fold the forearm forward (a turn about -X), the knees the shin back.
            {Bone::LowerArmL, JointType::Hinge, {1, 0, 0}, -140, 0},
            {Bone::LowerArmR, JointType::Hinge, {1, 0, 0}, -140, 0},
            {Bone::UpperLegL, JointType::ConeTwist, {0, -1, 0}, 70, 20},
            {Bone::UpperLegR, JointType::ConeTwist, {0, -1, 0}, 70, 20},
            {Bone::LowerLegL, JointType::Hinge, {1, 0, 0}, 0, 140},
            {Bone::LowerLegR, JointType::Hinge, {1, 0, 0}, 0, 140},
        };
        for (const JointSpec& js : joints) {
            GameObject* go = B(js.bone);
            Bone parentBone = kSpecs[static_cast<size_t>(js.bone)].parent;
            auto* j = go->AddComponent<Joint>();
            j->connectedBody = B(parentBone)->GetComponent<Rigidbody>();
            j->type = js.type;
            j->axis = js.axis;
            if (js.type == JointType::Hinge) {
                j->lowerLimit = js.a;
                j->upperLimit = js.b;
            } else {
                j->swingLimit = js.a;
                j->twistLimit = js.b;
            }
        }
        root->AddComponent<Ragdoll>();
    }
    return fig;
}

// ---------------------------------------------------------------- clips

namespace {

// A pose: Euler angles (degrees) per bone; bones left out stand as built.
using Pose = std::map<Bone, Vector3>;

struct Key {
    float time;
    Pose pose;
    Vector3 hipsOffset;  // metres from the bind place of the hips
};

// Turns whole-body keys into two tracks for each bone, rotation and position. Bones that a pose
// leaves out are written too, with zero rotation, which clears what an earlier clip did to them
// and gives each track a partner when two of these clips are blended.
void AddClip(AnimationPlayer& player, const Figure& fig, const std::string& name, float length,
             bool loop, const std::vector<Key>& keys) {
    AnimationState& st = player.AddState(name, length, loop);
    for (size_t i = 0; i < kLimbCount + 4; ++i) {
        Bone b = static_cast<Bone>(i);
        std::vector<Keyframe> rot, pos;
        for (const Key& k : keys) {
            auto it = k.pose.find(b);
            rot.push_back({k.time, it == k.pose.end() ? Vector3::zero() : it->second});
            Vector3 p = fig.bindPosition(b);
            // Only the hips are shifted; the other bones hang from them and follow.
            if (b == Bone::Hips) p += k.hipsOffset;
            pos.push_back({k.time, p});
        }
        std::string path(Figure::BonePath(b));
        st.Rotation(std::move(rot), path);
        // The bind positions too: a ragdoll that has let go leaves its limbs where they fell.
        st.Position(std::move(pos), path);
    }
}

// A walking or running stride: legs and arms swing opposite, knees bend on the way forward.
std::vector<Key> Stride(float period, float swing, float knee, float arm, float elbow, float lean,
                        float bob) {
    // Five keys, a quarter period apart. The fifth repeats the first, as the phase has gone full
    // circle, so the loop closes without a jump.
    std::vector<Key> keys;
    for (int i = 0; i <= 4; ++i) {
        float t = period * static_cast<float>(i) / 4;
        float ph = static_cast<float>(i) * kPi / 2;
        float sL = std::sin(ph), sR = -sL;
        // A knee bends most while its thigh swings forward through the middle: for a knee of 90
        // the left one is at 108 degrees at the first key and the right one at 18. The added fifth
        // keeps both knees slightly bent throughout.
        float kneeL = knee * std::max(0.0f, std::cos(ph)) + knee * 0.2f;
        float kneeR = knee * std::max(0.0f, -std::cos(ph)) + knee * 0.2f;
        // A negative turn about X brings a limb forward. At the second key sL is 1, so a walk has
        // the left thigh 25 degrees forward, the right one 25 back and the left arm 20 back.
        Pose p{{Bone::UpperLegL, {-swing * sL, 0, 0}},
               {Bone::UpperLegR, {-swing * sR, 0, 0}},
               {Bone::LowerLegL, {kneeL, 0, 0}},
               {Bone::LowerLegR, {kneeR, 0, 0}},
               {Bone::UpperArmL, {arm * sL, 0, -6}},
               {Bone::UpperArmR, {arm * sR, 0, 6}},
               {Bone::LowerArmL, {-elbow, 0, 0}},
               {Bone::LowerArmR, {-elbow, 0, 0}},
               {Bone::Chest, {lean, 0, 0}}};
        // The hips are lowest at the first, third and fifth key and at their bind height in
        // between, so they dip twice a stride.
        keys.push_back({t, p, {0, -bob * std::fabs(std::cos(ph)), 0}});
    }
    return keys;
}

}  // namespace

void AddFigureClips(AnimationPlayer& player, const Figure& fig) {
    const Pose stand{{Bone::UpperArmL, {0, 0, -5}}, {Bone::UpperArmR, {0, 0, 5}}};
    // Works on a copy of the pose. A bone listed in `more` gets that angle in place of the pose's
    // own; the two are not added.
    auto with = [](Pose p, std::initializer_list<std::pair<const Bone, Vector3>> more) {
        for (auto& [b, v] : more) p[b] = v;
        return p;
    };
    // The looping clips here begin and end on the same pose, so the wrap does not show. The head
    // tips back 2 degrees as the chest leans forward 2, which keeps the gaze level.
    AddClip(player, fig, "idle", 3, true,
            {{0, stand, {}},
             {1.5f, with(stand, {{Bone::Chest, {2, 0, 0}}, {Bone::Head, {-2, 0, 0}}}), {}},
             {3, stand, {}}});
    // The stride's period has to equal the clip's length: a shorter one would stand still at the
    // end, a longer one would be cut off.
    AddClip(player, fig, "walk", 1.0f, true, Stride(1.0f, 25, 35, 20, 15, 3, 0.02f));
    AddClip(player, fig, "run", 0.6f, true, Stride(0.6f, 45, 90, 45, 80, 12, 0.05f));
    const Pose tuck{{Bone::UpperLegL, {-60, 0, 0}},    {Bone::UpperLegR, {-40, 0, 0}},
                    {Bone::LowerLegL, {90, 0, 0}},     {Bone::LowerLegR, {70, 0, 0}},
                    {Bone::UpperArmL, {-150, 0, -10}}, {Bone::UpperArmR, {-150, 0, 10}}};
    // The tuck is reached at 0.25 s and held. The clip neither loops nor names a next state, so
    // the figure stays tucked until another state is entered.
    AddClip(player, fig, "jump", 0.8f, false,
            {{0, stand, {}}, {0.25f, tuck, {}}, {0.8f, tuck, {}}});
    // Flying: body along the way it goes, one fist ahead, legs together, the cape streaming.
    const Pose fly{{Bone::Hips, {80, 0, 0}},        {Bone::Head, {-60, 0, 0}},
                   {Bone::UpperArmR, {-170, 0, 0}}, {Bone::UpperArmL, {-10, 0, -10}},
                   {Bone::UpperLegL, {5, 0, 0}},    {Bone::UpperLegR, {10, 0, 0}},
                   {Bone::LowerLegR, {20, 0, 0}}};
    // The hips carry the whole body, so tipping them 80 degrees lays it nearly flat, and the head
    // turns back 60 to look ahead. The thighs swap their 5 and 10 degrees halfway for a slight
    // flutter.
    AddClip(player, fig, "fly", 1.2f, true,
            {{0, fly, {0, 0.1f, 0}},
             {0.6f,
              with(fly, {{Bone::UpperLegL, {10, 0, 0}}, {Bone::UpperLegR, {5, 0, 0}}}),
              {0, 0.12f, 0}},
             {1.2f, fly, {0, 0.1f, 0}}});
    const Pose hover{{Bone::UpperArmL, {-10, 0, -35}}, {Bone::UpperArmR, {-10, 0, 35}},
                     {Bone::LowerArmL, {-20, 0, 0}},   {Bone::LowerArmR, {-20, 0, 0}},
                     {Bone::UpperLegL, {-10, 0, 0}},   {Bone::UpperLegR, {5, 0, 0}},
                     {Bone::LowerLegL, {25, 0, 0}},    {Bone::LowerLegR, {10, 0, 0}}};
    AddClip(player, fig, "hover", 2, true,
            {{0, hover, {}}, {1, hover, {0, 0.06f, 0}}, {2, hover, {}}});
    // On a motorbike: seated (the hips are the seat), leaning to the bars, knees to the tank.
    const Pose ride{{Bone::Chest, {45, 0, 0}},        {Bone::Head, {-40, 0, 0}},
                    {Bone::UpperArmL, {-55, 0, -12}}, {Bone::UpperArmR, {-55, 0, 12}},
                    {Bone::LowerArmL, {-35, 0, 0}},   {Bone::LowerArmR, {-35, 0, 0}},
                    {Bone::UpperLegL, {-75, 0, -12}}, {Bone::UpperLegR, {-75, 0, 12}},
                    {Bone::LowerLegL, {95, 0, 0}},    {Bone::LowerLegR, {95, 0, 0}}};
    // Both keys are alike, so the pose holds still and Sample has nothing new to write once it is
    // reached. The turns of chest and head nearly cancel: 45 - 40 leaves 5 degrees.
    AddClip(player, fig, "ride", 1, true, {{0, ride, {}}, {1, ride, {}}});
    // The standing heroes' idles: a wave, hands on the hips, a look round, a flex.
    const Pose wave = with(stand, {{Bone::UpperArmR, {0, 0, 150}}, {Bone::LowerArmR, {0, 0, 20}}});
    // The upper arm stays raised while the forearm swings from 20 to -25 degrees and back. The
    // names idle1 to idle4 have to match those put together for the triggers below.
    AddClip(player, fig, "idle1", 1.2f, true,
            {{0, wave, {}},
             {0.6f, with(wave, {{Bone::LowerArmR, {0, 0, -25}}}), {}},
             {1.2f, wave, {}}});
    const Pose hips{{Bone::UpperArmL, {10, 0, -40}},
                    {Bone::UpperArmR, {10, 0, 40}},
                    {Bone::LowerArmL, {-100, 0, 0}},
                    {Bone::LowerArmR, {-100, 0, 0}},
                    {Bone::Chest, {-5, 0, 0}}};
    AddClip(player, fig, "idle2", 2, true, {{0, hips, {}}, {2, hips, {}}});
    AddClip(player, fig, "idle3", 4, true,
            {{0, stand, {}},
             {1, with(stand, {{Bone::Head, {0, -50, 0}}}), {}},
             {3, with(stand, {{Bone::Head, {0, 50, 0}}}), {}},
             {4, stand, {}}});
    const Pose flex{{Bone::UpperArmL, {0, 0, -90}},
                    {Bone::UpperArmR, {0, 0, 90}},
                    {Bone::LowerArmL, {-100, 0, 0}},
                    {Bone::LowerArmR, {-100, 0, 0}}};
    AddClip(
        player, fig, "idle4", 1.5f, true,
        {{0, flex, {}}, {0.75f, with(flex, {{Bone::Chest, {-6, 0, 0}}}), {}}, {1.5f, flex, {}}});
    // AddState makes the first clip the default only if the player had none; setting it here makes
    // idle the default in either case.
    player.defaultState = "idle";
    // Trigger "2" fades into idle2 over 0.25 s from any state, even from idle2 itself, which
    // restarts it. No transition here leads back to idle, so a caller has to play it.
    for (const char* t : {"1", "2", "3", "4"})
        player.AddTransition(t, std::string("idle") + t, {}, 0, 0.25f);
}

}  // namespace eng
