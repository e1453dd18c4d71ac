/*
 * Plays keyframe clips on a tree of objects. Play, CrossFade and a used trigger all go through
 * Enter, which replaces a layer's record of state, time and fade. AnimateStep then takes at most
 * one transition per layer, advances the clocks, follows a finished state to its next one, and
 * calls Sample, which writes the transforms. Sample goes through the layers in index order, so the
 * last layer to write a property wins. Transitions and next states are kept as names and looked up
 * when used, so states may be added after them.
 */
#include "engine/anim/animation_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/platform/log.h"

namespace eng {

// The two early returns leave t strictly between the first and last key, so upper_bound finds a
// key that has another before it. With keys at 0.25 and 0.8, t = 0.525 gives f = 0.5. Where two
// inner keys share a time, the second holds from that time on, which makes a jump.
Vector3 AnimationTrack::Sample(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float x, const Keyframe& k) { return x < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float f = span > 0 ? (t - lo->time) / span : 1.0f;
    return lo->value + (hi->value - lo->value) * f;
}

namespace {
AnimationTrack MakeTrack(TrackProperty p, std::vector<Keyframe> keys, std::string path) {
    // Sample's binary search needs the keys in time order. The stable sort leaves keys of equal
    // time as the caller gave them, so the caller decides which side of a jump is which.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return {std::move(path), p, std::move(keys), {}};
}
}  // namespace

AnimationState& AnimationState::Position(std::vector<Keyframe> keys, std::string path) {
    tracks.push_back(MakeTrack(TrackProperty::Position, std::move(keys), std::move(path)));
    return *this;
}
AnimationState& AnimationState::Rotation(std::vector<Keyframe> keys, std::string path) {
    tracks.push_back(MakeTrack(TrackProperty::Rotation, std::move(keys), std::move(path)));
    return *this;
}
AnimationState& AnimationState::Scale(std::vector<Keyframe> keys, std::string path) {
    tracks.push_back(MakeTrack(TrackProperty::Scale, std::move(keys), std::move(path)));
    return *this;
}

AnimationState& AnimationPlayer::AddState(std::string name, float length, bool loop) {
    if (defaultState.empty()) defaultState = name;  // the first state, as in an editor
    AnimationState s;
    s.name = std::move(name);
    s.length = std::max(0.0f, length);
    s.loop = loop;
    // The deque keeps the returned reference valid while more states are pushed, so tracks can be
    // chained onto it later. A second state of the same name is not found by name, as IndexOf
    // returns the first match.
    states_.push_back(std::move(s));
    return states_.back();
}

const AnimationState* AnimationPlayer::FindState(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &states_[static_cast<size_t>(i)];
}

int AnimationPlayer::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimationPlayer::AddTransition(std::string trigger, std::string to, std::string from,
                                    int layer, float fadeSeconds) {
    transitions_.push_back({std::move(trigger), std::move(to), std::move(from), std::max(0, layer),
                            std::max(0.0f, fadeSeconds)});
}

// A fade that is interrupted drops its old `from` state: the new blend starts from the full pose
// of the state that was fading in, not from the mix of the two. A layer past the end grows
// layers_, and the new ones in between stay idle with state -1.
void AnimationPlayer::Enter(int layer, int state, float time, float fade) {
    if (layer < 0) return;
    if (static_cast<size_t>(layer) >= layers_.size())
        layers_.resize(static_cast<size_t>(layer) + 1);
    Layer& L = layers_[static_cast<size_t>(layer)];
    Layer next{state, std::max(0.0f, time)};
    if (fade > 0 && L.state >= 0) {
        next.from = L.state;
        next.fromTime = L.time;
        next.fade = fade;
    }
    L = next;
}

void AnimationPlayer::CrossFade(std::string_view state, float seconds, int layer) {
    const int i = IndexOf(state);
    if (i < 0) {
        LogWarning("Animation: " + gameObject().name + " has no state \"" + std::string(state) +
                   "\"");
        return;
    }
    if (layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
        layers_[static_cast<size_t>(layer)].state == i)
        return;
    Enter(layer, i, 0, seconds);
}

bool AnimationPlayer::isFading(int layer) const {
    return layer >= 0 && static_cast<size_t>(layer) < layers_.size() &&
           layers_[static_cast<size_t>(layer)].from >= 0;
}

void AnimationPlayer::Play(std::string_view state, int layer, float normalizedTime) {
    const int i = IndexOf(state);
    if (i < 0) {
        LogWarning("Animation: " + gameObject().name + " has no state \"" + std::string(state) +
                   "\"");
        return;
    }
    Enter(layer, i, Clamp01(normalizedTime) * states_[static_cast<size_t>(i)].length);
}

void AnimationPlayer::SetTrigger(std::string_view name) {
    if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void AnimationPlayer::ResetTrigger(std::string_view name) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool AnimationPlayer::IsTriggerSet(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

const std::string& AnimationPlayer::currentState(int layer) const {
    static const std::string none;
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return none;
    const int s = layers_[static_cast<size_t>(layer)].state;
    return s < 0 ? none : states_[static_cast<size_t>(s)].name;
}

float AnimationPlayer::currentLength(int layer) const {
    const AnimationState* s = FindState(currentState(layer));
    return s ? s->length : 0.0f;
}

float AnimationPlayer::time(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return 0;
    return layers_[static_cast<size_t>(layer)].time;
}

float AnimationPlayer::normalizedTime(int layer) const {
    const float len = currentLength(layer);
    if (currentState(layer).empty()) return 0;
    // A zero-length state counts as finished at once. A looping state's time is not wrapped, so
    // 2.25 s into a 1 s loop gives 2.25.
    return len > 0 ? time(layer) / len : 1.0f;
}

void AnimationPlayer::OnEnable() {
    if (auto* sys = TweenSystem::Of(engine()))
        sys->Register(*this, *this, TweenSystem::Order::Player);
    if (currentState(0).empty() && !defaultState.empty()) Play(defaultState, 0);
}

void AnimationPlayer::OnDisable() {
    // An empty layer list is what makes OnEnable start the default state again. Triggers stay set,
    // and the registration lasts until OnDestroy.
    if (!keepStateOnDisable) layers_.clear();
}

void AnimationPlayer::OnDestroy() {
    if (auto* sys = engine().GetSystem<TweenSystem>()) sys->Unregister(*this);
}

Transform* AnimationPlayer::Resolve(const AnimationTrack& track) {
    if (track.path.empty()) return &transform();
    // A figure's clips drive thirty bones a frame: the bone found last time is used again
    // while it is still that child (alive, of that name, below this player).
    if (GameObject* go = track.resolved.get())
        if (!go->destroyPending() && go->transform().IsChildOf(transform()))
            return &go->transform();
    Transform* t = transform().Find(track.path);
    // A failed search stores an empty reference, so the path is searched again next time and a
    // child added later is found.
    track.resolved = Ref<GameObject>(t ? &t->gameObject() : nullptr);
    return t;
}

void AnimationPlayer::AnimateStep(float gameDt, float realDt) {
    const float dt = (unscaled ? realDt : gameDt) * speed;
    // States may be added after the player was enabled (scenes build it that way).
    if (currentState(0).empty() && !defaultState.empty()) Play(defaultState, 0);
    for (size_t li = 0; li < layers_.size(); ++li) {
        // Triggers first: a transition taken this frame plays from the new state's start.
        for (const Transition& tr : transitions_) {
            // Only layers that exist are visited, so a trigger for layer 1 waits until something
            // has been played there. An unknown target leaves the trigger set. A transition that
            // is taken uses the trigger up, so a later layer listening for the same name does not
            // see it in this step.
            if (static_cast<size_t>(tr.layer) != li || !IsTriggerSet(tr.trigger)) continue;
            if (!tr.from.empty() && tr.from != currentState(static_cast<int>(li))) continue;
            const int to = IndexOf(tr.to);
            if (to < 0) continue;
            ResetTrigger(tr.trigger);
            Enter(static_cast<int>(li), to, 0, tr.fade);
            break;
        }
        Layer& L = layers_[li];
        if (L.state < 0) continue;
        L.time = std::max(0.0f, L.time + dt);
        if (L.from >= 0) {
            L.fromTime = std::max(0.0f, L.fromTime + dt);
            // The absolute step lets a fade finish even when a negative speed runs the clocks
            // backwards.
            L.faded += std::fabs(dt);
            if (L.faded >= L.fade) L.from = -1;
        }
        // A state that ended may hand over to its next state, carrying the extra time.
        for (int hops = 0; hops < 8; ++hops) {
            // At 0.85 s in a 0.8 s state the next one starts 0.05 s in. The cap of eight hops ends
            // a ring of zero-length states, which would use up no time and never stop. A running
            // fade carries over to the new state.
            const AnimationState& s = states_[static_cast<size_t>(L.state)];
            if (s.loop || L.time < s.length || s.next.empty()) break;
            const int next = IndexOf(s.next);
            if (next < 0) break;
            L.time -= s.length;
            L.state = next;
        }
    }
    Sample();
}

void AnimationPlayer::SampleState(const AnimationState& s, float time, std::vector<Written>& out) {
    float t = time;
    // A loop wraps, so 2.25 s in a 1 s clip samples at 0.25, and exactly 1 s is the start again.
    // Other states hold their end, also while they are being faded out.
    if (s.loop && s.length > 0)
        t = std::fmod(t, s.length);
    else
        t = std::min(t, s.length);
    for (const AnimationTrack& track : s.tracks) {
        Transform* tr = Resolve(track);
        if (tr) out.push_back({tr, track.property, track.Sample(t)});
    }
}

void AnimationPlayer::Sample() {
    for (const Layer& L : layers_) {
        if (L.state < 0) continue;
        toPose_.clear();
        SampleState(states_[static_cast<size_t>(L.state)], L.time, toPose_);
        // w is below 1 only while `from` is a valid index, so the old pose is sampled just for a
        // running fade. 0.1 s into a 0.25 s fade gives 0.4.
        const float w = L.from >= 0 && L.fade > 0 ? Clamp01(L.faded / L.fade) : 1.0f;
        fromPose_.clear();
        if (w < 1) SampleState(states_[static_cast<size_t>(L.from)], L.fromTime, fromPose_);
        auto write = [](const Written& x, const Written* blendFrom, float weight) {
            Transform* tr = x.target;
            // A pose that holds still is not written again, so physics and the renderer do
            // not see a held platform as moved every frame.
            switch (x.property) {
                case TrackProperty::Position: {
                    Vector3 v =
                        blendFrom ? Vector3::Lerp(blendFrom->value, x.value, weight) : x.value;
                    if (tr->localPosition() != v) tr->SetLocalPosition(v);
                    break;
                }
                case TrackProperty::Rotation: {
                    Quaternion q = Quaternion::Euler(x.value).normalized();
                    if (blendFrom)
                        q = Quaternion::Slerp(Quaternion::Euler(blendFrom->value).normalized(), q,
                                              weight);
                    if (tr->localRotation() != q) tr->SetLocalRotation(q);
                    break;
                }
                case TrackProperty::Scale: {
                    Vector3 v =
                        blendFrom ? Vector3::Lerp(blendFrom->value, x.value, weight) : x.value;
                    if (tr->localScale() != v) tr->SetLocalScale(v);
                    break;
                }
            }
        };
        // Poses are paired by target and property. A track that only the new state has finds no
        // partner and takes its full value from the first frame of the fade.
        for (const Written& x : toPose_) {
            const Written* from = nullptr;
            for (const Written& f : fromPose_)
                if (f.target == x.target && f.property == x.property) from = &f;
            write(x, from, w);
        }
        // What only the old state moved keeps its last value, blended nowhere.
        for (const Written& f : fromPose_) {
            bool inNew = false;
            for (const Written& x : toPose_)
                inNew = inNew || (x.target == f.target && x.property == f.property);
            if (!inNew) write(f, nullptr, 1);
        }
    }
}

}  // namespace eng
