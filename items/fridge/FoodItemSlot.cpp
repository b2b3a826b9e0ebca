/*
 * Keeps one fridge shelf's picture, food template and filled flag in step, and turns a drag on a
 * filled shelf into a loose piece of food. The template is a hidden food object under the shelf; a
 * drag detaches and shows it, and RemoveItem puts a new one in its place. The owning fridge then
 * saves the shelves, and the touch is handed to the loose piece.
 */
#include "items/fridge/FoodItemSlot.h"

#include "creatures/ai/ObjectOfInterest.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/touch/TouchControls.h"
#include "items/food/Food.h"
#include "items/food/FoodItemManagerData.h"
#include "items/fridge/Fridge.h"

void FoodItemSlot::Awake() {
    if (!foodObject) foodObject = GetComponentInChildren<Food>(true);
    if (!fridge) fridge = GetComponentInParent<Fridge>();
    if (!collider) collider = GetComponent<engine::Collider>();
    if (!parentTransform) parentTransform = transform()->parent();
    // Without a food child the shelf makes its own template, so later code finds one to put the
    // key on.
    if (!foodObject) RemoveItem();
}

void FoodItemSlot::Update() {
    // An empty shelf's collider is switched off, so it cannot be hit by touches meant for
    // something behind it.
    if (collider && collider->enabled() != spawnedItem) collider->SetEnabled(spawnedItem);
}

engine::Transform* FoodItemSlot::GetTransform() { return transform(); }

std::string FoodItemSlot::FoodKey() const { return foodObject ? foodObject->foodSlot.foodKey : std::string(); }

void FoodItemSlot::ChangeSprite(const std::shared_ptr<engine::Sprite>& newSprite) {
    if (spriteRenderer) spriteRenderer->SetSprite(newSprite);
    // Stays empty when there is no picture or no entry matches. The search does not stop at the
    // first match, so the last matching entry gives the key.
    std::string key;
    // The catalogue key stands for the food's picture: the entry that shows this picture names it.
    if (newSprite)
        if (FoodItemManagerData* catalogue = FoodItemManagerData::Instance())
            for (const auto& entry : catalogue->foodItemDict())
                if (entry.Value.sprite == newSprite || (entry.Value.sprite && entry.Value.sprite->name == newSprite->name))
                    key = entry.Key;
    if (!foodObject) RemoveItem();
    if (foodObject) foodObject->foodSlot.foodKey = key;
}

Food* FoodItemSlot::MakeFood() {
    engine::GameObject* object = foodTemplate ? engine::Instantiate(*foodTemplate, transform()) : nullptr;
    if (!object) {
        object = engine::GameObject::Create("Food", transform());
        engine::GameObject::Create("Picture", object->transform())->AddComponent<engine::SpriteRenderer>();
    }
    Food* food = object->GetComponent<Food>();
    if (!food) food = object->AddComponent<Food>();
    // The template stays hidden under the shelf until a drag takes it off.
    object->SetActive(false);
    return food;
}

void FoodItemSlot::RemoveItem() {
    spawnedItem = false;
    // The old food is not destroyed here, because during a drag it is the piece under the finger.
    // Only its two eating flags pass to the new template, not its key.
    Food* fresh = MakeFood();
    if (Food* old = foodObject.get()) {
        fresh->foodSlot.canEatKid = old->foodSlot.canEatKid;
        fresh->foodSlot.canEatAdult = old->foodSlot.canEatAdult;
    } else {
        // Shelf food is grown-up food unless the template says otherwise.
        fresh->foodSlot.canEatAdult = true;
    }
    foodObject = fresh;
    if (spriteRenderer) spriteRenderer->SetSprite(nullptr);
}

void FoodItemSlot::OnDragStart(engine::Vec3 touchPos) {
    if (!spawnedItem || !foodObject) return;
    // Cleared before the fridge saves below, so the record shows this shelf as empty.
    spawnedItem = false;
    Food* food = foodObject.get();
    engine::GameObject* object = food->gameObject();
    // The template leaves the shelf as the new piece; the shelf gets a fresh template.
    object->transform()->SetParent(nullptr, true);
    object->SetActive(true);
    engine::Vec3 at = object->transform()->position();
    if (engine::Camera* camera = engine::Camera::main()) {
        const engine::Vec3 finger = camera->ScreenToWorldPoint({touchPos.x, touchPos.y, 10});
        // The piece follows the finger in x and y but keeps the shelf's own depth.
        at = {finger.x, finger.y, at.z};
    }
    object->transform()->SetPosition(at);
    if (auto* pieceCollider = object->GetComponent<engine::Collider>()) pieceCollider->SetEnabled(true);
    // Off the shelf, creatures may go for it.
    if (ObjectOfInterest* action = food->FoodAction()) action->UnlockAction(nullptr);
    // The picture must be copied before RemoveItem, which clears the shelf's renderer.
    if (auto* picture = object->GetComponentInChildren<engine::SpriteRenderer>(true); picture && spriteRenderer)
        picture->SetSprite(spriteRenderer->sprite());
    const std::string key = food->foodSlot.foodKey;
    RemoveItem();
    food->Init(at, key);
    lastTaken_ = food;
    if (Fridge* owner = fridge.get()) owner->UpdateSaveData();
    // From here the touch moves the loose food instead of the shelf.
    if (TouchControls* touches = TouchControls::Instance.get())
        if (auto touch = touches->GetClosestTouch({touchPos.x, touchPos.y})) touches->AssignDragObjectToTouch(*touch, food->transform());
}

void FoodItemSlot::OnDragCanceled(engine::Vec3) {
    if (parentTransform && transform()->parent() != parentTransform.get()) transform()->SetParent(parentTransform.get(), true);
}
