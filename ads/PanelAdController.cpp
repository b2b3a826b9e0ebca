/*
 * Polls the ad services from Update while waiting, and stops once the panel is up or Hide is
 * called. The state field alone decides whether a frame does anything.
 */
#include "ads/PanelAdController.h"

#include "ads/AdLocation.h"
#include "ads/AdServices.h"
#include "debug/SDKDebug.h"
#include "platform/Log.h"

namespace Plumora {

void PanelAdController::Start() {
    // A Show or wait begun before the first frame is left as it is.
    if (autoShow && state == STATE_DISABLED) {
        state = STATE_WAITING;
        Show();
    }
    printLogs = Utils::Debug::SDKDebug::IsServiceInTestMode(Utils::Debug::SDKDebug::ServiceName::PlumAds);
}

void PanelAdController::Update() {
    if (state == STATE_WAITING) Show();
}

void PanelAdController::Show() {
    if (printLogs) platform::Log::Info("PanelAdController.Show");
    // Keeps a repeated call from asking for a second panel.
    if (state == STATE_SHOWING) return;
    if (AdServices::CanShowAd(AdLocation::KEYWORD_START_PANEL)) {
        // A panel is not full screen: the answer is false and no callback follows.
        AdServices::ShowAd(AdLocation::KEYWORD_START_PANEL, nullptr);
        state = STATE_SHOWING;
    } else {
        state = STATE_WAITING;
    }
}

void PanelAdController::Hide() {
    if (printLogs) platform::Log::Info("PanelAdController.Hide");
    AdServices::HidePanelAd(animationOnClose);
    // Also ends a wait that has not yet shown anything, as Update acts only on WAITING.
    state = STATE_DISABLED;
}

void PanelAdController::OnDestroy() {
    if (autoClose) Hide();
}

}  // namespace Plumora
