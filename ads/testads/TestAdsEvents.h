#pragma once
#include "engine/core/Component.h"

namespace Plumora {

/// Button actions of the test-ad panel: close it as watched to the end, or not.
class TestAdsEvents : public engine::Component {
public:
    void CloseCompleted();
    void CloseNotCompleted();
};

}  // namespace Plumora
