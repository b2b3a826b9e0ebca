/*
 * Brings the house scene to life and keeps its shared state: the creature object under each key,
 * the floor pickups and food, the rooms and the x-ranges of the camera confiners. Awake publishes
 * the controller and hooks its handlers before Start uses them, and OnDestroy takes the
 * registrations back. Saved creatures travel through events: LoadAnimals raises OnLoadAnimal, the
 * house's own handler rebuilds kids and adults, and OnSpawnAnimal follows. The spawn methods share
 * BuildCreature for the object and ChangeAnimalObject for replacing whatever stood under the key.
 * The areas are measured from rooms, items, boxes and the nursery bed, written into box colliders
 * first and then passed on to the camera polygons.
 */
#include "house/HouseController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "creatures/Adult.h"
#include "creatures/Baby.h"
#include "creatures/Kid.h"
#include "creatures/AnimalMotor.h"
#include "creatures/ai/HoldObjectController.h"
#include "creatures/hats/HatController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "creatures/CreatureRig.h"
#include "creatures/Tutorial.h"
#include "creatures/Egg.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "house/HouseCreatureServices.h"
#include "house/HouseManager.h"
#include "house/HouseStoryTimeWorld.h"
#include "house/camera/DepthScaler.h"
#include "items/food/Food.h"
#include "items/machines/BabyFoodMachine.h"
#include "items/nursery/NurseryBed.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/common/GlobalConstants.h"
#include "foundation/save/SavedData.h"
#include "house/RoomData.h"
#include "house/camera/ActiveAreaConfinerController.h"
#include "house/camera/CameraController.h"
#include "house/camera/ConfinerController.h"
#include "items/boxes/ItemBox.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"
#include "engine/core/Service.h"
#include "story/StoryTimeManager.h"
#include "foundation/currency/CurrencyManager.h"
#include "house/CollectibleReward.h"

HouseController::HouseController() = default;
HouseController::~HouseController() = default;

void HouseController::Awake() {
    Instance = this;
    creatureServices_ = std::make_unique<HouseCreatureServices>(*this);
    CameraController::houseArea = this;
    engine::Service<IHatchingHouse>::Set(this);
    engine::Service<ITutorialHouse>::Set(this);
    HouseStoryTimeWorld::InstallHouse(*this);
    engine::Service<IStoryPriceHouse>::Set(this);
    engine::Service<ICurrencyPickups>::Set(this);
    AnimalManager::OnAnimalStateChanged.Add(this, &HouseController::OnAnimalStateChangedHouse);
    // Must be in place before Start reaches LoadAnimals; without this handler no kid or adult
    // would be rebuilt from its record.
    OnLoadAnimal.Add(this, &HouseController::OnLoadAnimalHouse);
    SubscribeAreaEvents();
    // The room list is needed by the area calculations at the end of Start, so it is gathered
    // here.
    CollectRooms();
}

void HouseController::OnDestroy() {
    OnLoadAnimal.Remove(this, &HouseController::OnLoadAnimalHouse);
    AnimalManager::OnAnimalStateChanged.Remove(this, &HouseController::OnAnimalStateChangedHouse);
    // The token stays 0 until Start subscribes, so a controller destroyed before its first frame
    // has nothing to remove.
    if (currencyToken_) CurrencyManager::OnCurrencyUpdated.Remove(currencyToken_);
    engine::Service<ICurrencyPickups>::Clear(this);
    UnsubscribeAreaEvents();
    // Only its own entry is cleared: if another controller has already taken over Instance in its
    // Awake, that one stays. The houseArea check below works the same way.
    if (Instance.get() == this) Instance.reset();
    // The services hold a reference to this controller, so they go while it still exists.
    creatureServices_.reset();
    if (CameraController::houseArea == this) CameraController::houseArea = nullptr;
    engine::Service<IHatchingHouse>::Clear(this);
    engine::Service<ITutorialHouse>::Clear(this);
    HouseStoryTimeWorld::UninstallHouse(*this);
    engine::Service<IStoryPriceHouse>::Clear(this);
}

