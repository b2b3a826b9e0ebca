#include "foundation/common/TimeUtils.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace Plumora::Utils {
namespace {

// The smallest positive float: the value is never zero, even on a frame of no time.
constexpr float kSmallestPositive = engine::Mathf::Epsilon;

}  // namespace

float TimeUtils::capped_unscaled_delta_time() {
    return engine::Mathf::Clamp(engine::Time::unscaledDeltaTime(), kSmallestPositive, engine::Time::maximumDeltaTime());
}

float TimeUtils::GetUnscaledDeltaTime() {
    float cap = publishedCap_.value_or(DEFAULT_UNSCALED_DELTA_TIME_CAP);
    return engine::Mathf::Clamp(engine::Time::unscaledDeltaTime(), kSmallestPositive, cap);
}

}  // namespace Plumora::Utils
