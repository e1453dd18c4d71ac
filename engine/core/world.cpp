/*
 * Owns the game objects and drives their components through creation, Awake, OnEnable, Start, the
 * per-frame calls, OnDisable and OnDestroy. Objects made inside a build wait for MakeLive; from
 * then on Transition compares the state a component should be in with the one it has and fires the
 * callbacks between. Started, enabled components sit in three lists that RunFixedUpdate, RunUpdate
 * and RunLateUpdate walk. Removal nulls a slot and compacting comes later, because callbacks may
 * change the world during a walk. Destroy marks at once; FlushDestroyed runs the last callbacks
 * and frees.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/platform/check.h"
#include "engine/platform/log.h"
#include "engine/time/scheduler.h"

namespace eng {

World::World(Scheduler& scheduler, const Clock& clock) : scheduler_(scheduler), clock_(clock) {}

World::~World() {
    // Done in the destructor body, while the lists and the name index that the last callbacks may
    // use still exist.
    DestroyEverything();
}

// ---------------------------------------------------------------- creation

GameObject* World::Create(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* go = owned.get();
    // Must equal the object's slot in objects_; FinishDestroy checks it and FlushDestroyed
    // renumbers it.
    go->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    ++liveCount_;
    if (byNameValid_) IndexName(go);
    // During a build the object stays not live, so components added to it get no callbacks until
    // MakeLive.
    if (!builds_.empty()) {
        go->scene_ = builds_.back().target;
        builds_.back().created.emplace_back(go);
    } else {
        go->scene_ = activeScene_;
        go->live_ = true;
    }
    if (parent) go->transform().SetParent(parent, false);
    return go;
}

GameObject* World::Instantiate(const Template& t) {
    return InstantiateAt(t, nullptr);
}

GameObject* World::Instantiate(const Template& t, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    const Pose pose{position, rotation, parent};
    return InstantiateAt(t, &pose);
}

// Builds the template as part of the scene being built (or the active scene), places the root
// when asked and wakes the new objects unless an outer build will.
GameObject* World::InstantiateAt(const Template& t, const Pose* pose) {
    // A nested build inherits the scene of the one around it.
    BeginBuild(builds_.empty() ? activeScene_ : builds_.back().target);
    GameObject* root = Create(t.name);
    if (t.build) t.build(*root);
    if (pose) {
        // The parent comes first because the pose is in world space and is converted through that
        // parent.
        if (pose->parent) root->transform().SetParent(pose->parent, false);
        root->transform().SetPositionAndRotation(pose->position, pose->rotation);
    }
    auto created = EndBuild();
    if (!builds_.empty()) {
        // The outer build takes these objects over, so they wake together with the rest of it.
        auto& outer = builds_.back().created;
        outer.insert(outer.end(), created.begin(), created.end());
    } else {
        MakeLive(created);
    }
    return root;
}

void World::BeginBuild(SceneHandle target) {
    builds_.push_back({target, {}});
}

std::vector<Ref<GameObject>> World::EndBuild() {
    SKV_CHECK(!builds_.empty(), "EndBuild closes a BeginBuild");
    auto created = std::move(builds_.back().created);
    builds_.pop_back();
    return created;
}

void World::MakeLive(const std::vector<Ref<GameObject>>& created) {
    // The whole batch becomes live before the first Awake, so a callback that reaches a sibling
    // object finds it live too. The refs cover objects freed by an earlier callback.
    for (auto& r : created)
        if (GameObject* go = r.get()) go->live_ = true;
    // Creation order puts every parent before its children.
    for (auto& r : created) {
        GameObject* go = r.get();
        if (!go || go->destroyPending_ || !go->activeInHierarchy()) continue;
        // Awake may add components, so the size is read again on each step.
        for (size_t i = 0; i < go->components_.size(); ++i) Transition(*go->components_[i]);
    }
}

// ---------------------------------------------------------------- lifecycle transitions

void World::Transition(Component& c) {
    GameObject& go = *c.gameObject_;
    // A lambda because the answer can change: Awake may deactivate or destroy its own object, and
    // it is asked again afterwards.
    auto activeHere = [&] { return go.live_ && !c.destroyPending_ && go.activeInHierarchy(); };
    if (!c.awoken_ && activeHere()) {
        // Set before the call, so a nested Transition does not run Awake twice.
        c.awoken_ = true;
        c.Awake();
    }
    bool desired = c.awoken_ && c.enabled_ && activeHere();
    if (desired && !c.inEnabledState_) {
        c.inEnabledState_ = true;
        // A component that has started goes straight back into the lists; a new one queues for
        // Start first. The pendingStart_ flag prevents a second entry if it is switched off and on
        // while waiting.
        if (c.started_) {
            AddToLists(c);
        } else if (!c.pendingStart_) {
            c.pendingStart_ = true;
            pendingStart_.emplace_back(&c);
        }
        c.OnEnable();
    } else if (!desired && c.inEnabledState_) {
        c.inEnabledState_ = false;
        // Taken off the lists before the callback, so OnDisable already sees a component that gets
        // no more per-frame calls.
        RemoveFromLists(c);
        c.OnDisable();
    }
}

void World::ForEachInSubtree(GameObject& go, const std::function<void(GameObject&)>& f) {
    f(go);
    auto children = go.transform().children();  // a callback may reparent
    for (GameObject* c : children)
        if (!c->destroyPending_) ForEachInSubtree(*c, f);
}

void World::RefreshSubtree(GameObject& root) {
    ForEachInSubtree(root, [this](GameObject& go) {
        // Objects still being built are skipped; MakeLive runs their transitions.
        if (!go.live_) return;
        for (size_t i = 0; i < go.components_.size(); ++i) {
            Component& c = *go.components_[i];
            Transition(c);
            // Deactivation stops the object's routines; delayed calls go on.
            if (c.routineCount_ > 0 && !go.activeInHierarchy()) scheduler_.StopAll(&c);
        }
    });
}

void World::OnComponentAdded(Component& c) {
    if (c.gameObject_->live_) Transition(c);
}

void World::OnEnabledChanged(Component& c) {
    Transition(c);
}

void World::OnActiveChanged(GameObject& go) {
    RefreshSubtree(go);
}

void World::EnsureStarted(Component& c) {
    // Lets Start run ahead of the queue. The queued entry stays behind, and RunPendingStarts skips
    // it because pendingStart_ is now false.
    if (c.started_ || !c.inEnabledState_) return;
    c.started_ = true;
    c.pendingStart_ = false;
    // Listed before Start, so a component that disables itself there is removed again by
    // Transition.
    AddToLists(c);
    c.Start();
}

// ---------------------------------------------------------------- per-frame lists

void World::AddToLists(Component& c) {
    const bool skip[3] = {c.noFixedUpdate_, c.noUpdate_, c.noLateUpdate_};
    for (int l = 0; l < 3; ++l) {
        // A slot of 0 or more means already listed; adding it twice would call the method twice
        // per walk.
        if (skip[l] || c.listSlot_[l] >= 0) continue;
        c.listSlot_[l] = static_cast<int>(lists_[l].size());
        lists_[l].push_back(&c);
    }
}

void World::RemoveFromLists(Component& c) {
    for (int l = 0; l < 3; ++l) {
        int s = c.listSlot_[l];
        if (s < 0) continue;
        // Nulled rather than erased, so a walk in progress keeps its indices.
        lists_[l][static_cast<size_t>(s)] = nullptr;
        c.listSlot_[l] = -1;
        listDirty_[l] = true;
    }
}

void World::Compact(List l) {
    if (!listDirty_[l]) return;
    auto& v = lists_[l];
    size_t out = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i]) continue;
        // Each survivor learns its new slot: [A, null, B] becomes [A, B] and B goes from 2 to 1.
        // Order is kept.
        v[i]->listSlot_[l] = static_cast<int>(out);
        v[out++] = v[i];
    }
    v.resize(out);
    listDirty_[l] = false;
}

template <class F>
void World::Walk(List l, F&& call) {
    Compact(l);
    // The size is read on each step, so a component appended by a callback is still reached in
    // this walk.
    auto& v = lists_[l];
    // Index walk: callbacks may enable, disable, create or destroy components.
    for (size_t i = 0; i < v.size(); ++i) {
        // Components live apart in memory: fetch a few ahead while this one runs.
        if (i + 8 < v.size() && v[i + 8]) __builtin_prefetch(v[i + 8]);
        Component* c = v[i];
        if (!c) continue;
        call(*c);
    }
}

void World::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        // The queue is moved out first, so components enabled by a Start collect in an empty one
        // for later.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : batch) {
            Component* c = r.get();
            // The ref is null if the component was freed, and the flag is false if EnsureStarted
            // got there first.
            if (!c || !c->pendingStart_) continue;
            c->pendingStart_ = false;
            // A component disabled while waiting loses its place here; enabling it again queues it
            // anew.
            if (c->started_ || !c->inEnabledState_) continue;
            c->started_ = true;
            AddToLists(*c);
            c->Start();
        }
        // What Start created waits for the next frame.
        break;
    }
}

// Calls one per-frame method on every component of a list; a component whose method turned
// out not to be overridden leaves the list.
template <void (Component::*method)(), bool Component::*notOverridden>
void World::RunPhase(List l) {
    Walk(l, [&](Component& c) {
        (c.*method)();
        // The slot is checked because the method may have disabled its own component, which
        // already took it off the list.
        if (c.*notOverridden && c.listSlot_[l] >= 0) {
            lists_[l][static_cast<size_t>(c.listSlot_[l])] = nullptr;
            c.listSlot_[l] = -1;
            listDirty_[l] = true;
        }
    });
}

void World::RunFixedUpdate() {
    RunPhase<&Component::FixedUpdate, &Component::noFixedUpdate_>(kFixed);
}
void World::RunUpdate() {
    RunPhase<&Component::Update, &Component::noUpdate_>(kUpdate);
}
void World::RunLateUpdate() {
    RunPhase<&Component::LateUpdate, &Component::noLateUpdate_>(kLate);
}

void World::SendApplicationFocus(bool focus) {
    // AllObjects returns a copy, so objects created by a callback do not get this call.
    for (auto* go : AllObjects()) {
        if (!Present(go) || !go->activeInHierarchy()) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.inEnabledState_) c.OnApplicationFocus(focus);
        }
    }
}

void World::SendApplicationPause(bool paused) {
    for (auto* go : AllObjects()) {
        if (!Present(go) || !go->activeInHierarchy()) continue;
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component& c = *go->components_[i];
            if (c.inEnabledState_) c.OnApplicationPause(paused);
        }
    }
}

// ---------------------------------------------------------------- finds

GameObject* World::FindWithTag(std::string_view tag) const {
    // Compacting keeps creation order, so the oldest match wins.
    for (auto& go : objects_)
        if (Present(go.get()) && go->tag == tag && go->activeInHierarchy()) return go.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (Present(go.get()) && go->tag == tag && go->activeInHierarchy()) out.push_back(go.get());
    return out;
}

void World::ForgetRecentFinds(bool missesOnly) const {
    // A new name can only make a remembered miss wrong. Remembered hits keep their list pointers,
    // which requires that inserting into byName_ does not move the existing lists.
    for (RecentFind& r : recentFinds_)
        if (!missesOnly || !r.list) r.used = false;
}

void World::IndexName(GameObject* go) const {
    auto it = byName_.find(std::string_view(go->name));
    if (it == byName_.end()) {
        it = byName_.emplace(go->name, std::vector<GameObject*>{}).first;
        ForgetRecentFinds(/*missesOnly=*/true);
    }
    it->second.push_back(go);
}

