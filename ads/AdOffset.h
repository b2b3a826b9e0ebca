#pragma once
#include <cstdint>

namespace Plumora {

/// Position offset of a panel ad, in screen pixels.
struct AdOffset {
    std::int32_t x = 0;
    std::int32_t y = 0;

    /// (0, 0).
    static AdOffset GetDefault() { return {}; }
    friend bool operator==(const AdOffset&, const AdOffset&) = default;
};

}  // namespace Plumora
