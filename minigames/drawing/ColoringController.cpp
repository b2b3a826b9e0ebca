/*
 * Runs a colouring game by laying short-lived sprites in the scene instead of writing paint pixels
 * directly. Opening a picture builds a quad with its own paint texture and points the draw
 * camera's target at it. While the pointer is held, the controller places dots and joining bars,
 * which count down and hand themselves back to its pool through the shared Instance. Stroke count
 * and play time decide when the Done button starts to blink, and time alone sets the reward. A
 * picture has to be open before painting has an effect, since opening one is what sets isGamePlay.
 */
#include "minigames/drawing/ColoringController.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenManager.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "foundation/touch/TouchControls.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "minigames/drawing/ColoringSave.h"
#include "minigames/drawing/DrawingUI.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/Log.h"

namespace {

// Limits the idle stamps kept for reuse, not those in the scene. A stamp released when the pool is
// full is destroyed.
constexpr int kPoolMaximum = 10000;
constexpr float kDoneBlinkScale = 1.2f;
constexpr float kDoneBlinkSeconds = 0.8f;

/// The scene's touch controller: painting reads the primary pointer itself, so every finger is ignored here.
class DrawingTouchController : public ISceneTouchController {
public:
    void TouchBegin(TouchInput&) override {}
    void TouchContinue(TouchInput&, engine::TouchPhase) override {}
    void TouchEnd(TouchInput&) override {}
    void TouchCancel(TouchInput&) override {}
    void AssignDragObjectToTouch(TouchInput&, engine::Transform*) override {}
    void ChangeTouchToCameraScroll(TouchInput&) override {}
};

// Turns a screen position into a world position on the plane 10 units from the camera and drops
// the depth. Without a camera the screen position comes back unchanged, so it is then in pixels
// and not in world units.
engine::Vec2 WorldPoint(engine::Camera* camera, engine::Vec2 screen) {
    if (!camera) return screen;
    const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 10});
    return {world.x, world.y};
}

}  // namespace

// ---- the part ----