void HouseController::Start() {
    startLog.clear();
    PlayBackgroundMusic();
    for (int i = 0; i < ITEM_HINT_INITIAL_SPAWN_COUNT; ++i) SpawnNewHint();
    startLog.push_back("collectables " + std::to_string(HouseManager::Instance ? HouseManager::Instance->collectablesData.size() : 0));
    SpawnSavedCollectables();
    OnCollectiblesSpawned.Invoke();
    LoadAnimals();
    // LoadAnimals has left the first creature out on a first play; the intro brings it in as an
    // egg. Later visits take the other branch.
    if (IsFirstTimePlaying())
        PlayStartAnimation();
    else
        DropIntroStarsAgain();
    // Subscribed only after the pickups and creatures are in, so currency changes raised by the
    // steps above do not reach the handler.
    currencyToken_ = CurrencyManager::OnCurrencyUpdated.Add(this, &HouseController::OnCurrencyUpdatedHouse);
    startLog.push_back("house loaded");
    houseLoaded = true;
    OnHouseControllerLoad.Invoke();
    AnnounceHouseOpened();
    const int animalLayer = engine::Layers::NameToLayer("Animal");
    // Creatures pass through one another instead of colliding. A project without the layer gives a
    // negative index, and the rule is then skipped.
    if (animalLayer >= 0) engine::Physics::IgnoreLayerCollision(animalLayer, animalLayer, true);
    if (ItemManager* registry = ItemManager::Instance.get()) registry->RefreshActiveBoxes();
    // Measured after the box refresh because the active area reads the registry's list of boxes.
    RecalculateActiveArea();
    CalculateHouseTotalAreaBounds();
    startLog.push_back("areas");
}

void HouseController::LoadAnimals() {
    AnimalManagerData* catalogue = AnimalManagerData::Instance();
    if (!catalogue) return;
    const bool firstPlay = IsFirstTimePlaying();
    for (const auto& entry : catalogue->animalDict()) {
        // PlayStartAnimation unlocks this creature as an egg itself, so loading it here as well
        // would bring it in twice.
        if (firstPlay && entry.Key == FirstAnimalKey) continue;
        const AnimalManager::AnimalStage stage = AnimalManager::GetAnimalStage(entry.Key);
        if (stage == AnimalManager::AnimalStage::Locked) continue;
        startLog.push_back("load " + entry.Key + " " + AnimalManager::StageName(stage));
        OnLoadAnimal.Invoke(entry.Key, stage);
    }
}

void HouseController::OnLoadAnimalHouse(const std::string& animalKey, AnimalManager::AnimalStage stage) {
    // Eggs and babies are not built here; for them the handler only passes the event on to the
    // OnSpawnAnimal listeners.
    if (stage == AnimalManager::AnimalStage::Kid || stage == AnimalManager::AnimalStage::Adult)
        RestoreGrownAnimal(animalKey, stage);
    // Raised even when the restore ended without a creature, so a listener must be ready for
    // GetAnimalObject to return null.
    OnSpawnAnimal.Invoke(animalKey, stage);
}

void HouseController::RestoreGrownAnimal(const std::string& animalKey, AnimalManager::AnimalStage stage) {
    const AnimalHouseData* record = HouseManager::Instance ? HouseManager::Instance->GetAnimalHouseData(animalKey) : nullptr;
    // Stays in use when there is no record or when its numbers are not finite.
    engine::Vec3 position = defaultAnimalSpawnPos;
    // Copied before spawning: spawning an adult refreshes its record from the new creature's
    // default needs, which would otherwise overwrite the saved ones.
    std::vector<AnimalNeedKVP> savedNeeds;
    if (record && std::isfinite(record->position[0]) && std::isfinite(record->position[1])) {
        // The record holds x and depth only; the height follows from the tilt of the floor. With a
        // multiplier of about 0.364, a saved pair (4, -10) becomes (4, -3.64, -10).
        position = {record->position[0], record->position[1] * Y_POS_MULTIPLIER, record->position[1]};
        savedNeeds = record->savedNeeds;
    } else if (record) {
        platform::Log::Error("The house record of " + animalKey + " is damaged; it starts at the default spot");
    }
    // Kid and Adult pointers have no common type for the conditional, so both are cast to their
    // shared base.
    GrownAnimal* animal = stage == AnimalManager::AnimalStage::Kid ? static_cast<GrownAnimal*>(SpawnKid(animalKey, position))
                                                                  : static_cast<GrownAnimal*>(SpawnAdult(animalKey, position));
    if (!animal) return;
    // Runs after the spawn, whose Init has already set up the creature; a value set earlier could
    // be replaced there.
    for (const AnimalNeedKVP& need : savedNeeds) animal->SetNeedValue(need.need, need.value);
    // SpawnAdult has already written the record once with the default needs, so it is written
    // again now that the saved values are on the creature.
    if (stage == AnimalManager::AnimalStage::Adult && HouseManager::Instance) HouseManager::Instance->AddAnimalHouseData(animalKey);
}

