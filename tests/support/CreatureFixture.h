#pragma once
#include <memory>
#include <string>
#include <vector>

#include "creatures/BabyAnimal.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/SavedDataFixture.h"

/// A fresh store, a small creature catalogue of the test's own and a skeleton with one skin per
/// creature and stage, a few animations and the events the controllers react to.
/// The smallest creature stage: the base's own plays and story hooks, nothing of its own.
class TestCreature : public BabyAnimal {
public:
    std::string GetAnimalKey() override { return animalKey; }
    void GetInterrupted(bool, Callback callback) override {
        if (callback) callback();
    }
    void StartEating(Food*) override {}
    void StartSleeping() override {}
};

class CreatureFixture : public SavedDataFixture {
protected:
    static constexpr const char* kSkeletonPath = "test/skeletons/body";
    static constexpr const char* kEggSkeletonPath = "test/skeletons/egg";

    CreatureFixture() {
        SavedData::Init();
    }
    ~CreatureFixture() override {
        AnimalManager::Instance.reset();
    }

    /// A skeleton with slots "body", "eyes", "food" and "prop"; skins for every key (adult, baby
    /// and egg), "egg basket", a "food" skin of two attachments and the animations below.
    static std::string SkeletonJson(const std::vector<std::string>& keys, bool bird = false);

    /// Registers the fixture skeletons and a catalogue of `keys` (Bird for keys in `birds`).
    std::shared_ptr<AnimalManagerData> MakeCatalogue(const std::vector<std::string>& keys,
                                                     const std::vector<std::string>& birds = {});
    /// A registry object over the live catalogue; its Awake loads the saved stages.
    AnimalManager* MakeManager() {
        engine::GameObject* object = engine::GameObject::Create("AnimalManager");
        return object->AddComponent<AnimalManager>();
    }

    /// An object with a world skeleton over the fixture body skeleton (made with MakeCatalogue).
    engine::GameObject* MakeSkeletonObject(const std::string& name, const std::string& skin = "");

    std::shared_ptr<AnimalManagerData> catalogue;
};
