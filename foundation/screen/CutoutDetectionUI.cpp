/*
 * Shifts a UI element and its pinned rectangles sideways until display cutouts no longer cover it.
 * Init saves the starting positions and subscribes to a DeviceOrientationChange watcher, whose two
 * events lead to CarryFromNotchDelayed. Each fit in CarryFromNotch restores those positions, then
 * handles the cutouts one after another.
 */
#include "foundation/screen/CutoutDetectionUI.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/camera/Screen.h"
#include "foundation/screen/DeviceOrientationChange.h"
#include "foundation/common/RectTransformExtensions.h"
#include "platform/Log.h"

void CutoutDetectionUI::Awake() {
    if (!initialized) Init();
    DelayedCall(delayedDetection, [this] { CarryFromNotch(); });
}

void CutoutDetectionUI::Init() {
    rectTransform_ = GetComponent<engine::RectTransform>();
    if (!rectTransform_) {
        platform::Log::Error(fmt::format("CutoutDetectionUI on \"{}\" has no RectTransform; add one so the element "
                                         "can be moved out of a display cutout.",
                                         gameObject()->name()));
    } else {
        originalAnchoredPosition = rectTransform_->anchoredPosition();
    }
    // Entries must stay in step with pinnedTransforms by index, so an empty reference still gets a
    // placeholder.
    pinnedTransformsPositions.clear();
    for (const auto& pinned : pinnedTransforms)
        pinnedTransformsPositions.push_back(pinned ? pinned->anchoredPosition() : engine::Vec2{});

    // One watcher found in the scene is shared, so several elements do not each start their own
    // checks.
    auto* watcher = engine::FindObjectOfType<DeviceOrientationChange>();
    if (!watcher) watcher = gameObject()->AddComponent<DeviceOrientationChange>();
    watcher->OnOrientationChange.Add(this, [this] { CarryFromNotchDelayed(); });
    watcher->OnCutoutsPositionChange.Add(this, [this] { CarryFromNotchDelayed(); });
    // Set even without a RectTransform, so later fits neither repeat the error nor subscribe
    // again; they just return early.
    initialized = true;
}

void CutoutDetectionUI::CarryFromNotchDelayed() {
    CarryFromNotch();
    DelayedCall(1, [this] { CarryFromNotch(); });
    DelayedCall(2, [this] { CarryFromNotch(); });
}

void CutoutDetectionUI::CarryFromNotch() {
    if (!initialized) Init();
    engine::RectTransform* element = rectTransform_.get();
    if (!element) return;
    cutouts = engine::Screen::cutouts();

    // Undo earlier moves first, so a fit never builds on the previous one.
    element->SetAnchoredPosition(originalAnchoredPosition);
    // The list of pinned rectangles is public and may change size after Init; the smaller count
    // keeps both indexes in range.
    std::size_t pinnedCount = std::min(pinnedTransforms.size(), pinnedTransformsPositions.size());
    // Only x is restored here, so a y changed elsewhere since set-up survives.
    for (std::size_t i = 0; i < pinnedCount; ++i)
        if (auto* pinned = pinnedTransforms[i].get())
            pinned->SetAnchoredPosition({pinnedTransformsPositions[i].x, pinned->anchoredPosition().y});

    float halfWidth = element->rect().width * element->transform()->lossyScale().x * 0.5f;
    int screenWidth = engine::Screen::width();
    for (const engine::Rect& cutout : cutouts) {
        if (!RectOverlaps(*element, cutout)) continue;
        // Read again for each cutout, because the previous one may have moved the element.
        engine::Vec3 position = element->transform()->position();
        // The span is a flat line at the element's own height. An overlap of 100 pixels on a
        // screen 768 high becomes 100 x 1536 / 768 = 200 canvas units.
        float width = OverlapWidth({position.x - halfWidth, position.y}, {position.x + halfWidth, position.y}, cutout);
        // Screen pixels to canvas units.
        float shift = width * referenceY / static_cast<float>(engine::Screen::height());
        // A cutout starting in the left half pushes right, any other pushes left.
        engine::Vec2 move{cutout.x < static_cast<float>(screenWidth / 2) ? shift : -shift, 0};
        for (std::size_t i = 0; i < pinnedCount; ++i)
            if (auto* pinned = pinnedTransforms[i].get()) pinned->SetAnchoredPosition(pinned->anchoredPosition() + move);
        element->SetAnchoredPosition(element->anchoredPosition() + move);
    }
}

bool CutoutDetectionUI::RectOverlaps(const engine::RectTransform& rectTrans1, const engine::Rect& rect2) {
    return WorldRect(rectTrans1).Overlaps(rect2);
}

engine::Rect CutoutDetectionUI::WorldRect(const engine::RectTransform& rectTransform) {
    return RectTransformExtensions::WorldRect(rectTransform);
}

float CutoutDetectionUI::OverlapWidth(engine::Vec2 btnMin, engine::Vec2 btnMax, const engine::Rect& notch) {
    float left = btnMin.x, right = btnMax.x;
    bool horizontal =
        (left < notch.xMax() && right > notch.xMin()) || (notch.xMin() <= left && right <= notch.xMax());
    bool vertical = (btnMin.y <= notch.yMin() && notch.yMin() <= btnMax.y) ||
                    (notch.yMin() <= btnMin.y && btnMin.y <= notch.yMax());
    if (!horizontal || !vertical) return 0;
    // On a screen 2000 wide, a span from 50 to 150 has its centre at 100, in the left half; a
    // notch from 0 to 80 then gives 80 - 50 = 30.
    if ((left + right) / 2 < static_cast<float>(engine::Screen::width() / 2)) return notch.xMax() - left;
    return right - notch.xMin();
}
