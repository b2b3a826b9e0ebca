#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/window/UserInterfaceBase.h"
#include "minigames/drawing/DrawingCatalogue.h"

namespace engine {
class CanvasScaler;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

/// The colouring screen: the picture list (one button per offered picture) and the painting face
/// (brushes, the colour, effect and frame palettes, Done and home). Every item is open.
class DrawingUI : public UserInterfaceBase {
public:
    engine::Ref<engine::GameObject> SelectionUI, GameUI;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    engine::Ref<engine::RectTransform> paletteBackground;
    engine::Ref<engine::Transform> paletteMark, brushMark;
    std::vector<engine::Ref<engine::GameObject>> brushButtonGO;
    engine::Ref<engine::RectTransform> gridLayoutGroup;
    std::vector<engine::Ref<engine::Image>> PaletteButtons;
    std::vector<engine::Ref<engine::GameObject>> ButtonsHolder, tabs;
    engine::Ref<engine::RectTransform> PicturePlace;
    SoundItem ButtonClick;
    std::vector<engine::Ref<engine::Transform>> colorButtonTransforms, effectsButtonTransforms, framesButtonTransforms;
    /// The picture buttons made by SetUpPictureButtons, in list order.
    std::vector<engine::Ref<engine::GameObject>> pictureButtons;
    int pictureIndex = -1;
    int clickedBrush = -1;
    float paletteMarkSizeMulti = 1.9f;

    void OnClickBrush(int index);
    void OnClickTopButton(int type) { ActivateButton(type, true); }
    void ExitMinigameViaHomeButton() { ExitMinigame(); }
    void SetUpPictureButtons(const std::vector<int>& spawnedTemplatesIndex);
    void OpenPicture(int index, int templateIndex);
    /// Sizes the game camera for a picture of `imageSize` world units; the world point of the
    /// picture's place.
    engine::Vec3 CalculatePicturePos(engine::Vec2 imageSize);
    void ExitMinigame();
    void SetGameUIActive(bool active);
    void ClickPicture(int index, int templateIndex);
    void OnClickPaletteItem(PaletteType type, int itemListIndex, int itemIndex, bool setMarkParent);
    void ActivateButton(int type, bool playSound);
    int GetPaletteIndex(PaletteType type, int itemListIndex, int itemIndex) const;
    void SetUpPaletteButtons(bool frameActive);
    void ClearBrushes() { clickedBrush = -1; }

    /// First frame: palettes built, the large brush and the first colour chosen, the list shown.
    void Start() override;

private:
    void BuildPalettes();
    const DrawingCatalogue& Catalogue() const;
    bool started_ = false;
    bool exiting_ = false;
};

/// Builds the colouring screen on the scene's main canvas, wired to the controller.
DrawingUI* BuildDrawingUI(engine::Transform* canvas);
