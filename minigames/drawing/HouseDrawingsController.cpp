/*
 * Hangs the child's drawings on the house walls and remembers where they are. On start the
 * controller merges the authored settings into the saved ones, then has each slot hang its saved
 * drawing. A tap on a slot goes through the controller to the picker, and drawings come back
 * through AddDrawingToSlot, which checks the room and the open area before the slot makes its own
 * checks. A drawing's houseSpot and its slot's craftedItemID describe the same link from both ends
 * and must change together. Unlocks and stories show or hide the slots through ShowDrawingSlots.
 */
#include "minigames/drawing/HouseDrawingsController.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"
#include "house/HouseController.h"
#include "house/RoomUnlockManager.h"
#include "house/camera/ActiveAreaConfinerController.h"
#include "house/camera/CameraController.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/drawing/DrawingsSelectionPopUp.h"
#include "platform/Log.h"
#include "story/StoryTimeManager.h"

namespace {

constexpr float kScrollSeconds = 1.5f;
// World units along x; a slot closer than this to the camera is filled at once, without a scroll.
constexpr float kScrollDistance = 8;
constexpr float kPressSeconds = 0.15f;

// Accepts exactly the two words ToString writes, case included; other text returns false and
// leaves value as it was.
bool ParseBool(std::string_view text, bool& value) {
    if (text == "True") value = true;
    else if (text == "False") value = false;
    else return false;
    return true;
}

}  // namespace

// ---- saved state ----

std::string DrawingSlotData::ToString() const {
    // Drawing 12 of template 1 in an unlocked, interactable slot becomes "12;1;False;True". The
    // order of the fields is the save format that TryParse reads back.
    return std::to_string(craftedItemID) + ";" + std::to_string(templateType) + ";" + (isLocked ? "True" : "False") + ";" +
           (canBeInteractedByUser ? "True" : "False");
}

