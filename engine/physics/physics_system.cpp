#include "engine/physics/physics_system.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/world_internal.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_access.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/triangle_contacts.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

// A collision counts as touching within this gap (metres); resting contacts hover around 0.
constexpr float kContactOffset = 0.01f;
constexpr float kMaxRayLength = 100000.0f;  // metres: what an "infinite" ray reaches

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Changes whenever the transform or any parent changed locally, or the parent chain changed.
uint64_t ChainStamp(const Transform& t) {
    uint64_t s = 0;
    for (const Transform* p = &t; p; p = p->parent())
        s = s * 1000003u + p->version() + reinterpret_cast<uintptr_t>(p);
    return s;
}

// A transform and its parents as a pose was last taken from them, with their versions. While
// none has changed, neither has the pose: a reparenting changes the moved transform's version,
// so while a link stands unchanged the next one is still its parent (and alive). The links
// are marked as watched (see Transform::WatchPose) when the pose is taken, so a sync can tell
// that none of them changed without reading them.
struct PoseChain {
    static constexpr int kLinks = 6;
    const Transform* link[kLinks] = {};
    uint64_t version[kLinks] = {};
    int length = 0;  // 0: a longer chain, told by its stamp
    uint64_t stamp = 0;

    // `watch`: mark the links (own objects; a body's chain is checked every step anyway).
    void Take(Transform& t, bool watch) {
        length = 0;
        int n = 0;
        for (Transform* p = &t; p; p = p->parent(), ++n) {
            if (watch) p->WatchPose();
            if (n < kLinks) {
                link[n] = p;
                version[n] = p->version();
            }
        }
        if (n <= kLinks)
            length = n;
        else
            stamp = ChainStamp(t);
    }
    bool Same(const Transform& t) const {
        if (length == 0) return ChainStamp(t) == stamp;
        for (int i = 0; i < length; ++i)
            if (link[i]->version() != version[i]) return false;
        return true;
    }
};

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// An exact ray against an oriented box. Bullet's general convex ray cast loses centimetres to
// decimetres on boxes hundreds of metres wide (level floors), enough to drop a wheel through
// the ground. Rays starting inside report nothing, as Bullet's do.
bool RayBox(const btCollisionObject& obj, const btVector3& from, const btVector3& to,
            float* fraction, btVector3* normal) {
    const auto* box = static_cast<const btBoxShape*>(obj.getCollisionShape());
    const btVector3 h = box->getHalfExtentsWithMargin();
    const btTransform& tr = obj.getWorldTransform();
    const btTransform inv = tr.inverse();
    const btVector3 a = inv * from;
    const btVector3 d = inv * to - a;
    float tmin = 0, tmax = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    *fraction = tmin;
    *normal = tr.getBasis() * n;
    return true;
}

// A body's inertia as its shape's bounding box gives it (what a compound of shapes has),
// whether the body is one shape or several.
btVector3 BoxInertia(const btCollisionShape& shape, float mass) {
    btTransform identity;
    identity.setIdentity();
    btVector3 lo, hi;
    shape.getAabb(identity, lo, hi);
    const btVector3 l = hi - lo;
    return btVector3(l.y() * l.y() + l.z() * l.z(), l.x() * l.x() + l.z() * l.z(),
                     l.x() * l.x() + l.y() * l.y()) *
           (mass / 12.0f);
}

bool IsBoxObject(const btCollisionObject* obj) {
    return obj->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

}  // namespace

// ---------------------------------------------------------------- records

enum class ProxyKind { Static, Trigger, Body };

struct ColliderRec;
struct BodyRec;

// The user pointer of every Bullet object we add.
struct ProxyInfo {
    ProxyKind kind = ProxyKind::Static;
    ColliderRec* collider = nullptr;  // Static and Trigger
    BodyRec* body = nullptr;          // Body; for a Trigger, the body it moves with
};

struct ColliderRec {
    Collider* collider = nullptr;
    uint32_t id = 0;
    ColliderShape built;
    BodyRec* owner = nullptr;  // the body it is part of (solid) or follows (trigger)
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object: static geometry and triggers
    ProxyInfo proxy;
    PoseChain pose;  // where its own object was last placed from
    int layer = 0;
    Vector3 scale{1, 1, 1};
    bool dirty = true;
};

struct BodyChild {
    Ref<Collider> collider;
    ColliderRec* rec;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    uint64_t generation = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> rootShape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<ColliderRec*> members;  // solid colliders, registration order
    std::vector<BodyChild> built;       // compound child index -> collider
    std::vector<btActionInterface*> actions;
    std::vector<btTypedConstraint*> constraints;  // joints to other bodies (both keep them)
    ProxyInfo proxy;
    Vector3 com;              // centre of mass the body was built with, local
    Vector3 preStepVelocity;  // m/s, at the start of the last step it began awake
    uint64_t awakeStep = 0;   // the last step it began awake (see SteppedWorld)
    PoseChain pose;           // the transform chain its pose was last taken from or written to
    int layer = 0;
    uint32_t family = 0;  // bodies of one non-zero family never touch
    bool inWorld = false;
    bool dirty = true;
    bool dynamic = true;
    bool moveApplied = false;  // kinematic: a MovePosition or MoveRotation placed it this step
};

// A pair of colliders touching (ids in order: a < b).
struct PairKey {
    uint32_t a = 0, b = 0;
    bool operator==(const PairKey&) const = default;
    bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct PairState {
    PairKey key;
    Ref<Collider> a, b;
    bool trigger = false;
};

struct RawContact {
    Vector3 onA, onB;  // points on collider a and on collider b
    Vector3 normal;    // from b towards a
    float separation = 0;
};

struct ContactEvent {
    bool enter = true;
    bool trigger = false;
    Ref<Collider> a, b;
    std::vector<RawContact> contacts;
    Vector3 relativeVelocity;  // a's body minus b's, before the step that met them
};

// Bullet's world, with our per-body work of a step done in its own walks over the moving
// bodies, so a body asleep costs next to nothing: drag is ours (Bullet's own damping, always
// zero, is not applied) and is applied where Bullet would damp, and the velocities contacts
// report are noted as the step begins. A step in which no body is awake skips what has
// nothing to do then (see internalSingleStepSimulation). It also tells when the vehicles step:
// between moving the bodies and updating their sleep, Bullet runs the actions alone, and nothing
// changes the broadphase, so the wheel rays of that pass may share what they gather (see
// CastWheelRay).
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    bool vehiclesStepping = false;
    uint64_t vehiclePass = 0;  // bumped as each step's vehicles begin
    uint64_t step = 0;         // bumped as each step begins
    bool resting = false;      // no body was awake as this step began
    bool skipWhileResting = true;
    uint64_t restingSteps = 0;

    static BodyRec* Rec(const btCollisionObject* o) {
        return static_cast<const ProxyInfo*>(o->getUserPointer())->body;
    }
    // Whether the object was asleep (or static) all through the last step: Bullet then left
    // its contacts with other such objects as they were.
    bool StillThroughStep(const btCollisionObject* o) const {
        if (o->isActive()) return false;
        const auto* p = static_cast<const ProxyInfo*>(o->getUserPointer());
        return p->kind != ProxyKind::Body || p->body->awakeStep != step;
    }
    // A body asleep when the step began was at rest: Bullet zeroes a sleeping body's
    // velocities, and every velocity given to a body through it wakes it.
    Vector3 PreStepVelocity(const BodyRec& b) const {
        return b.awakeStep == step ? b.preStepVelocity : Vector3::zero();
    }
    // No body is awake after the step: none was as it began, and no action could wake one.
    bool RestedThroughStep() const { return resting && m_actions.size() == 0; }

protected:
    // The first walk of a step (Bullet's own goes over every collision object, static
    // geometry included; ours are only ever made kinematic by being added again). It notes
    // which bodies are awake and their velocities before the step, what contacts report.
    void saveKinematicState(btScalar dt) override {
        ++step;
        resting = true;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isActive()) continue;
            resting = false;
            BodyRec* b = Rec(body);
            b->awakeStep = step;
            b->preStepVelocity = FromBt(body->getLinearVelocity());
            if (body->isKinematicObject()) body->saveKinematicState(dt);
        }
    }
    void predictUnconstraintMotion(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            ApplyDrag(*body, dt);
            if (body->getLinearDamping() > 0 || body->getAngularDamping() > 0)
                body->applyDamping(dt);
            body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
        }
    }
    // With no body awake, collision, islands, the solver and the integration have nothing to
    // do: every pair has two objects at rest, whose contacts Bullet leaves alone, and every
    // island sleeps. The broadphase still does its upkeep, so the world goes on exactly as
    // it would have; the actions and the sleep update run as ever.
    void internalSingleStepSimulation(btScalar dt) override {
        if (!resting || !skipWhileResting || m_internalPreTickCallback || m_internalTickCallback) {
            btDiscreteDynamicsWorld::internalSingleStepSimulation(dt);
            return;
        }
        ++restingSteps;
        getDispatchInfo().m_timeStep = dt;
        getDispatchInfo().m_stepCount = 0;
        getDispatchInfo().m_debugDraw = getDebugDrawer();
        if (m_predictiveManifolds.size() > 0) releasePredictiveContacts();
        computeOverlappingPairs();
        getSolverInfo().m_timeStep = dt;
        ++vehiclePass;
        vehiclesStepping = true;
        if (m_actions.size() > 0) updateActions(dt);
        // The sleep update leaves bodies asleep as they are (at rest: Bullet zeroed their
        // velocities as they fell asleep, and every velocity given through a Rigidbody wakes
        // it), unless an action woke one.
        if (m_actions.size() > 0 || gDisableDeactivation)
            updateActivationState(dt);
        else
            vehiclesStepping = false;
    }