void HouseController::PlayStartAnimation() {
    platform::Log::Info("Playing start animation  house:" + gameObject()->name());
    startLog.push_back("intro");
    // The HUD waits for the hatching window to let go of the house.
    if (engine::GameObject* ui = houseUI.get()) ui->SetActive(false);
    // The unlock has to come before the lookup below, which expects an object under the first
    // creature's key.
    if (AnimalManager* animals = AnimalManager::Instance.get())
        animals->UnlockAnimal(FirstAnimalKey, AnimalManager::AnimalStage::Egg);
    DeleteAllCollectables();
    engine::GameObject* object = GetAnimalObject(FirstAnimalKey);
    // With no object under the key, or one without an Egg, the window is skipped, but the bottle
    // routine still starts.
    if (Egg* egg = object ? object->GetComponent<Egg>() : nullptr) {
        const bool opened = egg->OpenHatchingScreen(true);
        startLog.push_back(std::string("hatching window ") + (opened ? "open" : "refused"));
    }
    StartRoutine(WaitForBabyFoodMachineReference());
}

// Gives up the frame and looks again until the reference is set, with no time limit, and then asks
// the machine for three rewards in one go.
engine::Routine HouseController::WaitForBabyFoodMachineReference() {
    // The machine registers when it is created, possibly after the controller's first frame.
    while (!babyFoodMachine) co_await engine::NextFrame{};
    for (int i = 0; i < 3; ++i) babyFoodMachine->GiveReward();
    startLog.push_back("bottles " + std::to_string(babyFoodMachine->GetActiveBottleCount()));
}

// Destroys the scene objects and strikes their records from the saved list, then saves once after
// both loops. Without a HouseManager the objects still go, but nothing is saved.
void HouseController::DeleteAllCollectables() {
    HouseManager* records = HouseManager::Instance.get();
    for (const FloorThing& thing : collectibleRewards) {
        if (thing.object) engine::Destroy(thing.object.get());
        if (records) std::erase(records->collectablesData, thing.record);
    }
    // Only the pickup list is emptied. CheckForIntroCurrency reads an empty list as everything
    // collected.
    collectibleRewards.clear();
    // Eaten or destroyed food stays listed and counts as absent.
    for (const FloorThing& thing : foodItems) {
        if (thing.object) engine::Destroy(thing.object.get());
        if (records) std::erase(records->collectablesData, thing.record);
    }
    if (records) records->SaveCollectableItems();
}

engine::GameObject* HouseController::BuildCreature(const std::string& animalKey, AnimalManager::AnimalStage stage,
                                                   engine::Vec3 position) {
    // A builder set from outside takes precedence over the creature rigs. With neither, the result
    // is null, and the spawn methods pass that null on to their callers.
    if (creatureBuilder) return creatureBuilder(animalKey, stage, position);
    const CreatureRig* rig = CreatureRig::Get();
    return rig ? rig->Build(animalKey, stage, position) : nullptr;
}

Egg* HouseController::SpawnEgg(const std::string& animalKey, engine::Vec3 position) {
    engine::GameObject* object = BuildCreature(animalKey, AnimalManager::AnimalStage::Egg, {0, 0, 0});
    if (!object) return nullptr;
    Egg* egg = object->GetComponent<Egg>();
    if (!egg) egg = object->AddComponent<Egg>();
    // The egg is registered, named and placed before Init, so code running inside Init already
    // finds it under its key and at its final position.
    ChangeAnimalObject(animalKey, object, true);
    object->SetName(animalKey + "_EGG");
    object->transform()->SetPosition(position);
    egg->Init(animalKey);
    return egg;
}

Baby* HouseController::SpawnBaby(const std::string& animalKey, engine::Vec3 position) {
    engine::GameObject* object = BuildCreature(animalKey, AnimalManager::AnimalStage::Baby, {0, 0, 0});
    if (!object) return nullptr;
    Baby* baby = object->GetComponent<Baby>();
    if (!baby) baby = object->AddComponent<Baby>();
    // On hatching, the egg is still the object under this key, so this call is what removes it.
    ChangeAnimalObject(animalKey, object, true);
    object->SetName(animalKey + "_BABY");
    object->transform()->SetPosition(position);
    baby->Init(animalKey);
    return baby;
}

