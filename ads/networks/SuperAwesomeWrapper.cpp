/*
 * Connects the ad service base class to the SuperAwesome SDK, where one slot can stand for several
 * placement ids. SetData has to run before Init, since Init stops on an empty app_key and leaves
 * sdk_ null, which makes LoadAd and ShowAd return false. LoadAd and ShowAd turn the slot's key
 * into ids, choose one and hand it to the SDK. The SDK answers through two event methods that
 * share HandleEvent, which updates the slots by ad type, tracks the event and reports the start
 * and end of a show to the base class.
 */
#include "ads/networks/SuperAwesomeWrapper.h"

#include <charconv>
#include <exception>

#include "ads/AdServiceRegistry.h"
#include "ads/AdServices.h"
#include "debug/SDKDebug.h"
#include "engine/core/Random.h"
#include "engine/core/WholeNumber.h"
#include "kit/config/AppConfig.h"
#include "kit/config/AppConfigAdNetwork.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

using Utils::Debug::SDKDebug;

const AdServiceRegistry::Registrar registrar("Plumora.SuperAwesomeWrapper",
                                             [] { return std::make_shared<SuperAwesomeWrapper>(); });

// Splits at each separator and keeps empty parts. For "12;34" the first find gives 2, so "12" is
// stored and start becomes 3; the next find fails and the rest, "34", ends the list. The result
// has at least one part, even for empty text, and SelectKeyForLoad depends on that.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

void SuperAwesomeWrapper::Log(const std::string& message) const {
    SDKDebug::Log(SDKDebug::ServiceName::SuperAwesome, message);
}

void SuperAwesomeWrapper::SetData(const AppConfigAdNetwork& _data) {
    AdService::SetData(_data);
    // Chosen once per SetData call, unlike the placement keys, which PlacementIds picks by the age
    // flag on every call.
    app_key = AdServices::age_over_kids_protection_limit ? _data.settings.key1_no_comp : _data.settings.key1;
}

void SuperAwesomeWrapper::Init() {
    SDKDebug::InitDebugService(SDKDebug::ServiceName::SuperAwesome);
    Log("SuperAwesome: Init");
    // The key only decides whether the network starts; it isn't passed to the SDK calls below.
    if (app_key.empty()) return;
    std::shared_ptr<platform::ISuperAwesomeSdk> sdk = platform::SuperAwesomeSdk::Current();
    if (!sdk->IsAvailable()) {
        platform::Log::Info("SuperAwesome: no SDK on this platform; the network stays off");
        return;
    }
    sdk_ = sdk;
    sdk_->InitSdk(true);
    const platform::SAAdConfiguration configuration{true, false, true};
    // The lock needs a shared_ptr owner, which the registrar's make_shared provides; without one
    // no listener is set.
    if (auto owner = weak_from_this().lock()) sdk_->SetListener(std::dynamic_pointer_cast<SuperAwesomeWrapper>(owner));
    sdk_->ConfigureInterstitials(configuration);
    // The settings pointer may still be null here, and then videos get no close button.
    const bool skippable = AppConfig::settings && AppConfig::settings->super_awesome_skipable_ads;
    sdk_->ConfigureVideos(configuration,
                          skippable ? platform::SACloseButton::WithWarning : platform::SACloseButton::None);
    state = STATE_ENABLED;
}

// The output has one id per input text, in the same order, so "12;x;34" becomes 12, 0, 34 and a
// bad entry doesn't shift or drop the others.
std::vector<int> SuperAwesomeWrapper::ParseStringArrToIntArr(const std::vector<std::string>& _strings_array) {
    std::vector<int> ids;
    for (const std::string& text : _strings_array) ids.push_back(engine::ParseWholeNumber(text).value_or(0));
    return ids;
}

std::vector<int> SuperAwesomeWrapper::PlacementIds(const AdData& _ad) const {
    return ParseStringArrToIntArr(Split(AdServices::age_over_kids_protection_limit ? _ad.key_no_comp : _ad.key, ';'));
}

int SuperAwesomeWrapper::SelectKeyForLoad(const AdData& _ad) const {
    const std::vector<int> ids = PlacementIds(_ad);
    // The upper bound is the list's size, so with three ids the index is drawn from 0 to 2. The
    // list is never empty, because Split returns at least one part.
    return ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
}

// Asks the SDK about each id in key order, because the random choice made at load time isn't
// stored. With ids 12 and 34 and an ad only on 34, it returns 34. A result of 0 means that no id
// holds an ad of the slot's type, or that there is no SDK.
int SuperAwesomeWrapper::SelectKeyForShow(const AdData& _ad) const {
    if (!sdk_) return 0;
    for (int id : PlacementIds(_ad)) {
        if (_ad.type == AdData::TYPE_INTERSTITIAL && sdk_->HasInterstitial(id)) return id;
        if (_ad.type == AdData::TYPE_VIDEO && sdk_->HasVideo(id)) return id;
    }
    return 0;
}

