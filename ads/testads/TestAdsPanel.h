#pragma once
#include <memory>

#include "engine/core/Resources.h"

namespace Plumora {

/// The built-in template of the test-ad panel: a full-screen canvas above everything that dims the
/// game, a soft card with a picture standing for the ad, the location and type labels, a
/// leaf-green tick button ("watched") and a raspberry cross button ("skipped"). Its art is in
/// content/art/ads/.
class TestAdsPanel {
public:
    /// Names of the two buttons' objects (for tests and tools that press them).
    static constexpr const char* COMPLETED_BUTTON_NAME = "ButtonCompleted";
    static constexpr const char* NOT_COMPLETED_BUTTON_NAME = "ButtonNotCompleted";
    /// Sorting order of its canvas, above the kit's ad overlay.
    static constexpr int SORTING_ORDER = 32000;

    static std::shared_ptr<engine::Template> Template();
};

}  // namespace Plumora