namespace {
/// What a grown creature needs beside its rig: a kinematic body and a motor for drags and falls,
/// a path-finding agent, and for adults a hat quad on a head marker.
void AddGrownParts(engine::GameObject* object, AnimalManager::AnimalStage stage) {
    const int animalLayer = engine::Layers::NameToLayer("Animal");
    if (animalLayer >= 0) object->SetLayer(animalLayer);
    // Parts are added only where missing, so a template that brings its own body, agent or motor
    // keeps its settings.
    if (!object->GetComponent<engine::Rigidbody>()) {
        auto* body = object->AddComponent<engine::Rigidbody>();
        // Kinematic and without gravity, the creature stays where code puts it instead of being
        // moved by the physics step.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (!object->GetComponent<engine::NavMeshAgent>()) {
        // A walk to a fixed point arrives within the stopping distance on both axes: with none, an
        // agent that stops exactly short of it never counts as arrived.
        engine::NavMeshAgentDef agent;
        agent.stoppingDistance = HouseController::GROWN_STOPPING_DISTANCE;
        object->AddComponent<engine::NavMeshAgent>(agent);
    }
    if (!object->GetComponent<AnimalMotor>()) object->AddComponent<AnimalMotor>();
    // Kids stop here. So does an adult whose object already holds a hat controller, even on an
    // inactive child, which avoids a second hat.
    if (stage != AnimalManager::AnimalStage::Adult || object->GetComponentInChildren<HatController>(true)) return;
    // The hat rides the skeleton's hat bone, so it stays on the head through walks, sleep and
    // carrying; a rig without one gets a point over its top.
    engine::GameObject* bone = engine::GameObject::Create("HatBone", object->transform());
    auto* skeleton = object->GetComponent<engine::SkeletonComponent>();
    auto* follower = bone->AddComponent<engine::BoneFollower>();
    if (!skeleton || !skeleton->skeleton() || !skeleton->skeleton()->FindBone(HatController::HAT_BONE)) {
        // There is no bone to follow, so the follower is removed at once and the marker stays at
        // the fixed point set below.
        engine::DestroyImmediate(follower);
        float top = 2;
        if (auto* body = object->GetComponentInChildren<engine::Renderer>(true))
            top = body->bounds().max().y - object->transform()->position().y;
        // The point sits at 85 percent of the height above the object's origin: bounds ending at y
        // 3 over an object at y 1 give 2 and so 1.7. Without a renderer the height is taken as 2,
        // also giving 1.7.
        bone->transform()->SetLocalPosition({0, top * 0.85f, 0});
    } else {
        follower->SetBone(skeleton, HatController::HAT_BONE);
        follower->Follow();
    }
    engine::GameObject* head = engine::GameObject::Create("HatPoint", bone->transform());
    head->transform()->SetLocalPosition(HatController::HAT_POINT_OFFSET);
    head->transform()->SetLocalScale({HatController::HAT_POINT_SCALE, HatController::HAT_POINT_SCALE, 1});
    engine::GameObject* hat = engine::GameObject::Create("Hat", head->transform());
    auto quad = std::make_shared<engine::Mesh>();
    // The origin is the middle of the lower edge, so the hat stands on its marker and grows upward
    // when scaled instead of sinking into the head.
    quad->SetVertices({{-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}});
    quad->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    hat->AddComponent<engine::MeshFilter>()->SetMesh(quad);
    hat->AddComponent<engine::MeshRenderer>();
    auto* hats = object->AddComponent<HatController>();
    // Both references are filled in before Awake is called by hand below, so it can already work
    // with the hat and its marker.
    hats->hatGO = hat;
    hats->hintObject = head->transform();
    hats->Awake();
}
}  // namespace

// The counter lives as long as the program run: a test's new engine is a new run.
static const bool priorityTracked = (engine::ServiceRegistry::Track([] { HouseController::priority = 50; }), true);

template <class Stage>
Stage* HouseController::SpawnGrown(const std::string& animalKey, AnimalManager::AnimalStage stage, const char* suffix,
                                   engine::Vec3 position) {
    engine::GameObject* object = BuildCreature(animalKey, stage, {0, 0, 0});
    if (!object) return nullptr;
    // The body, agent and motor go on before the stage component, so that component can find them
    // from the start. Init is left to SpawnKid and SpawnAdult.
    AddGrownParts(object, stage);
    Stage* animal = object->GetComponent<Stage>();
    if (!animal) animal = object->AddComponent<Stage>();
    ChangeAnimalObject(animalKey, object, true);
    object->SetName(animalKey + suffix);
    object->transform()->SetPosition(position);
    // Spawns take rising numbers, 50 for the first, 51 for the next, so two agents do not share a
    // priority. A failed build returns earlier and uses up none.
    if (auto* agent = object->GetComponent<engine::NavMeshAgent>()) agent->avoidancePriority = priority;
    ++priority;
    return animal;
}

