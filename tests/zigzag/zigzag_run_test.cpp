// The zigzag run through its real scene: the tutorial's two hints, the lives over three runs,
// the revive through the rewarded video (and one that never comes), the speed-ups, the coin
// bar and the completion, the road generator's rules, and a long run's live road.
#include <cmath>
#include <set>

#include "content/autoplay/zigzag_play.h"
#include "engine/physics/sphere_collider.h"
#include "game/ads/KZT_AdsManager.h"
#include "game/zigzag/CoinPorgress.h"
#include "game/zigzag/UlkBlock.h"
#include "game/zigzag/UlkRemoveAfterDistance.h"
#include "zigzag_fixture.h"

namespace zigzag_test {
namespace {

using eng::Vector3;
constexpr float S = static_cast<float>(zigzag::kRoadSize);

// A new player: the car stops in the middle of the first corner on the first hint ("Tut" 1),
// the tap turns it right and the run goes on; at the second corner the second hint stops it
// ("Tut" 2) and the tap there turns it back and closes the hint.
TEST_F(ZigzagRun, ANewPlayersHintsStopTheCarInEachCornerUntilTheTapThatTurnsThere) {
    Open();
    ASSERT_TRUE(RunUntil([&] { return eng::Time::timeScale() == 0; }, 10));
    EXPECT_EQ(Store().GetInt("Tut"), 1);
    EXPECT_TRUE(Visible("TutorialFirst"));
    EXPECT_EQ(TextOf("TutorialCanvas/TutorialFirst/TutorialTap/StartText"), "CLICK TO START");
    EXPECT_EQ(TextOf("TutorialCanvas/TutorialFirst/TutorialTap/HintText"), "TAP TO TURN RIGHT");
    EXPECT_TRUE(Visible("gameCanvas")) << "the hint brings the HUD";
    EXPECT_FALSE(Visible("Turn")) << "a new player's buttons wait for the first tap";
    EXPECT_NEAR(CarAt().z, zigzag::kFirstCorner.z, 0.4f) << "frozen in the corner's middle";
    Run(2);
    EXPECT_NEAR(CarAt().z, zigzag::kFirstCorner.z, 0.4f) << "and stays frozen";

    Click("TutorialTap");
    EXPECT_FALSE(Visible("TutorialFirst"));
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_NEAR(CarYaw(), 90, 0.01f);
    Run(1.2);
    EXPECT_TRUE(Visible("Turn")) << "the turn button comes a second after the first tap";
    EXPECT_GT(CarAt().x, 3.0f);

    ASSERT_TRUE(RunUntil([&] { return eng::Time::timeScale() == 0; }, 10));
    EXPECT_EQ(Store().GetInt("Tut"), 2);
    EXPECT_TRUE(Visible("TutorialSecond"));
    EXPECT_NEAR(CarAt().x, zigzag::kSecondCorner.x, 0.4f);
    Click("TutorialTapSecond");
    EXPECT_FALSE(Visible("TutorialSecond"));
    EXPECT_NEAR(CarYaw(), 0, 0.01f);
    const float z = CarAt().z;
    Run(1);
    EXPECT_GT(CarAt().z, z + 3) << "on along the next stretch";
    EXPECT_TRUE(Car().activeSelf());
    EXPECT_EQ(Store().GetInt("DeathCounter"), 0);
}

// The confirm key while the second hint is up turns the car and closes the hint as its own
// tap does, so no hint is left over the road.
TEST_F(ZigzagRun, TheConfirmKeyOnTheSecondHintClosesItToo) {
    Open();
    ASSERT_TRUE(RunUntil([&] { return eng::Time::timeScale() == 0; }, 10));
    Click("TutorialTap");
    ASSERT_TRUE(RunUntil([&] { return Visible("TutorialSecond"); }, 10));
    ASSERT_TRUE(RunUntil([&] { return eng::Time::timeScale() == 0; }, 1));
    input->QueueKey(eng::KeyCode::Return, true);
    Frames(1);
    input->QueueKey(eng::KeyCode::Return, false);
    Frames(1);
    EXPECT_FALSE(Visible("TutorialSecond"));
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_NEAR(CarYaw(), 0, 0.01f);
}

// No taps: each run leaves the road at the first corner. The first two losses end the run
// with the game-over panel, the third brings the revive offer with every heart gone, and the
// next start gives all three lives back.
TEST_F(ZigzagRun, ThreeLostRunsUseTheLivesAndTheNextStartGivesThemBack) {
    Store().SetInt("Tut", 2);
    struct Loss {
        int deathCounter, hearts;
        const char* panel;
    };
    const Loss losses[] = {
        {1, 2, "gameOverCanvas"}, {2, 1, "gameOverCanvas"}, {3, 0, "reviveCanvas"}};
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.deathCounter);
        if (loss.deathCounter == 1)
            Open();
        else
            Click("GameOverRestart");
        Frames(2);
        EXPECT_EQ(ShownHearts(), 4 - loss.deathCounter);
        ASSERT_TRUE(RunUntil([&] { return !Car().activeSelf(); }, 10));
        EXPECT_GT(CarAt().z, zigzag::kFirstCorner.z) << "straight on past the corner";
        EXPECT_EQ(Store().GetInt("DeathCounter"), loss.deathCounter);
        EXPECT_EQ(ShownHearts(), loss.hearts);
        Run(1.9);
        EXPECT_FALSE(Visible(loss.panel)) << "the panel comes 2 s after the crash";
        Run(0.2);
        EXPECT_TRUE(Visible(loss.panel));
        EXPECT_FALSE(Visible("gameCanvas"));
    }
    EXPECT_EQ(TextOf("ZigzagCanvas/reviveCanvas/Base/LevelScore"), "0");
    Click("ReviveNo");
    ASSERT_TRUE(RunUntil([&] { return Visible("gameOverCanvas"); }, 30));
    EXPECT_NE(TextOf("ZigzagCanvas/gameOverCanvas/Base/Distance").find("KM"), std::string::npos);
    Click("GameOverRestart");
    Frames(2);
    EXPECT_EQ(Store().GetInt("DeathCounter"), 0);
    EXPECT_EQ(ShownHearts(), 3);
}

