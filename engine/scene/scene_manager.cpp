/*
 * Turns entries of the build list into live scenes in the world and takes them out again. The
 * public load and unload calls mostly just check their argument and queue work; ProcessRequests
 * later carries out the plain requests in order, then moves the asynchronous loads on. On both
 * paths the builder runs between BeginBuild and EndBuild, which yields the objects it made, and
 * Activate then lists the scene and wakes them. The list of loaded scenes, the active handle and
 * the world's own active scene change together.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/core/world_internal.h"
#include "engine/platform/log.h"

namespace eng {

// Replaces an entry already at that index. Setting index 3 in an empty list grows it to four, and
// 0 to 2 stay without a builder, which ValidIndex rejects and BuildIndexOf passes over.
void SceneManager::SetBuildEntry(int index, std::string name, SceneBuilder builder) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= build_.size()) build_.resize(static_cast<size_t>(index) + 1);
    build_[static_cast<size_t>(index)] = {std::move(name), std::move(builder)};
}

int SceneManager::AddToBuild(std::string name, SceneBuilder builder) {
    int index = static_cast<int>(build_.size());
    SetBuildEntry(index, std::move(name), std::move(builder));
    return index;
}

// Where two entries share a name, the lower index wins.
int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i].builder && build_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string SceneManager::NameOfBuildIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= build_.size()) return {};
    return build_[static_cast<size_t>(index)].name;
}

int SceneManager::ResolveName(std::string_view name, const char* what) const {
    int index = BuildIndexOf(name);
    if (index < 0)
        LogError(std::string("Scene '") + std::string(name) + "' couldn't be " + what +
                 " because it has not been added to the build list");
    return index;
}

bool SceneManager::ValidIndex(int index, const char* what) const {
    bool ok = index >= 0 && static_cast<size_t>(index) < build_.size() &&
              build_[static_cast<size_t>(index)].builder;
    if (!ok)
        LogError("Scene with build index " + std::to_string(index) + " couldn't be " + what +
                 " because it is not in the build list");
    return ok;
}

// The name is resolved now, so a wrong one is logged during the call and nothing is queued.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    int index = ResolveName(name, "loaded");
    if (index >= 0) requests_.push_back({index, mode, false, nullptr});
}

void SceneManager::LoadScene(int index, LoadSceneMode mode) {
    if (ValidIndex(index, "loaded")) requests_.push_back({index, mode, false, nullptr});
}

AsyncOperation SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    int index = ResolveName(name, "loaded");
    if (index < 0) return AsyncOperation(nullptr);
    return LoadSceneAsync(index, mode);
}

AsyncOperation SceneManager::LoadSceneAsync(int index, LoadSceneMode mode) {
    if (!ValidIndex(index, "loaded")) return AsyncOperation(nullptr);
    auto op = std::make_shared<AsyncOperationState>();
    auto a = std::make_unique<AsyncLoad>();
    a->index = index;
    a->mode = mode;
    // Shared by the caller's handle and the queued load: ProcessRequests writes progress into it
    // and reads from it whether activation is allowed.
    a->op = op;
    async_.push_back(std::move(a));
    return AsyncOperation(op);
}

AsyncOperation SceneManager::UnloadSceneAsync(std::string_view name) {
    SceneInfo s = GetSceneByName(name);
    if (!s.isLoaded) {
        LogError("Scene '" + std::string(name) + "' couldn't be unloaded because it is not loaded");
        return AsyncOperation(nullptr);
    }
    return UnloadSceneAsync(s.buildIndex);
}

// Tests what is loaded at the time of the call, so a scene whose load is still queued is refused.
// The mode stored in the request plays no part in an unload.
AsyncOperation SceneManager::UnloadSceneAsync(int index) {
    if (!IsLoaded(index)) {
        LogError("Scene with build index " + std::to_string(index) +
                 " couldn't be unloaded because it is not loaded");
        return AsyncOperation(nullptr);
    }
    auto op = std::make_shared<AsyncOperationState>();
    requests_.push_back({index, LoadSceneMode::Additive, true, op});
    return AsyncOperation(op);
}

SceneInfo SceneManager::GetActiveScene() const {
    for (auto& s : loaded_)
        if (s.handle == active_) return s;
    return {};
}

// Scenes still being built are not in loaded_, so their handles are refused and the active scene
// stays as it was.
bool SceneManager::SetActiveScene(SceneHandle h) {
    for (auto& s : loaded_)
        if (s.handle == h && s.isLoaded) {
            active_ = h;
            WorldInternal::SetActiveScene(world_, h);
            return true;
        }
    return false;
}

SceneInfo SceneManager::GetSceneAt(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= loaded_.size()) return {};
    return loaded_[static_cast<size_t>(i)];
}

SceneInfo SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : loaded_)
        if (s.name == name) return s;
    return {};
}

SceneInfo SceneManager::GetSceneByBuildIndex(int index) const {
    for (auto& s : loaded_)
        if (s.buildIndex == index) return s;
    return {};
}

// Expects an index already checked by the caller. Handles count up from 1, leaving 0 to mean no
// scene, and isLoaded stays false until Activate.
SceneInfo SceneManager::Begin(int index) {
    SceneInfo info;
    info.handle = nextHandle_++;
    info.buildIndex = index;
    info.name = build_[static_cast<size_t>(index)].name;
    return info;
}

void SceneManager::Activate(const SceneInfo& info, LoadSceneMode mode,
                            const std::vector<Ref<GameObject>>& created) {
    if (mode == LoadSceneMode::Single) {
        ++singleLoads_;
        // An asynchronous load gets here with the old scenes still standing and its own objects
        // already built, so its handle is passed to spare them.
        WorldInternal::DestroyAllExceptSurvivors(world_, info.handle);
        loaded_.clear();
    }
    SceneInfo s = info;
    s.isLoaded = true;
    loaded_.push_back(s);
    // An additive scene becomes active only when no loaded scene is.
    if (mode == LoadSceneMode::Single || active_ == 0 || !GetActiveScene().isLoaded) {
        active_ = s.handle;
        WorldInternal::SetActiveScene(world_, s.handle);
    }
    // The scene is listed, and made active if it is to be, before its objects wake, so code run on
    // waking finds it loaded. Listeners come after that.
    WorldInternal::MakeLive(world_, created);
    for (auto& f : loadedListeners_) f(s, mode);
}

void SceneManager::LoadNow(int index, LoadSceneMode mode) {
    SceneInfo info = Begin(index);
    if (mode == LoadSceneMode::Single) {
        // The old scenes go first, then the new one is built and wakes.
        WorldInternal::DestroyAllExceptSurvivors(world_);
        loaded_.clear();
        active_ = 0;
    }
    SceneBuild b(world_, info);
    WorldInternal::BeginBuild(world_, info.handle);
    build_[static_cast<size_t>(index)].builder(b);
    // Steps the builder queued all run within this call, before EndBuild, so their objects are
    // collected with the builder's own.
    for (size_t i = 0; i < b.steps_.size(); ++i) b.steps_[i]();
    auto created = WorldInternal::EndBuild(world_);
    Activate(info, mode, created);
}

void SceneManager::LoadImmediately(int index, LoadSceneMode mode) {
    if (ValidIndex(index, "loaded")) LoadNow(index, mode);
}

// Takes the first loaded scene with this index, so of two additive copies the earlier one goes. If
// the scene has gone since the request, the operation is still completed and nobody waits on it
// forever.
void SceneManager::UnloadNow(int index, const std::shared_ptr<AsyncOperationState>& op) {
    SceneInfo s = GetSceneByBuildIndex(index);
    if (s.isLoaded) {
        WorldInternal::DestroyScene(world_, s.handle);
        loaded_.erase(std::remove_if(loaded_.begin(), loaded_.end(),
                                     [&](const SceneInfo& x) { return x.handle == s.handle; }),
                      loaded_.end());
        if (active_ == s.handle) {
            // The longest-loaded remaining scene takes over, or 0 when none is left.
            active_ = loaded_.empty() ? 0 : loaded_.front().handle;
            WorldInternal::SetActiveScene(world_, active_);
        }
    }
    if (op) {
        op->progress = 1.0f;
        op->isDone = true;
    }
}

// Frames pass between steps, so every step opens and closes a build of its own under the scene's
// one handle. The objects gather in `created` and stay unwoken until Activate.
void SceneManager::RunStep(AsyncLoad& a, const std::function<void()>& step) {
    WorldInternal::BeginBuild(world_, a.info.handle);
    step();
    auto made = WorldInternal::EndBuild(world_);
    a.created.insert(a.created.end(), made.begin(), made.end());
}

void SceneManager::ProcessRequests() {
    // Synchronous loads and unloads, in the order they were asked for.
    auto reqs = std::move(requests_);
    // Loads asked for by the builders and listeners run below land in this emptied list and wait
    // for the next call.
    requests_.clear();
    for (auto& r : reqs) {
        if (r.unload)
            UnloadNow(r.index, r.op);
        else
            LoadNow(r.index, r.mode);
    }
    // Asynchronous loads: the builder in the frame of the request, one queued step per
    // frame after it, activation in a later frame once allowed.
    for (size_t i = 0; i < async_.size();) {
        // The load is held by pointer, so `a` stays valid if a builder asks for another
        // asynchronous load and async_ grows. The newcomer is reached in this same pass.
        AsyncLoad& a = *async_[i];
        bool finished = false;
        if (!a.started) {
            a.started = true;
            a.info = Begin(a.index);
            SceneBuild b(world_, a.info);
            RunStep(a, [&] { build_[static_cast<size_t>(a.index)].builder(b); });
            a.steps = std::move(b.steps_);
        } else if (a.nextStep < a.steps.size()) {
            auto step = std::move(a.steps[a.nextStep++]);
            RunStep(a, step);
        } else if (a.op->allowSceneActivation) {
            Activate(a.info, a.mode, a.created);
            a.op->progress = 1.0f;
            a.op->isDone = true;
            finished = true;
        }
        if (!finished) {
            // The builder counts as one part beside its steps. With three steps, progress is 0.225
            // after the builder and 0.9 after the last step, where it stays until activation sets
            // it to 1.
            float total = static_cast<float>(a.steps.size() + 1);
            float done = static_cast<float>(a.nextStep + 1);
            a.op->progress = 0.9f * done / total;
        }
        // Erasing moves the next load into position i, so the index advances only when nothing was
        // removed.
        if (finished)
            async_.erase(async_.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

}  // namespace eng
