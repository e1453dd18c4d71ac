/*
 * Runs the driving side of a level scene, from the countdown to the finish. Start sets the scene
 * up for the current ModeNo, GameStrt runs the countdown, and its "GO!" calls EnableControls,
 * which hands the car to the player; OnCOmplete takes it back and reports to GameManagernew. The
 * boost is shared through _FieldViewBool: BoastDown sets it, Update drains the bar and clears it
 * when the bar runs low, and FixedUpdate pushes the car while it is set. Code that touches the car
 * asks PlayerCar for it each time, since the endless run and the other modes keep theirs in
 * different places.
 */
#include "game/gen2/LevelManager1.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/engine.h"
#include "engine/kits/active_vehicle.h"
#include "engine/kits/ai_driver.h"
#include "engine/kits/vehicle_camera.h"
#include "engine/kits/vehicle_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/platform/text_format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/Saturating.h"
#include "game/gen2/GameManagernew.h"
#include "game/gen2/KZT_GameControllernew.h"
#include "game/gen2/KZT_SaveLoadnew.h"
#include "game/gen2/SaveDatanew.h"
#include "game/gen2/SecondGenProgress.h"
#include "game/gen2/SubModes.h"

namespace {

// Scene references may be unset, so this helper and the two below accept null and do nothing or
// return null.
void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const eng::Ref<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

eng::VehicleController* CarOf(eng::GameObject* go) {
    return go ? go->GetComponent<eng::VehicleController>() : nullptr;
}

}  // namespace

// Without a progress record this is false, and PlayerCar then looks to the level controller.
bool LevelManager1::Endless() const {
    return SaveDatanew::Instance && SaveDatanew::Instance->ModeNo == sub_modes::kEndless;
}

// The result can be null: no controller, no vehicle in play yet, or an index outside the list
// (index 3 with three cars). Callers check it, and should not keep it, as the controller may
// switch vehicles.
eng::GameObject* LevelManager1::PlayerCar() const {
    if (Endless()) {
        // The endless run's car, when the chosen vehicle has one.
        const int i = GameManagernew::Instance().CurrentPlayer;
        if (i >= 0 && i < static_cast<int>(CarPlayer.size())) return CarPlayer[size_t(i)].get();
        return nullptr;
    }
    auto c = KZT_GameControllernew::Instance;
    return c ? c->PlayerMain.get() : nullptr;
}

// The game state is set up here because Start already reads the mode and the chosen vehicle.
void LevelManager1::OnEnable() {
    instance = this;
    if (!GameManagernew::Instance().Initialized) second_gen::InitializeGame();
}

void LevelManager1::Start() {
    // Magnet belongs to the saved record; the SaveProgress at the end of Start writes the cleared
    // value to the file.
    if (SaveDatanew::Instance) SaveDatanew::Instance->Magnet = false;
    GameManagernew& gm = GameManagernew::Instance();
    gm.Crash = false;
    if (SaveDatanew::Instance) {
        const int mode = SaveDatanew::Instance->ModeNo;
        if (mode == sub_modes::kMultiplayer) {
            SetActive(_oppenentPanel, true);
            SetActive(CoinsBar, false);
        } else if (mode == sub_modes::kRamps) {
            SetActive(CoinsBar, false);
        } else if (mode == sub_modes::kCareerRandom) {
            if (StageNo) {
                if (auto* parent = StageNo->transform().parent())
                    parent->gameObject().SetActive(false);
                StageNo->text = std::to_string(gm.CurrentLevel);
            }
        }
        if (mode == sub_modes::kEndless) {
            // A vehicle index the endless road has no car for leaves the road empty (and
            // says so) instead of reading past the list.
            const int i = gm.CurrentPlayer;
            if (i >= 0 && i < static_cast<int>(CarPlayer.size()) && CarPlayer[size_t(i)]) {
                // The car is activated first, then made the active vehicle and given to the follow
                // camera as its target.
                CarPlayer[size_t(i)]->SetActive(true);
                if (auto* car = CarOf(CarPlayer[size_t(i)].get())) eng::ActiveVehicle::Set(car);
                if (endlessPlayer_Cam)
                    if (auto* follow = endlessPlayer_Cam->GetComponent<eng::VehicleCamera>())
                        follow->SetTarget(CarPlayer[size_t(i)].get());
            } else if (!CarPlayer.empty()) {
                eng::LogError("The endless road has no car for vehicle " + std::to_string(i));
            }
        } else {
            SetText(Complete_LevelNoText, std::to_string(gm.CurrentLevel));
        }
    }
    // Goes down the first child three times. If the chain is shorter, t becomes null and
    // CheckpointPickEffect keeps the value it had.
    if (CarPlayer_Cam) {
        auto* t = &CarPlayer_Cam->transform();
        for (int depth = 0; depth < 3 && t; ++depth)
            t = t->childCount() > 0 ? &t->GetChild(0) : nullptr;
        if (t) CheckpointPickEffect = &t->gameObject();
    }
    // May find nothing yet; EnableControls looks again at "GO!" in modes other than career.
    opponent = FindOpponent();
    KZT_SaveLoadnew::SaveProgress();
}

