/*
 * Lets the player browse heroes and hands the chosen one to Vandor_ModeHandler. `pointer` indexes
 * the camera points, the children of DummyHeros and the mode's own hero list alike, so the three
 * must keep the same order. Selecting removes the hero from the two lists here at once; the mode
 * drops its entry when the round ends and then calls ResetSelection to open the picker again.
 */
#include "game/openworld/SuperHeroSelectionHandler.h"

#include "engine/anim/tweens.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "game/menus/MenuCommon.h"
#include "game/openworld/Vandor_ModeHandler.h"

using menus::SetActive;

void SuperHeroSelectionHandler::Awake() {
    Instance = this;
}

void SuperHeroSelectionHandler::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
    // The tween moves the camera's transform and should not run on after its owner.
    if (glide_) glide_->Kill();
}

void SuperHeroSelectionHandler::Start() {
    MoveCamera();
}

void SuperHeroSelectionHandler::Update() {
    if (!HeroSelectionPanel || !HeroSelectionPanel->activeInHierarchy()) return;
    if (eng::Input::GetKeyDown(eng::KeyCode::N)) Next();
    if (eng::Input::GetKeyDown(eng::KeyCode::P)) Previous();
}

void SuperHeroSelectionHandler::MoveCamera() {
    // An empty list is covered too, since pointer 0 is then not below 0.
    if (pointer < 0 || pointer >= heroesOffered() || !SelectionCamera) return;
    const eng::GameObject* spot = SuperHeroCameraPoints[size_t(pointer)].get();
    if (!spot) return;
    // Two running glides would pull the camera to different spots. The new one starts wherever the
    // camera is now; the rotation jumps at once and only the position glides.
    if (glide_) glide_->Kill();
    eng::Transform& cam = SelectionCamera->transform();
    cam.SetRotation(spot->transform().rotation());
    glide_ = eng::tweens::Move(cam, spot->transform().position(), kCameraGlide);
}

void SuperHeroSelectionHandler::Next() {
    if (heroesOffered() == 0) {
        eng::LogWarning("Hero picker: no hero left to show; Next does nothing");
        return;
    }
    // With three heroes, 2 wraps round to 0, and Previous goes from 0 to 2.
    pointer = (pointer + 1) % heroesOffered();
    MoveCamera();
}

void SuperHeroSelectionHandler::Previous() {
    if (heroesOffered() == 0) {
        eng::LogWarning("Hero picker: no hero left to show; Previous does nothing");
        return;
    }
    pointer = pointer <= 0 ? heroesOffered() - 1 : pointer - 1;
    MoveCamera();
}

void SuperHeroSelectionHandler::SelectSuperHero() {
    if (pointer < 0 || pointer >= heroesOffered()) {
        eng::LogWarning("Hero picker: no hero on display to select");
        return;
    }
    // Recorded before the erase below, so it matches the mode's list, which still holds this hero
    // throughout the round.
    SelectedHero = pointer;
    SetActive(HeroSelectionPanel, false);
    SetActive(DummyHeros, false);
    SetActive(SelectionCamera, false);
    if (Vandor_ModeHandler* mode = Vandor_ModeHandler::Instance.get())
        mode->EnableSuperHero(SelectedHero);
    if (heroesOffered() <= 1) {
        eng::LogWarning(
            "Hero picker: the last hero stays in the carousel for the rounds still to come");
        return;
    }
    // Later heroes move down by one: after picking 1 of 0, 1, 2, the old hero 2 answers to index
    // 1. The display child is taken out below for the same reason.
    SuperHeroCameraPoints.erase(SuperHeroCameraPoints.begin() + SelectedHero);
    if (DummyHeros && SelectedHero < DummyHeros->transform().childCount()) {
        eng::GameObject& shown = DummyHeros->transform().GetChild(SelectedHero).gameObject();
        shown.SetActive(false);
        // Out of the list at once, so the next child index names the next hero.
        shown.transform().SetParent(nullptr, true);
        world().Destroy(&shown);
    }
}

void SuperHeroSelectionHandler::ResetSelection() {
    // The old pointer may lie past the shortened list: picking hero 2 of three leaves just 0 and
    // 1.
    pointer = 0;
    SetActive(HeroSelectionPanel, true);
    SetActive(DummyHeros, true);
    SetActive(SelectionCamera, true);
    MoveCamera();
}