ColoringPart* ColoringPart::Create(engine::Transform* parent, std::shared_ptr<engine::Texture2D> lineArt) {
    using engine::GameObject;
    GameObject* object = GameObject::Create("ColoringPart", parent);
    // World sizes here use 100 pixels to a unit, so line art 1024 pixels wide gives a quad 10.24
    // units wide. PaintingStep and AimAt rely on the same ratio.
    const float w = static_cast<float>(lineArt->width()) / 100.0f, h = static_cast<float>(lineArt->height()) / 100.0f;
    auto mesh = std::make_shared<engine::Mesh>("coloring part");
    mesh->SetVertices({{-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Both triangles run clockwise as seen from negative z, the side on which AimAt puts the draw
    // camera.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    object->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    auto* part = object->AddComponent<ColoringPart>();
    part->texture = lineArt;
    // The paint layer has the line art's pixel size, so both textures line up pixel for pixel
    // under the same UVs.
    part->rt = std::make_shared<engine::RenderTexture>("coloring layer", lineArt->width(), lineArt->height());
    part->rt->SetFilterMode(engine::FilterMode::Point);
    // Unpainted paper is white, and the eraser paints in white too, so an erased spot matches one
    // that was not touched.
    part->rt->Clear(engine::Color::white());
    auto material = std::make_shared<engine::Material>("coloring part");
    material->SetMainTexture(lineArt);
    material->SetTexture("_ColorTex", part->rt);
    renderer->SetSharedMaterial(material);
    // The finger finds the part, and the stroke its area, through this outline.
    object->AddComponent<engine::BoxCollider2D>()->SetSize({w, h});
    return part;
}

// ---- stamps ----

void DrawRect::ReleaseFromPoolAfter(float seconds) {
    time = seconds;
    check = true;
}

// Counts down only while armed and clears the flag before the release, so one countdown releases
// the stamp once. When the controller is already gone there is no pool to return to, and the stamp
// is just switched off.
void DrawRect::Update() {
    if (!check) return;
    time -= engine::Time::deltaTime();
    if (time > 0) return;
    check = false;
    if (ColoringController* controller = ColoringController::Instance.get())
        controller->ReleaseFromPool(this);
    else
        gameObject()->SetActive(false);
}

// Makes a white square whose colour comes from the sprite's tint. For a circle, pixels whose
// centre lies beyond the radius become fully transparent, with no soft edge. At size 4 the radius
// is 2: corner pixel (0,0) is at (-1.5,-1.5), and 4.5 > 4 clears it, while (1,0) gives 2.5 and
// stays.
std::shared_ptr<engine::Texture2D> MakeStampTexture(int size, bool circle) {
    auto texture = std::make_shared<engine::Texture2D>(circle ? "brush dot" : "brush bar", size, size);
    std::vector<engine::Color32> pixels(static_cast<size_t>(size) * size, engine::Color32{255, 255, 255, 255});
    if (circle) {
        const float r = size * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float dx = x + 0.5f - r, dy = y + 0.5f - r;
                if (dx * dx + dy * dy > r * r) pixels[static_cast<size_t>(y) * size + x] = {255, 255, 255, 0};
            }
    }
    texture->SetPixels32(pixels);
    texture->SetFilterMode(engine::FilterMode::Point);
    texture->Apply();
    return texture;
}

// ---- the controller ----

void ColoringController::Awake() {
    // A second controller leaves before any setup and removes only its own component, not the
    // object. Start and Update compare against Instance as well, so a duplicate does nothing
    // there.
    if (Instance && Instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    isGamePlay = false;
    spawnedTemplatesIndex.clear();
    // A catalogue or brush sprite set before Awake is kept; only empty ones get the defaults.
    if (!catalogue) catalogue = &DrawingCatalogue::Shared();
    if (!drawCircleSprite)
        drawCircleSprite = engine::Sprite::Create("brush dot", MakeStampTexture(static_cast<int>(drawTextureSize), true),
                                                  {0, 0, drawTextureSize, drawTextureSize});
    if (!drawRectangleSprite)
        drawRectangleSprite = engine::Sprite::Create("brush bar", MakeStampTexture(static_cast<int>(drawTextureSize), false),
                                                     {0, 0, drawTextureSize, drawTextureSize});
}

// The blink tween loops without end, so it has to be cancelled here. Multi-touch is an input-wide
// setting that Start turned off, so it is turned on again for whatever runs next.
void ColoringController::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
    if (coloringSounds) coloringSounds->Stop();
    if (doneBlink_) engine::Tweens().Cancel(doneBlink_);
    engine::Input::SetMultiTouchEnabled(true);
}

// Falls back to Picture when the text has no semicolon or its template number lies outside 0 to 2,
// so the cast cannot give a value beyond that range.
TemplateType ColoringController::TemplateFromInstructions(const std::string& instructions) {
    const auto separator = instructions.find(';');
    if (separator == std::string::npos) return TemplateType::Picture;
    const int value = MinigameManager::InstructionTemplate(instructions);
    return value >= 0 && value <= 2 ? static_cast<TemplateType>(value) : TemplateType::Picture;
}

void ColoringController::Start() {
    if (Instance.get() != this || started_) return;
    started_ = true;
    if (TouchControls* touches = TouchControls::Instance.get()) touches->SetInterface(std::make_shared<DrawingTouchController>());
    SetBrush(static_cast<int>(BrushType::Large));
    if (gameCamera) SoundManager::Play(gameCamera->transform(), &backgroundMusic, true);
    MinigameManager* frame = MinigameManager::Instance.get();
    // Without a minigame frame the instructions are empty, which selects Picture.
    const TemplateType type = TemplateFromInstructions(frame ? frame->minigameInstructions : std::string());
    SpawnPictures(type);
    if (frameGO) frameGO->SetActive(false);
    engine::Input::SetMultiTouchEnabled(false);
    if (frame && !frame->IsMinigameBeenPlayed(Minigame::Drawing)) frame->SetMinigameIsPlayed(Minigame::Drawing, true);
    Plumora::GoogleAnalytics::TrackPageview("Drawing");
    // Books and canvases skip the choice of picture: the first match opens at once. It is not
    // tracked as a click, because the player pressed nothing.
    if ((type == TemplateType::Book || type == TemplateType::Canvas) && !spawnedTemplatesIndex.empty()) {
        const int first = spawnedTemplatesIndex.front();
        OpenPicture(first, false);
        if (DrawingUI* ui = drawingUI.get()) ui->OpenPicture(0, first);
    }
}

// The list holds catalogue indexes, not positions in the list, and OpenPicture expects those same
// indexes. Without a catalogue it is empty, and the UI still receives it.
void ColoringController::SpawnPictures(TemplateType type) {
    spawnedTemplatesIndex = catalogue ? catalogue->IndexesOfType(type) : std::vector<int>{};
    if (DrawingUI* ui = drawingUI.get()) ui->SetUpPictureButtons(spawnedTemplatesIndex);
}

// Picks the brush and its size. The eraser uses the fourth size, and a number outside 0 to 2 that
// is not the eraser changes the brush but leaves the size as it was.
void ColoringController::SetBrush(int type) {
    const auto brush = static_cast<BrushType>(type);
    if (brush == BrushType::Eraser) {
        // Pressing the eraser twice must not store the eraser as the last brush, or OnSetEffect
        // would have no brush to go back to.
        if (currentBrush != BrushType::Eraser) lastBrushType = currentBrush;
        currentBrush = BrushType::Eraser;
        drawSize = BRUSH_SIZES[3];
        return;
    }
    currentBrush = brush;
    if (type >= 0 && type < 3) drawSize = BRUSH_SIZES[type];
}

void ColoringController::SetDrawColor(engine::Color color) {
    drawColor = color;
    OnSetEffect();
}

void ColoringController::OnSetEffect() {
    // A paint picked while erasing goes back to the brush used before the eraser.
    if (currentBrush != BrushType::Eraser || lastBrushType == BrushType::Eraser) return;
    if (DrawingUI* ui = drawingUI.get()) ui->OnClickBrush(static_cast<int>(lastBrushType));
    // Called here directly too, so that the brush changes even when there is no UI.
    SetBrush(static_cast<int>(lastBrushType));
}

// Needs an open part, because the frame's texture is built around the pixel size of its line art.
// If the index is out of range or something it needs is absent, the present frame sprite stays.
void ColoringController::SetFrame(int index) {
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->frames.size()) || !frameGO || !part) return;
    auto* renderer = frameGO->GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    auto texture = catalogue->frames[index].Around({static_cast<float>(part->texture->width()),
                                                    static_cast<float>(part->texture->height())});
    renderer->SetSprite(engine::Sprite::Create("frame", texture,
                                               {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())}));
}

