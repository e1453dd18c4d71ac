// The 25 career levels played headless the way `--autoplay --levels 25` plays them: from the
// boot through the consent, the menus, the level grid, every level's countdown, drive, advert
// and result panel, until the 25th is won. Reports simulated seconds per wall second and the
// process's peak memory.
//
// Baseline in the same run: bare Bullet stepping the same levels. Each level's solid geometry,
// as the level file builds it, goes into a plain Bullet world as static shapes, with the same
// car (the first vehicle's body, weight and wheels on a btRaycastVehicle with the kit's
// suspension and grip), driven along the level's planned route by a few lines of steering,
// at the game's step of 0.02 s, for as many simulated seconds as the game spent on that level
// (its menus, loading and advert included). The ratio says what share of Bullet's own speed
// the whole game keeps.
//
// A first, untimed run of the whole game learns how long it stays on each level. Then each
// case is one whole run per repetition, the repetitions of the two cases interleaved in a
// random order, and the summary line takes each case's median: the machine's speed drifts
// over seconds, and runs in two blocks would set a fast moment against a slow one. Each
// repetition's manual time is the wall time per simulated second, so the summary line reads
// simulated seconds per wall second; a counter gives the same per second of the process's CPU
// time, which a busy machine disturbs less.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "content/autoplay/autoplay.h"
#include "content/autoplay/level_drive.h"
#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/levels/level_file.h"
#include "content/levels/level_geometry.h"
#include "content/levels/level_route.h"
#include "engine/engine.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/kits/vehicle_wheel.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_manager.h"
#include "game/core/GameManager.h"
#include "game/core/ShippedData.h"

