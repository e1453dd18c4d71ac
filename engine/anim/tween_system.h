#pragma once
// The anim module's part of the frame, run in the Animate phase (after Update and the
// routines, before LateUpdate): it moves on every running tween, then the animation players,
// timelines and particle systems of the world. Add it with engine.AddSystem<TweenSystem>().

#include <memory>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/core/handle.h"
#include "engine/engine.h"

namespace eng {

class Component;
class GameObject;

// A component the system moves on every frame (players, timelines, particle systems).
class Animated {
public:
    virtual ~Animated() = default;
    // `gameDt` and `realDt` in seconds: the frame's scaled and unscaled time.
    virtual void AnimateStep(float gameDt, float realDt) = 0;
};

// The running tweens; shared with the tweens so a held tween can restart itself safely.
struct TweenRegistry {
    Engine* engine = nullptr;
    std::vector<TweenPtr> running;
    void Start(const TweenPtr& t);
};

class TweenSystem : public EngineSystem {
public:
    // Animated components run in these groups, in this order each frame.
    enum class Order { Timeline, Player, Particles };

    TweenSystem();
    ~TweenSystem() override;

    // The engine's tween system, or nullptr (with one warning per engine) when it has none.
    static TweenSystem* Of(Engine& engine);

    // Starts `t` on this system's clocks and returns it.
    TweenPtr Start(Engine& engine, TweenPtr t);
    // Kills every running tween bound to `target`; returns how many.
    int Kill(GameObject* target, bool complete = false);
    size_t runningCount() const;

    void Register(Component& c, Animated& a, Order order);
    void Unregister(Component& c);

    void Animate(Engine& engine) override;
    void Shutdown(Engine& engine) override;

private:
    struct Entry {
        Ref<Component> ref;
        Animated* animated;
        Order order;
    };
    std::shared_ptr<TweenRegistry> registry_;
    std::vector<Entry> animated_;
    bool warned_ = false;
};

}  // namespace eng
