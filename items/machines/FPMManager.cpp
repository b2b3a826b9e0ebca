/*
 * Keeps a map from creature key to machine key, mirrors it into the saved data and uses it to
 * bring creatures back to their machines. RecordEntry and ReleaseEntry change the map and save it
 * at once. A creature's spawn or the end of a story leads to Resume, which picks between re-entry
 * and offline reward by the state of the machine's timer. A key locked for a story makes
 * ReleaseEntry do nothing, so entry and timer last until the story ends. A machine must be
 * registered before its creature is resumed, since Resume needs the live pointer.
 */
#include "items/machines/FPMManager.h"

#include <algorithm>

#include "creatures/GrownAnimal.h"
#include "creatures/IHouseForCreatures.h"
#include "engine/core/Component.h"
#include "engine/core/Service.h"
#include "engine/core/SplitFields.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/common/TraceLogging.h"
#include "foundation/save/SavedData.h"
#include "foundation/timer/TimerManager.h"
#include "items/machines/iFPM.h"
#include "platform/Log.h"

namespace {

void Trace(const std::string& message) { TraceLogging::Log<FPMManager>(TraceLogging::LogPrio::HIGH, message); }

}  // namespace

void FPMManager::Awake() {
    Instance = this;
    // A grown creature readied for a story leaves its machine through the live registry.
    engine::Service<IMachineLock>::Set(this);
    HouseEvents::OnSpawnAnimal.Add(this, &FPMManager::OnSpawnAnimal);
    StoryTimeEvents::OnStoryTimeFinished.Add(this, &FPMManager::OnStoryTimeFinished);
    // The events are already subscribed at this point, so without saved data the manager still
    // works, starting with no entries.
    if (!SavedData::initialized) {
        platform::Log::Warning("SavedData was not initialized before FPMManager attempt to load.");
        return;
    }
    Load(SavedData::GetString(SAVEDATA_KEY, std::string()));
}

void FPMManager::OnDestroy() {
    HouseEvents::OnSpawnAnimal.Remove(this, &FPMManager::OnSpawnAnimal);
    StoryTimeEvents::OnStoryTimeFinished.Remove(this, &FPMManager::OnStoryTimeFinished);
    // Another manager may have taken over Instance in its own Awake; its reference must survive
    // this one's end.
    if (Instance.get() == this) Instance.reset();
    engine::Service<IMachineLock>::Clear(this);
}

void FPMManager::Load(const std::string& text) {
    recordedInteractions.clear();
    if (text.empty()) return;
    for (const std::string& part : engine::SplitFields(text, ';')) {
        // With "a|m;b" the first part gives a → m, while "b" yields one piece and is skipped. Keys
        // must therefore contain neither '|' nor ';'.
        const std::vector<std::string> pieces = engine::SplitFields(part, '|');
        if (pieces.size() != 2) {
            platform::Log::Error("FPMM - wrong number of arguments in a saveddata entry");
            continue;
        }
        recordedInteractions[pieces[0]] = pieces[1];
    }
}

std::string FPMManager::SaveText() const {
    std::string text;
    for (const auto& [animalKey, machineKey] : recordedInteractions) {
        if (!text.empty()) text += ';';
        text += animalKey + "|" + machineKey;
    }
    return text;
}

void FPMManager::Save() const { SavedData::SetString(SAVEDATA_KEY, SaveText()); }

void FPMManager::RegisterFPM(iFPM* machine) {
    // The interface pointer cannot tell whether its object still lives, so the engine object
    // behind it is kept as a reference beside it. A null machine casts to null and ends in the
    // error branch too.
    auto* owner = dynamic_cast<engine::Object*>(machine);
    if (!machine || !owner) {
        platform::Log::Error("FPMM - a machine that is not a scene component cannot register");
        return;
    }
    machineDictionary[machine->MachineKey()] = {engine::Ref<engine::Object>(owner), machine};
}

iFPM* FPMManager::GetMachine(const std::string& machineKey) const {
    auto found = machineDictionary.find(machineKey);
    // The owner is tested before the raw pointer is handed out, because the dictionary keeps the
    // entry of a destroyed machine.
    if (found == machineDictionary.end() || !found->second.owner) return nullptr;
    return found->second.machine;
}

