#include "items/nursery/NurseryBed.h"

#include "creatures/Animal.h"
#include "creatures/Baby.h"
#include "creatures/BabyAnimal.h"
#include "creatures/Egg.h"
#include "creatures/GrownAnimal.h"
#include "creatures/IHouseRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/WallClock.h"
#include "foundation/save/SavedData.h"
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
std::vector<std::string> SplitLayout(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}
}  // namespace

bool NurseryBed::HoldsBaby(const GenericBabySlot& slot) { return static_cast<bool>(slot.activeBabyAnimal); }

engine::Vec3 NurseryBed::SlotPosition(const Slot& slot) const { return transform()->position() + slot.positionOffset; }

void NurseryBed::Awake() {
    if (!SavedData::HasKey(savedataUnlockKey())) StoreUnlockTime();
    ItemBase::Awake();
    IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    if (house && house->IsFirstTimePlaying())
        slotsArray = {"", AnimalManager::FirstAnimalKey, ""};
    else
        slotsArray = SplitLayout(SavedData::GetString(KEY_SAVEDATA_SLOT_ANIMALS, ""));
    HouseEvents::OnLoadAnimal.Add(this, &NurseryBed::OnLoadAnimal);
    AnimalManager::OnUnlockAnimal.Add(this, &NurseryBed::OnUnlockAnimal);
    if (house) house->SetNurseryBed(this);
}

void NurseryBed::OnDestroy() {
    HouseEvents::OnLoadAnimal.Remove(this, &NurseryBed::OnLoadAnimal);
    AnimalManager::OnUnlockAnimal.Remove(this, &NurseryBed::OnUnlockAnimal);
}

void NurseryBed::OnLoadAnimal(const std::string& animalKey, AnimalManager::AnimalStage stage) {
    if (stage > AnimalManager::AnimalStage::Baby) return;
    const int bedCount = static_cast<int>(bedSlots.size());
    int firstEmpty = -1;
    for (int j = 0; j < static_cast<int>(slotsArray.size()); ++j) {
        if (slotsArray[static_cast<std::size_t>(j)].empty()) {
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
        AddToSlotSpawn(firstEmpty, animalKey, false);
        OnAnimalLoaded.Invoke(animalKey, stage);
        return;
    }
    if (AddToExtraSlotSpawn(animalKey, -1, false)) OnAnimalLoaded.Invoke(animalKey, stage);
}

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
    switch (AnimalManager::GetAnimalStage(animalKey)) {
        case AnimalManager::AnimalStage::Egg: return house->SpawnEgg(animalKey, position);
        case AnimalManager::AnimalStage::Baby: {
            BabyAnimal* baby = house->SpawnBaby(animalKey, position);
            const IHouseRecords* records = engine::Service<IHouseRecords>::Get();
            const AnimalHouseData* record = records ? records->GetAnimalHouseData(animalKey) : nullptr;
            if (baby && record)
                for (const AnimalNeedKVP& need : record->savedNeeds) baby->SetNeedValue(need.need, need.value);
            return baby;
        }
        default: return nullptr;
    }
}

Animal* NurseryBed::AddToSlotSpawn(int slot, const std::string& animalKey, bool save) {
    if (slot < 0 || slot >= static_cast<int>(bedSlots.size())) {
        platform::Log::Error("NurseryBed: there is no bed slot " + std::to_string(slot) + " for " + animalKey);
        return nullptr;
    }
    GenericBabySlot& target = bedSlots[static_cast<std::size_t>(slot)];
    BabyAnimal* creature = SpawnBabyAnimalAtPosition(animalKey, SlotPosition(target), save);
    target.activeBabyAnimal = creature;
    if (slotsArray.size() <= static_cast<std::size_t>(slot)) slotsArray.resize(static_cast<std::size_t>(slot) + 1);
    slotsArray[static_cast<std::size_t>(slot)] = animalKey;
    OnBedSlotChange.Invoke(slot);
    if (save) SaveData();
    return creature;
}

int NurseryBed::FreeExtraSlot() const {
    for (std::size_t i = 0; i < extraBedSlots.size(); ++i)
        if (!HoldsBaby(extraBedSlots[i])) return static_cast<int>(i);
    return -1;
}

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

