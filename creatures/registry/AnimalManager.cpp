/*
 * Tracks each creature from unlock to adult and carries out the growth steps in the house. The
 * stage and unlock number live in saved data, while unlockedAnimals is an in-memory list of owned
 * keys that loading rebuilds from those stages. Unlocking writes both; a later stage change writes
 * only the saved stage, then raises an event. GrowAnimal reads the stored stage, swaps the
 * creature's object for that of the next stage and pays stars, after a routine's delay for a
 * hatch. The house, bed and pickups are looked up when needed, because the registry stays alive
 * across scenes.
 */
#include "creatures/registry/AnimalManager.h"

#include <algorithm>

#include "creatures/registry/AnimalManagerData.h"
#include "creatures/GrownAnimalServices.h"
#include "creatures/IHouseForCreatures.h"
#include "engine/core/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/format/FormatError.h"
#include "engine/core/Transform.h"
#include "foundation/common/TraceLogging.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "creatures/Adult.h"
#include "creatures/Baby.h"
#include "creatures/Kid.h"
#include "creatures/animation/JumpingController.h"
#include "engine/core/Layers.h"
#include "engine/core/Service.h"
#include "engine/physics/Physics.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "platform/Log.h"

void AnimalManager::Awake() {
    // A second manager, for example from a scene loaded again, destroys its object and returns
    // before it touches the service or the list.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Service<IAnimalRoster>::Set(this);
    engine::KeepAcrossScenes(gameObject());
    // The catalogue has to be in place before LoadAnimals, which leaves the owned list empty
    // without one.
    if (!data) data = AnimalManagerData::LiveOrLoad(AnimalManagerData::DEFAULT_PATH);
    animalParameters = AnimalParameters();
    LoadAnimals();
    OnAnimalManagerLoad.Invoke();
}

void AnimalManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the live manager, hence the
    // comparison.
    if (Instance.get() == this) Instance.reset();
    engine::Service<IAnimalRoster>::Clear(this);
}

void AnimalManager::LoadAnimals() {
    // Starting from an empty list keeps a repeated load from listing a creature twice.
    unlockedAnimals.clear();
    if (!data) return;
    for (const auto& entry : data->animalDict()) {
        if (entry.Key.empty()) continue;
        AnimalStage stage = GetAnimalStage(entry.Key);
        if (stage == AnimalStage::Locked) continue;
        const std::string numberKey = AnimalNumberPrefix + entry.Key + AnimalNumberSuffix;
        // An owned creature without a stored number gets its place in the list: with two keys
        // already loaded, size 2 + 1 stores 3. A number already stored is kept, since it selects
        // the timing row.
        if (ReadSavedInt(numberKey, "unlock number") == 0)
            SavedData::SetInt(numberKey, static_cast<int>(unlockedAnimals.size()) + 1);
        unlockedAnimals.push_back(entry.Key);
        OnLoadAnimal.Invoke(entry.Key, stage);
    }
}

void AnimalManager::UnlockAnimal(const std::string& animalKey, AnimalStage stage) {
    // Puts the first creature in ahead of another one. The nested call passes FirstAnimalKey
    // itself, so it cannot recurse again. Unlocking some other creature in a new game therefore
    // gives "cat" number 1 as an egg and the other creature number 2.
    if (animalKey != FirstAnimalKey && IsAnimalLocked(FirstAnimalKey)) UnlockAnimal(FirstAnimalKey, AnimalStage::Egg);
    SavedData::SetInt(AnimalPrefix + animalKey, static_cast<int>(stage));
    // The number is taken before the key is appended, hence the + 1. The append makes no check for
    // an existing entry, so the key must still be locked when this is called.
    SetAnimalNumber(animalKey, static_cast<int>(unlockedAnimals.size()) + 1);
    unlockedAnimals.push_back(animalKey);
    // Raised last, so listeners find the stage, the number and the list already updated.
    OnUnlockAnimal.Invoke(animalKey);
}

void AnimalManager::FakeUnlockAnimal(const std::string& animalKey, AnimalStage stage) {
    // Copied on purpose: no first-creature rule here; only tests and the debug console use it.
    if (IsAnimalLocked(animalKey)) {
        // Only a newly owned creature gets a number; one already owned keeps its number and list
        // position and merely changes stage.
        SetAnimalNumber(animalKey, static_cast<int>(unlockedAnimals.size()) + 1);
        unlockedAnimals.push_back(animalKey);
    }
    SavedData::SetInt(AnimalPrefix + animalKey, static_cast<int>(stage));
    OnAnimalStateChanged.Invoke(animalKey, stage);
}