namespace {

constexpr int kLevels = 25;            // the career levels, as the autoplay plays them all
constexpr double kFrame = 1.0 / 60;    // seconds: the headless frame step
constexpr float kStep = 0.02f;         // seconds: the game's physics step
constexpr double kGiveUpAfter = 4000;  // simulated seconds: a stalled run
constexpr int kRepetitions = 7;        // whole runs per case, interleaved

// Simulated seconds the untimed first run spent on each level (menus and loading before it
// included), which the baseline steps too.
std::map<int, double> g_levelSeconds;
std::string g_warmUpError;
double g_peakMB = 0;

std::filesystem::path FreshDir(const std::string& what) {
    auto dir = std::filesystem::temp_directory_path() /
               ("skv-stunt-bench-" + std::to_string(::getpid()) + "-" + what);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

const levels::LevelFile& CareerLevel(int n) {
    static std::map<int, levels::LevelFile> files;
    auto it = files.find(n);
    if (it == files.end()) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.json", n);
        it = files.emplace(n, levels::LoadLevelFile(ShippedDataDir() / "levels" / "career" / name))
                 .first;
    }
    return it->second;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Wall and CPU seconds since it was made.
struct Span {
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    double cpuStart = ProcessCpuSeconds();
    double wall() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    double cpu() const { return ProcessCpuSeconds() - cpuStart; }
};

struct Outcome {
    double simulated = 0, wall = 0, cpu = 0;  // seconds
    std::string error;
};

struct Totals {
    double simulated = 0, wall = 0, cpu = 0;
    void Add(const Outcome& run) {
        simulated += run.simulated;
        wall += run.wall;
        cpu += run.cpu;
    }
    void Report(benchmark::State& state) const {
        state.counters["sim_s_per_wall_s"] = simulated / wall;
        state.counters["sim_s_per_cpu_s"] = simulated / cpu;
    }
};

// ---------------------------------------------------------------- the whole game

Outcome PlayCareer(const std::filesystem::path& dir, std::map<int, double>& perLevel) {
    content::StartFreshRun();
    Outcome out;
    Span span;  // the engine's start and the boot belong to the game's time
    eng::EngineOptions eo = content::OfflineHeadlessOptions(dir);
    eo.platform.networkOverride.reset();  // as the command line runs it: the machine's network
    eng::Engine engine(eo);
    content::GameSetup setup;
    setup.headless = true;
    setup.playerClosesAdverts = true;
    content::InstallSystems(engine, setup);
    content::RegisterBuildList(engine.scenes());
    content::AutoPlayOptions ao;
    ao.levels = kLevels;
    ao.quiet = true;
    auto& autoplay = engine.AddSystem<content::AutoPlay>(ao);
    engine.scenes().LoadImmediately(0);
    GameManager& gm = GameManager::Instance();
    perLevel.clear();
    while (!engine.quitRequested()) {
        engine.Step(kFrame);
        out.simulated += kFrame;
        perLevel[std::clamp(gm.CurrentLevel, 1, kLevels)] += kFrame;
        if (out.simulated > kGiveUpAfter) {
            out.error = "the self-playing game stalled";
            break;
        }
    }
    engine.Shutdown();
    out.wall = span.wall();
    out.cpu = span.cpu();
    if (out.error.empty() && autoplay.failed()) out.error = autoplay.failure();
    if (out.error.empty() && autoplay.levelsWon() < kLevels) out.error = "levels left unplayed";
    return out;
}

// The untimed first run, which fills g_levelSeconds.
void LearnLevelSeconds() {
    auto dir = FreshDir("warm-up");
    std::map<int, double> perLevel;
    Outcome run = PlayCareer(dir, perLevel);
    std::filesystem::remove_all(dir);
    // The game's own peak: taken before any baseline run has built its worlds.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    g_peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (run.error.empty())
        g_levelSeconds = perLevel;
    else
        g_warmUpError = "the first, untimed run failed: " + run.error;
}

void BM_CareerAutoplayWholeGame(benchmark::State& state) {
    Totals totals;
    for (auto _ : state) {
        auto dir = FreshDir("game");
        std::map<int, double> perLevel;
        Outcome run = PlayCareer(dir, perLevel);
        std::filesystem::remove_all(dir);
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.wall / run.simulated);
        totals.Add(run);
    }
    totals.Report(state);
    state.counters["run_sim_s"] = totals.simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CareerAutoplayWholeGame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// ---------------------------------------------------------------- bare Bullet

btVector3 Bt(const eng::Vector3& v) {
    return {v.x, v.y, v.z};
}
btQuaternion Bt(const eng::Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

// A collider's shape at its object's scale, as plain Bullet.
std::unique_ptr<btCollisionShape> BareShape(const eng::ColliderShape& s, eng::Vector3 scale,
                                            std::vector<std::unique_ptr<btTriangleMesh>>& meshes) {
    scale = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const float widest = std::max({scale.x, scale.y, scale.z});
    switch (s.kind) {
        case eng::ColliderShapeKind::Box:
            return std::make_unique<btBoxShape>(Bt(eng::Vector3::Scale(s.size, scale) * 0.5f));
        case eng::ColliderShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius * widest);
        case eng::ColliderShapeKind::Capsule: {
            float r = s.radius * widest;
            float h = std::max(s.height * widest - 2 * r, 0.0f);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case eng::ColliderShapeKind::ConvexMesh: {
            auto hull = std::make_unique<btConvexHullShape>();
            if (s.vertices)
                for (const eng::Vector3& v : *s.vertices)
                    hull->addPoint(Bt(eng::Vector3::Scale(v, scale)), false);
            hull->recalcLocalAabb();
            return hull;
        }
        case eng::ColliderShapeKind::TriangleMesh: {
            if (!s.vertices || !s.triangles || s.triangles->size() < 3) return nullptr;
            auto mesh = std::make_unique<btTriangleMesh>();
            const auto& v = *s.vertices;
            const auto& t = *s.triangles;
            for (size_t i = 0; i + 2 < t.size(); i += 3)
                mesh->addTriangle(Bt(eng::Vector3::Scale(v[t[i]], scale)),
                                  Bt(eng::Vector3::Scale(v[t[i + 1]], scale)),
                                  Bt(eng::Vector3::Scale(v[t[i + 2]], scale)));
            auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            meshes.push_back(std::move(mesh));
            return shape;
        }
    }
    return nullptr;
}

btTransform PoseOf(const eng::Collider& c) {
    const eng::Transform& t = c.transform();
    return btTransform(Bt(t.rotation()), Bt(t.TransformPoint(c.center)));
}

// The solid pieces of a level and the first vehicle's numbers, read from the game's own
// builders once, before any timing.
struct BarePiece {
    eng::ColliderShape shape;
    eng::Vector3 scale;
    btTransform pose;
};
struct BareWheel {
    eng::Vector3 at;  // from the centre of mass
    float radius, rest;
    bool steer;
};
struct BareCar {
    float mass = 0;
    std::vector<BarePiece> body;  // relative to the centre of mass
    std::vector<BareWheel> wheels;
    float stiffness, relaxation, compression, grip, roll, engineTorque, brakeTorque;
};
struct BareLevel {
    std::vector<BarePiece> pieces;
    std::vector<eng::Vector3> route;
    std::vector<float> speeds;  // km/h towards each route point
    eng::Vector3 spawn;
    float yaw = 0;  // degrees
};

// Shape vertex lists are borrowed from the colliders: keep the engine that built them.
struct BareSource {
    std::unique_ptr<eng::Engine> engine;
    std::vector<BareLevel> levels;
    BareCar car;
};

// Made before each repetition of the baseline, out of its timing, and dropped after it (one
// engine at a time: the game's runs make their own).
std::unique_ptr<BareSource> MakeSource() {
    auto made = std::make_unique<BareSource>();
    // Built only to be read: the pieces' warnings about the missing physics mean nothing here.
    const eng::LogLevel level = eng::GetLogLevel();
    eng::SetLogLevel(eng::LogLevel::Error);
    {
        BareSource& s = *made;
        s.engine =
            std::make_unique<eng::Engine>(content::OfflineHeadlessOptions(FreshDir("source")));
        eng::World& w = s.engine->world();
        for (int n = 1; n <= kLevels; ++n) {
            const levels::LevelFile& file = CareerLevel(n);
            BareLevel level;
            levels::BuiltLevel built = levels::BuildLevelGeometry(w, file);
            if (!built.root) continue;
            for (eng::Collider* c : built.root->GetComponentsInChildren<eng::Collider>())
                if (!c->isTrigger && c->gameObject().activeInHierarchy())
                    level.pieces.push_back({c->shape(), c->transform().lossyScale(), PoseOf(*c)});
            for (const levels::DriveLeg& leg : levels::PlanDriveLegs(file))
                for (size_t i = 0; i < leg.points.size(); ++i) {
                    level.route.push_back(leg.points[i]);
                    float kmh = i < leg.speeds.size() ? leg.speeds[i] : 0;
                    level.speeds.push_back(kmh > 0 ? kmh : 70);
                }
            level.spawn = file.record.playerSpawnPoint.position;
            level.yaw = file.record.playerSpawnPoint.yaw;
            s.levels.push_back(std::move(level));
        }
        eng::VehicleController* vc = levels::MakeReferenceCar(w, {0, 0, 0});
        auto* rb = vc->GetComponent<eng::Rigidbody>();
        BareCar& car = s.car;
        car.mass = rb->mass();
        const eng::Vector3 com = rb->centerOfMass();
        for (eng::Collider* c : vc->gameObject().GetComponentsInChildren<eng::Collider>()) {
            btTransform pose = PoseOf(*c);
            pose.setOrigin(pose.getOrigin() - Bt(com));
            car.body.push_back({c->shape(), c->transform().lossyScale(), pose});
        }
        for (eng::VehicleWheel* wh : vc->gameObject().GetComponentsInChildren<eng::VehicleWheel>())
            car.wheels.push_back({wh->transform().position() - com, std::max(wh->radius, 0.05f),
                                  std::max(wh->suspensionDistance, 0.02f), wh->steer});
        car.stiffness = vc->suspensionStiffness;
        car.relaxation = vc->suspensionDamping;
        car.compression = vc->suspensionCompressionDamping;
        car.grip = vc->tireGrip;
        car.roll = vc->rollInfluence;
        car.engineTorque = vc->engineTorque;
        car.brakeTorque = vc->brakeTorque;
    }
    eng::SetLogLevel(level);
    return made;
}

// The wheels' rays, passing through the car's own body (they start inside it).
class WheelRays : public btVehicleRaycaster {
public:
    WheelRays(btDynamicsWorld& world, const btCollisionObject& self) : world_(world), self_(self) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct NotSelf : btCollisionWorld::ClosestRayResultCallback {
            const btCollisionObject* self;
            NotSelf(const btVector3& a, const btVector3& b, const btCollisionObject* s)
                : ClosestRayResultCallback(a, b), self(s) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return proxy->m_clientObject != self &&
                       ClosestRayResultCallback::needsCollision(proxy);
            }
        } hit(from, to, &self_);
        world_.rayTest(from, to, hit);
        if (!hit.hasHit()) return nullptr;
        result.m_hitPointInWorld = hit.m_hitPointWorld;
        result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
        result.m_distFraction = hit.m_closestHitFraction;
        return const_cast<btCollisionObject*>(hit.m_collisionObject);
    }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& self_;
};

// One level in a plain Bullet world with the car on it.
class BareRun {
public:
    BareRun(const BareLevel& level, const BareCar& car) : level_(level), car_(car) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        for (const BarePiece& p : level.pieces) {
            auto shape = BareShape(p.shape, p.scale, meshes_);
            if (!shape) continue;
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            obj->setWorldTransform(p.pose);
            world_.addCollisionObject(obj.get());
            shapes_.push_back(std::move(shape));
            objects_.push_back(std::move(obj));
        }
        auto body = std::make_unique<btCompoundShape>();
        for (const BarePiece& p : car.body) {
            auto shape = BareShape(p.shape, p.scale, meshes_);
            if (!shape) continue;
            body->addChildShape(p.pose, shape.get());
            shapes_.push_back(std::move(shape));
        }
        btVector3 inertia;
        body->calculateLocalInertia(car.mass, inertia);
        btTransform start(btQuaternion(btVector3(0, 1, 0), level.yaw * SIMD_PI / 180),
                          Bt(level.spawn + eng::Vector3{0, 0.8f, 0}));
        motion_ = std::make_unique<btDefaultMotionState>(start);
        chassis_ = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(car.mass, motion_.get(), body.get(), inertia));
        chassis_->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(chassis_.get());
        shapes_.push_back(std::move(body));
        raycaster_ = std::make_unique<WheelRays>(world_, *chassis_);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle_ = std::make_unique<btRaycastVehicle>(tuning, chassis_.get(), raycaster_.get());
        vehicle_->setCoordinateSystem(0, 1, 2);
        for (const BareWheel& w : car.wheels) {
            btWheelInfo& info =
                vehicle_->addWheel(Bt(w.at), btVector3(0, -1, 0), btVector3(-1, 0, 0), w.rest,
                                   w.radius, tuning, w.steer);
            info.m_maxSuspensionTravelCm = w.rest * 100;
            info.m_suspensionStiffness = car.stiffness;
            info.m_wheelsDampingRelaxation = car.relaxation;
            info.m_wheelsDampingCompression = car.compression;
            info.m_frictionSlip = car.grip;
            info.m_rollInfluence = car.roll;
            info.m_maxSuspensionForce = car.mass * 9.81f * 6;
        }
        world_.addAction(vehicle_.get());
        for (const eng::Vector3& p : level.route) lowest_ = std::min(lowest_, p.y);
    }
    ~BareRun() {
        world_.removeAction(vehicle_.get());
        world_.removeRigidBody(chassis_.get());
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }

    void Step() {
        Drive();
        world_.stepSimulation(kStep, 0, kStep);
    }