eng::AIDriver* LevelManager1::FindOpponent() const {
    // The scene's AI driver: a car of its own, not one of the player's.
    for (auto* ai : world().FindObjectsOfType<eng::AIDriver>(true)) {
        if (ai->gameObject().CompareTag("Player")) continue;
        return ai;
    }
    return nullptr;
}

void LevelManager1::Update() {
    const float dt = engine().clock().deltaTime();
    if (Endless() && EndlessModeStart) {
        if (eng::GameObject* car = PlayerCar()) {
            const eng::Vector3 p = car->transform().position();
            // Adds the straight line covered since the last frame. StartEndlessMode sets
            // lastPosition first; otherwise the first frame would add the distance from the world
            // origin.
            distanceTravelled += eng::Vector3::Distance(p, lastPosition);
            lastPosition = p;
        }
        // The number is thousands of metres with one decimal: 12345 m gives 123.45, rounded to
        // 123, then divided by 10 and shown as 12.3.
        SetText(Distance,
                eng::FormatFixed(eng::RoundHalfToEven(distanceTravelled / 100 / 10 * 10) / 10, 1) +
                    " KMH");
    }
    SetText(Coins, std::to_string(CoinsCOunt));
    if (BoastFiller) {
        // A reference, so each change below goes straight to the image.
        float& fill = BoastFiller->fillAmount;
        // Refills at 0.06 per second, so an empty bar takes about 17 s. boolboastfill stops the
        // refill, both at a full bar and while the boost is held.
        if (fill < 1 && !boolboastfill) {
            fill += dt * 0.06f;
            if (fill >= 1) {
                fill = 1;
                boolboastfill = true;
            }
        }
        if (fill > 0 && _FieldViewBool) {
            boolboastfill = true;
            // The held boost burns the bar.
            fill = std::max(0.0f, fill - dt * boostDrainPerSecond);
            // The boost ends at 0.1, the same limit BoastDown tests, so it can't be started again
            // until the bar has refilled a little. From full that is 0.9 / 0.22, about 4 s.
            // Clearing boolboastfill lets the refill begin.
            if (fill <= 0.1f) {
                _FieldViewBool = false;
                boolboastfill = false;
                if (nitroAudioSource) nitroAudioSource->Stop();
            }
        }
    }
    if (live == 0) SetActive(resetbtn, false);
}

void LevelManager1::FixedUpdate() {
    // The push is given in the physics step, and as an acceleration it doesn't depend on the car's
    // mass. At or above boostTopSpeed it just stops; the car isn't slowed.
    if (!_FieldViewBool) return;
    // The boost pushes the car on while it holds the road and is under the boost's top speed.
    auto* car = CarOf(PlayerCar());
    if (!car || !car->canControl || !car->isGrounded() || car->speed >= boostTopSpeed) return;
    if (auto* body = car->rigid())
        body->AddForce(car->transform().forward() * boostAcceleration,
                       eng::ForceMode::Acceleration);
}

void LevelManager1::BoastDown() {
    if (BoastFiller && BoastFiller->fillAmount > 0.1f) {
        _FieldViewBool = true;
        if (nitroAudioSource) nitroAudioSource->Play();
    } else if (nitroAudioSource) {
        nitroAudioSource->Stop();
    }
}

// Clearing boolboastfill lets Update refill the bar. OnCOmplete also calls this, so a boost held
// across the finish ends there.
void LevelManager1::BoastUp() {
    _FieldViewBool = false;
    boolboastfill = false;
    if (nitroAudioSource) nitroAudioSource->Stop();
}

void LevelManager1::GameStrt() {
    SetActive(GamePlayBG, true);
    StartCoroutine("CountDown", CountDown());
}

// The controls come on with "GO!", three seconds after the start; the caption stays for one second
// more.
eng::Routine LevelManager1::CountDown() {
    auto play = [this](const eng::AudioClipPtr& clip) {
        if (audiosource && clip) audiosource->PlayOneShot(clip);
    };
    if (CountText) CountText->gameObject().SetActive(true);
    SetText(CountText, "3");
    play(three);
    co_await eng::WaitForSeconds{1};
    SetText(CountText, "2");
    play(two);
    co_await eng::WaitForSeconds{1};
    SetText(CountText, "1");
    play(one);
    co_await eng::WaitForSeconds{1};
    SetText(CountText, "GO!");
    play(go);
    EnableControls();
    co_await eng::WaitForSeconds{1};
    if (CountText) CountText->gameObject().SetActive(false);
}