void ColoringController::SetGameCameraSize(float size) {
    if (engine::Camera* camera = gameCamera.get()) camera->orthographicSize = size;
}

// Takes the size in world units, including the border when there is one. The frame moves along
// only if it is already active, so it has to be switched on first. It sits at z -0.5, in front of
// the picture for a camera on the negative side.
void ColoringController::PlacePicture(engine::Vec2 size) {
    engine::Vec3 at{0, 0, 0};
    if (DrawingUI* ui = drawingUI.get()) at = ui->CalculatePicturePos(size);
    picture->transform()->SetPosition({at.x, at.y, 0});
    if (frameGO && frameGO->activeSelf()) frameGO->transform()->SetPosition({at.x, at.y, -0.5f});
}

// Replaces the open picture with the one at this catalogue index. A bad index is logged and
// returns false, with the current picture left as it was.
bool ColoringController::OpenPicture(int index, bool trackEvent) {
    if (!catalogue || index < 0 || index >= static_cast<int>(catalogue->templates.size())) {
        platform::Log::Error("ColoringController: there is no picture " + std::to_string(index) + " to open");
        return false;
    }
    if (trackEvent) AnalyticsWrapper::GA_TrackEvent("Drawing", "Template " + std::to_string(index) + " Clicked", "", 0);
    const DrawingTemplate& chosen = catalogue->templates[index];
    if (picture) engine::Destroy(picture.get());
    engine::GameObject* root = engine::GameObject::Create("Picture " + chosen.name);
    picture = root;
    part = ColoringPart::Create(root->transform(), chosen.LineArt());
    // Set directly as well, because AimAt keeps the earlier target when its physics query finds no
    // part.
    aimedPart = part;
    pictureIndex = index;
    drawAreaCollider = part->GetComponent<engine::BoxCollider2D>();
    const engine::Vec2 size{chosen.canvasSize.x / 100.0f, chosen.canvasSize.y / 100.0f};
    ColoringSave* saver = save.get();
    if (saver) saver->drawCanvas = root->transform();
    if (chosen.needsFrame && frameGO && catalogue && !catalogue->frames.empty()) {
        frameGO->SetActive(true);
        const float border = catalogue->frames.front().width / 100.0f;
        // The border counts on both sides. A 1000 by 800 canvas with a 50 pixel border is 10 by 8
        // units, framed 11 by 9, and the saver's camera is set up for 1100 by 900 pixels.
        const engine::Vec2 framed{size.x + 2 * border, size.y + 2 * border};
        PlacePicture(framed);
        // The remainder keeps the index valid for a short list: with a single frame it is always
        // 0.
        SetFrame(engine::Random::Range(0, 2) %
                 static_cast<int>(catalogue->frames.size()));
        if (saver) {
            saver->drawCanvas = frameGO->transform();
            saver->CameraSetup(static_cast<int>(framed.x * 100), static_cast<int>(framed.y * 100));
        }
    } else {
        PlacePicture(size);
        if (saver) saver->CameraSetup(part->texture->width(), part->texture->height());
    }
    // The draw camera paints this part until a press aims it elsewhere.
    AimAt({root->transform()->position().x, root->transform()->position().y});
    isGamePlay = true;
    return true;
}

