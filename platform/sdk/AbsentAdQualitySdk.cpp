/*
 * Ignores consent and start alike, keeping neither configuration nor listener.
 */
#include "platform/sdk/AbsentAdQualitySdk.h"

namespace platform {

void AbsentAdQualitySdk::SetUserConsent(bool) {}

void AbsentAdQualitySdk::Initialize(const std::string&, const AdQualityConfig&) {}

}  // namespace platform
