/*
 * Manages three groups of places: bed slots for a baby creature or a sleeping kid, extra slots for
 * babies that get no bed slot, and watch slots for adults. Load and unlock events spawn babies
 * into slots, and SaveData writes them as one record, which slotsArray mirrors and Awake reads
 * back. Kids pass from ActivateSleep through the SleepPhase methods; adults walk up and repeat
 * WatchTurn until a random draw ends it. These steps run from callbacks, so they first check that
 * the slot still holds a creature.
 */
#include "items/nursery/NurseryBed.h"

#include "creatures/Animal.h"
#include "creatures/Baby.h"
#include "creatures/BabyAnimal.h"
#include "creatures/Egg.h"
#include "creatures/GrownAnimal.h"
#include "creatures/IHouseRecords.h"
#include "creatures/ISlotHints.h"
#include "creatures/animation/AnimationTrack.h"
#include "creatures/registry/AnimalParameters.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/SplitFields.h"
#include "engine/core/WallClock.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Initialising this constant performs the registrations. The three actions take a creature and a
// completion, while the bounce events go into the registry for methods without arguments. The
// chain stops at the first one that returns false.
const bool kRegistered =
    Entry::Register<NurseryBed>(NurseryBed::ACTIVATE_SLEEP, &NurseryBed::ActivateSleep) &&
    Entry::Register<NurseryBed>(NurseryBed::ACTIVATE_WATCH, &NurseryBed::ActivateWatch) &&
    Entry::Register<NurseryBed>(NurseryBed::ACTIVATE_INTERACTION, &NurseryBed::ActivateInteraction) &&
    engine::MethodRegistry<>::Register<NurseryBed>("BounceStartEvent", &NurseryBed::BounceStartEvent) &&
    engine::MethodRegistry<>::Register<NurseryBed>("BounceLandingEvent", &NurseryBed::BounceLandingEvent);

constexpr const char* JUMP_FROM_FLOOR = "F2-pet-jump-from floor";
constexpr const char* LAND_ON_FLOOR = "F2-pet-land-on-floor";
constexpr const char* FACE_EMPTY = "emotions/faceEmpty01";

// Uses the manager's parameters when there is a manager and default ones otherwise. The random
// factor spreads the result by a fifth either way: a base of 100 gives between 80 and 120.
float SleepTimeOf(const std::string& key) {
    const int base = AnimalManager::Instance ? AnimalManager::Instance->animalParameters.GetSleepTime(key)
                                             : AnimalParameters().GetSleepTime(key);
    return static_cast<float>(base) * engine::Random::Range(0.8f, 1.2f);
}

}  // namespace

// Looks only at the baby. A slot with a sleeping kid gives false, so code that needs a really free
// bed slot must test activeAnimal as well.
bool NurseryBed::HoldsBaby(const GenericBabySlot& slot) { return static_cast<bool>(slot.activeBabyAnimal); }

// The place for babies, which ignores the slot's bone; sleeping kids use SlotPoint instead.
engine::Vec3 NurseryBed::SlotPosition(const Slot& slot) const { return transform()->position() + slot.positionOffset; }

void NurseryBed::Awake() {
    (void)kRegistered;
    watchIsInterrupted.assign(watchSlots.size(), false);
    // Written only while the key is missing, so later starts keep the first stored time.
    if (!SavedData::HasKey(savedataUnlockKey())) StoreUnlockTime();
    ItemBase::Awake();
    IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    // On the first play there is no record to read, so one is made up with the first creature in
    // the middle of three fields, which is bed slot 1.
    if (house && house->IsFirstTimePlaying())
        slotsArray = {"", AnimalManager::FirstAnimalKey, ""};
    else
        slotsArray = engine::SplitFields(SavedData::GetString(KEY_SAVEDATA_SLOT_ANIMALS, ""));
    // Subscribed only after slotsArray is filled, because OnLoadAnimal looks each creature up in
    // it.
    HouseEvents::OnLoadAnimal.Add(this, &NurseryBed::OnLoadAnimal);
    AnimalManager::OnUnlockAnimal.Add(this, &NurseryBed::OnUnlockAnimal);
    if (house) house->SetNurseryBed(this);
}

// Takes back both subscriptions, so no event calls into a bed that is gone.
void NurseryBed::OnDestroy() {
    HouseEvents::OnLoadAnimal.Remove(this, &NurseryBed::OnLoadAnimal);
    AnimalManager::OnUnlockAnimal.Remove(this, &NurseryBed::OnUnlockAnimal);
}

