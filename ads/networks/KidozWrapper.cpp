/*
 * Connects the ad service base class to the Kidoz SDK for two ad types, interstitial and rewarded
 * video. SetData has to run before Init, because Init stops on an empty key, and sdk_ stays null
 * until Init finds an available SDK, so LoadAd and ShowAd return false until then. Both calls only
 * start the work; the outcome arrives later through the listener callbacks, which pass it to the
 * base class by ad type. The completed flag carries the watched verdict from the opening callbacks
 * to the closing ones.
 */
#include "ads/networks/KidozWrapper.h"

#include <exception>

#include "ads/AdServiceRegistry.h"
#include "ads/AdServices.h"
#include "debug/SDKDebug.h"
#include "kit/config/AppConfigAdNetwork.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

using Utils::Debug::SDKDebug;

const AdServiceRegistry::Registrar registrar("Plumora.KidozWrapper", [] { return std::make_shared<KidozWrapper>(); });

}  // namespace

void KidozWrapper::Log(const std::string& message) const { SDKDebug::Log(SDKDebug::ServiceName::Kidoz, message); }

// The keys are chosen once, here, so a later change of the age flag has no effect on them until
// SetData runs again.
void KidozWrapper::SetData(const AppConfigAdNetwork& _data) {
    AdService::SetData(_data);
    const bool over = AdServices::age_over_kids_protection_limit;
    dev_id = over ? _data.settings.key1_no_comp : _data.settings.key1;
    token = over ? _data.settings.key2_no_comp : _data.settings.key2;
}

void KidozWrapper::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::Kidoz);
    if (dev_id.empty() || token.empty()) return;
    std::shared_ptr<platform::IKidozSdk> sdk = platform::KidozSdk::Current();
    if (!sdk->IsAvailable()) {
        platform::Log::Info("Kidoz: no SDK on this platform; the network stays off");
        return;
    }
    // Assigned only after both early returns, so a non-null sdk_ tells LoadAd and ShowAd that a
    // usable SDK was found.
    sdk_ = sdk;
    sdk_->Init(dev_id, token);
    // The lock succeeds only while a shared_ptr owns this object, which the registrar's
    // make_shared provides; without an owner no listener is set and no callback would arrive.
    if (auto owner = weak_from_this().lock()) sdk_->SetListener(std::dynamic_pointer_cast<KidozWrapper>(owner));
    Log("Kidoz: Init");
    state = STATE_ENABLED;
}

bool KidozWrapper::LoadAd(AdData& _ad, const AdPreferences*) {
    // Without a started SDK nothing can load.
    if (_ad.state != AdData::STATE_EMPTY || !sdk_) return false;
    try {
        if (_ad.type == AdData::TYPE_INTERSTITIAL) {
            Log("Kidoz: Load interstitial ad");
            // Marked before the SDK call, so a callback that comes during the call finds the slot
            // already loading.
            _ad.SetStartedLoading();
            sdk_->LoadInterstitial(false);
            return true;
        }
        if (_ad.type == AdData::TYPE_VIDEO) {
            Log("Kidoz: Load video ad");
            _ad.SetStartedLoading();
            sdk_->LoadRewarded(false);
            return true;
        }
        return false;
    } catch (const std::exception& error) {
        platform::Log::Error(std::string("Kidoz LoadAd exception: ") + error.what());
        return false;
    }
}

bool KidozWrapper::ShowAd(AdData& _ad) {
    AdService::ShowAd(_ad);
    if (!sdk_) return false;
    try {
        if (_ad.type == AdData::TYPE_INTERSTITIAL) {
            // The SDK has the last word on whether an ad is there; on a refusal the slot keeps its
            // state.
            if (!sdk_->IsInterstitialLoaded()) return false;
            Log("Kidoz: Show interstitial ad");
            // Emptied before the show because LoadAd accepts only an empty slot, so the next ad
            // can be requested once this one is on its way.
            _ad.SetEmpty();
            sdk_->ShowInterstitial();
        } else if (_ad.type == AdData::TYPE_VIDEO) {
            if (!sdk_->IsRewardedLoaded()) return false;
            Log("Kidoz: Show video ad");
            _ad.SetEmpty();
            sdk_->ShowRewarded();
        } else {
            return false;
        }
        state = STATE_SHOWING_AD;
        return true;
    } catch (const std::exception& error) {
        platform::Log::Error(std::string("Kidoz ShowAd exception: ") + error.what());
        return false;
    }
}

void KidozWrapper::OnInterstitialOpen() {
    Log("Kidoz: Interstitial ad opened");
    AdStarted();
    // An interstitial counts as watched as soon as it opens, so its close reports true.
    completed = true;
    Track(EVENT_SHOW, AdData::TYPE_INTERSTITIAL);
}

void KidozWrapper::OnInterstitialClose() {
    Log("Kidoz: Interstitial ad closed");
    AdCompleted(completed);
    Track(EVENT_FINISHED, AdData::TYPE_INTERSTITIAL);
}

void KidozWrapper::OnInterstitialReady() {
    Log("Kidoz: Interstitial ad loaded");
    SetAdLoaded(nullptr, AdData::TYPE_INTERSTITIAL);
    Track(EVENT_LOADED, AdData::TYPE_INTERSTITIAL);
}

void KidozWrapper::OnInterstitialLoadFailed() {
    Log("Kidoz: Interstitial ad failed to load");
    SetAdFailedToLoad(nullptr, AdData::TYPE_INTERSTITIAL);
}

// No fill takes the same path as a failed load; only the log line tells them apart.
void KidozWrapper::OnInterstitialNoOffers() {
    Log("Kidoz: Interstitial ad no fill");
    SetAdFailedToLoad(nullptr, AdData::TYPE_INTERSTITIAL);
}

void KidozWrapper::OnRewardedDone() {
    Log("Kidoz: Rewarded video ad completed");
    completed = true;
}

void KidozWrapper::OnRewardedVideoStarted() {
    Log("Kidoz: Rewarded video ad started");
    AdStarted();
    // Cleared at each start, so a verdict left by an earlier ad can't count for this one. Started,
    // done, closed reports true; started, closed reports false.
    completed = false;
    Track(EVENT_SHOW, AdData::TYPE_VIDEO);
}

// Only logged: the start is reported and tracked in OnRewardedVideoStarted, and doing it here too
// would count the show twice.
void KidozWrapper::OnRewardedOpen() { Log("Kidoz: Rewarded video ad opened"); }

void KidozWrapper::OnRewardedClose() {
    Log("Kidoz: Rewarded video ad closed");
    AdCompleted(completed);
    Track(EVENT_FINISHED, AdData::TYPE_VIDEO);
}

void KidozWrapper::OnRewardedReady() {
    Log("Kidoz: Rewarded video loaded");
    SetAdLoaded(nullptr, AdData::TYPE_VIDEO);
    Track(EVENT_LOADED, AdData::TYPE_VIDEO);
}

void KidozWrapper::OnRewardedLoadFailed() {
    Log("Kidoz: Rewarded video failed to loa3");
    SetAdFailedToLoad(nullptr, AdData::TYPE_VIDEO);
}

void KidozWrapper::OnRewardedNoOffers() {
    Log("Kidoz: Rewarded video no fill");
    SetAdFailedToLoad(nullptr, AdData::TYPE_VIDEO);
}

}  // namespace Plumora