private:
    // Towards the next route point at its speed; back on the route after a fall.
    void Drive() {
        const btTransform pose = chassis_->getWorldTransform();
        const btVector3 at = pose.getOrigin();
        const bool lost = !std::isfinite(at.x()) || !std::isfinite(at.y()) ||
                          !std::isfinite(at.z()) || at.y() < lowest_ - 30;
        if (lost && !level_.route.empty()) {
            size_t i = std::min(next_, level_.route.size() - 1);
            eng::Vector3 p = level_.route[i] + eng::Vector3{0, 1, 0};
            eng::Vector3 ahead = level_.route[std::min(i + 1, level_.route.size() - 1)] - p;
            float yaw = std::atan2(ahead.x, ahead.z);
            chassis_->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), yaw), Bt(p)));
            chassis_->setLinearVelocity(btVector3(0, 0, 0));
            chassis_->setAngularVelocity(btVector3(0, 0, 0));
        }
        float engine = 0, brake = 0, steer = 0;
        if (lost) {
            // put back: no inputs from the pose it was lost at
        } else if (next_ < level_.route.size()) {
            btVector3 to = Bt(level_.route[next_]) - at;
            to.setY(0);
            if (to.length() < 6) ++next_;
            btVector3 fwd = quatRotate(pose.getRotation(), btVector3(0, 0, 1));
            btVector3 right = quatRotate(pose.getRotation(), btVector3(1, 0, 0));
            if (to.length2() > 1e-6f)
                steer = std::clamp(std::atan2(to.dot(right), to.dot(fwd)), -0.6f, 0.6f);
            float kmh = chassis_->getLinearVelocity().length() * 3.6f;
            float target = level_.speeds[std::min(next_, level_.speeds.size() - 1)];
            const float radius = car_.wheels.empty() ? 0.36f : car_.wheels[0].radius;
            if (kmh < target)
                engine = car_.engineTorque / radius / static_cast<float>(car_.wheels.size());
            else if (kmh > target + 10)
                brake = car_.brakeTorque / radius * kStep;
        } else {
            brake = car_.brakeTorque * kStep;  // the route's end: hold still
        }
        for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
            vehicle_->applyEngineForce(engine, i);
            vehicle_->setBrake(brake, i);
            vehicle_->setSteeringValue(car_.wheels[static_cast<size_t>(i)].steer ? steer : 0, i);
        }
    }

    const BareLevel& level_;
    const BareCar& car_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btTriangleMesh>> meshes_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::unique_ptr<btDefaultMotionState> motion_;
    std::unique_ptr<btRigidBody> chassis_;
    std::unique_ptr<WheelRays> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    float lowest_ = 1e9f;
    size_t next_ = 0;
};

