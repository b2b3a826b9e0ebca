#pragma once
#include <cstdint>

namespace Plumora {

/// How a banner is loaded: its size and where it sits on the screen.
class AdPreferences {
public:
    enum class BannerSize : std::int32_t { SMALL = 0, LARGE = 1, SMART = 2 };
    enum class BannerPosition : std::int32_t { TOP = 0, BOTTOM = 1 };

    BannerSize banner_size = BannerSize::SMALL;
    BannerPosition banner_position = BannerPosition::BOTTOM;
};

}  // namespace Plumora
