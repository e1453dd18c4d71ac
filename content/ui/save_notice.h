#pragma once
// Tells the player, once a run, that progress could not be saved and why: a strip across the
// top of the screen above every menu and level ("SaveProblemNotice", its text
// "SaveProblemText"), shown for a few seconds of real time when the first save fails. The
// game goes on; the progress stays in memory and every later save tries again.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/engine.h"
#include "engine/ui/text.h"

namespace content {

class SaveProblemNotice : public eng::EngineSystem {
public:
    static constexpr double kShowSeconds = 8;  // real time

    void Animate(eng::Engine& engine) override;

    // The strip while it is up; null before the first failure and after it went away.
    eng::GameObject* strip() const;
    // What the strip says (kept after it went away), empty before any failure.
    const std::string& message() const { return message_; }

private:
    eng::Ref<eng::GameObject> root_;
    eng::Ref<eng::Text> text_;
    eng::Ticks hideAt_ = 0;
    std::string message_;
};

}  // namespace content
