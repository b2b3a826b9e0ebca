#pragma once
#include <string>
#include <utility>
#include <vector>

#include "creatures/animation/AttachmentData.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"

namespace engine {
class Animator;
class SpriteRenderer;
class Transform;
}  // namespace engine
class SoundObject;

/// One picture of the board's catalogues: its art and its place under its parent.
struct WhiteboardSpriteSO {
    std::string art;
    engine::Vec2 size{100, 100};
    engine::Vec3 positionOffset;
};

/// A place at the board; the wall beside it is reached at `doodlingPositionOffset`.
class WhiteboardSlot : public Slot {
public:
    engine::Vec3 doodlingPositionOffset;
    /// The creature was asked to leave: the stroke or wipe it is making stops.
    bool interrupted = false;
};

/// A board at which grown creatures draw a picture one part a visit, each part picked at random
/// among those not drawn yet; kids also scribble doodles on the wall beside it, adults wipe the
/// wall first, then a finished picture. Every stroke and wipe fades over 5 s. The picture and the
/// doodles are saved after every visit and shown again when the house loads. A tap bounces it.
class Whiteboard : public ItemBase, public IClickable {
public:
    static constexpr const char* SAVEDATA_KEY_WHITEBOARD = "Whiteboard_Drawing_Data";
    static constexpr const char* SAVEDATA_KEY_DOODLES = "Whiteboard_Doodle_Data";
    static constexpr const char* ACTIVATE_DRAWING = "ActivateDrawing";
    static constexpr const char* PAINT_ANIMATION = "storytime/bodyLeftPaint01";
    static constexpr const char* DOODLE_ANIMATION = "storytime/bodyLeftPaint02";
    /// Alpha per second of every stroke and wipe: 5 s from clear to full.
    static constexpr float FADE_SPEED = 0.2f;
    static constexpr float DROP_SPEED = 50;
    /// Where a new doodle goes under the doodle parent.
    static constexpr engine::Vec3 NEW_DOODLE_POSITION{3, 0.2f, 2.5f};

    /// The picture on the board: [variant, part count n, then n part variants, -1 for a part not drawn].
    struct WhiteboardDrawing {
        std::vector<int> drawingData;

        int Variant() const { return drawingData.empty() ? -1 : drawingData[0]; }
        int PartCount() const { return drawingData.size() < 2 ? 0 : drawingData[1]; }
        std::vector<int> partVariantList() const;
        bool IsComplete() const;
        /// A random part not drawn yet, or -1.
        int GetRandomFreeStepIndex() const;
        void SetDrawingVariantData(int partIndex, int partVariant);
        void ResetData() { drawingData.clear(); }
        void SetUpNewDrawing(int drawingVariant, int partCount);
        /// Reads ";"-separated whole numbers, padding missing parts with -1. A text that does not
        /// read so, or a negative part count, leaves the drawing empty and answers false.
        bool ParseData(const std::string& text);
        std::string SerializeData() const;
    };

    std::vector<WhiteboardSlot> drawingSlots;
    engine::Ref<engine::Transform> partParentTransform, doodleParentTransform;
    engine::Ref<engine::Animator> animator;
    /// Drawing index, then part index, then variant index.
    std::vector<std::vector<std::vector<WhiteboardSpriteSO>>> drawingSprites;
    std::vector<WhiteboardSpriteSO> doodleSprites;
    std::vector<engine::Ref<engine::SpriteRenderer>> partRenderers, doodleRenderers;
    /// The picture and the wall's doodles (indexes into `doodleSprites`, oldest first); the board
    /// has one of each, whichever place draws.
    WhiteboardDrawing currentDrawing;
    std::vector<int> doodles;
    engine::Ref<engine::Transform> hintTransform, bounceTransform;
    SoundItem jumpSound, landingSound1, landingSound2, drawingSound, cleaningSound;
    AttachmentData attachDataBrush{"object", "storytime objects", "marker"};
    AttachmentData attachDataCloth{"object", "storytime objects", "cleaning cloth"};
    float maxDrag = 50;
    TapTravel tapTravel;

    void Start() override;
    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivateDrawing(GrownAnimal* animal, Completion onComplete);
    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    /// Leaves the creatures at the board alone, and does not answer.
    void InterruptAll(bool, const std::string&, Callback) override {}
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    void OnClickStart(engine::Vec3 touchPos) override { tapTravel.Start(touchPos); }
    void OnClickContinue(engine::Vec3 touchPos) override { tapTravel.Continue(touchPos, maxDrag); }
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }
    /// The end of the bounce: both landing sounds.
    void BounceLandingEvent();

    /// Reads the saved picture and doodles and shows them. A saved value that does not read, or
    /// that names pictures the catalogues do not have, is logged and refused: the board starts clean.
    void LoadSaved();
    std::string SerializeDoodleData() const;
    engine::SpriteRenderer* PartRenderer(int index);
    engine::SpriteRenderer* DoodleRenderer(int index);
    bool hintsShown() const { return hints_.shown(); }

private:
    void Decide(WhiteboardSlot& slot);
    void DrawPart(WhiteboardSlot& slot);
    void WipeBoard(WhiteboardSlot& slot);
    void WalkToWall(WhiteboardSlot& slot, bool wipe);
    void Doodle(WhiteboardSlot& slot);
    void WipeWall(WhiteboardSlot& slot);
    /// The creature holds the marker or the cloth and paints in a loop while the fade runs.
    void HoldAndPaint(WhiteboardSlot& slot, const AttachmentData& tool, const char* animation);
    engine::Routine FadeIn(WhiteboardSlot* slot, int run, engine::Ref<engine::SpriteRenderer> target);
    engine::Routine FadeOut(WhiteboardSlot* slot, int run, std::vector<engine::Ref<engine::SpriteRenderer>> targets,
                            bool board);
    void End(WhiteboardSlot& slot, bool success);
    void Store() const;
    void ShowDoodle(int index, const WhiteboardSpriteSO& look, engine::Vec3 at);
    /// The saved values name only pictures of the catalogues.
    bool DrawingFitsCatalogue(const WhiteboardDrawing& drawing) const;
    engine::SpriteRenderer* RendererAt(std::vector<engine::Ref<engine::SpriteRenderer>>& list, int index,
                                       const char* name, engine::Transform* parent);
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    furniture::DropHints hints_;
    engine::Ref<SoundObject> fadeSound_;
};
