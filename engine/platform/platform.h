#pragma once

// Facts about the device and the OS, plus the display and power settings the menus change and
// the renderer applies. One instance per engine, handed to whoever needs it; no globals, so
// tests can build one with overrides and a scratch data folder.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The kind of device the game runs on; screens that speak of the controls word their hints
// by it ("click", "tap", "press 'A'").
enum class PlatformKind { Desktop, Phone, Console, Other };

struct PlatformOptions {
    std::filesystem::path dataDir;        // empty: $XDG_DATA_HOME/skyvaulter, else
                                          // ~/.local/share/skyvaulter
    int memoryMbOverride = -1;            // --memory-mb; -1 reads the machine's
    std::optional<bool> networkOverride;  // --network on|off
    // How long a look at the machine's interfaces stands before the next check looks again
    // (real seconds): the menus and adverts ask every frame.
    double networkRecheckSeconds = 1.0;
    // What looks at the interfaces; unset, the machine's own (tests stand in for it).
    std::function<bool()> networkProbe;
    std::string packageId = "com.skyvaulter.game";
    std::string storeUriScheme = "market";  // the store's own URI scheme accepted by OpenURL
    bool openUrlEnabled = true;  // false (tests): OpenURL only logs and records, never spawns
    PlatformKind kind = PlatformKind::Desktop;  // this build runs on desktops
};

class Platform {
public:
    explicit Platform(PlatformOptions options = {});
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The player's data folder (settings, saves); created on the first call.
    const std::filesystem::path& DataDir();
    // $XDG_DATA_HOME/skyvaulter when that is set to an absolute path, else
    // $HOME/.local/share/skyvaulter (home from the password database when HOME is unset).
    static std::filesystem::path DefaultDataDir();

    // Installed memory in MiB (the override when given); quality presets pick from it.
    int SystemMemoryMB() const;
    // The override when set, else whether some non-loopback interface is up, running and has
    // an IPv4 or IPv6 address (looked at again once networkRecheckSeconds have passed). Says
    // nothing about reaching the internet.
    bool IsNetworkReachable() const;
    // Scripted runs switch the network "off" and back while the game is running.
    void SetNetworkOverride(std::optional<bool> reachable);
    const std::string& PackageId() const { return options_.packageId; }
    PlatformKind Kind() const { return options_.kind; }
    // Tests play the game as a phone or a console would see it.
    void SetKind(PlatformKind kind) { options_.kind = kind; }

    // Opens a web page or the store page in the desktop's handler. Accepts only http://,
    // https:// and <storeUriScheme>: links (scheme in any case) without spaces or control
    // characters; anything else is refused with a warning. The link goes to xdg-open as one
    // argument, never through a shell, and the call does not wait for it.
    bool OpenURL(const std::string& url);
    // Every link OpenURL accepted, in order.
    const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }

    // Graphics quality preset, 0..2, named by QualityNames(). Out-of-range levels are clamped.
    // applyExpensiveChanges = false asks the renderer to defer costly work (e.g. anti-aliasing
    // changes) until the next level load.
    static const std::vector<std::string>& QualityNames();
    int QualityLevel() const { return quality_; }
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    bool LastQualityChangeApplied() const { return qualityApplied_; }

    int TargetFrameRate() const { return targetFrameRate_; }  // frames per second
    void SetTargetFrameRate(int framesPerSecond);

    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystemSetting = -2;
    int SleepTimeout() const { return sleepTimeout_; }  // seconds, or one of the two above
    void SetSleepTimeout(int seconds);

    struct Resolution {
        int width;   // pixels
        int height;  // pixels
    };
    Resolution ScreenResolution() const { return resolution_; }
    // Sizes below 1 pixel are refused with a warning.
    void SetScreenResolution(int width, int height, bool fullscreen);
    bool Fullscreen() const { return fullscreen_; }

    // Desktop has no permission prompt: asking grants it. Not granted before the first ask.
    bool HasNotificationPermission() const { return notificationsGranted_; }
    void RequestNotificationPermission();

    // Called with "quality", "resolution", "frameRate" or "sleep" after that setting actually
    // changed.
    void AddChangeListener(std::function<void(std::string_view what)> listener);

private:
    void Notify(std::string_view what);
    void ReapOpeners();

    PlatformOptions options_;
    std::filesystem::path dataDir_;
    bool dataDirReady_ = false;
    int memoryMb_ = 0;
    struct NetworkLook {
        bool reachable = false;
        std::optional<std::chrono::steady_clock::time_point> at;  // unset: not looked yet
    };
    mutable NetworkLook networkLook_;
    std::vector<std::string> openedUrls_;
    std::vector<pid_t> openers_;  // spawned xdg-open processes not yet reaped
    int quality_ = 2;
    bool qualityApplied_ = true;
    int targetFrameRate_ = 60;
    int sleepTimeout_ = kSleepNever;
    Resolution resolution_{1280, 720};
    bool fullscreen_ = false;
    bool notificationsGranted_ = false;
    std::vector<std::function<void(std::string_view)>> listeners_;
};

}  // namespace eng