// The third loss's offer: the rewarded video (asked for twice before it ends: one request)
// puts the car back at the last checkpoint, heading along its piece, after "03", "02", "01",
// "GO" with the game frozen; the lives are full again, and the next loss ends the run.
TEST_F(ZigzagRun, TheRevivePutsTheCarBackAtTheLastCheckpointAfterTheCountdown) {
    Store().SetInt("Tut", 2);
    Store().SetInt("DeathCounter", 2);
    Open();
    ASSERT_TRUE(RunUntil([&] { return Visible("reviveCanvas"); }, 12));
    // The offer's interstitial comes and goes first; the first press only gets a video
    // loaded (none is kept ready), and the offer takes presses again after it.
    Run(0.5);
    ASSERT_TRUE(RunUntil([&] { return engine->hasFocus(); }, 30));
    Click("ReviveWatch");
    ASSERT_TRUE(RunUntil([&] { return !C().hasRevived; }, 10));
    ASSERT_TRUE(KZT_AdsManager::IsVideoAvailable());
    const int before = Shows("Rewarded");
    Click("ReviveWatch");
    Click("ReviveWatch");
    ASSERT_TRUE(RunUntil([&] { return Visible("countdownCanvas"); }, 60));
    EXPECT_EQ(Shows("Rewarded"), before + 1) << "one video for two presses";
    EXPECT_FALSE(Visible("reviveCanvas"));
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_EQ(C().Revivecountdown->text, "03");
    // The last checkpoint passed is the last straight piece before the corner, at z = 0.
    EXPECT_NEAR(CarAt().x, 0, 0.01f);
    EXPECT_NEAR(CarAt().y, 0, 0.01f);
    EXPECT_NEAR(CarAt().z, 0, 0.01f);
    EXPECT_NEAR(CarYaw(), 0, 0.01f);
    EXPECT_TRUE(Car().activeSelf());
    std::vector<std::string> seen;
    RunUntil(
        [&] {
            if (seen.empty() || seen.back() != C().Revivecountdown->text)
                seen.push_back(C().Revivecountdown->text);
            return !Visible("countdownCanvas");
        },
        6);
    EXPECT_EQ(seen, (std::vector<std::string>{"03", "02", "01", "GO"}));
    EXPECT_NEAR(CarAt().z, 0, 0.01f) << "the car waited for the countdown";
    Run(1);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_GT(CarAt().z, 1);
    EXPECT_EQ(Store().GetInt("DeathCounter"), 0);
    EXPECT_EQ(ShownHearts(), 3);
    ASSERT_TRUE(RunUntil([&] { return !Car().activeSelf(); }, 5));
    Run(2.1);
    EXPECT_TRUE(Visible("gameOverCanvas")) << "a revived run's next loss ends it";
    EXPECT_FALSE(Visible("reviveCanvas"));
}

