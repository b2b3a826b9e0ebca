/*
 * Drives the PlumAds front component, its mediation wrapper, the start panel controller and the
 * debug console page against a recording Java bridge, and checks which Java methods are called, in
 * what order and with which arguments. Messages sent by name to the front's game object stand for
 * callbacks from the Java side; they change the wrapper and the mediation's slots, and the next
 * frame lets the result reach the show callback. Answers that code reads from Java are scripted on
 * the recorder before the call that needs them. Front, wrapper events and mediation are static
 * state shared between starts.
 */
#include <gtest/gtest.h>

#include "ads/PanelAdController.h"
#include "ads/console/ContentPlumAds.h"
#include "debug/Console.h"
#include "debug/DebugConsole.h"
#include "debug/DebugConsoleBuilder.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ads/plumads/PlumAds.h"
#include "ads/plumads/PlumAdsWrapper.h"
#include "ads/plumads/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "platform/sdk/recording/RecordingJavaBridge.h"
#include "tests/ads/AdsTestSupport.h"

using namespace adstest;
using Plumora::AdData;
using Plumora::AdLocation;
using Plumora::AdServices;
using Plumora::Ads::PlumAds;
using Plumora::Ads::PlumAdsEvent;
using Plumora::Ads::PlumAdsWrapper;
using Plumora::Ads::Utils;
using platform::JavaObject;

namespace {

constexpr const char* kBridge = Utils::JAVA_CLASS_NATIVE_BRIDGE;

/// A Java side with the activity, its context and the plug-in's bridge object.
class PlumAdsTest : public AdsTest {
protected:
    PlumAdsTest() {
        Plumora::AdServiceRegistry::Register("Plumora.Ads.PlumAdsWrapper", [] { return std::make_shared<PlumAdsWrapper>(); });
        // The event is static, so a subscriber left by an earlier test would still be called here,
        // with references to that test's dead locals.
        PlumAdsWrapper::ConversionModelUpdatedEvent.Clear();
        activity = java->NewObject("android.app.Activity", {});
        context = java->NewObject("android.content.Context", {});
        bridge = java->NewObject(kBridge, {});
        // These three answers form the way to the SDK: the player class gives the activity, the
        // activity its application context, and the bridge class its single instance.
        java->SetStaticField(Utils::JAVA_CLASS_PLAYER, "currentActivity", activity);
        java->SetResult("android.app.Activity", "getApplicationContext", context);
        java->SetResult(kBridge, "getInstance", bridge);
        // Drops whatever the setup itself recorded, so that a test can compare calls() with an
        // empty list.
        java->ClearCalls();
        platform::JavaBridge::SetCurrent(java);
        // The object must carry this name because Send addresses it by name. It is created after
        // the bridge is installed, so the component meets the recorder from its first moment.
        front = engine::GameObject::Create(Utils::PLUM_ADS_OBJECT_NAME)->AddComponent<PlumAds>();
    }
    ~PlumAdsTest() override {
        platform::JavaBridge::SetCurrent(nullptr);
    }

    /// The mediation with network 17 serving every type.
    void ConfigurePlumAds(nlohmann::json settings = BaseSettings()) {
        // The placements all use id 17, the id of the one network, and their short keys differ.
        // Video and banner share the purchase_live location; the other types have a location each.
        Configure(settings, nlohmann::json::array({Network(17, "PlumAds")}),
                  {{{"keyword", "between_scenes"}, {"ad", {Placement(17, "i", "interstitial")}}},
                   {{"keyword", "purchase_live"}, {"ad", {Placement(17, "v", "video"), Placement(17, "b", "banner")}}},
                   {{"keyword", "movie_theater"}, {"ad", {Placement(17, "iv", "interstitial_video")}}},
                   {{"keyword", "start_panel"}, {"ad", {Placement(17, "p", "panel")}}}});
        // A negative value means the wait before the first interstitial is over, so a test can
        // show one at once.
        AdServices::forced_ads_timeout = -1;
    }
    PlumAdsWrapper& Wrapper() { return static_cast<PlumAdsWrapper&>(*AdServices::ad_services.at(0)); }
    // Keeps the calls made on the bridge object, in recorded order. Calls on other Java objects
    // are left out so that they cannot shift the positions a test checks.
    std::vector<std::string> BridgeMethods() {
        std::vector<std::string> methods;
        for (const auto& call : java->calls())
            if (call.target == bridge) methods.push_back(call.member);
        return methods;
    }
    void Send(const char* method, const std::string& text = "") { engine::SendMessage(Utils::PLUM_ADS_OBJECT_NAME, method, text); }
    // Returns the first slot of the type. An unknown type throws with its name instead of giving a
    // null, so a wrong configuration is easy to recognise.
    AdData& Slot(const std::string& type) {
        for (auto& slot : AdServices::unique_ads)
            if (slot->type == type) return *slot;
        throw std::runtime_error("no slot " + type);
    }

