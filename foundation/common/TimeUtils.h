#pragma once
#include <optional>

namespace Plumora::Utils {

/// Frame-time values with caps, for the kit's per-frame loops. Main thread only.
class TimeUtils {
public:
    /// Cap of unscaled_delta_time while no app configuration is published, in seconds.
    static constexpr float DEFAULT_UNSCALED_DELTA_TIME_CAP = 5.0f;

    /// The frame's unscaled duration clamped to [smallest positive float, the engine's maximum frame time].
    static float capped_unscaled_delta_time();
    /// The frame's unscaled duration clamped to [smallest positive float, the published cap or 5 s].
    static float unscaled_delta_time() { return GetUnscaledDeltaTime(); }
    static float GetUnscaledDeltaTime();

    /// AppConfig calls this when it publishes settings, with their `unscaled_delta_time_cap` (empty: none published).
    static void SetPublishedUnscaledDeltaTimeCap(std::optional<float> cap) { publishedCap_ = cap; }
    static std::optional<float> PublishedUnscaledDeltaTimeCap() { return publishedCap_; }

private:
    static inline std::optional<float> publishedCap_;
};

}  // namespace Plumora::Utils
