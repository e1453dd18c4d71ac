#pragma once
// Every live object of the running game, the lifecycle calls, finds, templates and
// deferred destruction.
//
// Per-component lifecycle: Awake once, when its object is first active in a finished scene
// (or template); OnEnable/OnDisable on every change of "enabled and active in hierarchy";
// Start once, at the beginning of the frame after it was first enabled, before its first
// FixedUpdate, Update or contact callback; OnDestroy at the end of the frame of Destroy.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/time/clock.h"

namespace eng {

class Scheduler;
class Engine;

// A recipe that builds one object hierarchy: Instantiate runs it and wakes the result.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

constexpr SceneHandle kSurvivorScene = -1;  // objects marked to survive scene loads

class World {
public:
    World(Scheduler& scheduler, const Clock& clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code means when it has none at hand (the running engine's).
    static World* Current() { return current_; }
    static void SetCurrent(World* w) { current_ = w; }

    GameObject* Create(std::string name, Transform* parent = nullptr);
    // A new copy of the template, awake before this returns; the second form puts its root at
    // a world position and rotation, under `parent` when given.
    GameObject* Instantiate(const Template& t);
    GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);

    void Destroy(GameObject* go, float delaySeconds = 0.0f);
    void Destroy(Component* c, float delaySeconds = 0.0f);
    void DontDestroyOnLoad(GameObject* go);

    // Finds skip objects that are inactive, not yet live or being destroyed.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // By name, through an index of the names (made on the first find, kept up as objects
    // come and go, made again after a rename), in creation order like the other finds.
    GameObject* Find(std::string_view name) const;
    // The type finds look at the components before the walk up the parents that tells
    // whether the object is active: most objects hold no T.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& go : objects_) {
            if (!Present(go.get())) continue;
            T* t = go->GetComponent<T>();
            if (t && (includeInactive || go->activeInHierarchy())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : objects_) {
            if (!Present(go.get())) continue;
            const size_t before = out.size();
            for (auto& c : go->components_)
                if (!c->destroyPending_)
                    if (auto* t = GameObject::Cast<T>(c.get())) out.push_back(t);
            if (out.size() != before && !includeInactive && !go->activeInHierarchy())
                out.resize(before);
        }
        return out;
    }
    // Every object, creation order (for tools and tests).
    std::vector<GameObject*> AllObjects() const;
    size_t ObjectCount() const { return liveCount_; }

    Scheduler& scheduler() { return scheduler_; }
    Engine* engine() const { return engine_; }

private:
    // The engine's side (frame phases, scene building, the object model's hooks), reached
    // through WorldInternal (world_internal.h), which documents each.
    friend class WorldInternal;
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestruction();
    void SendApplicationFocus(bool focus);
    void SendApplicationPause(bool paused);
    void EnsureStarted(Component& c);
    void SetActiveScene(SceneHandle s) { activeScene_ = s; }
    SceneHandle activeScene() const { return activeScene_; }
    void BeginBuild(SceneHandle target);
    std::vector<Ref<GameObject>> EndBuild();
    void MakeLive(const std::vector<Ref<GameObject>>& created);
    void DestroyScene(SceneHandle scene);
    void DestroyAllExceptSurvivors(SceneHandle keep = 0);
    void DestroyEverything();
    bool building() const { return !builds_.empty(); }
    void OnComponentAdded(Component& c);
    void OnEnabledChanged(Component& c);
    void OnActiveChanged(GameObject& go);
    void SetEngine(Engine* e) { engine_ = e; }

    enum List { kFixed = 0, kUpdate = 1, kLate = 2 };
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Transform* parent;
    };
    GameObject* InstantiateAt(const Template& t, const Pose* pose);
    struct Build {
        SceneHandle target;
        std::vector<Ref<GameObject>> created;
    };
    struct DelayedDestroy {
        Ref<Object> target;
        bool isObject;
        Ticks due;
    };

    // Live and not being destroyed; finds skip the rest, and inactive objects unless asked.
    static bool Present(const GameObject* go) { return go && go->live_ && !go->destroyPending_; }
    void Transition(Component& c);
    void RefreshSubtree(GameObject& go);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void Compact(List l);
    template <class F>
    void Walk(List l, F&& call);
    template <void (Component::*method)(), bool Component::*notOverridden>
    void RunPhase(List l);
    void MarkDestroy(GameObject& go);
    void FinishDestroy(GameObject& go);
    void FinishDestroy(Component& c);
    void FlushDestroyed();
    void ForEachInSubtree(GameObject& go, const std::function<void(GameObject&)>& f);

    Scheduler& scheduler_;
    const Clock& clock_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null slots compacted
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Every object by name, each list in creation order; valid while names stay unchanged.
    mutable std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>
        byName_;
    mutable bool byNameValid_ = false;
    mutable uint64_t byNameRenames_ = 0;  // ObjectName::changes() when it was made
    void IndexName(GameObject* go) const;
    void UnindexName(GameObject* go) const;
    // The last names asked for and their lists (null: no object has the name): the game and
    // the autoplay ask for the same few names frame after frame, mostly ones not on screen,
    // and comparing a short name costs less than hashing it. A new name in the index forgets
    // the names found missing, a name leaving it or a new index forgets them all.
    struct RecentFind {
        std::string name;
        const std::vector<GameObject*>* list = nullptr;
        bool used = false;
    };
    static constexpr size_t kRecentFinds = 4;
    mutable RecentFind recentFinds_[kRecentFinds];
    mutable size_t nextRecentFind_ = 0;
    void ForgetRecentFinds(bool missesOnly) const;
    size_t liveCount_ = 0;
    std::vector<Component*> lists_[3];
    bool listDirty_[3] = {false, false, false};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Build> builds_;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<DelayedDestroy> delayed_;
    SceneHandle activeScene_ = 0;
    bool destroyingNow_ = false;
    Engine* engine_ = nullptr;
    static inline World* current_ = nullptr;
};

}  // namespace eng