// Points the draw camera at the part under a world position. A miss, or a hit on something that is
// not a part, keeps the earlier target, so a press beside the picture does not lose it.
void ColoringController::AimAt(engine::Vec2 p) {
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(p);
    ColoringPart* target = hit ? hit->GetComponent<ColoringPart>() : nullptr;
    if (!target) return;
    aimedPart = target;
    if (engine::Camera* camera = drawCamera.get()) {
        const engine::Vec3 at = target->transform()->position();
        camera->transform()->SetPosition({at.x, at.y, at.z - 10});
        camera->targetTexture = target->rt;
        // The orthographic size is half the view's height: line art 800 pixels high is 8 units,
        // which gives 4, so the view covers the part exactly from top to bottom.
        camera->orthographicSize = static_cast<float>(target->texture->height()) / 100.0f * 0.5f;
        camera->SetEnabled(true);
    }
}

// Reuses the most recently released stamp or makes a new one. A reused stamp still has its old
// sprite, colour and transform, so the caller must set all of them, rotation included.
DrawRect* ColoringController::TakeStamp() {
    while (!drawRectPool.empty()) {
        engine::Ref<DrawRect> stamp = drawRectPool.back();
        drawRectPool.pop_back();
        // A pooled stamp may have been destroyed in the meantime; its empty reference is dropped
        // and the search goes on.
        if (!stamp) continue;
        stamp->gameObject()->SetActive(true);
        return stamp.get();
    }
    engine::GameObject* object = engine::GameObject::Create("Stamp");
    object->SetLayer(engine::Layers::NameToLayer(STAMP_LAYER));
    auto* stamp = object->AddComponent<DrawRect>();
    stamp->spriteRenderer = object->AddComponent<engine::SpriteRenderer>();
    ++stampsMade;
    return stamp;
}

// Switches the stamp off and stores it. Clearing the flag stops a countdown still running from
// releasing it a second time. Callers must release a stamp once per use, since the pool does not
// look for duplicates.
void ColoringController::ReleaseFromPool(DrawRect* stamp) {
    if (!stamp) return;
    stamp->check = false;
    stamp->gameObject()->SetActive(false);
    if (static_cast<int>(drawRectPool.size()) < kPoolMaximum)
        drawRectPool.push_back(stamp);
    else
        engine::Destroy(stamp->gameObject());
}