// Puts a loaded creature back where the record has it. Fields below the number of bed slots are
// bed slots and the rest are extra ones: with three beds, "a;;b;c" puts a in slot 0, b in slot 2
// and c in an extra slot. A creature the record does not name gets the first empty bed field, or
// else an extra slot.
void NurseryBed::OnLoadAnimal(const std::string& animalKey, AnimalManager::AnimalStage stage) {
    // Stages after Baby do not live in the bed.
    if (stage > AnimalManager::AnimalStage::Baby) return;
    const int bedCount = static_cast<int>(bedSlots.size());
    int firstEmpty = -1;
    for (int j = 0; j < static_cast<int>(slotsArray.size()); ++j) {
        if (slotsArray[static_cast<std::size_t>(j)].empty()) {
            // Remembered while the search goes on, since the creature's own field may still follow
            // and takes precedence.
            if (firstEmpty < 0 && j < bedCount) firstEmpty = j;
            continue;
        }
        if (slotsArray[static_cast<std::size_t>(j)] != animalKey) continue;
        if (j < bedCount)
            AddToSlotSpawn(j, animalKey, false);
        else
            AddToExtraSlotSpawn(animalKey, -1, false);
        OnAnimalLoaded.Invoke(animalKey, stage);
        return;
    }
    // A slot that is taken by a live creature already is not empty, whatever the record says.
    if (firstEmpty >= 0 && !HoldsBaby(bedSlots[static_cast<std::size_t>(firstEmpty)])) {
        // AddToSlotSpawn also enters the key in slotsArray, so the next creature without a field
        // does not find this one empty.
        AddToSlotSpawn(firstEmpty, animalKey, false);
        OnAnimalLoaded.Invoke(animalKey, stage);
        return;
    }
    if (AddToExtraSlotSpawn(animalKey, -1, false)) OnAnimalLoaded.Invoke(animalKey, stage);
}

// A new creature goes to bed slot 1 if that is free, then to the first free bed slot, then to an
// extra slot. It is saved at once, unlike a loaded one, which comes from the record already.
void NurseryBed::OnUnlockAnimal(const std::string& animalKey) {
    auto freeSlot = [&](int index) {
        const GenericBabySlot& slot = bedSlots[static_cast<std::size_t>(index)];
        return !HoldsBaby(slot) && !slot.activeAnimal;
    };
    if (bedSlots.size() > 1 && freeSlot(1)) {
        AddToSlotSpawn(1, animalKey, true);
        return;
    }
    const int index = GetAvailableBedSlotIndex();
    if (index >= 0)
        AddToSlotSpawn(index, animalKey, true);
    else
        AddToExtraSlotSpawn(animalKey, -1, true);
}

BabyAnimal* NurseryBed::SpawnBabyAnimalAtPosition(const std::string& animalKey, engine::Vec3 position, bool) {
    IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    if (!house) return nullptr;
    // The stage decides what is created. Anything past Baby gives null, as does a missing house,
    // so callers must expect no creature.
    switch (AnimalManager::GetAnimalStage(animalKey)) {
        case AnimalManager::AnimalStage::Egg: return house->SpawnEgg(animalKey, position);
        case AnimalManager::AnimalStage::Baby: {
            BabyAnimal* baby = house->SpawnBaby(animalKey, position);
            // A baby gets its saved needs back one by one; without a record it keeps the values it
            // was spawned with.
            const IHouseRecords* records = engine::Service<IHouseRecords>::Get();
            const AnimalHouseData* record = records ? records->GetAnimalHouseData(animalKey) : nullptr;
            if (baby && record)
                for (const AnimalNeedKVP& need : record->savedNeeds) baby->SetNeedValue(need.need, need.value);
            return baby;
        }
        default: return nullptr;
    }
}

// Unlike AddToExtraSlotSpawn, this does not look for another place: an index out of range is
// logged and gives null.
Animal* NurseryBed::AddToSlotSpawn(int slot, const std::string& animalKey, bool save) {
    if (slot < 0 || slot >= static_cast<int>(bedSlots.size())) {
        platform::Log::Error("NurseryBed: there is no bed slot " + std::to_string(slot) + " for " + animalKey);
        return nullptr;
    }
    GenericBabySlot& target = bedSlots[static_cast<std::size_t>(slot)];
    BabyAnimal* creature = SpawnBabyAnimalAtPosition(animalKey, SlotPosition(target), save);
    target.activeBabyAnimal = creature;
    // The record may have fewer fields than there are bed slots. Growing it fills the gap with
    // empty fields: writing slot 2 into a one-field record leaves field 1 empty.
    if (slotsArray.size() <= static_cast<std::size_t>(slot)) slotsArray.resize(static_cast<std::size_t>(slot) + 1);
    // Needed for calls without save; with it, SaveData rebuilds the whole array from the slots.
    slotsArray[static_cast<std::size_t>(slot)] = animalKey;
    OnBedSlotChange.Invoke(slot);
    if (save) SaveData();
    return creature;
}