// A revive press whose video never comes (none loaded yet, or no network) grants nothing:
// once the reward's time has passed, the offer takes a press again, and a press that gets its
// video revives.
TEST_F(ZigzagRun, ARevivePressWhoseVideoNeverComesCanBePressedAgain) {
    Store().SetInt("Tut", 2);
    Store().SetInt("DeathCounter", 2);
    Open();
    ASSERT_TRUE(RunUntil([&] { return Visible("reviveCanvas"); }, 12));
    Run(0.5);  // the offer's interstitial opens
    ASSERT_TRUE(RunUntil([&] { return engine->hasFocus(); }, 30));
    const int before = Shows("Rewarded");
    for (bool network : {true, false}) {
        SCOPED_TRACE(network ? "no video loaded" : "no network");
        engine->platform().SetNetworkOverride(network);
        Click("ReviveWatch");
        EXPECT_TRUE(C().hasRevived) << "a request is pending";
        Click("ReviveWatch");
        Run(1);
        EXPECT_TRUE(C().hasRevived);
        Run(3);
        EXPECT_FALSE(C().hasRevived) << "no reward came: the offer is live again";
        EXPECT_TRUE(Visible("reviveCanvas"));
        EXPECT_EQ(Shows("Rewarded"), before);
    }
    engine->platform().SetNetworkOverride(true);
    Click("ReviveWatch");
    EXPECT_TRUE(RunUntil([&] { return Visible("countdownCanvas"); }, 60));
    EXPECT_EQ(Shows("Rewarded"), before + 1);
}

// Every 500 points the run speeds up by 0.1 (up to 2.6), and the next tap keeps that speed
// instead of taking the game back to 1.
TEST_F(ZigzagRun, LevelUpsSpeedTheRunUpAndTheNextTapKeepsTheSpeed) {
    Store().SetInt("Tut", 2);
    Open();
    Frames(2);
    eng::GameObject* gc = engine->world().FindWithTag("GameController");
    ASSERT_NE(gc, nullptr);
    gc->SendMessage("ChangeScore", 499);
    EXPECT_FLOAT_EQ(C().gameSpeed, 1);
    gc->SendMessage("ChangeScore", 1);
    EXPECT_FLOAT_EQ(C().gameSpeed, 1.1f);
    EXPECT_EQ(C().increaseCount, 0);
    EXPECT_EQ(C().scoreText->text, "500$");
    EXPECT_EQ(eng::Time::timeScale(), 1) << "felt from the next tap";
    Click("Turn");
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.1f);
    C().gameSpeed = 2.6f;
    gc->SendMessage("ChangeScore", 500);
    EXPECT_FLOAT_EQ(C().gameSpeed, 2.6f) << "no faster than 2.6";
    Click("Pause");
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(Visible("pauseCanvas"));
    Click("Resume");
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 2.6f);
}

// Coins fill the bar toward the 200 that complete the run; the 200th completes it once: the
// panel, the game frozen, the lives reset and the run's score in the money.
TEST_F(ZigzagRun, TheTwoHundredthCoinCompletesTheRunOnce) {
    Store().SetInt("Tut", 2);
    Store().SetInt("DeathCounter", 2);
    Open();
    Frames(2);
    const eng::Template coin = C().itemDrops.at(0).droppedObject;
    auto dropAhead = [&] {
        Vector3 at = CarAt() + Vector3(0, 0, 1.5f);
        engine->world().Instantiate(coin, at, eng::Quaternion::identity());
        const int before = C().collectedCoins;
        RunUntil([&] { return C().collectedCoins != before; }, 2);
        Frames(2);
    };
    C().collectedCoins = 49;
    dropAhead();
    EXPECT_EQ(C().collectedCoins, 50);
    EXPECT_FLOAT_EQ(C().progressBar->fillAmount, 0.25f);
    EXPECT_EQ(C().score, 100);
    const int money = Store().GetInt("Money");
    C().collectedCoins = 199;
    dropAhead();
    EXPECT_TRUE(Visible("completecanvas"));
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_EQ(Store().GetInt("DeathCounter"), 0);
    EXPECT_EQ(Store().GetInt("Money"), money + 200);
    EXPECT_EQ(TextOf("ZigzagCanvas/completecanvas/Base/Score"), "200");
    EXPECT_EQ(Store().GetInt("Zigzag_HighScore"), 200);
    // Past the 200th nothing repeats it.
    C().completecanvas->SetActive(false);
    eng::Time::SetTimeScale(1);
    C().isGameOver = false;
    dropAhead();
    EXPECT_EQ(C().collectedCoins, 201);
    EXPECT_FALSE(Visible("completecanvas"));
    EXPECT_EQ(Store().GetInt("Money"), money + 200);
}