void World::UnindexName(GameObject* go) const {
    // After a rename the object may be filed under its former name, so looking it up by the
    // current one is no use.
    if (ObjectName::changes() != byNameRenames_) {
        byNameValid_ = false;  // the names moved: the index is made again when next needed
        return;
    }
    auto it = byName_.find(std::string_view(go->name));
    if (it == byName_.end()) return;
    std::erase(it->second, go);
    if (it->second.empty()) {
        byName_.erase(it);
        // A recent find may point to the list just erased, so hits are dropped as well.
        ForgetRecentFinds(/*missesOnly=*/false);
    }
}

GameObject* World::Find(std::string_view name) const {
    // Renames are noticed by count alone: any change since the last build of the index, in
    // whichever object, rebuilds it.
    if (!byNameValid_ || ObjectName::changes() != byNameRenames_) {
        byName_.clear();
        ForgetRecentFinds(/*missesOnly=*/false);
        for (auto& go : objects_)
            if (go) IndexName(go.get());
        byNameValid_ = true;
        byNameRenames_ = ObjectName::changes();
    }
    const RecentFind* recent = nullptr;
    for (const RecentFind& r : recentFinds_)
        if (r.used && r.name == name) {
            recent = &r;
            break;
        }
    if (!recent) {
        auto it = byName_.find(name);
        // Slots are reused in turn, so a new lookup replaces the entry filled longest ago.
        RecentFind& r = recentFinds_[nextRecentFind_];
        nextRecentFind_ = (nextRecentFind_ + 1) % kRecentFinds;
        r.name.assign(name);
        // Null records a miss, so repeated searches for an absent name skip the map too.
        r.list = it == byName_.end() ? nullptr : &it->second;
        r.used = true;
        recent = &r;
    }
    if (!recent->list) return nullptr;
    // The index also holds inactive and dying objects, so these are tested on each call and
    // toggling an object needs no index update.
    for (GameObject* go : *recent->list)
        if (Present(go) && go->activeInHierarchy()) return go;
    return nullptr;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(liveCount_);
    for (auto& go : objects_)
        if (go) out.push_back(go.get());
    return out;
}

