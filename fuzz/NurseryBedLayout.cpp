// The nursery bed's saved slot layout: with any text, the eggs and babies the house loads each
// land in one slot (the bed slot the layout names, else a free one) or are refused, never two in
// one slot; and the layout the bed writes puts every creature back where it was.
// Input: two bytes (bed slots, extra slots, first play), one byte per creature of the catalogue
// (its stage), then the layout text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "creatures/BabyAnimal.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SavedData.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzSupport.h"
#include "house/HouseController.h"
#include "house/HouseCreatureServices.h"
#include "items/nursery/NurseryBed.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

namespace {

using Stage = AnimalManager::AnimalStage;

const std::vector<std::string> kCreatures = {"cat", "dog", "fox", "owl", "bee", "eel"};

engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        auto made = fuzz::StartSavedDataEngine("nursery-bed");
        std::vector<AnimalManagerData::Entry> entries;
        for (const std::string& key : kCreatures) entries.emplace_back(key, AnimalData{});
        static std::shared_ptr<AnimalManagerData> catalogue = AnimalManagerData::Create(entries);
        return made;
    }();
    return *engine;
}

/// One visit of the nursery: a house that only spawns (never woken: its own start is not under
/// test), and a bed with its slots, awake.
struct Nursery {
    HouseController* house = nullptr;
    // What the house's Awake would hand the bed: the house never wakes here.
    std::unique_ptr<HouseCreatureServices> services;
    NurseryBed* bed = nullptr;
    std::vector<engine::GameObject*> made;

    Nursery(int bedSlots, int extraSlots) {
        engine::GameObject* houseObject = engine::GameObject::Create("House");
        houseObject->SetActive(false);
        house = houseObject->AddComponent<HouseController>();
        house->creatureBuilder = [this](const std::string& key, Stage, engine::Vec3) {
            engine::GameObject* object = engine::GameObject::Create(key);
            made.push_back(object);
            return object;
        };
        HouseController::Instance = house;
        services = std::make_unique<HouseCreatureServices>(*house);
        engine::GameObject* bedObject = engine::GameObject::Create("NurseryBed");
        bedObject->SetActive(false);
        bed = bedObject->AddComponent<NurseryBed>();
        for (int i = 0; i < bedSlots; ++i) {
            GenericBabySlot slot;
            slot.ID = i;
            slot.positionOffset = {static_cast<float>(i), 1, 0};
            bed->bedSlots.push_back(slot);
        }
        for (int i = 0; i < extraSlots; ++i) {
            GenericBabySlot slot;
            slot.ID = i;
            slot.positionOffset = {4, static_cast<float>(i), 0};
            bed->extraBedSlots.push_back(slot);
        }
        bedObject->SetActive(true);
    }

    /// The house's loading of the unlocked creatures, in catalogue order; on the first play the
    /// first creature comes later, with the intro.
    void Load(bool firstPlay) {
        for (const std::string& key : kCreatures) {
            if (firstPlay && key == HouseController::FirstAnimalKey) continue;
            const Stage stage = AnimalManager::GetAnimalStage(key);
            if (stage != Stage::Locked) HouseController::OnLoadAnimal.Invoke(key, stage);
        }
    }

    /// Where each creature lies: bed slot index, -1 in an extra slot, -2 nowhere.
    int PlaceOf(const std::string& key) const {
        int place = -2;
        auto holds = [&](const GenericBabySlot& slot) { return slot.activeBabyAnimal && slot.activeBabyAnimal->animalKey == key; };
        for (std::size_t i = 0; i < bed->bedSlots.size(); ++i)
            if (holds(bed->bedSlots[i])) {
                FUZZ_CHECK(place == -2);
                place = static_cast<int>(i);
            }
        for (const GenericBabySlot& slot : bed->extraBedSlots)
            if (holds(slot)) {
                FUZZ_CHECK(place == -2);
                place = -1;
            }
        return place;
    }

    ~Nursery() {
        engine::Engine& engine = engine::Engine::Current();
        engine.DestroyImmediate(bed->gameObject());
        for (engine::GameObject* object : made) engine.DestroyImmediate(object);
        services.reset();
        engine.DestroyImmediate(house->gameObject());
        HouseController::Instance.reset();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    engine::Engine& engine = TheEngine();
    if (size < 2 + kCreatures.size()) return 0;
    const int bedSlots = data[0] % 5;
    const int extraSlots = (data[0] / 5) % 4;
    const bool firstPlay = (data[1] & 1) != 0;
    std::vector<Stage> stages;
    for (std::size_t i = 0; i < kCreatures.size(); ++i) {
        stages.push_back(static_cast<Stage>(data[2 + i] % 5));
        SavedData::SetInt(AnimalManager::AnimalPrefix + kCreatures[i], static_cast<int>(stages.back()));
    }
    const std::string layout(reinterpret_cast<const char*>(data) + 2 + kCreatures.size(), size - 2 - kCreatures.size());
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, firstPlay ? 1 : 0);
    SavedData::SetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, layout);

    std::vector<int> places(kCreatures.size());
    std::string written;
    bool allPlaced = true;
    {
        Nursery nursery(bedSlots, extraSlots);
        // The layout as the bed reads it: the saved text, or the first play's own.
        std::vector<std::string> read = nursery.bed->slotsArray;
        nursery.Load(firstPlay);
        std::set<const BabyAnimal*> held;
        for (const auto* slots : {&nursery.bed->bedSlots, &nursery.bed->extraBedSlots})
            for (const GenericBabySlot& slot : *slots)
                if (slot.activeBabyAnimal) FUZZ_CHECK(held.insert(slot.activeBabyAnimal.get()).second);
        for (std::size_t i = 0; i < kCreatures.size(); ++i) {
            const std::string& key = kCreatures[i];
            places[i] = nursery.PlaceOf(key);
            const bool nursed = (stages[i] == Stage::Egg || stages[i] == Stage::Baby) &&
                                !(firstPlay && key == HouseController::FirstAnimalKey);
            if (!nursed) {
                FUZZ_CHECK(places[i] == -2);
                continue;
            }
            allPlaced &= places[i] != -2;
            // A creature the layout names at a bed slot lies in that slot.
            for (std::size_t j = 0; j < read.size(); ++j) {
                if (read[j] != key) continue;
                if (j < nursery.bed->bedSlots.size()) FUZZ_CHECK(places[i] == static_cast<int>(j));
                break;
            }
        }
        nursery.bed->SaveData();
        written = SavedData::GetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, "");
    }

    // The next visit reads what this one wrote: every creature lies where it lay.
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    {
        Nursery nursery(bedSlots, extraSlots);
        nursery.Load(firstPlay);  // the same creatures as before
        for (std::size_t i = 0; i < kCreatures.size(); ++i)
            if (places[i] != -2) FUZZ_CHECK(nursery.PlaceOf(kCreatures[i]) == places[i]);
        nursery.bed->SaveData();
        if (allPlaced) FUZZ_CHECK(SavedData::GetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, "") == written);
    }
    for (const std::string& key : kCreatures) SavedData::DeleteKey(AnimalManager::AnimalPrefix + key);
    SavedData::DeleteKey(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS);
    // A frame ends as in the game, so the engine lets go of what it kept for the destroyed objects.
    engine.Step(1.0f / 60.0f);
    return 0;
}
