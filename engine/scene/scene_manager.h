#pragma once
// The build list (index <-> name <-> builder) and scene loading. Loads asked for during a
// frame happen at its end, never inside the caller; an additive load never changes the
// active scene; a single load destroys everything not marked to survive.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/time/async_operation.h"

namespace eng {

enum class LoadSceneMode { Single, Additive };

struct SceneInfo {
    SceneHandle handle = 0;
    int buildIndex = -1;
    std::string name;
    bool isLoaded = false;
    bool IsValid() const { return handle != 0; }
};

// Handed to a scene builder. The builder creates the scene's objects (they wake when the
// scene activates) and may queue more steps, one per frame in an asynchronous load, so a
// large level loads without a hitch.
class SceneBuild {
public:
    SceneBuild(World& world, const SceneInfo& info) : world_(world), info_(info) {}
    World& world() const { return world_; }
    const SceneInfo& scene() const { return info_; }
    void Step(std::function<void()> step) { steps_.push_back(std::move(step)); }

private:
    friend class SceneManager;
    World& world_;
    SceneInfo info_;
    std::vector<std::function<void()>> steps_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}

    // --- the build list ---
    // Puts a scene at a build index (indices are the game's contract).
    void SetBuildEntry(int index, std::string name, SceneBuilder builder);
    int AddToBuild(std::string name, SceneBuilder builder);  // at the next free index
    int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
    int BuildIndexOf(std::string_view name) const;
    std::string NameOfBuildIndex(int index) const;

    // --- loading ---
    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation LoadSceneAsync(std::string_view name,
                                  LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    AsyncOperation UnloadSceneAsync(std::string_view name);
    AsyncOperation UnloadSceneAsync(int buildIndex);

    // --- what is loaded ---
    SceneInfo GetActiveScene() const;
    bool SetActiveScene(SceneHandle handle);
    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    SceneInfo GetSceneAt(int i) const;
    SceneInfo GetSceneByName(std::string_view name) const;
    SceneInfo GetSceneByBuildIndex(int buildIndex) const;
    bool IsLoaded(int buildIndex) const { return GetSceneByBuildIndex(buildIndex).isLoaded; }
    // Counts single loads; the back key uses it so a press does not carry into a new scene.
    uint64_t singleLoadSerial() const { return singleLoads_; }

    // Called after a scene has been activated.
    void AddSceneLoadedListener(std::function<void(const SceneInfo&, LoadSceneMode)> f) {
        loadedListeners_.push_back(std::move(f));
    }

    // --- engine side ---
    // Loads at once, outside any frame (the first scene at boot, tests).
    void LoadImmediately(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // The end-of-frame safe point: runs what was asked for during the frame.
    void ProcessRequests();
    bool HasWork() const { return !requests_.empty() || !async_.empty(); }

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    struct Request {
        int index;
        LoadSceneMode mode;
        bool unload;
        std::shared_ptr<AsyncOperationState> op;  // null for a synchronous load
    };
    struct AsyncLoad {
        int index;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperationState> op;
        SceneInfo info;
        std::vector<std::function<void()>> steps;
        size_t nextStep = 0;
        bool started = false;
        std::vector<Ref<GameObject>> created;
    };

    int ResolveName(std::string_view name, const char* what) const;
    bool ValidIndex(int index, const char* what) const;
    SceneInfo Begin(int index);
    void RunStep(AsyncLoad& a, const std::function<void()>& step);
    void Activate(const SceneInfo& info, LoadSceneMode mode,
                  const std::vector<Ref<GameObject>>& created);
    void LoadNow(int index, LoadSceneMode mode);
    void UnloadNow(int index, const std::shared_ptr<AsyncOperationState>& op);

    World& world_;
    std::vector<Entry> build_;
    std::vector<SceneInfo> loaded_;
    SceneHandle active_ = 0;
    SceneHandle nextHandle_ = 1;
    std::vector<Request> requests_;
    std::vector<std::unique_ptr<AsyncLoad>> async_;
    std::vector<std::function<void(const SceneInfo&, LoadSceneMode)>> loadedListeners_;
    uint64_t singleLoads_ = 0;
};

}  // namespace eng
