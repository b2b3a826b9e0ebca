#pragma once
#include <string>
#include <vector>

#include "creatures/GrownAnimal.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "foundation/timer/TimerManager.h"
#include "items/machines/FPMManager.h"
#include "items/machines/iFPM.h"
#include "tests/house/HouseFixture.h"

/// A grown creature that only answers to its key.
class TestGrownAnimal : public GrownAnimal {
public:
    void GetInterrupted(bool, Callback callback) override {
        if (callback) callback();
    }
};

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
    TestGrownAnimal* MakeGrown(const std::string& key) {
        auto* animal = engine::GameObject::Create(key)->AddComponent<TestGrownAnimal>();
        animal->animalKey = key;
        return animal;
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
};