    std::shared_ptr<platform::RecordingJavaBridge> java = std::make_shared<platform::RecordingJavaBridge>();
    JavaObject activity, context, bridge;
    // Borrowed from the game object made in the constructor; the fixture does not delete it.
    PlumAds* front = nullptr;
};

TEST_F(PlumAdsTest, StartRegistersTheCallbackNamesThenConfiguresAndStartsOnce) {
    UseKitSettings({});
    // With a first run flagged, the missing trackInstall call at the end cannot be put down to a
    // later run.
    SavedData::first_run = true;
    nlohmann::json settings = BaseSettings();
    settings["plum_ads_cache_idle_timeout"] = 30;
    settings["plum_ads_vast_url"] = "https://vast.example/v";
    ConfigurePlumAds(settings);
    ASSERT_EQ(Wrapper().state, PlumAdsWrapper::STATE_ENABLED);
    auto methods = BridgeMethods();
    const std::vector<std::string> registrations{"setStaticEvents",  "setVideoInterstitialEvents", "setVideoEvents",
                                                 "setPlayableEvents", "setPanelEvents", "setProductionAppIdRequest",
                                                 "setConversionModelUpdate"};
    // Stops the test before the range of seven and methods[7] below could read past the end of a
    // shorter list.
    ASSERT_GE(methods.size(), 9u);
    // The callback names have to reach Java before the SDK is configured and started, so the seven
    // registrations come first, in this order.
    EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 7), registrations);
    auto staticEvents = java->callsTo("setStaticEvents").at(0).args;
    ASSERT_EQ(staticEvents.size(), 7u);
    // Argument 0 names the object that receives the messages, and argument 4 the method called for
    // a closed interstitial.
    EXPECT_EQ(platform::JavaString(staticEvents[0]), "Plumora");
    EXPECT_EQ(platform::JavaString(staticEvents[4]), "OnInterstitialClosedCallback");
    EXPECT_EQ(methods[7], "setDebugMode");
    EXPECT_EQ(platform::JavaInt(java->callsTo("setCacheIdleTimeout").at(0).args.at(0)), 30);
    EXPECT_EQ(platform::JavaString(java->callsTo("setVastUrl").at(0).args.at(0)), "https://vast.example/v");
    EXPECT_EQ(java->callsTo("init").size(), 1u);
    EXPECT_EQ(java->callsTo("init").at(0).args.at(0), platform::JavaValue(context));
    PlumAds::Init();
    EXPECT_EQ(java->callsTo("init").size(), 1u) << "Init twice starts the SDK once";
    EXPECT_TRUE(java->callsTo("trackInstall").empty()) << "no Java call on Android";
}

TEST_F(PlumAdsTest, DebugSwitchForcesDebugModeAndWithoutAJavaSideTheNetworkStaysOff) {
    // Saved before configuring, because debug mode is sent to Java while the network starts.
    SavedData::SetInt(Plumora::Utils::Debug::SDKDebug::SwitchKey(Plumora::Utils::Debug::SDKDebug::ServiceName::PlumAds), 1);
    ConfigurePlumAds();
    EXPECT_TRUE(platform::JavaBool(java->callsTo("setDebugMode").at(0).args.at(0)));

    // The first start is remembered both in the mediation and in the front. Init starts the SDK
    // once, so without the second reset the new configuration would not go through a fresh start.
    AdServices::ResetForTests();
    PlumAds::ResetForTests();
    java->SetAvailable(false);
    // Cleared so that the count below covers the second start alone.
    log.Clear();
    ConfigurePlumAds();
    // Twenty seconds of updates give a retry the chance to show itself; the message must still be
    // there exactly once.
    Seconds(20);
    EXPECT_EQ(Wrapper().state, PlumAdsWrapper::STATE_DISABLED);
    EXPECT_EQ(log.Count("PlumAds: no native SDK on this platform; the network stays off"), 1) << log.Dump();
}