public:
    // Only awake bodies are synchronised, and none was in a step at rest with no action.
    void synchronizeMotionStates() override {
        if (resting && skipWhileResting && m_actions.size() == 0 && !m_synchronizeAllMotionStates)
            return;
        btDiscreteDynamicsWorld::synchronizeMotionStates();
    }

protected:
    void integrateTransforms(btScalar dt) override {
        btDiscreteDynamicsWorld::integrateTransforms(dt);
        ++vehiclePass;
        vehiclesStepping = true;
    }
    void updateActivationState(btScalar dt) override {
        vehiclesStepping = false;
        btDiscreteDynamicsWorld::updateActivationState(dt);
    }

private:
    static void ApplyDrag(btRigidBody& body, float dt);
};

struct PhysicsSystem::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // Capsules and boxes against a mesh's triangles (a ragdoll's limbs on level ground) are
    // tested directly, at a fifth of what the general convex test costs (boxes over a
    // triangle's edge are still left to it).
    TriangleContacts triangleContacts{dispatcher, config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppedWorld world{&dispatcher, &broadphase, &solver, &config};

    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    } filter;

    std::unordered_map<const Collider*, std::unique_ptr<ColliderRec>> colliders;
    std::vector<ColliderRec*> colliderList;  // registration order
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRec>> bodies;
    std::vector<BodyRec*> bodyList;
    uint32_t nextId = 1;
    uint64_t nextGeneration = 1;
    uint64_t departures = 0;  // bodies that have left the system (see PhysicsAccess)
    // The enabled joints, built or checked before a step while one is not built yet
    // (`jointsDue`) or after a body left (the departures they were last checked at).
    std::vector<Joint*> joints;
    bool jointsDue = false;
    uint64_t jointsChecked = 0;
    bool anyDirty = false;
    uint64_t syncedChanges = ~uint64_t{0};  // Transform::changes() at the last Sync
    uint64_t syncedWatched = ~uint64_t{0};  // Transform::watchedChanges() at the last Sync
    int rows[32];
    std::vector<PairState> pairs;  // sorted by key
    std::vector<ContactEvent> events;
    // A run of contact points of one manifold between the same two colliders: most steps
    // only need to know the pair touches; its points are read again for a pair that begins.
    struct Touch {
        PairKey key;
        ColliderRec* a;
        ColliderRec* b;
        bool trigger;
        const btPersistentManifold* manifold;
        int first;  // its first point
    };
    std::vector<Touch> touchBuffer;  // kept between steps: no allocation per step
    std::vector<Touch> lastTouches;  // the last scan's
    // Where each manifold's touches lie in a scan's buffer, in the dispatcher's order.
    struct ScannedManifold {
        const btPersistentManifold* manifold;
        uint32_t first, count;
    };
    std::vector<ScannedManifold> scanned, nextScanned;  // the last scan's; the one being made
    bool pairsEdited = false;  // pairs ended outside a scan since the last one
    bool crossCheckContacts = false;
    std::vector<Touch> crossCheckTouches;
    PhysicsAccess::RestCounts restCounts;
    static bool SameTouch(const Touch& x, const Touch& y) {
        return x.key == y.key && x.a == y.a && x.b == y.b && x.trigger == y.trigger &&
               x.manifold == y.manifold && x.first == y.first;
    }
    std::vector<uint32_t> touchOrder;  // touches by pair (scan order within a pair)
    std::vector<PairState> pairBuffer;
    bool draining = false;
    int steps = 0;
    double bulletSeconds = 0;  // wall time spent inside Bullet's step

    Impl() {
        std::fill(std::begin(rows), std::end(rows), ~0);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static geometry only changes when we move it, and then we update its box ourselves.
        world.setForceUpdateAllAabbs(false);
        // The solver stops its rounds once a round changed no row's speed by more than
        // 1 mm/s (the square of it here): a ragdoll flying in one piece, or lying nearly
        // still, is settled after a round or two instead of all ten.
        world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
        // A moving body's box in the broadphase tree reaches half its size ahead of it, the
        // way it moves: a tumbling limb leaves its box and is sorted into the tree again every
        // few steps instead of every step.
        broadphase.setVelocityPrediction(1);
    }
    ~Impl() { Clear(); }

    void Clear();
    static const ProxyInfo* Info(const btCollisionObject* o) {
        return o ? static_cast<const ProxyInfo*>(o->getUserPointer()) : nullptr;
    }
    static ColliderRec* Resolve(const ProxyInfo* p, int childIndex);

    BodyRec* FindBody(Collider& c);
    void Rehome(ColliderRec& rec);
    void Detach(ColliderRec& rec);
    void BuildOwnObject(ColliderRec& rec);
    void Rebuild(BodyRec& b);
    void RemoveBodyFromWorld(BodyRec& b);
    std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, const Vector3& scale,
                                                std::unique_ptr<btTriangleMesh>& mesh,
                                                bool allowTriangleMesh);
    btTransform ColliderPose(const Collider& c, const Vector3& scale) const;
    void Flush();
    void Sync(bool applyMoves);
    void WriteBack(float dt);
    void ScanContacts();
    void ScanManifold(const btPersistentManifold& m, std::vector<Touch>& touches);
    void CrossCheck(const ScannedManifold& kept, const std::vector<Touch>& touches);
    std::pair<ColliderRec*, ColliderRec*> PointPair(const ProxyInfo* p0, const ProxyInfo* p1,
                                                    bool trigger, const btManifoldPoint& pt);
    void ReadRun(const Touch& t, std::vector<RawContact>& out);
    void Drain();
    void Deliver(const ContactEvent& e);
    void DeliverSide(Collider& self, Collider& other, const ContactEvent& e, bool selfIsA);
    void EndPairsOf(uint32_t id);
    void ReAddAll();
    void EnsureJoints();
    // Takes the joints of a body that leaves out of the world (their owners rebuild them).
    void DropConstraints(BodyRec& b);
    std::vector<std::pair<int, BodyRec*>> writeOrder;  // kept between steps

    // What lies around one vehicle in this step's pass: the broadphase leaves its wheel rays
    // may hit, in the order the broadphase's own ray walk meets them.
    struct NearVehicle {
        const btCollisionObject* self = nullptr;
        int mask = 0;
        btVector3 lo, hi;  // every ray inside this box sees only these leaves
        std::vector<const btDbvtNode*> leaves;
    };
    std::vector<NearVehicle> nearVehicles;  // kept between steps: no allocation per step
    size_t nearCount = 0;                   // entries of this pass
    uint64_t nearPass = 0;
    std::vector<const btDbvtNode*> walkStack;
    bool crossCheckWheelRays = false;
    PhysicsAccess::WheelRayCounts wheelRayCounts;
    const NearVehicle* NearbyFor(const btCollisionObject* self, int mask, const btVector3& from,
                                 const btVector3& to);
    int Group(int layer) const { return static_cast<int>(1u << (layer & 31)); }
    int Mask(int layer) const { return rows[layer & 31]; }
};

// ---------------------------------------------------------------- pair filter