// ---------------------------------------------------------------- destruction

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The mark goes on the root because DestroyAllExceptSurvivors looks at roots only; children
    // follow it.
    GameObject& root = go->transform().root().gameObject();
    root.dontDestroyOnLoad_ = true;
    root.scene_ = kSurvivorScene;
}

void World::Destroy(GameObject* go, float delay) {
    if (!go || go->destroyPending_) return;
    if (delay > 0) {
        // Held by ref, since the target may be freed before the delay runs out. The due time is in
        // game ticks.
        delayed_.push_back({Ref<Object>(go), true, clock_.gameTicks() + SecondsToTicks(delay)});
        return;
    }
    // Marks the whole subtree now, so it gets no more per-frame calls; callbacks and freeing wait
    // for the flush.
    MarkDestroy(*go);
    destroyObjects_.emplace_back(go);
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->destroyPending_) return;
    if (delay > 0) {
        delayed_.push_back({Ref<Object>(c), false, clock_.gameTicks() + SecondsToTicks(delay)});
        return;
    }
    c->destroyPending_ = true;
    // inEnabledState_ is left set, so FinishDestroy still knows that OnDisable is owed.
    RemoveFromLists(*c);
    destroyComponents_.emplace_back(c);
}

void World::MarkDestroy(GameObject& go) {
    // No callback runs here, so the children are walked in place.
    go.destroyPending_ = true;
    for (auto& c : go.components_) {
        c->destroyPending_ = true;
        RemoveFromLists(*c);
    }
    for (GameObject* child : go.transform().children_)
        if (!child->destroyPending_) MarkDestroy(*child);
}