// Gives -1 when every extra slot holds a baby or when there are none.
int NurseryBed::FreeExtraSlot() const {
    for (std::size_t i = 0; i < extraBedSlots.size(); ++i)
        if (!HoldsBaby(extraBedSlots[i])) return static_cast<int>(i);
    return -1;
}

// The slot is only a wish: if it is negative, out of range or already holds a baby, the first free
// extra slot is used. Null is returned when none is left.
Animal* NurseryBed::AddToExtraSlotSpawn(const std::string& animalKey, int slot, bool save) {
    if (slot < 0 || slot >= static_cast<int>(extraBedSlots.size()) || HoldsBaby(extraBedSlots[static_cast<std::size_t>(slot)]))
        slot = FreeExtraSlot();
    if (slot < 0) {
        platform::Log::Error("Couldn't find an extra bed slot to spawn " + animalKey + ".");
        return nullptr;
    }
    GenericBabySlot& target = extraBedSlots[static_cast<std::size_t>(slot)];
    BabyAnimal* creature = SpawnBabyAnimalAtPosition(animalKey, SlotPosition(target), save);
    target.activeBabyAnimal = creature;
    if (save) SaveData();
    if (creature) creature->EnableBedSkin();
    return creature;
}

// Tries the bed slots first and falls back to an extra slot, leaving it to the caller whether to
// save.
Animal* NurseryBed::AddToSlotSpawnDebug(const std::string& animalKey, bool save) {
    const int index = GetAvailableBedSlotIndex();
    if (index >= 0) return AddToSlotSpawn(index, animalKey, save);
    return AddToExtraSlotSpawn(animalKey, -1, save);
}

// Places a creature that already exists in the house instead of spawning one. If the house has no
// object for the key, the slot ends up empty and is saved like that.
void NurseryBed::AddToSlot(int slot, const std::string& animalKey) {
    platform::Log::Info("Add to Slot");
    GenericBabySlot* target = GetBedSlotByIndex(slot);
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    engine::GameObject* object = house ? house->GetAnimalObject(animalKey) : nullptr;
    if (!target) return;
    target->activeBabyAnimal = object ? object->GetComponent<BabyAnimal>() : nullptr;
    OnBedSlotChange.Invoke(slot);
    SaveData();
}

void NurseryBed::AddToExtraSlot(const std::string& animalKey, int slot) {
    // A slot counts as taken only when a different creature is in it, so one that is already there
    // may be put into its own slot again.
    const bool taken = slot >= 0 && slot < static_cast<int>(extraBedSlots.size()) &&
                       HoldsBaby(extraBedSlots[static_cast<std::size_t>(slot)]) &&
                       extraBedSlots[static_cast<std::size_t>(slot)].activeBabyAnimal->animalKey != animalKey;
    if (slot < 0 || slot >= static_cast<int>(extraBedSlots.size()) || taken) slot = FreeExtraSlot();
    if (slot < 0) {
        platform::Log::Error("Couldn't find an extra bed slot to spawn " + animalKey + ".");
        return;
    }
    platform::Log::Info("Add to Extra Slot");
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    engine::GameObject* object = house ? house->GetAnimalObject(animalKey) : nullptr;
    extraBedSlots[static_cast<std::size_t>(slot)].activeBabyAnimal = object ? object->GetComponent<BabyAnimal>() : nullptr;
    SaveData();
}

// Clears the baby and announces the change under the slot's ID. It does not save, so the stored
// record still names the creature until the next SaveData.
void NurseryBed::NullSlot(GenericBabySlot& slot) {
    slot.activeBabyAnimal = nullptr;
    OnBedSlotChange.Invoke(slot.ID);
}

// Frees the place of a creature and returns its ID, with a flag telling bed slots from extra ones,
// as the two groups are stored apart. A creature in neither group gives no value.
std::optional<INurseryBedForGrowth::Place> NurseryBed::TakeOut(Animal* egg) {
    GenericBabySlot* slot = nullptr;
    bool extra = false;
    for (GenericBabySlot& bedSlot : bedSlots)
        if (bedSlot.activeBabyAnimal.get() == egg) slot = &bedSlot;
    if (!slot) {
        // Searched second because this lookup logs a warning when it finds nothing.
        slot = GetExtraBedSlotByAnimal(egg);
        extra = slot != nullptr;
    }
    if (!slot) return std::nullopt;
    NullSlot(*slot);
    return Place{slot->ID, extra};
}