TEST_F(PlumAdsTest, LoadsStartOnlyFromEmptyAndRefuseOtherTypes) {
    ConfigurePlumAds();
    Frame();
    for (const char* method : {"loadInterstitial", "loadRewardedVideo", "loadInterstitialVideo", "loadPanel"})
        EXPECT_EQ(java->callsTo(method).size(), 1u) << method;
    EXPECT_EQ(java->callsTo("loadPanel").at(0).args, (std::vector<platform::JavaValue>{activity, context}));
    // The frame has already moved this slot out of empty, so a second request is refused and no
    // further Java call is made.
    EXPECT_FALSE(Wrapper().LoadAd(Slot("interstitial"), nullptr)) << "already loading";
    EXPECT_EQ(java->callsTo("loadInterstitial").size(), 1u);
    // Banner is configured but not loadable here. The refusal must leave the slot empty, not in a
    // loading state that no callback would ever end.
    AdData& banner = Slot("banner");
    EXPECT_FALSE(Wrapper().LoadAd(banner, nullptr));
    EXPECT_EQ(banner.state, AdData::STATE_EMPTY);
}

TEST_F(PlumAdsTest, VideoTypesShareOneCacheAndPayOnlyAfterCompletion) {
    ConfigurePlumAds();
    Frame();
    // One message fills both video slots, and the show below, which uses just the
    // interstitial_video slot, empties both again.
    Send("OnRewardedVideoLoadedCallback");
    EXPECT_EQ(Slot("video").state, AdData::STATE_LOADED);
    EXPECT_EQ(Slot("interstitial_video").state, AdData::STATE_LOADED);

    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_MOVIE_THEATER, nullptr));
    EXPECT_EQ(Slot("video").state, AdData::STATE_EMPTY);
    EXPECT_EQ(Slot("interstitial_video").state, AdData::STATE_EMPTY);
    // Ends the first show; the loop below could not start another one while the wrapper is still
    // showing.
    Send("OnInterstitialVideoClosedCallback");
    Frame();

    for (bool completedFirst : {false, true}) {
        SCOPED_TRACE(completedFirst);
        // Every pass needs a new load message, since the show before it used up the shared cache.
        Send("OnRewardedVideoLoadedCallback");
        // Starts as the opposite of the expected result, so a callback that never runs fails the
        // check.
        bool paid = !completedFirst;
        ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_PURCHASE_LIVE, [&](bool success) { paid = success; }));
        Send("OnRewardedVideoOpenedCallback");
        if (completedFirst) Send("OnRewardedVideoCompletedCallback");
        Send("OnRewardedVideoClosedCallback");
        Frame();
        EXPECT_EQ(paid, completedFirst);
    }
}