void FPMManager::RecordEntry(iFPM* machine, GrownAnimal* animal) {
    if (!machine || !animal) return;
    const std::string animalKey = animal->GetAnimalKey();
    const std::string machineKey = machine->MachineKey();
    Trace(animalKey + " Recording Entry To " + machineKey);
    // A second creature in the same machine is only warned about; both entries stay. A creature
    // has one entry, so recording it elsewhere overwrites the earlier machine.
    for (const auto& [otherAnimal, otherMachine] : recordedInteractions)
        if (otherMachine == machineKey && otherAnimal != animalKey)
            platform::Log::Warning("FPMM - Attempting to record a " + animalKey + " entry with a machine(" + machineKey +
                                   ") that is already part of another entry with " + otherAnimal + ".");
    recordedInteractions[animalKey] = machineKey;
    Save();
}

void FPMManager::ReleaseEntry(const std::string& animalKey) {
    if (animalKey.empty()) return;
    // Leaving the machine for a story may also end in a release; returning here keeps what the
    // resume will need.
    if (std::find(lockedAnimalKeys.begin(), lockedAnimalKeys.end(), animalKey) != lockedAnimalKeys.end()) return;
    auto found = recordedInteractions.find(animalKey);
    if (found != recordedInteractions.end()) {
        Trace(animalKey + " Releasing Entry With " + found->second);
        iFPM* machine = GetMachine(found->second);
        TimerManager* timers = TimerManager::Instance.get();
        if (machine && timers)
            if (std::shared_ptr<Timer> timer = timers->GetTimer(machine->TimerKey())) timers->DeleteTimer(timer);
        // Erased last, because the machine key read above lives in this entry. The entry goes even
        // when no live machine is found, but then the timer is left alone.
        recordedInteractions.erase(found);
    }
    Save();
}

void FPMManager::TryLockAnimal(const std::string& animalKey) {
    auto found = recordedInteractions.find(animalKey);
    if (found == recordedInteractions.end()) return;
    // Locking twice must not list the key twice, or the story's end would resume the creature
    // twice.
    if (std::find(lockedAnimalKeys.begin(), lockedAnimalKeys.end(), animalKey) == lockedAnimalKeys.end())
        lockedAnimalKeys.push_back(animalKey);
    if (iFPM* machine = GetMachine(found->second)) machine->SetMachineActive(false);
}

void FPMManager::OnSpawnAnimal(const std::string& animalKey, AnimalManager::AnimalStage) {
    if (recordedInteractions.count(animalKey)) Resume(animalKey);
}

void FPMManager::OnStoryTimeFinished(std::string) {
    // Every live machine is switched on again, including those whose creature was not locked.
    for (const auto& [key, entry] : machineDictionary)
        if (entry.owner) entry.machine->SetMachineActive(true);
    // Last locked first.
    while (!lockedAnimalKeys.empty()) {
        // The key is copied, then taken off the list before Resume, so a release during the resume
        // is no longer blocked by the lock.
        const std::string animalKey = lockedAnimalKeys.back();
        lockedAnimalKeys.pop_back();
        if (recordedInteractions.count(animalKey)) Resume(animalKey);
    }
}

void FPMManager::Resume(const std::string& animalKey) {
    // Callers check that the entry exists, since operator[] would add an empty one. The copy stays
    // valid if the entry is erased along the way.
    const std::string machineKey = recordedInteractions[animalKey];
    iFPM* machine = GetMachine(machineKey);
    if (!machine) {
        // Machine keys are set on scene objects; an entry naming none in this scene stays for a later visit.
        platform::Log::Error("FPMM - no machine \"" + machineKey + "\" in the scene to restore " + animalKey + " into");
        return;
    }
    machine->SetMachineActive(true);
    platform::Log::Info("FPMM - Attempting to restore " + animalKey + " into " + machineKey);
    TimerManager* timers = TimerManager::Instance.get();
    std::shared_ptr<Timer> timer = timers ? timers->GetTimer(machine->TimerKey()) : nullptr;
    // Without a timer there is nothing to decide by: the machine is active, but the creature stays
    // outside and its entry remains.
    if (!timer) return;
    timer->StartTimer();
    timer->IsDone();
    // The state is read only after both timer calls; the value IsDone returns is not used.
    if (timer->state == TimerState::RUNNING) {
        Trace(animalKey + " Restoring To " + machineKey);
        machine->SetAnimalIntoMachine(animalKey);
    } else if (timer->state == TimerState::COMPLETED) {
        Trace(animalKey + " Giving Reward From " + machineKey);
        machine->GiveOfflineCompletedReward(animalKey);
    } else {
        Trace(animalKey + " Default Timer State With " + machineKey);
    }
}