engine::Vec3 NurseryBed::BedPosition() const { return transform()->position(); }

// Covers the bed slots alone; a baby in an extra slot gives no value, as does null.
std::optional<engine::Vec3> NurseryBed::BedSlotPosition(const Animal* baby) const {
    for (const GenericBabySlot& slot : bedSlots)
        if (baby && static_cast<const Animal*>(slot.activeBabyAnimal.get()) == baby) return SlotPosition(slot);
    return std::nullopt;
}

// Compares keys, so it finds a baby as well as a sleeping kid. A miss is logged and gives null.
GenericBabySlot* NurseryBed::GetBedSlotByAnimal(const std::string& animalKey) {
    for (GenericBabySlot& slot : bedSlots)
        if ((slot.activeBabyAnimal && slot.activeBabyAnimal->animalKey == animalKey) ||
            (slot.activeAnimal && slot.activeAnimal->animalKey == animalKey))
            return &slot;
    platform::Log::Warning(gameObject()->name() + " - The given Animal is not active inside a Slot.");
    return nullptr;
}

GenericBabySlot* NurseryBed::GetBedSlotByAnimal(Animal* animal) {
    return animal ? GetBedSlotByAnimal(animal->animalKey) : nullptr;
}

// Compares the object itself, not its key, and looks only at babies.
GenericBabySlot* NurseryBed::GetExtraBedSlotByAnimal(Animal* animal) {
    for (GenericBabySlot& slot : extraBedSlots)
        if (animal && slot.activeBabyAnimal.get() == animal) return &slot;
    platform::Log::Warning(gameObject()->name() + " - The given Animal is not active inside a Slot.");
    return nullptr;
}

GenericBabySlot* NurseryBed::GetBedSlotByIndex(int index) {
    return index >= 0 && index < static_cast<int>(bedSlots.size()) ? &bedSlots[static_cast<std::size_t>(index)] : nullptr;
}

// The first bed slot with neither baby nor kid, or -1. Reservations are not considered.
int NurseryBed::GetAvailableBedSlotIndex() const {
    for (std::size_t i = 0; i < bedSlots.size(); ++i)
        if (!HoldsBaby(bedSlots[i]) && !bedSlots[i].activeAnimal) return static_cast<int>(i);
    return -1;
}

// With checkIntent a slot reserved by anyone is left out, as there is no creature here whose own
// reservation could count.
std::vector<int> NurseryBed::GetAvailableBedSlotIndexes(bool checkIntent) const {
    std::vector<int> indexes;
    for (std::size_t i = 0; i < bedSlots.size(); ++i)
        if (!HoldsBaby(bedSlots[i]) && !bedSlots[i].activeAnimal && (!checkIntent || !bedSlots[i].intendedAnimal))
            indexes.push_back(static_cast<int>(i));
    return indexes;
}

// With three beds, a in slot 1 and b in an extra slot, the text is ";a;;b". Split again, that
// gives b the index 3, past the beds, and so OnLoadAnimal sends it to an extra slot. Sleeping kids
// are not part of the record.
std::string NurseryBed::BuildRecord() const {
    std::string text;
    for (std::size_t i = 0; i < bedSlots.size(); ++i) {
        if (i > 0) text += ';';
        if (BabyAnimal* baby = bedSlots[i].activeBabyAnimal.get()) text += baby->animalKey;
    }
    // Every bed slot has its field, empty or not, so an extra creature's field never reads as a bed slot's.
    bool fieldBefore = !bedSlots.empty();
    // Empty extra slots leave no field, so which extra slot a creature had is not kept, only that
    // it had one. Without any bed slots the first key gets no leading separator.
    for (const GenericBabySlot& slot : extraBedSlots) {
        BabyAnimal* baby = slot.activeBabyAnimal.get();
        if (!baby) continue;
        if (fieldBefore) text += ';';
        text += baby->animalKey;
        fieldBefore = true;
    }
    return text;
}

// The array is split from the very text that was stored, so memory and save cannot drift apart.
void NurseryBed::SaveData() {
    const std::string record = BuildRecord();
    SavedData::SetString(KEY_SAVEDATA_SLOT_ANIMALS, record);
    slotsArray = engine::SplitFields(record);
}

// ---- Kids sleeping ----

