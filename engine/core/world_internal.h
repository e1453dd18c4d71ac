#pragma once
// The engine's side of the World: the frame phases the engine drives, the scene building the
// scene manager drives and the hooks of the object model. Only engine/ includes this (and
// tests of the engine itself); game code sees world.h.

#include <vector>

#include "engine/core/world.h"

namespace eng {

class WorldInternal {
public:
    // --- frame phases (driven by Engine) ---
    static void RunPendingStarts(World& w) { w.RunPendingStarts(); }
    static void RunFixedUpdate(World& w) { w.RunFixedUpdate(); }
    static void RunUpdate(World& w) { w.RunUpdate(); }
    static void RunLateUpdate(World& w) { w.RunLateUpdate(); }
    // Due delayed destroys and everything destroyed this frame.
    static void RunDestruction(World& w) { w.RunDestruction(); }
    static void SendApplicationFocus(World& w, bool focus) { w.SendApplicationFocus(focus); }
    static void SendApplicationPause(World& w, bool paused) { w.SendApplicationPause(paused); }
    // Makes sure a component has had its Start before a contact callback reaches it.
    static void EnsureStarted(World& w, Component& c) { w.EnsureStarted(c); }
    static void SetEngine(World& w, Engine* e) { w.SetEngine(e); }

    // --- scene support (driven by SceneManager) ---
    static void SetActiveScene(World& w, SceneHandle s) { w.SetActiveScene(s); }
    static SceneHandle activeScene(const World& w) { return w.activeScene(); }
    static void BeginBuild(World& w, SceneHandle target) { w.BeginBuild(target); }
    // Ends the innermost build and returns what it created (not yet live).
    static std::vector<Ref<GameObject>> EndBuild(World& w) { return w.EndBuild(); }
    static void MakeLive(World& w, const std::vector<Ref<GameObject>>& created) {
        w.MakeLive(created);
    }
    // Destroys at once every object whose root is in `scene` (OnDisable, OnDestroy).
    static void DestroyScene(World& w, SceneHandle scene) { w.DestroyScene(scene); }
    // Destroys at once everything but the survivors; used by single scene loads and quit.
    static void DestroyAllExceptSurvivors(World& w, SceneHandle keep = 0) {
        w.DestroyAllExceptSurvivors(keep);
    }
    static void DestroyEverything(World& w) { w.DestroyEverything(); }
    static bool building(const World& w) { return w.building(); }

    // --- the object model's hooks ---
    static void OnComponentAdded(World& w, Component& c) { w.OnComponentAdded(c); }
    static void OnEnabledChanged(World& w, Component& c) { w.OnEnabledChanged(c); }
    static void OnActiveChanged(World& w, GameObject& go) { w.OnActiveChanged(go); }
};

}  // namespace eng
