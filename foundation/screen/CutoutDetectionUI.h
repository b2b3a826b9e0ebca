#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

/// Moves a UI element (a HUD button) sideways out of a display cutout, with the rectangles
/// pinned to it, and again whenever the device turns or the cutout moves. Every fit starts from
/// the positions saved at set-up, so repeated fits end at the same place.
class CutoutDetectionUI : public engine::Behaviour {
public:
    /// Canvas units of the canvas's reference height.
    static constexpr float referenceY = 1536;

    /// Rectangles that move together with this one.
    std::vector<engine::Ref<engine::RectTransform>> pinnedTransforms;
    /// Seconds of scaled time before the first fit.
    float delayedDetection = 0;
    /// The cutouts read at the last fit, in screen pixels.
    std::vector<engine::Rect> cutouts;
    /// This element's anchored position at set-up.
    engine::Vec2 originalAnchoredPosition;
    /// The pinned rectangles' anchored positions at set-up, in the same order.
    std::vector<engine::Vec2> pinnedTransformsPositions;
    bool initialized = false;

    /// This element's rectangle.
    engine::RectTransform* rectTransform() const { return rectTransform_.get(); }

    /// Fits the element now.
    void CarryFromNotch();
    /// Fits it now and again 1 s and 2 s later (the platform reports cutouts late after a turn).
    void CarryFromNotchDelayed();
    /// Saves the positions and listens to the scene's orientation watcher (adding one when the
    /// scene has none).
    void Init();

    /// Whether the element's world rectangle overlaps `rect2` with positive area.
    static bool RectOverlaps(const engine::RectTransform& rectTrans1, const engine::Rect& rect2);
    /// The element's world rectangle: centred on its world position, size x world scale.
    static engine::Rect WorldRect(const engine::RectTransform& rectTransform);
    /// Pixels a horizontal span must move to clear `notch`: to the notch's right edge when the
    /// span's centre is in the left half of the screen, else to its left edge; 0 when apart.
    static float OverlapWidth(engine::Vec2 btnMin, engine::Vec2 btnMax, const engine::Rect& notch);

    /// Sets up (unless done) and fits after delayedDetection.
    void Awake() override;

private:
    engine::Ref<engine::RectTransform> rectTransform_;
};