engine::Vec3 NurseryBed::SlotPoint(const Slot& slot) const {
    // Starts from the item's position and moves to the bone if the slot names one and the skeleton
    // finds it. The slot's offset is added in both cases.
    engine::Vec3 point = transform()->position();
    if (!slot.bone.empty() && skeletonAnimation)
        if (auto bone = skeletonAnimation->BoneWorldPosition(slot.bone)) point = *bone;
    return point + slot.positionOffset;
}

// A slot with a baby or a kid is never free. With checkIntent a reservation keeps others out but
// not the creature that made it.
bool NurseryBed::FreeFor(const GenericBabySlot& slot, GrownAnimal* animal, bool checkIntent) {
    if (slot.activeAnimal || HoldsBaby(slot)) return false;
    return !checkIntent || !slot.intendedAnimal || slot.intendedAnimal.get() == animal;
}

// Strict comparison lets the lower index win a tie. Reservations are ignored, and -1 means that no
// bed slot is free.
int NurseryBed::NearestFreeBedSlot(engine::Vec3 position) const {
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < static_cast<int>(bedSlots.size()); ++i) {
        const GenericBabySlot& slot = bedSlots[static_cast<std::size_t>(i)];
        if (!FreeFor(slot, nullptr, false)) continue;
        const float distance = (SlotPoint(slot) - position).Magnitude();
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Takes the free slot nearest to the creature now, which need not be the one it reserved. With no
// slot free the creature is interrupted.
void NurseryBed::ActivateSleep(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    const int index = NearestFreeBedSlot(animal->transform()->position());
    if (index < 0) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    GenericBabySlot& slot = bedSlots[static_cast<std::size_t>(index)];
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    if (slot.jumpIn && !dragged) {
        // The callbacks of this and the later phases hold a reference to the slot, so bedSlots
        // must keep its elements in place while a kid is on its way, asleep or jumping out.
        animal->Jump(SlotPoint(slot), -1, -1, false, JumpLandingType::Instant,
                     [this, &slot](bool success) { SleepPhase1(slot, success); }, nullptr, JUMP_FROM_FLOOR, LAND_ON_FLOOR);
        return;
    }
    if (!slot.dropIn || !dragged) {
        // Reached by a kid that is not dragged when the slot takes no jumps, and by a dragged one
        // when it takes no drops: sleep starts without a move.
        SleepPhase2(slot);
        return;
    }
    const engine::Vec3 bed = transform()->position();
    // A dragged kid has no useful place to return to, so it will get out on the floor 4 units in
    // front of the bed. This must follow SetUpSlot, which was given the dragged position.
    slot.originalAnimalPos = {bed.x, housefloor::LiveFloorYFromZ(bed.z - 4), bed.z - 4};
    animal->DropInto(SlotPoint(slot), [this, &slot](bool success) { SleepPhase1(slot, success); }, DROP_SPEED);
}

// Sorts the result of the way in: sleep after success, release at once after an instant
// interruption, and otherwise a jump back out.
void NurseryBed::SleepPhase1(GenericBabySlot& slot, bool success) {
    if (!slot.activeAnimal) return;
    if (success)
        SleepPhase2(slot);
    else if (slot.interruptIsInstant)
        slot.Complete(false);
    else
        SleepPhase3(slot);
}

void NurseryBed::SleepPhase2(GenericBabySlot& slot) {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) return;
    // The sleep's answer comes much later, so the slot is checked again. Waking normally and being
    // interrupted gently both lead to the jump out; only an instant interruption releases the slot
    // on the spot.
    animal->Sleep(SleepTimeOf(animal->animalKey), [this, &slot](bool success, float) {
        if (!slot.activeAnimal) return;
        if (!success && slot.interruptIsInstant)
            slot.Complete(false);
        else
            SleepPhase3(slot);
    });
}

void NurseryBed::SleepPhase3(GenericBabySlot& slot) {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) return;
    // Back to where it came from, and done whatever the jump's result.
    animal->Jump(slot.originalAnimalPos, -1, -1, false, JumpLandingType::Instant, [&slot](bool) {
        if (slot.activeAnimal) slot.Complete(true);
    }, nullptr, JUMP_FROM_FLOOR, LAND_ON_FLOOR);
}

// ---- Adults watching ----

bool NurseryBed::AnyBedSlotOccupied() const {
    // A sleeping kid counts as well as a baby; creatures in extra slots do not.
    for (const GenericBabySlot& slot : bedSlots)
        if (slot.activeAnimal || HoldsBaby(slot)) return true;
    return false;
}

// Gives -1 when there is nobody in the bed slots to watch, even if every watch slot is free.
// Otherwise it takes the first slot not in use and, with checkIntent, not reserved by someone
// else.
int NurseryBed::AvailableWatchSlot(GrownAnimal* animal, bool checkIntent) const {
    if (!AnyBedSlotOccupied()) return -1;
    for (int i = 0; i < static_cast<int>(watchSlots.size()); ++i) {
        const GenericSlot& slot = watchSlots[static_cast<std::size_t>(i)];
        if (slot.activeAnimal) continue;
        if (checkIntent && slot.intendedAnimal && slot.intendedAnimal.get() != animal) continue;
        return i;
    }
    return -1;
}

GenericSlot* NurseryBed::GetWatchSlotByAnimal(Animal* animal) {
    for (GenericSlot& slot : watchSlots)
        if (animal && static_cast<Animal*>(slot.activeAnimal.get()) == animal) return &slot;
    platform::Log::Warning(gameObject()->name() + " - The given Animal is not active inside a Slot.");
    return nullptr;
}

void NurseryBed::ActivateWatch(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    const int watch = AvailableWatchSlot(animal, false);
    if (watch < 0) {
        animal->GetInterrupted(true, nullptr);
        return;
    }
    // Awake sized the flags; this covers watch slots that were added later, so the index below
    // stays in range.
    if (watchIsInterrupted.size() < watchSlots.size()) watchIsInterrupted.resize(watchSlots.size(), false);
    GenericSlot& slot = watchSlots[static_cast<std::size_t>(watch)];
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    watchIsInterrupted[static_cast<std::size_t>(watch)] = false;
    // Cannot stay empty: AvailableWatchSlot gave a slot only because some bed slot passed this
    // same test. The random index below relies on that.
    std::vector<const GenericBabySlot*> occupied;
    for (const GenericBabySlot& bedSlot : bedSlots)
        if (bedSlot.activeAnimal || HoldsBaby(bedSlot)) occupied.push_back(&bedSlot);
    const GenericBabySlot& watched = *occupied[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(occupied.size())))];
    const engine::Vec3 bed = transform()->position();
    const bool rightSide = animal->transform()->position().x >= bed.x;
    // The adult stops 1.5 units beside the watched slot, on the side of the bed it came from, and
    // 4 in front. With the bed at x 10, a slot offset of 1 and the adult at x 12, it walks to x
    // 12.5.
    const engine::Vec3 target = bed + watched.positionOffset + engine::Vec3{rightSide ? 1.5f : -1.5f, 0, -4};
    animal->WalkTo(target, [this, watch, rightSide](bool arrived) {
        // The walk can end after the slot was released or the watch interrupted, so both are
        // checked before the first turn.
        if (!watchSlots[static_cast<std::size_t>(watch)].activeAnimal) return;
        if (!arrived || watchIsInterrupted[static_cast<std::size_t>(watch)]) {
            EndWatch(watch, false);
            return;
        }
        WatchTurn(watch, 0, rightSide);
    }, true, true, -1);
}

// One turn plays a face and a body idle, and the body animation's callback starts the next turn
// with a higher count.
void NurseryBed::WatchTurn(int watch, int turn, bool rightSide) {
    GrownAnimal* animal = watchSlots[static_cast<std::size_t>(watch)].activeAnimal.get();
    if (!animal || watchIsInterrupted[static_cast<std::size_t>(watch)]) return;
    const int r = engine::Random::Range(0, 100);
    // The first turn never ends the watch. After that the chance grows: r runs from 0 to 99, so
    // turn 1 ends at 30 or less, 31 times in 100, and turn 15 has the limit 100 and always ends.
    if (turn > 0 && r <= 5 * turn + 25) {
        animal->PlayAnimation(FACE_EMPTY, false, AnimationTrack::TrackFace, nullptr);
        EndWatch(watch, true);
        return;
    }
    static const char* const faces[] = {"emotions/facePositiveTalk01", "emotions/facePositiveTalk02",
                                        "emotions/facePositiveTalk01", "emotions/facePositiveTalk02"};
    // One draw selects both the face and the body idle; with 2 on the right side that is
    // facePositiveTalk01 and bodyLeftIdle03.
    const int pick = engine::Random::Range(0, 4);
    // It faces the bed: the left-facing idles on the right side.
    const std::string body = std::string("idle/body") + (rightSide ? "Left" : "Right") + "Idle0" + std::to_string(pick + 1);
    animal->PlayAnimation(faces[pick], false, AnimationTrack::TrackFace, nullptr);
    engine::Ref<GrownAnimal> who(animal);
    animal->PlayAnimation(body, true, AnimationTrack::TrackBody, [this, watch, turn, rightSide, who] {
        // The slot may have passed to another adult since the animation began; the comparison
        // keeps an old callback from driving the newcomer's watch.
        if (watchSlots[static_cast<std::size_t>(watch)].activeAnimal.get() != who.get()) return;
        WatchTurn(watch, turn + 1, rightSide);
    });
}