// Which pairs the broadphase keeps: the layer matrix (groups and masks), then what a game
// expects: triggers see bodies (and, when they move with a body, static geometry too);
// solid pairs need at least one dynamic body and no shared family; nothing touches its own
// body.
bool PhysicsSystem::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                          btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* a = Info(static_cast<const btCollisionObject*>(p0->m_clientObject));
    auto* b = Info(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (a->body && a->body == b->body) return false;
    bool trigA = a->kind == ProxyKind::Trigger, trigB = b->kind == ProxyKind::Trigger;
    if (trigA && trigB) return false;
    if (trigA || trigB) return a->body != nullptr || b->body != nullptr;
    if (a->kind == ProxyKind::Body && b->kind == ProxyKind::Body && a->body->family != 0 &&
        a->body->family == b->body->family)
        return false;
    bool dynA = a->kind == ProxyKind::Body && a->body->dynamic;
    bool dynB = b->kind == ProxyKind::Body && b->body->dynamic;
    return dynA || dynB;
}

// ---------------------------------------------------------------- building

ColliderRec* PhysicsSystem::Impl::Resolve(const ProxyInfo* p, int childIndex) {
    if (!p) return nullptr;
    if (p->kind != ProxyKind::Body) return p->collider;
    auto& built = p->body->built;
    if (built.empty()) return nullptr;
    size_t i = childIndex >= 0 && static_cast<size_t>(childIndex) < built.size()
                   ? static_cast<size_t>(childIndex)
                   : 0;
    return built[i].collider && built[i].rec ? built[i].rec : nullptr;
}

BodyRec* PhysicsSystem::Impl::FindBody(Collider& c) {
    for (Transform* t = &c.transform(); t; t = t->parent()) {
        for (auto* rb : t->gameObject().GetComponents<Rigidbody>()) {
            auto it = bodies.find(rb);
            if (it != bodies.end()) return it->second.get();
        }
    }
    return nullptr;
}

std::unique_ptr<btCollisionShape> PhysicsSystem::Impl::MakeShape(
    const ColliderShape& s, const Vector3& scaleIn, std::unique_ptr<btTriangleMesh>& mesh,
    bool allowTriangleMesh) {
    const Vector3 scale = Abs(scaleIn);
    const float minExtent = 0.001f;
    switch (s.kind) {
        case ColliderShapeKind::Box: {
            Vector3 h = Abs(Vector3::Scale(s.size, scale)) * 0.5f;
            return std::make_unique<btBoxShape>(btVector3(
                std::max(h.x, minExtent), std::max(h.y, minExtent), std::max(h.z, minExtent)));
        }
        case ColliderShapeKind::Sphere: {
            float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
            return std::make_unique<btSphereShape>(std::max(r, minExtent));
        }
        case ColliderShapeKind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
            float across = axis == 0   ? std::max(scale.y, scale.z)
                           : axis == 1 ? std::max(scale.x, scale.z)
                                       : std::max(scale.x, scale.y);
            float r = std::max(std::fabs(s.radius) * across, minExtent);
            float cyl = std::max(std::fabs(s.height) * along - 2 * r, 0.0f);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
        case ColliderShapeKind::ConvexMesh:
        case ColliderShapeKind::TriangleMesh:
            break;
    }
    const std::vector<Vector3>* verts = s.vertices;
    if (!verts || verts->empty()) {
        LogWarning("MeshCollider without vertices: a small box stands in for it");
        return std::make_unique<btBoxShape>(btVector3(minExtent, minExtent, minExtent));
    }
    bool triangleMesh =
        s.kind == ColliderShapeKind::TriangleMesh && s.triangles && s.triangles->size() >= 3;
    if (triangleMesh && allowTriangleMesh) {
        mesh = std::make_unique<btTriangleMesh>(true, false);
        const auto& tri = *s.triangles;
        const int n = static_cast<int>(verts->size());
        int skipped = 0;
        for (size_t i = 0; i + 2 < tri.size(); i += 3) {
            int i0 = tri[i], i1 = tri[i + 1], i2 = tri[i + 2];
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) {
                ++skipped;
                continue;
            }
            auto v = [&](int k) {
                return ToBt(Vector3::Scale((*verts)[static_cast<size_t>(k)], scaleIn));
            };
            mesh->addTriangle(v(i0), v(i1), v(i2), false);
        }
        if (skipped)
            LogWarning("MeshCollider: " + std::to_string(skipped) +
                       " triangles with indices out of range were left out");
        if (mesh->getNumTriangles() > 0)
            return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true, true);
        mesh.reset();
        LogWarning("MeshCollider without valid triangles: a small box stands in for it");
        return std::make_unique<btBoxShape>(btVector3(minExtent, minExtent, minExtent));
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& v : *verts) hull->addPoint(ToBt(Vector3::Scale(v, scaleIn)), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}

btTransform PhysicsSystem::Impl::ColliderPose(const Collider& c, const Vector3& scale) const {
    const Transform& t = c.transform();
    Quaternion r = t.rotation();
    Vector3 p = t.position() + r * Vector3::Scale(c.center, scale);
    return btTransform(ToBt(r), ToBt(p));
}

void PhysicsSystem::Impl::Detach(ColliderRec& rec) {
    if (rec.object) {
        world.removeCollisionObject(rec.object.get());
        rec.object.reset();
        rec.shape.reset();
        rec.mesh.reset();
    }
    if (rec.owner) {
        auto& m = rec.owner->members;
        auto it = std::find(m.begin(), m.end(), &rec);
        if (it != m.end()) {
            m.erase(it);
            rec.owner->dirty = true;
            anyDirty = true;
        }
        // Until the body is rebuilt its compound still holds the shape: contacts and ray hits
        // on it resolve to nothing.
        for (BodyChild& child : rec.owner->built)
            if (child.rec == &rec) child.rec = nullptr;
        rec.owner = nullptr;
    }
}

