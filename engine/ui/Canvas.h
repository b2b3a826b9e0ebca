#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class RectTransform;

/// The root of a UI tree, drawn over the screen in pixels (screen-space overlay). A root canvas
/// covers the screen: its rectangle is the screen size divided by its scale factor (set by a
/// CanvasScaler on the same object, else by SetScaleFactor), and its world space is screen
/// pixels from the bottom-left. A canvas below another canvas belongs to that root canvas: it
/// is laid out as a plain element and sorts and raycasts with it.
///
/// The UI module updates every enabled root canvas (scaler, layouts, element placement) in the
/// input stage, before pointer events, and in the render stage; ForceUpdateCanvases does it now.
class Canvas : public Behaviour {
public:
    /// Drawing and raycast order among root canvases: higher is in front; on a tie the canvas
    /// made later is in front.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    /// Screen pixels per canvas unit (1 until a scaler or SetScaleFactor changes it).
    float scaleFactor() const { return scaleFactor_; }
    /// Sets the factor of a canvas without a scaler; 0 or less is refused with an error.
    void SetScaleFactor(float factor);

    /// No canvas above this one.
    bool isRootCanvas() const;
    /// The top canvas of this one's tree (itself for a root canvas).
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    /// For a root canvas: takes the scaler's factor, covers the screen, runs the layouts and
    /// places every element. Nothing for a nested canvas.
    void UpdateCanvas();
    /// UpdateCanvas on every enabled root canvas of the current engine.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int sortingOrder_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace engine
