/*
 * Answers the game's questions about the machine (data folder, memory, network) and carries out
 * its requests to open links or change display settings. Options given at construction can replace
 * the data folder, the memory size and the network answer. The setters store a value and, when it
 * differs from the old one, pass a short tag to the listeners through Notify. Opened links start
 * child processes, whose ids are kept until ReapOpeners collects them. Nothing here takes a lock,
 * so callers must not use one Platform from several threads at once.
 */
#include "engine/platform/platform.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/platform/log.h"

extern char** environ;

namespace eng {
namespace {

constexpr const char* kAppFolder = "skyvaulter";

int ReadMemoryMb() {
    // MemTotal is what the player's machine has; sysconf is the fallback off Linux proc.
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long long kib = 0;
    while (meminfo >> label) {
        // The value is in kB, so 16384000 gives 16000 MB. A missing or zero value falls through to
        // sysconf.
        if (label == "MemTotal:" && meminfo >> kib && kib > 0) {
            return static_cast<int>(std::min<long long>(kib / 1024, INT_MAX));
        }
        // Drops the rest of the line so that the next read starts at a label, not at a number or
        // unit.
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        // Widened before multiplying, so the product does not overflow where long has 32 bits.
        // 4194304 pages of 4096 bytes give 16384 MB.
        const long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
        return static_cast<int>(std::min<long long>(mb, INT_MAX));
    }
    return 0;
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = AsciiLower(c);
    return lower;
}

// Why `url` may not be opened, or empty when it may.
std::string RefusalReason(std::string_view url, std::string_view storeScheme) {
    if (url.empty()) return "empty link";
    // Unsigned matters: as signed chars, bytes from 0x80 up would be negative and get refused as
    // control characters.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return "spaces or control characters";
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return "no scheme";
    const std::string scheme = AsciiLower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        if (rest.size() < 3 || rest.substr(0, 2) != "//") return "no host";
        return "";
    }
    // An empty store scheme must not match, or a link such as ":x" would pass.
    if (!storeScheme.empty() && scheme == AsciiLower(storeScheme)) {
        if (rest.empty()) return "nothing after the scheme";
        return "";
    }
    return "scheme \"" + scheme + "\" is not allowed";
}

}  // namespace

// The later initialisers read options_, not the moved-from parameter, so options_ has to be
// declared before dataDir_ and memoryMb_ in the class. A negative memory override means "measure";
// 0 is taken as given.
Platform::Platform(PlatformOptions options)
    : options_(std::move(options)),
      dataDir_(options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir),
      memoryMb_(options_.memoryMbOverride >= 0 ? options_.memoryMbOverride : ReadMemoryMb()) {}

// Collects only the openers that have already exited; it does not wait for one still running.
Platform::~Platform() {
    ReapOpeners();
}

// Creates the folder on first use and tries again on each call until that succeeds. The path is
// returned even after a failure, so callers still have to handle write errors.
const std::filesystem::path& Platform::DataDir() {
    if (!dataDirReady_) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir_, ec);
        if (ec) {
            LogError("Could not create data folder " + dataDir_.string() + ": " + ec.message());
        } else {
            dataDirReady_ = true;
        }
    }
    return dataDir_;
}

std::filesystem::path Platform::DefaultDataDir() {
    // Relative values are to be ignored under the XDG rules: they would move with the
    // working folder.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / kAppFolder;

    std::filesystem::path home;
    if (const char* env = std::getenv("HOME"); env != nullptr && env[0] != '\0') {
        home = env;
    } else if (const passwd* entry = ::getpwuid(::getuid());
               entry != nullptr && entry->pw_dir != nullptr) {
        home = entry->pw_dir;
    } else {
        home = std::filesystem::temp_directory_path();
    }
    return home / ".local" / "share" / kAppFolder;
}

int Platform::SystemMemoryMB() const {
    return memoryMb_;
}