// Fills a local copy and assigns it at the end, so value is untouched when a field fails to parse.
bool DrawingSlotData::TryParse(std::string_view text, DrawingSlotData& value) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The piece after the last ';' is kept even when it is empty: empty text yields one part and
    // "12;1;False;True;" yields five, and both fail the count below.
    while (true) {
        const size_t end = text.find(';', start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (parts.size() != 4) return false;
    DrawingSlotData parsed;
    if (!SaveDataValueText<int>::TryParse(parts[0], parsed.craftedItemID) ||
        !SaveDataValueText<int>::TryParse(parts[1], parsed.templateType) || !ParseBool(parts[2], parsed.isLocked) ||
        !ParseBool(parts[3], parsed.canBeInteractedByUser))
        return false;
    value = parsed;
    return true;
}

// ---- one slot ----

engine::Transform* DrawingSlot::GetTransform() { return transform(); }

// A slot without a room name, or a scene without a room manager, counts as unlocked.
bool DrawingSlot::RoomUnlocked() const {
    RoomUnlockManager* rooms = RoomUnlockManager::Instance.get();
    return unlockRoom.empty() || !rooms || rooms->IsRoomUnlocked(unlockRoom);
}

// With no house or no area to test against, the slot counts as inside, so that a missing
// controller does not block it.
bool DrawingSlot::InsideArea() const {
    HouseController* house = HouseController::Instance.get();
    ActiveAreaConfinerController* area = house ? house->activeAreaConfinerController.get() : nullptr;
    const engine::Vec3 at = transform()->position();
    return !area || area->CheckPointWithinConfiner({at.x, at.y});
}

// The id, lock, template and flag have to be in place before a drawing is added or removed, since
// both steps read them. The saved drawing id is not copied here: AddDrawingInternal sets it once
// the drawing has passed the checks.
void DrawingSlot::Init(int id, const DrawingSlotData& saved) {
    slotID = id;
    data.isLocked = saved.isLocked;
    data.templateType = saved.templateType;
    data.canBeInteractedByUser = saved.canBeInteractedByUser;
    // Both colours keep the renderer's own tint and differ in alpha alone; Update switches an
    // empty slot between them.
    if (engine::SpriteRenderer* renderer = spriteRend.get()) {
        engine::Color colour = renderer->color();
        colour.a = 1;
        noTransparencyColor = colour;
        colour.a = 0.5f;
        withTransparencyColor = colour;
    }
    if (saved.craftedItemID == -1) {
        // The forced form is needed because a slot that already holds -1 would otherwise return
        // early and not get its empty look.
        RemoveDrawing(true);
        return;
    }
    engine::Ref<DrawingSlot> self(this);
    // A drawing that can no longer hang here is set free; the slot is empty from then on.
    AddDrawing(saved.craftedItemID, false, false, [self](bool added) {
        if (self && !added) self->RemoveDrawing(true);
    });
}

// Without a scroll, done runs before this returns; with one, it runs from the scroll's callback.
// The id is passed by value, so ShowSlot can hand in the slot's own craftedItemID even though
// RemoveDrawing resets that field on the way.
void DrawingSlot::AddDrawing(int craftedItemID, bool isUserInteracting, bool cameraMove, Done done) {
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    auto drawing = store ? store->GetCraftedItemDrawing(craftedItemID) : nullptr;
    // The interactable flag counts just for hangs made by the user, so saved and story drawings
    // can still go into slots the child cannot change. The lock, room, area and template rules
    // hold for everyone.
    const bool refused = data.isLocked || (isUserInteracting && !data.canBeInteractedByUser) || !RoomUnlocked() ||
                         !InsideArea() || !drawing || static_cast<int>(drawing->drawingTemplate) != data.templateType;
    if (refused) {
        if (done) done(false);
        return;
    }
    engine::Camera* main = engine::Camera::main();
    const float slotX = std::abs(transform()->position().x);
    // Without a main camera the two values are equal, the distance is 0 and no scroll is asked
    // for.
    const float cameraX = main ? std::abs(main->transform()->position().x) : slotX;
    CameraController* cameras = CameraController::Instance.get();
    // A slot at x 12 seen from a camera at x 3 is 9 away and scrolls first; from x 5 it is 7 away
    // and the drawing is hung at once.
    if (cameraMove && cameras && std::abs(slotX - cameraX) >= kScrollDistance) {
        engine::Ref<DrawingSlot> self(this);
        cameras->ScrollTo(transform(), [self, craftedItemID, isUserInteracting, done] {
            // The slot may have been destroyed during the scroll, and the caller still has to hear
            // that nothing was hung.
            if (!self) {
                if (done) done(false);
                return;
            }
            self->RemoveDrawing(false);
            self->AddDrawingInternal(craftedItemID, isUserInteracting);
            if (done) done(true);
        }, kScrollSeconds);
        return;
    }
    // Frees the drawing that hung here first; AddDrawingInternal just overwrites the id, which
    // would leave the old drawing still claiming this slot.
    RemoveDrawing(false);
    AddDrawingInternal(craftedItemID, isUserInteracting);
    if (done) done(true);
}

// Makes none of AddDrawing's checks, so it must be reached through there, after the slot has been
// emptied.
void DrawingSlot::AddDrawingInternal(int id, bool isUserInteracting) {
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    auto drawing = store ? store->GetCraftedItemDrawing(id) : nullptr;
    if (!drawing) return;
    // A drawing hung elsewhere moves here: its old slot is emptied first.
    if (drawing->houseSpot >= 0 && drawing->houseSpot != slotID)
        if (HouseDrawingsController* house = HouseDrawingsController::Instance.get())
            if (DrawingSlot* old = house->GetSlotByIndex(drawing->houseSpot); old && old != this) {
                old->RemoveDrawing(false);
                house->SaveDrawingSlot(old);
            }
    // Has to follow the emptying of the old slot: its RemoveDrawing resets houseSpot while that
    // still names the old slot, and would wipe nothing or too much in another order.
    drawing->houseSpot = slotID;
    data.craftedItemID = id;
    auto texture = drawing->GetItemTexture();
    if (engine::SpriteRenderer* renderer = spriteRend.get()) {
        renderer->SetSprite(drawing->GetItemSprite());
        renderer->SetColor(engine::Color::white());
    }
    // The two scales bring both texture sizes to a like height: 256 pixels times 0.8 and 1024
    // times 0.2 both give 204.8. The hint's scale roughly inverts the slot's, as in 5 times 0.2 =
    // 1. A missing texture is treated as small.
    const bool small = !texture || texture->height() <= 256;
    const float scale = small ? 0.8f : 0.2f;
    currentMaxScale = {scale, scale, scale};
    if (hintObject) hintObject->transform()->SetLocalScale(small ? engine::Vec3{1.2f, 1.2f, 1.2f} : engine::Vec3{5, 5, 5});
    // An override replaces both the slot's scale and the hint's. Its x and y must not be zero,
    // because the hint's scale divides by them.
    if (overrideScale) {
        currentMaxScale = overrideScaleVector;
        if (hintObject)
            hintObject->transform()->SetLocalScale({1 / overrideScaleVector.x, 1 / overrideScaleVector.y, 1});
    }
    transform()->SetLocalScale(currentMaxScale);
    if (engine::SpriteRenderer* frame = frameRend.get(); frame && texture) {
        // The frame's art is 300 x 230 pixels; it reaches a little past the drawing on each side.
        frame->gameObject()->SetActive(true);
        // A texture of 250 x 180 gives a scale of exactly 1 by 1, which leaves a border of 25
        // pixels on every side.
        frame->transform()->SetLocalScale({(texture->width() + 50.0f) / 300.0f, (texture->height() + 50.0f) / 230.0f, 1});
    }
    if (engine::BoxCollider* box = drawingCollider.get()) box->SetSize(COLLIDER_SIZE);
    // Comes after the id is set, so the saved text holds the new drawing.
    if (HouseDrawingsController* house = HouseDrawingsController::Instance.get()) house->SaveDrawingSlot(this);
    (void)isUserInteracting;
}

// Empties the slot in memory without saving; a caller that wants the change kept must call
// SaveDrawingSlot. With clear set, the empty look is applied even if no drawing hangs here.
void DrawingSlot::RemoveDrawing(bool clear) {
    if (data.craftedItemID == -1 && !clear) return;
    // The drawing is released only while it still names this slot, so one that has already moved
    // to another slot keeps its new place.
    if (CraftedItemsManager* store = CraftedItemsManager::Instance.get())
        if (auto drawing = store->GetCraftedItemDrawing(data.craftedItemID); drawing && drawing->houseSpot == slotID)
            drawing->houseSpot = CraftedDrawing::NOT_HANGING;
    if (engine::BoxCollider* box = drawingCollider.get()) box->SetSize(COLLIDER_SIZE);
    // A locked or untouchable slot gets no sprite at all, and Update then keeps its collider off
    // as well.
    if (engine::SpriteRenderer* renderer = spriteRend.get())
        renderer->SetSprite(!data.isLocked && data.canBeInteractedByUser ? defaultSprite : nullptr);
    currentMaxScale = {1, 1, 1};
    transform()->SetLocalScale(currentMaxScale);
    if (engine::SpriteRenderer* frame = frameRend.get()) frame->gameObject()->SetActive(false);
    // Reset after the lookup above, which needs the old id to find the drawing.
    data.craftedItemID = -1;
}

// With ignoreDrawing set, slots that hold a drawing are left exactly as they are and just the
// empty ones change.
void DrawingSlot::ShowSlot(bool show, bool ignoreDrawing) {
    if (ignoreDrawing && data.craftedItemID != -1) return;
    if (engine::BoxCollider* box = drawingCollider.get()) box->SetEnabled(show);
    engine::SpriteRenderer* renderer = spriteRend.get();
    // A locked slot, or one in a closed room or outside the open area, falls through to the blank
    // sprite below even when show is true.
    if (show && !data.isLocked && RoomUnlocked() && InsideArea()) {
        if (data.craftedItemID != -1) {
            engine::Ref<DrawingSlot> self(this);
            // Hangs the same drawing again, which repeats the checks and restores its sprite,
            // scale and frame. A refusal leaves the stored id alone and shows the empty art.
            AddDrawing(data.craftedItemID, false, false, [self](bool added) {
                if (self && !added && self->spriteRend) self->spriteRend->SetSprite(self->defaultSprite);
            });
        } else if (renderer) {
            renderer->SetSprite(defaultSprite);
        }
        return;
    }
    if (renderer) renderer->SetSprite(nullptr);
}

void DrawingSlot::Update() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    // Viewport x runs from 0 at the left edge to 1 at the right, so a spriteBounds of 0.1 would
    // accept 0.1 to 0.9.
    const float x = main->WorldToViewportPoint(transform()->position()).x;
    spriteFitsScreen = x >= spriteBounds && x <= 1 - spriteBounds;
    // The fading and the collider switch below are for empty slots; a hung drawing keeps its white
    // colour and the collider state ShowSlot gave it.
    if (data.craftedItemID != -1) return;
    engine::SpriteRenderer* renderer = spriteRend.get();
    if (renderer) renderer->SetColor(spriteFitsScreen ? noTransparencyColor : withTransparencyColor);
    // An empty slot near the screen edge, or one whose sprite was blanked, takes no touches.
    if (engine::BoxCollider* box = drawingCollider.get())
        box->SetEnabled(spriteFitsScreen && renderer && renderer->sprite() != nullptr);
}