void PhysicsSystem::Impl::BuildOwnObject(ColliderRec& rec) {
    Collider& c = *rec.collider;
    rec.scale = c.transform().lossyScale();
    rec.shape = MakeShape(rec.built, rec.scale, rec.mesh, rec.owner == nullptr);
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (rec.built.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rec.object->setCollisionFlags(flags);
    rec.object->setFriction(0.6f);
    rec.object->setRestitution(0);
    rec.object->setWorldTransform(ColliderPose(c, rec.scale));
    rec.object->setActivationState(ISLAND_SLEEPING);
    rec.proxy.kind = rec.built.isTrigger ? ProxyKind::Trigger : ProxyKind::Static;
    rec.proxy.collider = &rec;
    rec.proxy.body = rec.owner;
    rec.object->setUserPointer(&rec.proxy);
    rec.layer = c.gameObject().layer();
    world.addCollisionObject(rec.object.get(), Group(rec.layer), Mask(rec.layer));
    rec.pose.Take(c.transform(), true);
}

void PhysicsSystem::Impl::Rehome(ColliderRec& rec) {
    Detach(rec);
    rec.dirty = false;
    Collider& c = *rec.collider;
    rec.built = c.shape();
    BodyRec* body = FindBody(c);
    if (rec.built.isTrigger) {
        rec.owner = body;
        BuildOwnObject(rec);
    } else if (body) {
        rec.owner = body;
        auto& m = body->members;
        m.insert(std::upper_bound(m.begin(), m.end(), &rec,
                                  [](ColliderRec* x, ColliderRec* y) { return x->id < y->id; }),
                 &rec);
        body->dirty = true;
        anyDirty = true;
        rec.layer = c.gameObject().layer();
        rec.pose.Take(c.transform(), false);
    } else {
        BuildOwnObject(rec);
    }
}

void PhysicsSystem::Impl::RemoveBodyFromWorld(BodyRec& b) {
    if (b.inWorld) {
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
}

void PhysicsSystem::Impl::Rebuild(BodyRec& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    const bool first = !b.body;
    RemoveBodyFromWorld(b);
    Transform& t = rb.transform();
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    const Quaternion inv = rot.inverse();
    b.com = rb.centerOfMass();

    std::vector<std::unique_ptr<btCollisionShape>> oldChildren = std::move(b.childShapes);
    std::unique_ptr<btCollisionShape> oldRoot = std::move(b.rootShape);
    b.childShapes.clear();
    b.built.clear();
    // A body of one collider centred on its centre of mass (a ragdoll's limb) collides as
    // that shape alone: no compound to walk on every contact test.
    auto soleShape = [&]() -> std::unique_ptr<btCollisionShape> {
        if (b.members.size() != 1) return nullptr;
        Collider& c = *b.members.front()->collider;
        Vector3 scale = c.transform().lossyScale();
        Quaternion cr = c.transform().rotation();
        Vector3 centre = c.transform().position() + cr * Vector3::Scale(c.center, scale);
        if ((inv * (centre - pos) - b.com).sqrMagnitude() > 1e-10f ||
            Quaternion::Dot(rot, cr) < 0.9999999f)
            return nullptr;
        std::unique_ptr<btTriangleMesh> unusedMesh;
        auto shape = MakeShape(b.members.front()->built, scale, unusedMesh, false);
        if (shape->isCompound() || shape->isConcave()) return nullptr;
        b.built.push_back({Ref<Collider>(&c), b.members.front()});
        return shape;
    };
    if (b.members.empty()) {
        b.rootShape = std::make_unique<btEmptyShape>();
    } else if (auto sole = soleShape()) {
        b.rootShape = std::move(sole);
    } else {
        auto compound = std::make_unique<btCompoundShape>(b.members.size() > 8,
                                                          static_cast<int>(b.members.size()));
        for (ColliderRec* m : b.members) {
            Collider& c = *m->collider;
            Vector3 scale = c.transform().lossyScale();
            std::unique_ptr<btTriangleMesh> unusedMesh;
            auto shape = MakeShape(m->built, scale, unusedMesh, false);
            Quaternion cr = c.transform().rotation();
            Vector3 centre = c.transform().position() + cr * Vector3::Scale(c.center, scale);
            Vector3 local = inv * (centre - pos) - b.com;
            compound->addChildShape(btTransform(ToBt(inv * cr), ToBt(local)), shape.get());
            b.childShapes.push_back(std::move(shape));
            b.built.push_back({Ref<Collider>(&c), m});
        }
        b.rootShape = std::move(compound);
    }

    b.dynamic = !rb.isKinematic();
    const float mass = b.dynamic ? std::max(rb.mass(), 0.0001f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (b.dynamic) {
        if (b.members.empty())
            inertia = btVector3(1, 1, 1) * (0.4f * mass);
        else
            inertia = BoxInertia(*b.rootShape, mass);
    }
    btTransform pose(ToBt(rot), ToBt(pos + rot * b.com));
    if (first) {
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, b.rootShape.get(), inertia);
        ci.m_restitution = 0;
        ci.m_startWorldTransform = pose;
        b.body = std::make_unique<btRigidBody>(ci);
        b.body->setLinearVelocity(ToBt(rb.velocity_));
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
        rb.body_ = b.body.get();
    } else {
        b.body->setCollisionShape(b.rootShape.get());
        b.body->setMassProps(mass, inertia);
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
    }
    btRigidBody& body = *b.body;
    body.setDamping(0, 0);  // drag is ours: see SteppedWorld::ApplyDrag
    body.setSleepingThresholds(rb.sleepLinear_, rb.sleepAngular_);
    body.setFriction(rb.friction_);
    body.setRollingFriction(rb.rollingFriction_);
    body.setSpinningFriction(rb.rollingFriction_);
    b.family = rb.collisionFamily_;
    // A body built with no colliders yet passes through everything; once colliders join it
    // (a ragdoll's limbs switched on), it must collide again.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!b.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.members.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    if (b.dynamic) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    } else {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    }
    int bodyFlags = body.getFlags();
    if (rb.useGravity())
        bodyFlags &= ~BT_DISABLE_WORLD_GRAVITY;
    else
        bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
    if (!rb.useGravity()) body.setGravity(btVector3(0, 0, 0));
    int cons = rb.constraints();
    body.setLinearFactor(btVector3(cons & kFreezePositionX ? 0 : 1, cons & kFreezePositionY ? 0 : 1,
                                   cons & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(cons & kFreezeRotationX ? 0 : 1,
                                    cons & kFreezeRotationY ? 0 : 1,
                                    cons & kFreezeRotationZ ? 0 : 1));
    b.proxy.kind = ProxyKind::Body;
    b.proxy.body = &b;
    body.setUserPointer(&b.proxy);
    b.layer = rb.gameObject().layer();
    world.addRigidBody(&body, Group(b.layer), Mask(b.layer));
    b.inWorld = true;
    b.pose.Take(t, false);
}

void PhysicsSystem::Impl::Flush() {
    if (!anyDirty) return;
    anyDirty = false;
    for (ColliderRec* rec : colliderList)
        if (rec->dirty) Rehome(*rec);
    for (BodyRec* b : bodyList)
        if (b->dirty) Rebuild(*b);
    // Rehoming may have marked bodies again (members moved between bodies).
    for (BodyRec* b : bodyList)
        if (b->dirty) Rebuild(*b);
    anyDirty = false;
}

void PhysicsSystem::Impl::ReAddAll() {
    for (ColliderRec* rec : colliderList)
        if (rec->object) {
            world.removeCollisionObject(rec->object.get());
            world.addCollisionObject(rec->object.get(), Group(rec->layer), Mask(rec->layer));
        }
    for (BodyRec* b : bodyList)
        if (b->inWorld) {
            world.removeRigidBody(b->body.get());
            world.addRigidBody(b->body.get(), Group(b->layer), Mask(b->layer));
        }
}

void PhysicsSystem::Impl::EnsureJoints() {
    jointsDue = false;
    jointsChecked = departures;
    for (Joint* j : joints)
        if (!j->Ensure()) jointsDue = true;
}

// ---------------------------------------------------------------- stepping

void PhysicsSystem::Impl::Sync(bool applyMoves) {
    // While no transform anywhere has changed since the last walk, the poses are all known:
    // the queries of a frame then cost the shape checks alone.
    const uint64_t changes = Transform::changes();
    const bool moved = changes != syncedChanges;
    syncedChanges = changes;
    // Own objects are placed from watched chains: while no watched transform has changed, no
    // own object has moved, whatever else did (a car, its wheels, the camera).
    const uint64_t watched = Transform::watchedChanges();
    const bool piecesMoved = watched != syncedWatched;
    syncedWatched = watched;
    // Colliders: shape edits (size, centre, trigger flag) and layer changes rebuild what they
    // touch; own objects (static geometry, triggers) follow their transforms.
    for (ColliderRec* rec : colliderList) {
        Collider& c = *rec->collider;
        if (rec->dirty) continue;
        if (!c.SameShape(rec->built) || c.gameObject().layer() != rec->layer) {
            rec->dirty = true;
            anyDirty = true;
            continue;
        }
        if (!rec->object || !piecesMoved) continue;
        Transform& t = c.transform();
        if (rec->pose.Same(t)) continue;
        rec->pose.Take(t, true);
        Vector3 scale = t.lossyScale();
        if (!(scale == rec->scale)) {
            rec->dirty = true;
            anyDirty = true;
            continue;
        }
        rec->object->setWorldTransform(ColliderPose(c, scale));
        world.updateSingleAabb(rec->object.get());
    }
    for (BodyRec* b : bodyList)
        if (b->rb->gameObject().layer() != b->layer || !(b->rb->centerOfMass() == b->com)) {
            b->dirty = true;
            anyDirty = true;
        }
    Flush();

    for (BodyRec* b : bodyList) {
        Rigidbody& rb = *b->rb;
        const bool moveAsked = applyMoves && (rb.movePosition_ || rb.moveRotation_);
        if (!moved && !moveAsked) continue;
        btRigidBody& body = *b->body;
        Transform& t = rb.transform();
        const bool placed = b->pose.Same(t);
        if (moveAsked) {
            Vector3 p = rb.movePosition_ ? *rb.movePosition_ : rb.position();
            Quaternion q = rb.moveRotation_ ? rb.moveRotation_->normalized() : rb.rotation();
            rb.movePosition_.reset();
            rb.moveRotation_.reset();
            btTransform pose(ToBt(q), ToBt(p + q * b->com));
            body.setWorldTransform(pose);
            if (b->dynamic) {
                body.setInterpolationWorldTransform(pose);
                body.activate(true);
            } else {
                b->moveApplied = true;  // written back after the step (see WriteBack)
            }
            // A kinematic body keeps its previous pose as the interpolation one, so the step
            // gives it the velocity of the move.
        } else if (!placed) {
            Vector3 p = t.position();
            Quaternion q = t.rotation();
            btTransform pose(ToBt(q), ToBt(p + q * b->com));
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            if (b->dynamic) body.activate(true);
            world.updateSingleAabb(&body);
        }
        if (moveAsked || !placed) b->pose.Take(t, false);
    }
}

// Drag: the velocity loses drag × dt of itself every step.
void SteppedWorld::ApplyDrag(btRigidBody& body, float dt) {
    const Rigidbody& rb = *Rec(&body)->rb;
    const float lin = std::max(0.0f, 1.0f - rb.drag() * dt);
    const float ang = std::max(0.0f, 1.0f - rb.angularDrag() * dt);
    if (lin < 1.0f) body.setLinearVelocity(body.getLinearVelocity() * lin);
    if (ang < 1.0f) body.setAngularVelocity(body.getAngularVelocity() * ang);
}

namespace {
// Bullet puts a body to sleep after gDeactivationTime seconds below its thresholds; a body
// with a delay of its own has its still time run faster or slower by the ratio.
void PaceSleep(const BodyRec& b, btRigidBody& body, float dt) {
    const float delay = b.rb->sleepDelay();
    if (delay == gDeactivationTime) return;
    const float still = body.getDeactivationTime();
    if (still > 0) body.setDeactivationTime(still + dt * (gDeactivationTime / delay - 1));
}
}  // namespace

void PhysicsSystem::Impl::DropConstraints(BodyRec& b) {
    for (btTypedConstraint* c : b.constraints) {
        world.removeConstraint(c);
        for (BodyRec* other : bodyList)
            if (other != &b) std::erase(other->constraints, c);
    }
    b.constraints.clear();
}

namespace {
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}
}  // namespace

// Bodies under other bodies (the limbs of a ragdoll) are written parent first, so placing a
// parent never moves a child that was already written.
// The bodies awake after the step have their sleep paced and their poses written back; those
// asleep are where they were.
void PhysicsSystem::Impl::WriteBack(float dt) {
    writeOrder.clear();
    if (world.RestedThroughStep()) return;
    bool nested = false;
    const auto& moving = world.getNonStaticRigidBodies();
    for (int i = 0; i < moving.size(); ++i) {
        btRigidBody& body = *moving[i];
        if (!body.isActive()) continue;
        BodyRec* b = SteppedWorld::Rec(&body);
        if (b->dynamic) {
            PaceSleep(*b, body, dt);
        } else {
            // Bullet never moves a kinematic body: it is where its transform put it, unless
            // a move placed it for this step.
            if (!b->moveApplied) continue;
            b->moveApplied = false;
        }
        int d = Depth(b->rb->transform());
        nested = nested || (!writeOrder.empty() && d != writeOrder.back().first);
        writeOrder.push_back({d, b});
    }
    if (nested)
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeOrder) {
        btRigidBody& body = *b->body;
        btTransform pose = body.getWorldTransform();
        if (!Finite(pose.getOrigin())) {
            // Never let a broken solve spread NaNs into the game: put the body back.
            LogWarning("Physics: body of '" + b->rb->gameObject().name +
                       "' lost its pose; it is put back where it was, at rest");
            Transform& t = b->rb->transform();
            btTransform back(ToBt(t.rotation()), ToBt(t.position() + t.rotation() * b->com));
            body.setWorldTransform(back);
            body.setInterpolationWorldTransform(back);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        Quaternion q = FromBt(pose.getRotation());
        Vector3 p = FromBt(pose.getOrigin()) - q * b->com;
        Transform& t = b->rb->transform();
        if (!b->dynamic && (t.position() - p).sqrMagnitude() < 1e-12f &&
            Quaternion::Dot(t.rotation(), q) > 0.9999999f)
            continue;  // a kinematic body moved to where it was: its transform untouched
        t.SetPositionAndRotation(p, q);
        b->pose.Take(t, false);
    }
}

namespace {
// Whether a manifold's point counts as touching (a trigger's only while overlapping).
bool Counts(bool trigger, const btManifoldPoint& pt) {
    const float d = pt.getDistance();
    return trigger ? d < 0 : d <= kContactOffset;
}
}  // namespace

// Reads a manifold kept from the last scan again and counts it if it differs (tests).
void PhysicsSystem::Impl::CrossCheck(const ScannedManifold& s, const std::vector<Touch>& touches) {
    crossCheckTouches.clear();
    ScanManifold(*s.manifold, crossCheckTouches);
    const auto kept = touches.begin() + s.first;
    if (!std::equal(crossCheckTouches.begin(), crossCheckTouches.end(), kept, kept + s.count,
                    SameTouch))
        ++restCounts.differingManifolds;
}

// The touches of one manifold's points, in point order.
void PhysicsSystem::Impl::ScanManifold(const btPersistentManifold& m, std::vector<Touch>& touches) {
    const int np = m.getNumContacts();
    if (np == 0) return;
    const ProxyInfo* p0 = Info(m.getBody0());
    const ProxyInfo* p1 = Info(m.getBody1());
    if (!p0 || !p1) return;
    const bool trigger = p0->kind == ProxyKind::Trigger || p1->kind == ProxyKind::Trigger;
    // The points of one manifold mostly share their shapes: each is resolved once.
    int index0 = -2, index1 = -2;
    ColliderRec *c0 = nullptr, *c1 = nullptr;
    std::pair<ColliderRec*, ColliderRec*> run{nullptr, nullptr};
    for (int j = 0; j < np; ++j) {
        const btManifoldPoint& pt = m.getContactPoint(j);
        if (!Counts(trigger, pt)) continue;
        if (pt.m_index0 != index0) c0 = Resolve(p0, index0 = pt.m_index0);
        if (pt.m_index1 != index1) c1 = Resolve(p1, index1 = pt.m_index1);
        if (!c0 || !c1 || c0 == c1 || std::pair(c0, c1) == run) continue;
        run = {c0, c1};
        if (c0->id < c1->id)
            touches.push_back({{c0->id, c1->id}, c0, c1, trigger, &m, j});
        else
            touches.push_back({{c1->id, c0->id}, c1, c0, trigger, &m, j});
    }
}

// The two colliders a point that counts lies between; {nullptr, nullptr} for one that does
// not count.
std::pair<ColliderRec*, ColliderRec*> PhysicsSystem::Impl::PointPair(const ProxyInfo* p0,
                                                                     const ProxyInfo* p1,
                                                                     bool trigger,
                                                                     const btManifoldPoint& pt) {
    if (!Counts(trigger, pt)) return {nullptr, nullptr};
    ColliderRec* c0 = Resolve(p0, pt.m_index0);
    ColliderRec* c1 = Resolve(p1, pt.m_index1);
    if (!c0 || !c1 || c0 == c1) return {nullptr, nullptr};
    return {c0, c1};
}

void PhysicsSystem::Impl::ScanContacts() {
    // A manifold whose two objects stayed at rest through the step (asleep or static) is as
    // the last scan left it: Bullet neither made it in this step nor touched its points. Its
    // touches of the last scan are taken again instead of walking its points.
    const int n = dispatcher.getNumManifolds();
    auto unchanged = [&](int i, const btPersistentManifold* m) {
        const size_t at = static_cast<size_t>(i);
        return at < scanned.size() && scanned[at].manifold == m &&
               world.StillThroughStep(m->getBody0()) && world.StillThroughStep(m->getBody1());
    };
    // Most often every manifold is as it was (a world at rest): the last scan stands whole,
    // and so do the pairs, unless some ended from outside. Through a step with no body awake
    // every object was at rest: the same manifolds are all that is asked.
    bool allUnchanged = !pairsEdited && static_cast<size_t>(n) == scanned.size();
    const bool rested = world.RestedThroughStep();
    for (int i = 0; i < n && allUnchanged; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        allUnchanged = rested ? scanned[static_cast<size_t>(i)].manifold == m : unchanged(i, m);
    }
    if (allUnchanged) {
        restCounts.reusedManifolds += static_cast<uint64_t>(n);
        if (crossCheckContacts)
            for (const ScannedManifold& kept : scanned) CrossCheck(kept, touchBuffer);
        return;
    }
    pairsEdited = false;

    std::vector<Touch>& touches = touchBuffer;
    std::swap(touches, lastTouches);
    touches.clear();
    nextScanned.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        ScannedManifold& next = nextScanned[static_cast<size_t>(i)];
        next = {m, static_cast<uint32_t>(touches.size()), 0};
        if (m->getNumContacts() == 0) continue;
        if (unchanged(i, m)) {
            const ScannedManifold& last = scanned[static_cast<size_t>(i)];
            touches.insert(touches.end(), lastTouches.begin() + last.first,
                           lastTouches.begin() + last.first + last.count);
            next.count = last.count;
            ++restCounts.reusedManifolds;
            if (crossCheckContacts) CrossCheck(next, touches);
        } else {
            ScanManifold(*m, touches);
            next.count = static_cast<uint32_t>(touches.size()) - next.first;
        }
    }
    std::swap(scanned, nextScanned);
    if (touches.empty() && pairs.empty()) return;  // nothing touches, nor did

    // Sorted by index rather than moving the touches themselves about.
    touchOrder.resize(touches.size());
    std::iota(touchOrder.begin(), touchOrder.end(), 0u);
    std::sort(touchOrder.begin(), touchOrder.end(), [&](uint32_t x, uint32_t y) {
        const PairKey& kx = touches[x].key;
        const PairKey& ky = touches[y].key;
        return kx == ky ? x < y : kx < ky;
    });
    auto touch = [&](size_t k) -> const Touch& { return touches[touchOrder[k]]; };

    std::vector<PairState>& now = pairBuffer;
    now.clear();
    size_t old = 0;
    for (size_t i = 0; i < touches.size();) {
        size_t end = i;
        while (end < touches.size() && touch(end).key == touch(i).key) ++end;
        const Touch& t = touch(i);
        now.push_back(
            {t.key, Ref<Collider>(t.a->collider), Ref<Collider>(t.b->collider), t.trigger});
        while (old < pairs.size() && pairs[old].key < t.key) {
            events.push_back({false, pairs[old].trigger, pairs[old].a, pairs[old].b, {}, {}});
            ++old;
        }
        if (old < pairs.size() && pairs[old].key == t.key) {
            ++old;
        } else {
            ContactEvent e{true, t.trigger, now.back().a, now.back().b, {}, {}};
            if (!t.trigger) {
                for (size_t k = i; k < end; ++k) ReadRun(touch(k), e.contacts);
                auto velocityOf = [&](const ColliderRec* r) {
                    return r->owner ? world.PreStepVelocity(*r->owner) : Vector3::zero();
                };
                e.relativeVelocity = velocityOf(t.a) - velocityOf(t.b);
            }
            events.push_back(std::move(e));
        }
        i = end;
    }
    for (; old < pairs.size(); ++old)
        events.push_back({false, pairs[old].trigger, pairs[old].a, pairs[old].b, {}, {}});
    pairs.swap(now);
}

// The points of a touch's run, seen from its first collider (the pair key's a).
void PhysicsSystem::Impl::ReadRun(const Touch& t, std::vector<RawContact>& out) {
    const btPersistentManifold& m = *t.manifold;
    const ProxyInfo* p0 = Info(m.getBody0());
    const ProxyInfo* p1 = Info(m.getBody1());
    for (int j = t.first; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& pt = m.getContactPoint(j);
        auto [c0, c1] = PointPair(p0, p1, t.trigger, pt);
        if (!c0) continue;
        const bool asKeyed = c0 == t.a && c1 == t.b;
        if (!asKeyed && !(c0 == t.b && c1 == t.a)) break;  // the next run
        RawContact rc{FromBt(pt.getPositionWorldOnA()), FromBt(pt.getPositionWorldOnB()),
                      FromBt(pt.m_normalWorldOnB), pt.getDistance()};
        if (!asKeyed) {
            std::swap(rc.onA, rc.onB);
            rc.normal = -rc.normal;
        }
        out.push_back(rc);
    }
}

void PhysicsSystem::Impl::EndPairsOf(uint32_t id) {
    auto keep = pairs.begin();
    for (auto it = pairs.begin(); it != pairs.end(); ++it) {
        if (it->key.a == id || it->key.b == id)
            events.push_back({false, it->trigger, it->a, it->b, {}, {}});
        else
            *keep++ = std::move(*it);
    }
    pairs.erase(keep, pairs.end());
    pairsEdited = true;
}

// ---------------------------------------------------------------- delivery

void PhysicsSystem::Impl::Drain() {
    if (draining) return;
    draining = true;
    for (size_t i = 0; i < events.size(); ++i) {
        ContactEvent e = std::move(events[i]);
        Deliver(e);
    }
    events.clear();
    draining = false;
}

void PhysicsSystem::Impl::Deliver(const ContactEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) return;
    DeliverSide(*a, *b, e, true);
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) return;
    DeliverSide(*b, *a, e, false);
}

