/*
 * Carries out a story run's requests on the house: showing or hiding the interface, restoring a
 * story's marker, dropping rewards, choosing a drawing and handling crafted items. The object
 * offers itself as the IStoryRunWorld service in Awake and withdraws in OnDestroy. It keeps no
 * state of its own: methods look up the singletons they need at the moment of the call and do
 * nothing, or return a neutral value, when these are absent. Rewards go further, falling back from
 * a visible pickup to a saved record and then to an error log.
 */
#include "house/HouseStoryRunWorld.h"

#include "engine/physics/Collider.h"
#include "engine/render/Texture2D.h"
#include "foundation/save/SavedData.h"
#include "house/CollectibleData.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseUI.h"
#include "house/hints/ActionHintManager.h"
#include "house/hints/HintManager.h"
#include "items/store/CraftedItemBase.h"
#include "items/store/CraftedItemsManager.h"
#include "platform/Log.h"
#include "house/hints/StorytimeHint.h"

void HouseStoryRunWorld::Awake() { engine::Service<IStoryRunWorld>::Set(this); }

void HouseStoryRunWorld::OnDestroy() { engine::Service<IStoryRunWorld>::Clear(this); }

void HouseStoryRunWorld::ShowHouseInterface(bool show) {
    // The HUD goes under the story's letterbox and comes back after it.
    if (HouseUI* hud = HouseUI::Instance.get()) hud->EnableUI(show);
    HintManager* hints = HintManager::Instance.get();
    if (!hints) return;
    if (show)
        hints->ShowAllHints();
    else
        hints->HideAllHints();
}

void HouseStoryRunWorld::QuietHints() {
    if (ActionHintManager* actions = ActionHintManager::Instance.get()) actions->HideHints();
}

void HouseStoryRunWorld::RestoreStoryMarker(const std::string& stKey) {
    HintManager* hints = HintManager::Instance.get();
    if (!hints) return;
    // A marker that still exists is reused, and the early return keeps the same story from being
    // offered a second time. Only a StorytimeHint has its collider switched back on; other marker
    // types are just shown.
    if (PressableHint* marker = hints->GetStoryHint(stKey)) {
        if (auto* story = dynamic_cast<StorytimeHint*>(marker); story && story->boxCollider)
            story->boxCollider->SetEnabled(true);
        marker->Show();
        return;
    }
    // The opening removed it: the story is offered again.
    hints->TryAddingCurrentlyAvailabeStoryTime(stKey);
}

void HouseStoryRunWorld::SpawnReward(engine::Vec3 point, const std::string& currencyKey, int amount,
                                     engine::Vec3 throwFrom) {
    if (HouseController* house = HouseController::Instance.get()) {
        // A short hop that leans toward the story's reward spot, so the tokens land spread around it.
        engine::Vec3 lean{throwFrom.x - point.x, 0, throwFrom.z - point.z};
        const float length = lean.Magnitude();
        // Only the direction counts, so the lean is scaled to length 1: an offset of (3, 0, 4) has
        // length 5 and becomes (0.6, 0, 0.8), thrown as (0.6, 4, 0.8). When both points share x
        // and z the length is 0, and the check avoids dividing by it; the token then hops straight
        // up.
        if (length > 0) lean = lean * (1.0f / length);
        if (CollectibleReward* pickup =
                house->SpawnCollectableReward(point, currencyKey, amount, true, lean + engine::Vec3{0, 4, 0}, false, "",
                                              true, true)) {
            pickup->StartDropAnimation();
            return;
        }
    }
    // No house shows pickups: the saved record is the reward, and it comes back as a pickup.
    HouseManager* records = HouseManager::Instance.get();
    if (!records || !records->KeepReward(point, currencyKey, amount))
        platform::Log::Error("HouseStoryRunWorld: no house records to keep the reward " + currencyKey);
}

std::shared_ptr<engine::Texture2D> HouseStoryRunWorld::DefaultDrawing() {
    // A cream sheet with a soft sun: what a story hangs when the child has drawn nothing yet.
    constexpr int size = 64;
    auto texture = std::make_shared<engine::Texture2D>("DefaultDrawing", size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x - 40.0f, dy = y - 42.0f;
            // The sun is a disc of radius 10 around pixel (40, 42). The comparison is strict: (49,
            // 42) gives 81 and is sun, (50, 42) gives 100 and is already paper.
            const bool sun = dx * dx + dy * dy < 100;
            texture->SetPixel(x, y, sun ? engine::Color{1.0f, 0.83f, 0.23f, 1} : engine::Color{1.0f, 0.96f, 0.88f, 1});
        }
    texture->Apply();
    return texture;
}

int HouseStoryRunWorld::ChooseDrawingForStory() {
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    if (!store) return -1;
    // The first free drawing is taken, and a default one is added to the store only when there is
    // none. Without a store the answer is -1.
    auto free = store->GetAllFreeCraftedItems(ItemType::Drawing, TemplateType::Picture);
    if (!free.empty()) return free.front()->itemID;
    return store->CreateDefaultDrawing(*DefaultDrawing());
}

void HouseStoryRunWorld::DeleteCraftedItem(int id) {
    if (CraftedItemsManager* store = CraftedItemsManager::Instance.get()) store->DeleteCraftedItem(id);
}

bool HouseStoryRunWorld::IsHat(int id) {
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    return store && store->GetCraftedItem(ItemType::Hat, id) != nullptr;
}

void HouseStoryRunWorld::TakeOffHat(int id) {
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    auto hat = store ? std::dynamic_pointer_cast<CraftedHat>(store->GetCraftedItem(ItemType::Hat, id)) : nullptr;
    if (!hat) return;
    // The link between hat and animal is held twice, in the saved value and in the hat's
    // animalKey. The saved one must go first, because its name is built from the key that the next
    // line clears. A hat with an empty key has no saved value to reset.
    if (!hat->animalKey.empty()) SavedData::SetInt(CraftedItemsManager::HAT_KEY_PREFIX + hat->animalKey, -1);
    hat->animalKey = "";
}

int HouseStoryRunWorld::FreeCraftedItemsCount(int kind, int templateType) {
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    // Both numbers are cast straight to the enums, so callers must pass values of ItemType and
    // TemplateType.
    return store ? store->GetFreeCraftedItemsCount(static_cast<ItemType>(kind), static_cast<TemplateType>(templateType))
                 : 0;
}