// Unlike SpawnAdult, this writes no house record.
Kid* HouseController::SpawnKid(const std::string& animalKey, engine::Vec3 position) {
    Kid* kid = SpawnGrown<Kid>(animalKey, AnimalManager::AnimalStage::Kid, "_KID", position);
    if (kid) kid->Init(animalKey);
    return kid;
}

Adult* HouseController::SpawnAdult(const std::string& animalKey, engine::Vec3 position) {
    Adult* adult = SpawnGrown<Adult>(animalKey, AnimalManager::AnimalStage::Adult, "_ADULT", position);
    if (!adult) return nullptr;
    // The agent is switched off before Init and is not switched back on in this method.
    adult->EnableDisableNavmeshAgent(false);
    if (auto* hold = adult->GetComponent<HoldObjectController>()) hold->Init(animalKey);
    adult->Init(animalKey);
    // Comes after Init because the record is filled from the creature's current needs.
    if (HouseManager* records = HouseManager::Instance.get()) records->AddAnimalHouseData(animalKey);
    return adult;
}

Animal* HouseController::SpawnAnimal(const std::string& animalKey, AnimalManager::AnimalStage stage, engine::Vec3 position) {
    // The field holds a plain item reference, hence the cast. It gives null for a missing bed as
    // well, and an egg or baby then falls through to the null at the end. With a bed, the position
    // argument is not used.
    auto* bed = dynamic_cast<NurseryBed*>(nurseryBed.get());
    if ((stage == AnimalManager::AnimalStage::Egg || stage == AnimalManager::AnimalStage::Baby) && bed)
        return bed->AddToSlotSpawnDebug(animalKey, true);
    if (stage == AnimalManager::AnimalStage::Kid) return SpawnKid(animalKey, position);
    if (stage == AnimalManager::AnimalStage::Adult) return SpawnAdult(animalKey, position);
    return nullptr;
}

// With destroyExisting false the old object stays in the scene but can no longer be reached by
// key.
void HouseController::ChangeAnimalObject(const std::string& animalKey, engine::GameObject* object, bool destroyExisting) {
    engine::GameObject* old = GetAnimalObject(animalKey);
    // Storing the same object again must not destroy it, hence the comparison.
    if (old && old != object && destroyExisting) {
        // The slot is emptied before the creature goes, otherwise the bed would still count it as
        // its occupant.
        if (auto* bed = dynamic_cast<NurseryBed*>(nurseryBed.get()))
            for (GenericBabySlot& slot : bed->bedSlots)
                if (slot.activeBabyAnimal && slot.activeBabyAnimal->gameObject() == old) slot.activeBabyAnimal = nullptr;
        engine::Destroy(old);
    }
    animalObjects[animalKey] = object;
}

engine::GameObject* HouseController::GetAnimalObject(const std::string& animalKey) const {
    // Uses find rather than the index operator, so asking for an unknown key does not add an empty
    // entry to the map.
    auto found = animalObjects.find(animalKey);
    return found == animalObjects.end() ? nullptr : found->second.get();
}

void HouseController::CollectRooms() {
    // Cleared first so that a second call does not list rooms twice.
    rooms.clear();
    for (RoomData* room : engine::FindObjectsOfType<RoomData>(true)) rooms.push_back(room);
}

RoomData* HouseController::GetRoomDataOfItem(const ItemBase* item) const {
    if (!item) return nullptr;
    const float x = item->transform()->position().x;
    for (RoomData* room : rooms)
        if (room && room->ContainsX(x)) return room;
    return nullptr;
}

// Only shows the room. It does not set isActive, so boxes inside still do not count for the active
// area; SetRoomActive does both.
void HouseController::EnableRoom(const std::string& roomKey) {
    for (RoomData* room : rooms)
        if (room && room->GetRoomKey() == roomKey) room->gameObject()->SetActive(true);
}

void HouseController::SetRoomActive(const std::string& roomKey) {
    for (RoomData* room : rooms) {
        if (!room || room->GetRoomKey() != roomKey) continue;
        // RecalculateActiveArea reads this flag for boxes. The area itself is not rebuilt here, so
        // the caller has to do that. The loop runs on because several rooms may share a key.
        room->isActive = true;
        if (!room->gameObject()->activeSelf()) room->gameObject()->SetActive(true);
    }
}