void PhysicsSystem::Impl::DeliverSide(Collider& self, Collider& other, const ContactEvent& e,
                                      bool selfIsA) {
    // The components of the collider's object, then those of its body's object.
    std::vector<Ref<Component>> receivers;
    for (auto& c : self.gameObject().components()) receivers.emplace_back(c.get());
    Rigidbody* selfBody = self.attachedRigidbody();
    if (selfBody && &selfBody->gameObject() != &self.gameObject())
        for (auto& c : selfBody->gameObject().components()) receivers.emplace_back(c.get());

    Collision collision;
    if (!e.trigger) {
        collision.collider = &other;
        collision.rigidbody = other.attachedRigidbody();
        collision.gameObject = &other.gameObject();
        for (const RawContact& rc : e.contacts) {
            ContactPoint cp;
            cp.point = selfIsA ? rc.onB : rc.onA;
            cp.normal = selfIsA ? rc.normal : -rc.normal;
            cp.separation = rc.separation;
            cp.thisCollider = &self;
            cp.otherCollider = &other;
            collision.contacts.push_back(cp);
        }
        collision.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
    }
    Ref<Collider> otherRef(&other);
    World& world = self.world();
    for (auto& r : receivers) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled() || c->destroyPending()) continue;
        WorldInternal::EnsureStarted(world, *c);
        if (!c->isActiveAndEnabled() || c->destroyPending() || !otherRef) continue;
        if (e.trigger) {
            if (e.enter)
                c->OnTriggerEnter(other);
            else
                c->OnTriggerExit(other);
        } else {
            if (e.enter)
                c->OnCollisionEnter(collision);
            else
                c->OnCollisionExit(collision);
        }
    }
}