// Changes the list alone. Nothing is saved, so the next LoadAnimals drops the key again if its
// stored stage is still Locked.
void AnimalManager::AddAnimalToUnlockedList(const std::string& animalKey) {
    if (IsAnimalLocked(animalKey)) unlockedAnimals.push_back(animalKey);
}

// Looks in the in-memory list, not at the saved stage, so a key counts as locked until it has been
// appended.
bool AnimalManager::IsAnimalLocked(const std::string& animalKey) const {
    return std::find(unlockedAnimals.begin(), unlockedAnimals.end(), animalKey) == unlockedAnimals.end();
}

void AnimalManager::SetAnimalStage(const std::string& animalKey, AnimalStage stage) {
    // Without this return, storing the same stage again would announce a change that did not
    // happen.
    if (GetAnimalStage(animalKey) == stage) return;
    SavedData::SetInt(AnimalPrefix + animalKey, static_cast<int>(stage));
    OnAnimalStateChanged.Invoke(animalKey, stage);
}

// Turns an unreadable value into 0, so one damaged entry does not stop the whole load. Callers
// already treat 0 as "nothing stored": the Locked stage, or no unlock number.
int AnimalManager::ReadSavedInt(const std::string& key, const char* what) {
    try {
        return SavedData::GetInt(key, 0);
    } catch (const std::exception&) {
        platform::Log::Error("AnimalManager: the saved " + std::string(what) + " \"" + key +
                             "\" is not a whole number; it is read as 0");
        return 0;
    }
}

AnimalManager::AnimalStage AnimalManager::GetAnimalStage(const std::string& animalKey) {
    const std::string key = AnimalPrefix + animalKey;
    int value = ReadSavedInt(key, "stage");
    // The range is checked before the cast because the switches on the stage expect a named value;
    // a stored 7 is read as Locked.
    if (value < static_cast<int>(AnimalStage::Locked) || value > static_cast<int>(AnimalStage::Adult)) {
        platform::Log::Error("AnimalManager: the saved stage \"" + key + "\" = " + std::to_string(value) +
                             " is out of range; it is read as Locked");
        return AnimalStage::Locked;
    }
    return static_cast<AnimalStage>(value);
}

void AnimalManager::SetAnimalNumber(const std::string& animalKey, int number) {
    SavedData::SetInt(AnimalNumberPrefix + animalKey + AnimalNumberSuffix, number);
}

int AnimalManager::GetAnimalNumber(const std::string& animalKey) {
    // Answered without reading the save, so the timing table gives this creature row 1 whatever
    // number is stored.
    if (animalKey == FirstAnimalKey) return 1;
    return ReadSavedInt(AnimalNumberPrefix + animalKey + AnimalNumberSuffix, "unlock number");
}

AnimalData::AnimalType AnimalManager::GetAnimalType(const std::string& animalKey) {
    // Being static, this asks the shared catalogue instance and not the data member.
    AnimalManagerData* catalogue = AnimalManagerData::Instance();
    return catalogue ? catalogue->GetValue(animalKey).type : AnimalData::AnimalType::Animal;
}

// Walks the catalogue and reads saved stages instead of using the owned list, so it can also
// return Locked creatures.
std::vector<std::string> AnimalManager::GetAllAnimalsOfStage(AnimalStage stage) const {
    std::vector<std::string> keys;
    if (!data) return keys;
    for (const auto& entry : data->animalDict())
        if (!entry.Key.empty() && GetAnimalStage(entry.Key) == stage) keys.push_back(entry.Key);
    return keys;
}

int AnimalManager::AnimalCountOfStage(AnimalStage stage) const {
    if (stage == AnimalStage::Locked) {
        // The key array holds "any" after the catalogue keys, hence the extra 1.
        int keyCount = data ? static_cast<int>(data->Keys().size()) : 1;
        // With 10 creatures there are 11 keys; if 4 are owned, 11 - 4 - 1 leaves 6 locked. Without
        // a catalogue the key count of 1 cancels the extra 1.
        return keyCount - GetUnlockedAnimalCount() - 1;
    }
    return static_cast<int>(std::count_if(unlockedAnimals.begin(), unlockedAnimals.end(),
                                          [stage](const std::string& key) { return GetAnimalStage(key) == stage; }));
}

std::string AnimalManager::GetFullSkinName(const std::string& animalKey) {
    // One slash between folder and key (the double slash of "folder/" + "/" would name no skin).
    const std::string folder = GetAnimalType(animalKey) == AnimalData::AnimalType::Bird ? "birds" : "animals";
    // Baby and Kid share one skin. The names built here must match those
    // AnimalManagerData::CheckSkins looks for, so change both together.
    switch (GetAnimalStage(animalKey)) {
        case AnimalStage::Baby:
        case AnimalStage::Kid: return folder + "/" + animalKey + " baby";
        case AnimalStage::Adult: return folder + "/" + animalKey;
        case AnimalStage::Egg: return "eggs/" + animalKey + " egg";
        default: return folder + "/";
    }
}

