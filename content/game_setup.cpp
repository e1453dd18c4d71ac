#include "content/game_setup.h"

#include "content/ui/fps_readout.h"
#include "content/ui/save_notice.h"
#include "engine/anim/tween_system.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/render_system.h"
#include "engine/services/consent.h"
#include "engine/services/remote_config.h"
#include "engine/services/sdk_overlay_view.h"
#include "game/RunState.h"
#include "game/core/SaveData.h"

namespace content {

namespace {
bool adsTestMode = false;
}  // namespace

void InstallSystems(eng::Engine& engine, const GameSetup& setup) {
    // Phase order follows insertion: input folds in first, physics steps in the fixed steps,
    // tweens and animation players run after the routines, and rendering comes last.
    engine.AddSystem<eng::InputSystem>();
    engine.AddSystem<eng::PhysicsSystem>();
    engine.AddSystem<eng::TweenSystem>();
    engine.AddSystem<eng::AudioSystem>(setup.headless);
    eng::RenderOptions ro;
    ro.headless = setup.headless;
    ro.width = setup.width;
    ro.height = setup.height;
    ro.hidden = setup.hiddenWindow;
    engine.AddSystem<eng::RenderSystem>(ro);
    eng::RemoteConfigOptions rc;
    rc.documentPath = setup.remoteConfig;
    engine.AddSystem<eng::RemoteConfigService>(engine, rc);
    eng::AdNetworkOptions ads;
    ads.viewer = setup.adViewer;
    if (setup.playerClosesAdverts) ads.autoClose = false;
    engine.AddSystem<eng::AdNetwork>(engine, ads);
    eng::ConsentOptions consent;
    consent.region =
        setup.consentRequired ? eng::ConsentRegion::Required : eng::ConsentRegion::NotRequired;
    engine.AddSystem<eng::ConsentService>(engine, consent);
    adsTestMode = setup.adsTestMode;
    // In a window the stand-in SDKs show what the real ones would: test adverts, banners and
    // the consent form. Headless runs answer them by themselves, unless a player closes the
    // adverts.
    if (!setup.headless || setup.playerClosesAdverts) engine.AddSystem<eng::SdkOverlayView>(engine);
    engine.AddSystem<SaveProblemNotice>();
    engine.AddSystem<FpsReadout>(setup.showFps);
}

bool AdsTestMode() {
    return adsTestMode;
}

eng::EngineOptions OfflineHeadlessOptions(const std::filesystem::path& dataDir) {
    eng::EngineOptions o;
    o.headless = true;
    o.persistSettings = false;
    o.platform.dataDir = dataDir;
    o.platform.networkOverride = false;
    o.platform.openUrlEnabled = false;
    return o;
}

bool StartInScene(eng::Engine& engine, std::string_view sceneName) {
    eng::SceneManager& scenes = engine.scenes();
    const int target = scenes.BuildIndexOf(sceneName);
    if (target < 0) return false;
    scenes.LoadImmediately(scenes.BuildIndexOf("FirstScene"));
    scenes.LoadImmediately(target);
    return true;
}

void StartFreshRun() {
    ResetRunState();
    SaveData::Instance = std::make_unique<SaveData>();
}

}  // namespace content