void PhysicsSystem::Impl::Clear() {
    ++departures;
    for (BodyRec* b : bodyList) {
        for (btTypedConstraint* c : b->constraints) world.removeConstraint(c);
        b->constraints.clear();
    }
    for (BodyRec* b : bodyList) {
        for (btActionInterface* a : b->actions) world.removeAction(a);
        b->actions.clear();
        RemoveBodyFromWorld(*b);
        b->rb->body_ = nullptr;
        b->rb->system_ = nullptr;
    }
    for (ColliderRec* rec : colliderList) {
        if (rec->object) world.removeCollisionObject(rec->object.get());
        rec->collider->system_ = nullptr;
        rec->collider->physicsId_ = 0;
    }
    for (Joint* j : joints) j->system_ = nullptr;
    joints.clear();
    colliderList.clear();
    colliders.clear();
    bodyList.clear();
    bodies.clear();
    pairs.clear();
    events.clear();
    scanned.clear();
    pairsEdited = true;
}

// ---------------------------------------------------------------- PhysicsSystem

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(Engine& engine, float dt) {
    Impl& m = *impl_;
    if (!adopted_) {
        // A system added after a scene was loaded still takes in what that scene holds.
        adopted_ = true;
        for (Rigidbody* rb : engine.world().FindObjectsOfType<Rigidbody>())
            if (rb->isActiveAndEnabled() && !rb->system_) Register(*rb);
        for (Collider* c : engine.world().FindObjectsOfType<Collider>())
            if (c->isActiveAndEnabled() && !c->system_) Register(*c);
        for (Joint* j : engine.world().FindObjectsOfType<Joint>())
            if (j->isActiveAndEnabled() && !j->system_) Register(*j);
    }
    if (m.jointsDue || m.jointsChecked != m.departures) m.EnsureJoints();
    m.Sync(true);
    auto begin = std::chrono::steady_clock::now();
    m.world.stepSimulation(dt, 0, dt);
    m.bulletSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ++m.steps;
    m.WriteBack(dt);
    m.ScanContacts();
    m.Drain();
}

void PhysicsSystem::Shutdown(Engine&) {
    impl_->Clear();
}

int PhysicsSystem::stepCount() const {
    return impl_->steps;
}

void PhysicsSystem::Flush() {
    impl_->Flush();
}

