#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/core/Object.h"

/// Program-wide access to the main canvas's fade box, letterbox bars and UI hit testing. The
/// latest one created is the instance (each scene brings its own main canvas).
class CanvasReferences : public engine::Behaviour {
public:
    /// The latest main canvas.
    static inline engine::Ref<CanvasReferences> Instance;

    /// Full-screen image the scene fade covers the screen with.
    engine::Ref<engine::Image> fadeBox;
    /// The letterbox bars shown during story time.
    engine::Ref<engine::Image> letterboxTop;
    engine::Ref<engine::Image> letterboxBot;
    /// The canvas's UI hit tester.
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster;
    /// The scene's UI event system, found on the first frame.
    engine::Ref<engine::EventSystem> eventSystem;

    /// Nothing to do: the bars are laid out by their anchors (the camera rig calls it after
    /// resizing the cameras).
    void ResizeLetterboxes() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
