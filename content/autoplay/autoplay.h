#pragma once
// The game playing itself, the way a player would: it presses the real buttons through the
// input system's click path (never by setting game fields), takes the default choices (first
// vehicle, career, sunny, the next level), lets the AI driver drive the level to its finish
// along the level's planned route, takes the reward and goes on to the next level. One
// progress line per scene change and per level result goes to standard output. A full-screen
// advert stops the game's frames; the autoplay closes it with the advert's close button, as a
// player would, in a window and headless alike.
//
// The soak keeps playing for as long as the run lasts: now and then an attempt is driven
// carelessly (full throttle, steering left, on the level's own buttons) until it is lost; a
// lost level is retried with the level's Retry button a few times and then left for the next one
// (level 1 when that is still locked), now and then a level is restarted on purpose from the pause
// menu, a win leaves through the menus instead of "Next", the viewer of adverts takes turns
// watching them to the end and closing them early, and pauses someone else opened (a script's
// Escape) are played on after a while. The main menu's trips visit the mini-games, the zigzag run
// and a level of each super-hero mode by turns. A line every simulated minute reports the
// process's memory.

#include <chrono>
#include <memory>
#include <string>

#include "content/autoplay/open_world_play.h"
#include "content/autoplay/zigzag_play.h"
#include "content/gen2/second_gen_autoplay.h"
#include "engine/engine.h"
#include "engine/time/clock.h"

namespace minigames {
class MiniGamePlayer;
}

namespace content {

class RouteDriver;

struct AutoPlayOptions {
    int levels = 1;  // levels to finish before quitting (not in a soak)
    // The mode played: its name, the mode panel's button that enters it, its scene, and the
    // level picked first on the level grid.
    std::string mode = "CAREER";
    std::string modeEntry = "ModeCareer";
    std::string modeScene = "GamePlay";
    int firstLevel = 1;
    bool soak = false;           // play in a loop until the run's time is up
    double pressInterval = 0.6;  // seconds of real time between two presses, as a player
    int rateStars = 0;           // the rating prompt: 0 answers "No", 1..5 gives that many stars
    double stuckAfter = 180;     // seconds of real time without progress before giving up
    bool quiet = false;          // no progress lines on the output (a benchmark's run)
    // Soak only.
    int retriesPerLevel = 2;    // retries of a lost level before moving on
    int menuTripEvery = 3;      // every n-th win leaves through "Menu", not "Next"
    int restartEvery = 4;       // every n-th attempt is restarted on purpose
    int carelessEvery = 5;      // every n-th attempt (from the 3rd) is driven off the track
    double restartAfter = 8;    // seconds of real time into that attempt
    double attemptLimit = 150;  // seconds of real time before a level attempt is abandoned
    double pauseHold = 6;       // seconds of real time a pause stays open before playing on
    double memoryEvery = 60;    // seconds of real time between memory lines
    double memoryWarmup = 120;  // seconds of real time before the start figure is taken
};

// The process's resident memory now and at its peak, in kilobytes (0 where unknown).
struct ProcessMemory {
    long residentKb = 0;  // VmRSS
    long peakKb = 0;      // VmHWM
    static ProcessMemory Read();
};

// What a soak went through; printed at its end.
struct SoakCounts {
    int attempts = 0;  // level starts (the countdown's "GO!")
    int won = 0;
    int lost = 0;
    int retried = 0;             // Retry pressed on the fail panel
    int restartedOnPurpose = 0;  // Retry pressed on the pause menu
    int abandoned = 0;           // attempts that ran past the limit, restarted from the pause menu
    int movedOn = 0;             // levels left after their retries
    int pauses = 0;              // the pause menu opened
    int menuTrips = 0;           // wins left through "Menu"
    int revivesWatched = 0;      // the revive offer's video asked for
    int careless = 0;            // attempts driven off the track on purpose
};

class AutoPlay : public eng::EngineSystem {
public:
    explicit AutoPlay(AutoPlayOptions options = {});
    ~AutoPlay() override;

    void BeginFrame(eng::Engine& engine) override;
    // The soak's closing lines: counts, simulated and wall time, memory at start and end.
    void PrintSummary(eng::Engine& engine);

