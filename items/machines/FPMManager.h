#pragma once
#include <map>
#include <string>
#include <vector>

#include "creatures/GrownAnimalServices.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class GrownAnimal;
class iFPM;

/// The house's registry of creature-powered machines: which creature is inside which machine,
/// saved under "FPMManagerData", so a creature placed again after a restart goes back in or
/// collects what its machine made meanwhile. Created before the machines of the scene. While it is
/// the registry, a creature readied for a story leaves its machine through it.
class FPMManager : public engine::Behaviour, public IMachineLock {
public:
    static constexpr const char* SAVEDATA_KEY = "FPMManagerData";
    static inline engine::Ref<FPMManager> Instance;

    /// Creature key to machine key, one entry per creature inside a machine.
    std::map<std::string, std::string> recordedInteractions;
    /// Creatures taken out of their machines for a story, in the order taken.
    std::vector<std::string> lockedAnimalKeys;

    /// Adds the machine under its key, replacing one with the same key. `machine` must be a
    /// component of the scene (a machine that goes away is forgotten with it).
    void RegisterFPM(iFPM* machine);
    /// The live machine under the key, or null.
    iFPM* GetMachine(const std::string& machineKey) const;
    /// A creature has got into the machine: its entry points there from now on (saved).
    void RecordEntry(iFPM* machine, GrownAnimal* animal);
    /// The creature leaves for good: its entry and its machine's timer go (saved). Nothing for a
    /// creature lent to a story, whose entry is kept for the resume.
    void ReleaseEntry(const std::string& animalKey);
    /// A creature made ready for a story: its machine pauses; the entry and the timer stay.
    void TryLockAnimal(const std::string& animalKey);
    void LockFromMachine(const std::string& animalKey) override { TryLockAnimal(animalKey); }

    /// The saved text of the entries: key "|" machine, joined by ";".
    std::string SaveText() const;
    /// Reads the saved text; malformed parts are logged and skipped.
    void Load(const std::string& text);

    void Awake() override;
    void OnDestroy() override;

private:
    struct Machine {
        engine::Ref<engine::Object> owner;
        iFPM* machine = nullptr;
    };
    std::map<std::string, Machine> machineDictionary;

    void Save() const;
    void OnSpawnAnimal(const std::string& animalKey, AnimalManager::AnimalStage stage);
    void OnStoryTimeFinished(std::string storyKey);
    /// Puts the creature back in or grants its offline reward, by its machine's timer.
    void Resume(const std::string& animalKey);
};