Animal* NurseryBed::AddToSlotSpawnDebug(const std::string& animalKey, bool save) {
    const int index = GetAvailableBedSlotIndex();
    if (index >= 0) return AddToSlotSpawn(index, animalKey, save);
    return AddToExtraSlotSpawn(animalKey, -1, save);
}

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

void NurseryBed::NullSlot(GenericBabySlot& slot) {
    slot.activeBabyAnimal = nullptr;
    OnBedSlotChange.Invoke(slot.ID);
}

std::optional<INurseryBedForGrowth::Place> NurseryBed::TakeOut(Animal* egg) {
    GenericBabySlot* slot = nullptr;
    bool extra = false;
    for (GenericBabySlot& bedSlot : bedSlots)
        if (bedSlot.activeBabyAnimal.get() == egg) slot = &bedSlot;
    if (!slot) {
        slot = GetExtraBedSlotByAnimal(egg);
        extra = slot != nullptr;
    }
    if (!slot) return std::nullopt;
    NullSlot(*slot);
    return Place{slot->ID, extra};
}

engine::Vec3 NurseryBed::BedPosition() const { return transform()->position(); }

std::optional<engine::Vec3> NurseryBed::BedSlotPosition(const Animal* baby) const {
    for (const GenericBabySlot& slot : bedSlots)
        if (baby && static_cast<const Animal*>(slot.activeBabyAnimal.get()) == baby) return SlotPosition(slot);
    return std::nullopt;
}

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

GenericBabySlot* NurseryBed::GetExtraBedSlotByAnimal(Animal* animal) {
    for (GenericBabySlot& slot : extraBedSlots)
        if (animal && slot.activeBabyAnimal.get() == animal) return &slot;
    platform::Log::Warning(gameObject()->name() + " - The given Animal is not active inside a Slot.");
    return nullptr;
}

GenericBabySlot* NurseryBed::GetBedSlotByIndex(int index) {
    return index >= 0 && index < static_cast<int>(bedSlots.size()) ? &bedSlots[static_cast<std::size_t>(index)] : nullptr;
}

int NurseryBed::GetAvailableBedSlotIndex() const {
    for (std::size_t i = 0; i < bedSlots.size(); ++i)
        if (!HoldsBaby(bedSlots[i]) && !bedSlots[i].activeAnimal) return static_cast<int>(i);
    return -1;
}

std::vector<int> NurseryBed::GetAvailableBedSlotIndexes(bool checkIntent) const {
    std::vector<int> indexes;
    for (std::size_t i = 0; i < bedSlots.size(); ++i)
        if (!HoldsBaby(bedSlots[i]) && !bedSlots[i].activeAnimal && (!checkIntent || !bedSlots[i].intendedAnimal))
            indexes.push_back(static_cast<int>(i));
    return indexes;
}

std::string NurseryBed::BuildRecord() const {
    std::string text;
    for (std::size_t i = 0; i < bedSlots.size(); ++i) {
        if (i > 0) text += ';';
        if (BabyAnimal* baby = bedSlots[i].activeBabyAnimal.get()) text += baby->animalKey;
    }
    // Every bed slot has its field, empty or not, so an extra creature's field never reads as a bed slot's.
    bool fieldBefore = !bedSlots.empty();
    for (const GenericBabySlot& slot : extraBedSlots) {
        BabyAnimal* baby = slot.activeBabyAnimal.get();
        if (!baby) continue;
        if (fieldBefore) text += ';';
        text += baby->animalKey;
        fieldBefore = true;
    }
    return text;
}

void NurseryBed::SaveData() {
    const std::string record = BuildRecord();
    SavedData::SetString(KEY_SAVEDATA_SLOT_ANIMALS, record);
    slotsArray = SplitLayout(record);
}

void NurseryBed::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    GenericBabySlot* slot = nullptr;
    for (GenericBabySlot& bedSlot : bedSlots)
        if (animal && bedSlot.activeAnimal.get() == animal) slot = &bedSlot;
    if (slot)
        slot->interruptIsInstant = instant;
    else
        platform::Log::Warning(gameObject()->name() + " - The given Animal is not active inside a Slot.");
    if (callback) callback();
}

void NurseryBed::InterruptAll(bool, const std::string&, Callback callback) {
    if (callback) callback();
}
