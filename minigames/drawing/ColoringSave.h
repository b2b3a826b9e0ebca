#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Texture2D;
class Transform;
}  // namespace engine

/// Turns the finished picture into a crafted drawing: a save camera frames exactly the picture
/// (or its frame) at 100 pixels a world unit; on Done its next image is read back, scaled to a
/// height of `maxHeight`, stored as a drawing and handed to the minigame frame.
class ColoringSave : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    /// What the camera frames.
    engine::Ref<engine::Transform> drawCanvas;
    int maxHeight = 256;
    bool shouldRender = false;
    int imageWidth = 0, imageHeight = 0;
    /// The id of the stored drawing, -1 until one is stored.
    int savedId = -1;

    /// A new target of width × height, the camera in front of `drawCanvas`.
    void CameraSetup(int width, int height);
    /// Takes the image at the camera's next rendering.
    void RenderImage();
    /// Reads the camera's image back, stores the drawing and records it; the drawing's id, or -1
    /// (logged) when nothing could be stored.
    int ConvertToImage();
    /// The width a picture of width × height keeps at the saved height.
    static int SavedWidth(int width, int height, int maxHeight);

    void Awake() override;
    void OnPostRender() override;
};