namespace {

bool InterfaceUp() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (const ifaddrs* it = list; it != nullptr && !reachable; it = it->ifa_next) {
        if (it->ifa_addr == nullptr) continue;
        const int family = it->ifa_addr->sa_family;
        const unsigned flags = it->ifa_flags;
        // Loopback is left out because it is up even on a machine with no network. An interface
        // that passes shows a link, not that the internet answers.
        reachable = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
                    (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return reachable;
}

}  // namespace

// An override wins outright. Otherwise the last look is reused until networkRecheckSeconds have
// passed, so a change can go unseen for that long; the steady clock keeps the interval right when
// the system time is set.
bool Platform::IsNetworkReachable() const {
    if (options_.networkOverride) return *options_.networkOverride;
    const auto now = std::chrono::steady_clock::now();
    NetworkLook& look = networkLook_;
    if (!look.at ||
        std::chrono::duration<double>(now - *look.at).count() >= options_.networkRecheckSeconds) {
        look.reachable = options_.networkProbe ? options_.networkProbe() : InterfaceUp();
        look.at = now;
    }
    return look.reachable;
}

void Platform::SetNetworkOverride(std::optional<bool> reachable) {
    options_.networkOverride = reachable;
}

bool Platform::OpenURL(const std::string& url) {
    // Clears earlier finished openers first, so they do not pile up as zombies over a long
    // session.
    ReapOpeners();
    if (const std::string reason = RefusalReason(url, options_.storeUriScheme); !reason.empty()) {
        LogWarning("Refusing to open link \"" + url + "\": " + reason);
        return false;
    }
    // Recorded before the opener is tried, so the list also holds links that were allowed but not
    // launched.
    openedUrls_.push_back(url);
    if (!options_.openUrlEnabled) {
        LogInfo("Opening links is off; would open " + url);
        return true;
    }
    // argv is built by hand and posix_spawnp never involves a shell, so characters such as ';'
    // or '$' in the link are only ever part of the one argument.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted. Even when the start
    // fails, the method returns true: false is kept for refused links.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error == ENOENT) {
        LogInfo("No URL opener; would open " + url);
    } else if (error != 0) {
        LogWarning("Could not start xdg-open for " + url + ": " + std::strerror(error));
    } else {
        openers_.push_back(pid);
    }
    return true;
}

void Platform::ReapOpeners() {
    // xdg-open hands the link to the browser and exits quickly; collect it without waiting.
    std::erase_if(openers_, [](pid_t pid) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // waitpid gives 0 for a child still running, which stays listed. ECHILD means there is no
        // such child left to collect, so its id is dropped too.
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

const std::vector<std::string>& Platform::QualityNames() {
    static const std::vector<std::string> names = {"Low", "Medium", "High"};
    return names;
}

void Platform::SetQualityLevel(int level, bool applyExpensiveChanges) {
    // With three names the range is 0 to 2: 7 becomes 2 and -1 becomes 0.
    const int clamped = std::clamp(level, 0, static_cast<int>(QualityNames().size()) - 1);
    // Stored ahead of the early return, so repeating a level still updates this flag, though
    // listeners are not told.
    qualityApplied_ = applyExpensiveChanges;
    if (clamped == quality_) return;
    quality_ = clamped;
    Notify("quality");
}

void Platform::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond == targetFrameRate_) return;
    targetFrameRate_ = framesPerSecond;
    Notify("frameRate");
}

void Platform::SetSleepTimeout(int seconds) {
    if (seconds == sleepTimeout_) return;
    sleepTimeout_ = seconds;
    Notify("sleep");
}

void Platform::SetScreenResolution(int width, int height, bool fullscreen) {
    if (width < 1 || height < 1) {
        LogWarning("Refusing screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    if (width == resolution_.width && height == resolution_.height && fullscreen == fullscreen_) {
        return;
    }
    resolution_ = {width, height};
    fullscreen_ = fullscreen;
    Notify("resolution");
}

void Platform::RequestNotificationPermission() {
    notificationsGranted_ = true;
}

void Platform::AddChangeListener(std::function<void(std::string_view what)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Platform::Notify(std::string_view what) {
    // By index and by copy: a listener may add another listener while being called, which can
    // move the stored functions.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        const auto listener = listeners_[i];
        listener(what);
    }
}

}  // namespace eng
