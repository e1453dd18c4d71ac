// Frames per second of the game in a real level: career level 7 ("First Loop") played from
// the countdown to the finish by the route driver, windowed at 1280x720 as a player sees it
// (the driving HUD on), with the frame-rate guard off and no frame-rate cap, in SUNNY and in
// CITY (fog on, grey on grey: the thickest-looking of the fogged skies, which all share one
// density), once on SDL's offscreen context and once under Xvfb. Everything runs on two free
// cores (the software rasteriser's threads and the X server included), as on a two-core
// device. The baseline is the minimal renderer drawing the same frames in the same process
// right after: every mesh where it stood in each frame, one draw call, same resolution.
//
// Standard output holds the summary lines only; what each play was (context, threads, frames,
// triangles, CPU time a frame) goes to standard error.
// Usage: bench_render_level [--cpus A,B] [--seconds S] [--shot-dir DIR]
//   --cpus: the two cores to run on (default: the two least busy of those allowed)
//   --seconds: the longest a play may take, in seconds of wall time (default 60)
//   --shot-dir: also write a screenshot of each play into DIR, at --shot-at S of game time
//   (default 6)
//   --only CONTEXT/ENV: one play alone, as "Xvfb/CITY" (while working on the renderer)
//   --each: print the frames of every second of each play

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/autoplay/route_driver.h"
#include "content/build_list.h"
#include "content/game_setup.h"
#include "content/levels/level_file.h"
#include "engine/engine.h"
#include "engine/kits/active_vehicle.h"
#include "engine/platform/log.h"
#include "engine/render/render_system.h"
#include "game/core/EnvironmentEnum.h"
#include "game/core/GameManager.h"
#include "game/core/ShippedData.h"
#include "game/menus/ResolutionHandler.h"
#include "minimal_renderer.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1280, kHeight = 720, kLevel = 7;
constexpr double kWarmUp = 1.0;       // seconds of wall time left out after the scene loads
constexpr double kAfterFinish = 2;    // seconds of wall time played on past the finish line
constexpr double kCountdownMax = 30;  // seconds of wall time to wait for the car's controls

// Frames per second in each whole second from the first frame on, by when frames ended.
struct Rate {
    double median = 0, worst = 0;
    int seconds = 0;
    std::string each;  // the count of every second, in order
};

