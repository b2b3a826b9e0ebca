#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/save/SaveDataContainer.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "items/TemplateType.h"
#include "minigames/frame/MinigameManager.h"
#include "story/units/base/StoryTimeServices.h"

namespace engine {
class BoxCollider;
class GameObject;
class SpriteRenderer;
struct Sprite;
}  // namespace engine
class DrawingsSelectionPopUp;

/// The saved state of one drawing slot: "id;template;locked;interactable" ("-1;0;True;True").
struct DrawingSlotData {
    int craftedItemID = -1;
    bool isLocked = true;
    bool canBeInteractedByUser = true;
    int templateType = 0;

    std::string ToString() const;
    /// Parses the saved text; false (the default kept) for anything else.
    static bool TryParse(std::string_view text, DrawingSlotData& value);
};

/// One spot on a house wall where a drawing hangs: it shows its drawing in a frame, or an empty
/// frame to tap. A tap opens the drawing picker for it.
class DrawingSlot : public engine::Behaviour, public IClickable {
public:
    static constexpr engine::Vec3 COLLIDER_SIZE{2.5f, 2.5f, 0.2f};

    bool defaultIsLocked = false;
    TemplateType defaultTemplate = TemplateType::Picture;
    bool defaultCanBeInteractedByUser = true;
    /// The room the slot belongs to.
    std::string unlockRoom;
    DrawingSlotData data;
    engine::Ref<engine::SpriteRenderer> spriteRend;
    bool overrideScale = false;
    engine::Vec3 overrideScaleVector{1, 1, 1};
    engine::Ref<engine::GameObject> hintObject;
    /// The wooden frame shown around a hung drawing.
    engine::Ref<engine::SpriteRenderer> frameRend;
    int slotID = -1;
    engine::Ref<engine::BoxCollider> drawingCollider;
    float ScaleDownValue = 0.15f;
    SoundItem clickSound;
    engine::Vec3 currentMaxScale{1, 1, 1};
    engine::TweenHandle activeTween;
    std::shared_ptr<engine::Sprite> defaultSprite;
    float maxDrag = 50;
    float distanceMoved = 0;
    engine::Vec3 lastPos;
    float spriteBounds = 0.12f;
    engine::Color noTransparencyColor = engine::Color::white(), withTransparencyColor{1, 1, 1, 0.5f};
    bool spriteFitsScreen = true;

    using Done = std::function<void(bool)>;
    void Init(int id, const DrawingSlotData& saved);
    void AddDrawing(int craftedItemID, bool isUserInteracting, bool cameraMove, Done done);
    void RemoveDrawing(bool clear);
    void ShowSlot(bool show, bool ignoreDrawing);
    int GetSlotID() const { return slotID; }
    const DrawingSlotData& GetData() const { return data; }
    /// The room is open (or the slot names none).
    bool RoomUnlocked() const;
    /// Inside the camera's active area (always, without a house).
    bool InsideArea() const;

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3 touchPos) override;
    int GetPriority() override { return 50; }
    engine::Transform* GetTransform() override;

    void Update() override;

private:
    void AddDrawingInternal(int id, bool isUserInteracting);
    void TweenScale(engine::Vec3 to, bool outBack);
};

/// The house's drawing slots: their saved state, shown only while the colouring minigame is
/// unlocked and no story plays, and hanging a drawing in a given slot or one of their choice.
class HouseDrawingsController : public engine::Behaviour, public IHouseDrawingHanger, public IStoryDrawingSlots {
public:
    static inline engine::Ref<HouseDrawingsController> Instance;
    static constexpr const char* DRAWING_SLOTS_STRING = "House_Drawing_Slots";

    struct DrawingSlotListItem {
        int slotIndex = 0;
        engine::Ref<DrawingSlot> slot;
    };
    std::vector<DrawingSlotListItem> drawingSlots;
    engine::Ref<DrawingsSelectionPopUp> drawingsSelectionPopUp;
    SoundItem drawingHangSound;
    float paddingSize = 2;

    void AddDrawingToSlot(int slotIndex, int drawingId, bool isUserInteracting, bool unlockSlot, bool cameraMove,
                          Done done) override;
    void AddDrawingToRandomSlot(int drawingId, Done done) override;
    void PlayDrawingHangSound() override;
    /// A story hangs its chosen drawing at `drawingIndex` on the slot, which it unlocks.
    void AddDrawingToSlot(int drawingIndex, int slotIndex) override;
    void LockSlot(int slotIndex, bool locked);
    DrawingSlot* GetSlotByIndex(int index) const;
    std::optional<DrawingSlotListItem> GetRandomSlot(int templateType) const;
    bool IsSlotInConfinerBounds(int slotIndex) const;
    void SaveDrawingSlot(DrawingSlot* slot);
    void SaveDrawingSlots();
    void ShowDrawingSlots(bool show, bool ignoreDrawing);
    void SetUpDrawingSlots();
    void OpenDrawingSelectionPopUp(int drawingSlotID, engine::Vec2 position);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Update() override;

private:
    static bool DrawingUnlocked();
    void OnMinigameStateChanged(Minigame minigame, MinigameState state);
    void OnRoomUnlock(const std::string& room);
    void OnStoryStarted(std::string key);
    void OnStoryFinished(std::string key);
    SaveDataContainer<DrawingSlotData>& Saved();
    std::unique_ptr<SaveDataContainer<DrawingSlotData>> saved_;
    bool live_ = false;
    bool visibilityChecked_ = false;
};