// Callers start with min at the largest float and max at the lowest, so the first bounds replace
// both. Bounds 2 to 5 and then -1 to 3 leave the range -1 to 5.
void HouseController::Widen(const engine::Bounds& bounds, float& min, float& max) {
    min = std::min(min, bounds.min().x);
    max = std::max(max, bounds.max().x);
}

engine::Bounds HouseController::ActiveArea() const {
    return activeAreaConfiner ? activeAreaConfiner->bounds() : engine::Bounds{};
}

bool HouseController::CheckPointWithinBufferedConfiner(float x, float buffer) const {
    if (!activeAreaConfiner) return false;
    const engine::Bounds area = ActiveArea();
    // Both comparisons are strict. An area from 0 to 20 with a buffer of 2.25 accepts x between
    // 2.25 and 17.75, and a buffer of half the width or more accepts nothing.
    return x > area.min().x + buffer && x < area.max().x - buffer;
}

void HouseController::SetConfinerX(engine::Collider* confiner, float min, float max) {
    auto* box = dynamic_cast<engine::BoxCollider*>(confiner);
    if (!box) return;
    // The confiner box keeps its own y and z; only its x-extent follows the house.
    engine::Transform* t = box->transform();
    // A zero scale would divide by zero below, so it counts as 1.
    const float scale = t->lossyScale().x == 0 ? 1.0f : t->lossyScale().x;
    engine::Vec3 center = box->center();
    engine::Vec3 size = box->size();
    // Turns the world range into the box's local space. For -4 to 16, a transform at x 2 and scale
    // 2, the centre is (6 - 2) / 2 = 2 and the size 20 / 2 = 10. The size uses the absolute scale
    // so that a mirrored box does not get a negative width.
    center.x = ((min + max) * 0.5f - t->position().x) / scale;
    size.x = (max - min) / std::fabs(scale);
    box->SetCenter(center);
    box->SetSize(size);
}

void HouseController::RecalculateActiveArea() {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    // While a story plays, the area set for that story must stay, so the rebuild is skipped. It is
    // also skipped without a nursery bed, since the range is anchored on it.
    if (!nurseryBed || !stories || stories->isStoryTimePlaying()) return;
    float min = std::numeric_limits<float>::max();
    float max = -std::numeric_limits<float>::max();

    ItemManager* registry = ItemManager::Instance.get();
    if (registry) {
        for (const auto& [tag, item] : registry->activeItemDict) {
            if (!item || tag.empty() || !item->gameObject()->activeInHierarchy() || !item->renderer) continue;
            Widen(item->renderer->bounds(), min, max);
        }
        // Counts boxes standing in active rooms and stops at two, so list order decides which
        // boxes widen the area. A box counts even without a sprite, and one inside two overlapping
        // rooms counts twice.
        int matches = 0;
        for (const auto& box : registry->activeHatchableBoxList) {
            if (!box) continue;
            const float x = box->transform()->position().x;
            for (RoomData* room : rooms) {
                if (!room || !room->isActive || !room->ContainsX(x)) continue;
                ++matches;
                if (box->spriteRenderer) Widen(box->spriteRenderer->bounds(), min, max);
            }
            if (matches >= BOX_COUNT_AFFECTING_CONFINER) break;
        }
    }
    // Doors widen the range first, so the story limits that follow can still cut it back.
    TakeInDoors(min, max);
    ApplyStoryLimits(min, max);

    // A full screen around the nursery bed.
    float half = 0;
    if (engine::Camera* camera = engine::Camera::main()) {
        const float nearPlane = camera->nearClipPlane;
        // Half the view's width in world units, measured from its left edge to its centre. Without
        // a camera it stays 0 and only the bed's own x is taken in.
        half = camera->ViewportToWorldPoint({0.5f, 0.5f, nearPlane}).x - camera->ViewportToWorldPoint({0, 0.5f, nearPlane}).x;
    }
    const float bedX = nurseryBed->transform()->position().x;
    // Applied after the story limits so that they cannot cut off the screen around the bed. It
    // also gives a usable range when nothing else widened it: a bed at 3 with half 8 gives -5 to
    // 11, and the buffer below makes that -7 to 13.
    max = std::max(max, bedX + half);
    min = std::min(min, bedX - half);

    SetConfinerX(activeAreaConfiner.get(), min - CAMERA_CONFINER_BUFFER_X, max + CAMERA_CONFINER_BUFFER_X);
    // The polygon is built from the box's bounds, so it has to follow SetConfinerX.
    if (activeAreaConfiner)
        if (ActiveAreaConfinerController* polygon = activeAreaConfinerController.get()) polygon->RebuildConfiner(ActiveArea());
}

