/*
 * Runs the nitro tank: input starts and stops the thrust, and each update drains or refills the
 * amount and then shows it on the HUD. Nothing runs until a tagged player with a body is found.
 * UseNitro and DisableNitro keep the flag, the vehicle's thruster and the camera's field of view
 * in step, so change them together.
 */
#include "game/stunt/NitroManager.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/GameManager.h"
#include "game/stunt/StuntPhysics.h"
#include "game/stunt/VehicleNitro.h"

void NitroManager::Awake() {
    if (!Instance) Instance = this;
}

void NitroManager::FindPlayer() {
    player = world().FindWithTag("Player");
    playerRb = nullptr;
    playerNitro = nullptr;
    // `playerRb` stays null for a player without a body, which makes Update search again next
    // frame.
    if (!player || !StuntPhysics::Get().HasBody(*player)) return;
    playerRb = player;
    playerNitro = player->GetComponent<VehicleNitro>();
}

void NitroManager::UseNitro() {
    if (!playerNitro) return;  // a vehicle without a thruster cannot fire
    usingNitro = true;
    playerNitro->NOS = true;
    if (car_camera) StuntPhysics::Get().HoldFieldOfView(*car_camera, maxFov);
}

void NitroManager::DisableNitro() {
    usingNitro = false;
    if (playerNitro) playerNitro->NOS = false;
    if (car_camera) StuntPhysics::Get().ReleaseFieldOfView(*car_camera);
}

void NitroManager::AddNitroAmount(float amt) {
    // Caps at a full tank: 90 plus 25 with a maximum of 100 gives 100.
    currentNitroAmount = std::min(maxNitroAmount, currentNitroAmount + amt);
}

void NitroManager::Update() {
    if (!playerRb) {
        FindPlayer();
        return;
    }
    if (auto* input = engine().GetSystem<eng::InputSystem>()) {
        // Reacts to the press, not to holding, so after a cut-off the player must press again.
        if (input->GetButtonDown("NOS") || input->GetKeyDown(key)) UseNitro();
        if (input->GetButtonUp("NOS") || input->GetKeyUp(key)) DisableNitro();
    }
    float dt = engine().clock().deltaTime();
    if (usingNitro) {
        currentNitroAmount -= dt * decreaseSpeed;
        // Clamped before the HUD is updated, so the bar never gets a negative fill from draining.
        // Firing on an empty tank also ends here, in the same frame.
        if (currentNitroAmount <= 0) {
            currentNitroAmount = 0;
            DisableNitro();
        }
        auto& status = GameManager::Instance().GameStatus;
        if (StuntPhysics::Get().SpeedKmh(*playerRb) <= 10 || status == "Loose" ||
            status == "Complete")
            DisableNitro();
    } else if (autoRefill && currentNitroAmount < maxNitroAmount) {
        currentNitroAmount = std::min(maxNitroAmount, currentNitroAmount + dt * refillSpeed);
    }
    // The test avoids dividing by zero; 25 of 100 gives 0.25, which also places the flare at a
    // quarter of its travel.
    float fill = maxNitroAmount > 0 ? currentNitroAmount / maxNitroAmount : 0;
    if (nitroFillBar) nitroFillBar->SetFillAmount(fill);
    if (nitroTriggerBtn) nitroTriggerBtn->interactable = currentNitroAmount > 0;
    if (!nitroFillBarFlare) return;
    if (usingNitro) {
        if (!nitroFillBarFlare->activeSelf()) nitroFillBarFlare->SetActive(true);
        if (auto* rect = nitroFillBarFlare->GetComponent<eng::RectTransform>())
            rect->anchoredPosition = {fill * kFlareTravel,
                                      nitroFillBarFlare->transform().position().y};
    } else if (nitroFillBarFlare->activeSelf()) {
        nitroFillBarFlare->SetActive(false);
    }
}
