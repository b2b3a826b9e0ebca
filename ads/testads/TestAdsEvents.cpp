/*
 * Forwards the panel's button presses to the current TestAdsController as a completed or
 * uncompleted close, or drops them when none exists.
 */
#include "ads/testads/TestAdsEvents.h"

#include "ads/testads/TestAdsController.h"

namespace Plumora {

void TestAdsEvents::CloseCompleted() {
    if (TestAdsController* controller = TestAdsController::instance.get()) controller->CloseAd(true);
}

void TestAdsEvents::CloseNotCompleted() {
    if (TestAdsController* controller = TestAdsController::instance.get()) controller->CloseAd(false);
}

}  // namespace Plumora