void HouseController::AddVerticalPadding() {
    auto* box = dynamic_cast<engine::BoxCollider*>(activeAreaConfiner.get());
    engine::Camera* camera = engine::Camera::main();
    if (!box || !camera) return;
    const float top = camera->ViewportToWorldPoint({0.5f, 1, 0}).y + 0.1f;
    const float bottom = camera->ViewportToWorldPoint({0.5f, 0, 0}).y - 0.1f;
    // The box keeps its x and z; only its y range becomes the view's.
    engine::Transform* t = box->transform();
    const float scale = t->lossyScale().y == 0 ? 1.0f : t->lossyScale().y;
    engine::Vec3 center = box->center();
    engine::Vec3 size = box->size();
    // The same change to local space as in SetConfinerX, for y. A view from -5 to 5 becomes -5.1
    // to 5.1; with the transform at y 1 and scale 1, the centre is -1 and the height 10.2.
    center.y = ((top + bottom) * 0.5f - t->position().y) / scale;
    size.y = (top - bottom) / std::fabs(scale);
    box->SetCenter(center);
    box->SetSize(size);
    if (ActiveAreaConfinerController* polygon = activeAreaConfinerController.get()) polygon->RebuildConfiner(ActiveArea());
}

void HouseController::CalculateHouseTotalAreaBounds() {
    float min = std::numeric_limits<float>::max();
    float max = -std::numeric_limits<float>::max();
    for (RoomData* room : rooms)
        if (room && room->HouseBounds()) Widen(room->GetBounds(), min, max);
    // The range is still reversed when no room contributed, and the confiner then keeps its former
    // size.
    if (min > max) return;
    SetConfinerX(houseTotalConfiner.get(), min, max);
    if (houseTotalConfiner)
        if (ConfinerController* polygon = totalAreaConfinerController.get()) {
            polygon->RebuildConfiner(houseTotalConfiner->bounds());
            // Anything the camera rig cached from the former polygon no longer fits once it is
            // rebuilt.
            if (CameraController* rig = CameraController::Instance.get()) rig->InvalidateConfinerCaches();
        }
}

// Picks a peak height, takes the upward speed that reaches it and the flight time up and down
// again, and scales the flat distance by 1/t + t/4. Gravity goes in as a positive magnitude. From
// the origin to (3, 0, 0) with gravity 9.5: g is 10, h 2.8, up about 7.48, t about 1.50, the
// factor about 1.04 and the x speed about 3.13.
engine::Vec3 HouseController::CalculateVelocityTowardsPoint(engine::Vec3 start, engine::Vec3 target, float gravity) {
    const float g = gravity + 0.5f;
    const float h = std::max(target.y + 0.8f, start.y) + 2.0f;
    const float up = std::sqrt(2.0f * g * h);
    // Rise time plus fall time. The clamp keeps the second root real when the landing height lies
    // above the peak.
    const float t = std::sqrt(2.0f * h / g) + std::sqrt(std::max(0.0f, 2.0f * (h - (target.y - start.y)) / g));
    const engine::Vec3 d{target.x - start.x, 0, target.z - start.z};
    const float factor = (1.0f + t * t / 4.0f) / t;
    return {d.x * factor, up, d.z * factor};
}

ItemBox* HouseController::SpawnItemBox(BoxType variant) {
    engine::GameObject* object = itemBoxPrefab ? engine::Instantiate(*itemBoxPrefab) : nullptr;
    // Covers both an unset template and one that yields no object; the bare box gets a child for
    // the picture that is looked up below.
    if (!object) {
        object = engine::GameObject::Create("ItemBox");
        engine::GameObject::Create("Picture", object->transform())->AddComponent<engine::SpriteRenderer>();
    }
    ItemBox* box = object->GetComponent<ItemBox>();
    if (!box) box = object->AddComponent<ItemBox>();
    if (auto* picture = object->GetComponentInChildren<engine::SpriteRenderer>(true); picture && !itemBoxSprites.empty()) {
        const auto index = static_cast<std::size_t>(variant);
        // The box type serves directly as the index, so the order of the pictures must match the
        // enum's values.
        picture->SetSprite(itemBoxSprites[index < itemBoxSprites.size() ? index : 0]);
    }
    return box;
}

// The fallback of 1 makes a save without this entry count as a first play.
bool HouseController::IsFirstTimePlaying() const { return SavedData::GetInt(FIRST_TIME_PLAYING_STRING, 1) == 1; }