std::string AnimalManager::GetSkinName(const std::string& animalKey) {
    switch (GetAnimalStage(animalKey)) {
        case AnimalStage::Baby:
        case AnimalStage::Kid: return animalKey + " baby";
        case AnimalStage::Adult: return animalKey;
        // Egg skins keep their folder even here; only the "birds" or "animals" folder is left off.
        case AnimalStage::Egg: return "eggs/" + animalKey + " egg";
        default: return "";
    }
}

void AnimalManager::GrowAnimal(const std::string& animalKey) {
    IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get();
    // Read once, before any change: the report, the log line and the switch below all need the
    // stage the creature is leaving.
    const AnimalStage stage = GetAnimalStage(animalKey);
    if (!house || stage == AnimalStage::Adult) return;
    engine::GameObject* creature = house->GetAnimalObject(animalKey);
    const char* step = stage == AnimalStage::Egg    ? "Hatched"
                       : stage == AnimalStage::Baby ? "Grown To Kid"
                       : stage == AnimalStage::Kid  ? "Grown To Adult"
                                                    : "";
    // Whole minutes, with the fraction dropped: 150 seconds count as 2.
    const int minutes = static_cast<int>(SavedData::total_play_time / 60.0);
    AnalyticsWrapper::GA_TrackEvent("Pets", "Pet Number " + std::to_string(GetUnlockedAnimalCount()) + " " + step,
                                    std::to_string(minutes), minutes);
    TraceLogging::Log(TraceLogging::LogPrio::HIGH, "AnimalManager",
                      animalKey + " Growing Up From " + StageName(stage));
    // Copied out now because the old object may be destroyed below, while its position is still
    // needed for the spawn and the stars. Without an object the origin is used.
    const engine::Vec3 p = creature ? creature->transform()->position() : engine::Vec3::zero();
    // The depth comes from a height 2.5 below the creature; the stars then start 0.5 above the
    // floor at that depth, at the creature's own x.
    const float z = housefloor::GetFloorZFromY(p.y - 2.5f);
    const engine::Vec3 reward{p.x, housefloor::GetFloorYFromZ(z) + 0.5f, z};
    switch (stage) {
        case AnimalStage::Egg: {
            // Stored before the spawn, so lookups made from here on, such as GetSkinName, already
            // answer for a baby.
            SetAnimalStage(animalKey, AnimalStage::Baby);
            INurseryBedForGrowth* bed = house->NurseryBed();
            Animal* egg = creature ? creature->GetComponent<Animal>() : nullptr;
            // The egg gives up its place first, so the baby can take over the same one. Without a
            // bed or an egg component the slot stays empty and the baby is given no place.
            const std::optional<INurseryBedForGrowth::Place> slot =
                bed && egg ? bed->TakeOut(egg) : std::optional<INurseryBedForGrowth::Place>{};
            if (Baby* baby = house->SpawnBaby(animalKey, p)) {
                baby->GrowAnimation();
                // A filled slot implies a bed, so bed needs no further check in either branch.
                if (slot && slot->extra) {
                    bed->AddToExtraSlot(animalKey, slot->id);
                    baby->ActivateBasket();
                } else if (slot) {
                    bed->AddToSlot(slot->id, animalKey);
                }
                baby->SetNeedValue(ANIMAL_NEEDS::HUNGER, 0);
            }
            // Listed before the routine starts, so HatchStarsPending is true from the moment of
            // the hatch. The routine removes the entry after 2 + 3.5 = 5.5 seconds.
            pendingHatchStars.push_back(animalKey);
            StartRoutine(WaitForEggDelay(eggRewardDelay, reward, animalKey));
            break;
        }
        case AnimalStage::Baby: {
            INurseryBedForGrowth* bed = house->NurseryBed();
            const float bedZ = bed ? bed->BedPosition().z : p.z;
            SetAnimalStage(animalKey, AnimalStage::Kid);
            // The counter starts again at 0 for the kid stage.
            SavedData::SetInt("Growth_Cycle_" + animalKey, 0);
            if (Kid* kid = house->SpawnKid(animalKey, p)) {
                // Neither the AI nor the navigation agent may steer the kid during its jump; the
                // callback below gives control back to both.
                kid->ChangeBehaviourState(GrownAnimal::ANIMAL_BEHAVIOUR_STATE::Manual);
                kid->EnableDisableNavmeshAgent(false);
                // Lands 4 units of depth before the bed: a bed at z = 10 gives z = 6. Without a
                // bed the kid's own depth is the base.
                const float z = bedZ - 4;
                const engine::Vec3 landing{p.x, house->GetFloorYFromZ(z), z};
                engine::Ref<Kid> jumper = kid;
                auto done = [jumper](bool) {
                    // The jump ends later, and the kid may be gone by then.
                    if (!jumper) return;
                    jumper->EnableDisableNavmeshAgent(true);
                    jumper->ChangeBehaviourState(GrownAnimal::ANIMAL_BEHAVIOUR_STATE::AI);
                };
                // With no controller the callback is called directly, otherwise the kid would stay
                // in manual mode with its agent off.
                if (kid->jumpingController)
                    kid->jumpingController->JumpToDynamic(landing, 10, JumpLandingType::Any, false, done, nullptr, false);
                else
                    done(false);
            }
            if (bed) bed->UpdateSlotInfo();
            SpawnCollectables(reward, animalKey);
            break;
        }
        case AnimalStage::Kid: {
            // The kid goes before the stage changes, so listeners to the change never meet it.
            if (creature) engine::Destroy(creature);
            SetAnimalStage(animalKey, AnimalStage::Adult);
            if (Adult* adult = house->SpawnAdult(animalKey, p)) {
                // Drops a sphere of radius 1 from the old position onto the background and stands
                // the adult where it hits. With no hit the adult stays where it was spawned.
                engine::RaycastHit hit;
                if (engine::Physics::SphereCast(p, 1, {0, -1, 0}, hit, engine::Mathf::Infinity,
                                                engine::Layers::GetMask({"Background"}),
                                                engine::QueryTriggerInteraction::Ignore))
                    adult->transform()->SetPosition(hit.point);
                // Switched off and on after the move, so the agent restarts from the final
                // position.
                adult->EnableDisableNavmeshAgent(false);
                adult->EnableDisableNavmeshAgent(true);
            }
            SpawnCollectables(reward, animalKey);
            break;
        }
        // Only Locked arrives here, since an adult has already returned at the top.
        default:
            platform::Log::Warning("animal " + animalKey + " is not in a growable state");
            break;
    }
}