bool SuperAwesomeWrapper::LoadAd(AdData& _ad, const AdPreferences*) {
    // Without a started SDK nothing can load.
    if (_ad.state != AdData::STATE_EMPTY || !sdk_) return false;
    try {
        if (_ad.type == AdData::TYPE_INTERSTITIAL) {
            const int id = SelectKeyForLoad(_ad);
            Log("SuperAwesome: Load Interstitial ad with key: " + std::to_string(id));
            sdk_->LoadInterstitial(id);
        } else if (_ad.type == AdData::TYPE_VIDEO) {
            const int id = SelectKeyForLoad(_ad);
            Log("SuperAwesome: Load Video ad with key: " + std::to_string(id));
            sdk_->LoadVideo(id);
        } else {
            return false;
        }
        // Reached only after an SDK load call returned, so an unsupported type or an exception
        // leaves the slot empty and open to another try.
        _ad.SetStartedLoading();
        return true;
    } catch (const std::exception& error) {
        platform::Log::Error(std::string("SuperAwesome: LoadAd exception: ") + error.what());
        return false;
    }
}

bool SuperAwesomeWrapper::ShowAd(AdData& _ad) {
    AdService::ShowAd(_ad);
    if (!sdk_) return false;
    try {
        const int id = SelectKeyForShow(_ad);
        if (_ad.type == AdData::TYPE_INTERSTITIAL) {
            // The id may be the 0 that stands for "none found", so the SDK is asked again before
            // playing. Emptying the slot lets LoadAd accept it again; otherwise it would go on
            // claiming an ad the SDK doesn't hold.
            if (!sdk_->HasInterstitial(id)) {
                _ad.SetEmpty();
                return false;
            }
            Log("SuperAwesome: Show Interstitial ad with key: " + std::to_string(id));
            sdk_->PlayInterstitial(id);
        } else if (_ad.type == AdData::TYPE_VIDEO) {
            if (!sdk_->HasVideo(id)) {
                _ad.SetEmpty();
                return false;
            }
            Log("SuperAwesome: Show Video ad with key: " + std::to_string(id));
            sdk_->PlayVideo(id);
        } else {
            return false;
        }
        // The failed, ended and closed events are ignored unless this state is set. The slot
        // itself isn't emptied here but when the ad closes.
        state = STATE_SHOWING_AD;
        return true;
    } catch (const std::exception& error) {
        platform::Log::Error(std::string("SuperAwesome: ShowAd exception: ") + error.what());
        return false;
    }
}

void SuperAwesomeWrapper::InterstitialEvent(int _placement_id, platform::SAEvent _event) {
    HandleEvent("Interstitial", AdData::TYPE_INTERSTITIAL, _placement_id, _event);
}

void SuperAwesomeWrapper::RewardedVideoEvent(int _placement_id, platform::SAEvent _event) {
    HandleEvent("Video", AdData::TYPE_VIDEO, _placement_id, _event);
}

// The type decides when an ad counts as watched: an interstitial once it is shown, a video only
// once it has ended. A video that goes shown, ended, closed reports true; shown, closed reports
// false.
void SuperAwesomeWrapper::HandleEvent(const char* kind, const std::string& type, int placementId,
                                      platform::SAEvent event) {
    using platform::SAEvent;
    const bool video = type == AdData::TYPE_VIDEO;
    auto log = [&](const char* what) {
        Log(std::string("SuperAwesome: Event ") + kind + " ad " + what + " with placement id: " +
            std::to_string(placementId));
    };
    switch (event) {
        case SAEvent::adLoaded:
            log("loaded");
            SetAdLoaded(nullptr, type);
            TrackEvent(EVENT_LOADED, location_showing, type, nullptr);
            break;
        case SAEvent::adEmpty:
            log("empty");
            SetAdEmpty(nullptr, type);
            break;
        case SAEvent::adFailedToLoad:
            log("failed to load");
            SetAdEmpty(nullptr, type);
            break;
        // The slot becomes loaded as with adLoaded, but no loaded event is tracked, as this ad
        // isn't a new load.
        case SAEvent::adAlreadyLoaded:
            log("already loaded");
            SetAdLoaded(nullptr, type);
            break;
        case SAEvent::adShown:
            log("shown");
            AdStarted();
            // Overwrites the verdict of the previous ad: true for an interstitial, false for a
            // video.
            completed = !video;
            TrackEvent(EVENT_SHOW, location_showing, type, nullptr);
            break;
        case SAEvent::adFailedToShow:
            // Outside a show there is nothing to complete, so a late or stray event must not reach
            // AdCompleted. The ended and closed cases use the same guard.
            if (state != STATE_SHOWING_AD) break;
            log("failed to show");
            AdCompleted(false);
            break;
        case SAEvent::adClicked:
            log("clicked");
            TrackEvent(EVENT_CLICK, location_showing, type, nullptr);
            break;
        case SAEvent::adEnded:
            if (state != STATE_SHOWING_AD) break;
            log("ended");
            if (video) completed = true;
            break;
        case SAEvent::adClosed:
            if (state != STATE_SHOWING_AD) break;
            log("closed");
            AdCompleted(completed);
            TrackEvent(EVENT_FINISHED, location_showing, type, nullptr);
            // Frees the slot, since LoadAd refuses one that isn't empty.
            SetAdEmpty(nullptr, type);
            break;
    }
}

}  // namespace Plumora