bool HouseController::IsMilkMachineUnlocked() const {
    ItemManager* registry = ItemManager::Instance.get();
    if (!registry) return false;
    // A machine that is not registered is not there: a failed lookup answers false.
    ItemBase* machine = registry->GetItem(std::string(GlobalConstants::MILK_MACHINE_TAG));
    if (!machine) {
        platform::Log::Error("IsMilkMachineUnlocked: no item is registered under \"" +
                               std::string(GlobalConstants::MILK_MACHINE_TAG) + "\"");
        return false;
    }
    // An inactive parent also makes this false, so being registered alone is not enough.
    return machine->gameObject()->activeInHierarchy();
}

// Does not add the food to foodItems; the caller has to list it together with its record.
Food* HouseController::SpawnFood(const std::shared_ptr<CollectibleData>& data) {
    if (!data) return nullptr;
    engine::GameObject* object = foodTemplate ? engine::Instantiate(*foodTemplate) : nullptr;
    if (!object) {
        object = engine::GameObject::Create("Food");
        engine::GameObject::Create("Picture", object->transform())->AddComponent<engine::SpriteRenderer>();
    }
    Food* food = object->GetComponent<Food>();
    if (!food) food = object->AddComponent<Food>();
    food->Init(data);
    return food;
}

void HouseController::ForgetCollectable(const std::shared_ptr<CollectibleData>& record) {
    // Compares the shared pointers, not their contents, so two records with equal data stay
    // distinct. The scene object and the saved list are left alone.
    auto same = [&](const FloorThing& thing) { return thing.record == record; };
    std::erase_if(collectibleRewards, same);
    std::erase_if(foodItems, same);
}

void HouseController::UpdateCollectablesData() {
    // An entry whose object is gone keeps the last position written to its record.
    for (std::vector<FloorThing>* list : {&collectibleRewards, &foodItems})
        for (FloorThing& thing : *list)
            if (thing.object && thing.record) thing.record->position = thing.object->transform()->position();
    if (IsFirstTimePlaying()) return;
    for (CollectibleReward* pickup : LivePickups()) pickup->CheckForPlayableHint();
}

// Keeps no memory of having run: another call with an empty list raises the event again, while the
// tutorial stage can only rise. The boxes are refreshed last, once the stage has been raised.
void HouseController::CheckForIntroCurrency() {
    if (!collectibleRewards.empty()) return;
    OnIntroCurrencyPickedUp.Invoke();
    CompleteTutorialStage(2);
    if (ItemManager* registry = ItemManager::Instance.get()) registry->RefreshActiveBoxes();
}

void HouseController::CompleteTutorialStage(int stage) { tutorialstage::Complete(stage); }

engine::Transform* HouseController::GetBabyFoodOnGround() const {
    for (const FloorThing& thing : foodItems) {
        Food* food = thing.object ? thing.object->GetComponent<Food>() : nullptr;
        // Takes the first match in list order, not the nearest piece.
        if (food && food->foodSlot.canEatKid) return food->transform();
    }
    return nullptr;
}

// ---- The house the hatching window and the tutorial ask ---------------------------------------

engine::GameObject* HouseController::GetAnimalObject(const std::string& animalKey) {
    // The const cast selects the const overload; without it, this method would call itself without
    // end.
    return std::as_const(*this).GetAnimalObject(animalKey);
}

bool HouseController::IsFirstTimePlaying() { return std::as_const(*this).IsFirstTimePlaying(); }

void HouseController::SetDepthScaling(engine::GameObject* animal, bool enabled) {
    if (!animal) return;
    if (auto* scaler = animal->GetComponent<DepthScaler>()) scaler->SetEnabled(enabled);
}

// Undoes the hiding done in PlayStartAnimation.
void HouseController::ShowHouseUI() {
    if (engine::GameObject* ui = houseUI.get()) ui->SetActive(true);
}

void HouseController::SetOpeningItem(bool opening) {
    if (ItemManager* registry = ItemManager::Instance.get()) registry->isOpeningItem = opening;
}

engine::Transform* HouseController::FirstAnimal() {
    engine::GameObject* object = GetAnimalObject(FirstAnimalKey);
    return object ? object->transform() : nullptr;
}

// Inside the class this method's name hides the machine's class, which is why the header declares
// the field with a leading ::.
engine::Transform* HouseController::BabyFoodMachine() { return babyFoodMachine ? babyFoodMachine->transform() : nullptr; }

// False for a missing machine as well as for an empty one, so callers cannot tell the two apart.
bool HouseController::MachineHasBottles() { return babyFoodMachine && babyFoodMachine->GetActiveBottleCount() > 0; }
