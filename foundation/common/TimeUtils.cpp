#include "foundation/common/TimeUtils.h"

#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace Plumora::Utils {
namespace {

// The smallest positive float: the value is never zero, even on a frame of no time.
constexpr float kSmallestPositive = engine::Mathf::Epsilon;

// No configuration is published at the start of a test: the test base resets each tracked class.
const bool capTracked =
    (engine::ServiceRegistry::Track([] { TimeUtils::SetPublishedUnscaledDeltaTimeCap(std::nullopt); }), true);

}  // namespace

float TimeUtils::capped_unscaled_delta_time() {
    return engine::Mathf::Clamp(engine::Time::unscaledDeltaTime(), kSmallestPositive, engine::Time::maximumDeltaTime());
}

float TimeUtils::GetUnscaledDeltaTime() {
    float cap = publishedCap_.value_or(DEFAULT_UNSCALED_DELTA_TIME_CAP);
    return engine::Mathf::Clamp(engine::Time::unscaledDeltaTime(), kSmallestPositive, cap);
}

}  // namespace Plumora::Utils
