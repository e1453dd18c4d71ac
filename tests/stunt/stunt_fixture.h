/*
 * Lets a stunt test run the game's level code without real physics or adverts. StuntTest boots the
 * engine, installs FakePhysics and FakeAds behind the global seams and swaps the level geometry
 * scenes for empty ones; only then does a test call Load with a builder, which usually calls
 * MakeController. Frame and RunFor move time on, the game code calls the seams, and the test reads
 * the recorded values or sets the answers the next calls will get. An object has to be registered
 * with FakePhysics::Add before calls on it leave a trace in a body.
 */
#pragma once
// A headless engine with a recording physics seam and a recording advert seam, plus a
// gameplay scene builder for the level controller, so each test starts like a fresh run.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/build_list.h"
#include "content/levels/level_file.h"
#include "engine/audio/audio_system.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/RunState.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/Scenes.h"
#include "game/stunt/KZT_GameController.h"
#include "game/stunt/LevelAds.h"
#include "game/stunt/NitroManager.h"
#include "game/stunt/StuntPhysics.h"
#include "game/stunt/Target.h"
#include "support/headless_engine.h"

namespace stunt_test {

// Bodies and vehicles as plain numbers; a test sets speeds and reads what the pieces did.
struct FakePhysics : StuntPhysics {
    // Nothing here is simulated: velocity never moves the object, and the fields don't affect each
    // other. A test that sets velocity and needs a matching speed has to set speedKmh too.
    struct Body {
        eng::Vector3 velocity, angularVelocity;
        float mass = 1000;
        bool kinematic = false, gravity = true, frozen = false, canControl = true;
        float drag = 0, brake = 0, steer = 0, handbrake = 0, maxMotorVolume = 1;
        bool motorStopped = false;
        float speedKmh = 0;
        // Grows with each AddForce and is not emptied here, so a test that wants only the newest
        // pushes clears it first.
        std::vector<eng::Vector3> accelerations;  // pushes of the last steps
        std::vector<StuntWheel> wheels;
        // Empty until SetPlayerInputs is called, so check its size before indexing. It is kept
        // apart from brake, steer and handbrake above, which HoldInputs writes.
        std::vector<float> player;  // the player's throttle, brake, steer, handbrake
    };
    // Keyed by address without owning the object. A std::map doesn't move its entries, so a Body
    // reference stays good while more bodies are added.
    std::map<const eng::GameObject*, Body> bodies;
    eng::GameObject* active = nullptr;
    // The answer to every Raycast, whatever its arguments; empty means that nothing was hit.
    std::optional<StuntRayHit> ray;
    // A camera has an entry only while its field of view is held; the release erases it.
    std::map<const eng::GameObject*, float> heldFov;
    std::vector<eng::Vector3> pivots;  // pivot offsets set, in order
    std::map<const eng::GameObject*, bool> collidersEnabled;

    // Looks at the object, then at each parent up to the root, and returns the nearest registered
    // body. A call on a wheel under a car thus reaches the car's body. With none on the way it
    // returns null: setters then do nothing and getters give a fixed fallback.
    Body* Find(eng::GameObject& go) {
        for (auto* t = &go.transform(); t; t = t->parent()) {
            auto it = bodies.find(&t->gameObject());
            if (it != bodies.end()) return &it->second;
        }
        return nullptr;
    }
    // Adding an object a second time returns its existing body with the values it already has, not
    // a new one.
    Body& Add(eng::GameObject& go) { return bodies[&go]; }

