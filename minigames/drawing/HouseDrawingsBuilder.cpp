// The house's "drawingSlots" section: the wall spots where the child's drawings hang, their
// controller and the drawing picker.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/window/CanvasReferences.h"
#include "house/doors/HouseDoorsBuilder.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/frame/SceneBuildParts.h"
#include "minigames/drawing/DrawingsSelectionPopUp.h"
#include "minigames/drawing/HouseDrawingsController.h"
#include "minigames/frame/MinigameManager.h"
#include "screens/StoryTimeBuyUI.h"

namespace {

using engine::GameObject;

constexpr engine::Vec2 kSlotArt{250, 250};
// AddDrawingInternal divides by the same 300 and 230 as plain numbers to fit the frame to a
// drawing, so a change of this art size has to be made there too.
constexpr engine::Vec2 kFrameArt{300, 230};

// Writes index and creates objects only once the whole entry has passed; a bad entry is reported,
// returns null and leaves the house without that slot.
DrawingSlot* BuildSlot(const SceneLayout& layout, const nlohmann::json& entry, int& index) {
    auto position = layout.Vector3(entry, "position", {0, 0, 0});
    auto slotIndex = layout.Number(entry, "index", -1);
    auto templateNumber = layout.Number(entry, "template", 0);
    auto room = layout.Text(entry, "room", "");
    // A negative index cannot be allowed: SaveDrawingSlot ignores negative slot ids, and
    // AddDrawingInternal takes a houseSpot below 0 as a drawing that hangs nowhere.
    if (!position || !slotIndex || *slotIndex < 0 || !templateNumber || *templateNumber < 0 || *templateNumber > 2 || !room) {
        layout.Error("drawingSlots", "a drawing slot needs an index (0 or more), a position, a room and a template 0-2; it is skipped");
        return nullptr;
    }
    index = static_cast<int>(*slotIndex);
    GameObject* object = GameObject::Create("DrawingSlot " + std::to_string(index));
    // Kept inactive until the fields below are filled, so that code run on activation does not
    // meet a slot without its renderer, collider or room.
    object->SetActive(false);
    object->transform()->SetPosition(*position);
    object->SetLayer(engine::Layers::NameToLayer("BackgroundRaycastable"));
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSortingOrder(-19);
    GameObject* frameObject = GameObject::Create("Frame", object->transform());
    frameObject->transform()->SetLocalPosition({0, 0, 0.01f});
    auto* frame = frameObject->AddComponent<engine::SpriteRenderer>();
    frame->SetSprite(engine::Sprite::Create("house/drawing_frame", nullptr, {0, 0, kFrameArt.x, kFrameArt.y}));
    // One below the drawing's -19, so the frame stays behind the picture it surrounds.
    frame->SetSortingOrder(-20);
    // AddDrawingInternal turns the frame on when a drawing with a texture is hung, and
    // RemoveDrawing turns it off again.
    frameObject->SetActive(false);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(DrawingSlot::COLLIDER_SIZE);
    auto* slot = object->AddComponent<DrawingSlot>();
    slot->spriteRend = renderer;
    slot->frameRend = frame;
    slot->drawingCollider = box;
    slot->defaultSprite = engine::Sprite::Create("house/drawing_slot", nullptr, {0, 0, kSlotArt.x, kSlotArt.y});
    slot->defaultTemplate = static_cast<TemplateType>(static_cast<int>(*templateNumber));
    // A missing key falls back to unlocked and interactable, while a key that holds something
    // other than a boolean makes value() throw.
    slot->defaultIsLocked = entry.value("locked", false);
    slot->defaultCanBeInteractedByUser = entry.value("interactable", true);
    slot->unlockRoom = *room;
    slot->clickSound = SoundItem("ButtonClick");
    object->SetActive(true);
    return slot;
}

class DrawingSlotsSection : public HouseDoorSection {
public:
    void Build(const SceneLayout& layout, const nlohmann::json& section) override {
        if (!section.is_array()) {
            layout.Error("drawingSlots", "must be a list");
            return;
        }
        // The slots look their drawings up in this store when the controller sets them up, and
        // without it every saved drawing would be refused.
        if (!CraftedItemsManager::Instance) GameObject::Create("CraftedItemsManager")->AddComponent<CraftedItemsManager>();
        GameObject* object = GameObject::Create("HouseDrawingsController");
        auto* controller = object->AddComponent<HouseDrawingsController>();
        controller->drawingHangSound = SoundItem("BoxUnlock");
        for (const nlohmann::json& entry : section) {
            int index = -1;
            // Two entries with the same index would both be listed and share one saved value, but
            // GetSlotByIndex would find just the first, so indices must be unique.
            if (DrawingSlot* slot = BuildSlot(layout, entry, index)) controller->drawingSlots.push_back({index, slot});
        }
        DrawingsSelectionPopUp* picker = BuildDrawingsSelectionPopUp(scenebuild::FindCanvas());
        controller->drawingsSelectionPopUp = picker;
        // The story price window's drawing places open the same picker and read the creations.
        StoryTimeBuyUI::services.OpenDrawingPicker = [](const std::string& key, CraftedItemSlot* place, engine::Vec2 at) {
            // The picker is looked up at the moment of the call and not captured, so a hook that
            // outlives the house scene does nothing instead of using a dead pointer.
            if (DrawingsSelectionPopUp* live = DrawingsSelectionPopUp::Instance.get()) live->Open(key, place, at);
        };
        // Hands back a copy, and an empty list both when there is no minigame manager and when the
        // manager has no list for the key.
        StoryTimeBuyUI::services.GetMinigameCreations = [](const std::string& key) {
            MinigameManager* frame = MinigameManager::Instance.get();
            const std::vector<int>* ids = frame ? frame->GetMinigameCreations(key) : nullptr;
            return ids ? *ids : std::vector<int>{};
        };
    }
};

// The initialiser does the work: it ties the layout's "drawingSlots" key to the class above during
// static initialisation, and the constant's value is not read here.
const bool registered = HouseDoorSections().Register<DrawingSlotsSection>("drawingSlots");

}  // namespace