void PhysicsSystem::Register(Collider& c) {
    Impl& m = *impl_;
    if (m.colliders.count(&c)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->id = m.nextId++;
    c.physicsId_ = rec->id;
    c.system_ = this;
    m.colliderList.push_back(rec.get());
    m.colliders.emplace(&c, std::move(rec));
    m.anyDirty = true;
}

void PhysicsSystem::Unregister(Collider& c, bool reportExits) {
    Impl& m = *impl_;
    auto it = m.colliders.find(&c);
    if (it == m.colliders.end()) return;
    ColliderRec& rec = *it->second;
    m.Detach(rec);
    if (reportExits) {
        m.EndPairsOf(rec.id);
    } else {
        std::erase_if(m.pairs,
                      [&](const PairState& p) { return p.key.a == rec.id || p.key.b == rec.id; });
        m.pairsEdited = true;
    }
    m.colliderList.erase(std::find(m.colliderList.begin(), m.colliderList.end(), &rec));
    c.system_ = nullptr;
    c.physicsId_ = 0;
    m.colliders.erase(it);
    m.Drain();
}

void PhysicsSystem::Register(Rigidbody& rb) {
    Impl& m = *impl_;
    if (m.bodies.count(&rb)) return;
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    rec->generation = m.nextGeneration++;
    rb.generation_ = rec->generation;
    rb.system_ = this;
    m.bodyList.push_back(rec.get());
    m.bodies.emplace(&rb, std::move(rec));
    m.anyDirty = true;
    // Colliders at and below it may now belong to this body.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
        auto ci = m.colliders.find(c);
        if (ci != m.colliders.end()) ci->second->dirty = true;
    }
}

void PhysicsSystem::Unregister(Rigidbody& rb) {
    Impl& m = *impl_;
    auto it = m.bodies.find(&rb);
    if (it == m.bodies.end()) return;
    BodyRec& b = *it->second;
    ++m.departures;
    for (btActionInterface* a : b.actions) m.world.removeAction(a);
    b.actions.clear();
    m.DropConstraints(b);
    m.RemoveBodyFromWorld(b);
    for (ColliderRec* c : m.colliderList)
        if (c->owner == &b) {
            m.Detach(*c);
            c->dirty = true;
            m.anyDirty = true;
        }
    m.bodyList.erase(std::find(m.bodyList.begin(), m.bodyList.end(), &b));
    if (b.body) {
        rb.velocity_ = FromBt(b.body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
    }
    rb.body_ = nullptr;
    rb.system_ = nullptr;
    m.bodies.erase(it);
}

void PhysicsSystem::Register(Joint& j) {
    if (j.system_) return;
    j.system_ = this;
    impl_->joints.push_back(&j);
    impl_->jointsDue = true;
}

void PhysicsSystem::Unregister(Joint& j) {
    if (j.system_ != this) return;
    std::erase(impl_->joints, &j);
    j.system_ = nullptr;
}

void PhysicsSystem::BodyChanged(Rigidbody& rb) {
    auto it = impl_->bodies.find(&rb);
    if (it == impl_->bodies.end()) return;
    it->second->dirty = true;
    impl_->anyDirty = true;
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        LogWarning("IgnoreLayerCollision: layers are 0 to 31");
        return;
    }
    Impl& m = *impl_;
    const int before = m.rows[a];
    auto set = [&](int row, int bit) {
        if (ignore)
            m.rows[row] &= ~static_cast<int>(1u << bit);
        else
            m.rows[row] |= static_cast<int>(1u << bit);
    };
    set(a, b);
    set(b, a);
    if (m.rows[a] != before) m.ReAddAll();
}

bool PhysicsSystem::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !(impl_->rows[a] & static_cast<int>(1u << b));
}

int PhysicsSystem::CollisionMask(int layer) const {
    return impl_->Mask(layer);
}

Vector3 PhysicsSystem::gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsSystem::SetGravity(const Vector3& g) {
    Impl& m = *impl_;
    m.world.setGravity(ToBt(g));
    for (BodyRec* b : m.bodyList)
        if (b->body && b->rb->useGravity() && b->dynamic) {
            b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
}

// ---------------------------------------------------------------- ray casts

namespace {

struct RayHitRec {
    float fraction;
    Vector3 normal;
    ColliderRec* rec;
};

// Filters by each collider's own layer and trigger flag; keeps the closest or every hit.
struct FilteredRay : btCollisionWorld::RayResultCallback {
    int mask;
    bool triggers;
    bool all;
    btVector3 from, to;
    std::vector<RayHitRec> hits;

    FilteredRay(int mask_, bool triggers_, bool all_, const btVector3& from_, const btVector3& to_)
        : mask(mask_), triggers(triggers_), all(all_), from(from_), to(to_) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* p = static_cast<const ProxyInfo*>(obj->getUserPointer());
        if (!p) return false;
        if (p->kind == ProxyKind::Trigger && !triggers) return false;
        if (p->kind != ProxyKind::Body && IsBoxObject(obj)) {
            // Boxes of their own are cast exactly here, and Bullet's test is skipped.
            float f;
            btVector3 n;
            if (RayBox(*obj, from, to, &f, &n)) {
                btCollisionWorld::LocalRayResult r(obj, nullptr, n, f);
                const_cast<FilteredRay*>(this)->addSingleResult(r, true);
            }
            return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const ProxyInfo* p = static_cast<const ProxyInfo*>(r.m_collisionObject->getUserPointer());
        // A compound reports the index of the child it hit.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        ColliderRec* rec = nullptr;
        if (p) {
            if (p->kind == ProxyKind::Body) {
                auto& built = p->body->built;
                size_t i = static_cast<size_t>(child);
                if (child >= 0 && i < built.size() && built[i].collider) rec = built[i].rec;
            } else {
                rec = p->collider;
            }
        }
        if (!rec) return m_closestHitFraction;
        const Collider& c = *rec->collider;
        if (!(mask & static_cast<int>(1u << c.gameObject().layer()))) return m_closestHitFraction;
        if (c.isTrigger && !triggers) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        if (all) {
            hits.push_back({r.m_hitFraction, FromBt(n), rec});
            return m_closestHitFraction;
        }
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.assign(1, {r.m_hitFraction, FromBt(n), rec});
        return r.m_hitFraction;
    }
};

RaycastHit MakeHit(const RayHitRec& h, const Vector3& origin, const Vector3& dir, float length) {
    RaycastHit hit;
    hit.distance = h.fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = h.normal;
    hit.collider = h.rec->collider;
    hit.rigidbody = hit.collider->attachedRigidbody();
    return hit;
}

}  // namespace

std::optional<RaycastHit> PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return std::nullopt;
    impl_->Sync(false);
    float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    FilteredRay cb(layerMask, triggers == QueryTriggerInteraction::Collide, false, from, to);
    impl_->world.rayTest(from, to, cb);
    if (cb.hits.empty()) return std::nullopt;
    return MakeHit(cb.hits.front(), origin, dir, length);
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                  float maxDistance, int layerMask,
                                                  QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vector3 dir = direction.normalized();
    if (dir == Vector3::zero() || !(maxDistance > 0)) return out;
    impl_->Sync(false);
    float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    FilteredRay cb(layerMask, triggers == QueryTriggerInteraction::Collide, true, from, to);
    impl_->world.rayTest(from, to, cb);
    // One hit per collider (a mesh reports every triangle it crosses): the nearest.
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RayHitRec& a, const RayHitRec& b) {
        return a.fraction < b.fraction;
    });
    std::vector<const ColliderRec*> seen;
    for (const RayHitRec& h : cb.hits) {
        if (std::find(seen.begin(), seen.end(), h.rec) != seen.end()) continue;
        seen.push_back(h.rec);
        out.push_back(MakeHit(h, origin, dir, length));
    }
    return out;
}

// ---------------------------------------------------------------- access for the kits

btDynamicsWorld* PhysicsAccess::World(PhysicsSystem& system) {
    return &system.impl_->world;
}

btRigidBody* PhysicsAccess::Body(Rigidbody& rb) {
    if (!rb.system_) return nullptr;
    rb.system_->Flush();
    return rb.body_;
}

uint64_t PhysicsAccess::BodyGeneration(Rigidbody& rb) {
    return rb.system_ ? rb.generation_ : 0;
}

uint64_t PhysicsAccess::Departures(const PhysicsSystem& system) {
    return system.impl_->departures;
}

void PhysicsAccess::AddAction(Rigidbody& rb, btActionInterface* action) {
    if (!rb.system_) return;
    auto& m = *rb.system_->impl_;
    auto it = m.bodies.find(&rb);
    if (it == m.bodies.end()) return;
    it->second->actions.push_back(action);
    m.world.addAction(action);
}

void PhysicsAccess::RemoveAction(PhysicsSystem& system, btActionInterface* action) {
    auto& m = *system.impl_;
    for (BodyRec* b : m.bodyList) {
        auto& a = b->actions;
        auto it = std::find(a.begin(), a.end(), action);
        if (it != a.end()) {
            a.erase(it);
            m.world.removeAction(action);
            return;
        }
    }
}