// The generator's rules on the scene's own pieces: a run of 2.5 pieces is 2, of 3.5 is 4
// (halves to even); a run's middle pieces get scenery, its ends none; each piece carries one
// pickup of the weighted list.
TEST_F(ZigzagRun, StraightRunsRoundHalvesToEvenAndDecorateTheirMiddlePieces) {
    struct Case {
        float length;
        int pieces, scenery;
    };
    for (const Case& k : {Case{2.5f, 2, 0}, Case{3.5f, 4, 2}, Case{1, 1, 0}, Case{5, 5, 3}}) {
        SCOPED_TRACE(k.length);
        Store().SetInt("Tut", 2);
        Open();
        C().roadSectionLength = {k.length, k.length};
        C().precreateRoads = 1;  // the opening ends with a corner: one straight run follows
        Frames(1);
        auto* head = C().nextRoadSection.get();
        ASSERT_NE(head, nullptr);
        EXPECT_NEAR(head->transform().position().z, zigzag::kSecondCorner.z + S * k.pieces, 0.01f);
        int pieces = 0, scenery = 0, pickups = 0;
        for (auto* piece : engine->world().FindObjectsOfType<UlkRemoveAfterDistance>()) {
            const Vector3 p = piece->transform().position();
            if (std::fabs(p.x - zigzag::kSecondCorner.x) > 0.01f || p.z <= zigzag::kSecondCorner.z)
                continue;
            ++pieces;
            for (auto* go : engine->world().AllObjects()) {
                if (go->transform().parent() != &piece->transform()) continue;
                scenery += go->name == "Tree" || go->name == "Pine" || go->name == "Rock";
                pickups += go->GetComponent<UlkBlock>() && go->GetComponent<eng::SphereCollider>();
            }
        }
        EXPECT_EQ(pieces, k.pieces);
        EXPECT_EQ(scenery, k.scenery);
        EXPECT_EQ(pickups, k.pieces);
    }
}

TEST_F(ZigzagRun, ThePickupListWeighsEachTemplateByItsChance) {
    Open();
    auto drops = C().itemDrops;
    ASSERT_EQ(drops.size(), 2u);
    C().itemDrops = {{drops[0].droppedObject, 3}, {drops[1].droppedObject, 1}};
    Frames(1);
    ASSERT_EQ(C().itemDropList.size(), 4u);
    int first = 0;
    for (const auto& t : C().itemDropList) first += t.name == drops[0].droppedObject.name;
    EXPECT_EQ(first, 3);
}

// Three minutes of the self-playing run: it turns at every corner, the road is built ahead
// and removed behind, pickups and scenery go with their pieces, and the objects alive stay
// within a band.
TEST_F(ZigzagRun, ALongRunKeepsItsRoadBoundedAndItsPickupsWithTheirPieces) {
    Store().SetInt("Tut", 2);
    Open();
    content::ZigzagPlayOptions o;
    o.scoreToReach = 1 << 30;  // never lost on purpose
    content::ZigzagPlay play(o);
    size_t firstMinute = 0, lastMinute = 0;  // the most objects alive in each
    int maxPieces = 0;
    for (double t = 0; t < 180; t += kFrame) {
        play.Frame(*engine);
        engine->Step(kFrame);
        if (!Car().activeSelf() || C().isGameOver) break;
        if (C().collectedCoins >= 190) C().collectedCoins = 0;  // keep the run endless
        const size_t n = engine->world().ObjectCount();
        if (t >= 20 && t < 80) firstMinute = std::max(firstMinute, n);
        if (t >= 120) lastMinute = std::max(lastMinute, n);
        maxPieces = std::max(
            maxPieces,
            static_cast<int>(engine->world().FindObjectsOfType<UlkRemoveAfterDistance>().size()));
    }
    EXPECT_TRUE(Car().activeSelf()) << "the run went through every corner";
    EXPECT_GT(C().score, 5000);
    EXPECT_GT(CarAt().x, 150);
    EXPECT_LT(maxPieces, 80);
    EXPECT_LT(lastMinute, firstMinute + firstMinute / 5)
        << "the most objects alive, first minute " << firstMinute << ", last " << lastMinute;
    for (auto* coin : engine->world().FindObjectsOfType<CoinPorgress>(true))
        EXPECT_NE(coin->transform().parent(), nullptr) << "every pickup sits on its piece";
}

}  // namespace
}  // namespace zigzag_test
