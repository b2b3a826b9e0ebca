#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/currency/CurrencyItem.h"
#include "foundation/sound/SoundItem.h"
#include "minigames/drawing/DrawingCatalogue.h"

namespace engine {
class BoxCollider2D;
class Camera;
class GameObject;
class RenderTexture;
class SpriteRenderer;
class Texture2D;
struct Sprite;
}  // namespace engine
class ColoringSave;
class DrawingUI;
class SoundObject;

/// One paintable part of a picture: a quad showing its line art over its colour layer `rt`,
/// which the draw camera paints into.
class ColoringPart : public engine::Behaviour {
public:
    /// The line art (or the blank canvas).
    std::shared_ptr<engine::Texture2D> texture;
    /// The colour layer, white until painted.
    std::shared_ptr<engine::RenderTexture> rt;

    /// Builds the part under `parent`: a quad of texture size / 100 world units with its outline.
    static ColoringPart* Create(engine::Transform* parent, std::shared_ptr<engine::Texture2D> lineArt);
};

/// One short-lived brush stamp: drawn into the colour layer for a moment, then back to the pool.
class DrawRect : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    bool check = false;
    float time = 0;
    void ReleaseFromPoolAfter(float seconds);
    void Update() override;
};

/// The colouring minigame's scene singleton: the open picture, the brush and the painting. A
/// stroke under the finger places stamps (a dot at the finger and a bar back to the last point)
/// that the draw camera renders into the colour layer of the part under the finger.
class ColoringController : public engine::Behaviour {
public:
    enum class BrushType { Small = 0, Medium = 1, Large = 2, Eraser = 3 };
    /// Brush diameters in texture pixels, in BrushType order.
    static constexpr float BRUSH_SIZES[4] = {24, 48, 128, 128};
    /// The layer the stamps draw on: only the draw camera sees it.
    static constexpr const char* STAMP_LAYER = "TransparentFX";
    /// The seconds a stamp lives.
    static constexpr float STAMP_SECONDS = 0.1f;

    static inline engine::Ref<ColoringController> Instance;

    bool isGamePlay = false;
    engine::Ref<engine::Camera> gameCamera;
    engine::Ref<engine::Camera> drawCamera;
    int pictureIndex = -1;
    std::shared_ptr<engine::Sprite> drawRectangleSprite, drawCircleSprite;
    float drawSize = 128;
    engine::Ref<engine::GameObject> frameGO;
    float drawTextureSize = 128;
    engine::Vec2 lastDrawPos;
    bool wasDrawing = false;
    PaletteType selectedPaletteType = PaletteType::Color;
    int selectedDrawingItemGroupIndex = 0, selectedDrawingItemIndex = 0;
    engine::Ref<ColoringSave> save;
    engine::Ref<engine::GameObject> doneButton;
    CurrencyItem rewardCurrency{"star"};
    SoundItem PaintingLoop, backgroundMusic, ButtonDoneClick;
    engine::Ref<SoundObject> coloringSounds;
    std::vector<int> spawnedTemplatesIndex;
    bool doneButtonBlinking = false;
    int drawStrokes = 0;
    float gameTimer = 0;
    engine::Ref<engine::BoxCollider2D> drawAreaCollider;
    engine::Color drawColor = engine::Color::black();
    engine::Ref<DrawingUI> drawingUI;
    BrushType currentBrush = BrushType::Small, lastBrushType = BrushType::Small;
    /// The open picture's root and its paintable part.
    engine::Ref<engine::GameObject> picture;
    engine::Ref<ColoringPart> part;
    /// The part the draw camera paints into.
    engine::Ref<ColoringPart> aimedPart;
    /// Stamps ready for use; made only when empty.
    std::vector<engine::Ref<DrawRect>> drawRectPool;
    /// Every stamp made (the pool's own count).
    int stampsMade = 0;

    /// The catalogue the scene paints from (the content file unless a test sets its own).
    const DrawingCatalogue* catalogue = nullptr;

    void SetBrush(int type);
    void SetDrawColor(engine::Color color);
    void OnSetEffect();
    void SetFrame(int index);
    /// Opens the catalogue's picture `index`; false (logged) for an index it does not hold.
    bool OpenPicture(int index, bool trackEvent);
    /// Saves the picture, pays the reward and leaves for the house.
    void Done();
    /// Pays the reward for the time played, then leaves through the window.
    void Back();
    void SetGameCameraSize(float size);
    void SpawnPictures(TemplateType type);
    /// The reward for `seconds` of painting.
    static int RewardFor(float seconds);
    /// The template kind the instruction asks for: the number after its first ';', else Picture.
    static TemplateType TemplateFromInstructions(const std::string& instructions);

    /// One frame of painting at world point `p` with the pointer held (what Update does).
    void PaintingStep(engine::Vec2 p);
    /// Aims the draw camera at the part under the world point, if any.
    void AimAt(engine::Vec2 p);
    /// A stamp from the pool (made when the pool is empty), active.
    DrawRect* TakeStamp();
    void ReleaseFromPool(DrawRect* stamp);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartDoneBlink();
    void PlacePicture(engine::Vec2 size);
    std::shared_ptr<engine::Sprite> StampSprite(bool circle) const;
    engine::TweenHandle doneBlink_;
    // The effect's stamps, made once per chosen effect.
    mutable int effectKey_ = -1;
    mutable std::shared_ptr<engine::Sprite> effectDot_, effectBar_;
    bool started_ = false;
};

/// Makes the stamp pictures: a white disc and a white square of `size` pixels.
std::shared_ptr<engine::Texture2D> MakeStampTexture(int size, bool circle);