// Cancels the running tween first, since two tweens on the same scale would pull against each
// other.
void DrawingSlot::TweenScale(engine::Vec3 to, bool outBack) {
    if (activeTween) engine::Tweens().Cancel(activeTween);
    activeTween = engine::Tweens().Scale(transform(), to,
                                         {.duration = kPressSeconds,
                                          .ease = outBack ? engine::Ease::OutBack : engine::Ease::Linear,
                                          .target = gameObject()});
}

void DrawingSlot::OnClickStart(engine::Vec3 touchPos) {
    // Set before the lock test because OnClickContinue runs without one and would otherwise
    // measure from the previous touch.
    distanceMoved = 0;
    lastPos = touchPos;
    if (data.isLocked || !data.canBeInteractedByUser) return;
    SoundManager::Play(&clickSound);
    if (activeTween) engine::Tweens().Cancel(activeTween);
    // A cancelled tween may have stopped partway, so the press starts from full size.
    transform()->SetLocalScale(currentMaxScale);
    TweenScale(currentMaxScale - engine::Vec3{ScaleDownValue, ScaleDownValue, ScaleDownValue}, true);
}

// Adds up the length of the path, not the distance from the start, so moving to and fro counts as
// a drag as well. With a maxDrag of 10, moves of 6 and 7 reach 13 on the second call; that call
// alone passes the test below, and the hand-over to camera scrolling happens once per touch.
void DrawingSlot::OnClickContinue(engine::Vec3 touchPos) {
    const bool wasTap = distanceMoved <= maxDrag;
    distanceMoved += engine::Vec2::Distance({touchPos.x, touchPos.y}, {lastPos.x, lastPos.y});
    lastPos = touchPos;
    if (!wasTap || distanceMoved <= maxDrag) return;
    TweenScale(currentMaxScale, true);
    if (TouchControls* touches = TouchControls::Instance.get())
        if (auto touch = touches->GetClosestTouch({touchPos.x, touchPos.y}); touch && touch->type != TOUCH_TYPE::CAMERA_SCROLL)
            touches->ChangeTouchToCameraScroll(*touch);
}

