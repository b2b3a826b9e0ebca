/*
 * Brings the kit up once and then drives it for the whole run through a replaceable KitServices
 * object. Awake lets one copy through, finds the overlay child and calls Init, which starts the
 * services in order and hooks the follow-up steps to the configuration events. From then on Update
 * steps the services and sets the overlay from the ads state, while pause and quit are passed on.
 * The instance and the overlay are static, so the callbacks first check that they run on the live
 * copy.
 */
#include "kit/Plumora.h"

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "foundation/common/SystemUtils.h"
#include "kit/abtesting/ABTesting.h"
#include "kit/config/AppConfig.h"
#include "kit/analytics/BrenvoltWrapper.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "kit/IKitAds.h"
#include "kit/analytics/SingularWrapper.h"
#include "platform/Log.h"
#include "platform/SystemInfo.h"

namespace Plumora {
namespace {

// Made at first use, and returned by reference so that SetServices can put another object in its
// place.
std::shared_ptr<KitServices>& Services() {
    static std::shared_ptr<KitServices> services = std::make_shared<KitServices>();
    return services;
}

/// The engine's name of the running platform: the platform name with a capital ("Android").
std::string EnginePlatformName() {
    std::string name = platform::SystemInfo::PlatformName();
    // Only a plain lower-case first letter is changed: "android" gives "Android", while an empty
    // name or one that starts otherwise stays as it is.
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

}  // namespace

void Plumora::SetOverlay(bool _active) {
    engine::Transform* overlay = adOverlay.get();
    if (!overlay || overlay->gameObject()->activeSelf() == _active) return;
    overlay->gameObject()->SetActive(_active);
}

void Plumora::Awake() {
    if (instance) {
        // A reload of the intro scene must not start the kit twice.
        engine::DestroyImmediate(gameObject());
        return;
    }
    // The reference is static, so it is emptied first: a copy without the child must not keep an
    // overlay found by an earlier one.
    adOverlay.reset();
    for (engine::Transform* child : transform()->children()) {
        if (child->gameObject()->name() == AD_OVERLAY_NAME) {
            adOverlay = child;
            break;
        }
    }
    // The scene may have the overlay active; it stays hidden until Update sees an ad on screen.
    SetOverlay(false);
    instance = this;
    engine::KeepAcrossScenes(gameObject());
    Init();
}

void Plumora::Init() {
    KitServices& services = *Services();
    platform::Log::Info("Bundle ID: " + SystemUtils::GetBundleID() + ", platform: " + EnginePlatformName() +
                        ", package version: " + PACKAGE_VERSION);
    // Must come before the A/B step, which reads the first-run flag and the saved assignment.
    services.InitSavedData();
    // The handlers are added before the configuration starts, so that one published during its
    // start-up reaches them too.
    ConnectConfigurationSteps();
    services.InitAppConfig();
    services.InitABTesting();
    services.InitAdServices();
    services.InitGoogleAnalytics();
    fps_tracker = std::make_unique<FPSTracker>();
    services.InitFPSTracker(*fps_tracker);
    services.TrackLoaderPageview();
    services.InitStatsTrackerDebugService();
}

void Plumora::ConnectConfigurationSteps() {
    // After every parse, in this order: the A/B assignment, the in-house event log, the attribution SDK.
    // Separate handlers, so that one that fails does not keep the others from running.
    AppConfig::OnConfigPublished.Add([] { ABTesting::AssignTest(); });
    AppConfig::OnConfigPublished.Add([] { BrenvoltWrapper::Init(); });
    AppConfig::OnConfigPublished.Add([] {
        // Needs the settings to be set whenever this event is raised, as they are read here
        // without a check.
        SingularWrapper::Init(AppConfig::settings->singular_api_key, AppConfig::settings->singular_api_secret);
    });
    AppConfig::OnConfigInitData.Add([](const std::string& source, double loadTime) {
        BrenvoltWrapper::Log(BrenvoltWrapper::LOG_CATEGORY_APP_CONFIG, BrenvoltWrapper::LOG_OBJECT_NONE,
                             BrenvoltWrapper::LOG_TYPE_CONFIG_LOADED, "source " + source, loadTime);
    });
    AppConfig::OnConfigInitData.Add([](const std::string& source, double) {
        GoogleAnalytics::TrackEvent("Config Loaded", source, std::nullopt);
    });
}

void Plumora::Update() {
    if (instance.get() != this) return;
    KitServices& services = *Services();
    services.UpdateSavedData();
    services.UpdateAppConfig();
    services.UpdateAdServices();
    services.UpdateGoogleAnalytics();
    if (fps_tracker) services.UpdateFPSTracker(*fps_tracker);
    // Read after the ads step, so the overlay follows a change of state in the same frame.
    // SetOverlay returns early when nothing changed, which makes the call cheap in every other
    // frame.
    SetOverlay(services.AdServicesState() == IKitAds::STATE_SHOWING_AD);
}

void Plumora::OnApplicationPause(bool paused) {
    if (instance.get() == this) Services()->PauseAdServices(paused);
}

void Plumora::OnApplicationQuit() {
    if (instance.get() == this) Services()->SaveSavedData();
}

void Plumora::SetServices(std::shared_ptr<KitServices> services) {
    // A null argument gives a fresh KitServices, so Services() never holds an empty pointer.
    Services() = services ? std::move(services) : std::make_shared<KitServices>();
}

void Plumora::ResetForTests() {
    instance.reset();
    adOverlay.reset();
    SetServices(nullptr);
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&Plumora::ResetForTests), true);

}  // namespace Plumora