void LevelManager1::EnableControls() {
    // Without a progress record the defaults are career mode and the right-hand layout.
    const int mode = SaveDatanew::Instance ? SaveDatanew::Instance->ModeNo : sub_modes::kCareer;
    if (!opponent && mode != sub_modes::kCareer) opponent = FindOpponent();
    if (opponent) {
        // The rival's car takes its driver's hands from now on.
        if (auto* rival = opponent->gameObject().GetComponent<eng::VehicleController>())
            rival->canControl = true;
        opponent->SetEnabled(true);
        opponent->Restart();
    }
    const bool right = SaveDatanew::Instance ? SaveDatanew::Instance->rightControl : true;
    SetActive(right ? RightControl : LeftControl, true);
    // "GO!": the car takes the player's input and a timed level's clock starts.
    if (auto* car = CarOf(PlayerCar())) {
        // Undoes the hold that OnCOmplete puts on a car; both flags are needed for the player to
        // drive.
        car->externallyControlled = false;
        car->canControl = true;
    }
    GameManagernew::Instance().TimeStart = true;
}

// Unlike OnCOmplete, this neither brakes the car nor reports the level as done.
void LevelManager1::DisableControls() {
    SetActive(LeftControl, false);
    SetActive(RightControl, false);
    SetActive(UI, false);
    if (auto* car = CarOf(PlayerCar())) car->canControl = false;
}

// Brings back UI alone; the control layouts and canControl are switched on by EnableControls.
void LevelManager1::EnableAllControls() {
    SetActive(UI, true);
}

void LevelManager1::OnCOmplete() {
    // A finish can be reported more than once, for example by several parts of the car;
    // TaskComplete must run for the first only. Nothing here clears the flag.
    if (complete) return;
    complete = true;
    SetActive(LeftControl, false);
    SetActive(RightControl, false);
    SetActive(UI, false);
    // The finish holds the car: the player's controls are gone with the layouts.
    BoastUp();
    if (auto* car = CarOf(PlayerCar())) {
        car->canControl = false;
        car->externallyControlled = true;
        car->throttleInput = 0;
        car->steerInput = 0;
        car->brakeInput = 1;
    }
    GameManagernew::Instance().TaskComplete();
}

void LevelManager1::SetTopSpeed(float kmh) {
    if (auto* car = CarOf(PlayerCar())) car->maxspeed = kmh;
    // The read-out changes even when there is no car; the cast drops any fraction.
    SetText(MaxSpeed, std::to_string(static_cast<int>(kmh)) + " KMH");
}

void LevelManager1::StartEndlessMode() {
    // A second call would start another speed ramp beside the first and move lastPosition.
    if (EndlessModeStart) return;
    StartCoroutine("SpeedRamp", SpeedRamp());
    if (BG_Source) BG_Source->gameObject().SetActive(true);
    if (eng::GameObject* car = PlayerCar()) lastPosition = car->transform().position();
    // Set last, because Update measures distance from lastPosition as soon as this is true.
    EndlessModeStart = true;
}

// Counted from the start, the top speed is 120 at once, 140 after 15 s, 160 after 45 s, 180 after
// 75 s and 200 after 105 s, where it stays.
eng::Routine LevelManager1::SpeedRamp() {
    SetActive(Traffic_Spawner, true);
    SetTopSpeed(120);
    co_await eng::WaitForSeconds{15};
    SetTopSpeed(140);
    co_await eng::WaitForSeconds{30};
    SetTopSpeed(160);
    co_await eng::WaitForSeconds{30};
    SetTopSpeed(180);
    co_await eng::WaitForSeconds{30};
    SetTopSpeed(200);
}

void LevelManager1::EndlessReward() {
    if (Reward) Reward->gameObject().SetActive(true);
    // The payout goes to two counts: this one is for the scene visit and is shown by Update, while
    // SaveDatanew's Coins is the lasting balance and is saved at once.
    CoinsCOunt = SaturatingAdd(CoinsCOunt, 10);
    if (SaveDatanew::Instance)
        SaveDatanew::Instance->Coins = SaturatingAdd(SaveDatanew::Instance->Coins, 10);
    KZT_SaveLoadnew::SaveProgress();
    StartCoroutine("HideRewardLater", HideRewardLater());
}

eng::Routine LevelManager1::HideRewardLater() {
    co_await eng::WaitForSeconds{1};
    if (Reward) Reward->gameObject().SetActive(false);
}

// The same payout as EndlessReward, without showing the Reward caption.
void LevelManager1::EndLessCoinReward() {
    CoinsCOunt = SaturatingAdd(CoinsCOunt, 10);
    if (SaveDatanew::Instance) {
        SaveDatanew::Instance->Coins = SaturatingAdd(SaveDatanew::Instance->Coins, 10);
        KZT_SaveLoadnew::SaveProgress();
    }
}

void LevelManager1::PlayBreakGlassClip() {
    if (GlassBreakClip && audiosource) audiosource->PlayOneShot(GlassBreakClip);
}
