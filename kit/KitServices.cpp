/*
 * Forwards each start-up, per-frame and pause step to the static service or the registered ads
 * facade that does the work, and keeps no state of its own. The facade is looked up again on each
 * call, so the ads steps do nothing while none is registered. Saving at quit is the one step with
 * logic of its own: it queues the write, waits for it, then takes the results that a later frame
 * would otherwise have delivered.
 */
#include "kit/KitServices.h"

#include <chrono>

#include "debug/SDKDebug.h"
#include "engine/core/Service.h"
#include "foundation/save/SavedData.h"
#include "kit/abtesting/ABTesting.h"
#include "kit/config/AppConfig.h"
#include "kit/analytics/FPSTracker.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "kit/IKitAds.h"
#include "platform/Log.h"
#include "platform/tasks/MainThreadQueue.h"

namespace Plumora {

void KitServices::InitSavedData() { SavedData::Init(); }
void KitServices::InitAppConfig() { AppConfig::Init(); }
void KitServices::InitABTesting() { ABTesting::Init(); }
void KitServices::InitAdServices() {
    if (IKitAds* ads = engine::Service<IKitAds>::Get()) ads->Init();
}
void KitServices::InitGoogleAnalytics() { GoogleAnalytics::Init(); }
void KitServices::InitFPSTracker(FPSTracker& tracker) { tracker.Init(); }
void KitServices::TrackLoaderPageview() { GoogleAnalytics::TrackPageview("Loader"); }

void KitServices::InitStatsTrackerDebugService() {
    Utils::Debug::SDKDebug::InitDebugService(Utils::Debug::SDKDebug::ServiceName::StatsTracker);
}

void KitServices::UpdateSavedData() { SavedData::Update(); }
void KitServices::UpdateAppConfig() { AppConfig::Update(); }
void KitServices::UpdateAdServices() {
    if (IKitAds* ads = engine::Service<IKitAds>::Get()) ads->Update();
}
void KitServices::UpdateGoogleAnalytics() { GoogleAnalytics::Update(); }
void KitServices::UpdateFPSTracker(FPSTracker& tracker) { tracker.Update(); }

int KitServices::AdServicesState() {
    const IKitAds* ads = engine::Service<IKitAds>::Get();
    return ads ? ads->State() : 0;
}

void KitServices::PauseAdServices(bool paused) {
    if (IKitAds* ads = engine::Service<IKitAds>::Get()) ads->OnApplicationPause(paused);
}

void KitServices::SaveSavedData() {
    // The result is only looked at after the wait, so writes already under way get their time even
    // when this one was not queued.
    const bool queued = SavedData::Save(nullptr);
    // The program ends right after quitting; the write runs in the background and must finish first.
    if (!SavedData::WaitForPendingSaves(std::chrono::seconds(5))) {
        // After a timeout the outcome is still open, so this is a warning and the check for
        // failure is skipped.
        platform::Log::Warning("Plumora: the saved data was still being written when the app quit");
        return;
    }
    // No frame comes after this one: the write's completion and its log lines are taken now.
    platform::MainThreadQueue::Drain();
    // Comes after the drain, so that lines logged by the drained callbacks are delivered too.
    platform::Log::DeliverPending();
    if (!queued || SavedData::HasUnsavedChanges())
        platform::Log::Error("Plumora: the saved data could not be written when the app quit; "
                             "the last saved state stays on disk");
}

}  // namespace Plumora