TEST_F(PlumAdsTest, TimeoutErrorsWaitForTheShowLockOtherErrorsEndTheShow) {
    ConfigurePlumAds();
    Frame();
    Send("OnInterstitialLoadedCallback");
    int calls = 0;
    bool paid = true;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES, [&](bool success) {
        ++calls;
        paid = success;
    }));
    // The error kind is looked for inside a longer text: TIMEOUT_ERROR stands in the middle here
    // and is still recognised, so the show goes on.
    Send("OnInterstitialErrorCallback", "load failed: TIMEOUT_ERROR (code 7)");
    Frame();
    EXPECT_EQ(Wrapper().state, PlumAdsWrapper::STATE_SHOWING_AD);
    EXPECT_EQ(calls, 0);
    // Long enough for the show lock to run out. The callback then runs with success although
    // neither an open nor a close message came.
    Seconds(5.1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(paid) << "a show that the lock ends counts as seen";

    Send("OnInterstitialLoadedCallback");
    // The finished show started the wait for the next interstitial again, so it is ended by hand a
    // second time.
    AdServices::forced_ads_timeout = -1;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES, [&](bool) { ++calls; }));
    // Without the timeout text the error ends the show by the next frame, and the count goes from
    // 1 to 2 with no wait for the lock.
    Send("OnInterstitialErrorCallback", "RENDER_ERROR");
    Frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(PlumAdsTest, InterstitialCountsOnOpenAndPanelsShowAtTheFacadesOffset) {
    ConfigurePlumAds();
    Frame();
    Send("OnInterstitialLoadedCallback");
    bool paid = false;
    ASSERT_TRUE(AdServices::ShowAd(AdLocation::KEYWORD_BETWEEN_SCENES, [&](bool success) { paid = success; }));
    // No completion message follows: for an interstitial, opening is enough to count as seen,
    // unlike the rewarded video, which needs its completed message.
    Send("OnInterstitialOpenedCallback");
    Send("OnInterstitialClosedCallback");
    Frame();
    EXPECT_TRUE(paid);

    Send("OnPanelLoadedCallback");
    AdServices::SetPanelAdOffset({12, -30});
    ASSERT_TRUE(AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL));
    // False does not mean that nothing appeared. The panel is shown, as the one showPanel call
    // proves, but it takes no show lock, so the wrapper stays enabled.
    EXPECT_FALSE(AdServices::ShowAd(AdLocation::KEYWORD_START_PANEL, nullptr)) << "a panel is not full screen";
    EXPECT_EQ(Wrapper().state, PlumAdsWrapper::STATE_ENABLED);
    auto show = java->callsTo("showPanel");
    ASSERT_EQ(show.size(), 1u);
    ASSERT_EQ(show[0].args.size(), 4u);
    EXPECT_TRUE(platform::JavaBool(show[0].args[2]));
    // The offset crosses to Java as an object whose x and y fields carry the 12 and -30 set above,
    // unscaled and with the sign kept.
    JavaObject offset = platform::JavaObjectOf(show[0].args[3]);
    EXPECT_EQ(java->ClassOf(offset), "com.plumora.ads.models.AdOffset");
    EXPECT_EQ(platform::JavaInt(java->FieldOf(offset, "x")), 12);
    EXPECT_EQ(platform::JavaInt(java->FieldOf(offset, "y")), -30);
    AdServices::HidePanelAd(false);
    EXPECT_EQ(java->callsTo("hidePanel").at(0).args, (std::vector<platform::JavaValue>{activity, context, false}));
}

TEST_F(PlumAdsTest, FrontRaisesOnlySubscribedEventsAndDoesNothingBeforeInit) {
    std::vector<std::string> seen;
    PlumAds::OnPanelClick.Add([&](const PlumAdsEvent& e) { seen.push_back("click:" + e.data); });
    Send("OnPanelShowCallback", "x");  // nobody listens
    // Send passes empty text by default, so the event data is empty and the subscriber records
    // just "click:".
    Send("OnPanelClickCallback");
    EXPECT_EQ(seen, std::vector<std::string>{"click:"});
    EXPECT_TRUE(front->ReceiveMessage("OnPanelClickCallback", "again"));
    // The return value tells whether the front handles that message name; an unhandled one gives
    // false.
    EXPECT_FALSE(front->ReceiveMessage("RequestProductionAppId", ""));

    PlumAds::ShowRewardedVideo();
    EXPECT_TRUE(java->calls().empty()) << "no SDK call before Init";

    // A second front destroys its own object and leaves the first in place.
    engine::GameObject* second = engine::GameObject::Create("Plumora (2)");
    second->AddComponent<PlumAds>();
    // Gives the second front a frame to remove its object before Find looks for it.
    StepFrames(1);
    EXPECT_EQ(PlumAds::instance.get(), front);
    EXPECT_EQ(engine::GameObject::Find("Plumora (2)"), nullptr);
}

