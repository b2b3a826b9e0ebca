/*
 * Accepts each call without effect; as no state is kept, resuming still leaves
 * IsAllTrackingStopped true.
 */
#include "platform/sdk/AbsentAttributionSdk.h"

namespace platform {

void AbsentAttributionSdk::SetSessionTimeout(int) {}
void AbsentAttributionSdk::StopAllTracking() {}
void AbsentAttributionSdk::ResumeAllTracking() {}
void AbsentAttributionSdk::SetCredentials(const std::string&, const std::string&) {}
void AbsentAttributionSdk::LimitDataSharing(bool) {}
void AbsentAttributionSdk::TrackingUnder13() {}
void AbsentAttributionSdk::Initialize() {}
void AbsentAttributionSdk::Event(const std::string&, const EventArgs&) {}
// Keeps no copy of the handler, so nothing it captured is held alive here.
void AbsentAttributionSdk::SetConversionValueUpdatedHandler(ConversionValueHandler) {}

}  // namespace platform
