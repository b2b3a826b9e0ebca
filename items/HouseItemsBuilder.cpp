/*
 * Turns the sections of the House layout into the boxes, sink, fridge, decorations and food
 * templates of the house. Build is the entry: it picks the sections, reads the food action once
 * and shares it between the house's food template, the baby food machines and the fridge, then
 * passes the same root on to the furniture. The section builders rest on the small helpers at the
 * top, which place an object in its room and give it a picture, a touch area, an outline and a
 * creature action. Mistakes in the layout are reported through it, and the builder then goes on
 * with a default or leaves the entry out. Placed items are kept inactive while they are put
 * together and switched on as the last step.
 */
#include "items/HouseItemsBuilder.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "creatures/ai/ObjectOfInterest.h"
#include "creatures/registry/AnimalNeeds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneLayout.h"
#include "items/boxes/EggBox.h"
#include "items/boxes/ItemBox.h"
#include "items/food/Food.h"
#include "items/FurnitureBuilder.h"
#include "items/switches/LampScene.h"
#include "items/food/FoodBuilder.h"
#include "items/framework/DecorationItem.h"
#include "items/fridge/FoodItemSlot.h"
#include "items/fridge/Fridge.h"
#include "items/fridge/FridgeDoorClick.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/sink/Sink.h"

namespace {

using engine::GameObject;
using engine::Vec3;

/// Canvas sizes of the art, in pixels (100 to a unit).
constexpr engine::Vec2 kBoxSizes[] = {{220, 230}, {200, 310}, {320, 210}};
// At 100 pixels to a unit the lock is 1 by 1.2 units.
constexpr engine::Vec2 kLockSize{100, 120};
// The base of the drawing order, to which the parts of an item add their own step: a sink or
// fridge picture is at -5, box pictures, shelf foods and the fridge's wheel at -4, a box's lock at
// -3 and the fridge's door at -1. A new part has to fit between these, or it ends up behind the
// door or over the lock.
constexpr int kItemOrder = -5;

// The sprite takes the whole canvas, from corner 0, 0 to the given size in pixels. The pivot is a
// fraction of that canvas: {0.5, 0} makes the picture stand on the object's position, {0.5, 0.5}
// centres it there. The returned renderer belongs to the object.
engine::SpriteRenderer* AddPicture(GameObject* object, const std::string& art, engine::Vec2 size, engine::Vec2 pivot,
                                   int order) {
    auto* picture = object->AddComponent<engine::SpriteRenderer>();
    picture->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}, pivot));
    picture->SetSortingOrder(order);
    return picture;
}

// Centre and size are in the object's own units, not pixels, so a scaled parent scales the area
// too. The collider is a trigger, so it detects touches without pushing anything. It is returned
// for callers that switch it on and off later.
engine::BoxCollider* AddTouchArea(GameObject* object, Vec3 center, Vec3 size) {
    auto* collider = object->AddComponent<engine::BoxCollider>();
    collider->SetIsTrigger(true);
    collider->SetCenter(center);
    collider->SetSize(size);
    return collider;
}

/// The item's outline over its picture (pivot at the bottom middle): the creatures' surrounding
/// query and the drop's point query find the item's actions by it.
void AddOutline(GameObject* object, engine::Vec2 pictureSize) {
    // Pixels become units by 100, and half the height by 200. For the sink's 420 by 400 picture
    // the box is 4.2 by 4 and is raised by 2, so its lower edge lies on the object's position,
    // where the picture's pivot is.
    auto* outline = object->AddComponent<engine::BoxCollider2D>();
    outline->SetSize({pictureSize.x / 100.0f, pictureSize.y / 100.0f});
    outline->SetOffset({0, pictureSize.y / 200.0f});
}

/// An object at a world position, inside its room of the house when the section names one.
GameObject* Place(const SceneLayout& layout, const nlohmann::json& section, const std::string& name,
                  IHouseItemTemplates* house) {
    // An empty room key is allowed and gives an object without a parent. A key that finds no room,
    // which includes every key when there is no house, is reported, and the object is still made
    // without a parent.
    const std::string roomKey = layout.Text(section, "room", "").value_or("");
    engine::Transform* room = house ? house->RoomTransform(roomKey) : nullptr;
    if (!roomKey.empty() && !room) layout.Error("room", "names no room of the house: \"" + roomKey + "\"; " + name + " stands alone");
    GameObject* object = GameObject::Create(name, room);
    // The position is set after the parent and as a world position, so the layout's numbers mean
    // the same place whichever room the object hangs in.
    object->transform()->SetPosition(layout.Vector3(section, "position", {0, 0, 0}).value_or(Vec3{}));
    return object;
}

/// The creature action that runs the item's entry method, from the section's "action":
/// {"baseScore", "weightDistance", "pathingOffset": [x, y, z], "moveToObjectOnStart",
///  "needs": {"ENERGY" | "FUN" | "SOCIAL" | "HUNGER": change}}.
void AddAction(const SceneLayout& layout, const nlohmann::json& section, ItemBase* item, const std::string& method) {
    // Without an "action" section the item gets no ObjectOfInterest, so this builder offers it to
    // creatures for nothing.
    const nlohmann::json* authored = layout.Section(section, "action", false);
    if (!authored) return;
    auto* action = item->gameObject()->AddComponent<ObjectOfInterest>();
    action->interestObject = item;
    // The method is bound by its name, so the text passed in must be one the item answers to;
    // callers pass the item class's own constant.
    action->action.AddListener(item, method);
    action->baseScore = static_cast<int>(layout.Number(*authored, "baseScore", 0).value_or(0));
    action->weight_distance = layout.Number(*authored, "weightDistance", -1).value_or(-1);
    action->pathingOffset = layout.Vector3(*authored, "pathingOffset", {0, 0, 0}).value_or(Vec3{});
    action->moveToObjectOnStart = layout.Flag(*authored, "moveToObjectOnStart", true).value_or(true);
    auto needs = authored->find("needs");
    // Needs are optional: the action added above stays in place with no parameter changes, and the
    // same holds when "needs" has the wrong form.
    if (needs == authored->end()) return;
    if (!needs->is_object()) {
        layout.Error("needs", "must map need names to changes");
        return;
    }
    const std::pair<const char*, ANIMAL_NEEDS> names[] = {{"ENERGY", ANIMAL_NEEDS::ENERGY}, {"FUN", ANIMAL_NEEDS::FUN},
                                                         {"SOCIAL", ANIMAL_NEEDS::SOCIAL}, {"HUNGER", ANIMAL_NEEDS::HUNGER}};
    for (const auto& entry : needs->items()) {
        const std::string& name = entry.key();
        const nlohmann::json& change = entry.value();
        const auto known = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return name == n.first; });
        // Only whole numbers count: {"FUN": 10} is taken, while 10.0 or "10" is reported and
        // skipped. Names must match exactly, so "fun" is skipped as well. The other entries are
        // still read.
        if (known == std::end(names) || !change.is_number_integer()) {
            layout.Error("needs", "\"" + name + "\" is not a need with a whole change; it is skipped");
            continue;
        }
        action->parameterChanges.push_back({known->second, change.get<int>()});
    }
}

// Without a "slot" section the slot keeps the values its class gave it. Once the section exists
// all four fields are written, so a value left out becomes a zero offset, an empty bone or true,
// not the class's own value.
void ReadSlot(const SceneLayout& layout, const nlohmann::json& section, Slot& slot) {
    const nlohmann::json* place = layout.Section(section, "slot", false);
    if (!place) return;
    slot.positionOffset = layout.Vector3(*place, "offset", {0, 0, 0}).value_or(Vec3{});
    slot.bone = layout.Text(*place, "bone", "").value_or("");
    slot.jumpIn = layout.Flag(*place, "jumpIn", true).value_or(true);
    slot.dropIn = layout.Flag(*place, "dropIn", true).value_or(true);
}

/// The lock and the star's end point of a box; the picture is the box's first child.
void DressBox(HatchableBox* box, const std::string& lockArt, Vec3 starPosition) {
    // Callers must create the picture before calling this, since the lock and the star's end point
    // are added as the next children. Both get the same local position, but as separate objects,
    // so moving or hiding the lock leaves the star's target where it is.
    GameObject* lock = GameObject::Create("Lock", box->transform());
    lock->transform()->SetLocalPosition(starPosition);
    AddPicture(lock, lockArt, kLockSize, {0.5f, 0.5f}, kItemOrder + 2);
    box->lockGraphic = lock;
    GameObject* star = GameObject::Create("StarPosition", box->transform());
    star->transform()->SetLocalPosition(starPosition);
    box->starPosition = star->transform();
    box->starGoesIntoLockSound = SoundItem("StarCollect");
    box->boxUnlockedSound = SoundItem("BoxUnlock");
}

// Registers one template for all item boxes instead of placing any. The art, star positions and
// lock sprites are three parallel lists in the order square, tall, wide, and that order must stay
// the same in all of them and in kBoxSizes.
void BuildItemBoxes(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    std::vector<std::string> sprites = {"items/box_square", "items/box_tall", "items/box_wide"};
    std::vector<Vec3> stars = {{0, 0.1f, -0.1f}, {0, 0.3f, -0.1f}, {0, 0.05f, -0.1f}};
    if (auto list = section.find("sprites"); list != section.end()) {
        // The three paths are taken together or not at all: with two paths, or one that is not
        // text, all three defaults stay.
        if (list->is_array() && list->size() == 3 && (*list)[0].is_string() && (*list)[1].is_string() && (*list)[2].is_string())
            sprites = {(*list)[0], (*list)[1], (*list)[2]};
        else
            layout.Error("sprites", "must be three art paths: square, tall, wide");
    }
    if (auto list = section.find("starPositions"); list != section.end()) {
        bool ok = list->is_array() && list->size() == 3;
        for (std::size_t i = 0; ok && i < 3; ++i) {
            // Points are taken one at a time and the loop ends at the first bad one. If the second
            // point is malformed, the first has already replaced its default, while the second and
            // third keep theirs.
            const nlohmann::json& p = (*list)[i];
            ok = p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number();
            if (ok) stars[i] = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        }
        if (!ok) layout.Error("starPositions", "must be three points [x, y, z]: square, tall, wide");
    }
    const std::string lockArt = layout.Text(section, "lock", "items/box_lock").value_or("items/box_lock");
    std::vector<std::shared_ptr<engine::Sprite>> pictures;
    for (std::size_t i = 0; i < 3; ++i)
        pictures.push_back(engine::Sprite::Create(sprites[i], nullptr, {0, 0, kBoxSizes[i].x, kBoxSizes[i].y}, {0.5f, 0}));
    // One lock sprite is shared by all three box types; the list repeats it so that it can be
    // indexed like the star positions.
    std::vector<std::shared_ptr<engine::Sprite>> locks(3, engine::Sprite::Create(lockArt, nullptr, {0, 0, kLockSize.x, kLockSize.y}));
    // The lambda copies what it needs, because it runs whenever a box is made, long after this
    // function's locals are gone. The box starts with the square type's star position.
    house->SetItemBoxTemplate(engine::Template{"ItemBox", [stars, lockArt, locks](engine::Transform* parent) {
        GameObject* object = GameObject::Create("ItemBox", parent);
        GameObject* picture = GameObject::Create("Picture", object->transform());
        // The renderer gets only its drawing order here. The three pictures travel to the house
        // next to the template, because the type of a box is not known yet.
        picture->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(kItemOrder + 1);
        AddTouchArea(object, {0, 0, 0}, {2, 2, 0.5f});
        auto* box = object->AddComponent<ItemBox>();
        box->boxTypeStarPositions = stars;
        box->boxTypeLockSprites = locks;
        DressBox(box, lockArt, stars[0]);
        return object;
    }}, std::move(pictures));
}

// Unlike item boxes, egg boxes are placed at once, one for each entry with a creature's key. An
// entry without a key is reported and the rest of the list is still built.
void BuildEggBoxes(const SceneLayout& layout, const nlohmann::json& list, IHouseItemTemplates* house) {
    if (!list.is_array()) {
        layout.Error("eggBoxes", "must be a list of {\"animal\", \"room\", \"position\"}");
        return;
    }
    for (const nlohmann::json& entry : list) {
        const std::string animal = layout.Text(entry, "animal", "").value_or("");
        if (animal.empty()) {
            layout.Error("eggBoxes", "an egg box needs the key of its creature; it is skipped");
            continue;
        }
        GameObject* object = Place(layout, entry, animal + " EggBox", house);
        // The box stays inactive until its creature's key, lock and touch area are set, so it
        // never becomes active without knowing its creature.
        object->SetActive(false);
        GameObject* picture = GameObject::Create("Picture", object->transform());
        AddPicture(picture, "items/egg_box", kBoxSizes[0], {0.5f, 0}, kItemOrder + 1);
        AddTouchArea(object, {0, 0, 0}, {2, 2, 0.5f});
        auto* box = object->AddComponent<EggBox>();
        box->animalID.name = animal;
        // The lock hangs on the crate, below the egg that peeks out.
        DressBox(box, "items/box_lock", {0, -0.4f, -0.1f});
        object->SetActive(true);
    }
}

// The sink gets two areas for two kinds of search: the flat outline by which creatures and dropped
// things find its action, and the touch area for the child's finger. Both are 4.2 by 4 units and
// cover the picture.
void BuildSink(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house) {
    GameObject* object = Place(layout, section, "Sink", house);
    object->SetActive(false);
    AddPicture(object, "items/sink", {420, 400}, {0.5f, 0}, kItemOrder);
    AddOutline(object, {420, 400});
    auto* sink = object->AddComponent<Sink>();
    sink->itemTag = layout.Text(section, "itemTag", "").value_or("");
    sink->soundKey1 = layout.Text(section, "soundKey1", "").value_or("");
    sink->soundKey2 = layout.Text(section, "soundKey2", "").value_or("");
    ReadSlot(layout, section, sink->sinkSlot);
    AddTouchArea(object, {0, 2, 0}, {4.2f, 4, 1});
    AddAction(layout, section, sink, Sink::ACTIVATE_SINK);
    object->SetActive(true);
}

/// A shelf's food template: grown-up food whose action waits locked until the piece is taken.
Food* MakeShelfFood(engine::Transform* parent, const FoodActionData& foodAction) {
    // The same function makes the first piece on a shelf and those from the shelf's template, so
    // later foods start out just like the first: no touch area of their own and fit for adults.
    Food* food = FoodBuilder::Make(parent, foodAction, true);
    if (auto* touchArea = food->GetComponent<engine::Collider>()) touchArea->SetEnabled(false);
    food->foodSlot.canEatAdult = true;
    return food;
}

// Builds the body, wheel, shelves and door first and the Fridge component after them, because it
// is given the finished door and wheel. Positions are relative to the fridge's bottom middle.
void BuildFridge(const SceneLayout& layout, const nlohmann::json& section, const FoodActionData& foodAction,
                 IHouseItemTemplates* house) {
    GameObject* object = Place(layout, section, "Fridge", house);
    object->SetActive(false);
    AddPicture(object, "items/fridge", {360, 580}, {0.5f, 0}, kItemOrder);
    AddOutline(object, {360, 580});
    GameObject* wheel = GameObject::Create("Wheel", object->transform());
    wheel->transform()->SetLocalPosition({0, 0.84f, -0.05f});
    wheel->transform()->SetLocalScale({0.68f, 0.68f, 1});
    AddPicture(wheel, "items/fridge_wheel", {120, 120}, {0.5f, 0.5f}, kItemOrder + 1);

    std::vector<Vec3> shelves;
    // A malformed point drops only that shelf. If the list is missing or is no list, the fridge is
    // still built, with its door and wheel but no shelves.
    if (auto list = section.find("shelves"); list != section.end() && list->is_array()) {
        for (const nlohmann::json& p : *list)
            if (p.is_array() && p.size() == 3 && p[0].is_number() && p[1].is_number() && p[2].is_number())
                shelves.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
            else
                layout.Error("shelves", "each shelf is a point [x, y, z]; one is skipped");
    } else {
        layout.Error("shelves", "must be a list of points [x, y, z]: the fridge has no shelves");
    }
    for (std::size_t i = 0; i < shelves.size(); ++i) {
        GameObject* shelfObject = GameObject::Create("Shelf " + std::to_string(i + 1), object->transform());
        shelfObject->transform()->SetLocalPosition(shelves[i]);
        // Foods stand a little smaller on the shelves than on the floor.
        shelfObject->transform()->SetLocalScale({0.8f, 0.8f, 1});
        auto* shelf = shelfObject->AddComponent<FoodItemSlot>();
        // The apple only gives the renderer a picture to be created with; the next line empties
        // it, so the shelf starts without one.
        shelf->spriteRenderer = AddPicture(shelfObject, "items/apple", {110, 120}, {0.5f, 0}, kItemOrder + 1);
        shelf->spriteRenderer->SetSprite(nullptr);
        // The centre is half the height, so the area stands on the shelf's point. With the shelf's
        // scale of 0.8 it measures 0.96 by 0.88 units in the fridge.
        shelf->collider = AddTouchArea(shelfObject, {0, 0.55f, 0}, {1.2f, 1.1f, 0.4f});
        shelf->foodObject = MakeShelfFood(shelfObject->transform(), foodAction);
        shelf->foodTemplate = engine::Template{
            "Food", [foodAction](engine::Transform* parent) { return MakeShelfFood(parent, foodAction)->gameObject(); }};
    }

    // The door: its touch area covers the front while closed and steps back when it opens; the
    // open door stands to the right.
    GameObject* doorObject = GameObject::Create("Door", object->transform());
    // The door's own origin lies 6 units to the left, and its parts add 6 again: the closed door
    // lands at x = 0, right over the fridge, and the open one at 2.25. Changing one of these
    // numbers means changing the others.
    doorObject->transform()->SetLocalPosition({-6, 0, -0.4f});
    auto* door = doorObject->AddComponent<FridgeDoorClick>();
    GameObject* closed = GameObject::Create("ClosedDoor", doorObject->transform());
    closed->transform()->SetLocalPosition({6, 0, 0});
    door->mainCollider = AddTouchArea(closed, {0, 2.9f, 0}, {3.4f, 5.8f, 0.3f});
    GameObject* closedArt = GameObject::Create("ClosedDoorArt", doorObject->transform());
    closedArt->transform()->SetLocalPosition({6, 0, 0});
    AddPicture(closedArt, "items/fridge_door", {360, 580}, {0.5f, 0}, kItemOrder + 4);
    GameObject* open = GameObject::Create("OpenDoor", doorObject->transform());
    open->transform()->SetLocalPosition({6 + 2.25f, 0, 0});
    door->openedDoorCollider = AddTouchArea(open, {0, 2.9f, 0}, {1.1f, 5.8f, 0.3f});
    // Only one of the two door areas may take touches at first, and the door starts closed.
    door->openedDoorCollider->SetEnabled(false);
    AddPicture(open, "items/fridge_door_open", {110, 580}, {0.5f, 0}, kItemOrder + 4);
    open->SetActive(true);
    door->closedDoorArt = closedArt;
    door->openDoorArt = open;
    // Comes after both colliders and both pictures are assigned, as it brings the door into its
    // closed state.
    door->HandleDoorClosing();

    auto* fridge = object->AddComponent<Fridge>();
    fridge->itemTag = layout.Text(section, "itemTag", "").value_or("");
    fridge->_machineKey = layout.Text(section, "machineKey", "Fridge").value_or("Fridge");
    // The default is the number of shelves that were read, not listed: four points with one
    // malformed give 3. A number in the section takes precedence, and a fraction is cut off.
    fridge->foodItemSlotCount = static_cast<int>(layout.Number(section, "foodItemSlotCount", static_cast<float>(shelves.size()))
                                                     .value_or(static_cast<float>(shelves.size())));
    ReadSlot(layout, section, fridge->fpmSlot);
    if (const nlohmann::json* sounds = layout.Section(section, "sounds", false)) {
        const std::pair<const char*, SoundItem*> named[] = {{"open", &fridge->openSound}, {"close", &fridge->closeSound},
                                                            {"foodSlot", &fridge->foodSlotSound}, {"wheel", &fridge->wheelActive},
                                                            {"wheelStop", &fridge->wheelStopping}};
        // A sound that cannot be read leaves the fridge's own one in place, so the section may
        // name just some of the five.
        for (const auto& [key, sound] : named)
            if (auto read = layout.Sound(*sounds, key)) *sound = *read;
    }
    fridge->fridgeDoor = door;
    fridge->wheelArt = wheel->transform();
    // The fridge's own area lies deeper than the door's: it spans z from -0.3 to 0.7, while the
    // closed door's spans -0.55 to -0.25 and so stands out in front of it.
    fridge->fridgeCollider = AddTouchArea(object, {0, 2.9f, 0.2f}, {3.4f, 5.8f, 1});
    AddAction(layout, section, fridge, Fridge::ACTIVATE_FPM);
    object->SetActive(true);
}

}  // namespace

/// Items that stand in the house: a picture and an outline under their tag, so that the catalogue
/// can keep them in a box until the child opens it; one with a "switch" is a lamp that turns on and off.
void BuildDecorations(const SceneLayout& layout, const nlohmann::json& list, IHouseItemTemplates* house) {
    if (!list.is_array()) {
        layout.Error("decorations", "is not a list");
        return;
    }
    for (const nlohmann::json& entry : list) {
        const std::string tag = layout.Text(entry, "itemTag", "").value_or("");
        const std::string art = layout.Text(entry, "art", "").value_or("");
        const auto size = layout.Vector2(entry, "size", {100, 100});
        // Without a size in the layout the picture counts as 100 by 100 pixels, one unit square. A
        // missing tag or art leaves the whole entry out, before any object is made for it.
        if (tag.empty() || art.empty() || !size) {
            layout.Error("decorations", "an entry needs \"itemTag\", \"art\" and \"size\"; left out");
            continue;
        }
        GameObject* object = Place(layout, entry, tag, house);
        object->SetActive(false);
        engine::SpriteRenderer* picture = AddPicture(object, art, *size, {0.5f, 0}, kItemOrder);
        AddOutline(object, *size);
        if (const nlohmann::json* lamp = layout.Section(entry, "switch", false))
            BuildLampSwitch(layout, *lamp, object, picture, *size);
        else
            object->AddComponent<DecorationItem>()->itemTag = tag;
        // Goes through the base class so that a lamp's item gets the tag as well, whichever
        // component was added above.
        if (ItemBase* item = object->GetComponent<ItemBase>()) item->itemTag = tag;
        object->SetActive(true);
    }
}

// The order matters in one place: the food action must be read before the templates and the fridge
// that copy it. A null house is accepted here, and then the item boxes and the house's food
// template are left out, since both are stored in the house.
void HouseItemsBuilder::Build(const SceneLayout& layout, const nlohmann::json& root, IHouseItemTemplates* house) {
    if (const nlohmann::json* boxes = layout.Section(root, "itemBoxes", false); boxes && house) BuildItemBoxes(layout, *boxes, house);
    // Egg boxes and decorations are lists, so they are looked up directly and their builders check
    // the type.
    if (auto eggs = root.find("eggBoxes"); eggs != root.end()) BuildEggBoxes(layout, *eggs, house);
    if (const nlohmann::json* sink = layout.Section(root, "sink", false)) BuildSink(layout, *sink, house);
    if (auto decorations = root.find("decorations"); decorations != root.end()) BuildDecorations(layout, *decorations, house);
    const FoodActionData foodAction = FoodBuilder::ReadAction(layout, root);
    if (house) house->SetFoodTemplate(FoodBuilder::Template(foodAction, false, false, false));
    // The milk machine's bottles are kids' food.
    for (BabyFoodMachine* machine : engine::FindObjectsOfType<BabyFoodMachine>(true))
        machine->foodItemTemplate = FoodBuilder::Template(foodAction, false, true, false);
    if (const nlohmann::json* fridge = layout.Section(root, "fridge", false)) BuildFridge(layout, *fridge, foodAction, house);
    BuildFurniture(layout, root, house);
}