    bool HasBody(eng::GameObject& go) override { return Find(go); }
    eng::Vector3 Velocity(eng::GameObject& go) override {
        auto* b = Find(go);
        return b ? b->velocity : eng::Vector3{};
    }
    void SetVelocity(eng::GameObject& go, const eng::Vector3& v) override {
        if (auto* b = Find(go)) b->velocity = v;
    }
    eng::Vector3 AngularVelocity(eng::GameObject& go) override {
        auto* b = Find(go);
        return b ? b->angularVelocity : eng::Vector3{};
    }
    void SetAngularVelocity(eng::GameObject& go, const eng::Vector3& w) override {
        if (auto* b = Find(go)) b->angularVelocity = w;
    }
    float Mass(eng::GameObject& go) override {
        auto* b = Find(go);
        // The fallback is 1 and not 0, unlike the other numeric getters.
        return b ? b->mass : 1;
    }
    void SetKinematic(eng::GameObject& go, bool k) override {
        if (auto* b = Find(go)) b->kinematic = k;
    }
    void SetUseGravity(eng::GameObject& go, bool g) override {
        if (auto* b = Find(go)) b->gravity = g;
    }
    void SetDrag(eng::GameObject& go, float d) override {
        if (auto* b = Find(go)) b->drag = d;
    }
    void FreezeAll(eng::GameObject& go) override {
        if (auto* b = Find(go)) b->frozen = true;
    }
    // The vector is stored as given and the kind of force is ignored, so a test can't tell from
    // the record which kind was asked for.
    void AddForce(eng::GameObject& go, const eng::Vector3& f, StuntForce) override {
        if (auto* b = Find(go)) b->accelerations.push_back(f);
    }
    // Any registered body counts as a vehicle too; there is no separate list.
    bool HasVehicle(eng::GameObject& go) override { return Find(go); }
    void SetCanControl(eng::GameObject& go, bool on) override {
        if (auto* b = Find(go)) b->canControl = on;
    }
    bool CanControl(eng::GameObject& go) override {
        auto* b = Find(go);
        // False without a body, although a registered one starts out controllable.
        return b && b->canControl;
    }
    void HoldInputs(eng::GameObject& go, float brake, float steer, float handbrake) override {
        if (auto* b = Find(go)) {
            b->brake = brake;
            b->steer = steer;
            b->handbrake = handbrake;
        }
    }
    void SetPlayerInputs(eng::GameObject& go, float throttle, float brake, float steer,
                         float handbrake) override {
        if (auto* b = Find(go)) b->player = {throttle, brake, steer, handbrake};
    }
    void SetSteerInput(eng::GameObject& go, float s) override {
        // Writes the same field as HoldInputs, so the later of the two calls wins.
        if (auto* b = Find(go)) b->steer = s;
    }
    float SpeedKmh(eng::GameObject& go) override {
        auto* b = Find(go);
        return b ? b->speedKmh : 0;
    }
    void StopMotor(eng::GameObject& go) override {
        if (auto* b = Find(go)) b->motorStopped = true;
    }
    void SetMaxMotorVolume(eng::GameObject& go, float v) override {
        if (auto* b = Find(go)) b->maxMotorVolume = v;
    }
    std::vector<StuntWheel> Wheels(eng::GameObject& go) override {
        auto* b = Find(go);
        return b ? b->wheels : std::vector<StuntWheel>{};
    }
    eng::GameObject* ActivePlayerVehicle() override { return active; }
    void SetActivePlayerVehicle(eng::GameObject* go) override { active = go; }
    void HoldFieldOfView(eng::GameObject& cam, float fov) override { heldFov[&cam] = fov; }
    void ReleaseFieldOfView(eng::GameObject& cam) override { heldFov.erase(&cam); }
    void SetPivot(eng::GameObject&, const eng::Vector3& offset, const eng::Quaternion&) override {
        pivots.push_back(offset);
    }
    // Recorded for exactly this object, with no search through its parents, so look it up under
    // the object the game code passed.
    void SetCollidersEnabled(eng::GameObject& go, bool on) override { collidersEnabled[&go] = on; }
    std::optional<StuntRayHit> Raycast(const eng::Vector3&, const eng::Vector3&, float,
                                       int) override {
        return ray;
    }
};

struct FakeAds : LevelAds {
    // By default no rewarded advert is on offer while plain interstitials are allowed; a test
    // flips the flags before the code under test asks.
    bool videoAvailable = false, rewardedInterstitialAvailable = false;
    bool rewardedInterstitialSwitch = false, canShowInterstitial = true, hideAll = false;
    bool ratedInSession = false, flagCleared = false;
    std::vector<std::string> interstitials;
    // Kept instead of run: the test plays the end of the advert by calling one of them. Both are
    // empty until an advert is requested, and calling an empty std::function throws.
    std::function<void()> reward, skip;
    int rewardedInterstitialRequests = 0;

