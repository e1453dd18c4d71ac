/*
 * Runs one zigzag game from road building to the outcome panels. Start fills the weighted pickup
 * list, chooses the car and lays the first road groups; LateUpdate then adds a group whenever the
 * car nears the road's head. TurnPlayer picks the next heading, sends it to the car and sets the
 * time scale to gameSpeed, which score changes raise. Crash, win and completion set isGameOver,
 * which switches Update from turning the car to restarting or leaving. A revive goes from Revive
 * through the advert callback to giveAsReward and ends in ReviveCountdown, which clears isGameOver
 * and lets time run.
 */
#include "game/zigzag/UlkGameController.h"

#include <cmath>

#include "engine/anim/animation_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/platform/text_format.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/zigzag/TutorialTrigger.h"
#include "game/zigzag/Tutorialsecond.h"
#include "game/zigzag/UlkPlayer.h"
#include "game/zigzag/UlkRemoveAfterDistance.h"

namespace {

void Show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The text of a panel's child at `path` ("Base/TextScore").
void SetChildText(const eng::Ref<eng::GameObject>& panel, std::string_view path,
                  const std::string& text) {
    // A missing panel, child or label is passed over quietly, so a scene may leave out any of
    // these texts.
    if (!panel) return;
    eng::Transform* t = panel->transform().Find(path);
    if (!t) return;
    if (auto* label = t->gameObject().GetComponent<eng::Text>()) label->text = text;
}

// A float as the game prints numbers: whole values without a fraction ("35"), others with
// as many digits as they need ("37.5").
std::string Decimal(float v) {
    // The long branch keeps %g from printing 1234567 as 1.23457e+06, and the 1e9 bound keeps the
    // cast in range even where long has 32 bits.
    if (std::floor(v) == v && std::fabs(v) < 1e9f) return std::to_string(static_cast<long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

float YawOf(const eng::Transform& t) {
    return t.eulerAngles().y;
}

}  // namespace

void UlkGameController::Awake() {
    instance = this;
    if (currentPlayer >= 0 && static_cast<size_t>(currentPlayer) < playerObjects.size())
        carObject = playerObjects[static_cast<size_t>(currentPlayer)];
    Show(pauseCanvas, true);
    // The message carries a double; the cast drops the fraction, so 99.9 adds 99.
    OnMessage("ChangeScore", [this](double v) { ChangeScore(static_cast<int>(v)); });
    // A number sent with a message that takes none is dropped.
    OnMessage("LevelUp", [this] { LevelUp(); });
    OnMessage("LevelUpEffect", [this] { LevelUpEffect(); });
    OnMessage("ChangeSpeed", [this] { ChangeSpeed(); });
    OnMessage("GameOver", [this](double delay) { GameOver(static_cast<float>(delay)); });
    OnMessage("GameRevie", [this](double delay) { GameRevie(static_cast<float>(delay)); });
    OnMessage("Victory", [this] { Victory(); });
    OnMessage("Delay", [this] { Delay(); });
}

// Tutorial stage: at 0 or below the run's canvases start hidden, at 1 the second hint may fire,
// and 2 means it has fired and level-up messages may show.
int UlkGameController::Tut() const {
    return engine().settings().GetInt("Tut");
}

std::string UlkGameController::HighScoreKey() const {
    return engine().scenes().GetActiveScene().name + "_HighScore";
}

void UlkGameController::Start() {
    KZT_AdsManager::HideAdaptiveBanner();
    // Adding 0 leaves the score alone but writes it into the score texts.
    ChangeScore(0);
    ChangeModel();
    for (auto* panel :
         {&gameOverCanvas, &victoryCanvas, &pauseCanvas, &reviveCanvas, &countdownCanvas})
        Show(*panel, false);
    if (Tut() <= 0) {
        Show(gameCanvas, false);
        Show(pauseCanvas, false);
        Show(customUiButtonsCanvas, false);
    } else {
        Show(gameCanvas, true);
        Show(customUiButtonsCanvas, true);
    }
    highScore = engine().settings().GetInt(HighScoreKey(), 0);
    // Each template is entered as many times as its chance, so a uniform pick is weighted: chances
    // 3 and 1 give four entries, or 75% and 25%. A chance of 0 adds none.
    itemDropList.clear();
    for (const ItemDrop& drop : itemDrops)
        for (int i = 0; i < drop.dropChance; ++i) itemDropList.push_back(drop.droppedObject);
    // SetPlayer has the last word on the car shown. ChangeModel has just moved currentPlayer on to
    // the next model, and that index counts here only as the default when no "CurrentPlayer" is
    // stored.
    currentPlayer = engine().settings().GetInt("CurrentPlayer", currentPlayer);
    SetPlayer(currentPlayer);
    if (!cameraObject) cameraObject = world().FindWithTag("MainCamera");
    // Has to follow the filling of itemDropList, or the first road pieces would carry no pickups.
    createSection(precreateRoads);
    KZT_AdsManager::ShowBanner();
    KZT_AdsManager::HideAdaptiveBanner();
}

// Shows the stored model and stores the index after it, so each call moves one car along; with 3
// cars, showing 2 stores 0. carObject is left alone here, since SetPlayer assigns it.
void UlkGameController::ChangeModel() {
    if (playerObjects.empty()) return;
    auto& store = engine().settings();
    currentPlayer = store.GetInt(modelKey, currentPlayer);
    const int n = static_cast<int>(playerObjects.size());
    if (currentPlayer < 0 || currentPlayer >= n) currentPlayer = 0;  // a stale or edited key
    for (int i = 0; i < n; ++i) Show(playerObjects[static_cast<size_t>(i)], i == currentPlayer);
    currentPlayer = (currentPlayer + 1) % n;
    store.SetInt(modelKey, currentPlayer);
}

// Shows car n but takes carObject from currentPlayer, so a caller sets currentPlayer to n first,
// as Start does; otherwise the visible car and the controlled one differ.
void UlkGameController::SetPlayer(int n) {
    const int count = static_cast<int>(playerObjects.size());
    if (count == 0) return;
    // A stored choice from a shop with more cars than this scene holds: the first car.
    if (n < 0 || n >= count) n = currentPlayer = 0;
    for (int i = 0; i < count; ++i) Show(playerObjects[static_cast<size_t>(i)], i == n);
    if (currentPlayer >= 0 && currentPlayer < count)
        carObject = playerObjects[static_cast<size_t>(currentPlayer)];
}

// ------------------------------------------------------------------ the road

void UlkGameController::createSection(int sectionCount) {
    // Each pass adds one group, and previousWasATurn makes corners and straight runs alternate.
    // With both templates set, 20 passes from a fresh start give 10 corners and 10 runs, a corner
    // first.
    for (int s = 0; s < sectionCount; ++s) {
        if (!nextRoadSection) return;  // nothing to build on
        if (!previousWasATurn && roadTurn) {
            PlaceTurn();
        } else if (roadStraight) {
            PlaceStraightRun();
        }
    }
}

eng::GameObject* UlkGameController::PlaceTurn() {
    const float size = static_cast<float>(defaultRoadSize);
    eng::Vector3 head = nextRoadSection->transform().position();
    eng::GameObject* piece = nullptr;
    // roadDirection still holds the incoming heading here, so the corner goes one piece ahead on
    // the old axis and only then does the heading change. With size 2, a head at (0,0,0) heading 0
    // puts the corner at (0,0,2) and the next straight piece at (2,0,2).
    if (roadDirection != 90) {
        piece = world().Instantiate(roadTurn);
        piece->transform().SetPosition(head + eng::Vector3(0, 0, size));
        roadDirection = 90;
        if (auto* marks = piece->GetComponent<UlkRemoveAfterDistance>()) {
            Show(marks->arrow, true);
            Show(marks->street, true);
        }
    } else {
        piece = world().Instantiate(roadTurn);
        piece->transform().SetPosition(head + eng::Vector3(size, 0, 0));
        roadDirection = 0;
        if (auto* marks = piece->GetComponent<UlkRemoveAfterDistance>()) Show(marks->arrow1, true);
        // One template serves both bends; the bend back to forward uses it at a yaw of 180°.
        eng::Vector3 e = piece->transform().eulerAngles();
        piece->transform().SetEulerAngles({e.x, 180, e.z});
    }
    nextRoadSection = piece;
    previousWasATurn = true;
    return piece;
}

void UlkGameController::PlaceStraightRun() {
    auto& random = engine().random();
    const float size = static_cast<float>(defaultRoadSize);
    // Rounding a draw from 0 to 5 gives 0 to 5 pieces, the two end counts about half as often as
    // the others. A count of 0 places nothing but still clears previousWasATurn, so another corner
    // follows directly.
    const int count =
        eng::RoundToIntHalfEven(random.Range(roadSectionLength.x, roadSectionLength.y));
    // Drawn once per run, so all pickups of a run sit in one line instead of scattering from piece
    // to piece.
    const float shift = random.Range(-itemDropOffset, itemDropOffset);
    for (int i = 0; i < count; ++i) {
        eng::Vector3 head = nextRoadSection->transform().position();
        eng::GameObject* piece = world().Instantiate(roadStraight);
        if (roadDirection == 90) {
            piece->transform().SetPosition(head + eng::Vector3(size, 0, 0));
            eng::Vector3 e = piece->transform().eulerAngles();
            piece->transform().SetEulerAngles({e.x, 90, e.z});
        } else {
            piece->transform().SetPosition(head + eng::Vector3(0, 0, size));
        }
        // Moving the head inside the loop is what chains the pieces; the next pass measures from
        // this one.
        nextRoadSection = piece;
        if (!itemDropList.empty()) {
            const auto& pick = itemDropList[static_cast<size_t>(
                random.Range(0, static_cast<int>(itemDropList.size())))];
            eng::GameObject* item = world().Instantiate(pick);
            item->transform().SetPosition(piece->transform().position());
            item->transform().Translate(piece->transform().right() * shift, eng::Space::Self);
            // The pickup belongs to its piece and goes when the piece is passed.
            item->transform().SetParent(&piece->transform(), true);
        }
        // The first and last pieces stay bare, which keeps scenery away from the corners: a run of
        // 5 gets three decorations, a run of 2 none.
        if (i != 0 && i != count - 1) PlaceDecoration(*piece);
    }
    previousWasATurn = false;
}

void UlkGameController::PlaceDecoration(eng::GameObject& piece) {
    if (groundDetails.empty()) return;
    auto& random = engine().random();
    const auto& pick =
        groundDetails[static_cast<size_t>(random.Range(0, static_cast<int>(groundDetails.size())))];
    eng::GameObject* detail = world().Instantiate(pick);
    eng::Vector3 p = piece.transform().position();
    const float groundY = groundObject ? groundObject->transform().position().y : 0.0f;
    detail->transform().SetPosition({p.x, p.y + groundY, p.z});
    float width = 0;
    // Mesh bounds are in the mesh's own units, so the world scale is applied; fabs keeps a
    // mirrored model from giving a negative width. Without a mesh the width counts as 0.
    if (auto* r = detail->GetComponentInChildren<eng::MeshRenderer>(true); r && r->mesh) {
        eng::Vector3 lo, hi;
        r->mesh->Bounds(&lo, &hi);
        width = (hi.x - lo.x) * std::fabs(r->transform().lossyScale().x);
    }
    // The distance is at least the decoration's width plus one road piece. For a width of 6, size
    // 2 and offset 4, m is 8: a run heading right draws 8 to 12 along the piece's right axis, a
    // forward run -12 to -8, on the opposite side of that axis.
    const float m = width + static_cast<float>(defaultRoadSize);
    const float d = roadDirection == 90 ? random.Range(m, m + detailsOffset)
                                        : random.Range(-m - detailsOffset, -m);
    detail->transform().Translate(piece.transform().right() * d, eng::Space::World);
    detail->transform().Rotate({0, static_cast<float>(random.Range(0, 360)), 0}, eng::Space::World);
    // Scenery beside a piece goes with it, as its pickup does.
    detail->transform().SetParent(&piece.transform(), true);
}

// ------------------------------------------------------------------ per frame

void UlkGameController::Update() {
    if (!cameraObject || !groundObject) return;
    auto* input = eng::InputSystem::Current();
    if (!input) return;
    // turnButton and confirmButton both default to "Submit", so the state decides what a press
    // means: restart, unpause or turn. The branches exclude each other, so the press that unpauses
    // does not also turn the car.
    if (isGameOver) {
        if (input->GetButtonDown(confirmButton))
            Restart();
        else if (input->GetButtonDown(pauseButton))
            MainMenu();
    } else if (isPaused) {
        if (input->GetButtonDown(pauseButton) || input->GetButtonDown(confirmButton)) Unpause();
    } else {
        if (input->GetButtonDown(turnButton)) TurnPlayer();
        if (input->GetButtonDown(pauseButton)) Pause();
    }
}

void UlkGameController::LateUpdate() {
    if (!carObject) return;
    eng::Vector3 car = carObject->transform().position();
    // Adds at most one group per frame. After an empty straight run the head has not moved, so the
    // next frame adds the corner.
    if (nextRoadSection &&
        eng::Vector3::Distance(car, nextRoadSection->transform().position()) < kRoadAheadDistance)
        createSection(1);
    if (cameraObject) {
        // Only x and z follow the car; the camera keeps its own height.
        eng::Vector3 c = cameraObject->transform().position();
        cameraObject->transform().SetPosition({car.x, c.y, car.z});
    }
    if (messageObject) {
        const int tut = Tut();
        if (tut == 2) {
            messageObject->transform().SetPosition(car);
            messageObject->SetActive(true);
        } else if (tut <= 1) {
            messageObject->SetActive(false);
        }
    }
    // hasRevived also serves as the latch here: ShowCompletion sets it, and without that the panel
    // and its advert would come up again each frame while the count stays at 200.
    if (collectedCoins == kCoinsToComplete && !hasRevived) ShowCompletion();
}

void UlkGameController::ShowCompletion() {
    Show(completecanvas, true);
    eng::Time::SetTimeScale(0);
    KZT_AdsManager::ShowInterstitial(PlaceholderName::OnComplete, "OnComplete", false);
    // Runs before the panel texts are filled, so a new record already shows as the high score.
    UpdateHighScore();
    SetChildText(completecanvas, "Base/Score", std::to_string(score));
    SetChildText(completecanvas, "Base/HighScore", std::to_string(highScore));
    engine().settings().SetInt("DeathCounter", 0);
    hasRevived = true;
    // The run is over: its score joins the money as every finished run's does, and the
    // confirm input restarts instead of turning a car frozen under the panel.
    isGameOver = true;
    AddScoreToMoney();
    engine().settings().Save();
}

// ------------------------------------------------------------------ taps

eng::Routine UlkGameController::TapCounterReset() {
    // Real time lets the count expire even while the game is frozen. Each tap starts its own timer
    // and the first to finish clears the whole count: taps at 0 s and 0.9 s are both gone at 1 s.
    co_await eng::WaitForSecondsRealtime{1};
    counter = 0;
}

void UlkGameController::TurnPlayer() {
    // Taps count even while paused; only the turn below needs an unpaused game and a car.
    ++counter;
    StartCoroutine(TapCounterReset());
    Isrevivesagain = false;
    if (!isPaused && carObject) {
        if (!turnDirections.empty()) {
            const int n = static_cast<int>(turnDirections.size());
            // Steps to the next heading and wraps: with {0, 90}, index 0 goes to 1 (90°) and then
            // back to 0. The check after it covers a negative index, since % keeps the sign in
            // C++.
            turnDirectionIndex = (turnDirectionIndex + 1) % n;
            if (turnDirectionIndex < 0) turnDirectionIndex = 0;
            turnDirection = turnDirections[static_cast<size_t>(turnDirectionIndex)];
            carObject->SendMessage("SetTurn", turnDirection);
        } else {
            turnDirection = turnDirection == 0 ? 90.0f : 0.0f;
        }
        // At stage 1 the first hint has fired, so a tap closes it and brings back the game canvas
        // Start hid; the buttons follow a second later through Delay. Hints are closed before the
        // time scale is set below because MessageLeft sets it to 1, which would otherwise undo the
        // run's speed.
        if (Tut() == 1) {
            if (auto t = TutorialTrigger::instance) t->MessageRight();
            Show(gameCanvas, true);
            Invoke("Delay", 1);
        }
        // The turn the second hint asks for closes it, as its own button does.
        if (auto t = Tutorialsecond::instance; t && t->Message && t->Message->activeSelf())
            t->MessageLeft();
        // The run goes on at its level-up speed: a tap never takes the speed-ups back.
        eng::Time::SetTimeScale(RunningTimeScale());
    }
    isdoubleTouch = false;
}

void UlkGameController::Delay() {
    Show(customUiButtonsCanvas, true);
}

// ------------------------------------------------------------------ score and speed

void UlkGameController::ChangeScore(int changeValue) {
    score += changeValue;
    for (auto* text : {&scoreText, &scoreText2}) {
        if (!*text) continue;
        (*text)->text = std::to_string(score) + scoreTextSuffix;
        if (auto* anim = (*text)->gameObject().GetComponent<eng::AnimationPlayer>();
            anim && !anim->defaultState.empty())
            anim->Play(anim->defaultState);
    }
    // Counts toward the next level-up separately from score, so the remainder carries over: with
    // 500 per level, 450 plus 100 levels up and leaves 50. One call gives at most one step, so a
    // change of 1200 leaves 700 for the next call.
    increaseCount += changeValue;
    // A winning change ends the run here and skips the level-up; scoreToWin at 0 turns this off.
    if (scoreToWin > 0 && score >= scoreToWin) {
        Victory();
        return;
    }
    if (increaseCount >= levelUpEveryScore) {
        increaseCount -= levelUpEveryScore;
        // The limit is tested before adding, so the speed can end up to one step above it: 2.45
        // becomes 2.55. The new speed reaches the time scale at the next tap or unpause.
        if (gameSpeed <= 2.5f) gameSpeed += levelUpSpeedIncrease;
    }
}

void UlkGameController::LevelUp() {
    if (gameSpeed <= 2.5f) gameSpeed += levelUpSpeedIncrease;
}

void UlkGameController::ChangeSpeed() {
    // Grows with frame time, 0.1 for a 20 ms frame, and stops once the speed is past 2.
    if (gameSpeed <= 2) gameSpeed += eng::Time::deltaTime() * 5;
}

void UlkGameController::LevelUpEffect() {
    // The text appears only at stage 2, when LateUpdate also keeps the message object visible; the
    // sound plays at any stage.
    if (messageObject && Tut() == 2) {
        if (auto* anim = messageObject->GetComponent<eng::AnimationPlayer>();
            anim && !anim->defaultState.empty())
            anim->Play(anim->defaultState);
        if (!levelUpMessages.empty())
            SetChildText(messageObject, "Base/Text",
                         levelUpMessages[static_cast<size_t>(engine().random().Range(
                             0, static_cast<int>(levelUpMessages.size())))]);
    }
    PlayOneShot(soundLevelUp);
}

void UlkGameController::UpdateHighScore() {
    // An equal score writes nothing. The value is only set here; each caller saves the settings
    // afterwards.
    if (score > highScore) {
        highScore = score;
        engine().settings().SetInt(HighScoreKey(), highScore);
    }
}

void UlkGameController::AddScoreToMoney() {
    auto& store = engine().settings();
    // Adds the whole score, so it must run once per run. GameRevieRoutine leaves it out because a
    // revived run keeps its score and adds it when it finally ends.
    store.SetInt(moneyKey, store.GetInt(moneyKey) + score);
}

void UlkGameController::PlayOneShot(const eng::AudioClipPtr& clip) {
    if (!clip || soundSourceTag.empty()) return;
    if (auto* go = world().FindWithTag(soundSourceTag))
        if (auto* source = go->GetComponent<eng::AudioSource>()) source->PlayOneShot(clip);
}

// ------------------------------------------------------------------ pause

void UlkGameController::Pause() {
    isPaused = true;
    eng::Time::SetTimeScale(0);
    Show(pauseCanvas, true);
    Show(gameCanvas, false);
    KZT_AdsManager::ShowInterstitial(PlaceholderName::OnPause, "OnPause", false);
}

void UlkGameController::Unpause() {
    isPaused = false;
    // Returns to the run's level-up speed, not to 1, so pausing costs no progress.
    eng::Time::SetTimeScale(gameSpeed);
    Show(pauseCanvas, false);
    // Before the first hint the canvas stays hidden, as Start left it.
    Show(gameCanvas, Tut() > 0);
    KZT_AdsManager::ShowBanner();
}

// ------------------------------------------------------------------ outcomes

void UlkGameController::Victory() {
    isGameOver = true;
    if (carObject) carObject->SendMessage("Victory");
    Show(pauseCanvas, false);
    Show(gameCanvas, false);
    AddScoreToMoney();
    // Comes before the texts below so that the panel shows a record set in this run.
    UpdateHighScore();
    Show(victoryCanvas, true);
    SetChildText(victoryCanvas, "Base/TextScore", "SCORE " + std::to_string(score));
    SetChildText(victoryCanvas, "Base/TextHighScore", "HIGH SCORE " + std::to_string(highScore));
    PlayOneShot(soundVictory);
    engine().settings().Save();
}

void UlkGameController::GameOver(float delay) {
    StartCoroutine(GameOverRoutine(delay));
}

eng::Routine UlkGameController::GameOverRoutine(float delay) {
    co_await eng::WaitForSeconds{delay};
    // Closing the offer is also what makes giveAsReward turn away a reward that arrives later.
    Show(reviveCanvas, false);
    isGameOver = true;
    Show(pauseCanvas, false);
    Show(gameCanvas, false);
    if (carSpeed) {
        // The cast cuts the draw to a whole factor, in practice 5 to 9. Factor 5 with a car speed
        // of 7.5 prints "37.5KM"; without a car the text is "0KM".
        const int factor = static_cast<int>(engine().random().Range(5.0f, 10.0f));
        float carSpeedValue = 0;
        if (carObject)
            if (auto* car = carObject->GetComponent<UlkPlayer>()) carSpeedValue = car->speed;
        carSpeed->text = Decimal(static_cast<float>(factor) * carSpeedValue) + "KM";
    }
    AddScoreToMoney();
    UpdateHighScore();
    Show(gameOverCanvas, true);
    SetChildText(gameOverCanvas, "Base/TextScore", std::to_string(score));
    SetChildText(gameOverCanvas, "Base/TextHighScore", std::to_string(highScore));
    PlayOneShot(soundGameOver);
    AnalyticsEvents::Event("zigzag_mode_failed", "zigzag_mode_failed", "failed");
    engine().settings().Save();
}

void UlkGameController::GameRevie(float delay) {
    StartCoroutine(GameRevieRoutine(delay));
}

eng::Routine UlkGameController::GameRevieRoutine(float delay) {
    co_await eng::WaitForSeconds{delay};
    // The run counts as over while the offer is up; ReviveCountdown clears this if the revive goes
    // ahead.
    isGameOver = true;
    Show(pauseCanvas, false);
    Show(gameCanvas, false);
    if (reviveCanvas) {
        Show(reviveCanvas, true);
        SetChildText(reviveCanvas, "Base/LevelScore", std::to_string(score));
        UpdateHighScore();
        KZT_AdsManager::ShowInterstitial(PlaceholderName::OnFailed, "OnFailed", false);
        SetChildText(reviveCanvas, "Base/LevelHighScore", std::to_string(highScore));
    }
    engine().settings().Save();
}

void UlkGameController::NotReviving() {
    GameOver(0.5f);
}

// ------------------------------------------------------------------ revive

void UlkGameController::Revive() {
    // Blocks a second request while one is pending; giveAsReward or RewardWatch clears the flag
    // again.
    if (hasRevived) return;
    Isrevivesagain = true;
    // The number ties the callback to its request, so a late answer to an earlier one is ignored.
    // The callback also holds a Ref it can test, because it may run after the controller is gone.
    const int request = ++rewardRequest_;
    rewardGranted_ = false;
    eng::Ref<UlkGameController> self(this);
    KZT_AdsManager::ShowRewardedVideo([self, request] {
        if (self && self->rewardRequest_ == request) self->giveAsReward();
    });
    hasRevived = true;
    StartCoroutine(RewardWatch(request));
}

// A rewarded advert that never came (none loaded, no network, closed before its end) grants
// nothing: once the game has its focus back and the reward's own delay has passed, the offer's
// button takes presses again.
eng::Routine UlkGameController::RewardWatch(int request) {
    // The first wait gives the advert time to take the focus; without it the focus test could pass
    // before the advert opens. The second leaves time for a reward that arrives after the focus
    // returns.
    co_await eng::WaitForSecondsRealtime{kRewardGrace};
    co_await eng::WaitUntil{[this] { return engine().hasFocus(); }};
    co_await eng::WaitForSecondsRealtime{kRewardGrace};
    // Ends without touching the offer if a newer request has replaced this one, the reward came,
    // or the flag is already clear.
    if (request != rewardRequest_ || rewardGranted_ || !hasRevived) co_return;
    hasRevived = false;
    GameManager::CustomDebugLog("Revive video gave no reward: the revive is offered again");
}

void UlkGameController::giveAsReward() {
    // A reward that turns up after the offer was declined revives nothing.
    if (reviveCanvas && !reviveCanvas->activeSelf()) {
        eng::LogWarning("Revive reward after the revive offer closed: ignored");
        return;
    }
    // Tells RewardWatch that this request was answered, so it does not reopen the offer.
    rewardGranted_ = true;
    if (Revivecountdown) Revivecountdown->text = "03";
    if (carObject) {
        carObject->transform().SetPosition(RevivePos);
        carObject->transform().SetRotation(ReviveRotation);
    }
    Show(reviveCanvas, false);
    if (carObject) {
        carObject->SetActive(true);
        if (auto* car = carObject->GetComponent<UlkPlayer>()) car->SetEnabled(true);
        // Matches the index to the checkpoint's heading, because TurnPlayer steps on from it: a
        // car facing 90° gets index 1, and the next tap selects 0°.
        turnDirectionIndex = YawOf(carObject->transform()) != 0 ? 1 : 0;
    }
    Show(countdownCanvas, true);
    StartCoroutine(ReTurnRoutine());
    StartCoroutine(ReviveCountdown());
    if (instantiatedDeath) world().Destroy(instantiatedDeath.get());
    setrevivetrigger = true;
    // Lets the player ask for another revive after a later crash, and lets the coin completion
    // fire again.
    hasRevived = false;
}

eng::Routine UlkGameController::ReTurnRoutine() {
    // This wait runs on game time, which ReviveCountdown holds at 0, so the heading reaches the
    // car about 0.1 s after play resumes.
    co_await eng::WaitForSeconds{0.1f};
    if (!isdoubleTouch && carObject) carObject->SendMessage("SetTurn", turnDirection);
}

eng::Routine UlkGameController::ReviveCountdown() {
    // With game time stopped, the steps below have to wait in real time or the countdown would
    // never advance.
    eng::Time::SetTimeScale(0);
    if (Revivecountdown) Revivecountdown->text = "03";
    co_await eng::WaitForSecondsRealtime{1};
    if (Revivecountdown) Revivecountdown->text = "02";
    co_await eng::WaitForSecondsRealtime{1};
    if (Revivecountdown) Revivecountdown->text = "01";
    co_await eng::WaitForSecondsRealtime{1};
    if (Revivecountdown) Revivecountdown->text = "GO";
    Isrevives = true;
    co_await eng::WaitForSecondsRealtime{1};
    // Taps turn the car again from here, 4 s in, while the unforced restart of time comes half a
    // second later. That restart uses 1; gameSpeed is kept and applies from the next tap.
    isGameOver = false;
    Show(countdownCanvas, false);
    Show(gameCanvas, true);
    co_await eng::WaitForSecondsRealtime{0.5f};
    eng::Time::SetTimeScale(1);
}

// ------------------------------------------------------------------ leaving

void UlkGameController::Restart() {
    // Pausing, completion and level-ups all change the time scale, so it is put back to 1 before
    // the scene loads again.
    eng::Time::SetTimeScale(1);
    KZT_AdsManager::ShowBanner();
    engine().scenes().LoadScene(engine().scenes().GetActiveScene().name);
}

void UlkGameController::RestartAfterComplete() {
    // ShowCompletion left the time scale at 0; without this the reloaded run would start frozen.
    eng::Time::SetTimeScale(1);
    engine().scenes().LoadScene(engine().scenes().GetActiveScene().buildIndex);
}

void UlkGameController::MainMenu() {
    KZT_AdsManager::ShowBanner();
    KZT_AdsManager::HideAdaptiveBanner();
    engine().scenes().LoadScene(mainMenuLevelName);
}
