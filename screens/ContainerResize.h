#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
}

/// Sizes a rectangle to its content every frame. List mode: the height is the sum of the heights
/// of the listed rectangles that are shown, plus padding. Aspect mode: the rectangle keeps its
/// first-frame proportions and scales with the widths of two others, within limits.
class ContainerResize : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rTransform;
    std::vector<engine::Ref<engine::RectTransform>> rtList;
    float padding = 0;
    bool aspectRatio = false;
    float aspectPadding = 0;
    /// Lowest and highest scale factor of the aspect mode.
    engine::Vec2 aspectLimit{0, 1};
    engine::Ref<engine::RectTransform> aspectTarget, aspectTarget2;
    /// Height / width and width of rTransform on the first frame (aspect mode).
    float aspect = 1;
    float startSize = 0;

    void Start() override;
    void Update() override;

private:
    bool started_ = false;
};
