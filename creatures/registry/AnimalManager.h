#pragma once
#include <memory>
#include <string>
#include <vector>

#include "creatures/registry/AnimalData.h"
#include "creatures/registry/AnimalParameters.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/common/AnimalEvents.h"

class AnimalManagerData;

/// The creature registry: which creatures the player owns, at which stage, in which unlock order.
/// One program-lifetime instance; its state lives in the saved-data store.
class AnimalManager : public engine::Behaviour, public IAnimalRoster {
public:
    /// A creature's stage, stored as an int ("Unlocked_Animal_" + key).
    enum class AnimalStage { Locked = 0, Egg = 1, Baby = 2, Kid = 3, Adult = 4 };

    static constexpr const char* AnimalPrefix = "Unlocked_Animal_";
    static constexpr const char* AnimalNumberPrefix = "Animal_";
    static constexpr const char* AnimalNumberSuffix = "_Unlocked";
    /// The first creature of every game; always number 1.
    static constexpr const char* FirstAnimalKey = "cat";
    /// Seconds of the wait before a hatch's star pickups (plus 3.5).
    static constexpr float eggRewardDelay = 2;
    /// Keys whose hatch stars wait to drop.
    std::vector<std::string> pendingHatchStars;

    static inline engine::Ref<AnimalManager> Instance;

    /// Raised with the key by UnlockAnimal (declared low, AnimalEvents, for the folders below).
    static inline engine::Event<const std::string&>& OnUnlockAnimal = AnimalEvents::OnUnlockAnimal;
    /// Raised with the key and the new stage on a real stage change and by FakeUnlockAnimal.
    static inline engine::Event<const std::string&, AnimalStage> OnAnimalStateChanged{true};
    /// Raised by LoadAnimals once per owned creature.
    static inline engine::Event<const std::string&, AnimalStage> OnLoadAnimal{true};
    /// Raised once the registry has loaded.
    static inline engine::Event<> OnAnimalManagerLoad{true};

    /// The creature catalogue; the live catalogue (or the default file) when none is set.
    std::shared_ptr<AnimalManagerData> data;
    /// The timing table.
    AnimalParameters animalParameters;
    /// Keys of owned creatures: catalogue order after loading, later unlocks appended.
    std::vector<std::string> unlockedAnimals;

    void Awake() override;
    void OnDestroy() override;

    AnimalManagerData* Data() const { return data.get(); }

    void UnlockAnimal(const std::string& animalKey, AnimalStage stage);
    /// Unlock for story test mode and the debug console: no first-creature rule, no unlock event.
    void FakeUnlockAnimal(const std::string& animalKey, AnimalStage stage);
    void AddAnimalToUnlockedList(const std::string& animalKey);
    bool IsAnimalLocked(const std::string& animalKey) const;
    /// Stores the stage and raises OnAnimalStateChanged, only when it differs from the stored one.
    void SetAnimalStage(const std::string& animalKey, AnimalStage stage);
    /// The stored stage; a damaged or out-of-range value is logged and read as Locked.
    static AnimalStage GetAnimalStage(const std::string& animalKey);
    static void SetAnimalNumber(const std::string& animalKey, int number);
    /// 1 for "cat"; else the stored number, 0 when absent (or damaged, logged).
    static int GetAnimalNumber(const std::string& animalKey);
    /// The catalogue type; Animal for an unknown key.
    static AnimalData::AnimalType GetAnimalType(const std::string& animalKey);
    int GetUnlockedAnimalCount() const override { return static_cast<int>(unlockedAnimals.size()); }
    const std::vector<std::string>& GetUnlockedAnimals() const { return unlockedAnimals; }
    /// Catalogue keys, in catalogue order, whose stored stage equals `stage`.
    std::vector<std::string> GetAllAnimalsOfStage(AnimalStage stage) const;
    /// Owned creatures at `stage`; for Locked, catalogue size minus owned count.
    int AnimalCountOfStage(AnimalStage stage) const;
    /// The skeleton skin of the creature's stored stage ("animals/cat baby", "eggs/cat egg").
    static std::string GetFullSkinName(const std::string& animalKey);
    /// The same without the type folder.
    static std::string GetSkinName(const std::string& animalKey);
    /// Advances the creature one stage in the house: stores it, reports it, and pays three stars
    /// (after the hatching window's close for a hatch). Nothing outside the house or for an adult.
    void GrowAnimal(const std::string& animalKey);
    /// Waits `time` + 3.5 seconds, then pays the growth stars.
    engine::Routine WaitForEggDelay(float time, engine::Vec3 position, std::string animalKey);
    /// The three stars of a growth step, one each.
    void SpawnCollectables(engine::Vec3 position, const std::string& animalKey);
    /// A hatch's stars are still on their way (the wait after the hatch runs).
    bool HatchStarsPending(const std::string& animalKey) const;
    /// Name of a stage ("Egg").
    static const char* StageName(AnimalStage stage);

private:
    void LoadAnimals();
    static int ReadSavedInt(const std::string& key, const char* what);
};
