/*
 * Plays a zigzag run by polling: every frame the scene is read afresh, objects are looked up by
 * name, and what is on screen decides the next press. Frame gives the panels first claim, and
 * Drive steers only when Panels reports that none of them took the frame. The two share the run's
 * state: tapped_ holds corners already answered, reviveScore_ moves the score at which the run is
 * given up, and pausedSince_ and reviveAskedAt_ time the waits in real ticks, with -1 for not
 * started. That state is wiped when Frame meets a controller other than the one it remembers.
 */
#include "content/autoplay/zigzag_play.h"

#include <cmath>

#include "content/autoplay/paced_press.h"
#include "content/zigzag/zigzag_scene.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/text_format.h"
#include "engine/ui/selectable.h"
#include "game/zigzag/TurnTrigger.h"
#include "game/zigzag/UlkGameController.h"
#include "game/zigzag/UlkPlayer.h"

namespace content {
namespace {

using zigzag::kRoadSize;

bool Visible(eng::Engine& engine, const char* name) {
    return engine.world().Find(name) != nullptr;
}

std::string Score(const UlkGameController& c) {
    return "score " + std::to_string(c.score);
}

}  // namespace

// Dropping controller_ makes the next Frame that finds a controller treat it as a new run, so
// NewRun need not be called here. counts_ and lastPress_ carry over.
void ZigzagPlay::NewVisit() {
    runsThisVisit_ = 0;
    leaving_ = false;
    controller_ = {};
}

// Clears only what belongs to one run. leavePlanned_ is left alone because Panels sets it afresh
// at the end of each run, before it picks a button.
void ZigzagPlay::NewRun() {
    tapped_.clear();
    reviveAskedAt_ = pausedSince_ = -1;
    revivePresses_ = 0;
    reviveScore_ = -1;
    offerSeen_ = overSeen_ = reviving_ = losing_ = false;
    restartPlanned_ = false;
}

// A panel button, at a player's pace.
bool ZigzagPlay::Press(eng::Engine& engine, const char* name) {
    // One lastPress_ serves all the panel buttons, so presses on different panels are spaced too.
    // False means nothing was pressed; callers change their state only on true and simply try
    // again next frame.
    return PressAtPace(engine, name, lastPress_, options_.pressInterval);
}

// The turning tap: on the turn button when it is up, else the confirm key.
void ZigzagPlay::Tap(eng::Engine& engine) {
    // Neither way goes through Press: a turn held back by pressInterval would miss its corner.
    auto* input = engine.GetSystem<eng::InputSystem>();
    if (Pressable(engine, "Turn"))
        input->QueueClick("Turn");
    else
        input->script().TapKey(engine.clock().realtimeSinceStartup(), eng::KeyCode::Return);
}

void ZigzagPlay::Frame(eng::Engine& engine) {
    auto* c = UlkGameController::instance.get();
    if (!c || done_ || leaving_) return;
    if (controller_.get() != c) {
        controller_ = c;
        NewRun();
    }
    if (Panels(engine)) return;
    Drive(engine);
}

// The run's panels and hints; true when one of them took this frame.
bool ZigzagPlay::Panels(eng::Engine& engine) {
    UlkGameController& c = *controller_;
    const eng::Ticks now = engine.clock().realTicks();
    // The sum goes up by one with each answered offer, so in a soak the first is watched, the
    // second declined, the third watched.
    const bool watchRevive =
        !options_.soak || (counts_.revives + counts_.declined) % 2 == 0;  // soak: by turns

    if (Visible(engine, "completecanvas") || Visible(engine, "gameOverCanvas")) {
        const bool complete = Visible(engine, "completecanvas");
        // The panel stays up for many frames while Press waits its turn; overSeen_ lets the run be
        // counted and reported once.
        if (!overSeen_) {
            overSeen_ = true;
            ++counts_.runs;
            ++runsThisVisit_;
            const int stored = engine.settings().GetInt(c.HighScoreKey());
            if (c.score > counts_.bestScore) counts_.bestScore = c.score;
            Line(std::string("zigzag run ") + std::to_string(counts_.runs) +
                 (complete ? " complete (200 coins)" : " over") + ": " + Score(c) + ", best " +
                 std::to_string(c.highScore) + ", stored " + c.HighScoreKey() + " " +
                 std::to_string(stored));
            if (!options_.soak && !complete && reviveScore_ >= 0) {
                done_ = true;  // the revived run is over: the plan went through
                return true;
            }
            // Decided after this run was counted: with runsPerVisit at 4, the fourth run that ends
            // in the visit takes the menu button.
            leavePlanned_ = options_.soak && runsThisVisit_ >= options_.runsPerVisit;
        }
        const char* button = complete ? (leavePlanned_ ? "CompleteMenu" : "CompleteRestart")
                                      : (leavePlanned_ ? "GameOverMenu" : "GameOverRestart");
        if (Press(engine, button) && leavePlanned_) {
            leaving_ = true;
            Line("zigzag: to the menus after " + std::to_string(runsThisVisit_) + " runs");
        }
        return true;
    }

    if (Visible(engine, "reviveCanvas")) {
        if (!offerSeen_) {
            offerSeen_ = true;
            Line("zigzag run " + std::to_string(counts_.runs + 1) + ": revive offered at " +
                 Score(c));
        }
        if (!watchRevive) {
            if (Press(engine, "ReviveNo")) {
                ++counts_.declined;
                Line("zigzag: revive declined");
            }
            return true;
        }
        // Checked before the press limit, so the last press gets its full wait as well. With the
        // defaults, presses go out at about 0, 5 and 10 seconds, and the offer is given up at
        // about 15.
        const bool retryDue =
            reviveAskedAt_ < 0 ||
            now - reviveAskedAt_ >= eng::SecondsToTicks(options_.reviveRetryAfter);
        if (!retryDue) return true;
        if (revivePresses_ >= options_.revivePresses) {
            if (!options_.soak) {
                failure_ = "the revive video never came after " + std::to_string(revivePresses_) +
                           " presses";
                return true;
            }
            if (Press(engine, "ReviveNo")) {
                ++counts_.declined;
                Line("zigzag: no revive video came; declined");
            }
            return true;
        }
        if (Press(engine, "ReviveWatch")) {
            reviveAskedAt_ = now;
            ++revivePresses_;
            Line("zigzag: revive video asked for");
        }
        return true;
    }

    // The revive is counted when the countdown has gone, not when it appears: reviving_ carries
    // that over to the first frame without the canvas.
    if (Visible(engine, "countdownCanvas")) {
        reviving_ = true;
        return true;
    }
    if (reviving_) {
        reviving_ = false;
        losing_ = false;
        // The score kept here becomes the base of the next mark in Drive. Revived at 1150, the run
        // is steered on until 1550 with the default scoreAfterRevive.
        reviveScore_ = c.score;
        ++counts_.revives;
        eng::Vector3 p = c.carObject ? c.carObject->transform().position() : eng::Vector3{};
        Line("zigzag: revived at the checkpoint (" + eng::FormatFixed(p.x, 1) + ", " +
             eng::FormatFixed(p.z, 1) + "), " + Score(c));
    }

    if (Visible(engine, "pauseCanvas")) {
        if (pausedSince_ < 0) {
            pausedSince_ = now;
            ++counts_.pauses;
        }
        if (restartPlanned_) {
            if (Press(engine, "PauseRestart")) {
                Line("zigzag: restarted from the pause menu at " + Score(c));
                // A run restarted from here shows no end panel, so it has to be counted as ended
                // at this point.
                ++counts_.runs;
                ++runsThisVisit_;
                restartPlanned_ = false;
            }
        } else if (now - pausedSince_ >= eng::SecondsToTicks(options_.pauseHold)) {
            Press(engine, "Resume");
        }
        return true;
    }
    // No pause panel this frame, so the next pause starts its hold from zero.
    pausedSince_ = -1;

    // A tutorial hint: once the game froze on it, the tap it asks for, which turns the car at
    // the corner the hint stands at.
    for (const char* hint : {"TutorialFirst", "TutorialSecond"}) {
        if (!Visible(engine, hint)) continue;
        // While the hint is up but time still runs, the frame is taken without a tap, and Drive
        // does not steer either.
        if (eng::Time::timeScale() == 0) {
            engine.GetSystem<eng::InputSystem>()->QueueClick(
                hint == std::string("TutorialFirst") ? "TutorialTap" : "TutorialTapSecond");
            ++counts_.hints;
            Line(std::string("zigzag: tutorial hint answered (") + hint + ")");
            if (c.carObject) {
                eng::Vector3 p = c.carObject->transform().position();
                // Records the corner under the same grid key that Drive builds from the piece's
                // position. Without it Drive would tap again for this corner and turn the car
                // twice.
                tapped_.insert({static_cast<int>(std::lround(p.x / kRoadSize)),
                                static_cast<int>(std::lround(p.z / kRoadSize))});
            }
        }
        return true;
    }
    return false;
}

void ZigzagPlay::Drive(eng::Engine& engine) {
    UlkGameController& c = *controller_;
    if (c.isGameOver || c.isPaused || eng::Time::timeScale() == 0) return;
    eng::GameObject* car = c.carObject.get();
    if (!car || !car->activeInHierarchy()) return;
    const int mark =
        reviveScore_ >= 0 ? reviveScore_ + options_.scoreAfterRevive : options_.scoreToReach;
    // Losing needs no action: past the mark Drive stops tapping, and the car runs straight on at
    // the next corner.
    if (c.score >= mark) {
        if (!losing_) {
            losing_ = true;
            Line("zigzag run " + std::to_string(counts_.runs + 1) + ": losing on purpose at " +
                 Score(c));
        }
        return;
    }
    // Now and then in a soak: a pause held a while, or a restart from the pause menu.
    if (options_.soak && c.score >= 300 && pausedSince_ < 0 && !restartPlanned_ &&
        counts_.runs % 3 == 1 && counts_.pauses <= counts_.runs / 3) {
        // With 1 run ended the pause leads to a restart, with 4 it is held and resumed, with 7 it
        // restarts again. The pause count in the condition stops a second pause in the same run.
        restartPlanned_ = counts_.runs % 6 == 1;
        if (Press(engine, "Pause")) return;
        // The press did not go out; left set, the flag would keep the condition above from trying
        // again.
        restartPlanned_ = false;
    }

    const auto& t = car->transform();
    const eng::Vector3 p = t.position();
    const bool alongX = std::fabs(UlkPlayer::DeltaAngle(t.eulerAngles().y, 90)) < 45;
    const float speed = [&] {
        auto* player = car->GetComponent<UlkPlayer>();
        return player ? player->speed : 5.0f;
    }();
    // The tap lands in the next frame: answer a frame and a half early.
    const float lead = 1.5f * speed * eng::Time::timeScale() * engine.clock().unscaledDeltaTime();
    const float half = kRoadSize / 2.0f;
    for (TurnTrigger* zone : engine.world().FindObjectsOfType<TurnTrigger>()) {
        eng::Transform* piece = zone->transform().parent();
        if (!piece) continue;
        const eng::Vector3 corner = piece->position();
        // Distance past the corner's middle in the direction of travel: negative before it,
        // positive after. This relies on the road running only towards +X or +Z.
        const float along = alongX ? p.x - corner.x : p.z - corner.z;
        const float lateral = alongX ? p.z - corner.z : p.x - corner.x;
        if (std::fabs(lateral) > half || along < -kRoadSize || along > half) continue;
        // Rounding to whole road pieces gives keys that compare exactly, which raw float positions
        // would not.
        const std::pair<int, int> key{static_cast<int>(std::lround(corner.x / kRoadSize)),
                                      static_cast<int>(std::lround(corner.z / kRoadSize))};
        if (tapped_.count(key)) continue;
        // A corner whose tutorial hint is still to come: the hint stops the car there.
        bool hintAhead = false;
        for (const char* trigger : {"TutorialTrigger1", "TutorialTrigger2"})
            if (auto* go = engine.world().Find(trigger))
                hintAhead |= eng::Vector3::Distance(go->transform().position(), corner) < kRoadSize;
        if (hintAhead) continue;
        // Still too early. At speed 5, normal time scale and 60 frames a second, lead is 1.5 * 5 /
        // 60 = 0.125 units. A corner overshot by up to half a piece is still answered, so one slow
        // frame does not lose the run.
        if (along < -lead) continue;
        // The zone stays within reach for several frames; the key keeps it to one tap.
        tapped_.insert(key);
        Tap(engine);
        return;
    }
}

}  // namespace content