void World::FinishDestroy(Component& c) {
    bool wasEnabled = c.inEnabledState_;
    // Cleared before OnDisable, so a nested Transition cannot send it a second time.
    c.inEnabledState_ = false;
    RemoveFromLists(c);
    if (wasEnabled) c.OnDisable();
    // A component that never had Awake gets no OnDestroy either.
    if (c.awoken_) c.OnDestroy();
    scheduler_.Forget(&c);
}

void World::FinishDestroy(GameObject& root) {
    // Callbacks first, parent before children (a callback may add children: they go too),
    // then unlink and free everything.
    std::vector<GameObject*> doomed{&root};
    root.doomed_ = true;
    size_t processed = 0;
    for (;;) {
        // doomed grows while it is scanned, so this reaches the full depth; doomed_ keeps an
        // object from being listed twice.
        for (size_t i = 0; i < doomed.size(); ++i)
            for (GameObject* c : doomed[i]->transform().children())
                if (!c->doomed_) {
                    c->doomed_ = true;
                    doomed.push_back(c);
                }
        // With a root and one child, the first pass runs 2. If a callback adds a child, the next
        // scan finds 3 and runs the new one; the scan after that adds nothing and the loop ends.
        if (processed == doomed.size()) break;
        for (; processed < doomed.size(); ++processed) {
            GameObject* go = doomed[processed];
            go->destroyPending_ = true;
            for (size_t i = 0; i < go->components_.size(); ++i) {
                go->components_[i]->destroyPending_ = true;
                FinishDestroy(*go->components_[i]);
            }
        }
    }
    // Only the root has a parent outside the doomed set, so this is the one link to cut from a
    // survivor's list.
    if (GameObject* p = root.transform().parent_) {
        auto& sib = p->transform().children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root), sib.end());
    }
    for (GameObject* go : doomed) {
        // Links are cleared before anything is freed, so no doomed object points to a neighbour
        // that has already gone.
        go->transform().parent_ = nullptr;
        go->transform().children_.clear();
    }
    for (GameObject* go : doomed) {
        size_t idx = go->worldIndex_;
        SKV_CHECK(idx < objects_.size() && objects_[idx].get() == go,
                  "a destroyed object is where the world keeps it");
        // Unindexing reads the object's name, so it must come before the reset.
        if (byNameValid_) UnindexName(go);
        objects_[idx].reset();
        --liveCount_;
    }
}