Rate PerSecond(const std::vector<double>& ends) {
    Rate r;
    if (ends.size() < 2) return r;
    std::vector<double> counts;
    const double t0 = ends.front();
    size_t k = 1;
    for (int s = 1;; ++s) {
        if (ends.back() < t0 + s) break;
        int n = 0;
        while (k < ends.size() && ends[k] <= t0 + s) ++n, ++k;
        counts.push_back(n);
    }
    if (counts.empty()) {  // under a second of frames: the mean rate
        r.median = r.worst = static_cast<double>(ends.size() - 1) / (ends.back() - t0);
        r.seconds = 0;
        return r;
    }
    r.seconds = static_cast<int>(counts.size());
    for (double c : counts) r.each += (r.each.empty() ? "" : ",") + std::to_string(int(c));
    r.worst = *std::min_element(counts.begin(), counts.end());
    std::sort(counts.begin(), counts.end());
    size_t n = counts.size();
    r.median = n % 2 ? counts[n / 2] : 0.5 * (counts[n / 2 - 1] + counts[n / 2]);
    return r;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

int Threads() {
    std::error_code ec;
    int n = 0;
    for (auto it = fs::directory_iterator("/proc/self/task", ec); !ec && it != fs::end(it);
         it.increment(ec))
        ++n;
    return n;
}

// One play in this process: the game, then the minimal renderer over the same frames.
int RunChild(EnvironmentEnum env, double maxSeconds, const std::string& shotDir, double shotAt) {
    const char* display = std::getenv("DISPLAY");
    if (!(display && *display)) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    eng::SetLogLevel(eng::LogLevel::Error);
    const fs::path dir =
        fs::temp_directory_path() / ("skv-render-level-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const levels::LevelSet set = levels::LoadLevelSet(ShippedDataDir());
    if (set.career.size() < kLevel) {
        std::fprintf(stderr, "no career level %d\n", kLevel);
        return 1;
    }
    const levels::LevelFile& level = set.career[kLevel - 1];

    std::vector<minimal::Frame> frames;
    minimal::Capture capture;
    std::vector<double> ends;  // seconds since the first frame measured
    std::string backend;
    int threads = 0;
    double gameSeconds = 0, cpuFrom = 0, gameCpu = 0;  // seconds
    bool finished = false;
    content::StartFreshRun();
    {
        eng::EngineOptions eo = content::OfflineHeadlessOptions(dir);
        eo.headless = false;
        eng::Engine engine(eo);
        content::GameSetup setup;
        setup.headless = false;
        setup.hiddenWindow = true;
        setup.width = kWidth;
        setup.height = kHeight;
        content::InstallSystems(engine, setup);
        content::RegisterBuildList(engine.scenes());
        auto* rs = engine.GetSystem<eng::RenderSystem>();
        if (!rs || !rs->hasContext()) {
            std::fprintf(stderr, "no GL context\n");
            return 1;
        }
        backend = rs->backendDescription();
        GameManager& gm = GameManager::Instance();
        gm.Initialized = true;
        gm.currentGameMode = GameMode::CAREER;
        gm.CurrentLevel = kLevel;
        gm.CurrentPlayer = 0;
        gm.currentSelectedEnvironment = env;
        engine.scenes().LoadImmediately(engine.scenes().BuildIndexOf("GamePlay"));

        eng::Ref<content::RouteDriver> driver;
        eng::Ref<eng::VehicleController> car;
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start, measuredFrom{};
        double paused = 0;  // seconds spent taking frames down, left out of the clock
        double finishAt = -1, controlsAt = -1;
        bool shot = shotDir.empty();
        for (;;) {
            if (measuredFrom == Clock::time_point{})  // the guard off, before measuring
                for (auto* guard : engine.world().FindObjectsOfType<ResolutionHandler>())
                    guard->SetEnabled(false);
            const Clock::time_point now = Clock::now();
            eng::Ticks delta = std::max<eng::Ticks>(
                1, std::chrono::duration_cast<std::chrono::microseconds>(now - last).count());
            last = now;
            if (!shot && engine.clock().time() >= shotAt) {
                rs->RequestScreenshot(fs::path(shotDir) /
                                      (std::string(EnvironmentName(env)) + ".png"));
                shot = true;
            }
            engine.StepTicks(delta);
            // As the minimal renderer does: every frame handed to the rasteriser in full, where
            // the offscreen context's swap would not.
            glFlush();
            const double wall = Seconds(start, Clock::now()) - paused;
            if (wall >= kWarmUp) {
                if (measuredFrom == Clock::time_point{}) {
                    measuredFrom = Clock::now();
                    threads = Threads();
                    cpuFrom = CpuSeconds();
                }
                ends.push_back(Seconds(measuredFrom, Clock::now()) - paused);
                const Clock::time_point c0 = Clock::now();
                frames.push_back(capture.Take(engine.world(), rs->width(), rs->height()));
                const double took = Seconds(c0, Clock::now());
                paused += took;
                last += std::chrono::duration_cast<Clock::duration>(
                    std::chrono::duration<double>(took));
            }
            if (!driver) {
                eng::VehicleController* active = eng::ActiveVehicle::Get();
                if (active && active->canControl) {
                    car = active;
                    driver = content::RouteDriver::Attach(*active, level);
                    driver->allowResets = true;
                    controlsAt = wall;
                } else if (wall > kCountdownMax) {
                    std::fprintf(stderr, "the car never got its controls\n");
                    return 1;
                }
            } else if (finishAt < 0 && car && !car->canControl) {
                finishAt = wall;
                finished = true;
            }
            if (finishAt >= 0 && wall - finishAt > kAfterFinish) break;
            if (gm.GameStatus == "Loose" || wall > maxSeconds) break;
        }
        rs->WaitForGpu();
        gameCpu = CpuSeconds() - cpuFrom - paused;
        gameSeconds = engine.clock().time();
        (void)controlsAt;
        engine.Shutdown();
    }
    content::StartFreshRun();
    fs::remove_all(dir);

    const Rate game = PerSecond(ends);
    minimal::Renderer mini;
    std::string error;
    if (!mini.Open(kWidth, kHeight, &error)) {
        std::fprintf(stderr, "minimal renderer: %s\n", error.c_str());
        return 1;
    }
    mini.Prepare(frames, capture.meshes);
    for (size_t i = 0; i < std::min<size_t>(frames.size(), 10); ++i) mini.Draw(frames, i);
    mini.Finish();
    std::vector<double> miniEnds;
    const Clock::time_point m0 = Clock::now();
    const double miniCpuFrom = CpuSeconds();
    for (size_t i = 0; i < frames.size(); ++i) {
        mini.Draw(frames, i);
        miniEnds.push_back(Seconds(m0, Clock::now()));
    }
    mini.Finish();
    const double miniCpu = CpuSeconds() - miniCpuFrom;
    mini.Close();
    const Rate base = PerSecond(miniEnds);
    size_t triangles = 0;
    if (!frames.empty())
        for (const auto& p : frames.back().pieces)
            triangles += capture.meshes[p.mesh]->triangleCount();
    std::printf("backend %s\n", backend.c_str());
    std::printf("threads %d\n", threads);
    std::printf("finished %d\n", finished ? 1 : 0);
    std::printf("frames %zu\n", frames.size());
    const double n = static_cast<double>(std::max<size_t>(frames.size(), 1));
    std::printf("cpu_ms %.2f\nmini_cpu_ms %.2f\n", gameCpu * 1e3 / n, miniCpu * 1e3 / n);
    std::printf("game_seconds %.1f\n", gameSeconds);
    std::printf("triangles %zu\n", triangles);
    std::printf("game_median %.1f\ngame_worst %.1f\ngame_seconds_measured %d\n", game.median,
                game.worst, game.seconds);
    std::printf("mini_median %.1f\nmini_worst %.1f\n", base.median, base.worst);
    std::printf("game_each %s\nmini_each %s\n", game.each.c_str(), base.each.c_str());
    return 0;
}

// Busy time of each core over a short look, to pick the two the other work leaves alone.
std::vector<int> QuietCores(int want) {
    auto sample = [] {
        std::map<int, std::pair<long long, long long>> busyIdle;
        std::ifstream in("/proc/stat");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("cpu", 0) != 0 || line.size() < 4 || !std::isdigit(line[3])) continue;
            std::istringstream s(line.substr(3));
            int id;
            long long v[8] = {};
            s >> id;
            for (auto& x : v) s >> x;
            long long idle = v[3] + v[4];
            long long busy = v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
            busyIdle[id] = {busy, idle};
        }
        return busyIdle;
    };
    auto a = sample();
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    auto b = sample();
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    std::vector<std::pair<long long, int>> byBusy;
    for (auto& [id, v] : b)
        if (CPU_ISSET(id, &allowed) && a.count(id)) byBusy.push_back({v.first - a[id].first, id});
    std::sort(byBusy.begin(), byBusy.end());
    std::vector<int> out;
    for (size_t i = 0; i < byBusy.size() && static_cast<int>(out.size()) < want; ++i)
        out.push_back(byBusy[i].second);
    std::sort(out.begin(), out.end());
    return out;
}