// Position and key are taken by value: the routine goes on after GrowAnimal has returned, when
// references to its arguments could dangle.
engine::Routine AnimalManager::WaitForEggDelay(float time, engine::Vec3 position, std::string animalKey) {
    co_await engine::WaitSeconds{time + 3.5f};
    // Removes a single entry, and does so before paying, so the hatch no longer counts as pending
    // once its stars appear.
    if (auto pending = std::find(pendingHatchStars.begin(), pendingHatchStars.end(), animalKey);
        pending != pendingHatchStars.end())
        pendingHatchStars.erase(pending);
    SpawnCollectables(position, animalKey);
}

bool AnimalManager::HatchStarsPending(const std::string& animalKey) const {
    return std::find(pendingHatchStars.begin(), pendingHatchStars.end(), animalKey) != pendingHatchStars.end();
}

void AnimalManager::SpawnCollectables(engine::Vec3 position, const std::string& animalKey) {
    const IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get();
    const std::string star = house ? house->RewardStarCurrency() : "star";
    // Only the first creature's hatch points at stars left lying.
    const bool hint = animalKey == "cat" && GetAnimalStage(animalKey) == AnimalStage::Baby;
    ICurrencyPickups* pickups = engine::Service<ICurrencyPickups>::Get();
    engine::IRandom& random = engine::Random::Current();
    // Stars start at x offsets 0, 1 and 2, and each is settled separately: if only the last pickup
    // fails to spawn, just that one is paid directly.
    for (int i = 0; i < 3; ++i) {
        const engine::Vec3 force{0, 3.0f * static_cast<float>(random.Range(1, 3)), 0};
        if (pickups && pickups->SpawnGrowthPickup(position + engine::Vec3{static_cast<float>(i), 0, 0}, star, force, hint))
            continue;
        // The house may be gone by now (the registry outlives it): the star is paid straight in,
        // so a child never loses it.
        if (CurrencyManager* currencies = CurrencyManager::Instance.get()) currencies->ChangeCurrency(star, 1, false);
    }
}

const char* AnimalManager::StageName(AnimalStage stage) {
    // Leaving out a default lets the compiler warn when a new stage has no name here.
    switch (stage) {
        case AnimalStage::Locked: return "Locked";
        case AnimalStage::Egg: return "Egg";
        case AnimalStage::Baby: return "Baby";
        case AnimalStage::Kid: return "Kid";
        case AnimalStage::Adult: return "Adult";
    }
    return "";
}