    bool done() const { return done_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int levelsWon() const { return levelsWon_; }
    const SoakCounts& counts() const { return counts_; }

private:
    enum class MenuTrip { None, LevelSelection, MainMenu };

    void Fail(eng::Engine& engine, const std::string& why);
    // A full-screen advert over the game: closed with its overlay's close button, once it may
    // be pressed, when the viewer of the run would (at the end, or early). True while one shows.
    bool OnAdvert(eng::Engine& engine);
    bool AnswerRating(eng::Engine& engine);
    bool Press(eng::Engine& engine, const char* objectName);
    bool Leave(eng::Engine& engine, const char* objectName);
    void InMenus(eng::Engine& engine, const std::string& scene);
    void InLevel(eng::Engine& engine);
    void InZigzag(eng::Engine& engine);
    void InOpenWorld(eng::Engine& engine);
    bool SoakInLevel(eng::Engine& engine);
    void StartAttempt(eng::Engine& engine);
    void HoldCarelessControls(eng::Engine& engine, bool down);
    // The super-hero scene: fly each hero to its marker, drive each vehicle along its course,
    // answer the panels, then Next.
    void InHeroLevel(eng::Engine& engine);
    void SteerHero(eng::Engine& engine, int ahead, int side, bool down);
    void Progress(eng::Engine& engine, const std::string& line);
    void MemoryLine(eng::Engine& engine);
    // The mini-games (clear-the-lot, lane runner): played by their own hands; the soak visits
    // one of them, by turns, each time it comes back to the main menu from the stunt levels.
    void InMiniGame(eng::Engine& engine, const std::string& scene);
    void ArriveInScene(const std::string& scene, const std::string& from);

    AutoPlayOptions options_;
    std::string scene_;
    eng::Ticks lastPress_ = 0;
    eng::Ticks lastLeave_ = -1;  // a scene-leaving press, not repeated while the load runs
    eng::Ticks lastProgress_ = 0;
    eng::Ref<RouteDriver> driver_;
    int levelsWon_ = 0;
    int levelInPlay_ = 0;
    bool levelResultSeen_ = false;
    bool environmentPicked_ = false;
    bool done_ = false;
    eng::Ticks quitAt_ = -1;
    bool advertUp_ = false;
    bool ratingStarsGiven_ = false;
    std::string failure_;

    // Super-hero scene.
    eng::Ref<eng::Component> heroHandler_;  // the scene visit being played
    int heroSegment_ = -1;                  // the segment whose vehicle is being driven
    int heroAhead_ = 0, heroSide_ = 0;      // arrow keys held: -1, 0 or +1
    bool heroDown_ = false;                 // the descend button held
    eng::Ticks heroFlyPressed_ = -1;
    bool heroPaused_ = false;  // this visit's level was paused (in a soak)
    // The second-generation modes: played (--mode Second...) or visited by the soak.
    void InSecondGen(eng::Engine& engine, bool inLevel);
    second_gen_autoplay::SecondGenPlayer gen2_;
    bool gen2Mode_ = false;   // the mode played is a second-generation one
    bool gen2Visit_ = false;  // the soak's visit to the extra modes is under way

    // Soak.
    SoakCounts counts_;
    int nextLevel_ = 1;    // the level to pick on the level selection
    int lossesInRow_ = 0;  // of the level in play
    int lossLevel_ = 0;
    MenuTrip trip_ = MenuTrip::None;
    eng::Ticks attemptStart_ = -1;
    bool restartPlanned_ = false;  // this attempt ends from the pause menu
    bool abandoning_ = false;      // ... because it ran past the limit
    bool watchRevive_ = false;
    bool carelessHeld_ = false;     // the throttle and left-steer buttons held down
    bool carelessAttempt_ = false;  // this attempt is driven off the track
    bool lossSeen_ = false;
    eng::Ticks pausedSince_ = -1;  // the pause menu open since then
    // The zigzag run: played once, or in a soak now and then from the main menu's trips.
    ZigzagPlay zigzag_;
    bool zigzagDue_ = false;
    // A level of a super-hero mode, played from the main menu's trips by turns with the
    // zigzag run: the stunt run and the timed run, one after the other.
    bool heroDue_ = false;
    int heroVisits_ = 0;
    // The open world: played once, or in a soak a round now and then from the main menu's trips.
    OpenWorldPlay openWorld_;
    bool openWorldDue_ = false;
    bool homeThenQuit_ = false;  // played once: Home was pressed, the run ends in the main menu
    eng::Ticks nextMemoryLine_ = 0;
    ProcessMemory memoryStart_;
    double memoryStartAt_ = -1;  // seconds of real time
    std::chrono::steady_clock::time_point wallStart_;

    std::unique_ptr<minigames::MiniGamePlayer> miniGame_;
    std::string miniVisit_;  // the mini-game's scene the main menu leads to now, or empty
    int miniVisits_ = 0;
};

}  // namespace content