void World::FlushDestroyed() {
    // Callbacks may destroy more; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Moved out, so a callback that destroys something adds to a fresh queue for the next
        // round.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c) continue;
            GameObject& go = *c->gameObject_;
            if (go.destroyPending_) continue;  // goes with its object
            FinishDestroy(*c);
            auto& v = go.components_;
            // Searched for after the callbacks, since they may have added components and moved the
            // vector's storage.
            for (size_t i = 0; i < v.size(); ++i)
                if (v[i].get() == c) {
                    v.erase(v.begin() + static_cast<long>(i));
                    break;
                }
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        // A null ref here means the object already went with an ancestor earlier in the batch.
        for (auto& r : objs)
            if (GameObject* go = r.get()) FinishDestroy(*go);
    }
    // Drop the empty slots so walks over objects stay short.
    size_t out = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (!objects_[i]) continue;
        // Slots shift down in order: [A, null, C] becomes [A, C] and C gets index 1.
        objects_[i]->worldIndex_ = out;
        objects_[out++] = std::move(objects_[i]);
    }
    objects_.resize(out);
}

void World::RunDestruction() {
    if (!delayed_.empty()) {
        Ticks now = clock_.gameTicks();
        std::vector<DelayedDestroy> due;
        // Entries still waiting stay in front in their order; those due at or before now gather at
        // the end and are cut off.
        auto it = std::stable_partition(delayed_.begin(), delayed_.end(),
                                        [now](const DelayedDestroy& d) { return d.due > now; });
        due.assign(it, delayed_.end());
        delayed_.erase(it, delayed_.end());
        for (auto& d : due) {
            Object* o = d.target.get();
            if (!o) continue;
            // The flag was stored with the request and decides which type the shared Object
            // pointer is cast back to.
            if (d.isObject)
                Destroy(static_cast<GameObject*>(o));
            else
                Destroy(static_cast<Component*>(o));
        }
    }
    if (destroyObjects_.empty() && destroyComponents_.empty()) return;
    FlushDestroyed();
}

void World::DestroyScene(SceneHandle scene) {
    // Roots are enough, because MarkDestroy takes their children along. The flush follows at once
    // instead of waiting for RunDestruction.
    for (auto* go : AllObjects())
        if (!go->transform().parent_ && go->scene_ == scene && !go->destroyPending_) {
            MarkDestroy(*go);
            destroyObjects_.emplace_back(go);
        }
    FlushDestroyed();
}

void World::DestroyAllExceptSurvivors(SceneHandle keep) {
    // A keep of 0 spares no scene; otherwise roots in that scene stay along with the survivors.
    for (auto* go : AllObjects())
        if (!go->transform().parent_ && !go->dontDestroyOnLoad_ && !go->destroyPending_ &&
            (keep == 0 || go->scene_ != keep)) {
            MarkDestroy(*go);
            destroyObjects_.emplace_back(go);
        }
    FlushDestroyed();
}

void World::DestroyEverything() {
    // Survivors go in the second pass, so the ordinary objects' last callbacks can still reach
    // them.
    DestroyAllExceptSurvivors();
    for (auto* go : AllObjects())
        if (!go->transform().parent_ && !go->destroyPending_) {
            MarkDestroy(*go);
            destroyObjects_.emplace_back(go);
        }
    FlushDestroyed();
    // Delayed requests and queued starts left over, including those made by the last callbacks,
    // are dropped.
    delayed_.clear();
    pendingStart_.clear();
}

}  // namespace eng
