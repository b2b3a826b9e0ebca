#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"

namespace engine {

class RectTransform;

/// Sizes its own rectangle to what the layout elements on its object ask for (a layout group's
/// children, a text's lines). Disabled, it leaves the size as it last set it.
class ContentSizeFitter : public Behaviour, public ILayoutSelfController {
public:
    enum class FitMode {
        /// The size is left alone on this axis.
        Unconstrained,
        MinSize,
        PreferredSize,
    };

    FitMode horizontalFit() const { return horizontalFit_; }
    void SetHorizontalFit(FitMode fit) { horizontalFit_ = fit; }
    FitMode verticalFit() const { return verticalFit_; }
    void SetVerticalFit(FitMode fit) { verticalFit_ = fit; }

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void Awake() override;

private:
    void Fit(int axis);

    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine
