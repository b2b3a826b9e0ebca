/*
 * Turns the "House" layout into a playable scene: managers, rooms, floor, camera and touch input,
 * furniture and hints are created in one batch, and the steps that need awake objects follow it.
 * Catalogues load before the managers, and the rooms are built before the story TV looks one up by
 * key. The walkable area's section feeds the two confiners, the navigation floor and the solid
 * under it, so they cover the same ground. Most layout sections are optional: a missing one leaves
 * out its part or falls back to defaults, and the build goes on. Without the layout itself nothing
 * is built.
 */
#include "house/HouseScene.h"

#include <cmath>
#include <string>

#include "creatures/ai/InteractionController.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "creatures/registry/AnimalNeeds.h"
#include "creatures/dialog/EmoticonManager.h"
#include "creatures/hats/HouseHatsController.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "house/HouseController.h"
#include "house/DraggableCameraSubscriptionHandler.h"
#include "house/HiddenRewardsManager.h"
#include "house/HouseHUDBuilder.h"
#include "house/HouseManager.h"
#include "house/HouseTouchController.h"
#include "house/HouseStoryRunWorld.h"
#include "house/HouseStoryWorld.h"
#include "house/RoomData.h"
#include "house/hints/ActionHintManager.h"
#include "house/hints/CreatureHints.h"
#include "house/hints/HintManager.h"
#include "house/hints/StoryMarkerTemplate.h"
#include "house/RoomUnlockManager.h"
#include "house/RoomUnlockManagerData.h"
#include "items/HouseItemsBuilder.h"
#include "house/doors/HouseDoorsBuilder.h"
#include "items/unlockable/UnlockableItemsBuilder.h"
#include "screens/StoryTimeBuyWindowBuilder.h"
#include "house/camera/ActiveAreaConfinerController.h"
#include "house/camera/HouseCameraRig.h"
#include "foundation/touch/TouchControls.h"
#include "items/food/FoodItemManager.h"
#include "items/food/FoodItemManagerData.h"
#include "items/bed/BedScene.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/machines/FPMManager.h"
#include "items/machines/BabyFoodMachineClickable.h"
#include "items/nursery/NurseryBed.h"
#include "items/registry/HouseItemManager.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"
#include "screens/HatchingWindowBuilder.h"
#include "screens/AIScenarioSequencer.h"
#include "screens/ItemPurchasePopUp.h"
#include "screens/TutorialManager.h"
#include "foundation/window/CanvasReferences.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeUIBuilder.h"
#include "story/StoryTimeManagerData.h"

namespace {

using engine::GameObject;

/// The story TV hangs on the first living room's wall.
constexpr const char* kTVRoom = "LivingRoom1";

/// A picture of the vector art at `art`, `size` its canvas in pixels (100 to a world unit).
engine::SpriteRenderer* AddPicture(GameObject* object, const std::string& art, engine::Vec2 size, engine::Vec2 pivot,
                                   int order, engine::Color tint = {1, 1, 1, 1}) {
    auto* picture = object->AddComponent<engine::SpriteRenderer>();
    // The pivot is a fraction of the canvas: {0.5, 0.5} centres walls, windows and the floor on
    // their position, while {0.5, 0} stands the bed, the machine and the bottles on it.
    picture->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}, pivot));
    picture->SetColor(tint);
    // Higher orders draw over lower ones. This scene layers wall -20, window -19, floor -15,
    // furniture -5 and bottles -4, so a new picture needs an order that fits between its
    // neighbours.
    picture->SetSortingOrder(order);
    return picture;
}

/// The catalogues live for the whole run; loaded on the first visit.
void LoadCatalogues() {
    // Every load tests its own instance, so a catalogue that is still null is tried again on the
    // next visit while the others stay as they are. The story catalogue must be there before the
    // scene hands it to the StoryTimeManager.
    if (!AnimalManagerData::Instance()) AnimalManagerData::Load(AnimalManagerData::DEFAULT_PATH);
    if (!HouseItemManagerData::Instance()) HouseItemManagerData::Load(HouseItemManagerData::DEFAULT_PATH);
    if (!RoomUnlockManagerData::Instance()) RoomUnlockManagerData::Load(RoomUnlockManagerData::DEFAULT_PATH);
    if (!FoodItemManagerData::Instance()) FoodItemManagerData::Load(FoodItemManagerData::DEFAULT_PATH);
    if (!StoryTimeManagerData::Instance()) StoryTimeManagerData::Load(StoryTimeManagerData::DEFAULT_PATH);
}

// The floor as a solid on the tilted floor's plane, as wide and deep as the walkable floor: a
// dragged creature slides along it ("Background"), a falling one lands on it ("Floor"), and rays
// straight down find the floor's height.
void AddFloorSolid(GameObject* floor, float centerX, float width, float minZ, float maxZ) {
    constexpr float kThickness = 0.2f;
    const float slope = HouseController::Y_POS_MULTIPLIER_VALUE;
    // The floor's height is slope * z, so the angle is the arctangent of the slope. At a slope of
    // 0.75 the tilt is about 36.9 degrees, with cosine 0.8 and sine 0.6.
    const float tilt = std::atan(slope), cs = std::cos(tilt), sn = std::sin(tilt);
    const float centerZ = (minZ + maxZ) * 0.5f;
    GameObject* solid = GameObject::Create("FloorSolid", floor->transform());
    solid->SetLayer(engine::Layers::NameToLayer("Background"));
    solid->SetTag("Floor");
    // Its top face lies on the plane: the centre sits half the thickness below, along the normal.
    const engine::Vec3 normal{0, cs, -sn};
    // The plane's height at centerZ is centerZ * slope. Without the step back along the normal,
    // the plane would cut through the middle of the box and things would rest 0.1 too high.
    solid->transform()->SetPosition(engine::Vec3{centerX, centerZ * slope, centerZ} - normal * (kThickness * 0.5f));
    // The angle is negative because a positive turn about x lowers the far end, and the floor has
    // to rise with z when the slope is positive.
    solid->transform()->SetRotation(engine::Quat::AngleAxis(-tilt * engine::Mathf::Rad2Deg, {1, 0, 0}));
    // Depth is measured along the ground but the box lies on the slope, so it is divided by the
    // cosine: 20 units of z at cosine 0.8 need a box 25 long. Undivided, it would stop short of
    // both edges.
    solid->AddComponent<engine::BoxCollider>()->SetSize({width, kThickness, (maxZ - minZ) / cs});
}

// Makes one inactive object per valid entry, with a collider, its unlock data and a wall with a
// window. Duplicate keys are not rejected; RoomTransform then returns the last one made.
void BuildRooms(const SceneLayout& layout, const nlohmann::json& rooms, float floorTop) {
    if (!rooms.is_array()) {
        layout.Error("rooms", "must be a list");
        return;
    }
    // A bad entry is reported and skipped on its own, so the rooms after it are still built.
    for (const nlohmann::json& room : rooms) {
        auto key = layout.Text(room, "key", "");
        auto story = layout.Text(room, "activeAfterStorytime", "");
        auto range = layout.Vector2(room, "x", {0, 0});
        auto wall = layout.Colour(room, "wall", {1, 1, 1, 1});
        auto height = layout.Number(room, "height", 8);
        // The fallbacks for key, story and x fail these tests: empty texts are refused, and {0, 0}
        // has no width. A reversed range such as [10, -10] is refused too, which keeps the width
        // below positive. The fallbacks for wall and height pass, giving a white wall 8 units
        // high.
        if (!key || key->empty() || !story || story->empty() || !range || range->y <= range->x || !wall || !height) {
            layout.Error("rooms", "a room needs a key, an unlock story, an x range [min, max] and a wall colour; it is skipped");
            continue;
        }
        GameObject* object = GameObject::Create(*key);
        const float width = range->y - range->x;
        // The centre is raised by half the height so that the room stands on the floor's top. With
        // x [-10, 10], height 8 and a floor top of -2, it lands at (0, 2) and its lower edge at
        // -2.
        object->transform()->SetPosition({(range->x + range->y) * 0.5f, floorTop + *height * 0.5f, 6});
        object->AddComponent<engine::BoxCollider2D>()->SetSize({width, *height});
        auto* data = object->AddComponent<RoomData>();
        // Key and story are stored as a pair in this order; RoomTransform searches by the key.
        data->roomUnlockData = {*key, *story};
        GameObject* wallObject = GameObject::Create("Wall", object->transform());
        wallObject->transform()->SetLocalPosition({0, 0, 0});
        // The wall art is 10 by 8 units unscaled, hence the divisors: a room 20 wide and 8 high
        // gets scale (2, 1). They must change along with the canvas size given to AddPicture.
        wallObject->transform()->SetLocalScale({width / 10.0f, *height / 8.0f, 1});
        AddPicture(wallObject, "house/room_wall", {1000, 800}, {0.5f, 0.5f}, -20, *wall);
        // The window keeps its own colours: the sky is never tinted by the wall.
        GameObject* window = GameObject::Create("Window", wallObject->transform());
        // The window is a child of the scaled wall, so both its offset and its size stretch with
        // the room: in a room 20 wide it is 5.2 units across instead of 2.6.
        window->transform()->SetLocalPosition({0, 1, 0});
        AddPicture(window, "house/room_window", {260, 300}, {0.5f, 0.5f}, -19);
        // Hidden until its story shows it; the nursery and the "START" rooms open at set-up.
        object->SetActive(false);
    }
}

/// The room of that key (the last one made), or nullptr.
engine::Transform* RoomTransform(const std::string& key) {
    engine::Transform* room = nullptr;
    // The search has to include inactive objects, because BuildRooms leaves the rooms hidden and
    // the TV's room is looked up before its story has shown it.
    for (RoomData* data : engine::FindObjectsOfType<RoomData>(true))
        if (data->roomUnlockData.roomKey == key) room = data->transform();
    return room;
}

/// The hatching window under the main canvas, built once the scene is awake so that it registers.
void BuildHatching(const SceneLayout& layout) {
    const nlohmann::json* section = layout.Section(layout.root(), "hatching");
    CanvasReferences* canvas = engine::FindObjectOfType<CanvasReferences>();
    // The section describes the window and the canvas is its parent, so both are required. When
    // either is missing the rest of the house stays usable.
    if (!section || !canvas) {
        platform::Log::Error("House: no hatching window (it needs a \"hatching\" section and the main canvas); eggs cannot hatch");
        return;
    }
    BuildHatchingWindow(layout, *section, canvas->transform());
}

}  // namespace

void BuildHouseScene() {
    auto layout = SceneLayout::Load("House");
    // This exit comes before the batch is opened, so there is nothing to close. Code added further
    // down must not return early without reaching EndBatch.
    if (!layout) {
        platform::Log::Error("House: the scene has no layout; it stays empty");
        return;
    }
    engine::Engine& engine = engine::Engine::Current();
    engine.BeginBatch();
    BuildSceneFoundation(*layout);
    LoadCatalogues();
    const nlohmann::json& root = layout->root();

    // The managers tested here may still exist from an earlier visit and must not be made twice.
    // The ones created without a test, from StoryTimeManager to AIScenarioSequencer, are made anew
    // on each build.
    if (!AnimalManager::Instance) GameObject::Create("AnimalManager")->AddComponent<AnimalManager>();
    if (!HouseItemManager::Instance) GameObject::Create("HouseItemManager")->AddComponent<HouseItemManager>();
    if (!FoodItemManager::Instance) GameObject::Create("FoodItemManager")->AddComponent<FoodItemManager>();
    if (!HouseManager::Instance) GameObject::Create("HouseManager")->AddComponent<HouseManager>();
    // The pointer is kept because the stories are initialized at the end, after the batch.
    auto* stories = GameObject::Create("StoryTimeManager")->AddComponent<StoryTimeManager>();
    // The manager takes shared ownership of the catalogue instead of a bare pointer.
    // shared_from_this needs an object already held by a shared_ptr, and the cast brings the
    // result to the catalogue's own type.
    if (StoryTimeManagerData* catalogue = StoryTimeManagerData::Instance())
        stories->manager = std::static_pointer_cast<StoryTimeManagerData>(catalogue->shared_from_this());
    GameObject::Create("ItemManager")->AddComponent<ItemManager>();
    GameObject::Create("InteractionController")->AddComponent<InteractionController>();
    GameObject::Create("FPMManager")->AddComponent<FPMManager>();
    auto* tutorial = GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
    auto* sequencer = GameObject::Create("AIScenarioSequencer")->AddComponent<AIScenarioSequencer>();
    // The section feeds two components: the tutorial gets the first story's key, and the sequencer
    // gets the spot to walk to, which is the origin if it can't be read.
    if (const nlohmann::json* section = layout->Section(root, "tutorial")) {
        tutorial->firstStorySTKey.name = layout->Text(*section, "firstStory", "").value_or("");
        sequencer->tutorialSequence.tutorialDestination =
            layout->Vector3(*section, "walkSpot", {0, 0, 0}).value_or(engine::Vec3{});
    }
    // Tests the field and not the section, so a missing section is reported as well, as long as
    // the field starts out empty.
    if (tutorial->firstStorySTKey.name.empty())
        layout->Error("tutorial", "names no \"firstStory\": the tutorial never passes its first story");
    // The creatures' bubbles take their pictures from it.
    if (!EmoticonManager::Instance) GameObject::Create("EmoticonManager")->AddComponent<EmoticonManager>();

    // The rooms stand on this height even when the floor section is absent or unreadable, so it
    // has to be settled before BuildRooms runs.
    float floorTop = -2.0f;
    if (const nlohmann::json* floor = layout->Section(root, "floor")) {
        auto top = layout->Number(*floor, "top", -2.0f);
        auto range = layout->Vector2(*floor, "x", {-20, 20});
        auto depth = layout->Number(*floor, "height", 4);
        // The three values are used together or not at all: if one is unreadable, no band is drawn
        // and the rooms keep the default height of -2.
        if (top && range && depth) {
            floorTop = *top;
            GameObject* band = GameObject::Create("Floor");
            // The position is the band's centre, so it sits half the height below the floor's top.
            // With x [-20, 20], top -2 and height 4 it lies at (0, -4), and the 10 by 4 art is
            // scaled by (4, 1).
            band->transform()->SetPosition({(range->x + range->y) * 0.5f, floorTop - *depth * 0.5f, 5});
            band->transform()->SetLocalScale({(range->y - range->x) / 10.0f, *depth / 4.0f, 1});
            AddPicture(band, "house/floor", {1000, 400}, {0.5f, 0.5f}, -15);
            band->SetTag("Floor");
        }
    }
    if (auto rooms = root.find("rooms"); rooms != root.end())
        BuildRooms(*layout, *rooms, floorTop);
    else
        layout->Error("rooms", "is missing: the house has no rooms");
    GameObject::Create("HouseStoryRunWorld")->AddComponent<HouseStoryRunWorld>();
    // Has to follow BuildRooms, since the lookup finds only rooms that exist. Without a room of
    // that key the builder receives null.
    BuildStoryTimeUI(RoomTransform(kTVRoom));

    GameObject* houseObject = GameObject::Create("HouseController");
    auto* house = houseObject->AddComponent<HouseController>();
    houseObject->AddComponent<HouseStoryWorld>();
    // Makes a trigger box from a layout area, or returns null when the section or one of its
    // vectors can't be read; the house then holds a null confiner.
    auto makeConfiner = [&](const char* name, const char* key) -> engine::BoxCollider* {
        const nlohmann::json* area = layout->Section(root, key);
        if (!area) return nullptr;
        auto center = layout->Vector3(*area, "center", {0, 0, 0});
        auto size = layout->Vector3(*area, "size", {10, 10, 20});
        if (!center || !size) return nullptr;
        auto* box = GameObject::Create(name)->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->transform()->SetPosition(*center);
        box->SetSize(*size);
        // Both calls read the same area, so the floor is tied to one of the names to be laid once.
        // Renaming the total confiner at the call without changing this text would leave creatures
        // no walkable floor.
        if (std::string(name) == "HouseTotalConfiner") {
            // Creatures walk the same floor: the area's x and depth, at the tilted floor's height.
            auto* floorMesh = GameObject::Create("WalkableFloor")->AddComponent<engine::NavMeshSurface>();
            // Centre and size become edges: centre 0 with the default size {10, 10, 20} gives x
            // from -5 to 5 and z from -10 to 10. The area's y values shape the trigger box and do
            // not move the floor.
            const float minX = center->x - size->x * 0.5f, maxX = center->x + size->x * 0.5f;
            const float minZ = center->z - size->z * 0.5f, maxZ = center->z + size->z * 0.5f;
            // The corners run around the rectangle in order, so the outline does not cross itself.
            // The slope is the same constant AddFloorSolid uses; the two must agree, or creatures
            // would walk above or below the solid.
            floorMesh->AddPolygon({{{minX, minZ}, {maxX, minZ}, {maxX, maxZ}, {minX, maxZ}},
                                   0,
                                   {0, 0, HouseController::Y_POS_MULTIPLIER_VALUE}});
            AddFloorSolid(floorMesh->gameObject(), center->x, size->x, minZ, maxZ);
        }
        return box;
    };
    house->activeAreaConfiner = makeConfiner("ActiveAreaConfiner", "walkableArea");
    house->houseTotalConfiner = makeConfiner("HouseTotalConfiner", "walkableArea");
    // The camera rig over the main camera, and the touch model that drives it.
    if (auto rig = HouseCameraRig::Build()) {
        house->activeAreaConfinerController = rig->activeArea;
        house->totalAreaConfinerController = rig->totalArea;
    }
    GameObject::Create("DraggableCameraSubscriptionHandler")->AddComponent<DraggableCameraSubscriptionHandler>();
    if (auto* touches = engine::FindObjectOfType<TouchControls>(true))
        touches->SetInterface(std::make_shared<HouseTouchController>());

    // Optional: a house without this section has no nursery bed, and no error is reported here.
    if (const nlohmann::json* bedLayout = layout->Section(root, "nurseryBed")) {
        GameObject* bedObject = GameObject::Create("NurseryBed");
        bedObject->transform()->SetPosition(layout->Vector3(*bedLayout, "position", {0, 0, 0}).value_or(engine::Vec3{}));
        auto* bed = bedObject->AddComponent<NurseryBed>();
        bed->itemTag = layout->Text(*bedLayout, "itemTag", "nursery_bed").value_or("nursery_bed");
        AddPicture(bedObject, "items/nursery_bed", {820, 360}, {0.5f, 0.0f}, -5);
        // Appends one slot per list entry, taking the current list size as its ID, so IDs start at
        // 0 and match the index. A malformed offset is reported but still yields a slot with the
        // default offset: with three entries and a bad second one, the third keeps ID 2. The three
        // parts of an offset must be numbers.
        auto readSlots = [&](const char* key, std::vector<GenericBabySlot>& slots) {
            auto list = bedLayout->find(key);
            if (list == bedLayout->end() || !list->is_array()) {
                layout->Error(key, "must be a list of offsets [x, y, z]");
                return;
            }
            for (const nlohmann::json& offset : *list) {
                GenericBabySlot slot;
                slot.ID = static_cast<int>(slots.size());
                if (offset.is_array() && offset.size() == 3)
                    slot.positionOffset = {offset[0].get<float>(), offset[1].get<float>(), offset[2].get<float>()};
                else
                    layout->Error(key, "each slot is an offset [x, y, z]");
                slots.push_back(slot);
            }
        };
        readSlots("bedSlots", bed->bedSlots);
        readSlots("extraBedSlots", bed->extraBedSlots);
        // A kid walks up and jumps into a free bed slot, or is dropped into it.
        for (GenericBabySlot& slot : bed->bedSlots) slot.jumpIn = slot.dropIn = true;
        // Only the number of entries counts here: their content is ignored, and a missing list is
        // accepted silently, leaving no watch slots.
        if (auto watch = bedLayout->find("watchSlots"); watch != bedLayout->end() && watch->is_array())
            for (std::size_t i = 0; i < watch->size(); ++i) {
                GenericSlot slot;
                slot.ID = static_cast<int>(i);
                bed->watchSlots.push_back(slot);
            }
        auto* outline = bedObject->AddComponent<engine::BoxCollider2D>();
        // The outline matches the 820 by 360 picture at 100 pixels a unit. The picture stands on
        // the object's position, so the box is raised by half its height, 1.8, to cover it.
        outline->SetSize({8.2f, 3.6f});
        outline->SetOffset({0, 1.8f});
        // Adds one ObjectOfInterest per use of the bed, all on the same object. The listener is
        // bound by name, so the entry must be one the bed answers to.
        auto addAction = [&](const char* entry, OOI_TYPE kind, ANIMAL_NEEDS need, int change, int score) {
            auto* action = bedObject->AddComponent<ObjectOfInterest>();
            action->interestObject = bed;
            action->objectType = kind;
            action->moveToObjectOnStart = true;
            // Negative z is towards the front, so creatures head for a point 1.5 units before the
            // bed instead of its centre.
            action->pathingOffset = {0, 0, -1.5f};
            action->baseScore = score;
            action->parameterChanges = {{need, change}};
            action->action.AddListener(bed, entry);
        };
        // Sleeping gives 100 energy at base score 5; watching gives 20 social at base score 8.
        addAction(NurseryBed::ACTIVATE_SLEEP, OOI_TYPE::SLEEP, ANIMAL_NEEDS::ENERGY, 100, 5);
        addAction(NurseryBed::ACTIVATE_WATCH, OOI_TYPE::GENERIC, ANIMAL_NEEDS::SOCIAL, 20, 8);
    }
    if (const nlohmann::json* machineLayout = layout->Section(root, "babyFoodMachine")) {
        GameObject* machineObject = GameObject::Create("BabyFoodMachine");
        machineObject->transform()->SetPosition(layout->Vector3(*machineLayout, "position", {0, 0, 0}).value_or(engine::Vec3{}));
        auto* machine = machineObject->AddComponent<BabyFoodMachine>();
        machine->itemTag = layout->Text(*machineLayout, "itemTag", "nursery_milk_machine").value_or("");
        AddPicture(machineObject, "items/baby_food_machine", {300, 420}, {0.5f, 0.0f}, -5);
        // The body takes taps; the bottle shelf in front of it hands out bottles to a dragging finger.
        auto* body = machineObject->AddComponent<engine::BoxCollider>();
        body->SetIsTrigger(true);
        // The machine's 300 by 420 picture also stands on its position, so the tap box and the
        // outline below are both centred at 2.1, half of its 4.2 height.
        body->SetCenter({0, 2.1f, 0});
        body->SetSize({3.0f, 4.2f, 1});
        GameObject* shelf = GameObject::Create("BottleArea", machineObject->transform());
        shelf->transform()->SetLocalPosition({0, 0.9f, -0.2f});
        auto* shelfArea = shelf->AddComponent<engine::BoxCollider>();
        shelfArea->SetIsTrigger(true);
        // Centred at 0.9 and 1.6 high, the area spans heights 0.1 to 1.7. The bottles placed below
        // stand within it, and moving one calls for moving the other.
        shelfArea->SetSize({2.6f, 1.6f, 0.5f});
        shelf->AddComponent<BabyFoodMachineClickable>();
        // Creatures find it by its outline: an adult powers it (dropped or by itself), a hungry kid asks at it.
        auto* outline = machineObject->AddComponent<engine::BoxCollider2D>();
        outline->SetSize({3.0f, 4.2f});
        outline->SetOffset({0, 2.1f});
        machine->fpmSlot.positionOffset = layout->Vector3(*machineLayout, "slotOffset", {0, 2.4f, -0.3f}).value_or(engine::Vec3{});
        machine->fpmSlot.jumpIn = machine->fpmSlot.dropIn = true;
        auto addAction = [&](const char* entry, OOI_TYPE kind, std::vector<AnimalNeedKVP> changes, int score) {
            auto* action = machineObject->AddComponent<ObjectOfInterest>();
            action->interestObject = machine;
            action->objectType = kind;
            // True for running the wheel and false for asking for food, going by the two kinds
            // added below.
            action->moveToObjectOnStart = kind == OOI_TYPE::GENERIC;
            action->pathingOffset = {0, 0, -1.5f};
            action->baseScore = score;
            action->parameterChanges = std::move(changes);
            action->action.AddListener(machine, entry);
        };
        // Running the wheel is fun and tiring, as the fridge's is.
        addAction(BabyFoodMachine::ACTIVATE_FPM, OOI_TYPE::GENERIC, {{ANIMAL_NEEDS::FUN, 20}, {ANIMAL_NEEDS::ENERGY, -10}}, 12);
        // The change is 0 because asking does not feed: HUNGER stays listed as the need this
        // action concerns, but its value is not altered.
        addAction(BabyFoodMachine::ACTIVATE_ASK_FOR_FOOD, OOI_TYPE::FOOD, {{ANIMAL_NEEDS::HUNGER, 0}}, 15);
        // Pairs each layout key with the machine's field it fills. A sound that can't be read
        // leaves its field as it was. The first pair is spelled out to give the loop its element
        // type, which the plain braces can't.
        for (const auto& [key, sound] : {std::pair<const char*, SoundItem*>{"wheelSound", &machine->wheelActive},
                                         {"bottleMakingSound", &machine->bottleMaking}, {"bottleSlideSound", &machine->bottleSlide},
                                         {"counterSound", &machine->counterNumberChange}, {"wheelStopSound", &machine->wheelStopping}})
            if (auto read = layout->Sound(*machineLayout, key)) *sound = *read;
        // Bottle k stands right, middle, then left on the machine's shelf.
        for (float x : {0.6f, 0.0f, -0.6f}) {
            GameObject* bottle = GameObject::Create("Bottle", machineObject->transform());
            bottle->transform()->SetLocalPosition({x, 0.8f, -0.05f});
            // The 80 by 150 art shrinks to 0.48 by 0.9 units, so three bottles spaced 0.6 apart do
            // not overlap.
            bottle->transform()->SetLocalScale({0.6f, 0.6f, 1});
            AddPicture(bottle, "items/milk_bottle", {80, 150}, {0.5f, 0.0f}, -4);
            machine->bottlePictures.push_back(bottle);
        }
    }
    HouseItemsBuilder::Build(*layout, root, house);
    BuildBed(*layout, root);
    GameObject::Create("HouseHatsController")->AddComponent<HouseHatsController>();
    GameObject::Create("RoomUnlockManager")->AddComponent<RoomUnlockManager>();
    BuildHouseDoors(*layout, root);
    BuildUnlockableItems(*layout, root);
    BuildStoryPriceWindow(*layout, root);
    GameObject* hints = GameObject::Create("HintManager");
    auto* storyHints = hints->AddComponent<HintManager>();
    // The templates are assigned inside the batch, so the hint components have them by the time
    // they wake.
    storyHints->storyTimeHintPrefab = MakeStoryMarkerTemplate(false);
    storyHints->tutorialHintPrefab = MakeStoryMarkerTemplate(true);
    storyHints->hintMarkerPrefab = MakeEdgeMarkerTemplate("hud/edge_marker_story");
    storyHints->itemHintPrefab = MakeItemHintTemplate();
    storyHints->itemHintMarkerPrefab = MakeEdgeMarkerTemplate("hud/edge_marker_box");
    hints->AddComponent<ActionHintManager>()->markerObject = MakeEdgeMarkerTemplate("hud/edge_marker_hand");
    // High on the nursery's wall between the window and the door: clear of the HUD's corners
    // and of the bed, where fingers feed and grow the little ones.
    BuildPetsCollectionHint({4.3f, 4.5f, 0.5f});
    // Closes the batch that holds back waking. Fields set after AddComponent, such as slots,
    // confiners and templates, must be filled above this line, or their components would wake
    // without them.
    engine.EndBatch();
    // Stories start once the rooms, the item registry and the floor records they may convert are awake.
    stories->Initialize();
    // The HUD, the hidden rewards and the two windows are built outside the batch, against a house
    // that is already awake and after the stories have been initialized.
    BuildHouseHUD(*house);
    BuildHiddenRewards(*layout, root);
    BuildHatching(*layout);
    // Without a main canvas there is no purchase pop-up; unlike the hatching window, this is not
    // logged here.
    if (CanvasReferences* canvas = engine::FindObjectOfType<CanvasReferences>()) BuildItemPurchasePopUp(canvas->transform());
}
