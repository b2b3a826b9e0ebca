#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Plumora {

/// The labels of the test-ad panel, set when it is shown.
class TestAdsReferences : public engine::Component {
public:
    engine::Ref<engine::Text> textAdLocationName;
    engine::Ref<engine::Text> textAdTypeName;
};

}  // namespace Plumora