namespace {

// What a wheel never stands on: its own car, triggers, objects that push nothing, and layers
// the car does not collide with.
bool WheelSkips(const btBroadphaseProxy* proxy, const btCollisionObject* self, int mask) {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj == self) return true;
    auto* p = static_cast<const ProxyInfo*>(obj->getUserPointer());
    if (!p || p->kind == ProxyKind::Trigger) return true;
    if (obj->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return true;
    return !(proxy->m_collisionFilterGroup & mask);
}

struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    const btCollisionObject* self;
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self_, int mask)
        : ClosestRayResultCallback(from, to), self(self_) {
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (WheelSkips(proxy, self, m_collisionFilterMask)) return false;
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* p = static_cast<const ProxyInfo*>(obj->getUserPointer());
        if (p->kind != ProxyKind::Body && IsBoxObject(obj)) {
            float f;
            btVector3 n;
            if (RayBox(*obj, m_rayFromWorld, m_rayToWorld, &f, &n) && f < m_closestHitFraction) {
                auto* self = const_cast<WheelRay*>(this);
                self->m_closestHitFraction = f;
                self->m_collisionObject = obj;
                self->m_hitNormalWorld = n;
                self->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, f);
            }
            return false;
        }
        return true;
    }
    bool SameHit(const WheelRay& o) const {
        if (hasHit() != o.hasHit()) return false;
        // x, y and z alone: Bullet leaves a vector's fourth lane unset.
        auto same = [](const btVector3& a, const btVector3& b) {
            return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
        };
        return !hasHit() || (m_collisionObject == o.m_collisionObject &&
                             m_closestHitFraction == o.m_closestHitFraction &&
                             same(m_hitPointWorld, o.m_hitPointWorld) &&
                             same(m_hitNormalWorld, o.m_hitNormalWorld));
    }
};

// The wheel ray against the leaves gathered near its car, walked as the world's own ray test
// walks the broadphase: the same ray-box test on each leaf, in the same order, then the same
// exact test on what it passes. So the hit is the one the whole broadphase would give.
void CastAmong(const std::vector<const btDbvtNode*>& leaves, WheelRay& cb) {
    const btVector3& from = cb.m_rayFromWorld;
    const btVector3& to = cb.m_rayToWorld;
    btVector3 dir = to - from;
    dir.normalize();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverse[i] < 0;
    }
    const btScalar lambdaMax = dir.dot(to - from);
    btTransform fromPose, toPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    for (const btDbvtNode* leaf : leaves) {
        if (cb.m_closestHitFraction == btScalar(0)) break;
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1;
        if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0, lambdaMax)) continue;
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (cb.needsCollision(proxy))
            btCollisionWorld::rayTestSingle(fromPose, toPose, obj, obj->getCollisionShape(),
                                            obj->getWorldTransform(), cb);
    }
}

}  // namespace

// The first wheel ray of a car in a step gathers the broadphase leaves around the car; its
// other wheels' rays of that step reuse them while they stay inside the gathered box.
const PhysicsSystem::Impl::NearVehicle* PhysicsSystem::Impl::NearbyFor(
    const btCollisionObject* self, int mask, const btVector3& from, const btVector3& to) {
    if (!world.vehiclesStepping || !self || from == to) return nullptr;
    if (nearPass != world.vehiclePass) {
        nearPass = world.vehiclePass;
        nearCount = 0;
    }
    NearVehicle* near = nullptr;
    for (size_t i = 0; i < nearCount && !near; ++i)
        if (nearVehicles[i].self == self && nearVehicles[i].mask == mask) near = &nearVehicles[i];
    if (!near) {
        if (nearCount == nearVehicles.size()) nearVehicles.emplace_back();
        near = &nearVehicles[nearCount++];
        near->self = self;
        near->mask = mask;
        // The car's box where it stands now, widened by a wheel ray and a metre all round.
        self->getCollisionShape()->getAabb(self->getWorldTransform(), near->lo, near->hi);
        const btScalar reach = (to - from).length() + 1;
        near->lo -= btVector3(reach, reach, reach);
        near->hi += btVector3(reach, reach, reach);
        const btDbvtVolume box = btDbvtVolume::FromMM(near->lo, near->hi);
        // Depth first, second child first, as the broadphase's ray walk goes.
        near->leaves.clear();
        for (const btDbvt& set : broadphase.m_sets) {
            if (!set.m_root) continue;
            walkStack.assign(1, set.m_root);
            while (!walkStack.empty()) {
                const btDbvtNode* node = walkStack.back();
                walkStack.pop_back();
                if (!Intersect(node->volume, box)) continue;
                if (node->isinternal()) {
                    walkStack.push_back(node->childs[0]);
                    walkStack.push_back(node->childs[1]);
                } else if (!WheelSkips(static_cast<const btBroadphaseProxy*>(node->data), self,
                                       mask)) {
                    near->leaves.push_back(node);
                }
            }
        }
    }
    const btVector3 &lo = near->lo, &hi = near->hi;
    auto inside = [&](const btVector3& p) {
        return p.x() >= lo.x() && p.y() >= lo.y() && p.z() >= lo.z() && p.x() <= hi.x() &&
               p.y() <= hi.y() && p.z() <= hi.z();
    };
    return inside(from) && inside(to) ? near : nullptr;
}

const btCollisionObject* PhysicsAccess::CastWheelRay(PhysicsSystem& system, const btRigidBody* self,
                                                     int layer, const Vector3& from,
                                                     const Vector3& to, Vector3* point,
                                                     Vector3* normal, float* fraction) {
    auto& m = *system.impl_;
    const btVector3 a = ToBt(from), b = ToBt(to);
    const int mask = system.CollisionMask(layer);
    WheelRay cb(a, b, self, mask);
    if (const auto* near = m.NearbyFor(self, mask, a, b)) {
        CastAmong(near->leaves, cb);
        ++m.wheelRayCounts.nearby;
        if (m.crossCheckWheelRays) {
            WheelRay whole(a, b, self, mask);
            m.world.rayTest(a, b, whole);
            if (!cb.SameHit(whole)) ++m.wheelRayCounts.differing;
        }
    } else {
        m.world.rayTest(a, b, cb);
        ++m.wheelRayCounts.whole;
    }
    if (!cb.hasHit()) return nullptr;
    if (point) *point = FromBt(cb.m_hitPointWorld);
    if (normal) *normal = FromBt(cb.m_hitNormalWorld.normalized());
    if (fraction) *fraction = cb.m_closestHitFraction;
    return cb.m_collisionObject;
}

void PhysicsAccess::CrossCheckWheelRays(PhysicsSystem& system, bool on) {
    system.impl_->crossCheckWheelRays = on;
}

PhysicsAccess::WheelRayCounts PhysicsAccess::WheelRays(PhysicsSystem& system) {
    return system.impl_->wheelRayCounts;
}

void PhysicsAccess::AddConstraint(Rigidbody& a, Rigidbody& b, btTypedConstraint* constraint,
                                  bool disableCollisionBetween) {
    if (!a.system_ || a.system_ != b.system_) return;
    auto& m = *a.system_->impl_;
    auto ia = m.bodies.find(&a);
    auto ib = m.bodies.find(&b);
    if (ia == m.bodies.end() || ib == m.bodies.end()) return;
    ia->second->constraints.push_back(constraint);
    ib->second->constraints.push_back(constraint);
    m.world.addConstraint(constraint, disableCollisionBetween);
}

void PhysicsAccess::RemoveConstraint(PhysicsSystem& system, btTypedConstraint* constraint) {
    auto& m = *system.impl_;
    bool found = false;
    for (BodyRec* b : m.bodyList) {
        auto it = std::find(b->constraints.begin(), b->constraints.end(), constraint);
        if (it != b->constraints.end()) {
            b->constraints.erase(it);
            found = true;
        }
    }
    if (found) m.world.removeConstraint(constraint);
}

void PhysicsAccess::SkipWhileResting(PhysicsSystem& system, bool on) {
    system.impl_->world.skipWhileResting = on;
}

void PhysicsAccess::CrossCheckRestingContacts(PhysicsSystem& system, bool on) {
    system.impl_->crossCheckContacts = on;
}

PhysicsAccess::RestCounts PhysicsAccess::Resting(PhysicsSystem& system) {
    RestCounts counts = system.impl_->restCounts;
    counts.restingSteps = system.impl_->world.restingSteps;
    return counts;
}

void PhysicsAccess::StepWorldOnly(PhysicsSystem& system, float dt) {
    system.impl_->world.stepSimulation(dt, 0, dt);
}

double PhysicsAccess::BulletStepWallSeconds(PhysicsSystem& system) {
    return system.impl_->bulletSeconds;
}

}  // namespace eng