TEST_F(PlumAdsTest, TargetingCallsWaitForInitAndRunInOrder) {
    std::vector<std::string> filters{"none"};
    // A Java array is read through reflection. getLength answers 2, so get is asked for index 0,
    // which gives "kids", and index 1, which gives "quiet"; args.at(1) is that index.
    java->SetResult(kBridge, "getFilters", platform::JavaValue(java->NewObject("java.lang.String[]", {})));
    java->SetResult("java.lang.reflect.Array", "getLength", platform::JavaValue(std::int32_t{2}));
    java->SetResult("java.lang.reflect.Array", "get", [](const std::vector<platform::JavaValue>& args) {
        return platform::JavaValue(platform::JavaInt(args.at(1)) == 0 ? std::string("kids") : std::string("quiet"));
    });
    // These three calls come before Init and are held back. They run during ConfigurePlumAds in
    // the order they were made, so the filter is added before the list is read.
    PlumAds::AddFilter("kids");
    PlumAds::GetFilters([&](std::vector<std::string> result) { filters = std::move(result); });
    PlumAds::SetTargetAdCampaign("");
    EXPECT_EQ(filters, std::vector<std::string>{"none"}) << "waits for Init";
    ConfigurePlumAds();
    EXPECT_EQ(filters, (std::vector<std::string>{"kids", "quiet"}));
    auto methods = BridgeMethods();
    auto add = std::find(methods.begin(), methods.end(), "addFilter");
    auto get = std::find(methods.begin(), methods.end(), "getFilters");
    ASSERT_NE(add, methods.end());
    EXPECT_LT(add, get);
    EXPECT_EQ(platform::JavaString(java->callsTo("setTargetAdCampaign").at(0).args.at(0)), "");

    std::string campaign = "unset";
    // No answer is scripted for getTargetAdCampaign, so the bridge gives null.
    PlumAds::GetTargetAdCampaign([&](std::string value) { campaign = std::move(value); });
    EXPECT_EQ(campaign, "") << "runs at once after Init; null from Java is empty text";
}

TEST_F(PlumAdsTest, TargetingCallsFinishEmptyWhenTheNetworkIsNotConfigured) {
    std::string campaign = "unset";
    // Asked before it is known whether the network exists. Once a configuration without PlumAds
    // arrives, the waiting call has to be answered with empty text, or its caller would wait
    // forever.
    PlumAds::GetTargetAdCampaign([&](std::string value) { campaign = std::move(value); });
    Configure(BaseSettings(), nlohmann::json::array({Network(7, "IronSource")}),
              {{{"keyword", "between_scenes"}, {"ad", {Placement(7, "i", "interstitial")}}}});
    EXPECT_EQ(campaign, "");
    bool answered = false;
    // After that configuration a new request is answered at once, also with an empty result.
    PlumAds::GetFilters([&](std::vector<std::string> result) { answered = result.empty(); });
    EXPECT_TRUE(answered);
}