void DrawingSlot::OnClickEnd(engine::Vec3) {
    if (data.isLocked || !data.canBeInteractedByUser) return;
    TweenScale(currentMaxScale, true);
    // A touch that became a drag restores the size but does not open the picker.
    if (distanceMoved > maxDrag) return;
    const engine::Vec3 at = transform()->position();
    if (HouseDrawingsController* house = HouseDrawingsController::Instance.get())
        house->OpenDrawingSelectionPopUp(slotID, {at.x, at.y});
}

void DrawingSlot::OnClickCanceled(engine::Vec3) { TweenScale(currentMaxScale, true); }

// ---- the controller ----

void HouseDrawingsController::Awake() {
    // A second controller leaves before live_ is set, which keeps its Start, Update, pause and
    // OnDestroy from touching the first one's slots, services and events.
    if (Instance && Instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    live_ = true;
    engine::Service<IHouseDrawingHanger>::Set(this);
    engine::Service<IStoryDrawingSlots>::Set(this);
}

// Created on first use, so a slot can be saved before Start has run. The '|' given here differs
// from the ';' inside each slot's text.
SaveDataContainer<DrawingSlotData>& HouseDrawingsController::Saved() {
    if (!saved_) {
        DrawingSlotData empty;
        saved_ = std::make_unique<SaveDataContainer<DrawingSlotData>>(DRAWING_SLOTS_STRING, empty, '|', true, true);
    }
    return *saved_;
}

// A missing minigame manager counts as not unlocked, which keeps the slots hidden until it exists.
bool HouseDrawingsController::DrawingUnlocked() {
    MinigameManager* frame = MinigameManager::Instance.get();
    return frame && frame->GetMinigameState(Minigame::Drawing) == MinigameState::Unlocked;
}

void HouseDrawingsController::Start() {
    if (!live_) return;
    SaveDataContainer<DrawingSlotData>& saved = Saved();
    // The authored lock, template and flag win over the saved ones at every start, so they are
    // merged here without a write; the next hang or lock saves them.
    const bool automatic = saved.saveAutomatically;
    saved.saveAutomatically = false;
    for (DrawingSlotListItem& item : drawingSlots) {
        DrawingSlot* slot = item.slot.get();
        if (!slot) continue;
        DrawingSlotData element = saved.GetValue(item.slotIndex);
        // The lock is merged one way: a saved lock is lifted where the layout has none, but a slot
        // the layout locks stays open once it was saved as open. A lock set by LockSlot on a slot
        // authored as open therefore lasts until the next start.
        if (element.isLocked && !slot->defaultIsLocked) element.isLocked = false;
        element.templateType = static_cast<int>(slot->defaultTemplate);
        element.canBeInteractedByUser = slot->defaultCanBeInteractedByUser;
        saved.SetValue(item.slotIndex, element);
        slot->data.isLocked = element.isLocked;
        slot->data.templateType = element.templateType;
    }
    saved.saveAutomatically = automatic;
    MinigameManager::OnMinigameStateChanged.Add(this, &HouseDrawingsController::OnMinigameStateChanged);
    RoomUnlockManager::OnRoomUnlock.Add(this, &HouseDrawingsController::OnRoomUnlock);
    StoryTimeManager::OnStoryTimeStarted.Add(this, &HouseDrawingsController::OnStoryStarted);
    StoryTimeManager::OnStoryTimeFinished.Add(this, &HouseDrawingsController::OnStoryFinished);
    // Runs last because each slot is initialised from the values merged above.
    SetUpDrawingSlots();
}

void HouseDrawingsController::OnDestroy() {
    if (!live_) return;
    if (Instance.get() == this) Instance.reset();
    engine::Service<IHouseDrawingHanger>::Clear(this);
    engine::Service<IStoryDrawingSlots>::Clear(this);
    // These events are static and outlive the controller, so a handler left behind would be called
    // on a destroyed object.
    MinigameManager::OnMinigameStateChanged.Remove(this, &HouseDrawingsController::OnMinigameStateChanged);
    RoomUnlockManager::OnRoomUnlock.Remove(this, &HouseDrawingsController::OnRoomUnlock);
    StoryTimeManager::OnStoryTimeStarted.Remove(this, &HouseDrawingsController::OnStoryStarted);
    StoryTimeManager::OnStoryTimeFinished.Remove(this, &HouseDrawingsController::OnStoryFinished);
}

void HouseDrawingsController::OnApplicationPause(bool paused) {
    // The system may end a paused app without another callback, so this is a dependable moment to
    // write everything.
    if (paused && live_) SaveDrawingSlots();
}

// If two slots were saved with the same drawing, the later one in the list takes it when it
// accepts it, because hanging it there empties the earlier slot. The showing at the end hangs the
// drawings a second time, which SaveDrawingSlot recognises as no change.
void HouseDrawingsController::SetUpDrawingSlots() {
    SaveDataContainer<DrawingSlotData>& saved = Saved();
    for (DrawingSlotListItem& item : drawingSlots)
        if (DrawingSlot* slot = item.slot.get()) slot->Init(item.slotIndex, saved.GetValue(item.slotIndex));
    ShowDrawingSlots(DrawingUnlocked(), false);
}

void HouseDrawingsController::OnMinigameStateChanged(Minigame minigame, MinigameState state) {
    if (minigame == Minigame::Drawing && state == MinigameState::Unlocked) ShowDrawingSlots(true, false);
}

// The room's name is not needed: every slot tests its own room again when shown.
void HouseDrawingsController::OnRoomUnlock(const std::string&) {
    if (DrawingUnlocked()) ShowDrawingSlots(true, false);
}

// During a story the hung drawings stay on the walls and just the empty slots disappear.
void HouseDrawingsController::OnStoryStarted(std::string) { ShowDrawingSlots(false, true); }

void HouseDrawingsController::OnStoryFinished(std::string) {
    if (DrawingUnlocked()) ShowDrawingSlots(true, false);
}

void HouseDrawingsController::ShowDrawingSlots(bool show, bool ignoreDrawing) {
    for (DrawingSlotListItem& item : drawingSlots)
        if (DrawingSlot* slot = item.slot.get()) slot->ShowSlot(show, ignoreDrawing);
}

// The index is the authored number and not a position in the list, so gaps are fine. Null means an
// unknown index or a slot that has been destroyed.
DrawingSlot* HouseDrawingsController::GetSlotByIndex(int index) const {
    for (const DrawingSlotListItem& item : drawingSlots)
        if (item.slotIndex == index && item.slot) return item.slot.get();
    return nullptr;
}

bool HouseDrawingsController::IsSlotInConfinerBounds(int slotIndex) const {
    DrawingSlot* slot = GetSlotByIndex(slotIndex);
    if (!slot) return false;
    HouseController* house = HouseController::Instance.get();
    engine::Collider* area = house ? house->activeAreaConfiner.get() : nullptr;
    if (!area) return true;
    const engine::Bounds bounds = area->bounds();
    const float x = slot->transform()->position().x;
    // With an area from -20 to 20 and a padding of 2, x must lie strictly between -18 and 18.
    // Height plays no part, unlike in InsideArea.
    return x > bounds.min().x + paddingSize && x < bounds.max().x - paddingSize;
}

void HouseDrawingsController::SaveDrawingSlot(DrawingSlot* slot) {
    if (!slot || slot->slotID < 0) return;
    // Hanging a drawing again where it already hangs (each showing of the slots) writes nothing.
    SaveDataContainer<DrawingSlotData>& saved = Saved();
    // Length is tested first so that GetValue is not asked for an index past the end. Comparing
    // the texts covers all four saved fields.
    if (slot->slotID < saved.Length() && saved.GetValue(slot->slotID).ToString() == slot->data.ToString()) return;
    saved.SetValue(slot->slotID, slot->data);
}

void HouseDrawingsController::Update() {
    // The colouring may be unlocked by the doors and the story manager after this controller's
    // first frame (they start in the same frame): the slots show once that is known.
    if (visibilityChecked_ || !live_) return;
    // Set before the unlock test, so the check happens once; later unlocks arrive through the
    // event.
    visibilityChecked_ = true;
    if (DrawingUnlocked()) ShowDrawingSlots(true, false);
}

void HouseDrawingsController::SaveDrawingSlots() {
    SaveDataContainer<DrawingSlotData>& saved = Saved();
    const bool automatic = saved.saveAutomatically;
    // Automatic saving is off during the loop, so the slots go out in the single Save below and
    // not one write at a time.
    saved.saveAutomatically = false;
    for (DrawingSlotListItem& item : drawingSlots)
        if (DrawingSlot* slot = item.slot.get()) saved.SetValue(item.slotIndex, slot->data);
    saved.saveAutomatically = automatic;
    saved.Save();
}

// Locking blanks a hung drawing but keeps its id, so unlocking the slot later hangs the same
// drawing again.
void HouseDrawingsController::LockSlot(int slotIndex, bool locked) {
    DrawingSlot* slot = GetSlotByIndex(slotIndex);
    if (!slot) return;
    slot->data.isLocked = locked;
    slot->ShowSlot(true, false);
    SaveDrawingSlot(slot);
}

void HouseDrawingsController::AddDrawingToSlot(int slotIndex, int drawingId, bool isUserInteracting, bool unlockSlot,
                                               bool cameraMove, Done done) {
    DrawingSlot* slot = GetSlotByIndex(slotIndex);
    // Tested before the unlock below, so a slot in a closed room or outside the area keeps its
    // lock.
    if (!slot || !slot->RoomUnlocked() || !IsSlotInConfinerBounds(slotIndex)) {
        if (done) done(false);
        return;
    }
    if (unlockSlot) slot->data.isLocked = false;
    slot->AddDrawing(drawingId, isUserInteracting, cameraMove, std::move(done));
}

// Takes occupied and locked slots too; it is the fallback for when no free slot fits, and
// AddDrawing still refuses a locked choice.
std::optional<HouseDrawingsController::DrawingSlotListItem> HouseDrawingsController::GetRandomSlot(int templateType) const {
    std::vector<DrawingSlotListItem> fitting;
    for (const DrawingSlotListItem& item : drawingSlots)
        if (DrawingSlot* slot = item.slot.get();
            slot && slot->RoomUnlocked() && IsSlotInConfinerBounds(item.slotIndex) &&
            static_cast<int>(slot->defaultTemplate) == templateType)
            fitting.push_back(item);
    // The draw below needs at least one candidate: with three fitting slots the index has to be 0,
    // 1 or 2.
    if (fitting.empty()) return std::nullopt;
    return fitting[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(fitting.size())))];
}