// Does nothing for an empty slot, so a late second call cannot complete it again.
void NurseryBed::EndWatch(int watch, bool success) {
    GenericSlot& slot = watchSlots[static_cast<std::size_t>(watch)];
    if (slot.activeAnimal) slot.Complete(success);
}

// One action for both ages: kids are sent to sleep and adults to watch, each with the checks of
// its own method.
void NurseryBed::ActivateInteraction(GrownAnimal* animal, Completion onComplete) {
    if (animal && animal->IsKid())
        ActivateSleep(animal, std::move(onComplete));
    else if (animal && animal->IsAdult())
        ActivateWatch(animal, std::move(onComplete));
    else
        platform::Log::Error("NurseryBed - ActivateInteraction - Animal is neither Kid nor Adult.");
}

// ---- Availability and intents ----

bool NurseryBed::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    // Only a kid with the sleep action or an adult with the watch action can get a place. Every
    // other pairing gives false, ACTIVATE_INTERACTION included.
    if (!animal) return false;
    if (animal->IsAdult() && target == ACTIVATE_WATCH) return AvailableWatchSlot(animal, checkIntent) >= 0;
    if (animal->IsKid() && target == ACTIVATE_SLEEP)
        for (const GenericBabySlot& slot : bedSlots)
            if (FreeFor(slot, animal, checkIntent)) return true;
    return false;
}

void NurseryBed::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    if (!animal) return;
    if (animal->IsKid() && target == ACTIVATE_SLEEP) {
        // Reserves the first suitable slot, not the nearest. ActivateSleep chooses again on
        // arrival, so the reservation holds back one place for the kid without fixing which one it
        // will use.
        for (GenericBabySlot& slot : bedSlots)
            if (FreeFor(slot, animal, true)) {
                slot.intendedAnimal = animal;
                return;
            }
    } else if (animal->IsAdult() && target == ACTIVATE_WATCH) {
        const int watch = AvailableWatchSlot(animal, true);
        if (watch >= 0) watchSlots[static_cast<std::size_t>(watch)].intendedAnimal = animal;
    }
}

// Searches the whole group for the creature's age without stopping at the first match, since
// repeated calls to DeclareIntent can have marked more than one slot.
void NurseryBed::RemoveIntent(GrownAnimal* animal) {
    if (!animal) return;
    if (animal->IsKid())
        for (GenericBabySlot& slot : bedSlots)
            if (slot.intendedAnimal.get() == animal) slot.intendedAnimal = nullptr;
    if (animal->IsAdult())
        for (GenericSlot& slot : watchSlots)
            if (slot.intendedAnimal.get() == animal) slot.intendedAnimal = nullptr;
}

std::pair<float, float> NurseryBed::GetSlotPositionOffset(GrownAnimal* animal, const std::string&) {
    for (const GenericBabySlot& slot : bedSlots) {
        // Uses the first slot that is free of creatures, whether reserved or not; with none free
        // the offset is zero.
        if (!FreeFor(slot, animal, false)) continue;
        // With a bone, the walk ends below the point the creature then jumps to.
        return {slot.bone.empty() ? slot.positionOffset.x : SlotPoint(slot).x - transform()->position().x, 0};
    }
    return {0, 0};
}

// ---- Interruptions ----

void NurseryBed::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    // Adults are released here and now. For a kid only the manner of the interruption is noted,
    // and the release happens in the sleep callbacks.
    if (animal && animal->IsAdult()) {
        for (int i = 0; i < static_cast<int>(watchSlots.size()); ++i) {
            GenericSlot& slot = watchSlots[static_cast<std::size_t>(i)];
            if (slot.activeAnimal.get() != animal) continue;
            if (watchIsInterrupted.size() < watchSlots.size()) watchIsInterrupted.resize(watchSlots.size(), false);
            // Set so that a walk or turn that reports back later does not carry on with this
            // watch.
            watchIsInterrupted[static_cast<std::size_t>(i)] = true;
            animal->PlayAnimation(FACE_EMPTY, false, AnimationTrack::TrackFace, nullptr);
            EndWatch(i, false);
            slot.interruptIsInstant = instant;
            if (callback) callback();
            return;
        }
    }
    GenericBabySlot* slot = nullptr;
    // Matches by key, among creatures using the bed slots; babies lying there are not considered.
    for (GenericBabySlot& bedSlot : bedSlots)
        if (animal && bedSlot.activeAnimal && bedSlot.activeAnimal->animalKey == animal->animalKey) slot = &bedSlot;
    if (slot)
        slot->interruptIsInstant = instant;
    else
        platform::Log::Warning(gameObject()->name() + " - The given Animal is not active inside a Slot.");
    // The caller waits for this answer, also when the bed holds nothing of the creature.
    if (callback) callback();
}

