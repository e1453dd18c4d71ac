// The self-playing game in the super-hero scene: it flies each segment's hero to its marker
// with the arrow keys and the FLY button, lets the route driver drive the boarded vehicle
// along the segment's course, and answers the panels as a player would.
#include <cmath>

#include "content/autoplay/autoplay.h"
#include "content/autoplay/route_driver.h"
#include "content/superhero/gt_level_layouts.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/kits/driven_vehicle.h"
#include "engine/kits/hero_controller.h"
#include "game/superhero/GT_ModeHandler.h"
#include "game/superhero/GT_ModeVehicleInteractor.h"

namespace content {

namespace {

bool Showing(eng::Engine& engine, const char* name) {
    return engine.world().Find(name) != nullptr;
}

}  // namespace

void AutoPlay::SteerHero(eng::Engine& engine, int ahead, int side, bool down) {
    auto* input = engine.GetSystem<eng::InputSystem>();
    if (!input) return;
    const double now = engine.clock().realtimeSinceStartup();
    auto hold = [&](int& held, int want, eng::KeyCode minus, eng::KeyCode plus) {
        if (held == want) return;
        if (held < 0) input->script().ReleaseKey(now, minus);
        if (held > 0) input->script().ReleaseKey(now, plus);
        if (want < 0) input->script().PressKey(now, minus);
        if (want > 0) input->script().PressKey(now, plus);
        held = want;
    };
    hold(heroAhead_, ahead, eng::KeyCode::DownArrow, eng::KeyCode::UpArrow);
    hold(heroSide_, side, eng::KeyCode::LeftArrow, eng::KeyCode::RightArrow);
    if (down != heroDown_) {
        if (down)
            input->script().PressButton(now, "HeroDown");
        else
            input->script().ReleaseButton(now, "HeroDown");
        heroDown_ = down;
    }
}

void AutoPlay::InHeroLevel(eng::Engine& engine) {
    GT_ModeHandler* h = GT_ModeHandler::Instance.get();
    if (!h) return;
    if (heroHandler_.get() != h) {
        // A new visit of the scene (the next level, or a retry).
        heroHandler_ = h;
        heroSegment_ = -1;
        levelResultSeen_ = false;
        driver_.reset();
        heroPaused_ = false;
        pausedSince_ = -1;
    }
    const std::string tag = std::string(h->isTimeMode() ? "SuperHeroTime" : "Superherostunt") +
                            " level " +
                            std::to_string((h->isTimeMode() ? h->Curr_Lvl : h->currlvl) + 1);
    const bool visiting = options_.soak && options_.modeScene != "GT_Level";
    if (Showing(engine, "Fail_Pnl")) {
        SteerHero(engine, 0, 0, false);
        if (!levelResultSeen_) {
            levelResultSeen_ = true;
            if (!options_.soak) {
                Fail(engine, tag + " was lost: the clock ran out");
                return;
            }
            ++counts_.lost;
            Progress(engine, tag + " lost: the clock ran out");
        }
        // The soak tries again, or goes home from a visit.
        if (Leave(engine, visiting ? "FailHome" : "FailRetry"))
            Progress(engine, tag + (visiting ? ": home" : ": retry"));
        return;
    }
    if (AnswerRating(engine)) return;
    if (Press(engine, "RewardOk")) return;
    if (Showing(engine, "LevelCompletePanel")) {
        SteerHero(engine, 0, 0, false);
        if (!levelResultSeen_) {
            levelResultSeen_ = true;
            ++levelsWon_;
            if (options_.soak) ++counts_.won;
            Progress(engine, tag + " won, " + std::to_string(h->paidCoins()) + " coins paid");
        }
        if (options_.soak) {
            // A visit from the stunt levels' soak goes home after its level; the mode's own
            // soak goes on with the next one, and home now and then.
            const bool home = visiting || counts_.won % options_.menuTripEvery == 0;
            if (Leave(engine, home ? "CompleteHome" : "Next")) {
                if (home && !visiting) ++counts_.menuTrips;
                Progress(engine, tag + (home ? ": home" : ": next"));
            }
            return;
        }
        if (Leave(engine, "Next")) {
            Progress(engine, tag + ": next");
            if (levelsWon_ >= options_.levels) {
                // Long enough for the next level's load to begin after the stored advance.
                done_ = true;
                quitAt_ = engine.clock().realTicks() + eng::SecondsToTicks(4);
            }
        }
        return;
    }
    // The soak's pause: the level stands behind the pause menu for a while, then plays on.
    if (Showing(engine, "PausePanel")) {
        const eng::Ticks now = engine.clock().realTicks();
        if (pausedSince_ < 0) {
            pausedSince_ = now;
            ++counts_.pauses;
            Progress(engine, tag + " paused");
        }
        if (now - pausedSince_ >= eng::SecondsToTicks(options_.pauseHold) &&
            Press(engine, "Resume")) {
            pausedSince_ = -1;
            Progress(engine, tag + ": resume");
        }
        return;
    }
    // A player watches the opening flight over the courses now and then, and skips it.
    if (h->inCutScene()) {
        if (levelsWon_ % 2 == 1 && Press(engine, "SkipCutScene"))
            Progress(engine, tag + ": cut-scene skipped");
        return;
    }
    const int segment = h->pointer;
    if (segment >= h->segmentCount()) return;  // the offer or the complete screen follows
    if (h->heroInPlay()) {
        auto* heroObject = h->SuperHero_Controlled[size_t(segment)].get();
        auto* marker = h->CarHolderPoints[size_t(segment)].get();
        auto* hero = heroObject ? heroObject->GetComponent<eng::HeroController>() : nullptr;
        if (!hero || !marker) return;
        const eng::Ticks now = engine.clock().realTicks();
        if (!hero->isFlying()) {
            SteerHero(engine, 0, 0, false);
            if (hero->isGrounded() &&
                (heroFlyPressed_ < 0 || now - heroFlyPressed_ > eng::SecondsToTicks(1))) {
                if (auto* input = engine.GetSystem<eng::InputSystem>())
                    input->script().TapButton(engine.clock().realtimeSinceStartup(), "HeroFly");
                heroFlyPressed_ = now;
                Progress(engine, tag + ": hero " + std::to_string(segment + 1) + " takes off");
            }
            return;
        }
        // Moves are relative to the hero camera's yaw.
        const eng::Vector3 d = marker->transform().position() - hero->transform().position();
        const float yaw = hero->viewYaw * 3.14159265f / 180;
        const float ahead = d.x * std::sin(yaw) + d.z * std::cos(yaw);
        const float side = d.x * std::cos(yaw) - d.z * std::sin(yaw);
        auto sign = [](float v) { return v > 0.6f ? 1 : v < -0.6f ? -1 : 0; };
        SteerHero(engine, sign(ahead), sign(side), hero->transform().position().y > 6);
        return;
    }
    SteerHero(engine, 0, 0, false);
    if (heroSegment_ == segment) {
        // Every other level of a soak is paused from its II button on the way.
        if (options_.soak && !heroPaused_ && counts_.won % 2 == 0 && Press(engine, "Pause"))
            heroPaused_ = true;
        return;
    }
    auto* interactor = GT_ModeVehicleInteractor::Instance.get();
    if (!interactor || !interactor->gameObject().activeInHierarchy()) return;
    const eng::DrivenVehicle vehicle = eng::DrivenVehicle::On(interactor->gameObject());
    if (!vehicle || !vehicle.canControl()) return;
    const auto& layout = superhero::Layout(h->playedLayout());
    driver_ = RouteDriver::Attach(interactor->gameObject(), layout[size_t(segment)].course);
    // Stuck or on its roof: the scene's reset button, as a player would press it.
    driver_->pressReset = [this] { Press(eng::Engine::Current(), "Reset"); };
    heroSegment_ = segment;
    Progress(engine, tag + ": vehicle " + std::to_string(segment + 1) + " driving");
}

}  // namespace content