// Returns the plain brush shape, or one filled with the chosen effect's tile. The eraser, a
// missing catalogue and an index past the end of its list all get the plain shape. Effect sprites
// are built on first use and kept for one effect at a time.
std::shared_ptr<engine::Sprite> ColoringController::StampSprite(bool circle) const {
    if (selectedPaletteType == PaletteType::Effect && currentBrush != BrushType::Eraser && catalogue &&
        selectedDrawingItemGroupIndex < static_cast<int>(catalogue->effectGroups.size()) &&
        selectedDrawingItemIndex < static_cast<int>(catalogue->effectGroups[selectedDrawingItemGroupIndex].size())) {
        const DrawingEffect& effect = catalogue->effectGroups[selectedDrawingItemGroupIndex][selectedDrawingItemIndex];
        // Joins group and item into one number: group 2, item 5 gives 2005. Keys stay distinct
        // while a group has at most 1000 items.
        const int key = selectedDrawingItemGroupIndex * 1000 + selectedDrawingItemIndex;
        if (key != effectKey_) {
            // Dot and bar belong to the same effect, so both are dropped together; otherwise a
            // stroke could mix two patterns.
            effectKey_ = key;
            effectDot_.reset();
            effectBar_.reset();
        }
        std::shared_ptr<engine::Sprite>& cached = circle ? effectDot_ : effectBar_;
        if (cached) return cached;
        // The effect's tile painted through the brush's shape.
        auto tile = effect.Tile();
        const int size = static_cast<int>(drawTextureSize);
        auto texture = std::make_shared<engine::Texture2D>(std::string(circle ? "effect dot " : "effect bar ") + effect.name, size, size);
        std::vector<engine::Color32> pixels(static_cast<size_t>(size) * size);
        // Read as a square of drawTextureSize pixels a side, so a brush sprite supplied from
        // elsewhere needs a texture of that size.
        const auto& shape = (circle ? drawCircleSprite : drawRectangleSprite)->texture->image()->pixels();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // The tile repeats across the stamp: with a 64 pixel tile, column 70 reads column
                // 6. Transparency comes from the brush shape alone, and the tile's own is
                // replaced.
                engine::Color32 colour = tile->pixels().At(x % tile->width(), y % tile->height());
                colour.a = shape[static_cast<size_t>(y) * size + x].a;
                pixels[static_cast<size_t>(y) * size + x] = colour;
            }
        texture->SetPixels32(pixels);
        texture->SetFilterMode(engine::FilterMode::Point);
        texture->Apply();
        cached = engine::Sprite::Create(texture->name(), texture, {0, 0, drawTextureSize, drawTextureSize});
        return cached;
    }
    return circle ? drawCircleSprite : drawRectangleSprite;
}

// Lays one step of a stroke at a world position: a dot there and, from the second step on, a bar
// back to the previous dot. The dots round the ends and corners that the bars leave square.
void ColoringController::PaintingStep(engine::Vec2 p) {
    if (!isGamePlay) return;
    const float d = engine::Vec2::Distance(p, lastDrawPos) * 100.0f;
    const bool erasing = currentBrush == BrushType::Eraser;
    const engine::Color paint = erasing ? engine::Color::white() : drawColor;
    // Moves of one pixel or less add no stamps and leave lastDrawPos alone, so slow movement adds
    // up: at 0.6 pixels a frame in a straight line, the second frame reaches 1.2 and paints.
    if (d <= 1) return;
    if (!wasDrawing) lastDrawPos = p;
    const bool inside = drawAreaCollider && drawAreaCollider->OverlapPoint(p);
    if (inside) {
        if (!coloringSounds) coloringSounds = SoundManager::Play(&PaintingLoop, true);
        // Faster strokes sound higher: a 50 pixel step plays at pitch 1.5. The sound is limited to
        // the picture's area, while stamps are laid outside it as well.
        if (coloringSounds) coloringSounds->SetPitch(1 + d / 100.0f);
    } else if (coloringSounds) {
        coloringSounds->Stop();
        coloringSounds.reset();
    }
    const float scale = drawSize / drawTextureSize;
    const bool effect = selectedPaletteType == PaletteType::Effect && !erasing;
    DrawRect* dot = TakeStamp();
    dot->spriteRenderer->SetSprite(StampSprite(true));
    dot->transform()->SetPosition({p.x, p.y, 0});
    dot->transform()->SetRotation(engine::Quat::identity());
    dot->transform()->SetLocalScale({scale, scale, scale});
    // An effect's sprite already carries its colours, so a white tint leaves them unchanged.
    dot->spriteRenderer->SetColor(effect ? engine::Color::white() : paint);
    dot->ReleaseFromPoolAfter(STAMP_SECONDS);
    if (wasDrawing) {
        DrawRect* bar = TakeStamp();
        bar->spriteRenderer->SetSprite(StampSprite(false));
        // The bar is centred between both points, stretched to their distance and turned along the
        // stroke. From (0,0) to (0.3,0.4) the distance is 50 pixels, the centre (0.15,0.2) and the
        // angle about 53 degrees. Its thickness uses the dot's scale, so the two match.
        const engine::Vec2 mid{(lastDrawPos.x + p.x) * 0.5f, (lastDrawPos.y + p.y) * 0.5f};
        bar->transform()->SetPosition({mid.x, mid.y, 0});
        bar->transform()->SetLocalScale({engine::Vec2::Distance(p, lastDrawPos) * 100.0f / drawTextureSize, scale, 1});
        const float angle = std::atan2(p.y - lastDrawPos.y, p.x - lastDrawPos.x) * 180.0f / 3.14159265f;
        bar->transform()->SetRotation(engine::Quat::Euler(0, 0, angle));
        bar->spriteRenderer->SetColor(effect ? engine::Color::white() : paint);
        bar->ReleaseFromPoolAfter(STAMP_SECONDS);
    }
    wasDrawing = true;
    lastDrawPos = p;
}

