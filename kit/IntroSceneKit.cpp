#include "kit/IntroSceneKit.h"

#include "ads/plumads/PlumAds.h"
#include "engine/core/GameObject.h"
#include "kit/AnalyticsWrapper.h"
#include "kit/FirebaseWrapper.h"
#include "kit/Plumora.h"
#include "kit/PlumIntroAnalyticsTracker.h"
#include "kit/SingularWrapper.h"

namespace Plumora {

void BuildKitStartup() {
    // One object, so that a second copy of the scene, whose start-up destroys its own object, also
    // takes its copies of the analytics fronts with it. The start-up comes first: it brings up the
    // saved data that the others read.
    engine::GameObject* kit = engine::GameObject::Create("Plumora");
    kit->AddComponent<Plumora>();
    kit->AddComponent<FirebaseWrapper>();
    kit->AddComponent<SingularWrapper>();
    kit->AddComponent<AnalyticsWrapper>();
    kit->AddComponent<PlumIntroAnalyticsTracker>();
    // The maker's ad SDK calls back to this object by its name.
    kit->AddComponent<Ads::PlumAds>();
    engine::GameObject::Create(Plumora::AD_OVERLAY_NAME, kit->transform());
}

}  // namespace Plumora