void BM_BareBulletSameLevels(benchmark::State& state) {
    if (g_levelSeconds.empty()) {
        state.SkipWithError(g_warmUpError.empty() ? "the whole game did not run first"
                                                  : g_warmUpError.c_str());
        return;
    }
    std::unique_ptr<BareSource> source = MakeSource();
    const BareSource& src = *source;
    if (src.levels.size() != static_cast<size_t>(kLevels)) {
        state.SkipWithError("a career level is not playable");
        return;
    }
    Totals totals;
    for (auto _ : state) {
        Outcome run;
        for (int n = 1; n <= kLevels; ++n) {
            const double seconds = g_levelSeconds.count(n) ? g_levelSeconds.at(n) : 0;
            Span span;  // the world's set-up counts, as the game's level loads do
            BareRun level(src.levels[static_cast<size_t>(n - 1)], src.car);
            const long steps = std::lround(seconds / kStep);
            for (long i = 0; i < steps; ++i) level.Step();
            run.wall += span.wall();
            run.cpu += span.cpu();
            run.simulated += static_cast<double>(steps) * kStep;
        }
        state.SetIterationTime(run.wall / run.simulated);
        totals.Add(run);
    }
    totals.Report(state);
}
BENCHMARK(BM_BareBulletSameLevels)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    bench_report::Line career;
    career.measure = "25 career levels, self-playing, whole game headless";
    const std::string runs = "/iterations:1/manual_time";
    career.benchmark = "BM_CareerAutoplayWholeGame" + runs;
    career.baseline = "BM_BareBulletSameLevels" + runs;
    career.baselineName = "bare Bullet stepping the same levels with the same car";
    career.kind = bench_report::Line::PerSecond;
    career.unit = "simulated s per wall s";
    LearnLevelSeconds();
    // Repetitions interleaved at random between the two cases; the command line may override.
    int status = bench_report::Main(argc, argv, {career},
                                    {"--benchmark_repetitions=" + std::to_string(kRepetitions),
                                     "--benchmark_enable_random_interleaving=true"});
    if (g_peakMB > 0)
        bench_report::Note("peak memory: " + bench_report::FormatValue(g_peakMB) +
                           " MB (the process's maximum resident set after the first whole run)");
    return status;
}