void HouseDrawingsController::AddDrawingToRandomSlot(int drawingId, Done done) {
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    auto drawing = store ? store->GetCraftedItemDrawing(drawingId) : nullptr;
    if (!drawing) {
        if (done) done(false);
        return;
    }
    const int wanted = static_cast<int>(drawing->drawingTemplate);
    // The first free slot in list order wins; chance decides only when none is free.
    for (const DrawingSlotListItem& item : drawingSlots) {
        DrawingSlot* slot = item.slot.get();
        if (slot && slot->data.craftedItemID == -1 && static_cast<int>(slot->defaultTemplate) == wanted &&
            !slot->data.isLocked && slot->RoomUnlocked() && IsSlotInConfinerBounds(item.slotIndex)) {
            AddDrawingToSlot(item.slotIndex, drawingId, true, false, true, std::move(done));
            return;
        }
    }
    // All fitting slots are taken or locked here, so a hang that succeeds replaces the drawing
    // already in the chosen slot.
    auto chosen = GetRandomSlot(wanted);
    if (!chosen) {
        if (done) done(false);
        return;
    }
    AddDrawingToSlot(chosen->slotIndex, drawingId, true, false, true, std::move(done));
}

void HouseDrawingsController::PlayDrawingHangSound() { SoundManager::Play(&drawingHangSound); }