// An X server of our own for the Xvfb runs; its pid, or -1.
pid_t StartXvfb(std::string* display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return -1;
    }
    char buf[32] = {};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n <= 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    *display = ":" + std::string(buf, static_cast<size_t>(n));
    while (!display->empty() && std::isspace(static_cast<unsigned char>(display->back())))
        display->pop_back();
    return pid;
}

std::map<std::string, std::string> RunPlay(const std::string& self, const char* env,
                                           double maxSeconds, const std::string& shotDir,
                                           double shotAt) {
    std::string cmd = "'" + self + "' --child " + env + " --seconds " + std::to_string(maxSeconds);
    if (!shotDir.empty())
        cmd += " --shot-dir '" + shotDir + "' --shot-at " + std::to_string(shotAt);
    std::map<std::string, std::string> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
        auto space = s.find(' ');
        if (space != std::string::npos) out[s.substr(0, space)] = s.substr(space + 1);
    }
    if (pclose(p) != 0) out["failed"] = "1";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string child, cpus, shotDir, only;
    bool each = false;
    double maxSeconds = 60, shotAt = 6;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--child")
            child = next();
        else if (a == "--cpus")
            cpus = next();
        else if (a == "--seconds")
            maxSeconds = std::atof(next().c_str());
        else if (a == "--shot-dir")
            shotDir = next();
        else if (a == "--shot-at")
            shotAt = std::atof(next().c_str());
        else if (a == "--only")
            only = next();
        else if (a == "--each")
            each = true;
        else if (a.rfind("--benchmark", 0) == 0)
            continue;  // the bench script's own flags
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (!child.empty()) {
        EnvironmentEnum env = child == "CITY" ? EnvironmentEnum::CITY : EnvironmentEnum::SUNNY;
        return RunChild(env, maxSeconds, shotDir, shotAt);
    }

    std::vector<int> cores;
    if (!cpus.empty()) {
        std::istringstream s(cpus);
        std::string c;
        while (std::getline(s, c, ',')) cores.push_back(std::atoi(c.c_str()));
    } else {
        cores = QuietCores(2);
    }
    cpu_set_t mask;
    CPU_ZERO(&mask);
    for (int c : cores) CPU_SET(c, &mask);
    if (cores.empty() || sched_setaffinity(0, sizeof mask, &mask) != 0) {
        std::fprintf(stderr, "cannot pin to cores %s\n", cpus.c_str());
        return 1;
    }
    std::string coreList;
    for (int c : cores) coreList += (coreList.empty() ? "" : ",") + std::to_string(c);
    {
        std::ifstream load("/proc/loadavg");
        std::string l1, l5, l15;
        load >> l1 >> l5 >> l15;
        std::fprintf(stderr, "pinned to cores %s; machine load %s %s %s\n", coreList.c_str(),
                     l1.c_str(), l5.c_str(), l15.c_str());
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    struct Result {
        std::string context, env;
        std::map<std::string, std::string> r;
    };
    std::vector<Result> results;
    for (const char* context : {"offscreen", "Xvfb"}) {
        if (!only.empty() && only.rfind(std::string(context) + "/", 0) != 0) continue;
        pid_t xvfb = -1;
        if (std::string(context) == "Xvfb") {
            std::string display;
            xvfb = StartXvfb(&display);
            if (xvfb < 0) {
                std::fprintf(stderr, "no Xvfb: the Xvfb plays are left out\n");
                continue;
            }
            setenv("DISPLAY", display.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        for (const char* env : {"SUNNY", "CITY"}) {
            if (!only.empty() && only != std::string(context) + "/" + env) continue;
            std::string dir;
            if (!shotDir.empty()) {
                dir = (fs::path(shotDir) / context).string();
                fs::create_directories(dir);
            }
            auto r = RunPlay(self, env, maxSeconds, dir, shotAt);
            std::printf(
                "%s %s: %s; %s threads; %s frames over %s s of game time; "
                "%s triangles in the last frame; CPU of all threads %s ms a frame "
                "(minimal renderer %s ms)%s\n",
                context, env, r["backend"].c_str(), r["threads"].c_str(), r["frames"].c_str(),
                r["game_seconds"].c_str(), r["triangles"].c_str(), r["cpu_ms"].c_str(),
                r["mini_cpu_ms"].c_str(),
                r.count("failed")      ? "; FAILED"
                : r["finished"] == "1" ? ""
                                       : "; not finished");
            if (each)
                std::fprintf(stderr, "  game: %s\n  minimal: %s\n", r["game_each"].c_str(),
                             r["mini_each"].c_str());
            results.push_back({context, env, r});
        }
        if (xvfb > 0) {
            kill(xvfb, SIGTERM);
            waitpid(xvfb, nullptr, 0);
        }
    }
    int status = 0;
    for (auto& res : results) {
        if (res.r.count("failed") || !res.r.count("game_median")) {
            status = 1;
            continue;
        }
        const double gm = std::atof(res.r["game_median"].c_str());
        const double gw = std::atof(res.r["game_worst"].c_str());
        const double mm = std::atof(res.r["mini_median"].c_str());
        const double mw = std::atof(res.r["mini_worst"].c_str());
        const std::string what = "level " + std::to_string(kLevel) + " " + res.env + " " +
                                 std::to_string(kWidth) + "x" + std::to_string(kHeight) + " " +
                                 res.context + " on 2 cores";
        std::printf(
            "%s, median second: %.0f fps (ratio %.2f against the minimal renderer's "
            "median second, same frames)\n",
            what.c_str(), gm, mm > 0 ? gm / mm : 0.0);
        std::printf(
            "%s, worst second: %.0f fps (ratio %.2f against the minimal renderer's worst "
            "second, same frames)\n",
            what.c_str(), gw, mw > 0 ? gw / mw : 0.0);
    }
    return status;
}