// The flag is set even when there is no button, so Update does not try again each frame. The
// tween's handle is kept for OnDestroy to cancel.
void ColoringController::StartDoneBlink() {
    doneButtonBlinking = true;
    if (engine::GameObject* button = doneButton.get())
        doneBlink_ = engine::Tweens().Scale(button->transform(), {kDoneBlinkScale, kDoneBlinkScale, 1},
                                            {.duration = kDoneBlinkSeconds,
                                             .loops = engine::TweenDef::kInfiniteLoops,
                                             .pingPong = true,
                                             .target = button});
}

void ColoringController::Update() {
    if (Instance.get() != this) return;
    if (isGamePlay) {
        gameTimer += engine::Time::deltaTime();
        // One stroke weighs as much as ten seconds. A minute with 10 strokes gives 16 and starts
        // the blinking; 150 seconds without a stroke gives exactly 15 and does not yet.
        if (!doneButtonBlinking && gameTimer / 10.0f + static_cast<float>(drawStrokes) > 15) StartDoneBlink();
    }
    const engine::Vec2 screen = engine::Input::primaryPointerPosition();
    // Aiming comes before painting in the same frame, so the first dot already has the right
    // target. The target then stays fixed until the next press, even if the stroke crosses another
    // part.
    if (engine::Input::primaryPointerPressed()) AimAt(WorldPoint(gameCamera.get(), screen));
    if (engine::Input::primaryPointerHeld()) {
        PaintingStep(WorldPoint(gameCamera.get(), screen));
        return;
    }
    // Reached once the pointer is up. The flag is set only after a dot was laid, so a press that
    // painted nothing does not count as a stroke.
    if (wasDrawing) ++drawStrokes;
    wasDrawing = false;
    if (coloringSounds) {
        coloringSounds->Stop();
        coloringSounds.reset();
    }
}

// The reward grows ever more slowly with time and is rounded down: 12 seconds give 1, 32 give 2,
// 60 give 3 and 96 give 4. Below 12 seconds it is 0, and negative time counts as 0.
int ColoringController::RewardFor(float seconds) {
    return static_cast<int>(std::floor((std::sqrt(std::max(0.0f, seconds) + 4.0f) - 2.0f) * 0.5f));
}

void ColoringController::Done() {
    SoundManager::Play(&ButtonDoneClick);
    // The image is rendered before Back, which ends play and leaves the minigame.
    if (ColoringSave* saver = save.get()) saver->RenderImage();
    Back();
}

// Pays for the time played and leaves, whether or not the picture was saved.
void ColoringController::Back() {
    const int amount = RewardFor(gameTimer);
    if (CurrencyManager* currencies = CurrencyManager::Instance.get())
        currencies->ChangeCurrency(rewardCurrency.name, amount, false);
    // Paid once: a second press finds nothing more to pay.
    gameTimer = 0;
    // Also stops Update from adding time, so the timer stays at zero after the payment.
    isGamePlay = false;
    if (DrawingUI* ui = drawingUI.get()) ui->ExitMinigame();
}