    void ShowInterstitial(std::string_view placement, std::string_view, bool) override {
        // Copied into a string, since the view may not outlive the call. It is logged whatever
        // canShowInterstitial says, so an entry means the game code really made the request.
        interstitials.emplace_back(placement);
    }
    bool IsVideoAvailable() override { return videoAvailable; }
    // Replaces reward but leaves skip alone, so skip may still belong to an earlier rewarded
    // interstitial.
    void ShowRewardedVideo(std::function<void()> onReward) override { reward = onReward; }
    bool IsRewardedInterstitialAvailble() override { return rewardedInterstitialAvailable; }
    void ShowRewardedInterstitial(std::function<void()> r, std::function<void()> s) override {
        ++rewardedInterstitialRequests;
        reward = r;
        skip = s;
    }
    void ClearRewardedInterstitialFlag() override { flagCleared = true; }
    bool CanShowInterstitialAd(std::string_view) override { return canShowInterstitial; }
    bool HideAllAds() override { return hideAll; }
    bool RewardedInterstitialSwitch() override { return rewardedInterstitialSwitch; }
    bool RatedInThisSession() override { return ratedInSession; }
};

inline std::filesystem::path ScratchDir() {
    return test_support::FreshDir("stunt");
}

// Not a gtest class itself: a test fixture derives from it and from ::testing::Test.
struct StuntTest {
    std::filesystem::path dir = ScratchDir();
    std::unique_ptr<eng::Engine> engine;
    FakePhysics physics;
    FakeAds ads;
    std::vector<int> loadedLevelScenes;  // build indices of geometry scenes loaded

