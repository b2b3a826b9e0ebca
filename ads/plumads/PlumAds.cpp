/*
 * Fronts the native ad bridge for the rest of the game, with one live object that receives the
 * SDK's callbacks as named messages. Calls to the bridge are dropped or answered with an empty
 * result when it isn't present. Plain settings go straight through, ad calls need Init to have
 * run, and filter and campaign calls wait in pending_ until Init or NetworkNotEnabled settles
 * whether the SDK runs. The bridge, the queue and both flags are shared by all instances.
 * Callbacks, their names and their events all come from one list, PlumAdsEvents.def.
 */
#include "ads/plumads/PlumAds.h"

#include "ads/AdServices.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Service.h"

namespace Plumora::Ads {
namespace {

// The SDK's callbacks arrive as named messages to the front's object.
const bool registered = [] {
// Each entry of the list registers its method under the method's own name, so a new entry needs no
// extra line here.
#define X(id, value, event, method) \
    engine::MethodRegistry<const std::string&>::Register<PlumAds>(#method, &PlumAds::method);
#include "ads/plumads/PlumAdsEvents.def"
#undef X
    return true;
}();

}  // namespace

void PlumAds::Awake() {
    // A second object destroys itself and leaves early, so it neither replaces the live one nor is
    // kept across scenes.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::KeepAcrossScenes(gameObject());
}

void PlumAds::OnDestroy() {
    // A duplicate's destruction must not clear the pointer to the live object.
    if (instance.get() == this) instance.reset();
}

PlumAdsAndroid& PlumAds::Bridge() {
    if (!plumAds_) plumAds_ = std::make_unique<PlumAdsAndroid>();
    return *plumAds_;
}

bool PlumAds::IsBridgePresent() { return Bridge().IsPresent(); }

void PlumAds::InitNativeBridge() {
    if (!IsBridgePresent()) return;
    PlumAds* live = instance.get();
    // Callbacks are addressed by object name, so the live instance's name goes first; this
    // object's own name serves only when there is no live instance.
    Bridge().InitNativeBridge(live ? live->gameObject()->name() : gameObject()->name());
    // The delegate registrations serve a platform whose SDK calls back through delegates; the
    // Android bridge takes the method names above instead.
}

void PlumAds::Init() {
    if (is_initialized || !IsBridgePresent()) return;
    Bridge().Init();
    // Set before the queue is drained, so a waiting call that itself uses WhenInitialized runs at
    // once and isn't queued again.
    is_initialized = true;
    // The queue is moved out first, so a call that changes pending_ can't disturb the loop.
    auto waiting = std::move(pending_);
    pending_.clear();
    for (auto& call : waiting) call(true);
}

void PlumAds::NetworkNotEnabled() {
    // Once the SDK runs this has no effect. In the other order a later Init still wins, because
    // WhenInitialized heeds networkDisabled_ only while is_initialized is false.
    if (is_initialized) return;
    networkDisabled_ = true;
    auto waiting = std::move(pending_);
    pending_.clear();
    for (auto& call : waiting) call(false);
}

// The call runs immediately with false if the SDK can't run, immediately with true if it already
// does, and otherwise is stored until one of the two is known. Callers must expect both the
// immediate and the delayed case.
void PlumAds::WhenInitialized(std::function<void(bool sdkRuns)> call) {
    if (!IsBridgePresent() || (networkDisabled_ && !is_initialized)) {
        call(false);
        return;
    }
    if (is_initialized) {
        call(true);
        return;
    }
    pending_.push_back(std::move(call));
}

// These settings need only the bridge, not Init, so they can be applied before the SDK starts.
#define PLUMADS_FRONT_BOOL(name) \
    void PlumAds::name(bool value) { if (IsBridgePresent()) Bridge().name(value); }
#define PLUMADS_FRONT_INT(name) \
    void PlumAds::name(std::int32_t value) { if (IsBridgePresent()) Bridge().name(value); }
PLUMADS_BOOL_SETTERS(PLUMADS_FRONT_BOOL)
PLUMADS_INT_SETTERS(PLUMADS_FRONT_INT)
#undef PLUMADS_FRONT_BOOL
#undef PLUMADS_FRONT_INT

void PlumAds::SetSpeedTestPacketUrl(const std::string& url) { if (IsBridgePresent()) Bridge().SetSpeedTestPacketUrl(url); }
// The text setters are written out one by one because AddFilter, RemoveFilter and
// SetTargetAdCampaign, from the same list, have to wait for Init.
void PlumAds::SetVastUrl(const std::string& url) { if (IsBridgePresent()) Bridge().SetVastUrl(url); }
void PlumAds::SetInstallTrackingUrl(const std::string& url) { if (IsBridgePresent()) Bridge().SetInstallTrackingUrl(url); }
void PlumAds::initSharedData(const std::string& suite_name) { if (IsBridgePresent()) Bridge().InitSharedData(suite_name); }
void PlumAds::Print(const std::string& tag, const std::string& message) { if (IsBridgePresent()) Bridge().Print(tag, message); }
void PlumAds::TrackInstall() { if (IsBridgePresent()) Bridge().TrackInstall(); }

// An ad call made before Init is dropped, not queued, so the caller has to repeat it.
#define PLUMADS_AD_CALL(name) \
    void PlumAds::name() { if (is_initialized && IsBridgePresent()) Bridge().name(); }
PLUMADS_CONTEXT_CALLS(PLUMADS_AD_CALL)
PLUMADS_AD_CALL(LoadPanel)
#undef PLUMADS_AD_CALL

void PlumAds::ShowPanel(bool animated) {
    if (is_initialized && IsBridgePresent()) Bridge().ShowPanel(animated, AdServices::GetPanelAdOffset());
}

void PlumAds::HidePanel(bool animated) {
    if (is_initialized && IsBridgePresent()) Bridge().HidePanel(animated);
}

void PlumAds::AddFilter(const std::string& filter) {
    WhenInitialized([filter](bool runs) { if (runs) Bridge().AddFilter(filter); });
}

void PlumAds::RemoveFilter(const std::string& filter) {
    WhenInitialized([filter](bool runs) { if (runs) Bridge().RemoveFilter(filter); });
}

void PlumAds::GetFilters(std::function<void(std::vector<std::string>)> onDone) {
    WhenInitialized([onDone = std::move(onDone)](bool runs) {
        // onDone is called with an empty list when the SDK doesn't run, so the caller gets an
        // answer either way.
        std::vector<std::string> filters = runs ? Bridge().GetFilters() : std::vector<std::string>{};
        if (onDone) onDone(std::move(filters));
    });
}

void PlumAds::SetTargetAdCampaign(const std::string& campaign_id) {
    WhenInitialized([campaign_id](bool runs) { if (runs) Bridge().SetTargetAdCampaign(campaign_id); });
}

void PlumAds::GetTargetAdCampaign(std::function<void(std::string)> onDone) {
    WhenInitialized([onDone = std::move(onDone)](bool runs) {
        std::string campaign = runs ? Bridge().GetTargetAdCampaign() : std::string();
        if (onDone) onDone(std::move(campaign));
    });
}

// Answers at once and doesn't wait for Init, unlike the filter and campaign getters.
std::optional<ConversionModel> PlumAds::GetConversionModel() {
    if (!IsBridgePresent()) return std::nullopt;
    return Bridge().GetConversionModel();
}

void PlumAds::Raise(engine::Event<const PlumAdsEvent&>& event, PlumAdsEvent::eventId id, const std::string& message) {
    // Without listeners the event object, built from the message, isn't created at all.
    if (event.Count() == 0) return;
    event.Invoke(PlumAdsEvent(id, message));
}

#define X(id, value, event, method) \
    void PlumAds::method(const std::string& message) { Raise(event, PlumAdsEvent::eventId::value, message); }
#include "ads/plumads/PlumAdsEvents.def"
#undef X

// Compares the name with each method in the list and calls the match; false tells the caller that
// the name is unknown.
bool PlumAds::ReceiveMessage(const std::string& methodName, const std::string& message) {
#define X(id, value, event, method) \
    if (methodName == #method) {    \
        method(message);            \
        return true;                \
    }
#include "ads/plumads/PlumAdsEvents.def"
#undef X
    return false;
}

void PlumAds::ResetForTests() {
    instance.reset();
    is_initialized = false;
    plumAds_.reset();
    // Waiting calls are discarded without being run, so none reaches into the next test.
    pending_.clear();
    networkDisabled_ = false;
#define X(id, value, event, method) event.Clear();
#include "ads/plumads/PlumAdsEvents.def"
#undef X
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&PlumAds::ResetForTests), true);

}  // namespace Plumora::Ads
