/*
 * Forwards the kit's ad calls to the static ad classes and holds no state of its own, so the kit
 * needs only the IKitAds interface.
 */
#include "ads/KitAds.h"

#include "ads/AdServices.h"
#include "ads/AdsOverTimeTracker.h"
#include "ads/SoomlaWrapper.h"
#include "engine/core/Service.h"

namespace Plumora {

void KitAds::Register() {
    // A function-local static lives until the program ends, so the registered pointer stays valid,
    // and registering again sets the same object.
    static KitAds ads;
    engine::Service<IKitAds>::Set(&ads);
}

void KitAds::Init() { AdServices::Init(); }
void KitAds::Update() { AdServices::Update(); }
std::int32_t KitAds::State() const { return AdServices::state; }
void KitAds::OnApplicationPause(bool paused) { AdServices::OnApllicationPause(paused); }
void KitAds::OnConfigPublished() { SoomlaWrapper::Init(); }
std::int32_t KitAds::TotalShown() const { return AdServices::total_shown; }
void KitAds::InitAdsOverTime() { AdsOverTimeTracker::Initialize(); }
void KitAds::UpdateAdsOverTime() { AdsOverTimeTracker::Update(); }

}  // namespace Plumora