void NurseryBed::InterruptAll(bool, const std::string& target, Callback callback) {
    // Generic because bed and watch slots have different types. It only asks each creature to be
    // interrupted; babies are left alone, since they are not held in activeAnimal.
    auto interrupt = [](auto& slots) {
        for (auto& slot : slots)
            if (GrownAnimal* animal = slot.activeAnimal.get()) animal->GetInterrupted(false, nullptr);
    };
    if (target == ACTIVATE_SLEEP) interrupt(bedSlots);
    if (target == ACTIVATE_WATCH) interrupt(watchSlots);
    // Called for an unknown target too, when nothing was interrupted.
    if (callback) callback();
}

// ---- Drop hints ----

void NurseryBed::Update() { UpdateHints(); }

void NurseryBed::OnBecameVisible() { UpdateHints(); }

void NurseryBed::OnBecameInvisible() {
    // UpdateHints hides only when hints are no longer wanted, so leaving the view during a drag
    // has to be handled here. If the drag is still on when the bed is visible again, they are
    // shown anew.
    if (hintsShown) HideHintsNow();
}

// Acts only on a change: hintsShown keeps the hints from being requested every frame. Visibility
// is needed to show them but not to hide them.
void NurseryBed::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool wanted = house && house->IsKidBeingDragged() && house->DraggedAnimalsWantToSleep();
    if (wanted && !hintsShown && renderer && renderer->isVisible()) {
        for (const GenericBabySlot& slot : bedSlots)
            if (!slot.activeAnimal && !HoldsBaby(slot))
                if (ISlotHints* hints = engine::Service<ISlotHints>::Get()) hints->ShowHint(HintAnchor(), &slot, skeletonAnimation.get());
        // Set even when no slot was free, so the slots are looked through once per drag and not
        // again if one empties meanwhile.
        hintsShown = true;
    } else if (!wanted && hintsShown) {
        HideHintsNow();
    }
}

void NurseryBed::HideHintsNow() {
    // Uses the same anchor as ShowHint, which is how the hints to remove are named.
    if (ISlotHints* hints = engine::Service<ISlotHints>::Get()) hints->HideHints(HintAnchor());
    hintsShown = false;
}

// ---- Tap ----

void NurseryBed::OnClickStart(engine::Vec3 touchPos) {
    // Starts the measurement afresh, so movement from an earlier touch does not count against this
    // one.
    lastPos = touchPos;
    distanceMoved = 0;
}

// Adds up the length of the path, not the distance from the start: 3 units right and 3 back count
// as 6.
void NurseryBed::OnClickContinue(engine::Vec3 touchPos) {
    distanceMoved += (touchPos - lastPos).Magnitude();
    // Past the limit the touch becomes a camera scroll. The type test leaves a touch alone that
    // has already been changed.
    if (distanceMoved > maxDrag)
        if (TouchControls* touches = TouchControls::Instance.get())
            if (auto touch = touches->GetClosestTouch({touchPos.x, touchPos.y}); touch && touch->type != TOUCH_TYPE::CAMERA_SCROLL)
                touches->ChangeTouchToCameraScroll(*touch);
    lastPos = touchPos;
}

void NurseryBed::OnClickEnd(engine::Vec3) {
    // Only a touch that stayed below the limit is a tap, and without an animator there is nothing
    // to play.
    if (distanceMoved >= maxDrag || !animator) return;
    // The count is the exclusive upper bound, so the triggers run from Click_0 to one below it.
    animator->SetTrigger("Click_" + std::to_string(engine::Random::Range(0, PILLOW_ANIMATION_COUNT)));
}

// Reached by name through the registry, as is the landing handler, so the registered strings must
// stay as whoever calls them expects.
void NurseryBed::BounceStartEvent() { SoundManager::Play(transform()->position(), &jumpSound, false, nullptr, SoundManager::NO_BPM, true); }
void NurseryBed::BounceLandingEvent() { SoundManager::Play(transform()->position(), &landingSound, false, nullptr, SoundManager::NO_BPM, true); }