// Mind the argument order: here the first number is a position in the story's chosen drawings and
// the second is the slot, while the longer overload takes the slot first and then a drawing id.
void HouseDrawingsController::AddDrawingToSlot(int drawingIndex, int slotIndex) {
    StoryTimeServices* story = StoryTimeServices::Instance();
    const std::vector<int> chosen = story ? story->ChosenDrawings() : std::vector<int>{};
    if (drawingIndex < 0 || drawingIndex >= static_cast<int>(chosen.size())) {
        // No drawing came with the story for this place: the slot only opens.
        LockSlot(slotIndex, false);
        return;
    }
    // With chosen drawings 14 and 9, a drawingIndex of 1 hangs drawing 9. The hang does not count
    // as the user's, opens the slot's lock and leaves the camera where it is.
    AddDrawingToSlot(slotIndex, chosen[drawingIndex], false, true, false, [](bool added) {
        if (!added) platform::Log::Warning("HouseDrawingsController: the story's drawing could not be hung");
    });
}

void HouseDrawingsController::OpenDrawingSelectionPopUp(int drawingSlotID, engine::Vec2 position) {
    if (DrawingsSelectionPopUp* picker = drawingsSelectionPopUp.get())
        picker->Open(drawingSlotID, position);
    else
        platform::Log::Error("HouseDrawingsController: no drawing picker to open for slot " + std::to_string(drawingSlotID));
}
