#include "ads/IntroSceneKit.h"

#include "ads/plumads/PlumAds.h"
#include "debug/DebugConsoleBuilder.h"
#include "engine/core/GameObject.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "kit/analytics/FirebaseWrapper.h"
#include "kit/Plumora.h"
#include "kit/analytics/PlumIntroAnalyticsTracker.h"
#include "kit/analytics/SingularWrapper.h"
#include "kit/links/DeepLinkingController.h"
#include "kit/tools/PlumTools.h"
#include "kit/links/DeepLinkingManager.h"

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

    engine::GameObject::Create("PlumTools")->AddComponent<PlumTools>();

    // Woken only once its controller is assigned, so that a launch link finds the game's controller.
    engine::GameObject* links = engine::GameObject::Create("DeepLinking");
    links->SetActive(false);
    auto* controller = links->AddComponent<DeepLinking::DeepLinkingController>();
    links->AddComponent<DeepLinking::DeepLinkingManager>()->controllers = {controller};
    links->SetActive(true);

    // The testers' console, hidden until its gesture; a copy from a second intro destroys itself.
    Utils::Debug::Console::BuildDebugConsole();
}

}  // namespace Plumora