TEST_F(PlumAdsTest, ConversionModelIsFetchedOnlyForSubscribersAndBadJsonGivesNone) {
    ConfigurePlumAds();
    Send("OnConversionModelUpdateCallback");
    // The model is fetched from Java on demand, so an update with no subscriber costs no call.
    EXPECT_TRUE(java->callsTo("getConversionModelJson").empty());

    std::vector<std::optional<Plumora::ConversionModel>> models;
    PlumAdsWrapper::ConversionModelUpdatedEvent.Add([&](const std::optional<Plumora::ConversionModel>& m) { models.push_back(m); });
    // The field "extra" is unknown to the model and must not make the parse fail.
    java->SetResult(kBridge, "getConversionModelJson",
                    platform::JavaValue(std::string(R"({"name":"m","keyword":"k","ad_type":"video","levels":[{"keyword":"l1","link":"https://x"}],"extra":1})")));
    Send("OnConversionModelUpdateCallback");
    // A number where the name should be text makes the model invalid. The subscriber is still
    // called, with an empty optional, which is why two entries are expected below.
    java->SetResult(kBridge, "getConversionModelJson", platform::JavaValue(std::string(R"({"name":3})")));
    Send("OnConversionModelUpdateCallback");
    ASSERT_EQ(models.size(), 2u);
    ASSERT_TRUE(models[0]);
    EXPECT_EQ(models[0]->levels.at(0).link, "https://x");
    EXPECT_NE(models[0]->ToString().find("\n    \"keyword\": \"k\""), std::string::npos) << models[0]->ToString();
    EXPECT_FALSE(models[1]);
}

}  // namespace

namespace {

TEST_F(PlumAdsTest, StartPanelWaitsForAReadyPanelAndHidesWhenTheScreenGoes) {
    ConfigurePlumAds();
    engine::GameObject* screen = engine::GameObject::Create("StartScreen");
    auto* panel = screen->AddComponent<Plumora::PanelAdController>();
    StepFrames(1);
    AdServices::Update();
    // Nothing is loaded yet, so the controller keeps asking and stays in its waiting state.
    EXPECT_EQ(panel->state, Plumora::PanelAdController::STATE_WAITING);
    Frame();
    // From here the panel is ready, and one step is enough for the controller to notice it and
    // show it.
    Send("OnPanelLoadedCallback");
    StepFrames(1);
    EXPECT_EQ(panel->state, Plumora::PanelAdController::STATE_SHOWING);
    EXPECT_EQ(java->callsTo("showPanel").size(), 1u);
    StepFrames(3);
    EXPECT_EQ(java->callsTo("showPanel").size(), 1u) << "shown once";

    // Nobody asks for the panel to be hidden; removing the screen that carries the controller has
    // to do it.
    engine::Destroy(screen);
    StepFrames(1);
    EXPECT_EQ(java->callsTo("hidePanel").size(), 1u);
}

}  // namespace

namespace {

TEST_F(PlumAdsTest, TheConsolePageDrivesCappingFiltersAndTheTargetCampaign) {
    using Plumora::Utils::Debug::ContentPlumAds;
    using Plumora::Utils::Debug::Console::DebugConsole;
    Plumora::Utils::Debug::Console::BuildDebugConsole();
    // Scripted before the page exists, because the page reads the campaign when it fills its text.
    java->SetResult(kBridge, "getTargetAdCampaign", platform::JavaValue(std::string("camp-7")));
    nlohmann::json settings = BaseSettings();
    settings["plum_ads_capping_game_capping_enabled"] = true;
    settings["plum_ads_capping_campaign_capping_enabled"] = false;
    ConfigurePlumAds(settings);
    StepFrames(3);
    engine::GameObject* tab = DebugConsole::instance->console->FindTab("PlumAds");
    ASSERT_TRUE(tab);
    auto* page = tab->GetComponent<ContentPlumAds>();
    ASSERT_TRUE(page);
    StepFrames(2);
    // The page ends the text with a line break, so an empty campaign later reads as a lone "\n".
    EXPECT_EQ(page->target_campaign_text->text(), "camp-7\n");
    EXPECT_TRUE(page->game_capping_toggle->isOn());  // the configured value
    EXPECT_FALSE(page->campaign_capping_toggle->isOn());

    // Leaves out the calls from the start, so the counts below show what the page itself sends.
    java->ClearCalls();
    page->campaign_capping_toggle->SetIsOn(true);
    ASSERT_EQ(java->callsTo("setCampaignCappingState").size(), 1u);

    // Spaces alone count as empty: the page answers in red and Java is not called.
    page->input_ad_filter->SetText("   ");
    page->OnAddFilter();
    StepFrames(1);
    EXPECT_EQ(page->action_message->text(), "Ad Filter cannot be empty.");
    EXPECT_EQ(page->action_message->color().r, 1);
    EXPECT_TRUE(java->callsTo("addFilter").empty());

    page->input_ad_filter->SetText("summer");
    page->OnAddFilter();
    StepFrames(1);
    EXPECT_EQ(page->action_message->text(), "Successfully added filter.");
    EXPECT_EQ(page->action_message->color().g, 1);
    ASSERT_EQ(java->callsTo("addFilter").size(), 1u);
    EXPECT_EQ(platform::JavaString(java->callsTo("addFilter").at(0).args.at(0)), "summer");

    // The recorder does not act on a clear request, so the answer of a cleared SDK is scripted
    // before the button's method runs and the page reads the campaign again.
    java->SetResult(kBridge, "getTargetAdCampaign", platform::JavaValue(std::string()));
    page->OnClearTargetCampaign();
    StepFrames(1);
    EXPECT_EQ(page->action_message->text(), "Cleared target ad campaign.");
    EXPECT_EQ(page->target_campaign_text->text(), "\n");

    // A second installation replaces the page.
    Plumora::Utils::Debug::ContentPlumAdsInstaller::AddDebugConsoleTab(5);
    StepFrames(3);
    int pages = 0;
    // The comparison adds 1 for each matching tab, so a replaced page that was not removed would
    // give 2.
    for (const auto& each : DebugConsole::instance->console->custom_tabs) pages += each->name() == "Tab-PlumAds";
    EXPECT_EQ(pages, 1);
}

}  // namespace
