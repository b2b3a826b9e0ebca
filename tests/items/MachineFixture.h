#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "creatures/Adult.h"
#include "creatures/AnimalMotor.h"
#include "creatures/CreatureRig.h"
#include "creatures/Kid.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "foundation/timer/TimerManager.h"
#include "items/machines/FPMManager.h"
#include "items/machines/iFPM.h"
#include "tests/support/HouseFixture.h"

/// A machine that writes down what the registry asks of it.
class RecordingMachine : public engine::Behaviour, public iFPM {
public:
    std::string key = "machine";
    std::string timerKey = "MachineTimerKey";
    bool active = true;
    std::vector<std::string>* calls = nullptr;

    std::string MachineKey() const override { return key; }
    std::string TimerKey() const override { return timerKey; }
    void SetAnimalIntoMachine(const std::string& animalKey) override { Note("into " + key + " " + animalKey); }
    void GiveOfflineCompletedReward(const std::string& animalKey) override { Note("reward " + key + " " + animalKey); }
    void SetMachineActive(bool value) override { active = value; }

private:
    void Note(const std::string& call) {
        if (calls) calls->push_back(call);
    }
};

/// A house with the machine registry and the timers.
class MachineFixture : public HouseFixture {
protected:
    MachineFixture() {
        timers = engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
        machines = engine::GameObject::Create("FPMManager")->AddComponent<FPMManager>();
    }
    ~MachineFixture() override {
        FPMManager::Instance.reset();
        TimerManager::Instance.reset();
    }

    RecordingMachine* MakeMachine(const std::string& key, const std::string& timerKey) {
        auto* machine = engine::GameObject::Create(key)->AddComponent<RecordingMachine>();
        machine->key = key;
        machine->timerKey = timerKey;
        machine->calls = &calls;
        machines->RegisterFPM(machine);
        return machine;
    }
    /// A bare adult that only answers to its key.
    Adult* MakeGrown(const std::string& key) {
        auto* animal = engine::GameObject::Create(key)->AddComponent<Adult>();
        animal->animalKey = key;
        return animal;
    }
    /// A whole grown creature of the game's own catalogue and rig, spawned by the house (made with
    /// MakeHouse) at `position`, without its AI.
    template <class Stage>
    Stage* MakeCreature(const std::string& key, engine::Vec3 position) {
        if (!AnimalManagerData::Instance()) gameCreatures = AnimalManagerData::Load(AnimalManagerData::DEFAULT_PATH);
        Stage* creature = nullptr;
        if constexpr (std::is_same_v<Stage, Adult>) {
            SavedData::SetInt("Unlocked_Animal_" + key, 4);
            creature = house->SpawnAdult(key, position);
        } else {
            SavedData::SetInt("Unlocked_Animal_" + key, 3);
            creature = house->SpawnKid(key, position);
        }
        if (!creature) {
            ADD_FAILURE() << "no " << key << " from the house";
            return nullptr;
        }
        // The test drives the creature itself: no AI picks other actions meanwhile.
        creature->animalAI.reset();
        // The rig leaves the motor (the drop into a place) to the scene.
        if (!creature->animalMotor) creature->animalMotor = creature->gameObject()->template AddComponent<AnimalMotor>();
        // These tests run the items' entry methods themselves; an AI choosing idles meanwhile
        // would replace the item's animations.
        creature->animalAI.reset();
        return creature;
    }
    /// A started timer of `seconds`.
    std::shared_ptr<Timer> StartTimer(const std::string& key, double seconds) {
        bool wasCompleted = false;
        auto timer = timers->AddTimer(key, engine::TimeSpan::FromSeconds(seconds), TimerAddRule::OverrideTime, wasCompleted);
        timer->StartTimer();
        return timer;
    }
    /// The registry as a restart finds it: a new one over the saved data, with fresh timers.
    void Restart() {
        engine->DestroyImmediate(machines->gameObject());
        engine->DestroyImmediate(timers->gameObject());
        timers = engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
        machines = engine::GameObject::Create("FPMManager")->AddComponent<FPMManager>();
    }

    TimerManager* timers = nullptr;
    FPMManager* machines = nullptr;
    std::vector<std::string> calls;
    std::shared_ptr<AnimalManagerData> gameCreatures;
};
