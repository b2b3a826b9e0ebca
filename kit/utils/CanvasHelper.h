#pragma once
#include "engine/camera/Screen.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Plumora {

/// Scene data of a canvas: its safe-area rectangle and orientation. It does nothing by itself.
class CanvasHelper : public engine::Component {
public:
    engine::Ref<engine::RectTransform> safeAreaRect;
    engine::ScreenOrientation orientation = engine::ScreenOrientation::LandscapeLeft;
};

}  // namespace Plumora