    StuntTest() {
        // The game's singletons outlive a single test, so they are cleared before anything is
        // built on them.
        ResetRunState();
        engine = std::make_unique<eng::Engine>(test_support::HeadlessOptions(dir));
        engine->AddSystem<eng::AudioSystem>(true);
        StuntPhysics::Set(&physics);
        LevelAds::Set(&ads);
        // The game's build list, each level's geometry scene standing in as an empty one that
        // notes its build index.
        content::RegisterBuildList(engine->scenes());
        for (bool gt : {false, true})
            for (int n = 1; n <= (gt ? levels::kGtLevelCount : levels::kCareerLevelCount); ++n) {
                int index = engine->scenes().BuildIndexOf(LevelSceneName(gt, n));
                content::ReplaceBuildEntry(engine->scenes(), LevelSceneName(gt, n),
                                           [this, index](eng::SceneBuild& b) {
                                               loadedLevelScenes.push_back(index);
                                               b.world().Create("Geometry");
                                           });
            }
        // Each test begins with newly made save data instead of what the previous one earned.
        SaveData::Instance = std::make_unique<SaveData>();
        GameManager::Instance().Initialized = true;
    }
    ~StuntTest() {
        // Members are destroyed in reverse order, which would take physics and ads away before the
        // engine. Resetting it here lets the scenes shut down while the seams they call still
        // exist.
        engine.reset();
        ResetRunState();
        std::filesystem::remove_all(dir);
    }
    eng::World& world() { return engine->world(); }
    void Frame(double dt = 1.0 / 60) { engine->Step(dt); }
    void RunFor(double seconds) { engine->RunFor(seconds); }
    // The gameplay scene of the build list, made by `build`.
    void Load(std::function<void(eng::SceneBuild&)> build) {
        // The builder stays in the build list, so it can run again if the game reloads "GamePlay"
        // during the test. Whatever it captures by reference must live as long as the test goes
        // on, and pointers it hands out then refer to the new scene.
        content::ReplaceBuildEntry(engine->scenes(), "GamePlay", std::move(build));
        // The scene is built before Load returns, which is why tests can use the pointers set by
        // the builder right away.
        engine->scenes().LoadImmediately(GamePlayIndex());
    }
    int GamePlayIndex() const { return engine->scenes().BuildIndexOf("GamePlay"); }
};

// An object under `parent` (or at the root), active or hidden.
inline eng::GameObject* Obj(eng::World& w, const std::string& name, bool active = true,
                            eng::GameObject* parent = nullptr) {
    auto* go = w.Create(name, parent ? &parent->transform() : nullptr);
    go->SetActive(active);
    return go;
}

inline eng::Text* TextObj(eng::World& w, const std::string& name) {
    return w.Create(name)->AddComponent<eng::Text>();
}

// A controller with `count` levels of the given objectives and reward; the vehicle template
// is a "Player" object with a recorded body.
struct LevelRecipe {
    // Each objective becomes one "Finish" object in each level.
    int objectives = 1;
    int minutes = 0, seconds = 0;
    int coinsReward = 100;
};

inline KZT_GameController* MakeController(StuntTest& t, eng::World& w, int count,
                                          LevelRecipe recipe = {}) {
    // Meant to be called inside the builder given to Load, with that scene's world. Panels start
    // hidden, so a visible one was opened by the game code.
    auto* go = w.Create("GameController");
    go->tag = "GameController";
    auto* c = go->AddComponent<KZT_GameController>();
    c->PlayableLevels = count;
    c->gtStuntsPlayableLevels = count;
    c->GameLooseDelay = 1;
    auto& e = c->Game_Elements;
    e.careerLevelComplete = Obj(w, "careerLevelComplete", false);
    e.FinalComplete = Obj(w, "FinalComplete", false);
    e.gtStuntsMode_LevelComplete = Obj(w, "gtStuntsMode_LevelComplete", false);
    e.timeTrialMode_LevelComplete = Obj(w, "timeTrialMode_LevelComplete", false);
    e.freeMode_LevelComplete = Obj(w, "freeMode_LevelComplete", false);
    e.LevelFailed = Obj(w, "LevelFailed", false);
    e.ReasonObject = Obj(w, "ReasonObject", false);
    e.GameOverText = TextObj(w, "GameOverText");
    e.LoadingScreen = Obj(w, "LoadingScreen", false);
    e.PauseMenu = Obj(w, "PauseMenu", false);
    e.Timer = Obj(w, "Timer", false);
    e.Timer_txt = TextObj(w, "Timer_txt");
    e.InstructionText = TextObj(w, "InstructionText");
    e.carCanvas = Obj(w, "carCanvas");
    c->SFX_Elements.CountDown = Obj(w, "CountDown", false);
    c->RateUsPnl = Obj(w, "RateUsPnl", false);
    c->RewardText = TextObj(w, "RewardText");
    c->TotalRewardText = TextObj(w, "TotalRewardText");
    c->States = {{"clock", "Time is up"}};
    for (int n = 1; n <= count; ++n) {
        // Both modes get their own objects under the same names, so "Level1" exists twice; reach
        // them through the lists and not by name.
        for (auto* levels : {&c->Levels, &c->gtStuntsLevels}) {
            Level_Data lvl;
            // Hidden at first, and its spawn point and finishes with it, until the level is
            // switched on.
            lvl.LevelObject = Obj(w, "Level" + std::to_string(n), false);
            lvl.playerSpawnPoint = Obj(w, "Spawn", true, lvl.LevelObject.get());
            // The x position equals the level number, so level 3 spawns at (3, 1, 0) and a test
            // can tell levels apart by it.
            lvl.playerSpawnPoint->transform().SetPosition({float(n), 1, 0});
            // Only the first finish is switched on: a recipe of 3 gives Finish0 on, Finish1 and
            // Finish2 off.
            for (int i = 0; i < recipe.objectives; ++i)
                lvl.Objectives.push_back(
                    {Obj(w, "Finish" + std::to_string(i), i == 0, lvl.LevelObject.get()),
                     "Objective " + std::to_string(i)});
            lvl.Minutes = recipe.minutes;
            lvl.Seconds = recipe.seconds;
            lvl.coinsReward = recipe.coinsReward;
            levels->push_back(lvl);
        }
    }
    // The templates run after this function has returned, so they capture a pointer to the
    // fixture's physics by value.
    auto* phys = &t.physics;
    // Each template registers a body for the object it is applied to, so a spawned car is known to
    // the physics without a further Add.
    for (int v = 0; v < 3; ++v)
        c->allPlayers.push_back({"Car" + std::to_string(v), [phys](eng::GameObject& root) {
                                     root.tag = "Player";
                                     phys->Add(root);
                                 }});
    return c;
}

}  // namespace stunt_test
